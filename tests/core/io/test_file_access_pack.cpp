#include "core/io/delta_encoding.h"
#include "core/io/file_access_pack.h"
#include "core/io/pck_packer.h"
#include "pack_test_support.h"

// The pack reader over hand-made packs of every accepted form: formats,
// engine versions, where a pack is found, entry flags, sparse packs,
// encrypted directories and files, damaged directories, and reading.

namespace {

struct HandEntry {
	std::string path;
	std::string data;
	uint32_t flags = 0;
	// Written as the path field when not empty (padding, marks).
	std::string raw_path;

	HandEntry(const std::string &p_path, const std::string &p_data, uint32_t p_flags = 0, const std::string &p_raw_path = std::string()) :
			path(p_path), data(p_data), flags(p_flags), raw_path(p_raw_path) {}
};

struct HandPack {
	uint32_t version = 4;
	uint32_t major = 4;
	uint32_t minor = 7;
	uint32_t patch = 0;
	uint32_t flags = PACK_REL_FILEBASE;
	// Bytes before the pack start.
	std::string prefix;
	std::vector<HandEntry> entries;
};

std::string entry_path_field(const HandEntry &p_entry) {
	return p_entry.raw_path.empty() ? p_entry.path : p_entry.raw_path;
}

// Format 2 keeps its directory right after the header, so its data follows
// the directory; formats 3 and 4 put the data first.
std::string hand_pack(const HandPack &p_pack) {
	ByteWriter w;
	w.raw(p_pack.prefix);
	const size_t start = w.size();
	w.raw("VLPC").u32(p_pack.version).u32(p_pack.major).u32(p_pack.minor).u32(p_pack.patch).u32(p_pack.flags);
	const size_t base_at = w.size();
	w.u64(0);
	size_t dir_offset_at = 0;
	if (p_pack.version != 2) {
		dir_offset_at = w.size();
		w.u64(0);
	}
	w.zeros(64);

	auto write_directory = [&]() {
		w.u32(uint32_t(p_pack.entries.size()));
		uint64_t offset = 0;
		for (const HandEntry &e : p_pack.entries) {
			const std::string field = entry_path_field(e);
			w.u32(uint32_t(field.size())).raw(field).u64(offset).u64(e.data.size()).zeros(16).u32(e.flags);
			offset += e.data.size();
		}
	};
	auto write_data = [&]() {
		const size_t data_start = w.size();
		const bool relative = p_pack.version != 2 || (p_pack.flags & PACK_REL_FILEBASE);
		w.put_u64(base_at, relative ? data_start - start : data_start);
		for (const HandEntry &e : p_pack.entries) {
			w.raw(e.data);
		}
	};

	if (p_pack.version == 2) {
		write_directory();
		write_data();
	} else {
		write_data();
		w.put_u64(dir_offset_at, w.size() - start);
		write_directory();
	}
	return w.bytes;
}

HandPack one_file_pack(const std::string &p_path = "a.txt", const std::string &p_data = "abc") {
	HandPack pack;
	pack.entries.push_back({ p_path, p_data });
	return pack;
}

class FileAccessPackTest : public PackTest {
protected:
	bool mount(const char *p_name, const std::string &p_bytes, uint64_t p_offset = 0, bool p_replace = false) {
		write_bytes(p_name, p_bytes);
		return registry->add_pack(path(p_name), p_replace, p_offset) == OK;
	}
};

} // namespace

TEST_F(FileAccessPackTest, FormatsTwoThreeAndFourMount) {
	struct Case {
		uint32_t version;
		uint32_t flags;
		size_t prefix;
	};
	const Case cases[] = {
		{ 2, PACK_REL_FILEBASE, 0 },
		// Format 2 at an offset: a relative base counts from the pack
		// start, an absolute one from the file's start.
		{ 2, PACK_REL_FILEBASE, 5 },
		{ 2, 0, 5 },
		{ 3, PACK_REL_FILEBASE, 0 },
		// Formats 3 and 4 count from the pack start whatever the flag says.
		{ 3, 0, 9 },
		{ 4, PACK_REL_FILEBASE, 0 },
		{ 4, 0, 12 },
	};
	for (const Case &c : cases) {
		registry->clear();
		HandPack pack;
		pack.version = c.version;
		pack.flags = c.flags;
		pack.prefix = std::string(c.prefix, 'x');
		pack.entries = { { "a.txt", "first" }, { "d/b.txt", "second file" } };
		ASSERT_TRUE(mount("p.pck", hand_pack(pack), c.prefix)) << c.version << " " << c.flags << " " << c.prefix;
		EXPECT_EQ(read_through("res://a.txt"), "first") << c.version;
		EXPECT_EQ(read_through("res://d/b.txt"), "second file") << c.version;
	}
	EXPECT_TRUE(take_errors().empty());
}

