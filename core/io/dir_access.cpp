#include "core/io/dir_access.h"

#include "core/config/project_settings.h"
#include "core/io/file_access.h"
#include "core/os/memory.h"
#include "core/os/os.h"
#include "core/os/time.h"

DirAccess::CreateFunc DirAccess::creators[ACCESS_MAX] = {};

// The script-facing methods are bound with the class registration.
void DirAccess::_bind_methods() {
}

// ---- Roots and path mapping ----

String DirAccess::root_prefix() const {
	switch (_access_type) {
		case ACCESS_RESOURCES:
			return "res://";
		case ACCESS_USERDATA:
			return "user://";
		default:
			return String();
	}
}

String DirAccess::root_directory() const {
	switch (_access_type) {
		case ACCESS_RESOURCES: {
			const ProjectSettings *settings = ProjectSettings::get_singleton();
			return settings ? settings->get_resource_path() : String();
		}
		case ACCESS_USERDATA:
			return OS::get_singleton() ? OS::get_singleton()->get_user_data_dir() : String();
		default:
			return String();
	}
}

String DirAccess::resolve_path(const String &p_path) const {
	if (_access_type == ACCESS_RESOURCES && ProjectSettings::get_singleton() && p_path.begins_with("res://")) {
		const String resource_dir = ProjectSettings::get_singleton()->get_resource_path();
		if (!resource_dir.is_empty()) {
			return p_path.replace_first("res:/", resource_dir);
		}
		return p_path.replace_first("res://", "");
	}
	if (_access_type == ACCESS_USERDATA && p_path.begins_with("user://")) {
		const String data_dir = OS::get_singleton() ? OS::get_singleton()->get_user_data_dir() : String();
		if (!data_dir.is_empty()) {
			return p_path.replace_first("user:/", data_dir);
		}
		return p_path.replace_first("user://", "");
	}
	return p_path;
}

// ---- Defaults of the virtual operations ----

String DirAccess::drive_label(int p_drive) {
	(void)p_drive;
	return String();
}

int DirAccess::get_current_drive() {
	const String current = get_current_dir(true).to_lower();
	for (int i = 0; i < drive_count(); i++) {
		if (current.begins_with(drive_name(i).to_lower())) {
			return i;
		}
	}
	return 0;
}

bool DirAccess::drive_list_flag() const {
	return false;
}

bool DirAccess::can_read_dir(const String &p_dir) {
	(void)p_dir;
	return true;
}

bool DirAccess::reserved_path_check(const String &p_path) {
	(void)p_path;
	return true;
}

bool DirAccess::is_case_sensitive(const String &p_path) const {
	(void)p_path;
	return true;
}

bool DirAccess::is_bundle(const String &p_file) const {
	(void)p_file;
	return false;
}

bool DirAccess::is_equivalent(const String &p_path_a, const String &p_path_b) const {
	return p_path_a == p_path_b;
}

// ---- Listings ----

String DirAccess::get_next() {
	String next = next_entry();
	while (!next.is_empty() && ((!_include_navigational && (next == "." || next == "..")) || (!_include_hidden && current_entry_is_hidden()))) {
		next = next_entry();
	}
	return next;
}

// The listing is left open: the next list_dir_begin starts afresh.
PackedStringArray DirAccess::list_contents(bool p_directories) {
	PackedStringArray ret;
	list_dir_begin();
	for (String name = get_next(); !name.is_empty(); name = get_next()) {
		if (current_is_dir() == p_directories) {
			ret.push_back(name);
		}
	}
	ret.sort();
	return ret;
}

PackedStringArray DirAccess::get_files() {
	return list_contents(false);
}

PackedStringArray DirAccess::get_directories() {
	return list_contents(true);
}

PackedStringArray DirAccess::get_files_at(const String &p_path) {
	Ref<DirAccess> da = open(p_path);
	ERR_FAIL_COND_V_MSG(da.is_null(), PackedStringArray(), vformat("Couldn't open directory at path \"%s\".", p_path));
	return da->get_files();
}

