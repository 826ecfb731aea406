#include "core/io/file_access_compressed.h"

#include <cstring>

// The reports name the fields without their underscore, as the messages of
// this file kind have always read.

void FileAccessCompressed::setup_format(const String &p_magic, Compression::Mode p_mode, uint32_t p_block_size) {
	// Narrowed to 8 bits, padded with spaces, cut to 4 characters.
	String magic;
	for (int i = 0; i < p_magic.length(); i++) {
		magic += char32_t(uint8_t(p_magic[i]));
	}
	_file_magic = (magic + "    ").substr(0, 4);
	_compression_mode = p_mode;
	_block_size = p_block_size;
}

uint32_t FileAccessCompressed::_block_length(uint32_t p_block) const {
	if (p_block + 1 < _block_count) {
		return _block_size;
	}
	return uint32_t(_read_total % _block_size);
}

// A block must decode to exactly its length: anything else (an error, a
// damaged block that FastLZ answers with 0, or a block of another length)
// would leave stale bytes in the buffer, so it counts as corrupt.
Error FileAccessCompressed::_decode_block(uint32_t p_block) {
	const BlockEntry &entry = _block_table[p_block];
	const int64_t compressed = int64_t(entry.compressed_size);
	if (compressed > 0 && _f->get_buffer(_block_scratch.ptrw(), uint64_t(compressed)) != compressed) {
		return ERR_FILE_CORRUPT;
	}
	const uint32_t length = _block_length(p_block);
	const int64_t ret = Compression::decompress(_buffer.ptrw(), length, _block_scratch.ptr(), compressed, _compression_mode);
	if (ret != int64_t(length)) {
		return ERR_FILE_CORRUPT;
	}
	_current_block = p_block;
	_current_block_length = length;
	return OK;
}

// After a block failed to decode, the buffer holds nothing of the file:
// reads end there instead of serving it.
void FileAccessCompressed::_invalidate_block() {
	_current_block_length = 0;
	_offset_in_block = 0;
	_at_data_end = true;
}

Error FileAccessCompressed::open_after_magic(Ref<FileAccess> p_base) {
	ERR_FAIL_COND_V(p_base.is_null(), ERR_INVALID_PARAMETER);
	_f = p_base;
	_compression_mode = Compression::Mode(_f->get_32());
	_block_size = _f->get_32();
	if (_block_size == 0) {
		const String path = _f->get_path();
		_f.unref();
		ERR_FAIL_V_MSG(ERR_FILE_CORRUPT, vformat("Can't open compressed file '%s' with block size 0, it is corrupted.", path));
	}
	if (_block_size > MAX_BLOCK_SIZE) {
		const String path = _f->get_path();
		_f.unref();
		ERR_FAIL_V_MSG(ERR_FILE_CORRUPT, vformat("Can't open compressed file '%s' with block size %d, it is corrupted.", path, _block_size));
	}
	_read_total = _f->get_32();
	const uint64_t block_count = _read_total / _block_size + 1;

	// The table and the blocks must fit in what the base file holds before
	// anything is sized by them.
	const uint64_t length = _f->get_length();
	const uint64_t position = _f->get_position();
	uint64_t left = length > position ? length - position : 0;
	if (block_count > left / 4) {
		_f.unref();
		ERR_FAIL_V_MSG(ERR_FILE_CORRUPT, "Compressed file is corrupt.");
	}
	left -= block_count * 4;

	ERR_FAIL_COND_V(_block_table.resize(int64_t(block_count)) != OK, ERR_OUT_OF_MEMORY);
	uint64_t offset = position + block_count * 4;
	uint64_t largest = 0;
	for (uint64_t i = 0; i < block_count; i++) {
		BlockEntry &entry = _block_table.ptrw()[i];
		entry.compressed_size = _f->get_32();
		entry.offset = offset;
		if (entry.compressed_size > left) {
			_block_table.clear();
			_f.unref();
			ERR_FAIL_V_MSG(ERR_FILE_CORRUPT, "Compressed file is corrupt.");
		}
		left -= entry.compressed_size;
		offset += entry.compressed_size;
		largest = entry.compressed_size > largest ? entry.compressed_size : largest;
	}

	const uint64_t buffer_size = block_count == 1 ? _read_total : _block_size;
	if (_block_scratch.resize(int64_t(largest)) != OK || _buffer.resize(int64_t(buffer_size)) != OK) {
		_block_table.clear();
		_f.unref();
		return ERR_OUT_OF_MEMORY;
	}

	_end_of_file_reached = false;
	_at_data_end = false;
	_block_count = uint32_t(block_count);
	_offset_in_block = 0;
	if (_decode_block(0) != OK) {
		_block_table.clear();
		_block_scratch.clear();
		_buffer.clear();
		_f.unref();
		return ERR_FILE_CORRUPT;
	}
	return OK;
}

