#pragma once

#include "core/error/error_macros.h"
#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/color.h"
#include "core/math/face3.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/rect2.h"
#include "core/math/rect2i.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/string/node_path.h"
#include "core/string/print_string.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/rid.h"
#include "core/templates/safe_refcount.h"
#include "core/templates/span.h"
#include "core/templates/vector.h"
#include "core/variant/array.h"
#include "core/variant/callable.h"
#include "core/variant/dictionary.h"

#include <cstdint>

class IPAddress;
class Object;
class ObjectID;

// The packed arrays: copy-on-write vectors of plain element types.
typedef Vector<uint8_t> PackedByteArray;
typedef Vector<int32_t> PackedInt32Array;
typedef Vector<int64_t> PackedInt64Array;
typedef Vector<float> PackedFloat32Array;
typedef Vector<double> PackedFloat64Array;
typedef Vector<String> PackedStringArray;
typedef Vector<Vector2> PackedVector2Array;
typedef Vector<Vector3> PackedVector3Array;
typedef Vector<Color> PackedColorArray;
typedef Vector<Vector4> PackedVector4Array;

// Storage blocks of the math values too large for a Variant's payload. Each
// block type has one process-wide paged pool (variant_pools.cpp).
namespace VariantPools {
union BucketSmall {
	BucketSmall() {}
	~BucketSmall() {}
	Transform2D _transform2d;
	::AABB _aabb;
};
union BucketMedium {
	BucketMedium() {}
	~BucketMedium() {}
	Basis _basis;
	Transform3D _transform3d;
};
union BucketLarge {
	BucketLarge() {}
	~BucketLarge() {}
	Projection _projection;
};
static_assert(sizeof(BucketSmall) == 24);
static_assert(sizeof(BucketMedium) == 48);
static_assert(sizeof(BucketLarge) == 64);
} //namespace VariantPools

// The tagged value that dynamic calls, properties, script values and
// container elements are made of: a 32-bit type code and a 16-byte payload.
//
// Values up to 16 bytes live in the payload. Transform2D, AABB, Basis,
// Transform3D and Projection live in a pooled block of their own (one per
// Variant, never shared). Strings, names and paths are their shared handles.
// A packed array lives in a reference-counted holder shared by every copy of
// the Variant, so copying never copies elements. An object value keeps the
// object's id beside its pointer and holds one reference on reference-counted
// objects.
//
// A single Variant is not safe against concurrent writes; everything two
// Variants may share uses atomic counts.
class Variant {
public:
	// The type codes. Their numbers are part of saved and network formats
	// and of scripts' constants: never reorder.
	enum Type : int32_t {
		NIL,

		// Atomic types.
		BOOL,
		INT,
		FLOAT,
		STRING,

		// Math types.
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

		// Miscellaneous types.
		COLOR,
		STRING_NAME,
		NODE_PATH,
		RID,
		OBJECT,
		CALLABLE,
		SIGNAL,
		DICTIONARY,
		ARRAY,

		// Typed arrays.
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

	// The nesting limit of the value encodings: the binary encoder and
	// decoder, the JSON native conversions and the JSON reader and writer
	// refuse values nested deeper than this.
	static constexpr int MAX_RECURSION_DEPTH = 1024;

	// The pools of the large math values. Blocks are plain storage: nothing
	// is constructed or destroyed in them by the pool.
	struct Pools {
		static void *alloc_small();
		static void *alloc_medium();
		static void *alloc_large();
		static void free_small(void *p_block);
		static void free_medium(void *p_block);
		static void free_large(void *p_block);
	};

	// The shared holder of a packed array inside Variants. Destroyed (by its
	// plain destructor, then freed with the engine allocator) when the last
	// Variant lets go.
	struct PackedArrayRefBase {
		AtomicNumber<uint32_t> refcount{ 1 };

		// The holder itself with one more reference, or null when its count
		// already reached 0 (it is being destroyed on another thread).
		PackedArrayRefBase *reference();
		// Drops one reference; destroys and frees the holder at 0.
		void unreference();

		virtual ~PackedArrayRefBase() {}
	};

	template <typename T>
	struct PackedArrayRef : public PackedArrayRefBase {
		Vector<T> array;

		// A new holder with count 1 sharing p_from's buffer.
		static PackedArrayRef<T> *create(const Vector<T> &p_from = Vector<T>());
		static const Vector<T> &get_array(const PackedArrayRefBase *p_base) {
			return static_cast<const PackedArrayRef<T> *>(p_base)->array;
		}
	};

