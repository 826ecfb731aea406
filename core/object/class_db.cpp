#include "core/object/class_db.h"

#include "core/os/rw_lock.h"
#include "core/templates/sort_array.h"

#include <cstring>

// The lock and what the calling thread holds of it.
static ReadWriteLock class_db_lock;
static thread_local ClassDB::LockState class_db_lock_state = ClassDB::NONE;

ClassDB::Lock::Lock(LockState p_state) {
	if (p_state == READ) {
		if (class_db_lock_state != NONE) {
			return; // Already held by this thread, for reading or writing.
		}
		state = READ;
		class_db_lock_state = READ;
		class_db_lock.read_lock();
	} else if (p_state == WRITE) {
		if (class_db_lock_state == WRITE) {
			return;
		}
		if (class_db_lock_state == READ) {
			CRASH_NOW_MSG("Lock can't be upgraded from read to write.");
		}
		state = WRITE;
		class_db_lock_state = WRITE;
		class_db_lock.write_lock();
	}
}

ClassDB::Lock::~Lock() {
	if (state == READ) {
		class_db_lock.read_unlock();
		class_db_lock_state = NONE;
	} else if (state == WRITE) {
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

ClassDB::APIType ClassDB::get_api_type(const StringName &p_class) {
	Lock lock(READ);
	ClassRecord *ti = classes.get_or_null(p_class);
	ERR_FAIL_NULL_V_MSG(ti, API_NONE, "Cannot get class '" + String(p_class) + "'.");
	return ti->api;
}

bool ClassDB::can_instantiate(const StringName &p_class) {
	Lock lock(READ);
	const ClassRecord *ti = classes.get_or_null(p_class);
	ERR_FAIL_NULL_V_MSG(ti, false, "Cannot get class '" + String(p_class) + "'.");
	return !ti->disabled && !ti->is_virtual && ti->exposed && ti->creation_func != nullptr;
}

Object *ClassDB::instantiate(const StringName &p_class) {
	Object *(*creation)(bool) = nullptr;
	{
		Lock lock(READ);
		const ClassRecord *ti = classes.get_or_null(p_class);
		ERR_FAIL_NULL_V_MSG(ti, nullptr, "Cannot get class '" + String(p_class) + "'.");
		ERR_FAIL_COND_V_MSG(ti->disabled || ti->is_virtual || !ti->exposed, nullptr, "Class '" + String(p_class) + "' or its base class cannot be instantiated.");
		ERR_FAIL_NULL_V_MSG(ti->creation_func, nullptr, "Class '" + String(p_class) + "' or its base class cannot be instantiated.");
		creation = ti->creation_func;
	}
	return creation(true);
}

void ClassDB::add_resource_base_extension(const StringName &p_extension, const StringName &p_class) {
	if (resource_extensions.has(p_extension)) {
		return;
	}
	resource_extensions[p_extension] = p_class;
}

void ClassDB::add_resource_base_extension(const String &p_extension, const String &p_class) {
	add_resource_base_extension(StringName(p_extension), StringName(p_class));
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
