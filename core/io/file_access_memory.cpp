#include "core/io/file_access_memory.h"

#include "core/config/project_settings.h"

#include <cstring>

HashMap<String, Vector<uint8_t>> *FileAccessMemory::files = nullptr;

void FileAccessMemory::add_named_file(const String &p_name, const Vector<uint8_t> &p_data) {
	if (!files) {
		files = memnew((HashMap<String, Vector<uint8_t>>));
	}
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	const String name = settings ? settings->globalize_path(p_name) : p_name;
	(*files)[name] = p_data;
}

void FileAccessMemory::clear_named_files() {
	if (files) {
		memdelete(files);
		files = nullptr;
	}
}

Ref<FileAccess> FileAccessMemory::make_instance() {
	return memnew(FileAccessMemory);
}

bool FileAccessMemory::file_exists(const String &p_name) {
	return files && files->has(fix_path(p_name));
}

Error FileAccessMemory::open_buffer(uint8_t *p_data, uint64_t p_length) {
	_data = p_data;
	_length = p_length;
	_cursor = 0;
	return OK;
}

// The mode is not looked at: a named file can always be read and written
// in place.
Error FileAccessMemory::open_internal(const String &p_path, int p_mode_flags) {
	(void)p_mode_flags;
	ERR_FAIL_NULL_V(files, ERR_FILE_NOT_FOUND);

	Vector<uint8_t> *contents = files->get_or_null(fix_path(p_path));
	ERR_FAIL_COND_V_MSG(!contents, ERR_FILE_NOT_FOUND, vformat("Can't find file '%s'.", p_path));

	// Writes through this file change the table's array only, never a
	// copy the caller still shares.
	// An empty file still counts as open: it stands on a byte of its own.
	static uint8_t empty_contents = 0;
	_data = contents->is_empty() ? &empty_contents : contents->ptrw();
	_length = uint64_t(contents->size());
	_cursor = 0;
	return OK;
}

bool FileAccessMemory::is_open() const {
	return _data != nullptr;
}

// The reports name the fields without their underscore, as the messages of
// this file kind have always read.
void FileAccessMemory::seek(uint64_t p_position) {
	const uint8_t *data = _data;
	const uint64_t length = _length;
	ERR_FAIL_NULL(data);
	ERR_FAIL_COND(p_position > length);
	_cursor = p_position;
}

void FileAccessMemory::seek_end(int64_t p_position) {
	const uint8_t *data = _data;
	const uint64_t length = _length;
	ERR_FAIL_NULL(data);
	ERR_FAIL_COND((int64_t)length + p_position < 0);
	seek(uint64_t(int64_t(_length) + p_position));
}

uint64_t FileAccessMemory::get_position() const {
	const uint8_t *data = _data;
	ERR_FAIL_NULL_V(data, 0);
	return _cursor;
}

uint64_t FileAccessMemory::get_length() const {
	const uint8_t *data = _data;
	ERR_FAIL_NULL_V(data, 0);
	return _length;
}

bool FileAccessMemory::eof_reached() const {
	return _cursor >= _length;
}

int64_t FileAccessMemory::get_buffer(uint8_t *p_dst, uint64_t p_length) {
	if (p_length == 0) {
		return 0;
	}
	const uint8_t *data = _data;
	ERR_FAIL_NULL_V(p_dst, -1);
	ERR_FAIL_NULL_V(data, -1);

	const uint64_t left = _cursor < _length ? _length - _cursor : 0;
	if (left < p_length) {
		WARN_PRINT("Reading less data than requested");
	}
	const uint64_t read = left < p_length ? left : p_length;
	memcpy(p_dst, _data + _cursor, read);
	_cursor += read;
	return int64_t(read);
}

Error FileAccessMemory::get_error() const {
	return _cursor >= _length ? ERR_FILE_EOF : OK;
}

void FileAccessMemory::flush() {
	const uint8_t *data = _data;
	ERR_FAIL_NULL(data);
}

bool FileAccessMemory::store_buffer(const uint8_t *p_src, uint64_t p_length) {
	if (p_length == 0) {
		return true;
	}
	ERR_FAIL_NULL_V(p_src, false);

	const uint64_t left = _cursor < _length ? _length - _cursor : 0;
	const uint64_t write = left < p_length ? left : p_length;
	if (write) {
		memcpy(_data + _cursor, p_src, write);
		_cursor += write;
	}
	ERR_FAIL_COND_V_MSG(write < p_length, false, "Writing less data than requested.");
	return true;
}
