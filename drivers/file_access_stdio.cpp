#include "drivers/file_access_stdio.h"

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

// On the host an object is one thread's at a time, so its stream needs none
// of the C library's per-call locking.
#ifdef _WIN32
#define STREAM_FEOF feof
#define STREAM_FERROR ferror
#else
#define STREAM_FEOF feof_unlocked
#define STREAM_FERROR ferror_unlocked
#endif

void FileAccessStdio::_stream_opened(FILE *p_f, int p_mode_flags) {
	_f = p_f;
	_open_flags = p_mode_flags;
	_last_op = 0;
	_last_status = OK;
}

void FileAccessStdio::_close_stream() {
	if (_f) {
		fclose(_f);
		_f = nullptr;
	}
}

bool FileAccessStdio::is_open() const {
	return _f != nullptr;
}

void FileAccessStdio::check_errors(bool p_write) const {
	FILE *f = _f;
	ERR_FAIL_NULL(f);
	_last_status = OK;
	if (STREAM_FERROR(f)) {
		if (p_write) {
			_last_status = ERR_FILE_CANT_WRITE;
			return;
		}
		_last_status = ERR_FILE_CANT_READ;
	}
	if (!p_write && STREAM_FEOF(f)) {
		_last_status = ERR_FILE_EOF;
	}
}

Error FileAccessStdio::get_error() const {
	return _last_status;
}

bool FileAccessStdio::eof_reached() const {
	return _f && STREAM_FEOF(_f);
}

// ---- Positions ----

int FileAccessStdio::_seek_stream(int64_t p_offset, int p_whence) const {
#ifdef _WIN32
	const int result = _fseeki64(_f, p_offset, p_whence);
	// A successful seek clears the end-of-file indicator, as the C standard
	// asks. Some runtimes reach it through fsetpos and keep the indicator
	// set, which would make the next read look finished before it starts.
	if (result == 0 && feof(_f) && !ferror(_f)) {
		clearerr(_f);
	}
	return result;
#else
	return fseeko(_f, off_t(p_offset), p_whence);
#endif
}

void FileAccessStdio::seek(uint64_t p_position) {
	FILE *f = _f;
	ERR_FAIL_NULL(f);
	_last_op = 0;
	if (_seek_stream(int64_t(p_position), SEEK_SET)) {
		check_errors();
	}
}

void FileAccessStdio::seek_end(int64_t p_position) {
	FILE *f = _f;
	ERR_FAIL_NULL(f);
	_last_op = 0;
	if (_seek_stream(p_position, SEEK_END)) {
		check_errors();
	}
}

uint64_t FileAccessStdio::get_position() const {
	FILE *f = _f;
	ERR_FAIL_NULL_V_MSG(f, 0, "File must be opened before use.");
#ifdef _WIN32
	const int64_t position = _ftelli64(f);
#else
	const int64_t position = ftello(f);
#endif
	if (position < 0) {
		check_errors();
	}
	return uint64_t(position);
}

uint64_t FileAccessStdio::get_length() const {
	FILE *f = _f;
	ERR_FAIL_NULL_V(f, 0);
	const uint64_t position = get_position();
	_seek_stream(0, SEEK_END);
	const uint64_t size = get_position();
	_seek_stream(int64_t(position), SEEK_SET);
	return size;
}

// ---- Data ----

int64_t FileAccessStdio::get_buffer(uint8_t *p_dst, uint64_t p_length) {
	ERR_FAIL_COND_V(!p_dst && p_length > 0, -1);
	FILE *f = _f;
	ERR_FAIL_NULL_V(f, -1);
	if (_open_flags == READ_WRITE || _open_flags == WRITE_READ) {
		if (_last_op == 2) {
			fflush(f);
		}
		_last_op = 1;
	}
#ifdef _WIN32
	const size_t read = fread(p_dst, 1, size_t(p_length), f);
#else
	size_t read;
	if (p_length == 1) {
		// The single bytes of the line and token readers skip the block
		// copy; the stream's indicators end up the same.
		const int c = getc_unlocked(f);
		read = c != EOF;
		if (read) {
			*p_dst = uint8_t(c);
		}
	} else {
		read = fread_unlocked(p_dst, 1, size_t(p_length), f);
	}
#endif
	check_errors();
	return int64_t(read);
}

bool FileAccessStdio::store_buffer(const uint8_t *p_src, uint64_t p_length) {
	ERR_FAIL_COND_V(!p_src && p_length > 0, false);
	FILE *f = _f;
	ERR_FAIL_NULL_V(f, false);
	if (_open_flags == READ_WRITE || _open_flags == WRITE_READ) {
		if (_last_op == 1 && _last_status != ERR_FILE_EOF) {
			_seek_stream(0, SEEK_CUR);
		}
		_last_op = 2;
	}
#ifdef _WIN32
	const bool ok = fwrite(p_src, 1, size_t(p_length), f) == p_length;
#else
	const bool ok = fwrite_unlocked(p_src, 1, size_t(p_length), f) == p_length;
#endif
	check_errors(true);
	return ok;
}

void FileAccessStdio::flush() {
	FILE *f = _f;
	ERR_FAIL_NULL(f);
	fflush(f);
	if (_last_op == 2) {
		_last_op = 0;
	}
}

// Buffered writes go out first, so that they cannot land beyond the new end
// afterwards.
Error FileAccessStdio::resize(int64_t p_length) {
	FILE *f = _f;
	ERR_FAIL_NULL_V_MSG(f, FAILED, "File must be opened before use.");
	fflush(f);
#ifdef _WIN32
	const int result = _chsize_s(_fileno(f), p_length);
#else
	const int result = ftruncate(fileno(f), off_t(p_length)) == 0 ? 0 : errno;
#endif
	switch (result) {
		case 0:
			return OK;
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
