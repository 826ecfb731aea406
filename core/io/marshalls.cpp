#include "core/io/marshalls.h"

#include "core/io/resource_loader.h"
#include "core/object/class_db.h"
#include "core/object/script_language.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/variant.h"

#include <cfloat>
#include <climits>
#include <cmath>

// The header word: the type code in bits 0-7; bit 16 marks 64-bit numbers
// (int, float and the real-based math types) or, for an Object, a payload
// that is only the instance id; bits 16-17 and 18-19 carry the kinds of a
// typed container's element (or key) and value types.
static constexpr uint32_t HEADER_TYPE_MASK = 0xFF;
static constexpr uint32_t HEADER_DATA_FLAG_64 = 1 << 16;
static constexpr uint32_t HEADER_DATA_FLAG_OBJECT_AS_ID = 1 << 16;
static constexpr int HEADER_DATA_FIELD_TYPED_ARRAY_SHIFT = 16;
static constexpr int HEADER_DATA_FIELD_TYPED_DICTIONARY_KEY_SHIFT = 16;
static constexpr int HEADER_DATA_FIELD_TYPED_DICTIONARY_VALUE_SHIFT = 18;
static constexpr uint32_t HEADER_DATA_FIELD_TYPED_MASK = 0b11;

// What follows the header for one typed-container side.
enum ContainerTypeKind : uint32_t {
	CONTAINER_TYPE_KIND_NONE = 0, // untyped: nothing
	CONTAINER_TYPE_KIND_BUILTIN = 1, // a uint32 type code
	CONTAINER_TYPE_KIND_CLASS_NAME = 2, // a string field with a class name
	CONTAINER_TYPE_KIND_SCRIPT = 3, // a string field with a script path
};

// The first word of a node path: the only layout read has bit 31 set.
static constexpr uint32_t NODE_PATH_NEW_FORMAT = 0x80000000;
// Its flags word.
static constexpr uint32_t NODE_PATH_FLAG_ABSOLUTE = 1;
static constexpr uint32_t NODE_PATH_FLAG_PROPERTY = 2;

// Container counts keep bit 31 free.
static constexpr uint32_t CONTAINER_COUNT_MASK = 0x7FFFFFFF;

// The guards of element counts and string lengths. Their conditions are the
// texts readers of the error log see, so they are spelled out in full.
#define ERR_FAIL_MUL_OF(m_a, m_b, m_err) \
	ERR_FAIL_COND_V(((int32_t)(m_a)) < 0 || ((int32_t)(m_b)) <= 0 || ((int32_t)(m_a)) > 0x7fffffff / ((int32_t)(m_b)), m_err)
#define ERR_FAIL_ADD_OF(m_a, m_b, m_err) \
	ERR_FAIL_COND_V(((int32_t)(m_b)) < 0 || ((int32_t)(m_a)) < 0 || ((int32_t)(m_a)) > 0x7fffffff - ((int32_t)(m_b)), m_err)

static const StringName &_encoded_object_class() {
	return EncodedObjectAsID::get_class_static();
}

// ---- Reading ----

// One string field at buf: an int32 byte length L, L bytes of UTF-8 and pad
// bytes up to a multiple of 4. Moves buf and len past it and adds its size
// to *r_len.
static Error _decode_string(const uint8_t *&buf, int &len, int *r_len, String &r_string) {
	ERR_FAIL_COND_V(len < 4, ERR_INVALID_DATA);

	const int32_t strlen = int32_t(decode_uint32(buf));
	const int32_t pad = strlen % 4 ? 4 - strlen % 4 : 0;
	buf += 4;
	len -= 4;

	ERR_FAIL_ADD_OF(strlen, pad, ERR_FILE_EOF);
	ERR_FAIL_COND_V(strlen < 0 || strlen + pad > len, ERR_FILE_EOF);

	String str;
	ERR_FAIL_COND_V(str.append_utf8((const char *)buf, strlen) != OK, ERR_INVALID_DATA);
	r_string = str;

	buf += strlen + pad;
	len -= strlen + pad;
	if (r_len) {
		*r_len += 4 + strlen + pad;
	}
	return OK;
}

// The script at a path read from the data, checked and loaded. Only called
// when the caller allows objects.
static Error _load_script(const String &path, Ref<Script> &r_script) {
	ERR_FAIL_COND_V_MSG(path.is_empty() || !path.begins_with("res://") || !ResourceLoader::exists(path, "Script"), ERR_INVALID_DATA, vformat("Invalid script path \"%s\".", path));
	r_script = ResourceLoader::load(path, "Script", ResourceLoader::CACHE_MODE_REUSE);
	return OK;
}

// One typed-container side of kind p_kind.
static Error _decode_container_type(const uint8_t *&buf, int &len, int *r_len, bool p_allow_objects, uint32_t p_kind, ContainerType &r_type) {
	switch (p_kind) {
		case CONTAINER_TYPE_KIND_NONE: {
			return OK;
		}
		case CONTAINER_TYPE_KIND_BUILTIN: {
			ERR_FAIL_COND_V(len < 4, ERR_INVALID_DATA);
			const int32_t bt = int32_t(decode_uint32(buf));
			buf += 4;
			len -= 4;
			if (r_len) {
				*r_len += 4;
			}
			ERR_FAIL_INDEX_V(bt, Variant::VARIANT_MAX, ERR_INVALID_DATA);
			r_type.builtin_type = Variant::Type(bt);
			if (!p_allow_objects && r_type.builtin_type == Variant::OBJECT) {
				r_type.class_name = _encoded_object_class();
			}
			return OK;
		}
		case CONTAINER_TYPE_KIND_CLASS_NAME: {
			String str;
			const Error err = _decode_string(buf, len, r_len, str);
			if (err != OK) {
				return err;
			}
			r_type.builtin_type = Variant::OBJECT;
			r_type.class_name = p_allow_objects ? StringName(str) : _encoded_object_class();
			return OK;
		}
		case CONTAINER_TYPE_KIND_SCRIPT: {
			String path;
			Error err = _decode_string(buf, len, r_len, path);
			if (err != OK) {
				return err;
			}
			r_type.builtin_type = Variant::OBJECT;
			if (!p_allow_objects) {
				r_type.class_name = _encoded_object_class();
				return OK;
			}
			err = _load_script(path, r_type.script);
			if (err != OK) {
				return err;
			}
			ERR_FAIL_COND_V_MSG(r_type.script.is_null(), ERR_INVALID_DATA, vformat("Can't load script at path \"%s\".", path));
			r_type.class_name = r_type.script->get_instance_base_type();
			return OK;
		}
	}
	return OK;
}

