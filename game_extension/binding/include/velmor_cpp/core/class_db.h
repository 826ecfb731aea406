#pragma once

// The library's own class database. It keeps a ClassRecord for every class
// the library registers, forwards each registration to the engine through
// the interface's class-database functions, answers the engine's
// virtual-method lookups for these classes, and unregisters them level by
// level. Beside the records it holds the map from class names to instance
// binding callbacks and the table of engine singletons.
//
// Every record handed to the engine lives only for the interface call that
// takes it; the engine copies what it keeps and keeps by address only the
// method binds, the class userdata (the class-name static) and the callback
// functions.
//
// All operations are static; the state is process-wide, made by static
// initialization and destroyed at process exit. Threads: registration,
// unregistration and start-up run on the engine thread that drives the level
// callbacks and take no lock; get_virtual_func only reads. The singleton
// table has one mutex, never held across an interface call.

#include <velmor_cpp/core/interface_state.h>
#include <velmor_cpp/core/method_info.h>
#include <velmor_cpp/core/property_info.h>
#include <velmor_cpp/templates/a_hash_map.h>
#include <velmor_cpp/templates/hash_map.h>
#include <velmor_cpp/templates/local_vector.h>
#include <velmor_cpp/variant/string.h>
#include <velmor_cpp/variant/string_name.h>
#include <velmor_cpp/variant/variant.h>

#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

namespace velmor {

class MethodBind;
class Object;

namespace internal {

// The per-class callbacks of a library class (class_callbacks.h).
template <typename T>
struct ExtensionClassCallbacks;

} // namespace internal

class ClassDB {
public:
	struct VirtualMethod {
		VLExtensionClassCallVirtual function = nullptr;
		uint32_t hash = 0;
	};

	struct ClassRecord {
		StringName name;
		StringName parent_name;
		int32_t level = 0;
		// Owns its binds: they are deleted when the class is unregistered.
		AHashMap<StringName, MethodBind *> method_map;
		std::set<StringName> signal_names;
		AHashMap<StringName, VirtualMethod> virtual_methods;
		std::set<StringName> property_names;
		std::set<StringName> constant_names;
		// The parent's record when the parent is a class of this registry.
		ClassRecord *parent = nullptr;
	};

	static inline HashMap<StringName, ClassRecord> classes;
	// Static tables, not owned; entries are never removed.
	static inline AHashMap<StringName, const VLExtensionInstanceBindingCallbacks *> binding_callbacks;
	static inline LocalVector<StringName> registration_order;
	static inline AHashMap<StringName, Object *> singleton_objects;
	static inline std::mutex singleton_objects_mutex;

	// Registration functions of the engine-class wrappers, appended by
	// static initializers before the entry point runs (so on the process
	// heap) and run once by start-up.
	static std::vector<void (*)()> &engine_class_registrations();
	// Appends p_function; the result is only there to serve as a static
	// initializer.
	static bool queue_engine_class_registration(void (*p_function)());
	// Runs every queued function in order, then empties the queue.
	static void run_engine_class_registrations();

	// Registers T, whose parent is the native class its declaration names.
	template <typename T>
	static void register_class(bool p_virtual = false, bool p_exposed = true, bool p_runtime = false);

	// Completes the bind with the declaration and defaults, files it under
	// its class and tells the engine. Refused binds are deleted; the result
	// is the bind, or null.
	static MethodBind *bind_methodfi(uint32_t p_flags, MethodBind *p_bind, const MethodDecl &p_decl, const Variant **p_defaults, uint32_t p_default_count);
	static void register_method_record(const ClassRecord &p_record, MethodBind *p_bind);

	static void add_signal(const StringName &p_class, const MethodInfo &p_signal);
	static void bind_integer_constant(const StringName &p_class, const StringName &p_enum_name, const StringName &p_constant_name, int64_t p_value, bool p_is_bitfield = false);
	static void bind_virtual_method(const StringName &p_class, const StringName &p_method, VLExtensionClassCallVirtual p_call, uint32_t p_hash);
	static void add_virtual_method(const StringName &p_class, const MethodInfo &p_method, const LocalVector<StringName> &p_arg_names);
	// Handed to the engine in every class creation record; the userdata is
	// the address of the class's name.
	static VLExtensionClassCallVirtual get_virtual_func(void *p_userdata, VLExtensionConstStringNamePtr p_name, uint32_t p_hash);
	static MethodBind *get_method(const StringName &p_class, const StringName &p_method);
	static void add_property_group(const StringName &p_class, const String &p_name, const String &p_prefix);
	static void add_property_subgroup(const StringName &p_class, const String &p_name, const String &p_prefix);
	// p_index is -1 for a plain property.
	static void add_property(const StringName &p_class, const PropertyInfo &p_pinfo, const StringName &p_setter, const StringName &p_getter, int32_t p_index = -1);

	static void initialize(int32_t p_level);
	// Unregisters the classes registered at p_level, newest first; at the
	// core level also frees the engine singletons' bindings.
	static void deinitialize(int32_t p_level);

private:
	// The part of register_class that does not depend on the class.
	static void _register_class_record(const StringName &p_name, const StringName &p_parent_name, const VLExtensionInstanceBindingCallbacks *p_binding_callbacks, VLExtensionClassCreationInfo4 &r_creation);
};

template <typename T>
void ClassDB::register_class(bool p_virtual, bool p_exposed, bool p_runtime) {
	typedef internal::ExtensionClassCallbacks<T> Callbacks;
	const StringName &name = T::get_class_static();

	VLExtensionClassCreationInfo4 creation = {};
	creation.is_virtual = p_virtual ? 1 : 0;
	creation.is_abstract = 0;
	creation.is_exposed = p_exposed ? 1 : 0;
	creation.is_runtime = p_runtime ? 1 : 0;
	creation.icon_path = nullptr;
	creation.set_func = &Callbacks::set_callback;
	creation.get_func = &Callbacks::get_callback;
	creation.get_property_list_func = &Callbacks::get_property_list_callback;
	creation.free_property_list_func = &Callbacks::free_property_list_callback;
	creation.property_can_revert_func = &Callbacks::property_can_revert_callback;
	creation.property_get_revert_func = &Callbacks::property_get_revert_callback;
	creation.validate_property_func = &Callbacks::validate_property_callback;
	creation.notification_func = &Callbacks::notification_callback;
	creation.to_string_func = &Callbacks::to_string_callback;
	creation.reference_func = nullptr;
	creation.unreference_func = nullptr;
	creation.create_instance_func = &T::_create_instance_callback;
	creation.free_instance_func = &Callbacks::free_instance_callback;
	creation.recreate_instance_func = &Callbacks::recreate_instance_callback;
	creation.get_virtual_func = &ClassDB::get_virtual_func;
	creation.get_virtual_call_data_func = nullptr;
	creation.call_virtual_with_data_func = nullptr;
	creation.class_userdata = const_cast<StringName *>(&name);

	_register_class_record(name, T::parent_type::get_class_static(), &Callbacks::binding_callbacks, creation);

	if (!T::_methods_bound) {
		// Only a class that declares its own method registration runs one.
		if (&T::_bind_methods != &T::parent_type::_bind_methods) {
			T::_bind_methods();
		}
		T::_methods_bound = true;
	}
}

} // namespace velmor
