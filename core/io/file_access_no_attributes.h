#pragma once

#include "core/io/file_access.h"

// The base of file kinds with no operating-system file of their own behind
// a path (memory files, packed files, zip entries, patched files): they have
// no permissions or attributes to read or change, no times and no size to
// tell by path, and they cannot be resized. The answers are fixed: 0, false
// and -1 for the queries, FAILED for permissions, ERR_UNAVAILABLE for the
// other changes.
//
// Abstract; see the file kinds for who makes them. Threads: as FileAccess.
class FileAccessNoAttributes : public FileAccess {
	VLCLASS_LIGHT(FileAccessNoAttributes, FileAccess);

public:
	uint32_t _get_unix_permissions(const String &p_file) override {
		(void)p_file;
		return 0;
	}
	Error _set_unix_permissions(const String &p_file, uint32_t p_permissions) override {
		(void)p_file;
		(void)p_permissions;
		return FAILED;
	}
	bool _get_hidden_attribute(const String &p_file) override {
		(void)p_file;
		return false;
	}
	Error _set_hidden_attribute(const String &p_file, bool p_hidden) override {
		(void)p_file;
		(void)p_hidden;
		return ERR_UNAVAILABLE;
	}
	bool _get_read_only_attribute(const String &p_file) override {
		(void)p_file;
		return false;
	}
	Error _set_read_only_attribute(const String &p_file, bool p_ro) override {
		(void)p_file;
		(void)p_ro;
		return ERR_UNAVAILABLE;
	}

	uint64_t _get_modified_time(const String &p_file) override {
		(void)p_file;
		return 0;
	}
	uint64_t _get_access_time(const String &p_file) override {
		(void)p_file;
		return 0;
	}
	int64_t _get_size(const String &p_file) override {
		(void)p_file;
		return -1;
	}

	Error resize(int64_t p_length) override {
		(void)p_length;
		return ERR_UNAVAILABLE;
	}
};
