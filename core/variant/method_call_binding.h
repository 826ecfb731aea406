#pragma once

#include "core/variant/bound_type_info.h"
#include "core/variant/callable.h"
#include "core/variant/variant.h"

#include <cstdint>
#include <type_traits>
#include <utility>

// Calls of native functions with the arguments of the three call forms, and
// the descriptions of their parameters. One routine is generated per native
// signature; the kinds of BoundType convert each parameter and the result.
//
// The dynamic form (unpack_variant_call) takes parameter i from argument i
// when the caller gave it, otherwise from the default list, whose D entries
// belong to the last D of the N parameters: parameter i takes entry
// i + D - N. A call that leaves a parameter with neither (fewer than N - D
// arguments) reports too few arguments, with N expected, and runs nothing;
// no default outside the list is ever read. Arguments past N are ignored.
// Values are converted, never refused, and the call error is CALL_OK for
// every call that runs.
//
// The validated and pointer forms take exactly N arguments of the exact
// types, use no defaults and report nothing.
//
// Stateless; runs on the caller's thread.

template <typename P>
using BoundArgument = BoundType<std::remove_cvref_t<P>>;

// Checks that every parameter has an argument or a default, and sets the
// call error accordingly.
inline bool method_call_check_count(int p_parameter_count, int p_argcount, int p_default_count, Callable::CallError &r_error) {
	if (p_argcount < p_parameter_count - p_default_count) {
		r_error.error = Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS;
		r_error.expected = p_parameter_count;
		return false;
	}
	r_error.error = Callable::CallError::CALL_OK;
	return true;
}

// The value parameter p_index takes, once the count was checked. p_shift is
// D - N.
inline const Variant &method_call_source(int p_index, const Variant **p_args, int p_argcount, const Variant *p_defaults, int p_shift) {
	return p_index < p_argcount ? *p_args[p_index] : p_defaults[p_index + p_shift];
}

// Runs p_invoke with every parameter converted from its source. The
// converted temporaries (strings, handles holding references) live until
// the call returns.
template <typename... P, typename F, size_t... Is>
decltype(auto) method_call_with_sources(F &&p_invoke, const Variant **p_args, int p_argcount, const Vector<Variant> &p_defaults, std::index_sequence<Is...>) {
	[[maybe_unused]] const Variant *defaults = p_defaults.ptr();
	[[maybe_unused]] const int shift = int(p_defaults.size()) - int(sizeof...(P));
	(void)p_args;
	(void)p_argcount;
	return p_invoke(BoundArgument<P>::from_variant(method_call_source(int(Is), p_args, p_argcount, defaults, shift))...);
}

template <typename... P, typename F, size_t... Is>
decltype(auto) method_call_validated(F &&p_invoke, const Variant **p_args, std::index_sequence<Is...>) {
	(void)p_args;
	return p_invoke(BoundArgument<P>::from_validated(p_args[Is])...);
}

template <typename... P, typename F, size_t... Is>
decltype(auto) method_call_ptr(F &&p_invoke, const void **p_args, std::index_sequence<Is...>) {
	(void)p_args;
	return p_invoke(BoundArgument<P>::from_ptr(p_args[Is])...);
}

// ---- The dynamic form ----

// Member method without a result (const or not).
template <typename T, typename M, typename... P>
void _unpack_variant_call_void(T *p_instance, M p_method, const Variant **p_args, int p_argcount, Callable::CallError &r_error, const Vector<Variant> &p_defaults) {
	if (!method_call_check_count(int(sizeof...(P)), p_argcount, int(p_defaults.size()), r_error)) {
		return;
	}
	method_call_with_sources<P...>([&](auto &&...p_values) { (p_instance->*p_method)(std::forward<decltype(p_values)>(p_values)...); },
			p_args, p_argcount, p_defaults, std::index_sequence_for<P...>());
}

