#include "core/io/pack_registry.h"

#include "core/io/dir_access_pack.h"
#include "core/io/file_access.h"
#include "core/io/file_access_pack.h"
#include "core/io/resource_uid.h"
#include "core/templates/hashfuncs.h"

#include <cstring>

PackRegistry *PackRegistry::singleton = nullptr;

// Readers share the lock; mounting takes it alone for each insertion.
namespace {

struct ReadLocked {
	const ReadWriteLock &lock;
	explicit ReadLocked(const ReadWriteLock &p_lock) :
			lock(p_lock) { lock.read_lock(); }
	~ReadLocked() { lock.read_unlock(); }
};

struct WriteLocked {
	const ReadWriteLock &lock;
	explicit WriteLocked(const ReadWriteLock &p_lock) :
			lock(p_lock) { lock.write_lock(); }
	~WriteLocked() { lock.write_unlock(); }
};

} // namespace

uint32_t PackRegistry::PathKeyHasher::hash(const PathKey &p_key) {
	uint32_t h = hash_murmur3_word(uint32_t(p_key.a), MURMUR3_DEFAULT_SEED);
	h = hash_murmur3_word(uint32_t(p_key.b), h);
	return hash_murmur3_finish(h);
}

String PackRegistry::_simplified(const String &p_path) {
	return p_path.simplify_path().trim_prefix("res://");
}

PackRegistry::PathKey PackRegistry::_key_of(const String &p_simplified) {
	const Vector<uint8_t> digest = p_simplified.md5_buffer();
	PathKey key;
	if (digest.size() != 16) {
		return key;
	}
	for (int i = 0; i < 8; i++) {
		key.a |= uint64_t(digest[i]) << (8 * i);
		key.b |= uint64_t(digest[8 + i]) << (8 * i);
	}
	return key;
}

String PackRegistry::_resolve_uid(const String &p_path) {
	return p_path.begins_with("uid://") ? ResourceUID::uid_to_path(p_path) : p_path;
}

bool PackRegistry::is_inside_root(const String &p_simplified) {
	return p_simplified != ".." && !p_simplified.begins_with("../") && !p_simplified.is_absolute_path() && !p_simplified.contains("://");
}

void PackRegistry::_free_tree(PackDirNode *p_node) {
	if (!p_node) {
		return;
	}
	for (auto &child : p_node->subdirs) {
		_free_tree(child.value);
	}
	memdelete(p_node);
}

PackDirNode *PackRegistry::_walk_tree(const String &p_dir, bool p_create) {
	PackDirNode *node = _root;
	if (p_dir.is_empty()) {
		return node;
	}
	const Vector<String> parts = p_dir.split("/");
	for (int64_t i = 0; i < parts.size(); i++) {
		const String &part = parts[i];
		PackDirNode **child = node->subdirs.get_or_null(part);
		if (child) {
			node = *child;
			continue;
		}
		if (!p_create) {
			return nullptr;
		}
		PackDirNode *created = memnew(PackDirNode);
		created->parent = node;
		created->name = part;
		node->subdirs.insert(part, created);
		node = created;
	}
	return node;
}

bool PackRegistry::_find(const String &p_path, bool p_resolve_uid, PackEntry &r_entry) const {
	const PathKey key = _key_of(_simplified(p_resolve_uid ? _resolve_uid(p_path) : p_path));
	ReadLocked locked(_lock);
	const PackEntry *entry = _files.get_or_null(key);
	if (!entry) {
		return false;
	}
	r_entry = *entry;
	return true;
}

void PackRegistry::add_pack_source(PackSource *p_source) {
	if (!p_source) {
		return;
	}
	WriteLocked locked(_lock);
	_sources.push_back(p_source);
}

Error PackRegistry::add_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) {
	// The sources mount without the lock held: they take it for every file
	// they register.
	Vector<PackSource *> sources;
	{
		ReadLocked locked(_lock);
		sources = _sources;
	}
	for (int64_t i = 0; i < sources.size(); i++) {
		if (sources[i]->try_open_pack(p_path, p_replace_files, p_offset)) {
			return OK;
		}
	}
	return ERR_FILE_UNRECOGNIZED;
}

