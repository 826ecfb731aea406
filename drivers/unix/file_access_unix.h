#pragma once

#include "drivers/file_access_stdio.h"

// The operating system's files on the host build (Linux and other POSIX
// systems), through the C library's buffered streams. It exists so that the
// engine's file layer and its tests run natively; it behaves as the
// product's Windows file kind does wherever the two systems agree: the
// same mode strings and error codes, update streams that may switch between
// reading and writing, absolute paths from relative ones, and the
// save-and-swap write (a temporary file beside the target that replaces it
// at close). What only Windows has (reserved device names, long-path
// prefixes, hidden and read-only attributes, named streams) is left out:
// names starting with a dot count as hidden, read-only is the owner's write
// permission, and extended attributes are unavailable.
//
// Made by the factory registered for the file access types; held through
// Ref<FileAccess>. Threads: one object is one thread's at a time.
class FileAccessUnix : public FileAccessStdio {
	VLCLASS_LIGHT(FileAccessUnix, FileAccessStdio);

	String _native_path;
	String _source_path;
	String _swap_target;

	void _close();

public:
	uint32_t _get_unix_permissions(const String &p_file) override;
	Error _set_unix_permissions(const String &p_file, uint32_t p_permissions) override;
	bool _get_hidden_attribute(const String &p_file) override;
	Error _set_hidden_attribute(const String &p_file, bool p_hidden) override;
	bool _get_read_only_attribute(const String &p_file) override;
	Error _set_read_only_attribute(const String &p_file, bool p_ro) override;

	String fix_path(const String &p_path) const override;
	Error open_internal(const String &p_path, int p_mode_flags) override;
	uint64_t _get_modified_time(const String &p_file) override;
	uint64_t _get_access_time(const String &p_file) override;
	int64_t _get_size(const String &p_file) override;

	String get_path() const override;
	String get_path_absolute() const override;

	void close() override;
	bool file_exists(const String &p_name) override;

	FileAccessUnix() {}
	~FileAccessUnix() override;
};
