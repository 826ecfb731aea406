#pragma once

// A signal of an engine object as the library holds it: 16 opaque bytes.
//
// A value type. Threads: one value is not synchronized.

#include <velmor_cpp/variant/array.h>
#include <velmor_cpp/variant/builtin_value.h>
#include <velmor_cpp/variant/callable.h>
#include <velmor_cpp/variant/string_name.h>
#include <velmor_cpp/variant/variant.h>
#include <velmor_cpp/variant/value_type_bindings.h>

namespace velmor {

class Signal {
	VELMOR_BUILTIN_VALUE_MEMBERS(Signal, 16)

public:
	// The signal of the object; no object crosses as a null argument.
	Signal(const Wrapped *p_object, const StringName &p_signal);

	bool operator==(const Signal &p_other) const;
	bool operator!=(const Signal &p_other) const;
	bool operator!() const;

#include <velmor_cpp/variant/methods/signal.gen.inc>
};

} // namespace velmor
