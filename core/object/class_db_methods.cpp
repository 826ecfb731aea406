// The class database's methods: binding, lookup by name and by signature
// hash, descriptions, and the older forms of overridable virtuals.

#include "core/object/class_db.h"

MethodBind *ClassDB::bind_methodfi(uint32_t p_flags, MethodBind *p_bind, bool p_compatibility, const char *p_name, const Variant **p_defaults, int p_default_count) {
	const StringName method_name = p_name;

	Lock lock(WRITE);
	ERR_FAIL_NULL_V(p_bind, nullptr);
	p_bind->set_name(method_name);

	const String instance_type = p_bind->get_instance_class();
	ClassRecord *type = classes.get_or_null(p_bind->get_instance_class());
	if (type == nullptr) {
		memdelete(p_bind);
		ERR_FAIL_V_MSG(nullptr, "Couldn't bind method '" + String(method_name) + "' for instance '" + instance_type + "'.");
	}

	if (p_compatibility) {
		_add_compatibility_bind(type, p_bind);
	} else {
		if (type->method_map.has(method_name)) {
			memdelete(p_bind);
			ERR_FAIL_V_MSG(nullptr, "Method already bound '" + instance_type + "::" + String(method_name) + "'.");
		}
		type->method_map[method_name] = p_bind;
	}

	Vector<Variant> defaults;
	// A negative count is the vector's to refuse; the bind keeps none.
	if (defaults.resize(p_default_count) == OK) {
		for (int i = 0; i < p_default_count; i++) {
			defaults.write[i] = *p_defaults[i];
		}
	}
	p_bind->set_default_arguments(defaults);
	p_bind->set_hint_flags(p_flags);
	return p_bind;
}

void ClassDB::_add_compatibility_bind(ClassRecord *p_class, MethodBind *p_bind) {
	const StringName &name = p_bind->get_name();
	// Inserts an empty list the first time.
	p_class->compat_method_map[name].push_back(p_bind);
}

void ClassDB::_bind_method_custom(const StringName &p_class, MethodBind *p_method, bool p_compatibility) {
	Lock lock(WRITE);
	const StringName method_name = p_method->get_name();

	ClassRecord *type = classes.get_or_null(p_class);
	if (type == nullptr) {
		memdelete(p_method);
		ERR_FAIL_MSG("Couldn't bind custom method '" + String(method_name) + "' for instance '" + String(p_class) + "'.");
	}
	if (p_compatibility) {
		_add_compatibility_bind(type, p_method);
		return;
	}
	if (type->method_map.has(method_name)) {
		memdelete(p_method);
		ERR_FAIL_MSG("Method already bound '" + String(p_class) + "::" + String(method_name) + "'.");
	}
	type->method_map[method_name] = p_method;
}

MethodBind *ClassDB::_bind_vararg_method(MethodBind *p_bind, const StringName &p_name, const Vector<Variant> &p_default_args, bool p_compatibility) {
	MethodBind *bind = p_bind;
	bind->set_name(p_name);
	bind->set_default_arguments(p_default_args);

	const String instance_type = bind->get_instance_class();
	ClassRecord *type = classes.get_or_null(bind->get_instance_class());
	if (type == nullptr) {
		memdelete(bind);
		ERR_FAIL_NULL_V(type, nullptr);
	}
	if (p_compatibility) {
		_add_compatibility_bind(type, bind);
		return bind;
	}
	if (type->method_map.has(p_name)) {
		memdelete(bind);
		ERR_FAIL_V_MSG(nullptr, "Method already bound: '" + instance_type + "::" + String(p_name) + "'.");
	}
	type->method_map[p_name] = bind;
	return bind;
}

void ClassDB::set_method_flags(const StringName &p_class, const StringName &p_method, uint32_t p_flags) {
	Lock lock(WRITE);
	ClassRecord *check = classes.get_or_null(p_class);
	ERR_FAIL_NULL(check);
	ERR_FAIL_COND(!check->method_map.has(p_method));
	check->method_map[p_method]->set_hint_flags(p_flags);
}

