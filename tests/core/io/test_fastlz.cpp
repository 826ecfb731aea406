#include "core/io/fastlz.h"

#include "sample_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string decode(const std::vector<uint8_t> &p_block, int p_maxout, int *r_result = nullptr) {
	std::vector<uint8_t> out(size_t(p_maxout) + 1, 0xEE);
	const int n = fastlz_decompress(p_block.data(), int(p_block.size()), out.data(), p_maxout);
	if (r_result) {
		*r_result = n;
	}
	EXPECT_EQ(out[size_t(p_maxout)], 0xEE) << "wrote past the output limit";
	return std::string(out.begin(), out.begin() + (n > 0 ? n : 0));
}

std::vector<uint8_t> bytes_of(std::initializer_list<int> p_values) {
	std::vector<uint8_t> out;
	for (int v : p_values) {
		out.push_back(uint8_t(v));
	}
	return out;
}

// Literal runs of up to 32 bytes, as a block's instructions spell them.
void append_literals(std::vector<uint8_t> &r_block, const std::vector<uint8_t> &p_bytes) {
	for (size_t at = 0; at < p_bytes.size(); at += 32) {
		const size_t run = std::min<size_t>(32, p_bytes.size() - at);
		r_block.push_back(uint8_t(run - 1));
		r_block.insert(r_block.end(), p_bytes.begin() + std::ptrdiff_t(at), p_bytes.begin() + std::ptrdiff_t(at + run));
	}
}

} // namespace

