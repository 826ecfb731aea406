#include "core/io/file_access.h"

#include "core/crypto/crypto_core.h"
#include "core/io/dir_access.h"
#include "core/io/pack_registry.h"
#include "core/os/os.h"
#include "core/os/time.h"

// Static operations of FileAccess on a path rather than an open file.

template <typename Hasher>
void FileAccess::_hash_file_contents(Hasher &p_hasher, const Ref<FileAccess> &p_file) {
	static constexpr int64_t CHUNK_SIZE = 32768;
	uint8_t buf[CHUNK_SIZE];
	for (;;) {
		const int64_t count = p_file->get_buffer(buf, CHUNK_SIZE);
		if (count <= 0) {
			break;
		}
		p_hasher.update(buf, size_t(count));
		// A short read is the end of the file.
		if (count < 4096) {
			break;
		}
	}
}

String FileAccess::get_md5(const String &p_file) {
	Ref<FileAccess> f = open(p_file, READ);
	if (f.is_null()) {
		return String();
	}
	CryptoMD5Hasher md5;
	md5.start();
	_hash_file_contents(md5, f);
	uint8_t hash[16];
	md5.finish(hash);
	return String::md5_hex(hash);
}

String FileAccess::get_multiple_md5(const Vector<String> &p_file) {
	CryptoMD5Hasher md5;
	md5.start();
	for (int64_t i = 0; i < p_file.size(); i++) {
		Ref<FileAccess> f = open(p_file[i], READ);
		ERR_CONTINUE(f.is_null());
		_hash_file_contents(md5, f);
	}
	uint8_t hash[16];
	md5.finish(hash);
	return String::md5_hex(hash);
}

String FileAccess::get_sha256(const String &p_file) {
	Ref<FileAccess> f = open(p_file, READ);
	if (f.is_null()) {
		return String();
	}
	CryptoSHA256Hasher sha256;
	sha256.start();
	_hash_file_contents(sha256, f);
	uint8_t hash[32];
	sha256.finish(hash);
	return String::hex_encode_buffer(hash, 32);
}

Vector<uint8_t> FileAccess::get_file_as_bytes(const String &p_path, Error *r_error) {
	Ref<FileAccess> f = open(p_path, READ, r_error);
	if (f.is_null()) {
		if (r_error) {
			return Vector<uint8_t>();
		}
		ERR_FAIL_V_MSG(Vector<uint8_t>(), vformat("Can't open file from path '%s'.", p_path));
	}
	Vector<uint8_t> data;
	const Error err = data.resize(int64_t(f->get_length()));
	ERR_FAIL_COND_V(err != OK, Vector<uint8_t>());
	const int64_t read = data.is_empty() ? 0 : f->get_buffer(data.ptrw(), uint64_t(data.size()));
	if (read < data.size()) {
		data.resize(read < 0 ? 0 : read);
	}
	return data;
}

String FileAccess::get_file_as_string(const String &p_path, Error *r_error) {
	Error err = OK;
	const Vector<uint8_t> data = get_file_as_bytes(p_path, &err);
	if (r_error) {
		*r_error = err;
	}
	if (err != OK) {
		if (r_error) {
			return String();
		}
		ERR_FAIL_V_MSG(String(), vformat("Can't get file as string from path '%s'.", p_path));
	}
	return String::from_utf8(reinterpret_cast<const char *>(data.ptr()), int(data.size()));
}

