#pragma once

#include "core/io/file_access_no_attributes.h"
#include "core/templates/hash_map.h"

// A file whose content is a byte area in memory. It is opened either over
// an area the caller owns (open_buffer; the caller keeps it alive for the
// object's lifetime) or by name from a process-wide table of named byte
// arrays that add_named_file fills, so that code expecting a path can read
// data that never touched the disk. A memory file never grows: reads and
// writes stay inside the area it was opened on, and it reports the end of
// the file as soon as its position reaches the end of the area.
//
// Made with memnew (or make_instance) and held through Ref<FileAccess>.
// Threads: one object is one thread's at a time; the named-file table takes
// no lock and is filled before files are read from it.
class FileAccessMemory : public FileAccessNoAttributes {
	VLCLASS_LIGHT(FileAccessMemory, FileAccessNoAttributes);

	uint8_t *_data = nullptr;
	uint64_t _length = 0;
	uint64_t _cursor = 0;

	// Names (made absolute where the project settings can) to contents;
	// absent until the first add_named_file.
	static HashMap<String, Vector<uint8_t>> *files;

public:
	static void add_named_file(const String &p_name, const Vector<uint8_t> &p_data);
	static void clear_named_files();
	static Ref<FileAccess> make_instance();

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

	void close() override {}
	bool file_exists(const String &p_name) override;

	// Opens the object over p_length bytes at p_data, which are not copied.
	virtual Error open_buffer(uint8_t *p_data, uint64_t p_length);

	FileAccessMemory() {}
};
