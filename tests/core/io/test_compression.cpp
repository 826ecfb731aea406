#include "core/io/compression.h"

#include "core/io/fastlz.h"
#include "core/variant/variant_test_support.h"
#include "sample_bytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <zlib.h>
#include <zstd.h>

#include <string>
#include <vector>

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Every test starts from the initial settings and leaves them so.
class CompressionTest : public testing::Test {
protected:
	void TearDown() override {
		Compression::zlib_level = -1;
		Compression::gzip_level = -1;
		Compression::zstd_level = 3;
		Compression::zstd_long_distance_matching = false;
		Compression::zstd_window_log_size = 27;
	}
};

const Compression::Mode COMPRESSING_MODES[] = { Compression::MODE_FASTLZ, Compression::MODE_DEFLATE, Compression::MODE_ZSTD, Compression::MODE_GZIP };

std::vector<uint8_t> compress(const std::vector<uint8_t> &p_src, Compression::Mode p_mode) {
	const int64_t bound = Compression::get_max_compressed_buffer_size(int64_t(p_src.size()), p_mode);
	EXPECT_GT(bound, 0);
	std::vector<uint8_t> out(static_cast<size_t>(bound));
	const int64_t n = Compression::compress(out.data(), p_src.data(), int64_t(p_src.size()), p_mode);
	EXPECT_GT(n, 0);
	EXPECT_LE(n, bound);
	out.resize(size_t(n > 0 ? n : 0));
	return out;
}

std::vector<uint8_t> to_std(const Vector<uint8_t> &p_v) {
	return std::vector<uint8_t>(p_v.ptr(), p_v.ptr() + p_v.size());
}

std::vector<uint8_t> text_of(const char *p_text) {
	return std::vector<uint8_t>(p_text, p_text + strlen(p_text));
}

// "velmor " repeated to 40000 bytes, and the same cut to 26 bytes, both
// made by the brotli command-line tool.
const uint8_t BROTLI_40000[] = {
	0x1f, 0x3f, 0x9c, 0xf8, 0x8d, 0x54, 0xb5, 0xbf, 0x2e, 0x63, 0x93, 0xb3, 0x93,
	0x20, 0x6d, 0x6f, 0x71, 0x5b, 0x24, 0x70, 0x7e, 0x12, 0x60, 0xec, 0x00
};
const uint8_t BROTLI_HELLO[] = {
	0x1f, 0x19, 0x00, 0x00, 0xc4, 0x71, 0x6c, 0xdd, 0xfc, 0xee, 0xea, 0x45, 0x44,
	0xca, 0x41, 0x64, 0x89, 0xa6, 0x12, 0xcf, 0xe9, 0x11, 0x0a, 0xad, 0x8f, 0x01
};

std::vector<uint8_t> velmor_text(size_t p_size) {
	std::string text;
	while (text.size() < p_size) {
		text += "velmor ";
	}
	return std::vector<uint8_t>(text.begin(), text.begin() + std::ptrdiff_t(p_size));
}

} // namespace

TEST_F(CompressionTest, RoundTripsEveryMode) {
	const SampleKind kinds[] = { SampleKind::ZEROS, SampleKind::NOISE, SampleKind::TEXT };
	for (Compression::Mode mode : COMPRESSING_MODES) {
		for (SampleKind kind : kinds) {
			for (size_t size : { size_t(1), size_t(16), size_t(5000), size_t(100000) }) {
				SCOPED_TRACE(std::to_string(mode) + " " + sample_kind_name(kind) + " " + std::to_string(size));
				const std::vector<uint8_t> input = sample_bytes(kind, size);
				const std::vector<uint8_t> packed = compress(input, mode);
				std::vector<uint8_t> out(size);
				ASSERT_EQ(Compression::decompress(out.data(), int64_t(size), packed.data(), int64_t(packed.size()), mode), int64_t(size));
				EXPECT_TRUE(out == input);
			}
		}
	}
}

