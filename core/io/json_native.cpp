// The native JSON form of values: JSON::from_native and JSON::to_native.

#include "core/io/json.h"

#include "core/io/marshalls.h"
#include "core/io/resource_loader.h"
#include "core/object/class_db.h"
#include "core/object/script_language.h"
#include "core/variant/container_type_validate.h"

#include <cmath>
#include <limits>

// The components of a colour in r, g, b, a order.
static float &_color_component(Color &p_color, int p_index) {
	switch (p_index) {
		case 0:
			return p_color.r;
		case 1:
			return p_color.g;
		case 2:
			return p_color.b;
		default:
			return p_color.a;
	}
}

static float _color_component(const Color &p_color, int p_index) {
	return _color_component(const_cast<Color &>(p_color), p_index);
}

// The recursive steps of the conversions, each in a function of its own:
// the recursion passes only through small frames (the values that hold no
// other values are converted in functions outside it), so that the deepest
// nesting allowed fits the stack of any thread.
struct JSONNativeForm {
	[[gnu::noinline]] static Variant object_from_native(const Variant &p_variant, bool p_full_objects, int p_depth);
	[[gnu::noinline]] static Variant dictionary_from_native(const Variant &p_variant, bool p_full_objects, int p_depth);
	[[gnu::noinline]] static Variant array_from_native(const Variant &p_variant, bool p_full_objects, int p_depth);

	// A dictionary with a "type" key.
	[[gnu::noinline]] static Variant dictionary_to_native(const Dictionary &dict, bool p_allow_objects, int p_depth);
	[[gnu::noinline]] static Variant typed_dictionary_to_native(const Dictionary &dict, bool p_allow_objects, int p_depth);
	[[gnu::noinline]] static Variant typed_array_to_native(const Dictionary &dict, bool p_allow_objects, int p_depth);
	// Only called where objects are allowed.
	[[gnu::noinline]] static Variant object_to_native(const Dictionary &dict, int p_depth);
};

// ---- Writing ----

static Variant _typed_dict(Variant::Type p_type) {
	Dictionary ret;
	ret["type"] = Variant::get_type_name(p_type);
	return ret;
}

// {"type": ..., "args": [...]} of a value made of p_count reals.
static Variant _reals_dict(Variant::Type p_type, const real_t *p_reals, int p_count) {
	Dictionary ret;
	ret["type"] = Variant::get_type_name(p_type);
	Array args;
	args.resize(p_count);
	for (int i = 0; i < p_count; i++) {
		args[i] = double(p_reals[i]);
	}
	ret["args"] = args;
	return ret;
}

static Variant _ints_dict(Variant::Type p_type, const int32_t *p_ints, int p_count) {
	Dictionary ret;
	ret["type"] = Variant::get_type_name(p_type);
	Array args;
	args.resize(p_count);
	for (int i = 0; i < p_count; i++) {
		args[i] = int64_t(p_ints[i]);
	}
	ret["args"] = args;
	return ret;
}

// {"type": ..., "args": [...]} of a packed array, p_width numbers per
// element, each made by p_number.
template <typename T, typename F>
static Variant _packed_dict(Variant::Type p_type, const Vector<T> &p_array, int p_width, F p_number) {
	Dictionary ret;
	ret["type"] = Variant::get_type_name(p_type);
	Array args;
	args.resize(int(p_array.size() * p_width));
	int k = 0;
	for (int64_t i = 0; i < p_array.size(); i++) {
		for (int j = 0; j < p_width; j++) {
			args[k++] = p_number(p_array[i], j);
		}
	}
	ret["args"] = args;
	return ret;
}

bool JSON::_encode_container_type(Dictionary &r_dict, const String &p_key, const ContainerType &p_type, bool p_full_objects) {
	if (p_type.builtin_type == Variant::NIL) {
		return true;
	}
	if (p_type.script.is_valid()) {
		ERR_FAIL_COND_V(!p_full_objects, false);
		const String path = p_type.script->get_path();
		ERR_FAIL_COND_V_MSG(path.is_empty() || !path.begins_with("res://"), false, "Failed to encode a path to a custom script for a container type.");
		r_dict[p_key] = path;
	} else if (p_type.class_name != StringName()) {
		ERR_FAIL_COND_V(!p_full_objects, false);
		r_dict[p_key] = String(p_type.class_name);
	} else {
		r_dict[p_key] = Variant::get_type_name(p_type.builtin_type);
	}
	return true;
}

