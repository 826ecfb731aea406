// Base64 text from outside data: the input is the text's bytes, one
// character each. Decoding never gives more than three bytes for every four
// characters.

#include "core/core_bind.h"
#include "fuzz_serialization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	fuzz_serialization_setup();
	if (p_size > size_t(INT32_MAX)) {
		return 0;
	}
	static CoreBind::Marshalls *marshalls = memnew(CoreBind::Marshalls);
	const String text(reinterpret_cast<const char *>(p_data), int64_t(p_size));
	const Vector<uint8_t> raw = marshalls->base64_to_raw(text);
	if (size_t(raw.size()) > p_size / 4 * 3) {
		__builtin_trap();
	}
	return 0;
}
