#include "core/io/file_access_zip.h"
#include "core/io/pck_packer.h"
#include "pack_test_support.h"
#include "sample_bytes.h"
#include "zip_test_support.h"

// Zip archives mounted as packs: which archives mount, what they register,
// reading and seeking in entries, and archives that lie in other packs.

namespace {

class FileAccessZipTest : public PackTest {
protected:
	void SetUp() override {
		PackTest::SetUp();
		registry->add_pack_source(ZipArchive::get_singleton());
	}

	bool mount(const char *p_name, const std::vector<ZipEntry> &p_entries, bool p_replace = false) {
		EXPECT_TRUE(make_zip(path(p_name), p_entries)) << p_name;
		return registry->add_pack(path(p_name), p_replace, 0) == OK;
	}

	static std::string noise_text(size_t p_size) {
		const std::vector<uint8_t> bytes = sample_bytes(SampleKind::TEXT, p_size);
		return std::string(bytes.begin(), bytes.end());
	}
};

} // namespace

TEST_F(FileAccessZipTest, WhichArchivesMount) {
	const std::vector<ZipEntry> entries = { { "x.txt", "x" } };
	EXPECT_TRUE(mount("a.zip", entries));
	EXPECT_TRUE(mount("b.ZIP", entries));
	EXPECT_TRUE(mount("c.pcz", entries));
	EXPECT_FALSE(mount("d.zipx", entries));
	EXPECT_FALSE(mount("noextension", entries));
	EXPECT_TRUE(take_errors().empty());

	EXPECT_EQ(registry->add_pack(path("a.zip"), false, 8), ERR_FILE_UNRECOGNIZED);
	EXPECT_TRUE(has_report(take_errors(), "Note that loading files with a non-zero offset isn't supported with ZIP archives."));

	write_bytes("junk.zip", "this is no archive at all");
	EXPECT_EQ(registry->add_pack(path("junk.zip"), false, 0), ERR_FILE_UNRECOGNIZED);
	EXPECT_TRUE(has_report(take_errors(), "Parameter \"zfile\" is null."));
}

TEST_F(FileAccessZipTest, EntriesRegisterAndRead) {
	const std::string big = noise_text(100000);
	ASSERT_TRUE(mount("a.zip", { { "dir/", "" }, { "dir/x.txt", big }, { "stored.bin", "kept as is", false }, { "../escape.txt", "no" } }));
	EXPECT_TRUE(has_report(take_errors(), "which lies outside res://"));
	EXPECT_FALSE(registry->has_path("res://../escape.txt"));
	EXPECT_TRUE(registry->has_directory("res://dir"));
	EXPECT_FALSE(registry->has_path("res://dir"));

	PackEntry entry;
	ASSERT_TRUE(registry->get_path_entry("res://dir/x.txt", entry));
	EXPECT_EQ(entry.offset, 1u);
	EXPECT_EQ(entry.size, 0u);

	Ref<FileAccess> f = FileAccess::open("res://dir/x.txt", FileAccess::READ);
	ASSERT_TRUE(f.is_valid());
	EXPECT_EQ(f->get_length(), big.size());
	EXPECT_EQ(bytes_of(f->get_buffer(int64_t(big.size()))), big);
	EXPECT_EQ(read_through("res://stored.bin"), "kept as is");
	// Any spelling the registry accepts opens the entry.
	EXPECT_EQ(read_through("dir/../dir/x.txt"), big);
}

