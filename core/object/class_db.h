#pragma once

#include "core/object/method_bind.h"
#include "core/object/method_info.h"
#include "core/object/object.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/a_hash_map.h"
#include "core/templates/hash_map.h"
#include "core/templates/hash_set.h"
#include "core/templates/list.h"
#include "core/templates/local_vector.h"
#include "core/variant/array.h"

#include <cstdint>
#include <utility>

// The registry of every class that scripts, the resource system and native
// extension libraries can name: one record per class, found by the class
// name, under one readers-writer lock that a thread may take again while it
// holds it. Each record carries the class's flags and creation function, its
// bound methods (owned by the record), its properties with their accessors,
// and the hashes of older forms of its overridable virtuals; the class's
// constants, enumerations and signals live in its type record and are
// reached here by class name.
//
// Nothing of it is instantiated: static tables and static operations. The
// tables are filled at start-up (and by extension libraries), read from any
// thread afterwards, and emptied by cleanup at shut-down.
//
// Usage, in a class's _bind_methods:
//
//     ClassDB::bind_method("set_seed", &RandomNumberGenerator::set_seed);
//     ClassDB::bind_method("randfn", &RandomNumberGenerator::randfn, 0.0, 1.0);
//     ClassDB::add_property(get_class_static(), PropertyInfo(Variant::INT, "seed"), "set_seed", "get_seed");
//
// and at start-up: ClassDB::register_class<RandomNumberGenerator>().
class ClassDB {
public:
	enum APIType : uint32_t {
		API_CORE = 0,
		API_EDITOR = 1,
		API_EXTENSION = 2,
		API_EDITOR_EXTENSION = 3,
		API_NONE = 4,
	};

	// How a property is read and written. A non-negative index is passed
	// first to the setter and alone to the getter; the binds are found by
	// name when the property is added and stay null when there was none.
	struct PropertyAccessors {
		int32_t index = -1;
		StringName setter;
		StringName getter;
		MethodBind *setter_bind = nullptr;
		MethodBind *getter_bind = nullptr;
		Variant::Type type = Variant::NIL;
	};

	// One class. Records live in `classes` from their class's registration to
	// cleanup (or an extension class's removal); their addresses do not move,
	// so `parent` may point at another record. The record owns the binds of
	// both method maps.
	struct ClassRecord {
		APIType api = API_NONE;
		ClassRecord *parent = nullptr;
		const void *class_tag = nullptr;
		VLType *vltype = nullptr;
		ObjectVLExtension *vlextension = nullptr;
		HashMap<StringName, MethodBind *> method_map;
		HashMap<StringName, LocalVector<MethodBind *>> compat_method_map;
		List<PropertyInfo> property_list;
		HashMap<StringName, PropertyInfo> property_info_map;
		AHashMap<StringName, PropertyAccessors> accessor_map;
		HashMap<StringName, Vector<uint32_t>> virtual_compat_hashes;
		bool disabled = false;
		bool exposed = false;
		bool reloadable = false;
		bool is_virtual = false;
		bool is_runtime = false;
		Object *(*creation_func)(bool p_notify_postinitialize) = nullptr;
	};

	struct NativeStructInfo {
		String ccode;
		uint64_t struct_size = 0;
	};

	enum LockState : uint32_t {
		NONE = 0,
		READ = 1,
		WRITE = 2,
	};

	// Scoped hold of the class database's lock. Only a thread's outermost
	// guard locks; inner guards hold nothing. Asking for writing while
	// holding for reading stops the program.
	class Lock {
		LockState _state = NONE;

	public:
		explicit Lock(LockState p_state);
		~Lock();
		Lock(const Lock &) = delete;
		Lock &operator=(const Lock &) = delete;
	};

	static inline HashMap<StringName, ClassRecord> classes;
	static inline HashMap<StringName, StringName> resource_extensions;
	static inline HashMap<StringName, StringName> compatibility_classes;
	static inline HashMap<StringName, NativeStructInfo> native_structs;
	static inline HashMap<StringName, HashMap<StringName, Variant>> property_defaults;
	static inline HashSet<StringName> property_defaults_computed;
	static inline APIType current_api = API_CORE;

