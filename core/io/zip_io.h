#pragma once

// The zip library (minizip) reads and writes archives through a record of
// I/O functions handed to it when an archive is opened. These functions
// route every byte of an archive through the engine's own FileAccess, so an
// archive may lie in a mounted pack, under "user://" or anywhere else a path
// can name.
//
// The record's opaque pointer is the address of a caller-owned file slot, a
// Ref<FileAccess> that outlives every call the library makes for that
// archive; one slot serves exactly one archive. The stream value the library
// passes back is the slot's address too. The functions keep no state of
// their own.
//
// The memory pair allocates zero-filled blocks from the engine allocator;
// the zlib streams of the engine's compression helpers use it. (The zip
// library's own callback record has no memory entries: it allocates its
// handles itself.)
//
// Threads: no locks. One archive and its slot are used by one thread at a
// time.

#include "core/io/file_access.h"

#include <minizip/ioapi.h>
#include <minizip/unzip.h>

void *zipio_open(voidpf p_opaque, const char *p_fname, int p_mode);
uLong zipio_read(voidpf p_opaque, voidpf p_stream, void *p_buf, uLong p_size);
uLong zipio_write(voidpf p_opaque, voidpf p_stream, const void *p_buf, uLong p_size);
long zipio_tell(voidpf p_opaque, voidpf p_stream);
long zipio_seek(voidpf p_opaque, voidpf p_stream, uLong p_offset, int p_origin);
int zipio_close(voidpf p_opaque, voidpf p_stream);
int zipio_testerror(voidpf p_opaque, voidpf p_stream);

voidpf zipio_mem_alloc(voidpf p_opaque, uInt p_items, uInt p_size);
void zipio_mem_free(voidpf p_opaque, voidpf p_address);

// The filled record, its opaque pointer set to the slot.
zlib_filefunc_def zipio_make_funcs(Ref<FileAccess> *p_file_slot);

// The current entry's information and its full name (names longer than
// 16384 bytes are read with a second call into a heap buffer). The zip
// library's status: 0 on success.
int zipio_get_current_file_info(unzFile p_archive, unz_file_info64 &r_info, String &r_path);
// Moves the archive to the first entry with the path; 0 when found, else
// the library's status (UNZ_END_OF_LIST_OF_FILE when no entry has it).
int zipio_locate_file(unzFile p_archive, const String &p_path, bool p_case_sensitive);