Variant JSON::from_native(const Variant &p_variant, bool p_full_objects) {
	return _from_native(p_variant, p_full_objects, 0);
}

// Every value that holds no other values.
[[gnu::noinline]] static Variant _value_from_native(const Variant &p_variant) {
	switch (p_variant.get_type()) {
		case Variant::NIL:
		case Variant::BOOL: {
			return p_variant;
		}
		case Variant::INT: {
			return "i:" + String(p_variant);
		}
		case Variant::FLOAT: {
			return "f:" + String(p_variant);
		}
		case Variant::STRING: {
			return "s:" + String(p_variant);
		}
		case Variant::STRING_NAME: {
			return "sn:" + String(p_variant);
		}
		case Variant::NODE_PATH: {
			return "np:" + String(p_variant);
		}

		// ---- Math types: raw numbers in storage order ----

		case Variant::VECTOR2: {
			const Vector2 v = p_variant;
			return _reals_dict(Variant::VECTOR2, v.coord, 2);
		}
		case Variant::VECTOR2I: {
			const Vector2i v = p_variant;
			return _ints_dict(Variant::VECTOR2I, v.coord, 2);
		}
		case Variant::RECT2: {
			const Rect2 r = p_variant;
			const real_t reals[4] = { r.position.x, r.position.y, r.size.x, r.size.y };
			return _reals_dict(Variant::RECT2, reals, 4);
		}
		case Variant::RECT2I: {
			const Rect2i r = p_variant;
			const int32_t ints[4] = { r.position.x, r.position.y, r.size.x, r.size.y };
			return _ints_dict(Variant::RECT2I, ints, 4);
		}
		case Variant::VECTOR3: {
			const Vector3 v = p_variant;
			return _reals_dict(Variant::VECTOR3, v.coord, 3);
		}
		case Variant::VECTOR3I: {
			const Vector3i v = p_variant;
			return _ints_dict(Variant::VECTOR3I, v.coord, 3);
		}
		case Variant::TRANSFORM2D: {
			const Transform2D t = p_variant;
			const real_t reals[6] = { t.columns[0].x, t.columns[0].y, t.columns[1].x, t.columns[1].y, t.columns[2].x, t.columns[2].y };
			return _reals_dict(Variant::TRANSFORM2D, reals, 6);
		}
		case Variant::VECTOR4: {
			const Vector4 v = p_variant;
			return _reals_dict(Variant::VECTOR4, v.coord, 4);
		}
		case Variant::VECTOR4I: {
			const Vector4i v = p_variant;
			return _ints_dict(Variant::VECTOR4I, v.coord, 4);
		}
		case Variant::PLANE: {
			const Plane p = p_variant;
			const real_t reals[4] = { p.normal.x, p.normal.y, p.normal.z, p.d };
			return _reals_dict(Variant::PLANE, reals, 4);
		}
		case Variant::QUATERNION: {
			const Quaternion q = p_variant;
			return _reals_dict(Variant::QUATERNION, q.components, 4);
		}
		case Variant::AABB: {
			const ::AABB aabb = p_variant;
			const real_t reals[6] = { aabb.position.x, aabb.position.y, aabb.position.z, aabb.size.x, aabb.size.y, aabb.size.z };
			return _reals_dict(Variant::AABB, reals, 6);
		}
		case Variant::BASIS: {
			// Column by column, unlike the row order of the binary encoding.
			const Basis b = p_variant;
			real_t reals[9];
			for (int i = 0; i < 3; i++) {
				for (int j = 0; j < 3; j++) {
					reals[i * 3 + j] = b.rows[j][i];
				}
			}
			return _reals_dict(Variant::BASIS, reals, 9);
		}
		case Variant::TRANSFORM3D: {
			const Transform3D t = p_variant;
			real_t reals[12];
			for (int i = 0; i < 3; i++) {
				for (int j = 0; j < 3; j++) {
					reals[i * 3 + j] = t.basis.rows[j][i];
				}
			}
			reals[9] = t.origin.x;
			reals[10] = t.origin.y;
			reals[11] = t.origin.z;
			return _reals_dict(Variant::TRANSFORM3D, reals, 12);
		}
		case Variant::PROJECTION: {
			const Projection p = p_variant;
			real_t reals[16];
			for (int i = 0; i < 4; i++) {
				for (int j = 0; j < 4; j++) {
					reals[i * 4 + j] = p.columns[i][j];
				}
			}
			return _reals_dict(Variant::PROJECTION, reals, 16);
		}
		case Variant::COLOR: {
			const Color c = p_variant;
			const real_t reals[4] = { c.r, c.g, c.b, c.a };
			return _reals_dict(Variant::COLOR, reals, 4);
		}

		// ---- Kept by type only ----

		case Variant::RID:
		case Variant::CALLABLE:
		case Variant::SIGNAL: {
			return _typed_dict(p_variant.get_type());
		}

		// ---- Packed arrays: plain numbers and strings ----

		case Variant::PACKED_BYTE_ARRAY: {
			return _packed_dict(Variant::PACKED_BYTE_ARRAY, p_variant.operator PackedByteArray(), 1, [](uint8_t p_v, int) { return Variant(int64_t(p_v)); });
		}
		case Variant::PACKED_INT32_ARRAY: {
			return _packed_dict(Variant::PACKED_INT32_ARRAY, p_variant.operator PackedInt32Array(), 1, [](int32_t p_v, int) { return Variant(int64_t(p_v)); });
		}
		case Variant::PACKED_INT64_ARRAY: {
			return _packed_dict(Variant::PACKED_INT64_ARRAY, p_variant.operator PackedInt64Array(), 1, [](int64_t p_v, int) { return Variant(p_v); });
		}
		case Variant::PACKED_FLOAT32_ARRAY: {
			return _packed_dict(Variant::PACKED_FLOAT32_ARRAY, p_variant.operator PackedFloat32Array(), 1, [](float p_v, int) { return Variant(double(p_v)); });
		}
		case Variant::PACKED_FLOAT64_ARRAY: {
			return _packed_dict(Variant::PACKED_FLOAT64_ARRAY, p_variant.operator PackedFloat64Array(), 1, [](double p_v, int) { return Variant(p_v); });
		}
		case Variant::PACKED_STRING_ARRAY: {
			return _packed_dict(Variant::PACKED_STRING_ARRAY, p_variant.operator PackedStringArray(), 1, [](const String &p_v, int) { return Variant(p_v); });
		}
		case Variant::PACKED_VECTOR2_ARRAY: {
			return _packed_dict(Variant::PACKED_VECTOR2_ARRAY, p_variant.operator PackedVector2Array(), 2, [](const Vector2 &p_v, int p_i) { return Variant(double(p_v[p_i])); });
		}
		case Variant::PACKED_VECTOR3_ARRAY: {
			return _packed_dict(Variant::PACKED_VECTOR3_ARRAY, p_variant.operator PackedVector3Array(), 3, [](const Vector3 &p_v, int p_i) { return Variant(double(p_v[p_i])); });
		}
		case Variant::PACKED_COLOR_ARRAY: {
			return _packed_dict(Variant::PACKED_COLOR_ARRAY, p_variant.operator PackedColorArray(), 4, [](const Color &p_v, int p_i) { return Variant(double(_color_component(p_v, p_i))); });
		}
		case Variant::PACKED_VECTOR4_ARRAY: {
			return _packed_dict(Variant::PACKED_VECTOR4_ARRAY, p_variant.operator PackedVector4Array(), 4, [](const Vector4 &p_v, int p_i) { return Variant(double(p_v[p_i])); });
		}

		default: {
		} break;
	}
	ERR_FAIL_V_MSG(Variant(), vformat("Unhandled Variant type \"%s\".", Variant::get_type_name(p_variant.get_type())));
}

