#pragma once

// Calls of engine methods from the engine-class wrappers: each wrapper
// function fetches its method bind once (by class name, method name and
// signature hash) into a function-local static, then calls it through
// object_method_bind_ptrcall with each argument in its pointer-call slot, or
// through object_method_bind_call with Variants for the methods that take
// any number of arguments. A bind that the engine did not give stays null
// and makes the call a no-op that yields the result type's default (the
// engine reported the failed lookup already).
//
// Slots, by the library's type of the value:
//   bool                  one byte, 0 or 1
//   integers, enums       a 64-bit integer: signed types sign-extended,
//                         unsigned ones and enumerations zero-extended; a
//                         result gives its low bits
//   float, double         a 64-bit float
//   wrapper pointers      the address of the wrapper's engine object; a
//                         null wrapper is a null slot
//   Ref<T>                as its wrapper; an empty reference is a null slot
//   other values          the caller's value itself; a result starts as the
//                         type's default (Color (0, 0, 0, 1), Transform2D
//                         identity, empty engine values)

#include <velmor_cpp/classes/ref.h>
#include <velmor_cpp/classes/wrapped.h>
#include <velmor_cpp/core/error_list.h>
#include <velmor_cpp/core/interface_state.h>
#include <velmor_cpp/variant/array.h>
#include <velmor_cpp/variant/string.h>
#include <velmor_cpp/variant/string_name.h>
#include <velmor_cpp/variant/variant.h>

#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

