#include "file_test_support.h"


// Directory accessors on the platform's directory kind (the same cases run
// on both builds).

namespace {

std::vector<std::string> strings(const PackedStringArray &p_array) {
	std::vector<std::string> out;
	for (int64_t i = 0; i < p_array.size(); i++) {
		out.push_back(text(p_array[i]));
	}
	return out;
}

} // namespace

class DirAccessTest : public FileTest {
protected:
	Ref<DirAccess> open_dir(const String &p_path) {
		Error err = FAILED;
		Ref<DirAccess> da = DirAccess::open(p_path, &err);
		EXPECT_EQ(err, OK) << text(p_path);
		return da;
	}

	// Makes a hidden file the platform's way.
	void write_hidden(const char *p_name) {
		write_bytes(p_name, "h");
#ifdef _WIN32
		EXPECT_EQ(FileAccess::set_hidden_attribute(path(p_name), true), OK);
#endif
	}
};

TEST_F(DirAccessTest, OpenStandsInTheDirectory) {
	std::filesystem::create_directories(native("a/b"));
	Ref<DirAccess> da = open_dir(path("a"));
	ASSERT_TRUE(da.is_valid());
	EXPECT_EQ(text(da->get_current_dir()), text(path("a")));
	EXPECT_EQ(da->change_dir("b"), OK);
	EXPECT_EQ(text(da->get_current_dir()), text(path("a/b")));
	EXPECT_EQ(da->change_dir(".."), OK);
	EXPECT_EQ(da->change_dir("./b/../b"), OK);
	EXPECT_EQ(text(da->get_current_dir()), text(path("a/b")));

	// A failed change leaves the accessor where it was.
	EXPECT_EQ(da->change_dir("missing"), ERR_INVALID_PARAMETER);
	EXPECT_EQ(text(da->get_current_dir()), text(path("a/b")));

	// A missing directory opens nothing, silently.
	Error err = OK;
	EXPECT_TRUE(DirAccess::open(path("missing"), &err).is_null());
	EXPECT_EQ(err, ERR_INVALID_PARAMETER);
	EXPECT_TRUE(DirAccess::open(path("missing")).is_null());
	EXPECT_FALSE(DirAccess::can_change_into(path("missing")));
	EXPECT_TRUE(DirAccess::can_change_into(path("a/b")));
	EXPECT_TRUE(take_errors().empty());
}

TEST_F(DirAccessTest, ListingsAreFilteredAndSorted) {
	for (const char *name : { "c.txt", "B.txt", "a.txt", "_x" }) {
		write_bytes(name, "");
	}
	write_hidden(".hidden");
	for (const char *name : { "sub", "Sub2", "dir.d" }) {
		std::filesystem::create_directory(native(name));
	}
	Ref<DirAccess> da = open_dir(dir);
	EXPECT_EQ(strings(da->get_files()), (std::vector<std::string>{ "B.txt", "_x", "a.txt", "c.txt" }));
	EXPECT_EQ(strings(da->get_directories()), (std::vector<std::string>{ "Sub2", "dir.d", "sub" }));
	EXPECT_EQ(strings(DirAccess::get_files_at(dir)), strings(da->get_files()));
	EXPECT_EQ(strings(DirAccess::get_directories_at(dir)), strings(da->get_directories()));

	da->set_include_hidden(true);
	EXPECT_EQ(strings(da->get_files()), (std::vector<std::string>{ ".hidden", "B.txt", "_x", "a.txt", "c.txt" }));
	da->set_include_navigational(true);
	EXPECT_EQ(strings(da->get_directories()), (std::vector<std::string>{ ".", "..", "Sub2", "dir.d", "sub" }));

	// The raw listing describes each entry it returns.
	std::vector<std::string> raw;
	ASSERT_EQ(da->list_dir_begin(), OK);
	for (String n = da->next_entry(); !n.is_empty(); n = da->next_entry()) {
		raw.push_back(text(n) + (da->current_is_dir() ? "/" : "") + (da->current_entry_is_hidden() ? "*" : ""));
	}
	da->list_dir_end();
	std::sort(raw.begin(), raw.end());
	EXPECT_EQ(raw, (std::vector<std::string>{ "../", "./", ".hidden*", "B.txt", "Sub2/", "_x", "a.txt", "c.txt", "dir.d/", "sub/" }));
	EXPECT_EQ(text(da->next_entry()), "");

	Ref<DirAccess> empty = open_dir(path("sub"));
	EXPECT_TRUE(empty->get_files().is_empty());
	EXPECT_TRUE(empty->get_directories().is_empty());

	EXPECT_TRUE(DirAccess::get_files_at(path("missing")).is_empty());
	EXPECT_TRUE(has_report(take_errors(), "E:get_files_at|Couldn't open directory at path \"" + text(path("missing")) + "\"."));
	EXPECT_TRUE(DirAccess::get_directories_at(path("missing")).is_empty());
	EXPECT_TRUE(has_report(take_errors(), "E:get_directories_at|Couldn't open directory at path \"" + text(path("missing")) + "\"."));
}

