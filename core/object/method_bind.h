#pragma once

#include "core/object/method_info.h"
#include "core/object/object.h"
#include "core/string/string_name.h"
#include "core/templates/vector.h"
#include "core/variant/callable.h"
#include "core/variant/method_call_binding.h"
#include "core/variant/variant.h"

#include <cstdint>
#include <type_traits>
#include <utility>

// MethodBind: one native method that the class database publishes under a
// name, with the three ways to call it on an object: with Variant arguments
// converted as needed (call, which also fills missing trailing arguments
// from the stored defaults), with Variants the caller guarantees to be of
// the exact types (validated_call), and with pointers to the native values
// (ptrcall). Scripts, dynamic object calls, deferred calls and extension
// libraries reach native methods through it.
//
// Methods that take any number of arguments (signature: argument pointers,
// count, call error) have binds of their own at the end of this header: they
// pass the arguments through and refuse the two fixed-signature forms.
//
// The concrete binds are template families generated per signature, erased
// of the class they belong to: one family instance serves every class
// binding a method of that shape, and the bind knows its class only by name
// (its instance class). Callers see to it that the target object is alive
// and of that class; static binds ignore it.
//
// Life: create_method_bind (or create_static_method_bind) makes a bind,
// owned by its caller; the class database names it, gives it its default
// arguments and hint flags, and owns it from then on (deleting it with
// memdelete). Binds are made on one thread at a time while classes register
// (the method-id counter has no lock); once registered a bind never changes
// and any thread may call it.
class MethodBind {
	friend class MethodBindTestAccess;

	// Process-wide, in construction order; the first bind gets 0.
	static inline int32_t _method_id_counter = 0;

	int32_t _method_id = 0;
	uint32_t _hint_flags = METHOD_FLAGS_DEFAULT;
	StringName _name;
	StringName _instance_class;
	Vector<Variant> _default_arguments;
	int32_t _default_argument_count = 0;
	int32_t _argument_count = 0;
	bool _static_method = false;
	bool _const_method = false;
	bool _returns = false;
	bool _returns_raw_object_pointer = false;
	// The result's type code, then one per parameter; made once by
	// _generate_argument_types.
	Variant::Type *_argument_types = nullptr;

public:
	// ---- The family's operations ----
	// The type code and the description of parameter p_argument, or of the
	// result for an index naming no parameter (-1 in particular): Nil and
	// the empty description for families without a result.
	virtual Variant::Type argument_type_of(int p_argument) const = 0;
	virtual PropertyInfo argument_info_of(int p_argument) const = 0;
	virtual Variant call(Object *p_object, const Variant **p_args, int p_arg_count, Callable::CallError &r_error) const = 0;
	// Exactly get_argument_count() arguments. r_ret already holds a value of
	// the result type; its payload is assigned.
	virtual void validated_call(Object *p_object, const Variant **p_args, Variant *r_ret) const = 0;
	// Exactly get_argument_count() pointers to the values in their pointer
	// encoding; r_ret points to a constructed value of the result's
	// encoding.
	virtual void ptrcall(Object *p_object, const void **p_args, void *r_ret) const = 0;
	virtual bool is_vararg() const { return false; }

	// ---- Descriptions ----
	// Reports an index outside the parameters and gives the empty
	// description. Binds keep no parameter names.
	PropertyInfo get_argument_info(int p_argument) const;
	PropertyInfo get_return_info() const { return argument_info_of(-1); }
	// Only -1 .. get_argument_count() - 1; -1 is the result.
	Variant::Type get_argument_type(int p_argument) const { return _argument_types[p_argument + 1]; }
	// The signature hash of the bind's description: result, parameter types
	// and classes, default values, const and vararg bits. Not the name, the
	// class, the static bit.
	uint32_t get_hash() const;

	// ---- Set up by the factory ----
	void _set_const(bool p_const) { _const_method = p_const; }
	void _set_static(bool p_static) { _static_method = p_static; }
	void _set_returns(bool p_returns) { _returns = p_returns; }
	void _set_returns_raw_object_pointer(bool p_raw) { _returns_raw_object_pointer = p_raw; }
	// Records the count and fills the type table from argument_type_of.
	void _generate_argument_types(int p_count);
	void set_instance_class(const StringName &p_class) { _instance_class = p_class; }

