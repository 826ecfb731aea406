#include "core/crypto/crypto_core.h"

#include "core/string/ustring.h"
#include "core/variant/variant_test_support.h"
#include "test_os.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string hex(const uint8_t *p_bytes, size_t p_count) {
	std::string s;
	char buf[3];
	for (size_t i = 0; i < p_count; i++) {
		snprintf(buf, sizeof(buf), "%02x", p_bytes[i]);
		s += buf;
	}
	return s;
}

} // namespace

// Published digests of the empty message and of "abc", and a message longer
// than one 64-byte block.
TEST(CryptoCore, Digests) {
	struct Case {
		const char *message;
		const char *md5;
		const char *sha1;
		const char *sha256;
	};
	const Case cases[] = {
		{ "", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
				"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
		{ "abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d",
				"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
		{ "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "8215ef0796a20bcaaae116d3876c664a",
				"84983e441c3bd26ebaae4aa1f95129e5e54670f1", "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1" },
	};
	for (const Case &c : cases) {
		const uint8_t *src = reinterpret_cast<const uint8_t *>(c.message);
		const size_t len = strlen(c.message);
		uint8_t md5[16];
		uint8_t sha1[20];
		uint8_t sha256[32];
		EXPECT_EQ(CryptoCore::md5_digest(src, len, md5), OK);
		EXPECT_EQ(CryptoCore::sha1_digest(src, len, sha1), OK);
		EXPECT_EQ(CryptoCore::sha256_digest(src, len, sha256), OK);
		EXPECT_EQ(hex(md5, 16), c.md5) << c.message;
		EXPECT_EQ(hex(sha1, 20), c.sha1) << c.message;
		EXPECT_EQ(hex(sha256, 32), c.sha256) << c.message;
	}
}

namespace {

std::vector<uint8_t> unhex(const char *p_hex) {
	std::vector<uint8_t> out;
	for (size_t i = 0; p_hex[i] && p_hex[i + 1]; i += 2) {
		out.push_back(uint8_t(std::stoi(std::string(p_hex + i, 2), nullptr, 16)));
	}
	return out;
}

std::string hex(const std::vector<uint8_t> &p_bytes) {
	return hex(p_bytes.data(), p_bytes.size());
}

// Feeds the message in pieces of p_piece bytes (all at once for 0).
template <typename H>
std::string streamed(const std::string &p_message, size_t p_piece) {
	H hasher;
	EXPECT_EQ(hasher.start(), OK);
	const uint8_t *src = reinterpret_cast<const uint8_t *>(p_message.data());
	size_t at = 0;
	do {
		const size_t n = p_piece == 0 ? p_message.size() : std::min(p_piece, p_message.size() - at);
		EXPECT_EQ(hasher.update(src + at, n), OK);
		at += n;
	} while (at < p_message.size());
	uint8_t digest[H::DIGEST_LENGTH];
	EXPECT_EQ(hasher.finish(digest), OK);
	return hex(digest, H::DIGEST_LENGTH);
}

// An OS whose entropy service fails.
class FailingEntropyOS : public TestOS {
public:
	Error get_entropy(uint8_t *, int) override { return FAILED; }
};

} // namespace

// The streaming hashers agree with the one-shot digests whatever the
// pieces, and a new start begins a fresh digest.
TEST(CryptoCore, StreamingHashers) {
	std::string long_message;
	for (int i = 0; i < 300; i++) {
		long_message += "block " + std::to_string(i) + ";";
	}
	for (const std::string &message : { std::string(), std::string("abc"), long_message }) {
		SCOPED_TRACE(message.size());
		const uint8_t *src = reinterpret_cast<const uint8_t *>(message.data());
		uint8_t md5[16];
		uint8_t sha1[20];
		uint8_t sha256[32];
		CryptoCore::md5_digest(src, message.size(), md5);
		CryptoCore::sha1_digest(src, message.size(), sha1);
		CryptoCore::sha256_digest(src, message.size(), sha256);
		for (size_t piece : { size_t(0), size_t(1), size_t(63), size_t(64), size_t(65) }) {
			SCOPED_TRACE(piece);
			EXPECT_EQ(streamed<CryptoMD5Hasher>(message, piece), hex(md5, 16));
			EXPECT_EQ(streamed<CryptoSHA1Hasher>(message, piece), hex(sha1, 20));
			EXPECT_EQ(streamed<CryptoSHA256Hasher>(message, piece), hex(sha256, 32));
		}
	}

	CryptoSHA256Hasher hasher;
	uint8_t digest[32];
	hasher.start();
	hasher.update(reinterpret_cast<const uint8_t *>("xyz"), 3);
	hasher.finish(digest);
	hasher.start();
	hasher.update(reinterpret_cast<const uint8_t *>("abc"), 3);
	hasher.finish(digest);
	EXPECT_EQ(hex(digest, 32), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// FIPS-197 and SP 800-38A vectors.
TEST(CryptoCore, AESKnownAnswers) {
	CryptoAESCipher aes;
	uint8_t block[16];

	struct EcbCase {
		const char *key;
		const char *plain;
		const char *cipher;
	};
	const EcbCase ecb[] = {
		{ "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a" },
		{ "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089" },
	};
	for (const EcbCase &c : ecb) {
		const std::vector<uint8_t> key = unhex(c.key);
		const std::vector<uint8_t> plain = unhex(c.plain);
		ASSERT_EQ(aes.set_encrypt_key(key.data(), int(key.size() * 8)), OK);
		ASSERT_EQ(aes.ecb_encrypt(plain.data(), block), OK);
		EXPECT_EQ(hex(block, 16), c.cipher);
		ASSERT_EQ(aes.set_decrypt_key(key.data(), int(key.size() * 8)), OK);
		const std::vector<uint8_t> cipher = unhex(c.cipher);
		ASSERT_EQ(aes.ecb_decrypt(cipher.data(), block), OK);
		EXPECT_EQ(hex(block, 16), c.plain);
	}

	const std::vector<uint8_t> key = unhex("2b7e151628aed2a6abf7158809cf4f3c");
	const std::vector<uint8_t> plain = unhex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
	std::vector<uint8_t> out(32);
	std::vector<uint8_t> iv = unhex("000102030405060708090a0b0c0d0e0f");
	aes.set_encrypt_key(key.data(), 128);
	ASSERT_EQ(aes.cbc_encrypt(32, iv.data(), plain.data(), out.data()), OK);
	EXPECT_EQ(hex(out), "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2");
	// The IV buffer carries the chain on.
	EXPECT_EQ(hex(iv), "5086cb9b507219ee95db113a917678b2");

	iv = unhex("000102030405060708090a0b0c0d0e0f");
	ASSERT_EQ(aes.cfb_encrypt(32, iv.data(), plain.data(), out.data()), OK);
	EXPECT_EQ(hex(out), "3b3fd92eb72dad20333449f8e83cfb4ac8a64537a0b3a93fcde3cdad9f1ce58b");
}

TEST(CryptoCore, AESChainingAndLengths) {
	CryptoAESCipher aes;
	const std::vector<uint8_t> key(32, 7);
	const std::vector<uint8_t> plain = unhex("00112233445566778899aabbccddeeff0123456789abcdeffedcba9876543210aa");
	const std::vector<uint8_t> iv0(16, 3);
	ASSERT_EQ(aes.set_encrypt_key(key.data(), 256), OK);

	// CBC: 17 bytes are refused; 0 bytes do nothing; two calls of 16 are
	// one call of 32.
	std::vector<uint8_t> iv = iv0;
	std::vector<uint8_t> one(32);
	std::vector<uint8_t> two(32);
	EXPECT_EQ(aes.cbc_encrypt(17, iv.data(), plain.data(), one.data()), FAILED);
	EXPECT_EQ(aes.cbc_encrypt(0, iv.data(), plain.data(), one.data()), OK);
	EXPECT_TRUE(iv == iv0);
	aes.cbc_encrypt(32, iv.data(), plain.data(), one.data());
	iv = iv0;
	aes.cbc_encrypt(16, iv.data(), plain.data(), two.data());
	aes.cbc_encrypt(16, iv.data(), plain.data() + 16, two.data() + 16);
	EXPECT_TRUE(one == two);

	// CFB: any length, in place, decrypted with the same (encryption) key.
	std::vector<uint8_t> data(plain.begin(), plain.begin() + 21);
	iv = iv0;
	ASSERT_EQ(aes.cfb_encrypt(21, iv.data(), data.data(), data.data()), OK);
	EXPECT_FALSE(std::equal(data.begin(), data.end(), plain.begin()));
	iv = iv0;
	ASSERT_EQ(aes.cfb_decrypt(21, iv.data(), data.data(), data.data()), OK);
	EXPECT_TRUE(std::equal(data.begin(), data.end(), plain.begin()));

	// Key lengths go to the library unchanged: 192 bits is AES-192.
	EXPECT_EQ(aes.set_encrypt_key(key.data(), 192), OK);
	EXPECT_EQ(aes.set_encrypt_key(key.data(), 100), FAILED);
}

TEST(CryptoCore, Base64) {
	struct Case {
		const char *plain;
		const char *text;
	};
	const Case cases[] = { { "", "" }, { "f", "Zg==" }, { "fo", "Zm8=" }, { "foo", "Zm9v" }, { "foobar", "Zm9vYmFy" } };
	for (const Case &c : cases) {
		SCOPED_TRACE(c.plain);
		const uint8_t *src = reinterpret_cast<const uint8_t *>(c.plain);
		const size_t n = strlen(c.plain);
		EXPECT_EQ(CryptoCore::b64_to_string(src, n), String(c.text));

		uint8_t text[16];
		size_t len = 99;
		ASSERT_EQ(CryptoCore::b64_encode_into(text, sizeof(text), &len, src, n), OK);
		ASSERT_EQ(len, strlen(c.text));
		EXPECT_EQ(std::string(reinterpret_cast<char *>(text), len), c.text);

		uint8_t plain[16];
		ASSERT_EQ(CryptoCore::b64_decode(plain, sizeof(plain), &len, reinterpret_cast<const uint8_t *>(c.text), strlen(c.text)), OK);
		EXPECT_EQ(std::string(reinterpret_cast<char *>(plain), len), c.plain);
	}

	uint8_t out[16];
	size_t len = 0;
	const auto decode = [&](const char *p_text, size_t p_capacity) {
		return CryptoCore::b64_decode(out, p_capacity, &len, reinterpret_cast<const uint8_t *>(p_text), strlen(p_text));
	};
	EXPECT_EQ(decode("Zm9v\r\nYmFy", 16), OK);
	EXPECT_EQ(std::string(reinterpret_cast<char *>(out), len), "foobar");
	EXPECT_EQ(decode("Zm9", 16), FAILED); // unpadded
	EXPECT_EQ(decode("Zm9v!A==", 16), FAILED);
	EXPECT_EQ(decode("Zm9vYmFy", 5), FAILED);
	// The encoder needs room for the terminating zero.
	EXPECT_EQ(CryptoCore::b64_encode_into(out, 4, &len, reinterpret_cast<const uint8_t *>("foo"), 3), FAILED);
}

TEST(CryptoCore, RandomGenerator) {
	TestOS os;
	CryptoRandomGenerator generator;
	uint8_t a[32] = {};
	std::vector<std::string> reports = reports_of([&] { EXPECT_EQ(generator.get_random_bytes(a, 32), ERR_UNCONFIGURED); });
	EXPECT_EQ(reports.size(), 1u);

	ASSERT_EQ(generator.init(), OK);
	uint8_t b[32] = {};
	ASSERT_EQ(generator.get_random_bytes(a, 32), OK);
	ASSERT_EQ(generator.get_random_bytes(b, 32), OK);
	EXPECT_NE(hex(a, 32), hex(b, 32));
	EXPECT_NE(hex(a, 32), std::string(64, '0'));
	// More than the library gives in one request.
	std::vector<uint8_t> many(5000);
	ASSERT_EQ(generator.get_random_bytes(many.data(), many.size()), OK);
	EXPECT_NE(hex(std::vector<uint8_t>(many.end() - 32, many.end())), std::string(64, '0'));
}

TEST(CryptoCore, RandomGeneratorWithoutEntropy) {
	FailingEntropyOS os;
	CryptoRandomGenerator generator;
	Error err = OK;
	const std::vector<std::string> reports = reports_of([&] { err = generator.init(); });
	EXPECT_EQ(err, FAILED);
	ASSERT_FALSE(reports.empty());
	EXPECT_EQ(reports.front(), "_entropy_poll|Condition \"err\" is true. Returning: -0x003C|");
	EXPECT_THAT(reports.back(), testing::StartsWith("init|Condition \"ret\" is true. Returning: FAILED| failed\n  ! mbedtls_ctr_drbg_seed returned an error -"));
	uint8_t a[4];
	reports_of([&] { EXPECT_EQ(generator.get_random_bytes(a, 4), ERR_UNCONFIGURED); });
}
