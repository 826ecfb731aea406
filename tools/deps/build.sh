#!/usr/bin/env bash
# Cross-builds the third-party libraries for the windows (mingw-w64) build
# from Debian source packages into one static prefix, and prints that
# prefix's absolute path: the only line this script writes to stdout.
#
#   tools/deps/build.sh            build if needed, print the prefix
#   tools/deps/build.sh --check    also link a test program against the
#                                  prefix and run it under wine
#   tools/deps/build.sh --rebuild  throw the cached prefix away first
#
# The prefix lives in ${XDG_CACHE_HOME:-$HOME/.cache}/velmor/deps/<hash>/,
# where <hash> covers this script and its recipe and toolchain files, so a
# changed recipe builds a new prefix. A finished prefix is marked "complete";
# later runs print it straight away, with no network and no tool checks.
# Logs go to stderr, and each library's full log to <hash>/logs/.
#
# Environment: VELMOR_DEPS_LANES (libraries built at once, default 4),
# VELMOR_DEPS_JOBS (make/ninja jobs per library, default nproc),
# VELMOR_DEPS_WINEPREFIX (wine prefix for --check, default /tmp/deps-wine).
set -euo pipefail

# stdout carries the prefix path alone; everything else goes to stderr.
exec 3>&1 1>&2

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
HOST=x86_64-w64-mingw32

log() { printf '[deps] %s\n' "$*" >&2; }
die() { log "error: $*"; exit 1; }

usage() {
	sed -n '2,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//;p}' "${BASH_SOURCE[0]}" >&2
}

check=0
rebuild=0
for arg in "$@"; do
	case $arg in
		--check) check=1 ;;
		--rebuild) rebuild=1 ;;
		-h | --help) usage; exit 0 ;;
		*) usage; die "unknown argument: $arg" ;;
	esac
done

