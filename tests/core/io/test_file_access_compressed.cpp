#include "core/io/file_access_compressed.h"

#include "file_test_support.h"
#include "sample_bytes.h"

#include <cstring>
#include <thread>

// Block-compressed files over platform files: the block layout the close
// writes, random access while reading, and damaged headers and blocks.

namespace {

class FileAccessCompressedTest : public FileTest {
protected:
	// Writes the bytes through a compressed file with 4096-byte blocks.
	void write_compressed(const char *p_name, const std::vector<uint8_t> &p_bytes, Compression::Mode p_mode = Compression::MODE_ZSTD, const char *p_magic = "VCPF") {
		Ref<FileAccessCompressed> fac;
		fac.instantiate();
		fac->setup_format(p_magic, p_mode, 4096);
		ASSERT_EQ(fac->open_internal(path(p_name), FileAccess::WRITE), OK);
		ASSERT_TRUE(fac->store_buffer(p_bytes.data(), p_bytes.size()));
		fac->close();
	}

	Ref<FileAccessCompressed> open_read(const char *p_name, Error *r_error = nullptr) {
		Ref<FileAccessCompressed> fac;
		fac.instantiate();
		fac->setup_format("VCPF", Compression::MODE_ZSTD, 4096);
		const Error err = fac->open_internal(path(p_name), FileAccess::READ);
		if (r_error) {
			*r_error = err;
		}
		return fac;
	}

	static uint32_t u32_at(const std::string &p_bytes, size_t p_at) {
		uint32_t v = 0;
		memcpy(&v, p_bytes.data() + p_at, 4);
		return v;
	}
	static void put_u32(std::string &r_bytes, size_t p_at, uint32_t p_value) {
		memcpy(&r_bytes[p_at], &p_value, 4);
	}
};

} // namespace

// The header counts blocks as size / block size + 1, so a size that is a
// multiple of the block size ends with an empty block; each block's size
// in the table adds up to the file, which ends with the magic again.
TEST_F(FileAccessCompressedTest, CloseWritesTheBlockLayout) {
	struct Case {
		size_t size;
		std::vector<uint32_t> block_lengths;
	};
	const Case cases[] = {
		{ 10000, { 4096, 4096, 1808 } },
		{ 8192, { 4096, 4096, 0 } },
		{ 0, { 0 } },
		{ 5, { 5 } },
	};
	for (const Case &c : cases) {
		const std::vector<uint8_t> data = sample_bytes(SampleKind::TEXT, c.size);
		write_compressed("c.bin", data);
		const std::string bytes = read_bytes("c.bin");
		ASSERT_GE(bytes.size(), 20u) << c.size;
		EXPECT_EQ(bytes.substr(0, 4), "VCPF");
		EXPECT_EQ(u32_at(bytes, 4), uint32_t(Compression::MODE_ZSTD));
		EXPECT_EQ(u32_at(bytes, 8), 4096u);
		EXPECT_EQ(u32_at(bytes, 12), uint32_t(c.size));

		size_t at = 16 + 4 * c.block_lengths.size();
		for (size_t i = 0; i < c.block_lengths.size(); i++) {
			const uint32_t compressed = u32_at(bytes, 16 + 4 * i);
			std::vector<uint8_t> block(c.block_lengths[i] + 1);
			EXPECT_EQ(Compression::decompress(block.data(), c.block_lengths[i], reinterpret_cast<const uint8_t *>(bytes.data() + at), compressed, Compression::MODE_ZSTD), int64_t(c.block_lengths[i])) << c.size << " block " << i;
			if (c.block_lengths[i] > 0) {
				EXPECT_EQ(memcmp(block.data(), data.data() + 4096 * i, c.block_lengths[i]), 0);
			}
			at += compressed;
		}
		EXPECT_EQ(bytes.size(), at + 4) << c.size;
		EXPECT_EQ(bytes.substr(at), "VCPF");
	}
}

