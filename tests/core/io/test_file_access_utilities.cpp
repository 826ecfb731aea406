#include "core/crypto/crypto_core.h"
#include "core/io/file_access_memory.h"
#include "file_test_support.h"


// The static operations of files on a path: hashes, whole-file reads,
// temporary files and the per-path attributes.

namespace {

// A memory file kind that records the sizes its reads return.
class ChunkRecordingFile : public FileAccessMemory {
public:
	static inline std::vector<int64_t> reads;

	int64_t get_buffer(uint8_t *p_dst, uint64_t p_length) override {
		const int64_t read = FileAccessMemory::get_buffer(p_dst, p_length);
		reads.push_back(read);
		return read;
	}
};

std::string sha256_hex(const std::string &p_bytes) {
	uint8_t hash[32];
	CryptoCore::sha256_digest(reinterpret_cast<const uint8_t *>(p_bytes.data()), p_bytes.size(), hash);
	return text(String::hex_encode_buffer(hash, 32));
}

std::string md5_hex(const std::string &p_bytes) {
	uint8_t hash[16];
	CryptoCore::md5_digest(reinterpret_cast<const uint8_t *>(p_bytes.data()), p_bytes.size(), hash);
	return text(String::md5_hex(hash));
}

} // namespace

class FileUtilitiesTest : public FileTest {};