TEST_F(DirAccessTest, MakeDirAndRecursiveCreation) {
	Ref<DirAccess> da = open_dir(dir);
	EXPECT_EQ(da->make_dir("one"), OK);
	EXPECT_EQ(da->make_dir("one"), ERR_ALREADY_EXISTS);
	EXPECT_TRUE(da->dir_exists("one"));
	EXPECT_FALSE(da->file_exists("one"));

	EXPECT_EQ(da->make_dir_recursive(""), OK);
	EXPECT_EQ(da->make_dir_recursive("rel/a/b"), OK);
	EXPECT_TRUE(native_exists("rel/a/b"));
	// Backslashes separate too, and an existing tree is fine.
	const String backslashed = dir.replace_char(U'/', U'\\') + "\\abs\\x\\y";
	EXPECT_EQ(da->make_dir_recursive(backslashed), OK);
	EXPECT_TRUE(native_exists("abs/x/y"));
	EXPECT_EQ(DirAccess::make_dir_recursive_absolute(path("abs/x/y")), OK);
	EXPECT_EQ(DirAccess::make_dir_absolute(path("abs/z")), OK);
	EXPECT_TRUE(DirAccess::dir_exists_absolute(path("abs/z")));
	EXPECT_TRUE(take_errors().empty());

	// A share path needs its server and share name.
	EXPECT_EQ(da->make_dir_recursive("//server"), ERR_INVALID_PARAMETER);
	EXPECT_EQ(take_errors(), std::vector<std::string>{ "E:make_dir_recursive|Condition \"pos < 0\" is true. Returning: ERR_INVALID_PARAMETER" });

	// A level that cannot be made stops the walk with the path so far.
	write_bytes("file", "");
	EXPECT_NE(da->make_dir_recursive(path("file/below")), OK);
	EXPECT_TRUE(has_report(take_errors(), "Could not create directory: '" + text(path("file/below")) + "'."));
}

TEST_F(DirAccessTest, RenameAndRemove) {
	Ref<DirAccess> da = open_dir(dir);
	write_bytes("a.txt", "a");
	write_bytes("b.txt", "b");
	EXPECT_EQ(da->rename("a.txt", "c.txt"), OK);
	EXPECT_FALSE(da->file_exists("a.txt"));
	EXPECT_EQ(read_bytes("c.txt"), "a");
	// Onto an existing file: it is replaced.
	EXPECT_EQ(da->rename(path("c.txt"), path("b.txt")), OK);
	EXPECT_EQ(read_bytes("b.txt"), "a");
	EXPECT_EQ(da->rename("missing", "x"), FAILED);
	EXPECT_EQ(DirAccess::rename_absolute(path("b.txt"), path("d.txt")), OK);

	std::filesystem::create_directory(native("d"));
	write_bytes("d/f", "");
	EXPECT_EQ(da->remove("d"), FAILED);
	EXPECT_EQ(da->remove("d/f"), OK);
	EXPECT_EQ(da->remove("d"), OK);
	EXPECT_EQ(DirAccess::remove_absolute(path("d.txt")), OK);
	EXPECT_EQ(da->remove("missing"), FAILED);
	EXPECT_TRUE(std::filesystem::is_empty(root));
}

