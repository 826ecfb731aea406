#pragma once

#include "core/object/object_id.h"
#include "core/object/property_info.h"
#include "core/object/vlclass.h"
#include "core/object/vltype.h"
#include "core/os/memory.h"
#include "core/os/mutex.h"
#include "core/os/spin_lock.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/list.h"
#include "core/variant/callable.h"

#include <atomic>
#include <cstdint>
#include <type_traits>

class ClassDB;
class ScriptInstance;
struct ObjectVLExtension;

// Instance bindings: language bindings and extension libraries attach a
// wrapper of their own to an object under a token that identifies them.
typedef void *(*InstanceBindingCreateCallback)(void *p_token, void *p_instance);
typedef void (*InstanceBindingFreeCallback)(void *p_token, void *p_instance, void *p_binding);
typedef bool (*InstanceBindingReferenceCallback)(void *p_token, void *p_binding, bool p_reference);

struct InstanceBindingCallbacks {
	InstanceBindingCreateCallback create_callback = nullptr;
	InstanceBindingFreeCallback free_callback = nullptr;
	InstanceBindingReferenceCallback reference_callback = nullptr;
};

// The root of every class that scripts can see.
//
// Ownership: made with memnew (RefCounted classes into a Ref) and freed by
// its owner with memdelete, or by the last Ref. A raw Object * dangles once
// the object is freed: keep an ObjectID across frames and resolve it with
// ObjectDB::get_instance, which answers null once the object is gone.
// Threads: an object is one thread's at a time unless its class says
// otherwise; its id and class tests (is_class, cast_to) may be read from any
// thread. _instance_binding_lock guards the instance bindings; signal_lock,
// made only for classes that ask for it, guards the signal connections.
class Object {
	friend class ClassDB;
	friend class ObjectDB;
	friend class RefCounted;
	friend class ObjectTestAccess;
	friend bool predelete_handler(Object *p_object);
	friend void postinitialize_handler(Object *p_object);

public:
	// Classes answered by a bit test instead of a type-record lookup. Each
	// listed class's constructor adds its bit.
	enum class AncestralClass : uint32_t {
		REF_COUNTED = 1 << 0,
		NODE = 1 << 1,
		RESOURCE = 1 << 2,
		SCRIPT = 1 << 3,
		CANVAS_ITEM = 1 << 4,
		CONTROL = 1 << 5,
		NODE_2D = 1 << 6,
		COLLISION_OBJECT_2D = 1 << 7,
		AREA_2D = 1 << 8,
		NODE_3D = 1 << 9,
		VISUAL_INSTANCE_3D = 1 << 10,
		GEOMETRY_INSTANCE_3D = 1 << 11,
		COLLISION_OBJECT_3D = 1 << 12,
		PHYSICS_BODY_3D = 1 << 13,
		MESH_INSTANCE_3D = 1 << 14,
	};

	enum {
		NOTIFICATION_POSTINITIALIZE = 0,
		NOTIFICATION_PREDELETE = 1,
		NOTIFICATION_EXTENSION_RELOADED = 2,
		NOTIFICATION_PREDELETE_CLEANUP = 3,
	};

	struct InstanceBinding {
		void *binding = nullptr;
		void *token = nullptr;
		InstanceBindingFreeCallback free_callback = nullptr;
		InstanceBindingReferenceCallback reference_callback = nullptr;
	};

private:
	ObjectVLExtension *_extension = nullptr;
	void *_extension_instance = nullptr;
	Mutex *signal_lock = nullptr;
	ObjectID _instance_id;

	// One word: the ancestry mask in bits 0-14, the flags from bit 32 on.
	uint64_t _ancestry : 15;
	uint64_t : 17;
	uint64_t signals_blocked : 1;
	uint64_t can_translate : 1;
	uint64_t emitting_signal : 1;
	uint64_t predelete_ok : 1;
	uint64_t queued_for_deletion : 1;
	uint64_t : 27;

