// Compression: the five methods behind one calling convention.

#include "core/io/compression.h"

#include "core/io/fastlz.h"
#include "core/io/zip_io.h"
#include "core/os/memory.h"
#include "core/os/mutex.h"

#include <brotli/decode.h>
#include <zlib.h>
#include <zstd.h>

#include <climits>
#include <cstring>

namespace {

constexpr int DEFLATE_WINDOW_BITS = 15;
constexpr int GZIP_WINDOW_BITS = 15 + 16;

int window_bits(Compression::Mode p_mode) {
	return p_mode == Compression::MODE_GZIP ? GZIP_WINDOW_BITS : DEFLATE_WINDOW_BITS;
}

// zlib's allocation hooks: the zip I/O memory pair, zero-filled memory from
// the engine allocator.
void use_engine_allocator(z_stream &r_stream) {
	r_stream.zalloc = zipio_mem_alloc;
	r_stream.zfree = zipio_mem_free;
	r_stream.opaque = Z_NULL;
}

bool is_known_mode(Compression::Mode p_mode) {
	return uint32_t(p_mode) <= uint32_t(Compression::MODE_BROTLI);
}

} // namespace

int64_t Compression::compress(uint8_t *p_dst, const uint8_t *p_src, int64_t p_src_size, Mode p_mode) {
	if (!is_known_mode(p_mode)) {
		ERR_FAIL_V(-1);
	}
	ERR_FAIL_COND_V(p_src_size < 0, -1);
	ERR_FAIL_COND_V(p_src == nullptr && p_src_size > 0, -1);
	ERR_FAIL_NULL_V(p_dst, -1);

	switch (p_mode) {
		case MODE_FASTLZ: {
			ERR_FAIL_COND_V_MSG(p_src_size > 2147483647, -1, "Cannot compress a FastLZ/LZ77 file 2 GiB or larger. LZ77 supports larger files, but FastLZ's implementation uses C++ `int` so is limited to 2 GiB. Consider using Zstd instead.");
			// Short sources are padded with zeros to 16 bytes, a size every
			// reader of such blocks expects to decode into.
			if (p_src_size < 16) {
				uint8_t padded[16] = {};
				if (p_src_size > 0) {
					memcpy(padded, p_src, size_t(p_src_size));
				}
				return fastlz_compress(padded, 16, p_dst);
			}
			return fastlz_compress(p_src, int(p_src_size), p_dst);
		}
		case MODE_DEFLATE:
		case MODE_GZIP: {
			ERR_FAIL_COND_V_MSG(p_src_size > 2147483647, -1, "Cannot compress a Deflate or GZip file 2 GiB or larger. Deflate and GZip are both limited to 4 GiB, and ZLib's implementation uses C++ `int` so is limited to 2 GiB. Consider using Zstd instead.");
			z_stream strm = {};
			use_engine_allocator(strm);
			const int level = p_mode == MODE_DEFLATE ? zlib_level : gzip_level;
			if (deflateInit2(&strm, level, Z_DEFLATED, window_bits(p_mode), 8, Z_DEFAULT_STRATEGY) != Z_OK) {
				return -1;
			}
			strm.next_in = const_cast<Bytef *>(p_src);
			strm.avail_in = uInt(p_src_size);
			const uLong capacity = deflateBound(&strm, uLong(p_src_size));
			strm.next_out = p_dst;
			strm.avail_out = uInt(capacity);
			deflate(&strm, Z_FINISH);
			const int64_t written = int64_t(capacity) - int64_t(strm.avail_out);
			deflateEnd(&strm);
			return written;
		}
		case MODE_ZSTD: {
			ZSTD_CCtx *cctx = ZSTD_createCCtx();
			if (cctx == nullptr) {
				return -1;
			}
			ZSTD_CCtx_setParameter(cctx, ZSTD_c_compressionLevel, zstd_level);
			if (zstd_long_distance_matching) {
				ZSTD_CCtx_setParameter(cctx, ZSTD_c_enableLongDistanceMatching, 1);
				ZSTD_CCtx_setParameter(cctx, ZSTD_c_windowLog, zstd_window_log_size);
			}
			// The advanced entry point: the plain one-call form would reset
			// the parameters above and ignore the long-distance settings.
			const size_t result = ZSTD_compress2(cctx, p_dst, ZSTD_compressBound(size_t(p_src_size)), p_src, size_t(p_src_size));
			ZSTD_freeCCtx(cctx);
			return int64_t(result);
		}
		case MODE_BROTLI: {
			ERR_FAIL_V_MSG(-1, "Only brotli decompression is supported.");
		}
	}
	return -1;
}

