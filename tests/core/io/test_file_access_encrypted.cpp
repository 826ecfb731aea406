#include "core/io/file_access_encrypted.h"

#include "core/crypto/crypto_core.h"
#include "core/io/file_access_memory.h"
#include "file_test_support.h"

#include <cstring>
#include <thread>

// Encrypted files over platform files: sizes of the format, the digest
// check, keys and vectors, and headers that promise more than the file has.

namespace {

Vector<uint8_t> key_of(uint8_t p_first, int p_size = 32) {
	Vector<uint8_t> key;
	key.resize(p_size);
	for (int i = 0; i < p_size; i++) {
		key.ptrw()[i] = uint8_t(p_first + i);
	}
	return key;
}

class FileAccessEncryptedTest : public FileTest {
protected:
	// The generator seeds itself from this test's OS.
	void TearDown() override {
		FileAccessEncrypted::free_iv_generator();
		FileTest::TearDown();
	}

	Error write_encrypted(const char *p_name, const std::string &p_plain, const Vector<uint8_t> &p_key, bool p_with_magic = true, const Vector<uint8_t> &p_iv = Vector<uint8_t>()) {
		Ref<FileAccess> base = FileAccess::open(path(p_name), FileAccess::WRITE);
		Ref<FileAccessEncrypted> fae;
		fae.instantiate();
		const Error err = fae->open_and_parse(base, p_key, FileAccessEncrypted::MODE_WRITE_ENCRYPT, p_with_magic, p_iv);
		if (err == OK) {
			fae->store_buffer(reinterpret_cast<const uint8_t *>(p_plain.data()), p_plain.size());
			fae->close();
		}
		return err;
	}

	Ref<FileAccessEncrypted> read_encrypted(const char *p_name, const Vector<uint8_t> &p_key, Error &r_error, bool p_with_magic = true) {
		Ref<FileAccess> base = FileAccess::open(path(p_name), FileAccess::READ);
		Ref<FileAccessEncrypted> fae;
		fae.instantiate();
		r_error = fae->open_and_parse(base, p_key, FileAccessEncrypted::MODE_READ_DECRYPT, p_with_magic);
		return fae;
	}
};

} // namespace

TEST_F(FileAccessEncryptedTest, SizesOfTheFormat) {
	struct Case {
		size_t plain;
		bool magic;
		size_t file;
	};
	const Case cases[] = {
		{ 5, true, 60 }, // 4 + 16 + 8 + 16 + 16
		{ 5, false, 56 },
		{ 0, true, 44 },
		{ 32, true, 76 }, // a multiple of 16 gets no padding
		{ 17, true, 76 },
	};
	const Vector<uint8_t> key = key_of(1);
	for (const Case &c : cases) {
		const std::string plain(c.plain, 'p');
		ASSERT_EQ(write_encrypted("e.bin", plain, key, c.magic), OK);
		const std::string bytes = read_bytes("e.bin");
		EXPECT_EQ(bytes.size(), c.file) << c.plain << " " << c.magic;
		const size_t header = c.magic ? 4 : 0;
		if (c.magic) {
			EXPECT_EQ(bytes.substr(0, 4), "VLEC");
		}
		// The digest of the plain content and its length are in the clear.
		uint8_t md5[16];
		CryptoCore::md5_digest(reinterpret_cast<const uint8_t *>(plain.data()), plain.size(), md5);
		EXPECT_EQ(memcmp(bytes.data() + header, md5, 16), 0);
		uint64_t length = 0;
		memcpy(&length, bytes.data() + header + 16, 8);
		EXPECT_EQ(length, c.plain);

		Error err = FAILED;
		Ref<FileAccessEncrypted> fae = read_encrypted("e.bin", key, err, c.magic);
		ASSERT_EQ(err, OK);
		EXPECT_EQ(fae->get_length(), c.plain);
		EXPECT_EQ(bytes_of(fae->get_buffer(int64_t(c.plain))), plain);
	}
}

TEST_F(FileAccessEncryptedTest, KeysAndVectors) {
	ASSERT_EQ(write_encrypted("e.bin", "secret", key_of(1)), OK);
	Error err = OK;

	Ref<FileAccessEncrypted> fae = read_encrypted("e.bin", key_of(2), err);
	EXPECT_EQ(err, ERR_FILE_CORRUPT);
	EXPECT_FALSE(fae->is_open());
	EXPECT_TRUE(has_report(take_errors(), "The MD5 sum of the decrypted file does not match the expected value."));

	read_encrypted("e.bin", key_of(1, 31), err);
	EXPECT_EQ(err, ERR_INVALID_PARAMETER);
	EXPECT_EQ(write_encrypted("f.bin", "x", key_of(1), true, key_of(0, 15)), ERR_INVALID_PARAMETER);

	// A fresh random vector each time, unless one is given.
	ASSERT_EQ(write_encrypted("a.bin", "same", key_of(1)), OK);
	ASSERT_EQ(write_encrypted("b.bin", "same", key_of(1)), OK);
	EXPECT_NE(read_bytes("a.bin"), read_bytes("b.bin"));
	ASSERT_EQ(write_encrypted("a.bin", "same", key_of(1), true, key_of(7, 16)), OK);
	ASSERT_EQ(write_encrypted("b.bin", "same", key_of(1), true, key_of(7, 16)), OK);
	EXPECT_EQ(read_bytes("a.bin"), read_bytes("b.bin"));
	EXPECT_EQ(read_bytes("a.bin").substr(28, 16), bytes_of(key_of(7, 16)));
}

