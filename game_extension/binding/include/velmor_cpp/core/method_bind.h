#pragma once

// A method bind: the library's record of one method of one of its own
// classes that the engine may call by name. It holds what the engine needs
// to describe the method (name, owning class, parameter count, names,
// defaults, flags, the type, class and metadata of every parameter and of
// the result) together with the function that implements it, and performs
// calls in the engine's two calling conventions: the Variant call (an array
// of Variant pointers and a count; the result leaves as a Variant and the
// call-error record is filled) and the pointer call (one pointer per
// argument to a value in the engine's layout; the result is written through
// a pointer).
//
// Five kinds, chosen by the bound function: MethodBindT (member, no
// result), MethodBindTC (const member, no result), MethodBindTR (member
// with result), MethodBindTRC (const member with result) and MethodBindTRS
// (plain function with result). A kind is a template over the result and
// parameter types only: the member function is kept as a member of
// MethodBindOwner, which stands for the owning class, beside the one small
// function, made for the owning class, that turns the instance the engine
// passes (the library's own object of that class) back into that class and
// calls the member on it; a virtual member function thus still dispatches
// through the object.
//
// Made with memnew by create_method_bind; completed and owned by the class
// registry from bind_methodfi on, which deletes it with memdelete when the
// class is unregistered. Not changed after registration and keeping no
// per-call state, so calls may run on any thread, also at the same time.

#include <velmor_cpp/classes/wrapped.h>
#include <velmor_cpp/core/memory.h>
#include <velmor_cpp/core/method_argument.h>
#include <velmor_cpp/core/property_info.h>
#include <velmor_cpp/templates/local_vector.h>
#include <velmor_cpp/variant/string_name.h>
#include <velmor_cpp/variant/variant.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

namespace velmor {

class MethodBind {
	uint32_t _hint_flags = METHOD_FLAGS_DEFAULT;
	StringName _name;
	StringName _instance_class;
	int32_t _argument_count = 0;
	bool _is_static = false;
	bool _is_const = false;
	bool _returns_value = false;
	bool _is_vararg = false;
	LocalVector<StringName> _argument_names;
	// argument_count + 1 codes from memnew_arr: the result's first.
	int32_t *_argument_types = nullptr;
	// D values for the last D parameters, in parameter order.
	LocalVector<Variant> _default_arguments;

public:
	MethodBind() = default;
	MethodBind(const MethodBind &) = delete;
	MethodBind &operator=(const MethodBind &) = delete;
	virtual ~MethodBind();

	// Index -1 is the result; for the kinds without one its type is 0.
	virtual int32_t argument_type_of(int32_t p_index) const = 0;
	virtual PropertyInfo argument_info_of(int32_t p_index) const = 0;
	virtual int32_t argument_metadata_of(int32_t p_index) const = 0;
	virtual Variant call(VLExtensionClassInstancePtr p_instance, const VLExtensionConstVariantPtr *p_arguments, int32_t p_argument_count, VLExtensionCallError &r_error) const = 0;
	virtual void ptrcall(VLExtensionClassInstancePtr p_instance, const VLExtensionConstTypePtr *p_arguments, VLExtensionTypePtr r_result) const = 0;

	// Sets the count and, unless it is -1, fills the type array from
	// argument_type_of (the result first).
	void build_argument_types(int32_t p_count);
	// argument_info_of with the parameter's stored name (empty past the
	// stored names; always empty for the result).
	PropertyInfo named_argument_info(int32_t p_index) const;
	// The hint flags with the const, vararg and static bits.
	uint32_t get_reported_flags() const;

	void set_static(bool p_value) { _is_static = p_value; }
	void set_const(bool p_value) { _is_const = p_value; }
	void set_returns(bool p_value) { _returns_value = p_value; }
	void set_vararg(bool p_value) { _is_vararg = p_value; }
	bool is_static() const { return _is_static; }
	bool is_const() const { return _is_const; }
	bool has_return() const { return _returns_value; }
	bool is_vararg() const { return _is_vararg; }

