// The class database's properties: registration with their accessors and
// markers, reads and writes by name, queries, and the cached defaults.

#include "core/config/engine.h"
#include "core/object/class_db.h"

void ClassDB::add_property(const StringName &p_class, const PropertyInfo &p_pinfo, const StringName &p_setter, const StringName &p_getter, int32_t p_index) {
	Lock lock(WRITE);
	ClassRecord *type = classes.get_or_null(p_class);
	ERR_FAIL_NULL_MSG(type, "Cannot get class \"" + String(p_class) + "\".");

	// A name without a bind yet is called by name when the property is used.
	MethodBind *setter_bind = p_setter != StringName() ? get_method(p_class, p_setter) : nullptr;
	MethodBind *getter_bind = p_getter != StringName() ? get_method(p_class, p_getter) : nullptr;

	type->property_list.push_back(p_pinfo);
	const StringName name = p_pinfo.name;
	type->property_info_map[name] = p_pinfo;

	PropertyAccessors accessors;
	accessors.index = p_index;
	accessors.setter = p_setter;
	accessors.getter = p_getter;
	accessors.setter_bind = setter_bind;
	accessors.getter_bind = getter_bind;
	accessors.type = p_pinfo.type;
	type->accessor_map[name] = accessors;
}

void ClassDB::add_property_array_count(const StringName &p_class, const String &p_label, const StringName &p_count_property, const StringName &p_count_setter, const StringName &p_count_getter, const String &p_array_element_prefix, uint32_t p_count_usage) {
	add_property(p_class, PropertyInfo(Variant::INT, p_count_property, PROPERTY_HINT_NONE, String(), p_count_usage | PROPERTY_USAGE_ARRAY, p_label + "," + p_array_element_prefix), p_count_setter, p_count_getter, -1);
}

void ClassDB::add_property_array(const StringName &p_class, const StringName &p_path, const String &p_array_element_prefix) {
	Lock lock(WRITE);
	ClassRecord *type = classes.get_or_null(p_class);
	ERR_FAIL_NULL_MSG(type, "Cannot get class \"" + String(p_class) + "\".");
	type->property_list.push_back(PropertyInfo(Variant::NIL, p_path, PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_EDITOR | PROPERTY_USAGE_ARRAY, p_array_element_prefix));
}

// A group's hint text: the prefix, and the indent depth when there is one.
static String group_hint(const String &p_prefix, int32_t p_indent_depth) {
	if (p_indent_depth > 0) {
		return p_prefix + "," + itos(p_indent_depth);
	}
	return p_prefix;
}

void ClassDB::add_property_group(const StringName &p_class, const String &p_name, const String &p_prefix, int32_t p_indent_depth) {
	Lock lock(WRITE);
	ClassRecord *type = classes.get_or_null(p_class);
	ERR_FAIL_NULL_MSG(type, "Cannot get class \"" + String(p_class) + "\".");
	type->property_list.push_back(PropertyInfo(Variant::NIL, p_name, PROPERTY_HINT_NONE, group_hint(p_prefix, p_indent_depth), PROPERTY_USAGE_GROUP));
}

void ClassDB::add_property_subgroup(const StringName &p_class, const String &p_name, const String &p_prefix, int32_t p_indent_depth) {
	Lock lock(WRITE);
	ClassRecord *type = classes.get_or_null(p_class);
	ERR_FAIL_NULL_MSG(type, "Cannot get class \"" + String(p_class) + "\".");
	type->property_list.push_back(PropertyInfo(Variant::NIL, p_name, PROPERTY_HINT_NONE, group_hint(p_prefix, p_indent_depth), PROPERTY_USAGE_SUBGROUP));
}

// No lock below: once the classes are registered their member maps no
// longer change, and these run on every dynamic property access.

