#include "core/object/object.h"

#include "core/object/class_db.h"
#include "core/object/ref_counted.h"
#include "core/os/os.h"
#include "core/string/print_string.h"
#include "core/object/script_language.h"

#include <cstring>

// Object

void Object::_construct_object(bool p_reference) {
	_ancestry = p_reference ? uint32_t(AncestralClass::REF_COUNTED) : 0;
	signals_blocked = false;
	can_translate = true;
	emitting_signal = false;
	predelete_ok = false;
	queued_for_deletion = false;
	// Registration comes last, so the slot's reference bit sees the flag.
	_instance_id = ObjectDB::add_instance(this);
}

Object::Object() {
	_construct_object(false);
}

Object::Object(bool p_reference) {
	_construct_object(p_reference);
}

Object::~Object() {
	if (emitting_signal) {
		ERR_PRINT("Object '" + native_to_string() + "' was freed or unreferenced while a signal is being emitted from it. Try connecting to the signal using 'CONNECT_DEFERRED' flag, or use queue_free() to free the object (if this object is a Node) to avoid this error and potential crashes.");
	}

	if (_instance_id != ObjectID()) {
		ObjectDB::remove_instance(this);
		_instance_id = ObjectID();
	}
	predelete_ok = true;

	if (_instance_bindings != nullptr) {
		for (uint32_t i = 0; i < _instance_binding_count; i++) {
			if (_instance_bindings[i].free_callback) {
				_instance_bindings[i].free_callback(_instance_bindings[i].token, this, _instance_bindings[i].binding);
			}
		}
		Memory::free_static(_instance_bindings);
		_instance_bindings = nullptr;
	}

	if (signal_lock != nullptr) {
		memdelete(signal_lock);
		signal_lock = nullptr;
	}
}

void Object::initialize_class() {
	if (_class_registration_state.initialized.load(std::memory_order_acquire)) {
		return;
	}
	MutexGuard<ExclusiveMutex> registration_guard(_class_registration_state.lock);
	if (_class_registration_state.initialized.load(std::memory_order_relaxed)) {
		return;
	}
	_register_class(get_vltype_static(), nullptr);
	_bind_methods();
	_bind_compatibility_methods();
	_class_registration_state.initialized.store(true, std::memory_order_release);
}

void Object::_register_class(VLType *p_type, VLType *p_parent) {
	ClassDB::_add_class(p_type, p_parent);
	p_type->initialize();
}

void Object::_bind_methods() {
	// Object's script-visible methods, signals and constants are bound
	// here together with the services they reach (dynamic calls, signals,
	// metadata).
}

void Object::_bind_compatibility_methods() {
	// The compatibility form of "is_class" (taking a String) is bound here
	// together with Object's current methods.
}

void Object::register_class_once() {
	initialize_class();
}

bool Object::set_property_chain(const StringName &, const Variant &) {
	return false;
}

bool Object::get_property_chain(const StringName &, Variant &) const {
	return false;
}

void Object::list_properties_chain(List<PropertyInfo> *, bool) const {
}

void Object::validate_property_chain(PropertyInfo &) const {
}

PropertyInfo Object::_category_property(const StringName &p_class) {
	return PropertyInfo(Variant::NIL, p_class, PROPERTY_HINT_NONE, p_class, PROPERTY_USAGE_CATEGORY);
}

bool Object::property_revert_check_chain(const StringName &) const {
	return false;
}

bool Object::property_revert_value_chain(const StringName &, Variant &) const {
	return false;
}

void Object::notification_forward(int) {
}

void Object::notification_reverse(int) {
}

String Object::native_to_string() {
	return "<" + String(get_class_name()) + "#" + itos(int64_t(uint64_t(get_instance_id()))) + ">";
}

VLType *Object::class_type_record() const {
	return get_vltype_static();
}

bool Object::_uses_signal_lock() const {
	return true;
}

String Object::get_save_class() const {
	return get_class_name();
}

bool Object::is_class_type_record(const void *p_ptr) const {
	return p_ptr == get_class_ptr_static();
}

StringName Object::get_translation_domain() const {
	return _translation_domain;
}

void Object::set_translation_domain(const StringName &p_domain) {
	_translation_domain = p_domain;
}

void Object::_initialize() {
	_vltype_cache = class_type_record();
	register_class_once();
}