	// ---- Class records, lineage and API groups ----

	static void _add_class(VLType *p_type, VLType *p_parent);

	static bool class_exists(const StringName &p_class);
	static VLType *get_vltype(const StringName &p_class);
	static StringName get_parent_class(const StringName &p_class);
	static StringName _get_parent_class(const StringName &p_class);
	static StringName get_parent_class_unchecked(const StringName &p_class);
	static bool is_parent_class(const StringName &p_class, const StringName &p_inherits);
	static bool _is_parent_class(const StringName &p_class, const StringName &p_inherits);
	static void get_class_list(LocalVector<StringName> &p_classes);
	static void get_inheriters_from_class(const StringName &p_class, LocalVector<StringName> &p_classes);
	static void get_direct_inheriters(const StringName &p_class, List<StringName> *p_classes);
	static bool is_extension_class(const StringName &p_class);
	// The class's name and every ancestor's, nearest first. False, with
	// r_lineage untouched, for an unregistered class.
	static bool get_class_lineage(const StringName &p_class, Vector<StringName> &r_lineage);

	static APIType get_api_type(const StringName &p_class);
	static void set_current_api(APIType p_api) { current_api = p_api; }
	static APIType get_current_api() { return current_api; }
	// This runtime computes no hash of the registered interface.
	static uint32_t get_api_hash(APIType) { return 0; }

	// ---- Flags and instantiation ----

	static bool is_class_enabled(const StringName &p_class);
	static void set_class_enabled(const StringName &p_class, bool p_enable);
	static bool is_class_exposed(const StringName &p_class);
	static bool is_class_reloadable(const StringName &p_class);
	static bool is_class_runtime(const StringName &p_class);
	static bool _can_instantiate(const ClassRecord *p_class, bool p_exposed_only = true);
	// A global script class name is answered by loading its script.
	static bool can_instantiate(const StringName &p_class);
	static bool is_abstract(const StringName &p_class);
	static bool is_virtual(const StringName &p_class);

	// New objects by class name; null (with a report naming the reason) when
	// the class cannot be made. A name the compatibility table maps is
	// served by its new class when its own record cannot be instantiated.
	static Object *_instantiate_internal(const StringName &p_class, bool p_notify_postinitialize, bool p_exposed_only, bool p_take_initial_reference);
	static Object *instantiate(const StringName &p_class);
	// The caller runs the post-initialisation itself.
	static Object *instantiate_no_postinitialize(const StringName &p_class);
	// A reference-counted result has its initial reference taken: the caller
	// holds one reference and releases it with unreference.
	static Object *instantiate_referenced(const StringName &p_class);
	static Object *instantiate_unexposed(const StringName &p_class);
	// Ties a new object of an extension class to its library instance: the
	// object answers with the extension class's name from then on.
	static void set_object_extension_instance(Object *p_object, const StringName &p_class, void *p_instance);
	// Through an extension class's creation callbacks; the lock is not held.
	static Object *_instantiate_from_vlextension(ObjectVLExtension *p_extension, bool p_notify_postinitialize, bool p_take_initial_reference);

	static void add_compatibility_class(const StringName &p_class, const StringName &p_fallback);
	static StringName get_compatibility_class(const StringName &p_class);
	static StringName get_compatibility_remapped_class(const StringName &p_class);

	// ---- Registration templates ----

	// Makes a T with its chain of constructors, then the object model's
	// steps after memnew; with p_notify_postinitialize clear the caller
	// gets an object that has received no NOTIFICATION_POSTINITIALIZE yet.
	template <typename T>
	static Object *creator(bool p_notify_postinitialize) {
		T *object = ::new (DefaultAllocator()) T;
		if (object == nullptr) {
			return nullptr;
		}
		object->_initialize();
		if (p_notify_postinitialize) {
			object->_postinitialize();
		}
		return object;
	}

	// Exposes T to scripts and makes it creatable by name. Runs T's
	// registration (and so its binding hooks) once; later calls rewrite the
	// same record fields.
	template <typename T>
	static void register_class(bool p_virtual = false) {
		Lock lock(WRITE);
		T::initialize_class();
		ClassRecord *t = classes.get_or_null(T::get_class_static());
		ERR_FAIL_NULL(t);
		t->creation_func = &creator<T>;
		t->is_virtual = p_virtual;
		t->exposed = true;
		t->class_tag = T::get_class_ptr_static();
		t->api = current_api;
		T::_register_custom_data();
	}

