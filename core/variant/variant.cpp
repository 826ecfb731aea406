#include "core/variant/variant.h"

#include "core/io/ip_address.h"
#include "core/templates/hash_map.h"

#include <cstring>

// Which types hold something that destroying, clearing or overwriting must
// release.
const bool Variant::needs_release[Variant::VARIANT_MAX] = {
	false, // NIL
	false, // BOOL
	false, // INT
	false, // FLOAT
	true, // STRING
	false, // VECTOR2
	false, // VECTOR2I
	false, // RECT2
	false, // RECT2I
	false, // VECTOR3
	false, // VECTOR3I
	true, // TRANSFORM2D
	false, // VECTOR4
	false, // VECTOR4I
	false, // PLANE
	false, // QUATERNION
	true, // AABB
	true, // BASIS
	true, // TRANSFORM3D
	true, // PROJECTION
	false, // COLOR
	true, // STRING_NAME
	true, // NODE_PATH
	false, // RID
	true, // OBJECT
	true, // CALLABLE
	true, // SIGNAL
	true, // DICTIONARY
	true, // ARRAY
	true, // PACKED_BYTE_ARRAY
	true, // PACKED_INT32_ARRAY
	true, // PACKED_INT64_ARRAY
	true, // PACKED_FLOAT32_ARRAY
	true, // PACKED_FLOAT64_ARRAY
	true, // PACKED_STRING_ARRAY
	true, // PACKED_VECTOR2_ARRAY
	true, // PACKED_VECTOR3_ARRAY
	true, // PACKED_COLOR_ARRAY
	true, // PACKED_VECTOR4_ARRAY
};

static_assert(sizeof(String) <= 16 && sizeof(StringName) <= 16 && sizeof(NodePath) <= 16);
static_assert(sizeof(Vector4) == 16 && sizeof(Rect2) == 16 && sizeof(Rect2i) == 16 && sizeof(Plane) == 16);
static_assert(sizeof(Quaternion) == 16 && sizeof(Color) == 16 && sizeof(::RID) == 8);

namespace {

const char *const type_names[Variant::VARIANT_MAX] = {
	"Nil",
	"bool",
	"int",
	"float",
	"String",
	"Vector2",
	"Vector2i",
	"Rect2",
	"Rect2i",
	"Vector3",
	"Vector3i",
	"Transform2D",
	"Vector4",
	"Vector4i",
	"Plane",
	"Quaternion",
	"AABB",
	"Basis",
	"Transform3D",
	"Projection",
	"Color",
	"StringName",
	"NodePath",
	"RID",
	"Object",
	"Callable",
	"Signal",
	"Dictionary",
	"Array",
	"PackedByteArray",
	"PackedInt32Array",
	"PackedInt64Array",
	"PackedFloat32Array",
	"PackedFloat64Array",
	"PackedStringArray",
	"PackedVector2Array",
	"PackedVector3Array",
	"PackedColorArray",
	"PackedVector4Array",
};

template <typename T>
T *payload_as(void *p_mem) {
	return reinterpret_cast<T *>(p_mem);
}

template <typename T>
const T *payload_as(const void *p_mem) {
	return reinterpret_cast<const T *>(p_mem);
}

} // namespace

// ---- Type names ----

String Variant::get_type_name(Type p_type) {
	if (p_type < NIL || p_type >= VARIANT_MAX) {
		return String();
	}
	return String(type_names[p_type]);
}

Variant::Type Variant::get_type_by_name(const String &p_type_name) {
	static const HashMap<String, Type> types = [] {
		HashMap<String, Type> map;
		for (int i = 0; i < VARIANT_MAX; i++) {
			map.insert(String(type_names[i]), Type(i));
		}
		return map;
	}();
	const Type *found = types.get_or_null(p_type_name);
	return found ? *found : VARIANT_MAX;
}

// ---- Packed-array holders ----

Variant::PackedArrayRefBase *Variant::PackedArrayRefBase::reference() {
	return refcount.conditional_increment() != 0 ? this : nullptr;
}

void Variant::PackedArrayRefBase::unreference() {
	if (refcount.decrement() == 0) {
		// The plain (virtual) destructor, then the block goes back to the
		// engine allocator it came from.
		this->~PackedArrayRefBase();
		Memory::free_static(this, false);
	}
}