void Object::_postinitialize() {
	if (_uses_signal_lock()) {
		signal_lock = memnew(Mutex);
	}
	notification(NOTIFICATION_POSTINITIALIZE);
}

bool Object::_predelete() {
	predelete_ok = true;
	notification(NOTIFICATION_PREDELETE, true);
	if (!predelete_ok) {
		return false;
	}

	// From here on class-name queries go through the class whose code runs.
	_vltype_cache = nullptr;
	notification(NOTIFICATION_PREDELETE_CLEANUP, true);
	if (script_instance != nullptr) {
		memdelete(script_instance);
		script_instance = nullptr;
	}
	if (_extension != nullptr) {
		if (_extension->free_instance) {
			_extension->free_instance(_extension->class_userdata, _extension_instance);
		}
		_extension = nullptr;
		_extension_instance = nullptr;
	}
	return predelete_ok;
}

void Object::cancel_free() {
	predelete_ok = false;
}

String Object::get_class() const {
	if (_extension != nullptr) {
		return _extension->class_name;
	}
	return class_type_record()->get_name();
}

bool Object::is_class(const StringName &p_class) const {
	const Vector<StringName> &hierarchy = get_vltype()->get_name_hierarchy();
	for (int64_t i = 0; i < hierarchy.size(); i++) {
		if (hierarchy[i] == p_class) {
			return true;
		}
	}
	return false;
}

bool Object::is_class(const String &p_class) const {
	const Vector<StringName> &hierarchy = get_vltype()->get_name_hierarchy();
	for (int64_t i = 0; i < hierarchy.size(); i++) {
		if (hierarchy[i] == p_class) {
			return true;
		}
	}
	return false;
}

void Object::_cache_vltype() {
	_vltype_cache = _extension != nullptr ? _extension->vltype : class_type_record();
}

// Notifications

void Object::notification(int p_notification, bool p_reversed) {
	if (p_reversed) {
		if (script_instance != nullptr) {
			script_instance->deliver_notification(p_notification, true);
		}
	} else {
		notification_forward(p_notification);
	}

	if (_extension != nullptr) {
		if (_extension->notification2) {
			_extension->notification2(_extension_instance, p_notification, p_reversed);
		} else if (_extension->notification) {
			_extension->notification(_extension_instance, p_notification);
		}
	}

	if (p_reversed) {
		notification_reverse(p_notification);
	} else {
		if (script_instance != nullptr) {
			script_instance->deliver_notification(p_notification, false);
		}
	}
}

// Instance bindings

void Object::set_instance_binding(void *p_token, void *p_binding, const InstanceBindingCallbacks *p_callbacks) {
	ERR_FAIL_COND(_instance_bindings != nullptr && _instance_bindings[0].binding != nullptr);
	if (_instance_bindings == nullptr) {
		_instance_bindings = static_cast<InstanceBinding *>(Memory::alloc_static(sizeof(InstanceBinding)));
		ERR_FAIL_NULL(_instance_bindings);
		_instance_binding_count = 1;
	}
	_instance_bindings[0].binding = p_binding;
	_instance_bindings[0].token = p_token;
	_instance_bindings[0].free_callback = p_callbacks ? p_callbacks->free_callback : nullptr;
	_instance_bindings[0].reference_callback = p_callbacks ? p_callbacks->reference_callback : nullptr;
}

void *Object::get_instance_binding(void *p_token, const InstanceBindingCallbacks *p_callbacks) {
	MutexGuard<ExclusiveMutex> guard(_instance_binding_lock);
	for (uint32_t i = 0; i < _instance_binding_count; i++) {
		if (_instance_bindings[i].token == p_token) {
			if (_instance_bindings[i].binding != nullptr || p_callbacks == nullptr) {
				return _instance_bindings[i].binding;
			}
			break;
		}
	}
	if (p_callbacks == nullptr) {
		return nullptr;
	}

	// The array holds a power of two entries; it grows when it is full.
	const uint32_t count = _instance_binding_count;
	if (count == 0 || (count & (count - 1)) == 0) {
		const uint32_t capacity = count == 0 ? 1 : count * 2;
		void *grown = Memory::realloc_static(_instance_bindings, sizeof(InstanceBinding) * capacity);
		ERR_FAIL_NULL_V(grown, nullptr);
		_instance_bindings = static_cast<InstanceBinding *>(grown);
	}
	InstanceBinding &entry = _instance_bindings[count];
	entry.token = p_token;
	entry.free_callback = p_callbacks->free_callback;
	entry.reference_callback = p_callbacks->reference_callback;
	entry.binding = p_callbacks->create_callback ? p_callbacks->create_callback(p_token, this) : nullptr;
	_instance_binding_count = count + 1;
	return entry.binding;
}

