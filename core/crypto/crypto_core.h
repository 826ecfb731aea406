#pragma once

// CryptoCore: digests, AES, base64 and random bytes over Mbed TLS.

#include "core/error/error_list.h"

#include <cstddef>
#include <cstdint>

class String;

// The engine's thin layer over the Mbed TLS primitives the core needs. The
// library's types stay out of this header; its integer results become an
// Error (zero is OK, anything else FAILED).
//
// Threads: no state; every function may run on any thread.
class CryptoCore {
public:
	// One-shot digests of p_src_len bytes into a 16-, 20- or 32-byte output.
	static Error md5_digest(const uint8_t *p_src, size_t p_src_len, uint8_t r_hash[16]);
	static Error sha1_digest(const uint8_t *p_src, size_t p_src_len, uint8_t r_hash[20]);
	static Error sha256_digest(const uint8_t *p_src, size_t p_src_len, uint8_t r_hash[32]);

	// Standard base64 with "=" padding. The encoder writes the text and a
	// terminating zero byte (4 * ceil(n / 3) + 1 bytes for n source bytes;
	// an empty source writes nothing) and r_len counts the text. The
	// decoder skips line breaks, refuses unpadded text, any other character
	// and a destination that is too small.
	static Error b64_encode_into(uint8_t *r_dst, size_t p_dst_len, size_t *r_len, const uint8_t *p_src, size_t p_src_len);
	static Error b64_decode(uint8_t *r_dst, size_t p_dst_len, size_t *r_len, const uint8_t *p_src, size_t p_src_len);
	// The base64 text of the bytes, or an empty String on failure.
	static String b64_to_string(const uint8_t *p_src, size_t p_src_len);
};

// A streaming digest over data fed in pieces: start, update any number of
// times, finish; a new start begins a fresh digest on the same context.
//
// Ownership: made and freed by its user; not copyable.
// Threads: one instance is one thread's.
class CryptoHasher {
	void *_ctx = nullptr; // the library's digest context, engine-allocated

protected:
	enum Algorithm {
		ALGORITHM_MD5,
		ALGORITHM_SHA1,
		ALGORITHM_SHA256,
	};
	explicit CryptoHasher(Algorithm p_algorithm);

public:
	Error start();
	Error update(const uint8_t *p_src, size_t p_src_len);
	// Writes the digest: 16, 20 or 32 bytes by algorithm.
	Error finish(uint8_t *r_hash);

	// Virtual: owners hold a hasher by this base.
	virtual ~CryptoHasher();
	CryptoHasher(const CryptoHasher &) = delete;
	CryptoHasher &operator=(const CryptoHasher &) = delete;
};

class CryptoMD5Hasher : public CryptoHasher {
public:
	static constexpr int DIGEST_LENGTH = 16;
	CryptoMD5Hasher() :
			CryptoHasher(ALGORITHM_MD5) {}
};

class CryptoSHA1Hasher : public CryptoHasher {
public:
	static constexpr int DIGEST_LENGTH = 20;
	CryptoSHA1Hasher() :
			CryptoHasher(ALGORITHM_SHA1) {}
};

// Always SHA-256 proper, never SHA-224.
class CryptoSHA256Hasher : public CryptoHasher {
public:
	static constexpr int DIGEST_LENGTH = 32;
	CryptoSHA256Hasher() :
			CryptoHasher(ALGORITHM_SHA256) {}
};

// One AES key schedule with the ECB, CBC and CFB-128 modes. The block size
// is 16 bytes; initialisation vectors are 16 bytes owned by the caller,
// which the chained modes update in place. Holds the key set last and serves
// the direction it was expanded for (CFB uses the encryption schedule both
// ways).
//
// Ownership: made and freed by its user; not copyable.
// Threads: one instance is one thread's.
class CryptoAESCipher {
	void *_ctx = nullptr; // the library's AES context, engine-allocated

public:
	// Key lengths in bits are passed to the library unchanged (128, 192 or
	// 256 are valid).
	Error set_encrypt_key(const uint8_t *p_key, int p_bits);
	Error set_decrypt_key(const uint8_t *p_key, int p_bits);
	Error ecb_encrypt(const uint8_t p_src[16], uint8_t r_dst[16]);
	Error ecb_decrypt(const uint8_t p_src[16], uint8_t r_dst[16]);
	// p_length must be a multiple of 16. Afterwards r_iv holds the chaining
	// value, so a further call with the same buffer continues the chain.
	Error cbc_encrypt(size_t p_length, uint8_t r_iv[16], const uint8_t *p_src, uint8_t *r_dst);
	Error cbc_decrypt(size_t p_length, uint8_t r_iv[16], const uint8_t *p_src, uint8_t *r_dst);
	// Any length. Every call starts at the beginning of a keystream block,
	// so only calls of whole blocks continue one another as one stream.
	// Source and destination may be the same area.
	Error cfb_encrypt(size_t p_length, uint8_t r_iv[16], const uint8_t *p_src, uint8_t *r_dst);
	Error cfb_decrypt(size_t p_length, uint8_t r_iv[16], const uint8_t *p_src, uint8_t *r_dst);

	CryptoAESCipher();
	~CryptoAESCipher();
	CryptoAESCipher(const CryptoAESCipher &) = delete;
	CryptoAESCipher &operator=(const CryptoAESCipher &) = delete;
};

// Cryptographically strong random bytes: an entropy collector (the
// library's platform source plus the OS singleton's entropy) seeding a
// CTR-DRBG. Construct, init once, then draw as often as needed.
//
// Ownership: made and freed by its user (each user keeps its own); not
// copyable.
// Threads: one instance is one thread's, or its user serialises the calls.
class CryptoRandomGenerator {
	void *_entropy = nullptr; // the library's entropy collector
	void *_ctx = nullptr; // the library's CTR-DRBG state
	bool _seeded = false;

	// The library's source callback over OS::get_entropy.
	static int _entropy_poll(void *p_data, unsigned char *r_buffer, size_t p_len, size_t *r_len);

public:
	Error init();
	// Fails with ERR_UNCONFIGURED until init has succeeded: an unseeded
	// generator would hand out predictable bytes.
	Error get_random_bytes(uint8_t *r_buffer, size_t p_bytes);

	CryptoRandomGenerator();
	~CryptoRandomGenerator();
	CryptoRandomGenerator(const CryptoRandomGenerator &) = delete;
	CryptoRandomGenerator &operator=(const CryptoRandomGenerator &) = delete;
};
