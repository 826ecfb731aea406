#include "core/variant/variant.h"

#include <cmath>
#include <cstring>

// Conversions of a value to native types. They never fail and never report:
// a source the target does not accept gives the target's zero, empty or
// identity value. Whether a conversion is allowed is asked separately
// (can_convert, can_convert_strict) and is not consulted here.

namespace {

template <typename T>
const T &payload(const void *p_mem) {
	return *reinterpret_cast<const T *>(p_mem);
}

// Double to integer without the undefined behaviour of an out-of-range
// cast: NaN gives 0, values beyond the range stick at its ends.
int32_t double_to_int32(double p_value) {
	if (std::isnan(p_value)) {
		return 0;
	}
	if (p_value >= 2147483647.0) {
		return INT32_MAX;
	}
	if (p_value <= -2147483648.0) {
		return INT32_MIN;
	}
	return int32_t(p_value);
}

int64_t double_to_int64(double p_value) {
	if (std::isnan(p_value)) {
		return 0;
	}
	if (p_value >= 9223372036854775808.0) {
		return INT64_MAX;
	}
	if (p_value < -9223372036854775808.0) {
		return INT64_MIN;
	}
	return int64_t(p_value);
}

uint64_t double_to_uint64(double p_value) {
	constexpr double two_63 = 9223372036854775808.0;
	if (p_value >= two_63) {
		// Values of 2^63 and above: bit 63 set, the rest converted.
		return uint64_t(double_to_int64(p_value - two_63)) | (uint64_t(1) << 63);
	}
	return uint64_t(double_to_int64(p_value));
}

// Vectors read component-wise from any vector source; missing components
// are 0, extra ones dropped.
Vector4 float_components(const Variant::Type p_type, const void *p_mem) {
	switch (p_type) {
		case Variant::VECTOR2: {
			const Vector2 &v = payload<Vector2>(p_mem);
			return Vector4(v.x, v.y, 0, 0);
		}
		case Variant::VECTOR2I: {
			const Vector2 v = payload<Vector2i>(p_mem);
			return Vector4(v.x, v.y, 0, 0);
		}
		case Variant::VECTOR3: {
			const Vector3 &v = payload<Vector3>(p_mem);
			return Vector4(v.x, v.y, v.z, 0);
		}
		case Variant::VECTOR3I: {
			const Vector3 v = payload<Vector3i>(p_mem);
			return Vector4(v.x, v.y, v.z, 0);
		}
		case Variant::VECTOR4:
			return payload<Vector4>(p_mem);
		case Variant::VECTOR4I:
			return payload<Vector4i>(p_mem);
		default:
			return Vector4();
	}
}

} // namespace

// ---- Convertibility ----

namespace {

bool is_packed_array(Variant::Type p_type) {
	return p_type >= Variant::PACKED_BYTE_ARRAY && p_type < Variant::VARIANT_MAX;
}

// The target rows shared by both rules (everything but the three numeric
// rows and STRING, which differ).
bool common_rule(Variant::Type p_from, Variant::Type p_to) {
	switch (p_to) {
		case Variant::VECTOR2:
			return p_from == Variant::VECTOR2I;
		case Variant::VECTOR2I:
			return p_from == Variant::VECTOR2;
		case Variant::RECT2:
			return p_from == Variant::RECT2I;
		case Variant::RECT2I:
			return p_from == Variant::RECT2;
		case Variant::VECTOR3:
			return p_from == Variant::VECTOR3I;
		case Variant::VECTOR3I:
			return p_from == Variant::VECTOR3;
		case Variant::TRANSFORM2D:
			return p_from == Variant::TRANSFORM3D;
		case Variant::VECTOR4:
			return p_from == Variant::VECTOR4I;
		case Variant::VECTOR4I:
			return p_from == Variant::VECTOR4;
		case Variant::QUATERNION:
			return p_from == Variant::BASIS;
		case Variant::BASIS:
			return p_from == Variant::QUATERNION;
		case Variant::TRANSFORM3D:
			return p_from == Variant::TRANSFORM2D || p_from == Variant::QUATERNION || p_from == Variant::BASIS || p_from == Variant::PROJECTION;
		case Variant::PROJECTION:
			return p_from == Variant::TRANSFORM3D;
		case Variant::COLOR:
			return p_from == Variant::STRING || p_from == Variant::INT;
		case Variant::STRING_NAME:
		case Variant::NODE_PATH:
			return p_from == Variant::STRING;
		case Variant::RID:
			return p_from == Variant::OBJECT;
		case Variant::ARRAY:
			return is_packed_array(p_from);
		default:
			if (is_packed_array(p_to)) {
				return p_from == Variant::ARRAY;
			}
			// PLANE, AABB, OBJECT, CALLABLE, SIGNAL, DICTIONARY.
			return false;
	}
}

// Steps shared by both rules; -1 when the target's row decides.
int convertibility_prelude(Variant::Type p_from, Variant::Type p_to) {
	if (p_from == p_to || p_to == Variant::NIL) {
		return 1;
	}
	if (p_from == Variant::NIL) {
		return p_to == Variant::OBJECT ? 1 : 0;
	}
	if (p_to < Variant::NIL || p_to >= Variant::VARIANT_MAX) {
		return 0;
	}
	return -1;
}

} // namespace

