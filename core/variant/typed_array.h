#pragma once

#include "core/object/object.h"
#include "core/variant/array.h"
#include "core/variant/bound_type_info.h"
#include "core/variant/variant.h"

#include <type_traits>

// What a TypedArray's elements are: a value type by its type code (named by
// the type's display name), or objects of a class (named by the class).
template <typename T, typename = void>
struct TypedArrayElement {
	static constexpr Variant::Type VARIANT_TYPE = BoundType<T>::VARIANT_TYPE;
	static StringName class_name() { return StringName(); }
	static String hint_string() { return Variant::get_type_name(VARIANT_TYPE); }
};

template <typename T>
struct TypedArrayElement<T, std::enable_if_t<std::is_base_of_v<Object, T>>> {
	static constexpr Variant::Type VARIANT_TYPE = Variant::OBJECT;
	static StringName class_name() { return T::get_class_static(); }
	static String hint_string() { return class_name(); }
};

// An Array whose elements must be T: a handle like Array, always holding a
// record typed to T.
//
// Made from any Array by the typed-array rule: an Array already typed to
// exactly T is shared; any other gets a new record typed to T, filled with
// its elements converted (elements that cannot be converted are reported).
// Copies share the record, with Array's thread rules.
template <typename T>
class TypedArray : public Array {
public:
	TypedArray() {
		set_typed(TypedArrayElement<T>::VARIANT_TYPE, TypedArrayElement<T>::class_name(), Variant());
	}
	TypedArray(const Array &p_array) :
			TypedArray() {
		if (is_same_typed(p_array)) {
			Array::operator=(p_array);
		} else {
			assign(p_array);
		}
	}
	TypedArray(const TypedArray &p_array) :
			Array(p_array) {}
	TypedArray &operator=(const TypedArray &p_array) {
		Array::operator=(p_array);
		return *this;
	}
};

// Parameters and results typed as an array of T: described with the
// array-type hint and the element's name, converted by the typed-array rule.
template <typename T>
struct BoundType<TypedArray<T>> {
	static constexpr Variant::Type VARIANT_TYPE = Variant::ARRAY;
	typedef Array PtrEncoding;
	static PropertyInfo get_class_info() { return PropertyInfo(Variant::ARRAY, String(), PROPERTY_HINT_ARRAY_TYPE, TypedArrayElement<T>::hint_string()); }

	static TypedArray<T> from_variant(const Variant &p_value) { return TypedArray<T>(p_value.operator Array()); }
	static TypedArray<T> from_validated(const Variant *p_value) { return TypedArray<T>(*VariantInternal::get_array(p_value)); }
	static TypedArray<T> from_ptr(const void *p_ptr) { return TypedArray<T>(*static_cast<const Array *>(p_ptr)); }

	static Variant to_variant(const TypedArray<T> &p_value) { return Variant(static_cast<const Array &>(p_value)); }
	static void to_validated(Variant *r_ret, const TypedArray<T> &p_value) { *VariantInternal::get_array(r_ret) = p_value; }
	static void to_ptr(void *r_ret, const TypedArray<T> &p_value) { *static_cast<Array *>(r_ret) = p_value; }
};
