#pragma once

// A callable of the engine (an object and a method name, or a custom one) as
// the library holds it: 16 opaque bytes.
//
// A value type. Threads: one value is not synchronized.

#include <velmor_cpp/variant/array.h>
#include <velmor_cpp/variant/builtin_value.h>
#include <velmor_cpp/variant/string_name.h>
#include <velmor_cpp/variant/variant.h>
#include <velmor_cpp/variant/value_type_bindings.h>

namespace velmor {

class Callable {
	VELMOR_BUILTIN_VALUE_MEMBERS(Callable, 16)

public:
	// The method of the object; no object crosses as a null argument.
	Callable(const Wrapped *p_object, const StringName &p_method);

	bool operator==(const Callable &p_other) const;
	bool operator!=(const Callable &p_other) const;
	bool operator!() const;

#include <velmor_cpp/variant/methods/callable.gen.inc>
};

} // namespace velmor
