#pragma once

#include "core/io/file_access_memory.h"

// A packed file with delta patches from packs mounted later. It wraps the
// packed file (the base file) and, on the first operation that needs the
// content, reads the whole base file, applies the path's delta patches in
// mount order and serves the result from memory. The patching happens once
// per object; a failure is remembered and answered by every later
// operation until the object is closed (it never falls back to the
// unpatched content). Writes change only the memory copy.
//
// Made by the pack file source with instantiate and held through
// Ref<FileAccess>. Threads: one object is one thread's at a time.
class FileAccessPatched : public FileAccessNoAttributes {
	VLCLASS_LIGHT(FileAccessPatched, FileAccessNoAttributes);

	Ref<FileAccess> _old_file;
	Vector<uint8_t> _patched_bytes;
	Ref<FileAccessMemory> _patched_memory_file;
	// OK until a patch application failed, then its error.
	Error _apply_error = OK;

	Error _apply_patch();

public:
	// Wraps an open base file; no patch is applied yet.
	Error open_over_base(Ref<FileAccess> p_base);
	// True when the patched content is available, patching now if needed.
	bool ensure_patched();

	Error open_internal(const String &p_path, int p_mode_flags) override;

	bool is_open() const override;

	void seek(uint64_t p_position) override;
	void seek_end(int64_t p_position = 0) override;
	uint64_t get_position() const override;
	uint64_t get_length() const override;
	bool eof_reached() const override;

	using FileAccess::get_buffer;
	int64_t get_buffer(uint8_t *p_dst, uint64_t p_length) override;

	Error get_error() const override;
	void flush() override;

	using FileAccess::store_buffer;
	bool store_buffer(const uint8_t *p_src, uint64_t p_length) override;

	void close() override;
	bool file_exists(const String &p_name) override;

	FileAccessPatched() {}
	~FileAccessPatched() override;
};
