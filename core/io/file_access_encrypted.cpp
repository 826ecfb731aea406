#include "core/io/file_access_encrypted.h"

#include "core/crypto/crypto_core.h"

#include <cstring>

// The reports name the fields without their underscore, as the messages of
// this file kind have always read.

namespace {

uint64_t padded_to_block(uint64_t p_length) {
	return (p_length + 15) & ~uint64_t(15);
}

// Compares every byte whatever the first difference, so the time taken
// does not tell how much of a digest matched.
bool digests_equal(const uint8_t *p_a, const uint8_t *p_b) {
	uint8_t difference = 0;
	for (int i = 0; i < 16; i++) {
		difference |= uint8_t(p_a[i] ^ p_b[i]);
	}
	return difference == 0;
}

} // namespace

Error FileAccessEncrypted::_random_init_vector(Vector<uint8_t> &r_iv) {
	MutexGuard<ExclusiveMutex> guard(_iv_generator_mutex);
	if (!_iv_generator) {
		_iv_generator = memnew(CryptoRandomGenerator);
		if (_iv_generator->init() != OK) {
			memdelete(_iv_generator);
			_iv_generator = nullptr;
			ERR_FAIL_V_MSG(FAILED, "Failed to initialize random number generator.");
		}
	}
	ERR_FAIL_COND_V(r_iv.resize(16) != OK, ERR_OUT_OF_MEMORY);
	const Error err = _iv_generator->get_random_bytes(r_iv.ptrw(), 16);
	ERR_FAIL_COND_V(err != OK, err);
	return OK;
}

void FileAccessEncrypted::free_iv_generator() {
	MutexGuard<ExclusiveMutex> guard(_iv_generator_mutex);
	if (_iv_generator) {
		memdelete(_iv_generator);
		_iv_generator = nullptr;
	}
}

Error FileAccessEncrypted::open_and_parse(Ref<FileAccess> p_base, const Vector<uint8_t> &p_key, Mode p_mode, bool p_with_magic, const Vector<uint8_t> &p_iv) {
	const Ref<FileAccess> &file = _file;
	ERR_FAIL_COND_V_MSG(file.is_valid(), ERR_ALREADY_IN_USE, vformat("Can't open file while another file from path '%s' is open.", _file->get_path_absolute()));
	ERR_FAIL_COND_V(p_key.size() != 32, ERR_INVALID_PARAMETER);
	ERR_FAIL_COND_V(p_base.is_null(), ERR_INVALID_PARAMETER);

	_pos = 0;
	_read_past_end = false;
	_with_magic = p_with_magic;

	if (p_mode == MODE_WRITE_ENCRYPT) {
		Vector<uint8_t> iv;
		if (!p_iv.is_empty()) {
			ERR_FAIL_COND_V(p_iv.size() != 16, ERR_INVALID_PARAMETER);
			iv = p_iv;
		} else {
			const Error err = _random_init_vector(iv);
			if (err != OK) {
				return err;
			}
		}
		_data.clear();
		_writing = true;
		_key_bytes = p_key;
		_init_vector = iv;
		_file = p_base;
		return OK;
	}

	if (p_mode != MODE_READ_DECRYPT) {
		return OK;
	}

	_writing = false;
	_key_bytes = p_key;

	if (p_with_magic) {
		const uint32_t magic = p_base->get_32();
		ERR_FAIL_COND_V(magic != MAGIC, ERR_FILE_UNRECOGNIZED);
	}

	uint8_t md5d[16] = {};
	p_base->get_buffer(md5d, 16);
	_length = p_base->get_64();
	uint8_t iv[16] = {};
	p_base->get_buffer(iv, 16);
	_base = p_base->get_position();

	// The length comes from the file: it must fit in what the base file
	// holds after the header before anything is allocated for it.
	const uint64_t base_length = p_base->get_length();
	ERR_FAIL_COND_V(base_length < _base || base_length - _base < _length, ERR_FILE_CORRUPT);

	const uint64_t ds = padded_to_block(_length);
	ERR_FAIL_COND_V(_data.resize(int64_t(ds)) != OK, ERR_OUT_OF_MEMORY);
	const uint64_t blen = ds > 0 ? uint64_t(p_base->get_buffer(_data.ptrw(), ds)) : 0;
	if (blen != ds) {
		_data.clear();
		ERR_FAIL_COND_V(blen != ds, ERR_FILE_CORRUPT);
	}

	if (ds > 0) {
		CryptoAESCipher aes;
		aes.set_encrypt_key(p_key.ptr(), 256);
		aes.cfb_decrypt(ds, iv, _data.ptr(), _data.ptrw());
	}
	_data.resize(int64_t(_length));

	uint8_t hash[16];
	if (CryptoCore::md5_digest(_data.ptr(), size_t(_data.size()), hash) != OK) {
		_data.clear();
		ERR_FAIL_V_MSG(ERR_BUG, "Condition \"CryptoCore::md5(data.ptr(), data.size(), hash) != OK\" is true.");
	}
	if (!digests_equal(hash, md5d)) {
		_data.clear();
		ERR_FAIL_V_MSG(ERR_FILE_CORRUPT, "The MD5 sum of the decrypted file does not match the expected value. It could be that the file is corrupt, or that the provided decryption key is invalid.");
	}

	_file = p_base;
	return OK;
}

