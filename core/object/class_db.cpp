#include "core/object/class_db.h"

#include "core/io/resource_loader.h"
#include "core/object/ref_counted.h"
#include "core/object/script_language.h"
#include "core/os/rw_lock.h"
#include "core/templates/sort_array.h"

// The lock and what the calling thread holds of it.
static ReadWriteLock class_db_lock;
static thread_local ClassDB::LockState class_db_lock_state = ClassDB::NONE;

ClassDB::Lock::Lock(LockState p_state) {
	if (p_state == READ) {
		if (class_db_lock_state != NONE) {
			return; // Already held by this thread, for reading or writing.
		}
		_state = READ;
		class_db_lock_state = READ;
		class_db_lock.read_lock();
	} else if (p_state == WRITE) {
		if (class_db_lock_state == WRITE) {
			return;
		}
		if (class_db_lock_state == READ) {
			CRASH_NOW_MSG("Lock can't be upgraded from read to write.");
		}
		_state = WRITE;
		class_db_lock_state = WRITE;
		class_db_lock.write_lock();
	}
}

ClassDB::Lock::~Lock() {
	if (_state == READ) {
		class_db_lock.read_unlock();
		class_db_lock_state = NONE;
	} else if (_state == WRITE) {
		class_db_lock.write_unlock();
		class_db_lock_state = NONE;
	}
}

void ClassDB::_add_class(VLType *p_type, VLType *p_parent) {
	Lock lock(WRITE);
	const StringName &name = p_type->get_name();
	ERR_FAIL_COND_MSG(classes.has(name), "Class '" + String(name) + "' already exists.");

	ClassRecord &ti = classes[name];
	ti.vltype = p_type;
	ti.api = current_api;
	if (p_parent != nullptr) {
		ClassRecord *parent = classes.get_or_null(ti.vltype->get_super_type_name());
		ERR_FAIL_COND(!classes.has(ti.vltype->get_super_type_name()));
		ti.parent = parent;
	}
}

bool ClassDB::class_exists(const StringName &p_class) {
	Lock lock(READ);
	return classes.has(p_class);
}

VLType *ClassDB::get_vltype(const StringName &p_class) {
	Lock lock(READ);
	ClassRecord *type = classes.get_or_null(p_class);
	ERR_FAIL_NULL_V(type, nullptr);
	return type->vltype;
}

StringName ClassDB::_get_parent_class(const StringName &p_class) {
	ClassRecord *ti = classes.get_or_null(p_class);
	ERR_FAIL_NULL_V_MSG(ti, StringName(), "Cannot get class '" + String(p_class) + "'.");
	return ti->vltype->get_super_type_name();
}

StringName ClassDB::get_parent_class(const StringName &p_class) {
	Lock lock(READ);
	return _get_parent_class(p_class);
}

StringName ClassDB::get_parent_class_unchecked(const StringName &p_class) {
	Lock lock(READ);
	ClassRecord *ti = classes.get_or_null(p_class);
	if (ti == nullptr) {
		return StringName();
	}
	return ti->vltype->get_super_type_name();
}

bool ClassDB::_is_parent_class(const StringName &p_class, const StringName &p_inherits) {
	ClassRecord *ti = classes.get_or_null(p_class);
	if (ti == nullptr) {
		return false;
	}
	const Vector<StringName> &hierarchy = ti->vltype->get_name_hierarchy();
	for (int64_t i = 0; i < hierarchy.size(); i++) {
		if (hierarchy[i] == p_inherits) {
			return true;
		}
	}
	return false;
}

bool ClassDB::is_parent_class(const StringName &p_class, const StringName &p_inherits) {
	Lock lock(READ);
	return _is_parent_class(p_class, p_inherits);
}

namespace {

// Code point by code point, unsigned; a prefix sorts first.
struct ClassNameLess {
	bool operator()(const StringName &p_a, const StringName &p_b) const {
		const String a = p_a;
		const String b = p_b;
		const char32_t *pa = a.get_data();
		const char32_t *pb = b.get_data();
		while (*pa != 0 && *pa == *pb) {
			pa++;
			pb++;
		}
		return uint32_t(*pa) < uint32_t(*pb);
	}
};

} // namespace

