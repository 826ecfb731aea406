#include "core/io/pck_packer.h"

#include "core/crypto/crypto_core.h"
#include "core/io/file_access_encrypted.h"
#include "core/object/class_db.h"
#include "core/string/print_string.h"
#include "core/version.h"

namespace {

bool is_hex_digit_char(char32_t p_c) {
	return (p_c >= U'0' && p_c <= U'9') || (p_c >= U'a' && p_c <= U'f') || (p_c >= U'A' && p_c <= U'F');
}

uint8_t hex_value(char32_t p_c) {
	return uint8_t(p_c <= U'9' ? p_c - U'0' : p_c - U'a' + 10);
}

// The stored form of a target path.
String stored_path(const String &p_target_path) {
	return p_target_path.simplify_path().trim_prefix("res://");
}

} // namespace

void PCKPacker::_bind_methods() {
	ClassDB::bind_method("pck_start", &PCKPacker::pck_start, 32, String(PACK_KEY_PLACEHOLDER), false);
	ClassDB::bind_method("add_file", &PCKPacker::add_file, false);
	ClassDB::bind_method("add_file_from_buffer", &PCKPacker::add_file_from_buffer, false);
	ClassDB::bind_method("add_file_removal", &PCKPacker::add_file_removal);
	ClassDB::bind_method("flush", &PCKPacker::flush, false);
}

void PCKPacker::_pad_to_alignment() {
	const uint64_t remainder = _file->get_position() % uint64_t(_alignment);
	if (remainder == 0) {
		return;
	}
	for (uint64_t i = remainder; i < uint64_t(_alignment); i++) {
		_file->store_8(0);
	}
}

Error PCKPacker::pck_start(const String &p_pack_path, int p_alignment, const String &p_key, bool p_encrypt_directory) {
	// Every character a hex digit: a sign or prefix is no part of a key.
	bool key_valid = p_key.length() == 64;
	for (int i = 0; key_valid && i < p_key.length(); i++) {
		key_valid = is_hex_digit_char(p_key[i]);
	}
	ERR_FAIL_COND_V_MSG(!key_valid, ERR_CANT_CREATE, "Invalid Encryption Key (must be 64 characters long).");
	ERR_FAIL_COND_V_MSG(p_alignment <= 0, ERR_CANT_CREATE, "Invalid alignment, must be greater then 0.");

	const String key = p_key.to_lower();
	_key.resize(32);
	for (int i = 0; i < 32; i++) {
		_key.ptrw()[i] = uint8_t(hex_value(key[2 * i]) << 4 | hex_value(key[2 * i + 1]));
	}
	_encrypt_directory = p_encrypt_directory;

	_file = FileAccess::open(p_pack_path, FileAccess::WRITE);
	ERR_FAIL_COND_V_MSG(_file.is_null(), ERR_CANT_CREATE, vformat("Can't open file to write: '%s'.", p_pack_path));

	_alignment = p_alignment;
	_file->store_32(PACK_HEADER_MAGIC);
	_file->store_32(PACK_FORMAT_VERSION);
	_file->store_32(VELMOR_VERSION_MAJOR);
	_file->store_32(VELMOR_VERSION_MINOR);
	_file->store_32(VELMOR_VERSION_PATCH);
	_file->store_32(PACK_REL_FILEBASE | (p_encrypt_directory ? PACK_DIR_ENCRYPTED : 0));

	_file_base_position = _file->get_position();
	_file->store_64(0);
	_directory_offset_position = _file->get_position();
	_file->store_64(0);
	for (int i = 0; i < 16; i++) {
		_file->store_32(0);
	}

	_pad_to_alignment();
	_data_start = _file->get_position();
	_file->seek(_file_base_position);
	_file->store_64(_data_start);
	_file->seek(_data_start);

	_entries.clear();
	return OK;
}