PackedStringArray DirAccess::get_directories_at(const String &p_path) {
	Ref<DirAccess> da = open(p_path);
	ERR_FAIL_COND_V_MSG(da.is_null(), PackedStringArray(), vformat("Couldn't open directory at path \"%s\".", p_path));
	return da->get_directories();
}

// ---- Creating and opening ----

Ref<DirAccess> DirAccess::create(AccessType p_access) {
	ERR_FAIL_INDEX_V(p_access, ACCESS_MAX, Ref<DirAccess>());
	if (!creators[p_access]) {
		return Ref<DirAccess>();
	}
	Ref<DirAccess> da = creators[p_access]();
	da->_access_type = p_access;
	if (p_access == ACCESS_RESOURCES) {
		da->change_dir("res://");
	} else if (p_access == ACCESS_USERDATA) {
		da->change_dir("user://");
	}
	return da;
}

Ref<DirAccess> DirAccess::_create_filesystem() {
	if (!creators[ACCESS_FILESYSTEM]) {
		return Ref<DirAccess>();
	}
	Ref<DirAccess> da = creators[ACCESS_FILESYSTEM]();
	da->_access_type = ACCESS_FILESYSTEM;
	return da;
}

Ref<DirAccess> DirAccess::create_by_path(const String &p_path) {
	if (p_path.begins_with("res://")) {
		return create(ACCESS_RESOURCES);
	}
	if (p_path.begins_with("user://")) {
		return create(ACCESS_USERDATA);
	}
	return _create_filesystem();
}

Ref<DirAccess> DirAccess::open(const String &p_path, Error *r_error) {
	Ref<DirAccess> da = create_by_path(p_path);
	ERR_FAIL_COND_V_MSG(da.is_null(), nullptr, vformat("Cannot create DirAccess for path '%s'.", p_path));
	const Error err = da->change_dir(p_path);
	if (r_error) {
		*r_error = err;
	}
	if (err != OK) {
		return nullptr;
	}
	return da;
}

bool DirAccess::can_change_into(const String &p_dir) {
	Ref<DirAccess> da = create_by_path(p_dir);
	return da.is_valid() && da->change_dir(p_dir) == OK;
}

String DirAccess::full_path_of(const String &p_path, AccessType p_access) {
	Ref<DirAccess> da = create(p_access);
	if (da.is_null()) {
		return p_path;
	}
	da->change_dir(p_path);
	return da->get_current_dir(true);
}

// ---- Static operations on absolute paths ----

Error DirAccess::make_dir_absolute(const String &p_dir) {
	Ref<DirAccess> da = create_by_path(p_dir);
	ERR_FAIL_COND_V(da.is_null(), ERR_CANT_CREATE);
	return da->make_dir(p_dir);
}

Error DirAccess::make_dir_recursive_absolute(const String &p_dir) {
	Ref<DirAccess> da = create_by_path(p_dir);
	ERR_FAIL_COND_V(da.is_null(), ERR_CANT_CREATE);
	return da->make_dir_recursive(p_dir);
}

bool DirAccess::dir_exists_absolute(const String &p_dir) {
	Ref<DirAccess> da = create_by_path(p_dir);
	return da.is_valid() && da->dir_exists(p_dir);
}

Error DirAccess::remove_absolute(const String &p_path) {
	Ref<DirAccess> da = create_by_path(p_path);
	ERR_FAIL_COND_V(da.is_null(), ERR_CANT_CREATE);
	return da->remove(p_path);
}

static String _globalized(const String &p_path) {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings ? settings->globalize_path(p_path) : p_path;
}

Error DirAccess::copy_absolute(const String &p_from, const String &p_to, int p_chmod_flags) {
	Ref<DirAccess> da = _create_filesystem();
	ERR_FAIL_COND_V(da.is_null(), ERR_CANT_CREATE);
	return da->copy(_globalized(p_from), _globalized(p_to), p_chmod_flags);
}