// Blocks written out instruction by instruction, for both levels: literal
// runs, short and long matches, overlapping copies, the longest level-1
// distance and the far distances of level 2.
TEST(FastLZ, DecodesHandBuiltBlocks) {
	struct Case {
		const char *name;
		std::vector<uint8_t> block;
		std::string expected;
	};
	const Case cases[] = {
		{ "level 1 literals", bytes_of({ 0x04, 'h', 'e', 'l', 'l', 'o' }), "hello" },
		{ "level 2 literals", bytes_of({ 0x24, 'h', 'e', 'l', 'l', 'o' }), "hello" },
		// Match of 6 from 3 back, overlapping its own output.
		{ "level 1 short match", bytes_of({ 0x02, 'a', 'b', 'c', 0x80, 0x02 }), "abcabcabc" },
		{ "level 2 short match", bytes_of({ 0x22, 'a', 'b', 'c', 0x80, 0x02 }), "abcabcabc" },
		// Count 7: one length byte (9 + 91 = 100) before the distance byte.
		{ "level 1 long match", bytes_of({ 0x00, 'a', 0xE0, 91, 0x00 }), std::string(101, 'a') },
		// Level 2 keeps adding length bytes while they are 255: 9 + 255 + 10.
		{ "level 2 extended match", bytes_of({ 0x20, 'a', 0xE0, 0xFF, 0x0A, 0x00 }), std::string(275, 'a') },
		// A literal run after a match.
		{ "match then literals", bytes_of({ 0x01, 'x', 'y', 0x20, 0x01, 0x01, '!', '?' }), "xyxyx!?" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		int n = 0;
		EXPECT_EQ(decode(c.block, 1000, &n), c.expected);
		EXPECT_EQ(n, int(c.expected.size()));
	}
}

TEST(FastLZ, DecodesTheLongestDistances) {
	const std::vector<uint8_t> prefix = noise_bytes(9000, 42);

	// Level 1: distance 8192 (13 bits all set), 3 bytes.
	std::vector<uint8_t> level1;
	append_literals(level1, std::vector<uint8_t>(prefix.begin(), prefix.begin() + 8192));
	level1.push_back(0x20 | 0x1F);
	level1.push_back(0xFF);
	std::string out = decode(level1, 9000);
	ASSERT_EQ(out.size(), size_t(8195));
	EXPECT_EQ(out.substr(8192), std::string(prefix.begin(), prefix.begin() + 3));

	// Level 2: 31 / 255 announce a 16-bit distance beyond 8192: 808 + 8192
	// = 9000 back, 4 bytes.
	std::vector<uint8_t> level2;
	append_literals(level2, prefix);
	level2[0] |= 0x20;
	for (int b : { 0x40 | 0x1F, 0xFF, 0x03, 0x28 }) {
		level2.push_back(uint8_t(b));
	}
	out = decode(level2, 10000);
	ASSERT_EQ(out.size(), size_t(9004));
	EXPECT_EQ(out.substr(9000), std::string(prefix.begin(), prefix.begin() + 4));
}

// Damaged blocks give 0 without reading or writing out of bounds.
TEST(FastLZ, RefusesDamagedBlocks) {
	struct Case {
		const char *name;
		std::vector<uint8_t> block;
		int maxout;
	};
	const Case cases[] = {
		{ "empty", {}, 100 },
		{ "level 3 marker", bytes_of({ 0x44, 'h', 'e', 'l', 'l', 'o' }), 100 },
		{ "literal run past the input", bytes_of({ 0x04, 'h', 'e' }), 100 },
		{ "match before the start", bytes_of({ 0x00, 'a', 0x20, 0x05 }), 100 },
		{ "match without its distance", bytes_of({ 0x00, 'a', 0x20 }), 100 },
		{ "long match without its length", bytes_of({ 0x00, 'a', 0xE0 }), 100 },
		{ "unterminated level 2 length", bytes_of({ 0x20, 'a', 0xE0, 0xFF, 0xFF }), 100000 },
		{ "far distance cut short", bytes_of({ 0x20, 'a', 0x3F, 0xFF, 0x00 }), 100 },
		{ "far distance before the start", bytes_of({ 0x20, 'a', 0x3F, 0xFF, 0x00, 0x00 }), 100 },
		{ "literals beyond the output", bytes_of({ 0x04, 'h', 'e', 'l', 'l', 'o' }), 4 },
		{ "match beyond the output", bytes_of({ 0x00, 'a', 0xE0, 91, 0x00 }), 100 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		int n = -1;
		decode(c.block, c.maxout, &n);
		EXPECT_EQ(n, 0);
	}
}

// Whatever the compressor writes decodes to the input, stays within its
// bound and carries the level it chose.
TEST(FastLZ, RoundTrips) {
	const SampleKind kinds[] = { SampleKind::ZEROS, SampleKind::NOISE, SampleKind::TEXT, SampleKind::FAR_REPEATS };
	const size_t sizes[] = { 0, 1, 3, 16, 33, 1000, 65535, 65536, 200000 };
	for (SampleKind kind : kinds) {
		for (size_t size : sizes) {
			SCOPED_TRACE(std::string(sample_kind_name(kind)) + " " + std::to_string(size));
			const std::vector<uint8_t> input = sample_bytes(kind, size);
			for (int level : { 0, 1, 2 }) {
				SCOPED_TRACE(level);
				std::vector<uint8_t> block(size + size / 32 + 1);
				const int n = level == 0 ? fastlz_compress(input.data(), int(size), block.data())
										 : fastlz_compress_level(level, input.data(), int(size), block.data());
				ASSERT_LE(size_t(n), block.size());
				if (size == 0) {
					EXPECT_EQ(n, 0);
					continue;
				}
				const int expected_level = level != 0 ? level : (size < 65536 ? 1 : 2);
				EXPECT_EQ((block[0] >> 5) + 1, expected_level);
				std::vector<uint8_t> out(size);
				ASSERT_EQ(fastlz_decompress(block.data(), n, out.data(), int(size)), int(size));
				EXPECT_TRUE(out == input);
			}
		}
	}
}

// The compressor finds what each level can express: long runs, and in
// level 2 repeats beyond level 1's reach.
TEST(FastLZ, CompressorUsesMatches) {
	std::vector<uint8_t> block(300000);
	const std::vector<uint8_t> zeros = sample_bytes(SampleKind::ZEROS, 100000);
	EXPECT_LT(fastlz_compress_level(1, zeros.data(), 100000, block.data()), 100000 / 80);
	// One match whose length bytes add 255 each.
	EXPECT_LT(fastlz_compress_level(2, zeros.data(), 100000, block.data()), 100000 / 200);

	const std::vector<uint8_t> far = sample_bytes(SampleKind::FAR_REPEATS, 100000);
	const int level1 = fastlz_compress_level(1, far.data(), 100000, block.data());
	const int level2 = fastlz_compress_level(2, far.data(), 100000, block.data());
	EXPECT_LT(level2, level1 - 400);
	EXPECT_EQ(fastlz_compress_level(3, far.data(), 100000, block.data()), 0);
}
