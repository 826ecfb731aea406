#include "core/variant/callable.h"

#include "core/io/resource.h"
#include "core/object/object.h"
#include "core/object/script_language.h"
#include "core/os/memory.h"
#include "core/templates/hashfuncs.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"

namespace {

// The class name of p_object followed, when it runs a script, by the
// script's name in brackets: its global name when p_use_global_name allows
// and it has one, else the file part of a resource path.
String object_text_with_script(const Object *p_object, bool p_use_global_name) {
	String text = p_object->get_class_name();
	const Ref<Script> script = p_object->get_script();
	if (script.is_null()) {
		return text;
	}
	if (p_use_global_name) {
		const StringName global_name = script->get_global_name();
		if (!global_name.is_empty()) {
			return text + "(" + String(global_name) + ")";
		}
	}
	const String path = script->get_path();
	if (path.is_resource_file()) {
		text += "(" + path.get_file() + ")";
	}
	return text;
}

} // namespace

// ---- CallableCustom ----

bool CallableCustom::reference() {
	return ref_count.conditional_increment() != 0;
}

bool CallableCustom::unreference() {
	return ref_count.decrement() == 0;
}

// ---- Callable: construction and lifetime ----

Callable::Callable(const Object *p_object, const StringName &p_method) {
	// The name is checked before the object, so an empty name wins even
	// when the object is missing too.
	if (p_method == StringName()) {
		ERR_FAIL_MSG("Method argument to Callable constructor must be a non-empty string.");
	}
	if (p_object == nullptr) {
		ERR_FAIL_MSG("Object argument to Callable constructor must be non-null.");
	}
	// The id, not the pointer: the object may go away while the Callable
	// still exists.
	object = p_object->get_instance_id();
	method = p_method;
}

Callable::Callable(ObjectID p_object, const StringName &p_method) {
	if (p_method == StringName()) {
		ERR_FAIL_MSG("Method argument to Callable constructor must be a non-empty string.");
	}
	object = p_object;
	method = p_method;
}

Callable::Callable(CallableCustom *p_custom) {
	// A null pointer would be read as the null form anyway; refusing it here
	// keeps the flag check below from dereferencing it.
	ERR_FAIL_NULL(p_custom);
	if (p_custom->referenced) {
		// Someone already owns the initial reference: adopting it again
		// would release the object once too often.
		ERR_FAIL_MSG("Callable custom is already referenced.");
	}
	p_custom->referenced = true;
	custom = p_custom;
}

Callable Callable::create(const Variant &p_variant, const StringName &p_method) {
	ERR_FAIL_COND_V_MSG(p_method == StringName(), Callable(), "Method argument to Callable::create method must be a non-empty string.");
	switch (p_variant.get_type()) {
		case Variant::NIL:
			return Callable(ObjectID(), p_method);
		case Variant::OBJECT:
			return Callable(p_variant.operator ObjectID(), p_method);
		default:
			break;
	}
	// Calling a built-in method of a value needs the built-in method tables,
	// which the engine does not provide yet; refuse instead of handing out a
	// Callable that can never work.
	ERR_FAIL_V_MSG(Callable(), vformat("Can't create a Callable for the method \"%s\" of a %s value: built-in method callables are not available.", p_method, Variant::get_type_name(p_variant.get_type())));
}