	// ---- Set up by the class database ----
	void set_name(const StringName &p_name) { _name = p_name; }
	void set_default_arguments(const Vector<Variant> &p_defaults);
	void set_hint_flags(uint32_t p_flags) { _hint_flags = p_flags; }

	// ---- Reads ----
	StringName get_name() const { return _name; }
	const StringName &get_instance_class() const { return _instance_class; }
	int32_t get_method_id() const { return _method_id; }
	int get_argument_count() const { return _argument_count; }
	int get_default_argument_count() const { return _default_argument_count; }
	const Vector<Variant> &get_default_arguments() const { return _default_arguments; }
	// The defaults belong to the last parameters; with more defaults than
	// parameters the first ones are never used.
	bool has_default_argument(int p_argument) const;
	Variant get_default_argument(int p_argument) const;
	// The stored flags plus the const, vararg and static bits the bind has.
	uint32_t get_hint_flags() const;
	bool is_const() const { return _const_method; }
	bool is_static() const { return _static_method; }
	bool has_return() const { return _returns; }
	bool is_returning_raw_object_pointer() const { return _returns_raw_object_pointer; }

	MethodBind();
	virtual ~MethodBind();
	MethodBind(const MethodBind &) = delete;
	MethodBind &operator=(const MethodBind &) = delete;

private:
	int _default_index(int p_argument) const;
};

// Stands for every bound class in the stored member-method pointers. A
// pointer to a method of class T is kept as a pointer to a method of this
// class with the same signature and applied to the target object as it is,
// so virtual methods still dispatch through the object's own table. Bound
// classes reach Object through single inheritance (Object is at the start
// of the object).
class MethodBindErasedClass {};

// The one template behind every fixed-argument family: M is the stored
// method (a member-method pointer of the erased class, const or not, or a
// plain function pointer for static binds), R the result (void for none)
// and P the parameters as declared. Descriptions answer the result for any
// index that names no parameter.
template <typename M, typename R, typename... P>
class MethodBindFixed : public MethodBind {
public:
	typedef M Method;

private:
	static constexpr bool _is_static = !std::is_member_function_pointer_v<M>;

	Method _method;

	// Applies the method to the object as it is (statics ignore it).
	template <typename... A>
	R _invoke(Object *p_object, A &&...p_values) const {
		if constexpr (_is_static) {
			(void)p_object;
			return _method(std::forward<A>(p_values)...);
		} else {
			return (reinterpret_cast<MethodBindErasedClass *>(p_object)->*_method)(std::forward<A>(p_values)...);
		}
	}

public:
	Variant::Type argument_type_of(int p_argument) const override {
		return argument_type_of_list<P...>(p_argument, GetTypeInfo<R>::VARIANT_TYPE);
	}
	PropertyInfo argument_info_of(int p_argument) const override {
		if (uint32_t(p_argument) >= sizeof...(P)) {
			return GetTypeInfo<R>::get_class_info();
		}
		PropertyInfo info;
		fill_argument_info<P...>(p_argument, info);
		return info;
	}

	Variant call(Object *p_object, const Variant **p_args, int p_arg_count, Callable::CallError &r_error) const override {
		const Vector<Variant> &defaults = this->get_default_arguments();
		if constexpr (_is_static && std::is_void_v<R>) {
			unpack_variant_call(_method, p_args, p_arg_count, r_error, defaults);
			return Variant();
		} else if constexpr (_is_static) {
			Variant ret;
			unpack_variant_call(_method, p_args, p_arg_count, ret, r_error, defaults);
			return ret;
		} else if constexpr (std::is_void_v<R>) {
			unpack_variant_call(reinterpret_cast<MethodBindErasedClass *>(p_object), _method, p_args, p_arg_count, r_error, defaults);
			return Variant();
		} else {
			Variant ret;
			unpack_variant_call(reinterpret_cast<MethodBindErasedClass *>(p_object), _method, p_args, p_arg_count, r_error, defaults, ret);
			return ret;
		}
	}