	// The operator codes. Their numbers are published to scripts and
	// extensions: never reorder.
	enum Operator : int32_t {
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

	// The three forms of an operator: on values with a validity flag, on
	// values of known types, and on bare values.
	typedef void (*OperatorEvaluator)(const Variant &p_left, const Variant &p_right, Variant &r_ret, bool &r_valid);
	typedef void (*ValidatedOperatorEvaluator)(const Variant *p_left, const Variant *p_right, Variant *r_ret);
	typedef void (*PtrOperatorEvaluator)(const void *p_left, const void *p_right, void *r_ret);

	// Releases a bare value of one type (not a Variant) in place.
	typedef void (*PtrDestructor)(void *p_base);

private:
	// The payload of an OBJECT value. The id decides whether the value holds
	// a reference (bit 63: the object is reference-counted) and is what every
	// liveness check goes through; the pointer is kept for fast unchecked
	// access.
	struct ObjectPayload {
		uint64_t id = 0;
		Object *obj = nullptr;
	};

	Type type = NIL;

	union {
		bool _bool;
		int64_t _int;
		double _float;
		Transform2D *_transform2d;
		::AABB *_aabb;
		Basis *_basis;
		Transform3D *_transform3d;
		Projection *_projection;
		PackedArrayRefBase *packed_array;
		void *_ptr;
		alignas(8) uint8_t _mem[16];
	} _data alignas(8);

	static const bool needs_release[VARIANT_MAX];

	ObjectPayload &_get_obj() { return *reinterpret_cast<ObjectPayload *>(&_data._mem[0]); }
	const ObjectPayload &_get_obj() const { return *reinterpret_cast<const ObjectPayload *>(&_data._mem[0]); }

	void _zero_payload();
	void _clear_internal();
	void reference(const Variant &p_variant);
	void _ref_object_payload(const ObjectPayload &p_from);
	void _ref_object_pointer(Object *p_object, bool p_setting);
	static void _release_object(uint64_t p_id, Object *p_object);
	void _make_default(Type p_type);
	String _stringify_object() const;
	// The object's "get_rid", called through the unchecked pointer.
	::RID _get_object_rid() const;
	// The "Class(script file)::" part of a call-error text.
	static String _call_error_base_text(Object *p_base);

	template <typename T>
	const Vector<T> &_packed() const { return PackedArrayRef<T>::get_array(_data.packed_array); }
	template <typename T>
	void _init_packed(const Vector<T> &p_array);

	friend struct VariantTestAccess;
	friend class VariantInternal;

public:
	Type get_type() const { return type; }
	static String get_type_name(Type p_type);
	static Type get_type_by_name(const String &p_type_name);

	static bool can_convert(Type p_type_from, Type p_type_to);
	static bool can_convert_strict(Type p_type_from, Type p_type_to);

	// Whether copying a value of the type shares the underlying data.
	static bool is_type_shared(Type p_type);
	bool is_shared() const { return is_type_shared(type); }
	bool is_read_only() const;
	bool is_ref_counted() const;
	// Whether no object pointer is held: true for every non-object value.
	bool is_null() const;
	bool is_zero() const;
	bool is_one() const;

	// The object named by the stored id now, or null when it was freed or
	// the value holds no object.
	Object *get_validated_object() const;
	Object *get_validated_object_with_check(bool &r_was_freed) const;

	// ---- Conversions to native values (never fail; see can_convert) ----
	operator bool() const;
	operator signed char() const;
	operator unsigned char() const;
	operator short() const;
	operator unsigned short() const;
	operator int() const;
	operator unsigned int() const;
	operator long() const;
	operator unsigned long() const;
	operator long long() const;
	operator unsigned long long() const;
	operator ObjectID() const;
	operator float() const;
	operator double() const;
	operator String() const;
	operator StringName() const;
	// A NODE_PATH value shared, a STRING value parsed as a path; anything
	// else (a StringName included) the empty path.
	operator NodePath() const;
	// Four numbers of a numeric packed array as an IPv4 address; anything
	// else through its text form, parsed as an address text.
	operator IPAddress() const;
	operator Vector2() const;
	operator Vector2i() const;
	operator Rect2() const;
	operator Rect2i() const;
	operator Vector3() const;
	operator Vector3i() const;
	operator Vector4() const;
	operator Vector4i() const;
	operator Plane() const;
	operator ::AABB() const;
	operator Quaternion() const;
	operator Basis() const;
	operator Transform2D() const;
	operator Transform3D() const;
	operator Projection() const;
	operator Color() const;
	operator ::RID() const;
	// The stored object pointer, unchecked; null for other types.
	operator Object *() const;
	operator Callable() const;
	operator Signal() const;
	operator Dictionary() const;
	// Any list value read as an Array (sharing the record of an ARRAY
	// value); other values give a new empty Array.
	operator Array() const;
	operator Vector<::RID>() const;
	operator Vector<Plane>() const;
	operator Vector<Variant>() const;
	operator Vector<StringName>() const;
	operator Vector<Face3>() const;

