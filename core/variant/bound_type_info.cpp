#include "core/variant/bound_type_info.h"

String make_enum_class_name(const String &p_qualified) {
	const Vector<String> parts = p_qualified.split("::", false);
	const int64_t count = parts.size();
	if (count > 2) {
		// Only the enclosing class and the enumeration: the rest of the
		// scope is not part of what scripts name.
		return parts[count - 2] + "." + parts[count - 1];
	}
	return String(".").join(parts);
}

StringName make_constant_name(const char *p_text) {
	if (p_text == nullptr) {
		return StringName();
	}
	// A text without "::" gives itself for any piece.
	return StringName(String(p_text).get_slice("::", 1));
}

void VariantInternal::set_object(Variant *p_v, Object *p_object) {
	Variant::ObjectPayload payload;
	if (p_object != nullptr) {
		payload.id = uint64_t(p_object->get_instance_id());
		payload.obj = p_object;
	}
	p_v->_ref_object_payload(payload);
}