Error DirAccess::rename_absolute(const String &p_from, const String &p_to) {
	Ref<DirAccess> da = _create_filesystem();
	ERR_FAIL_COND_V(da.is_null(), ERR_CANT_CREATE);
	return da->rename(_globalized(p_from), _globalized(p_to));
}

int DirAccess::get_drive_count() {
	Ref<DirAccess> da = _create_filesystem();
	return da.is_valid() ? da->drive_count() : 0;
}

String DirAccess::get_drive_name(int p_idx) {
	Ref<DirAccess> da = _create_filesystem();
	return da.is_valid() ? da->drive_name(p_idx) : String();
}

String DirAccess::get_drive_label(int p_idx) {
	Ref<DirAccess> da = _create_filesystem();
	return da.is_valid() ? da->drive_label(p_idx) : String();
}

// ---- Copies ----

Error DirAccess::copy(const String &p_from, const String &p_to, int p_chmod_flags) {
	ERR_FAIL_COND_V_MSG(p_from == p_to, ERR_INVALID_PARAMETER, "Source and destination path are equal.");

	Error err;
	{
		Ref<FileAccess> fsrc = FileAccess::open(p_from, FileAccess::READ, &err);
		ERR_FAIL_COND_V_MSG(err != OK, err, vformat("Failed to open '%s'.", p_from));

		Ref<FileAccess> fdst = FileAccess::open(p_to, FileAccess::WRITE, &err);
		ERR_FAIL_COND_V_MSG(err != OK, err, vformat("Failed to open '%s'.", p_to));

		fsrc->seek_end(0);
		uint64_t size = fsrc->get_position();
		fsrc->seek(0);
		err = OK;
		if (size > 0) {
			// One block, allocated once per file. A source that grows while
			// it is copied is copied up to its size at the start.
			const uint64_t block = size < 65536 ? size : 65536;
			uint8_t *buffer = static_cast<uint8_t *>(Memory::alloc_static(size_t(block)));
			CRASH_COND(buffer == nullptr);
			while (size > 0) {
				if (fsrc->get_error() != OK) {
					err = fsrc->get_error();
					break;
				}
				if (fdst->get_error() != OK) {
					err = fdst->get_error();
					break;
				}
				const int64_t bytes_read = fsrc->get_buffer(buffer, size < block ? size : block);
				if (bytes_read <= 0) {
					err = FAILED;
					break;
				}
				fdst->store_buffer(buffer, uint64_t(bytes_read));
				size -= uint64_t(bytes_read);
			}
			Memory::free_static(buffer);
		}
		fdst->close();
		fsrc->close();
	}

	if (err != OK) {
		return err;
	}
	if (p_chmod_flags == -1) {
		return OK;
	}
	err = FileAccess::set_unix_permissions(p_to, uint32_t(p_chmod_flags));
	// A platform without such permissions has nothing to set.
	return err == ERR_UNAVAILABLE ? OK : err;
}

