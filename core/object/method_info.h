#pragma once

#include "core/object/property_info.h"
#include "core/templates/vector.h"

#include <cstdint>

template <typename T>
struct GetTypeInfo;
template <typename T>
constexpr int32_t bound_type_metadata();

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

	// Replaces the argument descriptions and their metadata codes with the
	// p_count given ones; each vector is allocated once, at its exact size.
	// Nothing else changes.
	void set_argument_types(const PropertyInfo *p_types, const int32_t *p_metadata, int p_count);
	// The same for the declared types A..., described by their kinds (the
	// descriptions of overridable virtuals are built this way).
	template <typename... A>
	void set_argument_types() {
		static_assert(sizeof...(A) > 0, "A declaration without arguments builds no argument list.");
		const PropertyInfo types[] = { GetTypeInfo<A>::get_class_info()... };
		const int32_t metadata[] = { bound_type_metadata<A>()... };
		set_argument_types(types, metadata, int(sizeof...(A)));
	}
	// One RID argument, the argument list of many server virtuals.
	void set_rid_argument();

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
