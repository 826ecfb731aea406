#include "core/crypto/crypto_core.h"
#include "core/io/pck_packer.h"
#include "core/object/class_db.h"
#include "core/version.h"
#include "pack_test_support.h"

#include <vector>

// The pack writer: the bytes it lays down for each kind of entry, its
// refusals, and its encrypted blocks read with the encrypted-file layer.

namespace {

const char *KEY_A = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

class PCKPackerTest : public PackTest {
protected:
	Ref<PCKPacker> packer;

	void SetUp() override {
		PackTest::SetUp();
		packer.instantiate();
	}
	void TearDown() override {
		packer.unref();
		PackTest::TearDown();
	}

	Vector<uint8_t> key_bytes(const char *p_hex) {
		return String(p_hex).hex_decode();
	}
};

} // namespace

TEST_F(PCKPackerTest, OneFilePackLayout) {
	ASSERT_EQ(packer->pck_start(path("a.pck")), OK);
	ASSERT_EQ(packer->add_file_from_buffer("res://a.txt", vector_of("abc")), OK);
	ASSERT_EQ(packer->flush(), OK);

	const std::string bytes = read_bytes("a.pck");
	ASSERT_EQ(bytes.size(), 212u);
	EXPECT_EQ(bytes.substr(0, 4), "VLPC");
	EXPECT_EQ(u32_at(bytes, 4), 4u);
	EXPECT_EQ(u32_at(bytes, 8), VELMOR_VERSION_MAJOR);
	EXPECT_EQ(u32_at(bytes, 12), VELMOR_VERSION_MINOR);
	EXPECT_EQ(u32_at(bytes, 16), VELMOR_VERSION_PATCH);
	EXPECT_EQ(u32_at(bytes, 20), 2u);
	EXPECT_EQ(u64_at(bytes, 24), 128u);
	EXPECT_EQ(u64_at(bytes, 32), 160u);
	EXPECT_EQ(bytes.substr(40, 88), std::string(88, '\0'));
	EXPECT_EQ(bytes.substr(128, 3), "abc");
	EXPECT_EQ(bytes.substr(131, 29), std::string(29, '\0'));

	EXPECT_EQ(u32_at(bytes, 160), 1u);
	EXPECT_EQ(u32_at(bytes, 164), 8u);
	EXPECT_EQ(bytes.substr(168, 8), std::string("a.txt\0\0\0", 8));
	EXPECT_EQ(u64_at(bytes, 176), 0u);
	EXPECT_EQ(u64_at(bytes, 184), 3u);
	EXPECT_EQ(text(String::md5_hex(reinterpret_cast<const uint8_t *>(bytes.data() + 192))), "900150983cd24fb0d6963f7d28e17f72");
	EXPECT_EQ(u32_at(bytes, 208), 0u);

	ASSERT_EQ(registry->add_pack(path("a.pck"), false, 0), OK);
	EXPECT_EQ(read_through("res://a.txt"), "abc");
}

TEST_F(PCKPackerTest, AlignmentAndPathFill) {
	ASSERT_EQ(packer->pck_start(path("b.pck"), 1), OK);
	ASSERT_EQ(packer->add_file_from_buffer("abcd", vector_of("12")), OK);
	ASSERT_EQ(packer->add_file_from_buffer("", vector_of("3")), OK);
	ASSERT_EQ(packer->add_file_from_buffer("res://x/../e.txt", vector_of("45")), OK);
	ASSERT_EQ(packer->flush(), OK);

	const std::string bytes = read_bytes("b.pck");
	EXPECT_EQ(u64_at(bytes, 24), 104u);
	EXPECT_EQ(bytes.substr(104, 5), "12345");
	EXPECT_EQ(u64_at(bytes, 32), 109u);
	size_t at = 113;
	struct Case {
		uint32_t length;
		std::string field;
		uint64_t offset;
	};
	const Case cases[] = {
		{ 4, "abcd", 0 },
		{ 0, "", 2 },
		{ 8, std::string("e.txt\0\0\0", 8), 3 },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(u32_at(bytes, at), c.length);
		EXPECT_EQ(bytes.substr(at + 4, c.length), c.field);
		EXPECT_EQ(u64_at(bytes, at + 4 + c.length), c.offset);
		at += 4 + c.length + 36;
	}
	EXPECT_EQ(bytes.size(), at);
}

