#include "core/io/dir_access_pack.h"

#include "core/io/file_access.h"

// ---- PackedSourceDirectory ----

bool PackedSourceDirectory::try_open_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) {
	ERR_FAIL_COND_V_MSG(p_offset != 0, false, "Invalid PCK data. Note that loading files with a non-zero offset isn't supported with directories.");
	if (p_path != "res://") {
		return false;
	}
	add_directory(p_path, p_replace_files);
	return true;
}

void PackedSourceDirectory::add_directory(const String &p_path, bool p_replace_files) {
	Ref<DirAccess> da = DirAccess::open(p_path);
	if (da.is_null()) {
		return;
	}
	da->set_include_hidden(true);

	PackRegistry *registry = PackRegistry::get_singleton();
	ERR_FAIL_NULL(registry);
	const uint8_t md5[16] = {};
	const PackedStringArray files = da->get_files();
	for (int64_t i = 0; i < files.size(); i++) {
		registry->add_path(p_path, p_path.path_join(files[i]), 0, 0, md5, this, p_replace_files);
	}
	const PackedStringArray dirs = da->get_directories();
	for (int64_t i = 0; i < dirs.size(); i++) {
		add_directory(p_path.path_join(dirs[i]), p_replace_files);
	}
}

Ref<FileAccess> PackedSourceDirectory::get_file(const String &p_path, PackEntry *p_file, Error *r_error) {
	(void)p_file;
	Ref<FileAccess> f = FileAccess::create_for_path(p_path);
	if (f.is_null()) {
		if (r_error) {
			*r_error = ERR_CANT_CREATE;
		}
		return f;
	}
	const Error err = f->reopen(p_path, FileAccess::READ);
	if (r_error) {
		*r_error = err;
	}
	return f;
}

// ---- DirAccessPack ----

namespace {

// Holds the registry's lock for reading while the tree is walked; nothing
// to hold without a registry.
struct TreeReadLock {
	const ReadWriteLock *lock = nullptr;
	explicit TreeReadLock(const ReadWriteLock *p_lock) :
			lock(p_lock) {
		if (lock) {
			lock->read_lock();
		}
	}
	~TreeReadLock() {
		if (lock) {
			lock->read_unlock();
		}
	}
};

} // namespace

const ReadWriteLock *DirAccessPack::_tree_lock() {
	const PackRegistry *registry = PackRegistry::get_singleton();
	return registry ? &registry->_lock : nullptr;
}

DirAccessPack::DirAccessPack() {
	PackRegistry *registry = PackRegistry::get_singleton();
	ERR_FAIL_NULL(registry);
	_current = registry->_root;
}

PackDirNode *DirAccessPack::_find_dir(const String &p_dir) const {
	const PackRegistry *registry = PackRegistry::get_singleton();
	if (!registry || !_current) {
		return nullptr;
	}

	String du = p_dir.replace_char(U'\\', U'/');
	if (du == "..") {
		return _current->parent;
	}

	const bool from_root_scheme = du.begins_with("res://");
	if (from_root_scheme) {
		du = du.replace_first("res://", "");
	}
	du = du.simplify_path();
	if (du.is_empty()) {
		du = ".";
	}

	PackDirNode *node = from_root_scheme ? registry->_root : _current;
	if (du.begins_with("/")) {
		du = du.substr(1);
		node = registry->_root;
	}

	const Vector<String> parts = du.split("/");
	for (int64_t i = 0; i < parts.size(); i++) {
		const String &part = parts[i];
		if (part == ".") {
			continue;
		}
		if (part == "..") {
			if (node->parent) {
				node = node->parent;
			}
			continue;
		}
		PackDirNode *const *child = node->subdirs.get_or_null(part);
		if (!child) {
			return nullptr;
		}
		node = *child;
	}
	return node;
}

void DirAccessPack::_clear_listing() {
	_list_dirs.clear();
	_list_files.clear();
	_next_dir = 0;
	_next_file = 0;
}

Error DirAccessPack::list_dir_begin() {
	_clear_listing();
	TreeReadLock tree_lock(_tree_lock());
	if (!_current) {
		return OK;
	}
	for (const auto &child : _current->subdirs) {
		_list_dirs.push_back(child.key);
	}
	for (const String &file : _current->files) {
		_list_files.push_back(file);
	}
	return OK;
}

String DirAccessPack::next_entry() {
	if (_next_dir < _list_dirs.size()) {
		_cdir = true;
		return _list_dirs[_next_dir++];
	}
	if (_next_file < _list_files.size()) {
		_cdir = false;
		return _list_files[_next_file++];
	}
	return String();
}

void DirAccessPack::list_dir_end() {
	_clear_listing();
}

String DirAccessPack::drive_name(int p_drive) {
	(void)p_drive;
	return String();
}

Error DirAccessPack::change_dir(const String &p_dir) {
	TreeReadLock tree_lock(_tree_lock());
	PackDirNode *node = _find_dir(p_dir);
	if (!node) {
		return ERR_INVALID_PARAMETER;
	}
	_current = node;
	return OK;
}

String DirAccessPack::get_current_dir(bool p_include_drive) const {
	(void)p_include_drive;
	TreeReadLock tree_lock(_tree_lock());
	Vector<String> names;
	for (const PackDirNode *node = _current; node && node->parent; node = node->parent) {
		names.push_back(node->name);
	}
	names.reverse();
	return "res://" + String("/").join(names);
}

Error DirAccessPack::make_dir(const String &p_dir) {
	(void)p_dir;
	return ERR_UNAVAILABLE;
}

bool DirAccessPack::file_exists(const String &p_file) {
	TreeReadLock tree_lock(_tree_lock());
	const PackDirNode *node = _find_dir(p_file.get_base_dir());
	return node && node->files.has(p_file.get_file());
}

bool DirAccessPack::dir_exists(const String &p_dir) {
	TreeReadLock tree_lock(_tree_lock());
	return _find_dir(p_dir) != nullptr;
}

Error DirAccessPack::rename(const String &p_from, const String &p_to) {
	(void)p_from;
	(void)p_to;
	return ERR_UNAVAILABLE;
}

Error DirAccessPack::remove(const String &p_name) {
	(void)p_name;
	return ERR_UNAVAILABLE;
}

bool DirAccessPack::is_link(const String &p_file) {
	(void)p_file;
	return false;
}

Error DirAccessPack::create_link(const String &p_source, const String &p_target) {
	(void)p_source;
	(void)p_target;
	return FAILED;
}
