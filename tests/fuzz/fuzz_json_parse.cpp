// JSON text from outside data: the input is the text's UTF-8 bytes. What
// parses is written back, in both number styles and with an indent.

#include "fuzz_serialization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	fuzz_serialization_setup();
	Variant value;
	if (!fuzz_parse_json(p_data, p_size, value)) {
		return 0;
	}
	const String compact = JSON::stringify(value, String(), true, true);
	const String indented = JSON::stringify(value, "\t", false, false);
	(void)compact;
	(void)indented;
	return 0;
}