template <typename T>
Variant::PackedArrayRef<T> *Variant::PackedArrayRef<T>::create(const Vector<T> &p_from) {
	PackedArrayRef<T> *holder = memnew(PackedArrayRef<T>);
	CRASH_COND_MSG(holder == nullptr, "Out of memory.");
	holder->array = p_from;
	return holder;
}

template <typename T>
void Variant::_init_packed(const Vector<T> &p_array) {
	_data.packed_array = PackedArrayRef<T>::create(p_array);
}

// ---- Lifetime ----

void Variant::_zero_payload() {
	memset(_data._mem, 0, sizeof(_data._mem));
}

void Variant::_clear_internal() {
	switch (type) {
		case STRING:
			payload_as<String>(_data._mem)->~String();
			break;
		case TRANSFORM2D:
			if (_data._transform2d) {
				Pools::free_small(_data._transform2d);
			}
			break;
		case AABB:
			if (_data._aabb) {
				Pools::free_small(_data._aabb);
			}
			break;
		case BASIS:
			if (_data._basis) {
				Pools::free_medium(_data._basis);
			}
			break;
		case TRANSFORM3D:
			if (_data._transform3d) {
				Pools::free_medium(_data._transform3d);
			}
			break;
		case PROJECTION:
			if (_data._projection) {
				Pools::free_large(_data._projection);
			}
			break;
		case STRING_NAME:
			// Releases only while the name table exists and the name is set.
			payload_as<StringName>(_data._mem)->~StringName();
			break;
		case NODE_PATH:
			payload_as<NodePath>(_data._mem)->~NodePath();
			break;
		case OBJECT: {
			const ObjectPayload old = _get_obj();
			_get_obj() = ObjectPayload();
			_release_object(old.id, old.obj);
		} break;
		case PACKED_BYTE_ARRAY:
		case PACKED_INT32_ARRAY:
		case PACKED_INT64_ARRAY:
		case PACKED_FLOAT32_ARRAY:
		case PACKED_FLOAT64_ARRAY:
		case PACKED_STRING_ARRAY:
		case PACKED_VECTOR2_ARRAY:
		case PACKED_VECTOR3_ARRAY:
		case PACKED_COLOR_ARRAY:
		case PACKED_VECTOR4_ARRAY:
			_data.packed_array->unreference();
			break;
		case CALLABLE:
			payload_as<Callable>(_data._mem)->~Callable();
			break;
		case SIGNAL:
			payload_as<Signal>(_data._mem)->~Signal();
			break;
		case DICTIONARY:
			payload_as<Dictionary>(_data._mem)->~Dictionary();
			break;
		case ARRAY:
			payload_as<Array>(_data._mem)->~Array();
			break;
		default:
			break;
	}
	type = NIL;
	_zero_payload();
}

void Variant::clear() {
	if (needs_release[type]) {
		_clear_internal();
	} else {
		type = NIL;
	}
}