bool Object::has_instance_binding(void *p_token) {
	MutexGuard<ExclusiveMutex> guard(_instance_binding_lock);
	for (uint32_t i = 0; i < _instance_binding_count; i++) {
		if (_instance_bindings[i].token == p_token) {
			return true;
		}
	}
	return false;
}

void Object::free_instance_binding(void *p_token) {
	MutexGuard<ExclusiveMutex> guard(_instance_binding_lock);
	for (uint32_t i = 0; i < _instance_binding_count; i++) {
		if (_instance_bindings[i].token != p_token) {
			continue;
		}
		if (_instance_bindings[i].free_callback) {
			_instance_bindings[i].free_callback(p_token, this, _instance_bindings[i].binding);
		}
		for (uint32_t j = i + 1; j < _instance_binding_count; j++) {
			_instance_bindings[j - 1] = _instance_bindings[j];
		}
		_instance_bindings[_instance_binding_count - 1] = InstanceBinding();
		_instance_binding_count--;
		return;
	}
}

// Extension records

void ObjectVLExtension::create_vltype() {
	ERR_FAIL_COND(vltype);
	vltype = memnew(VLType(ClassDB::get_vltype(parent_class_name), class_name));
	vltype->initialize();
}

void ObjectVLExtension::destroy_vltype() {
	ERR_FAIL_COND(!vltype);
	memdelete(vltype);
	vltype = nullptr;
}

ObjectVLExtension::~ObjectVLExtension() {
	if (vltype != nullptr) {
		memdelete(vltype);
		vltype = nullptr;
	}
	children.clear();
}

// Creation and deletion hooks

void postinitialize_handler(Object *p_object) {
	p_object->_initialize();
	p_object->_postinitialize();
}

bool predelete_handler(Object *p_object) {
	return p_object->_predelete();
}

// ObjectDB

ObjectID ObjectDB::add_instance(Object *p_object) {
	spin_lock.lock();
	if (slot_count == slot_max) {
		CRASH_COND(slot_count == (1 << 24));
		const uint32_t new_slot_max = slot_max > 0 ? slot_max * 2 : 1;
		void *grown = Memory::realloc_static(object_slots, sizeof(ObjectSlot) * new_slot_max);
		if (grown == nullptr) {
			// The table is unchanged: the object stays unregistered.
			spin_lock.unlock();
			ERR_FAIL_V_MSG(ObjectID(), "Out of memory growing the object table.");
		}
		object_slots = static_cast<ObjectSlot *>(grown);
		for (uint32_t i = slot_max; i < new_slot_max; i++) {
			object_slots[i].object = nullptr;
			object_slots[i].is_ref_counted = false;
			object_slots[i].next_free = i;
			object_slots[i].validator = 0;
		}
		slot_max = new_slot_max;
	}

	const uint32_t slot = object_slots[slot_count].next_free;
	if (object_slots[slot].object != nullptr) {
		spin_lock.unlock();
		ERR_FAIL_COND_V(object_slots[slot].object != nullptr, ObjectID());
	}
	object_slots[slot].object = p_object;
	object_slots[slot].is_ref_counted = p_object->is_ref_counted();
	validator_counter = (validator_counter + 1) & VALIDATOR_MASK;
	if (validator_counter == 0) {
		validator_counter = 1;
	}
	object_slots[slot].validator = validator_counter;

	uint64_t id = validator_counter;
	id <<= 24;
	id |= slot;
	if (p_object->is_ref_counted()) {
		id |= uint64_t(1) << 63;
	}
	slot_count++;
	spin_lock.unlock();
	return ObjectID(id);
}

