#include "core/io/file_access_memory.h"
#include "file_test_support.h"

class FileAccessMemoryTest : public FileTest {
protected:
	uint8_t area[8] = { '0', '1', '2', '3', '4', '5', '6', '7' };
	Ref<FileAccessMemory> f;

	void SetUp() override {
		FileTest::SetUp();
		f.instantiate();
		ASSERT_EQ(f->open_buffer(area, sizeof(area)), OK);
	}
	void TearDown() override {
		f.unref();
		FileAccessMemory::clear_named_files();
		FileTest::TearDown();
	}
};

TEST_F(FileAccessMemoryTest, ShortReadsReportTheEnd) {
	uint8_t buf[10] = {};
	EXPECT_EQ(f->get_buffer(buf, 10), 8);
	EXPECT_EQ(std::string(reinterpret_cast<char *>(buf), 8), "01234567");
	EXPECT_EQ(take_errors(), std::vector<std::string>{ "W:get_buffer|Reading less data than requested" });
	EXPECT_TRUE(f->eof_reached());
	EXPECT_EQ(f->get_error(), ERR_FILE_EOF);

	// The end is reported as soon as the last byte was read.
	f->seek(0);
	EXPECT_FALSE(f->eof_reached());
	EXPECT_EQ(f->get_error(), OK);
	EXPECT_EQ(f->get_buffer(buf, 8), 8);
	EXPECT_TRUE(f->eof_reached());
	EXPECT_EQ(f->get_error(), ERR_FILE_EOF);
	EXPECT_TRUE(take_errors().empty());

	EXPECT_EQ(f->get_buffer(buf, 0), 0);
	EXPECT_EQ(f->get_buffer(nullptr, 1), -1);
	EXPECT_TRUE(has_report(take_errors(), "Parameter \"p_dst\" is null."));
}

// Writes stay inside the area: what does not fit is dropped and reported.
TEST_F(FileAccessMemoryTest, WritesNeverGrowTheArea) {
	f->seek(6);
	const uint8_t src[5] = { 'a', 'b', 'c', 'd', 'e' };
	EXPECT_FALSE(f->store_buffer(src, 5));
	EXPECT_EQ(f->get_position(), 8u);
	EXPECT_EQ(std::string(reinterpret_cast<char *>(area), 8), "012345ab");
	const std::vector<std::string> conditions = take_conditions();
	ASSERT_EQ(conditions.size(), 1u);
	EXPECT_EQ(conditions[0], "Condition \"write < p_length\" is true. Returning: false");

	f->seek(1);
	EXPECT_TRUE(f->store_buffer(src, 2));
	EXPECT_TRUE(f->store_buffer(src, 0));
	EXPECT_EQ(std::string(reinterpret_cast<char *>(area), 8), "0ab345ab");
	EXPECT_EQ(f->get_length(), 8u);
	EXPECT_EQ(f->resize(16), ERR_UNAVAILABLE);
}

TEST_F(FileAccessMemoryTest, SeeksStayInsideTheArea) {
	struct Case {
		bool from_end;
		int64_t offset;
		uint64_t position;
		const char *report;
	};
	const Case cases[] = {
		{ false, 8, 8, nullptr },
		{ false, 9, 3, "Condition \"p_position > length\" is true." },
		{ true, -3, 5, nullptr },
		{ true, 0, 8, nullptr },
		{ true, -8, 0, nullptr },
		{ true, -9, 3, "Condition \"(int64_t)length + p_position < 0\" is true." },
		{ true, 1, 3, "Condition \"p_position > length\" is true." },
	};
	for (const Case &c : cases) {
		f->seek(3);
		if (c.from_end) {
			f->seek_end(c.offset);
		} else {
			f->seek(uint64_t(c.offset));
		}
		EXPECT_EQ(f->get_position(), c.position) << c.offset;
		const std::vector<std::string> errors = take_errors();
		if (c.report) {
			EXPECT_TRUE(has_report(errors, c.report)) << c.offset;
		} else {
			EXPECT_TRUE(errors.empty()) << c.offset;
		}
	}
}

TEST_F(FileAccessMemoryTest, CloseKeepsTheAreaOpen) {
	f->close();
	EXPECT_TRUE(f->is_open());
	EXPECT_EQ(f->get_8(), '0');
}

TEST_F(FileAccessMemoryTest, UnopenedFileRefusesWork) {
	Ref<FileAccessMemory> closed;
	closed.instantiate();
	EXPECT_FALSE(closed->is_open());
	EXPECT_EQ(closed->get_position(), 0u);
	EXPECT_EQ(closed->get_length(), 0u);
	closed->seek(0);
	closed->seek_end(0);
	closed->flush();
	uint8_t byte = 0;
	EXPECT_EQ(closed->get_buffer(&byte, 1), -1);
	const std::vector<std::string> errors = take_errors();
	EXPECT_EQ(errors.size(), 6u);
	for (const std::string &e : errors) {
		EXPECT_NE(e.find("Parameter \"data\" is null."), std::string::npos) << e;
	}
	// Not open means no room: every write of some bytes fails.
	EXPECT_FALSE(closed->store_buffer(&byte, 1));
	EXPECT_TRUE(has_report(take_errors(), "Writing less data than requested."));
}

