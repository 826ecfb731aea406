#include "core/io/file_access_patched.h"

#include "core/io/delta_encoding.h"
#include "core/io/file_access_memory.h"
#include "core/io/pack_registry.h"
#include "core/os/os.h"
#include "core/string/print_string.h"

// The reports name the fields without their underscore, as the messages of
// this file kind have always read.

namespace {

uint64_t ticks_usec() {
	return OS::get_singleton() ? OS::get_singleton()->get_ticks_usec() : 0;
}

} // namespace

Error FileAccessPatched::open_over_base(Ref<FileAccess> p_base) {
	close();
	if (p_base.is_null() || !p_base->is_open()) {
		_apply_error = ERR_FILE_CANT_OPEN;
		return _apply_error;
	}
	_old_file = p_base;
	return OK;
}

Error FileAccessPatched::_apply_patch() {
	ERR_FAIL_COND_V(!is_open(), FAILED);

	const String path = _old_file->get_path();
	const PackRegistry *registry = PackRegistry::get_singleton();
	const Vector<PackEntry> patches = registry ? registry->get_delta_patches(path) : Vector<PackEntry>();

	Vector<uint8_t> content = _old_file->get_buffer(int64_t(_old_file->get_length()));

	const int count = int(patches.size());
	for (int i = 0; i < count; i++) {
		const PackEntry &delta_patch = patches[i];
		ERR_FAIL_COND_V(delta_patch.bundle, FAILED);

		const uint64_t start = ticks_usec();
		const uint64_t io_start = ticks_usec();

		Error err = OK;
		Ref<FileAccess> patch_file = FileAccess::open(delta_patch.pack, FileAccess::READ, &err);
		ERR_FAIL_COND_V(err != OK, err);
		patch_file->seek(delta_patch.offset);
		ERR_FAIL_COND_V(patch_file->get_error() != OK, patch_file->get_error());
		// The array form sizes its buffer by what the file holds, so a size
		// from a damaged directory cannot reserve more than that.
		const Vector<uint8_t> patch_data = patch_file->get_buffer(int64_t(delta_patch.size > uint64_t(INT64_MAX) ? uint64_t(INT64_MAX) : delta_patch.size));
		ERR_FAIL_COND_V(patch_data.is_empty(), ERR_FILE_CANT_READ);

		const uint64_t io_end = ticks_usec();
		const uint64_t decode_start = ticks_usec();
		Vector<uint8_t> patched;
		err = decode_delta(Span<uint8_t>(content.ptr(), uint64_t(content.size())), Span<uint8_t>(patch_data.ptr(), uint64_t(patch_data.size())), patched);
		ERR_FAIL_COND_V_MSG(err != OK, err, vformat("Failed to apply delta patch (%d of %d) to \"%s\".", i + 1, count, path));

		const uint64_t decode_end = ticks_usec();
		content = patched;
		const uint64_t end = ticks_usec();
		if (is_print_verbose_enabled()) {
			print_line(vformat(String::from_utf8("Applied delta patch to \"%s\" from \"%s\" in %d \xCE\xBCs (%d \xCE\xBCs I/O, %d \xCE\xBCs decoding)."), path, delta_patch.pack.get_file(), end - start, io_end - io_start, decode_end - decode_start));
		}
	}

	_patched_bytes = content;
	Ref<FileAccessMemory> memory;
	memory.instantiate();
	const Error err = memory->open_buffer(_patched_bytes.ptrw(), uint64_t(_patched_bytes.size()));
	_patched_memory_file = memory;
	return err;
}

bool FileAccessPatched::ensure_patched() {
	if (_apply_error != OK) {
		return false;
	}
	if (_patched_memory_file.is_valid()) {
		return true;
	}
	_apply_error = _apply_patch();
	return _apply_error == OK;
}

// Only open_over_base sets the object up.
Error FileAccessPatched::open_internal(const String &p_path, int p_mode_flags) {
	(void)p_path;
	(void)p_mode_flags;
	return ERR_UNAVAILABLE;
}

bool FileAccessPatched::is_open() const {
	return _old_file.is_valid() && _old_file->is_open();
}

// The content operations patch on first use; the queries are const for
// their callers but may be the first use.
#define PATCHED_OR(m_fallback)                                           \
	if (!const_cast<FileAccessPatched *>(this)->ensure_patched()) {     \
		return m_fallback;                                               \
	}                                                                    \
	((void)0)

void FileAccessPatched::seek(uint64_t p_position) {
	PATCHED_OR();
	_patched_memory_file->seek(p_position);
}

void FileAccessPatched::seek_end(int64_t p_position) {
	PATCHED_OR();
	_patched_memory_file->seek_end(p_position);
}

uint64_t FileAccessPatched::get_position() const {
	PATCHED_OR(0);
	return _patched_memory_file->get_position();
}

uint64_t FileAccessPatched::get_length() const {
	PATCHED_OR(0);
	return _patched_memory_file->get_length();
}

bool FileAccessPatched::eof_reached() const {
	PATCHED_OR(true);
	return _patched_memory_file->eof_reached();
}

int64_t FileAccessPatched::get_buffer(uint8_t *p_dst, uint64_t p_length) {
	PATCHED_OR(0);
	return _patched_memory_file->get_buffer(p_dst, p_length);
}

void FileAccessPatched::flush() {
	PATCHED_OR();
	_patched_memory_file->flush();
}

bool FileAccessPatched::store_buffer(const uint8_t *p_src, uint64_t p_length) {
	PATCHED_OR(false);
	return _patched_memory_file->store_buffer(p_src, p_length);
}

#undef PATCHED_OR

Error FileAccessPatched::get_error() const {
	if (_apply_error != OK) {
		return _apply_error;
	}
	return _patched_memory_file.is_valid() ? _patched_memory_file->get_error() : OK;
}

void FileAccessPatched::close() {
	_old_file.unref();
	_patched_memory_file.unref();
	_patched_bytes.clear();
	_apply_error = OK;
}

bool FileAccessPatched::file_exists(const String &p_name) {
	const Ref<FileAccess> &old_file = _old_file;
	ERR_FAIL_COND_V(old_file.is_null(), false);
	return _old_file->file_exists(p_name);
}

FileAccessPatched::~FileAccessPatched() {
	close();
}
