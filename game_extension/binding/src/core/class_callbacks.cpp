#include <velmor_cpp/core/class_callbacks.h>

namespace velmor {

namespace internal {

String object_text_form(Object *p_object) {
	return String("<") + p_object->get_class() + String("#") + String::num_int64(static_cast<int64_t>(p_object->get_instance_id())) + String(">");
}

void validate_property_record(VLExtensionPropertyInfo *p_property) {
	const PropertyInfo info(static_cast<int32_t>(p_property->type), *static_cast<const StringName *>(p_property->name), p_property->hint, *static_cast<const String *>(p_property->hint_string), p_property->usage, *static_cast<const StringName *>(p_property->class_name));
	info.write_to_record(p_property);
}

} // namespace internal

} // namespace velmor