template <typename T, typename R, typename M, typename... P>
void _unpack_variant_call_ret(T *p_instance, M p_method, const Variant **p_args, int p_argcount, Callable::CallError &r_error, const Vector<Variant> &p_defaults, Variant &r_ret) {
	if (!method_call_check_count(int(sizeof...(P)), p_argcount, int(p_defaults.size()), r_error)) {
		return;
	}
	r_ret = BoundArgument<R>::to_variant(method_call_with_sources<P...>(
			[&](auto &&...p_values) -> R { return (p_instance->*p_method)(std::forward<decltype(p_values)>(p_values)...); },
			p_args, p_argcount, p_defaults, std::index_sequence_for<P...>()));
}

template <typename T, typename... P>
void unpack_variant_call(T *p_instance, void (T::*p_method)(P...), const Variant **p_args, int p_argcount, Callable::CallError &r_error, const Vector<Variant> &p_defaults) {
	_unpack_variant_call_void<T, decltype(p_method), P...>(p_instance, p_method, p_args, p_argcount, r_error, p_defaults);
}

template <typename T, typename... P>
void unpack_variant_call(T *p_instance, void (T::*p_method)(P...) const, const Variant **p_args, int p_argcount, Callable::CallError &r_error, const Vector<Variant> &p_defaults) {
	_unpack_variant_call_void<T, decltype(p_method), P...>(p_instance, p_method, p_args, p_argcount, r_error, p_defaults);
}

// Member method with a result (const or not): the result is moved into
// r_ret, releasing what r_ret held before.
template <typename T, typename R, typename... P>
void unpack_variant_call(T *p_instance, R (T::*p_method)(P...), const Variant **p_args, int p_argcount, Callable::CallError &r_error, const Vector<Variant> &p_defaults, Variant &r_ret) {
	_unpack_variant_call_ret<T, R, decltype(p_method), P...>(p_instance, p_method, p_args, p_argcount, r_error, p_defaults, r_ret);
}

template <typename T, typename R, typename... P>
void unpack_variant_call(T *p_instance, R (T::*p_method)(P...) const, const Variant **p_args, int p_argcount, Callable::CallError &r_error, const Vector<Variant> &p_defaults, Variant &r_ret) {
	_unpack_variant_call_ret<T, R, decltype(p_method), P...>(p_instance, p_method, p_args, p_argcount, r_error, p_defaults, r_ret);
}

// Static function with a result (the order of the result and the error
// record follows the built-in methods' call entries).
template <typename R, typename... P>
void unpack_variant_call(R (*p_function)(P...), const Variant **p_args, int p_argcount, Variant &r_ret, Callable::CallError &r_error, const Vector<Variant> &p_defaults) {
	if (!method_call_check_count(int(sizeof...(P)), p_argcount, int(p_defaults.size()), r_error)) {
		return;
	}
	r_ret = BoundArgument<R>::to_variant(method_call_with_sources<P...>(
			[&](auto &&...p_values) -> R { return p_function(std::forward<decltype(p_values)>(p_values)...); },
			p_args, p_argcount, p_defaults, std::index_sequence_for<P...>()));
}

// Static function without a result.
template <typename... P>
void unpack_variant_call(void (*p_function)(P...), const Variant **p_args, int p_argcount, Callable::CallError &r_error, const Vector<Variant> &p_defaults) {
	if (!method_call_check_count(int(sizeof...(P)), p_argcount, int(p_defaults.size()), r_error)) {
		return;
	}
	method_call_with_sources<P...>([&](auto &&...p_values) { p_function(std::forward<decltype(p_values)>(p_values)...); },
			p_args, p_argcount, p_defaults, std::index_sequence_for<P...>());
}

// ---- Parameter descriptions ----

// Fills r_info with the description of parameter p_index; an index that
// names no parameter leaves r_info as the caller prepared it.
template <typename... P>
void fill_argument_info([[maybe_unused]] int32_t p_index, [[maybe_unused]] PropertyInfo &r_info) {
	[[maybe_unused]] int32_t position = 0;
	(argument_type_info_step<P>(p_index, position, r_info), ...);
}

// The type code of parameter p_index; p_fallback for any other index.
template <typename... P>
Variant::Type argument_type_of_list(int32_t p_index, Variant::Type p_fallback) {
	static constexpr Variant::Type types[] = { GetTypeInfo<P>::VARIANT_TYPE..., Variant::NIL };
	return uint32_t(p_index) < sizeof...(P) ? types[p_index] : p_fallback;
}