Variant JSONNativeForm::object_from_native(const Variant &p_variant, bool p_full_objects, int p_depth) {
	ERR_FAIL_COND_V(!p_full_objects, Variant());
	ERR_FAIL_COND_V_MSG(p_depth > Variant::MAX_RECURSION_DEPTH, Variant(), "Variant is too deep. Bailing.");

	Object *obj = p_variant.get_validated_object();
	if (obj == nullptr) {
		return Variant();
	}
	ERR_FAIL_COND_V(!ClassDB::can_instantiate(obj->get_class()), Variant());

	List<PropertyInfo> prop_list;
	obj->get_property_list(&prop_list);

	Array props;
	for (const PropertyInfo &pi : prop_list) {
		if (!(pi.usage & PROPERTY_USAGE_STORAGE)) {
			continue;
		}
		Variant value;
		if (pi.name == "script") {
			// A script travels as its resource path only.
			const Ref<Script> script = obj->get_script();
			if (script.is_valid()) {
				const String path = script->get_path();
				ERR_FAIL_COND_V_MSG(path.is_empty() || !path.begins_with("res://"), Variant(), "Failed to encode a path to a custom script.");
				value = path;
			}
		} else {
			value = obj->get(pi.name);
		}
		props.push_back(pi.name);
		props.push_back(JSON::_from_native(value, true, p_depth + 1));
	}

	Dictionary ret;
	ret["type"] = obj->get_class();
	ret["props"] = props;
	return ret;
}

