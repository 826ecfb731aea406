#include "core/object/vltype.h"

#include "core/object/class_db.h"
#include "core/object/method_info.h"
#include "core/os/thread.h"

#include <mutex>

VLType::VLType(const VLType *p_super_type, const StringName &p_name) :
		super_type(p_super_type),
		name(p_name) {
	name_hierarchy.push_back(name);
	if (super_type != nullptr) {
		for (int64_t i = 0; i < super_type->name_hierarchy.size(); i++) {
			name_hierarchy.push_back(super_type->name_hierarchy[i]);
		}
	}
}

VLType::~VLType() {
	for (auto &E : self_enum_map) {
		memdelete(E.value);
	}
	for (auto &E : self_signal_map) {
		memdelete(E.value);
	}
}

const StringName &VLType::get_super_type_name() const {
	if (super_type != nullptr) {
		return super_type->name;
	}
	static const StringName *empty = nullptr;
	static std::once_flag once;
	std::call_once(once, []() {
		static const StringName shared_empty;
		empty = &shared_empty;
	});
	return *empty;
}

void VLType::initialize() {
	ERR_FAIL_COND(init_state != InitState::UNINITIALIZED);
	if (super_type != nullptr) {
		// The parent's maps are copied here once; from now on it may not
		// change any more.
		const_cast<VLType *>(super_type)->init_state = InitState::IMMUTABLE;
		constant_map = super_type->constant_map;
		enum_map = super_type->enum_map;
		signal_map = super_type->signal_map;
	}
	init_state = InitState::MUTABLE;
}

void VLType::bind_integer_constant(const StringName &p_enum_name, const StringName &p_name, int64_t p_constant, bool p_is_bitfield) {
	ERR_FAIL_COND(!Thread::is_main_thread());
	ERR_FAIL_COND(init_state != InitState::MUTABLE);
	ERR_FAIL_COND_MSG(self_constant_map.has(p_name), "Class '" + String(name) + "' already has constant '" + String(p_name) + "'.");

	constant_map[p_name] = p_constant;
	self_constant_map[p_name] = p_constant;

	if (p_enum_name.is_empty()) {
		return;
	}
	String enum_name = p_enum_name;
	if (enum_name.contains(".")) {
		enum_name = enum_name.get_slice(".", 1);
	}
	const StringName enum_key = enum_name;

	EnumInfo **existing = self_enum_map.get_or_null(enum_key);
	if (existing != nullptr) {
		(*existing)->constants[p_name] = p_constant;
		(*existing)->is_bitfield = p_is_bitfield;
		return;
	}
	EnumInfo *info = memnew(EnumInfo);
	info->name = enum_key;
	info->is_bitfield = p_is_bitfield;
	info->constants[p_name] = p_constant;
	self_enum_map[enum_key] = info;
	enum_map[enum_key] = info;
}

void VLType::add_signal(MethodInfo &&p_signal) {
	ERR_FAIL_COND(!Thread::is_main_thread());
	ERR_FAIL_COND(init_state != InitState::MUTABLE);
	const StringName signal_name = p_signal.name;
	ERR_FAIL_COND_MSG(signal_map.has(signal_name), "Class '" + String(name) + "' already has signal '" + String(signal_name) + "'.");
	MethodInfo *record = memnew(MethodInfo(std::move(p_signal)));
	signal_map[signal_name] = record;
	self_signal_map[signal_name] = record;
}

const VLType::EnumInfo *VLType::find_constant_enum(const StringName &p_constant_name, bool p_no_inheritance) const {
	const AHashMap<StringName, EnumInfo *> &map = p_no_inheritance ? self_enum_map : enum_map;
	for (const auto &E : map) {
		if (E.value->constants.has(p_constant_name)) {
			return E.value;
		}
	}
	return nullptr;
}

VLType *VLTypeStaticState::create(VLType *(*p_parent_getter)(), const char *p_name) {
	MutexGuard<ExclusiveMutex> guard(lock);
	if (created.load(std::memory_order_relaxed)) {
		return vltype;
	}
	// The parent's record first: locks go from the derived class up.
	VLType *parent = p_parent_getter ? p_parent_getter() : nullptr;
	vltype = memnew(VLType(parent, StringName(p_name)));
	ClassDB::_autorelease_pool_add(&vltype);
	created.store(true, std::memory_order_release);
	return vltype;
}