	void validated_call(Object *p_object, const Variant **p_args, Variant *r_ret) const override {
		auto invoke = [&](auto &&...p_values) -> R { return _invoke(p_object, std::forward<decltype(p_values)>(p_values)...); };
		if constexpr (std::is_void_v<R>) {
			(void)r_ret;
			method_call_validated<P...>(invoke, p_args, std::index_sequence_for<P...>());
		} else {
			BoundArgument<R>::to_validated(r_ret, method_call_validated<P...>(invoke, p_args, std::index_sequence_for<P...>()));
		}
	}

	void ptrcall(Object *p_object, const void **p_args, void *r_ret) const override {
		auto invoke = [&](auto &&...p_values) -> R { return _invoke(p_object, std::forward<decltype(p_values)>(p_values)...); };
		if constexpr (std::is_void_v<R>) {
			(void)r_ret;
			method_call_ptr<P...>(invoke, p_args, std::index_sequence_for<P...>());
		} else {
			BoundArgument<R>::to_ptr(r_ret, method_call_ptr<P...>(invoke, p_args, std::index_sequence_for<P...>()));
		}
	}

	explicit MethodBindFixed(Method p_method) :
			_method(p_method) {}
};

// The families: sibling instances of the template, one per method shape.
// Member methods without a result, const or not:
template <typename... P>
using MethodBindT = MethodBindFixed<void (MethodBindErasedClass::*)(P...), void, P...>;
template <typename... P>
using MethodBindTC = MethodBindFixed<void (MethodBindErasedClass::*)(P...) const, void, P...>;
// Member methods with a result, const or not:
template <typename R, typename... P>
using MethodBindTR = MethodBindFixed<R (MethodBindErasedClass::*)(P...), R, P...>;
template <typename R, typename... P>
using MethodBindTRC = MethodBindFixed<R (MethodBindErasedClass::*)(P...) const, R, P...>;
// Static functions (the object argument of every call form is never read):
template <typename... P>
using MethodBindTS = MethodBindFixed<void (*)(P...), void, P...>;
template <typename R, typename... P>
using MethodBindTRS = MethodBindFixed<R (*)(P...), R, P...>;

// ---- Factories ----

// Makes a new member-method bind of family B: its flags, its type table,
// then its class (recorded by name only).
template <typename B, typename T, typename M>
MethodBind *_create_member_bind(M p_method, bool p_const, bool p_returns, int p_argument_count) {
	MethodBind *bind = memnew(B(reinterpret_cast<typename B::Method>(p_method)));
	bind->_set_returns(p_returns);
	bind->_set_const(p_const);
	bind->_generate_argument_types(p_argument_count);
	bind->set_instance_class(T::get_class_static());
	return bind;
}

// A new bind of the family that fits the member method's shape (const or
// not, with a result or not), owned by the caller, with no name and no
// defaults yet.
template <typename T, typename... P>
MethodBind *create_method_bind(void (T::*p_method)(P...)) {
	return _create_member_bind<MethodBindT<P...>, T>(p_method, false, false, int(sizeof...(P)));
}

template <typename T, typename... P>
MethodBind *create_method_bind(void (T::*p_method)(P...) const) {
	return _create_member_bind<MethodBindTC<P...>, T>(p_method, true, false, int(sizeof...(P)));
}

template <typename T, typename R, typename... P>
MethodBind *create_method_bind(R (T::*p_method)(P...)) {
	return _create_member_bind<MethodBindTR<R, P...>, T>(p_method, false, true, int(sizeof...(P)));
}

template <typename T, typename R, typename... P>
MethodBind *create_method_bind(R (T::*p_method)(P...) const) {
	return _create_member_bind<MethodBindTRC<R, P...>, T>(p_method, true, true, int(sizeof...(P)));
}

// A new bind of a static function. Its instance class is the name of the
// class the function is bound under, set by whoever binds it.
template <typename R, typename... P>
MethodBind *create_static_method_bind(R (*p_function)(P...)) {
	typedef MethodBindTRS<R, P...> Bind;
	MethodBind *bind = memnew(Bind(p_function));
	bind->_generate_argument_types(int(sizeof...(P)));
	bind->_set_static(true);
	bind->_set_returns(!std::is_void_v<R>);
	return bind;
}

// ---- Methods taking any number of arguments ----