bool Variant::can_convert(Type p_type_from, Type p_type_to) {
	const int prelude = convertibility_prelude(p_type_from, p_type_to);
	if (prelude >= 0) {
		return prelude == 1;
	}
	switch (p_type_to) {
		case BOOL:
			return p_type_from == INT || p_type_from == FLOAT || p_type_from == STRING;
		case INT:
			return p_type_from == BOOL || p_type_from == FLOAT || p_type_from == STRING;
		case FLOAT:
			return p_type_from == BOOL || p_type_from == INT || p_type_from == STRING;
		case STRING:
			return p_type_from != OBJECT;
		default:
			return common_rule(p_type_from, p_type_to);
	}
}

bool Variant::can_convert_strict(Type p_type_from, Type p_type_to) {
	const int prelude = convertibility_prelude(p_type_from, p_type_to);
	if (prelude >= 0) {
		return prelude == 1;
	}
	switch (p_type_to) {
		case BOOL:
			return p_type_from == INT || p_type_from == FLOAT;
		case INT:
			return p_type_from == BOOL || p_type_from == FLOAT;
		case FLOAT:
			return p_type_from == BOOL || p_type_from == INT;
		case STRING:
			return p_type_from == NODE_PATH || p_type_from == STRING_NAME;
		default:
			return common_rule(p_type_from, p_type_to);
	}
}

// ---- Numbers ----

Variant::operator bool() const {
	return booleanize();
}

// Integers narrower than 64 bits (and the 8- and 16-bit unsigned ones) read
// a float through a signed 32-bit integer and keep its low bits.
#define VARIANT_NARROW_INT_CONVERSION(m_type)                      \
	Variant::operator m_type() const {                             \
		switch (type) {                                            \
			case BOOL:                                             \
				return _data._bool ? 1 : 0;                        \
			case INT:                                              \
				return static_cast<m_type>(_data._int);                         \
			case FLOAT:                                            \
				return static_cast<m_type>(double_to_int32(_data._float));      \
			case STRING:                                           \
				return static_cast<m_type>(payload<String>(_data._mem).to_int()); \
			default:                                               \
				return 0;                                          \
		}                                                          \
	}
VARIANT_NARROW_INT_CONVERSION(signed char)
VARIANT_NARROW_INT_CONVERSION(unsigned char)
VARIANT_NARROW_INT_CONVERSION(short)
VARIANT_NARROW_INT_CONVERSION(unsigned short)
VARIANT_NARROW_INT_CONVERSION(int)
#undef VARIANT_NARROW_INT_CONVERSION

// The 32-bit unsigned form goes through a signed 64-bit integer; the 64-bit
// forms convert directly.
#define VARIANT_WIDE_INT_CONVERSION(m_type, m_from_double)         \
	Variant::operator m_type() const {                             \
		switch (type) {                                            \
			case BOOL:                                             \
				return _data._bool ? 1 : 0;                        \
			case INT:                                              \
				return static_cast<m_type>(_data._int);                         \
			case FLOAT:                                            \
				return static_cast<m_type>(m_from_double(_data._float));        \
			case STRING:                                           \
				return static_cast<m_type>(payload<String>(_data._mem).to_int()); \
			default:                                               \
				return 0;                                          \
		}                                                          \
	}
