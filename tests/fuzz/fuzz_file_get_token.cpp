// A file read to its end as tokens.

#include "fuzz_file_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	fuzz_file_text(p_data, p_size, [](const Ref<FileAccessMemory> &p_file) {
		p_file->get_token();
	});
	return 0;
}
