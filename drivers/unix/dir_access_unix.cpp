#include "drivers/unix/dir_access_unix.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

bool _stat(const String &p_path, struct stat &r_st) {
	return stat(p_path.utf8().get_data(), &r_st) == 0;
}

bool _lstat(const String &p_path, struct stat &r_st) {
	return lstat(p_path.utf8().get_data(), &r_st) == 0;
}

} // namespace

DirAccessUnix::DirAccessUnix() {
	char cwd[PATH_MAX];
	_working_dir = getcwd(cwd, sizeof(cwd)) ? String::from_utf8(cwd) : String("/");
	change_dir(".");
}

DirAccessUnix::~DirAccessUnix() {
	list_dir_end();
}

// The base mapping, then relative paths against the working directory.
String DirAccessUnix::resolve_path(const String &p_path) const {
	String path = DirAccess::resolve_path(p_path.replace_char(U'\\', U'/'));
	if (path.is_relative_path()) {
		path = _working_dir.path_join(path);
	}
	return path.simplify_path();
}

// ---- Listing ----

Error DirAccessUnix::list_dir_begin() {
	_entry_is_dir = false;
	_entry_is_hidden = false;
	list_dir_end();
	_dir_stream = opendir(_working_dir.utf8().get_data());
	return _dir_stream ? OK : ERR_CANT_OPEN;
}

String DirAccessUnix::next_entry() {
	if (!_dir_stream) {
		return String();
	}
	const dirent *entry = readdir(_dir_stream);
	if (!entry) {
		list_dir_end();
		return String();
	}
	const String name = String::from_utf8(entry->d_name);
	struct stat st;
	if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
		// A link counts as what it points to, as it does on Windows.
		_entry_is_dir = _stat(_working_dir.path_join(name), st) && S_ISDIR(st.st_mode);
	} else {
		_entry_is_dir = entry->d_type == DT_DIR;
	}
	_entry_is_hidden = name.begins_with(".") && name != "." && name != "..";
	return name;
}

bool DirAccessUnix::current_is_dir() const {
	return _entry_is_dir;
}

bool DirAccessUnix::current_entry_is_hidden() const {
	return _entry_is_hidden;
}

void DirAccessUnix::list_dir_end() {
	if (_dir_stream) {
		closedir(_dir_stream);
		_dir_stream = nullptr;
	}
}

// ---- Drives: none on this system ----

int DirAccessUnix::drive_count() {
	return 0;
}

String DirAccessUnix::drive_name(int p_drive) {
	(void)p_drive;
	return String();
}

// ---- Moving and creating ----

Error DirAccessUnix::change_dir(const String &p_dir) {
	const String path = resolve_path(p_dir);
	struct stat st;
	if (!_stat(path, st) || !S_ISDIR(st.st_mode)) {
		return ERR_INVALID_PARAMETER;
	}
	// Accessors of "res://" and "user://" never leave their root.
	const String root = root_directory();
	if (!root.is_empty() && !path.begins_with(root)) {
		return ERR_INVALID_PARAMETER;
	}
	_working_dir = path;
	return OK;
}

String DirAccessUnix::get_current_dir(bool p_include_drive) const {
	(void)p_include_drive;
	const String root = root_directory();
	if (!root.is_empty()) {
		return root_prefix() + _working_dir.replace_first(root, "").trim_prefix("/");
	}
	return _working_dir;
}

Error DirAccessUnix::make_dir(const String &p_dir) {
	if (mkdir(resolve_path(p_dir).utf8().get_data(), 0777) == 0) {
		return OK;
	}
	return errno == EEXIST ? ERR_ALREADY_EXISTS : ERR_CANT_CREATE;
}

bool DirAccessUnix::file_exists(const String &p_file) {
	struct stat st;
	return _stat(resolve_path(p_file), st) && !S_ISDIR(st.st_mode);
}

bool DirAccessUnix::dir_exists(const String &p_dir) {
	struct stat st;
	return _stat(resolve_path(p_dir), st) && S_ISDIR(st.st_mode);
}

uint64_t DirAccessUnix::get_space_left() {
	struct statvfs vfs;
	if (statvfs(_working_dir.utf8().get_data(), &vfs) != 0) {
		return 0;
	}
	return uint64_t(vfs.f_bavail) * uint64_t(vfs.f_frsize);
}

// The system replaces an existing target in one step.
Error DirAccessUnix::rename(const String &p_from, const String &p_to) {
	return ::rename(resolve_path(p_from).utf8().get_data(), resolve_path(p_to).utf8().get_data()) == 0 ? OK : FAILED;
}

// A link is removed itself, never what it points to.
Error DirAccessUnix::remove(const String &p_name) {
	const String path = resolve_path(p_name);
	struct stat st;
	if (!_lstat(path, st)) {
		return FAILED;
	}
	const int result = S_ISDIR(st.st_mode) ? rmdir(path.utf8().get_data()) : unlink(path.utf8().get_data());
	return result == 0 ? OK : FAILED;
}

// ---- Links ----

bool DirAccessUnix::is_link(const String &p_file) {
	struct stat st;
	return _lstat(resolve_path(p_file), st) && S_ISLNK(st.st_mode);
}

// The final path the entry resolves to; the path itself when it does not
// resolve.
String DirAccessUnix::read_link(const String &p_file) {
	const String path = resolve_path(p_file);
	char *resolved = realpath(path.utf8().get_data(), nullptr);
	if (!resolved) {
		return path;
	}
	const String ret = String::from_utf8(resolved);
	free(resolved);
	return ret;
}

Error DirAccessUnix::create_link(const String &p_source, const String &p_target) {
	return symlink(resolve_path(p_source).utf8().get_data(), resolve_path(p_target).utf8().get_data()) == 0 ? OK : FAILED;
}

// ---- File-system questions ----

String DirAccessUnix::get_filesystem_type() const {
	return String();
}

bool DirAccessUnix::is_equivalent(const String &p_path_a, const String &p_path_b) const {
	struct stat a;
	struct stat b;
	if (!_stat(resolve_path(p_path_a), a) || !_stat(resolve_path(p_path_b), b)) {
		return DirAccess::is_equivalent(p_path_a, p_path_b);
	}
	return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