VARIANT_WIDE_INT_CONVERSION(unsigned int, double_to_int64)
VARIANT_WIDE_INT_CONVERSION(long long, double_to_int64)
VARIANT_WIDE_INT_CONVERSION(unsigned long long, double_to_uint64)
#undef VARIANT_WIDE_INT_CONVERSION

// long is 32 bits on Windows and 64 bits elsewhere: it reads like the
// integer of its width.
Variant::operator long() const {
	if constexpr (sizeof(long) == 8) {
		return static_cast<long>(operator long long());
	} else {
		return static_cast<long>(operator int());
	}
}

Variant::operator unsigned long() const {
	if constexpr (sizeof(unsigned long) == 8) {
		return (unsigned long)(operator unsigned long long());
	} else {
		return (unsigned long)(operator unsigned int());
	}
}

Variant::operator double() const {
	switch (type) {
		case BOOL:
			return _data._bool ? 1.0 : 0.0;
		case INT:
			return double(_data._int);
		case FLOAT:
			return _data._float;
		case STRING:
			return payload<String>(_data._mem).to_float();
		default:
			return 0.0;
	}
}

Variant::operator float() const {
	if (type == INT) {
		// Straight from the 64-bit integer: rounding through a double first
		// can land on the other side of a halfway point.
		return float(_data._int);
	}
	return float(operator double());
}

// ---- Texts and names ----

Variant::operator String() const {
	return stringify(0);
}

Variant::operator StringName() const {
	switch (type) {
		case STRING_NAME:
			return payload<StringName>(_data._mem);
		case STRING:
			return StringName(payload<String>(_data._mem));
		default:
			return StringName();
	}
}

// ---- Vectors ----

Variant::operator Vector2() const {
	const Vector4 v = float_components(type, _data._mem);
	return Vector2(v.x, v.y);
}

Variant::operator Vector2i() const {
	switch (type) {
		case VECTOR2I:
			return payload<Vector2i>(_data._mem);
		case VECTOR3I:
		case VECTOR4I:
		case VECTOR2:
		case VECTOR3:
		case VECTOR4:
			// Integer sources pass through floats too.
			return Vector2i(operator Vector2());
		default:
			return Vector2i();
	}
}

Variant::operator Vector3() const {
	const Vector4 v = float_components(type, _data._mem);
	return Vector3(v.x, v.y, v.z);
}

Variant::operator Vector3i() const {
	switch (type) {
		case VECTOR2I: {
			const Vector2i &v = payload<Vector2i>(_data._mem);
			return Vector3i(v.x, v.y, 0);
		}
		case VECTOR3I:
			return payload<Vector3i>(_data._mem);
		case VECTOR4I: {
			const Vector4i &v = payload<Vector4i>(_data._mem);
			return Vector3i(v.x, v.y, v.z);
		}
		case VECTOR2:
		case VECTOR3:
		case VECTOR4:
			return Vector3i(operator Vector3());
		default:
			return Vector3i();
	}
}

Variant::operator Vector4() const {
	return float_components(type, _data._mem);
}

Variant::operator Vector4i() const {
	switch (type) {
		case VECTOR2I: {
			const Vector2i &v = payload<Vector2i>(_data._mem);
			return Vector4i(v.x, v.y, 0, 0);
		}
		case VECTOR3I: {
			const Vector3i &v = payload<Vector3i>(_data._mem);
			return Vector4i(v.x, v.y, v.z, 0);
		}
		case VECTOR4I:
			return payload<Vector4i>(_data._mem);
		case VECTOR2:
		case VECTOR3:
		case VECTOR4:
			return Vector4i(operator Vector4());
		default:
			return Vector4i();
	}
}

// ---- Rectangles, planes and boxes ----

Variant::operator Rect2() const {
	switch (type) {
		case RECT2:
			return payload<Rect2>(_data._mem);
		case RECT2I:
			return Rect2(payload<Rect2i>(_data._mem));
		default:
			return Rect2();
	}
}