TEST_F(FileAccessCompressedTest, EveryModeReadsBackWhatWasWritten) {
	const Compression::Mode modes[] = { Compression::MODE_FASTLZ, Compression::MODE_DEFLATE, Compression::MODE_ZSTD, Compression::MODE_GZIP };
	// A last block below FastLZ's 16-byte minimum, and one on a boundary.
	const size_t sizes[] = { 3, 4100, 8192, 20000 };
	for (Compression::Mode mode : modes) {
		for (size_t size : sizes) {
			const std::vector<uint8_t> data = sample_bytes(SampleKind::FAR_REPEATS, size);
			write_compressed("c.bin", data, mode);
			Ref<FileAccessCompressed> fac = open_read("c.bin");
			ASSERT_TRUE(fac->is_open()) << mode << " " << size;
			EXPECT_EQ(fac->get_length(), size);
			std::vector<uint8_t> back(size + 10);
			EXPECT_EQ(fac->get_buffer(back.data(), back.size()), int64_t(size)) << mode << " " << size;
			back.resize(size);
			EXPECT_EQ(back, data) << mode << " " << size;
			EXPECT_TRUE(fac->eof_reached());
		}
	}
	EXPECT_TRUE(take_errors().empty());
}

TEST_F(FileAccessCompressedTest, ReadsReportTheEnd) {
	write_compressed("ten.bin", sample_bytes(SampleKind::TEXT, 10));
	uint8_t buf[20];

	Ref<FileAccessCompressed> fac = open_read("ten.bin");
	EXPECT_EQ(fac->get_buffer(buf, 10), 10);
	EXPECT_FALSE(fac->eof_reached());
	EXPECT_EQ(fac->get_buffer(buf, 1), 0);
	EXPECT_TRUE(fac->eof_reached());
	EXPECT_EQ(fac->get_error(), ERR_FILE_EOF);

	fac = open_read("ten.bin");
	EXPECT_EQ(fac->get_buffer(buf, 20), 10);
	EXPECT_TRUE(fac->eof_reached());

	write_compressed("empty.bin", {});
	fac = open_read("empty.bin");
	EXPECT_EQ(fac->get_length(), 0u);
	EXPECT_EQ(fac->get_buffer(buf, 1), 0);
	EXPECT_TRUE(fac->eof_reached());
}

// A seek decodes only the block holding the target.
TEST_F(FileAccessCompressedTest, SeeksDecodeTheTargetBlock) {
	const std::vector<uint8_t> data = sample_bytes(SampleKind::NOISE, 10000);
	write_compressed("c.bin", data);
	Ref<FileAccessCompressed> fac = open_read("c.bin");

	fac->seek(5000);
	EXPECT_EQ(fac->get_position(), 5000u);
	uint8_t b = 0;
	EXPECT_EQ(fac->get_buffer(&b, 1), 1);
	EXPECT_EQ(b, data[5000]);

	// Backwards, across a boundary, and to the last byte.
	const uint64_t targets[] = { 100, 4095, 9999, 0 };
	for (uint64_t target : targets) {
		fac->seek(target);
		uint8_t two[2] = {};
		const int64_t n = fac->get_buffer(two, 2);
		ASSERT_GE(n, 1) << target;
		EXPECT_EQ(two[0], data[target]) << target;
		if (n == 2) {
			EXPECT_EQ(two[1], data[target + 1]) << target;
		}
	}

	fac->seek(4000);
	fac->seek(10001);
	EXPECT_TRUE(has_report(take_errors(), "p_position > read_total"));
	EXPECT_EQ(fac->get_position(), 4000u);

	fac->seek(10000);
	EXPECT_EQ(fac->get_buffer(&b, 1), 0);
	EXPECT_TRUE(fac->eof_reached());
	fac->seek_end(-1);
	EXPECT_EQ(fac->get_buffer(&b, 1), 1);
	EXPECT_EQ(b, data[9999]);
}