int64_t Compression::get_max_compressed_buffer_size(int64_t p_src_size, Mode p_mode) {
	if (!is_known_mode(p_mode)) {
		ERR_FAIL_V(-1);
	}
	ERR_FAIL_COND_V(p_src_size < 0, -1);

	switch (p_mode) {
		case MODE_FASTLZ: {
			ERR_FAIL_COND_V_MSG(p_src_size > 2147483647, -1, "Cannot compress a FastLZ/LZ77 file 2 GiB or larger. LZ77 supports larger files, but FastLZ's implementation uses C++ `int` so is limited to 2 GiB. Consider using Zstd instead.");
			const int64_t bound = p_src_size + p_src_size * 6 / 100;
			return bound < 66 ? 66 : bound;
		}
		case MODE_DEFLATE:
		case MODE_GZIP: {
			ERR_FAIL_COND_V_MSG(p_src_size > 2147483647, -1, "Cannot compress a Deflate or GZip file 2 GiB or larger. Deflate and GZip are both limited to 4 GiB, and ZLib's implementation uses C++ `int` so is limited to 2 GiB. Consider using Zstd instead.");
			// The bound at the default level covers every level.
			z_stream strm = {};
			use_engine_allocator(strm);
			if (deflateInit2(&strm, Z_DEFAULT_COMPRESSION, Z_DEFLATED, window_bits(p_mode), 8, Z_DEFAULT_STRATEGY) != Z_OK) {
				return -1;
			}
			const uLong bound = deflateBound(&strm, uLong(p_src_size));
			deflateEnd(&strm);
			return int64_t(bound);
		}
		case MODE_ZSTD: {
			return int64_t(ZSTD_compressBound(size_t(p_src_size)));
		}
		case MODE_BROTLI: {
			ERR_FAIL_V_MSG(-1, "Only brotli decompression is supported.");
		}
	}
	return -1;
}