// The copy rule: makes this value a copy of p_variant, releasing what it held.
void Variant::reference(const Variant &p_variant) {
	if (type == OBJECT && p_variant.type == OBJECT) {
		_ref_object_payload(p_variant._get_obj());
		return;
	}

	// A container or object may be what keeps the source alive (the source
	// is one of its elements): releasing it first would leave the source
	// dangling, so copy from a value of our own.
	if (type == ARRAY || type == DICTIONARY || type == OBJECT || type == CALLABLE) {
		const Variant source = p_variant;
		clear();
		reference(source);
		return;
	}

	clear();
	_zero_payload();
	type = p_variant.type;

	switch (p_variant.type) {
		case NIL:
			break;
		case STRING:
			memnew_placement(_data._mem, String(*payload_as<String>(p_variant._data._mem)));
			break;
		case TRANSFORM2D:
			_data._transform2d = memnew_placement(Pools::alloc_small(), Transform2D(*p_variant._data._transform2d));
			break;
		case AABB:
			_data._aabb = memnew_placement(Pools::alloc_small(), ::AABB(*p_variant._data._aabb));
			break;
		case BASIS:
			_data._basis = memnew_placement(Pools::alloc_medium(), Basis(*p_variant._data._basis));
			break;
		case TRANSFORM3D:
			_data._transform3d = memnew_placement(Pools::alloc_medium(), Transform3D(*p_variant._data._transform3d));
			break;
		case PROJECTION:
			_data._projection = memnew_placement(Pools::alloc_large(), Projection(*p_variant._data._projection));
			break;
		case STRING_NAME:
			memnew_placement(_data._mem, StringName(*payload_as<StringName>(p_variant._data._mem)));
			break;
		case NODE_PATH:
			memnew_placement(_data._mem, NodePath(*payload_as<NodePath>(p_variant._data._mem)));
			break;
		case OBJECT:
			_ref_object_payload(p_variant._get_obj());
			break;
#define VARIANT_COPY_PACKED(m_code, m_type)                                         \
	case m_code:                                                                    \
		_data.packed_array = p_variant._data.packed_array->reference();             \
		if (!_data.packed_array) {                                                  \
			/* The source holder is being destroyed: start from an empty one. */ \
			_data.packed_array = PackedArrayRef<m_type>::create();                  \
		}                                                                           \
		break;
			VARIANT_COPY_PACKED(PACKED_BYTE_ARRAY, uint8_t)
			VARIANT_COPY_PACKED(PACKED_INT32_ARRAY, int32_t)
			VARIANT_COPY_PACKED(PACKED_INT64_ARRAY, int64_t)
			VARIANT_COPY_PACKED(PACKED_FLOAT32_ARRAY, float)
			VARIANT_COPY_PACKED(PACKED_FLOAT64_ARRAY, double)
			VARIANT_COPY_PACKED(PACKED_STRING_ARRAY, String)
			VARIANT_COPY_PACKED(PACKED_VECTOR2_ARRAY, Vector2)
			VARIANT_COPY_PACKED(PACKED_VECTOR3_ARRAY, Vector3)
			VARIANT_COPY_PACKED(PACKED_COLOR_ARRAY, Color)
			VARIANT_COPY_PACKED(PACKED_VECTOR4_ARRAY, Vector4)
#undef VARIANT_COPY_PACKED
		case CALLABLE:
			memnew_placement(_data._mem, Callable(*payload_as<Callable>(p_variant._data._mem)));
			break;
		case SIGNAL:
			memnew_placement(_data._mem, Signal(*payload_as<Signal>(p_variant._data._mem)));
			break;
		case DICTIONARY:
			memnew_placement(_data._mem, Dictionary(*payload_as<Dictionary>(p_variant._data._mem)));
			break;
		case ARRAY:
			memnew_placement(_data._mem, Array(*payload_as<Array>(p_variant._data._mem)));
			break;
		default:
			// Plain payloads: the bytes are the value.
			memcpy(_data._mem, p_variant._data._mem, sizeof(_data._mem));
			break;
	}
}

Variant &Variant::operator=(const Variant &p_variant) {
	if (this == &p_variant) {
		return *this;
	}
	if (type != p_variant.type) {
		reference(p_variant);
		return *this;
	}

	switch (type) {
		case NIL:
			break;
		case STRING:
			*payload_as<String>(_data._mem) = *payload_as<String>(p_variant._data._mem);
			break;
		// Pooled values are copied into the block this value already owns.
		case TRANSFORM2D:
			*_data._transform2d = *p_variant._data._transform2d;
			break;
		case AABB:
			*_data._aabb = *p_variant._data._aabb;
			break;
		case BASIS:
			*_data._basis = *p_variant._data._basis;
			break;
		case TRANSFORM3D:
			*_data._transform3d = *p_variant._data._transform3d;
			break;
		case PROJECTION:
			*_data._projection = *p_variant._data._projection;
			break;
		case STRING_NAME:
			*payload_as<StringName>(_data._mem) = *payload_as<StringName>(p_variant._data._mem);
			break;
		case NODE_PATH:
			*payload_as<NodePath>(_data._mem) = *payload_as<NodePath>(p_variant._data._mem);
			break;
		case OBJECT:
			_ref_object_payload(p_variant._get_obj());
			break;
		case PACKED_BYTE_ARRAY:
		case PACKED_INT32_ARRAY:
		case PACKED_INT64_ARRAY:
		case PACKED_FLOAT32_ARRAY:
		case PACKED_FLOAT64_ARRAY:
		case PACKED_STRING_ARRAY:
		case PACKED_VECTOR2_ARRAY:
		case PACKED_VECTOR3_ARRAY:
		case PACKED_COLOR_ARRAY:
		case PACKED_VECTOR4_ARRAY: {
			if (_data.packed_array == p_variant._data.packed_array) {
				break;
			}
			// Take the new holder before letting go of the old one; when the
			// source is being destroyed, keep what this value has.
			PackedArrayRefBase *taken = p_variant._data.packed_array->reference();
			if (taken) {
				_data.packed_array->unreference();
				_data.packed_array = taken;
			}
		} break;
		case CALLABLE:
			*payload_as<Callable>(_data._mem) = *payload_as<Callable>(p_variant._data._mem);
			break;
		case SIGNAL:
			*payload_as<Signal>(_data._mem) = *payload_as<Signal>(p_variant._data._mem);
			break;
		case DICTIONARY:
			*payload_as<Dictionary>(_data._mem) = *payload_as<Dictionary>(p_variant._data._mem);
			break;
		case ARRAY:
			*payload_as<Array>(_data._mem) = *payload_as<Array>(p_variant._data._mem);
			break;
		default:
			memcpy(_data._mem, p_variant._data._mem, sizeof(_data._mem));
			break;
	}
	return *this;
}