// The streams are the standard ones, as other tools read and write them.
TEST_F(CompressionTest, StreamsAreStandard) {
	const std::vector<uint8_t> input = sample_bytes(SampleKind::TEXT, 3000);

	const std::vector<uint8_t> deflate = compress(input, Compression::MODE_DEFLATE);
	std::vector<uint8_t> out(input.size());
	uLongf out_len = uLongf(out.size());
	ASSERT_EQ(uncompress(out.data(), &out_len, deflate.data(), uLong(deflate.size())), Z_OK);
	EXPECT_TRUE(out == input);

	const std::vector<uint8_t> gzip = compress(input, Compression::MODE_GZIP);
	EXPECT_EQ(std::string(gzip.begin(), gzip.begin() + 3), std::string("\x1f\x8b\x08"));

	const std::vector<uint8_t> zstd = compress(input, Compression::MODE_ZSTD);
	EXPECT_EQ(ZSTD_getFrameContentSize(zstd.data(), zstd.size()), input.size());

	std::vector<uint8_t> hello(26);
	ASSERT_EQ(Compression::decompress(hello.data(), 26, BROTLI_HELLO, sizeof(BROTLI_HELLO), Compression::MODE_BROTLI), 26);
	EXPECT_EQ(std::string(hello.begin(), hello.end()), "hello, hello, hello brotli");
}

TEST_F(CompressionTest, LevelSettingsApply) {
	const std::vector<uint8_t> input = sample_bytes(SampleKind::TEXT, 20000);
	struct Case {
		Compression::Mode mode;
		int *setting;
		int stored_level;
	};
	const Case cases[] = {
		{ Compression::MODE_DEFLATE, &Compression::zlib_level, 0 },
		{ Compression::MODE_GZIP, &Compression::gzip_level, 0 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.mode);
		const size_t default_size = compress(input, c.mode).size();
		*c.setting = c.stored_level; // stored blocks: no compression
		EXPECT_GT(compress(input, c.mode).size(), input.size());
		EXPECT_LT(default_size, input.size() / 4);
	}
	Compression::zstd_level = 1;
	const size_t fast = compress(input, Compression::MODE_ZSTD).size();
	Compression::zstd_level = 19;
	EXPECT_LT(compress(input, Compression::MODE_ZSTD).size(), fast);
}

class CompressionTestAccess {
public:
	static const void *zstd_context() { return Compression::_zstd_decompression_context; }
};

// Long-distance matching reaches a repeat beyond the level's window.
TEST_F(CompressionTest, ZstdLongDistanceMatching) {
	// A, B, A: the repeat of A is 2.5 MiB back, beyond level 3's 2 MiB window.
	std::vector<uint8_t> input = noise_bytes(512 * 1024, 1);
	const std::vector<uint8_t> b = noise_bytes(2 * 1024 * 1024, 2);
	input.insert(input.end(), b.begin(), b.end());
	input.insert(input.end(), input.begin(), input.begin() + 512 * 1024);

	const std::vector<uint8_t> plain = compress(input, Compression::MODE_ZSTD);
	Compression::zstd_long_distance_matching = true;
	const std::vector<uint8_t> long_distance = compress(input, Compression::MODE_ZSTD);
	EXPECT_LT(long_distance.size() + 400 * 1024, plain.size());

	std::vector<uint8_t> out(input.size());
	ASSERT_EQ(Compression::decompress(out.data(), int64_t(out.size()), long_distance.data(), int64_t(long_distance.size()), Compression::MODE_ZSTD), int64_t(input.size()));
	EXPECT_TRUE(out == input);
}

// One decoder serves while the settings stay; a changed setting takes a
// new one.
TEST_F(CompressionTest, ZstdDecoderFollowsSettings) {
	const std::vector<uint8_t> input = sample_bytes(SampleKind::TEXT, 1000);
	const std::vector<uint8_t> packed = compress(input, Compression::MODE_ZSTD);
	std::vector<uint8_t> out(input.size());
	const auto decode = [&] {
		EXPECT_EQ(Compression::decompress(out.data(), int64_t(out.size()), packed.data(), int64_t(packed.size()), Compression::MODE_ZSTD), int64_t(input.size()));
		return CompressionTestAccess::zstd_context();
	};
	const void *first = decode();
	EXPECT_EQ(decode(), first);
	Compression::zstd_window_log_size = 20;
	const void *second = decode();
	EXPECT_NE(second, first);
	Compression::zstd_long_distance_matching = true;
	const void *third = decode();
	EXPECT_NE(third, second);
	EXPECT_EQ(decode(), third);
	EXPECT_TRUE(out == input);
}

