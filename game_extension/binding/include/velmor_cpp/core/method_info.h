#pragma once

// Two small descriptions of methods for the class registry. A MethodDecl is
// what a class's method registration writes for each bound method: its name
// and its argument names, in order. A MethodInfo is the full description of
// a method (name, result, flags, arguments, defaults, metadata); the
// registry takes it for signals and declared virtual methods, and it
// converts to and from the engine's dictionary form.
//
// Value types. Threads: one value is not synchronized.

#include <velmor_cpp/core/property_info.h>
#include <velmor_cpp/templates/local_vector.h>
#include <velmor_cpp/variant/array.h>
#include <velmor_cpp/variant/dictionary.h>
#include <velmor_cpp/variant/string_name.h>
#include <velmor_cpp/variant/variant.h>

#include <cstdint>
#include <list>

namespace velmor {

struct MethodDecl {
	StringName name;
	// Argument names in call order; the list's nodes come from the process
	// heap, as the declaration lives only for one registration.
	std::list<StringName> args;

	MethodDecl() = default;
	explicit MethodDecl(const char *p_name);
	MethodDecl(const char *p_name, const char *p_arg1);
};

// The declaration of a method named p_name with the argument names that
// follow, in the order given.
template <typename... Names>
MethodDecl D_METHOD(const char *p_name, Names... p_arg_names) {
	static_assert((std::is_convertible_v<Names, const char *> && ...), "argument names are texts");
	MethodDecl decl(p_name);
	(decl.args.push_back(StringName(static_cast<const char *>(p_arg_names))), ...);
	return decl;
}

struct MethodInfo {
	StringName name;
	PropertyInfo return_val;
	uint32_t flags = METHOD_FLAGS_DEFAULT;
	int32_t id = 0;
	LocalVector<PropertyInfo> arguments;
	LocalVector<Variant> default_arguments;
	int32_t return_val_metadata = METHOD_ARGUMENT_METADATA_NONE;
	LocalVector<int32_t> arguments_metadata;

	MethodInfo() = default;
	explicit MethodInfo(const StringName &p_name);
	explicit MethodInfo(Variant::Type p_return_type);
	MethodInfo(Variant::Type p_return_type, const StringName &p_name);
	// Takes all six fields of p_return.
	MethodInfo(const PropertyInfo &p_return, const StringName &p_name);

	Dictionary to_dict() const;
	// Missing keys keep their defaults; "id" and the metadata are not read.
	static MethodInfo from_dict(const Dictionary &p_dict);
};

// The dictionaries of a property list, in order, in an array typed to hold
// dictionaries.
Array convert_property_list(const LocalVector<PropertyInfo> &p_list);

} // namespace velmor