Error FileAccessCompressed::open_internal(const String &p_path, int p_mode_flags) {
	ERR_FAIL_COND_V(p_mode_flags == READ_WRITE, ERR_UNAVAILABLE);
	_close();

	Error err = OK;
	_f = FileAccess::open(p_path, p_mode_flags, &err);
	if (err != OK) {
		_f.unref();
		return err;
	}

	if (p_mode_flags & WRITE) {
		_buffer.clear();
		_write_buffer_size = 256;
		_buffer.resize(256);
		_writing = true;
		_write_position = 0;
		_write_max = 0;
		return OK;
	}

	_writing = false;
	char magic[5] = {};
	_f->get_buffer(reinterpret_cast<uint8_t *>(magic), 4);
	if (String(magic) != _file_magic) {
		_f.unref();
		return ERR_FILE_UNRECOGNIZED;
	}
	err = open_after_magic(_f);
	if (err != OK) {
		_f.unref();
	}
	return err;
}

void FileAccessCompressed::_close() {
	if (_f.is_null()) {
		return;
	}

	if (_writing) {
		const CharString magic = _file_magic.utf8();
		_f->store_buffer(reinterpret_cast<const uint8_t *>(magic.get_data()), 4);
		_f->store_32(uint32_t(_compression_mode));
		_f->store_32(_block_size);
		_f->store_32(uint32_t(_write_max));
		const uint32_t block_count = uint32_t(_write_max) / _block_size + 1;
		for (uint32_t i = 0; i < block_count; i++) {
			_f->store_32(0);
		}

		const uint32_t last_block = uint32_t(_write_max) % _block_size;
		const int64_t bound = Compression::get_max_compressed_buffer_size(block_count == 1 ? last_block : _block_size, _compression_mode);
		// Brotli cannot compress: the close stops as for a failed block.
		ERR_FAIL_COND_MSG(bound < 0, "FileAccessCompressed: Error compressing data.");
		Vector<uint8_t> output;
		ERR_FAIL_COND(output.resize(bound) != OK);

		Vector<uint32_t> sizes;
		sizes.resize(block_count);
		for (uint32_t i = 0; i < block_count; i++) {
			const uint32_t length = i + 1 < block_count ? _block_size : last_block;
			const int64_t compressed_size = Compression::compress(output.ptrw(), _buffer.ptr() + uint64_t(i) * _block_size, length, _compression_mode);
			ERR_FAIL_COND_MSG(compressed_size < 0, "FileAccessCompressed: Error compressing data.");
			_f->store_buffer(output.ptr(), uint64_t(compressed_size));
			sizes.ptrw()[i] = uint32_t(compressed_size);
		}

		_f->seek(16);
		for (uint32_t i = 0; i < block_count; i++) {
			_f->store_32(sizes[i]);
		}
		_f->seek_end(0);
		_f->store_buffer(reinterpret_cast<const uint8_t *>(magic.get_data()), 4);
		_buffer.clear();
	} else {
		_block_scratch.clear();
		_buffer.clear();
		_block_table.clear();
	}

	_f.unref();
}

void FileAccessCompressed::seek(uint64_t p_position) {
	const Ref<FileAccess> &f = _f;
	ERR_FAIL_COND_MSG(f.is_null(), "File must be opened before use.");

	if (_writing) {
		const uint64_t write_max = _write_max;
		ERR_FAIL_COND(p_position > write_max);
		_write_position = p_position;
		return;
	}

	const uint64_t read_total = _read_total;
	ERR_FAIL_COND(p_position > read_total);
	if (p_position == _read_total) {
		_at_data_end = true;
		return;
	}
	_at_data_end = false;
	_end_of_file_reached = false;
	const uint32_t block = uint32_t(p_position / _block_size);
	if (block != _current_block) {
		_f->seek(_block_table[block].offset);
		if (_decode_block(block) != OK) {
			_invalidate_block();
			ERR_FAIL_MSG("Compressed file is corrupt.");
		}
	}
	_offset_in_block = p_position % _block_size;
}