void ObjectDB::remove_instance(Object *p_object) {
	const uint32_t slot = uint32_t(uint64_t(p_object->_instance_id) & SLOT_MASK);
	spin_lock.lock();
	if (slot >= slot_max || object_slots[slot].object != p_object) {
		// The table was released at exit after this object leaked.
		spin_lock.unlock();
		return;
	}
	VL_INVARIANT(slot_count > 0);
	slot_count--;
	object_slots[slot_count].next_free = slot;
	object_slots[slot].validator = 0;
	object_slots[slot].is_ref_counted = false;
	object_slots[slot].object = nullptr;
	spin_lock.unlock();
}

void ObjectDB::_validate() {
#ifdef VL_INVARIANTS_ENABLED
	spin_lock.lock();
	VL_INVARIANT(slot_count <= slot_max);
	VL_INVARIANT((object_slots == nullptr) == (slot_max == 0));
	// The table doubles from one slot.
	VL_INVARIANT((slot_max & (slot_max - 1)) == 0);

	uint32_t live = 0;
	for (uint32_t i = 0; i < slot_max; i++) {
		const ObjectSlot &slot = object_slots[i];
		if (slot.object != nullptr) {
			live++;
			VL_INVARIANT(slot.validator != 0);
		} else {
			VL_INVARIANT(slot.validator == 0 && !slot.is_ref_counted);
		}
	}
	VL_INVARIANT(live == slot_count);

	// Entries from slot_count on form the stack of free slots: as many
	// entries as free slots, each naming a different free one.
	if (slot_max > 0) {
		uint8_t *listed = static_cast<uint8_t *>(Memory::calloc_static(slot_max));
		CRASH_COND_MSG(listed == nullptr, "Out of memory");
		for (uint32_t entry = slot_count; entry < slot_max; entry++) {
			const uint32_t slot = uint32_t(object_slots[entry].next_free);
			VL_INVARIANT(slot < slot_max);
			VL_INVARIANT(object_slots[slot].object == nullptr);
			VL_INVARIANT(listed[slot] == 0);
			listed[slot] = 1;
		}
		Memory::free_static(listed);
	}
	spin_lock.unlock();
#endif
}

void ObjectDB::debug_objects(DebugFunc p_func, void *p_user_data) {
	spin_lock.lock();
	for (uint32_t i = 0, visited = 0; i < slot_max && visited < slot_count; i++) {
		if (object_slots[i].validator) {
			p_func(object_slots[i].object, p_user_data);
			visited++;
		}
	}
	spin_lock.unlock();
}

void ObjectDB::cleanup() {
	spin_lock.lock();
	if (slot_count > 0) {
		WARN_PRINT(itos(slot_count) + " ObjectDB " + String(slot_count == 1 ? "instance was" : "instances were") + " leaked at exit (run with `--verbose` for details).");
		if (OS::get_singleton() != nullptr && OS::get_singleton()->is_stdout_verbose()) {
			// Each later match replaces the earlier detail, so a leaked
			// resource (reference-counted) tells its count. Node paths join
			// once nodes and method lookup in the class database exist.
			for (uint32_t i = 0, reported = 0; i < slot_max && reported < slot_count; i++) {
				if (object_slots[i].validator == 0) {
					continue;
				}
				Object *object = object_slots[i].object;
				String extra_info;
				if (const Resource *resource = Object::cast_to<Resource>(object)) {
					extra_info = " - Resource path: " + resource->get_path();
				}
				if (object->is_ref_counted()) {
					extra_info = " - Reference count: " + itos(static_cast<RefCounted *>(object)->get_reference_count());
				}
				uint64_t id = uint64_t(i) | (uint64_t(object_slots[i].validator) << 24);
				if (object_slots[i].is_ref_counted) {
					id |= uint64_t(1) << 63;
				}
				print_line("Leaked instance: " + String(object->get_vltype()->get_name()) + ":" + String::num_uint64(id) + extra_info);
				reported++;
			}
			print_line("Hint: Leaked instances typically happen when nodes are removed from the scene tree (with `remove_child()`) but not freed (with `free()` or `queue_free()`).");
		}
	}
	if (object_slots != nullptr) {
		Memory::free_static(object_slots);
		object_slots = nullptr;
	}
	// Objects may still be destroyed after this (static holders at exit):
	// with no table left they find nothing to unregister, and ids of them
	// resolve to null instead of reading freed memory.
	slot_max = 0;
	slot_count = 0;
	spin_lock.unlock();
}
