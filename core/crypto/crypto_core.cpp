// CryptoCore over Mbed TLS: digests, AES, base64 and the random generator.

#include "core/crypto/crypto_core.h"

#include "core/os/memory.h"
#include "core/os/os.h"
#include "core/string/ustring.h"
#include "core/templates/vector.h"

#include <mbedtls/aes.h>
#include <mbedtls/base64.h>
#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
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

Error CryptoCore::b64_encode_into(uint8_t *r_dst, size_t p_dst_len, size_t *r_len, const uint8_t *p_src, size_t p_src_len) {
	return mbedtls_base64_encode(r_dst, p_dst_len, r_len, p_src, p_src_len) == 0 ? OK : FAILED;
}

Error CryptoCore::b64_decode(uint8_t *r_dst, size_t p_dst_len, size_t *r_len, const uint8_t *p_src, size_t p_src_len) {
	// Text must come in whole groups of four. Not every library release
	// checks this, so it is checked here; the line breaks and spaces the
	// library skips do not count.
	size_t chars = 0;
	for (size_t i = 0; i < p_src_len; i++) {
		if (p_src[i] != ' ' && p_src[i] != '\r' && p_src[i] != '\n') {
			chars++;
		}
	}
	if (chars % 4 != 0) {
		return FAILED;
	}
	return mbedtls_base64_decode(r_dst, p_dst_len, r_len, p_src, p_src_len) == 0 ? OK : FAILED;
}

String CryptoCore::b64_to_string(const uint8_t *p_src, size_t p_src_len) {
	// Room for the text and its terminating zero.
	Vector<uint8_t> scratch;
	if (scratch.resize(int64_t(p_src_len / 3 * 4 + 5)) != OK) {
		return String();
	}
	uint8_t *text = scratch.ptrw();
	size_t len = 0;
	if (b64_encode_into(text, size_t(scratch.size()), &len, p_src, p_src_len) != OK) {
		return String();
	}
	text[len] = 0;
	return String(reinterpret_cast<const char *>(text), int64_t(len));
}

// Hashers.

CryptoHasher::CryptoHasher(Algorithm p_algorithm) {
	mbedtls_md_context_t *ctx = memnew(mbedtls_md_context_t);
	if (ctx == nullptr) {
		return; // Every call then fails.
	}
	mbedtls_md_init(ctx);
	mbedtls_md_type_t type = MBEDTLS_MD_MD5;
	switch (p_algorithm) {
		case ALGORITHM_MD5:
			type = MBEDTLS_MD_MD5;
			break;
		case ALGORITHM_SHA1:
			type = MBEDTLS_MD_SHA1;
			break;
		case ALGORITHM_SHA256:
			type = MBEDTLS_MD_SHA256;
			break;
	}
	// A failed set-up leaves the context without an algorithm: every later
	// call then fails with FAILED.
	mbedtls_md_setup(ctx, mbedtls_md_info_from_type(type), 0);
	_ctx = ctx;
}

CryptoHasher::~CryptoHasher() {
	if (_ctx != nullptr) {
		mbedtls_md_free(static_cast<mbedtls_md_context_t *>(_ctx));
		memdelete(static_cast<mbedtls_md_context_t *>(_ctx));
	}
}

Error CryptoHasher::start() {
	return mbedtls_md_starts(static_cast<mbedtls_md_context_t *>(_ctx)) == 0 ? OK : FAILED;
}

Error CryptoHasher::update(const uint8_t *p_src, size_t p_src_len) {
	return mbedtls_md_update(static_cast<mbedtls_md_context_t *>(_ctx), p_src, p_src_len) == 0 ? OK : FAILED;
}

Error CryptoHasher::finish(uint8_t *r_hash) {
	return mbedtls_md_finish(static_cast<mbedtls_md_context_t *>(_ctx), r_hash) == 0 ? OK : FAILED;
}

// AES.

static mbedtls_aes_context *_aes(void *p_ctx) {
	return static_cast<mbedtls_aes_context *>(p_ctx);
}

// The library does not check for a missing context (left by a failed
// allocation).
#define AES_RESULT(m_call) ((_ctx != nullptr && (m_call) == 0) ? OK : FAILED)

CryptoAESCipher::CryptoAESCipher() {
	mbedtls_aes_context *ctx = memnew(mbedtls_aes_context);
	if (ctx != nullptr) {
		mbedtls_aes_init(ctx);
	}
	_ctx = ctx;
}

CryptoAESCipher::~CryptoAESCipher() {
	if (_ctx != nullptr) {
		mbedtls_aes_free(_aes(_ctx));
		memdelete(_aes(_ctx));
	}
}

Error CryptoAESCipher::set_encrypt_key(const uint8_t *p_key, int p_bits) {
	return AES_RESULT(mbedtls_aes_setkey_enc(_aes(_ctx), p_key, unsigned(p_bits)));
}

Error CryptoAESCipher::set_decrypt_key(const uint8_t *p_key, int p_bits) {
	return AES_RESULT(mbedtls_aes_setkey_dec(_aes(_ctx), p_key, unsigned(p_bits)));
}

Error CryptoAESCipher::ecb_encrypt(const uint8_t p_src[16], uint8_t r_dst[16]) {
	return AES_RESULT(mbedtls_aes_crypt_ecb(_aes(_ctx), MBEDTLS_AES_ENCRYPT, p_src, r_dst));
}

