#include "core/string/ustring.h"

#include <gtest/gtest.h>

#include <string>

// Paths are written here as C literals: "\\" is one backslash.

namespace {

std::string text(const String &p_string) {
	return std::string(p_string.utf8().get_data());
}

struct Case {
	const char *input;
	const char *expected;
};

} // namespace

TEST(StringPath, Predicates) {
	struct PredicateCase {
		const char *path;
		bool absolute;
		bool network_share;
		bool resource_file;
	};
	const PredicateCase cases[] = {
		{ "/usr/lib", true, false, false },
		{ "\\windows", true, false, false },
		{ "C:/x", true, false, false },
		{ "C:\\x", true, false, false },
		{ "res://a.png", true, false, true },
		{ "res://a.tscn::1", true, false, false },
		{ "user://save", true, false, false },
		{ "res:/a", true, false, false }, // ":/" anywhere makes it absolute.
		{ "//server/share", true, true, false },
		{ "\\\\server\\share", true, true, false },
		{ "a/b", false, false, false },
		{ ":", false, false, false },
		{ "", false, false, false },
		{ "/", true, false, false },
	};
	for (const PredicateCase &c : cases) {
		const String path = c.path;
		EXPECT_EQ(path.is_absolute_path(), c.absolute) << c.path;
		EXPECT_EQ(path.is_relative_path(), !c.absolute) << c.path;
		EXPECT_EQ(path.is_network_share_path(), c.network_share) << c.path;
		EXPECT_EQ(path.is_resource_file(), c.resource_file) << c.path;
	}
}

