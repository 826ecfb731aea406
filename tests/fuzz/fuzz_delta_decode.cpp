// Delta decoding of outside data: the first two bytes give the length of
// the old data that follows them; the rest is the delta.

#include "core/io/delta_encoding.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size < 2) {
		return 0;
	}
	size_t old_size = size_t(p_data[0]) | (size_t(p_data[1]) << 8);
	if (old_size > p_size - 2) {
		old_size = p_size - 2;
	}
	const uint8_t *old_data = p_data + 2;
	Vector<uint8_t> out;
	decode_delta(Span<uint8_t>(old_data, old_size), Span<uint8_t>(old_data + old_size, p_size - 2 - old_size), out);
	out._validate();
	return 0;
}