Error DirAccess::_copy_dir(Ref<DirAccess> &p_target_da, const String &p_to, int p_chmod_flags, bool p_copy_links) {
	Vector<String> dirs;

	list_dir_begin();
	for (String n = next_entry(); !n.is_empty(); n = next_entry()) {
		if (n == "." || n == "..") {
			continue;
		}
		const String entry = get_current_dir(true).path_join(n);
		if (p_copy_links && is_link(entry)) {
			if (p_target_da->create_link(read_link(entry), p_to + n) != OK) {
				ERR_PRINT(vformat("Failed to copy symlink \"%s\".", n));
			}
		} else if (current_is_dir()) {
			dirs.push_back(n);
		} else {
			const String &rel_path = n;
			if (!rel_path.is_relative_path()) {
				list_dir_end();
				ERR_FAIL_V_MSG(ERR_BUG, vformat("BUG: \"%s\" is not a relative path.", rel_path));
			}
			const Error err = copy(entry, p_to + rel_path, p_chmod_flags);
			if (err) {
				list_dir_end();
				ERR_FAIL_V_MSG(err, vformat("Failed to copy file \"%s\".", rel_path));
			}
		}
	}
	list_dir_end();

	for (int64_t i = 0; i < dirs.size(); i++) {
		const String &rel_path = dirs[i];
		const String target_dir = p_to + rel_path;
		Error err;
		if (!p_target_da->dir_exists(target_dir)) {
			err = p_target_da->make_dir(target_dir);
			ERR_FAIL_COND_V_MSG(err != OK, err, vformat("Cannot create directory '%s'.", target_dir));
		}

		err = change_dir(rel_path);
		ERR_FAIL_COND_V_MSG(err != OK, err, vformat("Cannot change current directory to '%s'.", rel_path));

		err = _copy_dir(p_target_da, p_to + rel_path + "/", p_chmod_flags, p_copy_links);
		if (err) {
			change_dir("..");
			ERR_FAIL_V_MSG(err, "Failed to copy recursively.");
		}
		err = change_dir("..");
		ERR_FAIL_COND_V_MSG(err != OK, err, "Failed to go back.");
	}

	return OK;
}

Error DirAccess::copy_dir(const String &p_from, String p_to, int p_chmod_flags, bool p_copy_links) {
	ERR_FAIL_COND_V_MSG(!dir_exists(p_from), ERR_FILE_NOT_FOUND, "Source directory doesn't exist.");

	Ref<DirAccess> target_da = create_by_path(p_to);
	ERR_FAIL_COND_V_MSG(target_da.is_null(), ERR_CANT_CREATE, vformat("Cannot create DirAccess for path '%s'.", p_to));

	if (!target_da->dir_exists(p_to)) {
		const Error err = target_da->make_dir_recursive(p_to);
		ERR_FAIL_COND_V_MSG(err != OK, err, vformat("Cannot create directory '%s'.", p_to));
	}

	if (!p_to.ends_with("/")) {
		p_to = p_to + "/";
	}

	const String saved = get_current_dir(true);
	change_dir(p_from);
	const Error err = _copy_dir(target_da, p_to, p_chmod_flags, p_copy_links);
	change_dir(saved);
	return err;
}

// ---- Recursive creation and erasure ----

Error DirAccess::make_dir_recursive(const String &p_dir) {
	if (p_dir.is_empty()) {
		return OK;
	}

	String full_dir;
	if (p_dir.is_relative_path()) {
		full_dir = get_current_dir(true).path_join(p_dir);
	} else {
		full_dir = p_dir;
	}
	full_dir = full_dir.replace_char(U'\\', U'/');

	String base;
	if (full_dir.begins_with("res://")) {
		base = "res://";
	} else if (full_dir.begins_with("user://")) {
		base = "user://";
	} else if (full_dir.is_network_share_path()) {
		int pos = full_dir.find_char(U'/', 2);
		ERR_FAIL_COND_V(pos < 0, ERR_INVALID_PARAMETER);
		pos = full_dir.find_char(U'/', pos + 1);
		ERR_FAIL_COND_V(pos < 0, ERR_INVALID_PARAMETER);
		base = full_dir.substr(0, pos + 1);
	} else if (full_dir.begins_with("/")) {
		base = "/";
	} else if (full_dir.contains(":/")) {
		base = full_dir.substr(0, full_dir.find(":/") + 2);
	} else {
		ERR_FAIL_V(ERR_INVALID_PARAMETER);
	}

	const Vector<String> subdirs = full_dir.replace_first(base, "").simplify_path().split("/");
	String curpath = base;
	for (int64_t i = 0; i < subdirs.size(); i++) {
		curpath = curpath.path_join(subdirs[i]);
		const Error err = make_dir(curpath);
		if (err != OK && err != ERR_ALREADY_EXISTS) {
			ERR_FAIL_V_MSG(err, vformat("Could not create directory: '%s'.", curpath));
		}
	}
	return OK;
}