bool ClassDB::set_property(Object *p_object, const StringName &p_property, const Variant &p_value, bool *r_valid) {
	ERR_FAIL_NULL_V(p_object, false);

	for (const ClassRecord *type = classes.get_or_null(p_object->get_class_name()); type != nullptr; type = type->parent) {
		const PropertyAccessors *accessors = type->accessor_map.get_or_null(p_property);
		if (accessors == nullptr) {
			continue;
		}
		if (accessors->setter == StringName()) {
			if (r_valid != nullptr) {
				*r_valid = false;
			}
			return true;
		}

		const Variant index = accessors->index;
		const Variant *arguments[2] = { &p_value, nullptr };
		int argument_count = 1;
		if (accessors->index >= 0) {
			arguments[0] = &index;
			arguments[1] = &p_value;
			argument_count = 2;
		}

		Callable::CallError error;
		if (accessors->setter_bind != nullptr) {
			accessors->setter_bind->call(p_object, arguments, argument_count, error);
		} else {
			p_object->callp(accessors->setter, arguments, argument_count, error);
		}
		if (r_valid != nullptr) {
			*r_valid = error.error == Callable::CallError::CALL_OK;
		}
		return true;
	}
	return false;
}

bool ClassDB::get_property(Object *p_object, const StringName &p_property, Variant &r_value) {
	ERR_FAIL_NULL_V(p_object, false);

	for (const ClassRecord *type = classes.get_or_null(p_object->get_class_name()); type != nullptr; type = type->parent) {
		const PropertyAccessors *accessors = type->accessor_map.get_or_null(p_property);
		if (accessors != nullptr) {
			if (accessors->getter == StringName()) {
				return true;
			}
			Callable::CallError error;
			if (accessors->index >= 0) {
				// Indexed properties go by name: one getter serves the family.
				const Variant index = accessors->index;
				const Variant *arguments[1] = { &index };
				const Variant value = p_object->callp(accessors->getter, arguments, 1, error);
				r_value = error.error == Callable::CallError::CALL_OK ? value : Variant();
			} else if (accessors->getter_bind != nullptr) {
				r_value = accessors->getter_bind->call(p_object, nullptr, 0, error);
			} else {
				const Variant value = p_object->callp(accessors->getter, nullptr, 0, error);
				r_value = error.error == Callable::CallError::CALL_OK ? value : Variant();
			}
			return true;
		}

		const int64_t *constant = type->vltype->get_constant_map(true).get_or_null(p_property);
		if (constant != nullptr) {
			r_value = *constant;
			return true;
		}
		if (type->method_map.has(p_property)) {
			r_value = Callable(p_object, p_property);
			return true;
		}
		if (type->vltype->get_signal_map(true).has(p_property)) {
			r_value = Signal(p_object, p_property);
			return true;
		}
	}

	if (p_property == StringName("free")) {
		r_value = Callable(p_object, p_property);
		return true;
	}
	return false;
}

// The accessors of the first class up the chain that declares the name.
static const ClassDB::PropertyAccessors *find_accessors(const StringName &p_class, const StringName &p_property, bool p_no_inheritance = false) {
	for (const ClassDB::ClassRecord *type = ClassDB::classes.get_or_null(p_class); type != nullptr; type = type->parent) {
		const ClassDB::PropertyAccessors *accessors = type->accessor_map.get_or_null(p_property);
		if (accessors != nullptr) {
			return accessors;
		}
		if (p_no_inheritance) {
			break;
		}
	}
	return nullptr;
}

int32_t ClassDB::get_property_index(const StringName &p_class, const StringName &p_property, bool *r_is_valid) {
	const PropertyAccessors *accessors = find_accessors(p_class, p_property);
	if (r_is_valid != nullptr) {
		*r_is_valid = accessors != nullptr;
	}
	return accessors != nullptr ? accessors->index : -1;
}

Variant::Type ClassDB::get_property_type(const StringName &p_class, const StringName &p_property, bool *r_is_valid) {
	const PropertyAccessors *accessors = find_accessors(p_class, p_property);
	if (r_is_valid != nullptr) {
		*r_is_valid = accessors != nullptr;
	}
	return accessors != nullptr ? accessors->type : Variant::NIL;
}