	uint32_t get_hint_flags() const { return _hint_flags; }
	void set_hint_flags(uint32_t p_flags) { _hint_flags = p_flags; }
	const StringName &get_name() const { return _name; }
	void set_name(const StringName &p_name) { _name = p_name; }
	const StringName &get_instance_class() const { return _instance_class; }
	void set_instance_class(const StringName &p_class) { _instance_class = p_class; }
	int32_t get_argument_count() const { return _argument_count; }
	void set_argument_count(int32_t p_count) { _argument_count = p_count; }
	const int32_t *get_argument_types() const { return _argument_types; }
	const LocalVector<StringName> &get_argument_names() const { return _argument_names; }
	void set_argument_names(const LocalVector<StringName> &p_names) { _argument_names = p_names; }
	const LocalVector<Variant> &get_default_arguments() const { return _default_arguments; }
	void set_default_arguments(const LocalVector<Variant> &p_defaults) { _default_arguments = p_defaults; }

	// The two entries handed to the engine with every method; the engine
	// passes the bind as the method userdata.
	static void variant_call_entry(void *p_method_userdata, VLExtensionClassInstancePtr p_instance, const VLExtensionConstVariantPtr *p_arguments, VLExtensionInt p_argument_count, VLExtensionVariantPtr r_return, VLExtensionCallError *r_error);
	static void pointer_call_entry(void *p_method_userdata, VLExtensionClassInstancePtr p_instance, const VLExtensionConstTypePtr *p_arguments, VLExtensionTypePtr r_result);
};

// Stands for the class that owns a bound member function; never made.
class MethodBindOwner : public Wrapped {
	MethodBindOwner() = delete;
};

namespace internal {

// Puts the Variant call's arguments into p_locals: argument i when it was
// passed, else its default. Too few values to fill every parameter that has
// no default is refused before anything is read: call error 4 with the
// count that must be passed, and false.
template <size_t N>
bool collect_variant_arguments(const MethodBind &p_bind, const VLExtensionConstVariantPtr *p_arguments, int32_t p_argument_count, VLExtensionCallError &r_error, std::array<Variant, N> &p_locals) {
	const LocalVector<Variant> &defaults = p_bind.get_default_arguments();
	const int32_t required = static_cast<int32_t>(N) - static_cast<int32_t>(defaults.size());
	if (required > 0 && p_argument_count < required) {
		r_error.error = VLEXTENSION_CALL_ERROR_TOO_FEW_ARGUMENTS;
		r_error.expected = required;
		return false;
	}
	for (int32_t i = 0; i < static_cast<int32_t>(N); i++) {
		if (i < p_argument_count) {
			p_locals[i] = Variant(*static_cast<const Variant *>(p_arguments[i]));
		} else {
			p_locals[i] = defaults[static_cast<uint32_t>(i - required)];
		}
	}
	r_error.error = VLEXTENSION_CALL_OK;
	return true;
}

template <typename... P, typename F, size_t... I>
decltype(auto) invoke_with_variants(const std::array<Variant, sizeof...(P)> &p_locals, F &&p_function, std::index_sequence<I...>) {
	(void)p_locals;
	std::tuple<typename MethodArgument<std::decay_t<P>>::Holder...> converted{ MethodArgument<std::decay_t<P>>::from_variant(p_locals[I])... };
	return p_function(std::get<I>(converted)...);
}

template <typename... P, typename F, size_t... I>
decltype(auto) invoke_with_pointers(const VLExtensionConstTypePtr *p_arguments, F &&p_function, std::index_sequence<I...>) {
	(void)p_arguments;
	std::tuple<typename MethodArgument<std::decay_t<P>>::Holder...> converted{ MethodArgument<std::decay_t<P>>::from_pointer(p_arguments[I])... };
	return p_function(std::get<I>(converted)...);
}

// The Variant call of a bound function F over parameters P with result R.
template <typename R, typename... P, typename F>
Variant bound_variant_call(const MethodBind &p_bind, const VLExtensionConstVariantPtr *p_arguments, int32_t p_argument_count, VLExtensionCallError &r_error, F &&p_function) {
	std::array<Variant, sizeof...(P)> locals;
	if (!collect_variant_arguments(p_bind, p_arguments, p_argument_count, r_error, locals)) {
		return Variant();
	}
	if constexpr (std::is_void_v<R>) {
		invoke_with_variants<P...>(locals, p_function, std::index_sequence_for<P...>());
		return Variant();
	} else {
		return MethodArgument<std::decay_t<R>>::to_variant(invoke_with_variants<P...>(locals, p_function, std::index_sequence_for<P...>()));
	}
}

// The pointer call of a bound function; a function without result leaves
// the result storage alone.
template <typename R, typename... P, typename F>
void bound_pointer_call(const VLExtensionConstTypePtr *p_arguments, VLExtensionTypePtr r_result, F &&p_function) {
	if constexpr (std::is_void_v<R>) {
		(void)r_result;
		invoke_with_pointers<P...>(p_arguments, p_function, std::index_sequence_for<P...>());
	} else {
		MethodArgument<std::decay_t<R>>::to_pointer(invoke_with_pointers<P...>(p_arguments, p_function, std::index_sequence_for<P...>()), r_result);
	}
}

// A member pointer's bytes as another member pointer type of the same form.
template <typename M, typename T>
M as_member(T p_member) {
	static_assert(sizeof(M) == sizeof(T));
	M member;
	std::memcpy(static_cast<void *>(&member), static_cast<const void *>(&p_member), sizeof(M));
	return member;
}

// Calls the member function, stored as one of MethodBindOwner, on the
// instance as the owning class T.
template <typename T, typename TM, typename R, typename OM, typename... P>
R invoke_member(OM p_method, VLExtensionClassInstancePtr p_instance, P... p_arguments) {
	T *object = static_cast<T *>(static_cast<Wrapped *>(p_instance));
	return (object->*as_member<TM>(p_method))(std::forward<P>(p_arguments)...);
}

} // namespace internal

// What every kind answers from its result type R (void for none) and its
// parameter types P.
template <typename R, typename... P>
class MethodBindSignature : public MethodBind {
	static constexpr int32_t N = static_cast<int32_t>(sizeof...(P));

