#pragma once

#include "core/io/file_access.h"

// The base of file kinds that keep their content inside another file, the
// base file (block-compressed and encrypted files): permissions and
// attributes are those of the base file, times and sizes those the file
// layer reports for the path. Without a base file the queries answer 0,
// false or -1 and the changes FAILED.
//
// Abstract; see the file kinds for who makes them. Threads: as FileAccess.
class FileAccessLayer : public FileAccess {
	VLCLASS_LIGHT(FileAccessLayer, FileAccess);

protected:
	// The base file, or an empty reference while closed.
	virtual const Ref<FileAccess> &_base_file() const = 0;

public:
	uint32_t _get_unix_permissions(const String &p_file) override {
		return _base_file().is_valid() ? _base_file()->_get_unix_permissions(p_file) : 0;
	}
	Error _set_unix_permissions(const String &p_file, uint32_t p_permissions) override {
		return _base_file().is_valid() ? _base_file()->_set_unix_permissions(p_file, p_permissions) : FAILED;
	}
	bool _get_hidden_attribute(const String &p_file) override {
		return _base_file().is_valid() && _base_file()->_get_hidden_attribute(p_file);
	}
	Error _set_hidden_attribute(const String &p_file, bool p_hidden) override {
		return _base_file().is_valid() ? _base_file()->_set_hidden_attribute(p_file, p_hidden) : FAILED;
	}
	bool _get_read_only_attribute(const String &p_file) override {
		return _base_file().is_valid() && _base_file()->_get_read_only_attribute(p_file);
	}
	Error _set_read_only_attribute(const String &p_file, bool p_ro) override {
		return _base_file().is_valid() ? _base_file()->_set_read_only_attribute(p_file, p_ro) : FAILED;
	}

	uint64_t _get_modified_time(const String &p_file) override {
		return _base_file().is_valid() ? FileAccess::get_modified_time(p_file) : 0;
	}
	uint64_t _get_access_time(const String &p_file) override {
		return _base_file().is_valid() ? FileAccess::get_access_time(p_file) : 0;
	}
	int64_t _get_size(const String &p_file) override {
		return _base_file().is_valid() ? FileAccess::get_size(p_file) : -1;
	}

	bool is_open() const override { return _base_file().is_valid(); }
	String get_path() const override { return _base_file().is_valid() ? _base_file()->get_path() : String(); }
	String get_path_absolute() const override { return _base_file().is_valid() ? _base_file()->get_path_absolute() : String(); }

	Error resize(int64_t p_length) override {
		(void)p_length;
		return ERR_UNAVAILABLE;
	}
	// Whether the path opens for reading (the content is not checked).
	bool file_exists(const String &p_name) override { return FileAccess::open(p_name, FileAccess::READ).is_valid(); }
};
