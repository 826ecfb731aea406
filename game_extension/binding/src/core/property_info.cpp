#include <velmor_cpp/core/property_info.h>

#include <velmor_cpp/variant/dictionary.h>
#include <velmor_cpp/variant/variant.h>

namespace velmor {

PropertyInfo::PropertyInfo(int32_t p_type, const StringName &p_name, uint32_t p_hint, const String &p_hint_string, uint32_t p_usage, const StringName &p_class_name) :
		type(p_type),
		name(p_name),
		hint(p_hint),
		hint_string(p_hint_string),
		usage(p_usage) {
	if (hint == PROPERTY_HINT_RESOURCE_TYPE) {
		class_name = StringName(hint_string);
	} else {
		class_name = p_class_name;
	}
}

PropertyInfo::PropertyInfo(const VLExtensionPropertyInfo &p_record) :
		type(static_cast<int32_t>(p_record.type)),
		name(*static_cast<const StringName *>(p_record.name)),
		class_name(*static_cast<const StringName *>(p_record.class_name)),
		hint(p_record.hint),
		hint_string(*static_cast<const String *>(p_record.hint_string)),
		usage(p_record.usage) {}

VLExtensionPropertyInfo PropertyInfo::to_record() const {
	VLExtensionPropertyInfo record = {};
	record.type = static_cast<VLExtensionVariantType>(type);
	record.name = name._native_ptr();
	record.class_name = class_name._native_ptr();
	record.hint = hint;
	record.hint_string = hint_string._native_ptr();
	record.usage = usage;
	return record;
}

void PropertyInfo::write_to_record(VLExtensionPropertyInfo *r_record) const {
	r_record->type = static_cast<VLExtensionVariantType>(type);
	*static_cast<StringName *>(r_record->name) = name;
	r_record->hint = hint;
	*static_cast<String *>(r_record->hint_string) = hint_string;
	r_record->usage = usage;
	*static_cast<StringName *>(r_record->class_name) = class_name;
}

PropertyInfo PropertyInfo::from_dict(const Dictionary &p_dict) {
	PropertyInfo info;
	if (p_dict.has("type")) {
		info.type = static_cast<int32_t>(static_cast<int64_t>(p_dict["type"]));
	}
	if (p_dict.has("name")) {
		info.name = p_dict["name"];
	}
	if (p_dict.has("class_name")) {
		info.class_name = p_dict["class_name"];
	}
	if (p_dict.has("hint")) {
		info.hint = static_cast<uint32_t>(static_cast<int64_t>(p_dict["hint"]));
	}
	if (p_dict.has("hint_string")) {
		info.hint_string = p_dict["hint_string"];
	}
	if (p_dict.has("usage")) {
		info.usage = static_cast<uint32_t>(static_cast<int64_t>(p_dict["usage"]));
	}
	return info;
}

Dictionary PropertyInfo::to_dict() const {
	Dictionary dict;
	dict["name"] = name;
	dict["class_name"] = class_name;
	dict["type"] = type;
	dict["hint"] = hint;
	dict["hint_string"] = hint_string;
	dict["usage"] = usage;
	return dict;
}

} // namespace velmor
