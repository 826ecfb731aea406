#pragma once

#include "core/object/ref_counted.h"
#include "core/string/ustring.h"
#include "core/variant/variant.h"

// The one handle through which the engine reads and writes a file: a byte
// stream with a position, opened on a path with mode flags. Every kind of
// file derives from it (platform files, packed files, memory files and the
// wrapping kinds) and implements the raw byte operations; the typed reads
// and writes, lines, tokens, CSV records and strings are built here on top
// of them.
//
// The static side turns a path into an open file: a factory per access
// type, chosen by the path's prefix ("res://" and "uid://", "user://",
// "pipe://", else an operating-system path), the packs consulted first for
// plain reads of resource paths, and the per-path utilities (hashes,
// whole-file reads, temporary files, attributes).
//
// Objects are made by create()/open() and held through Ref<FileAccess>; the
// last reference closes the file (and deletes it when it is a temporary
// file not kept). Threads: one file object is one thread's at a time; the
// static operations may run on any thread once start-up has registered the
// factories.
class FileAccess : public RefCounted {
	VLCLASS(FileAccess, RefCounted);

public:
	enum AccessType : int32_t {
		ACCESS_RESOURCES,
		ACCESS_USERDATA,
		ACCESS_FILESYSTEM,
		ACCESS_PIPE,
		ACCESS_MAX
	};

	enum ModeFlags {
		READ = 1,
		WRITE = 2,
		READ_WRITE = 3,
		WRITE_READ = 7,
		// Only open() understands it: a read that never looks in the packs.
		// It is removed before the file kind sees the flags.
		SKIP_PACK = 16,
	};

	enum CompressionMode {
		COMPRESSION_FASTLZ = 0,
		COMPRESSION_DEFLATE = 1,
		COMPRESSION_ZSTD = 2,
		COMPRESSION_GZIP = 3,
		COMPRESSION_BROTLI = 4,
	};

	enum UnixPermissionFlags {
		UNIX_EXECUTE_OTHER = 1,
		UNIX_WRITE_OTHER = 2,
		UNIX_READ_OTHER = 4,
		UNIX_EXECUTE_GROUP = 8,
		UNIX_WRITE_GROUP = 16,
		UNIX_READ_GROUP = 32,
		UNIX_EXECUTE_OWNER = 64,
		UNIX_WRITE_OWNER = 128,
		UNIX_READ_OWNER = 256,
		UNIX_RESTRICTED_DELETE = 512,
		UNIX_SET_GROUP_ID = 1024,
		UNIX_SET_USER_ID = 2048,
	};

	typedef Ref<FileAccess> (*CreateFunc)();

	// get_real reads a 64-bit float; set by readers of formats that record
	// it. store_real always writes 32 bits.
	bool real_is_double = false;

private:
	AccessType _access_type = ACCESS_FILESYSTEM;
	bool _is_temp_file = false;
	bool _temp_keep_after_use = false;
	String _temp_path;

	// Filled by the platform layer during start-up, before any file is
	// opened; read without a lock afterwards.
	static CreateFunc create_func[ACCESS_MAX];
	static bool save_and_swap;
	static thread_local Error last_file_open_error;

	template <typename T>
	static Ref<FileAccess> _create_builtin() {
		return memnew(T);
	}

	// The pack answers of the per-path queries: true when the path is a
	// packed file or directory of a registry in use.
	static bool _is_packed_path(const String &p_path);
	// The object of the per-path queries; reported when none can be made.
	static Ref<FileAccess> _create_for_query(const String &p_path, const char *p_function, const char *p_fallback);
	// Shared reading loop of the file hashes.
	template <typename Hasher>
	static void _hash_file_contents(Hasher &p_hasher, const Ref<FileAccess> &p_file);
	// One byte of a line, token or CSV reader: false at the end of the
	// file, before anything is read from a file that is already there.
	bool _read_text_byte(uint8_t &r_byte);

protected:
	bool _big_endian = false;