void Callable::operator=(const Callable &p_callable) {
	if (is_custom() && p_callable.is_custom() && custom == p_callable.custom) {
		return;
	}
	// Take the new content before releasing the old custom object: the
	// source may live inside the object that the release destroys.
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
		// A custom object whose count already fell to 0 is being destroyed
		// on another thread: the copy stays null rather than revive it.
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

// ---- Callable: queries ----

Object *Callable::get_object() const {
	if (is_null()) {
		return nullptr;
	}
	if (is_custom()) {
		return ObjectDB::get_instance(custom->get_object());
	}
	return ObjectDB::get_instance(ObjectID(object));
}

ObjectID Callable::get_object_id() const {
	if (is_null()) {
		return ObjectID();
	}
	if (is_custom()) {
		return custom->get_object();
	}
	return ObjectID(object);
}

StringName Callable::get_method() const {
	if (is_custom()) {
		return custom->get_method();
	}
	return method;
}

CallableCustom *Callable::get_custom() const {
	ERR_FAIL_COND_V_MSG(!is_custom(), nullptr, vformat("Can't get custom on non-CallableCustom \"%s\".", operator String()));
	return custom;
}

int Callable::get_bound_arguments_count() const {
	return is_custom() ? custom->get_bound_arguments_count() : 0;
}

void Callable::get_bound_arguments(Vector<Variant> &r_arguments) const {
	if (is_custom()) {
		custom->get_bound_arguments(r_arguments);
	} else {
		r_arguments.clear();
	}
}

Array Callable::get_bound_arguments() const {
	Vector<Variant> arguments;
	get_bound_arguments(arguments);
	Array result;
	for (int i = 0; i < arguments.size(); i++) {
		result.push_back(arguments[i]);
	}
	return result;
}

int Callable::get_unbound_arguments_count() const {
	return is_custom() ? custom->get_unbound_arguments_count() : 0;
}

const Callable *Callable::get_base_comparator() const {
	if (is_custom()) {
		const Callable *base = custom->get_base_comparator();
		if (base) {
			return base;
		}
	}
	return this;
}

// ---- Callable: value semantics ----

uint32_t Callable::hash() const {
	if (is_custom()) {
		return custom->hash();
	}
	// The name's stored text hash, then the id word as two blocks, low half
	// first. No length is mixed in.
	uint32_t h = method.hash();
	h = hash_murmur3_word(uint32_t(object), h);
	h = hash_murmur3_word(uint32_t(object >> 32), h);
	return hash_murmur3_finish(h);
}

bool Callable::operator==(const Callable &p_callable) const {
	if (is_custom()) {
		if (!p_callable.is_custom()) {
			return false;
		}
		if (custom == p_callable.custom) {
			return true;
		}
		// Only a kind's own function may look inside its objects, so
		// objects of different kinds never compare equal.
		const CallableCustom::CompareEqualFunc equal = custom->equal_compare_function();
		if (equal != p_callable.custom->equal_compare_function()) {
			return false;
		}
		return equal(custom, p_callable.custom);
	}
	if (p_callable.is_custom()) {
		return false;
	}
	return object == p_callable.object && method == p_callable.method;
}

bool Callable::operator!=(const Callable &p_callable) const {
	return !(*this == p_callable);
}

bool Callable::operator<(const Callable &p_callable) const {
	if (is_custom()) {
		if (!p_callable.is_custom()) {
			return false;
		}
		if (custom == p_callable.custom) {
			return false;
		}
		const CallableCustom::CompareLessFunc less = custom->less_compare_function();
		const CallableCustom::CompareLessFunc other_less = p_callable.custom->less_compare_function();
		if (less == other_less) {
			return less(custom, p_callable.custom);
		}
		// Different kinds: order them by their functions' addresses, fixed
		// for the run.
		return reinterpret_cast<uintptr_t>(less) < reinterpret_cast<uintptr_t>(other_less);
	}
	if (p_callable.is_custom()) {
		return true;
	}
	if (object != p_callable.object) {
		return object < p_callable.object;
	}
	return method < p_callable.method;
}

Callable::operator String() const {
	if (is_custom()) {
		return custom->get_as_text();
	}
	if (is_null()) {
		return "null::null";
	}
	const Object *base = ObjectDB::get_instance(ObjectID(object));
	if (base == nullptr) {
		return "null::" + String(method);
	}
	return object_text_with_script(base, true) + "::" + String(method);
}

// ---- Signal ----

Signal::Signal(const Object *p_object, const StringName &p_name) {
	ERR_FAIL_NULL_MSG(p_object, "Object argument to Signal constructor must be non-null.");
	object = p_object->get_instance_id();
	name = p_name;
}

Signal::Signal(ObjectID p_object, const StringName &p_name) :
		name(p_name), object(p_object) {}

Object *Signal::get_object() const {
	return ObjectDB::get_instance(object);
}

bool Signal::operator==(const Signal &p_signal) const {
	return object == p_signal.object && name == p_signal.name;
}

bool Signal::operator!=(const Signal &p_signal) const {
	return !(*this == p_signal);
}

bool Signal::operator<(const Signal &p_signal) const {
	if (object != p_signal.object) {
		return object < p_signal.object;
	}
	return name < p_signal.name;
}

Signal::operator String() const {
	const Object *base = get_object();
	if (base == nullptr) {
		return "null::[signal]" + String(name);
	}
	// A signal's text names its script by path only, never by global name.
	return object_text_with_script(base, false) + "::[signal]" + String(name);
}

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