	// The truth value: not zero in the sense of is_zero.
	bool booleanize() const;

	// The text form. Containers pass their recursion count + 1 to their
	// elements.
	String stringify(int p_recursion_count = 0) const;

	// ---- Operators ----
	// Applies p_op; an undefined combination sets r_valid false and makes
	// r_ret Nil. Unary operators take a Nil right operand.
	static void evaluate(Operator p_op, const Variant &p_a, const Variant &p_b, Variant &r_ret, bool &r_valid);
	static Type get_operator_return_type(Operator p_operator, Type p_type_a, Type p_type_b);
	static ValidatedOperatorEvaluator get_validated_operator_evaluator(Operator p_operator, Type p_type_a, Type p_type_b);
	static PtrOperatorEvaluator get_ptr_operator_evaluator(Operator p_operator, Type p_type_a, Type p_type_b);
	static String get_operator_name(Operator p_op);
	// Whether this value contains p_value (the "in" operator).
	bool in(const Variant &p_value, bool *r_valid = nullptr) const;
	bool to_bool() const { return booleanize(); }

	// ---- Hashing and comparison ----
	// The 32-bit hash. Containers raise the recursion count for their
	// elements, so a value that contains itself still hashes.
	uint32_t recursive_hash(int32_t p_recursion_count) const;
	uint32_t hash() const { return recursive_hash(0); }
	// Deep equality as hash maps need it: different types never match, and
	// NaNs match each other in float math values always and in FLOAT values
	// when p_semantic_comparison is on.
	bool hash_compare(const Variant &p_variant, int32_t p_recursion_count = 0, bool p_semantic_comparison = true) const;
	// Shared values (objects, containers, packed arrays) are identical only
	// when they share their data; other values compare deeply.
	bool identity_compare(const Variant &p_variant) const;
	bool operator==(const Variant &p_variant) const { return hash_compare(p_variant); }
	bool operator!=(const Variant &p_variant) const { return !hash_compare(p_variant); }
	// Lower type codes first; values of one type by their own ordering.
	bool operator<(const Variant &p_variant) const;

	// ---- Construction by type ----
	typedef void (*ConstructFunction)(Variant &r_base, const Variant **p_args, Callable::CallError &r_error);
	typedef void (*ValidatedConstructor)(Variant *r_base, const Variant **p_args);
	typedef void (*PtrConstructor)(void *r_base, const void **p_args);
	// Builds a value of p_type from the arguments with the first registered
	// constructor that accepts them; none: call error CALL_ERROR_INVALID_METHOD.
	static void construct(Type p_type, Variant &r_base, const Variant **p_args, int p_argcount, Callable::CallError &r_error);
	static int get_constructor_count(Type p_type);

	// ---- Copies ----
	// A copy whose containers are new records; deep copies their contents
	// too. p_deep_subresources_mode is a Resource::DeepDuplicateMode.
	Variant duplicate(bool p_deep = false) const;
	Variant duplicate_deep(int p_deep_subresources_mode = 1) const;
	// One value inside a deep container copy.
	Variant recursive_duplicate(bool p_deep, int p_deep_subresources_mode, int p_recursion_count) const;

	// ---- Call errors ----
	static String get_call_error_text(Object *p_base, const StringName &p_method, const Variant **p_argptrs, int p_argcount, const Callable::CallError &ce);
	static String get_call_error_text(const StringName &p_method, const Variant **p_argptrs, int p_argcount, const Callable::CallError &ce);
	// Prints a report of a failed call of a method on this value.
	void _variant_call_error(const String &p_method, Callable::CallError &error);

	// ---- Destructors of bare values ----
	static PtrDestructor get_ptr_destructor(Type p_type);
	static bool has_destructor(Type p_type);

	// ---- Lifetime ----
	void clear();
	// Replaces the value by its type's zero value, keeping the type.
	void zero();

	Variant &operator=(const Variant &p_variant);

