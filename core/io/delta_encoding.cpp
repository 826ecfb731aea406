// Delta encoding and decoding over Zstandard prefix frames.

#include "core/io/delta_encoding.h"

#include "core/string/ustring.h"

#include <zstd.h>
#include <zstd_errors.h>

#include <cstring>

namespace {

// "<step text> Zstandard reported error code <code>: "<name>"."
String zstd_failure(const char *p_step, size_t p_result) {
	return String(p_step) + " Zstandard reported error code " + itos(int64_t(ZSTD_getErrorCode(p_result))) + ": \"" + ZSTD_getErrorName(p_result) + "\".";
}

// Every Zstandard step reports in the same form and fails the operation.
#define FAIL_ON_ZSTD_ERROR(m_step) \
	ERR_FAIL_COND_V_MSG(ZSTD_isError(zstd_result), FAILED, zstd_failure(m_step, zstd_result))

// Frees the context on every way out.
struct CompressionContext {
	ZSTD_CCtx *ctx = ZSTD_createCCtx();
	~CompressionContext() { ZSTD_freeCCtx(ctx); }
};

struct DecompressionContext {
	ZSTD_DCtx *ctx = ZSTD_createDCtx();
	~DecompressionContext() { ZSTD_freeDCtx(ctx); }
};

} // namespace

Error encode_delta(Span<uint8_t> p_old_data, Span<uint8_t> p_new_data, Vector<uint8_t> &r_delta, int p_compression_level) {
	size_t zstd_result = ZSTD_compressBound(p_new_data.size());
	FAIL_ON_ZSTD_ERROR("Failed to encode delta. Calculating compression bounds failed.");

	const int64_t capacity = int64_t(zstd_result) + DELTA_HEADER_SIZE;
	ERR_FAIL_COND_V(r_delta.reserve_exact(capacity) != OK, FAILED);
	ERR_FAIL_COND_V(r_delta.resize(capacity) != OK, FAILED);
	uint8_t *out = r_delta.ptrw();
	memcpy(out, DELTA_MAGIC, 4);
	out[4] = DELTA_VERSION_NUMBER;

	CompressionContext cctx;
	ERR_FAIL_NULL_V(cctx.ctx, FAILED);

	zstd_result = ZSTD_CCtx_setParameter(cctx.ctx, ZSTD_c_compressionLevel, p_compression_level);
	FAIL_ON_ZSTD_ERROR("Failed to encode delta. Setting compression level failed.");
	zstd_result = ZSTD_CCtx_setPledgedSrcSize(cctx.ctx, p_new_data.size());
	FAIL_ON_ZSTD_ERROR("Failed to encode delta. Setting pledged source size failed.");
	zstd_result = ZSTD_CCtx_refPrefix(cctx.ctx, p_old_data.ptr(), p_old_data.size());
	FAIL_ON_ZSTD_ERROR("Failed to encode delta. Setting prefix dictionary failed.");
	zstd_result = ZSTD_CCtx_setParameter(cctx.ctx, ZSTD_c_contentSizeFlag, 1);
	FAIL_ON_ZSTD_ERROR("Failed to encode delta. Setting content size flag failed.");
	zstd_result = ZSTD_CCtx_setParameter(cctx.ctx, ZSTD_c_checksumFlag, 1);
	FAIL_ON_ZSTD_ERROR("Failed to encode delta. Setting checksum flag failed.");

	zstd_result = ZSTD_compress2(cctx.ctx, out + DELTA_HEADER_SIZE, size_t(r_delta.size() - DELTA_HEADER_SIZE), p_new_data.ptr(), p_new_data.size());
	FAIL_ON_ZSTD_ERROR("Failed to encode delta. Compression failed.");

	r_delta.resize(DELTA_HEADER_SIZE + int64_t(zstd_result));
	return OK;
}

Error decode_delta(Span<uint8_t> p_old_data, Span<uint8_t> p_delta, Vector<uint8_t> &r_new_data) {
	ERR_FAIL_COND_V_MSG(p_delta.size() < DELTA_HEADER_SIZE, ERR_INVALID_DATA, "Failed to decode delta. File size (" + itos(int64_t(p_delta.size())) + ") is too small.");

	const uint8_t *magic = p_delta.ptr();
	ERR_FAIL_COND_V_MSG(memcmp(magic, DELTA_MAGIC, 4) != 0, ERR_FILE_CORRUPT, "Failed to decode delta. Header is invalid.");

	const uint8_t version = p_delta[4];
	ERR_FAIL_COND_V_MSG(version != DELTA_VERSION_NUMBER, ERR_FILE_UNRECOGNIZED, "Failed to decode delta. Expected version " + itos(DELTA_VERSION_NUMBER) + " but found " + itos(version) + ".");

	const uint8_t *frame = p_delta.ptr() + DELTA_HEADER_SIZE;
	const size_t frame_size = size_t(p_delta.size() - DELTA_HEADER_SIZE);
	// Both "unknown" and "error" are values that Zstandard counts as errors.
	size_t zstd_result = size_t(ZSTD_getFrameContentSize(frame, frame_size));
	FAIL_ON_ZSTD_ERROR("Failed to decode delta. Unable to find decompressed size.");

	// The recorded size comes from outside data. Every block of a frame
	// takes at least three bytes and yields at most one maximum block, so a
	// size beyond that cannot be honest: refuse it before allocating it.
	const uint64_t content_size = zstd_result;
	const uint64_t most = (uint64_t(frame_size) / 3 + 1) * uint64_t(ZSTD_BLOCKSIZE_MAX);
	ERR_FAIL_COND_V_MSG(content_size > most, FAILED, "Failed to decode delta. Recorded size (" + String::num_uint64(content_size) + ") is larger than the frame can hold.");

	ERR_FAIL_COND_V(r_new_data.reserve_exact(int64_t(content_size)) != OK, FAILED);
	ERR_FAIL_COND_V(r_new_data.resize(int64_t(content_size)) != OK, FAILED);

	DecompressionContext dctx;
	ERR_FAIL_NULL_V(dctx.ctx, FAILED);

	zstd_result = ZSTD_DCtx_refPrefix(dctx.ctx, p_old_data.ptr(), p_old_data.size());
	FAIL_ON_ZSTD_ERROR("Failed to decode delta. Setting prefix dictionary failed.");

	zstd_result = ZSTD_decompressDCtx(dctx.ctx, r_new_data.ptrw(), size_t(r_new_data.size()), frame, frame_size);
	FAIL_ON_ZSTD_ERROR("Failed to decode delta. Decompression failed.");

	ERR_FAIL_COND_V(zstd_result != (size_t)r_new_data.size(), ERR_FILE_CORRUPT);
	return OK;
}
