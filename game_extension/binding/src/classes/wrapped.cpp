#include <velmor_cpp/classes/wrapped.h>

#include <velmor_cpp/core/interface_state.h>

namespace velmor {

Wrapped *get_object_instance_binding(VLExtensionObjectPtr p_engine_object) {
	if (p_engine_object == nullptr) {
		return nullptr;
	}
	// Without callbacks the engine only answers an existing binding; it
	// creates none.
	return static_cast<Wrapped *>(internal::object_get_instance_binding(p_engine_object, internal::token, nullptr));
}

} // namespace velmor
