#include "drivers/unix/file_access_unix.h"

#include "core/os/os.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// An object is one thread's at a time, so its stream needs none of the C
// library's per-call locking: the typed reads go through here a byte at a
// time.

namespace {

bool _stat(const String &p_native_path, struct stat &r_st) {
	return stat(p_native_path.utf8().get_data(), &r_st) == 0;
}

} // namespace

FileAccessUnix::~FileAccessUnix() {
	_close();
}

// ---- Paths ----

String FileAccessUnix::fix_path(const String &p_path) const {
	String path = FileAccess::fix_path(p_path);
	if (path.is_relative_path()) {
		char cwd[4096];
		if (getcwd(cwd, sizeof(cwd))) {
			path = String::from_utf8(cwd).path_join(path);
		}
	}
	return path.simplify_path();
}

String FileAccessUnix::get_path() const {
	return _source_path;
}

String FileAccessUnix::get_path_absolute() const {
	return _native_path;
}

// ---- Opening and closing ----

Error FileAccessUnix::open_internal(const String &p_path, int p_mode_flags) {
	_close();

	_source_path = p_path;
	_native_path = fix_path(p_path);

	const char *mode;
	switch (p_mode_flags) {
		case READ:
			mode = "rb";
			break;
		case WRITE:
			mode = "wb";
			break;
		case READ_WRITE:
			mode = "rb+";
			break;
		case WRITE_READ:
			mode = "wb+";
			break;
		default:
			return ERR_INVALID_PARAMETER;
	}

	struct stat st;
	if (_stat(_native_path, st) && S_ISDIR(st.st_mode)) {
		return ERR_FILE_CANT_OPEN;
	}

	if (is_save_and_swap_enabled() && p_mode_flags == WRITE) {
		// The target is only replaced at close, so that a crash while
		// writing leaves the old content in place.
		_swap_target = _native_path;
		uint64_t counter = OS::get_singleton() ? OS::get_singleton()->get_ticks_usec() : 0;
		for (;; counter++) {
			const String tmp_path = _swap_target + itos(int64_t(counter)) + ".tmp";
			const int fd = ::open(tmp_path.utf8().get_data(), O_WRONLY | O_CREAT | O_EXCL, 0666);
			if (fd >= 0) {
				::close(fd);
				_native_path = tmp_path;
				break;
			}
			if (errno != EEXIST) {
				_swap_target = String();
				_last_status = ERR_FILE_CANT_WRITE;
				return FAILED;
			}
		}
	}

	FILE *f = fopen(_native_path.utf8().get_data(), mode);
	if (!f) {
		_last_status = errno == ENOENT ? ERR_FILE_NOT_FOUND : ERR_FILE_CANT_OPEN;
		if (!_swap_target.is_empty()) {
			unlink(_native_path.utf8().get_data());
			_swap_target = String();
		}
		return _last_status;
	}
	_stream_opened(f, p_mode_flags);
	return OK;
}

void FileAccessUnix::_close() {
	if (!_f) {
		return;
	}
	_close_stream();

	if (!_swap_target.is_empty()) {
		const bool rename_error = ::rename(_native_path.utf8().get_data(), _swap_target.utf8().get_data()) != 0;
		_swap_target = String();
		ERR_FAIL_COND_MSG(rename_error, "Safe save failed. This may be a permissions problem: the written data stays in the temporary file beside the target.");
	}
}

void FileAccessUnix::close() {
	_close();
}

// ---- Per-path queries ----

bool FileAccessUnix::file_exists(const String &p_name) {
	struct stat st;
	return _stat(fix_path(p_name), st) && !S_ISDIR(st.st_mode);
}

uint64_t FileAccessUnix::_get_modified_time(const String &p_file) {
	struct stat st;
	if (!_stat(fix_path(p_file), st) || st.st_mtime < 0) {
		return 0;
	}
	return uint64_t(st.st_mtime);
}

uint64_t FileAccessUnix::_get_access_time(const String &p_file) {
	struct stat st;
	const bool ok = _stat(fix_path(p_file), st) && st.st_atime >= 0;
	ERR_FAIL_COND_V_MSG(!ok, 0, "Failed to get access time for: " + p_file);
	return uint64_t(st.st_atime);
}

int64_t FileAccessUnix::_get_size(const String &p_file) {
	struct stat st;
	const bool ok = _stat(fix_path(p_file), st) && !S_ISDIR(st.st_mode);
	ERR_FAIL_COND_V_MSG(!ok, -1, "Failed to get size for: " + p_file);
	return int64_t(st.st_size);
}

uint32_t FileAccessUnix::_get_unix_permissions(const String &p_file) {
	struct stat st;
	if (!_stat(fix_path(p_file), st)) {
		return 0;
	}
	return uint32_t(st.st_mode & 07777);
}

Error FileAccessUnix::_set_unix_permissions(const String &p_file, uint32_t p_permissions) {
	return chmod(fix_path(p_file).utf8().get_data(), mode_t(p_permissions)) == 0 ? OK : FAILED;
}

bool FileAccessUnix::_get_hidden_attribute(const String &p_file) {
	return fix_path(p_file).get_file().begins_with(".");
}

Error FileAccessUnix::_set_hidden_attribute(const String &p_file, bool p_hidden) {
	(void)p_file;
	(void)p_hidden;
	return ERR_UNAVAILABLE;
}

bool FileAccessUnix::_get_read_only_attribute(const String &p_file) {
	struct stat st;
	ERR_FAIL_COND_V_MSG(!_stat(fix_path(p_file), st), false, "Failed to get attributes for: " + p_file);
	return !(st.st_mode & S_IWUSR);
}

Error FileAccessUnix::_set_read_only_attribute(const String &p_file, bool p_ro) {
	const String path = fix_path(p_file);
	struct stat st;
	ERR_FAIL_COND_V_MSG(!_stat(path, st), FAILED, "Failed to get attributes for: " + p_file);
	const mode_t mode = p_ro ? (st.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (st.st_mode | S_IWUSR);
	const bool ok = chmod(path.utf8().get_data(), mode & 07777) == 0;
	ERR_FAIL_COND_V_MSG(!ok, FAILED, "Failed to set attributes for: " + p_file);
	return OK;
}
