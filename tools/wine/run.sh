#!/usr/bin/env bash
# Runs a Windows executable under wine for CTest (the cross-compiling
# emulator). Carriage returns are dropped from standard output so that
# text-mode output parses like the host build's.
set -o pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/env.sh"
if [ ! -f "$WINEPREFIX/.velmor-ready" ]; then
  "$here/setup.sh" || exit 1
fi
wine "$@" | tr -d '\r'
