#include "core/io/file_access_memory.h"
#include "core/io/pack_registry.h"
#include "core/io/resource_uid.h"
#include "file_test_support.h"

#include <thread>

// Creating, opening and path mapping of files, on the platform's file kind
// (the same cases run on both builds).

namespace {

// A file kind that records what it is opened with: it stands in for a
// platform file where only the routing matters.
class RecordingFileAccess : public FileAccessMemory {
public:
	static inline int last_flags = -1;
	static inline String last_path;
	uint8_t byte = 'x';

	Error open_internal(const String &p_path, int p_mode_flags) override {
		last_flags = p_mode_flags;
		last_path = p_path;
		return open_buffer(&byte, 1);
	}
};

} // namespace

class FileAccessTest : public FileTest {};

TEST_F(FileAccessTest, CreateRefusesUnknownAndUnregisteredTypes) {
	EXPECT_TRUE(FileAccess::create(FileAccess::AccessType(4)).is_null());
	EXPECT_TRUE(has_report(take_errors(), "Index p_access = 4 is out of bounds (ACCESS_MAX = 4)."));

	// Nothing here registers a pipe kind: "pipe://" paths reach that empty
	// entry.
	EXPECT_TRUE(FileAccess::create_for_path("pipe://name").is_null());
	EXPECT_TRUE(has_report(take_errors(), "Parameter \"create_func[p_access]\" is null."));
	EXPECT_EQ(FileAccess::get_create_func(FileAccess::ACCESS_PIPE), nullptr);
	EXPECT_NE(FileAccess::get_create_func(FileAccess::ACCESS_USERDATA), nullptr);

	Error err = OK;
	EXPECT_TRUE(FileAccess::open("pipe://name", FileAccess::READ, &err).is_null());
	EXPECT_NE(err, OK);
	EXPECT_FALSE(FileAccess::exists("pipe://name"));
}

TEST_F(FileAccessTest, PathPrefixChoosesTheAccessType) {
	struct Case {
		const char *path;
		FileAccess::AccessType type;
	};
	const Case cases[] = {
		{ "res://a.png", FileAccess::ACCESS_RESOURCES },
		{ "uid://abc", FileAccess::ACCESS_RESOURCES },
		{ "user://save.dat", FileAccess::ACCESS_USERDATA },
		{ "/tmp/x", FileAccess::ACCESS_FILESYSTEM },
		{ "C:/x", FileAccess::ACCESS_FILESYSTEM },
		// Prefixes are case-sensitive and only count at the start.
		{ "RES://a.png", FileAccess::ACCESS_FILESYSTEM },
		{ "x/res://a", FileAccess::ACCESS_FILESYSTEM },
	};
	for (const Case &c : cases) {
		Ref<FileAccess> f = FileAccess::create_for_path(c.path);
		ASSERT_TRUE(f.is_valid()) << c.path;
		EXPECT_EQ(f->get_access_type(), c.type) << c.path;
	}
}

// The pack-skipping bit never reaches the file kind, and the kind's result
// decides the outcome.
TEST_F(FileAccessTest, OpenPassesTheModeWithoutThePackBit) {
	FileAccess::make_default<RecordingFileAccess>(FileAccess::ACCESS_FILESYSTEM);
	const int modes[] = { FileAccess::READ, FileAccess::READ | FileAccess::SKIP_PACK, FileAccess::WRITE, FileAccess::WRITE_READ | FileAccess::SKIP_PACK };
	for (int mode : modes) {
		Error err = FAILED;
		Ref<FileAccess> f = FileAccess::open("/some/file", mode, &err);
		EXPECT_TRUE(f.is_valid());
		EXPECT_EQ(err, OK);
		EXPECT_EQ(RecordingFileAccess::last_flags, mode & ~FileAccess::SKIP_PACK);
		EXPECT_EQ(text(RecordingFileAccess::last_path), "/some/file");
	}
	FileAccess::make_default<PlatformFileAccess>(FileAccess::ACCESS_FILESYSTEM);
}

// With a pack registry in use that holds nothing, every open and existence
// test falls through to the platform files.
TEST_F(FileAccessTest, EmptyPackRegistryFallsThroughToDisk) {
	write_bytes("a.txt", "disk");
	PackRegistry packs;
	const int modes[] = { FileAccess::READ, FileAccess::READ | FileAccess::SKIP_PACK, FileAccess::READ_WRITE };
	for (int mode : modes) {
		Ref<FileAccess> f = FileAccess::open(path("a.txt"), mode);
		ASSERT_TRUE(f.is_valid()) << mode;
		EXPECT_EQ(text(f->get_as_text()), "disk");
	}
	EXPECT_TRUE(FileAccess::exists(path("a.txt")));
	EXPECT_FALSE(FileAccess::exists(path("b.txt")));
	EXPECT_TRUE(take_errors().empty());
}