TEST_F(FileAccessCompressedTest, WritesAreSeekableAndGrowTheBuffer) {
	Ref<FileAccessCompressed> fac;
	fac.instantiate();
	fac->setup_format("VCPF", Compression::MODE_ZSTD, 4096);
	ASSERT_EQ(fac->open_internal(path("c.bin"), FileAccess::WRITE), OK);
	const std::vector<uint8_t> data = sample_bytes(SampleKind::TEXT, 5000);
	EXPECT_TRUE(fac->store_buffer(data.data(), data.size()));
	fac->seek(2);
	EXPECT_TRUE(fac->store_buffer(reinterpret_cast<const uint8_t *>("XY"), 2));
	EXPECT_EQ(fac->get_position(), 4u);
	EXPECT_EQ(fac->get_length(), 5000u);
	fac->seek(5001);
	EXPECT_TRUE(has_report(take_errors(), "p_position > write_max"));
	EXPECT_FALSE(fac->eof_reached());
	fac->close();

	fac = open_read("c.bin");
	std::vector<uint8_t> back(5000);
	EXPECT_EQ(fac->get_buffer(back.data(), 5000), 5000);
	std::vector<uint8_t> expected = data;
	expected[2] = 'X';
	expected[3] = 'Y';
	EXPECT_EQ(back, expected);
}

TEST_F(FileAccessCompressedTest, ModeAndMagicChecks) {
	Ref<FileAccessCompressed> fac;
	fac.instantiate();
	EXPECT_EQ(fac->open_internal(path("c.bin"), FileAccess::READ_WRITE), ERR_UNAVAILABLE);
	EXPECT_EQ(fac->open_internal(path("missing.bin"), FileAccess::READ), ERR_FILE_NOT_FOUND);

	// The magic is narrowed, padded with spaces and cut to 4 characters.
	write_compressed("short.bin", sample_bytes(SampleKind::TEXT, 50), Compression::MODE_ZSTD, "AB");
	EXPECT_EQ(read_bytes("short.bin").substr(0, 4), "AB  ");
	write_compressed("long.bin", sample_bytes(SampleKind::TEXT, 50), Compression::MODE_ZSTD, "RSCCX");
	EXPECT_EQ(read_bytes("long.bin").substr(0, 4), "RSCC");

	Error err = OK;
	open_read("long.bin", &err);
	EXPECT_EQ(err, ERR_FILE_UNRECOGNIZED);
	// A reader that checked the magic itself hands over the rest.
	Ref<FileAccess> base = FileAccess::open(path("long.bin"), FileAccess::READ);
	base->get_32();
	fac.instantiate();
	EXPECT_EQ(fac->open_after_magic(base), OK);
	EXPECT_EQ(fac->get_length(), 50u);

	// Brotli cannot compress: the close reports and writes no blocks.
	fac.instantiate();
	fac->setup_format("VCPF", Compression::MODE_BROTLI, 4096);
	ASSERT_EQ(fac->open_internal(path("b.bin"), FileAccess::WRITE), OK);
	fac->store_8(1);
	take_errors();
	fac.unref();
	EXPECT_TRUE(has_report(take_errors(), "Only brotli decompression is supported."));
	EXPECT_EQ(read_bytes("b.bin").size(), 20u);

	fac.instantiate();
	fac->setup_format("VCPF", Compression::MODE_ZSTD, 4096);
	ASSERT_EQ(fac->open_internal(path("w.bin"), FileAccess::WRITE), OK);
	uint8_t b = 0;
	EXPECT_EQ(fac->get_buffer(&b, 1), -1);
	EXPECT_TRUE(has_report(take_errors(), "File has not been opened in read mode."));
	fac->close();
	fac = open_read("w.bin");
	fac->flush();
	EXPECT_TRUE(has_report(take_errors(), "File has not been opened in write mode."));
	EXPECT_FALSE(fac->store_8(1));
}

