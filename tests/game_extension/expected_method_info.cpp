#include "expected_method_info.h"

#include "core/math/color.h"
#include "core/math/vector2.h"
#include "core/variant/array.h"

#include <cstring>

namespace velmor_test {

using class_method_signatures::EXPECTED_CLASS_METHOD_COUNT;
using class_method_signatures::EXPECTED_CLASS_METHODS;
using class_method_signatures::ExpectedClassMethod;
using class_method_signatures::ExpectedDefault;
using class_method_signatures::ExpectedValue;

namespace {

PropertyInfo value_info(const ExpectedValue &p_value) {
	PropertyInfo info;
	info.type = Variant::Type(p_value.type);
	info.name = String::from_utf8(p_value.name);
	info.class_name = StringName(String::from_utf8(p_value.class_name));
	return info;
}

} // namespace

Variant expected_default_value(const ExpectedDefault &p_default) {
	switch (p_default.type) {
		case Variant::NIL:
			return Variant();
		case Variant::BOOL:
			return Variant(p_default.values[0] != 0.0);
		case Variant::INT:
			return Variant(int64_t(p_default.values[0]));
		case Variant::FLOAT:
			return Variant(p_default.values[0]);
		case Variant::STRING:
			return Variant(String());
		case Variant::STRING_NAME:
			return Variant(StringName());
		case Variant::VECTOR2:
			return Variant(Vector2(real_t(p_default.values[0]), real_t(p_default.values[1])));
		case Variant::COLOR:
			return Variant(Color(float(p_default.values[0]), float(p_default.values[1]), float(p_default.values[2]), float(p_default.values[3])));
		case Variant::ARRAY:
			return Variant(Array());
		case Variant::PACKED_VECTOR2_ARRAY:
			return Variant(PackedVector2Array());
		default:
			return Variant();
	}
}

MethodInfo expected_method_info(const ExpectedClassMethod &p_method) {
	MethodInfo info(String::from_utf8(p_method.name));
	info.flags = p_method.flags;
	if (p_method.has_return_value) {
		info.return_value = value_info(p_method.return_value);
		if (p_method.return_value.type == Variant::NIL) {
			// Any value.
			info.return_value.usage |= PROPERTY_USAGE_NIL_IS_VARIANT;
		}
	}
	for (int i = 0; i < p_method.argument_count; i++) {
		info.arguments.push_back(value_info(p_method.arguments[i]));
	}
	for (int i = 0; i < p_method.default_count; i++) {
		info.default_arguments.push_back(expected_default_value(p_method.defaults[i]));
	}
	return info;
}

const ExpectedClassMethod *expected_class_method(const char *p_class, const char *p_method) {
	for (int i = 0; i < EXPECTED_CLASS_METHOD_COUNT; i++) {
		if (std::strcmp(EXPECTED_CLASS_METHODS[i].class_name, p_class) == 0 && std::strcmp(EXPECTED_CLASS_METHODS[i].name, p_method) == 0) {
			return &EXPECTED_CLASS_METHODS[i];
		}
	}
	return nullptr;
}

} // namespace velmor_test