cache_root="${XDG_CACHE_HOME:-$HOME/.cache}"
[[ $cache_root == /* ]] || cache_root="$PWD/$cache_root"
ROOT="$cache_root/velmor/deps"

# Everything in this directory that shapes the build, except the check
# program and documentation.
recipe_hash() {
	(
		cd "$here"
		find . -path ./check -prune -o -type f ! -name '*.md' ! -name '*~' -print |
			LC_ALL=C sort | xargs sha256sum
	) | sha256sum | cut -c1-16
}

HASH=$(recipe_hash)
DIR="$ROOT/$HASH"
PREFIX="$DIR/prefix"
MARKER="$DIR/complete"

# zlib is only linked into the prefix from Debian's package: if the package
# went away, the prefix is incomplete again.
prefix_ready() {
	[[ -f $MARKER && -e $PREFIX/lib/libz.a ]]
}

if ((!check && !rebuild)) && prefix_ready; then
	echo "$PREFIX" >&3
	exit 0
fi

. "$here/recipes.sh"

LANES=${VELMOR_DEPS_LANES:-4}
JOBS=${VELMOR_DEPS_JOBS:-$(nproc)}
TOOLCHAIN="$here/toolchain-mingw64.cmake"
DOWNLOADS="$ROOT/downloads"
APTDIR="$ROOT/apt"
LOGS="$DIR/logs"
WORK="$DIR/work"

# --- tools -----------------------------------------------------------------

BUILD_PACKAGES=(autoconf automake libtool make dpkg-dev xz-utils python3 pkg-config
	g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix cmake ninja-build)
CHECK_PACKAGES=(wine wine64)

# ensure_packages PKG...: apt-get install whatever is not installed yet.
ensure_packages() {
	local missing=() p
	for p in "$@"; do
		[[ $(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null) == installed ]] || missing+=("$p")
	done
	((${#missing[@]})) || return 0
	((EUID == 0)) || die "missing packages (run as root to install them): ${missing[*]}"
	log "installing ${missing[*]}"
	local apt_log
	apt_log=$(mktemp "${TMPDIR:-/tmp}/velmor-deps-apt.XXXXXX")
	if ! {
		DEBIAN_FRONTEND=noninteractive apt-get update &&
			DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=600 "${missing[@]}"
	} >"$apt_log" 2>&1; then
		tail -n 30 "$apt_log" >&2
		rm -f "$apt_log"
		die "apt-get install failed"
	fi
	rm -f "$apt_log"
}

# --- sources ---------------------------------------------------------------

# A private apt configuration with deb-src twins of the system's own entries;
# the system's configuration is only read.
APT_OPTS=(
	-o "Dir::Etc::SourceList=$APTDIR/sources.list"
	-o "Dir::Etc::SourceParts=$APTDIR/sources.list.d"
	-o "Dir::State::Lists=$APTDIR/lists"
	-o "Dir::Cache=$APTDIR/cache"
)

make_apt_config() {
	rm -rf "$APTDIR/sources.list.d"
	mkdir -p "$APTDIR/sources.list.d" "$APTDIR/lists/partial" "$APTDIR/cache/archives/partial"
	local f
	: >"$APTDIR/sources.list"
	if [[ -f /etc/apt/sources.list ]]; then
		sed -n -E 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' /etc/apt/sources.list >"$APTDIR/sources.list"
	fi
	for f in /etc/apt/sources.list.d/*.list; do
		[[ -f $f ]] || continue
		sed -n -E 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' "$f" >"$APTDIR/sources.list.d/${f##*/}"
	done
	for f in /etc/apt/sources.list.d/*.sources; do
		[[ -f $f ]] || continue
		sed -E 's/^Types:.*/Types: deb-src/I' "$f" >"$APTDIR/sources.list.d/${f##*/}"
	done
	if ! grep -qs -E '^(deb-src|Types:)' "$APTDIR/sources.list" "$APTDIR"/sources.list.d/*; then
		die "no apt source entries found in /etc/apt to derive deb-src entries from"
	fi
}

# dsc_path PKG=VERSION: the .dsc file name in the download cache (no epoch).
dsc_path() {
	local pkg=${1%%=*} ver=${1#*=}
	echo "$DOWNLOADS/${pkg}_${ver#*:}.dsc"
}

# dsc_complete PKG=VERSION: the .dsc and every file it lists are there and
# match their checksums.
dsc_complete() {
	local dsc
	dsc=$(dsc_path "$1")
	[[ -f $dsc ]] || return 1
	awk '/^Checksums-Sha256:/ { f = 1; next } /^[^ ]/ { f = 0 } f && NF == 3 { print $1 "  " $3 }' "$dsc" |
		(cd "$DOWNLOADS" && sha256sum --check --status --strict)
}

fetch_sources() {
	local missing=() lib srcpkg
	for lib in "${VELMOR_LIBS[@]}"; do
		srcpkg=${SRC[$lib]:-}
		[[ -n $srcpkg ]] || continue
		dsc_complete "$srcpkg" || missing+=("$srcpkg")
	done
	((${#missing[@]})) || return 0

	mkdir -p "$DOWNLOADS"
	# The download cache is shared by every recipe hash.
	exec 8>"$ROOT/downloads.lock"
	flock 8
	local fetch_log="$LOGS/fetch.log"
	make_apt_config
	log "fetching source packages: ${missing[*]}"
	if ! apt-get "${APT_OPTS[@]}" update >"$fetch_log" 2>&1; then
		log "warning: apt-get update reported errors (see $fetch_log); trying the download anyway"
	fi
	if ! (cd "$DOWNLOADS" && apt-get "${APT_OPTS[@]}" source --download-only "${missing[@]}") >>"$fetch_log" 2>&1; then
		tail -n 30 "$fetch_log" >&2
		die "downloading the source packages failed (full log: $fetch_log)"
	fi
	for srcpkg in "${missing[@]}"; do
		dsc_complete "$srcpkg" || die "$srcpkg: downloaded files do not match $(dsc_path "$srcpkg")"
	done
	exec 8>&-
}

# --- building --------------------------------------------------------------

# build_one LIB: runs in a background job; all output goes to the log.
build_one() {
	local lib=$1
	(
		set -euo pipefail -x
		BUILD="$WORK/$lib/build"
		SRCDIR=""
		mkdir -p "$BUILD"
		if [[ -n ${SRC[$lib]:-} ]]; then
			SRCDIR="$WORK/$lib/src"
			dpkg-source --no-copy -x "$(dsc_path "${SRC[$lib]}")" "$SRCDIR"
			cd "$SRCDIR"
		else
			cd "$BUILD"
		fi
		"recipe_$lib"
	) >"$LOGS/$lib.log" 2>&1 </dev/null
}

check_recipes() {
	local lib d
	declare -A known=()
	for lib in "${VELMOR_LIBS[@]}"; do
		declare -F "recipe_$lib" >/dev/null || die "recipes.sh: no function recipe_$lib"
		known[$lib]=1
	done
	for lib in "${VELMOR_LIBS[@]}"; do
		for d in ${DEPS[$lib]:-}; do
			[[ -n ${known[$d]:-} ]] || die "recipes.sh: $lib needs unknown library $d"
		done
	done
}

# Starts every library whose prerequisites are done, up to LANES at once.
build_all() {
	declare -A state=() started=() lib_of=()
	local lib d ready running=0 failed=() pid rc elapsed
	for lib in "${VELMOR_LIBS[@]}"; do state[$lib]=pending; done

	while :; do
		if ((${#failed[@]} == 0)); then
			for lib in "${VELMOR_LIBS[@]}"; do
				((running < LANES)) || break
				[[ ${state[$lib]} == pending ]] || continue
				ready=1
				for d in ${DEPS[$lib]:-}; do
					[[ ${state[$d]} == "done" ]] || ready=0
				done
				((ready)) || continue
				build_one "$lib" &
				lib_of[$!]=$lib
				state[$lib]=running
				started[$lib]=$EPOCHREALTIME
				running=$((running + 1))
				log "$lib: building${SRC[$lib]:+ from ${SRC[$lib]}}"
			done
		fi
		((running > 0)) || break
		rc=0
		wait -n -p pid || rc=$?
		lib=${lib_of[$pid]}
		running=$((running - 1))
		elapsed=$(awk -v a="${started[$lib]}" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
		if ((rc == 0)); then
			state[$lib]="done"
			log "$lib: done in $elapsed s"
		else
			state[$lib]=failed
			failed+=("$lib")
			log "$lib: FAILED after $elapsed s (exit $rc)"
		fi
	done

	if ((${#failed[@]})); then
		for lib in "${failed[@]}"; do
			log "---- last lines of $LOGS/$lib.log ----"
			tail -n 40 "$LOGS/$lib.log" >&2
		done
		die "failed: ${failed[*]}"
	fi
	for lib in "${VELMOR_LIBS[@]}"; do
		[[ ${state[$lib]} == "done" ]] || die "$lib was never built: its DEPS form a cycle"
	done
}

# Drops what a static prefix must not carry and checks the rest.
finish_prefix() {
	rm -rf "$PREFIX/share/doc" "$PREFIX/share/man"
	find "$PREFIX" -name '*.la' -delete
	find "$PREFIX" -depth -type d -empty -delete

	local bad
	bad=$(find "$PREFIX" \( -iname '*.dll' -o -iname '*.dll.a' -o -iname '*.exe' \) -print)
	[[ -z $bad ]] || die "the prefix holds DLL files: $bad"

	# Static-only prefix: what a library needs privately is always needed,
	# so fold Libs.private/Requires.private into Libs/Requires. Consumers
	# then get a complete link line without --static (CMake's
	# pkg_check_modules imported targets use the plain one).
	local pc
	for pc in "$PREFIX"/lib/pkgconfig/*.pc; do
		awk '
			/^Libs\.private:/ { lp = lp " " substr($0, index($0, ":") + 1); next }
			/^Requires\.private:/ { rp = rp " " substr($0, index($0, ":") + 1); next }
			{ line[++n] = $0 }
			END {
				for (i = 1; i <= n; i++) {
					l = line[i]
					if (l ~ /^Libs:/) { l = l lp; lp = "" }
					if (l ~ /^Requires:/) { l = l rp; rp = "" }
					print l
				}
				if (rp ~ /[^ ]/) print "Requires:" rp
				if (lp ~ /[^ ]/) print "Libs:" lp
			}' "$pc" >"$pc.tmp"
		mv -f "$pc.tmp" "$pc"
	done

	local lib f
	for lib in "${VELMOR_LIBS[@]}"; do
		for f in ${EXPECT[$lib]:-}; do
			[[ -e $PREFIX/$f ]] || die "$lib: $PREFIX/$f is missing"
		done
	done
	for pc in "$PREFIX"/lib/pkgconfig/*.pc; do
		pc=${pc##*/}
		pkg-config --exists --print-errors --static "${pc%.pc}" || die "$pc does not resolve"
	done

	{
		echo "# Built by tools/deps/build.sh (recipe hash $HASH)"
		for lib in "${VELMOR_LIBS[@]}"; do
			if [[ -n ${SRC[$lib]:-} ]]; then
				echo "$lib source ${SRC[$lib]}"
			else
				echo "$lib binary ${BINPKG[$lib]:-}=$(dpkg-query -W -f='${Version}' "${BINPKG[$lib]:-}" 2>/dev/null)"
			fi
		done
	} >"$PREFIX/velmor-deps.txt"
}

