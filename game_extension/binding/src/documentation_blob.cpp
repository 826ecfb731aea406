#include <velmor_cpp/documentation_blob.h>

#include <cstdio>

namespace velmor {

static DocumentationBlob documentation;

void register_documentation(const char *p_hash, int32_t p_uncompressed_size, int32_t p_compressed_size, const unsigned char *p_data) {
	if (documentation.is_present()) {
		std::fputs("ERROR: Attempting to register documentation data when we already have some - discarding.\n", stdout);
		std::fflush(stdout);
		return;
	}
	documentation.hash = p_hash;
	documentation.uncompressed_size = p_uncompressed_size;
	documentation.compressed_size = p_compressed_size;
	documentation.data = p_data;
}

const DocumentationBlob &get_documentation() {
	return documentation;
}

} // namespace velmor
