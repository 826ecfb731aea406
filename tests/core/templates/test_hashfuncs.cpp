#include "core/templates/hashfuncs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

TEST(HashCapacityLadder, PrimesAndReciprocals) {
	const uint32_t expected_primes[] = {
		5, 13, 23, 47, 97, 193, 389, 769, 1543, 3079, 6151, 12289, 24593, 49157, 98317,
		196613, 393241, 786433, 1572869, 3145739, 6291469, 12582917, 25165843, 50331653,
		100663319, 201326611, 402653189, 805306457, 1610612741
	};
	static_assert(sizeof(expected_primes) / sizeof(expected_primes[0]) == HASH_TABLE_SIZE_MAX);
	for (int i = 0; i < HASH_TABLE_SIZE_MAX; i++) {
		SCOPED_TRACE(i);
		const uint32_t p = hash_capacity_primes[i];
		EXPECT_EQ(p, expected_primes[i]);
		EXPECT_EQ(hash_capacity_reciprocals[i], UINT64_MAX / p + 1);
		for (uint32_t d = 2; uint64_t(d) * d <= p; d++) {
			ASSERT_NE(p % d, 0u) << p << " divisible by " << d;
		}
	}
	EXPECT_EQ(hash_capacity_reciprocals[0], 0x3333333333333334u);
	EXPECT_EQ(hash_capacity_reciprocals[1], 0x13B13B13B13B13B2u);
	EXPECT_EQ(hash_capacity_reciprocals[2], 0x0B21642C8590B217u);
	EXPECT_EQ(hash_capacity_reciprocals[28], 0x00000002AAAAAA88u);
}

TEST(HashCapacityLadder, FastRemainderAgreesWithModulo) {
	uint32_t x = 0x9E3779B9;
	for (int i = 0; i < HASH_TABLE_SIZE_MAX; i++) {
		const uint32_t p = hash_capacity_primes[i];
		const uint64_t c = hash_capacity_reciprocals[i];
		const uint32_t edges[] = { 0, 1, p - 1, p, p + 1, 2 * p - 1, 2 * p, UINT32_MAX - 1, UINT32_MAX };
		for (uint32_t n : edges) {
			ASSERT_EQ(fast_remainder(n, c, p), n % p) << "n=" << n << " p=" << p;
		}
		for (int k = 0; k < 2000; k++) {
			x ^= x << 13;
			x ^= x >> 17;
			x ^= x << 5;
			ASSERT_EQ(fast_remainder(x, c, p), x % p) << "n=" << x << " p=" << p;
		}
	}
}

TEST(HashCapacityLadder, ProbeDistance) {
	struct Case {
		uint32_t pos;
		uint32_t hash;
		uint32_t capacity_idx;
		uint32_t expected;
	};
	const Case cases[] = {
		{ 7, 7, 2, 0 }, // in its home slot
		{ 7, 30, 2, 0 }, // home 30 % 23 = 7
		{ 9, 7, 2, 2 },
		{ 0, 22, 2, 1 }, // wrapped from the last slot to slot 0
		{ 3, 22, 2, 4 },
		{ 21, 22, 2, 22 }, // wrapped all the way round
		{ 0, 4, 0, 1 },
		{ 5, 1610612740, 28, 6 },
		{ 1610612740, 1610612740, 28, 0 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << "pos " << c.pos << " hash " << c.hash << " idx " << c.capacity_idx);
		EXPECT_EQ(probe_distance(c.pos, c.hash, c.capacity_idx), c.expected);
	}
}

TEST(HashMurmur3, BufferMatchesTheReferenceVectors) {
	struct Case {
		std::string data;
		uint32_t seed;
		uint32_t expected;
	};
	const Case cases[] = {
		{ "", 0, 0x00000000 },
		{ "", 1, 0x514E28B7 },
		{ "", 0xFFFFFFFF, 0x81F16F39 },
		{ std::string("\0\0\0\0", 4), 0, 0x2362F9DE },
		{ std::string("\0\0\0", 3), 0, 0x85F0B427 },
		{ std::string("\0\0", 2), 0, 0x30F4C306 },
		{ std::string("\0", 1), 0, 0x514E28B7 },
		{ "\xFF\xFF\xFF\xFF", 0, 0x76293B50 },
		{ "\x21\x43\x65\x87", 0, 0xF55B516B },
		{ "\x21\x43\x65\x87", 0x5082EDEE, 0x2362F9DE },
		{ "\x21\x43\x65", 0, 0x7E4A8634 },
		{ "\x21\x43", 0, 0xA0F7B07A },
		{ "\x21", 0, 0x72661CF4 },
		{ "Hello, world!", 0x9747B28C, 0x24884CBA },
		{ "The quick brown fox jumps over the lazy dog", 0x9747B28C, 0x2FA826CD },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << "length " << c.data.size() << " seed " << c.seed);
		EXPECT_EQ(hash_murmur3_buffer(c.data.data(), int32_t(c.data.size()), c.seed), c.expected);
	}
	// A negative length reads nothing.
	const char byte = 'x';
	EXPECT_EQ(hash_murmur3_buffer(&byte, -1, 1), 0x514E28B7u);
}