TEST_F(CompressionTest, MaxCompressedSizes) {
	struct Case {
		int64_t size;
		int64_t expected;
	};
	const Case fastlz[] = { { 0, 66 }, { 50, 66 }, { 1000, 1060 }, { 10000, 10600 }, { 2100000000, 2226000000 } };
	for (const Case &c : fastlz) {
		EXPECT_EQ(Compression::get_max_compressed_buffer_size(c.size, Compression::MODE_FASTLZ), c.expected) << c.size;
	}
	EXPECT_EQ(Compression::get_max_compressed_buffer_size(100000, Compression::MODE_ZSTD), int64_t(ZSTD_compressBound(100000)));
	// At least the input plus the wrapper, and the GZip wrapper is larger.
	const int64_t deflate = Compression::get_max_compressed_buffer_size(100000, Compression::MODE_DEFLATE);
	EXPECT_GT(deflate, 100000);
	EXPECT_GT(Compression::get_max_compressed_buffer_size(100000, Compression::MODE_GZIP), deflate);
}

// FastLZ sources below 16 bytes are compressed padded to 16 with zeros; a
// smaller capacity gets the first bytes of those 16.
TEST_F(CompressionTest, FastLZPadsShortSources) {
	const std::vector<uint8_t> input = text_of("abcde");
	const std::vector<uint8_t> packed = compress(input, Compression::MODE_FASTLZ);

	std::vector<uint8_t> padded(16, 0xEE);
	ASSERT_EQ(fastlz_decompress(packed.data(), int(packed.size()), padded.data(), 16), 16);
	EXPECT_EQ(std::string(padded.begin(), padded.end()), std::string("abcde\0\0\0\0\0\0\0\0\0\0\0", 16));

	std::vector<uint8_t> out(5);
	EXPECT_EQ(Compression::decompress(out.data(), 5, packed.data(), int64_t(packed.size()), Compression::MODE_FASTLZ), 5);
	EXPECT_TRUE(out == input);

	// A damaged block is not reported as 5 good bytes.
	const uint8_t damaged[] = { 0x00, 'a', 0x20, 0x09 };
	EXPECT_EQ(Compression::decompress(out.data(), 5, damaged, sizeof(damaged), Compression::MODE_FASTLZ), 0);
	EXPECT_EQ(Compression::decompress(padded.data(), 16, damaged, sizeof(damaged), Compression::MODE_FASTLZ), 0);
}