Variant::Variant(const Variant &p_variant) {
	_zero_payload();
	reference(p_variant);
}

// The default value of a type that zero() rebuilds: empty texts and arrays,
// identity transforms, no object.
void Variant::_make_default(Type p_type) {
	_zero_payload();
	type = p_type;
	switch (p_type) {
		case STRING:
			memnew_placement(_data._mem, String);
			break;
		case TRANSFORM2D:
			_data._transform2d = memnew_placement(Pools::alloc_small(), Transform2D);
			break;
		case AABB:
			_data._aabb = memnew_placement(Pools::alloc_small(), ::AABB);
			break;
		case BASIS:
			_data._basis = memnew_placement(Pools::alloc_medium(), Basis);
			break;
		case TRANSFORM3D:
			_data._transform3d = memnew_placement(Pools::alloc_medium(), Transform3D);
			break;
		case PROJECTION:
			_data._projection = memnew_placement(Pools::alloc_large(), Projection);
			break;
		case STRING_NAME:
			memnew_placement(_data._mem, StringName);
			break;
		case NODE_PATH:
			memnew_placement(_data._mem, NodePath);
			break;
		case OBJECT:
			break;
		case PACKED_BYTE_ARRAY:
			_init_packed(PackedByteArray());
			break;
		case PACKED_INT32_ARRAY:
			_init_packed(PackedInt32Array());
			break;
		case PACKED_INT64_ARRAY:
			_init_packed(PackedInt64Array());
			break;
		case PACKED_FLOAT32_ARRAY:
			_init_packed(PackedFloat32Array());
			break;
		case PACKED_FLOAT64_ARRAY:
			_init_packed(PackedFloat64Array());
			break;
		case PACKED_STRING_ARRAY:
			_init_packed(PackedStringArray());
			break;
		case PACKED_VECTOR2_ARRAY:
			_init_packed(PackedVector2Array());
			break;
		case PACKED_VECTOR3_ARRAY:
			_init_packed(PackedVector3Array());
			break;
		case PACKED_COLOR_ARRAY:
			_init_packed(PackedColorArray());
			break;
		case PACKED_VECTOR4_ARRAY:
			_init_packed(PackedVector4Array());
			break;
		case CALLABLE:
			memnew_placement(_data._mem, Callable);
			break;
		case SIGNAL:
			memnew_placement(_data._mem, Signal);
			break;
		case DICTIONARY:
			memnew_placement(_data._mem, Dictionary);
			break;
		case ARRAY:
			memnew_placement(_data._mem, Array);
			break;
		default:
			break;
	}
}

Variant VariantInternal::make_default(Variant::Type p_type) {
	switch (p_type) {
		case Variant::QUATERNION:
			return Variant(Quaternion());
		case Variant::COLOR:
			return Variant(Color());
		default: {
			Variant value;
			if (p_type > Variant::NIL && p_type < Variant::VARIANT_MAX) {
				value._make_default(p_type);
			}
			return value;
		}
	}
}

void Variant::zero() {
	switch (type) {
		case NIL:
			break;
		case BOOL:
			_data._bool = false;
			break;
		case INT:
		case FLOAT:
		case VECTOR2:
		case VECTOR2I:
		case RECT2:
		case RECT2I:
		case VECTOR4:
		case VECTOR4I:
		case PLANE:
		case VECTOR3:
		case VECTOR3I:
		case RID:
			_zero_payload();
			break;
		case QUATERNION:
			*payload_as<Quaternion>(_data._mem) = Quaternion();
			break;
		case COLOR:
			*payload_as<Color>(_data._mem) = Color();
			break;
		default: {
			const Type old_type = type;
			clear();
			_make_default(old_type);
		} break;
	}
}