void ClassDB::get_class_list(LocalVector<StringName> &p_classes) {
	Lock lock(READ);
	if (classes.is_empty()) {
		return;
	}
	const uint32_t first = p_classes.size();
	p_classes.reserve(first + classes.size());
	for (const auto &E : classes) {
		p_classes.push_back(E.key);
	}
	SortArray<StringName, ClassNameLess> sorter;
	sorter.sort(p_classes.ptr() + first, p_classes.size() - first);
}

void ClassDB::get_inheriters_from_class(const StringName &p_class, LocalVector<StringName> &p_classes) {
	Lock lock(READ);
	for (const auto &E : classes) {
		if (E.key == p_class) {
			continue;
		}
		const Vector<StringName> &hierarchy = E.value.vltype->get_name_hierarchy();
		for (int64_t i = 0; i < hierarchy.size(); i++) {
			if (hierarchy[i] == p_class) {
				p_classes.push_back(E.key);
				break;
			}
		}
	}
}

void ClassDB::get_direct_inheriters(const StringName &p_class, List<StringName> *p_classes) {
	Lock lock(READ);
	for (const auto &E : classes) {
		if (E.value.vltype->get_super_type_name() == p_class) {
			p_classes->push_back(E.key);
		}
	}
}

bool ClassDB::is_extension_class(const StringName &p_class) {
	Lock lock(READ);
	ClassRecord *ti = classes.get_or_null(p_class);
	return ti != nullptr && ti->vlextension != nullptr;
}

bool ClassDB::get_class_lineage(const StringName &p_class, Vector<StringName> &r_lineage) {
	Lock lock(READ);
	const ClassRecord *ti = classes.get_or_null(p_class);
	if (ti == nullptr) {
		return false;
	}
	r_lineage = ti->vltype->get_name_hierarchy();
	return true;
}

ClassDB::APIType ClassDB::get_api_type(const StringName &p_class) {
	Lock lock(READ);
	ClassRecord *ti = classes.get_or_null(p_class);
	ERR_FAIL_NULL_V_MSG(ti, API_NONE, "Cannot get class '" + String(p_class) + "'.");
	return ti->api;
}

// Flags and instantiation

bool ClassDB::is_class_enabled(const StringName &p_class) {
	Lock lock(READ);
	ClassRecord *ti = classes.get_or_null(p_class);
	if (ti == nullptr || ti->creation_func == nullptr) {
		const StringName *serving = compatibility_classes.get_or_null(p_class);
		if (serving != nullptr) {
			ti = classes.get_or_null(*serving);
		}
	}
	ERR_FAIL_NULL_V_MSG(ti, false, "Cannot get class '" + String(p_class) + "'.");
	return !ti->disabled;
}

void ClassDB::set_class_enabled(const StringName &p_class, bool p_enable) {
	Lock lock(WRITE);
	ERR_FAIL_COND_MSG(!classes.has(p_class), "Request for nonexistent class '" + String(p_class) + "'.");
	classes[p_class].disabled = !p_enable;
}

bool ClassDB::is_class_exposed(const StringName &p_class) {
	Lock lock(READ);
	ClassRecord *ti = classes.get_or_null(p_class);
	ERR_FAIL_NULL_V_MSG(ti, false, "Cannot get class '" + String(p_class) + "'.");
	return ti->exposed;
}

bool ClassDB::is_class_reloadable(const StringName &p_class) {
	Lock lock(READ);
	ClassRecord *ti = classes.get_or_null(p_class);
	ERR_FAIL_NULL_V_MSG(ti, false, "Cannot get class '" + String(p_class) + "'.");
	return ti->reloadable;
}

bool ClassDB::is_class_runtime(const StringName &p_class) {
	Lock lock(READ);
	ClassRecord *ti = classes.get_or_null(p_class);
	ERR_FAIL_NULL_V_MSG(ti, false, "Cannot get class '" + String(p_class) + "'.");
	return ti->is_runtime;
}

bool ClassDB::_can_instantiate(const ClassRecord *p_class, bool p_exposed_only) {
	if (p_class == nullptr) {
		return false;
	}
	const ObjectVLExtension *extension = p_class->vlextension;
	const bool exempt = extension != nullptr && extension->instantiable_while_unexposed;
	if (!exempt && p_exposed_only && !p_class->exposed) {
		return false;
	}
	if (p_class->disabled || p_class->creation_func == nullptr) {
		return false;
	}
	if (extension == nullptr) {
		return true;
	}
	return extension->create_instance3 != nullptr || extension->create_instance2 != nullptr || extension->create_instance != nullptr;
}