TEST(HashMurmur3, WordsAndFinishAreTheBufferHashWithoutTheLength) {
	// A record of two 32-bit fields hashed field by field is not the plain
	// buffer hash of its 8 bytes: the buffer hash mixes in the length.
	const uint32_t fields[2] = { 0x12345678, 0xFFFFFFF6 };
	uint8_t bytes[8];
	for (int i = 0; i < 2; i++) {
		for (int b = 0; b < 4; b++) {
			bytes[i * 4 + b] = uint8_t(fields[i] >> (8 * b));
		}
	}
	const uint32_t state = hash_murmur3_word(fields[1], hash_murmur3_word(fields[0]));
	EXPECT_EQ(hash_murmur3_finish(state ^ 8), hash_murmur3_buffer(bytes, 8, MURMUR3_DEFAULT_SEED));
	EXPECT_NE(hash_murmur3_finish(state), hash_murmur3_buffer(bytes, 8, MURMUR3_DEFAULT_SEED));

	EXPECT_EQ(hash_murmur3_word(1), 0x5637E648u); // default seed
	EXPECT_EQ(hash_murmur3_word(1, MURMUR3_DEFAULT_SEED), 0x5637E648u);
	EXPECT_EQ(hash_murmur3_finish(hash_murmur3_word(2, hash_murmur3_word(1))), 0x425C9796u);
	EXPECT_EQ(hash_murmur3_finish(0), 0u);
	EXPECT_EQ(hash_murmur3_finish(0xDEADBEEF), 0x0DE5C6A9u);
}

float float_from_bits(uint32_t p_bits) {
	float f;
	memcpy(&f, &p_bits, sizeof(f));
	return f;
}

double double_from_bits(uint64_t p_bits) {
	double d;
	memcpy(&d, &p_bits, sizeof(d));
	return d;
}

TEST(HashMurmur3, FloatsHashZerosAlikeAndNaNsAlike) {
	EXPECT_EQ(hash_murmur3_one_float(1.5f), 0x0EB01B47u);
	EXPECT_EQ(hash_murmur3_one_float(0.0f), 0x3413905Au); // the word 0
	EXPECT_EQ(hash_murmur3_one_float(-0.0f), 0x3413905Au);
	const uint32_t nan_bits[] = { 0x7FC00000, 0xFFC00000, 0x7F800001, 0x7FBFFFFF, 0xFFFFFFFF, 0x7FC12345 };
	for (uint32_t bits : nan_bits) {
		SCOPED_TRACE(bits);
		EXPECT_EQ(hash_murmur3_one_float(float_from_bits(bits)), 0x22AFA5CCu); // the word 0x7FC00000
		EXPECT_EQ(hash_murmur3_one_float(float_from_bits(bits), 77), hash_murmur3_word(0x7FC00000, 77));
	}
	EXPECT_NE(hash_murmur3_one_float(std::numeric_limits<float>::infinity()), hash_murmur3_one_float(float_from_bits(0x7FC00000)));

	EXPECT_EQ(hash_murmur3_one_double(1.5), 0xEDE13005u);
	EXPECT_EQ(hash_murmur3_one_double(0.0), 0x208CCBEEu);
	EXPECT_EQ(hash_murmur3_one_double(-0.0), 0x208CCBEEu);
	const uint64_t dnan_bits[] = { 0x7FF8000000000000, 0xFFF8000000000000, 0x7FF0000000000001, 0x7FF7FFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF };
	for (uint64_t bits : dnan_bits) {
		SCOPED_TRACE(bits);
		EXPECT_EQ(hash_murmur3_one_double(double_from_bits(bits)), 0x39E15A8Au);
	}
	// Low word first, then high word.
	EXPECT_EQ(hash_murmur3_one_double(1.5, 9), hash_murmur3_word(0x3FF80000, hash_murmur3_word(0, 9)));
}