Variant JSONNativeForm::dictionary_from_native(const Variant &p_variant, bool p_full_objects, int p_depth) {
	const Dictionary dict = p_variant;

	Dictionary ret;
	ret["type"] = Variant::get_type_name(Variant::DICTIONARY);
	if (!JSON::_encode_container_type(ret, "key_type", dict.get_key_type(), p_full_objects)) {
		return Variant();
	}
	if (!JSON::_encode_container_type(ret, "value_type", dict.get_value_type(), p_full_objects)) {
		return Variant();
	}
	Array args;
	ret["args"] = args;

	ERR_FAIL_COND_V_MSG(p_depth > Variant::MAX_RECURSION_DEPTH, ret, "Variant is too deep. Bailing.");

	for (const Dictionary::ConstIterator &kv : dict) {
		args.push_back(JSON::_from_native(kv.key(), p_full_objects, p_depth + 1));
		args.push_back(JSON::_from_native(kv.value(), p_full_objects, p_depth + 1));
	}
	return ret;
}

Variant JSONNativeForm::array_from_native(const Variant &p_variant, bool p_full_objects, int p_depth) {
	const Array array = p_variant;

	Variant ret;
	Array args;
	if (array.is_typed()) {
		Dictionary d;
		d["type"] = Variant::get_type_name(Variant::ARRAY);
		if (!JSON::_encode_container_type(d, "elem_type", array.get_element_type(), p_full_objects)) {
			return Variant();
		}
		d["args"] = args;
		ret = d;
	} else {
		ret = args;
	}

	ERR_FAIL_COND_V_MSG(p_depth > Variant::MAX_RECURSION_DEPTH, ret, "Variant is too deep. Bailing.");

	for (const Variant &element : array) {
		args.push_back(JSON::_from_native(element, p_full_objects, p_depth + 1));
	}
	return ret;
}

Variant JSON::_from_native(const Variant &p_variant, bool p_full_objects, int p_depth) {
	switch (p_variant.get_type()) {
		case Variant::OBJECT:
			return JSONNativeForm::object_from_native(p_variant, p_full_objects, p_depth);
		case Variant::DICTIONARY:
			return JSONNativeForm::dictionary_from_native(p_variant, p_full_objects, p_depth);
		case Variant::ARRAY:
			return JSONNativeForm::array_from_native(p_variant, p_full_objects, p_depth);
		default:
			return _value_from_native(p_variant);
	}
}

// ---- Reading ----

