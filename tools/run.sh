#!/usr/bin/env bash
# Sets up everything on a fresh Debian 12 machine (as root), builds the
# Windows program and runs it under wine. Arguments are passed to the program.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

"$root/tools/setup.sh"
deps_prefix="$("$root/tools/deps/build.sh")"

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=true

cmake -S "$root" -B "$root/build/windows" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
	-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
	-DVELMOR_DEPS_PREFIX="$deps_prefix" >/dev/null
cmake --build "$root/build/windows" -j "$(nproc)"

program="$root/build/windows/bin/velmor.windows.template_release.x86_64.exe"
if [ ! -f "$program" ]; then
	echo "The program velmor.windows.template_release.x86_64.exe is not built yet: start-up has not landed." >&2
	exit 1
fi

"$root/tools/wine/setup.sh"
. "$root/tools/wine/env.sh"
exec wine "$program" "$@"
