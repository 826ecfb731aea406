#pragma once

#include "core/error/error_list.h"
#include "core/io/ip_address.h"
#include "core/object/object.h"
#include "core/object/property_info.h"
#include "core/object/ref_counted.h"
#include "core/object/required_param.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/variant/bit_field.h"
#include "core/variant/native_ptr.h"
#include "core/variant/variant.h"

#include <cstdint>
#include <type_traits>

// What a native type looks like to dynamic callers: every type that a bound
// method takes or returns has one BoundType, chosen by the type's kind
// (plain value, number, enumeration, flag set, packed array, Variant,
// object pointer, required object, reference handle, typed array, native
// address). A kind gives the Variant type code that carries the type, its
// description (a PropertyInfo), and the conversions of the three call forms:
//
//   from_variant    the dynamic call: any Variant converted, never failing
//                   (an unsuitable value gives the type's empty value);
//   from_validated  the validated call: a Variant already of the exact
//                   type, read in place (const references point into it);
//   from_ptr        the pointer call: a pointer to the value in its pointer
//                   encoding (integers and enumerations as 64-bit integers,
//                   bool as one byte, floats as doubles, objects as a word
//                   holding the object pointer, other values as themselves);
//                   PtrEncoding names that encoding's type;
//
// and for results the way back: to_variant, to_validated (into a Variant
// the caller already typed, its payload assigned in place) and to_ptr (into
// a value of the encoding the caller constructed).
//
// Object arguments of the Variant forms are always resolved through the
// value's object id: a freed object, or one not of the parameter's class,
// arrives as null (or an empty Ref). The pointer form has no id to check and
// trusts its caller.
//
// A type nobody declared bindable has no BoundType and does not compile.
// Enumerations are declared with VARIANT_ENUM_CAST, which records the
// qualified name their descriptions carry; that also makes BitField of the
// enumeration bindable.
//
// Everything here is stateless and may run on any thread; descriptions that
// name a class read (and on first use create) the class's type record.

// The class name of an enumeration's description, made from its qualified
// name: split at "::" (empty pieces dropped); with more than two pieces the
// last two joined by ".", otherwise all pieces joined by ".".
String make_enum_class_name(const String &p_qualified);

// The name a class constant is registered under, from its source text: the
// piece after the first "::" (up to a second one), or the whole text when
// it has none. An absent text gives the empty name.
StringName make_constant_name(const char *p_text);

// The qualified name of a bindable enumeration, as written when declared.
template <typename E>
struct BoundEnumName;

