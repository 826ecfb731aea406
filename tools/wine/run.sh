#!/usr/bin/env bash
# Runs a Windows executable under wine for CTest (the cross-compiling
# emulator). Carriage returns are dropped from standard output so that
# text-mode output parses like the host build's.
#
# Under heavy parallel load wine now and then fails to start a process: it
# exits non-zero at once without the program having written a byte. Every
# program run here (the tests and their listing) writes to standard output
# first thing, so such a run is a failed start, not a result, and is tried
# again; a run that wrote anything keeps its exit code.
set -o pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/env.sh"
if [ ! -f "$WINEPREFIX/.velmor-ready" ]; then
  "$here/setup.sh" || exit 1
fi
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
status=0
for attempt in 1 2 3; do
  wine "$@" | tr -d '\r' | tee "$out"
  status=${PIPESTATUS[0]}
  if [ "$status" -eq 0 ] || [ -s "$out" ]; then
    exit "$status"
  fi
  echo "wine: the program did not start (exit code $status, attempt $attempt of 3)" >&2
  sleep 1
done
exit "$status"