build_prefix() {
	mkdir -p "$ROOT"
	exec 9>"$ROOT/$HASH.lock"
	if ! flock -n 9; then
		log "waiting for another run building $DIR"
		flock 9
	fi
	if ((rebuild)); then
		rm -f "$MARKER"
		rebuild=0
	fi
	if prefix_ready; then
		exec 9>&-
		return 0
	fi

	local t0=$EPOCHREALTIME
	ensure_packages "${BUILD_PACKAGES[@]}" "${BINPKG[@]}"
	check_recipes
	rm -rf "$DIR/prefix" "$DIR/work" "$DIR/logs" "$MARKER"
	mkdir -p "$PREFIX" "$WORK" "$LOGS"
	trap 'rm -rf "$WORK"' EXIT

	fetch_sources

	unset CFLAGS CXXFLAGS CPPFLAGS LDFLAGS LIBS CC CXX AR RANLIB PKG_CONFIG_SYSROOT_DIR
	export PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig:$PREFIX/share/pkgconfig:$MINGW_SYSROOT/lib/pkgconfig"
	export PKG_CONFIG_PATH=""
	export PREFIX JOBS TOOLCHAIN HOST WORK
	log "building into $PREFIX (${LANES} lanes, -j$JOBS)"
	build_all
	finish_prefix

	rm -rf "$WORK"
	trap - EXIT
	touch "$MARKER"
	exec 9>&-
	log "prefix complete in $(awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }') s"
}