// Reads p_count reals (float32, or float64 narrowed when p_64) from buf;
// returns the bytes read.
static int _decode_reals(const uint8_t *buf, bool p_64, real_t *r_reals, int p_count) {
	for (int i = 0; i < p_count; i++) {
		r_reals[i] = p_64 ? real_t(decode_double(buf + i * 8)) : real_t(decode_float(buf + i * 4));
	}
	return p_count * (p_64 ? 8 : 4);
}

static int _decode_ints(const uint8_t *buf, int32_t *r_ints, int p_count) {
	for (int i = 0; i < p_count; i++) {
		r_ints[i] = int32_t(decode_uint32(buf + i * 4));
	}
	return p_count * 4;
}

// Colours are always four float32, whatever the header says.
static Color _decode_color(const uint8_t *buf) {
	return Color(decode_float(buf), decode_float(buf + 4), decode_float(buf + 8), decode_float(buf + 12));
}

// A packed array of p_count elements of p_element_size bytes at buf, whose
// size the caller checked: sized once, filled in stored order. Returns the
// bytes read, with the count word; -1 when there is no memory for it.
template <typename T, typename F>
static int _decode_packed(Variant &r_variant, const uint8_t *buf, int32_t p_count, int p_element_size, F p_read) {
	Vector<T> data;
	if (data.resize(p_count) != OK) {
		return -1;
	}
	T *w = data.ptrw();
	for (int32_t i = 0; i < p_count; i++) {
		p_read(buf + int64_t(i) * p_element_size, w[i]);
	}
	r_variant = data;
	return 4 + p_count * p_element_size;
}

// The checks of the decoder that read the header's width: a real-based
// payload of m_count reals, and a packed array of m_count-real elements, each
// with the condition text of the width read.
#define ERR_FAIL_REALS_SHORT(m_count)                                                 	if (flag_64) {                                                                   		ERR_FAIL_COND_V((size_t)len < sizeof(double) * m_count, ERR_INVALID_DATA); 	} else {                                                                         		ERR_FAIL_COND_V((size_t)len < sizeof(float) * m_count, ERR_INVALID_DATA);  	}

#define ERR_FAIL_PACKED_REALS(m_count)                                                                   	if (flag_64) {                                                                                      		ERR_FAIL_MUL_OF(count, sizeof(double) * m_count, ERR_INVALID_DATA);                            		ERR_FAIL_COND_V(count < 0 || count * sizeof(double) * m_count > (size_t)len, ERR_INVALID_DATA); 	} else {                                                                                            		ERR_FAIL_MUL_OF(count, sizeof(float) * m_count, ERR_INVALID_DATA);                             		ERR_FAIL_COND_V(count < 0 || count * sizeof(float) * m_count > (size_t)len, ERR_INVALID_DATA);  	}

// A packed array of T at buf (see _decode_packed), its bytes added to the
// consumed length.
#define DECODE_PACKED(m_type, m_element_size, ...)                                                      \
	{                                                                                                  \
		const int packed_used = _decode_packed<m_type>(r_variant, buf, count, m_element_size, __VA_ARGS__); \
		if (packed_used < 0) {                                                                         \
			return ERR_OUT_OF_MEMORY;                                                                  \
		}                                                                                              \
		used += packed_used;                                                                           \
	}

// The count word of a packed array, read and moved past.
#define READ_PACKED_COUNT()                               	ERR_FAIL_COND_V(len < 4, ERR_INVALID_DATA);         	const int32_t count = int32_t(decode_uint32(buf)); 	buf += 4;                                           	len -= 4

void EncodedObjectAsID::_bind_methods() {
	ClassDB::bind_method("set_object_id", &EncodedObjectAsID::set_object_id);
	ClassDB::bind_method("get_object_id", &EncodedObjectAsID::get_object_id);
	ClassDB::add_property(get_class_static(), PropertyInfo(Variant::INT, "object_id"), "set_object_id", "get_object_id");
}

BuiltObjectHolder::BuiltObjectHolder(Object *p_object) {
	RefCounted *counted = Object::cast_to<RefCounted>(p_object);
	if (counted != nullptr) {
		_holder = Ref<RefCounted>(counted);
	} else {
		_holder = Variant(p_object);
		_plain = p_object;
	}
}

BuiltObjectHolder::~BuiltObjectHolder() {
	if (_plain != nullptr) {
		memdelete(_plain);
	}
}

Variant BuiltObjectHolder::take() {
	_plain = nullptr;
	return _holder;
}

// A full object: class name, property count, then name and value pairs.
static Error _decode_full_object(Variant &r_variant, const uint8_t *&buf, int &len, int *r_len, int p_depth) {
	String str;
	Error err = _decode_string(buf, len, r_len, str);
	if (err != OK) {
		return err;
	}

	if (str.is_empty()) {
		r_variant = Variant(static_cast<Object *>(nullptr));
		return OK;
	}

	ERR_FAIL_COND_V(!ClassDB::can_instantiate(str), ERR_INVALID_DATA);
	Object *obj = ClassDB::instantiate(str);
	ERR_FAIL_NULL_V(obj, ERR_UNAVAILABLE);

	BuiltObjectHolder held(obj);

	ERR_FAIL_COND_V(len < 4, ERR_INVALID_DATA);
	const int32_t count = int32_t(decode_uint32(buf));
	buf += 4;
	len -= 4;
	if (r_len) {
		*r_len += 4;
	}

	for (int32_t i = 0; i < count; i++) {
		err = _decode_string(buf, len, r_len, str);
		if (err != OK) {
			return err;
		}

		Variant value;
		int used = 0;
		err = decode_variant(value, buf, len, &used, true, p_depth + 1);
		if (err != OK) {
			return err;
		}
		buf += used;
		len -= used;
		if (r_len) {
			*r_len += used;
		}

		if (str == "script" && value.get_type() != Variant::NIL) {
			ERR_FAIL_COND_V_MSG(value.get_type() != Variant::STRING, ERR_INVALID_DATA, "Invalid value for \"script\" property, expected script path as String.");
			const String path = value;
			Ref<Script> script;
			err = _load_script(path, script);
			if (err != OK) {
				return err;
			}
			ERR_FAIL_COND_V_MSG(script.is_null(), ERR_INVALID_DATA, vformat("Can't load script at path \"%s\".", path));
			obj->set_script(script);
		} else {
			obj->set(StringName(str), value);
		}
	}

	r_variant = held.take();
	return OK;
}

