// Object's calls by method name and the resolution of overridable virtuals
// in extension classes.

#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/object/script_language.h"

Variant Object::callp(const StringName &p_method, const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
	r_error.error = Callable::CallError::CALL_OK;

	Variant script_result;
	if (script_instance != nullptr) {
		script_result = script_instance->call_method(p_method, p_args, p_argcount, r_error);
		switch (r_error.error) {
			case Callable::CallError::CALL_OK:
			case Callable::CallError::CALL_ERROR_INVALID_ARGUMENT:
			case Callable::CallError::CALL_ERROR_TOO_MANY_ARGUMENTS:
			case Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS:
			case Callable::CallError::CALL_ERROR_METHOD_NOT_CONST:
				// The script has the method: its answer stands.
				return script_result;
			default:
				break;
		}
	}

	MethodBind *method = ClassDB::get_method(get_class_name(), p_method);
	if (method != nullptr) {
		r_error.error = Callable::CallError::CALL_OK;
		return method->call(this, p_args, p_argcount, r_error);
	}
	r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
	return script_result;
}

void Object::_init_virtual_method_pointer(uint32_t p_hash, uintptr_t *r_slot, const StringName &p_name, bool p_older_form) const {
	const ObjectVLExtension *extension = _extension;
	void *answer = nullptr;
	if (extension->get_virtual_call_data2 != nullptr && extension->call_virtual_with_data != nullptr) {
		answer = extension->get_virtual_call_data2(extension->class_userdata, &p_name, p_hash);
	} else if (extension->get_virtual2 != nullptr) {
		answer = extension->get_virtual2(extension->class_userdata, &p_name, p_hash);
	} else if (p_older_form || ClassDB::get_virtual_compatibility_hashes(get_class_name(), p_name).is_empty()) {
		// A lookup by name alone cannot tell the current form from an
		// older one, so it is trusted only where no older form exists.
		if (extension->get_virtual_call_data != nullptr && extension->call_virtual_with_data != nullptr) {
			answer = extension->get_virtual_call_data(extension->class_userdata, &p_name);
		} else if (extension->get_virtual != nullptr) {
			answer = extension->get_virtual(extension->class_userdata, &p_name);
		}
	}
	*r_slot = answer != nullptr ? reinterpret_cast<uintptr_t>(answer) : ~uintptr_t(0);
}
