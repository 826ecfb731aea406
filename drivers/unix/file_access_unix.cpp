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

	_f = fopen(_native_path.utf8().get_data(), mode);
	if (!_f) {
		_last_status = errno == ENOENT ? ERR_FILE_NOT_FOUND : ERR_FILE_CANT_OPEN;
		if (!_swap_target.is_empty()) {
			unlink(_native_path.utf8().get_data());
			_swap_target = String();
		}
		return _last_status;
	}
	_open_flags = p_mode_flags;
	_last_op = 0;
	_last_status = OK;
	return OK;
}

void FileAccessUnix::_close() {
	if (!_f) {
		return;
	}
	fclose(_f);
	_f = nullptr;

	if (!_swap_target.is_empty()) {
		const bool rename_error = ::rename(_native_path.utf8().get_data(), _swap_target.utf8().get_data()) != 0;
		_swap_target = String();
		ERR_FAIL_COND_MSG(rename_error, "Safe save failed. This may be a permissions problem: the written data stays in the temporary file beside the target.");
	}
}

void FileAccessUnix::close() {
	_close();
}

bool FileAccessUnix::is_open() const {
	return _f != nullptr;
}

// ---- Stream state ----

void FileAccessUnix::check_errors(bool p_write) const {
	FILE *f = _f;
	ERR_FAIL_NULL(f);
	_last_status = OK;
	if (ferror_unlocked(f)) {
		if (p_write) {
			_last_status = ERR_FILE_CANT_WRITE;
			return;
		}
		_last_status = ERR_FILE_CANT_READ;
	}
	if (!p_write && feof_unlocked(f)) {
		_last_status = ERR_FILE_EOF;
	}
}

Error FileAccessUnix::get_error() const {
	return _last_status;
}

bool FileAccessUnix::eof_reached() const {
	return _f && feof_unlocked(_f);
}

// ---- Positions ----

void FileAccessUnix::seek(uint64_t p_position) {
	FILE *f = _f;
	ERR_FAIL_NULL(f);
	_last_op = 0;
	if (fseeko(f, off_t(p_position), SEEK_SET)) {
		check_errors();
	}
}

void FileAccessUnix::seek_end(int64_t p_position) {
	FILE *f = _f;
	ERR_FAIL_NULL(f);
	_last_op = 0;
	if (fseeko(f, off_t(p_position), SEEK_END)) {
		check_errors();
	}
}

uint64_t FileAccessUnix::get_position() const {
	FILE *f = _f;
	ERR_FAIL_NULL_V_MSG(f, 0, "File must be opened before use.");
	const int64_t position = ftello(f);
	if (position < 0) {
		check_errors();
	}
	return uint64_t(position);
}

uint64_t FileAccessUnix::get_length() const {
	FILE *f = _f;
	ERR_FAIL_NULL_V(f, 0);
	const off_t position = ftello(f);
	fseeko(f, 0, SEEK_END);
	const off_t size = ftello(f);
	fseeko(f, position, SEEK_SET);
	return size < 0 ? 0 : uint64_t(size);
}

// ---- Data ----

int64_t FileAccessUnix::get_buffer(uint8_t *p_dst, uint64_t p_length) {
	ERR_FAIL_COND_V(!p_dst && p_length > 0, -1);
	FILE *f = _f;
	ERR_FAIL_NULL_V(f, -1);
	if (_open_flags == READ_WRITE || _open_flags == WRITE_READ) {
		if (_last_op == 2) {
			fflush(f);
		}
		_last_op = 1;
	}
	size_t read;
	if (p_length == 1) {
		// The single bytes of the line and token readers skip the block
		// copy; the stream's flags end up the same.
		const int c = getc_unlocked(f);
		read = c != EOF;
		if (read) {
			*p_dst = uint8_t(c);
		}
	} else {
		read = fread_unlocked(p_dst, 1, size_t(p_length), f);
	}
	check_errors();
	return int64_t(read);
}

bool FileAccessUnix::store_buffer(const uint8_t *p_src, uint64_t p_length) {
	ERR_FAIL_COND_V(!p_src && p_length > 0, false);
	FILE *f = _f;
	ERR_FAIL_NULL_V(f, false);
	if (_open_flags == READ_WRITE || _open_flags == WRITE_READ) {
		// A read that hit the end leaves the stream where a write may
		// follow; after any other read the stream must be repositioned.
		if (_last_op == 1 && _last_status != ERR_FILE_EOF) {
			fseeko(f, 0, SEEK_CUR);
		}
		_last_op = 2;
	}
	const bool ok = fwrite_unlocked(p_src, 1, size_t(p_length), f) == p_length;
	check_errors(true);
	return ok;
}

void FileAccessUnix::flush() {
	FILE *f = _f;
	ERR_FAIL_NULL(f);
	fflush(f);
	if (_last_op == 2) {
		_last_op = 0;
	}
}

Error FileAccessUnix::resize(int64_t p_length) {
	FILE *f = _f;
	ERR_FAIL_NULL_V_MSG(f, FAILED, "File must be opened before use.");
	fflush(f);
	if (ftruncate(fileno(f), off_t(p_length)) == 0) {
		return OK;
	}
	switch (errno) {
		case EBADF:
		case EACCES:
			return ERR_FILE_CANT_OPEN;
		case EINVAL:
		case EFBIG:
			return ERR_INVALID_PARAMETER;
		case ENOSPC:
			return ERR_OUT_OF_MEMORY;
		default:
			return FAILED;
	}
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
