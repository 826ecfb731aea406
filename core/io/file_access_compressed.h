#pragma once

#include "core/io/compression.h"
#include "core/io/file_access_layer.h"

// A file stored as independently compressed blocks inside another file, the
// base file. Readers get random access: the block table says where each
// block starts, so a seek decodes only the block that holds the target.
// Writers get a plain stream: everything written stays in memory and is
// compressed block by block when the file is closed. The layout (integers
// little-endian, N = size / block size + 1):
//
//   magic (4 bytes), u32 compression mode, u32 block size, u32 size of the
//   data, N × u32 compressed block sizes, the blocks back to back, magic
//
// The last block holds size mod block size bytes (none when the size is a
// multiple of the block size). The size field is 32-bit: a compressed file
// holds less than 4 GiB.
//
// Made with memnew (or instantiate) and held through Ref<FileAccess>.
// Threads: one object is one thread's at a time.
class FileAccessCompressed : public FileAccessLayer {
	VLCLASS_LIGHT(FileAccessCompressed, FileAccessLayer);

	struct BlockEntry {
		uint64_t compressed_size = 0;
		uint64_t offset = 0;
	};

	Compression::Mode _compression_mode = Compression::MODE_ZSTD;
	bool _writing = false;
	uint64_t _write_position = 0;
	uint64_t _write_buffer_size = 0;
	uint64_t _write_max = 0;
	uint32_t _block_size = 0;
	bool _end_of_file_reached = false;
	bool _at_data_end = false;
	// One compressed block as read from the base file.
	Vector<uint8_t> _block_scratch;
	uint32_t _current_block = 0;
	uint32_t _block_count = 0;
	uint32_t _current_block_length = 0;
	uint64_t _offset_in_block = 0;
	Vector<BlockEntry> _block_table;
	uint64_t _read_total = 0;
	String _file_magic = "VCMP";
	// Writing: everything written; reading: the current block, decoded.
	Vector<uint8_t> _buffer;
	Ref<FileAccess> _f;

	// The uncompressed length of a block.
	uint32_t _block_length(uint32_t p_block) const;
	// Reads and decodes a block from the base file's current position.
	Error _decode_block(uint32_t p_block);
	void _invalidate_block();
	void _close();

protected:
	const Ref<FileAccess> &_base_file() const override { return _f; }

public:
	// Blocks larger than this are not believed when reading: the header is
	// damaged (the engine writes 4096-byte blocks).
	static constexpr uint32_t MAX_BLOCK_SIZE = 1 << 26;

	// Before opening: the magic is cut or padded with spaces to 4
	// characters; every caller passes a block size of 4096.
	void setup_format(const String &p_magic, Compression::Mode p_mode, uint32_t p_block_size);
	// Reads the header after a magic the caller has read and compared; the
	// mode and block size come from the file.
	Error open_after_magic(Ref<FileAccess> p_base);

	Error open_internal(const String &p_path, int p_mode_flags) override;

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

	FileAccessCompressed() {}
	~FileAccessCompressed() override;
};
