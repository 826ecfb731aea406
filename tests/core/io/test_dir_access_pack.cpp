#include "core/io/dir_access_pack.h"
#include "pack_test_support.h"

#include <set>

// The pack directory accessor over the registry's tree, and the project
// folder mounted as a pack.

namespace {

class DirAccessPackTest : public PackTest {
protected:
	void add(const char *p_path) {
		registry->add_path("p", String::from_utf8(p_path), 1, 1, nullptr, nullptr, false);
	}

	std::vector<std::pair<std::string, bool>> listing(DirAccessPack &p_da) {
		std::vector<std::pair<std::string, bool>> out;
		p_da.list_dir_begin();
		for (String name = p_da.next_entry(); !name.is_empty(); name = p_da.next_entry()) {
			out.emplace_back(text(name), p_da.current_is_dir());
		}
		p_da.list_dir_end();
		return out;
	}
};

} // namespace

TEST_F(DirAccessPackTest, ChangingDirectories) {
	add("res://a/b/c.txt");
	add("res://a/x.txt");
	Ref<DirAccessPack> da = memnew(DirAccessPack);
	EXPECT_EQ(text(da->get_current_dir()), "res://");

	struct Case {
		const char *to;
		Error result;
		const char *now;
	};
	const Case cases[] = {
		{ "res://a/b", OK, "res://a/b" },
		{ "..", OK, "res://a" },
		{ "b", OK, "res://a/b" },
		{ "/a", OK, "res://a" },
		{ "res://a/b/../b/./", OK, "res://a/b" },
		{ "missing", ERR_INVALID_PARAMETER, "res://a/b" },
		{ "c.txt", ERR_INVALID_PARAMETER, "res://a/b" },
		{ "res://a\\b", OK, "res://a/b" },
		{ "a\\b", ERR_INVALID_PARAMETER, "res://a/b" },
		{ "res://", OK, "res://" },
		// ".." alone at the root has nowhere to go; inside a longer path
		// it stays at the root.
		{ "..", ERR_INVALID_PARAMETER, "res://" },
		{ "a/../..", OK, "res://" },
		{ "a/../../a", OK, "res://a" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(da->change_dir(c.to), c.result) << c.to;
		EXPECT_EQ(text(da->get_current_dir()), c.now) << c.to;
	}
}

TEST_F(DirAccessPackTest, ListingsAndQueries) {
	add("res://d/s/deep.txt");
	add("res://d/x.png");
	add("res://d/y.png");
	add("res://top.txt");
	Ref<DirAccessPack> da = memnew(DirAccessPack);
	ASSERT_EQ(da->change_dir("d"), OK);
	const std::vector<std::pair<std::string, bool>> expected = { { "s", true }, { "x.png", false }, { "y.png", false } };
	EXPECT_EQ(listing(*da.ptr()), expected);
	EXPECT_FALSE(da->current_is_dir());

	EXPECT_TRUE(da->file_exists("x.png"));
	EXPECT_TRUE(da->file_exists("res://d/x.png"));
	EXPECT_TRUE(da->file_exists("res://top.txt"));
	EXPECT_FALSE(da->file_exists("top.txt"));
	EXPECT_FALSE(da->file_exists("s"));
	EXPECT_TRUE(da->dir_exists("s"));
	EXPECT_TRUE(da->dir_exists("/d/s"));
	EXPECT_FALSE(da->dir_exists("x.png"));

	// The filtered listing and the sorted lists of the base class.
	da->change_dir("res://");
	const PackedStringArray files = da->get_files();
	ASSERT_EQ(files.size(), 1);
	EXPECT_EQ(text(files[0]), "top.txt");
	EXPECT_EQ(da->get_directories().size(), 1);
}

TEST_F(DirAccessPackTest, ChangesAreRefused) {
	Ref<DirAccessPack> da = memnew(DirAccessPack);
	EXPECT_EQ(da->make_dir("n"), ERR_UNAVAILABLE);
	EXPECT_EQ(da->rename("a", "b"), ERR_UNAVAILABLE);
	EXPECT_EQ(da->remove("a"), ERR_UNAVAILABLE);
	EXPECT_EQ(da->create_link("a", "b"), FAILED);
	EXPECT_EQ(da->get_space_left(), 0u);
	EXPECT_EQ(text(da->get_filesystem_type()), "PCK");
	EXPECT_EQ(da->drive_count(), 0);
	EXPECT_FALSE(da->is_link("a"));
	EXPECT_EQ(text(da->read_link("a")), "a");
}

// The registry opens pack directories for the per-path queries.
TEST_F(DirAccessPackTest, RegistryDirectories) {
	add("res://d/e/f.txt");
	EXPECT_TRUE(registry->has_directory("res://d/e"));
	EXPECT_TRUE(registry->has_directory("d"));
	EXPECT_FALSE(registry->has_directory("res://d/e/f.txt"));
	Ref<DirAccess> da = registry->try_open_directory("res://d");
	ASSERT_TRUE(da.is_valid());
	EXPECT_EQ(text(da->get_current_dir()), "res://d");
	EXPECT_TRUE(registry->try_open_directory("res://nothing").is_null());
}

// The project folder as a pack: every file, hidden ones too, read from
// disk through the registry.
TEST_F(DirAccessPackTest, ProjectFolderMountsAsAPack) {
	TestProjectSettings *settings = memnew(TestProjectSettings);
	settings->set_resource_path(dir);
	std::filesystem::create_directories(native("sub/deeper"));
	write_bytes("a.txt", "top");
	write_bytes(".hidden", "h");
	write_bytes("sub/deeper/b.txt", "deep");
	registry->add_pack_source(memnew(PackedSourceDirectory));

	EXPECT_EQ(registry->add_pack("res://x", false, 0), ERR_FILE_UNRECOGNIZED);
	EXPECT_TRUE(take_errors().empty());
	EXPECT_EQ(registry->add_pack("res://", false, 4), ERR_FILE_UNRECOGNIZED);
	EXPECT_TRUE(has_report(take_errors(), "Note that loading files with a non-zero offset isn't supported with directories."));

	ASSERT_EQ(registry->add_pack("res://", false, 0), OK);
	std::set<std::string> paths;
	for (const String &p : registry->get_file_paths()) {
		paths.insert(text(p));
	}
	EXPECT_EQ(paths, (std::set<std::string>{ "a.txt", ".hidden", "sub/deeper/b.txt" }));
	EXPECT_EQ(read_through("res://sub/deeper/b.txt"), "deep");
	EXPECT_EQ(FileAccess::get_size("res://a.txt"), -1);
	PackEntry entry;
	ASSERT_TRUE(registry->get_path_entry("res://sub/deeper/b.txt", entry));
	EXPECT_EQ(text(entry.pack), "res://sub/deeper");

	// A file that went away after mounting fails to open.
	std::filesystem::remove(native("a.txt"));
	Error err = OK;
	EXPECT_EQ(read_through("res://a.txt", &err), "<null>");
	EXPECT_EQ(err, ERR_FILE_NOT_FOUND);

	memdelete(settings);
}
