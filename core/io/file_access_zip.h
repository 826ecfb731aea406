#pragma once

#include "core/io/file_access_no_attributes.h"
#include "core/io/pack_registry.h"

#include <minizip/unzip.h>

// Zip archives (".zip", ".pcz") mounted as packs. The source lists an
// archive's entries and registers each under "res://" plus its name; every
// byte of the archive is read through the engine's FileAccess (zip_io), so
// an archive may itself lie in a pack. The archive is not kept open: each
// entry opened for reading opens it again and jumps to the entry's recorded
// position.
//
// One instance, made by get_singleton on first use and handed to the
// registry, which owns and deletes it. Threads: mounting runs on one
// thread; entries are opened from any thread, each with its own handle.
class ZipArchive : public PackSource {
public:
	struct File {
		int package = -1;
		unz_file_pos file_pos = {};
	};

private:
	struct Package {
		String filename;
	};

	Vector<Package> _packages;
	// "res://" plus the entry name, normalised.
	HashMap<String, File> _files;
	mutable ReadWriteLock _lock;

	static ZipArchive *instance;

public:
	static ZipArchive *get_singleton();

	// The registry's key form of an entry path.
	static String normalised_path(const String &p_path);

	bool try_open_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) override;
	Ref<FileAccess> get_file(const String &p_path, PackEntry *p_file, Error *r_error = nullptr) override;

	bool file_exists(const String &p_name) const;
	// A handle positioned on the open entry, reading through the slot,
	// which must outlive the handle; null when it cannot be opened.
	unzFile get_file_handle(const String &p_file, Ref<FileAccess> *p_slot) const;
	static void close_handle(unzFile p_file);

	ZipArchive();
	~ZipArchive() override;
};

// One entry of a mounted zip archive, read through its own archive handle.
// Read-only; a backward seek in a compressed entry decodes it again from
// its start.
//
// Made by ZipArchive::get_file (or with memnew and opened by path) and held
// through Ref<FileAccess>. Threads: one object is one thread's at a time.
class FileAccessZip : public FileAccessNoAttributes {
	VLCLASS_LIGHT(FileAccessZip, FileAccessNoAttributes);

	unzFile _zfile = nullptr;
	unz_file_info64 _file_info = {};
	bool _at_eof = false;
	// The archive file the handle reads through.
	Ref<FileAccess> _archive;

	void _close();
	// Moves to an uncompressed position of the entry.
	void _seek_entry(uint64_t p_position);

public:

	Error open_internal(const String &p_path, int p_mode_flags) override;

	bool is_open() const override { return _zfile != nullptr; }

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

	FileAccessZip() {}
	~FileAccessZip() override;
};