TEST_F(FileUtilitiesTest, HashesOfFiles) {
	std::string content(100000, '\0');
	for (size_t i = 0; i < content.size(); i++) {
		content[i] = char(i % 251);
	}
	write_bytes("big.bin", content);
	write_bytes("empty.bin", "");
	write_bytes("a.txt", "abc");
	write_bytes("b.txt", "defg");

	EXPECT_EQ(text(FileAccess::get_sha256(path("big.bin"))), sha256_hex(content));
	EXPECT_EQ(text(FileAccess::get_md5(path("big.bin"))), md5_hex(content));
	EXPECT_EQ(text(FileAccess::get_md5(path("empty.bin"))), "d41d8cd98f00b204e9800998ecf8427e");
	EXPECT_EQ(text(FileAccess::get_sha256(path("empty.bin"))), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");

	// Missing files give nothing, without a report of the hash's own.
	EXPECT_EQ(text(FileAccess::get_md5(path("missing"))), "");
	EXPECT_EQ(text(FileAccess::get_sha256(path("missing"))), "");
	EXPECT_TRUE(take_errors().empty());

	// One digest over several files, in order; a missing one is reported
	// and skipped.
	EXPECT_EQ(text(FileAccess::get_multiple_md5({ path("a.txt"), path("missing"), path("b.txt") })), md5_hex("abcdefg"));
	EXPECT_TRUE(has_report(take_errors(), "Condition \"f.is_null()\" is true. Continuing."));
	EXPECT_EQ(text(FileAccess::get_multiple_md5({})), "d41d8cd98f00b204e9800998ecf8427e");
}

// Files are hashed in reads of 32768 bytes until a short one.
TEST_F(FileUtilitiesTest, HashesReadInChunks) {
	FileAccessMemory::add_named_file("/mem/big.bin", vector_of(std::string(100000, 'x')));
	FileAccess::make_default<ChunkRecordingFile>(FileAccess::ACCESS_FILESYSTEM);
	ChunkRecordingFile::reads.clear();
	EXPECT_EQ(text(FileAccess::get_sha256("/mem/big.bin")), sha256_hex(std::string(100000, 'x')));
	FileAccess::make_default<PlatformFileAccess>(FileAccess::ACCESS_FILESYSTEM);
	FileAccessMemory::clear_named_files();
	EXPECT_EQ(ChunkRecordingFile::reads, (std::vector<int64_t>{ 32768, 32768, 32768, 1696 }));
}

TEST_F(FileUtilitiesTest, WholeFileReads) {
	write_bytes("t.txt", "\xEF\xBB\xBFh\xC3\xA9\r\nx");
	Error err = FAILED;
	EXPECT_EQ(bytes_of(FileAccess::get_file_as_bytes(path("t.txt"), &err)), "\xEF\xBB\xBFh\xC3\xA9\r\nx");
	EXPECT_EQ(err, OK);
	// The byte-order mark goes, carriage returns stay.
	EXPECT_EQ(text(FileAccess::get_file_as_string(path("t.txt"), &err)), "h\xC3\xA9\r\nx");
	EXPECT_EQ(err, OK);
	write_bytes("e.txt", "");
	EXPECT_TRUE(FileAccess::get_file_as_bytes(path("e.txt")).is_empty());
	EXPECT_EQ(text(FileAccess::get_file_as_string(path("e.txt"))), "");
	EXPECT_TRUE(take_errors().empty());

	// With an error pointer a missing file is silent; without one it is
	// reported.
	EXPECT_TRUE(FileAccess::get_file_as_bytes(path("missing"), &err).is_empty());
	EXPECT_EQ(err, ERR_FILE_NOT_FOUND);
	EXPECT_EQ(text(FileAccess::get_file_as_string(path("missing"), &err)), "");
	EXPECT_EQ(err, ERR_FILE_NOT_FOUND);
	EXPECT_TRUE(take_errors().empty());

	EXPECT_TRUE(FileAccess::get_file_as_bytes(path("missing")).is_empty());
	std::vector<std::string> conditions = take_conditions();
	ASSERT_EQ(conditions.size(), 1u);
	EXPECT_EQ(conditions[0], "Method/function failed. Returning: Vector<uint8_t>()");
	EXPECT_EQ(text(FileAccess::get_file_as_string(path("missing"))), "");
	EXPECT_TRUE(has_report(take_errors(), "Can't get file as string from path '" + text(path("missing")) + "'."));
}

TEST_F(FileUtilitiesTest, TemporaryFilesAreNamedAndReleased) {
	Error err = FAILED;
	Ref<FileAccess> f = FileAccess::create_temp(FileAccess::WRITE_READ, "save", ".tmp", false, &err);
	ASSERT_TRUE(f.is_valid());
	EXPECT_EQ(err, OK);
	const String temp_path = f->get_path_absolute();
	EXPECT_EQ(text(temp_path.get_base_dir()), text(dir));
	EXPECT_TRUE(is_stamped_name(text(temp_path.get_file()), "save-", ".tmp")) << text(temp_path);
	EXPECT_TRUE(f->store_string("scratch"));
	f->seek(0);
	EXPECT_EQ(text(f->get_line()), "scratch");
	f.unref();
	EXPECT_FALSE(FileAccess::exists(temp_path));

	f = FileAccess::create_temp(FileAccess::WRITE, "", "", true, &err);
	ASSERT_TRUE(f.is_valid());
	const String kept = f->get_path_absolute();
	EXPECT_TRUE(is_stamped_name(text(kept.get_file()), "", "")) << text(kept);
	f.unref();
	EXPECT_TRUE(FileAccess::exists(kept));
	EXPECT_TRUE(take_errors().empty());
}

// The prefix and extension become part of the name: anything that could
// lead it out of the temporary folder is refused.
TEST_F(FileUtilitiesTest, TemporaryFileNameChecks) {
	struct Case {
		const char *prefix;
		const char *extension;
		const char *message;
	};
	const Case cases[] = {
		{ "../x", "", "Error while creating temporary file: \"../x\" is not a valid prefix." },
		{ "a:b", "", "Error while creating temporary file: \"a:b\" is not a valid prefix." },
		{ "a\\b", "", "Error while creating temporary file: \"a\\b\" is not a valid prefix." },
		{ " a", "", "Error while creating temporary file: \" a\" is not a valid prefix." },
		{ "ok", "x/y", "Error while creating temporary file: \"x/y\" is not a valid extension." },
		{ "ok", ".:", "Error while creating temporary file: \".:\" is not a valid extension." },
	};
	for (const Case &c : cases) {
		Error err = OK;
		EXPECT_TRUE(FileAccess::create_temp(FileAccess::WRITE, c.prefix, c.extension, false, &err).is_null());
		EXPECT_EQ(err, ERR_FILE_BAD_PATH);
		const std::vector<std::string> errors = take_errors();
		ASSERT_EQ(errors.size(), 1u);
		EXPECT_EQ(errors[0], std::string("E:create_temp|") + c.message);
	}
	EXPECT_TRUE(std::filesystem::is_empty(root));
}

// A name that is taken (by a file or a directory) is never reused: the
// stamp is taken again with a counter.
TEST_F(FileUtilitiesTest, TemporaryFilesNeverReuseAName) {
	os->clock_stopped = true;
	write_bytes("t-202405060708091234567.log", "taken");
	std::filesystem::create_directory(native("t-2024050607080912345671.log"));
	Error err = FAILED;
	Ref<FileAccess> f = FileAccess::create_temp(FileAccess::WRITE, "t", "log", true, &err);
	ASSERT_TRUE(f.is_valid());
	EXPECT_EQ(text(f->get_path_absolute().get_file()), "t-2024050607080912345672.log");
	EXPECT_EQ(read_bytes("t-202405060708091234567.log"), "taken");
}

TEST_F(FileUtilitiesTest, TimesAndSizes) {
	write_bytes("s.bin", std::string(1234, 's'));
	std::filesystem::create_directory(native("d"));
	EXPECT_EQ(FileAccess::get_size(path("s.bin")), 1234);
	const uint64_t now = uint64_t(std::time(nullptr));
	const uint64_t modified = FileAccess::get_modified_time(path("s.bin"));
	EXPECT_GT(modified, now - 3600);
	EXPECT_LT(modified, now + 3600);
	EXPECT_GT(FileAccess::get_access_time(path("s.bin")), now - 3600 * 24 * 365);
	EXPECT_TRUE(take_errors().empty());

	EXPECT_EQ(FileAccess::get_size(path("missing")), -1);
	EXPECT_TRUE(has_report(take_errors(), "Failed to get size for: " + text(path("missing"))));
	EXPECT_EQ(FileAccess::get_size(path("d")), -1);
	EXPECT_TRUE(has_report(take_errors(), "Failed to get size for: " + text(path("d"))));
	EXPECT_EQ(FileAccess::get_modified_time(path("missing")), 0u);
	EXPECT_TRUE(take_errors().empty());
	EXPECT_EQ(FileAccess::get_access_time(path("missing")), 0u);
	EXPECT_TRUE(has_report(take_errors(), "Failed to get access time for: " + text(path("missing"))));
}

TEST_F(FileUtilitiesTest, ReadOnlyAttribute) {
	write_bytes("r.txt", "x");
	EXPECT_FALSE(FileAccess::get_read_only_attribute(path("r.txt")));
	EXPECT_EQ(FileAccess::set_read_only_attribute(path("r.txt"), true), OK);
	EXPECT_TRUE(FileAccess::get_read_only_attribute(path("r.txt")));
	EXPECT_EQ(FileAccess::set_read_only_attribute(path("r.txt"), false), OK);
	EXPECT_FALSE(FileAccess::get_read_only_attribute(path("r.txt")));

	EXPECT_FALSE(FileAccess::get_read_only_attribute(path("missing")));
	EXPECT_TRUE(has_report(take_errors(), "Failed to get attributes for: " + text(path("missing"))));
	EXPECT_EQ(FileAccess::set_read_only_attribute(path("missing"), true), FAILED);
	EXPECT_TRUE(has_report(take_errors(), "Failed to get attributes for: " + text(path("missing"))));
}

// A path whose access type has no file kind gets each query's fallback
// with a report naming the path.
TEST_F(FileUtilitiesTest, QueriesWithoutAFileKindFallBack) {
	const String p = "pipe://nothing";
	const std::string message = "Cannot create FileAccess for path 'pipe://nothing'.";
	struct Case {
		const char *fallback;
		bool matches;
	};
	const Case cases[] = {
		{ "0", FileAccess::get_modified_time(p) == 0 },
		{ "0", FileAccess::get_access_time(p) == 0 },
		{ "-1", FileAccess::get_size(p) == -1 },
		{ "0", FileAccess::get_unix_permissions(p) == 0 },
		{ "ERR_CANT_CREATE", FileAccess::set_unix_permissions(p, 0644) == ERR_CANT_CREATE },
		{ "false", !FileAccess::get_hidden_attribute(p) },
		{ "ERR_CANT_CREATE", FileAccess::set_hidden_attribute(p, true) == ERR_CANT_CREATE },
		{ "false", !FileAccess::get_read_only_attribute(p) },
		{ "ERR_CANT_CREATE", FileAccess::set_read_only_attribute(p, true) == ERR_CANT_CREATE },
		{ "PackedByteArray()", FileAccess::get_extended_attribute(p, "a").is_empty() },
		{ "String()", FileAccess::get_extended_attribute_string(p, "a").is_empty() },
		{ "ERR_CANT_CREATE", FileAccess::set_extended_attribute(p, "a", vector_of("v")) == ERR_CANT_CREATE },
		{ "ERR_CANT_CREATE", FileAccess::set_extended_attribute_string(p, "a", "v") == ERR_CANT_CREATE },
		{ "ERR_CANT_CREATE", FileAccess::remove_extended_attribute(p, "a") == ERR_CANT_CREATE },
		{ "PackedStringArray()", FileAccess::get_extended_attributes_list(p).is_empty() },
	};
	// Each query reports the missing factory and then its own fallback.
	std::vector<std::string> conditions;
	for (const std::string &c : reports->conditions) {
		if (c.rfind("Condition \"fa.is_null()\"", 0) == 0) {
			conditions.push_back(c);
		}
	}
	size_t messages = 0;
	for (const std::string &e : reports->errors) {
		messages += e.find(message) != std::string::npos;
	}
	ASSERT_EQ(conditions.size(), std::size(cases));
	EXPECT_EQ(messages, std::size(cases));
	for (size_t i = 0; i < std::size(cases); i++) {
		EXPECT_TRUE(cases[i].matches) << i;
		EXPECT_EQ(conditions[i], std::string("Condition \"fa.is_null()\" is true. Returning: ") + cases[i].fallback) << i;
	}
	take_errors();
}
