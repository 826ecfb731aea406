#include "core/io/file_access_memory.h"
#include "file_test_support.h"
#include "zip_test_support.h"

// The zip library's I/O record over engine files, the entry-name reader and
// the entry locator.

namespace {

// Records the mode flags it is opened with.
class ModeRecordingFile : public FileAccessMemory {
public:
	static inline int last_flags = -1;
	uint8_t byte = 0;

	Error open_internal(const String &p_path, int p_mode_flags) override {
		(void)p_path;
		last_flags = p_mode_flags;
		return open_buffer(&byte, 1);
	}
};

class ZipIOTest : public FileTest {};

} // namespace

TEST_F(ZipIOTest, OpenModes) {
	FileAccess::make_default<ModeRecordingFile>(FileAccess::ACCESS_FILESYSTEM);
	struct Case {
		int zip_mode;
		int flags;
	};
	const Case cases[] = {
		{ ZLIB_FILEFUNC_MODE_READ | ZLIB_FILEFUNC_MODE_EXISTING, FileAccess::READ },
		{ ZLIB_FILEFUNC_MODE_WRITE, FileAccess::WRITE },
		{ ZLIB_FILEFUNC_MODE_READ | ZLIB_FILEFUNC_MODE_WRITE, FileAccess::READ_WRITE },
		// The create bit wins whatever the others say.
		{ ZLIB_FILEFUNC_MODE_CREATE, FileAccess::WRITE_READ },
		{ ZLIB_FILEFUNC_MODE_CREATE | ZLIB_FILEFUNC_MODE_READ, FileAccess::WRITE_READ },
	};
	for (const Case &c : cases) {
		Ref<FileAccess> slot;
		EXPECT_EQ(zipio_open(&slot, "/some/archive.zip", c.zip_mode), &slot) << c.zip_mode;
		EXPECT_EQ(ModeRecordingFile::last_flags, c.flags) << c.zip_mode;
		EXPECT_TRUE(slot.is_valid());
	}
	FileAccess::make_default<PlatformFileAccess>(FileAccess::ACCESS_FILESYSTEM);

	Ref<FileAccess> slot;
	EXPECT_EQ(zipio_open(&slot, text(path("missing.zip")).c_str(), ZLIB_FILEFUNC_MODE_READ), nullptr);
	EXPECT_TRUE(slot.is_null());
	EXPECT_EQ(zipio_open(nullptr, "x", ZLIB_FILEFUNC_MODE_READ), nullptr);
	EXPECT_TRUE(has_report(take_errors(), "Parameter \"fa\" is null."));
}

TEST_F(ZipIOTest, StreamOperations) {
	write_bytes("f.bin", "0123456789");
	Ref<FileAccess> slot;
	void *stream = zipio_open(&slot, text(path("f.bin")).c_str(), ZLIB_FILEFUNC_MODE_READ);
	ASSERT_NE(stream, nullptr);

	EXPECT_EQ(zipio_seek(&slot, stream, 0, ZLIB_FILEFUNC_SEEK_END), 0);
	EXPECT_EQ(zipio_tell(&slot, stream), 10);
	EXPECT_EQ(zipio_seek(&slot, stream, 4, 99), 0);
	EXPECT_EQ(zipio_tell(&slot, stream), 4);
	EXPECT_EQ(zipio_seek(&slot, stream, 2, ZLIB_FILEFUNC_SEEK_CUR), 0);
	char buf[8] = {};
	EXPECT_EQ(zipio_read(&slot, stream, buf, 8), 4u);
	EXPECT_EQ(std::string(buf, 4), "6789");

	// The short read ended the file: the error test tells.
	EXPECT_EQ(zipio_testerror(&slot, stream), 1);
	EXPECT_EQ(zipio_close(&slot, stream), 0);

	// A write to a file open for reading claims the whole size; the error
	// test tells.
	stream = zipio_open(&slot, text(path("f.bin")).c_str(), ZLIB_FILEFUNC_MODE_READ);
	ASSERT_NE(stream, nullptr);
	EXPECT_EQ(zipio_testerror(&slot, stream), 0);
	EXPECT_EQ(zipio_write(&slot, stream, "ab", 2), 2u);
	EXPECT_EQ(zipio_testerror(&slot, stream), 1);
	EXPECT_EQ(read_bytes("f.bin"), "0123456789");

	EXPECT_EQ(zipio_close(&slot, stream), 0);
	EXPECT_TRUE(slot.is_null());
	take_errors();

	// An empty slot and a null opaque pointer.
	EXPECT_EQ(zipio_close(&slot, stream), 0);
	EXPECT_EQ(zipio_read(&slot, stream, buf, 1), 0u);
	EXPECT_EQ(zipio_tell(&slot, stream), 0);
	EXPECT_EQ(zipio_testerror(&slot, stream), 0);
	EXPECT_TRUE(has_report(take_errors(), "Condition \"fa->is_null()\" is true. Returning: 0"));
	EXPECT_EQ(zipio_testerror(nullptr, stream), 1);
	EXPECT_EQ(zipio_write(nullptr, stream, "a", 1), 0u);
	EXPECT_TRUE(has_report(take_errors(), "Parameter \"fa\" is null."));
}