TEST_F(FileAccessTest, OpenResults) {
	write_bytes("a.txt", "abc");
	std::filesystem::create_directory(native("sub"));
	struct Case {
		const char *name;
		int mode;
		Error expected;
	};
	const Case cases[] = {
		{ "a.txt", FileAccess::READ, OK },
		{ "missing.txt", FileAccess::READ, ERR_FILE_NOT_FOUND },
		{ "missing.txt", FileAccess::READ_WRITE, ERR_FILE_NOT_FOUND },
		{ "new/x.txt", FileAccess::WRITE, ERR_FILE_NOT_FOUND },
		{ "sub", FileAccess::READ, ERR_FILE_CANT_OPEN },
		{ "sub", FileAccess::WRITE, ERR_FILE_CANT_OPEN },
		{ "a.txt", 4, ERR_INVALID_PARAMETER },
		{ "a.txt", 5, ERR_INVALID_PARAMETER },
	};
	for (const Case &c : cases) {
		Error err = FAILED;
		Ref<FileAccess> f = FileAccess::open(path(c.name), c.mode, &err);
		EXPECT_EQ(err, c.expected) << c.name << " " << c.mode;
		EXPECT_EQ(f.is_valid(), c.expected == OK) << c.name << " " << c.mode;
	}
	// A refused open leaves the file as it was.
	EXPECT_EQ(read_bytes("a.txt"), "abc");
}

// What each mode does to the file on disk.
TEST_F(FileAccessTest, ModesCreateKeepOrEmptyTheFile) {
	struct Case {
		int mode;
		bool existing;
		const char *store;
		const char *expected;
	};
	const Case cases[] = {
		{ FileAccess::WRITE, true, "xy", "xy" },
		{ FileAccess::WRITE, false, "xy", "xy" },
		{ FileAccess::READ_WRITE, true, "xy", "xyllo" },
		{ FileAccess::WRITE_READ, true, "xy", "xy" },
		{ FileAccess::WRITE_READ, false, "xy", "xy" },
	};
	for (const Case &c : cases) {
		std::filesystem::remove(native("m.txt"));
		if (c.existing) {
			write_bytes("m.txt", "hello");
		}
		Ref<FileAccess> f = FileAccess::open(path("m.txt"), c.mode);
		ASSERT_TRUE(f.is_valid()) << c.mode;
		EXPECT_TRUE(f->store_string(c.store));
		f->close();
		EXPECT_FALSE(f->is_open());
		EXPECT_EQ(read_bytes("m.txt"), c.expected) << c.mode;
	}
}

// Update streams switch between reading and writing by themselves.
TEST_F(FileAccessTest, UpdateStreamsMixReadsAndWrites) {
	write_bytes("u.txt", "abcdef");
	{
		// Reading to the end and then writing appends.
		Ref<FileAccess> f = FileAccess::open(path("u.txt"), FileAccess::READ_WRITE);
		EXPECT_EQ(bytes_of(f->get_buffer(100)), "abcdef");
		EXPECT_TRUE(f->store_string("gh"));
		f->seek(0);
		EXPECT_EQ(bytes_of(f->get_buffer(100)), "abcdefgh");
	}
	{
		// A partial read, then a write at that position, then a read again.
		Ref<FileAccess> f = FileAccess::open(path("u.txt"), FileAccess::READ_WRITE);
		EXPECT_EQ(f->get_8(), 'a');
		EXPECT_EQ(f->get_8(), 'b');
		EXPECT_TRUE(f->store_string("XY"));
		EXPECT_EQ(f->get_8(), 'e');
		EXPECT_EQ(f->get_position(), 5u);
	}
	EXPECT_EQ(read_bytes("u.txt"), "abXYefgh");
}

