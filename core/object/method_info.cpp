#include "core/object/method_info.h"

#include "core/variant/array.h"
#include "core/variant/bound_type_info.h"

MethodInfo::operator Dictionary() const {
	Dictionary dict;
	dict["name"] = name;

	Array args;
	args.set_typed(Variant::DICTIONARY, StringName(), Variant());
	for (int i = 0; i < arguments.size(); i++) {
		args.push_back(Dictionary(arguments[i]));
	}
	dict["args"] = args;

	Array default_args;
	for (int i = 0; i < default_arguments.size(); i++) {
		default_args.push_back(default_arguments[i]);
	}
	dict["default_args"] = default_args;

	dict["flags"] = flags;
	dict["id"] = id;
	dict["return"] = Dictionary(return_value);
	return dict;
}

MethodInfo MethodInfo::from_dict(const Dictionary &p_dict) {
	MethodInfo mi;
	if (p_dict.has("name")) {
		mi.name = String(p_dict["name"]);
	}
	if (p_dict.has("args")) {
		const Array args = p_dict["args"];
		for (int i = 0; i < args.size(); i++) {
			const Dictionary argument = args[i];
			mi.arguments.push_back(PropertyInfo::from_dict(argument));
		}
	}
	if (p_dict.has("default_args")) {
		const Array default_args = p_dict["default_args"];
		for (int i = 0; i < default_args.size(); i++) {
			mi.default_arguments.push_back(default_args[i]);
		}
	}
	if (p_dict.has("return")) {
		mi.return_value = PropertyInfo::from_dict(p_dict["return"]);
	}
	if (p_dict.has("flags")) {
		mi.flags = uint32_t(p_dict["flags"]);
	}
	return mi;
}

void MethodInfo::set_argument_types(const PropertyInfo *p_types, const int32_t *p_metadata, int p_count) {
	Vector<PropertyInfo> types;
	// A vector that cannot hold the list leaves the description unusable.
	CRASH_COND(types.resize(p_count) != OK);
	Vector<int32_t> metadata;
	CRASH_COND(metadata.resize(p_count) != OK);
	for (int i = 0; i < p_count; i++) {
		types.write[i] = p_types[i];
		metadata.write[i] = p_metadata[i];
	}
	arguments = types;
	arguments_metadata = metadata;
}

void MethodInfo::set_rid_argument() {
	set_argument_types<::RID>();
}
