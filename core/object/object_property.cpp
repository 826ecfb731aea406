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