Error decode_variant(Variant &r_variant, const uint8_t *p_buffer, int p_len, int *r_len, bool p_allow_objects, int p_depth) {
	ERR_FAIL_COND_V_MSG(p_depth > Variant::MAX_RECURSION_DEPTH, ERR_OUT_OF_MEMORY, "Variant is too deep. Bailing.");

	const uint8_t *buf = p_buffer;
	int len = p_len;

	ERR_FAIL_COND_V(len < 4, ERR_INVALID_DATA);

	const uint32_t header = decode_uint32(buf);
	ERR_FAIL_COND_V((header & 0xFF) >= Variant::VARIANT_MAX, ERR_INVALID_DATA);

	// The bytes consumed so far; handed out only on success.
	int used = 4;
	buf += 4;
	len -= 4;

	const bool flag_64 = (header & HEADER_DATA_FLAG_64) != 0;

	switch (Variant::Type(header & HEADER_TYPE_MASK)) {
		case Variant::NIL: {
			r_variant = Variant();
		} break;
		case Variant::BOOL: {
			ERR_FAIL_COND_V(len < 4, ERR_INVALID_DATA);
			r_variant = decode_uint32(buf) != 0;
			used += 4;
		} break;
		case Variant::INT: {
			if (flag_64) {
				ERR_FAIL_COND_V(len < 8, ERR_INVALID_DATA);
				r_variant = int64_t(decode_uint64(buf));
				used += 8;
			} else {
				ERR_FAIL_COND_V(len < 4, ERR_INVALID_DATA);
				r_variant = int64_t(int32_t(decode_uint32(buf)));
				used += 4;
			}
		} break;
		case Variant::FLOAT: {
			if (flag_64) {
				ERR_FAIL_COND_V((size_t)len < sizeof(double), ERR_INVALID_DATA);
				r_variant = decode_double(buf);
				used += 8;
			} else {
				ERR_FAIL_COND_V((size_t)len < sizeof(float), ERR_INVALID_DATA);
				r_variant = double(decode_float(buf));
				used += 4;
			}
		} break;
		case Variant::STRING: {
			String str;
			const Error err = _decode_string(buf, len, &used, str);
			if (err != OK) {
				return err;
			}
			r_variant = str;
		} break;

		// ---- Math types ----

		case Variant::VECTOR2: {
			ERR_FAIL_REALS_SHORT(2);
			Vector2 val;
			used += _decode_reals(buf, flag_64, val.coord, 2);
			r_variant = val;
		} break;
		case Variant::VECTOR2I: {
			ERR_FAIL_COND_V(len < 4 * 2, ERR_INVALID_DATA);
			Vector2i val;
			used += _decode_ints(buf, val.coord, 2);
			r_variant = val;
		} break;
		case Variant::RECT2: {
			ERR_FAIL_REALS_SHORT(4);
			real_t r[4];
			used += _decode_reals(buf, flag_64, r, 4);
			r_variant = Rect2(r[0], r[1], r[2], r[3]);
		} break;
		case Variant::RECT2I: {
			ERR_FAIL_COND_V(len < 4 * 4, ERR_INVALID_DATA);
			int32_t r[4];
			used += _decode_ints(buf, r, 4);
			r_variant = Rect2i(r[0], r[1], r[2], r[3]);
		} break;
		case Variant::VECTOR3: {
			ERR_FAIL_REALS_SHORT(3);
			Vector3 val;
			used += _decode_reals(buf, flag_64, val.coord, 3);
			r_variant = val;
		} break;
		case Variant::VECTOR3I: {
			ERR_FAIL_COND_V(len < 4 * 3, ERR_INVALID_DATA);
			Vector3i val;
			used += _decode_ints(buf, val.coord, 3);
			r_variant = val;
		} break;
		case Variant::TRANSFORM2D: {
			ERR_FAIL_REALS_SHORT(6);
			real_t r[6];
			used += _decode_reals(buf, flag_64, r, 6);
			Transform2D val;
			for (int i = 0; i < 3; i++) {
				val.columns[i] = Vector2(r[i * 2], r[i * 2 + 1]);
			}
			r_variant = val;
		} break;
		case Variant::VECTOR4: {
			ERR_FAIL_REALS_SHORT(4);
			Vector4 val;
			used += _decode_reals(buf, flag_64, val.coord, 4);
			r_variant = val;
		} break;
		case Variant::VECTOR4I: {
			ERR_FAIL_COND_V(len < 4 * 4, ERR_INVALID_DATA);
			Vector4i val;
			used += _decode_ints(buf, val.coord, 4);
			r_variant = val;
		} break;
		case Variant::PLANE: {
			ERR_FAIL_REALS_SHORT(4);
			real_t r[4];
			used += _decode_reals(buf, flag_64, r, 4);
			r_variant = Plane(r[0], r[1], r[2], r[3]);
		} break;
		case Variant::QUATERNION: {
			ERR_FAIL_REALS_SHORT(4);
			Quaternion val;
			used += _decode_reals(buf, flag_64, val.components, 4);
			r_variant = val;
		} break;
		case Variant::AABB: {
			ERR_FAIL_REALS_SHORT(6);
			real_t r[6];
			used += _decode_reals(buf, flag_64, r, 6);
			r_variant = ::AABB(Vector3(r[0], r[1], r[2]), Vector3(r[3], r[4], r[5]));
		} break;
		case Variant::BASIS: {
			ERR_FAIL_REALS_SHORT(9);
			real_t r[9];
			used += _decode_reals(buf, flag_64, r, 9);
			r_variant = Basis(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]);
		} break;
		case Variant::TRANSFORM3D: {
			ERR_FAIL_REALS_SHORT(12);
			real_t r[12];
			used += _decode_reals(buf, flag_64, r, 12);
			r_variant = Transform3D(Basis(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]), Vector3(r[9], r[10], r[11]));
		} break;
		case Variant::PROJECTION: {
			ERR_FAIL_REALS_SHORT(16);
			Projection val;
			const int step = flag_64 ? 32 : 16;
			for (int i = 0; i < 4; i++) {
				used += _decode_reals(buf + i * step, flag_64, val.columns[i].coord, 4);
			}
			r_variant = val;
		} break;

		// ---- Miscellaneous types ----

		case Variant::COLOR: {
			ERR_FAIL_COND_V(len < 4 * 4, ERR_INVALID_DATA);
			r_variant = _decode_color(buf);
			used += 4 * 4;
		} break;
		case Variant::STRING_NAME: {
			String str;
			const Error err = _decode_string(buf, len, &used, str);
			if (err != OK) {
				return err;
			}
			r_variant = StringName(str);
		} break;
		case Variant::NODE_PATH: {
			ERR_FAIL_COND_V(len < 4, ERR_INVALID_DATA);
			const uint32_t first = decode_uint32(buf);
			if (!(first & NODE_PATH_NEW_FORMAT)) {
				ERR_FAIL_V(ERR_INVALID_DATA);
			}
			ERR_FAIL_COND_V(len < 12, ERR_INVALID_DATA);
			const uint64_t name_count = first & ~NODE_PATH_NEW_FORMAT;
			uint64_t subname_count = decode_uint32(buf + 4);
			const uint32_t flags = decode_uint32(buf + 8);
			buf += 12;
			len -= 12;
			used += 12;
			if (flags & NODE_PATH_FLAG_PROPERTY) {
				subname_count++;
			}

			// Every name takes at least 4 bytes, so a count beyond the data
			// fails at the first name that is not there.
			Vector<StringName> names;
			Vector<StringName> subnames;
			for (uint64_t i = 0; i < name_count + subname_count; i++) {
				String str;
				const Error err = _decode_string(buf, len, &used, str);
				if (err != OK) {
					return err;
				}
				if (i < name_count) {
					names.push_back(StringName(str));
				} else {
					subnames.push_back(StringName(str));
				}
			}
			r_variant = NodePath(names, subnames, (flags & NODE_PATH_FLAG_ABSOLUTE) != 0);
		} break;
		case Variant::RID: {
			ERR_FAIL_COND_V(len < 8, ERR_INVALID_DATA);
			r_variant = ::RID::from_id(decode_uint64(buf));
			used += 8;
		} break;
		case Variant::OBJECT: {
			if (header & HEADER_DATA_FLAG_OBJECT_AS_ID) {
				// Only the id: whatever p_allow_objects says, no object is
				// looked up or built from it.
				ERR_FAIL_COND_V(len < 8, ERR_INVALID_DATA);
				const ObjectID id = ObjectID(decode_uint64(buf));
				used += 8;
				if (id.is_null()) {
					r_variant = Variant(static_cast<Object *>(nullptr));
				} else {
					Ref<EncodedObjectAsID> encoded;
					encoded.instantiate();
					encoded->set_object_id(id);
					r_variant = encoded;
				}
			} else {
				ERR_FAIL_COND_V(!p_allow_objects, ERR_UNAUTHORIZED);
				const Error err = _decode_full_object(r_variant, buf, len, &used, p_depth);
				if (err != OK) {
					return err;
				}
			}
		} break;
		case Variant::CALLABLE: {
			// Callables are not transported: an empty one, whatever follows.
			r_variant = Callable();
		} break;
		case Variant::SIGNAL: {
			String name;
			const Error err = _decode_string(buf, len, &used, name);
			if (err != OK) {
				return err;
			}
			ERR_FAIL_COND_V(len < 8, ERR_INVALID_DATA);
			const ObjectID id = ObjectID(decode_uint64(buf));
			used += 8;
			r_variant = Signal(id, StringName(name));
		} break;

		// ---- Containers ----

		case Variant::DICTIONARY: {
			ContainerType key_type;
			ContainerType value_type;
			Error err = _decode_container_type(buf, len, &used, p_allow_objects, (header >> HEADER_DATA_FIELD_TYPED_DICTIONARY_KEY_SHIFT) & HEADER_DATA_FIELD_TYPED_MASK, key_type);
			if (err != OK) {
				return err;
			}
			err = _decode_container_type(buf, len, &used, p_allow_objects, (header >> HEADER_DATA_FIELD_TYPED_DICTIONARY_VALUE_SHIFT) & HEADER_DATA_FIELD_TYPED_MASK, value_type);
			if (err != OK) {
				return err;
			}

			ERR_FAIL_COND_V(len < 4, ERR_INVALID_DATA);
			const int32_t count = int32_t(decode_uint32(buf) & CONTAINER_COUNT_MASK);
			buf += 4;
			len -= 4;
			used += 4;

			Dictionary dict;
			if (key_type.builtin_type != Variant::NIL || value_type.builtin_type != Variant::NIL) {
				dict.set_typed(key_type, value_type);
			}

			// No room is made for the count up front: each entry needs at
			// least 8 bytes, and a count the data cannot hold fails at the
			// first entry that is missing.
			for (int32_t i = 0; i < count; i++) {
				Variant key;
				Variant value;
				int key_used = 0;
				err = decode_variant(key, buf, len, &key_used, p_allow_objects, p_depth + 1);
				ERR_FAIL_COND_V_MSG(err != OK, err, "Error when trying to decode Variant.");
				buf += key_used;
				len -= key_used;
				used += key_used;

				int value_used = 0;
				err = decode_variant(value, buf, len, &value_used, p_allow_objects, p_depth + 1);
				ERR_FAIL_COND_V_MSG(err != OK, err, "Error when trying to decode Variant.");
				buf += value_used;
				len -= value_used;
				used += value_used;

				// A typed dictionary checks key and value (and reports what
				// it refuses); decoding goes on.
				dict.set(key, value);
			}
			r_variant = dict;
		} break;
		case Variant::ARRAY: {
			ContainerType type;
			Error err = _decode_container_type(buf, len, &used, p_allow_objects, (header >> HEADER_DATA_FIELD_TYPED_ARRAY_SHIFT) & HEADER_DATA_FIELD_TYPED_MASK, type);
			if (err != OK) {
				return err;
			}

			ERR_FAIL_COND_V(len < 4, ERR_INVALID_DATA);
			const int32_t count = int32_t(decode_uint32(buf) & CONTAINER_COUNT_MASK);
			buf += 4;
			len -= 4;
			used += 4;

			Array array;
			if (type.builtin_type != Variant::NIL) {
				array.set_typed(type);
			}
			// Room for at most as many elements as the bytes left can hold
			// (4 bytes each at least).
			array.reserve(count < len / 4 ? count : len / 4);

			for (int32_t i = 0; i < count; i++) {
				Variant value;
				int value_used = 0;
				err = decode_variant(value, buf, len, &value_used, p_allow_objects, p_depth + 1);
				ERR_FAIL_COND_V_MSG(err != OK, err, "Error when trying to decode Variant.");
				buf += value_used;
				len -= value_used;
				used += value_used;
				array.push_back(value);
			}
			r_variant = array;
		} break;

		// ---- Packed arrays ----

		case Variant::PACKED_BYTE_ARRAY: {
			ERR_FAIL_COND_V(len < 4, ERR_INVALID_DATA);
			const int32_t count = int32_t(decode_uint32(buf));
			buf += 4;
			len -= 4;
			ERR_FAIL_COND_V(count < 0 || count > len, ERR_INVALID_DATA);

			Vector<uint8_t> data;
			if (count > 0) {
				ERR_FAIL_COND_V(data.resize(count) != OK, ERR_OUT_OF_MEMORY);
				memcpy(data.ptrw(), buf, size_t(count));
			}
			// The pad bytes may be missing at the very end of the data; the
			// value is still accepted, but the length handed out never goes
			// past the bytes given, so a caller that moves on by it stays
			// inside the buffer.
			const int pad = count % 4 ? 4 - count % 4 : 0;
			const int pad_present = pad < len - count ? pad : len - count;
			used += 4 + count + pad_present;
			r_variant = data;
		} break;
		case Variant::PACKED_INT32_ARRAY: {
			READ_PACKED_COUNT();
			ERR_FAIL_MUL_OF(count, 4, ERR_INVALID_DATA);
			ERR_FAIL_COND_V(count < 0 || count * 4 > len, ERR_INVALID_DATA);
			DECODE_PACKED(int32_t, 4, [](const uint8_t *p_src, int32_t &r_dst) { r_dst = int32_t(decode_uint32(p_src)); });
		} break;
		case Variant::PACKED_INT64_ARRAY: {
			READ_PACKED_COUNT();
			ERR_FAIL_MUL_OF(count, 8, ERR_INVALID_DATA);
			ERR_FAIL_COND_V(count < 0 || count * 8 > len, ERR_INVALID_DATA);
			DECODE_PACKED(int64_t, 8, [](const uint8_t *p_src, int64_t &r_dst) { r_dst = int64_t(decode_uint64(p_src)); });
		} break;
		case Variant::PACKED_FLOAT32_ARRAY: {
			READ_PACKED_COUNT();
			ERR_FAIL_MUL_OF(count, 4, ERR_INVALID_DATA);
			ERR_FAIL_COND_V(count < 0 || count * 4 > len, ERR_INVALID_DATA);
			DECODE_PACKED(float, 4, [](const uint8_t *p_src, float &r_dst) { r_dst = decode_float(p_src); });
		} break;
		case Variant::PACKED_FLOAT64_ARRAY: {
			READ_PACKED_COUNT();
			ERR_FAIL_MUL_OF(count, 8, ERR_INVALID_DATA);
			ERR_FAIL_COND_V(count < 0 || count * 8 > len, ERR_INVALID_DATA);
			DECODE_PACKED(double, 8, [](const uint8_t *p_src, double &r_dst) { r_dst = decode_double(p_src); });
		} break;
		case Variant::PACKED_STRING_ARRAY: {
			ERR_FAIL_COND_V(len < 4, ERR_INVALID_DATA);
			const int32_t count = int32_t(decode_uint32(buf));
			buf += 4;
			len -= 4;
			used += 4;

			Vector<String> strings;
			// Each element takes 4 bytes at least.
			if (count > 0) {
				strings.reserve(count < len / 4 ? count : len / 4);
			}
			for (int32_t i = 0; i < count; i++) {
				String str;
				const Error err = _decode_string(buf, len, &used, str);
				if (err != OK) {
					return err;
				}
				strings.push_back(str);
			}
			r_variant = strings;
		} break;
		case Variant::PACKED_VECTOR2_ARRAY: {
			READ_PACKED_COUNT();
			ERR_FAIL_PACKED_REALS(2);
			if (flag_64) {
				DECODE_PACKED(Vector2, 16, [](const uint8_t *p_src, Vector2 &r_dst) { _decode_reals(p_src, true, r_dst.coord, 2); });
			} else {
				DECODE_PACKED(Vector2, 8, [](const uint8_t *p_src, Vector2 &r_dst) { _decode_reals(p_src, false, r_dst.coord, 2); });
			}
		} break;
		case Variant::PACKED_VECTOR3_ARRAY: {
			READ_PACKED_COUNT();
			ERR_FAIL_PACKED_REALS(3);
			if (flag_64) {
				DECODE_PACKED(Vector3, 24, [](const uint8_t *p_src, Vector3 &r_dst) { _decode_reals(p_src, true, r_dst.coord, 3); });
			} else {
				DECODE_PACKED(Vector3, 12, [](const uint8_t *p_src, Vector3 &r_dst) { _decode_reals(p_src, false, r_dst.coord, 3); });
			}
		} break;
		case Variant::PACKED_COLOR_ARRAY: {
			READ_PACKED_COUNT();
			ERR_FAIL_MUL_OF(count, 4 * 4, ERR_INVALID_DATA);
			ERR_FAIL_COND_V(count < 0 || count * 4 * 4 > len, ERR_INVALID_DATA);
			DECODE_PACKED(Color, 16, [](const uint8_t *p_src, Color &r_dst) { r_dst = _decode_color(p_src); });
		} break;
		case Variant::PACKED_VECTOR4_ARRAY: {
			READ_PACKED_COUNT();
			ERR_FAIL_PACKED_REALS(4);
			if (flag_64) {
				DECODE_PACKED(Vector4, 32, [](const uint8_t *p_src, Vector4 &r_dst) { _decode_reals(p_src, true, r_dst.coord, 4); });
			} else {
				DECODE_PACKED(Vector4, 16, [](const uint8_t *p_src, Vector4 &r_dst) { _decode_reals(p_src, false, r_dst.coord, 4); });
			}
		} break;
		case Variant::VARIANT_MAX: {
			// Refused with the header check above.
			ERR_FAIL_V(ERR_BUG);
		}
	}

	if (r_len) {
		*r_len = used;
	}
	return OK;
}