Error DirAccess::erase_all_contents() {
	return erase_tree();
}

// Links, also links to directories, go to the file list: removing one never
// enters what it points to.
Error DirAccess::erase_tree() {
	Vector<String> dirs;
	Vector<String> files;

	list_dir_begin();
	for (String n = next_entry(); !n.is_empty(); n = next_entry()) {
		if (n == "." || n == "..") {
			continue;
		}
		if (current_is_dir() && !is_link(n)) {
			dirs.push_back(n);
		} else {
			files.push_back(n);
		}
	}
	list_dir_end();

	for (int64_t i = 0; i < dirs.size(); i++) {
		Error err = change_dir(dirs[i]);
		if (err != OK) {
			return err;
		}
		err = erase_tree();
		if (err != OK) {
			change_dir("..");
			return err;
		}
		err = change_dir("..");
		if (err != OK) {
			return err;
		}
		err = remove(get_current_dir(true).path_join(dirs[i]));
		if (err != OK) {
			return err;
		}
	}

	for (int64_t i = 0; i < files.size(); i++) {
		const Error err = remove(get_current_dir(true).path_join(files[i]));
		if (err != OK) {
			return err;
		}
	}

	return OK;
}

// ---- Temporary directories ----

Ref<DirAccess> DirAccess::create_temp(const String &p_prefix, bool p_keep, Error &r_error) {
	static const char *ERROR_COMMON_PREFIX = "Error while creating temporary directory";

	// The prefix becomes part of the name: it must not be able to lead it
	// out of the temporary folder.
	if (!p_prefix.is_empty() && !p_prefix.is_valid_filename()) {
		r_error = ERR_FILE_BAD_PATH;
		ERR_FAIL_V_MSG(Ref<DirAccess>(), vformat("%s: \"%s\" is not a valid prefix.", ERROR_COMMON_PREFIX, p_prefix));
	}

	const String temp_dir = OS::get_singleton() ? OS::get_singleton()->get_temp_dir() : String(".");
	Ref<DirAccess> temp = open(temp_dir, &r_error);
	if (temp.is_null()) {
		ERR_FAIL_V_MSG(Ref<DirAccess>(), vformat("%s: could not open the temporary folder \"%s\".", ERROR_COMMON_PREFIX, temp_dir));
	}

	String name;
	for (uint32_t counter = 0;; counter++) {
		const Time *time = Time::get_singleton();
		String suffix;
		if (time) {
			suffix = time->get_datetime_string_from_system().remove_chars("-T:") + itos(int64_t(time->get_ticks_usec()));
		}
		if (counter > 0) {
			suffix += itos(counter);
		}
		name = p_prefix.is_empty() ? suffix : p_prefix + "-" + suffix;
		if (!name.is_valid_filename()) {
			r_error = ERR_FILE_BAD_PATH;
			return Ref<DirAccess>();
		}
		if (!temp->dir_exists(name)) {
			break;
		}
	}

	r_error = temp->make_dir(name);
	if (r_error != OK) {
		ERR_FAIL_V_MSG(Ref<DirAccess>(), vformat("%s: \"%s\" couldn't create directory \"%s\".", ERROR_COMMON_PREFIX, p_prefix, name));
	}

	r_error = temp->change_dir(name);
	if (r_error != OK) {
		return Ref<DirAccess>();
	}

	temp->_is_temporary = true;
	temp->_keep_temporary = p_keep;
	temp->_temporary_path = temp->get_current_dir(true);
	r_error = OK;
	return temp;
}

void DirAccess::delete_temporary_dir() {
	if (!_is_temporary || _keep_temporary || !can_change_into(_temporary_path)) {
		return;
	}
	Error err;
	Ref<DirAccess> da = open(_temporary_path, &err);
	if (err != OK) {
		return;
	}
	err = da->erase_all_contents();
	da.unref();
	if (err == OK) {
		remove_absolute(_temporary_path);
	}
}

DirAccess::~DirAccess() {
	delete_temporary_dir();
}
