// Zip archives from outside: the input is a whole ".zip" file, mounted
// with the zip source over a memory file and then read entry by entry.

#include "core/io/file_access_zip.h"
#include "fuzz_packs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	PackRegistry *registry = fuzz_pack_setup();
	static bool source_added = [&] {
		registry->add_pack_source(ZipArchive::get_singleton());
		return true;
	}();
	(void)source_added;
	registry->clear();
	fuzz_store_input("fuzz.zip", p_data, p_size);
	if (registry->add_pack("fuzz.zip", true, 0) == OK) {
		fuzz_read_registered(registry);
	}
	return 0;
}