	ScriptInstance *script_instance = nullptr;
	VLType *_vltype_cache = nullptr;
	ExclusiveMutex _instance_binding_lock;
	InstanceBinding *_instance_bindings = nullptr;
	uint32_t _instance_binding_count = 0;
	StringName _translation_domain;

	void _construct_object(bool p_reference);

protected:
	static inline VLTypeStaticState _class_vltype_state;
	static inline ClassRegistrationState _class_registration_state;

	// The class hooks. Object's do nothing; a class declares its own under
	// the same names and the forwarders find them.
	bool _set(const StringName &, const Variant &) { return false; }
	bool _get(const StringName &, Variant &) const { return false; }
	void _get_property_list(List<PropertyInfo> *) const {}
	void _validate_property(PropertyInfo &) const {}
	bool _property_can_revert(const StringName &) const { return false; }
	bool _property_get_revert(const StringName &, Variant &) const { return false; }
	void _notification(int) {}

	static constexpr auto _get_hook_set() { return &Object::_set; }
	static constexpr auto _get_hook_get() { return &Object::_get; }
	static constexpr auto _get_hook_get_property_list() { return &Object::_get_property_list; }
	static constexpr auto _get_hook_validate_property() { return &Object::_validate_property; }
	static constexpr auto _get_hook_property_can_revert() { return &Object::_property_can_revert; }
	static constexpr auto _get_hook_property_get_revert() { return &Object::_property_get_revert; }
	static constexpr auto _get_hook_notification() { return &Object::_notification; }

	static void _bind_methods();
	static void _bind_compatibility_methods();

public:
	// The hook a registration template runs after exposing the class:
	// resource classes declare their file extensions in theirs. Inherited
	// like any static member, so a class without one runs its nearest
	// ancestor's again.
	static void _register_custom_data() {}

protected:

	// Object's virtual slots, in order. The class macro replaces the
	// forwarders for each class.
	virtual void register_class_once();
	virtual bool set_property_chain(const StringName &p_name, const Variant &p_value);
	virtual bool get_property_chain(const StringName &p_name, Variant &r_value) const;
	virtual void list_properties_chain(List<PropertyInfo> *p_list, bool p_reversed) const;
	virtual void validate_property_chain(PropertyInfo &p_property) const;
	virtual bool property_revert_check_chain(const StringName &p_name) const;
	virtual bool property_revert_value_chain(const StringName &p_name, Variant &r_value) const;
	virtual void notification_forward(int p_notification);
	virtual void notification_reverse(int p_notification);
	// The class's own text form: "<" class name "#" id ">".
	virtual String native_to_string();

public:
	virtual VLType *class_type_record() const;

protected:
	virtual bool _uses_signal_lock() const;

public:
	// The class name under which the object is stored.
	virtual String get_save_class() const;
	virtual bool is_class_type_record(const void *p_ptr) const;
	// Calls a method by name: the script instance first, then the bind the
	// class database holds for the object's class. An unknown method gives
	// CALL_ERROR_INVALID_METHOD. ("free" is not handled here yet: it
	// reaches the class database like any other name.)
	virtual Variant callp(const StringName &p_method, const Variant **p_args, int p_argcount, Callable::CallError &r_error);
	virtual StringName get_translation_domain() const;
	virtual void set_translation_domain(const StringName &p_domain);

	// Registration of a class during its one-time initialisation: adds the
	// record to the class database and initialises it.
	static void _register_class(VLType *p_type, VLType *p_parent);
	// The entry that opens a class's block of a property list.
	static PropertyInfo _category_property(const StringName &p_class);
	// The properties the class database holds for exactly that class, each
	// adjusted by p_validator.
	static void _list_class_properties(const StringName &p_class, List<PropertyInfo> *p_list, const Object *p_validator);

