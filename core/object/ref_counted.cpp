#include "core/object/ref_counted.h"

#include "core/object/class_db.h"
#include "core/object/script_language.h"

RefCounted::RefCounted() :
		Object(true) {
	_add_ancestry(AncestralClass::REF_COUNTED);
}

void RefCounted::_notify_reference() {
	if (script_instance != nullptr) {
		script_instance->on_refcount_incremented();
	}
	if (_extension != nullptr && _extension->reference) {
		_extension->reference(_extension_instance);
	}
	if (_instance_bindings != nullptr) {
		MutexGuard<ExclusiveMutex> guard(_instance_binding_lock);
		for (uint32_t i = 0; i < _instance_binding_count; i++) {
			if (_instance_bindings[i].reference_callback) {
				_instance_bindings[i].reference_callback(_instance_bindings[i].token, _instance_bindings[i].binding, true);
			}
		}
	}
}

bool RefCounted::_notify_unreference(bool p_die) {
	bool die = p_die;
	if (script_instance != nullptr) {
		const bool script_agrees = script_instance->on_refcount_decremented();
		die = die && script_agrees;
	}
	if (_extension != nullptr && _extension->unreference) {
		_extension->unreference(_extension_instance);
	}
	if (_instance_bindings != nullptr) {
		MutexGuard<ExclusiveMutex> guard(_instance_binding_lock);
		for (uint32_t i = 0; i < _instance_binding_count; i++) {
			if (_instance_bindings[i].reference_callback) {
				const bool binding_agrees = _instance_bindings[i].reference_callback(_instance_bindings[i].token, _instance_bindings[i].binding, false);
				die = die && binding_agrees;
			}
		}
	}
	return die;
}

bool RefCounted::reference() {
	const uint32_t count = refcount.conditional_increment();
	if (count == 0) {
		return false;
	}
	if (count == 2) {
		_notify_reference();
	}
	return true;
}

bool RefCounted::unreference() {
	unref_in_progress.increment();
	const uint32_t count = refcount.decrement();
	if (count > 1) {
		unref_in_progress.decrement();
		return false;
	}
	const bool die = _notify_unreference(count == 0);
	unref_in_progress.decrement();
	if (die) {
		// No other thread may still be inside unreference when the caller
		// deletes the object.
		while (unref_in_progress.get() != 0) {
#if defined(__x86_64__) || defined(__i386__)
			__builtin_ia32_pause();
#endif
		}
	}
	return die;
}

bool RefCounted::init_ref() {
	if (!reference()) {
		return false;
	}
	uint32_t init = refcount_init.load(std::memory_order_acquire);
	while (init != 0) {
		if (refcount_init.compare_exchange_weak(init, init - 1)) {
			if (init == 1) {
				// The initial reference was unclaimed until now: it becomes
				// the one just taken.
				unreference();
			}
			break;
		}
	}
	return true;
}

void RefCounted::rearm_init_ref() {
	uint32_t init = refcount_init.load(std::memory_order_acquire);
	if (init == 0) {
		refcount_init.store(1, std::memory_order_release);
		return;
	}
	while (!refcount_init.compare_exchange_weak(init, init == UINT32_MAX ? 1 : init + 1)) {
		if (init == 0) {
			refcount_init.store(1, std::memory_order_release);
			return;
		}
	}
}

void RefCounted::_bind_methods() {
	ClassDB::bind_method("init_ref", &RefCounted::init_ref);
	ClassDB::bind_method("reference", &RefCounted::reference);
	ClassDB::bind_method("unreference", &RefCounted::unreference);
	ClassDB::bind_method("get_reference_count", &RefCounted::get_reference_count);
}

int RefCounted::get_reference_count() const {
	return int(refcount.get());
}

void WeakRef::_bind_methods() {
	ClassDB::bind_method("get_ref", &WeakRef::get_ref);
}

void WeakRef::set_obj(Object *p_object) {
	ref = p_object ? p_object->get_instance_id() : ObjectID();
}

void WeakRef::set_ref(const Ref<RefCounted> &p_ref) {
	ref = p_ref.is_valid() ? p_ref->get_instance_id() : ObjectID();
}

Variant WeakRef::get_ref() const {
	if (ref.is_null()) {
		return Variant();
	}
	Object *object = ObjectDB::get_instance(ref);
	if (object == nullptr) {
		return Variant();
	}
	if (!object->is_ref_counted()) {
		return Variant(object);
	}
	RefCounted *counted = static_cast<RefCounted *>(object);
	// A temporary reference keeps the object alive while the value takes
	// its own; an unclaimed initial reference goes to the value.
	if (!counted->init_ref()) {
		return Variant(static_cast<Object *>(nullptr));
	}
	Variant value(counted);
	if (counted->unreference()) {
		memdelete(counted);
	}
	return value;
}