// ---- Writing ----

// Whether p_more bytes can join a value that takes p_len bytes so far;
// false (reported) when the value would outgrow the int lengths of the
// encoding.
static bool _length_fits(int p_len, int64_t p_more) {
	ERR_FAIL_COND_V_MSG(p_more > int64_t(INT32_MAX) - p_len, false, "The encoded value would exceed 2 GiB.");
	return true;
}

// Zero bytes until the running length is a multiple of 4.
static void _encode_pad(uint8_t *&buf, int &r_len) {
	while (r_len % 4) {
		r_len++;
		if (buf) {
			*(buf++) = 0;
		}
	}
}

// One string field: the UTF-8 byte length, the bytes, zero padding.
static Error _encode_string(const String &p_string, uint8_t *&buf, int &r_len) {
	const CharString utf8 = p_string.utf8();
	const int64_t bytes = utf8.length();
	if (!_length_fits(r_len, 4 + bytes + 3)) {
		return ERR_OUT_OF_MEMORY;
	}
	if (buf) {
		encode_uint32(uint32_t(bytes), buf);
		buf += 4;
		memcpy(buf, utf8.get_data(), size_t(bytes));
		buf += bytes;
	}
	r_len += int(4 + bytes);
	_encode_pad(buf, r_len);
	return OK;
}

