#include "core/variant/callable.h"

#include "core/object/object.h"
#include "core/os/memory.h"
#include "core/variant/variant.h"

// ---- CallableCustom ----

bool CallableCustom::reference() {
	return ref_count.conditional_increment() != 0;
}

bool CallableCustom::unreference() {
	return ref_count.decrement() == 0;
}

// ---- Callable ----

void Callable::operator=(const Callable &p_callable) {
	if (is_custom() && p_callable.is_custom() && custom == p_callable.custom) {
		return;
	}
	CallableCustom *old_custom = is_custom() ? custom : nullptr;
	if (p_callable.is_custom()) {
		method = StringName();
		object = 0;
		if (p_callable.custom->reference()) {
			custom = p_callable.custom;
		}
	} else {
		method = p_callable.method;
		object = p_callable.object;
	}
	if (old_custom && old_custom->unreference()) {
		memdelete(old_custom);
	}
}

Callable::Callable(const Callable &p_callable) {
	if (p_callable.is_custom()) {
		if (p_callable.custom->reference()) {
			custom = p_callable.custom;
		}
	} else {
		method = p_callable.method;
		object = p_callable.object;
	}
}

Callable::~Callable() {
	if (is_custom()) {
		if (custom->unreference()) {
			memdelete(custom);
		}
		custom = nullptr;
	}
}

// ---- Signal ----

Signal::Signal(ObjectID p_object, const StringName &p_name) :
		name(p_name), object(p_object) {}

// ---- CallableCustom defaults ----

bool CallableCustom::is_valid() const {
	return ObjectDB::get_instance(get_object()) != nullptr;
}

StringName CallableCustom::get_method() const {
	ERR_FAIL_V_MSG(StringName(), vformat("Can't get method on CallableCustom \"%s\".", get_as_text()));
}

Error CallableCustom::rpc(int p_peer_id, const Variant **p_arguments, int p_argcount, Callable::CallError &r_call_error) const {
	(void)p_peer_id;
	(void)p_arguments;
	(void)p_argcount;
	r_call_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
	r_call_error.argument = 0;
	r_call_error.expected = 0;
	return ERR_UNCONFIGURED;
}

const Callable *CallableCustom::get_base_comparator() const {
	return nullptr;
}

int CallableCustom::get_argument_count(bool &r_is_valid) const {
	r_is_valid = false;
	return 0;
}

int CallableCustom::get_bound_arguments_count() const {
	return 0;
}

void CallableCustom::get_bound_arguments(Vector<Variant> &r_arguments) const {
	r_arguments.clear();
}

int CallableCustom::get_unbound_arguments_count() const {
	return 0;
}