MethodBind *ClassDB::get_method(const StringName &p_class, const StringName &p_name) {
	Lock lock(READ);
	for (const ClassRecord *type = classes.get_or_null(p_class); type != nullptr; type = type->parent) {
		MethodBind *const *method = type->method_map.get_or_null(p_name);
		if (method != nullptr && *method != nullptr) {
			return *method;
		}
	}
	return nullptr;
}

MethodBind *ClassDB::get_method_with_compatibility(const StringName &p_class, const StringName &p_name, uint64_t p_hash, bool *r_method_exists, bool *r_is_deprecated) {
	Lock lock(READ);
	for (const ClassRecord *type = classes.get_or_null(p_class); type != nullptr; type = type->parent) {
		MethodBind *const *method = type->method_map.get_or_null(p_name);
		if (method != nullptr && *method != nullptr) {
			if (r_method_exists != nullptr) {
				*r_method_exists = true;
			}
			if (uint64_t((*method)->get_hash()) == p_hash) {
				return *method;
			}
		}
		const LocalVector<MethodBind *> *compatible = type->compat_method_map.get_or_null(p_name);
		if (compatible != nullptr) {
			if (r_method_exists != nullptr) {
				*r_method_exists = true;
			}
			for (MethodBind *bind : *compatible) {
				if (uint64_t(bind->get_hash()) == p_hash) {
					if (r_is_deprecated != nullptr) {
						*r_is_deprecated = true;
					}
					return bind;
				}
			}
		}
	}
	return nullptr;
}

Vector<uint32_t> ClassDB::get_compatibility_method_hashes(const StringName &p_class, const StringName &p_name) {
	Lock lock(READ);
	Vector<uint32_t> hashes;
	for (const ClassRecord *type = classes.get_or_null(p_class); type != nullptr; type = type->parent) {
		const LocalVector<MethodBind *> *compatible = type->compat_method_map.get_or_null(p_name);
		if (compatible != nullptr) {
			for (const MethodBind *bind : *compatible) {
				hashes.push_back(bind->get_hash());
			}
			break;
		}
	}
	return hashes;
}

bool ClassDB::has_method(const StringName &p_class, const StringName &p_method, bool p_no_inheritance) {
	for (const ClassRecord *type = classes.get_or_null(p_class); type != nullptr; type = type->parent) {
		if (type->method_map.has(p_method)) {
			return true;
		}
		if (p_no_inheritance) {
			break;
		}
	}
	return false;
}

int ClassDB::get_method_argument_count(const StringName &p_class, const StringName &p_method, bool *r_is_valid, bool p_no_inheritance) {
	Lock lock(READ);
	for (const ClassRecord *type = classes.get_or_null(p_class); type != nullptr; type = type->parent) {
		MethodBind *const *method = type->method_map.get_or_null(p_method);
		if (method != nullptr && *method != nullptr) {
			if (r_is_valid != nullptr) {
				*r_is_valid = true;
			}
			return (*method)->get_argument_count();
		}
		if (p_no_inheritance) {
			break;
		}
	}
	if (r_is_valid != nullptr) {
		*r_is_valid = false;
	}
	return 0;
}

// The first record a member listing visits: the class itself, or with
// ancestors its nearest ancestor that is not disabled. Null when there is
// none, or when the class is disabled and only its own members are asked.
static const ClassDB::ClassRecord *first_enabled_record(const StringName &p_class, bool p_no_inheritance) {
	const ClassDB::ClassRecord *type = ClassDB::classes.get_or_null(p_class);
	if (type == nullptr || (p_no_inheritance && type->disabled)) {
		return nullptr;
	}
	while (type != nullptr && type->disabled) {
		type = type->parent;
	}
	return type;
}

static const ClassDB::ClassRecord *next_enabled_record(const ClassDB::ClassRecord *p_type) {
	const ClassDB::ClassRecord *type = p_type->parent;
	while (type != nullptr && type->disabled) {
		type = type->parent;
	}
	return type;
}