TEST_F(FileAccessMemoryTest, NamedFiles) {
	Ref<FileAccess> named = FileAccessMemory::make_instance();
	EXPECT_EQ(named->open_internal("/mem/a.bin", FileAccess::READ), ERR_FILE_NOT_FOUND);
	EXPECT_EQ(take_errors(), std::vector<std::string>{ "E:open_internal|Parameter \"files\" is null." });
	EXPECT_FALSE(named->file_exists("/mem/a.bin"));

	Vector<uint8_t> contents = vector_of("named");
	FileAccessMemory::add_named_file("/mem/a.bin", contents);
	EXPECT_TRUE(named->file_exists("/mem/a.bin"));
	EXPECT_TRUE(named->file_exists("\\mem\\a.bin"));
	EXPECT_FALSE(named->file_exists("/mem/b.bin"));

	EXPECT_EQ(named->open_internal("/mem/b.bin", FileAccess::READ), ERR_FILE_NOT_FOUND);
	EXPECT_EQ(take_errors(), std::vector<std::string>{ "E:open_internal|Can't find file '/mem/b.bin'." });

	// Opened read-only, the file is still written in place: in the table's
	// copy, never in the array the caller holds.
	ASSERT_EQ(named->open_internal("/mem/a.bin", FileAccess::READ), OK);
	EXPECT_TRUE(named->store_string("N"));
	EXPECT_EQ(bytes_of(contents), "named");
	Ref<FileAccess> again = FileAccessMemory::make_instance();
	ASSERT_EQ(again->open_internal("/mem/a.bin", FileAccess::READ), OK);
	EXPECT_EQ(text(again->get_as_text()), "Named");

	// An empty named file opens and is at its end at once.
	FileAccessMemory::add_named_file("/mem/empty", Vector<uint8_t>());
	ASSERT_EQ(again->open_internal("/mem/empty", FileAccess::READ), OK);
	EXPECT_TRUE(again->is_open());
	EXPECT_TRUE(again->eof_reached());
	EXPECT_EQ(text(again->get_line()), "");

	// Through the routing of paths: the file-system kind opens the name.
	FileAccess::make_default<FileAccessMemory>(FileAccess::ACCESS_FILESYSTEM);
	Ref<FileAccess> routed = FileAccess::open("/mem/a.bin", FileAccess::READ);
	ASSERT_TRUE(routed.is_valid());
	EXPECT_EQ(text(routed->get_line()), "Named");
	EXPECT_TRUE(FileAccess::exists("/mem/a.bin"));
	FileAccess::make_default<PlatformFileAccess>(FileAccess::ACCESS_FILESYSTEM);
	take_errors();
}

TEST_F(FileAccessMemoryTest, NamesAreGlobalizedWhileProjectSettingsExist) {
	TestProjectSettings *settings = memnew(TestProjectSettings);
	settings->set_resource_path("/game");
	FileAccessMemory::add_named_file("res://data.bin", vector_of("d"));
	memdelete(settings);

	Ref<FileAccess> named = FileAccessMemory::make_instance();
	EXPECT_TRUE(named->file_exists("/game/data.bin"));
	EXPECT_FALSE(named->file_exists("res://data.bin"));
}

TEST_F(FileAccessMemoryTest, PathQueriesHaveFixedAnswers) {
	EXPECT_EQ(f->_get_unix_permissions("x"), 0u);
	EXPECT_EQ(f->_set_unix_permissions("x", 0644), FAILED);
	EXPECT_FALSE(f->_get_hidden_attribute("x"));
	EXPECT_EQ(f->_set_hidden_attribute("x", true), ERR_UNAVAILABLE);
	EXPECT_FALSE(f->_get_read_only_attribute("x"));
	EXPECT_EQ(f->_set_read_only_attribute("x", true), ERR_UNAVAILABLE);
	EXPECT_EQ(f->_get_modified_time("x"), 0u);
	EXPECT_EQ(f->_get_access_time("x"), 0u);
	EXPECT_EQ(f->_get_size("x"), -1);
	EXPECT_TRUE(f->_get_extended_attribute("x", "a").is_empty());
	EXPECT_EQ(f->_set_extended_attribute("x", "a", vector_of("v")), ERR_UNAVAILABLE);
	EXPECT_EQ(f->_remove_extended_attribute("x", "a"), ERR_UNAVAILABLE);
	EXPECT_TRUE(f->_get_extended_attributes_list("x").is_empty());
}
