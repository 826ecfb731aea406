#include "core/object/property_info.h"

PropertyInfo::operator Dictionary() const {
	Dictionary dict;
	dict["name"] = name;
	dict["class_name"] = class_name;
	dict["type"] = int(type);
	dict["hint"] = int(hint);
	dict["hint_string"] = hint_string;
	dict["usage"] = usage;
	return dict;
}

PropertyInfo PropertyInfo::from_dict(const Dictionary &p_dict) {
	PropertyInfo pi;
	if (p_dict.has("type")) {
		pi.type = Variant::Type(int(p_dict["type"]));
	}
	if (p_dict.has("name")) {
		pi.name = String(p_dict["name"]);
	}
	if (p_dict.has("class_name")) {
		pi.class_name = StringName(p_dict["class_name"]);
	}
	if (p_dict.has("hint")) {
		pi.hint = PropertyHint(int(p_dict["hint"]));
	}
	if (p_dict.has("hint_string")) {
		pi.hint_string = String(p_dict["hint_string"]);
	}
	if (p_dict.has("usage")) {
		pi.usage = uint32_t(p_dict["usage"]);
	}
	return pi;
}
