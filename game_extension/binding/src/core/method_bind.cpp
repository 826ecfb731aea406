#include <velmor_cpp/core/method_bind.h>

#include <velmor_cpp/core/interface_state.h>
#include <velmor_cpp/core/method_argument.h>

namespace velmor {

namespace internal {

VLExtensionObjectPtr engine_object_of(const Variant &p_value) {
	VLExtensionObjectPtr object = nullptr;
	value_from_variant[Variant::OBJECT](&object, p_value._native_ptr());
	return object;
}

} // namespace internal

MethodBind::~MethodBind() {
	if (_argument_types != nullptr) {
		memdelete_arr(_argument_types);
	}
}

void MethodBind::build_argument_types(int32_t p_count) {
	_argument_count = p_count;
	if (_argument_types != nullptr) {
		memdelete_arr(_argument_types);
		_argument_types = nullptr;
	}
	if (p_count == -1) {
		return;
	}
	int32_t *types = memnew_arr(int32_t, static_cast<size_t>(p_count) + 1);
	if (types == nullptr) {
		return;
	}
	for (int32_t k = 0; k <= p_count; k++) {
		types[k] = argument_type_of(k - 1);
	}
	_argument_types = types;
}

PropertyInfo MethodBind::named_argument_info(int32_t p_index) const {
	PropertyInfo info = argument_info_of(p_index);
	if (p_index >= 0) {
		info.name = static_cast<uint32_t>(p_index) < _argument_names.size() ? _argument_names[static_cast<uint32_t>(p_index)] : StringName();
	}
	return info;
}

uint32_t MethodBind::get_reported_flags() const {
	uint32_t flags = _hint_flags;
	if (_is_const) {
		flags |= METHOD_FLAG_CONST;
	}
	if (_is_vararg) {
		flags |= METHOD_FLAG_VARARG;
	}
	if (_is_static) {
		flags |= METHOD_FLAG_STATIC;
	}
	return flags;
}

void MethodBind::variant_call_entry(void *p_method_userdata, VLExtensionClassInstancePtr p_instance, const VLExtensionConstVariantPtr *p_arguments, VLExtensionInt p_argument_count, VLExtensionVariantPtr r_return, VLExtensionCallError *r_error) {
	const MethodBind *bind = static_cast<const MethodBind *>(p_method_userdata);
	Variant result = bind->call(p_instance, p_arguments, static_cast<int32_t>(p_argument_count), *r_error);
	// The engine's storage is treated as new: it is written, not assigned.
	internal::variant_new_copy(r_return, result._native_ptr());
}

void MethodBind::pointer_call_entry(void *p_method_userdata, VLExtensionClassInstancePtr p_instance, const VLExtensionConstTypePtr *p_arguments, VLExtensionTypePtr r_result) {
	static_cast<const MethodBind *>(p_method_userdata)->ptrcall(p_instance, p_arguments, r_result);
}

} // namespace velmor
