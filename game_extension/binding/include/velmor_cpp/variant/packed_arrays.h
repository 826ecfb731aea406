#pragma once

// The engine's ten packed arrays as the library holds them: 16 opaque bytes
// each (a handle to the engine's copy-on-write elements). Element access
// calls the engine's index functions directly; writable access makes the
// engine's storage unshared first.
//
// Value types. Threads: one value is not synchronized.

#include <velmor_cpp/variant/array.h>
#include <velmor_cpp/variant/builtin_value.h>
#include <velmor_cpp/variant/color.h>
#include <velmor_cpp/variant/string.h>
#include <velmor_cpp/variant/transform2d.h>
#include <velmor_cpp/variant/transform3d.h>
#include <velmor_cpp/variant/variant.h>
#include <velmor_cpp/variant/vector2.h>
#include <velmor_cpp/variant/vector3.h>
#include <velmor_cpp/variant/vector4.h>

namespace velmor {

// The members every packed array shares, with its element type. An index
// outside 0 to size - 1 is reported and gives a zero element instead; ptr
// and ptrw of an empty array give null.
#define VELMOR_PACKED_ARRAY_MEMBERS(m_class, m_element) \
	VELMOR_BUILTIN_VALUE_MEMBERS(m_class, 16) \
\
public: \
	explicit m_class(const Array &p_from); \
	const m_element &operator[](int64_t p_index) const; \
	m_element &operator[](int64_t p_index); \
	const m_element *ptr() const; \
	m_element *ptrw(); \
	bool operator==(const m_class &p_other) const; \
	bool operator!=(const m_class &p_other) const; \
	m_class operator+(const m_class &p_other) const; \
	bool operator!() const;

class PackedByteArray {
	VELMOR_PACKED_ARRAY_MEMBERS(PackedByteArray, uint8_t)
#include <velmor_cpp/variant/methods/packed_byte_array.gen.inc>
};

class PackedInt32Array {
	VELMOR_PACKED_ARRAY_MEMBERS(PackedInt32Array, int32_t)
#include <velmor_cpp/variant/methods/packed_int32_array.gen.inc>
};

class PackedInt64Array {
	VELMOR_PACKED_ARRAY_MEMBERS(PackedInt64Array, int64_t)
#include <velmor_cpp/variant/methods/packed_int64_array.gen.inc>
};

class PackedFloat32Array {
	VELMOR_PACKED_ARRAY_MEMBERS(PackedFloat32Array, float)
#include <velmor_cpp/variant/methods/packed_float32_array.gen.inc>
};

class PackedFloat64Array {
	VELMOR_PACKED_ARRAY_MEMBERS(PackedFloat64Array, double)
#include <velmor_cpp/variant/methods/packed_float64_array.gen.inc>
};

class PackedStringArray {
	VELMOR_PACKED_ARRAY_MEMBERS(PackedStringArray, String)
#include <velmor_cpp/variant/methods/packed_string_array.gen.inc>
};

class PackedVector2Array {
	VELMOR_PACKED_ARRAY_MEMBERS(PackedVector2Array, Vector2)

public:
	PackedVector2Array operator*(const Transform2D &p_transform) const;
#include <velmor_cpp/variant/methods/packed_vector2_array.gen.inc>
};

class PackedVector3Array {
	VELMOR_PACKED_ARRAY_MEMBERS(PackedVector3Array, Vector3)

public:
	PackedVector3Array operator*(const Transform3D &p_transform) const;
#include <velmor_cpp/variant/methods/packed_vector3_array.gen.inc>
};

class PackedColorArray {
	VELMOR_PACKED_ARRAY_MEMBERS(PackedColorArray, Color)
#include <velmor_cpp/variant/methods/packed_color_array.gen.inc>
};

class PackedVector4Array {
	VELMOR_PACKED_ARRAY_MEMBERS(PackedVector4Array, Vector4)
#include <velmor_cpp/variant/methods/packed_vector4_array.gen.inc>
};

#undef VELMOR_PACKED_ARRAY_MEMBERS

} // namespace velmor