// ---- Construction from native values ----

Variant::Variant(bool p_bool) {
	type = BOOL;
	_zero_payload();
	_data._bool = p_bool;
}

#define VARIANT_INT_CONSTRUCTOR(m_type)     \
	Variant::Variant(m_type p_value) {      \
		type = INT;                         \
		_zero_payload();                    \
		_data._int = static_cast<int64_t>(p_value); \
	}
VARIANT_INT_CONSTRUCTOR(signed char)
VARIANT_INT_CONSTRUCTOR(unsigned char)
VARIANT_INT_CONSTRUCTOR(short)
VARIANT_INT_CONSTRUCTOR(unsigned short)
VARIANT_INT_CONSTRUCTOR(int)
VARIANT_INT_CONSTRUCTOR(unsigned int)
VARIANT_INT_CONSTRUCTOR(long)
VARIANT_INT_CONSTRUCTOR(unsigned long)
VARIANT_INT_CONSTRUCTOR(long long)
// The bit pattern is kept: 2^63 and above read back negative.
VARIANT_INT_CONSTRUCTOR(unsigned long long)
#undef VARIANT_INT_CONSTRUCTOR

Variant::Variant(float p_float) {
	type = FLOAT;
	_zero_payload();
	_data._float = p_float;
}

Variant::Variant(double p_double) {
	type = FLOAT;
	_zero_payload();
	_data._float = p_double;
}

Variant::Variant(const String &p_string) {
	type = STRING;
	_zero_payload();
	memnew_placement(_data._mem, String(p_string));
}

Variant::Variant(const char *p_string) {
	type = STRING;
	_zero_payload();
	memnew_placement(_data._mem, String(p_string));
}

Variant::Variant(const char32_t *p_string) {
	type = STRING;
	_zero_payload();
	memnew_placement(_data._mem, String(p_string));
}

// Scripts see an address as its text.
Variant::Variant(const IPAddress &p_address) {
	type = STRING;
	_zero_payload();
	memnew_placement(_data._mem, String(p_address));
}

Variant::Variant(const StringName &p_string) {
	type = STRING_NAME;
	_zero_payload();
	memnew_placement(_data._mem, StringName(p_string));
}

Variant::Variant(const NodePath &p_node_path) {
	type = NODE_PATH;
	_zero_payload();
	memnew_placement(_data._mem, NodePath(p_node_path));
}

#define VARIANT_INLINE_CONSTRUCTOR(m_arg, m_code)             \
	Variant::Variant(const m_arg &p_value) {                  \
		type = m_code;                                        \
		_zero_payload();                                      \
		memnew_placement(_data._mem, m_arg(p_value));         \
	}
VARIANT_INLINE_CONSTRUCTOR(Vector2, VECTOR2)
VARIANT_INLINE_CONSTRUCTOR(Vector2i, VECTOR2I)
VARIANT_INLINE_CONSTRUCTOR(Rect2, RECT2)
VARIANT_INLINE_CONSTRUCTOR(Rect2i, RECT2I)
VARIANT_INLINE_CONSTRUCTOR(Vector3, VECTOR3)
VARIANT_INLINE_CONSTRUCTOR(Vector3i, VECTOR3I)
VARIANT_INLINE_CONSTRUCTOR(Vector4, VECTOR4)
VARIANT_INLINE_CONSTRUCTOR(Vector4i, VECTOR4I)
VARIANT_INLINE_CONSTRUCTOR(Plane, PLANE)
VARIANT_INLINE_CONSTRUCTOR(Quaternion, QUATERNION)
VARIANT_INLINE_CONSTRUCTOR(Color, COLOR)
VARIANT_INLINE_CONSTRUCTOR(::RID, RID)
#undef VARIANT_INLINE_CONSTRUCTOR

Variant::Variant(const Transform2D &p_transform) {
	type = TRANSFORM2D;
	_zero_payload();
	_data._transform2d = memnew_placement(Pools::alloc_small(), Transform2D(p_transform));
}

