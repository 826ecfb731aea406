#pragma once

#include "core/object/property_info.h"
#include "core/templates/vector.h"

#include <cstdint>

enum MethodFlags : uint32_t {
	METHOD_FLAG_NORMAL = 1,
	METHOD_FLAG_EDITOR = 2,
	METHOD_FLAG_CONST = 4,
	METHOD_FLAG_VIRTUAL = 8,
	METHOD_FLAG_VARARG = 16,
	METHOD_FLAG_STATIC = 32,
	METHOD_FLAG_OBJECT_CORE = 64,
	METHOD_FLAG_VIRTUAL_REQUIRED = 128,
	METHOD_FLAGS_DEFAULT = METHOD_FLAG_NORMAL,
};

// The description of one method, signal or overridable virtual.
struct MethodInfo {
	String name;
	PropertyInfo return_value;
	uint32_t flags = METHOD_FLAGS_DEFAULT;
	int32_t id = 0;
	Vector<PropertyInfo> arguments;
	Vector<Variant> default_arguments;
	int32_t return_value_metadata = 0;
	Vector<int32_t> arguments_metadata;

	// The 32-bit hash of the signature: whether there is a result, the
	// types and class names of the result and the arguments, the default
	// values, and the const and vararg flags. Extension libraries match
	// methods and virtuals by it.
	uint32_t get_signature_hash() const;

	// The form scripts and extensions exchange: "name", "args" (an Array
	// typed to Dictionary), "default_args", "flags", "id" and "return". The
	// metadata codes are not part of it.
	operator Dictionary() const;
	// Reads the keys that are present over the defaults. "id" is not read:
	// it belongs to whoever produced the description.
	static MethodInfo from_dict(const Dictionary &p_dict);

	MethodInfo() = default;
	explicit MethodInfo(const String &p_name) :
			name(p_name) {}
	MethodInfo(const String &p_name, const Vector<PropertyInfo> &p_arguments) :
			name(p_name),
			arguments(p_arguments) {}
};
