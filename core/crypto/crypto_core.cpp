#include "core/crypto/crypto_core.h"

#include "core/os/memory.h"

#include <mbedtls/md.h>

// The generic message-digest entry point has the same shape in every Mbed
// TLS release line the engine builds against, unlike the per-algorithm
// one-shot functions, whose names changed between major versions.
static Error _digest(mbedtls_md_type_t p_type, const uint8_t *p_src, size_t p_src_len, uint8_t *r_hash) {
	const mbedtls_md_info_t *info = mbedtls_md_info_from_type(p_type);
	if (!info) {
		return FAILED;
	}
	return mbedtls_md(info, p_src, p_src_len, r_hash) == 0 ? OK : FAILED;
}

Error CryptoCore::md5_digest(const uint8_t *p_src, size_t p_src_len, uint8_t r_hash[16]) {
	return _digest(MBEDTLS_MD_MD5, p_src, p_src_len, r_hash);
}

Error CryptoCore::sha1_digest(const uint8_t *p_src, size_t p_src_len, uint8_t r_hash[20]) {
	return _digest(MBEDTLS_MD_SHA1, p_src, p_src_len, r_hash);
}

Error CryptoCore::sha256_digest(const uint8_t *p_src, size_t p_src_len, uint8_t r_hash[32]) {
	return _digest(MBEDTLS_MD_SHA256, p_src, p_src_len, r_hash);
}

// The hashers hold one generic message-digest context set up for their
// algorithm; a context that could not be set up stays null and every call
// on it gives FAILED.
static void *_md_context_new(mbedtls_md_type_t p_type) {
	const mbedtls_md_info_t *info = mbedtls_md_info_from_type(p_type);
	if (!info) {
		return nullptr;
	}
	mbedtls_md_context_t *ctx = static_cast<mbedtls_md_context_t *>(Memory::alloc_static(sizeof(mbedtls_md_context_t)));
	if (!ctx) {
		return nullptr;
	}
	mbedtls_md_init(ctx);
	if (mbedtls_md_setup(ctx, info, 0) != 0) {
		mbedtls_md_free(ctx);
		Memory::free_static(ctx);
		return nullptr;
	}
	return ctx;
}

static void _md_context_free(void *p_ctx) {
	if (p_ctx) {
		mbedtls_md_free(static_cast<mbedtls_md_context_t *>(p_ctx));
		Memory::free_static(p_ctx);
	}
}

static Error _md_start(void *p_ctx) {
	return p_ctx && mbedtls_md_starts(static_cast<mbedtls_md_context_t *>(p_ctx)) == 0 ? OK : FAILED;
}

static Error _md_update(void *p_ctx, const uint8_t *p_src, size_t p_src_len) {
	return p_ctx && mbedtls_md_update(static_cast<mbedtls_md_context_t *>(p_ctx), p_src, p_src_len) == 0 ? OK : FAILED;
}

static Error _md_finish(void *p_ctx, uint8_t *r_hash) {
	return p_ctx && mbedtls_md_finish(static_cast<mbedtls_md_context_t *>(p_ctx), r_hash) == 0 ? OK : FAILED;
}

CryptoMD5Hasher::CryptoMD5Hasher() {
	_ctx = _md_context_new(MBEDTLS_MD_MD5);
}

CryptoMD5Hasher::~CryptoMD5Hasher() {
	_md_context_free(_ctx);
}

Error CryptoMD5Hasher::start() {
	return _md_start(_ctx);
}

Error CryptoMD5Hasher::update(const uint8_t *p_src, size_t p_src_len) {
	return _md_update(_ctx, p_src, p_src_len);
}

Error CryptoMD5Hasher::finish(uint8_t r_hash[16]) {
	return _md_finish(_ctx, r_hash);
}

CryptoSHA256Hasher::CryptoSHA256Hasher() {
	_ctx = _md_context_new(MBEDTLS_MD_SHA256);
}

CryptoSHA256Hasher::~CryptoSHA256Hasher() {
	_md_context_free(_ctx);
}

Error CryptoSHA256Hasher::start() {
	return _md_start(_ctx);
}

Error CryptoSHA256Hasher::update(const uint8_t *p_src, size_t p_src_len) {
	return _md_update(_ctx, p_src, p_src_len);
}

Error CryptoSHA256Hasher::finish(uint8_t r_hash[32]) {
	return _md_finish(_ctx, r_hash);
}