Variant::Variant(const ::AABB &p_aabb) {
	type = AABB;
	_zero_payload();
	_data._aabb = memnew_placement(Pools::alloc_small(), ::AABB(p_aabb));
}

Variant::Variant(const Basis &p_matrix) {
	type = BASIS;
	_zero_payload();
	_data._basis = memnew_placement(Pools::alloc_medium(), Basis(p_matrix));
}

Variant::Variant(const Transform3D &p_transform) {
	type = TRANSFORM3D;
	_zero_payload();
	_data._transform3d = memnew_placement(Pools::alloc_medium(), Transform3D(p_transform));
}

Variant::Variant(const Projection &p_projection) {
	type = PROJECTION;
	_zero_payload();
	_data._projection = memnew_placement(Pools::alloc_large(), Projection(p_projection));
}

#define VARIANT_PACKED_CONSTRUCTOR(m_arg, m_code) \
	Variant::Variant(const m_arg &p_array) {      \
		type = m_code;                            \
		_zero_payload();                          \
		_init_packed(p_array);                    \
	}
VARIANT_PACKED_CONSTRUCTOR(PackedByteArray, PACKED_BYTE_ARRAY)
VARIANT_PACKED_CONSTRUCTOR(PackedInt32Array, PACKED_INT32_ARRAY)
VARIANT_PACKED_CONSTRUCTOR(PackedInt64Array, PACKED_INT64_ARRAY)
VARIANT_PACKED_CONSTRUCTOR(PackedFloat32Array, PACKED_FLOAT32_ARRAY)
VARIANT_PACKED_CONSTRUCTOR(PackedFloat64Array, PACKED_FLOAT64_ARRAY)
VARIANT_PACKED_CONSTRUCTOR(PackedStringArray, PACKED_STRING_ARRAY)
VARIANT_PACKED_CONSTRUCTOR(PackedVector2Array, PACKED_VECTOR2_ARRAY)
VARIANT_PACKED_CONSTRUCTOR(PackedVector3Array, PACKED_VECTOR3_ARRAY)
VARIANT_PACKED_CONSTRUCTOR(PackedColorArray, PACKED_COLOR_ARRAY)
VARIANT_PACKED_CONSTRUCTOR(PackedVector4Array, PACKED_VECTOR4_ARRAY)
#undef VARIANT_PACKED_CONSTRUCTOR

Variant::Variant(const Callable &p_callable) {
	type = CALLABLE;
	_zero_payload();
	memnew_placement(_data._mem, Callable(p_callable));
}

Variant::Variant(const Signal &p_signal) {
	type = SIGNAL;
	_zero_payload();
	memnew_placement(_data._mem, Signal(p_signal));
}

Variant::Variant(const Dictionary &p_dictionary) {
	type = DICTIONARY;
	_zero_payload();
	memnew_placement(_data._mem, Dictionary(p_dictionary));
}

Variant::Variant(const Array &p_array) {
	type = ARRAY;
	_zero_payload();
	memnew_placement(_data._mem, Array(p_array));
}

// ---- Tests ----

bool Variant::is_type_shared(Type p_type) {
	return p_type == OBJECT || (p_type >= DICTIONARY && p_type < VARIANT_MAX);
}

bool Variant::is_read_only() const {
	// Only containers can be made read-only.
	switch (type) {
		case ARRAY:
			return payload_as<Array>(_data._mem)->is_read_only();
		case DICTIONARY:
			return payload_as<Dictionary>(_data._mem)->is_read_only();
		default:
			return false;
	}
}

bool Variant::is_null() const {
	return type != OBJECT || _get_obj().obj == nullptr;
}

bool Variant::is_ref_counted() const {
	return type == OBJECT && (_get_obj().id >> 63) != 0;
}

