#pragma once

#include "drivers/file_access_stdio.h"
#include "core/templates/hash_set.h"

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
class FileAccessWindows : public FileAccessStdio {
	VLCLASS_LIGHT(FileAccessWindows, FileAccessStdio);

	String _native_path;
	String _source_path;
	String _swap_target;

	static HashSet<String> reserved_names;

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

	String get_path() const override;
	String get_path_absolute() const override;

	void close() override;
	bool file_exists(const String &p_name) override;

	FileAccessWindows() {}
	~FileAccessWindows() override;
};