Error PCKPacker::_add_file(const String &p_target_path, const String &p_source_path, const Vector<uint8_t> &p_data, bool p_encrypt) {
	ERR_FAIL_COND_V_MSG(_file.is_null(), ERR_INVALID_PARAMETER, "File must be opened before use.");

	Entry entry;
	entry.path = stored_path(p_target_path);
	entry.source_path = p_source_path;
	entry.offset = _file->get_position();
	entry.size = uint64_t(p_data.size());
	entry.encrypted = p_encrypt;
	CryptoCore::md5_digest(p_data.ptr(), size_t(p_data.size()), entry.md5);

	if (p_encrypt) {
		Ref<FileAccessEncrypted> fae;
		fae.instantiate();
		ERR_FAIL_COND_V(fae.is_null(), ERR_CANT_CREATE);
		const Error err = fae->open_and_parse(_file, _key, FileAccessEncrypted::MODE_WRITE_ENCRYPT, false);
		ERR_FAIL_COND_V(err != OK, ERR_CANT_CREATE);
		fae->store_buffer(p_data);
		fae->close();
	} else {
		_file->store_buffer(p_data);
	}

	_pad_to_alignment();
	_entries.push_back(entry);
	return OK;
}

Error PCKPacker::add_file(const String &p_target_path, const String &p_source_path, bool p_encrypt) {
	ERR_FAIL_COND_V_MSG(_file.is_null(), ERR_INVALID_PARAMETER, "File must be opened before use.");
	Ref<FileAccess> source = FileAccess::open(p_source_path, FileAccess::READ);
	if (source.is_null()) {
		return ERR_FILE_CANT_OPEN;
	}
	const Vector<uint8_t> data = source->get_buffer(int64_t(source->get_length()));
	return _add_file(p_target_path, p_source_path, data, p_encrypt);
}

Error PCKPacker::add_file_from_buffer(const String &p_target_path, const PackedByteArray &p_data, bool p_encrypt) {
	return _add_file(p_target_path, "<PackedByteArray>", p_data, p_encrypt);
}

Error PCKPacker::add_file_removal(const String &p_target_path) {
	ERR_FAIL_COND_V_MSG(_file.is_null(), ERR_INVALID_PARAMETER, "File must be opened before use.");
	Entry entry;
	entry.path = stored_path(p_target_path);
	entry.offset = _file->get_position();
	entry.removal = true;
	_entries.push_back(entry);
	return OK;
}

Error PCKPacker::flush(bool p_verbose) {
	ERR_FAIL_COND_V_MSG(_file.is_null(), ERR_INVALID_PARAMETER, "File must be opened before use.");

	_pad_to_alignment();
	const uint64_t directory_position = _file->get_position();
	_file->seek(_directory_offset_position);
	_file->store_64(directory_position);
	_file->seek(directory_position);

	_file->store_32(uint32_t(_entries.size()));

	Ref<FileAccess> out = _file;
	Ref<FileAccessEncrypted> fae;
	if (_encrypt_directory) {
		fae.instantiate();
		ERR_FAIL_COND_V(fae.is_null(), ERR_CANT_CREATE);
		const Error err = fae->open_and_parse(_file, _key, FileAccessEncrypted::MODE_WRITE_ENCRYPT, false);
		ERR_FAIL_COND_V(err != OK, ERR_CANT_CREATE);
		out = fae;
	}

	const int count = int(_entries.size());
	for (int i = 0; i < count; i++) {
		const Entry &entry = _entries[i];
		const CharString utf8 = entry.path.utf8();
		const uint32_t length = uint32_t(utf8.length());
		const uint32_t padded = (length + 3) & ~uint32_t(3);
		out->store_32(padded);
		out->store_buffer(reinterpret_cast<const uint8_t *>(utf8.get_data()), length);
		for (uint32_t j = length; j < padded; j++) {
			out->store_8(0);
		}
		out->store_64(entry.offset - _data_start);
		out->store_64(entry.size);
		out->store_buffer(entry.md5, 16);
		out->store_32((entry.encrypted ? PACK_FILE_ENCRYPTED : 0) | (entry.removal ? PACK_FILE_REMOVAL : 0));

		if (p_verbose) {
			const int percent = int(float(i + 1) / float(count) * 100.0f);
			print_line(vformat("[%d/%d - %d%%] PCKPacker flush: %s -> %s", i + 1, count, percent, entry.source_path, entry.path));
		}
	}

	if (fae.is_valid()) {
		fae->close();
	}
	_file->close();
	_file.unref();
	return OK;
}

PCKPacker::~PCKPacker() {
	if (_file.is_valid()) {
		flush(false);
	}
}
