// The native JSON form read from outside data, objects off: the input is
// JSON text whose value is converted back into engine values.

#include "core/io/json.h"
#include "fuzz_serialization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	fuzz_serialization_setup();
	if (p_size > size_t(INT32_MAX)) {
		return 0;
	}
	const String text = String::from_utf8(reinterpret_cast<const char *>(p_data), int(p_size));
	Ref<JSON> json;
	json.instantiate();
	if (json->parse(text) != OK) {
		return 0;
	}
	const Variant value = JSON::to_native(json->get_data(), false);
	// Objects are never built from it.
	if (value.get_type() == Variant::OBJECT && value.get_validated_object() != nullptr) {
		__builtin_trap();
	}
	return 0;
}
