#pragma once

#include "core/io/dir_access.h"

#include <dirent.h>

// The operating system's directories on the host build (Linux and other
// POSIX systems). Like the product's Windows accessor it keeps its own
// working directory (the process's current directory never changes), keeps
// "res://" and "user://" accessors inside their root, and presents their
// paths with the root prefix. The system has no drive letters, so it lists
// no drives; names starting with a dot count as hidden.
//
// Made by the factory registered for the directory access types; held
// through Ref<DirAccess>. Threads: one accessor is one thread's at a time.
class DirAccessUnix : public DirAccess {
	VLCLASS_LIGHT(DirAccessUnix, DirAccess);

	DIR *_dir_stream = nullptr;
	// Always absolute and simplified.
	String _working_dir;
	bool _entry_is_dir = false;
	bool _entry_is_hidden = false;

public:
	String resolve_path(const String &p_path) const override;

	Error list_dir_begin() override;
	String next_entry() override;
	bool current_is_dir() const override;
	bool current_entry_is_hidden() const override;
	void list_dir_end() override;

	int drive_count() override;
	String drive_name(int p_drive) override;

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
	bool is_equivalent(const String &p_path_a, const String &p_path_b) const override;

	DirAccessUnix();
	~DirAccessUnix() override;
};