#define VARIANT_ENUM_CAST(m_enum)                      \
	template <>                                        \
	struct BoundEnumName<m_enum> {                     \
		static const char *get() { return #m_enum; } \
	}

VARIANT_ENUM_CAST(Error);

template <typename T, typename = void>
struct BoundType;

// ---- Plain values ----

// Values kept in the Variant's payload itself (names, paths, handles,
// containers and the small math values), or, for the math values too large
// for it, in the pooled block the payload points to.
template <typename T, Variant::Type m_type, bool m_pooled>
struct BoundPlainValue {
	static T *_payload(Variant *p_value) {
		if constexpr (m_pooled) {
			return VariantInternal::get_pooled<T>(p_value);
		} else {
			return VariantInternal::get_inline<T>(p_value);
		}
	}
	static const T *_payload(const Variant *p_value) { return _payload(const_cast<Variant *>(p_value)); }

	static constexpr Variant::Type VARIANT_TYPE = m_type;
	typedef T PtrEncoding;
	static PropertyInfo get_class_info() { return PropertyInfo(m_type); }

	static T from_variant(const Variant &p_value) { return p_value.operator T(); }
	static const T &from_validated(const Variant *p_value) { return *_payload(p_value); }
	static const T &from_ptr(const void *p_ptr) { return *static_cast<const T *>(p_ptr); }

	static Variant to_variant(const T &p_value) { return Variant(p_value); }
	static void to_validated(Variant *r_ret, const T &p_value) { *_payload(r_ret) = p_value; }
	static void to_ptr(void *r_ret, const T &p_value) { *static_cast<T *>(r_ret) = p_value; }
};

#define BOUND_INLINE_VALUE(m_type, m_code) \
	template <>                            \
	struct BoundType<m_type> : BoundPlainValue<m_type, Variant::m_code, false> {}
#define BOUND_POOLED_VALUE(m_type, m_code) \
	template <>                            \
	struct BoundType<m_type> : BoundPlainValue<m_type, Variant::m_code, true> {}

BOUND_INLINE_VALUE(String, STRING);
BOUND_INLINE_VALUE(StringName, STRING_NAME);
BOUND_INLINE_VALUE(NodePath, NODE_PATH);
BOUND_INLINE_VALUE(::RID, RID);
BOUND_INLINE_VALUE(Callable, CALLABLE);
BOUND_INLINE_VALUE(Signal, SIGNAL);
BOUND_INLINE_VALUE(Dictionary, DICTIONARY);
BOUND_INLINE_VALUE(Array, ARRAY);
BOUND_INLINE_VALUE(Vector2, VECTOR2);
BOUND_INLINE_VALUE(Vector2i, VECTOR2I);
BOUND_INLINE_VALUE(Rect2, RECT2);
BOUND_INLINE_VALUE(Rect2i, RECT2I);
BOUND_INLINE_VALUE(Vector3, VECTOR3);
BOUND_INLINE_VALUE(Vector3i, VECTOR3I);
BOUND_INLINE_VALUE(Vector4, VECTOR4);
BOUND_INLINE_VALUE(Vector4i, VECTOR4I);
BOUND_INLINE_VALUE(Plane, PLANE);
BOUND_INLINE_VALUE(Quaternion, QUATERNION);
BOUND_INLINE_VALUE(Color, COLOR);
BOUND_POOLED_VALUE(Transform2D, TRANSFORM2D);
BOUND_POOLED_VALUE(::AABB, AABB);
BOUND_POOLED_VALUE(Basis, BASIS);
BOUND_POOLED_VALUE(Transform3D, TRANSFORM3D);
BOUND_POOLED_VALUE(Projection, PROJECTION);

#undef BOUND_INLINE_VALUE
#undef BOUND_POOLED_VALUE

// ---- Numbers ----

template <>
struct BoundType<bool> {
	static constexpr Variant::Type VARIANT_TYPE = Variant::BOOL;
	typedef uint8_t PtrEncoding;
	static PropertyInfo get_class_info() { return PropertyInfo(Variant::BOOL); }

	static bool from_variant(const Variant &p_value) { return p_value.booleanize(); }
	static bool from_validated(const Variant *p_value) { return *VariantInternal::get_bool(p_value); }
	static bool from_ptr(const void *p_ptr) { return *static_cast<const uint8_t *>(p_ptr) != 0; }

	static Variant to_variant(bool p_value) { return Variant(p_value); }
	static void to_validated(Variant *r_ret, bool p_value) { *VariantInternal::get_bool(r_ret) = p_value; }
	static void to_ptr(void *r_ret, bool p_value) { *static_cast<uint8_t *>(r_ret) = p_value ? 1 : 0; }
};

// Every integer width travels as 64 bits: a parameter keeps the low bits, a
// result is widened keeping its value (sign- or zero-extended by its type).
template <typename T>
struct BoundInteger {
	static constexpr Variant::Type VARIANT_TYPE = Variant::INT;
	typedef int64_t PtrEncoding;
	static PropertyInfo get_class_info() { return PropertyInfo(Variant::INT); }

	static T from_variant(const Variant &p_value) {
		if constexpr (std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t>) {
			return T(p_value.operator int());
		} else {
			return p_value.operator T();
		}
	}
	static T from_validated(const Variant *p_value) { return T(*VariantInternal::get_int(p_value)); }
	static T from_ptr(const void *p_ptr) { return T(*static_cast<const int64_t *>(p_ptr)); }

	static Variant to_variant(T p_value) { return Variant(int64_t(p_value)); }
	static void to_validated(Variant *r_ret, T p_value) { *VariantInternal::get_int(r_ret) = int64_t(p_value); }
	static void to_ptr(void *r_ret, T p_value) { *static_cast<int64_t *>(r_ret) = int64_t(p_value); }
};

template <typename T>
struct BoundFloat {
	static constexpr Variant::Type VARIANT_TYPE = Variant::FLOAT;
	typedef double PtrEncoding;
	static PropertyInfo get_class_info() { return PropertyInfo(Variant::FLOAT); }

	static T from_variant(const Variant &p_value) { return p_value.operator T(); }
	static T from_validated(const Variant *p_value) { return T(*VariantInternal::get_float(p_value)); }
	static T from_ptr(const void *p_ptr) { return T(*static_cast<const double *>(p_ptr)); }

	static Variant to_variant(T p_value) { return Variant(double(p_value)); }
	static void to_validated(Variant *r_ret, T p_value) { *VariantInternal::get_float(r_ret) = double(p_value); }
	static void to_ptr(void *r_ret, T p_value) { *static_cast<double *>(r_ret) = double(p_value); }
};

#define BOUND_NUMBER(m_type, m_kind) \
	template <>                      \
	struct BoundType<m_type> : m_kind<m_type> {}

BOUND_NUMBER(signed char, BoundInteger);
BOUND_NUMBER(unsigned char, BoundInteger);
BOUND_NUMBER(short, BoundInteger);
BOUND_NUMBER(unsigned short, BoundInteger);
BOUND_NUMBER(int, BoundInteger);
BOUND_NUMBER(unsigned int, BoundInteger);
BOUND_NUMBER(long, BoundInteger);
BOUND_NUMBER(unsigned long, BoundInteger);
BOUND_NUMBER(long long, BoundInteger);
BOUND_NUMBER(unsigned long long, BoundInteger);
BOUND_NUMBER(char16_t, BoundInteger);
BOUND_NUMBER(char32_t, BoundInteger);
BOUND_NUMBER(float, BoundFloat);
BOUND_NUMBER(double, BoundFloat);

#undef BOUND_NUMBER

// An object's identity: an integer hinted as an object id.
template <>
struct BoundType<ObjectID> {
	static constexpr Variant::Type VARIANT_TYPE = Variant::INT;
	typedef uint64_t PtrEncoding;
	static PropertyInfo get_class_info() { return PropertyInfo(Variant::INT, String(), PROPERTY_HINT_INT_IS_OBJECTID); }

	static ObjectID from_variant(const Variant &p_value) { return p_value.operator ObjectID(); }
	static ObjectID from_validated(const Variant *p_value) { return ObjectID(uint64_t(*VariantInternal::get_int(p_value))); }
	static ObjectID from_ptr(const void *p_ptr) { return ObjectID(*static_cast<const uint64_t *>(p_ptr)); }

	static Variant to_variant(ObjectID p_value) { return Variant(p_value); }
	static void to_validated(Variant *r_ret, ObjectID p_value) { *VariantInternal::get_int(r_ret) = int64_t(uint64_t(p_value)); }
	static void to_ptr(void *r_ret, ObjectID p_value) { *static_cast<uint64_t *>(r_ret) = uint64_t(p_value); }
};

// ---- Enumerations and flag sets ----

// An integer tagged with its enumeration. The value is cut to the
// enumeration's own width on the way in, and widened by its underlying
// type's signedness on the way out (so an INVALID of -1 stays -1).
template <typename E>
struct BoundType<E, std::enable_if_t<std::is_enum_v<E>>> {
	using Underlying = std::underlying_type_t<E>;

	static constexpr Variant::Type VARIANT_TYPE = Variant::INT;
	typedef int64_t PtrEncoding;
	static PropertyInfo get_class_info() {
		return PropertyInfo(Variant::INT, String(), PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_CLASS_IS_ENUM,
				StringName(make_enum_class_name(BoundEnumName<E>::get())));
	}

	static E from_variant(const Variant &p_value) { return E(Underlying(p_value.operator int64_t())); }
	static E from_validated(const Variant *p_value) { return E(Underlying(*VariantInternal::get_int(p_value))); }
	static E from_ptr(const void *p_ptr) { return E(Underlying(*static_cast<const int64_t *>(p_ptr))); }

	static Variant to_variant(E p_value) { return Variant(int64_t(Underlying(p_value))); }
	static void to_validated(Variant *r_ret, E p_value) { *VariantInternal::get_int(r_ret) = int64_t(Underlying(p_value)); }
	static void to_ptr(void *r_ret, E p_value) { *static_cast<int64_t *>(r_ret) = int64_t(Underlying(p_value)); }
};

template <typename E>
struct BoundType<BitField<E>> {
	using Underlying = std::underlying_type_t<E>;

	static constexpr Variant::Type VARIANT_TYPE = Variant::INT;
	typedef int64_t PtrEncoding;
	static PropertyInfo get_class_info() {
		return PropertyInfo(Variant::INT, String(), PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_CLASS_IS_BITFIELD,
				StringName(make_enum_class_name(BoundEnumName<E>::get())));
	}

	// The unsigned conversion, cut to the flags' own width.
	static BitField<E> from_variant(const Variant &p_value) { return BitField<E>(E(Underlying(p_value.operator uint64_t()))); }
	static BitField<E> from_validated(const Variant *p_value) { return BitField<E>(*VariantInternal::get_int(p_value)); }
	static BitField<E> from_ptr(const void *p_ptr) { return BitField<E>(*static_cast<const int64_t *>(p_ptr)); }

	static Variant to_variant(BitField<E> p_value) { return Variant(int64_t(p_value)); }
	static void to_validated(Variant *r_ret, BitField<E> p_value) { *VariantInternal::get_int(r_ret) = int64_t(p_value); }
	static void to_ptr(void *r_ret, BitField<E> p_value) { *static_cast<int64_t *>(r_ret) = int64_t(p_value); }
};

// ---- Any value ----

template <>
struct BoundType<Variant> {
	static constexpr Variant::Type VARIANT_TYPE = Variant::NIL;
	typedef Variant PtrEncoding;
	static PropertyInfo get_class_info() { return PropertyInfo(Variant::NIL, String(), PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT); }

	static const Variant &from_variant(const Variant &p_value) { return p_value; }
	static const Variant &from_validated(const Variant *p_value) { return *p_value; }
	static const Variant &from_ptr(const void *p_ptr) { return *static_cast<const Variant *>(p_ptr); }

	static const Variant &to_variant(const Variant &p_value) { return p_value; }
	static void to_validated(Variant *r_ret, const Variant &p_value) { *r_ret = p_value; }
	static void to_ptr(void *r_ret, const Variant &p_value) { *static_cast<Variant *>(r_ret) = p_value; }
};

// ---- Packed arrays and other lists ----

template <typename E, Variant::Type m_type>
struct BoundPackedArray {
	static constexpr Variant::Type VARIANT_TYPE = m_type;
	typedef Vector<E> PtrEncoding;
	static PropertyInfo get_class_info() { return PropertyInfo(m_type); }

	static Vector<E> from_variant(const Variant &p_value) { return p_value.operator Vector<E>(); }
	static const Vector<E> &from_validated(const Variant *p_value) { return *VariantInternal::get_packed<E>(p_value); }
	static const Vector<E> &from_ptr(const void *p_ptr) { return *static_cast<const Vector<E> *>(p_ptr); }

	static Variant to_variant(const Vector<E> &p_value) { return Variant(p_value); }
	// The holder is assigned in place: every copy of the value sees it.
	static void to_validated(Variant *r_ret, const Vector<E> &p_value) { *VariantInternal::get_packed<E>(r_ret) = p_value; }
	static void to_ptr(void *r_ret, const Vector<E> &p_value) { *static_cast<Vector<E> *>(r_ret) = p_value; }
};

#define BOUND_PACKED_ARRAY(m_element, m_code) \
	template <>                               \
	struct BoundType<Vector<m_element>> : BoundPackedArray<m_element, Variant::m_code> {}

BOUND_PACKED_ARRAY(uint8_t, PACKED_BYTE_ARRAY);
BOUND_PACKED_ARRAY(int32_t, PACKED_INT32_ARRAY);
BOUND_PACKED_ARRAY(int64_t, PACKED_INT64_ARRAY);
BOUND_PACKED_ARRAY(float, PACKED_FLOAT32_ARRAY);
BOUND_PACKED_ARRAY(double, PACKED_FLOAT64_ARRAY);
BOUND_PACKED_ARRAY(String, PACKED_STRING_ARRAY);
BOUND_PACKED_ARRAY(Vector2, PACKED_VECTOR2_ARRAY);
BOUND_PACKED_ARRAY(Vector3, PACKED_VECTOR3_ARRAY);
BOUND_PACKED_ARRAY(Color, PACKED_COLOR_ARRAY);
BOUND_PACKED_ARRAY(Vector4, PACKED_VECTOR4_ARRAY);

#undef BOUND_PACKED_ARRAY

// Native values that scripts see as a value of another type (Encoded, the
// native form of that type): converted on the way in and out in every form.
template <typename T, typename Encoded, Variant::Type m_type>
struct BoundConvertedValue {
	static constexpr Variant::Type VARIANT_TYPE = m_type;
	typedef Encoded PtrEncoding;
	static PropertyInfo get_class_info() { return PropertyInfo(m_type); }

	static T from_variant(const Variant &p_value) { return p_value.operator T(); }
	static T from_validated(const Variant *p_value) { return p_value->operator T(); }
	static T from_ptr(const void *p_ptr) { return Variant(*static_cast<const Encoded *>(p_ptr)).operator T(); }

	static Variant to_variant(const T &p_value) { return Variant(p_value); }
	static void to_validated(Variant *r_ret, const T &p_value) { *r_ret = Variant(p_value); }
	static void to_ptr(void *r_ret, const T &p_value) { *static_cast<Encoded *>(r_ret) = Variant(p_value).operator Encoded(); }
};

template <>
struct BoundType<IPAddress> : BoundConvertedValue<IPAddress, String, Variant::STRING> {};
template <>
struct BoundType<Vector<StringName>> : BoundConvertedValue<Vector<StringName>, PackedStringArray, Variant::PACKED_STRING_ARRAY> {};
template <>
struct BoundType<Vector<Face3>> : BoundConvertedValue<Vector<Face3>, PackedVector3Array, Variant::PACKED_VECTOR3_ARRAY> {};
template <>
struct BoundType<Vector<::RID>> : BoundConvertedValue<Vector<::RID>, Array, Variant::ARRAY> {};
template <>
struct BoundType<Vector<Plane>> : BoundConvertedValue<Vector<Plane>, Array, Variant::ARRAY> {};

// A list of values returned into a typed result changes the caller's Array
// in place (resized, then each element stored), so every handle sharing it
// sees the new elements.
template <>
struct BoundType<Vector<Variant>> : BoundConvertedValue<Vector<Variant>, Array, Variant::ARRAY> {
	static void to_validated(Variant *r_ret, const Vector<Variant> &p_value) {
		Array &array = *VariantInternal::get_array(r_ret);
		array.resize(int(p_value.size()));
		for (int i = 0; i < int(p_value.size()); i++) {
			array.set(i, p_value[i]);
		}
	}
	static void to_ptr(void *r_ret, const Vector<Variant> &p_value) {
		Array &array = *static_cast<Array *>(r_ret);
		array.resize(int(p_value.size()));
		for (int i = 0; i < int(p_value.size()); i++) {
			array[i] = p_value[i];
		}
	}
};

// ---- Objects ----

// The description of an object of class T: a reference-counted class is
// named through the resource-type hint (which also sets the class name),
// any other class by its class name alone.
template <typename T>
PropertyInfo bound_object_info(bool p_counted) {
	const StringName class_name = std::remove_const_t<T>::get_class_static();
	if (p_counted) {
		return PropertyInfo(Variant::OBJECT, String(), PROPERTY_HINT_RESOURCE_TYPE, class_name);
	}
	return PropertyInfo(Variant::OBJECT, String(), PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_DEFAULT, class_name);
}

// The object an argument value names now, if it is of class T.
template <typename T>
T *bound_object_of(const Variant &p_value) {
	return Object::cast_to<std::remove_const_t<T>>(p_value.get_validated_object());
}

// The object a pointer-call argument holds (a word holding the object
// pointer); a null argument pointer is a null object.
template <typename T>
T *bound_object_at(const void *p_ptr) {
	return p_ptr ? static_cast<std::remove_const_t<T> *>(*static_cast<Object *const *>(p_ptr)) : nullptr;
}

template <typename T>
struct BoundType<T *, std::enable_if_t<std::is_base_of_v<Object, T>>> {
	static constexpr Variant::Type VARIANT_TYPE = Variant::OBJECT;
	typedef Object *PtrEncoding;
	static PropertyInfo get_class_info() { return bound_object_info<T>(false); }

	static T *from_variant(const Variant &p_value) { return bound_object_of<T>(p_value); }
	static T *from_validated(const Variant *p_value) { return bound_object_of<T>(*p_value); }
	static T *from_ptr(const void *p_ptr) { return bound_object_at<T>(p_ptr); }

	// A reference-counted object gets the value's reference; its first one
	// counts as the value's.
	static Variant to_variant(T *p_value) { return Variant(static_cast<const Object *>(p_value)); }
	static void to_validated(Variant *r_ret, T *p_value) { VariantInternal::set_object_pointer(r_ret, const_cast<std::remove_const_t<T> *>(p_value)); }
	static void to_ptr(void *r_ret, T *p_value) { *static_cast<Object **>(r_ret) = const_cast<std::remove_const_t<T> *>(p_value); }
};

// A required object argument holds no reference; it is described like the
// handle a counted class would have, or like a pointer.
template <typename T>
struct BoundType<RequiredParam<T>> {
	static constexpr Variant::Type VARIANT_TYPE = Variant::OBJECT;
	typedef Object *PtrEncoding;
	static PropertyInfo get_class_info() { return bound_object_info<T>(std::is_base_of_v<RefCounted, T>); }

	static RequiredParam<T> from_variant(const Variant &p_value) { return RequiredParam<T>(bound_object_of<T>(p_value)); }
	static RequiredParam<T> from_validated(const Variant *p_value) { return RequiredParam<T>(bound_object_of<T>(*p_value)); }
	static RequiredParam<T> from_ptr(const void *p_ptr) { return RequiredParam<T>(bound_object_at<T>(p_ptr)); }

	// Handed on (to a script or an extension implementation of a virtual)
	// as the object it names.
	static Variant to_variant(const RequiredParam<T> &p_value) { return Variant(static_cast<const Object *>(p_value.ptr())); }
	static void to_ptr(void *r_ret, const RequiredParam<T> &p_value) { *static_cast<Object **>(r_ret) = const_cast<std::remove_const_t<T> *>(p_value.ptr()); }
};

// A reference handle argument holds its own reference for the length of
// the call; releasing it afterwards may free the object.
template <typename T>
struct BoundType<Ref<T>> {
	static constexpr Variant::Type VARIANT_TYPE = Variant::OBJECT;
	typedef Ref<T> PtrEncoding;
	static PropertyInfo get_class_info() { return bound_object_info<T>(true); }

	static Ref<T> from_variant(const Variant &p_value) { return Ref<T>(p_value); }
	static Ref<T> from_validated(const Variant *p_value) { return Ref<T>(*p_value); }
	// The pointer form's handle takes the object with the first-reference
	// rule and makes no class test.
	static Ref<T> from_ptr(const void *p_ptr) { return Ref<T>(p_ptr ? static_cast<const Ref<T> *>(p_ptr)->ptr() : nullptr); }

	static Variant to_variant(const Ref<T> &p_value) { return Variant(static_cast<const Object *>(p_value.ptr())); }
	static void to_validated(Variant *r_ret, const Ref<T> &p_value) { VariantInternal::set_object(r_ret, p_value.ptr()); }
	static void to_ptr(void *r_ret, const Ref<T> &p_value) { *static_cast<Ref<T> *>(r_ret) = p_value; }
};

template <typename T>
struct BoundType<RequiredResult<T>> {
	static constexpr Variant::Type VARIANT_TYPE = Variant::OBJECT;
	typedef std::conditional_t<std::is_base_of_v<RefCounted, T>, Ref<T>, Object *> PtrEncoding;
	static PropertyInfo get_class_info() { return bound_object_info<T>(std::is_base_of_v<RefCounted, T>); }

	static Variant to_variant(const RequiredResult<T> &p_value) { return Variant(static_cast<const Object *>(p_value.ptr())); }
	static void to_validated(Variant *r_ret, const RequiredResult<T> &p_value) { VariantInternal::set_object_pointer(r_ret, p_value.ptr()); }
	static void to_ptr(void *r_ret, const RequiredResult<T> &p_value) {
		if constexpr (std::is_base_of_v<RefCounted, T>) {
			*static_cast<Ref<T> *>(r_ret) = Ref<T>(p_value.ptr());
		} else {
			*static_cast<Object **>(r_ret) = p_value.ptr();
		}
	}
};

// ---- Native addresses ----

// An address as an integer hinted as a pointer. In the pointer form the
// argument pointer itself is the address.
template <typename T, typename Wrapper>
struct BoundNativePointer {
	static constexpr Variant::Type VARIANT_TYPE = Variant::INT;
	// The pointer form passes the address itself in place of a pointer to
	// an encoded value; a result is written as the address.
	typedef T *PtrEncoding;
	static constexpr bool PTR_IS_ADDRESS = true;
	static PropertyInfo get_class_info() {
		const String pointee = NativePointeeName<std::remove_const_t<T>>::get();
		return PropertyInfo(Variant::INT, String(), PROPERTY_HINT_INT_IS_POINTER, std::is_const_v<T> ? "const " + pointee : pointee);
	}

	static Wrapper from_variant(const Variant &p_value) { return Wrapper(reinterpret_cast<T *>(uintptr_t(p_value.operator uint64_t()))); }
	static Wrapper from_validated(const Variant *p_value) { return Wrapper(reinterpret_cast<T *>(uintptr_t(*VariantInternal::get_int(p_value)))); }
	static Wrapper from_ptr(const void *p_ptr) { return Wrapper(static_cast<T *>(const_cast<void *>(p_ptr))); }

	static Variant to_variant(Wrapper p_value) { return Variant(uint64_t(uintptr_t(p_value.data))); }
	static void to_validated(Variant *r_ret, Wrapper p_value) { *VariantInternal::get_int(r_ret) = int64_t(uintptr_t(p_value.data)); }
	static void to_ptr(void *r_ret, Wrapper p_value) { *static_cast<T **>(r_ret) = p_value.data; }
};

template <typename T>
struct BoundType<VLExtensionConstPtr<T>> : BoundNativePointer<const T, VLExtensionConstPtr<T>> {};
template <typename T>
struct BoundType<VLExtensionPtr<T>> : BoundNativePointer<T, VLExtensionPtr<T>> {};

// ---- Descriptions ----

// The description of a native type, by its kind. No value (void) is the
// empty description; a Variant parameter or result differs from it only by
// the nil-is-variant usage.
template <typename T>
struct GetTypeInfo {
	static constexpr Variant::Type VARIANT_TYPE = BoundType<std::remove_cvref_t<T>>::VARIANT_TYPE;
	static PropertyInfo get_class_info() { return BoundType<std::remove_cvref_t<T>>::get_class_info(); }
};

template <>
struct GetTypeInfo<void> {
	static constexpr Variant::Type VARIANT_TYPE = Variant::NIL;
	static PropertyInfo get_class_info() { return PropertyInfo(); }
};

// The numeric detail that descriptions of overridable virtuals carry beside
// a declared type's code: the width of a number, or that an object argument
// is required. Every other type carries none.
enum BoundTypeMetadata : int32_t {
	BOUND_METADATA_NONE = 0,
	BOUND_METADATA_INT_IS_INT32 = 3,
	BOUND_METADATA_INT_IS_INT64 = 4,
	BOUND_METADATA_INT_IS_UINT32 = 7,
	BOUND_METADATA_INT_IS_UINT64 = 8,
	BOUND_METADATA_REAL_IS_FLOAT = 9,
	BOUND_METADATA_REAL_IS_DOUBLE = 10,
	BOUND_METADATA_OBJECT_IS_REQUIRED = 13,
};

template <typename T>
struct BoundTypeIsRequired : std::false_type {};
template <typename T>
struct BoundTypeIsRequired<RequiredParam<T>> : std::true_type {};

template <typename T>
constexpr int32_t bound_type_metadata() {
	using U = std::remove_cvref_t<T>;
	if constexpr (BoundTypeIsRequired<U>::value) {
		return BOUND_METADATA_OBJECT_IS_REQUIRED;
	} else if constexpr (std::is_same_v<U, ObjectID>) {
		return BOUND_METADATA_INT_IS_UINT64;
	} else if constexpr (std::is_same_v<U, float>) {
		return BOUND_METADATA_REAL_IS_FLOAT;
	} else if constexpr (std::is_same_v<U, double>) {
		return BOUND_METADATA_REAL_IS_DOUBLE;
	} else if constexpr (std::is_integral_v<U> && !std::is_same_v<U, bool> && !std::is_same_v<U, char16_t> && !std::is_same_v<U, char32_t> && (sizeof(U) == 4 || sizeof(U) == 8)) {
		if constexpr (std::is_signed_v<U>) {
			return sizeof(U) == 4 ? BOUND_METADATA_INT_IS_INT32 : BOUND_METADATA_INT_IS_INT64;
		} else {
			return sizeof(U) == 4 ? BOUND_METADATA_INT_IS_UINT32 : BOUND_METADATA_INT_IS_UINT64;
		}
	} else {
		return BOUND_METADATA_NONE;
	}
}

// One step of the walk that describes the parameter at p_asked: the step at
// that position fills r_info; every step advances the position.
template <typename T>
void argument_type_info_step(int32_t p_asked, int32_t &r_position, PropertyInfo &r_info) {
	if (p_asked == r_position) {
		r_info = GetTypeInfo<T>::get_class_info();
	}
	r_position++;
}
