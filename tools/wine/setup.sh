#!/usr/bin/env bash
# Creates the wine prefix on first use, switches off wine's crash dialog and
# debugger (a trapping test must fail, not hang), and keeps one wineserver
# alive so that each test process starts in a fraction of a second.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/env.sh"

mkdir -p "$(dirname "$WINEPREFIX")"

# Every wine command gets the lock's descriptor closed (9>&-): the server and
# wine's background services outlive this script and would otherwise hold the
# lock forever.
(
	flock 9
	if [ ! -f "$WINEPREFIX/.velmor-ready" ]; then
		rm -rf "$WINEPREFIX"
		wineboot -i >/dev/null 2>&1 9>&- || true
		wineserver -w 9>&-
		wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 9>&-
		wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /t REG_SZ /d '' /f >/dev/null 2>&1 9>&-
		wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Auto /t REG_SZ /d 0 /f >/dev/null 2>&1 9>&-
		wineserver -w 9>&-
		touch "$WINEPREFIX/.velmor-ready"
	fi
) 9>"$WINEPREFIX.lock"

# A persistent server: later wine processes attach to it instead of starting one.
wineserver -p </dev/null >/dev/null 2>&1 || true
# The first process on a fresh server also starts wine's background services,
# which inherit that process's output handles and keep them open. Start them
# here, detached from anything a caller reads, so a test's pipe closes when
# the test ends.
wine cmd.exe /c exit 0 </dev/null >/dev/null 2>&1 || true