	static constexpr int32_t result_type() {
		if constexpr (std::is_void_v<R>) {
			return 0;
		} else {
			return MethodArgument<std::decay_t<R>>::TYPE;
		}
	}
	static constexpr int32_t result_metadata() {
		if constexpr (std::is_void_v<R>) {
			return 0;
		} else {
			return MethodArgument<std::decay_t<R>>::METADATA;
		}
	}
	static PropertyInfo result_info() {
		if constexpr (std::is_void_v<R>) {
			return PropertyInfo();
		} else {
			return MethodArgument<std::decay_t<R>>::info();
		}
	}

public:
	int32_t argument_type_of(int32_t p_index) const override {
		static constexpr int32_t types[N + 1] = { MethodArgument<std::decay_t<P>>::TYPE..., 0 };
		return p_index >= 0 && p_index < N ? types[p_index] : result_type();
	}
	PropertyInfo argument_info_of(int32_t p_index) const override {
		static PropertyInfo (*const infos[N + 1])() = { &MethodArgument<std::decay_t<P>>::info..., nullptr };
		return p_index >= 0 && p_index < N ? infos[p_index]() : result_info();
	}
	int32_t argument_metadata_of(int32_t p_index) const override {
		static constexpr int32_t metadata[N + 1] = { MethodArgument<std::decay_t<P>>::METADATA..., 0 };
		if (p_index >= 0 && p_index < N) {
			return metadata[p_index];
		}
		return p_index < 0 ? result_metadata() : 0;
	}

protected:
	// The construction every kind shares; the creator sets the owning class.
	MethodBindSignature(bool p_const, bool p_returns, bool p_static) {
		build_argument_types(N);
		set_argument_count(N);
		set_const(p_const);
		set_returns(p_returns);
		set_static(p_static);
	}
};

// What the four member kinds share: the member function M (a member of
// MethodBindOwner) and the owning class's invoker that calls it.
template <typename M, bool IS_CONST, typename R, typename... P>
class MethodBindMember : public MethodBindSignature<R, P...> {
public:
	typedef M Member;
	typedef R (*Invoker)(Member, VLExtensionClassInstancePtr, P...);

private:
	Member _method;
	Invoker _invoke;

public:
	MethodBindMember(Member p_method, Invoker p_invoke) :
			MethodBindSignature<R, P...>(IS_CONST, !std::is_void_v<R>, false), _method(p_method), _invoke(p_invoke) {}