int64_t Compression::decompress(uint8_t *p_dst, int64_t p_dst_max_size, const uint8_t *p_src, int64_t p_src_size, Mode p_mode) {
	if (!is_known_mode(p_mode)) {
		ERR_FAIL_V(-1);
	}
	ERR_FAIL_COND_V(p_src_size < 0 || p_dst_max_size < 0, -1);
	ERR_FAIL_COND_V(p_src == nullptr && p_src_size > 0, -1);
	ERR_FAIL_COND_V(p_dst == nullptr && p_dst_max_size > 0, -1);

	switch (p_mode) {
		case MODE_FASTLZ: {
			ERR_FAIL_COND_V_MSG(p_dst_max_size > 2147483647, -1, "Cannot decompress a FastLZ/LZ77 file 2 GiB or larger. LZ77 supports larger files, but FastLZ's implementation uses C++ `int` so is limited to 2 GiB. Consider using Zstd instead.");
			// A block larger than any output it may decode to cannot be
			// valid; the decoder reads no further than this anyway.
			const int src_size = p_src_size > INT_MAX ? INT_MAX : int(p_src_size);
			if (p_dst_max_size >= 16) {
				return fastlz_decompress(p_src, src_size, p_dst, int(p_dst_max_size));
			}
			// Sources shorter than 16 bytes were compressed padded to 16.
			uint8_t padded[16] = {};
			if (fastlz_decompress(p_src, src_size, padded, 16) == 0) {
				return 0; // Damaged, as FastLZ reports it.
			}
			if (p_dst_max_size > 0) {
				memcpy(p_dst, padded, size_t(p_dst_max_size));
			}
			return p_dst_max_size;
		}
		case MODE_DEFLATE:
		case MODE_GZIP: {
			ERR_FAIL_COND_V_MSG(p_dst_max_size > 2147483647, -1, "Cannot decompress a Deflate or GZip file 2 GiB or larger. Deflate and GZip are both limited to 4 GiB, and ZLib's implementation uses C++ `int` so is limited to 2 GiB. Consider using Zstd instead.");
			z_stream strm = {};
			use_engine_allocator(strm);
			int err = inflateInit2(&strm, window_bits(p_mode));
			ERR_FAIL_COND_V(err != 0, -1);
			// zlib counts input in 32 bits; a longer source is offered in
			// full-sized pieces, of which a valid stream uses only the first.
			strm.next_in = const_cast<Bytef *>(p_src);
			strm.avail_in = p_src_size > int64_t(UINT_MAX) ? UINT_MAX : uInt(p_src_size);
			strm.next_out = p_dst;
			strm.avail_out = uInt(p_dst_max_size);
			err = inflate(&strm, Z_FINISH);
			const int64_t written = p_dst_max_size - int64_t(strm.avail_out);
			inflateEnd(&strm);
			ERR_FAIL_COND_V(err != 1, -1);
			return written;
		}
		case MODE_ZSTD: {
			MutexGuard<ExclusiveMutex> guard(_zstd_context_mutex);
			if (_zstd_decompression_context == nullptr || _zstd_context_long_distance_matching != zstd_long_distance_matching || _zstd_context_window_log_size != zstd_window_log_size) {
				// The new context is made before the old one goes, so the
				// two never share an address.
				ZSTD_DCtx *dctx = ZSTD_createDCtx();
				if (dctx == nullptr) {
					return -1;
				}
				if (zstd_long_distance_matching) {
					ZSTD_DCtx_setParameter(dctx, ZSTD_d_windowLogMax, zstd_window_log_size);
				}
				ZSTD_freeDCtx(_zstd_decompression_context);
				_zstd_decompression_context = dctx;
				_zstd_context_long_distance_matching = zstd_long_distance_matching;
				_zstd_context_window_log_size = zstd_window_log_size;
			}
			return int64_t(ZSTD_decompressDCtx(_zstd_decompression_context, p_dst, size_t(p_dst_max_size), p_src, size_t(p_src_size)));
		}
		case MODE_BROTLI: {
			size_t size = size_t(p_dst_max_size);
			const BrotliDecoderResult res = BrotliDecoderDecompress(size_t(p_src_size), p_src, &size, p_dst);
			ERR_FAIL_COND_V(res != BROTLI_DECODER_RESULT_SUCCESS, -1);
			return int64_t(size);
		}
	}
	return -1;
}

namespace {

// Brotli stream of unknown output size. r_dst is empty on entry.
int decompress_brotli_dynamic(Vector<uint8_t> &r_dst, int64_t p_max_dst_size, const uint8_t *p_src, int64_t p_src_size) {
	BrotliDecoderState *state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
	ERR_FAIL_NULL_V(state, (-3));

	const int64_t chunk = Compression::dynamic_chunk_size;
	const uint8_t *next_in = p_src;
	size_t available_in = size_t(p_src_size);
	size_t total_out = 0;
	int status = 0;
	while (true) {
		if (r_dst.resize(int64_t(total_out) + chunk) != OK) {
			status = -4;
			break;
		}
		uint8_t *next_out = r_dst.ptrw() + total_out;
		size_t available_out = size_t(chunk);
		const BrotliDecoderResult res = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out, &next_out, &total_out);
		if (res == BROTLI_DECODER_RESULT_ERROR) {
			WARN_PRINT(BrotliDecoderErrorString(BrotliDecoderGetErrorCode(state)));
			status = -3;
			break;
		}
		if (p_max_dst_size >= 0 && int64_t(total_out) > p_max_dst_size) {
			status = -5;
			break;
		}
		if (res == BROTLI_DECODER_RESULT_SUCCESS) {
			break;
		}
		// The whole source was handed over and the decoder still wants more:
		// the stream was cut short.
		if (res == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT) {
			status = -3;
			break;
		}
	}
	BrotliDecoderDestroyInstance(state);
	if (status != 0) {
		r_dst.clear();
		return status;
	}
	r_dst.resize(int64_t(total_out));
	return 0;
}