# --- check -----------------------------------------------------------------

# Links check/check.cpp against the prefix twice, with plain pkg-config flags
# and through a CMake project (pkg_check_modules, find_library), and runs both
# programs under wine.
run_check() {
	ensure_packages "${BUILD_PACKAGES[@]}" "${BINPKG[@]}" "${CHECK_PACKAGES[@]}"
	local tmp
	tmp=$(mktemp -d "${TMPDIR:-/tmp}/velmor-deps-check.XXXXXX")
	trap 'rm -rf "$tmp"' EXIT
	export PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig:$PREFIX/share/pkgconfig:$MINGW_SYSROOT/lib/pkgconfig"
	export PKG_CONFIG_PATH=""
	local modules=(libzstd libbrotlienc libbrotlidec mbedtls minizip zlib) flags
	flags=$(pkg-config --static --cflags --libs "${modules[@]}")
	log "check: compiling with $flags"
	# shellcheck disable=SC2086 # pkg-config output is a word list
	$HOST-g++-posix -O2 -std=c++17 -Wall -Wextra "$here/check/check.cpp" \
		-o "$tmp/check.exe" -static $flags

	# The CMake consumer uses the project's own toolchain where there is one,
	# to see the prefix as the project's windows build does.
	local consumer_toolchain="$here/../../cmake/toolchain-mingw64.cmake"
	[[ -f $consumer_toolchain ]] || consumer_toolchain=$TOOLCHAIN
	log "check: building the CMake consumer with $(realpath "$consumer_toolchain")"
	if ! {
		cmake -S "$here/check" -B "$tmp/cmake" -G Ninja \
			-DCMAKE_TOOLCHAIN_FILE="$consumer_toolchain" -DVELMOR_DEPS_PREFIX="$PREFIX" \
			-DCMAKE_BUILD_TYPE=Release && cmake --build "$tmp/cmake"
	} >"$tmp/cmake.log" 2>&1; then
		tail -n 40 "$tmp/cmake.log" >&2
		die "check: the CMake consumer failed"
	fi
	grep -E '^-- (velmor-deps-check|Found)' "$tmp/cmake.log" >&2 || true

	# Everything must be linked in: only Windows' own DLLs may be imported.
	local exe dlls
	for exe in "$tmp/check.exe" "$tmp/cmake/deps_check.exe"; do
		dlls=$($HOST-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort -u | tr '\n' ' ')
		log "check: ${exe#"$tmp"/} imports $dlls"
		if grep -qiE '(^| )(lib[^ ]*|zlib1|zstd|brotli[^ ]*|mbed[^ ]*|minizip)\.dll' <<<"$dlls"; then
			die "check: ${exe#"$tmp"/} depends on a non-system DLL"
		fi
	done

	export WINEPREFIX="${VELMOR_DEPS_WINEPREFIX:-/tmp/deps-wine}"
	export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
	for exe in "$tmp/check.exe" "$tmp/cmake/deps_check.exe"; do
		log "check: running ${exe#"$tmp"/} under wine"
		timeout 300 wine "$exe" 2>&1 3>&- | tr -d '\r' >&2 ||
			die "check: ${exe#"$tmp"/} failed"
	done
	rm -rf "$tmp"
	trap - EXIT
	log "check: passed"
}

build_prefix
if ((check)); then
	run_check
fi
echo "$PREFIX" >&3
