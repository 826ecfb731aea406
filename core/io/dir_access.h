#pragma once

#include "core/object/ref_counted.h"
#include "core/string/ustring.h"
#include "core/variant/variant.h"

// The engine's directory accessor: one object stands in one current
// directory at a time, lists it, and performs directory and file operations
// relative to it or on absolute paths. Every accessor serves one access
// type, which decides how "res://" (the project's resources) and "user://"
// (the user data directory) paths are understood.
//
// The concrete accessors (the platform's file system, the packs) supply the
// listing, the moves and the single operations; this class gives the ones
// built on them: the filtered and sorted listings, single-file copy,
// recursive creation and erasure, tree copy, temporary directories and the
// static operations on absolute paths.
//
// Objects are made by create()/open() and held through Ref<DirAccess>; the
// last reference erases a temporary directory that was not kept. Threads:
// one accessor is one thread's at a time; separate accessors may be used on
// separate threads.
class DirAccess : public RefCounted {
	VLCLASS(DirAccess, RefCounted);

public:
	enum AccessType : int32_t {
		ACCESS_RESOURCES,
		ACCESS_USERDATA,
		ACCESS_FILESYSTEM,
		ACCESS_MAX
	};

	typedef Ref<DirAccess> (*CreateFunc)();

private:
	AccessType _access_type = ACCESS_FILESYSTEM;
	bool _include_navigational = false;
	bool _include_hidden = false;
	bool _is_temporary = false;
	bool _keep_temporary = false;
	String _temporary_path;

	// Written during start-up (and once more when the first pack is mounted
	// as "res://"), read without a lock afterwards.
	static CreateFunc creators[ACCESS_MAX];

	template <typename T>
	static Ref<DirAccess> _create_builtin() {
		return memnew(T);
	}
	// A new file-system accessor that stays where its constructor put it,
	// or null when no file-system accessor is registered.
	static Ref<DirAccess> _create_filesystem();

	PackedStringArray list_contents(bool p_directories);
	Error _copy_dir(Ref<DirAccess> &p_target_da, const String &p_to, int p_chmod_flags, bool p_copy_links);
	Error erase_tree();
	void delete_temporary_dir();

protected:
	static void _bind_methods();

public:
	// ---- Virtual operations ----

	// "res://" or "user://" for those access types, else empty.
	virtual String root_prefix() const;
	// "res://" and "user://" paths mapped onto their folders for the
	// accessor's access type; anything else unchanged.
	virtual String resolve_path(const String &p_path) const;

	// The raw listing of the current directory: every entry, "." and ".."
	// included when the file system reports them, then an empty String.
	virtual Error list_dir_begin() = 0;
	virtual String next_entry() = 0;
	virtual bool current_is_dir() const = 0;
	virtual bool current_entry_is_hidden() const = 0;
	virtual void list_dir_end() = 0;

	virtual int drive_count() = 0;
	virtual String drive_name(int p_drive) = 0;
	virtual String drive_label(int p_drive);
	virtual int get_current_drive();
	virtual bool drive_list_flag() const;

	// Relative to the current directory, absolute, or with the root prefix.
	virtual Error change_dir(const String &p_dir) = 0;
	// With the root prefix for the resources and user data types.
	virtual String get_current_dir(bool p_include_drive = true) const = 0;
	// ERR_ALREADY_EXISTS when the directory is there already.
	virtual Error make_dir(const String &p_dir) = 0;
	virtual Error make_dir_recursive(const String &p_dir);
	// Erases everything inside the current directory, which stays. Links
	// are removed, never followed.
	virtual Error erase_all_contents();

	virtual bool file_exists(const String &p_file) = 0;
	virtual bool dir_exists(const String &p_dir) = 0;
	virtual bool can_read_dir(const String &p_dir);
	virtual bool reserved_path_check(const String &p_path);
	virtual uint64_t get_space_left() = 0;

	// -1 leaves the target's permissions as the platform makes them.
	virtual Error copy(const String &p_from, const String &p_to, int p_chmod_flags = -1);
	virtual Error rename(const String &p_from, const String &p_to) = 0;
	// A file or an empty directory.
	virtual Error remove(const String &p_name) = 0;

	virtual bool is_link(const String &p_file) = 0;
	virtual String read_link(const String &p_file) = 0;
	// A link at p_target that points to p_source.
	virtual Error create_link(const String &p_source, const String &p_target) = 0;

	virtual String get_filesystem_type() const = 0;
	virtual bool is_case_sensitive(const String &p_path) const;
	virtual bool is_bundle(const String &p_file) const;
	virtual bool is_equivalent(const String &p_path_a, const String &p_path_b) const;

	// ---- Operations of an accessor ----

	// The listing without "." and ".." and hidden entries, unless asked for.
	String get_next();
	// Sorted by code point.
	PackedStringArray get_files();
	PackedStringArray get_directories();
	// Copies the tree under p_from into p_to, creating p_to with its
	// missing parents; the accessor ends in the directory it started in.
	Error copy_dir(const String &p_from, String p_to, int p_chmod_flags = -1, bool p_copy_links = false);

	void set_include_navigational(bool p_enable) { _include_navigational = p_enable; }
	bool get_include_navigational() const { return _include_navigational; }
	void set_include_hidden(bool p_enable) { _include_hidden = p_enable; }
	bool get_include_hidden() const { return _include_hidden; }

	AccessType current_access_type() const { return _access_type; }
	// The folder that the root prefix stands for; concrete accessors use it
	// to turn disk paths back into root-prefixed ones.
	String root_directory() const;

	// ---- Creating and opening ----

	// Makes T the accessor of an access type. The platform layer calls it
	// while it initialises; mounting the first pack replaces the resources
	// entry.
	template <typename T>
	static void make_default(AccessType p_access) {
		ERR_FAIL_INDEX(p_access, ACCESS_MAX);
		creators[p_access] = _create_builtin<T>;
	}

	// A new accessor, moved to the root for the resources and user data
	// types; null when the type has no accessor.
	static Ref<DirAccess> create(AccessType p_access);
	static Ref<DirAccess> create_by_path(const String &p_path);
	// An accessor standing in the directory, or null with the reason in
	// *r_error.
	static Ref<DirAccess> open(const String &p_path, Error *r_error = nullptr);
	static bool can_change_into(const String &p_dir);
	// The directory's full path in the accessor form of the type.
	static String full_path_of(const String &p_path, AccessType p_access);

	static Error make_dir_absolute(const String &p_dir);
	static Error make_dir_recursive_absolute(const String &p_dir);
	static bool dir_exists_absolute(const String &p_dir);
	static Error remove_absolute(const String &p_path);
	// Between "res://", "user://" and plain paths.
	static Error copy_absolute(const String &p_from, const String &p_to, int p_chmod_flags = -1);
	static Error rename_absolute(const String &p_from, const String &p_to);

	static int get_drive_count();
	static String get_drive_name(int p_idx);
	static String get_drive_label(int p_idx);

	// An accessor standing in a new, uniquely named directory in the
	// operating system's temporary folder, erased with its last reference
	// unless p_keep. r_error always receives the outcome.
	static Ref<DirAccess> create_temp(const String &p_prefix, bool p_keep, Error &r_error);

	static PackedStringArray get_files_at(const String &p_path);
	static PackedStringArray get_directories_at(const String &p_path);

	DirAccess() {}
	~DirAccess() override;
};