// The bind of a method of T with the signature (argument pointers, count,
// call error) and a result R of nothing, Variant or Error. The method does
// its own checking: the bind passes the arguments through untouched, never
// fills defaults (they serve descriptions only) and writes nothing into the
// call error. Its leading arguments are described by the MethodInfo given
// at creation, any further ones as untyped "arg_<index>". The validated and
// pointer forms need a fixed signature and are refused.
template <typename T, typename R>
class MethodBindVarArgBase : public MethodBind {
public:
	typedef R (T::*Method)(const Variant **, int, Callable::CallError &);

protected:
	Method _method;
	MethodInfo _method_info;

public:
	Variant::Type argument_type_of(int p_argument) const override { return argument_info_of(p_argument).type; }

	PropertyInfo argument_info_of(int p_argument) const override {
		if (p_argument < 0) {
			return GetTypeInfo<R>::get_class_info();
		}
		if (p_argument < _method_info.arguments.size()) {
			return _method_info.arguments[p_argument];
		}
		return PropertyInfo(Variant::NIL, "arg_" + itos(p_argument), PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT);
	}

	void validated_call(Object *, const Variant **, Variant *) const override {
		ERR_FAIL_MSG("Validated call can't be used with vararg methods. This is a bug.");
	}

	void ptrcall(Object *, const void **, void *) const override {
		ERR_FAIL_MSG("ptrcall can't be used with vararg methods. This is a bug.");
	}

	bool is_vararg() const override { return true; }

	const MethodInfo &get_method_info() const { return _method_info; }

	MethodBindVarArgBase(Method p_method, const MethodInfo &p_info, bool p_return_nil_is_variant) :
			_method(p_method),
			_method_info(p_info) {
		if (p_return_nil_is_variant) {
			_method_info.return_value.usage |= PROPERTY_USAGE_NIL_IS_VARIANT;
		}
	}
};

// Without a result: calls give nil.
template <typename T>
class MethodBindVarArgT : public MethodBindVarArgBase<T, void> {
	typedef MethodBindVarArgBase<T, void> Base;

public:
	Variant call(Object *p_object, const Variant **p_args, int p_arg_count, Callable::CallError &r_error) const override {
		(static_cast<T *>(p_object)->*Base::_method)(p_args, p_arg_count, r_error);
		return Variant();
	}

	MethodBindVarArgT(typename Base::Method p_method, const MethodInfo &p_info, bool p_return_nil_is_variant) :
			Base(p_method, p_info, p_return_nil_is_variant) {}
};

// With a Variant result, or an Error given back as its integer code.
template <typename T, typename R>
class MethodBindVarArgTR : public MethodBindVarArgBase<T, R> {
	typedef MethodBindVarArgBase<T, R> Base;

public:
	Variant call(Object *p_object, const Variant **p_args, int p_arg_count, Callable::CallError &r_error) const override {
		if constexpr (std::is_same_v<R, Variant>) {
			return (static_cast<T *>(p_object)->*Base::_method)(p_args, p_arg_count, r_error);
		} else {
			return Variant(int64_t((static_cast<T *>(p_object)->*Base::_method)(p_args, p_arg_count, r_error)));
		}
	}

	MethodBindVarArgTR(typename Base::Method p_method, const MethodInfo &p_info, bool p_return_nil_is_variant) :
			Base(p_method, p_info, p_return_nil_is_variant) {}
};

// A new bind of a method of T taking any number of arguments, owned by the
// caller; p_info describes the leading arguments. With
// p_return_nil_is_variant the description kept in the bind marks its result
// as any value.
template <typename T, typename R>
MethodBind *create_vararg_method_bind(R (T::*p_method)(const Variant **, int, Callable::CallError &), const MethodInfo &p_info, bool p_return_nil_is_variant) {
	static_assert(std::is_void_v<R> || std::is_same_v<R, Variant> || std::is_same_v<R, Error>, "A method taking any number of arguments returns nothing, a Variant or an Error.");
	MethodBind *bind;
	if constexpr (std::is_void_v<R>) {
		bind = memnew(MethodBindVarArgT<T>(p_method, p_info, p_return_nil_is_variant));
	} else {
		typedef MethodBindVarArgTR<T, R> Bind;
		bind = memnew(Bind(p_method, p_info, p_return_nil_is_variant));
	}
	bind->_generate_argument_types(int(p_info.arguments.size()));
	bind->_set_returns(!std::is_void_v<R>);
	bind->set_instance_class(T::get_class_static());
	return bind;
}
