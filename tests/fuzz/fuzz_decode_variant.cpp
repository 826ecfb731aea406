// Values decoded from outside data, objects off: the input is one encoded
// value, as a peer, a socket or a file gives it. A successful decode never
// reports more bytes than it was given.

#include "core/io/marshalls.h"
#include "fuzz_serialization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	fuzz_serialization_setup();
	if (p_size > size_t(INT32_MAX)) {
		return 0;
	}
	Variant value;
	int used = -1;
	if (decode_variant(value, p_data, int(p_size), &used, false) == OK) {
		if (used < 4 || size_t(used) > p_size) {
			__builtin_trap();
		}
	}
	return 0;
}