TEST(HashIntegersAndTexts, Mix64AndCstring) {
	EXPECT_EQ(hash_mix64(0), 0x2AEAA2ABu);
	EXPECT_EQ(hash_mix64(1), 0x15515FBCu);
	EXPECT_EQ(hash_mix64(0x123456789ABCDEF0), 0x025E6125u);
	EXPECT_EQ(hash_mix64(UINT64_MAX), 0x1FBBF8EAu);

	EXPECT_EQ(hash_cstring(""), 5381u);
	EXPECT_EQ(hash_cstring(nullptr), 5381u);
	EXPECT_EQ(hash_cstring("a"), (5381u * 33u) ^ 97u);
	EXPECT_EQ(hash_cstring("hello"), 0x0A9CEDE7u);
	EXPECT_EQ(hash_cstring("\xE9t\xE9"), 0x0B853551u); // bytes above 127 count as unsigned
	EXPECT_EQ(hash_cstring("ab\0cd"), hash_cstring("ab"));
}

enum Colour {
	COLOUR_RED = 7,
};

TEST(HashDefaultHasher, PicksTheHashByKeyType) {
	// 32-bit integers: the finaliser of the value's 32 bits.
	EXPECT_EQ(DefaultHasher::hash(int32_t(1)), 0x514E28B7u);
	EXPECT_EQ(DefaultHasher::hash(uint32_t(1)), 0x514E28B7u);
	EXPECT_EQ(DefaultHasher::hash(int32_t(-1)), hash_murmur3_finish(0xFFFFFFFF));
	EXPECT_EQ(DefaultHasher::hash(uint32_t(0xDEADBEEF)), 0x0DE5C6A9u);
	// Narrower integers and plain enumerations hash as 32-bit integers.
	EXPECT_EQ(DefaultHasher::hash(int16_t(-2)), hash_murmur3_finish(0xFFFFFFFE));
	EXPECT_EQ(DefaultHasher::hash(uint8_t(200)), hash_murmur3_finish(200));
	EXPECT_EQ(DefaultHasher::hash('A'), hash_murmur3_finish(65));
	EXPECT_EQ(DefaultHasher::hash(COLOUR_RED), hash_murmur3_finish(7));

	// 64-bit integers: the 64-to-32-bit mix.
	EXPECT_EQ(DefaultHasher::hash(int64_t(1)), 0x15515FBCu);
	EXPECT_EQ(DefaultHasher::hash(uint64_t(1)), 0x15515FBCu);
	EXPECT_EQ(DefaultHasher::hash(int64_t(-1)), hash_mix64(UINT64_MAX));
	EXPECT_EQ(DefaultHasher::hash(1LL), 0x15515FBCu);
	EXPECT_EQ(DefaultHasher::hash(1ULL), 0x15515FBCu);
	EXPECT_EQ(DefaultHasher::hash(size_t(1)), 0x15515FBCu);

	// `long` follows its width on the platform.
	if (sizeof(long) == 8) {
		EXPECT_EQ(DefaultHasher::hash(-1L), hash_mix64(UINT64_MAX));
		EXPECT_EQ(DefaultHasher::hash(1UL), 0x15515FBCu);
	} else {
		EXPECT_EQ(DefaultHasher::hash(-1L), hash_murmur3_finish(0xFFFFFFFF));
		EXPECT_EQ(DefaultHasher::hash(1UL), 0x514E28B7u);
	}

	// Pointers by address; 8-bit texts by content.
	int object = 0;
	const int *pointer = &object;
	EXPECT_EQ(DefaultHasher::hash(pointer), hash_mix64(uint64_t(reinterpret_cast<uintptr_t>(pointer))));
	EXPECT_EQ(DefaultHasher::hash(static_cast<void *>(&object)), hash_mix64(uint64_t(reinterpret_cast<uintptr_t>(&object))));
	char text[] = "hello";
	EXPECT_EQ(DefaultHasher::hash(text), 0x0A9CEDE7u);
	EXPECT_EQ(DefaultHasher::hash("hello"), 0x0A9CEDE7u);
	const char *copy = "hello";
	EXPECT_EQ(DefaultHasher::hash(copy), 0x0A9CEDE7u);

	// 64-bit floats: the two words, no finaliser. Zeros alike, NaNs alike.
	EXPECT_EQ(DefaultHasher::hash(1.5), 0xEDE13005u);
	EXPECT_EQ(DefaultHasher::hash(1.5f), 0xEDE13005u);
	EXPECT_EQ(DefaultHasher::hash(-0.0), DefaultHasher::hash(0.0));
	EXPECT_EQ(DefaultHasher::hash(std::nan("1")), DefaultHasher::hash(-std::nan("2")));
}

TEST(HashDefaultEqual, UsesTheKeyTypesEquality) {
	EXPECT_TRUE(DefaultEqual<int>::compare(3, 3));
	EXPECT_FALSE(DefaultEqual<int>::compare(3, 4));
	EXPECT_TRUE(DefaultEqual<double>::compare(0.0, -0.0));
	// A NaN key never matches, not even itself.
	const double nan = std::nan("");
	EXPECT_FALSE(DefaultEqual<double>::compare(nan, nan));
}

} // namespace