TEST_F(FileAccessZipTest, ReadingAndSeekingInEntries) {
	const std::string data = noise_text(20000);
	for (bool deflate : { true, false }) {
		registry->clear();
		ASSERT_TRUE(mount("s.zip", { { "e.txt", data, deflate } }));
		Ref<FileAccess> f = FileAccess::open("res://e.txt", FileAccess::READ);
		ASSERT_TRUE(f.is_valid()) << deflate;

		std::vector<uint8_t> first(100);
		f->seek(15000);
		EXPECT_EQ(f->get_position(), 15000u);
		ASSERT_EQ(f->get_buffer(first.data(), 100), 100);
		EXPECT_EQ(std::string(first.begin(), first.end()), data.substr(15000, 100));

		// Backwards: the entry decodes again from its start.
		std::vector<uint8_t> again(100);
		f->seek(50);
		ASSERT_EQ(f->get_buffer(again.data(), 100), 100);
		EXPECT_EQ(std::string(again.begin(), again.end()), data.substr(50, 100));
		f->seek(15000);
		ASSERT_EQ(f->get_buffer(again.data(), 100), 100);
		EXPECT_EQ(again, first);

		// Past the end: the shorter count, then the end state.
		f->seek_end(-10);
		std::vector<uint8_t> tail(50);
		EXPECT_EQ(f->get_buffer(tail.data(), 50), 10);
		EXPECT_EQ(std::string(tail.begin(), tail.begin() + 10), data.substr(data.size() - 10));
		EXPECT_TRUE(f->eof_reached());
		EXPECT_EQ(f->get_error(), ERR_FILE_EOF);
		EXPECT_EQ(f->get_buffer(tail.data(), 1), 0);
	}
	EXPECT_TRUE(take_errors().empty());
}

// The later archive's entry is read, also when it was mounted without
// replacing: the source keeps the last archive per name.
TEST_F(FileAccessZipTest, LaterArchivesServeSharedNames) {
	ASSERT_TRUE(mount("one.zip", { { "same.txt", "first" } }));
	ASSERT_TRUE(mount("two.zip", { { "same.txt", "second" } }, false));
	EXPECT_EQ(read_through("res://same.txt"), "second");
	PackEntry entry;
	ASSERT_TRUE(registry->get_path_entry("res://same.txt", entry));
	EXPECT_EQ(text(entry.pack), text(path("one.zip")));
}

TEST_F(FileAccessZipTest, EntryFilesRefuseWork) {
	ASSERT_TRUE(mount("a.zip", { { "e.txt", "entry" } }));
	Ref<FileAccessZip> f = memnew(FileAccessZip);
	EXPECT_EQ(f->open_internal("res://e.txt", FileAccess::WRITE), FAILED);
	EXPECT_EQ(f->open_internal("res://missing.txt", FileAccess::READ), FAILED);
	EXPECT_TRUE(has_report(take_errors(), "File 'res://missing.txt' doesn't exist."));
	EXPECT_EQ(f->get_error(), ERR_UNCONFIGURED);
	EXPECT_EQ(f->get_position(), 0u);
	EXPECT_TRUE(has_report(take_errors(), "Parameter \"zfile\" is null."));

	ASSERT_EQ(f->open_internal("e.txt", FileAccess::READ), OK);
	EXPECT_FALSE(f->store_8(1));
	EXPECT_EQ(f->resize(0), ERR_UNAVAILABLE);
	EXPECT_EQ(f->_get_size("res://e.txt"), -1);
	f->close();
	EXPECT_FALSE(f->is_open());

	// An archive that went away after mounting fails to open its entries.
	std::filesystem::remove(native("a.zip"));
	Error err = OK;
	EXPECT_EQ(read_through("res://e.txt", &err), "<null>");
	EXPECT_EQ(err, FAILED);
	EXPECT_TRUE(has_report(take_errors(), "Cannot open file"));
}

// Every byte of an archive goes through the file layer, so an archive can
// itself be a file of a mounted pack.
TEST_F(FileAccessZipTest, ArchivesInsidePacks) {
	ASSERT_TRUE(make_zip(path("inner.zip"), { { "deep.txt", "from the inner archive" } }));
	Ref<PCKPacker> packer;
	packer.instantiate();
	ASSERT_EQ(packer->pck_start(path("outer.pck")), OK);
	ASSERT_EQ(packer->add_file("res://inner.zip", path("inner.zip")), OK);
	ASSERT_EQ(packer->flush(), OK);
	std::filesystem::remove(native("inner.zip"));

	ASSERT_EQ(registry->add_pack(path("outer.pck"), false, 0), OK);
	ASSERT_EQ(registry->add_pack("res://inner.zip", false, 0), OK);
	EXPECT_EQ(read_through("res://deep.txt"), "from the inner archive");
}
