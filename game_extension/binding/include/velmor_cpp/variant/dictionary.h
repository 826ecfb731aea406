#pragma once

// An engine dictionary as the library holds it: one opaque 8-byte handle to
// a shared record (copies share it).
//
// A value type. Threads: one value is not synchronized.

#include <velmor_cpp/variant/builtin_value.h>
#include <velmor_cpp/variant/string_name.h>
#include <velmor_cpp/variant/variant.h>

namespace velmor {

class Array;

class Dictionary {
	VELMOR_BUILTIN_VALUE_MEMBERS(Dictionary, 8)

public:
	// A typed dictionary sharing the base's entries.
	Dictionary(const Dictionary &p_base, int64_t p_key_type, const StringName &p_key_class_name, const Variant &p_key_script, int64_t p_value_type, const StringName &p_value_class_name, const Variant &p_value_script);

	// The value stored under the key; a missing key is inserted with a nil
	// value (the writable form) or answered as the engine decides.
	const Variant &operator[](const Variant &p_key) const;
	Variant &operator[](const Variant &p_key);

	void set_typed(uint32_t p_key_type, const StringName &p_key_class_name, const Variant &p_key_script, uint32_t p_value_type, const StringName &p_value_class_name, const Variant &p_value_script);

	bool operator==(const Dictionary &p_other) const;
	bool operator!=(const Dictionary &p_other) const;
	bool operator!() const;

#include <velmor_cpp/variant/methods/dictionary.gen.inc>
};

} // namespace velmor