TEST_F(DirAccessTest, CopyFiles) {
	Ref<DirAccess> da = open_dir(dir);
	std::string big(200000, '\0');
	for (size_t i = 0; i < big.size(); i++) {
		big[i] = char(i * 13);
	}
	write_bytes("big.bin", big);
	write_bytes("empty.bin", "");
	EXPECT_EQ(da->copy(path("big.bin"), path("big2.bin")), OK);
	EXPECT_EQ(read_bytes("big2.bin"), big);
	EXPECT_EQ(da->copy(path("empty.bin"), path("empty2.bin")), OK);
	EXPECT_TRUE(native_exists("empty2.bin"));
	EXPECT_EQ(read_bytes("empty2.bin"), "");
	EXPECT_EQ(DirAccess::copy_absolute(path("big.bin"), path("big3.bin")), OK);
	EXPECT_EQ(read_bytes("big3.bin"), big);
	EXPECT_TRUE(take_errors().empty());

	// The same path is refused before either file is opened.
	EXPECT_EQ(da->copy(path("big.bin"), path("big.bin")), ERR_INVALID_PARAMETER);
	EXPECT_TRUE(has_report(take_errors(), "Source and destination path are equal."));
	EXPECT_EQ(read_bytes("big.bin"), big);

	EXPECT_EQ(da->copy(path("missing"), path("x")), ERR_FILE_NOT_FOUND);
	EXPECT_TRUE(has_report(take_errors(), "Failed to open '" + text(path("missing")) + "'."));
	EXPECT_FALSE(native_exists("x"));
	EXPECT_EQ(da->copy(path("big.bin"), path("no/such/dir")), ERR_FILE_NOT_FOUND);
	EXPECT_TRUE(has_report(take_errors(), "Failed to open '" + text(path("no/such/dir")) + "'."));
}

TEST_F(DirAccessTest, CopyDirectoryTrees) {
	std::filesystem::create_directories(native("src/a/b"));
	std::filesystem::create_directories(native("src/empty"));
	write_bytes("src/top.txt", "top");
	write_bytes("src/a/mid.txt", "mid");
	write_bytes("src/a/b/low.txt", "low");
	write_hidden("src/.hidden");

	Ref<DirAccess> da = open_dir(path("src/a"));
	EXPECT_EQ(da->copy_dir(path("src"), path("out/deep/copy")), OK);
	EXPECT_EQ(text(da->get_current_dir()), text(path("src/a")));
	EXPECT_EQ(read_bytes("out/deep/copy/top.txt"), "top");
	EXPECT_EQ(read_bytes("out/deep/copy/a/mid.txt"), "mid");
	EXPECT_EQ(read_bytes("out/deep/copy/a/b/low.txt"), "low");
	EXPECT_EQ(read_bytes("out/deep/copy/.hidden"), "h");
	EXPECT_TRUE(std::filesystem::is_directory(native("out/deep/copy/empty")));

	// Copying into an existing tree again is fine.
	EXPECT_EQ(da->copy_dir(path("src"), path("out/deep/copy/")), OK);
	EXPECT_TRUE(take_errors().empty());

	EXPECT_EQ(da->copy_dir(path("missing"), path("out2")), ERR_FILE_NOT_FOUND);
	EXPECT_TRUE(has_report(take_errors(), "Source directory doesn't exist."));
	EXPECT_FALSE(native_exists("out2"));
}

