#pragma once

#include "core/error/error_list.h"
#include "core/object/object_id.h"
#include "core/string/string_name.h"
#include "core/templates/safe_refcount.h"
#include "core/templates/vector.h"

#include <cstdint>

class Array;
class Object;
class Variant;
class CallableCustom;

// A value naming something that can be called: a method of an object (its
// name and the object's id) or a custom callable object shared by every
// Callable that refers to it. A Callable never owns its target object; each
// use looks the object up again by id.
class Callable {
	// The method's name; empty for the custom and the null form.
	StringName method;
	// With a method name: the target's ObjectID. Without: the custom object
	// or null.
	union {
		uint64_t object = 0;
		CallableCustom *custom;
	};

public:
	// The outcome of one dynamic call. The callee fills it and changes it
	// only to report a failure.
	struct CallError {
		enum Error : int32_t {
			CALL_OK,
			CALL_ERROR_INVALID_METHOD,
			// `argument` is the index of the argument, `expected` the type
			// code it should have had.
			CALL_ERROR_INVALID_ARGUMENT,
			// `expected` is the number of arguments the method takes.
			CALL_ERROR_TOO_MANY_ARGUMENTS,
			CALL_ERROR_TOO_FEW_ARGUMENTS,
			CALL_ERROR_INSTANCE_IS_NULL,
			CALL_ERROR_METHOD_NOT_CONST,
		};
		Error error = Error::CALL_OK;
		int32_t argument = 0;
		int32_t expected = 0;
	};

	// ---- Forms and queries ----
	bool is_null() const { return method == StringName() && object == 0; }
	bool is_custom() const { return method == StringName() && custom != nullptr; }
	bool is_standard() const { return method != StringName(); }

	Object *get_object() const;
	ObjectID get_object_id() const;
	StringName get_method() const;
	CallableCustom *get_custom() const;
	int get_bound_arguments_count() const;
	void get_bound_arguments(Vector<Variant> &r_arguments) const;
	Array get_bound_arguments() const;
	int get_unbound_arguments_count() const;
	// The Callable that signal connections compare in place of this one.
	const Callable *get_base_comparator() const;

	// ---- Value semantics ----
	uint32_t hash() const;
	bool operator==(const Callable &p_callable) const;
	bool operator!=(const Callable &p_callable) const;
	bool operator<(const Callable &p_callable) const;
	operator String() const;

	// A Callable calling p_method on p_variant: a method of the object for
	// an OBJECT or NIL value, a built-in method of the value otherwise.
	// Built-in method callables are not available yet: for any other value
	// this reports an error and gives a null Callable.
	static Callable create(const Variant &p_variant, const StringName &p_method);

	void operator=(const Callable &p_callable);

	Callable(const Object *p_object, const StringName &p_method);
	Callable(ObjectID p_object, const StringName &p_method);
	// Adopts a fresh custom object (its initial reference).
	Callable(CallableCustom *p_custom);
	Callable(const Callable &p_callable);
	Callable() {}
	~Callable();
};

static_assert(sizeof(Callable::CallError) == 12);
static_assert(sizeof(Callable) == 16);

// The interface of custom callable objects. A new object has one reference,
// which the first Callable built from it adopts; the release that brings the
// count to 0 destroys it.
class CallableCustom {
	friend class Callable;
	friend struct CallableTestAccess;
	AtomicNumber<uint32_t> ref_count{ 1 };
	bool referenced = false;

public:
	// A kind hands out the same functions from every instance; they may
	// assume both arguments are of that kind.
	typedef bool (*CompareEqualFunc)(const CallableCustom *p_a, const CallableCustom *p_b);
	typedef bool (*CompareLessFunc)(const CallableCustom *p_a, const CallableCustom *p_b);

	// Takes a reference unless the count already reached 0.
	bool reference();
	// Releases one reference; true when the caller must destroy the object.
	bool unreference();

	virtual uint32_t hash() const = 0;
	virtual String get_as_text() const = 0;
	virtual CompareEqualFunc equal_compare_function() const = 0;
	virtual CompareLessFunc less_compare_function() const = 0;
	virtual bool is_valid() const;
	virtual StringName get_method() const;
	virtual ObjectID get_object() const = 0;
	virtual void call(const Variant **p_arguments, int p_argcount, Variant &r_return_value, Callable::CallError &r_call_error) const = 0;
	virtual Error rpc(int p_peer_id, const Variant **p_arguments, int p_argcount, Callable::CallError &r_call_error) const;
	virtual const Callable *get_base_comparator() const;
	virtual int get_argument_count(bool &r_is_valid) const;
	virtual int get_bound_arguments_count() const;
	virtual void get_bound_arguments(Vector<Variant> &r_arguments) const;
	virtual int get_unbound_arguments_count() const;

	CallableCustom() {}
	virtual ~CallableCustom() {}
};

// A value naming one signal of one object. It holds a reference on the name
// only, never on the object.
class Signal {
	StringName name;
	ObjectID object;

public:
	bool is_null() const { return object.is_null() && name == StringName(); }
	Object *get_object() const;
	ObjectID get_object_id() const { return object; }
	StringName get_name() const { return name; }

	bool operator==(const Signal &p_signal) const;
	bool operator!=(const Signal &p_signal) const;
	bool operator<(const Signal &p_signal) const;
	operator String() const;

	Signal(const Object *p_object, const StringName &p_name);
	Signal(ObjectID p_object, const StringName &p_name);
	Signal() {}
};

static_assert(sizeof(Signal) == 16);
