#!/usr/bin/env bash
# Installs the Debian packages the builds and tests need (only what is
# missing; apt-get update runs only when something must be installed).
set -euo pipefail

packages=(
	# toolchains and build tools
	cmake ninja-build ccache g++ gcc pkg-config python3 file
	g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
	# running the Windows binaries
	wine wine64
	# tests and benchmarks (the compression benchmark runs the command-line
	# compressors beside the engine's own)
	googletest libbenchmark-dev zstd gzip brotli
	# third-party libraries of the host build
	zlib1g-dev libminizip-dev libzstd-dev libbrotli-dev libmbedtls-dev
	# the windows build's dependency script
	libz-mingw-w64-dev autoconf automake libtool dpkg-dev
	# the Lua peer of the method-call benchmarks (host build only)
	liblua5.4-dev
	# the JSON peers of the JSON and value-encoding benchmarks (host build
	# only, header-only; never in the product)
	rapidjson-dev nlohmann-json3-dev
)

missing=()
for p in "${packages[@]}"; do
	if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
		missing+=("$p")
	fi
done

if [ ${#missing[@]} -gt 0 ]; then
	echo "Installing: ${missing[*]}" >&2
	export DEBIAN_FRONTEND=noninteractive
	apt-get update -qq >&2
	apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi
