#pragma once

// The library's Variant: 24 opaque bytes laid out as the engine's (a 32-bit
// type code, padding, a 16-byte payload; all zero is nil), created, copied,
// converted and destroyed only through interface functions. The library
// itself decides just four things: whether clearing or overwriting must
// destroy the old value first (by its type), that values of different types
// are never equal and order by type code, and how objects cross.
//
// Made and freed like any value. Threads: one value is not synchronized;
// what may be shared between threads is the engine's rule for the type held.

#include <velmor_cpp/core/object_id.h>
#include <velmor_cpp/core/vlextension_interface.h>
#include <velmor_cpp/variant/aabb.h>
#include <velmor_cpp/variant/basis.h>
#include <velmor_cpp/variant/color.h>
#include <velmor_cpp/variant/plane.h>
#include <velmor_cpp/variant/projection.h>
#include <velmor_cpp/variant/quaternion.h>
#include <velmor_cpp/variant/rect2.h>
#include <velmor_cpp/variant/rect2i.h>
#include <velmor_cpp/variant/transform2d.h>
#include <velmor_cpp/variant/transform3d.h>
#include <velmor_cpp/variant/vector2.h>
#include <velmor_cpp/variant/vector2i.h>
#include <velmor_cpp/variant/vector3.h>
#include <velmor_cpp/variant/vector3i.h>
#include <velmor_cpp/variant/vector4.h>
#include <velmor_cpp/variant/vector4i.h>

#include <cstdint>

namespace velmor {

class String;
class StringName;
class NodePath;
class RID;
class Callable;
class Signal;
class Dictionary;
class Array;
class PackedByteArray;
class PackedInt32Array;
class PackedInt64Array;
class PackedFloat32Array;
class PackedFloat64Array;
class PackedStringArray;
class PackedVector2Array;
class PackedVector3Array;
class PackedColorArray;
class PackedVector4Array;
class Wrapped;

class Variant {
	alignas(8) uint8_t _opaque[24];

	void _zero();

public:
	// The engine's type codes.
	enum Type : uint32_t {
		NIL,
		BOOL,
		INT,
		FLOAT,
		STRING,
		VECTOR2,
		VECTOR2I,
		RECT2,
		RECT2I,
		VECTOR3,
		VECTOR3I,
		TRANSFORM2D,
		VECTOR4,
		VECTOR4I,
		PLANE,
		QUATERNION,
		AABB,
		BASIS,
		TRANSFORM3D,
		PROJECTION,
		COLOR,
		STRING_NAME,
		NODE_PATH,
		RID,
		OBJECT,
		CALLABLE,
		SIGNAL,
		DICTIONARY,
		ARRAY,
		PACKED_BYTE_ARRAY,
		PACKED_INT32_ARRAY,
		PACKED_INT64_ARRAY,
		PACKED_FLOAT32_ARRAY,
		PACKED_FLOAT64_ARRAY,
		PACKED_STRING_ARRAY,
		PACKED_VECTOR2_ARRAY,
		PACKED_VECTOR3_ARRAY,
		PACKED_COLOR_ARRAY,
		PACKED_VECTOR4_ARRAY,
		VARIANT_MAX
	};

	// The engine's operator codes.
	enum Operator : uint32_t {
		OP_EQUAL,
		OP_NOT_EQUAL,
		OP_LESS,
		OP_LESS_EQUAL,
		OP_GREATER,
		OP_GREATER_EQUAL,
		OP_ADD,
		OP_SUBTRACT,
		OP_MULTIPLY,
		OP_DIVIDE,
		OP_NEGATE,
		OP_POSITIVE,
		OP_MODULE,
		OP_POWER,
		OP_SHIFT_LEFT,
		OP_SHIFT_RIGHT,
		OP_BIT_AND,
		OP_BIT_OR,
		OP_BIT_XOR,
		OP_BIT_NEGATE,
		OP_AND,
		OP_OR,
		OP_XOR,
		OP_NOT,
		OP_IN,
		OP_MAX
	};

	Variant();
	Variant(const Variant &p_other);
	// Takes over the other's bytes and leaves it nil; no engine call.
	Variant(Variant &&p_other) noexcept;
	~Variant();

	Variant(bool p_value);
	Variant(int8_t p_value);
	Variant(int16_t p_value);
	Variant(int32_t p_value);
	Variant(int64_t p_value);
	Variant(uint8_t p_value);
	Variant(uint16_t p_value);
	Variant(uint32_t p_value);
	Variant(uint64_t p_value);
	Variant(float p_value);
	Variant(double p_value);
	Variant(const char *p_text);
	Variant(const char32_t *p_text);
	Variant(const String &p_value);
	Variant(const Vector2 &p_value);
	Variant(const Vector2i &p_value);
	Variant(const Rect2 &p_value);
	Variant(const Rect2i &p_value);
	Variant(const Vector3 &p_value);
	Variant(const Vector3i &p_value);
	Variant(const Transform2D &p_value);
	Variant(const Vector4 &p_value);
	Variant(const Vector4i &p_value);
	Variant(const Plane &p_value);
	Variant(const Quaternion &p_value);
	Variant(const ::velmor::AABB &p_value);
	Variant(const Basis &p_value);
	Variant(const Transform3D &p_value);
	Variant(const Projection &p_value);
	Variant(const Color &p_value);
	Variant(const StringName &p_value);
	Variant(const NodePath &p_value);
	Variant(const ::velmor::RID &p_value);
	// A null object crosses as a pointer to a null engine-object pointer.
	Variant(const Wrapped *p_object);
	// An INT value holding the id.
	Variant(const ObjectID &p_id);
	Variant(const Callable &p_value);
	Variant(const Signal &p_value);
	Variant(const Dictionary &p_value);
	Variant(const Array &p_value);
	Variant(const PackedByteArray &p_value);
	Variant(const PackedInt32Array &p_value);
	Variant(const PackedInt64Array &p_value);
	Variant(const PackedFloat32Array &p_value);
	Variant(const PackedFloat64Array &p_value);
	Variant(const PackedStringArray &p_value);
	Variant(const PackedVector2Array &p_value);
	Variant(const PackedVector3Array &p_value);
	Variant(const PackedColorArray &p_value);
	Variant(const PackedVector4Array &p_value);

