#include "core/io/file_access_pack.h"

#include "core/io/file_access_encrypted.h"
#include "core/io/file_access_patched.h"
#include "core/os/os.h"
#include "core/version.h"

// The reports name the fields without their underscore, as the messages of
// this file kind have always read.

#ifndef VELMOR_PACK_KEY
#error "VELMOR_PACK_KEY must be defined by the build (64 hexadecimal digits)."
#endif

static_assert(sizeof(VELMOR_PACK_KEY) == 65, "VELMOR_PACK_KEY must be 64 hexadecimal digits.");

namespace {

constexpr uint8_t hex_nibble(char p_c) {
	if (p_c >= '0' && p_c <= '9') {
		return uint8_t(p_c - '0');
	}
	if (p_c >= 'a' && p_c <= 'f') {
		return uint8_t(p_c - 'a' + 10);
	}
	return uint8_t(p_c - 'A' + 10);
}

// One entry of a directory as read, before anything is registered.
struct DirectoryEntry {
	String path;
	uint64_t offset = 0;
	uint64_t size = 0;
	uint8_t md5[16] = {};
	uint32_t flags = 0;
};

// The bytes a file still holds after its position.
uint64_t bytes_left(const Ref<FileAccess> &p_file) {
	const uint64_t length = p_file->get_length();
	const uint64_t position = p_file->get_position();
	return length > position ? length - position : 0;
}

// Looks for the magic of a pack that does not start at the given offset:
// in the executable's "pck" section, then as a pack appended to the file.
// Leaves the file just after the magic when it finds one.
bool find_embedded_pack(const Ref<FileAccess> &p_f) {
	const uint64_t section = OS::get_singleton() ? OS::get_singleton()->get_embedded_pack_offset() : 0;
	if (section != 0) {
		for (uint64_t i = 0; i < 8; i++) {
			p_f->seek(section + i);
			if (p_f->get_32() == PACK_HEADER_MAGIC) {
				return true;
			}
		}
	}

	const uint64_t length = p_f->get_length();
	if (length < 12) {
		return false;
	}
	p_f->seek(length - 4);
	if (p_f->get_32() != PACK_HEADER_MAGIC) {
		return false;
	}
	p_f->seek(length - 12);
	const uint64_t pack_size = p_f->get_64();
	if (pack_size > length - 12) {
		return false;
	}
	p_f->seek(length - 12 - pack_size);
	return p_f->get_32() == PACK_HEADER_MAGIC;
}

// Reads every directory entry before any is registered, so that a damaged
// directory mounts nothing. Every length comes from outside data and is
// checked against the bytes that are left before anything is allocated or
// read, so no read below runs past the end.
bool read_directory(const Ref<FileAccess> &p_dir, const String &p_pack, uint32_t p_count, Vector<DirectoryEntry> &r_entries) {
	ERR_FAIL_COND_V_MSG(int32_t(p_count) < 0, false, vformat("Pack \"%s\" lists a negative number of files (%d); nothing is mounted.", p_pack, int32_t(p_count)));
	const uint64_t available = bytes_left(p_dir);
	ERR_FAIL_COND_V_MSG(uint64_t(p_count) > available / PACK_ENTRY_FIXED_SIZE, false, vformat("Pack \"%s\" lists %d files, more than its remaining %d bytes can hold; nothing is mounted.", p_pack, p_count, available));
	ERR_FAIL_COND_V(r_entries.resize(p_count) != OK, false);

	Vector<uint8_t> path_bytes;
	for (uint32_t i = 0; i < p_count; i++) {
		DirectoryEntry &entry = r_entries.ptrw()[i];
		const uint32_t length = p_dir->get_32();
		const uint64_t left = bytes_left(p_dir);
		ERR_FAIL_COND_V_MSG(length > PACK_PATH_MAX_LENGTH || left < PACK_ENTRY_FIXED_SIZE - 4 || length > left - (PACK_ENTRY_FIXED_SIZE - 4), false, vformat("Pack \"%s\" has a damaged directory: entry %d claims a path of %d bytes; nothing is mounted.", p_pack, i, length));

		ERR_FAIL_COND_V(path_bytes.resize(length) != OK, false);
		if (length > 0) {
			p_dir->get_buffer(path_bytes.ptrw(), length);
		}
		// The text ends at the first zero byte; writers pad paths with them.
		int text_length = 0;
		while (text_length < int(length) && path_bytes[text_length] != 0) {
			text_length++;
		}
		const char *text = reinterpret_cast<const char *>(path_bytes.ptr());
		if (text_length >= 3 && uint8_t(text[0]) == 0xEF && uint8_t(text[1]) == 0xBB && uint8_t(text[2]) == 0xBF) {
			text += 3;
			text_length -= 3;
		}
		entry.path = String::from_utf8(text, text_length);

		entry.offset = p_dir->get_64();
		entry.size = p_dir->get_64();
		p_dir->get_buffer(entry.md5, 16);
		entry.flags = p_dir->get_32();
	}
	return true;
}

} // namespace