static uint32_t _container_type_kind(const ContainerType &p_type, bool p_full_objects) {
	if (p_type.builtin_type == Variant::NIL) {
		return CONTAINER_TYPE_KIND_NONE;
	}
	if (p_type.script.is_valid()) {
		return p_full_objects ? CONTAINER_TYPE_KIND_SCRIPT : CONTAINER_TYPE_KIND_CLASS_NAME;
	}
	if (p_type.class_name != StringName()) {
		return CONTAINER_TYPE_KIND_CLASS_NAME;
	}
	return CONTAINER_TYPE_KIND_BUILTIN;
}

// One typed-container side, as _container_type_kind chose its kind. Without
// full objects, classes and scripts are named "EncodedObjectAsID".
static Error _encode_container_type(const ContainerType &p_type, uint8_t *&buf, int &r_len, bool p_full_objects) {
	switch (_container_type_kind(p_type, p_full_objects)) {
		case CONTAINER_TYPE_KIND_NONE: {
			return OK;
		}
		case CONTAINER_TYPE_KIND_BUILTIN: {
			if (buf) {
				encode_uint32(uint32_t(p_type.builtin_type), buf);
				buf += 4;
			}
			r_len += 4;
			return OK;
		}
		case CONTAINER_TYPE_KIND_CLASS_NAME: {
			return _encode_string(p_full_objects ? String(p_type.class_name) : String(_encoded_object_class()), buf, r_len);
		}
		case CONTAINER_TYPE_KIND_SCRIPT: {
			const String path = p_type.script->get_path();
			ERR_FAIL_COND_V_MSG(path.is_empty() || !path.begins_with("res://"), ERR_UNAVAILABLE, "Failed to encode a path to a custom script for a container type.");
			return _encode_string(path, buf, r_len);
		}
	}
	return OK;
}