bool JSON::_decode_container_type(const Dictionary &p_dict, const String &p_key, ContainerType &r_type, bool p_allow_objects) {
	if (!p_dict.has(p_key)) {
		return true;
	}

	const String type_name = p_dict[p_key];
	const Variant::Type builtin = Variant::get_type_by_name(type_name);

	if (builtin < Variant::VARIANT_MAX && builtin != Variant::OBJECT) {
		// "Nil" leaves the side untyped.
		r_type.builtin_type = builtin;
		return true;
	}
	if (ClassDB::class_exists(type_name)) {
		ERR_FAIL_COND_V(!p_allow_objects, false);
		r_type.builtin_type = Variant::OBJECT;
		r_type.class_name = type_name;
		return true;
	}
	if (type_name.begins_with("res://")) {
		ERR_FAIL_COND_V(!p_allow_objects, false);
		ERR_FAIL_COND_V_MSG(!ResourceLoader::exists(type_name, "Script"), false, vformat("Invalid script path \"%s\".", type_name));
		const Ref<Script> script = ResourceLoader::load(type_name, "Script", ResourceLoader::CACHE_MODE_REUSE);
		ERR_FAIL_COND_V_MSG(script.is_null(), false, vformat("Can't load script at path \"%s\".", type_name));
		r_type.builtin_type = Variant::OBJECT;
		r_type.class_name = script->get_instance_base_type();
		r_type.script = script;
		return true;
	}
	ERR_FAIL_V_MSG(false, vformat("Invalid type \"%s\".", type_name));
}

Variant JSON::to_native(const Variant &p_json, bool p_allow_objects) {
	return _to_native(p_json, p_allow_objects, 0);
}

// The "args" array of a dictionary with the component count of its type.
#define LOAD_ARGS()                                  \
	ERR_FAIL_COND_V(!dict.has("args"), Variant()); \
	const Array args = dict["args"]

#define LOAD_ARGS_CHECK_SIZE(m_size) \
	LOAD_ARGS();                     \
	ERR_FAIL_COND_V(args.size() != (m_size), Variant())

#define LOAD_ARGS_CHECK_FACTOR(m_factor) \
	LOAD_ARGS();                         \
	ERR_FAIL_COND_V(args.size() % (m_factor) != 0, Variant())

// A float component and a 32-bit integer component of "args".
static real_t _real(const Array &p_args, int p_index) {
	return real_t(p_args[p_index].operator float());
}

static int32_t _int(const Array &p_args, int p_index) {
	return int32_t(p_args[p_index].operator int());
}

// A packed array from flat "args": p_width numbers per element.
template <typename T, typename F>
static Vector<T> _packed_from_args(const Array &p_args, int p_width, F p_set) {
	Vector<T> ret;
	ret.resize(p_args.size() / p_width);
	T *w = ret.ptrw();
	for (int64_t i = 0; i < ret.size(); i++) {
		for (int j = 0; j < p_width; j++) {
			p_set(w[i], j, p_args[int(i * p_width + j)]);
		}
	}
	return ret;
}

// A prefixed scalar.
[[gnu::noinline]] static Variant _string_to_native(const String &s) {
	if (s.begins_with("i:")) {
		return s.substr(2).to_int();
	} else if (s.begins_with("f:")) {
		const String number = s.substr(2);
		if (number == "inf") {
			return std::numeric_limits<double>::infinity();
		} else if (number == "-inf") {
			return -std::numeric_limits<double>::infinity();
		} else if (number == "nan") {
			return std::numeric_limits<double>::quiet_NaN();
		}
		return number.to_float();
	} else if (s.begins_with("s:")) {
		return s.substr(2);
	} else if (s.begins_with("sn:")) {
		return StringName(s.substr(3));
	} else if (s.begins_with("np:")) {
		return NodePath(s.substr(3));
	}
	ERR_FAIL_V_MSG(Variant(), "Invalid string, the type prefix is not recognized.");
}

