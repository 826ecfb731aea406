#include "fuzz_decompress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	fuzz_decompress(Compression::MODE_DEFLATE, p_data, p_size);
	return 0;
}