TEST_F(PCKPackerTest, StartRefusesBadKeysAndAlignments) {
	struct Case {
		std::string key;
		int alignment;
		const char *message;
	};
	const std::string good(KEY_A);
	const Case cases[] = {
		{ good.substr(0, 63), 32, "Invalid Encryption Key (must be 64 characters long)." },
		{ good + "0", 32, "Invalid Encryption Key (must be 64 characters long)." },
		{ "", 32, "Invalid Encryption Key (must be 64 characters long)." },
		{ good.substr(0, 63) + "g", 32, "Invalid Encryption Key (must be 64 characters long)." },
		{ "+" + good.substr(1), 32, "Invalid Encryption Key (must be 64 characters long)." },
		{ "0x" + good.substr(2), 32, "Invalid Encryption Key (must be 64 characters long)." },
		// The key is checked first.
		{ good.substr(1), 0, "Invalid Encryption Key (must be 64 characters long)." },
		{ good, 0, "Invalid alignment, must be greater then 0." },
		{ good, -4, "Invalid alignment, must be greater then 0." },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(packer->pck_start(path("r.pck"), c.alignment, String(c.key.c_str())), ERR_CANT_CREATE) << c.key;
		EXPECT_TRUE(has_report(take_errors(), c.message)) << c.key;
		EXPECT_FALSE(native_exists("r.pck")) << c.key;
	}
	EXPECT_EQ(packer->pck_start(path("missing/dir/r.pck")), ERR_CANT_CREATE);
	EXPECT_TRUE(has_report(take_errors(), "Can't open file to write:"));
}

TEST_F(PCKPackerTest, OperationsNeedAnOpenPack) {
	EXPECT_EQ(packer->add_file_from_buffer("a", vector_of("x")), ERR_INVALID_PARAMETER);
	EXPECT_EQ(packer->add_file("a", path("src")), ERR_INVALID_PARAMETER);
	EXPECT_EQ(packer->add_file_removal("a"), ERR_INVALID_PARAMETER);
	EXPECT_EQ(packer->flush(), ERR_INVALID_PARAMETER);
	EXPECT_TRUE(has_report(take_errors(), "File must be opened before use."));

	ASSERT_EQ(packer->pck_start(path("f.pck")), OK);
	EXPECT_EQ(packer->add_file("a", path("missing")), ERR_FILE_CANT_OPEN);
	EXPECT_EQ(packer->flush(), OK);
	EXPECT_EQ(packer->flush(), ERR_INVALID_PARAMETER);
}

TEST_F(PCKPackerTest, FilesFromDiskAndRemovals) {
	write_bytes("src.bin", "from disk");
	ASSERT_EQ(packer->pck_start(path("f.pck")), OK);
	ASSERT_EQ(packer->add_file("res://d/src.bin", path("src.bin")), OK);
	ASSERT_EQ(packer->add_file_removal("res://old.txt"), OK);
	ASSERT_EQ(packer->flush(), OK);

	const std::string bytes = read_bytes("f.pck");
	const size_t dir_at = size_t(u64_at(bytes, 32));
	EXPECT_EQ(u32_at(bytes, dir_at), 2u);
	const size_t removal = dir_at + 4 + 4 + 12 + 36;
	EXPECT_EQ(u32_at(bytes, removal), 8u);
	EXPECT_EQ(bytes.substr(removal + 4, 8), "old.txt" + std::string(1, '\0'));
	// The write position when it was added, from the data start; no data.
	EXPECT_EQ(u64_at(bytes, removal + 12), 32u);
	EXPECT_EQ(u64_at(bytes, removal + 20), 0u);
	EXPECT_EQ(bytes.substr(removal + 28, 16), std::string(16, '\0'));
	EXPECT_EQ(u32_at(bytes, removal + 44), 2u);
	EXPECT_EQ(bytes.size(), removal + 48);

	ASSERT_EQ(registry->add_pack(path("f.pck"), false, 0), OK);
	EXPECT_EQ(read_through("res://d/src.bin"), "from disk");
}