	static void _bind_methods();

public:
	// Operations on a path rather than an open file. Paths are the
	// caller's, not yet passed through fix_path.
	virtual uint32_t _get_unix_permissions(const String &p_file) = 0;
	virtual Error _set_unix_permissions(const String &p_file, uint32_t p_permissions) = 0;
	virtual bool _get_hidden_attribute(const String &p_file) = 0;
	virtual Error _set_hidden_attribute(const String &p_file, bool p_hidden) = 0;
	virtual bool _get_read_only_attribute(const String &p_file) = 0;
	virtual Error _set_read_only_attribute(const String &p_file, bool p_ro) = 0;
	virtual PackedByteArray _get_extended_attribute(const String &p_file, const String &p_attribute_name);
	virtual Error _set_extended_attribute(const String &p_file, const String &p_attribute_name, const PackedByteArray &p_data);
	virtual Error _remove_extended_attribute(const String &p_file, const String &p_attribute_name);
	virtual PackedStringArray _get_extended_attributes_list(const String &p_file);

	// The platform path of a virtual one: backslashes become "/", and
	// "res://" and "user://" are mapped for the object's access type.
	virtual String fix_path(const String &p_path) const;
	virtual Error open_internal(const String &p_path, int p_mode_flags) = 0;
	virtual uint64_t _get_modified_time(const String &p_file) = 0;
	virtual uint64_t _get_access_time(const String &p_file) = 0;
	virtual int64_t _get_size(const String &p_file) = 0;
	virtual void _set_access_type(AccessType p_access);

	virtual bool is_open() const = 0;
	virtual String get_path() const { return String(); }
	virtual String get_path_absolute() const { return String(); }

	virtual void seek(uint64_t p_position) = 0;
	virtual void seek_end(int64_t p_position = 0) = 0;
	virtual uint64_t get_position() const = 0;
	virtual uint64_t get_length() const = 0;
	// True after a read ran past the end.
	virtual bool eof_reached() const = 0;

	// Fixed-size reads: 0 past the end (the end-of-file state tells).
	virtual uint8_t get_8();
	virtual uint16_t get_16();
	virtual uint32_t get_32();
	virtual uint64_t get_64();
	virtual float get_half();
	virtual float get_float();
	virtual double get_double();
	virtual float get_real();

	// The number of bytes read, -1 on a bad call.
	virtual int64_t get_buffer(uint8_t *p_dst, uint64_t p_length) = 0;
	// Up to a line feed, carriage return, carriage return and line feed,
	// zero byte or the end of the file.
	virtual String get_line();
	// The next run of bytes above the space character.
	virtual String get_token();
	// One record; a quoted field may span lines.
	virtual Vector<String> get_csv_line(const String &p_delim = ",");
	// Everything from the position to the end, decoded as UTF-8.
	virtual String get_as_utf8_string();

	virtual void set_big_endian(bool p_big_endian) { _big_endian = p_big_endian; }

	virtual Error get_error() const = 0;
	virtual Error resize(int64_t p_length) = 0;
	virtual void flush() = 0;

	virtual bool store_8(uint8_t p_dest);
	virtual bool store_16(uint16_t p_dest);
	virtual bool store_32(uint32_t p_dest);
	virtual bool store_64(uint64_t p_dest);
	virtual bool store_half(float p_dest);
	virtual bool store_float(float p_dest);
	virtual bool store_double(double p_dest);
	virtual bool store_real(float p_real);
	virtual bool store_string(const String &p_string);
	virtual bool store_line(const String &p_line);
	virtual bool store_csv_line(const Vector<String> &p_values, const String &p_delim = ",");
	// A 32-bit byte count, then the UTF-8 bytes.
	virtual bool store_pascal_string(const String &p_string);
	virtual String get_pascal_string();

	// True when every byte was written.
	virtual bool store_buffer(const uint8_t *p_src, uint64_t p_length) = 0;

	virtual void close() = 0;
	virtual bool file_exists(const String &p_name) = 0;
	virtual Error reopen(const String &p_path, int p_mode_flags);

	// ---- Non-virtual members ----

	AccessType get_access_type() const { return _access_type; }
	bool is_big_endian() const { return _big_endian; }

	// Up to p_length bytes; fewer at the end of the file. A read never
	// holds much more memory than the file has bytes left.
	Vector<uint8_t> get_buffer(int64_t p_length);
	bool store_buffer(const Vector<uint8_t> &p_buffer);
	// The whole file from its start; the position is kept.
	String get_as_text();

