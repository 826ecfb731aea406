#include "core/variant/container_type_validate.h"

#include "core/object/class_db.h"
#include "core/object/object.h"

bool ContainerTypeValidate::validate(Variant &r_variant, const char *p_operation) const {
	return _internal_validate(r_variant, p_operation);
}

bool ContainerTypeValidate::validate_object(const Variant &p_variant, const char *p_operation) const {
	return _internal_validate_object(p_variant, p_operation);
}

bool ContainerTypeValidate::_internal_validate(Variant &r_variant, const char *p_operation) const {
	if (type == Variant::NIL) {
		return true;
	}

	if (r_variant.get_type() != type) {
		// NIL stands for a null object.
		if (r_variant.get_type() == Variant::NIL && type == Variant::OBJECT) {
			return true;
		}
		if (Variant::can_convert_strict(r_variant.get_type(), type)) {
			Variant converted;
			Callable::CallError ce;
			const Variant *args[] = { &r_variant };
			Variant::construct(type, converted, args, 1, ce);
			if (ce.error == Callable::CallError::CALL_OK) {
				r_variant = converted;
				return true;
			}
		}
		ERR_FAIL_V_MSG(false, vformat("Attempted to %s a variable of type '%s' into a %s of type '%s'.", String(p_operation), Variant::get_type_name(r_variant.get_type()), String(where), Variant::get_type_name(type)));
	}

	if (type != Variant::OBJECT) {
		return true;
	}
	return _internal_validate_object(r_variant, p_operation);
}

bool ContainerTypeValidate::_internal_validate_object(const Variant &p_variant, const char *p_operation) const {
	// A value whose object has been freed since it was stored is taken like a
	// null object: the freed object must not be asked for its class.
	Object *object = p_variant.get_validated_object();
	if (object == nullptr) {
		return true;
	}
	if (class_name == StringName()) {
		return true;
	}

	const StringName &object_class = object->get_class_name();
	if (object_class != class_name && !ClassDB::is_parent_class(object_class, class_name)) {
		ERR_FAIL_V_MSG(false, vformat("Attempted to %s an object of type '%s' into a %s, which does not inherit from '%s'.", String(p_operation), String(object_class), String(where), String(class_name)));
	}

	if (script.is_null()) {
		return true;
	}

	const Ref<Script> other_script = object->get_script();
	if (other_script.is_null() || !other_script->inherits_script(script)) {
		ERR_FAIL_V_MSG(false, vformat("Attempted to %s an object into a %s, that does not inherit from '%s'.", String(p_operation), String(where), String(script->get_class_name())));
	}
	return true;
}

bool ContainerTypeValidate::can_reference(const ContainerTypeValidate &p_other) const {
	if (type != p_other.type) {
		return false;
	}
	if (type != Variant::OBJECT) {
		return true;
	}

	if (class_name == StringName()) {
		return true;
	}
	if (p_other.class_name == StringName()) {
		return false;
	}
	if (class_name != p_other.class_name && !ClassDB::is_parent_class(p_other.class_name, class_name)) {
		return false;
	}

	if (script.is_null()) {
		return true;
	}
	if (p_other.script.is_null()) {
		return false;
	}
	if (script != p_other.script && !p_other.script->inherits_script(script)) {
		return false;
	}
	return true;
}