namespace {

enum class GlobalScriptState {
	NOT_A_SCRIPT,
	USABLE,
	ABSTRACT,
};

// Loads the script of a global script class; called with no lock held,
// since loading registers classes and takes the class database's lock.
GlobalScriptState load_global_script(const String &p_path) {
	Ref<Resource> resource = ResourceLoader::load(p_path, String(), ResourceLoader::CACHE_MODE_REUSE);
	if (resource.is_null() || !resource->has_ancestry(Object::AncestralClass::SCRIPT)) {
		return GlobalScriptState::NOT_A_SCRIPT;
	}
	const Script *script = static_cast<const Script *>(resource.ptr());
	if (!script->is_valid()) {
		return GlobalScriptState::NOT_A_SCRIPT;
	}
	return script->is_abstract() ? GlobalScriptState::ABSTRACT : GlobalScriptState::USABLE;
}

enum class ClassKind {
	REGISTERED,
	GLOBAL_SCRIPT,
	UNKNOWN,
};

// What a class query answers for a name: the record's answer (p_answer) for
// a registered class, or the path of the global script class of that name.
// The read lock is held only while the record is read.
template <typename F>
ClassKind find_class_or_script(const StringName &p_class, F p_answer, bool &r_answer, String &r_script_path) {
	ClassDB::Lock lock(ClassDB::READ);
	const ClassDB::ClassRecord *ti = ClassDB::classes.get_or_null(p_class);
	if (ti != nullptr) {
		r_answer = p_answer(ti);
		return ClassKind::REGISTERED;
	}
	if (!ScriptServer::is_global_class(p_class)) {
		return ClassKind::UNKNOWN;
	}
	r_script_path = ScriptServer::get_global_class_path(p_class);
	return ClassKind::GLOBAL_SCRIPT;
}

} // namespace

bool ClassDB::can_instantiate(const StringName &p_class) {
	bool answer = false;
	String script_path;
	const ClassKind kind = find_class_or_script(p_class, [](const ClassRecord *p_ti) { return _can_instantiate(p_ti); }, answer, script_path);
	if (kind == ClassKind::UNKNOWN) {
		ERR_FAIL_V_MSG(false, "Cannot get class '" + String(p_class) + "'.");
	}
	return kind == ClassKind::REGISTERED ? answer : load_global_script(script_path) == GlobalScriptState::USABLE;
}

bool ClassDB::is_abstract(const StringName &p_class) {
	bool answer = false;
	String script_path;
	const ClassKind kind = find_class_or_script(
			p_class, [](const ClassRecord *p_ti) {
				const ObjectVLExtension *extension = p_ti->vlextension;
				if (p_ti->creation_func != nullptr) {
					return false;
				}
				return extension == nullptr || (extension->create_instance3 == nullptr && extension->create_instance2 == nullptr && extension->create_instance == nullptr);
			},
			answer, script_path);
	if (kind == ClassKind::UNKNOWN) {
		ERR_FAIL_V_MSG(false, "Cannot get class '" + String(p_class) + "'.");
	}
	return kind == ClassKind::REGISTERED ? answer : load_global_script(script_path) == GlobalScriptState::ABSTRACT;
}

bool ClassDB::is_virtual(const StringName &p_class) {
	bool answer = false;
	String script_path;
	const ClassKind kind = find_class_or_script(p_class, [](const ClassRecord *p_ti) { return _can_instantiate(p_ti) && p_ti->is_virtual; }, answer, script_path);
	if (kind == ClassKind::UNKNOWN) {
		ERR_FAIL_V_MSG(false, "Cannot get class '" + String(p_class) + "'.");
	}
	// A global script class counts as virtual exactly when it is abstract.
	return kind == ClassKind::REGISTERED ? answer : load_global_script(script_path) == GlobalScriptState::ABSTRACT;
}

