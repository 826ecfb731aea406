#pragma once

#include "core/io/file_access_layer.h"
#include "core/os/mutex.h"

class CryptoRandomGenerator;

// A file whose content is kept in another file, the base file, encrypted
// with AES-256 in CFB mode (128-bit feedback) under a 32-byte key:
//
//   "VLEC" (optional), MD5 of the plain content (16 bytes), plain length
//   (u64), initialisation vector (16 bytes), then the plain content padded
//   with zeros to a multiple of 16 bytes, encrypted.
//
// The stored MD5 is an integrity check, not authentication: it lies in the
// clear beside the ciphertext, so it tells a wrong key or damage from the
// right content, but anyone who can write the file can forge a matching
// digest for content of their own. The format is fixed by stored files
// (configuration files, packs) and stays as it is.
//
// The whole plain content lives in memory: reading decrypts and checks
// everything when the object is set up; writing collects everything and
// encrypts it at the close. It is never opened by path: the caller opens the
// base file and sets the object up over it with open_and_parse (a key) or
// open_and_parse_password (a pass phrase).
//
// Made with memnew (or instantiate) and held through Ref<FileAccess>.
// Threads: one object is one thread's at a time. The process-wide generator
// of initialisation vectors is made, used and freed under its own lock.
class FileAccessEncrypted : public FileAccessLayer {
	VLCLASS_LIGHT(FileAccessEncrypted, FileAccessLayer);

public:
	enum Mode : int32_t {
		MODE_READ_DECRYPT,
		MODE_WRITE_ENCRYPT,
	};

private:
	Vector<uint8_t> _init_vector;
	Vector<uint8_t> _key_bytes;
	bool _writing = false;
	// The base file; set means open.
	Ref<FileAccess> _file;
	// Where the ciphertext starts in the base file (reading).
	uint64_t _base = 0;
	// The plain length the header announced (reading).
	uint64_t _length = 0;
	Vector<uint8_t> _data;
	uint64_t _pos = 0;
	bool _read_past_end = false;
	bool _with_magic = true;

	static inline ExclusiveMutex _iv_generator_mutex;
	static inline CryptoRandomGenerator *_iv_generator = nullptr;

	// Draws 16 fresh bytes, making and seeding the generator on first use.
	static Error _random_init_vector(Vector<uint8_t> &r_iv);
	void _close();

protected:
	const Ref<FileAccess> &_base_file() const override { return _file; }

public:
	static constexpr uint32_t MAGIC = 0x43454C56; // "VLEC"

	// p_with_magic: the header starts with "VLEC" (packs leave it out).
	// p_iv: 16 bytes used when writing; empty draws a random vector.
	Error open_and_parse(Ref<FileAccess> p_base, const Vector<uint8_t> &p_key, Mode p_mode, bool p_with_magic = true, const Vector<uint8_t> &p_iv = Vector<uint8_t>());
	// The key is the 32 hex digits of the pass phrase's MD5 as bytes.
	Error open_and_parse_password(Ref<FileAccess> p_base, const String &p_key, Mode p_mode);

	// Called once at shut-down.
	static void free_iv_generator();

	Error open_internal(const String &p_path, int p_mode_flags) override;

	void seek(uint64_t p_position) override;
	void seek_end(int64_t p_position = 0) override;
	uint64_t get_position() const override { return _pos; }
	uint64_t get_length() const override { return uint64_t(_data.size()); }
	bool eof_reached() const override { return _read_past_end; }

	using FileAccess::get_buffer;
	int64_t get_buffer(uint8_t *p_dst, uint64_t p_length) override;

	Error get_error() const override;
	void flush() override;

	using FileAccess::store_buffer;
	bool store_buffer(const uint8_t *p_src, uint64_t p_length) override;

	void close() override;

	FileAccessEncrypted() {}
	~FileAccessEncrypted() override;
};
