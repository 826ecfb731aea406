#include "core/io/file_test_support.h"
#include "core/io/resource_uid.h"

// Turning virtual paths into operating-system paths.

class ProjectSettingsTest : public FileTest {};

TEST_F(ProjectSettingsTest, GlobalizePath) {
	struct Case {
		const char *resource_path;
		const char *user_dir;
		const char *path;
		const char *expected;
	};
	const Case cases[] = {
		{ "/home/u/proj", "", "res://sub/a.png", "/home/u/proj/sub/a.png" },
		{ "", "", "res://sub/a.png", "sub/a.png" },
		{ "/p", "/data", "user://save.dat", "/data/save.dat" },
		{ "/p", "", "user://save.dat", "save.dat" },
		// Every occurrence of the prefix is mapped.
		{ "/p", "", "res://a/res://b", "/p/a//p/b" },
		{ "/p", "/data", "C:/x", "C:/x" },
		{ "/p", "/data", "x/res://y", "x/res://y" },
		// Identifiers that name nothing give an empty path.
		{ "/p", "", "uid://abc", "" },
	};
	ResourceUID uids;
	TestProjectSettings *settings = memnew(TestProjectSettings);
	EXPECT_EQ(ProjectSettings::get_singleton(), settings);
	for (const Case &c : cases) {
		settings->set_resource_path(c.resource_path);
		os->user_data_dir = c.user_dir;
		EXPECT_EQ(text(settings->globalize_path(c.path)), c.expected) << c.path;
	}
	EXPECT_EQ(text(settings->get_resource_path()), "/p");
	memdelete(settings);
	EXPECT_EQ(ProjectSettings::get_singleton(), nullptr);
}
