#pragma once

#include "core/object/ref_counted.h"
#include "core/string/ustring.h"

class DirAccess;
class FileAccess;

// The process-wide table of every file that the mounted packs provide under
// "res://". The file layer asks it first for every plain read of a resource
// path, and the per-path queries answer for packed files without touching
// the operating system.
//
// The pack sources, mounting and the file table arrive with the pack
// subsystem. Until then a registry holds no pack: every lookup finds
// nothing, and nothing makes a registry at start-up, so get_singleton() is
// null and the file layer goes straight to the platform files.
//
// Made once with memnew by start-up and freed with memdelete at shut-down.
// Threads: read without a lock from any thread; packs are mounted before
// other threads open files.
class PackRegistry {
	static PackRegistry *singleton;

	bool _disabled = false;

public:
	static PackRegistry *get_singleton() { return singleton; }

	// While set, the file layer bypasses the registry.
	bool is_disabled() const { return _disabled; }

	// A file object reading the packed file registered for the path
	// ("uid://" paths resolved first), or null.
	Ref<FileAccess> try_open_path(const String &p_path);
	bool has_path(const String &p_path);
	// A directory accessor standing in the packed directory, or null.
	Ref<DirAccess> try_open_directory(const String &p_path);
	bool has_directory(const String &p_path);

	PackRegistry();
	~PackRegistry();
	PackRegistry(const PackRegistry &) = delete;
	PackRegistry &operator=(const PackRegistry &) = delete;
};