TEST_F(FileAccessPackTest, VersionsOfFormatAndEngine) {
	struct Case {
		uint32_t version, major, minor, patch;
		bool mounts;
		const char *message;
	};
	const Case cases[] = {
		{ 1, 4, 7, 0, false, "Pack version unsupported: 1." },
		{ 5, 4, 7, 0, false, "Pack version unsupported: 5." },
		{ 4, 4, 8, 0, false, "Pack created with a newer version of the engine: 4.8.0." },
		{ 4, 5, 0, 0, false, "Pack created with a newer version of the engine: 5.0.0." },
		{ 4, 4, 7, 99, true, nullptr },
		{ 4, 3, 9, 0, true, nullptr },
	};
	for (const Case &c : cases) {
		HandPack pack = one_file_pack();
		pack.version = c.version;
		pack.major = c.major;
		pack.minor = c.minor;
		pack.patch = c.patch;
		EXPECT_EQ(mount("p.pck", hand_pack(pack)), c.mounts) << c.version << " " << c.major << "." << c.minor;
		const std::vector<std::string> errors = take_errors();
		if (c.message) {
			EXPECT_TRUE(has_report(errors, c.message)) << c.message;
			EXPECT_FALSE(registry->has_path("res://a.txt"));
		} else {
			EXPECT_TRUE(errors.empty());
		}
	}
}

TEST_F(FileAccessPackTest, PacksInsideOtherFiles) {
	const std::string pack = hand_pack(one_file_pack("a.txt", "appended"));

	// Appended: the pack, its size, the magic again.
	ByteWriter appended;
	appended.raw("executable bytes").raw(pack).u64(pack.size()).raw("VLPC");
	EXPECT_TRUE(mount("game.exe", appended.bytes));
	EXPECT_EQ(read_through("res://a.txt"), "appended");

	// Not a pack: the last four bytes are no magic, or the size points to
	// another place. Refused without a message.
	const std::string not_packs[] = { "executable bytes", "", appended.bytes.substr(0, appended.size() - 1), "x" + appended.bytes.substr(0, appended.size() - 12) + std::string(8, '\x7f') + "VLPC" };
	for (const std::string &bytes : not_packs) {
		EXPECT_FALSE(mount("other.exe", bytes));
	}
	EXPECT_TRUE(take_errors().empty());

	// The executable's pack section: the magic within its first 8 bytes.
	registry->clear();
	ByteWriter section;
	section.raw(std::string(64, 'h')).raw("abc").raw(hand_pack(one_file_pack("s.txt", "in section")));
	os->embedded_pack_offset = 64;
	EXPECT_TRUE(mount("self.exe", section.bytes));
	EXPECT_EQ(read_through("res://s.txt"), "in section");
	os->embedded_pack_offset = 0;

	// A given offset must hold the magic.
	EXPECT_FALSE(mount("game.exe", appended.bytes, 3));
	EXPECT_TRUE(has_report(take_errors(), "Loading self-contained executable with offset not supported."));
	EXPECT_TRUE(mount("game.exe", appended.bytes, 16));
}

TEST_F(FileAccessPackTest, EntryPathsAndFlags) {
	HandPack first;
	first.entries = {
		// Zero bytes may pad a path; a leading byte-order mark is skipped.
		{ "a.txt", "padded", 0, std::string("a.txt\0\0\0", 8) },
		{ "b.txt", "with mark", 0, "\xEF\xBB\xBF" "b.txt" },
		{ "c.txt", "removed later" },
		{ "res://d/./e.txt", "normalised" },
	};
	ASSERT_TRUE(mount("one.pck", hand_pack(first)));
	EXPECT_EQ(read_through("res://a.txt"), "padded");
	EXPECT_EQ(read_through("res://b.txt"), "with mark");
	EXPECT_EQ(read_through("res://d/e.txt"), "normalised");

	const std::string old_b = "with mark";
	const std::string new_b = "with a new mark";
	Vector<uint8_t> delta;
	ASSERT_EQ(encode_delta(Span<uint8_t>(reinterpret_cast<const uint8_t *>(old_b.data()), old_b.size()), Span<uint8_t>(reinterpret_cast<const uint8_t *>(new_b.data()), new_b.size()), delta, 3), OK);
	HandPack second;
	second.entries = {
		{ "c.txt", "", PACK_FILE_REMOVAL },
		{ "b.txt", bytes_of(delta), PACK_FILE_DELTA },
	};
	ASSERT_TRUE(mount("two.pck", hand_pack(second)));
	EXPECT_FALSE(registry->has_path("res://c.txt"));
	EXPECT_EQ(read_through("res://c.txt"), "<null>");
	EXPECT_TRUE(registry->has_delta_patches("res://b.txt"));
	EXPECT_EQ(read_through("res://b.txt"), new_b);
}