Error FileAccessEncrypted::open_and_parse_password(Ref<FileAccess> p_base, const String &p_key, Mode p_mode) {
	const String cs = p_key.md5_text();
	ERR_FAIL_COND_V(cs.length() != 32, ERR_INVALID_PARAMETER);
	Vector<uint8_t> key;
	key.resize(32);
	for (int i = 0; i < 32; i++) {
		key.ptrw()[i] = uint8_t(cs[i]);
	}
	return open_and_parse(p_base, key, p_mode);
}

void FileAccessEncrypted::_close() {
	if (_file.is_null()) {
		return;
	}

	if (_writing) {
		uint8_t hash[16];
		ERR_FAIL_COND_MSG(CryptoCore::md5_digest(_data.ptr(), size_t(_data.size()), hash) != OK, "Condition \"CryptoCore::md5(data.ptr(), data.size(), hash) != OK\" is true.");

		const uint64_t length = uint64_t(_data.size());
		const uint64_t padded = padded_to_block(length);
		Vector<uint8_t> work;
		ERR_FAIL_COND(work.resize(int64_t(padded)) != OK);
		if (length > 0) {
			memcpy(work.ptrw(), _data.ptr(), length);
		}
		if (padded > length) {
			memset(work.ptrw() + length, 0, padded - length);
		}

		CryptoAESCipher aes;
		aes.set_encrypt_key(_key_bytes.ptr(), 256);

		if (_with_magic) {
			_file->store_32(MAGIC);
		}
		_file->store_buffer(hash, 16);
		_file->store_64(length);
		_file->store_buffer(_init_vector.ptr(), 16);

		uint8_t iv[16];
		memcpy(iv, _init_vector.ptr(), 16);
		if (padded > 0) {
			aes.cfb_encrypt(padded, iv, work.ptr(), work.ptrw());
			_file->store_buffer(work.ptr(), padded);
		}
		_data.clear();
	}

	_file.unref();
}

// Only open_and_parse sets the object up.
Error FileAccessEncrypted::open_internal(const String &p_path, int p_mode_flags) {
	(void)p_path;
	(void)p_mode_flags;
	return OK;
}

void FileAccessEncrypted::seek(uint64_t p_position) {
	const uint64_t size = uint64_t(_data.size());
	_pos = p_position < size ? p_position : size;
	_read_past_end = false;
}

void FileAccessEncrypted::seek_end(int64_t p_position) {
	const int64_t target = _data.size() + p_position;
	seek(target < 0 ? 0 : uint64_t(target));
}

int64_t FileAccessEncrypted::get_buffer(uint8_t *p_dst, uint64_t p_length) {
	const bool writing = _writing;
	ERR_FAIL_COND_V_MSG(writing, -1, "File has not been opened in read mode.");
	if (p_length == 0) {
		return 0;
	}
	ERR_FAIL_NULL_V(p_dst, -1);

	const uint64_t size = uint64_t(_data.size());
	const uint64_t left = size > _pos ? size - _pos : 0;
	const uint64_t count = p_length < left ? p_length : left;
	if (count > 0) {
		memcpy(p_dst, _data.ptr() + _pos, count);
	}
	_pos += count;
	if (count < p_length) {
		_read_past_end = true;
	}
	return int64_t(count);
}

Error FileAccessEncrypted::get_error() const {
	return _read_past_end ? ERR_FILE_EOF : OK;
}

// Everything reaches the base file at the close.
void FileAccessEncrypted::flush() {
	const bool writing = _writing;
	ERR_FAIL_COND_MSG(!writing, "File has not been opened in write mode.");
}

bool FileAccessEncrypted::store_buffer(const uint8_t *p_src, uint64_t p_length) {
	const bool writing = _writing;
	ERR_FAIL_COND_V_MSG(!writing, false, "File has not been opened in write mode.");
	if (p_length == 0) {
		return true;
	}
	ERR_FAIL_NULL_V(p_src, false);
	ERR_FAIL_COND_V(p_length > uint64_t(INT64_MAX) - _pos, false);

	if (_pos + p_length >= uint64_t(_data.size())) {
		Vector<uint8_t> &data = _data;
		const uint64_t pos = _pos;
		ERR_FAIL_COND_V(data.resize(pos + p_length) != OK, false);
	}
	memcpy(_data.ptrw() + _pos, p_src, p_length);
	_pos += p_length;
	return true;
}

void FileAccessEncrypted::close() {
	_close();
}

FileAccessEncrypted::~FileAccessEncrypted() {
	_close();
}