namespace velmor {

namespace internal {

VLExtensionMethodBindPtr fetch_method_bind(const StringName &p_class, const char *p_method, uint32_t p_hash);

template <typename T>
inline constexpr bool is_wrapper_pointer_v = std::is_pointer_v<T> && std::is_base_of_v<Wrapped, std::remove_cv_t<std::remove_pointer_t<T>>>;

template <typename T>
struct is_ref : std::false_type {};
template <typename T>
struct is_ref<Ref<T>> : std::true_type {};

// The pointer-call slot of an argument and its address.
template <typename T, typename = void>
struct EngineArgument {
	// Values travel as the caller's value itself.
	typedef const T *Slot;
	static Slot encode(const T &p_value) { return &p_value; }
	static const void *address(Slot p_slot) { return p_slot; }
};

template <>
struct EngineArgument<bool> {
	typedef uint8_t Slot;
	static Slot encode(bool p_value) { return p_value ? 1 : 0; }
	static const void *address(const Slot &p_slot) { return &p_slot; }
};

// Integers widen by their own signedness; enumerations hold non-negative
// values and travel zero-extended.
template <typename T>
struct EngineArgument<T, std::enable_if_t<(std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>>> {
	typedef int64_t Slot;
	static Slot encode(T p_value) {
		if constexpr (std::is_enum_v<T>) {
			return static_cast<int64_t>(static_cast<uint32_t>(p_value));
		} else {
			return static_cast<int64_t>(p_value);
		}
	}
	static const void *address(const Slot &p_slot) { return &p_slot; }
};

template <typename T>
struct EngineArgument<T, std::enable_if_t<std::is_floating_point_v<T>>> {
	typedef double Slot;
	static Slot encode(T p_value) { return static_cast<double>(p_value); }
	static const void *address(const Slot &p_slot) { return &p_slot; }
};

template <typename T>
struct EngineArgument<T, std::enable_if_t<is_wrapper_pointer_v<T>>> {
	typedef const VLExtensionObjectPtr *Slot;
	static Slot encode(T p_object) { return p_object != nullptr ? p_object->_get_owner_address() : nullptr; }
	static const void *address(Slot p_slot) { return p_slot; }
};

template <typename T>
struct EngineArgument<T, std::enable_if_t<is_ref<T>::value>> {
	typedef const VLExtensionObjectPtr *Slot;
	static Slot encode(const T &p_reference) { return p_reference.is_valid() ? p_reference->_get_owner_address() : nullptr; }
	static const void *address(Slot p_slot) { return p_slot; }
};

template <typename R, typename = void>
struct EngineResult {
	// Values start as the type's default.
	R value;
	void *slot() { return &value; }
	R get() { return std::move(value); }
};

template <>
struct EngineResult<bool> {
	uint8_t value = 0;
	void *slot() { return &value; }
	bool get() const { return value != 0; }
};

template <typename R>
struct EngineResult<R, std::enable_if_t<(std::is_integral_v<R> && !std::is_same_v<R, bool>) || std::is_enum_v<R>>> {
	int64_t value = 0;
	void *slot() { return &value; }
	R get() const { return static_cast<R>(value); }
};

template <typename R>
struct EngineResult<R, std::enable_if_t<std::is_floating_point_v<R>>> {
	double value = 0;
	void *slot() { return &value; }
	R get() const { return static_cast<R>(value); }
};

// An object result: the library's wrapper of the engine object, taken as
// the declared class.
template <typename R>
struct EngineResult<R, std::enable_if_t<is_wrapper_pointer_v<R>>> {
	VLExtensionObjectPtr value = nullptr;
	void *slot() { return &value; }
	R get() const { return value != nullptr ? static_cast<R>(get_object_instance_binding(value)) : nullptr; }
};

// A reference result: the engine stored it by adding one reference, which
// the Ref takes over.
template <typename T>
struct EngineResult<Ref<T>> {
	VLExtensionObjectPtr value = nullptr;
	void *slot() { return &value; }
	Ref<T> get() const {
		if (value == nullptr) {
			return Ref<T>();
		}
		return Ref<T>::adopt(static_cast<T *>(get_object_instance_binding(value)));
	}
};

template <typename R, typename... A, size_t... I>
R call_engine_method_slots(VLExtensionMethodBindPtr p_bind, VLExtensionObjectPtr p_object, std::index_sequence<I...>, const A &...p_args) {
	const std::tuple<typename EngineArgument<A>::Slot...> slots(EngineArgument<A>::encode(p_args)...);
	(void)slots;
	const VLExtensionConstTypePtr pointers[sizeof...(A) + 1] = { EngineArgument<A>::address(std::get<I>(slots))..., nullptr };
	const VLExtensionConstTypePtr *arguments = sizeof...(A) > 0 ? pointers : nullptr;
	if constexpr (std::is_void_v<R>) {
		object_method_bind_ptrcall(p_bind, p_object, arguments, nullptr);
	} else {
		EngineResult<R> result;
		object_method_bind_ptrcall(p_bind, p_object, arguments, result.slot());
		return result.get();
	}
}

// p_object is null for a static method.
template <typename R, typename... A>
R call_engine_method(VLExtensionMethodBindPtr p_bind, VLExtensionObjectPtr p_object, const A &...p_args) {
	if (p_bind == nullptr) {
		if constexpr (std::is_void_v<R>) {
			return;
		} else {
			return EngineResult<R>().get();
		}
	}
	return call_engine_method_slots<R>(p_bind, p_object, std::index_sequence_for<A...>(), p_args...);
}

// The caller's array from a received one: empty and typed (no script) to
// p_type and p_class_name, then sharing the received elements when those
// are typed the same way, else holding them converted.
Array typed_array_result(const Array &p_received, int32_t p_type, const StringName &p_class_name);

template <typename... A>
Array call_engine_typed_array_method(VLExtensionMethodBindPtr p_bind, VLExtensionObjectPtr p_object, int32_t p_type, const StringName &p_class_name, const A &...p_args) {
	const Array received = call_engine_method<Array>(p_bind, p_object, p_args...);
	return typed_array_result(received, p_type, p_class_name);
}

// A method with any number of arguments, given as Variants. The engine's
// call-error record is not looked at; the result is what the engine stored
// (nil when it stored nothing). An Error result is the low 32 bits of the
// stored integer; without a bind it is ERR_METHOD_NOT_FOUND, never OK.
Variant call_engine_vararg_variant(VLExtensionMethodBindPtr p_bind, VLExtensionObjectPtr p_object, const Variant **p_args, int64_t p_arg_count);

template <typename R>
R call_engine_vararg(VLExtensionMethodBindPtr p_bind, VLExtensionObjectPtr p_object, const Variant **p_args, int64_t p_arg_count) {
	if constexpr (std::is_same_v<R, Error>) {
		if (p_bind == nullptr) {
			return ERR_METHOD_NOT_FOUND;
		}
		const Variant result = call_engine_vararg_variant(p_bind, p_object, p_args, p_arg_count);
		return static_cast<Error>(static_cast<uint32_t>(static_cast<int64_t>(result)));
	} else {
		static_assert(std::is_same_v<R, Variant>, "a method with any number of arguments returns a Variant or an Error");
		return call_engine_vararg_variant(p_bind, p_object, p_args, p_arg_count);
	}
}

} // namespace internal

} // namespace velmor
