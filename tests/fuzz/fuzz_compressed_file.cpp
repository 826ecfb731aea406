// Block-compressed files from outside: the input is everything after the
// magic ("VCPF" and the others are compared by the caller), read whole and
// at a few positions.

#include "core/io/file_access_compressed.h"
#include "core/io/file_access_memory.h"
#include "fuzz_file_text.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	fuzz_file_setup();
	std::vector<uint8_t> content(p_data, p_data + p_size);
	Ref<FileAccessMemory> base;
	base.instantiate();
	base->open_buffer(content.data(), content.size());

	Ref<FileAccessCompressed> f;
	f.instantiate();
	if (f->open_after_magic(base) != OK) {
		return 0;
	}
	uint8_t buffer[4096];
	const uint64_t length = f->get_length();
	int reads = 0;
	while (f->get_buffer(buffer, sizeof(buffer)) > 0 && reads++ < 1024) {
	}
	const uint64_t targets[] = { length / 2, 0, length, length > 0 ? length - 1 : 0 };
	for (uint64_t target : targets) {
		f->seek(target);
		f->get_buffer(buffer, 64);
	}
	return 0;
}
