#include "core/io/zip_io.h"

#include "core/os/memory.h"

// Every function but open checks the opaque pointer, then the slot.
#define ZIPIO_SLOT(m_null_result, m_empty_result)       \
	Ref<FileAccess> *fa = static_cast<Ref<FileAccess> *>(p_opaque); \
	ERR_FAIL_NULL_V(fa, m_null_result);                 \
	ERR_FAIL_COND_V(fa->is_null(), m_empty_result)

void *zipio_open(voidpf p_opaque, const char *p_fname, int p_mode) {
	Ref<FileAccess> *fa = static_cast<Ref<FileAccess> *>(p_opaque);
	ERR_FAIL_NULL_V(fa, nullptr);

	const String path = String::from_utf8(p_fname);
	int flags = 0;
	if (p_mode & ZLIB_FILEFUNC_MODE_CREATE) {
		flags = FileAccess::WRITE_READ;
	} else {
		flags = p_mode & FileAccess::READ_WRITE;
	}
	*fa = FileAccess::open(path, flags);
	return fa->is_valid() ? p_opaque : nullptr;
}

uLong zipio_read(voidpf p_opaque, voidpf p_stream, void *p_buf, uLong p_size) {
	(void)p_stream;
	ZIPIO_SLOT(0, 0);
	const int64_t read = (*fa)->get_buffer(static_cast<uint8_t *>(p_buf), p_size);
	return read > 0 ? uLong(read) : 0;
}

// The full size whatever was written: failures surface through the error
// test.
uLong zipio_write(voidpf p_opaque, voidpf p_stream, const void *p_buf, uLong p_size) {
	(void)p_stream;
	ZIPIO_SLOT(0, 0);
	(*fa)->store_buffer(static_cast<const uint8_t *>(p_buf), p_size);
	return p_size;
}

long zipio_tell(voidpf p_opaque, voidpf p_stream) {
	(void)p_stream;
	ZIPIO_SLOT(0, 0);
	return long((*fa)->get_position());
}

long zipio_seek(voidpf p_opaque, voidpf p_stream, uLong p_offset, int p_origin) {
	(void)p_stream;
	ZIPIO_SLOT(0, 0);
	uint64_t target = uint64_t(p_offset);
	switch (p_origin) {
		case ZLIB_FILEFUNC_SEEK_CUR:
			target += (*fa)->get_position();
			break;
		case ZLIB_FILEFUNC_SEEK_END:
			target += (*fa)->get_length();
			break;
		default:
			break;
	}
	(*fa)->seek(target);
	return 0;
}

// Dropping the reference closes the file once nobody else holds it.
int zipio_close(voidpf p_opaque, voidpf p_stream) {
	(void)p_stream;
	ZIPIO_SLOT(0, 0);
	fa->unref();
	return 0;
}

int zipio_testerror(voidpf p_opaque, voidpf p_stream) {
	(void)p_stream;
	ZIPIO_SLOT(1, 0);
	return (*fa)->get_error() != OK ? 1 : 0;
}

#undef ZIPIO_SLOT

voidpf zipio_mem_alloc(voidpf p_opaque, uInt p_items, uInt p_size) {
	(void)p_opaque;
	return Memory::calloc_static(size_t(uint64_t(p_items) * uint64_t(p_size)));
}

void zipio_mem_free(voidpf p_opaque, voidpf p_address) {
	(void)p_opaque;
	Memory::free_static(p_address);
}

zlib_filefunc_def zipio_make_funcs(Ref<FileAccess> *p_file_slot) {
	zlib_filefunc_def io;
	io.zopen_file = zipio_open;
	io.zread_file = zipio_read;
	io.zwrite_file = zipio_write;
	io.ztell_file = zipio_tell;
	io.zseek_file = zipio_seek;
	io.zclose_file = zipio_close;
	io.zerror_file = zipio_testerror;
	io.opaque = p_file_slot;
	return io;
}

int zipio_get_current_file_info(unzFile p_archive, unz_file_info64 &r_info, String &r_path) {
	static constexpr uLong NAME_BUFFER_SIZE = 16384;
	char name[NAME_BUFFER_SIZE];
	r_info = unz_file_info64();
	int err = unzGetCurrentFileInfo64(p_archive, &r_info, name, NAME_BUFFER_SIZE, nullptr, 0, nullptr, 0);
	if (err == UNZ_OK && r_info.size_filename <= NAME_BUFFER_SIZE) {
		r_path = String::from_utf8(name, int(r_info.size_filename));
		return UNZ_OK;
	}

	// Too long for the stack buffer: once more into one of the exact size.
	const uLong length = r_info.size_filename;
	char *long_name = length > 0 ? static_cast<char *>(Memory::alloc_static(length)) : nullptr;
	ERR_FAIL_COND_V(length > 0 && long_name == nullptr, UNZ_INTERNALERROR);
	err = unzGetCurrentFileInfo64(p_archive, &r_info, long_name, length, nullptr, 0, nullptr, 0);
	if (err == UNZ_OK) {
		r_path = String::from_utf8(long_name, int(length));
	}
	if (long_name) {
		Memory::free_static(long_name);
	}
	return err;
}

int zipio_locate_file(unzFile p_archive, const String &p_path, bool p_case_sensitive) {
	int err = unzGoToFirstFile(p_archive);
	while (err == UNZ_OK) {
		unz_file_info64 info;
		String path;
		err = zipio_get_current_file_info(p_archive, info, path);
		if (err != UNZ_OK) {
			return err;
		}
		if (p_case_sensitive ? path == p_path : path.nocasecmp_to(p_path) == 0) {
			return UNZ_OK;
		}
		err = unzGoToNextFile(p_archive);
	}
	return err;
}