// Math types, colours and packed arrays.
[[gnu::noinline]] static Variant _value_to_native(const Dictionary &dict, Variant::Type p_type) {
	switch (p_type) {
		case Variant::VECTOR2: {
			LOAD_ARGS_CHECK_SIZE(2);
			return Vector2(_real(args, 0), _real(args, 1));
		}
		case Variant::VECTOR2I: {
			LOAD_ARGS_CHECK_SIZE(2);
			return Vector2i(_int(args, 0), _int(args, 1));
		}
		case Variant::RECT2: {
			LOAD_ARGS_CHECK_SIZE(4);
			return Rect2(_real(args, 0), _real(args, 1), _real(args, 2), _real(args, 3));
		}
		case Variant::RECT2I: {
			LOAD_ARGS_CHECK_SIZE(4);
			return Rect2i(_int(args, 0), _int(args, 1), _int(args, 2), _int(args, 3));
		}
		case Variant::VECTOR3: {
			LOAD_ARGS_CHECK_SIZE(3);
			return Vector3(_real(args, 0), _real(args, 1), _real(args, 2));
		}
		case Variant::VECTOR3I: {
			LOAD_ARGS_CHECK_SIZE(3);
			return Vector3i(_int(args, 0), _int(args, 1), _int(args, 2));
		}
		case Variant::TRANSFORM2D: {
			LOAD_ARGS_CHECK_SIZE(6);
			Transform2D t;
			for (int i = 0; i < 3; i++) {
				t.columns[i] = Vector2(_real(args, i * 2), _real(args, i * 2 + 1));
			}
			return t;
		}
		case Variant::VECTOR4: {
			LOAD_ARGS_CHECK_SIZE(4);
			return Vector4(_real(args, 0), _real(args, 1), _real(args, 2), _real(args, 3));
		}
		case Variant::VECTOR4I: {
			LOAD_ARGS_CHECK_SIZE(4);
			return Vector4i(_int(args, 0), _int(args, 1), _int(args, 2), _int(args, 3));
		}
		case Variant::PLANE: {
			LOAD_ARGS_CHECK_SIZE(4);
			return Plane(_real(args, 0), _real(args, 1), _real(args, 2), _real(args, 3));
		}
		case Variant::QUATERNION: {
			LOAD_ARGS_CHECK_SIZE(4);
			return Quaternion(_real(args, 0), _real(args, 1), _real(args, 2), _real(args, 3));
		}
		case Variant::AABB: {
			LOAD_ARGS_CHECK_SIZE(6);
			return ::AABB(Vector3(_real(args, 0), _real(args, 1), _real(args, 2)), Vector3(_real(args, 3), _real(args, 4), _real(args, 5)));
		}
		case Variant::BASIS: {
			LOAD_ARGS_CHECK_SIZE(9);
			Basis b;
			for (int i = 0; i < 3; i++) {
				for (int j = 0; j < 3; j++) {
					b.rows[j][i] = _real(args, i * 3 + j);
				}
			}
			return b;
		}
		case Variant::TRANSFORM3D: {
			LOAD_ARGS_CHECK_SIZE(12);
			Transform3D t;
			for (int i = 0; i < 3; i++) {
				for (int j = 0; j < 3; j++) {
					t.basis.rows[j][i] = _real(args, i * 3 + j);
				}
			}
			t.origin = Vector3(_real(args, 9), _real(args, 10), _real(args, 11));
			return t;
		}
		case Variant::PROJECTION: {
			LOAD_ARGS_CHECK_SIZE(16);
			Projection p;
			for (int i = 0; i < 4; i++) {
				p.columns[i] = Vector4(_real(args, i * 4), _real(args, i * 4 + 1), _real(args, i * 4 + 2), _real(args, i * 4 + 3));
			}
			return p;
		}
		case Variant::COLOR: {
			LOAD_ARGS_CHECK_SIZE(4);
			return Color(_real(args, 0), _real(args, 1), _real(args, 2), _real(args, 3));
		}

		case Variant::PACKED_BYTE_ARRAY: {
			LOAD_ARGS();
			return _packed_from_args<uint8_t>(args, 1, [](uint8_t &r_v, int, const Variant &p_arg) { r_v = p_arg.operator uint8_t(); });
		}
		case Variant::PACKED_INT32_ARRAY: {
			LOAD_ARGS();
			return _packed_from_args<int32_t>(args, 1, [](int32_t &r_v, int, const Variant &p_arg) { r_v = p_arg.operator int(); });
		}
		case Variant::PACKED_INT64_ARRAY: {
			LOAD_ARGS();
			return _packed_from_args<int64_t>(args, 1, [](int64_t &r_v, int, const Variant &p_arg) { r_v = p_arg.operator int64_t(); });
		}
		case Variant::PACKED_FLOAT32_ARRAY: {
			LOAD_ARGS();
			return _packed_from_args<float>(args, 1, [](float &r_v, int, const Variant &p_arg) { r_v = p_arg.operator float(); });
		}
		case Variant::PACKED_FLOAT64_ARRAY: {
			LOAD_ARGS();
			return _packed_from_args<double>(args, 1, [](double &r_v, int, const Variant &p_arg) { r_v = p_arg.operator double(); });
		}
		case Variant::PACKED_STRING_ARRAY: {
			LOAD_ARGS();
			return _packed_from_args<String>(args, 1, [](String &r_v, int, const Variant &p_arg) { r_v = p_arg.operator String(); });
		}
		case Variant::PACKED_VECTOR2_ARRAY: {
			LOAD_ARGS_CHECK_FACTOR(2);
			return _packed_from_args<Vector2>(args, 2, [](Vector2 &r_v, int p_i, const Variant &p_arg) { r_v[p_i] = p_arg.operator float(); });
		}
		case Variant::PACKED_VECTOR3_ARRAY: {
			LOAD_ARGS_CHECK_FACTOR(3);
			return _packed_from_args<Vector3>(args, 3, [](Vector3 &r_v, int p_i, const Variant &p_arg) { r_v[p_i] = p_arg.operator float(); });
		}
		case Variant::PACKED_COLOR_ARRAY: {
			LOAD_ARGS_CHECK_FACTOR(4);
			return _packed_from_args<Color>(args, 4, [](Color &r_v, int p_i, const Variant &p_arg) { _color_component(r_v, p_i) = p_arg.operator float(); });
		}
		case Variant::PACKED_VECTOR4_ARRAY: {
			LOAD_ARGS_CHECK_FACTOR(4);
			return _packed_from_args<Vector4>(args, 4, [](Vector4 &r_v, int p_i, const Variant &p_arg) { r_v[p_i] = p_arg.operator float(); });
		}

		default: {
		} break;
	}
	return Variant();
}

