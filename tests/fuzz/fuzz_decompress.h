#pragma once

// Shared body of the decompression fuzz targets: the input is a compressed
// stream of one mode, offered to every operation that reads that mode.

#include "core/io/compression.h"

#include <cstddef>
#include <cstdint>
#include <vector>

inline void fuzz_decompress(Compression::Mode p_mode, const uint8_t *p_data, size_t p_size) {
	// Room for any block of the fixed-size callers, and a capacity below
	// 16 bytes (FastLZ's padded path).
	static std::vector<uint8_t> out(1 << 20);
	Compression::decompress(out.data(), int64_t(out.size()), p_data, int64_t(p_size), p_mode);
	Compression::decompress(out.data(), 5, p_data, int64_t(p_size), p_mode);
	if (p_mode == Compression::MODE_DEFLATE || p_mode == Compression::MODE_GZIP || p_mode == Compression::MODE_BROTLI) {
		// Callers that decode outside data pass a limit.
		Vector<uint8_t> grown;
		Compression::decompress_dynamic(grown, 4 << 20, p_data, int64_t(p_size), p_mode);
		grown._validate();
	}
}