void FileAccessCompressed::seek_end(int64_t p_position) {
	const Ref<FileAccess> &f = _f;
	ERR_FAIL_COND_MSG(f.is_null(), "File must be opened before use.");
	seek((_writing ? _write_max : _read_total) + uint64_t(p_position));
}

uint64_t FileAccessCompressed::get_position() const {
	const Ref<FileAccess> &f = _f;
	ERR_FAIL_COND_V_MSG(f.is_null(), 0, "File must be opened before use.");
	if (_writing) {
		return _write_position;
	}
	return uint64_t(_current_block) * _block_size + _offset_in_block;
}

uint64_t FileAccessCompressed::get_length() const {
	const Ref<FileAccess> &f = _f;
	ERR_FAIL_COND_V_MSG(f.is_null(), 0, "File must be opened before use.");
	return _writing ? _write_max : _read_total;
}

bool FileAccessCompressed::eof_reached() const {
	const Ref<FileAccess> &f = _f;
	ERR_FAIL_COND_V_MSG(f.is_null(), false, "File must be opened before use.");
	return !_writing && _end_of_file_reached;
}

int64_t FileAccessCompressed::get_buffer(uint8_t *p_dst, uint64_t p_length) {
	if (p_length == 0) {
		return 0;
	}
	ERR_FAIL_NULL_V(p_dst, -1);
	const Ref<FileAccess> &f = _f;
	ERR_FAIL_COND_V_MSG(f.is_null(), -1, "File must be opened before use.");
	const bool writing = _writing;
	ERR_FAIL_COND_V_MSG(writing, -1, "File has not been opened in read mode.");

	if (_at_data_end) {
		_end_of_file_reached = true;
		return 0;
	}

	uint64_t done = 0;
	for (;;) {
		const uint64_t in_block = _current_block_length > _offset_in_block ? _current_block_length - _offset_in_block : 0;
		const uint64_t wanted = p_length - done;
		const uint64_t count = wanted < in_block ? wanted : in_block;
		if (count > 0) {
			memcpy(p_dst + done, _buffer.ptr() + _offset_in_block, count);
			_offset_in_block += count;
			done += count;
		}
		if (done == p_length) {
			return int64_t(done);
		}

		if (_current_block + 1 >= _block_count) {
			_at_data_end = true;
			_end_of_file_reached = true;
			return int64_t(done);
		}
		// Blocks are contiguous: the base file stands at the next one.
		if (_decode_block(_current_block + 1) != OK) {
			_invalidate_block();
			ERR_FAIL_V_MSG(-1, "Compressed file is corrupt.");
		}
		_offset_in_block = 0;
	}
}

Error FileAccessCompressed::get_error() const {
	return _end_of_file_reached ? ERR_FILE_EOF : OK;
}

// The data stays in memory until the close.
void FileAccessCompressed::flush() {
	const Ref<FileAccess> &f = _f;
	ERR_FAIL_COND_MSG(f.is_null(), "File must be opened before use.");
	const bool writing = _writing;
	ERR_FAIL_COND_MSG(!writing, "File has not been opened in write mode.");
}

bool FileAccessCompressed::store_buffer(const uint8_t *p_src, uint64_t p_length) {
	const Ref<FileAccess> &f = _f;
	ERR_FAIL_COND_V_MSG(f.is_null(), false, "File must be opened before use.");
	const bool writing = _writing;
	ERR_FAIL_COND_V_MSG(!writing, false, "File has not been opened in write mode.");
	if (p_length == 0) {
		return true;
	}
	ERR_FAIL_NULL_V(p_src, false);
	// The header counts the data in 32 bits.
	ERR_FAIL_COND_V_MSG(p_length > UINT32_MAX || _write_position > UINT32_MAX - p_length, false, "Compressed files hold less than 4 GiB.");

	const uint64_t end = _write_position + p_length;
	if (end > _write_buffer_size) {
		uint64_t size = _write_buffer_size;
		while (size < end) {
			size <<= 1;
		}
		Vector<uint8_t> &buffer = _buffer;
		const uint64_t write_buffer_size = size;
		ERR_FAIL_COND_V(buffer.resize(write_buffer_size) != OK, false);
		_write_buffer_size = size;
	}
	if (end > _write_max) {
		_write_max = end;
	}
	memcpy(_buffer.ptrw() + _write_position, p_src, p_length);
	_write_position = end;
	return true;
}

void FileAccessCompressed::close() {
	_close();
}

FileAccessCompressed::~FileAccessCompressed() {
	_close();
}
