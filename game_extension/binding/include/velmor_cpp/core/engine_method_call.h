#pragma once

// Calls of engine methods from the engine-class wrappers: each wrapper
// function fetches its method bind once (by class name, method name and
// signature hash) into a function-local static, then calls it through
// object_method_bind_ptrcall with each argument in its pointer-call slot.
// A bind that the engine did not give stays null and makes the call a no-op
// that yields the result type's default.

#include <velmor_cpp/classes/wrapped.h>
#include <velmor_cpp/core/interface_state.h>
#include <velmor_cpp/variant/string.h>
#include <velmor_cpp/variant/string_name.h>

#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

namespace velmor {

namespace internal {

VLExtensionMethodBindPtr fetch_method_bind(const StringName &p_class, const char *p_method, uint32_t p_hash);

// The pointer-call slot of an argument and its address.
template <typename T, typename = void>
struct EngineArgument {
	// Plain values travel as themselves.
	typedef T Slot;
	static Slot encode(const T &p_value) { return p_value; }
	static const void *address(const Slot &p_slot) { return &p_slot; }
};

template <>
struct EngineArgument<bool> {
	typedef uint8_t Slot;
	static Slot encode(bool p_value) { return p_value ? 1 : 0; }
	static const void *address(const Slot &p_slot) { return &p_slot; }
};

// Signed integers are sign-extended to the engine's 64 bits.
template <typename T>
struct EngineArgument<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
	typedef int64_t Slot;
	static Slot encode(T p_value) { return static_cast<int64_t>(p_value); }
	static const void *address(const Slot &p_slot) { return &p_slot; }
};

// Engine values with constructors travel as the caller's value itself.
template <typename T>
struct EngineArgument<T, std::enable_if_t<std::is_same_v<T, String> || std::is_same_v<T, StringName>>> {
	typedef const T *Slot;
	static Slot encode(const T &p_value) { return &p_value; }
	static const void *address(const Slot &p_slot) { return p_slot; }
};

template <typename R, typename = void>
struct EngineResult {
	// Values with constructors start default-constructed.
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
struct EngineResult<R, std::enable_if_t<std::is_integral_v<R> && !std::is_same_v<R, bool>>> {
	int64_t value = 0;
	void *slot() { return &value; }
	R get() const { return static_cast<R>(value); }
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

template <typename R, typename... A>
R call_engine_method(VLExtensionMethodBindPtr p_bind, VLExtensionObjectPtr p_object, const A &...p_args) {
	if (p_bind == nullptr) {
		if constexpr (std::is_void_v<R>) {
			return;
		} else {
			return R();
		}
	}
	return call_engine_method_slots<R>(p_bind, p_object, std::index_sequence_for<A...>(), p_args...);
}

} // namespace internal

} // namespace velmor