Variant::operator Rect2i() const {
	switch (type) {
		case RECT2I:
			return payload<Rect2i>(_data._mem);
		case RECT2:
			return Rect2i(payload<Rect2>(_data._mem));
		default:
			return Rect2i();
	}
}

Variant::operator Plane() const {
	return type == PLANE ? payload<Plane>(_data._mem) : Plane();
}

Variant::operator ::AABB() const {
	return type == AABB ? *_data._aabb : ::AABB();
}

// ---- Rotations and transforms ----

Variant::operator Basis() const {
	switch (type) {
		case BASIS:
			return *_data._basis;
		case TRANSFORM3D:
			return _data._transform3d->basis;
		case QUATERNION:
			return Basis(payload<Quaternion>(_data._mem));
		default:
			return Basis();
	}
}

Variant::operator Quaternion() const {
	switch (type) {
		case QUATERNION:
			return payload<Quaternion>(_data._mem);
		case BASIS:
			return _data._basis->get_quaternion();
		case TRANSFORM3D:
			return _data._transform3d->basis.get_quaternion();
		default:
			return Quaternion();
	}
}

Variant::operator Transform2D() const {
	switch (type) {
		case TRANSFORM2D:
			return *_data._transform2d;
		case TRANSFORM3D: {
			const Transform3D &t = *_data._transform3d;
			Transform2D m;
			m.columns[0] = Vector2(t.basis.rows[0].x, t.basis.rows[1].x);
			m.columns[1] = Vector2(t.basis.rows[0].y, t.basis.rows[1].y);
			m.columns[2] = Vector2(t.origin.x, t.origin.y);
			return m;
		}
		default:
			return Transform2D();
	}
}

Variant::operator Transform3D() const {
	switch (type) {
		case TRANSFORM3D:
			return *_data._transform3d;
		case TRANSFORM2D: {
			const Transform2D &t = *_data._transform2d;
			Transform3D m;
			m.basis.rows[0] = Vector3(t.columns[0].x, t.columns[1].x, 0);
			m.basis.rows[1] = Vector3(t.columns[0].y, t.columns[1].y, 0);
			m.basis.rows[2] = Vector3(0, 0, 1);
			m.origin = Vector3(t.columns[2].x, t.columns[2].y, 0);
			return m;
		}
		case BASIS:
			return Transform3D(*_data._basis, Vector3());
		case QUATERNION:
			return Transform3D(Basis(payload<Quaternion>(_data._mem)), Vector3());
		case PROJECTION:
			return Transform3D(*_data._projection);
		default:
			return Transform3D();
	}
}

Variant::operator Projection() const {
	switch (type) {
		case PROJECTION:
			return *_data._projection;
		case TRANSFORM3D:
		case TRANSFORM2D:
		case BASIS:
		case QUATERNION:
			return Projection(operator Transform3D());
		default:
			return Projection();
	}
}

// ---- Colours ----

Variant::operator Color() const {
	switch (type) {
		case COLOR:
			return payload<Color>(_data._mem);
		case STRING: {
			const String &text = payload<String>(_data._mem);
			if (Color::html_is_valid(text)) {
				return Color::html(text);
			}
			// Prints its own error for a name it does not know.
			return Color::named(text);
		}
		case INT:
			// 0xRRGGBBAA in the low 32 bits.
			return Color::hex(uint32_t(_data._int));
		default:
			return Color();
	}
}

// ---- Resource ids ----

Variant::operator ::RID() const {
	switch (type) {
		case RID:
			return payload<::RID>(_data._mem);
		case OBJECT:
			return _get_object_rid();
		default:
			return ::RID();
	}
}

// ---- Callables, signals and dictionaries ----

Variant::operator Callable() const {
	if (type == CALLABLE) {
		return *reinterpret_cast<const Callable *>(_data._mem);
	}
	return Callable();
}

Variant::operator Signal() const {
	if (type == SIGNAL) {
		return *reinterpret_cast<const Signal *>(_data._mem);
	}
	return Signal();
}

Variant::operator Dictionary() const {
	if (type == DICTIONARY) {
		return *reinterpret_cast<const Dictionary *>(_data._mem);
	}
	return Dictionary();
}