TEST_F(ZipIOTest, MemoryPairIsZeroFilled) {
	uint8_t *block = static_cast<uint8_t *>(zipio_mem_alloc(nullptr, 100, 3));
	ASSERT_NE(block, nullptr);
	for (int i = 0; i < 300; i++) {
		ASSERT_EQ(block[i], 0) << i;
	}
	zipio_mem_free(nullptr, block);
}

// Names up to the stack buffer's size are read at once; longer ones with a
// second call into a buffer of their size.
TEST_F(ZipIOTest, EntryNamesOfEveryLength) {
	const std::string at_limit(16384, 'a');
	const std::string over_limit = std::string(16380, 'b') + "/\xC3\xA9.txt";
	ASSERT_TRUE(make_zip(path("n.zip"), { { at_limit, "1" }, { over_limit, "2" }, { "short.txt", "3" } }));

	Ref<FileAccess> slot;
	zlib_filefunc_def io = zipio_make_funcs(&slot);
	unzFile z = unzOpen2(text(path("n.zip")).c_str(), &io);
	ASSERT_NE(z, nullptr);
	unz_file_info64 info;
	String name;
	ASSERT_EQ(zipio_get_current_file_info(z, info, name), 0);
	EXPECT_EQ(text(name), at_limit);
	ASSERT_EQ(unzGoToNextFile(z), UNZ_OK);
	ASSERT_EQ(zipio_get_current_file_info(z, info, name), 0);
	EXPECT_EQ(text(name), over_limit);
	EXPECT_EQ(info.size_filename, over_limit.size());
	unzClose(z);
	EXPECT_TRUE(slot.is_null());
}

TEST_F(ZipIOTest, LocatingEntries) {
	ASSERT_TRUE(make_zip(path("l.zip"), { { "Dir/One.txt", "1" }, { "two.txt", "2" } }));
	Ref<FileAccess> slot;
	zlib_filefunc_def io = zipio_make_funcs(&slot);
	unzFile z = unzOpen2(text(path("l.zip")).c_str(), &io);
	ASSERT_NE(z, nullptr);

	struct Case {
		const char *path;
		bool case_sensitive;
		int status;
	};
	const Case cases[] = {
		{ "two.txt", true, UNZ_OK },
		{ "Dir/One.txt", true, UNZ_OK },
		{ "dir/one.txt", true, UNZ_END_OF_LIST_OF_FILE },
		{ "dir/one.txt", false, UNZ_OK },
		{ "three.txt", false, UNZ_END_OF_LIST_OF_FILE },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(zipio_locate_file(z, c.path, c.case_sensitive), c.status) << c.path;
		if (c.status == UNZ_OK) {
			unz_file_info64 info;
			String name;
			ASSERT_EQ(zipio_get_current_file_info(z, info, name), 0);
			EXPECT_EQ(name.nocasecmp_to(c.path), 0);
		}
	}
	unzClose(z);
}