TEST_F(FileAccessTest, PositionsLengthAndEndOfFile) {
	write_bytes("p.bin", std::string(10, 'z'));
	Ref<FileAccess> f = FileAccess::open(path("p.bin"), FileAccess::READ);
	f->seek(4);
	EXPECT_EQ(f->get_length(), 10u);
	EXPECT_EQ(f->get_position(), 4u);
	f->seek_end(-3);
	EXPECT_EQ(f->get_position(), 7u);
	EXPECT_FALSE(f->eof_reached());
	EXPECT_EQ(f->get_error(), OK);

	uint8_t buf[8];
	EXPECT_EQ(f->get_buffer(buf, 8), 3);
	EXPECT_TRUE(f->eof_reached());
	EXPECT_EQ(f->get_error(), ERR_FILE_EOF);
	// A seek keeps the status of the last read; the next read sets it anew.
	f->seek(0);
	EXPECT_EQ(f->get_error(), ERR_FILE_EOF);
	EXPECT_FALSE(f->eof_reached());
	EXPECT_EQ(f->get_8(), 'z');
	EXPECT_EQ(f->get_error(), OK);

	// Null buffers are bad calls unless nothing is asked for.
	EXPECT_EQ(f->get_buffer(nullptr, 0), 0);
	EXPECT_EQ(f->get_buffer(nullptr, 1), -1);
	EXPECT_TRUE(has_report(take_errors(), "Condition \"!p_dst && p_length > 0\" is true. Returning: -1"));
}

TEST_F(FileAccessTest, ClosedFileRefusesWork) {
	Ref<FileAccess> f = FileAccess::create(FileAccess::ACCESS_FILESYSTEM);
	EXPECT_FALSE(f->is_open());
	uint8_t byte = 0;
	EXPECT_EQ(f->get_buffer(&byte, 1), -1);
	EXPECT_FALSE(f->store_buffer(&byte, 1));
	EXPECT_EQ(f->get_position(), 0u);
	EXPECT_EQ(f->get_length(), 0u);
	EXPECT_EQ(f->resize(4), FAILED);
	f->seek(1);
	f->flush();
	const std::vector<std::string> errors = take_errors();
	EXPECT_TRUE(has_report(errors, "File must be opened before use."));
	EXPECT_TRUE(has_report(errors, "Parameter \"f\" is null."));
}

TEST_F(FileAccessTest, ResizeTruncatesAndExtends) {
	write_bytes("r.bin", "abcdef");
	Ref<FileAccess> f = FileAccess::open(path("r.bin"), FileAccess::READ_WRITE);
	EXPECT_EQ(f->resize(3), OK);
	EXPECT_EQ(f->get_length(), 3u);
	EXPECT_EQ(f->resize(5), OK);
	f->close();
	EXPECT_EQ(read_bytes("r.bin"), std::string("abc\0\0", 5));
}

TEST_F(FileAccessTest, ExistsIsTrueForFilesOnly) {
	write_bytes("a.txt", "");
	std::filesystem::create_directory(native("d"));
	EXPECT_TRUE(FileAccess::exists(path("a.txt")));
	EXPECT_FALSE(FileAccess::exists(path("d")));
	EXPECT_FALSE(FileAccess::exists(path("missing")));
}

TEST_F(FileAccessTest, FixPathMapsVirtualPaths) {
	struct Case {
		FileAccess::AccessType type;
		bool settings;
		const char *resource_path;
		const char *user_dir;
		const char *path;
		const char *expected;
	};
	const Case cases[] = {
		{ FileAccess::ACCESS_RESOURCES, true, "C:/game", "", "res://x\\y.png", "C:/game/x/y.png" },
		{ FileAccess::ACCESS_RESOURCES, true, "", "", "res://x\\y.png", "x/y.png" },
		// Without project settings resource paths stay as they are.
		{ FileAccess::ACCESS_RESOURCES, false, "", "", "res://x\\y.png", "res://x/y.png" },
		// Unknown identifiers map to nothing.
		{ FileAccess::ACCESS_RESOURCES, true, "C:/game", "", "uid://abc", "" },
		{ FileAccess::ACCESS_USERDATA, true, "", "", "user://save.dat", "save.dat" },
		{ FileAccess::ACCESS_USERDATA, false, "", "D:/data", "user://save.dat", "D:/data/save.dat" },
		// Only the prefix of the file's own access type is mapped.
		{ FileAccess::ACCESS_USERDATA, true, "C:/game", "D:/data", "res://a", "res://a" },
		{ FileAccess::ACCESS_FILESYSTEM, true, "C:/game", "D:/data", "res://a\\b", "res://a/b" },
	};
	FileAccess::make_default<FileAccessMemory>(FileAccess::ACCESS_RESOURCES);
	FileAccess::make_default<FileAccessMemory>(FileAccess::ACCESS_USERDATA);
	FileAccess::make_default<FileAccessMemory>(FileAccess::ACCESS_FILESYSTEM);
	ResourceUID uids;
	for (const Case &c : cases) {
		TestProjectSettings *settings = c.settings ? memnew(TestProjectSettings) : nullptr;
		if (settings) {
			settings->set_resource_path(c.resource_path);
		}
		os->user_data_dir = c.user_dir;
		Ref<FileAccess> f = FileAccess::create(c.type);
		EXPECT_EQ(text(f->fix_path(c.path)), c.expected) << c.path;
		if (settings) {
			memdelete(settings);
		}
	}
	register_platform_file_kinds();
}