Vector<uint8_t> PackedSourcePCK::get_pack_key() {
	static const Vector<uint8_t> key = [] {
		Vector<uint8_t> bytes;
		bytes.resize(32);
		const char *text = VELMOR_PACK_KEY;
		for (int i = 0; i < 32; i++) {
			bytes.ptrw()[i] = uint8_t(hex_nibble(text[2 * i]) << 4 | hex_nibble(text[2 * i + 1]));
		}
		return bytes;
	}();
	return key;
}

bool PackedSourcePCK::try_open_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) {
	Ref<FileAccess> f = FileAccess::open(p_path, FileAccess::READ);
	if (f.is_null()) {
		return false;
	}

	f->seek(p_offset);
	if (f->get_32() != PACK_HEADER_MAGIC) {
		// Only a whole file is searched for a pack elsewhere in it.
		if (p_offset != 0) {
			ERR_FAIL_V_MSG(false, "Loading self-contained executable with offset not supported.");
		}
		if (!find_embedded_pack(f)) {
			return false;
		}
	}

	const uint64_t pack_start = f->get_position() - 4;
	const uint32_t version = f->get_32();
	const uint32_t ver_major = f->get_32();
	const uint32_t ver_minor = f->get_32();
	const uint32_t ver_patch = f->get_32();

	ERR_FAIL_COND_V_MSG(version != 4 && version != 3 && version != 2, false, vformat("Pack version unsupported: %d.", version));
	ERR_FAIL_COND_V_MSG(ver_major > VELMOR_VERSION_MAJOR || (ver_major == VELMOR_VERSION_MAJOR && ver_minor > VELMOR_VERSION_MINOR), false, vformat("Pack created with a newer version of the engine: %d.%d.%d.", ver_major, ver_minor, ver_patch));

	const uint32_t pack_flags = f->get_32();
	uint64_t file_base = f->get_64();
	const bool enc_directory = pack_flags & PACK_DIR_ENCRYPTED;
	const bool sparse = pack_flags & PACK_SPARSE_BUNDLE;

	String salt;
	if (version == 2) {
		if (pack_flags & PACK_REL_FILEBASE) {
			file_base += pack_start;
		}
		for (int i = 0; i < 16; i++) {
			f->get_32();
		}
	} else {
		file_base += pack_start;
		const uint64_t dir_offset = f->get_64() + pack_start;
		if (version == 4 && enc_directory && sparse) {
			char salt_bytes[32];
			f->get_buffer(reinterpret_cast<uint8_t *>(salt_bytes), 32);
			salt.append_latin1(Span<char>(salt_bytes, 32));
		}
		f->seek(dir_offset);
	}

	const uint32_t file_count = f->get_32();

	Ref<FileAccess> dir = f;
	if (enc_directory) {
		Ref<FileAccessEncrypted> fae;
		fae.instantiate();
		ERR_FAIL_COND_V_MSG(fae.is_null(), false, "Can't open encrypted pack directory.");
		const Error err = fae->open_and_parse(f, get_pack_key(), FileAccessEncrypted::MODE_READ_DECRYPT, false);
		ERR_FAIL_COND_V_MSG(err, false, "Can't open encrypted pack directory.");
		dir = fae;
	}

	Vector<DirectoryEntry> entries;
	if (!read_directory(dir, p_path, file_count, entries)) {
		return false;
	}

	PackRegistry *registry = PackRegistry::get_singleton();
	ERR_FAIL_NULL_V(registry, false);
	for (int64_t i = 0; i < entries.size(); i++) {
		const DirectoryEntry &entry = entries[i];
		if (entry.flags & PACK_FILE_REMOVAL) {
			registry->remove_path(entry.path);
			continue;
		}
		registry->add_path(p_path, entry.path, file_base + entry.offset, entry.size, entry.md5, this, p_replace_files, entry.flags & PACK_FILE_ENCRYPTED, sparse, entry.flags & PACK_FILE_DELTA, salt);
	}
	return true;
}

Ref<FileAccess> PackedSourcePCK::get_file(const String &p_path, PackEntry *p_file, Error *r_error) {
	Ref<FileAccessPack> packed = memnew(FileAccessPack(p_path, *p_file));
	const Error err = packed->get_open_result();
	if (r_error) {
		*r_error = err;
	}
	PackRegistry *registry = PackRegistry::get_singleton();
	if (err != OK || !registry || !registry->has_delta_patches(p_path)) {
		return packed;
	}

	Ref<FileAccessPatched> patched;
	patched.instantiate();
	const Error err_patched = patched->open_over_base(packed);
	if (r_error) {
		*r_error = err_patched;
	}
	ERR_FAIL_COND_V(err_patched != OK, Ref<FileAccess>());
	return patched;
}

