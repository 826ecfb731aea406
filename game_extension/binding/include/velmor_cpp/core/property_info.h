#pragma once

// The description of one value as the class registry hands it to the engine:
// its type code, name, class name, hint, hint text and usage flags. Method
// binds describe their arguments and result with it, method descriptions
// their arguments, and the property list callbacks their properties.
//
// A value type. Threads: one value is not synchronized.

#include <velmor_cpp/core/vlextension_interface.h>
#include <velmor_cpp/variant/string.h>
#include <velmor_cpp/variant/string_name.h>

#include <cstdint>

namespace velmor {

class Dictionary;

// The engine's property hints that the library uses.
enum PropertyHint : uint32_t {
	PROPERTY_HINT_NONE = 0,
	PROPERTY_HINT_RESOURCE_TYPE = 17,
};

// The engine's property usage flags that the library uses.
enum PropertyUsageFlags : uint32_t {
	PROPERTY_USAGE_NONE = 0,
	PROPERTY_USAGE_STORAGE = 2,
	PROPERTY_USAGE_EDITOR = 4,
	PROPERTY_USAGE_DEFAULT = PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_EDITOR,
};

// The engine's method flags.
enum MethodFlags : uint32_t {
	METHOD_FLAG_NORMAL = 1,
	METHOD_FLAG_EDITOR = 2,
	METHOD_FLAG_CONST = 4,
	METHOD_FLAG_VIRTUAL = 8,
	METHOD_FLAG_VARARG = 16,
	METHOD_FLAG_STATIC = 32,
	METHOD_FLAGS_DEFAULT = METHOD_FLAG_NORMAL,
};

// What the engine is told of a number's exact width beside its type.
enum MethodArgumentMetadata : int32_t {
	METHOD_ARGUMENT_METADATA_NONE = 0,
	METHOD_ARGUMENT_METADATA_INT_IS_INT8 = 1,
	METHOD_ARGUMENT_METADATA_INT_IS_INT16 = 2,
	METHOD_ARGUMENT_METADATA_INT_IS_INT32 = 3,
	METHOD_ARGUMENT_METADATA_INT_IS_INT64 = 4,
	METHOD_ARGUMENT_METADATA_REAL_IS_FLOAT = 9,
	METHOD_ARGUMENT_METADATA_REAL_IS_DOUBLE = 10,
};

struct PropertyInfo {
	int32_t type = 0;
	StringName name;
	StringName class_name;
	uint32_t hint = PROPERTY_HINT_NONE;
	String hint_string;
	uint32_t usage = PROPERTY_USAGE_DEFAULT;

	PropertyInfo() = default;
	// With the resource-type hint the class name is the hint text and
	// p_class_name is not used.
	PropertyInfo(int32_t p_type, const StringName &p_name, uint32_t p_hint = PROPERTY_HINT_NONE, const String &p_hint_string = String(), uint32_t p_usage = PROPERTY_USAGE_DEFAULT, const StringName &p_class_name = StringName());
	// Every field of the engine's record.
	explicit PropertyInfo(const VLExtensionPropertyInfo &p_record);

	// The engine's record of this description; it points into this value,
	// which must outlive it.
	VLExtensionPropertyInfo to_record() const;
	// Writes all six fields into the engine's record, assigning into the
	// engine's own strings.
	void write_to_record(VLExtensionPropertyInfo *r_record) const;

	static PropertyInfo from_dict(const Dictionary &p_dict);
	Dictionary to_dict() const;
};

} // namespace velmor