// Erasing empties the current directory, which stays, and the accessor.
TEST_F(DirAccessTest, EraseAllContents) {
	std::filesystem::create_directories(native("e/x/y"));
	write_bytes("e/x/y/f", "");
	write_bytes("e/x/g", "");
	write_bytes("e/h", "");
	write_hidden("e/.dot");
	Ref<DirAccess> da = open_dir(path("e"));
	EXPECT_EQ(da->erase_all_contents(), OK);
	EXPECT_TRUE(std::filesystem::is_empty(native("e")));
	EXPECT_EQ(text(da->get_current_dir()), text(path("e")));
}

TEST_F(DirAccessTest, TemporaryDirectories) {
	Error err = FAILED;
	Ref<DirAccess> da = DirAccess::create_temp("", false, err);
	ASSERT_TRUE(da.is_valid());
	EXPECT_EQ(err, OK);
	const String temp_path = da->get_current_dir();
	EXPECT_EQ(text(temp_path.get_base_dir()), text(dir));
	EXPECT_TRUE(is_stamped_name(text(temp_path.get_file()), "", "")) << text(temp_path);
	EXPECT_EQ(da->make_dir_recursive("in/side"), OK);
	write_bytes((text(temp_path.get_file()) + "/in/f").c_str(), "f");
	da.unref();
	EXPECT_FALSE(DirAccess::dir_exists_absolute(temp_path));

	da = DirAccess::create_temp("cache", true, err);
	ASSERT_TRUE(da.is_valid());
	const String kept = da->get_current_dir();
	EXPECT_TRUE(is_stamped_name(text(kept.get_file()), "cache-", "")) << text(kept);
	da.unref();
	EXPECT_TRUE(DirAccess::dir_exists_absolute(kept));
	EXPECT_TRUE(take_errors().empty());

	for (const char *prefix : { "a/b", "c:d", "..\\x" }) {
		err = OK;
		EXPECT_TRUE(DirAccess::create_temp(prefix, false, err).is_null());
		EXPECT_EQ(err, ERR_FILE_BAD_PATH);
		EXPECT_EQ(take_errors(), std::vector<std::string>{ std::string("E:create_temp|Error while creating temporary directory: \"") + prefix + "\" is not a valid prefix." });
	}
}

TEST_F(DirAccessTest, TemporaryDirectoriesNeverReuseAName) {
	os->clock_stopped = true;
	std::filesystem::create_directory(native("t-202405060708091234567"));
	std::filesystem::create_directory(native("t-2024050607080912345671"));
	Error err = FAILED;
	Ref<DirAccess> da = DirAccess::create_temp("t", false, err);
	ASSERT_TRUE(da.is_valid());
	EXPECT_EQ(text(da->get_current_dir().get_file()), "t-2024050607080912345672");
}

