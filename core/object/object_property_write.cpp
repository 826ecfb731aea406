#include "core/object/object.h"

#include "core/object/class_db.h"
#include "core/object/script_language.h"
#include "core/variant/variant.h"

void Object::set(const StringName &p_name, const Variant &p_value, bool *r_valid) {
	if (_extension && _extension->set_property) {
		if (_extension->set_property(_extension_instance, &p_name, &p_value)) {
			if (r_valid) {
				*r_valid = true;
			}
			return;
		}
	}

	if (ClassDB::set_property(this, p_name, p_value, r_valid)) {
		return;
	}

	if (p_name == StringName("script")) {
		set_script(p_value);
		if (r_valid) {
			*r_valid = true;
		}
		return;
	}

	const bool taken = set_property_chain(p_name, p_value);
	if (r_valid) {
		*r_valid = taken;
	}
}

Variant Object::get_keyed(const Variant &p_key, bool *r_valid) const {
	if (r_valid) {
		*r_valid = false;
	}
	if (p_key.get_type() == Variant::STRING || p_key.get_type() == Variant::STRING_NAME) {
		return get(p_key.operator StringName(), r_valid);
	}
	return Variant();
}

void Object::set_script(const Variant &p_script) {
	Object *object = p_script.get_validated_object();
	if (object != nullptr && object->has_ancestry(AncestralClass::SCRIPT)) {
		// A script would replace the current instance with one of its own;
		// without script languages no script can make one.
	} else if (object != nullptr) {
		ERR_FAIL_MSG("Cannot set object script. Parameter should be null or a reference to a valid script.");
	}
	if (script_instance != nullptr) {
		memdelete(script_instance);
		script_instance = nullptr;
	}
}