Variant JSONNativeForm::typed_dictionary_to_native(const Dictionary &dict, bool p_allow_objects, int p_depth) {
	LOAD_ARGS_CHECK_FACTOR(2);

	ContainerType key_type;
	if (!JSON::_decode_container_type(dict, "key_type", key_type, p_allow_objects)) {
		return Variant();
	}
	ContainerType value_type;
	if (!JSON::_decode_container_type(dict, "value_type", value_type, p_allow_objects)) {
		return Variant();
	}

	Dictionary ret;
	if (key_type.builtin_type != Variant::NIL || value_type.builtin_type != Variant::NIL) {
		ret.set_typed(key_type, value_type);
	}

	ERR_FAIL_COND_V_MSG(p_depth > Variant::MAX_RECURSION_DEPTH, ret, "Variant is too deep. Bailing.");

	for (int i = 0; i < args.size() / 2; i++) {
		// A typed dictionary checks key and value (and reports
		// what it refuses).
		ret.set(JSON::_to_native(args[i * 2], p_allow_objects, p_depth + 1), JSON::_to_native(args[i * 2 + 1], p_allow_objects, p_depth + 1));
	}
	return ret;
}

Variant JSONNativeForm::typed_array_to_native(const Dictionary &dict, bool p_allow_objects, int p_depth) {
	LOAD_ARGS();

	ContainerType elem_type;
	if (!JSON::_decode_container_type(dict, "elem_type", elem_type, p_allow_objects)) {
		return Variant();
	}

	Array ret;
	if (elem_type.builtin_type != Variant::NIL) {
		ret.set_typed(elem_type);
	}

	ERR_FAIL_COND_V_MSG(p_depth > Variant::MAX_RECURSION_DEPTH, ret, "Variant is too deep. Bailing.");

	ret.resize(args.size());
	for (int i = 0; i < args.size(); i++) {
		// A typed array checks each element (and reports what
		// it refuses).
		ret.set(i, JSON::_to_native(args[i], p_allow_objects, p_depth + 1));
	}
	return ret;
}