	// A value in the engine's binary value encoding, after its byte count.
	Variant get_var(bool p_allow_objects = false);
	bool store_var(const Variant &p_var, bool p_full_objects = false);

	// ---- Creating and opening ----

	static CreateFunc get_create_func(AccessType p_access);
	// Makes T the file kind of an access type. The platform layer calls it
	// while it initialises, before any file is opened.
	template <typename T>
	static void make_default(AccessType p_access) {
		ERR_FAIL_INDEX(p_access, ACCESS_MAX);
		create_func[p_access] = _create_builtin<T>;
	}

	// A new, unopened file object of the kind registered for the type.
	static Ref<FileAccess> create(AccessType p_access);
	static Ref<FileAccess> create_for_path(const String &p_path);
	// An open file, or null with the reason in *r_error. Prints nothing
	// itself; the file kinds report their own failures. A plain read of a
	// path the mounted packs hold is served from the pack; when that packed
	// file cannot be opened, the reason comes back rather than a file from
	// disk.
	static Ref<FileAccess> open(const String &p_path, int p_mode_flags, Error *r_error = nullptr);
	static bool exists(const String &p_name);

	// Block-compressed ("VCPF", 4096-byte blocks) and encrypted files over
	// the file at the path. Each writes the outcome to get_open_error and
	// gives null on failure. The encrypted openers set up for writing only
	// for exactly WRITE; a key (32 bytes) or vector (16 bytes) of the wrong
	// size is refused before the file is opened.
	static Ref<FileAccess> open_compressed(const String &p_path, int p_mode_flags, CompressionMode p_compress_mode = COMPRESSION_FASTLZ);
	static Ref<FileAccess> open_encrypted(const String &p_path, int p_mode_flags, const Vector<uint8_t> &p_key, const Vector<uint8_t> &p_iv = Vector<uint8_t>());
	static Ref<FileAccess> open_encrypted_with_pass(const String &p_path, int p_mode_flags, const String &p_pass);

	// The outcome of the last script-facing open on the calling thread.
	static Error get_open_error();

	// While on, platform files opened for writing go to a temporary file
	// beside the target that replaces it when the file is closed.
	static void set_save_and_swap(bool p_enabled) { save_and_swap = p_enabled; }
	static bool is_save_and_swap_enabled() { return save_and_swap; }

	// ---- Per-path utilities ----

	// Lower-case hex digests of a file's content; empty when it can't be
	// opened.
	static String get_md5(const String &p_file);
	static String get_multiple_md5(const Vector<String> &p_file);
	static String get_sha256(const String &p_file);

	static Vector<uint8_t> get_file_as_bytes(const String &p_path, Error *r_error = nullptr);
	static String get_file_as_string(const String &p_path, Error *r_error = nullptr);

	// A new file with a unique name in the operating system's temporary
	// folder, opened with the mode flags; deleted with its last reference
	// unless p_keep. *r_error always receives the outcome.
	static Ref<FileAccess> create_temp(int p_mode_flags, const String &p_prefix = String(), const String &p_extension = String(), bool p_keep = false, Error *r_error = nullptr);

	static uint64_t get_modified_time(const String &p_file);
	static uint64_t get_access_time(const String &p_file);
	static int64_t get_size(const String &p_file);
	static uint32_t get_unix_permissions(const String &p_file);
	static Error set_unix_permissions(const String &p_file, uint32_t p_permissions);
	static bool get_hidden_attribute(const String &p_file);
	static Error set_hidden_attribute(const String &p_file, bool p_hidden);
	static bool get_read_only_attribute(const String &p_file);
	static Error set_read_only_attribute(const String &p_file, bool p_ro);
	static PackedByteArray get_extended_attribute(const String &p_file, const String &p_attribute_name);
	static String get_extended_attribute_string(const String &p_file, const String &p_attribute_name);
	static Error set_extended_attribute(const String &p_file, const String &p_attribute_name, const PackedByteArray &p_data);
	static Error set_extended_attribute_string(const String &p_file, const String &p_attribute_name, const String &p_data);
	static Error remove_extended_attribute(const String &p_file, const String &p_attribute_name);
	static PackedStringArray get_extended_attributes_list(const String &p_file);

	FileAccess() {}
	~FileAccess() override;
};
