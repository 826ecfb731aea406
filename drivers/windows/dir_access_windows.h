#pragma once

#include "core/io/dir_access.h"
#include "core/templates/local_vector.h"

// The operating system's directories on Windows. An accessor keeps its own
// working directory (the process's current directory is changed only for a
// moment, under the global lock, to let the system resolve a move), lists
// with the system's find functions, reports the drive letters with their
// volume labels, creates, renames and removes entries, reads and creates
// symbolic links, and answers file-system questions (free space, file
// system name, case sensitivity, whether two paths name one file). It shares
// the long-path mapping with the file kind but resolves relative paths
// against its own working directory.
//
// Made by the factory the OS layer registers for all three directory access
// types; held through Ref<DirAccess>. Threads: one accessor is one thread's
// at a time; the short changes of the process's current directory are
// serialised by the global lock.
class DirAccessWindows : public DirAccess {
	VLCLASS_LIGHT(DirAccessWindows, DirAccess);

	struct FindState;
	struct DriveEntry {
		String name;
		String label;
	};

	// Owned: the listing in progress and the entry waiting in it.
	FindState *_find_state = nullptr;
	// Filled on first use and then kept.
	LocalVector<DriveEntry> _drive_list;
	// An operating-system path, possibly with the long-path prefix.
	String _working_dir;
	bool _entry_is_dir = false;
	bool _entry_is_hidden = false;

	void _fill_drive_list();

public:
	// The base mapping, made absolute against the working directory, with
	// backslashes and the long-path prefix.
	String resolve_path(const String &p_path) const override;

	Error list_dir_begin() override;
	String next_entry() override;
	bool current_is_dir() const override;
	bool current_entry_is_hidden() const override;
	void list_dir_end() override;

	int drive_count() override;
	String drive_name(int p_drive) override;
	String drive_label(int p_drive) override;

	Error change_dir(const String &p_dir) override;
	String get_current_dir(bool p_include_drive = true) const override;
	Error make_dir(const String &p_dir) override;

	bool file_exists(const String &p_file) override;
	bool dir_exists(const String &p_dir) override;
	uint64_t get_space_left() override;

	Error rename(const String &p_from, const String &p_to) override;
	Error remove(const String &p_name) override;

	bool is_link(const String &p_file) override;
	String read_link(const String &p_file) override;
	Error create_link(const String &p_source, const String &p_target) override;

	String get_filesystem_type() const override;
	bool is_case_sensitive(const String &p_path) const override;
	bool is_equivalent(const String &p_path_a, const String &p_path_b) const override;

	DirAccessWindows();
	~DirAccessWindows() override;
};