Variant JSONNativeForm::object_to_native(const Dictionary &dict, int p_depth) {
	ERR_FAIL_COND_V_MSG(p_depth > Variant::MAX_RECURSION_DEPTH, Variant(), "Variant is too deep. Bailing.");
	ERR_FAIL_COND_V(!dict.has("props"), Variant());
	const Array props = dict["props"];
	ERR_FAIL_COND_V(props.size() % 2 != 0, Variant());
	ERR_FAIL_COND_V(!ClassDB::can_instantiate(dict["type"]), Variant());

	Object *obj = ClassDB::instantiate(dict["type"]);
	ERR_FAIL_NULL_V(obj, Variant());

	BuiltObjectHolder held(obj);

	for (int i = 0; i < props.size() / 2; i++) {
		const StringName name = props[i * 2];
		const Variant value = JSON::_to_native(props[i * 2 + 1], true, p_depth + 1);
		if (name == "script" && value.get_type() != Variant::NIL) {
			const String path = value;
			ERR_FAIL_COND_V_MSG(path.is_empty() || !path.begins_with("res://") || !ResourceLoader::exists(path, "Script"), Variant(), vformat("Invalid script path \"%s\".", path));
			const Ref<Script> script = ResourceLoader::load(path, "Script", ResourceLoader::CACHE_MODE_REUSE);
			ERR_FAIL_COND_V_MSG(script.is_null(), Variant(), vformat("Can't load script at path \"%s\".", path));
			obj->set_script(script);
		} else {
			obj->set(name, value);
		}
	}

	return held.take();
}

Variant JSONNativeForm::dictionary_to_native(const Dictionary &dict, bool p_allow_objects, int p_depth) {
	ERR_FAIL_COND_V(!dict.has("type"), Variant());
	const String type_name = dict["type"];
	const Variant::Type type = Variant::get_type_by_name(type_name);

	switch (type) {
		case Variant::NIL:
		case Variant::BOOL: {
			ERR_FAIL_V_MSG(Variant(), vformat("Unexpected \"%s\": Variant type \"%s\" is JSON-compliant.", "type", type_name));
		} break;
		case Variant::INT:
		case Variant::FLOAT:
		case Variant::STRING:
		case Variant::STRING_NAME:
		case Variant::NODE_PATH: {
			ERR_FAIL_V_MSG(Variant(), vformat("Unexpected \"%s\": Variant type \"%s\" must be represented as a string.", "type", type_name));
		} break;
		case Variant::RID: {
			return ::RID();
		}
		case Variant::CALLABLE: {
			return Callable();
		}
		case Variant::SIGNAL: {
			return Signal();
		}
		case Variant::DICTIONARY: {
			return typed_dictionary_to_native(dict, p_allow_objects, p_depth);
		}
		case Variant::ARRAY: {
			return typed_array_to_native(dict, p_allow_objects, p_depth);
		}
		case Variant::OBJECT:
		case Variant::VARIANT_MAX: {
			// A class name (or "Object"): objects of any class may be built
			// only when the caller allows it.
			ERR_FAIL_COND_V_MSG(!ClassDB::class_exists(type_name), Variant(), vformat("Invalid type \"%s\".", type_name));
			ERR_FAIL_COND_V(!p_allow_objects, Variant());
			return object_to_native(dict, p_depth);
		}
		default: {
			return _value_to_native(dict, type);
		}
	}
	return Variant();
}

Variant JSON::_to_native(const Variant &p_json, bool p_allow_objects, int p_depth) {
	switch (p_json.get_type()) {
		case Variant::NIL:
		case Variant::BOOL: {
			return p_json;
		}
		case Variant::STRING: {
			return _string_to_native(p_json);
		}
		case Variant::ARRAY: {
			ERR_FAIL_COND_V_MSG(p_depth > Variant::MAX_RECURSION_DEPTH, Array(), "Variant is too deep. Bailing.");

			const Array json_array = p_json;
			Array ret;
			ret.resize(json_array.size());
			for (int i = 0; i < json_array.size(); i++) {
				ret[i] = _to_native(json_array[i], p_allow_objects, p_depth + 1);
			}
			return ret;
		}
		case Variant::DICTIONARY: {
			return JSONNativeForm::dictionary_to_native(p_json, p_allow_objects, p_depth);
		}
		default: {
			ERR_FAIL_V_MSG(Variant(), vformat("Variant type \"%s\" is not JSON-compliant.", Variant::get_type_name(p_json.get_type())));
		}
	}
	return Variant();
}