	// Exposed, but never created by name.
	template <typename T>
	static void register_abstract_class() {
		Lock lock(WRITE);
		T::initialize_class();
		ClassRecord *t = classes.get_or_null(T::get_class_static());
		ERR_FAIL_NULL(t);
		t->exposed = true;
		t->class_tag = T::get_class_ptr_static();
		t->api = current_api;
	}

	// Created by T's own creation hook (static Object *create(bool)), which
	// returns the implementation a module installed, or null.
	template <typename T>
	static void register_custom_instance_class() {
		Lock lock(WRITE);
		T::initialize_class();
		ClassRecord *t = classes.get_or_null(T::get_class_static());
		ERR_FAIL_NULL(t);
		t->creation_func = &_create_custom_instance<T>;
		t->exposed = true;
		t->class_tag = T::get_class_ptr_static();
		t->api = current_api;
		T::_register_custom_data();
	}

	template <typename T>
	static Object *_create_custom_instance(bool p_notify_postinitialize) {
		return T::create(p_notify_postinitialize);
	}

	// ---- Methods ----

	// Files a bind under its instance class: a normal bind refuses a name
	// the class already binds (the new bind is deleted, the first stays); a
	// compatibility bind joins the older forms of that name. The defaults
	// belong to the last parameters. Null when refused.
	static MethodBind *bind_methodfi(uint32_t p_flags, MethodBind *p_bind, bool p_compatibility, const char *p_name, const Variant **p_defaults, int p_default_count);
	static void _bind_method_custom(const StringName &p_class, MethodBind *p_method, bool p_compatibility);
	static void bind_method_custom(const StringName &p_class, MethodBind *p_method) { _bind_method_custom(p_class, p_method, false); }
	static void bind_custom_compatibility_method(const StringName &p_class, MethodBind *p_method) { _bind_method_custom(p_class, p_method, true); }
	// The caller holds the write lock.
	static MethodBind *_bind_vararg_method(MethodBind *p_bind, const StringName &p_name, const Vector<Variant> &p_default_args, bool p_compatibility);
	static void _add_compatibility_bind(ClassRecord *p_class, MethodBind *p_bind);
	static void set_method_flags(const StringName &p_class, const StringName &p_method, uint32_t p_flags);

	// The first bind of the name up the parent chain, or null.
	static MethodBind *get_method(const StringName &p_class, const StringName &p_name);
	// By name and signature hash: the normal bind, then the compatibility
	// binds of the name, class by class up the chain. r_method_exists and
	// r_is_deprecated are only ever set to true; the caller clears them. A
	// hash above 32 bits matches nothing.
	static MethodBind *get_method_with_compatibility(const StringName &p_class, const StringName &p_name, uint64_t p_hash, bool *r_method_exists = nullptr, bool *r_is_deprecated = nullptr);
	static Vector<uint32_t> get_compatibility_method_hashes(const StringName &p_class, const StringName &p_name);
	static bool has_method(const StringName &p_class, const StringName &p_method, bool p_no_inheritance = false);
	static int get_method_argument_count(const StringName &p_class, const StringName &p_method, bool *r_is_valid = nullptr, bool p_no_inheritance = false);
	static bool get_method_info(const StringName &p_class, const StringName &p_method, MethodInfo *r_info, bool p_no_inheritance = false);
	static void get_method_list(const StringName &p_class, List<MethodInfo> *p_methods, bool p_no_inheritance = false);
	static void get_method_list_with_hashes(const StringName &p_class, List<std::pair<MethodInfo, uint32_t>> *p_methods, bool p_no_inheritance = false);
	static MethodInfo method_info_from_bind(const MethodBind *p_bind);

