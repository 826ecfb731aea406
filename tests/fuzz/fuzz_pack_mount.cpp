// Pack files from outside: the input is a whole ".pck" file, mounted with
// the pack file source over a memory file and then read file by file.
// Encrypted directories and files decode with the build's pack key.

#include "core/io/file_access_pack.h"
#include "fuzz_packs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	PackRegistry *registry = fuzz_pack_setup();
	registry->clear();
	fuzz_store_input("fuzz.pck", p_data, p_size);
	PackedSourcePCK source;
	if (source.try_open_pack("fuzz.pck", true, 0)) {
		fuzz_read_registered(registry);
	}
	return 0;
}