// A nested value at the current position: its length joins the running
// length and the position moves past it.
static Error _encode_nested(const Variant &p_value, uint8_t *&buf, int &r_len, bool p_full_objects, int p_depth) {
	int len = 0;
	const Error err = encode_variant(p_value, buf, len, p_full_objects, p_depth);
	ERR_FAIL_COND_V(err, err);
	ERR_FAIL_COND_V(len % 4, ERR_BUG);
	if (!_length_fits(r_len, len)) {
		return ERR_OUT_OF_MEMORY;
	}
	r_len += len;
	if (buf) {
		buf += len;
	}
	return OK;
}

// The math types hold 32-bit reals, which the encoding writes as they are.
static_assert(sizeof(real_t) == sizeof(float));

static void _encode_floats(const float *p_floats, int p_count, uint8_t *&buf, int &r_len) {
	if (buf) {
		for (int i = 0; i < p_count; i++) {
			encode_float(p_floats[i], buf + i * 4);
		}
		buf += p_count * 4;
	}
	r_len += p_count * 4;
}

static void _encode_ints(const int32_t *p_ints, int p_count, uint8_t *&buf, int &r_len) {
	if (buf) {
		for (int i = 0; i < p_count; i++) {
			encode_uint32(uint32_t(p_ints[i]), buf + i * 4);
		}
		buf += p_count * 4;
	}
	r_len += p_count * 4;
}

// The count word of a packed array and the room for its elements.
static Error _encode_packed_header(int64_t p_count, int64_t p_element_bytes, uint8_t *&buf, int &r_len) {
	if (!_length_fits(r_len, 4 + p_count * p_element_bytes + 3)) {
		return ERR_OUT_OF_MEMORY;
	}
	if (buf) {
		encode_uint32(uint32_t(p_count), buf);
		buf += 4;
	}
	r_len += 4;
	return OK;
}

// An object written whole: class name, the count of its stored properties,
// then each stored property's name and value.
static Error _encode_full_object(Object *obj, uint8_t *&buf, int &r_len, int p_depth) {
	ERR_FAIL_COND_V(!ClassDB::can_instantiate(obj->get_class()), ERR_INVALID_PARAMETER);

	Error err = _encode_string(obj->get_class(), buf, r_len);
	if (err != OK) {
		return err;
	}

	List<PropertyInfo> props;
	obj->get_property_list(&props);

	uint32_t stored = 0;
	for (const PropertyInfo &pi : props) {
		if (pi.usage & PROPERTY_USAGE_STORAGE) {
			stored++;
		}
	}
	if (buf) {
		encode_uint32(stored, buf);
		buf += 4;
	}
	r_len += 4;

	for (const PropertyInfo &pi : props) {
		if (!(pi.usage & PROPERTY_USAGE_STORAGE)) {
			continue;
		}
		err = _encode_string(pi.name, buf, r_len);
		if (err != OK) {
			return err;
		}

		Variant value;
		if (pi.name == "script") {
			// A script travels as its resource path only.
			const Ref<Script> script = obj->get_script();
			if (script.is_valid()) {
				const String path = script->get_path();
				ERR_FAIL_COND_V_MSG(path.is_empty() || !path.begins_with("res://"), ERR_UNAVAILABLE, "Failed to encode a path to a custom script.");
				value = path;
			}
		} else {
			value = obj->get(pi.name);
		}

		err = _encode_nested(value, buf, r_len, true, p_depth + 1);
		if (err != OK) {
			return err;
		}
	}
	return OK;
}