TEST_F(FileAccessPackTest, ReadingStopsAtTheFileEnd) {
	HandPack pack;
	pack.entries = { { "a.txt", "0123456789" }, { "b.txt", "next file" } };
	ASSERT_TRUE(mount("p.pck", hand_pack(pack)));
	Ref<FileAccess> f = FileAccess::open("res://a.txt", FileAccess::READ);
	ASSERT_TRUE(f.is_valid());
	EXPECT_EQ(text(f->get_path()), "res://a.txt");
	EXPECT_EQ(f->get_length(), 10u);

	uint8_t buf[10];
	f->seek(6);
	EXPECT_EQ(f->get_buffer(buf, 10), 4);
	EXPECT_EQ(std::string(reinterpret_cast<char *>(buf), 4), "6789");
	EXPECT_TRUE(f->eof_reached());
	EXPECT_EQ(f->get_buffer(buf, 1), 0);
	EXPECT_EQ(f->get_error(), ERR_FILE_EOF);
	f->seek(10);
	EXPECT_FALSE(f->eof_reached());
	f->seek(11);
	EXPECT_TRUE(f->eof_reached());
	f->seek_end(-2);
	EXPECT_EQ(f->get_8(), '8');

	// Typed reads honour the byte order.
	f->seek(0);
	f->set_big_endian(true);
	EXPECT_EQ(f->get_16(), 0x3031);

	EXPECT_FALSE(f->store_8(1));
	EXPECT_EQ(f->resize(1), ERR_UNAVAILABLE);
	EXPECT_EQ(f->reopen("res://a.txt", FileAccess::READ), ERR_UNAVAILABLE);
	EXPECT_TRUE(has_report(take_errors(), "Can't open pack-referenced file."));
	f->close();
	EXPECT_FALSE(f->is_open());
	EXPECT_EQ(f->get_buffer(buf, 1), -1);
	EXPECT_TRUE(has_report(take_errors(), "File must be opened before use."));
}

// A packed file that cannot be opened is reported to the caller; it is not
// answered from disk, and a read never counts bytes it did not get.
TEST_F(FileAccessPackTest, FailuresReachTheCaller) {
	HandPack pack = one_file_pack("a.txt", "0123456789");
	std::string bytes = hand_pack(pack);
	ASSERT_TRUE(mount("p.pck", bytes));

	// The pack cut inside the file's data after mounting.
	write_bytes("p.pck", bytes.substr(0, 104 + 4));
	Ref<FileAccess> f = FileAccess::open("res://a.txt", FileAccess::READ);
	ASSERT_TRUE(f.is_valid());
	uint8_t buf[10];
	EXPECT_EQ(f->get_buffer(buf, 10), 4);
	EXPECT_TRUE(f->eof_reached());
	EXPECT_EQ(f->get_position(), 4u);
	f.unref();

	std::filesystem::remove(native("p.pck"));
	Error err = OK;
	EXPECT_EQ(read_through("res://a.txt", &err), "<null>");
	EXPECT_EQ(err, ERR_FILE_NOT_FOUND);
	EXPECT_TRUE(has_report(take_errors(), "Can't open pack-referenced file \"res://a.txt\" from pack"));
}

