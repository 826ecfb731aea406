#pragma once

#include "core/io/file_access.h"

#include <cstdio>

// The part the platform file kinds share: a file read and written through
// the C runtime's buffered stream. It keeps the stream, the mode it was
// opened with, the bookkeeping that the runtime asks of update streams (a
// flush or a seek between a write and a read, and between a read and a
// write unless the read hit the end) and the status of the last operation,
// and it implements the stream operations of FileAccess on them. The
// platform kinds derived from it open and close the stream and answer the
// per-path queries.
//
// No class of its own for the object model: scripts see its kinds as
// FileAccess. Objects are the derived kinds'; threads: one object is one
// thread's at a time.
class FileAccessStdio : public FileAccess {
protected:
	FILE *_f = nullptr;
	int _open_flags = 0;
	// The last data operation on an update stream: 0 none, 1 read, 2 write.
	int _last_op = 0;
	mutable Error _last_status = OK;

	// Takes over a stream just opened with the mode flags.
	void _stream_opened(FILE *p_f, int p_mode_flags);
	void _close_stream();
	// Records the stream's error and end-of-file indicators as the status
	// of the read or write just made.
	void check_errors(bool p_write = false) const;
	// A seek of the stream itself, which clears the end-of-file indicator.
	int _seek_stream(int64_t p_offset, int p_whence) const;

public:
	bool is_open() const override;

	void seek(uint64_t p_position) override;
	void seek_end(int64_t p_position = 0) override;
	uint64_t get_position() const override;
	// The position stays.
	uint64_t get_length() const override;
	bool eof_reached() const override;

	using FileAccess::get_buffer;
	int64_t get_buffer(uint8_t *p_dst, uint64_t p_length) override;

	Error get_error() const override;
	// Buffered writes go out first, then the file is cut or extended.
	Error resize(int64_t p_length) override;
	void flush() override;

	using FileAccess::store_buffer;
	bool store_buffer(const uint8_t *p_src, uint64_t p_length) override;
};
