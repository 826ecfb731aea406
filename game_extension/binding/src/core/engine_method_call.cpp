#include <velmor_cpp/core/engine_method_call.h>

namespace velmor {

namespace internal {

VLExtensionMethodBindPtr fetch_method_bind(const StringName &p_class, const char *p_method, uint32_t p_hash) {
	const StringName method(p_method, false);
	return classdb_get_method_bind(p_class._native_ptr(), method._native_ptr(), p_hash);
}

Array typed_array_result(const Array &p_received, int32_t p_type, const StringName &p_class_name) {
	Array result;
	result.set_typed(static_cast<uint32_t>(p_type), p_class_name, Variant());
	if (p_received.is_same_typed(result)) {
		result = p_received;
	} else {
		result.assign(p_received);
	}
	return result;
}

Variant call_engine_vararg_variant(VLExtensionMethodBindPtr p_bind, VLExtensionObjectPtr p_object, const Variant **p_args, int64_t p_arg_count) {
	Variant result;
	if (p_bind == nullptr) {
		return result;
	}
	VLExtensionCallError error = {};
	object_method_bind_call(p_bind, p_object, reinterpret_cast<const VLExtensionConstVariantPtr *>(p_args), p_arg_count, result._native_ptr(), &error);
	return result;
}

} // namespace internal

} // namespace velmor
