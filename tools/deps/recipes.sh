# shellcheck shell=bash disable=SC2034 # the tables are read by build.sh
# Recipes for the cross-built third-party libraries; sourced by build.sh.
#
# Adding a library takes one recipe:
#   1. append its name to VELMOR_LIBS;
#   2. SRC[name]="debian-source-package=version" (leave it out when nothing is
#      downloaded; BINPKG[name] names a Debian binary package to install
#      instead) and DEPS[name]="libraries it needs first";
#   3. EXPECT[name]="files it must install, relative to the prefix";
#   4. a function recipe_<name>.
#
# A recipe runs in its own subshell with `set -euo pipefail -x`, its output
# going to the library's log. Its working directory is the unpacked source
# tree (Debian patches applied) or, without a source, an empty directory.
# It sees:
#   PREFIX     the install prefix (shared by every library)
#   SRCDIR     the unpacked source tree ("" without a source)
#   BUILD      an empty build directory of its own
#   JOBS       parallel jobs for make/ninja
#   TOOLCHAIN  the CMake toolchain file for mingw-w64
#   HOST       the target triple
# and PKG_CONFIG_LIBDIR pointing at the prefix and the mingw sysroot.
# Libraries with no DEPS between them build at the same time, so a recipe
# must touch only its own files in the prefix.
#
# Versions are pinned: the archive's index also lists security updates whose
# files cannot be downloaded here. Check the pins when the Debian release
# changes.

VELMOR_LIBS=(zlib zstd brotli mbedtls minizip)

declare -A SRC=(
	[zstd]="libzstd=1.5.4+dfsg2-5"
	[brotli]="brotli=1.0.9-2"
	[mbedtls]="mbedtls=2.28.3-1"
	[minizip]="minizip=1.1-8+deb12u1"
)

declare -A BINPKG=(
	[zlib]="libz-mingw-w64-dev"
)

declare -A DEPS=(
	[minizip]="zlib"
)

declare -A EXPECT=(
	[zlib]="lib/libz.a include/zlib.h include/zconf.h lib/pkgconfig/zlib.pc"
	[zstd]="lib/libzstd.a include/zstd.h lib/pkgconfig/libzstd.pc"
	[brotli]="lib/libbrotlicommon.a lib/libbrotlidec.a lib/libbrotlienc.a include/brotli/decode.h include/brotli/encode.h lib/pkgconfig/libbrotlicommon.pc lib/pkgconfig/libbrotlidec.pc lib/pkgconfig/libbrotlienc.pc"
	[mbedtls]="lib/libmbedtls.a lib/libmbedx509.a lib/libmbedcrypto.a include/mbedtls/sha256.h lib/pkgconfig/mbedtls.pc"
	[minizip]="lib/libminizip.a include/minizip/zip.h include/minizip/unzip.h lib/pkgconfig/minizip.pc"
)

MINGW_SYSROOT=/usr/x86_64-w64-mingw32

# --- helpers ---------------------------------------------------------------

# cmake_build <source dir> [cmake args...]: configure, build and install a
# static Release build into the prefix.
cmake_build() {
	local src=$1
	shift
	cmake -S "$src" -B "$BUILD" -G Ninja \
		-DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
		-DVELMOR_DEPS_PREFIX="$PREFIX" \
		-DCMAKE_INSTALL_PREFIX="$PREFIX" \
		-DCMAKE_BUILD_TYPE=Release \
		-DBUILD_SHARED_LIBS=OFF \
		-DCMAKE_INSTALL_LIBDIR:PATH=lib \
		"$@"
	cmake --build "$BUILD" -j"$JOBS"
	cmake --install "$BUILD"
}

# autotools_build [configure args...]: configure in the source tree for a
# static-only cross build, then make and install.
autotools_build() {
	./configure \
		--host="$HOST" \
		--build="$(dpkg-architecture -qDEB_BUILD_GNU_TYPE)" \
		--prefix="$PREFIX" \
		--libdir="$PREFIX/lib" \
		--enable-static --disable-shared \
		CC="$HOST-gcc-posix" CXX="$HOST-g++-posix" \
		AR="$HOST-gcc-ar-posix" RANLIB="$HOST-gcc-ranlib-posix" \
		"$@"
	make -j"$JOBS"
	make install
}