bool Variant::is_zero() const {
	switch (type) {
		case NIL:
			return true;
		case BOOL:
			return !_data._bool;
		case INT:
			return _data._int == 0;
		case FLOAT:
			return _data._float == 0.0;
		case STRING:
			return payload_as<String>(_data._mem)->is_empty();
		case VECTOR2:
			return *payload_as<Vector2>(_data._mem) == Vector2();
		case VECTOR2I:
			return *payload_as<Vector2i>(_data._mem) == Vector2i();
		case RECT2:
			return *payload_as<Rect2>(_data._mem) == Rect2();
		case RECT2I:
			return *payload_as<Rect2i>(_data._mem) == Rect2i();
		case VECTOR3:
			return *payload_as<Vector3>(_data._mem) == Vector3();
		case VECTOR3I:
			return *payload_as<Vector3i>(_data._mem) == Vector3i();
		case TRANSFORM2D:
			return *_data._transform2d == Transform2D();
		case VECTOR4:
			return *payload_as<Vector4>(_data._mem) == Vector4();
		case VECTOR4I:
			return *payload_as<Vector4i>(_data._mem) == Vector4i();
		case PLANE: {
			const Plane &p = *payload_as<Plane>(_data._mem);
			return p.normal == Vector3() && p.d == 0.0f;
		}
		case QUATERNION:
			return *payload_as<Quaternion>(_data._mem) == Quaternion();
		case AABB:
			return *_data._aabb == ::AABB();
		case BASIS:
			return *_data._basis == Basis();
		case TRANSFORM3D:
			return *_data._transform3d == Transform3D();
		case PROJECTION:
			return *_data._projection == Projection();
		case COLOR:
			return *payload_as<Color>(_data._mem) == Color();
		case STRING_NAME:
			return payload_as<StringName>(_data._mem)->is_empty();
		case NODE_PATH:
			return payload_as<NodePath>(_data._mem)->is_empty();
		case RID:
			return !payload_as<::RID>(_data._mem)->is_valid();
		case OBJECT:
			// A freed object counts as no object.
			return get_validated_object() == nullptr;
		case CALLABLE:
			return payload_as<Callable>(_data._mem)->is_null();
		case SIGNAL:
			return payload_as<Signal>(_data._mem)->is_null();
		case DICTIONARY:
			return payload_as<Dictionary>(_data._mem)->is_empty();
		case ARRAY:
			return payload_as<Array>(_data._mem)->is_empty();
		case PACKED_BYTE_ARRAY:
			return _packed<uint8_t>().is_empty();
		case PACKED_INT32_ARRAY:
			return _packed<int32_t>().is_empty();
		case PACKED_INT64_ARRAY:
			return _packed<int64_t>().is_empty();
		case PACKED_FLOAT32_ARRAY:
			return _packed<float>().is_empty();
		case PACKED_FLOAT64_ARRAY:
			return _packed<double>().is_empty();
		case PACKED_STRING_ARRAY:
			return _packed<String>().is_empty();
		case PACKED_VECTOR2_ARRAY:
			return _packed<Vector2>().is_empty();
		case PACKED_VECTOR3_ARRAY:
			return _packed<Vector3>().is_empty();
		case PACKED_COLOR_ARRAY:
			return _packed<Color>().is_empty();
		case PACKED_VECTOR4_ARRAY:
			return _packed<Vector4>().is_empty();
		default:
			return false;
	}
}

bool Variant::is_one() const {
	switch (type) {
		case NIL:
			return true;
		case BOOL:
			return _data._bool;
		case INT:
			return _data._int == 1;
		case FLOAT:
			return _data._float == 1.0;
		case VECTOR2:
			return *payload_as<Vector2>(_data._mem) == Vector2(1, 1);
		case VECTOR2I:
			return *payload_as<Vector2i>(_data._mem) == Vector2i(1, 1);
		case RECT2:
			return *payload_as<Rect2>(_data._mem) == Rect2(1, 1, 1, 1);
		case RECT2I:
			return *payload_as<Rect2i>(_data._mem) == Rect2i(1, 1, 1, 1);
		case VECTOR3:
			return *payload_as<Vector3>(_data._mem) == Vector3(1, 1, 1);
		case VECTOR3I:
			return *payload_as<Vector3i>(_data._mem) == Vector3i(1, 1, 1);
		case VECTOR4:
			return *payload_as<Vector4>(_data._mem) == Vector4(1, 1, 1, 1);
		case VECTOR4I:
			return *payload_as<Vector4i>(_data._mem) == Vector4i(1, 1, 1, 1);
		case PLANE: {
			const Plane &p = *payload_as<Plane>(_data._mem);
			return p.normal == Vector3(1, 1, 1) && p.d == 1.0f;
		}
		case COLOR:
			return *payload_as<Color>(_data._mem) == Color(1, 1, 1, 1);
		default:
			return !is_zero();
	}
}

bool Variant::booleanize() const {
	return !is_zero();
}