Error encode_variant(const Variant &p_variant, uint8_t *r_buffer, int &r_len, bool p_full_objects, int p_depth) {
	ERR_FAIL_COND_V_MSG(p_depth > Variant::MAX_RECURSION_DEPTH, ERR_OUT_OF_MEMORY, "Potential infinite recursion detected. Bailing.");

	uint8_t *buf = r_buffer;
	r_len = 0;

	uint32_t header = uint32_t(p_variant.get_type());

	switch (p_variant.get_type()) {
		case Variant::INT: {
			const int64_t val = p_variant;
			if (val > int64_t(INT32_MAX) || val < int64_t(INT32_MIN)) {
				header |= HEADER_DATA_FLAG_64;
			}
		} break;
		case Variant::FLOAT: {
			// Single precision when it holds the value exactly; NaN, which
			// never compares equal, always takes the double.
			const double d = p_variant;
			if (std::isnan(d) || (std::isfinite(d) && (std::fabs(d) > double(FLT_MAX) || double(float(d)) != d))) {
				header |= HEADER_DATA_FLAG_64;
			}
		} break;
		case Variant::OBJECT: {
			// A null or freed object is written as Nil.
			if (p_variant.get_validated_object() == nullptr) {
				if (buf) {
					encode_uint32(Variant::NIL, buf);
				}
				r_len = 4;
				return OK;
			}
			if (!p_full_objects) {
				header |= HEADER_DATA_FLAG_OBJECT_AS_ID;
			}
		} break;
		case Variant::DICTIONARY: {
			const Dictionary dict = p_variant;
			header |= _container_type_kind(dict.get_key_type(), p_full_objects) << HEADER_DATA_FIELD_TYPED_DICTIONARY_KEY_SHIFT;
			header |= _container_type_kind(dict.get_value_type(), p_full_objects) << HEADER_DATA_FIELD_TYPED_DICTIONARY_VALUE_SHIFT;
		} break;
		case Variant::ARRAY: {
			const Array array = p_variant;
			header |= _container_type_kind(array.get_element_type(), p_full_objects) << HEADER_DATA_FIELD_TYPED_ARRAY_SHIFT;
		} break;
		default: {
		} break;
	}

	if (buf) {
		encode_uint32(header, buf);
		buf += 4;
	}
	r_len += 4;

	switch (p_variant.get_type()) {
		case Variant::NIL: {
		} break;
		case Variant::BOOL: {
			if (buf) {
				encode_uint32(p_variant.operator bool() ? 1 : 0, buf);
			}
			r_len += 4;
		} break;
		case Variant::INT: {
			const int64_t val = p_variant;
			if (header & HEADER_DATA_FLAG_64) {
				if (buf) {
					encode_uint64(uint64_t(val), buf);
				}
				r_len += 8;
			} else {
				if (buf) {
					encode_uint32(uint32_t(int32_t(val)), buf);
				}
				r_len += 4;
			}
		} break;
		case Variant::FLOAT: {
			const double d = p_variant;
			if (header & HEADER_DATA_FLAG_64) {
				if (buf) {
					encode_double(d, buf);
				}
				r_len += 8;
			} else {
				if (buf) {
					encode_float(float(d), buf);
				}
				r_len += 4;
			}
		} break;
		case Variant::STRING: {
			const Error err = _encode_string(p_variant, buf, r_len);
			if (err != OK) {
				return err;
			}
		} break;

		// ---- Math types: always 32-bit reals ----

		case Variant::VECTOR2: {
			const Vector2 v = p_variant;
			_encode_floats(v.coord, 2, buf, r_len);
		} break;
		case Variant::VECTOR2I: {
			const Vector2i v = p_variant;
			_encode_ints(v.coord, 2, buf, r_len);
		} break;
		case Variant::RECT2: {
			const Rect2 r = p_variant;
			const real_t reals[4] = { r.position.x, r.position.y, r.size.x, r.size.y };
			_encode_floats(reals, 4, buf, r_len);
		} break;
		case Variant::RECT2I: {
			const Rect2i r = p_variant;
			const int32_t ints[4] = { r.position.x, r.position.y, r.size.x, r.size.y };
			_encode_ints(ints, 4, buf, r_len);
		} break;
		case Variant::VECTOR3: {
			const Vector3 v = p_variant;
			_encode_floats(v.coord, 3, buf, r_len);
		} break;
		case Variant::VECTOR3I: {
			const Vector3i v = p_variant;
			_encode_ints(v.coord, 3, buf, r_len);
		} break;
		case Variant::TRANSFORM2D: {
			const Transform2D t = p_variant;
			for (int i = 0; i < 3; i++) {
				_encode_floats(t.columns[i].coord, 2, buf, r_len);
			}
		} break;
		case Variant::VECTOR4: {
			const Vector4 v = p_variant;
			_encode_floats(v.coord, 4, buf, r_len);
		} break;
		case Variant::VECTOR4I: {
			const Vector4i v = p_variant;
			_encode_ints(v.coord, 4, buf, r_len);
		} break;
		case Variant::PLANE: {
			const Plane p = p_variant;
			const real_t reals[4] = { p.normal.x, p.normal.y, p.normal.z, p.d };
			_encode_floats(reals, 4, buf, r_len);
		} break;
		case Variant::QUATERNION: {
			const Quaternion q = p_variant;
			_encode_floats(q.components, 4, buf, r_len);
		} break;
		case Variant::AABB: {
			const ::AABB aabb = p_variant;
			_encode_floats(aabb.position.coord, 3, buf, r_len);
			_encode_floats(aabb.size.coord, 3, buf, r_len);
		} break;
		case Variant::BASIS: {
			const Basis b = p_variant;
			for (int i = 0; i < 3; i++) {
				_encode_floats(b.rows[i].coord, 3, buf, r_len);
			}
		} break;
		case Variant::TRANSFORM3D: {
			const Transform3D t = p_variant;
			for (int i = 0; i < 3; i++) {
				_encode_floats(t.basis.rows[i].coord, 3, buf, r_len);
			}
			_encode_floats(t.origin.coord, 3, buf, r_len);
		} break;
		case Variant::PROJECTION: {
			const Projection p = p_variant;
			for (int i = 0; i < 4; i++) {
				_encode_floats(p.columns[i].coord, 4, buf, r_len);
			}
		} break;

		// ---- Miscellaneous types ----

		case Variant::COLOR: {
			const Color c = p_variant;
			const float floats[4] = { c.r, c.g, c.b, c.a };
			_encode_floats(floats, 4, buf, r_len);
		} break;
		case Variant::STRING_NAME: {
			const Error err = _encode_string(String(p_variant.operator StringName()), buf, r_len);
			if (err != OK) {
				return err;
			}
		} break;
		case Variant::NODE_PATH: {
			const NodePath np = p_variant;
			if (buf) {
				encode_uint32(uint32_t(np.get_name_count()) | NODE_PATH_NEW_FORMAT, buf);
				encode_uint32(uint32_t(np.get_subname_count()), buf + 4);
				encode_uint32(np.is_absolute() ? NODE_PATH_FLAG_ABSOLUTE : 0, buf + 8);
				buf += 12;
			}
			r_len += 12;
			const int total = np.get_total_name_count();
			for (int i = 0; i < total; i++) {
				const String name = i < np.get_name_count() ? String(np.get_name(i)) : String(np.get_subname(i - np.get_name_count()));
				const Error err = _encode_string(name, buf, r_len);
				if (err != OK) {
					return err;
				}
			}
		} break;
		case Variant::RID: {
			const ::RID rid = p_variant;
			if (buf) {
				encode_uint64(rid.get_id(), buf);
			}
			r_len += 8;
		} break;
		case Variant::OBJECT: {
			Object *obj = p_variant.get_validated_object();
			if (p_full_objects) {
				const Error err = _encode_full_object(obj, buf, r_len, p_depth);
				if (err != OK) {
					return err;
				}
			} else {
				if (buf) {
					encode_uint64(uint64_t(obj->get_instance_id()), buf);
				}
				r_len += 8;
			}
		} break;
		case Variant::CALLABLE: {
			// Callables are not transported.
		} break;
		case Variant::SIGNAL: {
			const Signal signal = p_variant;
			const Error err = _encode_string(String(signal.get_name()), buf, r_len);
			if (err != OK) {
				return err;
			}
			if (buf) {
				encode_uint64(uint64_t(signal.get_object_id()), buf);
				buf += 8;
			}
			r_len += 8;
		} break;

		// ---- Containers ----

		case Variant::DICTIONARY: {
			const Dictionary dict = p_variant;
			Error err = _encode_container_type(dict.get_key_type(), buf, r_len, p_full_objects);
			if (err == OK) {
				err = _encode_container_type(dict.get_value_type(), buf, r_len, p_full_objects);
			}
			if (err != OK) {
				return ERR_UNAVAILABLE;
			}
			if (buf) {
				encode_uint32(uint32_t(dict.size()), buf);
				buf += 4;
			}
			r_len += 4;
			for (const Dictionary::ConstIterator &kv : dict) {
				err = _encode_nested(kv.key(), buf, r_len, p_full_objects, p_depth + 1);
				if (err == OK) {
					err = _encode_nested(kv.value(), buf, r_len, p_full_objects, p_depth + 1);
				}
				if (err != OK) {
					return err;
				}
			}
		} break;
		case Variant::ARRAY: {
			const Array array = p_variant;
			Error err = _encode_container_type(array.get_element_type(), buf, r_len, p_full_objects);
			if (err != OK) {
				return ERR_UNAVAILABLE;
			}
			if (buf) {
				encode_uint32(uint32_t(array.size()), buf);
				buf += 4;
			}
			r_len += 4;
			for (const Variant &value : array) {
				err = _encode_nested(value, buf, r_len, p_full_objects, p_depth + 1);
				if (err != OK) {
					return err;
				}
			}
		} break;

		// ---- Packed arrays ----

		case Variant::PACKED_BYTE_ARRAY: {
			const Vector<uint8_t> &data = *VariantInternal::get_packed<uint8_t>(&p_variant);
			const int64_t count = data.size();
			const Error err = _encode_packed_header(count, 1, buf, r_len);
			if (err != OK) {
				return err;
			}
			if (buf && count > 0) {
				memcpy(buf, data.ptr(), size_t(count));
				buf += count;
			}
			r_len += int(count);
			_encode_pad(buf, r_len);
		} break;
		case Variant::PACKED_INT32_ARRAY: {
			const Vector<int32_t> &data = *VariantInternal::get_packed<int32_t>(&p_variant);
			const Error err = _encode_packed_header(data.size(), 4, buf, r_len);
			if (err != OK) {
				return err;
			}
			_encode_ints(data.ptr(), int(data.size()), buf, r_len);
		} break;
		case Variant::PACKED_INT64_ARRAY: {
			const Vector<int64_t> &data = *VariantInternal::get_packed<int64_t>(&p_variant);
			const int count = int(data.size());
			const Error err = _encode_packed_header(data.size(), 8, buf, r_len);
			if (err != OK) {
				return err;
			}
			if (buf) {
				for (int i = 0; i < count; i++) {
					encode_uint64(uint64_t(data[i]), buf + i * 8);
				}
				buf += int64_t(count) * 8;
			}
			r_len += count * 8;
		} break;
		case Variant::PACKED_FLOAT32_ARRAY: {
			const Vector<float> &data = *VariantInternal::get_packed<float>(&p_variant);
			const Error err = _encode_packed_header(data.size(), 4, buf, r_len);
			if (err != OK) {
				return err;
			}
			_encode_floats(data.ptr(), int(data.size()), buf, r_len);
		} break;
		case Variant::PACKED_FLOAT64_ARRAY: {
			const Vector<double> &data = *VariantInternal::get_packed<double>(&p_variant);
			const int count = int(data.size());
			const Error err = _encode_packed_header(data.size(), 8, buf, r_len);
			if (err != OK) {
				return err;
			}
			if (buf) {
				for (int i = 0; i < count; i++) {
					encode_double(data[i], buf + i * 8);
				}
				buf += int64_t(count) * 8;
			}
			r_len += count * 8;
		} break;
		case Variant::PACKED_STRING_ARRAY: {
			// Each element counts and writes one terminating zero byte,
			// unlike a string field.
			const Vector<String> &data = *VariantInternal::get_packed<String>(&p_variant);
			Error err = _encode_packed_header(data.size(), 0, buf, r_len);
			if (err != OK) {
				return err;
			}
			for (int64_t i = 0; i < data.size(); i++) {
				const CharString utf8 = data[i].utf8();
				const int64_t bytes = int64_t(utf8.length()) + 1;
				if (!_length_fits(r_len, 4 + bytes + 3)) {
					return ERR_OUT_OF_MEMORY;
				}
				if (buf) {
					encode_uint32(uint32_t(bytes), buf);
					buf += 4;
					memcpy(buf, utf8.get_data(), size_t(bytes));
					buf += bytes;
				}
				r_len += int(4 + bytes);
				_encode_pad(buf, r_len);
			}
		} break;
		case Variant::PACKED_VECTOR2_ARRAY: {
			const Vector<Vector2> &data = *VariantInternal::get_packed<Vector2>(&p_variant);
			const Error err = _encode_packed_header(data.size(), 8, buf, r_len);
			if (err != OK) {
				return err;
			}
			for (int64_t i = 0; i < data.size(); i++) {
				_encode_floats(data[i].coord, 2, buf, r_len);
			}
		} break;
		case Variant::PACKED_VECTOR3_ARRAY: {
			const Vector<Vector3> &data = *VariantInternal::get_packed<Vector3>(&p_variant);
			const Error err = _encode_packed_header(data.size(), 12, buf, r_len);
			if (err != OK) {
				return err;
			}
			for (int64_t i = 0; i < data.size(); i++) {
				_encode_floats(data[i].coord, 3, buf, r_len);
			}
		} break;
		case Variant::PACKED_COLOR_ARRAY: {
			const Vector<Color> &data = *VariantInternal::get_packed<Color>(&p_variant);
			const Error err = _encode_packed_header(data.size(), 16, buf, r_len);
			if (err != OK) {
				return err;
			}
			for (int64_t i = 0; i < data.size(); i++) {
				const Color &c = data[i];
				const float floats[4] = { c.r, c.g, c.b, c.a };
				_encode_floats(floats, 4, buf, r_len);
			}
		} break;
		case Variant::PACKED_VECTOR4_ARRAY: {
			const Vector<Vector4> &data = *VariantInternal::get_packed<Vector4>(&p_variant);
			const Error err = _encode_packed_header(data.size(), 16, buf, r_len);
			if (err != OK) {
				return err;
			}
			for (int64_t i = 0; i < data.size(); i++) {
				_encode_floats(data[i].coord, 4, buf, r_len);
			}
		} break;
		case Variant::VARIANT_MAX: {
			ERR_FAIL_V(ERR_BUG);
		}
	}

	return OK;
}
