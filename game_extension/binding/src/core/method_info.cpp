#include <velmor_cpp/core/method_info.h>

namespace velmor {

MethodDecl::MethodDecl(const char *p_name) :
		name(p_name) {}

MethodDecl::MethodDecl(const char *p_name, const char *p_arg1) :
		name(p_name) {
	args.push_back(StringName(p_arg1));
}

MethodInfo::MethodInfo(const StringName &p_name) :
		name(p_name) {}

MethodInfo::MethodInfo(Variant::Type p_return_type) {
	return_val.type = static_cast<int32_t>(p_return_type);
}

MethodInfo::MethodInfo(Variant::Type p_return_type, const StringName &p_name) :
		name(p_name) {
	return_val.type = static_cast<int32_t>(p_return_type);
}

MethodInfo::MethodInfo(const PropertyInfo &p_return, const StringName &p_name) :
		name(p_name) {
	return_val.type = p_return.type;
	return_val.name = p_return.name;
	return_val.class_name = p_return.class_name;
	return_val.hint = p_return.hint;
	return_val.hint_string = p_return.hint_string;
	return_val.usage = p_return.usage;
}

Array convert_property_list(const LocalVector<PropertyInfo> &p_list) {
	Array list(Array(), Variant::DICTIONARY, StringName(), Variant());
	for (const PropertyInfo &info : p_list) {
		list.push_back(info.to_dict());
	}
	return list;
}

Dictionary MethodInfo::to_dict() const {
	Dictionary dict;
	dict["name"] = name;
	dict["args"] = convert_property_list(arguments);
	Array defaults;
	for (const Variant &value : default_arguments) {
		defaults.push_back(value);
	}
	dict["default_args"] = defaults;
	dict["flags"] = flags;
	dict["id"] = id;
	dict["return"] = return_val.to_dict();
	return dict;
}

MethodInfo MethodInfo::from_dict(const Dictionary &p_dict) {
	MethodInfo info;
	if (p_dict.has("name")) {
		info.name = p_dict["name"];
	}
	const Array args = p_dict.has("args") ? Array(p_dict["args"]) : Array();
	for (int64_t i = 0; i < args.size(); i++) {
		info.arguments.push_back(PropertyInfo::from_dict(Dictionary(args[i])));
	}
	const Array defaults = p_dict.has("default_args") ? Array(p_dict["default_args"]) : Array();
	for (int64_t i = 0; i < defaults.size(); i++) {
		info.default_arguments.push_back(defaults[i]);
	}
	if (p_dict.has("return")) {
		info.return_val = PropertyInfo::from_dict(Dictionary(p_dict["return"]));
	}
	if (p_dict.has("flags")) {
		info.flags = static_cast<uint32_t>(static_cast<int64_t>(p_dict["flags"]));
	}
	return info;
}

} // namespace velmor