Object *ClassDB::_instantiate_internal(const StringName &p_class, bool p_notify_postinitialize, bool p_exposed_only, bool p_take_initial_reference) {
	ClassRecord *ti;
	{
		Lock lock(READ);
		ti = classes.get_or_null(p_class);
		if (!_can_instantiate(ti, p_exposed_only)) {
			const StringName *serving = compatibility_classes.get_or_null(p_class);
			if (serving != nullptr) {
				ti = classes.get_or_null(*serving);
			}
		}
		const String name = p_class;
		ERR_FAIL_NULL_V_MSG(ti, nullptr, "Cannot get class '" + name + "'.");
		ERR_FAIL_COND_V_MSG(ti->disabled, nullptr, "Class '" + name + "' is disabled.");
		if (p_exposed_only && (ti->vlextension == nullptr || !ti->vlextension->instantiable_while_unexposed)) {
			ERR_FAIL_COND_V_MSG(!ti->exposed, nullptr, "Class '" + name + "' isn't exposed.");
		}
		ERR_FAIL_NULL_V_MSG(ti->creation_func, nullptr, "Class '" + name + "' or its base class cannot be instantiated.");
	}
	// The record stays in place until its class is removed; the creation
	// below may register classes and so needs the lock free.
	ObjectVLExtension *extension = ti->vlextension;
	if (extension != nullptr && (extension->create_instance3 != nullptr || extension->create_instance2 != nullptr)) {
		return _instantiate_from_vlextension(extension, p_notify_postinitialize, p_take_initial_reference);
	}
	if (extension != nullptr && extension->create_instance != nullptr) {
		return extension->create_instance(extension->class_userdata);
	}
	Object *object = ti->creation_func(p_notify_postinitialize);
	if (object != nullptr && p_take_initial_reference && object->is_ref_counted()) {
		static_cast<RefCounted *>(object)->init_ref();
	}
	return object;
}

void ClassDB::set_object_extension_instance(Object *p_object, const StringName &p_class, void *p_instance) {
	ERR_FAIL_NULL(p_object);
	ClassRecord *ti;
	{
		Lock lock(READ);
		ti = classes.get_or_null(p_class);
		if (!_can_instantiate(ti)) {
			const StringName *serving = compatibility_classes.get_or_null(p_class);
			if (serving != nullptr) {
				ti = classes.get_or_null(*serving);
			}
		}
		const String name = p_class;
		ERR_FAIL_NULL_MSG(ti, "Cannot get class '" + name + "'.");
		ERR_FAIL_COND_MSG(ti->disabled, "Class '" + name + "' is disabled.");
		ERR_FAIL_NULL_MSG(ti->vlextension, "Class '" + name + "' has no native extension.");
	}
	p_object->_extension = ti->vlextension;
	p_object->_extension_instance = p_instance;
	p_object->_cache_vltype();
}

Object *ClassDB::_instantiate_from_vlextension(ObjectVLExtension *p_extension, bool p_notify_postinitialize, bool p_take_initial_reference) {
	void *userdata = p_extension->class_userdata;
	if (p_take_initial_reference) {
		if (p_extension->create_instance3 != nullptr) {
			return p_extension->create_instance3(userdata, p_notify_postinitialize);
		}
		Object *object = p_extension->create_instance2(userdata, p_notify_postinitialize);
		if (object != nullptr && object->is_ref_counted()) {
			static_cast<RefCounted *>(object)->init_ref();
		}
		return object;
	}
	if (p_extension->create_instance2 != nullptr) {
		return p_extension->create_instance2(userdata, p_notify_postinitialize);
	}
	if (p_extension->create_instance3 == nullptr) {
		ERR_FAIL_V_MSG(nullptr, "Internal error; ObjectVLExtension of " + String(p_extension->class_name) + " has neither create_instance2 nor create_instance3.");
	}
	Object *object = p_extension->create_instance3(userdata, p_notify_postinitialize);
	if (object != nullptr && object->is_ref_counted()) {
		// The caller claims the initial reference itself.
		static_cast<RefCounted *>(object)->rearm_init_ref();
	}
	return object;
}

Object *ClassDB::instantiate(const StringName &p_class) {
	return _instantiate_internal(p_class, true, true, false);
}

Object *ClassDB::instantiate_no_postinitialize(const StringName &p_class) {
	return _instantiate_internal(p_class, false, true, false);
}

Object *ClassDB::instantiate_referenced(const StringName &p_class) {
	return _instantiate_internal(p_class, false, true, true);
}

Object *ClassDB::instantiate_unexposed(const StringName &p_class) {
	return _instantiate_internal(p_class, true, false, false);
}

void ClassDB::add_compatibility_class(const StringName &p_class, const StringName &p_fallback) {
	Lock lock(WRITE);
	compatibility_classes[p_class] = p_fallback;
}

StringName ClassDB::get_compatibility_class(const StringName &p_class) {
	const StringName *serving = compatibility_classes.get_or_null(p_class);
	return serving != nullptr ? *serving : StringName();
}