bool ClassDB::get_method_info(const StringName &p_class, const StringName &p_method, MethodInfo *r_info, bool p_no_inheritance) {
	Lock lock(READ);
	for (const ClassRecord *type = first_enabled_record(p_class, p_no_inheritance); type != nullptr; type = next_enabled_record(type)) {
		MethodBind *const *method = type->method_map.get_or_null(p_method);
		if (method != nullptr) {
			if (r_info != nullptr) {
				*r_info = method_info_from_bind(*method);
			}
			return true;
		}
		if (p_no_inheritance) {
			break;
		}
	}
	return false;
}

void ClassDB::get_method_list(const StringName &p_class, List<MethodInfo> *p_methods, bool p_no_inheritance) {
	Lock lock(READ);
	for (const ClassRecord *type = first_enabled_record(p_class, p_no_inheritance); type != nullptr; type = next_enabled_record(type)) {
		for (const auto &E : type->method_map) {
			p_methods->push_back(method_info_from_bind(E.value));
		}
		if (p_no_inheritance) {
			break;
		}
	}
}

void ClassDB::get_method_list_with_hashes(const StringName &p_class, List<std::pair<MethodInfo, uint32_t>> *p_methods, bool p_no_inheritance) {
	Lock lock(READ);
	for (const ClassRecord *type = first_enabled_record(p_class, p_no_inheritance); type != nullptr; type = next_enabled_record(type)) {
		for (const auto &E : type->method_map) {
			p_methods->push_back(std::make_pair(method_info_from_bind(E.value), E.value->get_hash()));
		}
		for (const auto &E : type->compat_method_map) {
			for (const MethodBind *bind : E.value) {
				p_methods->push_back(std::make_pair(method_info_from_bind(bind), bind->get_hash()));
			}
		}
		if (p_no_inheritance) {
			break;
		}
	}
}

MethodInfo ClassDB::method_info_from_bind(const MethodBind *p_bind) {
	MethodInfo info;
	info.name = p_bind->get_name();
	info.id = p_bind->get_method_id();
	const int count = p_bind->get_argument_count();
	for (int i = 0; i < count; i++) {
		info.arguments.push_back(p_bind->get_argument_info(i));
	}
	info.return_value = p_bind->get_return_info();
	info.flags = p_bind->get_hint_flags();
	// Only as many defaults as there are parameters, those of the last ones.
	for (int i = 0; i < count; i++) {
		if (p_bind->has_default_argument(i)) {
			info.default_arguments.push_back(p_bind->get_default_argument(i));
		}
	}
	return info;
}

// Overridable virtuals

void ClassDB::add_virtual_method(const StringName &p_class, const MethodInfo &, bool, const Vector<String> &, bool) {
	ERR_FAIL_COND_MSG(!classes.has(p_class), "Request for nonexistent class '" + String(p_class) + "'.");
}

void ClassDB::get_virtual_methods(const StringName &p_class, List<MethodInfo> *, bool) {
	ERR_FAIL_COND_MSG(!classes.has(p_class), "Request for nonexistent class '" + String(p_class) + "'.");
}

void ClassDB::add_virtual_compatibility_method(const StringName &p_class, const MethodInfo &p_method, bool, const Vector<String> &, bool) {
	ERR_FAIL_COND_MSG(!classes.has(p_class), "Request for nonexistent class '" + String(p_class) + "'.");

	Lock lock(WRITE);
	ClassRecord &record = classes[p_class];
	const StringName name = p_method.name;
	record.virtual_compat_hashes[name].push_back(p_method.get_signature_hash());
}

Vector<uint32_t> ClassDB::get_virtual_compatibility_hashes(const StringName &p_class, const StringName &p_name) {
	Lock lock(READ);
	for (const ClassRecord *type = classes.get_or_null(p_class); type != nullptr; type = type->parent) {
		const Vector<uint32_t> *hashes = type->virtual_compat_hashes.get_or_null(p_name);
		if (hashes != nullptr) {
			return *hashes;
		}
	}
	return Vector<uint32_t>();
}