// The compressed and encrypted openers refuse bad arguments before touching
// the file, and the refusal is the calling thread's.
TEST_F(FileAccessTest, CompressedAndEncryptedOpenersRefuse) {
	write_bytes("c.bin", "content");
	EXPECT_TRUE(FileAccess::open_compressed(path("c.bin"), FileAccess::READ_WRITE).is_null());
	EXPECT_EQ(FileAccess::get_open_error(), ERR_UNAVAILABLE);

	Vector<uint8_t> key;
	key.resize(31);
	EXPECT_TRUE(FileAccess::open_encrypted(path("c.bin"), FileAccess::WRITE, key).is_null());
	EXPECT_EQ(FileAccess::get_open_error(), ERR_INVALID_PARAMETER);
	EXPECT_EQ(read_bytes("c.bin"), "content");

	Error other_thread = FAILED;
	std::thread t([&]() { other_thread = FileAccess::get_open_error(); });
	t.join();
	EXPECT_EQ(other_thread, OK);
}

// With the switch on, a write goes to <target><ticks>.tmp beside the target,
// which is created or replaced only when the file is closed.
TEST_F(FileAccessTest, SaveAndSwapReplacesTheTargetAtClose) {
	FileAccess::set_save_and_swap(true);
	for (bool existing : { false, true }) {
		std::filesystem::remove(native("s.txt"));
		if (existing) {
			write_bytes("s.txt", "old");
		}
		Ref<FileAccess> f = FileAccess::open(path("s.txt"), FileAccess::WRITE);
		ASSERT_TRUE(f.is_valid());
		EXPECT_TRUE(f->store_string("new"));
		f->flush();

		const String temp_path = f->get_path_absolute();
		EXPECT_TRUE(temp_path.begins_with(path("s.txt")));
		EXPECT_TRUE(temp_path.ends_with(".tmp"));
		EXPECT_TRUE(temp_path.trim_prefix(path("s.txt")).trim_suffix(".tmp").is_valid_int());
		EXPECT_EQ(text(f->get_path()), text(path("s.txt")));
		EXPECT_EQ(native_exists("s.txt"), existing);
		if (existing) {
			EXPECT_EQ(read_bytes("s.txt"), "old");
		}

		f->close();
		EXPECT_EQ(read_bytes("s.txt"), "new");
		EXPECT_FALSE(FileAccess::exists(temp_path));
	}
	// Reads and read-write opens do not swap.
	Ref<FileAccess> f = FileAccess::open(path("s.txt"), FileAccess::READ_WRITE);
	EXPECT_EQ(text(f->get_path_absolute()), text(path("s.txt")));
	FileAccess::set_save_and_swap(false);
}

// The same file object can be opened again on another path.
TEST_F(FileAccessTest, ReopenClosesAndOpensAgain) {
	write_bytes("a.txt", "a");
	write_bytes("b.txt", "b");
	Ref<FileAccess> f = FileAccess::open(path("a.txt"), FileAccess::READ);
	EXPECT_EQ(f->reopen(path("b.txt"), FileAccess::READ), OK);
	EXPECT_EQ(f->get_8(), 'b');
	EXPECT_EQ(text(f->get_path()), text(path("b.txt")));
}

// Relative paths name files under the process's current directory, and the
// absolute path comes back simplified.
TEST_F(FileAccessTest, PathsAndAbsolutePaths) {
	write_bytes("a.txt", "");
	Ref<FileAccess> f = FileAccess::open(dir + "/./x/../a.txt", FileAccess::READ);
	ASSERT_TRUE(f.is_valid());
	EXPECT_EQ(text(f->get_path()), text(dir + "/./x/../a.txt"));
	EXPECT_EQ(text(f->get_path_absolute()), text(path("a.txt")));

	const std::filesystem::path cwd = std::filesystem::current_path();
	std::filesystem::current_path(root);
	Ref<FileAccess> relative = FileAccess::open("a.txt", FileAccess::READ);
	std::filesystem::current_path(cwd);
	ASSERT_TRUE(relative.is_valid());
	EXPECT_EQ(text(relative->get_path_absolute()), text(path("a.txt")));
}
