#include "core/object/class_db.h"
#include "core/object/object.h"

Variant Object::get(const StringName &p_name, bool *r_valid) const {
	if (_extension && _extension->get_property) {
		Variant ret;
		if (_extension->get_property(_extension_instance, &p_name, &ret)) {
			if (r_valid) {
				*r_valid = true;
			}
			return ret;
		}
	}

	{
		Variant ret;
		if (ClassDB::get_property(const_cast<Object *>(this), p_name, ret)) {
			if (r_valid) {
				*r_valid = true;
			}
			return ret;
		}
	}

	if (p_name == StringName("script")) {
		if (r_valid) {
			*r_valid = true;
		}
		return get_script();
	}

	Variant ret;
	const bool found = get_property_chain(p_name, ret);
	if (r_valid) {
		*r_valid = found;
	}
	return found ? ret : Variant();
}

void Object::get_property_list(List<PropertyInfo> *p_list, bool p_reversed) const {
	list_properties_chain(p_list, p_reversed);

	uint32_t script_usage = PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_INTERNAL | PROPERTY_USAGE_NEVER_DUPLICATE;
	if (!has_ancestry(AncestralClass::SCRIPT)) {
		script_usage |= PROPERTY_USAGE_EDITOR;
	}
	p_list->push_back(PropertyInfo(Variant::OBJECT, "script", PROPERTY_HINT_RESOURCE_TYPE, "Script", script_usage));
}

void Object::validate_property(PropertyInfo &p_property) const {
	validate_property_chain(p_property);
}

void Object::_list_class_properties(const StringName &p_class, List<PropertyInfo> *p_list, const Object *p_validator) {
	ClassDB::get_property_list(p_class, p_list, true, p_validator);
}