// Refusals of the fixed-size operations, with what they report.
TEST_F(CompressionTest, RefusalsOfFixedSizeOperations) {
	uint8_t buf[64] = {};
	const auto only_decoding = "compress|Method/function failed. Returning: -1|Only brotli decompression is supported.";
	EXPECT_THAT(reports_of([&] { EXPECT_EQ(Compression::compress(buf, buf, 10, Compression::MODE_BROTLI), -1); }), ElementsAre(only_decoding));
	EXPECT_THAT(reports_of([&] { EXPECT_EQ(Compression::get_max_compressed_buffer_size(10, Compression::MODE_BROTLI), -1); }),
			ElementsAre("get_max_compressed_buffer_size|Method/function failed. Returning: -1|Only brotli decompression is supported."));

	const Compression::Mode bad = Compression::Mode(5);
	std::vector<std::string> reports = reports_of([&] {
		EXPECT_EQ(Compression::compress(buf, buf, 10, bad), -1);
		EXPECT_EQ(Compression::get_max_compressed_buffer_size(10, bad), -1);
		EXPECT_EQ(Compression::decompress(buf, 64, buf, 10, bad), -1);
	});
	EXPECT_THAT(reports, ElementsAre("compress|Method/function failed. Returning: -1|", "get_max_compressed_buffer_size|Method/function failed. Returning: -1|", "decompress|Method/function failed. Returning: -1|"));

	// The 2 GiB limits are checked before anything is read.
	const int64_t too_big = int64_t(2147483647) + 1;
	reports = reports_of([&] {
		EXPECT_EQ(Compression::compress(buf, buf, too_big, Compression::MODE_FASTLZ), -1);
		EXPECT_EQ(Compression::compress(buf, buf, too_big, Compression::MODE_GZIP), -1);
		EXPECT_EQ(Compression::get_max_compressed_buffer_size(too_big, Compression::MODE_DEFLATE), -1);
		EXPECT_EQ(Compression::decompress(buf, too_big, buf, 10, Compression::MODE_FASTLZ), -1);
		EXPECT_EQ(Compression::decompress(buf, too_big, buf, 10, Compression::MODE_DEFLATE), -1);
	});
	ASSERT_EQ(reports.size(), 5u);
	EXPECT_THAT(reports[0], HasSubstr("Condition \"p_src_size > 2147483647\" is true. Returning: -1|Cannot compress a FastLZ/LZ77 file 2 GiB or larger."));
	EXPECT_THAT(reports[1], HasSubstr("|Cannot compress a Deflate or GZip file 2 GiB or larger."));
	EXPECT_THAT(reports[2], HasSubstr("|Cannot compress a Deflate or GZip file 2 GiB or larger."));
	EXPECT_THAT(reports[3], HasSubstr("Condition \"p_dst_max_size > 2147483647\" is true. Returning: -1|Cannot decompress a FastLZ/LZ77 file 2 GiB or larger."));
	EXPECT_THAT(reports[4], HasSubstr("|Cannot decompress a Deflate or GZip file 2 GiB or larger."));

	// Negative sizes would become huge unsigned ones inside the libraries.
	reports = reports_of([&] {
		EXPECT_EQ(Compression::compress(buf, buf, -1, Compression::MODE_ZSTD), -1);
		EXPECT_EQ(Compression::decompress(buf, -1, buf, 10, Compression::MODE_ZSTD), -1);
	});
	EXPECT_EQ(reports.size(), 2u);
}

// Damaged or short input never reads as success.
TEST_F(CompressionTest, DecompressRefusesDamagedInput) {
	const std::vector<uint8_t> input = sample_bytes(SampleKind::TEXT, 5000);
	for (Compression::Mode mode : { Compression::MODE_DEFLATE, Compression::MODE_GZIP, Compression::MODE_ZSTD }) {
		SCOPED_TRACE(mode);
		const std::vector<uint8_t> packed = compress(input, mode);
		std::vector<uint8_t> out(input.size());
		int64_t cut = 0;
		std::vector<std::string> reports = reports_of([&] {
			cut = Compression::decompress(out.data(), int64_t(out.size()), packed.data(), int64_t(packed.size() / 2), mode);
		});
		EXPECT_LT(cut, 0);
		// Too little room for the output.
		EXPECT_LT(Compression::decompress(out.data(), int64_t(out.size() - 1), packed.data(), int64_t(packed.size()), mode), 0);
		if (mode != Compression::MODE_ZSTD) {
			EXPECT_THAT(reports, ElementsAre("decompress|Condition \"err != 1\" is true. Returning: -1|"));
		}
	}
	std::vector<uint8_t> out(26);
	const std::vector<std::string> reports = reports_of([&] {
		EXPECT_EQ(Compression::decompress(out.data(), 25, BROTLI_HELLO, sizeof(BROTLI_HELLO), Compression::MODE_BROTLI), -1);
	});
	EXPECT_THAT(reports, ElementsAre("decompress|Condition \"res != BROTLI_DECODER_RESULT_SUCCESS\" is true. Returning: -1|"));
}

