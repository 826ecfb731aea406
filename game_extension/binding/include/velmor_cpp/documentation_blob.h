#pragma once

#include <cstdint>

namespace velmor {

// Compressed class documentation that the library may carry for the editor.
struct DocumentationBlob {
	const char *hash = nullptr;
	int32_t uncompressed_size = 0;
	int32_t compressed_size = 0;
	const unsigned char *data = nullptr;

	bool is_present() const {
		return hash != nullptr && data != nullptr && uncompressed_size > 0 && compressed_size > 0;
	}
};

// Stores the documentation unless a complete one is already there.
void register_documentation(const char *p_hash, int32_t p_uncompressed_size, int32_t p_compressed_size, const unsigned char *p_data);

const DocumentationBlob &get_documentation();

} // namespace velmor