// Headers and blocks come from outside: every size is checked against the
// file before it is used, and a block that does not decode to its length is
// corrupt.
TEST_F(FileAccessCompressedTest, DamagedFilesAreCorrupt) {
	write_compressed("good.bin", sample_bytes(SampleKind::TEXT, 10000));
	const std::string good = read_bytes("good.bin");

	struct Case {
		const char *what;
		size_t at;
		uint32_t value;
	};
	const Case cases[] = {
		{ "block size 0", 8, 0 },
		{ "block size above the limit", 8, 0xFFFFFFFFu },
		{ "more blocks than the file holds", 12, 0xFFFFFFFFu },
		{ "a block size beyond the end", 16, 0x7FFFFFFFu },
		{ "an unknown mode", 4, 99 },
		{ "a first block cut short", 16, 3 },
	};
	for (const Case &c : cases) {
		std::string bad = good;
		put_u32(bad, c.at, c.value);
		write_bytes("bad.bin", bad);
		Error err = OK;
		Ref<FileAccessCompressed> fac = open_read("bad.bin", &err);
		EXPECT_EQ(err, ERR_FILE_CORRUPT) << c.what;
		EXPECT_FALSE(fac->is_open()) << c.what;
	}
	EXPECT_TRUE(has_report(take_errors(), "with block size 0, it is corrupted."));

	// The third block damaged: found only when a read or seek needs it.
	std::string bad = good;
	const uint32_t first = u32_at(good, 16);
	const uint32_t second = u32_at(good, 20);
	bad[16 + 12 + first + second + 2] ^= 0x55;
	write_bytes("bad.bin", bad);
	Ref<FileAccessCompressed> fac = open_read("bad.bin");
	ASSERT_TRUE(fac->is_open());
	std::vector<uint8_t> buf(10000);
	EXPECT_EQ(fac->get_buffer(buf.data(), 10000), -1);
	EXPECT_TRUE(has_report(take_errors(), "Compressed file is corrupt."));
	EXPECT_EQ(fac->get_buffer(buf.data(), 1), 0);

	fac = open_read("bad.bin");
	fac->seek(9000);
	EXPECT_TRUE(has_report(take_errors(), "Compressed file is corrupt."));
	EXPECT_EQ(fac->get_buffer(buf.data(), 1), 0);
}

TEST_F(FileAccessCompressedTest, ClosedFileRefusesWork) {
	Ref<FileAccessCompressed> fac;
	fac.instantiate();
	uint8_t b = 0;
	EXPECT_EQ(fac->get_buffer(&b, 1), -1);
	EXPECT_FALSE(fac->store_8(1));
	EXPECT_EQ(fac->get_position(), 0u);
	EXPECT_EQ(fac->get_length(), 0u);
	fac->seek(0);
	EXPECT_TRUE(has_report(take_errors(), "File must be opened before use."));
	EXPECT_EQ(fac->_get_size(path("x")), -1);
	EXPECT_EQ(fac->_set_unix_permissions(path("x"), 0), FAILED);
	EXPECT_FALSE(fac->is_open());
}

// The openers of the file layer: "VCPF" with 4096-byte blocks, and the
// error of the last open kept per thread.
TEST_F(FileAccessCompressedTest, OpenCompressedUsesItsMagic) {
	const std::vector<uint8_t> data = sample_bytes(SampleKind::TEXT, 6000);
	Ref<FileAccess> f = FileAccess::open_compressed(path("c.bin"), FileAccess::WRITE, FileAccess::COMPRESSION_DEFLATE);
	ASSERT_TRUE(f.is_valid());
	EXPECT_EQ(FileAccess::get_open_error(), OK);
	f->store_buffer(data.data(), data.size());
	f.unref();
	EXPECT_EQ(read_bytes("c.bin").substr(0, 4), "VCPF");

	f = FileAccess::open_compressed(path("c.bin"), FileAccess::READ);
	ASSERT_TRUE(f.is_valid());
	EXPECT_EQ(bytes_of(f->get_buffer(int64_t(6000))), std::string(data.begin(), data.end()));

	write_compressed("v.bin", data, Compression::MODE_ZSTD, "VCMP");
	EXPECT_TRUE(FileAccess::open_compressed(path("v.bin"), FileAccess::READ).is_null());
	EXPECT_EQ(FileAccess::get_open_error(), ERR_FILE_UNRECOGNIZED);
	Error other_thread = FAILED;
	std::thread t([&]() { other_thread = FileAccess::get_open_error(); });
	t.join();
	EXPECT_EQ(other_thread, OK);

	EXPECT_TRUE(FileAccess::open_compressed(path("c.bin"), FileAccess::READ_WRITE).is_null());
	EXPECT_EQ(FileAccess::get_open_error(), ERR_UNAVAILABLE);
}
