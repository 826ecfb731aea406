#include "core/io/file_test_support.h"

// What only the Windows file kind does: reserved device names, long-path
// native paths, bare drives, the save-and-swap retry, file times, and named
// data streams as extended attributes.

class FileAccessWindowsTest : public FileTest {
protected:
	Ref<FileAccessWindows> make() {
		Ref<FileAccessWindows> f;
		f.instantiate();
		return f;
	}
};

TEST_F(FileAccessWindowsTest, ReservedPaths) {
	struct Case {
		const char *path;
		bool reserved;
	};
	const Case cases[] = {
		{ "Aux.txt", true },
		{ "save/COM1.cfg", true },
		{ "nul", true },
		{ "LPT3", true },
		{ "c:\\dir\\con.tar.gz", true },
		{ "com\xC2\xB9.log", true },
		{ "LPT\xC2\xB3", true },
		{ "data.", true },
		{ "name ", true },
		{ ".", true },
		{ "dir/..", true },
		{ "console.txt", false },
		{ "com10", false },
		{ "lpt", false },
		{ "auxiliary.txt", false },
		{ "com\xC2\xB9x", false },
		{ "dir/", false },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(FileAccessWindows::is_reserved_path(String::from_utf8(c.path)), c.reserved) << c.path;
	}
}

// A reserved name is refused without touching the disk, and without closing
// the file that was open.
TEST_F(FileAccessWindowsTest, ReservedPathsNeverReachTheDisk) {
	write_bytes("a.txt", "a");
	Ref<FileAccess> f = FileAccess::open(path("a.txt"), FileAccess::READ);
	ASSERT_TRUE(f.is_valid());
	for (const char *name : { "aux.txt", "LPT3", "com\xC2\xB9.log", "end." }) {
		const String p = path(name);
		EXPECT_EQ(f->reopen(p, FileAccess::WRITE), ERR_INVALID_PARAMETER) << name;
		EXPECT_TRUE(f->is_open()) << name;
		EXPECT_FALSE(f->file_exists(p)) << name;
		EXPECT_EQ(FileAccess::get_size(p), 0) << name;
		EXPECT_EQ(FileAccess::get_modified_time(p), 0u) << name;
	}
	EXPECT_EQ(f->get_8(), 'a');
	EXPECT_TRUE(std::filesystem::is_empty(root) || std::distance(std::filesystem::directory_iterator(root), {}) == 1);
	EXPECT_TRUE(take_errors().empty());
}