	Variant(bool p_bool);
	Variant(signed char p_char);
	Variant(unsigned char p_char);
	Variant(short p_short);
	Variant(unsigned short p_short);
	Variant(int p_int);
	Variant(unsigned int p_int);
	Variant(long p_long);
	Variant(unsigned long p_long);
	Variant(long long p_int);
	Variant(unsigned long long p_int);
	Variant(ObjectID p_id);
	Variant(float p_float);
	Variant(double p_double);
	Variant(const String &p_string);
	Variant(const char *p_string);
	Variant(const char32_t *p_string);
	Variant(const IPAddress &p_address);
	Variant(const StringName &p_string);
	Variant(const NodePath &p_node_path);
	Variant(const Vector2 &p_vector2);
	Variant(const Vector2i &p_vector2i);
	Variant(const Rect2 &p_rect2);
	Variant(const Rect2i &p_rect2i);
	Variant(const Vector3 &p_vector3);
	Variant(const Vector3i &p_vector3i);
	Variant(const Vector4 &p_vector4);
	Variant(const Vector4i &p_vector4i);
	Variant(const Plane &p_plane);
	Variant(const ::AABB &p_aabb);
	Variant(const Quaternion &p_quaternion);
	Variant(const Basis &p_matrix);
	Variant(const Transform2D &p_transform);
	Variant(const Transform3D &p_transform);
	Variant(const Projection &p_projection);
	Variant(const Color &p_color);
	Variant(const ::RID &p_rid);
	Variant(const Object *p_object);
	Variant(const Callable &p_callable);
	Variant(const Signal &p_signal);
	Variant(const Dictionary &p_dictionary);
	Variant(const Array &p_array);
	// Lists read as an ARRAY value; names and triangles as packed arrays.
	Variant(const Vector<::RID> &p_array);
	Variant(const Vector<Plane> &p_array);
	Variant(const Vector<Variant> &p_array);
	Variant(const Vector<StringName> &p_array);
	Variant(const Vector<Face3> &p_face_array);

	Variant(const PackedByteArray &p_byte_array);
	Variant(const PackedInt32Array &p_int32_array);
	Variant(const PackedInt64Array &p_int64_array);
	Variant(const PackedFloat32Array &p_float32_array);
	Variant(const PackedFloat64Array &p_float64_array);
	Variant(const PackedStringArray &p_string_array);
	Variant(const PackedVector2Array &p_vector2_array);
	Variant(const PackedVector3Array &p_vector3_array);
	Variant(const PackedColorArray &p_color_array);
	Variant(const PackedVector4Array &p_vector4_array);

	// Packed arrays read out of a value: the value's own array (sharing its
	// copy-on-write buffer) when the type matches, else the value's list
	// converted element by element, else an empty one.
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

	Variant(const Variant &p_variant);
	Variant() {
		_zero_payload();
	}
	~Variant() {
		if (needs_release[type]) {
			_clear_internal();
		}
	}
};

static_assert(sizeof(Variant) == 24);

inline Array::ConstIterator &Array::ConstIterator::operator++() {
	element_ptr++;
	return *this;
}

inline Array::ConstIterator &Array::ConstIterator::operator--() {
	element_ptr--;
	return *this;
}

// Typed access to a Variant's payload for operator evaluators that already
// know the value's type.
class VariantInternal {
public:
	static bool *get_bool(Variant *p_v) { return &p_v->_data._bool; }
	static const bool *get_bool(const Variant *p_v) { return &p_v->_data._bool; }
	static int64_t *get_int(Variant *p_v) { return &p_v->_data._int; }
	static const int64_t *get_int(const Variant *p_v) { return &p_v->_data._int; }
	static double *get_float(Variant *p_v) { return &p_v->_data._float; }
	static const double *get_float(const Variant *p_v) { return &p_v->_data._float; }
	static const NodePath *get_node_path(const Variant *p_v) { return reinterpret_cast<const NodePath *>(p_v->_data._mem); }
	static Callable *get_callable(Variant *p_v) { return reinterpret_cast<Callable *>(p_v->_data._mem); }
	static const Callable *get_callable(const Variant *p_v) { return reinterpret_cast<const Callable *>(p_v->_data._mem); }
	static Signal *get_signal(Variant *p_v) { return reinterpret_cast<Signal *>(p_v->_data._mem); }
	static const Signal *get_signal(const Variant *p_v) { return reinterpret_cast<const Signal *>(p_v->_data._mem); }
	static Dictionary *get_dictionary(Variant *p_v) { return reinterpret_cast<Dictionary *>(p_v->_data._mem); }
	static const Dictionary *get_dictionary(const Variant *p_v) { return reinterpret_cast<const Dictionary *>(p_v->_data._mem); }
	static Array *get_array(Variant *p_v) { return reinterpret_cast<Array *>(p_v->_data._mem); }
	static const Array *get_array(const Variant *p_v) { return reinterpret_cast<const Array *>(p_v->_data._mem); }
	static void clear(Variant *p_v) { p_v->clear(); }

