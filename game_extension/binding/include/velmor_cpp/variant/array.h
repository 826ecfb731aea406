#pragma once

// An engine array of Variants as the library holds it: one opaque 8-byte
// handle to a shared record (copies share it).
//
// A value type. Threads: one value is not synchronized.

#include <velmor_cpp/variant/builtin_value.h>
#include <velmor_cpp/variant/string_name.h>
#include <velmor_cpp/variant/variant.h>

namespace velmor {

class Callable;

class Array {
	VELMOR_BUILTIN_VALUE_MEMBERS(Array, 8)

public:
	// A typed array sharing the base's elements.
	Array(const Array &p_base, int64_t p_type, const StringName &p_class_name, const Variant &p_script);
	explicit Array(const PackedByteArray &p_from);
	explicit Array(const PackedInt32Array &p_from);
	explicit Array(const PackedInt64Array &p_from);
	explicit Array(const PackedFloat32Array &p_from);
	explicit Array(const PackedFloat64Array &p_from);
	explicit Array(const PackedStringArray &p_from);
	explicit Array(const PackedVector2Array &p_from);
	explicit Array(const PackedVector3Array &p_from);
	explicit Array(const PackedColorArray &p_from);
	explicit Array(const PackedVector4Array &p_from);

	// The element at the index. An index outside 0 to size - 1 is reported
	// and gives a nil element instead; ptr and ptrw of an empty array give
	// null.
	const Variant &operator[](int64_t p_index) const;
	Variant &operator[](int64_t p_index);
	const Variant *ptr() const;
	Variant *ptrw();

	void set_typed(uint32_t p_type, const StringName &p_class_name, const Variant &p_script);

	bool operator==(const Array &p_other) const;
	bool operator!=(const Array &p_other) const;
	bool operator<(const Array &p_other) const;
	bool operator<=(const Array &p_other) const;
	bool operator>(const Array &p_other) const;
	bool operator>=(const Array &p_other) const;
	Array operator+(const Array &p_other) const;
	bool operator!() const;

#include <velmor_cpp/variant/methods/array.gen.inc>
};

} // namespace velmor
