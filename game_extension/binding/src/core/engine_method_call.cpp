#include <velmor_cpp/core/engine_method_call.h>

namespace velmor {

namespace internal {

VLExtensionMethodBindPtr fetch_method_bind(const StringName &p_class, const char *p_method, uint32_t p_hash) {
	const StringName method(p_method, false);
	return classdb_get_method_bind(p_class._native_ptr(), method._native_ptr(), p_hash);
}

} // namespace internal

} // namespace velmor
