#pragma once

// Shared set-up of the pack fuzz targets: the input becomes a named memory
// file that the file layer opens by path, a registry is in use, and every
// file a mount registered is read to its end, so that the reader's answers
// to a damaged pack are exercised too.

#include "core/io/file_access_memory.h"
#include "core/io/pack_registry.h"
#include "fuzz_file_text.h"

#include <cstddef>
#include <cstdint>

// The registry and the memory file kind, once per process.
inline PackRegistry *fuzz_pack_setup() {
	static PackRegistry *registry = [] {
		fuzz_file_setup();
		FileAccess::make_default<FileAccessMemory>(FileAccess::ACCESS_FILESYSTEM);
		return memnew(PackRegistry);
	}();
	return registry;
}

inline void fuzz_store_input(const char *p_name, const uint8_t *p_data, size_t p_size) {
	Vector<uint8_t> content;
	content.resize(int64_t(p_size));
	if (p_size > 0) {
		memcpy(content.ptrw(), p_data, p_size);
	}
	FileAccessMemory::add_named_file(p_name, content);
}

// Reads every registered file whole, forwards and after a seek back.
inline void fuzz_read_registered(PackRegistry *p_registry) {
	uint8_t buffer[4096];
	for (const String &path : p_registry->get_file_paths()) {
		Ref<FileAccess> f = FileAccess::open("res://" + path, FileAccess::READ);
		if (f.is_null()) {
			continue;
		}
		int reads = 0;
		while (f->get_buffer(buffer, sizeof(buffer)) > 0 && reads++ < 64) {
		}
		f->seek(f->get_length() / 2);
		f->get_buffer(buffer, 16);
		f->seek(0);
		f->get_buffer(buffer, 16);
	}
}
