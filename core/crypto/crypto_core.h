#pragma once

#include "core/error/error_list.h"

#include <cstddef>
#include <cstdint>

// The engine's thin layer over the Mbed TLS primitives the core needs. The
// library's types stay out of this header; its integer results become an
// Error (zero is OK, anything else FAILED).
class CryptoCore {
public:
	// One-shot digests of p_src_len bytes into a 16-, 20- or 32-byte output.
	static Error md5_digest(const uint8_t *p_src, size_t p_src_len, uint8_t r_hash[16]);
	static Error sha1_digest(const uint8_t *p_src, size_t p_src_len, uint8_t r_hash[20]);
	static Error sha256_digest(const uint8_t *p_src, size_t p_src_len, uint8_t r_hash[32]);
};
