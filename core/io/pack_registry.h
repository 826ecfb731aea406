#pragma once

#include "core/object/ref_counted.h"
#include "core/os/rw_lock.h"
#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/templates/hash_set.h"
#include "core/templates/vector.h"

// The process-wide table of every file that the mounted packs provide under
// "res://". A pack is anything a pack source understands: a pack file, the
// project folder itself or a zip archive. Mounting asks the sources in turn;
// the one that accepts the pack enters each of its files with add_path.
// From then on the file layer asks the registry first for every plain read
// of a resource path, and the pack directory accessor lists its tree.
//
// Files are keyed by the MD5 of the normalised path (simplified, one
// "res://" removed), so "res://a/./b.png", "a/b.png" and "res://c/../a/b.png"
// are one file; keys are case-sensitive. The readable names live only in
// the directory tree.

class DirAccess;
class FileAccess;
class PackSource;

// One registered file (or one delta patch for a path).
struct PackEntry {
	// The pack path given to add_pack (pack file, archive or folder).
	String pack;
	// Absolute position of the data in the pack file; 0 for folder sources,
	// 1 for zip sources.
	uint64_t offset = 0;
	// 0 for folder and zip sources.
	uint64_t size = 0;
	// As listed in the pack; zeros for folder and zip sources.
	uint8_t md5[16] = {};
	// The source that registered the file; it makes the file object.
	PackSource *src = nullptr;
	bool encrypted = false;
	// The data lies in a separate file beside the pack (a sparse pack).
	bool bundle = false;
	// A delta patch for the path rather than its contents.
	bool delta = false;
	// Naming salt of a sparse pack with an encrypted directory.
	String salt;
};

// One directory of the registry's tree. Names are stored exactly as they
// appear in the registered paths. Made and freed by the registry only.
struct PackDirNode {
	PackDirNode *parent = nullptr;
	String name;
	// Owned children, in insertion order.
	HashMap<String, PackDirNode *> subdirs;
	// In insertion order; a removal moves the last name into the hole.
	HashSet<String> files;
};

// A kind of pack. Made with memnew and handed to the registry, which owns
// it and deletes it at shut-down. Threads: called by the registry from the
// mounting thread (try_open_pack) and from any reading thread (get_file).
class PackSource {
public:
	// Mounts the pack at the path if this source understands it, entering
	// its files with add_path; true when it did.
	virtual bool try_open_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) = 0;
	// A file object reading the registered file. The path is the caller's
	// own text; r_error (when given) receives OK or why the file could not
	// be opened. A failed open may still return the object.
	virtual Ref<FileAccess> get_file(const String &p_path, PackEntry *p_file, Error *r_error = nullptr) = 0;
	virtual ~PackSource() {}
};

// Made once with memnew by start-up and freed with memdelete at shut-down,
// which deletes its sources. Threads: every table is guarded by one
// reader/writer lock, so lookups from loader threads may run while a pack
// mounts; a mount itself is many separate insertions.
class PackRegistry {
	friend class DirAccessPack;

public:
	// The 16 digest bytes as two little-endian halves.
	struct PathKey {
		uint64_t a = 0;
		uint64_t b = 0;
		bool operator==(const PathKey &p_other) const { return a == p_other.a && b == p_other.b; }
	};

	// Only the low 32 bits of each half go into the table's hash.
	struct PathKeyHasher {
		static uint32_t hash(const PathKey &p_key);
	};

private:
	static PackRegistry *singleton;

	HashMap<PathKey, PackEntry, PathKeyHasher> _files;
	HashMap<PathKey, Vector<PackEntry>, PathKeyHasher> _delta_patches;
	Vector<PackSource *> _sources;
	PackDirNode *_root = nullptr;
	bool _disabled = false;
	mutable ReadWriteLock _lock;

	static PathKey _key_of(const String &p_simplified);
	// The path as the tables see it: simplified, one "res://" removed.
	static String _simplified(const String &p_path);
	// "uid://" paths replaced by their registered path.
	static String _resolve_uid(const String &p_path);
	static void _free_tree(PackDirNode *p_node);
	// The node of a directory part split at "/"; with p_create, missing
	// nodes are made, else null when one is missing. Lock held.
	PackDirNode *_walk_tree(const String &p_dir, bool p_create);
	// Copies the record of a path under the lock; false when absent.
	bool _find(const String &p_path, bool p_resolve_uid, PackEntry &r_entry) const;

public:
	static PackRegistry *get_singleton() { return singleton; }

	// A path that, simplified and without its "res://", stays inside the
	// resource root: not "..", not climbing with "../", not absolute and
	// without a scheme of its own.
	static bool is_inside_root(const String &p_simplified);

	// Appends a source; the registry now owns it. Null is ignored.
	void add_pack_source(PackSource *p_source);
	// OK when a source mounted the pack, else ERR_FILE_UNRECOGNIZED.
	Error add_pack(const String &p_path, bool p_replace_files, uint64_t p_offset);

	// Registers one file, or with p_delta one delta patch for the path.
	// Called by the sources. A path ending in "/" only adds its directories.
	// A path that leaves the resource root is reported and refused: false.
	bool add_path(const String &p_pack, const String &p_path, uint64_t p_offset, uint64_t p_size, const uint8_t *p_md5, PackSource *p_src, bool p_replace_files, bool p_encrypted = false, bool p_bundle = false, bool p_delta = false, const String &p_salt = String());
	// Forgets a registered file; its delta list and directories stay.
	void remove_path(const String &p_path);

	// A file object reading the packed file registered for the path
	// ("uid://" paths resolved first), or null. r_error (when given)
	// receives the outcome of opening a registered file.
	Ref<FileAccess> try_open_path(const String &p_path, Error *r_error = nullptr);
	bool has_path(const String &p_path) const;
	// A directory accessor standing in the packed directory, or null.
	Ref<DirAccess> try_open_directory(const String &p_path);
	bool has_directory(const String &p_path);

	// Copies the listed MD5 of a registered file; false when absent.
	bool get_file_hash(const String &p_path, uint8_t r_md5[16]) const;
	// A copy of the record of a registered file; false when absent.
	bool get_path_entry(const String &p_path, PackEntry &r_entry) const;
	// Every registered file, relative to the root and without "res://".
	HashSet<String> get_file_paths() const;

	bool has_delta_patches(const String &p_path) const;
	// A copy of the path's patches in mount order; empty when none.
	Vector<PackEntry> get_delta_patches(const String &p_path) const;

	// Empties both tables and the tree; the sources stay. No directory
	// accessor may exist while it runs.
	void clear();

	// While set, the file layer bypasses the registry.
	bool is_disabled() const { return _disabled; }

	PackRegistry();
	~PackRegistry();
	PackRegistry(const PackRegistry &) = delete;
	PackRegistry &operator=(const PackRegistry &) = delete;
};