TEST(StringPath, GetBaseDir) {
	const Case cases[] = {
		{ "res://a/b.png", "res://a" },
		{ "res://file", "res://" },
		{ "/a", "/" },
		{ "/a/b/c", "/a/b" },
		{ "C:\\x\\y", "C:\\x" },
		{ "C:/x", "C:/" },
		{ "//server/share/dir/f", "//server/share/dir" },
		{ "//server/share/f", "//server/share/" }, // The share is part of the root.
		{ "\\\\server\\share\\dir\\f", "\\\\server\\share\\dir" },
		{ "file.txt", "" },
		{ "a/b\\c", "a/b" }, // The later of both separators.
		{ "", "" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(text(String(c.input).get_base_dir()), c.expected) << c.input;
	}
}

TEST(StringPath, FileBasenameExtension) {
	struct FileCase {
		const char *path;
		const char *file;
		const char *basename;
		const char *extension;
	};
	const FileCase cases[] = {
		{ "a/b\\c.txt", "c.txt", "a/b\\c", "txt" },
		{ "a.b/c", "c", "a.b/c", "" },
		{ ".cfg", ".cfg", "", "cfg" },
		{ "x.tar.gz", "x.tar.gz", "x.tar", "gz" },
		{ "res://icon.png", "icon.png", "res://icon", "png" },
		{ "dir/", "", "dir/", "" },
		{ "noext", "noext", "noext", "" },
		{ "trailing.", "trailing.", "trailing", "" },
	};
	for (const FileCase &c : cases) {
		const String path = c.path;
		EXPECT_EQ(text(path.get_file()), c.file) << c.path;
		EXPECT_EQ(text(path.get_basename()), c.basename) << c.path;
		EXPECT_EQ(text(path.get_extension()), c.extension) << c.path;
	}
}

TEST(StringPath, PathJoin) {
	struct JoinCase {
		const char *base;
		const char *file;
		const char *expected;
	};
	const JoinCase cases[] = {
		{ "res://a", "b.png", "res://a/b.png" },
		{ "res://", "b.png", "res://b.png" },
		{ "a/", "/b", "a//b" }, // Nothing is removed.
		{ "a", "/b", "a/b" },
		{ "", "b", "b" },
		{ "a\\", "b", "a\\/b" }, // Only "/" counts here.
		{ "a", "", "a/" },
	};
	for (const JoinCase &c : cases) {
		EXPECT_EQ(text(String(c.base).path_join(c.file)), c.expected) << c.base << " + " << c.file;
	}
}

TEST(StringPath, SimplifyPath) {
	const Case cases[] = {
		{ "res://a/./b/../c", "res://a/c" },
		{ "/../a", "/a" },
		{ "../a", "../a" },
		{ "a/../../b", "../b" },
		{ "res://../a", "res://../a" },
		{ "user://../a", "user://a" },
		{ "C:/x/../y", "C:/y" },
		{ "a\\\\b//", "a/b" },
		{ "web://h//x/../y", "web://h/y" },
		{ "//server/share/../x", "//server/x" },
		{ "\\\\server\\share\\.\\x", "\\\\server/share/x" },
		{ "/a/b/", "/a/b" }, // No trailing separator.
		{ "./a", "a" },
		{ ".", "" },
		{ "../../a", "../../a" },
		{ "a/b/../../..", ".." },
		{ "C:\\x\\..\\y", "C:/y" }, // No "/": no drive root, but the same text.
		{ "x:y/C:/z", "x:y/C:/z" }, // ":/" after the first "/": no drive.
		{ "s+p://a/../b", "s+p:/b" }, // Not a letters-and-digits scheme.
		{ "", "" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(text(String(c.input).simplify_path()), c.expected) << c.input;
	}
}

TEST(StringPath, PathTo) {
	struct PathToCase {
		const char *from;
		const char *to;
		const char *expected;
	};
	const PathToCase cases[] = {
		{ "res://a/b", "res://a/c/d", "../c/d/" },
		{ "/x", "/x", "./" },
		{ "C:/a", "D:/b", "D:/b" },
		{ "C:/a/b", "C:/a", "../" },
		{ "C:\\a", "C:\\a\\b", "b/" },
		{ "user://saves", "user://saves/slot1", "slot1/" },
		{ "res://a", "user://a", "user://a" },
		{ "/x/", "/y/z/", "../y/z/" },
		// The root is no directory of its own.
		{ "res://", "res://a", "a/" },
		{ "res://a", "res://", "../" },
		{ "/", "/", "./" },
	};
	for (const PathToCase &c : cases) {
		EXPECT_EQ(text(String(c.from).path_to(c.to)), c.expected) << c.from << " -> " << c.to;
	}
}

TEST(StringPath, PathToFile) {
	struct PathToCase {
		const char *from;
		const char *to;
		const char *expected;
	};
	const PathToCase cases[] = {
		{ "res://a", "res://a/b/c.png", "b/c.png" },
		{ "res://a/b", "res://a/c.png", "../c.png" },
		{ "res://a", "res://a/c.png", "./c.png" },
		{ "C:/a", "D:/b/c.png", "D:/b/c.png" },
		{ "C:\\a", "C:\\b\\c.png", "../b/c.png" },
	};
	for (const PathToCase &c : cases) {
		EXPECT_EQ(text(String(c.from).path_to_file(c.to)), c.expected) << c.from << " -> " << c.to;
	}
}

TEST(StringPath, ParseUrl) {
	struct UrlCase {
		const char *url;
		Error error;
		const char *scheme;
		const char *host;
		int port;
		const char *path;
		const char *fragment;
	};
	const UrlCase cases[] = {
		{ "Web://usr@Srv:8080/p/q#f", OK, "web://", "srv", 8080, "/p/q", "f" },
		{ "web://[::1]:80/", OK, "web://", "::1", 80, "/", "" },
		{ "srv", OK, "", "srv", 0, "", "" },
		{ "svn+ssh://host/repo", OK, "svn+ssh://", "host", 0, "/repo", "" },
		{ "web://host#frag/not/path", OK, "web://", "host", 0, "", "frag/not/path" },
		{ "web://user:pw@host:65535", OK, "web://", "host", 65535, "", "" },
		{ "srv:0", ERR_INVALID_PARAMETER, "", "srv", 0, "", "" },
		{ "srv:65536", ERR_INVALID_PARAMETER, "", "srv", 65536, "", "" },
		{ "srv:x", ERR_INVALID_PARAMETER, "", "srv", 0, "", "" },
		{ "srv:", ERR_INVALID_PARAMETER, "", "srv", 0, "", "" },
		{ "a:b:c", ERR_INVALID_PARAMETER, "", "", 0, "", "" },
		{ "web:///path", ERR_INVALID_PARAMETER, "web://", "", 0, "/path", "" },
		{ "web://[::1", ERR_INVALID_PARAMETER, "web://", "", 0, "", "" },
		{ "web://@:80", ERR_INVALID_PARAMETER, "web://", "", 0, "", "" },
		// Not a scheme: the path starts at the first "/" and "we b:" has an
		// empty port.
		{ "we b://h", ERR_INVALID_PARAMETER, "", "we b", 0, "//h", "" },
	};
	for (const UrlCase &c : cases) {
		String scheme = "old";
		String host = "old";
		int port = -1;
		String path = "old";
		String fragment = "old";
		EXPECT_EQ(String(c.url).parse_url(scheme, host, port, path, fragment), c.error) << c.url;
		EXPECT_EQ(text(scheme), c.scheme) << c.url;
		EXPECT_EQ(text(host), c.host) << c.url;
		EXPECT_EQ(port, c.port) << c.url;
		EXPECT_EQ(text(path), c.path) << c.url;
		EXPECT_EQ(text(fragment), c.fragment) << c.url;
	}

	// A port too long for 64 bits is just out of range, without a message.
	String scheme, host, path, fragment;
	int port = 0;
	testing::internal::CaptureStderr();
	testing::internal::CaptureStdout();
	EXPECT_EQ(String("srv:99999999999999999999").parse_url(scheme, host, port, path, fragment), ERR_INVALID_PARAMETER);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	// An int-wrapping value is not mistaken for a valid port.
	EXPECT_EQ(String("srv:4294967376").parse_url(scheme, host, port, path, fragment), ERR_INVALID_PARAMETER);
}

// A file name may hold dots and inner spaces but no separator, drive colon,
// wildcard or other reserved character, and no blanks at its ends.
TEST(StringPath, ValidFilename) {
	struct ValidCase {
		const char *name;
		bool valid;
	};
	const ValidCase cases[] = {
		{ "a.txt", true },
		{ "save game..tmp", true },
		{ "..", true },
		{ "", false },
		{ " a", false },
		{ "a\t", false },
		{ "a/b", false },
		{ "a\\b", false },
		{ "c:x", false },
		{ "a?b", false },
		{ "a*b", false },
		{ "a\"b", false },
		{ "a|b", false },
		{ "50%", false },
		{ "<a>", false },
	};
	for (const ValidCase &c : cases) {
		EXPECT_EQ(String::from_utf8(c.name).is_valid_filename(), c.valid) << c.name;
	}
}
