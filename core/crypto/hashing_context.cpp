// HashingContext: starting, feeding and finishing a streaming digest.

#include "core/crypto/hashing_context.h"

#include "core/os/memory.h"

Error HashingContext::start(HashType p_type) {
	CryptoHasher *ctx = _ctx;
	ERR_FAIL_COND_V(ctx != nullptr, ERR_ALREADY_IN_USE);
	_type = p_type;
	switch (p_type) {
		case HASH_MD5:
			ctx = memnew(CryptoMD5Hasher);
			break;
		case HASH_SHA1:
			ctx = memnew(CryptoSHA1Hasher);
			break;
		case HASH_SHA256:
			ctx = memnew(CryptoSHA256Hasher);
			break;
	}
	ERR_FAIL_NULL_V(ctx, ERR_UNAVAILABLE);
	_ctx = ctx;
	return ctx->start();
}

Error HashingContext::update(const PackedByteArray &p_chunk) {
	CryptoHasher *ctx = _ctx;
	ERR_FAIL_NULL_V(ctx, ERR_UNCONFIGURED);
	const int64_t len = p_chunk.size();
	ERR_FAIL_COND_V(len == 0, FAILED);
	return ctx->update(p_chunk.ptr(), size_t(len));
}

PackedByteArray HashingContext::finish() {
	CryptoHasher *ctx = _ctx;
	ERR_FAIL_NULL_V(ctx, PackedByteArray());
	PackedByteArray out;
	switch (_type) {
		case HASH_MD5:
			out.resize(CryptoMD5Hasher::DIGEST_LENGTH);
			break;
		case HASH_SHA1:
			out.resize(CryptoSHA1Hasher::DIGEST_LENGTH);
			break;
		case HASH_SHA256:
			out.resize(CryptoSHA256Hasher::DIGEST_LENGTH);
			break;
	}
	Error err = ctx->finish(out.ptrw());
	memdelete(ctx);
	_ctx = nullptr;
	ERR_FAIL_COND_V(err != OK, PackedByteArray());
	return out;
}

HashingContext::~HashingContext() {
	if (_ctx != nullptr) {
		memdelete(_ctx);
	}
}
