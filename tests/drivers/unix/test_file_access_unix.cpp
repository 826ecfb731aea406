#include "core/io/file_test_support.h"

#include <sys/stat.h>

// What the host's file kind does with the system's own notions: Unix
// permissions, dot files as hidden files, read-only as the owner's write
// permission.

class FileAccessUnixTest : public FileTest {
protected:
	unsigned mode_of(const char *p_name) {
		struct stat st;
		EXPECT_EQ(stat(native(p_name).c_str(), &st), 0);
		return unsigned(st.st_mode & 07777);
	}
};

TEST_F(FileAccessUnixTest, UnixPermissions) {
	write_bytes("p.txt", "p");
	EXPECT_EQ(FileAccess::set_unix_permissions(path("p.txt"), 0640), OK);
	EXPECT_EQ(FileAccess::get_unix_permissions(path("p.txt")), 0640u);
	EXPECT_EQ(mode_of("p.txt"), 0640u);
	EXPECT_EQ(FileAccess::set_unix_permissions(path("missing"), 0640), FAILED);
	EXPECT_EQ(FileAccess::get_unix_permissions(path("missing")), 0u);

	// A copy applies the permissions it is given and leaves them alone
	// with -1.
	Ref<DirAccess> da = DirAccess::open(dir);
	EXPECT_EQ(da->copy(path("p.txt"), path("q.txt"), 0604), OK);
	EXPECT_EQ(mode_of("q.txt"), 0604u);
	write_bytes("empty.txt", "");
	EXPECT_EQ(da->copy(path("empty.txt"), path("empty2.txt"), 0600), OK);
	EXPECT_EQ(mode_of("empty2.txt"), 0600u);
}

TEST_F(FileAccessUnixTest, DotFilesAreHidden) {
	write_bytes(".dot", "");
	write_bytes("plain", "");
	EXPECT_TRUE(FileAccess::get_hidden_attribute(path(".dot")));
	EXPECT_FALSE(FileAccess::get_hidden_attribute(path("plain")));
	EXPECT_EQ(FileAccess::set_hidden_attribute(path("plain"), true), ERR_UNAVAILABLE);
}

TEST_F(FileAccessUnixTest, ReadOnlyIsTheWritePermission) {
	write_bytes("r.txt", "");
	ASSERT_EQ(FileAccess::set_unix_permissions(path("r.txt"), 0666), OK);
	EXPECT_EQ(FileAccess::set_read_only_attribute(path("r.txt"), true), OK);
	EXPECT_EQ(mode_of("r.txt"), 0444u);
	EXPECT_EQ(FileAccess::set_read_only_attribute(path("r.txt"), false), OK);
	EXPECT_EQ(mode_of("r.txt"), 0644u);
}
