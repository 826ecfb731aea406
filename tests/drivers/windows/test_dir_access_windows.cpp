#include "core/io/file_test_support.h"

// What only the Windows directory accessor does: drives, long-path native
// paths, reserved names, case-changing renames, links and volume queries.

class DirAccessWindowsTest : public FileTest {
protected:
	Ref<DirAccess> da;

	void SetUp() override {
		FileTest::SetUp();
		da = DirAccess::open(dir);
		ASSERT_TRUE(da.is_valid());
	}
	void TearDown() override {
		da.unref();
		FileTest::TearDown();
	}

	std::vector<std::string> listing() {
		std::vector<std::string> names;
		da->list_dir_begin();
		for (String n = da->next_entry(); !n.is_empty(); n = da->next_entry()) {
			names.push_back(text(n));
		}
		return names;
	}
};

TEST_F(DirAccessWindowsTest, PathsAndTheProcessDirectory) {
	// A relative move resolves against the accessor, never the process.
	const std::filesystem::path cwd = std::filesystem::current_path();
	std::filesystem::create_directories(native("games/x"));
	EXPECT_EQ(da->change_dir("games"), OK);
	EXPECT_EQ(da->change_dir("missing"), ERR_INVALID_PARAMETER);
	EXPECT_EQ(std::filesystem::current_path(), cwd);

	const String full = da->get_current_dir(true);
	EXPECT_EQ(text(full), text(path("games")));
	// Without the drive, the part after the colon.
	EXPECT_EQ(text(da->get_current_dir(false)), text(full.substr(full.find(":") + 1)));

	EXPECT_EQ(text(da->resolve_path("x\\y")), "\\\\?\\" + text(path("games/x/y").replace_char(U'/', U'\\')));
	EXPECT_EQ(text(da->resolve_path("\\\\?\\C:\\a")), "\\\\?\\C:\\a");
	EXPECT_EQ(text(da->resolve_path("C:")), "\\\\?\\C:\\");
	EXPECT_EQ(text(da->resolve_path("//server/share")), "\\\\server\\share");
}

TEST_F(DirAccessWindowsTest, Drives) {
	const int count = da->drive_count();
	ASSERT_GE(count, 1);
	for (int i = 0; i < count; i++) {
		const std::string name = text(da->drive_name(i));
		ASSERT_EQ(name.size(), 2u);
		EXPECT_EQ(name[1], ':');
	}
	EXPECT_EQ(text(da->drive_name(-1)), "");
	EXPECT_EQ(text(da->drive_name(26)), "");
	EXPECT_EQ(text(da->drive_label(26)), "");
	EXPECT_EQ(DirAccess::get_drive_count(), count);
	EXPECT_EQ(text(DirAccess::get_drive_name(0)), text(da->drive_name(0)));

	// The drive the accessor stands on.
	const std::string current = text(da->get_current_dir().left(2)).c_str();
	EXPECT_EQ(text(da->drive_name(da->get_current_drive())), current);
}

TEST_F(DirAccessWindowsTest, ListingIncludesNavigationEntries) {
	write_bytes("f", "");
	std::vector<std::string> names = listing();
	std::sort(names.begin(), names.end());
	EXPECT_EQ(names, (std::vector<std::string>{ ".", "..", "f" }));
	// After the last entry, and with no listing, nothing more comes.
	EXPECT_EQ(text(da->next_entry()), "");
	da->list_dir_end();
	EXPECT_EQ(text(da->next_entry()), "");
}

TEST_F(DirAccessWindowsTest, ReservedNamesAreNotCreated) {
	for (const char *name : { "aux", "Com1.txt", "trailing." }) {
		EXPECT_EQ(da->make_dir(name), ERR_INVALID_PARAMETER) << name;
	}
	EXPECT_TRUE(std::filesystem::is_empty(root));
}

// A change of letter case only goes through a temporary name and keeps the
// content; a folder is moved directly.
TEST_F(DirAccessWindowsTest, CaseChangingRenames) {
	write_bytes("readme.txt", "content");
	EXPECT_EQ(da->rename("readme.txt", "README.TXT"), OK);
	std::filesystem::create_directory(native("folder"));
	EXPECT_EQ(da->rename("folder", "FOLDER"), OK);
	std::vector<std::string> names = listing();
	std::sort(names.begin(), names.end());
	std::vector<std::string> expected = { ".", "..", running_under_wine() ? "folder" : "FOLDER", "README.TXT" };
	std::sort(expected.begin(), expected.end());
	EXPECT_EQ(names, expected);
	EXPECT_EQ(read_bytes("README.TXT"), "content");
}

TEST_F(DirAccessWindowsTest, LinksAndFinalPaths) {
	write_bytes("file.txt", "f");
	// A missing path reads as its own native form.
	EXPECT_EQ(text(da->read_link("missing")), "\\\\?\\" + text(path("missing").replace_char(U'/', U'\\')));
	// An ordinary entry resolves to itself.
	EXPECT_EQ(text(da->read_link("file.txt")).substr(1), text(path("file.txt")).substr(1));
	EXPECT_FALSE(da->is_link("file.txt"));
}

TEST_F(DirAccessWindowsTest, VolumeAndIdentityQueries) {
	EXPECT_FALSE(text(da->get_filesystem_type()).empty());
	EXPECT_GT(da->get_space_left(), 0u);

	std::filesystem::create_directory(native("x"));
	const String upper = dir.replace_char(U'/', U'\\') + "\\X\\";
	EXPECT_TRUE(da->is_equivalent(path("x"), upper));
	// Two missing paths compare as text.
	EXPECT_FALSE(da->is_equivalent(path("m1"), path("m2")));
	EXPECT_TRUE(da->is_equivalent(path("m1"), path("m1")));
	EXPECT_FALSE(da->is_case_sensitive(dir));
}