// ---- FileAccessPack ----

FileAccessPack::FileAccessPack(const String &p_path, const PackEntry &p_file) :
		_entry(p_file),
		_path(p_path) {
	Error err = OK;
	if (_entry.bundle) {
		const String simplified = _path.simplify_path();
		const String name = _entry.salt.is_empty() ? simplified : "res://" + (simplified + _entry.salt).sha256_text();
		_f = FileAccess::open(name, FileAccess::READ | FileAccess::SKIP_PACK, &err);
		if (err != OK) {
			_open_error = err;
			ERR_FAIL_MSG(vformat("Can't open pack-referenced file \"%s\" from sparse pack \"%s\" due to error \"%s\".", simplified, _entry.pack, error_texts[err]));
		}
		_off = 0;
	} else {
		_f = FileAccess::open(_entry.pack, FileAccess::READ, &err);
		if (err != OK) {
			_open_error = err;
			ERR_FAIL_MSG(vformat("Can't open pack-referenced file \"%s\" from pack \"%s\" due to error \"%s\".", _path, _entry.pack, error_texts[err]));
		}
		_f->seek(_entry.offset);
		_off = _entry.offset;
	}

	if (_entry.encrypted) {
		Ref<FileAccessEncrypted> fae;
		fae.instantiate();
		if (fae.is_null()) {
			_open_error = ERR_CANT_CREATE;
			ERR_FAIL_MSG(vformat("Can't open encrypted pack-referenced file \"%s\" from pack \"%s\".", _path, _entry.pack));
		}
		err = fae->open_and_parse(_f, PackedSourcePCK::get_pack_key(), FileAccessEncrypted::MODE_READ_DECRYPT, false);
		if (err != OK) {
			_open_error = err;
			ERR_FAIL_MSG(vformat("Can't open encrypted pack-referenced file \"%s\" from pack \"%s\" due to error \"%s\".", _path, _entry.pack, error_texts[err]));
		}
		_f = fae;
		_off = 0;
	}
}

// A packed file is opened only through the registry.
Error FileAccessPack::open_internal(const String &p_path, int p_mode_flags) {
	(void)p_path;
	(void)p_mode_flags;
	ERR_PRINT("Can't open pack-referenced file.");
	return ERR_UNAVAILABLE;
}

bool FileAccessPack::is_open() const {
	return _f.is_valid() && _f->is_open();
}

void FileAccessPack::seek(uint64_t p_position) {
	const Ref<FileAccess> &f = _f;
	ERR_FAIL_COND_MSG(f.is_null(), "File must be opened before use.");
	_eof = p_position > _entry.size;
	_f->seek(_off + p_position);
	_pos = p_position;
}

void FileAccessPack::seek_end(int64_t p_position) {
	seek(_entry.size + uint64_t(p_position));
}

// The count is what the underlying file delivered: a pack cut short reads
// short and reports the end, instead of counting bytes it never read.
int64_t FileAccessPack::get_buffer(uint8_t *p_dst, uint64_t p_length) {
	const Ref<FileAccess> &f = _f;
	ERR_FAIL_COND_V_MSG(f.is_null(), -1, "File must be opened before use.");
	ERR_FAIL_COND_V(!p_dst && p_length > 0, -1);
	if (_eof) {
		return 0;
	}

	uint64_t to_read = p_length;
	if (_pos > _entry.size || to_read > _entry.size - _pos) {
		_eof = true;
		to_read = _pos < _entry.size ? _entry.size - _pos : 0;
	}
	if (to_read == 0) {
		_pos = _entry.size;
		return 0;
	}

	const int64_t read = _f->get_buffer(p_dst, to_read);
	if (read < 0) {
		return read;
	}
	_pos += uint64_t(read);
	if (uint64_t(read) < to_read) {
		_eof = true;
	}
	return read;
}

void FileAccessPack::set_big_endian(bool p_big_endian) {
	const Ref<FileAccess> &f = _f;
	ERR_FAIL_COND_MSG(f.is_null(), "File must be opened before use.");
	FileAccess::set_big_endian(p_big_endian);
	_f->set_big_endian(p_big_endian);
}

Error FileAccessPack::get_error() const {
	return _eof ? ERR_FILE_EOF : OK;
}

void FileAccessPack::flush() {
	ERR_FAIL();
}

bool FileAccessPack::store_buffer(const uint8_t *p_src, uint64_t p_length) {
	(void)p_src;
	(void)p_length;
	ERR_FAIL_V(false);
}

void FileAccessPack::close() {
	_f.unref();
}

bool FileAccessPack::file_exists(const String &p_name) {
	(void)p_name;
	return false;
}
