#include "core/crypto/crypto_core.h"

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