	Variant call(VLExtensionClassInstancePtr p_instance, const VLExtensionConstVariantPtr *p_arguments, int32_t p_argument_count, VLExtensionCallError &r_error) const override {
		return internal::bound_variant_call<R, P...>(*this, p_arguments, p_argument_count, r_error, [&](auto &...p_values) { return _invoke(_method, p_instance, p_values...); });
	}
	void ptrcall(VLExtensionClassInstancePtr p_instance, const VLExtensionConstTypePtr *p_arguments, VLExtensionTypePtr r_result) const override {
		internal::bound_pointer_call<R, P...>(p_arguments, r_result, [&](auto &...p_values) { return _invoke(_method, p_instance, p_values...); });
	}
};

template <typename... P>
class MethodBindT : public MethodBindMember<void (MethodBindOwner::*)(P...), false, void, P...> {
public:
	using MethodBindMember<void (MethodBindOwner::*)(P...), false, void, P...>::MethodBindMember;
};

template <typename... P>
class MethodBindTC : public MethodBindMember<void (MethodBindOwner::*)(P...) const, true, void, P...> {
public:
	using MethodBindMember<void (MethodBindOwner::*)(P...) const, true, void, P...>::MethodBindMember;
};

template <typename R, typename... P>
class MethodBindTR : public MethodBindMember<R (MethodBindOwner::*)(P...), false, R, P...> {
public:
	using MethodBindMember<R (MethodBindOwner::*)(P...), false, R, P...>::MethodBindMember;
};

template <typename R, typename... P>
class MethodBindTRC : public MethodBindMember<R (MethodBindOwner::*)(P...) const, true, R, P...> {
public:
	using MethodBindMember<R (MethodBindOwner::*)(P...) const, true, R, P...>::MethodBindMember;
};

template <typename R, typename... P>
class MethodBindTRS : public MethodBindSignature<R, P...> {
	R (*_method)(P...);

public:
	explicit MethodBindTRS(R (*p_method)(P...)) :
			MethodBindSignature<R, P...>(false, true, true), _method(p_method) {}

	// The instance is not used.
	Variant call(VLExtensionClassInstancePtr p_instance, const VLExtensionConstVariantPtr *p_arguments, int32_t p_argument_count, VLExtensionCallError &r_error) const override {
		(void)p_instance;
		return internal::bound_variant_call<R, P...>(*this, p_arguments, p_argument_count, r_error, [&](auto &...p_values) { return _method(p_values...); });
	}
	void ptrcall(VLExtensionClassInstancePtr p_instance, const VLExtensionConstTypePtr *p_arguments, VLExtensionTypePtr r_result) const override {
		(void)p_instance;
		internal::bound_pointer_call<R, P...>(p_arguments, r_result, [&](auto &...p_values) { return _method(p_values...); });
	}
};

namespace internal {

template <typename B, typename... A>
MethodBind *finish_method_bind(const StringName &p_class, A... p_arguments) {
	B *bind = memnew(B(p_arguments...));
	if (bind != nullptr) {
		bind->set_instance_class(p_class);
	}
	return bind;
}

} // namespace internal

// A new bind of the kind that matches the member function, owned by T's
// class. The caller hands it to ClassDB::bind_methodfi.
template <typename T, typename... P>
MethodBind *create_method_bind(void (T::*p_method)(P...)) {
	typedef MethodBindT<P...> B;
	return internal::finish_method_bind<B>(T::get_class_static(), internal::as_member<typename B::Member>(p_method), &internal::invoke_member<T, void (T::*)(P...), void, typename B::Member, P...>);
}

template <typename T, typename... P>
MethodBind *create_method_bind(void (T::*p_method)(P...) const) {
	typedef MethodBindTC<P...> B;
	return internal::finish_method_bind<B>(T::get_class_static(), internal::as_member<typename B::Member>(p_method), &internal::invoke_member<T, void (T::*)(P...) const, void, typename B::Member, P...>);
}

template <typename T, typename R, typename... P>
MethodBind *create_method_bind(R (T::*p_method)(P...)) {
	typedef MethodBindTR<R, P...> B;
	return internal::finish_method_bind<B>(T::get_class_static(), internal::as_member<typename B::Member>(p_method), &internal::invoke_member<T, R (T::*)(P...), R, typename B::Member, P...>);
}

template <typename T, typename R, typename... P>
MethodBind *create_method_bind(R (T::*p_method)(P...) const) {
	typedef MethodBindTRC<R, P...> B;
	return internal::finish_method_bind<B>(T::get_class_static(), internal::as_member<typename B::Member>(p_method), &internal::invoke_member<T, R (T::*)(P...) const, R, typename B::Member, P...>);
}

// A bind of a plain function, owned by the class named p_class.
template <typename R, typename... P>
MethodBind *create_static_method_bind(const StringName &p_class, R (*p_function)(P...)) {
	return internal::finish_method_bind<MethodBindTRS<R, P...>>(p_class, p_function);
}

} // namespace velmor
