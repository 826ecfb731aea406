#pragma once

#include "core/io/file_access.h"
#include "core/templates/hash_set.h"

#include <cstdio>

// The operating system's files on Windows, through the C runtime's buffered
// streams opened with share modes. Besides the plain file operations it
// handles what is particular to the system: long-path ("\\?\") native
// paths, the reserved device names (aux, con, lpt1...) and names ending in a
// dot or space, which are refused without touching the disk, the
// save-and-swap write (a temporary file beside the target that replaces it
// at close), hidden and read-only attributes, named data streams as
// extended attributes, and file times in Unix seconds.
//
// Made by the factory the OS layer registers for the resources, user data
// and file-system access types; held through Ref<FileAccess>, and closed
// (completing a pending swap) with the last reference. Threads: one object
// is one thread's at a time; the reserved-name table is written only by
// initialize() and finalize() on the main thread.
class FileAccessWindows : public FileAccess {
	VLCLASS_LIGHT(FileAccessWindows, FileAccess);

	FILE *_f = nullptr;
	int _open_flags = 0;
	// The last data operation on an update stream: 0 none, 1 read, 2 write.
	int _last_op = 0;
	mutable Error _last_status = OK;
	String _native_path;
	String _source_path;
	String _swap_target;

	static HashSet<String> reserved_names;

	void check_errors(bool p_write = false) const;
	void _close();

public:
	// Fills the reserved-name table and raises the runtime's limit of open
	// streams. The OS layer calls it once while it initialises.
	static void initialize();
	static void finalize();
	// A device name (with or without an extension) or a name ending in a
	// dot or a space.
	static bool is_reserved_path(const String &p_path);
	// Creates a new, empty file named p_native_path followed by a decimal
	// counter and ".tmp", the counter starting at the tick count and
	// counting up past names in use. FAILED on any other error.
	static Error create_numbered_temp(const String &p_native_path, String &r_temp_path);

	uint32_t _get_unix_permissions(const String &p_file) override;
	Error _set_unix_permissions(const String &p_file, uint32_t p_permissions) override;
	bool _get_hidden_attribute(const String &p_file) override;
	Error _set_hidden_attribute(const String &p_file, bool p_hidden) override;
	bool _get_read_only_attribute(const String &p_file) override;
	Error _set_read_only_attribute(const String &p_file, bool p_ro) override;
	PackedByteArray _get_extended_attribute(const String &p_file, const String &p_attribute_name) override;
	Error _set_extended_attribute(const String &p_file, const String &p_attribute_name, const PackedByteArray &p_data) override;
	Error _remove_extended_attribute(const String &p_file, const String &p_attribute_name) override;
	PackedStringArray _get_extended_attributes_list(const String &p_file) override;

	// The base mapping, made absolute against the process's current
	// directory, with backslashes and the long-path prefix.
	String fix_path(const String &p_path) const override;
	Error open_internal(const String &p_path, int p_mode_flags) override;
	uint64_t _get_modified_time(const String &p_file) override;
	uint64_t _get_access_time(const String &p_file) override;
	int64_t _get_size(const String &p_file) override;

	bool is_open() const override;
	String get_path() const override;
	String get_path_absolute() const override;

	void seek(uint64_t p_position) override;
	void seek_end(int64_t p_position = 0) override;
	uint64_t get_position() const override;
	uint64_t get_length() const override;
	bool eof_reached() const override;

	using FileAccess::get_buffer;
	int64_t get_buffer(uint8_t *p_dst, uint64_t p_length) override;

	Error get_error() const override;
	Error resize(int64_t p_length) override;
	void flush() override;

	using FileAccess::store_buffer;
	bool store_buffer(const uint8_t *p_src, uint64_t p_length) override;

	void close() override;
	bool file_exists(const String &p_name) override;

	FileAccessWindows() {}
	~FileAccessWindows() override;
};