TEST_F(FileAccessWindowsTest, NativePaths) {
	Ref<FileAccessWindows> f = make();
	f->_set_access_type(FileAccess::ACCESS_FILESYSTEM);
	const std::string cwd = text(String::from_utf8(reinterpret_cast<const char *>(std::filesystem::current_path().u8string().c_str())));
	struct Case {
		std::string path;
		std::string native;
	};
	const Case cases[] = {
		{ "save/a.txt", "\\\\?\\" + cwd + "\\save\\a.txt" },
		{ "C:/Games/./x/../save\\a.txt", "\\\\?\\C:\\Games\\save\\a.txt" },
		{ "//server/share/x", "\\\\server\\share\\x" },
		{ "\\\\?\\C:\\x\\y", "\\\\?\\C:\\x\\y" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(text(f->fix_path(String::from_utf8(c.path.c_str()))), c.native) << c.path;
	}

	write_bytes("n.txt", "");
	ASSERT_EQ(f->open_internal(path("n.txt"), FileAccess::READ), OK);
	EXPECT_EQ(text(f->get_path_absolute()), text(path("n.txt")));
}

// Bare drives and directories are no files; the status of the last
// operation stays.
TEST_F(FileAccessWindowsTest, DrivesAndDirectoriesDoNotOpen) {
	Ref<FileAccessWindows> f = make();
	EXPECT_EQ(f->open_internal(path("missing"), FileAccess::READ), ERR_FILE_NOT_FOUND);
	EXPECT_EQ(f->get_error(), ERR_FILE_NOT_FOUND);
	for (const char *p : { "C:", "C:\\", "C:/" }) {
		EXPECT_EQ(f->open_internal(p, FileAccess::READ), ERR_FILE_CANT_OPEN) << p;
	}
	EXPECT_EQ(f->open_internal(dir, FileAccess::READ), ERR_FILE_CANT_OPEN);
	EXPECT_EQ(f->get_error(), ERR_FILE_NOT_FOUND);
}

TEST_F(FileAccessWindowsTest, InvalidModesCloseTheOpenFile) {
	write_bytes("a.txt", "a");
	Ref<FileAccessWindows> f = make();
	ASSERT_EQ(f->open_internal(path("a.txt"), FileAccess::READ), OK);
	EXPECT_EQ(f->open_internal(path("a.txt"), 5), ERR_INVALID_PARAMETER);
	EXPECT_FALSE(f->is_open());
}

// While the target of a swap stays locked, the close keeps trying for about
// a second, then reports and leaves the written data in the temporary file.
TEST_F(FileAccessWindowsTest, LockedSwapTargetIsLeftAlone) {
	write_bytes("locked.txt", "old");
	const HANDLE lock = CreateFileW(reinterpret_cast<LPCWSTR>(path("locked.txt").utf16().get_data()), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
	ASSERT_NE(lock, INVALID_HANDLE_VALUE);

	FileAccess::set_save_and_swap(true);
	Ref<FileAccess> f = FileAccess::open(path("locked.txt"), FileAccess::WRITE);
	FileAccess::set_save_and_swap(false);
	ASSERT_TRUE(f.is_valid());
	const String temp_path = f->get_path_absolute();
	EXPECT_TRUE(f->store_string("new"));

	const auto start = std::chrono::steady_clock::now();
	f->close();
	const auto elapsed = std::chrono::steady_clock::now() - start;
	CloseHandle(lock);

	EXPECT_GE(elapsed, std::chrono::milliseconds(900));
	EXPECT_TRUE(has_report(take_errors(), "Safe save failed. This may be a permissions problem"));
	EXPECT_EQ(read_bytes("locked.txt"), "old");
	EXPECT_EQ(text(FileAccess::get_file_as_string(temp_path)), "new");
}

// The same switch makes reads deny writers and writes deny everyone.
TEST_F(FileAccessWindowsTest, SaveAndSwapOpensWithShareModes) {
	write_bytes("s.txt", "s");
	FileAccess::set_save_and_swap(true);
	Ref<FileAccess> reader = FileAccess::open(path("s.txt"), FileAccess::READ);
	ASSERT_TRUE(reader.is_valid());
	Error err = OK;
	EXPECT_TRUE(FileAccess::open(path("s.txt"), FileAccess::READ_WRITE, &err).is_null());
	EXPECT_EQ(err, ERR_FILE_CANT_OPEN);
	EXPECT_TRUE(FileAccess::open(path("s.txt"), FileAccess::READ).is_valid());
	reader.unref();

	Ref<FileAccess> writer = FileAccess::open(path("s.txt"), FileAccess::READ_WRITE);
	ASSERT_TRUE(writer.is_valid());
	EXPECT_TRUE(FileAccess::open(path("s.txt"), FileAccess::READ, &err).is_null());
	writer.unref();
	FileAccess::set_save_and_swap(false);

	// Without the switch nothing is denied.
	reader = FileAccess::open(path("s.txt"), FileAccess::READ);
	EXPECT_TRUE(FileAccess::open(path("s.txt"), FileAccess::READ_WRITE).is_valid());
}

TEST_F(FileAccessWindowsTest, FileTimesInUnixSeconds) {
	struct Case {
		uint64_t filetime;
		uint64_t seconds;
	};
	const Case cases[] = {
		{ 116444736000000000ULL + 10000000ULL * 1000000000ULL, 1000000000 },
		{ 116444736000000000ULL + 10000000ULL * 1000000000ULL + 9999999ULL, 1000000000 },
		// Before 1970.
		{ 116444736000000000ULL - 10000000ULL, 0 },
	};
	write_bytes("t.txt", "t");
	for (const Case &c : cases) {
		const HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(path("t.txt").utf16().get_data()), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
		ASSERT_NE(h, INVALID_HANDLE_VALUE);
		FILETIME ft;
		ft.dwLowDateTime = DWORD(c.filetime);
		ft.dwHighDateTime = DWORD(c.filetime >> 32);
		ASSERT_TRUE(SetFileTime(h, nullptr, &ft, &ft));
		CloseHandle(h);
		EXPECT_EQ(FileAccess::get_modified_time(path("t.txt")), c.seconds) << c.filetime;
		EXPECT_EQ(FileAccess::get_access_time(path("t.txt")), c.seconds) << c.filetime;
		EXPECT_EQ(has_report(take_errors(), "Failed to get access time for: "), c.seconds == 0) << c.filetime;
	}
	// Directories have times too.
	EXPECT_GT(FileAccess::get_modified_time(dir), 0u);
}

TEST_F(FileAccessWindowsTest, HiddenAttributeAndPermissions) {
	write_bytes("h.txt", "");
	EXPECT_FALSE(FileAccess::get_hidden_attribute(path("h.txt")));
	EXPECT_EQ(FileAccess::set_hidden_attribute(path("h.txt"), true), OK);
	EXPECT_TRUE(FileAccess::get_hidden_attribute(path("h.txt")));
	EXPECT_EQ(FileAccess::set_hidden_attribute(path("h.txt"), false), OK);
	EXPECT_FALSE(FileAccess::get_hidden_attribute(path("h.txt")));
	EXPECT_EQ(FileAccess::set_hidden_attribute(path("missing"), true), FAILED);
	EXPECT_TRUE(has_report(take_errors(), "Failed to get attributes for: " + text(path("missing"))));

	// The system has no Unix permissions; copies with permissions succeed.
	EXPECT_EQ(FileAccess::get_unix_permissions(path("h.txt")), 0u);
	EXPECT_EQ(FileAccess::set_unix_permissions(path("h.txt"), 0644), ERR_UNAVAILABLE);
	Ref<DirAccess> da = DirAccess::open(dir);
	EXPECT_EQ(da->copy(path("h.txt"), path("h2.txt"), 0644), OK);
}

TEST_F(FileAccessWindowsTest, NamedStreamsAreExtendedAttributes) {
	write_bytes("x.txt", "main");
	const String p = path("x.txt");
	EXPECT_TRUE(FileAccess::get_extended_attributes_list(p).is_empty());
	EXPECT_EQ(FileAccess::set_extended_attribute_string(p, "thumb", String::from_utf8("v\xC3\xA9")), OK);
	EXPECT_EQ(text(FileAccess::get_extended_attribute_string(p, "thumb")), "v\xC3\xA9");
	EXPECT_EQ(bytes_of(FileAccess::get_extended_attribute(p, "thumb")), std::string("v\xC3\xA9\0", 4));
	EXPECT_EQ(FileAccess::set_extended_attribute(p, "empty", Vector<uint8_t>()), OK);
	EXPECT_TRUE(FileAccess::get_extended_attribute(p, "empty").is_empty());

	if (!running_under_wine()) {
		PackedStringArray names = FileAccess::get_extended_attributes_list(p);
		names.sort();
		ASSERT_EQ(names.size(), 2);
		EXPECT_EQ(text(names[0]), "empty");
		EXPECT_EQ(text(names[1]), "thumb");
	}

	EXPECT_EQ(FileAccess::remove_extended_attribute(p, "thumb"), OK);
	EXPECT_TRUE(FileAccess::get_extended_attribute(p, "thumb").is_empty());
	EXPECT_EQ(read_bytes("x.txt"), "main");

	EXPECT_EQ(FileAccess::set_extended_attribute(p, "", vector_of("v")), FAILED);
	EXPECT_TRUE(has_report(take_errors(), "Condition \"p_attribute_name.is_empty()\" is true. Returning: FAILED"));
}
