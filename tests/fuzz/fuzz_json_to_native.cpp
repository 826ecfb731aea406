// The native JSON form read from outside data, objects off: the input is
// JSON text whose value is converted back into engine values.

#include "fuzz_serialization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	fuzz_serialization_setup();
	Variant json;
	if (!fuzz_parse_json(p_data, p_size, json)) {
		return 0;
	}
	const Variant value = JSON::to_native(json, false);
	// Objects are never built from it.
	if (value.get_type() == Variant::OBJECT && value.get_validated_object() != nullptr) {
		__builtin_trap();
	}
	return 0;
}
