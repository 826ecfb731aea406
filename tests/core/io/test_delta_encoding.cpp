#include "core/io/delta_encoding.h"

#include "core/variant/variant_test_support.h"
#include "sample_bytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <zstd.h>

#include <string>
#include <vector>

using testing::HasSubstr;

namespace {

Span<uint8_t> span_of(const std::vector<uint8_t> &p_bytes) {
	return Span<uint8_t>(p_bytes.data(), p_bytes.size());
}

std::vector<uint8_t> to_std(const Vector<uint8_t> &p_v) {
	return std::vector<uint8_t>(p_v.ptr(), p_v.ptr() + p_v.size());
}

std::vector<uint8_t> encode(const std::vector<uint8_t> &p_old, const std::vector<uint8_t> &p_new) {
	Vector<uint8_t> delta;
	EXPECT_EQ(encode_delta(span_of(p_old), span_of(p_new), delta, 19), OK);
	return to_std(delta);
}

// An old version and a new one that changes a few places, inserts and
// drops bytes.
struct Versions {
	std::vector<uint8_t> old_data = sample_bytes(SampleKind::NOISE, 50000);
	std::vector<uint8_t> new_data;
	Versions() {
		new_data = old_data;
		new_data[100] ^= 1;
		new_data.insert(new_data.begin() + 20000, { 'n', 'e', 'w' });
		new_data.erase(new_data.begin() + 40000, new_data.begin() + 40500);
	}
};

} // namespace

TEST(DeltaEncoding, RoundTrips) {
	const Versions v;
	const std::vector<uint8_t> delta = encode(v.old_data, v.new_data);
	// The shared bytes are references: far less than the noise itself.
	EXPECT_LT(delta.size(), size_t(500));
	EXPECT_EQ(std::string(delta.begin(), delta.begin() + 5), std::string("VLDL\x01"));

	Vector<uint8_t> out;
	ASSERT_EQ(decode_delta(span_of(v.old_data), span_of(delta), out), OK);
	EXPECT_TRUE(to_std(out) == v.new_data);
}

TEST(DeltaEncoding, EmptySides) {
	const std::vector<uint8_t> some = sample_bytes(SampleKind::TEXT, 3000);
	struct Case {
		const char *name;
		std::vector<uint8_t> old_data;
		std::vector<uint8_t> new_data;
	};
	const Case cases[] = {
		{ "empty new data", some, {} },
		{ "empty old data", {}, some },
		{ "both empty", {}, {} },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		const std::vector<uint8_t> delta = encode(c.old_data, c.new_data);
		ASSERT_GT(delta.size(), size_t(5));
		EXPECT_EQ(ZSTD_getFrameContentSize(delta.data() + 5, delta.size() - 5), c.new_data.size());
		Vector<uint8_t> out = { 9 };
		ASSERT_EQ(decode_delta(span_of(c.old_data), span_of(delta), out), OK);
		EXPECT_TRUE(to_std(out) == c.new_data);
	}
}

TEST(DeltaEncoding, DecodeRefusals) {
	const Versions v;
	const std::vector<uint8_t> delta = encode(v.old_data, v.new_data);

	std::vector<uint8_t> other_old = v.old_data;
	other_old[30000] ^= 0x55;

	std::vector<uint8_t> wrong_magic = delta;
	wrong_magic[0] = 'X';
	std::vector<uint8_t> version_2 = delta;
	version_2[4] = 2;

	// A frame that does not record its size, from the streaming interface.
	std::vector<uint8_t> unsized = { 'V', 'L', 'D', 'L', 1 };
	{
		ZSTD_CCtx *cctx = ZSTD_createCCtx();
		ZSTD_CCtx_setParameter(cctx, ZSTD_c_contentSizeFlag, 0);
		std::vector<uint8_t> frame(ZSTD_compressBound(v.new_data.size()));
		ZSTD_outBuffer out_buf = { frame.data(), frame.size(), 0 };
		ZSTD_inBuffer in_buf = { v.new_data.data(), v.new_data.size(), 0 };
		ASSERT_EQ(ZSTD_compressStream2(cctx, &out_buf, &in_buf, ZSTD_e_end), size_t(0));
		ZSTD_freeCCtx(cctx);
		unsized.insert(unsized.end(), frame.begin(), frame.begin() + std::ptrdiff_t(out_buf.pos));
	}

	// A 17-byte frame that claims 1 TiB: magic, a descriptor with an 8-byte
	// size field, the window byte, the size, and one empty last block.
	const std::vector<uint8_t> boastful = { 'V', 'L', 'D', 'L', 1, 0x28, 0xB5, 0x2F, 0xFD, 0xC0, 0x00,
		0, 0, 0, 0, 0, 1, 0, 0, 0x01, 0x00, 0x00 };

	struct Case {
		const char *name;
		std::vector<uint8_t> old_data;
		std::vector<uint8_t> delta;
		Error error;
		std::string report;
	};
	const Case cases[] = {
		{ "4 bytes", v.old_data, { 'V', 'L', 'D', 'L' }, ERR_INVALID_DATA,
				"Condition \"p_delta.size() < DELTA_HEADER_SIZE\" is true. Returning: ERR_INVALID_DATA|Failed to decode delta. File size (4) is too small." },
		{ "wrong magic", v.old_data, wrong_magic, ERR_FILE_CORRUPT,
				"Condition \"memcmp(magic, DELTA_MAGIC, 4) != 0\" is true. Returning: ERR_FILE_CORRUPT|Failed to decode delta. Header is invalid." },
		{ "version 2", v.old_data, version_2, ERR_FILE_UNRECOGNIZED,
				"Condition \"version != DELTA_VERSION_NUMBER\" is true. Returning: ERR_FILE_UNRECOGNIZED|Failed to decode delta. Expected version 1 but found 2." },
		{ "header only", v.old_data, { 'V', 'L', 'D', 'L', 1 }, FAILED,
				"Condition \"ZSTD_isError(zstd_result)\" is true. Returning: FAILED|Failed to decode delta. Unable to find decompressed size. Zstandard reported error code" },
		{ "size not recorded", v.old_data, unsized, FAILED, "|Failed to decode delta. Unable to find decompressed size." },
		{ "size beyond the frame", v.old_data, boastful, FAILED, "|Failed to decode delta. Recorded size (1099511627776) is larger than the frame can hold." },
		{ "other old data", other_old, delta, FAILED, "|Failed to decode delta. Decompression failed. Zstandard reported error code" },
		{ "other old length", sample_bytes(SampleKind::NOISE, 100), delta, FAILED, "|Failed to decode delta. Decompression failed." },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		Vector<uint8_t> out;
		Error err = OK;
		const std::vector<std::string> reports = reports_of([&] { err = decode_delta(span_of(c.old_data), span_of(c.delta), out); });
		EXPECT_EQ(err, c.error);
		ASSERT_EQ(reports.size(), 1u);
		EXPECT_THAT(reports[0], HasSubstr(c.report));
	}
}