Error CryptoAESCipher::ecb_decrypt(const uint8_t p_src[16], uint8_t r_dst[16]) {
	return AES_RESULT(mbedtls_aes_crypt_ecb(_aes(_ctx), MBEDTLS_AES_DECRYPT, p_src, r_dst));
}

Error CryptoAESCipher::cbc_encrypt(size_t p_length, uint8_t r_iv[16], const uint8_t *p_src, uint8_t *r_dst) {
	return AES_RESULT(mbedtls_aes_crypt_cbc(_aes(_ctx), MBEDTLS_AES_ENCRYPT, p_length, r_iv, p_src, r_dst));
}

Error CryptoAESCipher::cbc_decrypt(size_t p_length, uint8_t r_iv[16], const uint8_t *p_src, uint8_t *r_dst) {
	return AES_RESULT(mbedtls_aes_crypt_cbc(_aes(_ctx), MBEDTLS_AES_DECRYPT, p_length, r_iv, p_src, r_dst));
}

Error CryptoAESCipher::cfb_encrypt(size_t p_length, uint8_t r_iv[16], const uint8_t *p_src, uint8_t *r_dst) {
	size_t iv_off = 0;
	return AES_RESULT(mbedtls_aes_crypt_cfb128(_aes(_ctx), MBEDTLS_AES_ENCRYPT, p_length, &iv_off, r_iv, p_src, r_dst));
}

Error CryptoAESCipher::cfb_decrypt(size_t p_length, uint8_t r_iv[16], const uint8_t *p_src, uint8_t *r_dst) {
	size_t iv_off = 0;
	return AES_RESULT(mbedtls_aes_crypt_cfb128(_aes(_ctx), MBEDTLS_AES_DECRYPT, p_length, &iv_off, r_iv, p_src, r_dst));
}

// Random generator.

// The entropy callback answers a failure with the library's code for a
// failed source.
static_assert(-0x003C == MBEDTLS_ERR_ENTROPY_SOURCE_FAILED);

CryptoRandomGenerator::CryptoRandomGenerator() {
	mbedtls_entropy_context *entropy = memnew(mbedtls_entropy_context);
	mbedtls_ctr_drbg_context *ctx = memnew(mbedtls_ctr_drbg_context);
	if (entropy == nullptr || ctx == nullptr) {
		// Without both the generator stays unusable: get_random_bytes
		// reports the missing state.
		memdelete_notnull(entropy);
		memdelete_notnull(ctx);
		return;
	}
	mbedtls_entropy_init(entropy);
	mbedtls_entropy_add_source(entropy, &CryptoRandomGenerator::_entropy_poll, nullptr, 256, MBEDTLS_ENTROPY_SOURCE_STRONG);
	mbedtls_ctr_drbg_init(ctx);
	_entropy = entropy;
	_ctx = ctx;
}

CryptoRandomGenerator::~CryptoRandomGenerator() {
	if (_ctx != nullptr) {
		mbedtls_ctr_drbg_free(static_cast<mbedtls_ctr_drbg_context *>(_ctx));
		memdelete(static_cast<mbedtls_ctr_drbg_context *>(_ctx));
		mbedtls_entropy_free(static_cast<mbedtls_entropy_context *>(_entropy));
		memdelete(static_cast<mbedtls_entropy_context *>(_entropy));
	}
}

int CryptoRandomGenerator::_entropy_poll(void *p_data, unsigned char *r_buffer, size_t p_len, size_t *r_len) {
	(void)p_data;
	*r_len = 0;
	OS *os = OS::get_singleton();
	// The library asks for at most a few hundred bytes at a time.
	Error err = os && p_len <= size_t(INT32_MAX) ? os->get_entropy(r_buffer, int(p_len)) : ERR_UNAVAILABLE;
	ERR_FAIL_COND_V(err, -0x003C);
	*r_len = p_len;
	return 0;
}

Error CryptoRandomGenerator::init() {
	if (_ctx == nullptr) {
		return FAILED;
	}
	int ret = mbedtls_ctr_drbg_seed(static_cast<mbedtls_ctr_drbg_context *>(_ctx), mbedtls_entropy_func, _entropy, nullptr, 0);
	ERR_FAIL_COND_V_MSG(ret, FAILED, " failed\n  ! mbedtls_ctr_drbg_seed returned an error " + itos(ret) + ".");
	_seeded = true;
	return OK;
}

Error CryptoRandomGenerator::get_random_bytes(uint8_t *r_buffer, size_t p_bytes) {
	mbedtls_ctr_drbg_context *ctx = static_cast<mbedtls_ctr_drbg_context *>(_ctx);
	ERR_FAIL_NULL_V(ctx, ERR_UNCONFIGURED);
	ERR_FAIL_COND_V_MSG(!_seeded, ERR_UNCONFIGURED, "The random generator was not seeded: call init() first.");
	// The library hands out a limited number of bytes per request.
	while (p_bytes > 0) {
		const size_t count = p_bytes < MBEDTLS_CTR_DRBG_MAX_REQUEST ? p_bytes : MBEDTLS_CTR_DRBG_MAX_REQUEST;
		int ret = mbedtls_ctr_drbg_random(ctx, r_buffer, count);
		ERR_FAIL_COND_V_MSG(ret, FAILED, " failed\n  ! mbedtls_ctr_drbg_random returned an error " + itos(ret) + ".");
		r_buffer += count;
		p_bytes -= count;
	}
	return OK;
}
