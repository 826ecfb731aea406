#include "core/crypto/crypto_core.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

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

// The streaming hashers give the one-shot digest whatever the split of the
// input, including no bytes at all, and a new start forgets what came before.
TEST(CryptoCore, StreamingHashersMatchOneShotDigests) {
	std::string message;
	for (int i = 0; i < 1000; i++) {
		message += char('a' + i % 26);
	}
	const uint8_t *src = reinterpret_cast<const uint8_t *>(message.data());
	const size_t splits[] = { 0, 1, 63, 64, 65, 999, 1000 };

	uint8_t md5_once[16];
	uint8_t sha256_once[32];
	ASSERT_EQ(CryptoCore::md5_digest(src, message.size(), md5_once), OK);
	ASSERT_EQ(CryptoCore::sha256_digest(src, message.size(), sha256_once), OK);

	CryptoMD5Hasher md5;
	CryptoSHA256Hasher sha256;
	for (size_t split : splits) {
		// Bytes from an earlier round must not leak into this one.
		ASSERT_EQ(md5.start(), OK);
		ASSERT_EQ(md5.update(src, 7), OK);
		ASSERT_EQ(sha256.start(), OK);
		ASSERT_EQ(sha256.update(src, 7), OK);

		ASSERT_EQ(md5.start(), OK);
		ASSERT_EQ(md5.update(src, split), OK);
		ASSERT_EQ(md5.update(src + split, message.size() - split), OK);
		uint8_t md5_out[16];
		ASSERT_EQ(md5.finish(md5_out), OK);
		EXPECT_EQ(hex(md5_out, 16), hex(md5_once, 16)) << split;

		ASSERT_EQ(sha256.start(), OK);
		ASSERT_EQ(sha256.update(src, split), OK);
		ASSERT_EQ(sha256.update(src + split, message.size() - split), OK);
		uint8_t sha256_out[32];
		ASSERT_EQ(sha256.finish(sha256_out), OK);
		EXPECT_EQ(hex(sha256_out, 32), hex(sha256_once, 32)) << split;
	}

	uint8_t empty[32];
	ASSERT_EQ(md5.start(), OK);
	ASSERT_EQ(md5.finish(empty), OK);
	EXPECT_EQ(hex(empty, 16), "d41d8cd98f00b204e9800998ecf8427e");
	ASSERT_EQ(sha256.start(), OK);
	ASSERT_EQ(sha256.finish(empty), OK);
	EXPECT_EQ(hex(empty, 32), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}
