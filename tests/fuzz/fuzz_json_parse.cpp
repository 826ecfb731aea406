// JSON text from outside data: the input is the text's UTF-8 bytes. What
// parses is written back, in both number styles and with an indent.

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
	const String compact = JSON::stringify(json->get_data(), String(), true, true);
	const String indented = JSON::stringify(json->get_data(), "\t", false, false);
	(void)compact;
	(void)indented;
	return 0;
}
