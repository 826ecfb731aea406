#pragma once

#include "core/io/dir_access.h"
#include "core/io/pack_registry.h"

// The project folder mounted as if it were a pack: every file under
// "res://" is registered with the pack registry, so lookups and listings
// through the registry also cover loose project files. Made by the project
// settings loader and handed to the registry, which owns it. Threads: see
// PackSource.
class PackedSourceDirectory : public PackSource {
	void add_directory(const String &p_path, bool p_replace_files);

public:
	bool try_open_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) override;
	Ref<FileAccess> get_file(const String &p_path, PackEntry *p_file, Error *r_error = nullptr) override;
};

// The directory accessor of "res://" once packs are in use: it lists and
// navigates the registry's directory tree instead of the disk, and refuses
// every change. Needs the registry to exist; the tree's nodes stay valid
// because the registry never removes them during a run.
//
// Made by the resources creator of DirAccess (or the registry) and held
// through Ref<DirAccess>. Threads: one accessor is one thread's at a time;
// it reads the tree under the registry's lock.
class DirAccessPack : public DirAccess {
	VLCLASS_LIGHT(DirAccessPack, DirAccess);

	PackDirNode *_current = nullptr;
	// The names still to be returned by the running listing.
	Vector<String> _list_dirs;
	Vector<String> _list_files;
	int _next_dir = 0;
	int _next_file = 0;
	bool _cdir = false;

	// The registry's lock, or null without a registry.
	static const ReadWriteLock *_tree_lock();
	// The node a path names, or null. Registry lock held.
	PackDirNode *_find_dir(const String &p_dir) const;
	void _clear_listing();

public:
	Error list_dir_begin() override;
	String next_entry() override;
	bool current_is_dir() const override { return _cdir; }
	bool current_entry_is_hidden() const override { return false; }
	void list_dir_end() override;

	int drive_count() override { return 0; }
	String drive_name(int p_drive) override;

	Error change_dir(const String &p_dir) override;
	String get_current_dir(bool p_include_drive = true) const override;
	Error make_dir(const String &p_dir) override;

	bool file_exists(const String &p_file) override;
	bool dir_exists(const String &p_dir) override;
	uint64_t get_space_left() override { return 0; }

	Error rename(const String &p_from, const String &p_to) override;
	Error remove(const String &p_name) override;

	bool is_link(const String &p_file) override;
	String read_link(const String &p_file) override { return p_file; }
	Error create_link(const String &p_source, const String &p_target) override;

	String get_filesystem_type() const override { return "PCK"; }

	DirAccessPack();
};