StringName ClassDB::get_compatibility_remapped_class(const StringName &p_class) {
	if (!classes.has(p_class)) {
		const StringName *serving = compatibility_classes.get_or_null(p_class);
		if (serving != nullptr) {
			return *serving;
		}
	}
	return p_class;
}

// Resource extensions and native structures

void ClassDB::add_resource_base_extension(const StringName &p_extension, const StringName &p_class) {
	if (resource_extensions.has(p_extension)) {
		return;
	}
	resource_extensions[p_extension] = p_class;
}

void ClassDB::add_resource_base_extension(const String &p_extension, const String &p_class) {
	add_resource_base_extension(StringName(p_extension), StringName(p_class));
}

bool ClassDB::has_resource_extension(const StringName &p_extension) {
	return resource_extensions.has(p_extension);
}

void ClassDB::list_resource_extensions(List<String> *p_extensions) {
	for (const auto &E : resource_extensions) {
		p_extensions->push_back(E.key);
	}
}

void ClassDB::list_resource_extensions_for_class(const StringName &p_class, List<String> *p_extensions) {
	for (const auto &E : resource_extensions) {
		if (is_parent_class(p_class, E.value) || is_parent_class(E.value, p_class)) {
			p_extensions->push_back(E.key);
		}
	}
}

void ClassDB::register_native_struct(const StringName &p_name, const String &p_code, uint64_t p_current_size) {
	NativeStructInfo &info = native_structs[p_name];
	info.ccode = p_code;
	info.struct_size = p_current_size;
}

uint64_t ClassDB::get_native_struct_size(const StringName &p_name) {
	ERR_FAIL_COND_V(!native_structs.has(p_name), 0);
	return native_structs[p_name].struct_size;
}

String ClassDB::get_native_struct_code(const StringName &p_name) {
	ERR_FAIL_COND_V(!native_structs.has(p_name), String());
	return native_structs[p_name].ccode;
}

void ClassDB::list_native_structs(List<StringName> *p_names) {
	for (const auto &E : native_structs) {
		p_names->push_back(E.key);
	}
}

// The shared default Array argument: made on first use (start-up binds the
// first defaults) and destroyed at exit. Read-only, so that no callee can
// fill the record every default shares.

const Array &ClassDB::default_array_argument() {
	static const Array value = [] {
		Array array;
		array.make_read_only();
		return array;
	}();
	return value;
}

bool ClassDB::is_default_array_argument(const Array &p_array) {
	return p_array.is_same_instance(default_array_argument());
}

// The autorelease pool: a growable array of addresses, appended to under its
// own lock because two classes may build their records at once.

static ExclusiveMutex autorelease_pool_lock;
static VLType ***autorelease_pool = nullptr;
static uint32_t autorelease_pool_count = 0;
static uint32_t autorelease_pool_capacity = 0;

void ClassDB::_autorelease_pool_add(VLType **p_slot) {
	MutexGuard<ExclusiveMutex> guard(autorelease_pool_lock);
	if (autorelease_pool_count == autorelease_pool_capacity) {
		const uint32_t capacity = autorelease_pool_capacity ? autorelease_pool_capacity * 2 : 64;
		void *grown = Memory::realloc_static(autorelease_pool, sizeof(VLType **) * capacity);
		// Losing a record here would only leak it; the class works on.
		ERR_FAIL_NULL(grown);
		autorelease_pool = static_cast<VLType ***>(grown);
		autorelease_pool_capacity = capacity;
	}
	autorelease_pool[autorelease_pool_count++] = p_slot;
}

void ClassDB::cleanup() {
	for (auto &E : classes) {
		ClassRecord &record = E.value;
		for (auto &M : record.method_map) {
			memdelete(M.value);
		}
		for (auto &C : record.compat_method_map) {
			for (MethodBind *bind : C.value) {
				memdelete(bind);
			}
		}
	}
	classes.clear();
	resource_extensions.clear();
	compatibility_classes.clear();
	native_structs.clear();

	// Every type record goes; the classes' ready flags stay set.
	MutexGuard<ExclusiveMutex> guard(autorelease_pool_lock);
	for (uint32_t i = 0; i < autorelease_pool_count; i++) {
		VLType **slot = autorelease_pool[i];
		if (*slot == nullptr) {
			WARN_PRINT("VLType in autorelease pool was cleaned up before being auto-released. Ignoring.");
			continue;
		}
		memdelete(*slot);
		*slot = nullptr;
	}
	autorelease_pool_count = 0;
}
