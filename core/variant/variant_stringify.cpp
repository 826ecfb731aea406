#include "core/variant/variant.h"

// The human-readable text form of values: what converting a value to String,
// printing it and formatting it into a message show.

namespace {

template <typename T>
const T &payload(const void *p_mem) {
	return *reinterpret_cast<const T *>(p_mem);
}

// The text a value takes inside a list: strings, names and paths quoted and
// escaped so they can be told apart from other values.
String stringify_element(const Variant &p_value, int p_recursion_count) {
	const String text = p_value.stringify(p_recursion_count);
	switch (p_value.get_type()) {
		case Variant::STRING:
			return "\"" + text.c_escape() + "\"";
		case Variant::STRING_NAME:
			return "&\"" + text.c_escape() + "\"";
		case Variant::NODE_PATH:
			return "^\"" + text.c_escape() + "\"";
		default:
			return text;
	}
}

// "[" elements joined by ", " "]"; each element is first made into a value
// of its own type (bytes and 32-bit integers become ints, 32-bit floats are
// widened).
template <typename TValue, typename TElem>
String stringify_list(const Vector<TElem> &p_list, int p_recursion_count) {
	String text = "[";
	const int64_t size = p_list.size();
	for (int64_t i = 0; i < size; i++) {
		if (i > 0) {
			text += ", ";
		}
		text += stringify_element(Variant(TValue(p_list[i])), p_recursion_count);
	}
	text += "]";
	return text;
}

String stringify_array(const Array &p_array, int p_recursion_count) {
	String text = "[";
	const int size = p_array.size();
	for (int i = 0; i < size; i++) {
		if (i > 0) {
			text += ", ";
		}
		text += stringify_element(p_array[i], p_recursion_count);
	}
	text += "]";
	return text;
}

} // namespace

String Variant::stringify(int p_recursion_count) const {
	switch (type) {
		case NIL:
			return "<null>";
		case BOOL:
			return _data._bool ? "true" : "false";
		case INT:
			return String::num_int64(_data._int);
		case FLOAT:
			return String::num_real(_data._float, true);
		case STRING:
			return payload<String>(_data._mem);
		case VECTOR2:
			return payload<Vector2>(_data._mem);
		case VECTOR2I:
			return payload<Vector2i>(_data._mem);
		case RECT2:
			return payload<Rect2>(_data._mem);
		case RECT2I:
			return payload<Rect2i>(_data._mem);
		case VECTOR3:
			return payload<Vector3>(_data._mem);
		case VECTOR3I:
			return payload<Vector3i>(_data._mem);
		case TRANSFORM2D:
			return *_data._transform2d;
		case VECTOR4:
			return payload<Vector4>(_data._mem);
		case VECTOR4I:
			return payload<Vector4i>(_data._mem);
		case PLANE:
			return payload<Plane>(_data._mem);
		case QUATERNION:
			return payload<Quaternion>(_data._mem);
		case AABB:
			return *_data._aabb;
		case BASIS:
			return *_data._basis;
		case TRANSFORM3D:
			return *_data._transform3d;
		case PROJECTION:
			return *_data._projection;
		case COLOR:
			return payload<Color>(_data._mem);
		case STRING_NAME:
			return payload<StringName>(_data._mem);
		case NODE_PATH:
			return payload<NodePath>(_data._mem);
		case RID:
			return "RID(" + String::num_int64(int64_t(payload<::RID>(_data._mem).get_id())) + ")";
		case OBJECT:
			return _stringify_object();
		case CALLABLE:
			return *VariantInternal::get_callable(this);
		case SIGNAL:
			return *VariantInternal::get_signal(this);
		case DICTIONARY: {
			// Arrays and dictionaries share one count, so nesting either
			// inside the other stops at the same depth.
			const int recursion_count = p_recursion_count;
			ERR_FAIL_COND_V_MSG(recursion_count > 100, "{ ... }", "Maximum dictionary recursion reached!");
			const Dictionary &dict = *VariantInternal::get_dictionary(this);
			// The dictionary's own entry order; the text form never sorts.
			String text = "{ ";
			bool first = true;
			for (const Dictionary::ConstIterator &entry : dict) {
				if (!first) {
					text += ", ";
				}
				first = false;
				text += stringify_element(entry.key(), recursion_count + 1);
				text += ": ";
				text += stringify_element(entry.value(), recursion_count + 1);
			}
			text += " }";
			return text;
		}
		case ARRAY: {
			const int recursion_count = p_recursion_count;
			ERR_FAIL_COND_V_MSG(recursion_count > 100, "[...]", "Maximum array recursion reached!");
			// A shared copy keeps the record alive while it is printed.
			const Array array = *VariantInternal::get_array(this);
			return stringify_array(array, recursion_count + 1);
		}
		case PACKED_BYTE_ARRAY:
			return stringify_list<int64_t>(_packed<uint8_t>(), p_recursion_count);
		case PACKED_INT32_ARRAY:
			return stringify_list<int64_t>(_packed<int32_t>(), p_recursion_count);
		case PACKED_INT64_ARRAY:
			return stringify_list<int64_t>(_packed<int64_t>(), p_recursion_count);
		case PACKED_FLOAT32_ARRAY:
			return stringify_list<double>(_packed<float>(), p_recursion_count);
		case PACKED_FLOAT64_ARRAY:
			return stringify_list<double>(_packed<double>(), p_recursion_count);
		case PACKED_STRING_ARRAY:
			return stringify_list<String>(_packed<String>(), p_recursion_count);
		case PACKED_VECTOR2_ARRAY:
			return stringify_list<Vector2>(_packed<Vector2>(), p_recursion_count);
		case PACKED_VECTOR3_ARRAY:
			return stringify_list<Vector3>(_packed<Vector3>(), p_recursion_count);
		case PACKED_COLOR_ARRAY:
			return stringify_list<Color>(_packed<Color>(), p_recursion_count);
		case PACKED_VECTOR4_ARRAY:
			return stringify_list<Vector4>(_packed<Vector4>(), p_recursion_count);
		default:
			// Types without a text form of their own (and codes beyond the
			// last type, whose name is empty).
			return "<" + get_type_name(type) + ">";
	}
}

String stringify_variants(const Span<Variant> &p_values) {
	String text;
	for (uint64_t i = 0; i < p_values.size(); i++) {
		if (i > 0) {
			text += " ";
		}
		text += p_values[i].stringify(0);
	}
	return text;
}