Ref<FileAccess> FileAccess::create_temp(int p_mode_flags, const String &p_prefix, const String &p_extension, bool p_keep, Error *r_error) {
	static const char *ERROR_COMMON_PREFIX = "Error while creating temporary file";
	Error dummy;
	Error &err = r_error ? *r_error : dummy;

	// The prefix and the extension become part of the name: they must not
	// be able to lead it out of the temporary folder.
	if (!p_prefix.is_empty() && !p_prefix.is_valid_filename()) {
		err = ERR_FILE_BAD_PATH;
		ERR_FAIL_V_MSG(Ref<FileAccess>(), vformat("%s: \"%s\" is not a valid prefix.", ERROR_COMMON_PREFIX, p_prefix));
	}
	if (!p_extension.is_empty() && !p_extension.is_valid_filename()) {
		err = ERR_FILE_BAD_PATH;
		ERR_FAIL_V_MSG(Ref<FileAccess>(), vformat("%s: \"%s\" is not a valid extension.", ERROR_COMMON_PREFIX, p_extension));
	}
	const String extension = p_extension.trim_prefix(".");

	const String temp_dir = OS::get_singleton() ? OS::get_singleton()->get_temp_dir() : String(".");
	String path;
	for (uint32_t counter = 0;; counter++) {
		const Time *time = Time::get_singleton();
		String name = p_prefix.is_empty() ? String() : p_prefix + "-";
		if (time) {
			name += time->get_datetime_string_from_system().remove_chars("-T:");
			name += itos(int64_t(time->get_ticks_usec()));
		}
		if (counter > 0) {
			name += itos(counter);
		}
		if (!extension.is_empty()) {
			name += "." + extension;
		}
		path = temp_dir.path_join(name);
		if (!exists(path) && !DirAccess::dir_exists_absolute(path)) {
			break;
		}
	}

	Ref<FileAccess> f = open(path, WRITE, &err);
	if (f.is_null()) {
		ERR_FAIL_V_MSG(Ref<FileAccess>(), vformat("%s: could not create \"%s\".", ERROR_COMMON_PREFIX, path));
	}
	f->flush();
	f.unref();

	f = open(path, p_mode_flags, &err);
	if (f.is_null()) {
		ERR_FAIL_V_MSG(Ref<FileAccess>(), vformat("%s: could not open \"%s\".", ERROR_COMMON_PREFIX, path));
	}

	f->_is_temp_file = true;
	f->_temp_keep_after_use = p_keep;
	f->_temp_path = f->get_path_absolute();
	err = OK;
	return f;
}

// ---- Per-path attributes ----
// A packed path gets a fixed answer without reaching the operating system;
// any other path goes to a fresh object of its file kind.

bool FileAccess::_is_packed_path(const String &p_path) {
	PackRegistry *packs = PackRegistry::get_singleton();
	return packs && !packs->is_disabled() && (packs->has_path(p_path) || packs->has_directory(p_path));
}

Ref<FileAccess> FileAccess::_create_for_query(const String &p_path, const char *p_function, const char *p_fallback) {
	Ref<FileAccess> fa = create_for_path(p_path);
	if (fa.is_null()) {
		err_print_error(p_function, __FILE__, __LINE__, String("Condition \"fa.is_null()\" is true. Returning: ") + p_fallback, vformat("Cannot create FileAccess for path '%s'.", p_path));
	}
	return fa;
}

// The shape every query shares: the in-pack answer, the fallback when no
// file object can be made, else the file kind's answer.
#define FILE_QUERY(m_in_pack, m_fallback, m_fallback_text, m_call)                          \
	if (_is_packed_path(p_file)) {                                                         \
		return m_in_pack;                                                                  \
	}                                                                                      \
	Ref<FileAccess> fa = _create_for_query(p_file, FUNCTION_STR, m_fallback_text);         \
	if (fa.is_null()) {                                                                    \
		return m_fallback;                                                                 \
	}                                                                                      \
	return fa->m_call;

uint64_t FileAccess::get_modified_time(const String &p_file) {
	FILE_QUERY(0, 0, "0", _get_modified_time(p_file));
}

uint64_t FileAccess::get_access_time(const String &p_file) {
	FILE_QUERY(0, 0, "0", _get_access_time(p_file));
}

