// Whatever decodes from outside data (objects off) encodes again, and that
// encoding decodes to an equal value: one that takes exactly the encoded
// bytes and encodes to the same bytes again. (Bytes are compared rather
// than values, so that NaNs, which equal nothing, are checked too.)

#include "core/io/marshalls.h"
#include "fuzz_serialization.h"

#include <cstring>

static Vector<uint8_t> encode_or_trap(const Variant &p_value) {
	int len = 0;
	if (encode_variant(p_value, nullptr, len, false) != OK) {
		__builtin_trap();
	}
	Vector<uint8_t> bytes;
	bytes.resize(len);
	int written = 0;
	if (encode_variant(p_value, bytes.ptrw(), written, false) != OK || written != len || len % 4 != 0) {
		__builtin_trap();
	}
	return bytes;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	fuzz_serialization_setup();
	if (p_size > size_t(INT32_MAX)) {
		return 0;
	}
	Variant value;
	if (decode_variant(value, p_data, int(p_size), nullptr, false) != OK) {
		return 0;
	}

	const Vector<uint8_t> bytes = encode_or_trap(value);
	Variant again;
	int used = 0;
	if (decode_variant(again, bytes.ptr(), int(bytes.size()), &used, false) != OK || used != bytes.size()) {
		__builtin_trap();
	}
	// An object read by id becomes a new holder, whose own id is written.
	if (fuzz_has_no_objects(again)) {
		const Vector<uint8_t> bytes_again = encode_or_trap(again);
		if (bytes_again.size() != bytes.size() || memcmp(bytes_again.ptr(), bytes.ptr(), size_t(bytes.size())) != 0) {
			__builtin_trap();
		}
	}
	return 0;
}