// Accessors of "user://" and "res://" stay inside their root and show their
// paths with its prefix.
TEST_F(DirAccessTest, RootedAccessors) {
	std::filesystem::create_directories(native("user/saves"));
	std::filesystem::create_directories(native("game/levels"));
	os->user_data_dir = path("user");
	TestProjectSettings *settings = memnew(TestProjectSettings);
	settings->set_resource_path(path("game"));

	Ref<DirAccess> user = DirAccess::create(DirAccess::ACCESS_USERDATA);
	ASSERT_TRUE(user.is_valid());
	EXPECT_EQ(text(user->get_current_dir()), "user://");
	EXPECT_EQ(user->change_dir("saves"), OK);
	EXPECT_EQ(text(user->get_current_dir()), "user://saves");
	EXPECT_EQ(user->change_dir("../.."), ERR_INVALID_PARAMETER);
	EXPECT_EQ(text(user->get_current_dir()), "user://saves");
	EXPECT_EQ(user->change_dir("user://"), OK);
	EXPECT_EQ(text(user->get_current_dir()), "user://");
	EXPECT_EQ(user->make_dir_recursive("user://a/b"), OK);
	EXPECT_TRUE(native_exists("user/a/b"));
	EXPECT_EQ(text(user->root_prefix()), "user://");
	EXPECT_EQ(text(user->root_directory()), text(path("user")));

	Ref<DirAccess> res = DirAccess::open("res://levels");
	ASSERT_TRUE(res.is_valid());
	EXPECT_EQ(res->current_access_type(), DirAccess::ACCESS_RESOURCES);
	EXPECT_EQ(text(res->get_current_dir()), "res://levels");
	write_bytes("game/levels/l1.txt", "level");
	EXPECT_EQ(strings(res->get_files()), std::vector<std::string>{ "l1.txt" });

	// The absolute copy maps both kinds of virtual path.
	EXPECT_EQ(DirAccess::copy_absolute("res://levels/l1.txt", "user://l1.txt"), OK);
	EXPECT_EQ(read_bytes("user/l1.txt"), "level");
	EXPECT_EQ(text(DirAccess::full_path_of(path("user/saves"), DirAccess::ACCESS_USERDATA)), "user://saves");

	memdelete(settings);
	EXPECT_TRUE(take_errors().empty());
}

TEST_F(DirAccessTest, DefaultAnswers) {
	Ref<DirAccess> da = open_dir(dir);
	EXPECT_EQ(text(da->root_prefix()), "");
	EXPECT_TRUE(da->can_read_dir(dir));
	EXPECT_TRUE(da->reserved_path_check(dir));
	EXPECT_FALSE(da->is_bundle(dir));
	EXPECT_FALSE(da->drive_list_flag());
	EXPECT_GT(da->get_space_left(), 0u);
	EXPECT_FALSE(da->is_equivalent(path("missing1"), path("missing2")));
	EXPECT_TRUE(da->is_equivalent(path("missing1"), path("missing1")));
	write_bytes("x", "");
	EXPECT_TRUE(da->is_equivalent(path("x"), dir + "/./x"));
	EXPECT_EQ(da->get_include_hidden(), false);
	EXPECT_EQ(da->get_include_navigational(), false);
}

// Links are removed by an erase, never entered; a tree copy copies them as
// links when asked to and follows them otherwise.
TEST_F(DirAccessTest, LinksInTrees) {
	std::filesystem::create_directories(native("target/deep"));
	write_bytes("target/deep/keep.txt", "keep");
	std::filesystem::create_directories(native("tree"));
	write_bytes("tree/f.txt", "f");
	Ref<DirAccess> da = open_dir(path("tree"));
	// Wine answers success without making the link.
	if (da->create_link(path("target"), path("tree/link")) != OK || !da->is_link("link")) {
		GTEST_SKIP() << "this system makes no symbolic links here";
	}
	EXPECT_FALSE(da->is_link("f.txt"));
	EXPECT_TRUE(da->dir_exists("link/deep"));
	EXPECT_EQ(text(da->read_link("link")).substr(1), text(path("target")).substr(1));

	EXPECT_EQ(da->copy_dir(path("tree"), path("with_links"), -1, true), OK);
	Ref<DirAccess> copy = open_dir(path("with_links"));
	EXPECT_TRUE(copy->is_link("link"));
	EXPECT_EQ(da->copy_dir(path("tree"), path("followed"), -1, false), OK);
	Ref<DirAccess> followed = open_dir(path("followed"));
	EXPECT_FALSE(followed->is_link("link"));
	EXPECT_EQ(read_bytes("followed/link/deep/keep.txt"), "keep");

	EXPECT_EQ(da->erase_all_contents(), OK);
	EXPECT_TRUE(std::filesystem::is_empty(native("tree")));
	EXPECT_EQ(read_bytes("target/deep/keep.txt"), "keep");
	EXPECT_TRUE(take_errors().empty());
}