TEST_F(FileAccessEncryptedTest, MagicAndHeaderChecks) {
	ASSERT_EQ(write_encrypted("e.bin", "hello", key_of(1), false), OK);
	Error err = OK;
	// The same file read with the magic: its first four bytes are not it.
	read_encrypted("e.bin", key_of(1), err, true);
	EXPECT_EQ(err, ERR_FILE_UNRECOGNIZED);
	read_encrypted("e.bin", key_of(1), err, false);
	EXPECT_EQ(err, OK);

	// A length that the file cannot hold, also one that would wrap the
	// base position, and a ciphertext cut short.
	ASSERT_EQ(write_encrypted("e.bin", std::string(40, 'x'), key_of(1)), OK);
	const std::string good = read_bytes("e.bin");
	const uint64_t lengths[] = { 1000, UINT64_MAX, UINT64_MAX - 20 };
	for (uint64_t length : lengths) {
		std::string bad = good;
		memcpy(&bad[20], &length, 8);
		write_bytes("bad.bin", bad);
		Ref<FileAccessEncrypted> fae = read_encrypted("bad.bin", key_of(1), err);
		EXPECT_EQ(err, ERR_FILE_CORRUPT) << length;
		EXPECT_FALSE(fae->is_open());
	}
	write_bytes("bad.bin", good.substr(0, good.size() - 1));
	read_encrypted("bad.bin", key_of(1), err);
	EXPECT_EQ(err, ERR_FILE_CORRUPT);
	EXPECT_TRUE(has_report(take_errors(), "blen != ds"));

	// A flipped ciphertext bit changes the content: the digest catches it.
	std::string flipped = good;
	flipped[50] ^= 1;
	write_bytes("bad.bin", flipped);
	read_encrypted("bad.bin", key_of(1), err);
	EXPECT_EQ(err, ERR_FILE_CORRUPT);
}

TEST_F(FileAccessEncryptedTest, ReadingAndSeeking) {
	ASSERT_EQ(write_encrypted("e.bin", "0123456789", key_of(1)), OK);
	Error err = FAILED;
	Ref<FileAccessEncrypted> fae = read_encrypted("e.bin", key_of(1), err);
	ASSERT_EQ(err, OK);

	uint8_t buf[10];
	fae->seek(6);
	EXPECT_EQ(fae->get_buffer(buf, 10), 4);
	EXPECT_TRUE(fae->eof_reached());
	EXPECT_EQ(fae->get_error(), ERR_FILE_EOF);
	fae->seek(2);
	EXPECT_FALSE(fae->eof_reached());
	EXPECT_EQ(fae->get_8(), '2');

	fae->seek(100);
	EXPECT_EQ(fae->get_position(), 10u);
	fae->seek_end(-3);
	EXPECT_EQ(fae->get_8(), '7');

	EXPECT_FALSE(fae->store_8(1));
	EXPECT_TRUE(has_report(take_errors(), "File has not been opened in write mode."));
	fae->flush();
	EXPECT_TRUE(has_report(take_errors(), "File has not been opened in write mode."));
}

TEST_F(FileAccessEncryptedTest, WritingIsSeekableAndHappensAtTheClose) {
	Ref<FileAccess> base = FileAccess::open(path("e.bin"), FileAccess::WRITE);
	Ref<FileAccessEncrypted> fae;
	fae.instantiate();
	ASSERT_EQ(fae->open_and_parse(base, key_of(1), FileAccessEncrypted::MODE_WRITE_ENCRYPT), OK);
	fae->store_string("abcdef");
	fae->seek(1);
	fae->store_string("XY");
	EXPECT_EQ(fae->get_length(), 6u);
	uint8_t b = 0;
	EXPECT_EQ(fae->get_buffer(&b, 1), -1);
	EXPECT_TRUE(has_report(take_errors(), "File has not been opened in read mode."));
	EXPECT_EQ(read_bytes("e.bin").size(), 0u);

	// Set up twice without closing: refused, the first file stays.
	Ref<FileAccess> other = FileAccess::open(path("o.bin"), FileAccess::WRITE);
	EXPECT_EQ(fae->open_and_parse(other, key_of(1), FileAccessEncrypted::MODE_WRITE_ENCRYPT), ERR_ALREADY_IN_USE);
	other.unref();
	base.unref();
	fae.unref();

	Error err = FAILED;
	fae = read_encrypted("e.bin", key_of(1), err);
	ASSERT_EQ(err, OK);
	EXPECT_EQ(text(fae->get_as_utf8_string()), "aXYdef");
	fae->close();
	EXPECT_FALSE(fae->is_open());
}

