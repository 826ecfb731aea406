#!/usr/bin/env bash
# Sets up everything on a fresh Debian 12 machine (as root), builds both
# builds and runs every test:
#   host    - native, AddressSanitizer + UBSan, plus the benchmarks (built, not run)
#   tsan    - native, ThreadSanitizer: only the tests labelled "threads", so a
#             data race fails the run
#   windows - the product, cross-built with mingw-w64, tests run under wine
# The last line printed is CTest's summary of the windows run. Exits non-zero
# when anything failed in any build.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

"$root/tools/setup.sh" || { echo "package set-up failed" >&2; exit 1; }

deps_prefix="$("$root/tools/deps/build.sh")" || { echo "dependency build failed" >&2; exit 1; }

# VELMOR_JOBS caps parallel compile and test jobs (default: every core).
jobs="${VELMOR_JOBS:-$(nproc)}"
# The compiler cache lives outside the tree; paths under the checkout are
# hashed relative to it so a fresh clone elsewhere reuses the cache.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=true
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-10G}"

common=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMOR_WARNINGS_AS_ERRORS=ON
	-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

status=0

echo "=== host build (sanitizers) ==="
if cmake -S "$root" -B "$root/build/host" "${common[@]}" >/dev/null &&
	cmake --build "$root/build/host" -j "$jobs"; then
	ctest --test-dir "$root/build/host" -j "$jobs" --output-on-failure || status=1
else
	echo "host build failed" >&2
	status=1
fi

echo "=== tsan build (threaded tests) ==="
if cmake -S "$root" -B "$root/build/tsan" "${common[@]}" -DVELMOR_SANITIZE=OFF \
	-DVELMOR_THREAD_SANITIZER=ON -DVELMOR_BUILD_BENCH=OFF >/dev/null &&
	cmake --build "$root/build/tsan" -j "$jobs" --target velmor_threads_tests; then
	ctest --test-dir "$root/build/tsan" -L threads -j "$jobs" --output-on-failure || status=1
else
	echo "tsan build failed" >&2
	status=1
fi

echo "=== windows build (wine) ==="
if cmake -S "$root" -B "$root/build/windows" "${common[@]}" \
	-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
	-DVELMOR_DEPS_PREFIX="$deps_prefix" >/dev/null &&
	cmake --build "$root/build/windows" -j "$jobs"; then
	"$root/tools/wine/setup.sh" || { echo "wine set-up failed" >&2; exit 1; }
	ctest --test-dir "$root/build/windows" -j "$jobs" --output-on-failure || status=1
else
	echo "windows build failed" >&2
	status=1
fi

exit $status