	static const void *get_class_ptr_static() { return &_class_vltype_state; }
	static VLType *get_vltype_static() { return _class_vltype_state.get(nullptr, "Object"); }
	static const StringName &get_class_static() { return get_vltype_static()->get_name(); }
	static void initialize_class();

	template <typename T>
	static T *cast_to(Object *p_object) {
		if (p_object == nullptr || !p_object->is_class_type_record(T::get_class_ptr_static())) {
			return nullptr;
		}
		return static_cast<T *>(p_object);
	}

	template <typename T>
	static const T *cast_to(const Object *p_object) {
		if (p_object == nullptr || !p_object->is_class_type_record(T::get_class_ptr_static())) {
			return nullptr;
		}
		return static_cast<const T *>(p_object);
	}

	// Creation and deletion steps.
	void _initialize();
	void _postinitialize();
	bool _predelete();
	// From a NOTIFICATION_PREDELETE handler: keeps the object alive.
	void cancel_free();

	ObjectID get_instance_id() const { return _instance_id; }

	bool has_ancestry(AncestralClass p_class) const { return (_ancestry & uint32_t(p_class)) != 0; }
	bool is_ref_counted() const { return has_ancestry(AncestralClass::REF_COUNTED); }

	void set_block_signals(bool p_block) { signals_blocked = p_block; }
	bool is_blocking_signals() const { return signals_blocked; }
	void set_message_translation(bool p_enable) { can_translate = p_enable; }
	bool can_translate_messages() const { return can_translate; }
	bool is_queued_for_deletion() const { return queued_for_deletion; }

	// The type record: the cached one, else the class's own.
	VLType *get_vltype() const { return _vltype_cache ? _vltype_cache : class_type_record(); }
	const StringName &get_class_name() const { return get_vltype()->get_name(); }
	String get_class() const;
	bool is_class(const StringName &p_class) const;
	bool is_class(const String &p_class) const;

	// Forward delivery: the class chain root first, the extension, the
	// script. Reversed: the script, the extension, the chain most derived
	// first.
	void notification(int p_notification, bool p_reversed = false);

	void set_instance_binding(void *p_token, void *p_binding, const InstanceBindingCallbacks *p_callbacks);
	void *get_instance_binding(void *p_token, const InstanceBindingCallbacks *p_callbacks);
	bool has_instance_binding(void *p_token);
	void free_instance_binding(void *p_token);

	// Refreshes the cached type record after an extension instance was
	// attached: the extension class's record from then on.
	void _cache_vltype();

	ScriptInstance *get_script_instance() const { return script_instance; }
	// The script that the script instance runs, as an object value; nil
	// without a script instance. No script language exists yet, so no
	// object has one.
	Variant get_script() const { return Variant(); }
	// Reads a property by name, asking the extension instance, the class
	// database's accessors (and the class's constants, methods and
	// signals), the built-in "script" name and then the class chain's read
	// hook; r_valid tells whether any of them answered. Script instances and
	// metadata take part once they exist.
	Variant get(const StringName &p_name, bool *r_valid = nullptr) const;
	// The object's properties: the class chain's lists (each class's
	// category, its registered properties, its own hook's entries), then
	// "script". Script instances, the extension classes' callbacks and
	// metadata join once the object's property services exist.
	void get_property_list(List<PropertyInfo> *p_list, bool p_reversed = false) const;
	// Lets the class chain adjust a property's description.
	void validate_property(PropertyInfo &p_property) const;

	// Resolves an overridable virtual in the object's extension class once:
	// stores in *r_slot what the class's lookup callbacks answer for the
	// name (by signature hash where the class offers that), or all bits set
	// when there is no implementation. Only for objects with an extension.
	void _init_virtual_method_pointer(uint32_t p_hash, uintptr_t *r_slot, const StringName &p_name, bool p_older_form) const;

