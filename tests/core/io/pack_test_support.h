#pragma once

#include "core/io/file_access_encrypted.h"
#include "core/io/pack_registry.h"
#include "file_test_support.h"

#include <cstring>
#include <string>

// Little-endian bytes for hand-made packs and archives.
struct ByteWriter {
	std::string bytes;

	ByteWriter &u32(uint32_t p_value) {
		bytes.append(reinterpret_cast<const char *>(&p_value), 4);
		return *this;
	}
	ByteWriter &u64(uint64_t p_value) {
		bytes.append(reinterpret_cast<const char *>(&p_value), 8);
		return *this;
	}
	ByteWriter &raw(const std::string &p_bytes) {
		bytes += p_bytes;
		return *this;
	}
	ByteWriter &zeros(size_t p_count) {
		bytes.append(p_count, '\0');
		return *this;
	}
	size_t size() const { return bytes.size(); }
	void put_u64(size_t p_at, uint64_t p_value) { memcpy(&bytes[p_at], &p_value, 8); }
	void put_u32(size_t p_at, uint32_t p_value) { memcpy(&bytes[p_at], &p_value, 4); }
};

inline uint32_t u32_at(const std::string &p_bytes, size_t p_at) {
	uint32_t v = 0;
	memcpy(&v, p_bytes.data() + p_at, 4);
	return v;
}

inline uint64_t u64_at(const std::string &p_bytes, size_t p_at) {
	uint64_t v = 0;
	memcpy(&v, p_bytes.data() + p_at, 8);
	return v;
}

// A registry in use for each test, freed afterwards with its sources.
class PackTest : public FileTest {
protected:
	PackRegistry *registry = nullptr;

	void SetUp() override {
		FileTest::SetUp();
		registry = memnew(PackRegistry);
	}
	void TearDown() override {
		memdelete(registry);
		FileAccessEncrypted::free_iv_generator();
		FileTest::TearDown();
	}

	// The encrypted-file framing without its magic, as packs store it.
	std::string encrypted_block(const std::string &p_plain, const Vector<uint8_t> &p_key) {
		Ref<FileAccess> f = FileAccess::open(path("block.tmp"), FileAccess::WRITE);
		Ref<FileAccessEncrypted> fae;
		fae.instantiate();
		EXPECT_EQ(fae->open_and_parse(f, p_key, FileAccessEncrypted::MODE_WRITE_ENCRYPT, false), OK);
		fae->store_buffer(reinterpret_cast<const uint8_t *>(p_plain.data()), p_plain.size());
		fae->close();
		f.unref();
		return read_bytes("block.tmp");
	}

	// The whole content of a file opened through the file layer, or
	// "<null>" when it does not open.
	static std::string read_through(const String &p_path, Error *r_error = nullptr) {
		Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ, r_error);
		if (f.is_null()) {
			return "<null>";
		}
		return bytes_of(f->get_buffer(int64_t(f->get_length())));
	}
};
