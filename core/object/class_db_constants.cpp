// The class database's view of the constants, enumerations and signals that
// live in each class's type record: registration by class name and every
// query by class name. A no-inheritance flag selects the record's own map;
// the maps with ancestors already hold the inherited entries, so nothing here
// walks the parent chain.

#include "core/object/class_db.h"

// The type record of a registered class; the caller holds the lock.
static VLType *type_of(const StringName &p_class) {
	const ClassDB::ClassRecord *record = ClassDB::classes.get_or_null(p_class);
	return record != nullptr ? record->vltype : nullptr;
}

void ClassDB::bind_integer_constant(const StringName &p_class, const StringName &p_enum, const StringName &p_name, int64_t p_constant, bool p_is_bitfield) {
	Lock lock(WRITE);
	VLType *type = type_of(p_class);
	ERR_FAIL_NULL_MSG(type, "Cannot get class \"" + String(p_class) + "\".");
	type->bind_integer_constant(p_enum, p_name, p_constant, p_is_bitfield);
}

void ClassDB::get_integer_constant_list(const StringName &p_class, List<String> *p_constants, bool p_no_inheritance) {
	Lock lock(READ);
	const VLType *type = type_of(p_class);
	ERR_FAIL_NULL_MSG(type, "Cannot get class \"" + String(p_class) + "\".");
	for (const auto &E : type->get_constant_map(p_no_inheritance)) {
		p_constants->push_back(E.key);
	}
}

int64_t ClassDB::get_integer_constant(const StringName &p_class, const StringName &p_name, bool *p_success) {
	Lock lock(READ);
	const VLType *type = type_of(p_class);
	const int64_t *value = type != nullptr ? type->get_constant_map(false).get_or_null(p_name) : nullptr;
	if (p_success != nullptr) {
		*p_success = value != nullptr;
	}
	return value != nullptr ? *value : 0;
}

bool ClassDB::has_integer_constant(const StringName &p_class, const StringName &p_name, bool p_no_inheritance) {
	Lock lock(READ);
	const VLType *type = type_of(p_class);
	ERR_FAIL_NULL_V(type, false);
	return type->get_constant_map(p_no_inheritance).has(p_name);
}

StringName ClassDB::get_integer_constant_enum(const StringName &p_class, const StringName &p_name, bool p_no_inheritance) {
	Lock lock(READ);
	const VLType *type = type_of(p_class);
	ERR_FAIL_NULL_V(type, StringName());
	const VLType::EnumInfo *enum_info = type->find_constant_enum(p_name, p_no_inheritance);
	return enum_info != nullptr ? enum_info->name : StringName();
}

void ClassDB::get_enum_list(const StringName &p_class, List<StringName> *p_enums, bool p_no_inheritance) {
	Lock lock(READ);
	const VLType *type = type_of(p_class);
	if (type == nullptr) {
		return;
	}
	for (const auto &E : type->get_enum_map(p_no_inheritance)) {
		p_enums->push_back(E.key);
	}
}

void ClassDB::get_enum_constants(const StringName &p_class, const StringName &p_enum, List<StringName> *p_constants, bool p_no_inheritance) {
	Lock lock(READ);
	const VLType *type = type_of(p_class);
	ERR_FAIL_NULL_MSG(type, "Cannot get class \"" + String(p_class) + "\".");
	VLType::EnumInfo *const *found = type->get_enum_map(p_no_inheritance).get_or_null(p_enum);
	const VLType::EnumInfo *enum_info = found != nullptr ? *found : nullptr;
	ERR_FAIL_NULL(enum_info);
	for (const auto &E : enum_info->constants) {
		p_constants->push_back(E.key);
	}
}

bool ClassDB::is_enum_bitfield(const StringName &p_class, const StringName &p_name, bool p_no_inheritance) {
	Lock lock(READ);
	const VLType *type = type_of(p_class);
	ERR_FAIL_NULL_V(type, false);
	VLType::EnumInfo *const *found = type->get_enum_map(p_no_inheritance).get_or_null(p_name);
	return found != nullptr && (*found)->is_bitfield;
}

bool ClassDB::has_enum(const StringName &p_class, const StringName &p_name, bool p_no_inheritance) {
	Lock lock(READ);
	const VLType *type = type_of(p_class);
	ERR_FAIL_NULL_V(type, false);
	return type->get_enum_map(p_no_inheritance).has(p_name);
}

void ClassDB::add_signal(const StringName &p_class, const MethodInfo &p_signal) {
	Lock lock(WRITE);
	VLType *type = type_of(p_class);
	ERR_FAIL_NULL_MSG(type, "Cannot get class \"" + String(p_class) + "\".");
	MethodInfo signal = p_signal;
	type->add_signal(std::move(signal));
}

bool ClassDB::has_signal(const StringName &p_class, const StringName &p_signal, bool p_no_inheritance) {
	Lock lock(READ);
	const VLType *type = type_of(p_class);
	return type != nullptr && type->get_signal_map(p_no_inheritance).has(p_signal);
}

bool ClassDB::get_signal(const StringName &p_class, const StringName &p_signal, MethodInfo *r_signal) {
	Lock lock(READ);
	const VLType *type = type_of(p_class);
	if (type == nullptr) {
		return false;
	}
	MethodInfo *const *found = type->get_signal_map(false).get_or_null(p_signal);
	if (found == nullptr) {
		return false;
	}
	*r_signal = **found;
	return true;
}

void ClassDB::get_signal_list(const StringName &p_class, List<MethodInfo> *p_signals, bool p_no_inheritance) {
	Lock lock(READ);
	const VLType *type = type_of(p_class);
	ERR_FAIL_NULL_MSG(type, "Cannot get class \"" + String(p_class) + "\".");
	for (const auto &E : type->get_signal_map(p_no_inheritance)) {
		p_signals->push_back(*E.value);
	}
}