bool PackRegistry::add_path(const String &p_pack, const String &p_path, uint64_t p_offset, uint64_t p_size, const uint8_t *p_md5, PackSource *p_src, bool p_replace_files, bool p_encrypted, bool p_bundle, bool p_delta, const String &p_salt) {
	const String simplified = _simplified(p_path);
	// A packed file may shadow only resource paths: an entry above the root
	// or naming another scheme would answer reads of files outside it.
	ERR_FAIL_COND_V_MSG(!is_inside_root(simplified), false, vformat("Pack \"%s\" lists the path \"%s\", which lies outside res://. The entry is ignored.", p_pack, p_path));

	// A path that ends in "/" names a directory: it only enters the tree.
	const bool names_directory = p_path.ends_with("/") || p_path.ends_with("\\");
	const PathKey key = _key_of(simplified);

	PackEntry entry;
	entry.pack = p_pack;
	entry.offset = p_offset;
	entry.size = p_size;
	if (p_md5) {
		memcpy(entry.md5, p_md5, 16);
	}
	entry.src = p_src;
	entry.encrypted = p_encrypted;
	entry.bundle = p_bundle;
	entry.salt = p_salt;

	WriteLocked locked(_lock);
	const bool existed = _files.has(key);
	if (names_directory) {
		_walk_tree(simplified, true);
		return true;
	}
	if (p_delta) {
		entry.delta = true;
		_delta_patches[key].push_back(entry);
	} else if (!existed || p_replace_files) {
		_files[key] = entry;
		_delta_patches[key].clear();
	}

	if (!existed) {
		PackDirNode *node = _walk_tree(simplified.contains("/") ? simplified.get_base_dir() : String(), true);
		const String file = simplified.get_file();
		if (!file.is_empty()) {
			node->files.insert(file);
		}
	}
	return true;
}

void PackRegistry::remove_path(const String &p_path) {
	const String simplified = _simplified(p_path);
	const PathKey key = _key_of(simplified);
	WriteLocked locked(_lock);
	if (!_files.has(key)) {
		return;
	}
	PackDirNode *node = _walk_tree(simplified.contains("/") ? simplified.get_base_dir() : String(), false);
	if (!node) {
		return;
	}
	node->files.erase(simplified.get_file());
	_files.erase(key);
}

Ref<FileAccess> PackRegistry::try_open_path(const String &p_path, Error *r_error) {
	PackEntry entry;
	if (!_find(p_path, true, entry)) {
		return Ref<FileAccess>();
	}
	// The source runs without the lock: opening may consult the registry.
	return entry.src->get_file(p_path, &entry, r_error);
}

bool PackRegistry::has_path(const String &p_path) const {
	PackEntry entry;
	return _find(p_path, true, entry);
}

Ref<DirAccess> PackRegistry::try_open_directory(const String &p_path) {
	Ref<DirAccessPack> da = memnew(DirAccessPack);
	if (da->change_dir(p_path) != OK) {
		return Ref<DirAccess>();
	}
	return da;
}

bool PackRegistry::has_directory(const String &p_path) {
	return try_open_directory(p_path).is_valid();
}

bool PackRegistry::get_file_hash(const String &p_path, uint8_t r_md5[16]) const {
	PackEntry entry;
	if (!_find(p_path, false, entry)) {
		return false;
	}
	memcpy(r_md5, entry.md5, 16);
	return true;
}

bool PackRegistry::get_path_entry(const String &p_path, PackEntry &r_entry) const {
	return _find(p_path, true, r_entry);
}

namespace {

void collect_paths(const PackDirNode *p_node, const String &p_prefix, HashSet<String> &r_paths) {
	for (const String &file : p_node->files) {
		r_paths.insert(p_prefix.path_join(file));
	}
	for (const auto &child : p_node->subdirs) {
		collect_paths(child.value, p_prefix.path_join(child.key), r_paths);
	}
}

} // namespace

HashSet<String> PackRegistry::get_file_paths() const {
	HashSet<String> paths;
	ReadLocked locked(_lock);
	collect_paths(_root, _root->name, paths);
	return paths;
}

bool PackRegistry::has_delta_patches(const String &p_path) const {
	const PathKey key = _key_of(_simplified(p_path));
	ReadLocked locked(_lock);
	const Vector<PackEntry> *patches = _delta_patches.get_or_null(key);
	return patches && !patches->is_empty();
}

Vector<PackEntry> PackRegistry::get_delta_patches(const String &p_path) const {
	const PathKey key = _key_of(_simplified(p_path));
	ReadLocked locked(_lock);
	const Vector<PackEntry> *patches = _delta_patches.get_or_null(key);
	return patches ? *patches : Vector<PackEntry>();
}

void PackRegistry::clear() {
	WriteLocked locked(_lock);
	_files.clear();
	_delta_patches.clear();
	_free_tree(_root);
	_root = memnew(PackDirNode);
}

PackRegistry::PackRegistry() {
	singleton = this;
	_root = memnew(PackDirNode);
	add_pack_source(memnew(PackedSourcePCK));
}

PackRegistry::~PackRegistry() {
	if (singleton == this) {
		singleton = nullptr;
	}
	for (int64_t i = 0; i < _sources.size(); i++) {
		memdelete(_sources[i]);
	}
	_sources.clear();
	_free_tree(_root);
	_root = nullptr;
}