// Deflate or GZip stream of unknown output size. r_dst is empty on entry.
int decompress_zlib_dynamic(Vector<uint8_t> &r_dst, int64_t p_max_dst_size, const uint8_t *p_src, int64_t p_src_size, Compression::Mode p_mode) {
	z_stream strm = {};
	int err = inflateInit2(&strm, window_bits(p_mode));
	ERR_FAIL_COND_V(err != 0, -1);

	// zlib counts input in 32 bits: a longer source is fed in pieces.
	const uint8_t *src = p_src;
	int64_t src_left = p_src_size;
	const auto feed = [&]() {
		const uInt piece = src_left > int64_t(UINT_MAX) ? UINT_MAX : uInt(src_left);
		strm.next_in = const_cast<Bytef *>(src);
		strm.avail_in = piece;
		src += piece;
		src_left -= piece;
	};
	feed();

	// Counted here rather than in the stream's total_out, which is 32-bit on
	// Windows.
	const int64_t chunk = Compression::dynamic_chunk_size;
	int64_t write_offset = 0;
	int64_t total_out = 0;
	int status = 0;
	err = Z_OK;
	do {
		if (r_dst.resize(write_offset + chunk) != OK) {
			status = Z_MEM_ERROR;
			break;
		}
		strm.next_out = r_dst.ptrw() + write_offset;
		strm.avail_out = uInt(chunk);
		// inflate is called while there is room, also once the input is used
		// up: it may still hold output. With nothing left to give it answers
		// Z_BUF_ERROR, which ends a stream that was cut short.
		while (strm.avail_out > 0 && err != Z_STREAM_END) {
			if (strm.avail_in == 0 && src_left > 0) {
				feed();
			}
			err = inflate(&strm, Z_SYNC_FLUSH);
			if (err == Z_NEED_DICT) {
				err = Z_DATA_ERROR;
			}
			if (err == Z_STREAM_ERROR || err == Z_DATA_ERROR || err == Z_MEM_ERROR || err == Z_BUF_ERROR) {
				if (strm.msg != nullptr) {
					WARN_PRINT(strm.msg);
				}
				status = err;
				break;
			}
		}
		total_out = write_offset + (chunk - int64_t(strm.avail_out));
		if (status != 0) {
			break;
		}
		if (p_max_dst_size >= 0 && total_out > p_max_dst_size) {
			status = Z_BUF_ERROR;
			break;
		}
		write_offset += chunk;
	} while (err != Z_STREAM_END);

	inflateEnd(&strm);
	if (status != 0) {
		r_dst.clear();
		return status;
	}
	r_dst.resize(total_out);
	return 0;
}

} // namespace

int Compression::decompress_dynamic(Vector<uint8_t> &r_dst_vect, int64_t p_max_dst_size, const uint8_t *p_src, int64_t p_src_size, Mode p_mode) {
	// Emptied first: a failure always leaves it empty.
	r_dst_vect.clear();
	ERR_FAIL_COND_V(p_src_size <= 0, (-3));
	ERR_FAIL_NULL_V(p_src, (-3));
	if (p_mode == MODE_BROTLI) {
		return decompress_brotli_dynamic(r_dst_vect, p_max_dst_size, p_src, p_src_size);
	}
	ERR_FAIL_COND_V_MSG(p_mode != MODE_DEFLATE && p_mode != MODE_GZIP, (-1), "Dynamic decompression is only supported with gzip, DEFLATE, and Brotli compression methods.");
	return decompress_zlib_dynamic(r_dst_vect, p_max_dst_size, p_src, p_src_size, p_mode);
}
