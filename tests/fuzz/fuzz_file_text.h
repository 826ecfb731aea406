#pragma once

// Shared body of the text-reader fuzz targets: the input is the content of
// a memory file, read to its end by one of the line, token and CSV readers
// (the way configuration files, translations and other text formats are
// read from outside data).

#include "core/io/file_access_memory.h"
#include "core/os/thread.h"
#include "core/string/string_name.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

// The name table and the main thread, once per process.
inline void fuzz_file_setup() {
	static const bool ready = [] {
		StringName::setup();
		Thread::make_main_thread();
		std::atexit(StringName::cleanup);
		return true;
	}();
	(void)ready;
}

template <typename Reader>
void fuzz_file_text(const uint8_t *p_data, size_t p_size, Reader p_read) {
	fuzz_file_setup();

	std::vector<uint8_t> content(p_data, p_data + p_size);
	Ref<FileAccessMemory> f;
	f.instantiate();
	f->open_buffer(content.data(), content.size());
	// Every read takes at least one byte until the end: more reads than
	// bytes would be a reader that stopped moving.
	for (size_t reads = 0; !f->eof_reached(); reads++) {
		if (reads > p_size) {
			__builtin_trap();
		}
		p_read(f);
	}
}
