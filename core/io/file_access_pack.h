#pragma once

#include "core/io/file_access_no_attributes.h"
#include "core/io/pack_registry.h"

// The engine's pack file (".pck"): a header, the data of every packed file,
// and a directory of paths. All integers are little-endian.
//
//   header  "VLPC", u32 format (2, 3 or 4), u32 engine major, minor and
//           patch, u32 pack flags, u64 file base; formats 3 and 4 then a
//           u64 directory offset and 16 reserved u32 words (format 4 with
//           an encrypted directory and a sparse pack keeps a 32-byte naming
//           salt in the first 8 of them); format 2 has 16 reserved words
//           and its directory right after them
//   data    each file's bytes (or its encrypted block) from the file base
//   dir     u32 file count, then per file: u32 path length L, L bytes of
//           UTF-8 path (zero bytes may pad it), u64 offset from the file
//           base, u64 size, 16 bytes MD5, u32 file flags; with the
//           encrypted-directory flag everything after the count is one
//           encrypted block
//
// A pack may start at a given offset of a file, in the executable's "pck"
// section, or be appended to a file and followed by its size (u64) and the
// magic again. Encrypted blocks are the encrypted-file framing without its
// magic, under the pack key.

inline constexpr uint32_t PACK_HEADER_MAGIC = 0x43504C56; // "VLPC"
inline constexpr uint32_t PACK_FORMAT_VERSION = 4;

// Pack flags.
inline constexpr uint32_t PACK_DIR_ENCRYPTED = 1 << 0;
inline constexpr uint32_t PACK_REL_FILEBASE = 1 << 1;
inline constexpr uint32_t PACK_SPARSE_BUNDLE = 1 << 2;

// File flags of a directory entry.
inline constexpr uint32_t PACK_FILE_ENCRYPTED = 1 << 0;
inline constexpr uint32_t PACK_FILE_REMOVAL = 1 << 1;
inline constexpr uint32_t PACK_FILE_DELTA = 1 << 2;

// The writer's default key text. The runtime's key is a build setting
// (VELMOR_PACK_KEY) whose default is this same text, so that packs written
// with the defaults open in a default build; a game that encrypts its packs
// sets its own key at build time.
inline constexpr const char *PACK_KEY_PLACEHOLDER = "0000000000000000000000000000000000000000000000000000000000000000";

// Paths longer than this are not believed: the directory is damaged.
inline constexpr uint32_t PACK_PATH_MAX_LENGTH = 4096;
// The fixed bytes of one directory entry besides its path.
inline constexpr uint64_t PACK_ENTRY_FIXED_SIZE = 4 + 8 + 8 + 16 + 4;

// The pack source of pack files. Made by the registry's constructor and
// owned by it. Threads: see PackSource.
class PackedSourcePCK : public PackSource {
public:
	// The runtime's 32-byte pack key, from the build setting.
	static Vector<uint8_t> get_pack_key();

	bool try_open_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) override;
	Ref<FileAccess> get_file(const String &p_path, PackEntry *p_file, Error *r_error = nullptr) override;
};

// One file of a mounted pack, read through its own handle on the pack (or
// on the separate file of a sparse pack), with the decryption layer in
// between for an encrypted entry. Read-only.
//
// Made only by PackedSourcePCK::get_file and held through Ref<FileAccess>.
// Threads: one object is one thread's at a time; separate objects read one
// pack from separate threads.
class FileAccessPack : public FileAccessNoAttributes {
	VLCLASS_LIGHT(FileAccessPack, FileAccessNoAttributes);

	PackEntry _entry;
	String _path;
	// Read position from the start of the file's data.
	uint64_t _pos = 0;
	bool _eof = false;
	// Where the file's data starts in _f.
	uint64_t _off = 0;
	Ref<FileAccess> _f;
	// Why the constructor could not open the file; OK when it could.
	Error _open_error = OK;

public:

	Error open_internal(const String &p_path, int p_mode_flags) override;

	bool is_open() const override;
	String get_path() const override { return _path; }
	String get_path_absolute() const override { return _path; }

	void seek(uint64_t p_position) override;
	void seek_end(int64_t p_position = 0) override;
	uint64_t get_position() const override { return _pos; }
	uint64_t get_length() const override { return _entry.size; }
	bool eof_reached() const override { return _eof; }

	using FileAccess::get_buffer;
	int64_t get_buffer(uint8_t *p_dst, uint64_t p_length) override;

	void set_big_endian(bool p_big_endian) override;

	Error get_error() const override;
	void flush() override;

	using FileAccess::store_buffer;
	bool store_buffer(const uint8_t *p_src, uint64_t p_length) override;

	void close() override;
	bool file_exists(const String &p_name) override;

	// OK, or why the constructor could not open the packed file.
	Error get_open_result() const { return _open_error; }

	FileAccessPack(const String &p_path, const PackEntry &p_file);
};
