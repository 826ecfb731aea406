#pragma once

#include "core/object/object.h"
#include "core/string/string_name.h"
#include "core/string/ustring.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"
#include "core/templates/local_vector.h"

#include <cstdint>

// The registry of every class that scripts, the resource system and native
// extension libraries can name: one record per class, found by the class
// name, under one readers-writer lock that a thread may take again while it
// holds it.
class ClassDB {
public:
	enum APIType : uint32_t {
		API_CORE = 0,
		API_EDITOR = 1,
		API_EXTENSION = 2,
		API_EDITOR_EXTENSION = 3,
		API_NONE = 4,
	};

	struct ClassRecord {
		APIType api = API_NONE;
		ClassRecord *parent = nullptr;
		void *class_tag = nullptr;
		VLType *vltype = nullptr;
		ObjectVLExtension *vlextension = nullptr;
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
		LockState state = NONE;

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
	static inline APIType current_api = API_CORE;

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

	static APIType get_api_type(const StringName &p_class);
	static void set_current_api(APIType p_api) { current_api = p_api; }
	static APIType get_current_api() { return current_api; }
	// This runtime computes no hash of the registered interface.
	static uint32_t get_api_hash(APIType) { return 0; }

	// Whether an object of the class can be created by name: the class is
	// registered, enabled and not virtual, and has a creation function.
	static bool can_instantiate(const StringName &p_class);
	// A new object of the class, post-initialised; null (reported) when the
	// class cannot be created by name.
	static Object *instantiate(const StringName &p_class);

	static void add_resource_base_extension(const StringName &p_extension, const StringName &p_class);
	// The same for names given as text, as the resource classes declare them.
	static void add_resource_base_extension(const String &p_extension, const String &p_class);

	static void register_native_struct(const StringName &p_name, const String &p_code, uint64_t p_current_size);
	static uint64_t get_native_struct_size(const StringName &p_name);
	static String get_native_struct_code(const StringName &p_name);

	static void link_properties(const StringName &, const StringName &, const String &) {}

	// Type records are released at shut-down through this pool: it keeps
	// the address of every class's record pointer.
	static void _autorelease_pool_add(VLType **p_slot);

	// At shut-down: drops every class record and table, then releases the
	// type records through the autorelease pool.
	static void cleanup();
};