# write_pc <name> <version> <description> <libs> [cflags]: a pkg-config file
# for a library that installs none.
write_pc() {
	mkdir -p "$PREFIX/lib/pkgconfig"
	cat >"$PREFIX/lib/pkgconfig/$1.pc" <<EOF
prefix=$PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $1
Description: $3
Version: $2
Libs: -L\${libdir} $4
Cflags: -I\${includedir}${5:+ $5}
EOF
}

# --- recipes ---------------------------------------------------------------

# zlib comes prebuilt from Debian's libz-mingw-w64-dev. Its directory also
# holds the import library libz.dll.a, which the linker and CMake's FindZLIB
# would prefer over libz.a; linking the static archive into the prefix
# (searched first, with no import library beside it) makes "-lz" and
# find_library(z) both pick the static one.
recipe_zlib() {
	mkdir -p "$PREFIX/lib" "$PREFIX/include"
	ln -sfn "$MINGW_SYSROOT/lib/libz.a" "$PREFIX/lib/libz.a"
	ln -sfn "$MINGW_SYSROOT/include/zlib.h" "$PREFIX/include/zlib.h"
	ln -sfn "$MINGW_SYSROOT/include/zconf.h" "$PREFIX/include/zconf.h"
	local version
	version=$(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' "$MINGW_SYSROOT/include/zlib.h")
	write_pc zlib "$version" "zlib compression library (static)" "-lz"
}

recipe_zstd() {
	cmake_build build/cmake \
		-DZSTD_BUILD_STATIC=ON \
		-DZSTD_BUILD_SHARED=OFF \
		-DZSTD_BUILD_PROGRAMS=OFF \
		-DZSTD_BUILD_TESTS=OFF \
		-DZSTD_MULTITHREAD_SUPPORT=ON \
		-DZSTD_LEGACY_SUPPORT=OFF
}

# brotli always builds shared libraries and "-static" archives. The .pc
# files say -lbrotlidec, which would pick the import library, so the
# archives take the plain names and the DLL side goes.
recipe_brotli() {
	cmake_build . -DBROTLI_DISABLE_TESTS=ON
	local c
	for c in common dec enc; do
		mv -f "$PREFIX/lib/libbrotli$c-static.a" "$PREFIX/lib/libbrotli$c.a"
		rm -f "$PREFIX/lib/libbrotli$c.dll.a" "$PREFIX/bin/libbrotli$c.dll"
	done
	rm -f "$PREFIX/bin/brotli.exe"
}

# Threading through winpthreads, CMAC and DTLS-SRTP on, like Debian's own
# configuration (its HAVEGE, MD2 and MD4 choices are left out). Mbed TLS
# installs no pkg-config file: write one. It names no -lpthread: the posix
# mingw driver links winpthreads by itself (statically under -static), while
# CMake would resolve -lpthread to the import library libpthread.dll.a.
recipe_mbedtls() {
	local opt
	for opt in MBEDTLS_THREADING_C MBEDTLS_THREADING_PTHREAD MBEDTLS_CMAC_C MBEDTLS_SSL_DTLS_SRTP; do
		/usr/bin/python3 scripts/config.py set "$opt"
	done
	cmake_build . \
		-DENABLE_PROGRAMS=OFF \
		-DENABLE_TESTING=OFF \
		-DMBEDTLS_FATAL_WARNINGS=OFF \
		-DUSE_STATIC_MBEDTLS_LIBRARY=ON \
		-DUSE_SHARED_MBEDTLS_LIBRARY=OFF
	local version
	version=$(sed -n 's/^#define MBEDTLS_VERSION_STRING *"\(.*\)"/\1/p' "$PREFIX/include/mbedtls/version.h")
	write_pc mbedtls "$version" "Mbed TLS (static; TLS, X.509 and crypto)" \
		"-lmbedtls -lmbedx509 -lmbedcrypto -lws2_32 -lbcrypt -ladvapi32"
}

# zlib's contrib/minizip with Debian's autotools files; it compiles against
# the mingw zlib headers.
recipe_minizip() {
	autoreconf -fi
	autotools_build CPPFLAGS="-I$MINGW_SYSROOT/include"
}