// The directory comes from outside: its counts and lengths are checked
// against what is left before anything is allocated, and a damaged
// directory mounts nothing.
TEST_F(FileAccessPackTest, DamagedDirectoriesMountNothing) {
	HandPack pack;
	pack.entries = { { "a.txt", "x" }, { "b.txt", "y" } };
	const std::string good = hand_pack(pack);
	const size_t dir_at = size_t(u64_at(good, 32));

	struct Case {
		const char *what;
		size_t at;
		uint32_t value;
		const char *message;
	};
	const Case cases[] = {
		{ "negative count", dir_at, 0x80000000u, "lists a negative number of files" },
		{ "count beyond the bytes left", dir_at, 3, "more than its remaining" },
		{ "huge count", dir_at, 0x7FFFFFFFu, "more than its remaining" },
		{ "path past the end", dir_at + 4, 1000, "claims a path of 1000 bytes" },
		{ "path over the limit", dir_at + 4, 5000, "claims a path of 5000 bytes" },
		{ "second path past the end", dir_at + 4 + 4 + 5 + 36, 64, "claims a path of 64 bytes" },
	};
	for (const Case &c : cases) {
		ByteWriter w;
		w.raw(good);
		w.put_u32(c.at, c.value);
		EXPECT_FALSE(mount("bad.pck", w.bytes)) << c.what;
		EXPECT_TRUE(has_report(take_errors(), c.message)) << c.what;
		EXPECT_FALSE(registry->has_path("res://a.txt")) << c.what;
	}

	// Cut inside the last entry.
	EXPECT_FALSE(mount("bad.pck", good.substr(0, good.size() - 3)));
	EXPECT_FALSE(registry->has_path("res://a.txt"));

	// A path above the root is skipped; the rest mounts.
	HandPack climbing;
	climbing.entries = { { "../outside.txt", "no" }, { "ok.txt", "yes" } };
	EXPECT_TRUE(mount("c.pck", hand_pack(climbing)));
	EXPECT_TRUE(has_report(take_errors(), "which lies outside res://"));
	EXPECT_FALSE(registry->has_path("res://../outside.txt"));
	EXPECT_EQ(read_through("res://ok.txt"), "yes");
}

TEST_F(FileAccessPackTest, EncryptedDirectoriesAndFiles) {
	const Vector<uint8_t> key = PackedSourcePCK::get_pack_key();
	Vector<uint8_t> other_key = key;
	other_key.ptrw()[0] ^= 1;

	// An encrypted entry's data is one block; its size counts plain bytes.
	for (bool right_key : { true, false }) {
		const Vector<uint8_t> &data_key = right_key ? key : other_key;
		registry->clear();
		HandPack pack;
		pack.entries = { { "e.txt", encrypted_block("plain text", data_key), PACK_FILE_ENCRYPTED } };
		std::string bytes = hand_pack(pack);
		// The directory's size field: the plain size.
		const size_t dir_at = size_t(u64_at(bytes, 32));
		ByteWriter w;
		w.raw(bytes);
		w.put_u64(dir_at + 4 + 4 + 5 + 8, 10);
		ASSERT_TRUE(mount("p.pck", w.bytes));
		Error err = OK;
		const std::string read = read_through("res://e.txt", &err);
		if (right_key) {
			EXPECT_EQ(read, "plain text");
		} else {
			// The stored bytes are never served as the file.
			EXPECT_EQ(read, "<null>");
			EXPECT_EQ(err, ERR_FILE_CORRUPT);
			EXPECT_TRUE(has_report(take_errors(), "Can't open encrypted pack-referenced file \"res://e.txt\""));
		}
	}

	// The whole entry list as one block after the plain count.
	for (bool right_key : { true, false }) {
		const Vector<uint8_t> &dir_key = right_key ? key : other_key;
		registry->clear();
		ByteWriter entries;
		entries.u32(5).raw("f.txt").u64(0).u64(4).zeros(16).u32(0);
		ByteWriter w;
		w.raw("VLPC").u32(4).u32(4).u32(7).u32(0).u32(PACK_REL_FILEBASE | PACK_DIR_ENCRYPTED).u64(104).u64(108).zeros(64);
		w.raw("data").u32(1).raw(encrypted_block(entries.bytes, dir_key));
		const bool mounted = mount("p.pck", w.bytes);
		if (right_key) {
			EXPECT_TRUE(mounted);
			EXPECT_EQ(read_through("res://f.txt"), "data");
		} else {
			EXPECT_FALSE(mounted);
			EXPECT_TRUE(has_report(take_errors(), "Can't open encrypted pack directory."));
		}
	}
}