TEST_F(FileAccessEncryptedTest, PassPhrases) {
	// The key is the MD5 of the phrase as 32 hex digits: an empty phrase
	// still gives one.
	const char *phrases[] = { "", "pass", "päss wörd" };
	for (const char *phrase : phrases) {
		Ref<FileAccess> base = FileAccess::open(path("p.bin"), FileAccess::WRITE);
		Ref<FileAccessEncrypted> fae;
		fae.instantiate();
		ASSERT_EQ(fae->open_and_parse_password(base, String::from_utf8(phrase), FileAccessEncrypted::MODE_WRITE_ENCRYPT), OK) << phrase;
		fae->store_string("content");
		fae.unref();
		base.unref();

		// The same file opened with the hex digits as a key.
		const CharString digits = String::from_utf8(phrase).md5_text().utf8();
		Vector<uint8_t> key;
		key.resize(32);
		memcpy(key.ptrw(), digits.get_data(), 32);
		Error err = FAILED;
		fae = read_encrypted("p.bin", key, err);
		ASSERT_EQ(err, OK) << phrase;
		EXPECT_EQ(text(fae->get_as_utf8_string()), "content");
	}
}

// The generator of vectors is made on first use from any thread.
TEST_F(FileAccessEncryptedTest, VectorsFromManyThreads) {
	FileAccessEncrypted::free_iv_generator();
	std::vector<std::thread> threads;
	std::vector<Error> results(8, FAILED);
	for (int t = 0; t < 8; t++) {
		threads.emplace_back([&, t]() {
			Ref<FileAccessMemory> base;
			base.instantiate();
			static thread_local uint8_t area[128];
			base->open_buffer(area, sizeof(area));
			Ref<FileAccessEncrypted> fae;
			fae.instantiate();
			results[t] = fae->open_and_parse(base, key_of(1), FileAccessEncrypted::MODE_WRITE_ENCRYPT);
		});
	}
	for (std::thread &t : threads) {
		t.join();
	}
	for (Error e : results) {
		EXPECT_EQ(e, OK);
	}
	FileAccessEncrypted::free_iv_generator();
}

// The openers of the file layer: WRITE alone encrypts, everything else
// decrypts; a bad key is refused before the file is touched.
TEST_F(FileAccessEncryptedTest, OpenEncrypted) {
	Ref<FileAccess> f = FileAccess::open_encrypted(path("e.bin"), FileAccess::WRITE, key_of(3));
	ASSERT_TRUE(f.is_valid());
	f->store_string("script data");
	f.unref();

	f = FileAccess::open_encrypted(path("e.bin"), FileAccess::READ_WRITE, key_of(3));
	ASSERT_TRUE(f.is_valid());
	EXPECT_EQ(text(f->get_as_utf8_string()), "script data");

	const std::string before = read_bytes("e.bin");
	EXPECT_TRUE(FileAccess::open_encrypted(path("e.bin"), FileAccess::WRITE, key_of(3, 31)).is_null());
	EXPECT_EQ(FileAccess::get_open_error(), ERR_INVALID_PARAMETER);
	EXPECT_TRUE(FileAccess::open_encrypted(path("e.bin"), FileAccess::WRITE, key_of(3), key_of(0, 8)).is_null());
	EXPECT_EQ(FileAccess::get_open_error(), ERR_INVALID_PARAMETER);
	EXPECT_EQ(read_bytes("e.bin"), before);

	EXPECT_TRUE(FileAccess::open_encrypted(path("e.bin"), FileAccess::READ, key_of(4)).is_null());
	EXPECT_EQ(FileAccess::get_open_error(), ERR_FILE_CORRUPT);
	EXPECT_TRUE(FileAccess::open_encrypted(path("missing.bin"), FileAccess::READ, key_of(4)).is_null());
	EXPECT_EQ(FileAccess::get_open_error(), ERR_FILE_NOT_FOUND);

	f = FileAccess::open_encrypted_with_pass(path("p.bin"), FileAccess::WRITE, "phrase");
	ASSERT_TRUE(f.is_valid());
	f->store_string("saved");
	f.unref();
	EXPECT_TRUE(FileAccess::open_encrypted_with_pass(path("p.bin"), FileAccess::READ, "other").is_null());
	EXPECT_EQ(FileAccess::get_open_error(), ERR_FILE_CORRUPT);
	f = FileAccess::open_encrypted_with_pass(path("p.bin"), FileAccess::READ, "phrase");
	ASSERT_TRUE(f.is_valid());
	EXPECT_EQ(FileAccess::get_open_error(), OK);
	EXPECT_EQ(text(f->get_as_utf8_string()), "saved");
}