	// Assigning a value to itself keeps it.
	Variant &operator=(const Variant &p_other);
	// Exchanges the two values' bytes.
	Variant &operator=(Variant &&p_other) noexcept;

	operator bool() const;
	operator int8_t() const;
	operator int16_t() const;
	operator int32_t() const;
	operator int64_t() const;
	operator uint8_t() const;
	operator uint16_t() const;
	operator uint32_t() const;
	operator uint64_t() const;
	operator float() const;
	operator double() const;
	operator String() const;
	operator Vector2() const;
	operator Vector2i() const;
	operator Rect2() const;
	operator Rect2i() const;
	operator Vector3() const;
	operator Vector3i() const;
	operator Transform2D() const;
	operator Vector4() const;
	operator Vector4i() const;
	operator Plane() const;
	operator Quaternion() const;
	operator ::velmor::AABB() const;
	operator Basis() const;
	operator Transform3D() const;
	operator Projection() const;
	operator Color() const;
	operator StringName() const;
	operator NodePath() const;
	operator ::velmor::RID() const;
	// The library's object for the engine object held, or null.
	operator Wrapped *() const;
	// The id of an INT value or of the object held; 0 for other types.
	operator ObjectID() const;
	operator Callable() const;
	operator Signal() const;
	operator Dictionary() const;
	operator Array() const;
	operator PackedByteArray() const;
	operator PackedInt32Array() const;
	operator PackedInt64Array() const;
	operator PackedFloat32Array() const;
	operator PackedFloat64Array() const;
	operator PackedStringArray() const;
	operator PackedVector2Array() const;
	operator PackedVector3Array() const;
	operator PackedColorArray() const;
	operator PackedVector4Array() const;

	// The live object whose id this value gives, or null.
	Wrapped *get_validated_object() const;

	// Values of different types are never equal and order by type code;
	// values of one type are compared by the engine.
	bool operator==(const Variant &p_other) const;
	bool operator!=(const Variant &p_other) const;
	bool operator<(const Variant &p_other) const;

	// Destroys the value when its type owns resources, then makes it nil.
	void clear();

	bool in(const Variant &p_container, bool *r_valid = nullptr) const;
	static void evaluate(Operator p_operator, const Variant &p_a, const Variant &p_b, Variant &r_result, bool &r_valid);

	// r_result is released first, then receives the result.
	void call(const StringName &p_method, const Variant **p_arguments, int p_argument_count, Variant &r_result, VLExtensionCallError &r_error);
	static void call_static(Type p_type, const StringName &p_method, const Variant **p_arguments, int p_argument_count, Variant &r_result, VLExtensionCallError &r_error);

	void set(const Variant &p_key, const Variant &p_value, bool *r_valid = nullptr);
	void set_named(const StringName &p_name, const Variant &p_value, bool &r_valid);
	void set_keyed(const Variant &p_key, const Variant &p_value, bool &r_valid);
	void set_indexed(int64_t p_index, const Variant &p_value, bool &r_valid, bool &r_out_of_bounds);
	Variant get(const Variant &p_key, bool *r_valid = nullptr) const;
	Variant get_named(const StringName &p_name, bool &r_valid) const;
	Variant get_keyed(const Variant &p_key, bool &r_valid) const;
	Variant get_indexed(int64_t p_index, bool &r_valid, bool &r_out_of_bounds) const;

	// r_iterator is released first.
	bool iter_init(Variant &r_iterator, bool &r_valid) const;
	bool iter_next(Variant &r_iterator, bool &r_valid) const;
	Variant iter_get(const Variant &r_iterator, bool &r_valid) const;

	bool has_method(const StringName &p_method) const;
	bool has_key(const Variant &p_key, bool *r_valid = nullptr) const;
	static bool has_member(Type p_type, const StringName &p_member);
	int64_t hash() const;
	int64_t recursive_hash(int64_t p_recursion_count) const;
	bool hash_compare(const Variant &p_other) const;
	bool booleanize() const;
	Type get_type() const;
	static bool can_convert(Type p_from, Type p_to);
	static bool can_convert_strict(Type p_from, Type p_to);
	String stringify() const;
	Variant duplicate(bool p_deep = false) const;
	static String get_type_name(Type p_type);

	VLExtensionVariantPtr _native_ptr() const { return const_cast<uint8_t *>(_opaque); }
};

static_assert(sizeof(Variant) == 24);

} // namespace velmor