	// The object's text form: the extension instance's text when its class
	// answers, else the class's own (native_to_string). No script language
	// exists yet, so no script instance supplies one.
	String to_string();
	ObjectVLExtension *_get_extension() const { return _extension; }
	void *_get_extension_instance() const { return _extension_instance; }

	// Writes a property by name, offering it to the extension instance, the
	// class database's setters, the built-in "script" name and then the
	// class chain's write hook; r_valid tells whether one of them took it.
	// Script instances and metadata take part once they exist.
	void set(const StringName &p_name, const Variant &p_value, bool *r_valid = nullptr);
	// Reads by a key value, as script indexing of an object does: a String
	// or StringName key reads the property of that name; any other key gives
	// nil and r_valid false. Classes that hold keyed data of their own
	// override it.
	virtual Variant get_keyed(const Variant &p_key, bool *r_valid = nullptr) const;
	// Attaches a script (given as a value) or, with a null value, drops the
	// current one. Script languages do not exist yet, so a script cannot
	// create an instance: attaching only drops the current instance.
	void set_script(const Variant &p_script);

	Object();
	virtual ~Object();
	Object(const Object &) = delete;
	Object &operator=(const Object &) = delete;

protected:
	// The constructor of reference-counted classes: the flag decides the
	// reference bit of the identifier.
	explicit Object(bool p_reference);

	void _add_ancestry(AncestralClass p_class) { _ancestry |= uint32_t(p_class); }
};

// The process-wide table of live objects. Every object is registered from
// its construction to its destruction; an identifier resolves to its object
// only while the slot still holds the validator the identifier carries.
//
// Ownership: process-wide; the table grows with the first objects and is
// freed by cleanup() at shut-down. Identifiers of objects freed before or
// after resolve to null.
// Threads: every call may run on any thread; the spin lock guards the
// table.
class ObjectDB {
	friend class Object;
	friend class ObjectDBTestAccess;

	struct ObjectSlot {
		uint64_t validator : 39;
		uint64_t next_free : 24;
		uint64_t is_ref_counted : 1;
		Object *object;
	};

	static constexpr uint64_t SLOT_MASK = (uint64_t(1) << 24) - 1;
	static constexpr uint64_t VALIDATOR_MASK = (uint64_t(1) << 39) - 1;
	static constexpr uint32_t SLOT_LIMIT = uint32_t(1) << 24;

	static inline SpinLock spin_lock;
	static inline uint32_t slot_count = 0;
	static inline uint32_t slot_max = 0;
	static inline ObjectSlot *object_slots = nullptr;
	static inline uint64_t validator_counter = 0;

	static ObjectID add_instance(Object *p_object);
	static void remove_instance(Object *p_object);

public:
	typedef void (*DebugFunc)(Object *p_obj, void *p_user_data);

	static Object *get_instance(ObjectID p_instance_id) {
		const uint64_t id = p_instance_id;
		const uint32_t slot = uint32_t(id & SLOT_MASK);
		ERR_FAIL_COND_V(slot >= slot_max, nullptr);
		spin_lock.lock();
		const uint64_t validator = (id >> 24) & VALIDATOR_MASK;
		Object *object = object_slots[slot].validator == validator ? object_slots[slot].object : nullptr;
		spin_lock.unlock();
		return object;
	}

	template <typename T>
	static T *get_instance(ObjectID p_instance_id) {
		return Object::cast_to<T>(get_instance(p_instance_id));
	}

	static void debug_objects(DebugFunc p_func, void *p_user_data);
	static int get_object_count() { return int(slot_count); }

	static void setup() {}
	// At shut-down: reports the objects still alive and frees the table.
	static void cleanup();

	// Walks the table under its lock and stops the program (VL_INVARIANT) at
	// the first broken promise: live slots carry a validator and match the
	// count, free slots are blank, and the free-slot stack names every free
	// slot once. Empty unless the build checks invariants.
	static void _validate();
};

struct VLExtensionPropertyRecord;
class VLExtension;