// An encrypted file is one block in the data area: digest, plain length,
// vector, ciphertext; the directory records the plain size.
TEST_F(PCKPackerTest, EncryptedFilesAndDirectories) {
	ASSERT_EQ(packer->pck_start(path("e.pck"), 32, KEY_A), OK);
	ASSERT_EQ(packer->add_file_from_buffer("a.txt", vector_of("abc"), true), OK);
	ASSERT_EQ(packer->add_file_from_buffer("b.txt", vector_of("after"), false), OK);
	ASSERT_EQ(packer->flush(), OK);

	std::string bytes = read_bytes("e.pck");
	EXPECT_EQ(u32_at(bytes, 20), 2u);
	// 56 bytes of block, filled to 64; the next file follows.
	EXPECT_EQ(bytes.substr(128 + 56, 8), std::string(8, '\0'));
	EXPECT_EQ(bytes.substr(192, 5), "after");
	const size_t dir_at = size_t(u64_at(bytes, 32));
	EXPECT_EQ(u64_at(bytes, dir_at + 4 + 4 + 8 + 8), 3u);
	EXPECT_EQ(u32_at(bytes, dir_at + 4 + 4 + 8 + 32), 1u);

	// The block reads back with the key, whatever case its text used.
	Ref<FileAccess> f = FileAccess::open(path("e.pck"), FileAccess::READ);
	f->seek(128);
	Ref<FileAccessEncrypted> fae;
	fae.instantiate();
	ASSERT_EQ(fae->open_and_parse(f, key_bytes(KEY_A), FileAccessEncrypted::MODE_READ_DECRYPT, false), OK);
	EXPECT_EQ(text(fae->get_as_utf8_string()), "abc");

	// Upper-case digits make the same key.
	packer.instantiate();
	ASSERT_EQ(packer->pck_start(path("u.pck"), 32, String(KEY_A).to_upper(), true), OK);
	ASSERT_EQ(packer->flush(), OK);
	bytes = read_bytes("u.pck");
	EXPECT_EQ(u32_at(bytes, 20), 3u);
	// An empty encrypted directory: the plain count, then one empty block.
	EXPECT_EQ(u32_at(bytes, 128), 0u);
	EXPECT_EQ(bytes.size(), 128u + 4 + 40);
	f = FileAccess::open(path("u.pck"), FileAccess::READ);
	f->seek(132);
	fae.instantiate();
	EXPECT_EQ(fae->open_and_parse(f, key_bytes(KEY_A), FileAccessEncrypted::MODE_READ_DECRYPT, false), OK);
	EXPECT_EQ(fae->get_length(), 0u);
}

TEST_F(PCKPackerTest, VerboseFlushAndDestruction) {
	ASSERT_EQ(packer->pck_start(path("v.pck")), OK);
	packer->add_file_from_buffer("res://one.txt", vector_of("1"));
	write_bytes("two.src", "2");
	packer->add_file("two.txt", path("two.src"));
	packer->add_file_removal("three.txt");
	reports->lines.clear();
	ASSERT_EQ(packer->flush(true), OK);
	ASSERT_EQ(reports->lines.size(), 3u);
	EXPECT_EQ(reports->lines[0], "[1/3 - 33%] PCKPacker flush: <PackedByteArray> -> one.txt");
	EXPECT_EQ(reports->lines[1], "[2/3 - 66%] PCKPacker flush: " + text(path("two.src")) + " -> two.txt");
	EXPECT_EQ(reports->lines[2], "[3/3 - 100%] PCKPacker flush:  -> three.txt");

	// A packer dropped while open writes its directory.
	ASSERT_EQ(packer->pck_start(path("d.pck")), OK);
	packer->add_file_from_buffer("kept.txt", vector_of("kept"));
	packer.unref();
	ASSERT_EQ(registry->add_pack(path("d.pck"), false, 0), OK);
	EXPECT_EQ(read_through("res://kept.txt"), "kept");
}

// Scripts make a packer by name and call its methods with the bound
// defaults: alignment 32, the placeholder key, no encryption.
TEST_F(PCKPackerTest, ScriptsUseTheBoundDefaults) {
	ClassDB::register_class<PCKPacker>();
	Ref<PCKPacker> scripted = Ref<PCKPacker>(Object::cast_to<PCKPacker>(ClassDB::instantiate("PCKPacker")));
	ASSERT_TRUE(scripted.is_valid());
	auto call = [&](const char *p_method, std::vector<Variant> p_arguments) {
		std::vector<const Variant *> pointers;
		for (const Variant &argument : p_arguments) {
			pointers.push_back(&argument);
		}
		Callable::CallError error;
		const Variant result = scripted->callp(p_method, pointers.data(), int(pointers.size()), error);
		EXPECT_EQ(error.error, Callable::CallError::CALL_OK) << p_method;
		return int64_t(result);
	};
	EXPECT_EQ(call("pck_start", { path("s.pck") }), int64_t(OK));
	EXPECT_EQ(call("add_file_from_buffer", { "res://a.txt", vector_of("abc") }), int64_t(OK));
	EXPECT_EQ(call("flush", {}), int64_t(OK));
	EXPECT_EQ(read_bytes("s.pck").size(), 212u);
	EXPECT_EQ(call("flush", {}), int64_t(ERR_INVALID_PARAMETER));
}
