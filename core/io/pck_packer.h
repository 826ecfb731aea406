#pragma once

#include "core/io/file_access_pack.h"
#include "core/object/ref_counted.h"
#include "core/variant/variant.h"

// Writes pack files in the layout the pack file source reads (format 4).
// A script starts a pack at a path, adds files from disk or from byte
// arrays (optionally encrypted with the key given to pck_start), adds
// removal marks, and flushes, which writes the directory and closes the
// file. Each file's data is written as soon as it is added; only the
// directory is held in memory until the flush.
//
// Created by scripts with new (reference counted); destroying an open
// packer flushes it. Threads: one object is one thread's at a time.
class PCKPacker : public RefCounted {
	VLCLASS(PCKPacker, RefCounted);

	struct Entry {
		// Stored form: simplified, without "res://".
		String path;
		// For the progress line of a verbose flush.
		String source_path;
		// Absolute position of the file's stretch.
		uint64_t offset = 0;
		uint64_t size = 0;
		bool encrypted = false;
		bool removal = false;
		uint8_t md5[16] = {};
	};

	Ref<FileAccess> _file;
	int32_t _alignment = 0;
	Vector<uint8_t> _key;
	bool _encrypt_directory = false;
	uint64_t _data_start = 0;
	uint64_t _file_base_position = 0;
	uint64_t _directory_offset_position = 0;
	Vector<Entry> _entries;

	// Zero bytes up to the next multiple of the alignment.
	void _pad_to_alignment();
	Error _add_file(const String &p_target_path, const String &p_source_path, const Vector<uint8_t> &p_data, bool p_encrypt);

protected:
	static void _bind_methods();

public:
	// The key is text of 64 hexadecimal digits (either case).
	Error pck_start(const String &p_pack_path, int p_alignment = 32, const String &p_key = PACK_KEY_PLACEHOLDER, bool p_encrypt_directory = false);
	Error add_file(const String &p_target_path, const String &p_source_path, bool p_encrypt = false);
	Error add_file_from_buffer(const String &p_target_path, const PackedByteArray &p_data, bool p_encrypt = false);
	Error add_file_removal(const String &p_target_path);
	Error flush(bool p_verbose = false);

	PCKPacker() {}
	~PCKPacker() override;
};