	// Current overridable virtuals are not recorded; only the hashes of
	// their older forms are, for the extension lookup to consult.
	static void add_virtual_method(const StringName &p_class, const MethodInfo &p_method, bool p_virtual = true, const Vector<String> &p_arg_names = Vector<String>(), bool p_object_core = false);
	static void get_virtual_methods(const StringName &p_class, List<MethodInfo> *p_methods, bool p_no_inheritance = false);
	static void add_virtual_compatibility_method(const StringName &p_class, const MethodInfo &p_method, bool p_virtual = true, const Vector<String> &p_arg_names = Vector<String>(), bool p_object_core = false);
	static Vector<uint32_t> get_virtual_compatibility_hashes(const StringName &p_class, const StringName &p_name);

	// The value that stands for an omitted Array argument through which a
	// method may hand data back: one empty, read-only Array that every
	// default shares. The callee writes only into an array of the caller's.
	static const Array &default_array_argument();
	static bool is_default_array_argument(const Array &p_array);

	// Binds a member method of the class that declares it under p_name;
	// trailing arguments are the default values of the last parameters.
	template <typename M, typename... D>
	static MethodBind *bind_method(const char *p_name, M p_method, const D &...p_defaults) {
		return _bind_with_defaults(create_method_bind(p_method), false, p_name, p_defaults...);
	}

	// An older signature of a method, found only by name and hash.
	template <typename M, typename... D>
	static MethodBind *bind_compatibility_method(const char *p_name, M p_method, const D &...p_defaults) {
		return _bind_with_defaults(create_method_bind(p_method), true, p_name, p_defaults...);
	}

	// A plain function bound under p_class.
	template <typename F, typename... D>
	static MethodBind *bind_static_method(const StringName &p_class, const char *p_name, F p_function, const D &...p_defaults) {
		MethodBind *bind = create_static_method_bind(p_function);
		bind->set_instance_class(p_class);
		return _bind_with_defaults(bind, false, p_name, p_defaults...);
	}

	// A method of T taking any number of arguments; p_info describes its
	// leading ones. With p_return_nil_is_variant the result is described
	// as any value.
	template <typename T, typename R>
	static MethodBind *bind_vararg_method(uint32_t p_flags, const StringName &p_name, R (T::*p_method)(const Variant **, int, Callable::CallError &), const MethodInfo &p_info = MethodInfo(), const Vector<Variant> &p_default_args = Vector<Variant>(), bool p_return_nil_is_variant = true) {
		Lock lock(WRITE);
		MethodBind *bind = create_vararg_method_bind(p_method, p_info, p_return_nil_is_variant);
		bind = _bind_vararg_method(bind, p_name, p_default_args, false);
		if (bind != nullptr) {
			bind->set_hint_flags(p_flags);
		}
		return bind;
	}

	// ---- Properties ----

	static void add_property(const StringName &p_class, const PropertyInfo &p_pinfo, const StringName &p_setter, const StringName &p_getter, int32_t p_index = -1);
	static void add_property_array_count(const StringName &p_class, const String &p_label, const StringName &p_count_property, const StringName &p_count_setter, const StringName &p_count_getter, const String &p_array_element_prefix, uint32_t p_count_usage = PROPERTY_USAGE_DEFAULT);
	static void add_property_array(const StringName &p_class, const StringName &p_path, const String &p_array_element_prefix);
	static void add_property_group(const StringName &p_class, const String &p_name, const String &p_prefix = String(), int32_t p_indent_depth = 0);
	static void add_property_subgroup(const StringName &p_class, const String &p_name, const String &p_prefix = String(), int32_t p_indent_depth = 0);

	// Through the accessors of the object's class chain. True when a class
	// declares the name; r_valid tells whether the write took effect.
	static bool set_property(Object *p_object, const StringName &p_property, const Variant &p_value, bool *r_valid = nullptr);
	// Also answers the class's constants (as integers), bound methods (as
	// Callables), signals (as Signals) and "free".
	static bool get_property(Object *p_object, const StringName &p_property, Variant &r_value);