// Sparse packs list files that lie beside the pack in the resource folder,
// named by the caller's simplified path, or with a salt by its hash.
TEST_F(FileAccessPackTest, SparsePacks) {
	TestProjectSettings *settings = memnew(TestProjectSettings);
	settings->set_resource_path(dir);

	// The directory's size is the separate file's; its data is not read.
	HandPack pack = one_file_pack("s.txt", "beside the pack");
	pack.flags = PACK_REL_FILEBASE | PACK_SPARSE_BUNDLE;
	ASSERT_TRUE(mount("p.pck", hand_pack(pack)));
	write_bytes("s.txt", "beside the pack");
	EXPECT_EQ(read_through("res://s.txt"), "beside the pack");
	EXPECT_EQ(read_through("res://x/../s.txt"), "beside the pack");

	// With an encrypted directory, format 4 keeps a 32-byte salt.
	registry->clear();
	const std::string salt = "0123456789abcdef0123456789ABCDEF";
	ByteWriter entries;
	entries.u32(5).raw("t.txt").u64(0).u64(11).zeros(16).u32(0);
	ByteWriter w;
	w.raw("VLPC").u32(4).u32(4).u32(7).u32(0).u32(PACK_REL_FILEBASE | PACK_DIR_ENCRYPTED | PACK_SPARSE_BUNDLE).u64(104).u64(104).raw(salt).zeros(32);
	w.u32(1).raw(encrypted_block(entries.bytes, PackedSourcePCK::get_pack_key()));
	ASSERT_TRUE(mount("salted.pck", w.bytes));

	const std::string hashed = text(String("res://t.txt" + String(salt.c_str())).sha256_text());
	write_bytes(hashed.c_str(), "hashed name");
	EXPECT_EQ(read_through("res://t.txt"), "hashed name");
	// Another spelling of the path hashes to another name.
	Error err = OK;
	EXPECT_EQ(read_through("t.txt", &err), "<null>");
	EXPECT_EQ(err, ERR_FILE_NOT_FOUND);
	EXPECT_TRUE(has_report(take_errors(), "from sparse pack"));

	memdelete(settings);
}

// Sizes of packed files come from the directory, without the disk.
TEST_F(FileAccessPackTest, PathQueriesAnswerFromThePack) {
	HandPack pack;
	pack.entries = { { "d/a.txt", "12345" } };
	ASSERT_TRUE(mount("p.pck", hand_pack(pack)));
	EXPECT_EQ(FileAccess::get_size("res://d/a.txt"), 5);
	EXPECT_EQ(FileAccess::get_size("res://d"), -1);
	EXPECT_EQ(FileAccess::get_modified_time("res://d/a.txt"), 0u);
	EXPECT_TRUE(FileAccess::exists("res://d/a.txt"));
	EXPECT_FALSE(FileAccess::exists("res://d"));
	EXPECT_EQ(FileAccess::set_hidden_attribute("res://d/a.txt", true), ERR_UNAVAILABLE);
	EXPECT_EQ(FileAccess::get_md5("res://d/a.txt"), String("12345").md5_text());
	EXPECT_TRUE(take_errors().empty());
}

// Packs written by the pack writer are read back by the reader.
TEST_F(FileAccessPackTest, WriterPacksReadBack) {
	const Vector<uint8_t> key = PackedSourcePCK::get_pack_key();
	const std::string key_text = text(String::hex_encode_buffer(key.ptr(), 32));
	for (bool encrypt_directory : { false, true }) {
		registry->clear();
		Ref<PCKPacker> packer;
		packer.instantiate();
		ASSERT_EQ(packer->pck_start(path("w.pck"), 16, String(key_text.c_str()), encrypt_directory), OK);
		ASSERT_EQ(packer->add_file_from_buffer("res://plain.txt", vector_of("plain"), false), OK);
		ASSERT_EQ(packer->add_file_from_buffer("res://dir/secret.txt", vector_of("secret"), true), OK);
		ASSERT_EQ(packer->add_file_removal("res://gone.txt"), OK);
		ASSERT_EQ(packer->flush(), OK);

		registry->add_path("x", "res://gone.txt", 0, 0, nullptr, nullptr, false);
		ASSERT_EQ(registry->add_pack(path("w.pck"), false, 0), OK) << encrypt_directory;
		EXPECT_EQ(read_through("res://plain.txt"), "plain");
		EXPECT_EQ(read_through("res://dir/secret.txt"), "secret");
		EXPECT_FALSE(registry->has_path("res://gone.txt"));
		uint8_t md5[16];
		ASSERT_TRUE(registry->get_file_hash("res://dir/secret.txt", md5));
		EXPECT_EQ(text(String::md5_hex(md5)), text(String("secret").md5_text()));
	}
}

// Packs written with the writer's default key open in a build that keeps
// the default pack key.
TEST_F(FileAccessPackTest, DefaultKeysMatch) {
	const Vector<uint8_t> key = PackedSourcePCK::get_pack_key();
	if (text(String::hex_encode_buffer(key.ptr(), 32)) != PACK_KEY_PLACEHOLDER) {
		GTEST_SKIP() << "this build sets its own pack key";
	}
	Ref<PCKPacker> packer;
	packer.instantiate();
	ASSERT_EQ(packer->pck_start(path("d.pck")), OK);
	ASSERT_EQ(packer->add_file_from_buffer("a.txt", vector_of("default key"), true), OK);
	ASSERT_EQ(packer->flush(), OK);
	ASSERT_EQ(registry->add_pack(path("d.pck"), false, 0), OK);
	EXPECT_EQ(read_through("res://a.txt"), "default key");
}