StringName ClassDB::get_property_setter(const StringName &p_class, const StringName &p_property) {
	const PropertyAccessors *accessors = find_accessors(p_class, p_property);
	return accessors != nullptr ? accessors->setter : StringName();
}

StringName ClassDB::get_property_getter(const StringName &p_class, const StringName &p_property) {
	const PropertyAccessors *accessors = find_accessors(p_class, p_property);
	return accessors != nullptr ? accessors->getter : StringName();
}

bool ClassDB::has_property(const StringName &p_class, const StringName &p_property, bool p_no_inheritance) {
	return find_accessors(p_class, p_property, p_no_inheritance) != nullptr;
}

void ClassDB::get_property_list(const StringName &p_class, List<PropertyInfo> *p_list, bool p_no_inheritance, const Object *p_validator) {
	Lock lock(READ);
	for (const ClassRecord *type = classes.get_or_null(p_class); type != nullptr; type = type->parent) {
		for (const PropertyInfo &property : type->property_list) {
			if (p_validator != nullptr) {
				PropertyInfo validated = property;
				p_validator->validate_property(validated);
				p_list->push_back(validated);
			} else {
				p_list->push_back(property);
			}
		}
		if (p_no_inheritance) {
			break;
		}
	}
}

bool ClassDB::get_property_info(const StringName &p_class, const StringName &p_property, PropertyInfo *r_info, bool p_no_inheritance, const Object *p_validator) {
	Lock lock(READ);
	for (const ClassRecord *type = classes.get_or_null(p_class); type != nullptr; type = type->parent) {
		const PropertyInfo *property = type->property_info_map.get_or_null(p_property);
		if (property != nullptr) {
			PropertyInfo info = *property;
			if (p_validator != nullptr) {
				p_validator->validate_property(info);
			}
			if (r_info != nullptr) {
				*r_info = info;
			}
			return true;
		}
		if (p_no_inheritance) {
			break;
		}
	}
	return false;
}

// Defaults

void ClassDB::set_property_default_value(const StringName &p_class, const StringName &p_name, const Variant &p_default) {
	property_defaults[p_class][p_name] = p_default;
}

// Reads the defaults of a class from its singleton or from a throw-away
// instance: every stored or edited property not registered explicitly.
static void compute_property_defaults(const StringName &p_class) {
	HashMap<StringName, Variant> &defaults = ClassDB::property_defaults[p_class];

	Object *source = nullptr;
	bool made_here = false;
	Engine *engine = Engine::get_singleton();
	if (engine != nullptr && engine->has_singleton(p_class)) {
		source = engine->get_singleton_object(p_class);
	} else if (ClassDB::can_instantiate(p_class) && !ClassDB::is_virtual(p_class)) {
		source = ClassDB::_instantiate_internal(p_class, true, true, false);
		made_here = true;
	}
	if (source == nullptr) {
		return;
	}

	List<PropertyInfo> properties;
	source->get_property_list(&properties);
	for (const PropertyInfo &property : properties) {
		if (!(property.usage & (PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_EDITOR))) {
			continue;
		}
		const StringName name = property.name;
		if (!defaults.has(name)) {
			defaults[name] = source->get(name);
		}
	}
	if (made_here) {
		memdelete(source);
	}
}

Variant ClassDB::get_property_default_value(const StringName &p_class, const StringName &p_property, bool *r_valid) {
	if (!property_defaults_computed.has(p_class)) {
		compute_property_defaults(p_class);
		property_defaults_computed.insert(p_class);
	}

	const HashMap<StringName, Variant> *defaults = property_defaults.get_or_null(p_class);
	const Variant *value = defaults != nullptr ? defaults->get_or_null(p_property) : nullptr;
	if (value == nullptr) {
		if (r_valid != nullptr) {
			*r_valid = false;
		}
		return Variant();
	}
	if (r_valid != nullptr) {
		*r_valid = true;
	}
	return *value;
}

void ClassDB::clear_property_defaults() {
	property_defaults.clear();
	property_defaults_computed.clear();
}