	static int32_t get_property_index(const StringName &p_class, const StringName &p_property, bool *r_is_valid = nullptr);
	static Variant::Type get_property_type(const StringName &p_class, const StringName &p_property, bool *r_is_valid = nullptr);
	static StringName get_property_setter(const StringName &p_class, const StringName &p_property);
	static StringName get_property_getter(const StringName &p_class, const StringName &p_property);
	static bool has_property(const StringName &p_class, const StringName &p_property, bool p_no_inheritance = false);
	// The class's own entries first, then each ancestor's; p_validator may
	// adjust each copy.
	static void get_property_list(const StringName &p_class, List<PropertyInfo> *p_list, bool p_no_inheritance = false, const Object *p_validator = nullptr);
	static bool get_property_info(const StringName &p_class, const StringName &p_property, PropertyInfo *r_info = nullptr, bool p_no_inheritance = false, const Object *p_validator = nullptr);

	// Defaults are read once per class from its singleton or a throw-away
	// instance; explicit ones are never replaced by what is read.
	static void set_property_default_value(const StringName &p_class, const StringName &p_name, const Variant &p_default);
	static Variant get_property_default_value(const StringName &p_class, const StringName &p_property, bool *r_valid = nullptr);
	static void clear_property_defaults();

	// ---- Constants, enumerations and signals by class name ----

	static void bind_integer_constant(const StringName &p_class, const StringName &p_enum, const StringName &p_name, int64_t p_constant, bool p_is_bitfield = false);
	static void get_integer_constant_list(const StringName &p_class, List<String> *p_constants, bool p_no_inheritance = false);
	static int64_t get_integer_constant(const StringName &p_class, const StringName &p_name, bool *p_success = nullptr);
	static bool has_integer_constant(const StringName &p_class, const StringName &p_name, bool p_no_inheritance = false);
	static StringName get_integer_constant_enum(const StringName &p_class, const StringName &p_name, bool p_no_inheritance = false);
	static void get_enum_list(const StringName &p_class, List<StringName> *p_enums, bool p_no_inheritance = false);
	static void get_enum_constants(const StringName &p_class, const StringName &p_enum, List<StringName> *p_constants, bool p_no_inheritance = false);
	static bool is_enum_bitfield(const StringName &p_class, const StringName &p_name, bool p_no_inheritance = false);
	static bool has_enum(const StringName &p_class, const StringName &p_name, bool p_no_inheritance = false);
	static void add_signal(const StringName &p_class, const MethodInfo &p_signal);
	static bool has_signal(const StringName &p_class, const StringName &p_signal, bool p_no_inheritance = false);
	static bool get_signal(const StringName &p_class, const StringName &p_signal, MethodInfo *r_signal);
	static void get_signal_list(const StringName &p_class, List<MethodInfo> *p_signals, bool p_no_inheritance = false);

	// ---- Resource extensions and native structures ----

	static void add_resource_base_extension(const StringName &p_extension, const StringName &p_class);
	// The same for names given as text, as the resource classes declare them.
	static void add_resource_base_extension(const String &p_extension, const String &p_class);
	static bool has_resource_extension(const StringName &p_extension);
	static void list_resource_extensions(List<String> *p_extensions);
	// The extensions of the class's ancestors and of its descendants.
	static void list_resource_extensions_for_class(const StringName &p_class, List<String> *p_extensions);

	static void register_native_struct(const StringName &p_name, const String &p_code, uint64_t p_current_size);
	static uint64_t get_native_struct_size(const StringName &p_name);
	static String get_native_struct_code(const StringName &p_name);
	static void list_native_structs(List<StringName> *p_names);

	static void link_properties(const StringName &, const StringName &, const String &) {}

	// ---- Life ----

	// Type records are released at shut-down through this pool: it keeps
	// the address of every class's record pointer.
	static void _autorelease_pool_add(VLType **p_slot);

	// At shut-down: deletes every bind, drops every class record and table,
	// then releases the type records through the autorelease pool.
	static void cleanup();

private:
	template <typename... D>
	static MethodBind *_bind_with_defaults(MethodBind *p_bind, bool p_compatibility, const char *p_name, const D &...p_defaults) {
		const Variant values[sizeof...(D) + 1] = { Variant(p_defaults)..., Variant() };
		const Variant *pointers[sizeof...(D) + 1];
		for (size_t i = 0; i < sizeof...(D); i++) {
			pointers[i] = &values[i];
		}
		return bind_methodfi(METHOD_FLAGS_DEFAULT, p_bind, p_compatibility, p_name, pointers, int(sizeof...(D)));
	}
};