	// Values of a type the caller knows, read or written in place: kept in
	// the payload itself, in the pooled block the payload points to
	// (Transform2D, AABB, Basis, Transform3D, Projection), or in a packed
	// array's holder (shared by every copy of the value).
	template <typename T>
	static T *get_inline(Variant *p_v) { return reinterpret_cast<T *>(p_v->_data._mem); }
	template <typename T>
	static const T *get_inline(const Variant *p_v) { return reinterpret_cast<const T *>(p_v->_data._mem); }
	template <typename T>
	static T *get_pooled(Variant *p_v) { return static_cast<T *>(p_v->_data._ptr); }
	template <typename T>
	static const T *get_pooled(const Variant *p_v) { return static_cast<const T *>(p_v->_data._ptr); }
	template <typename T>
	static Vector<T> *get_packed(Variant *p_v) { return &static_cast<Variant::PackedArrayRef<T> *>(p_v->_data.packed_array)->array; }
	template <typename T>
	static const Vector<T> *get_packed(const Variant *p_v) { return &Variant::PackedArrayRef<T>::get_array(p_v->_data.packed_array); }
	// An OBJECT value re-pointed at p_object: by its pointer (a
	// reference-counted object's first reference counts as the value's), or
	// by its id (a reference is taken). Null clears the value's object.
	static void set_object_pointer(Variant *p_v, Object *p_object) { p_v->_ref_object_pointer(p_object, true); }
	static void set_object(Variant *p_v, Object *p_object);
	// A fresh default value of a type: zero numbers and vectors, empty
	// texts, identity transforms, rotations and opaque black, an OBJECT
	// value without object, null callables and signals, and new empty
	// containers and packed arrays (never shared with another value).
	static Variant make_default(Variant::Type p_type);
};

void register_operator_table();
void unregister_operator_table();

// Hash map support for Variant keys.
struct VariantHasher {
	static uint32_t hash(const Variant &p_variant) { return p_variant.hash(); }
};

struct VariantComparator {
	static bool compare(const Variant &p_lhs, const Variant &p_rhs) { return p_lhs.hash_compare(p_rhs); }
};

// Key equality for maps where a String and a StringName of one text are the
// same key. (Both hash alike: a name stores its text's hash.)
struct VariantStringAwareComparator {
	static bool compare(const Variant &p_lhs, const Variant &p_rhs);
};

// Key order where Strings and StringNames sort together by their text, code
// point by code point; other values as Variant::operator<.
struct VariantStringAwareOrder {
	static bool compare(const Variant &p_lhs, const Variant &p_rhs);
	bool operator()(const Variant &p_lhs, const Variant &p_rhs) const { return compare(p_lhs, p_rhs); }
};

// The text of a list of values: their text forms joined by single spaces.
String stringify_variants(const Span<Variant> &p_values);

// Prints the arguments' text forms joined by spaces as one line of output
// (a single String or byte text goes to print_line(const String &)).
template <typename T1, typename T2, typename... Args>
void print_line(const T1 &p_first, const T2 &p_second, const Args &...p_args) {
	const Variant values[] = { Variant(p_first), Variant(p_second), Variant(p_args)... };
	print_line(stringify_variants(Span<Variant>(values, sizeof(values) / sizeof(values[0]))));
}

// Formats a message with percent placeholders (String::sprintf) and value
// arguments. A format that does not fit its arguments reports "Formatting
// error in string ..." and gives an empty String.
template <typename T, typename... Args>
String vformat(const String &p_text, const T &p_first, const Args &...p_args) {
	const Variant values[] = { Variant(p_first), Variant(p_args)... };
	bool error = false;
	const String fmt = p_text.sprintf(Span<Variant>(values, sizeof(values) / sizeof(values[0])), &error);
	ERR_FAIL_COND_V_MSG(error, String(), String("Formatting error in string \"") + p_text + "\": " + fmt + ".");
	return fmt;
}