TEST_F(CompressionTest, DynamicDecompression) {
	const std::vector<uint8_t> input = sample_bytes(SampleKind::TEXT, 40000);
	const std::vector<uint8_t> gzip = compress(input, Compression::MODE_GZIP);
	const std::vector<uint8_t> deflate = compress(input, Compression::MODE_DEFLATE);
	std::vector<uint8_t> damaged = gzip;
	damaged[damaged.size() - 6] ^= 0xFF; // in the trailer's checksum
	const std::vector<uint8_t> brotli(BROTLI_40000, BROTLI_40000 + sizeof(BROTLI_40000));

	struct Case {
		const char *name;
		Compression::Mode mode;
		const std::vector<uint8_t> &stream;
		size_t length; // of the stream given
		int64_t limit;
		int status;
	};
	const Case cases[] = {
		{ "gzip", Compression::MODE_GZIP, gzip, gzip.size(), -1, 0 },
		{ "gzip at its size", Compression::MODE_GZIP, gzip, gzip.size(), 40000, 0 },
		{ "gzip over the limit", Compression::MODE_GZIP, gzip, gzip.size(), 20000, -5 },
		{ "gzip cut short", Compression::MODE_GZIP, gzip, gzip.size() / 2, -1, -5 },
		{ "gzip without its trailer", Compression::MODE_GZIP, gzip, gzip.size() - 4, -1, -5 },
		{ "gzip damaged", Compression::MODE_GZIP, damaged, damaged.size(), -1, -3 },
		{ "deflate", Compression::MODE_DEFLATE, deflate, deflate.size(), -1, 0 },
		{ "deflate read as gzip", Compression::MODE_GZIP, deflate, deflate.size(), -1, -3 },
		{ "deflate cut short", Compression::MODE_DEFLATE, deflate, deflate.size() - 1, -1, -5 },
		{ "brotli", Compression::MODE_BROTLI, brotli, brotli.size(), -1, 0 },
		{ "brotli over the limit", Compression::MODE_BROTLI, brotli, brotli.size(), 20000, -5 },
		{ "brotli cut short", Compression::MODE_BROTLI, brotli, brotli.size() - 3, -1, -3 },
		{ "gzip read as brotli", Compression::MODE_BROTLI, gzip, gzip.size(), -1, -3 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		Vector<uint8_t> out = { 1, 2, 3 }; // replaced, whatever happens
		int status = 1;
		reports_of([&] { status = Compression::decompress_dynamic(out, c.limit, c.stream.data(), int64_t(c.length), c.mode); });
		EXPECT_EQ(status, c.status);
		if (c.status != 0) {
			EXPECT_TRUE(out.is_empty());
		} else if (c.mode == Compression::MODE_BROTLI) {
			EXPECT_TRUE(to_std(out) == velmor_text(40000));
		} else {
			EXPECT_TRUE(to_std(out) == input);
		}
	}
}

TEST_F(CompressionTest, DynamicDecompressionRefusals) {
	Vector<uint8_t> out = { 1 };
	const uint8_t byte = 0;
	EXPECT_THAT(reports_of([&] { EXPECT_EQ(Compression::decompress_dynamic(out, -1, &byte, 0, Compression::MODE_GZIP), -3); }),
			ElementsAre("decompress_dynamic|Condition \"p_src_size <= 0\" is true. Returning: (-3)|"));
	EXPECT_TRUE(out.is_empty());
	for (Compression::Mode mode : { Compression::MODE_ZSTD, Compression::MODE_FASTLZ, Compression::Mode(5) }) {
		SCOPED_TRACE(mode);
		out = { 1 };
		EXPECT_THAT(reports_of([&] { EXPECT_EQ(Compression::decompress_dynamic(out, -1, &byte, 1, mode), -1); }),
				ElementsAre("decompress_dynamic|Condition \"p_mode != MODE_DEFLATE && p_mode != MODE_GZIP\" is true. Returning: (-1)|Dynamic decompression is only supported with gzip, DEFLATE, and Brotli compression methods."));
		EXPECT_TRUE(out.is_empty());
	}
}
