#pragma once

// The engine's one service for compressing and decompressing byte buffers:
// five methods behind one calling convention. The caller owns every buffer:
// compress and decompress work between memory areas whose sizes the caller
// knows (get_max_compressed_buffer_size says how large a destination for
// compress must be); decompress_dynamic, for output of unknown size, grows a
// caller's vector itself.
//
// No instances. All operations may run on any thread; Zstandard
// decompressions share one cached context and run one at a time under a
// process-wide lock. The settings are plain values, written once by the
// project settings during start-up before other threads use them.

#include "core/os/mutex.h"
#include "core/templates/vector.h"

#include <cstdint>

struct ZSTD_DCtx_s;

class Compression {
	friend class CompressionTestAccess;

	// The one Zstandard decompression context, made on first use, kept for
	// the life of the process and replaced when the settings it was made
	// for change. The lock guards the three fields and every use of the
	// context.
	static inline ExclusiveMutex _zstd_context_mutex;
	static inline ZSTD_DCtx_s *_zstd_decompression_context = nullptr;
	static inline bool _zstd_context_long_distance_matching = false;
	static inline int _zstd_context_window_log_size = 0;

public:
	// The values are those of the file layer's compression modes.
	enum Mode : int32_t {
		MODE_FASTLZ = 0,
		MODE_DEFLATE = 1, // zlib stream, window bits 15
		MODE_ZSTD = 2, // one Zstandard frame
		MODE_GZIP = 3, // gzip stream, window bits 15 with the gzip wrapper
		MODE_BROTLI = 4, // decoding only
	};

	// Replaced by the project settings once the project is loaded.
	static inline int zlib_level = -1; // zlib's default level
	static inline int gzip_level = -1;
	static inline int zstd_level = 3;
	static inline bool zstd_long_distance_matching = false;
	static inline int zstd_window_log_size = 27;
	// Output growth step of decompress_dynamic.
	static inline int dynamic_chunk_size = 16384;

	// Compresses p_src_size bytes into p_dst, which holds at least
	// get_max_compressed_buffer_size(p_src_size, p_mode) bytes. Returns the
	// compressed size, or -1 (Zstandard's own error results come out as
	// other negative values).
	static int64_t compress(uint8_t *p_dst, const uint8_t *p_src, int64_t p_src_size, Mode p_mode);
	// The largest result compress can give for this size and mode, or -1.
	static int64_t get_max_compressed_buffer_size(int64_t p_src_size, Mode p_mode);
	// Decodes into at most p_dst_max_size bytes. Returns the number of bytes
	// written, or -1 on failure; Zstandard's error results pass through as
	// other negative values, and FastLZ answers damaged input with 0.
	static int64_t decompress(uint8_t *p_dst, int64_t p_dst_max_size, const uint8_t *p_src, int64_t p_src_size, Mode p_mode);
	// Decodes a Deflate, GZip or Brotli stream of unknown output size into
	// r_dst_vect (replaced). p_max_dst_size limits the output; a negative
	// value means no limit, so callers that decode outside data pass one.
	// Returns 0, or a negative status with r_dst_vect left empty: -1 wrong
	// mode or stream set-up failed, -2 stream error, -3 data error (also an
	// empty source and a Brotli stream that ends early), -4 out of memory,
	// -5 output over the limit or a Deflate or GZip stream that ends early.
	static int decompress_dynamic(Vector<uint8_t> &r_dst_vect, int64_t p_max_dst_size, const uint8_t *p_src, int64_t p_src_size, Mode p_mode);
};