// The record of a class that a native extension library defines. The
// extension interface builds and owns it; objects of the class point to it
// and the object model calls its callbacks. Callbacks the library leaves out
// are null.
struct ObjectVLExtension {
	VLExtension *library = nullptr;
	ObjectVLExtension *parent = nullptr;
	List<ObjectVLExtension *> children;
	StringName parent_class_name;
	StringName class_name;
	bool editor_class = false;
	bool reloadable = false;
	bool is_virtual = false;
	bool is_abstract = false;
	bool is_exposed = true;
	bool instantiable_while_unexposed = false;

	bool (*set_property)(void *p_instance, const StringName *p_name, const Variant *p_value) = nullptr;
	bool (*get_property)(void *p_instance, const StringName *p_name, Variant *r_ret) = nullptr;
	const VLExtensionPropertyRecord *(*get_property_list)(void *p_instance, uint32_t *r_count) = nullptr;
	void (*free_property_list2)(void *p_instance, const VLExtensionPropertyRecord *p_list, uint32_t p_count) = nullptr;
	bool (*property_can_revert)(void *p_instance, const StringName *p_name) = nullptr;
	bool (*property_get_revert)(void *p_instance, const StringName *p_name, Variant *r_ret) = nullptr;
	bool (*validate_property)(void *p_instance, VLExtensionPropertyRecord *p_property) = nullptr;
	void (*notification)(void *p_instance, int32_t p_what) = nullptr;
	void (*free_property_list)(void *p_instance, const VLExtensionPropertyRecord *p_list) = nullptr;
	void (*notification2)(void *p_instance, int32_t p_what, uint8_t p_reversed) = nullptr;
	void (*to_string)(void *p_instance, uint8_t *r_is_valid, String *r_out) = nullptr;
	void (*reference)(void *p_instance) = nullptr;
	void (*unreference)(void *p_instance) = nullptr;
	uint64_t (*get_rid)(void *p_instance) = nullptr;
	void *class_userdata = nullptr;
	Object *(*create_instance)(void *p_class_userdata) = nullptr;
	Object *(*create_instance2)(void *p_class_userdata, uint8_t p_notify_postinitialize) = nullptr;
	Object *(*create_instance3)(void *p_class_userdata, uint8_t p_notify_postinitialize) = nullptr;
	void (*free_instance)(void *p_class_userdata, void *p_instance) = nullptr;
	void *(*get_virtual)(void *p_class_userdata, const StringName *p_name) = nullptr;
	void *(*get_virtual_call_data)(void *p_class_userdata, const StringName *p_name) = nullptr;
	void *(*get_virtual2)(void *p_class_userdata, const StringName *p_name, uint32_t p_hash) = nullptr;
	void *(*get_virtual_call_data2)(void *p_class_userdata, const StringName *p_name, uint32_t p_hash) = nullptr;
	void (*call_virtual_with_data)(void *p_instance, const StringName *p_name, void *p_data, const void *const *p_args, void *r_ret) = nullptr;
	void *(*recreate_instance)(void *p_class_userdata, Object *p_object) = nullptr;

	VLType *vltype = nullptr;

	// Made once the record is filled: the class's type record, with the
	// class database's record of the parent class as super type.
	void create_vltype();
	void destroy_vltype();

	ObjectVLExtension() = default;
	~ObjectVLExtension();
	ObjectVLExtension(const ObjectVLExtension &) = delete;
	ObjectVLExtension &operator=(const ObjectVLExtension &) = delete;
};

inline String Object::to_string() {
	if (_extension && _extension->to_string) {
		uint8_t valid = 0;
		String text;
		_extension->to_string(_extension_instance, &valid, &text);
		if (valid) {
			return text;
		}
	}
	return native_to_string();
}

// The object model's steps around memnew and memdelete.
void postinitialize_handler(Object *p_object);
bool predelete_handler(Object *p_object);
