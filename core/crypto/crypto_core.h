#pragma once

#include "core/error/error_list.h"

#include <cstddef>
#include <cstdint>

// The engine's thin layer over the Mbed TLS primitives the core needs. The
// library's types stay out of this header; its integer results become an
// Error (zero is OK, anything else FAILED).

// Streaming digests: start, then any number of updates, then finish into a
// 16-byte (MD5) or 32-byte (SHA-256) output; a new start begins afresh.
// Made and freed by their user (on the stack or with memnew/memdelete);
// they own the library context. Threads: one hasher is one thread's.
class CryptoMD5Hasher {
	void *_ctx = nullptr;

public:
	Error start();
	Error update(const uint8_t *p_src, size_t p_src_len);
	Error finish(uint8_t r_hash[16]);

	CryptoMD5Hasher();
	~CryptoMD5Hasher();
	CryptoMD5Hasher(const CryptoMD5Hasher &) = delete;
	CryptoMD5Hasher &operator=(const CryptoMD5Hasher &) = delete;
};

class CryptoSHA256Hasher {
	void *_ctx = nullptr;

public:
	Error start();
	Error update(const uint8_t *p_src, size_t p_src_len);
	Error finish(uint8_t r_hash[32]);

	CryptoSHA256Hasher();
	~CryptoSHA256Hasher();
	CryptoSHA256Hasher(const CryptoSHA256Hasher &) = delete;
	CryptoSHA256Hasher &operator=(const CryptoSHA256Hasher &) = delete;
};

class CryptoCore {
public:
	// One-shot digests of p_src_len bytes into a 16-, 20- or 32-byte output.
	static Error md5_digest(const uint8_t *p_src, size_t p_src_len, uint8_t r_hash[16]);
	static Error sha1_digest(const uint8_t *p_src, size_t p_src_len, uint8_t r_hash[20]);
	static Error sha256_digest(const uint8_t *p_src, size_t p_src_len, uint8_t r_hash[32]);
};