// A packed file's size comes from its pack entry; an entry without a place
// in a pack file (a folder source's, offset 0) has none to tell.
int64_t FileAccess::get_size(const String &p_file) {
	PackRegistry *packs = PackRegistry::get_singleton();
	PackEntry entry;
	if (packs && !packs->is_disabled() && packs->get_path_entry(p_file, entry)) {
		return entry.offset == 0 ? -1 : int64_t(entry.size);
	}
	FILE_QUERY(-1, -1, "-1", _get_size(p_file));
}

uint32_t FileAccess::get_unix_permissions(const String &p_file) {
	FILE_QUERY(0, 0, "0", _get_unix_permissions(p_file));
}

Error FileAccess::set_unix_permissions(const String &p_file, uint32_t p_permissions) {
	FILE_QUERY(ERR_UNAVAILABLE, ERR_CANT_CREATE, "ERR_CANT_CREATE", _set_unix_permissions(p_file, p_permissions));
}

bool FileAccess::get_hidden_attribute(const String &p_file) {
	FILE_QUERY(false, false, "false", _get_hidden_attribute(p_file));
}

Error FileAccess::set_hidden_attribute(const String &p_file, bool p_hidden) {
	FILE_QUERY(ERR_UNAVAILABLE, ERR_CANT_CREATE, "ERR_CANT_CREATE", _set_hidden_attribute(p_file, p_hidden));
}

bool FileAccess::get_read_only_attribute(const String &p_file) {
	FILE_QUERY(false, false, "false", _get_read_only_attribute(p_file));
}

Error FileAccess::set_read_only_attribute(const String &p_file, bool p_ro) {
	FILE_QUERY(ERR_UNAVAILABLE, ERR_CANT_CREATE, "ERR_CANT_CREATE", _set_read_only_attribute(p_file, p_ro));
}

PackedByteArray FileAccess::get_extended_attribute(const String &p_file, const String &p_attribute_name) {
	FILE_QUERY(PackedByteArray(), PackedByteArray(), "PackedByteArray()", _get_extended_attribute(p_file, p_attribute_name));
}

// Text attributes are stored with a terminating zero byte.
String FileAccess::get_extended_attribute_string(const String &p_file, const String &p_attribute_name) {
	if (_is_packed_path(p_file)) {
		return String();
	}
	Ref<FileAccess> fa = _create_for_query(p_file, FUNCTION_STR, "String()");
	if (fa.is_null()) {
		return String();
	}
	const PackedByteArray data = fa->_get_extended_attribute(p_file, p_attribute_name);
	int64_t length = 0;
	while (length < data.size() && data[length] != 0) {
		length++;
	}
	return String::from_utf8(reinterpret_cast<const char *>(data.ptr()), int(length));
}

Error FileAccess::set_extended_attribute(const String &p_file, const String &p_attribute_name, const PackedByteArray &p_data) {
	FILE_QUERY(ERR_UNAVAILABLE, ERR_CANT_CREATE, "ERR_CANT_CREATE", _set_extended_attribute(p_file, p_attribute_name, p_data));
}

Error FileAccess::set_extended_attribute_string(const String &p_file, const String &p_attribute_name, const String &p_data) {
	PackedByteArray bytes = p_data.to_utf8_buffer();
	bytes.push_back(0);
	FILE_QUERY(ERR_UNAVAILABLE, ERR_CANT_CREATE, "ERR_CANT_CREATE", _set_extended_attribute(p_file, p_attribute_name, bytes));
}

Error FileAccess::remove_extended_attribute(const String &p_file, const String &p_attribute_name) {
	FILE_QUERY(ERR_UNAVAILABLE, ERR_CANT_CREATE, "ERR_CANT_CREATE", _remove_extended_attribute(p_file, p_attribute_name));
}

PackedStringArray FileAccess::get_extended_attributes_list(const String &p_file) {
	FILE_QUERY(PackedStringArray(), PackedStringArray(), "PackedStringArray()", _get_extended_attributes_list(p_file));
}

#undef FILE_QUERY
