#pragma once

// How each parameter and result type of a method bind crosses: its engine
// type code, its metadata code, its argument description, and its
// conversions from a Variant (the Variant call), from a value in the
// engine's layout (the pointer call) and back for a result.
//
// Holder is what a converted argument lives in for the duration of the
// call; the bound function receives it by value or by const reference.

#include <velmor_cpp/classes/object.h>
#include <velmor_cpp/classes/ref.h>
#include <velmor_cpp/core/interface_state.h>
#include <velmor_cpp/core/property_info.h>
#include <velmor_cpp/variant/array.h>
#include <velmor_cpp/variant/color.h>
#include <velmor_cpp/variant/dictionary.h>
#include <velmor_cpp/variant/packed_arrays.h>
#include <velmor_cpp/variant/rect2.h>
#include <velmor_cpp/variant/string.h>
#include <velmor_cpp/variant/value_type_bindings.h>
#include <velmor_cpp/variant/variant.h>
#include <velmor_cpp/variant/vector2.h>

#include <cstdint>
#include <cstring>

namespace velmor {

template <typename T>
struct MethodArgument;

namespace internal {

// A number or truth value: read in place, no engine value made.
template <typename T, typename Slot, int32_t TYPE_CODE, int32_t METADATA_CODE>
struct NumberArgument {
	typedef T Holder;
	static constexpr int32_t TYPE = TYPE_CODE;
	static constexpr int32_t METADATA = METADATA_CODE;
	static PropertyInfo info() { return PropertyInfo(TYPE, StringName()); }
	static Holder from_pointer(const void *p_value) {
		Slot slot;
		std::memcpy(&slot, p_value, sizeof(Slot));
		return static_cast<T>(slot);
	}
	static void to_pointer(T p_value, void *r_result) {
		const Slot slot = static_cast<Slot>(p_value);
		std::memcpy(r_result, &slot, sizeof(Slot));
	}
};

// A small math value: copied into a local, written back byte for byte.
template <typename T, int32_t TYPE_CODE>
struct MathArgument {
	typedef T Holder;
	static constexpr int32_t TYPE = TYPE_CODE;
	static constexpr int32_t METADATA = METHOD_ARGUMENT_METADATA_NONE;
	static PropertyInfo info() { return PropertyInfo(TYPE, StringName()); }
	static Holder from_variant(const Variant &p_value) { return static_cast<T>(p_value); }
	static Holder from_pointer(const void *p_value) {
		T value;
		std::memcpy(static_cast<void *>(&value), p_value, sizeof(T));
		return value;
	}
	static Variant to_variant(const T &p_value) { return Variant(p_value); }
	static void to_pointer(const T &p_value, void *r_result) { std::memcpy(r_result, static_cast<const void *>(&p_value), sizeof(T)); }
};

// An engine value with constructors: a local made from the argument with
// the type's own constructor, destroyed after the call; a result is
// assigned over the value already at the result pointer.
template <typename T, int32_t TYPE_CODE>
struct BuiltinArgument {
	typedef T Holder;
	static constexpr int32_t TYPE = TYPE_CODE;
	static constexpr int32_t METADATA = METHOD_ARGUMENT_METADATA_NONE;
	static PropertyInfo info() { return PropertyInfo(TYPE, StringName()); }
	static Holder from_variant(const Variant &p_value) { return T(p_value); }
	static Holder from_pointer(const void *p_value) { return T(*static_cast<const T *>(p_value)); }
	static Variant to_variant(const T &p_value) { return Variant(p_value); }
	static void to_pointer(const T &p_value, void *r_result) { *static_cast<T *>(r_result) = p_value; }
};

// The engine object a Variant holds, or null.
VLExtensionObjectPtr engine_object_of(const Variant &p_value);

} // namespace internal

template <>
struct MethodArgument<bool> : internal::NumberArgument<bool, uint8_t, Variant::BOOL, METHOD_ARGUMENT_METADATA_NONE> {
	static Holder from_variant(const Variant &p_value) { return static_cast<bool>(p_value); }
	static Holder from_pointer(const void *p_value) { return *static_cast<const uint8_t *>(p_value) != 0; }
	static Variant to_variant(bool p_value) { return Variant(p_value); }
};

// A 32-bit integer is the low 32 bits of the engine's 64-bit integer; a
// result is sign-extended.
template <>
struct MethodArgument<int> : internal::NumberArgument<int, int64_t, Variant::INT, METHOD_ARGUMENT_METADATA_INT_IS_INT32> {
	static Holder from_variant(const Variant &p_value) { return static_cast<int>(static_cast<uint32_t>(static_cast<int64_t>(p_value))); }
	static Holder from_pointer(const void *p_value) {
		int64_t slot;
		std::memcpy(&slot, p_value, sizeof(slot));
		return static_cast<int>(static_cast<uint32_t>(slot));
	}
	static Variant to_variant(int p_value) { return Variant(static_cast<int64_t>(p_value)); }
};

template <>
struct MethodArgument<long long> : internal::NumberArgument<long long, int64_t, Variant::INT, METHOD_ARGUMENT_METADATA_INT_IS_INT64> {
	static Holder from_variant(const Variant &p_value) { return static_cast<long long>(static_cast<int64_t>(p_value)); }
	static Variant to_variant(long long p_value) { return Variant(static_cast<int64_t>(p_value)); }
};

template <>
struct MethodArgument<double> : internal::NumberArgument<double, double, Variant::FLOAT, METHOD_ARGUMENT_METADATA_REAL_IS_DOUBLE> {
	static Holder from_variant(const Variant &p_value) { return static_cast<double>(p_value); }
	static Variant to_variant(double p_value) { return Variant(p_value); }
};

template <>
struct MethodArgument<Vector2> : internal::MathArgument<Vector2, Variant::VECTOR2> {};
template <>
struct MethodArgument<Rect2> : internal::MathArgument<Rect2, Variant::RECT2> {};

// A Color converts into a local that starts opaque black.
template <>
struct MethodArgument<Color> : internal::MathArgument<Color, Variant::COLOR> {
	static Holder from_variant(const Variant &p_value) {
		Color color(0, 0, 0, 1);
		internal::value_from_variant[Variant::COLOR](&color, p_value._native_ptr());
		return color;
	}
};

template <>
struct MethodArgument<String> : internal::BuiltinArgument<String, Variant::STRING> {};
template <>
struct MethodArgument<Dictionary> : internal::BuiltinArgument<Dictionary, Variant::DICTIONARY> {};
template <>
struct MethodArgument<Array> : internal::BuiltinArgument<Array, Variant::ARRAY> {};
template <>
struct MethodArgument<PackedByteArray> : internal::BuiltinArgument<PackedByteArray, Variant::PACKED_BYTE_ARRAY> {};
template <>
struct MethodArgument<PackedInt32Array> : internal::BuiltinArgument<PackedInt32Array, Variant::PACKED_INT32_ARRAY> {};
template <>
struct MethodArgument<PackedInt64Array> : internal::BuiltinArgument<PackedInt64Array, Variant::PACKED_INT64_ARRAY> {};
template <>
struct MethodArgument<PackedFloat32Array> : internal::BuiltinArgument<PackedFloat32Array, Variant::PACKED_FLOAT32_ARRAY> {};
template <>
struct MethodArgument<PackedFloat64Array> : internal::BuiltinArgument<PackedFloat64Array, Variant::PACKED_FLOAT64_ARRAY> {};
template <>
struct MethodArgument<PackedVector2Array> : internal::BuiltinArgument<PackedVector2Array, Variant::PACKED_VECTOR2_ARRAY> {};

// An object: the library's wrapper of the engine object, cast to Object by
// the engine's class test. The pointer call reads the engine object pointer
// in place; Object needs no class test there.
template <>
struct MethodArgument<Object *> {
	typedef Object *Holder;
	static constexpr int32_t TYPE = Variant::OBJECT;
	static constexpr int32_t METADATA = METHOD_ARGUMENT_METADATA_NONE;
	static PropertyInfo info() { return PropertyInfo(TYPE, StringName(), PROPERTY_HINT_RESOURCE_TYPE, String(Object::get_class_static())); }
	static Holder from_variant(const Variant &p_value) {
		const VLExtensionObjectPtr object = internal::engine_object_of(p_value);
		if (object == nullptr) {
			return nullptr;
		}
		return Object::cast_to<Object>(get_object_instance_binding(object));
	}
	static Holder from_pointer(const void *p_value) {
		if (p_value == nullptr) {
			return nullptr;
		}
		return dynamic_cast<Object *>(get_object_instance_binding(*static_cast<const VLExtensionObjectPtr *>(p_value)));
	}
	static Variant to_variant(Object *p_value) { return Variant(static_cast<const Wrapped *>(p_value)); }
	static void to_pointer(Object *p_value, void *r_result) {
		*static_cast<VLExtensionObjectPtr *>(r_result) = p_value != nullptr ? p_value->_get_owner() : nullptr;
	}
};

// A counted reference to an engine object of class T, held for the call.
// An object of another class gives an empty reference in both conventions.
template <typename T>
struct MethodArgument<Ref<T>> {
	typedef Ref<T> Holder;
	static constexpr int32_t TYPE = Variant::OBJECT;
	static constexpr int32_t METADATA = METHOD_ARGUMENT_METADATA_NONE;
	static PropertyInfo info() { return PropertyInfo(TYPE, StringName(), PROPERTY_HINT_RESOURCE_TYPE, String(T::get_class_static())); }
	static Holder from_variant(const Variant &p_value) {
		const VLExtensionObjectPtr object = internal::engine_object_of(p_value);
		if (object == nullptr) {
			return Ref<T>();
		}
		return Ref<T>::from_reference(Object::cast_to<T>(get_object_instance_binding(object)));
	}
	// The engine hands an engine reference; the object it holds must be
	// wrapped as a T, which the library tells from its wrapper alone.
	static Holder from_pointer(const void *p_value) {
		if (p_value == nullptr) {
			return Ref<T>();
		}
		const VLExtensionObjectPtr object = internal::ref_get_object(p_value);
		return Ref<T>(dynamic_cast<T *>(get_object_instance_binding(object)));
	}
};

} // namespace velmor
