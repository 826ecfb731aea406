#include <velmor_cpp/core/class_db.h>

#include <velmor_cpp/classes/object.h>
#include <velmor_cpp/core/error_macros.h>
#include <velmor_cpp/core/memory.h>
#include <velmor_cpp/core/method_bind.h>
#include <velmor_cpp/variant/array.h>

#include <initializer_list>

namespace velmor {

namespace {

// A message naming classes and members: "{n}" becomes the n-th value.
String message(const char *p_template, std::initializer_list<Variant> p_values) {
	Array values;
	for (const Variant &value : p_values) {
		values.push_back(value);
	}
	return String(p_template).format(values);
}

void report(const char *p_function, int p_line, const char *p_error, const String &p_message) {
	err_print_error(p_function, __FILE__, p_line, p_error, p_message);
}

// The engine's property records of a list of descriptions; they point into
// p_infos, which must outlive them.
LocalVector<VLExtensionPropertyInfo> property_records(const LocalVector<PropertyInfo> &p_infos) {
	LocalVector<VLExtensionPropertyInfo> records;
	records.reserve(p_infos.size());
	for (const PropertyInfo &info : p_infos) {
		records.push_back(info.to_record());
	}
	return records;
}

} // namespace

std::vector<void (*)()> &ClassDB::engine_class_registrations() {
	static std::vector<void (*)()> registrations;
	return registrations;
}

bool ClassDB::queue_engine_class_registration(void (*p_function)()) {
	engine_class_registrations().push_back(p_function);
	return true;
}

void ClassDB::run_engine_class_registrations() {
	std::vector<void (*)()> &registrations = engine_class_registrations();
	for (void (*registration)() : registrations) {
		registration();
	}
	registrations.clear();
}

void ClassDB::_register_class_record(const StringName &p_name, const StringName &p_parent_name, const VLExtensionInstanceBindingCallbacks *p_binding_callbacks, VLExtensionClassCreationInfo4 &r_creation) {
	binding_callbacks.insert(p_name, p_binding_callbacks);

	ClassRecord record;
	record.name = p_name;
	record.parent_name = p_parent_name;
	record.level = internal::current_level;
	record.parent = classes.getptr(p_parent_name);
	// The engine refuses a name registered twice; the registry does not
	// check and keeps the newer record.
	classes.insert(p_name, record);
	registration_order.push_back(p_name);

	internal::classdb_register_extension_class5(internal::library, p_name._native_ptr(), p_parent_name._native_ptr(), &r_creation);
}

MethodBind *ClassDB::bind_methodfi(uint32_t p_flags, MethodBind *p_bind, const MethodDecl &p_decl, const Variant **p_defaults, uint32_t p_default_count) {
	const StringName instance_class = p_bind->get_instance_class();
	ClassRecord *type = classes.getptr(instance_class);
	if (type == nullptr) {
		report(__FUNCTION__, __LINE__, "Method/function failed. Returning: nullptr", message("Class '{0}' doesn't exist.", { instance_class }));
		memdelete(p_bind);
		return nullptr;
	}
	if (type->method_map.has(p_decl.name)) {
		report(__FUNCTION__, __LINE__, "Method/function failed. Returning: nullptr", message("Binding duplicate method: {0}::{1}().", { instance_class, p_decl.name }));
		memdelete(p_bind);
		return nullptr;
	}
	if (type->virtual_methods.has(p_decl.name)) {
		report(__FUNCTION__, __LINE__, "Method/function failed. Returning: nullptr", message("Method '{0}::{1}()' already bound as virtual.", { instance_class, p_decl.name }));
		memdelete(p_bind);
		return nullptr;
	}
	p_bind->set_name(p_decl.name);
	if (p_decl.args.size() > static_cast<size_t>(p_bind->get_argument_count())) {
		report(__FUNCTION__, __LINE__, "Method/function failed. Returning: nullptr", message("Method '{0}::{1}()' definition has more arguments than the actual method.", { instance_class, p_decl.name }));
		memdelete(p_bind);
		return nullptr;
	}
	p_bind->set_hint_flags(p_flags);

	LocalVector<StringName> names;
	for (const StringName &name : p_decl.args) {
		names.push_back(name);
	}
	p_bind->set_argument_names(names);

	LocalVector<Variant> defaults;
	for (uint32_t i = 0; i < p_default_count; i++) {
		defaults.push_back(*p_defaults[i]);
	}
	p_bind->set_default_arguments(defaults);

	type->method_map.insert(p_decl.name, p_bind);
	register_method_record(*type, p_bind);
	return p_bind;
}

void ClassDB::register_method_record(const ClassRecord &p_record, MethodBind *p_bind) {
	const LocalVector<Variant> &defaults = p_bind->get_default_arguments();
	LocalVector<VLExtensionVariantPtr> default_pointers;
	for (const Variant &value : defaults) {
		default_pointers.push_back(value._native_ptr());
	}

	const int32_t count = p_bind->get_argument_count();
	LocalVector<PropertyInfo> infos;
	LocalVector<int32_t> metadata;
	for (int32_t i = -1; i < count; i++) {
		infos.push_back(p_bind->named_argument_info(i));
		metadata.push_back(p_bind->argument_metadata_of(i));
	}
	LocalVector<VLExtensionPropertyInfo> records = property_records(infos);

	// A copy of the bind's name, alive during the call.
	const StringName name = p_bind->get_name();
	VLExtensionClassMethodInfo method = {};
	method.name = name._native_ptr();
	method.method_userdata = p_bind;
	method.call_func = &MethodBind::variant_call_entry;
	method.ptrcall_func = &MethodBind::pointer_call_entry;
	method.method_flags = p_bind->get_reported_flags();
	method.has_return_value = p_bind->has_return() ? 1 : 0;
	method.return_value_info = records.ptr();
	method.return_value_metadata = metadata[0];
	method.argument_count = static_cast<uint32_t>(count);
	method.arguments_info = records.ptr() + 1;
	method.arguments_metadata = metadata.ptr() + 1;
	method.default_argument_count = default_pointers.size();
	method.default_arguments = default_pointers.ptr();
	internal::classdb_register_extension_class_method(internal::library, p_record.name._native_ptr(), &method);
}

void ClassDB::add_signal(const StringName &p_class, const MethodInfo &p_signal) {
	ClassRecord *type = classes.getptr(p_class);
	if (type == nullptr) {
		report(__FUNCTION__, __LINE__, "Condition \"type_it == classes.end()\" is true.", message("Class '{0}' doesn't exist.", { p_class }));
		return;
	}
	for (const ClassRecord *check = type; check != nullptr; check = check->parent) {
		if (check->signal_names.find(p_signal.name) != check->signal_names.end()) {
			report(__FUNCTION__, __LINE__, "Condition \"check->signal_names.find(p_signal.name) != check->signal_names.end()\" is true.", message("Class '{0}' already has signal '{1}'.", { p_class, p_signal.name }));
			return;
		}
	}
	type->signal_names.insert(p_signal.name);

	LocalVector<VLExtensionPropertyInfo> arguments = property_records(p_signal.arguments);
	internal::classdb_register_extension_class_signal(internal::library, p_class._native_ptr(), p_signal.name._native_ptr(), arguments.ptr(), static_cast<VLExtensionInt>(arguments.size()));
}

void ClassDB::bind_integer_constant(const StringName &p_class, const StringName &p_enum_name, const StringName &p_constant_name, int64_t p_value, bool p_is_bitfield) {
	ClassRecord *type = classes.getptr(p_class);
	if (type == nullptr) {
		report(__FUNCTION__, __LINE__, "Condition \"type_it == classes.end()\" is true.", message("Class '{0}' doesn't exist.", { p_class }));
		return;
	}
	// Only the class's own constants count; an ancestor's name may be reused.
	if (type->constant_names.find(p_constant_name) != type->constant_names.end()) {
		report(__FUNCTION__, __LINE__, "Condition \"type.constant_names.find(p_constant_name) != type.constant_names.end()\" is true.", message("Constant '{0}::{1}' already registered.", { p_class, p_constant_name }));
		return;
	}
	type->constant_names.insert(p_constant_name);
	internal::classdb_register_extension_class_integer_constant(internal::library, p_class._native_ptr(), p_enum_name._native_ptr(), p_constant_name._native_ptr(), p_value, p_is_bitfield ? 1 : 0);
}

void ClassDB::bind_virtual_method(const StringName &p_class, const StringName &p_method, VLExtensionClassCallVirtual p_call, uint32_t p_hash) {
	ClassRecord *type = classes.getptr(p_class);
	if (type == nullptr) {
		report(__FUNCTION__, __LINE__, "Condition \"type_it == classes.end()\" is true.", message("Class '{0}' doesn't exist.", { p_class }));
		return;
	}
	if (type->method_map.has(p_method)) {
		report(__FUNCTION__, __LINE__, "Condition \"type.method_map.find(p_method) != type.method_map.end()\" is true.", message("Method '{0}::{1}()' already registered as non-virtual.", { p_class, p_method }));
		return;
	}
	if (type->virtual_methods.has(p_method)) {
		report(__FUNCTION__, __LINE__, "Condition \"type.virtual_methods.find(p_method) != type.virtual_methods.end()\" is true.", message("Virtual '{0}::{1}()' method already registered.", { p_class, p_method }));
		return;
	}
	VirtualMethod virtual_method;
	virtual_method.function = p_call;
	virtual_method.hash = p_hash;
	type->virtual_methods.insert(p_method, virtual_method);
}

VLExtensionClassCallVirtual ClassDB::get_virtual_func(void *p_userdata, VLExtensionConstStringNamePtr p_name, uint32_t p_hash) {
	const StringName &class_name = *static_cast<const StringName *>(p_userdata);
	const StringName &name = *static_cast<const StringName *>(p_name);
	const ClassRecord *type = classes.getptr(class_name);
	if (type == nullptr) {
		report(__FUNCTION__, __LINE__, "Condition \"type_it == classes.end()\" is true. Returning: nullptr", message("Class '{0}' doesn't exist.", { class_name }));
		return nullptr;
	}
	for (; type != nullptr; type = type->parent) {
		const VirtualMethod *found = type->virtual_methods.getptr(name);
		if (found != nullptr && found->hash == p_hash) {
			return found->function;
		}
	}
	return nullptr;
}

void ClassDB::add_virtual_method(const StringName &p_class, const MethodInfo &p_method, const LocalVector<StringName> &p_arg_names) {
	if (!classes.has(p_class)) {
		report(__FUNCTION__, __LINE__, "Condition \"type_it == classes.end()\" is true.", message("Class '{0}' doesn't exist.", { p_class }));
		return;
	}
	const uint32_t count = p_method.arguments.size();

	VLExtensionClassVirtualMethodInfo record = {};
	record.name = p_method.name._native_ptr();
	record.method_flags = p_method.flags;
	record.return_value = p_method.return_val.to_record();
	record.return_value_metadata = p_method.return_val_metadata;
	record.argument_count = count;

	LocalVector<VLExtensionPropertyInfo> arguments;
	LocalVector<int32_t> metadata;
	if (count > 0) {
		arguments.resize(count);
		metadata.resize(count);
		record.arguments = arguments.ptr();
		record.arguments_metadata = metadata.ptr();
	}

	if (p_method.arguments_metadata.size() != count) {
		err_print_error(__FUNCTION__, __FILE__, __LINE__, String("Mismatch argument metadata count for virtual method: ") + String(p_class) + String("::") + String(p_method.name), false, true);
	}
	for (uint32_t i = 0; i < count; i++) {
		metadata[i] = i < p_method.arguments_metadata.size() ? p_method.arguments_metadata[i] : 0;
		arguments[i] = p_method.arguments[i].to_record();
	}

	if (p_arg_names.size() != count) {
		err_print_error(__FUNCTION__, __FILE__, __LINE__, String("Mismatch argument name count for virtual method: ") + String(p_class) + String("::") + String(p_method.name), false, true);
	} else {
		for (uint32_t i = 0; i < count; i++) {
			arguments[i].name = p_arg_names[i]._native_ptr();
		}
	}

	internal::classdb_register_extension_class_virtual_method(internal::library, p_class._native_ptr(), &record);
}

MethodBind *ClassDB::get_method(const StringName &p_class, const StringName &p_method) {
	const ClassRecord *type = classes.getptr(p_class);
	if (type == nullptr) {
		report(__FUNCTION__, __LINE__, "Condition \"classes.find(p_class) == classes.end()\" is true. Returning: nullptr", message("Class '{0}' not found.", { p_class }));
		return nullptr;
	}
	for (; type != nullptr; type = type->parent) {
		MethodBind *const *found = type->method_map.getptr(p_method);
		if (found != nullptr) {
			return *found;
		}
	}
	return nullptr;
}

void ClassDB::add_property_group(const StringName &p_class, const String &p_name, const String &p_prefix) {
	if (!classes.has(p_class)) {
		report(__FUNCTION__, __LINE__, "Condition \"classes.find(p_class) == classes.end()\" is true.", message("Trying to add property '{0}{1}' to non-existing class '{2}'.", { p_prefix, p_name, p_class }));
		return;
	}
	internal::classdb_register_extension_class_property_group(internal::library, p_class._native_ptr(), p_name._native_ptr(), p_prefix._native_ptr());
}

void ClassDB::add_property_subgroup(const StringName &p_class, const String &p_name, const String &p_prefix) {
	if (!classes.has(p_class)) {
		report(__FUNCTION__, __LINE__, "Condition \"classes.find(p_class) == classes.end()\" is true.", message("Trying to add property '{0}{1}' to non-existing class '{2}'.", { p_prefix, p_name, p_class }));
		return;
	}
	internal::classdb_register_extension_class_property_subgroup(internal::library, p_class._native_ptr(), p_name._native_ptr(), p_prefix._native_ptr());
}

void ClassDB::add_property(const StringName &p_class, const PropertyInfo &p_pinfo, const StringName &p_setter, const StringName &p_getter, int32_t p_index) {
	ClassRecord *info = classes.getptr(p_class);
	if (info == nullptr) {
		report(__FUNCTION__, __LINE__, "Condition \"classes.find(p_class) == classes.end()\" is true.", message("Trying to add property '{0}' to non-existing class '{1}'.", { p_pinfo.name, p_class }));
		return;
	}
	if (info->property_names.find(p_pinfo.name) != info->property_names.end()) {
		report(__FUNCTION__, __LINE__, "Condition \"info.property_names.find(p_pinfo.name) != info.property_names.end()\" is true.", message("Property '{0}' already exists in class '{1}'.", { p_pinfo.name, p_class }));
		return;
	}
	// An indexed property's accessors take the index first.
	const int32_t index_arguments = p_index >= 0 ? 1 : 0;
	if (p_setter != StringName()) {
		const MethodBind *setter = get_method(p_class, p_setter);
		if (setter == nullptr) {
			report(__FUNCTION__, __LINE__, "Parameter \"setter\" is null.", message("Setter method '{0}::{1}()' not found for property '{2}::{3}'.", { p_class, p_setter, p_class, p_pinfo.name }));
			return;
		}
		const int32_t expected = 1 + index_arguments;
		if (expected != setter->get_argument_count()) {
			report(__FUNCTION__, __LINE__, "Condition \"(int)exp_args != setter->get_argument_count()\" is true.", message("Setter method '{0}::{1}()' must take a single argument.", { p_class, p_setter }));
			return;
		}
	}
	if (p_getter == StringName()) {
		report(__FUNCTION__, __LINE__, "Condition \"p_getter == String(\"\")\" is true.", message("Getter method must be specified for '{0}::{1}'.", { p_class, p_pinfo.name }));
		return;
	}
	const MethodBind *getter = get_method(p_class, p_getter);
	if (getter == nullptr) {
		report(__FUNCTION__, __LINE__, "Parameter \"getter\" is null.", message("Getter method '{0}::{1}()' not found for property '{2}::{3}'.", { p_class, p_getter, p_class, p_pinfo.name }));
		return;
	}
	if (index_arguments != getter->get_argument_count()) {
		report(__FUNCTION__, __LINE__, "Condition \"(int)exp_args != getter->get_argument_count()\" is true.", message("Getter method '{0}::{1}()' must not take any argument.", { p_class, p_getter }));
		return;
	}

	info->property_names.insert(p_pinfo.name);
	const VLExtensionPropertyInfo record = p_pinfo.to_record();
	internal::classdb_register_extension_class_property_indexed(internal::library, p_class._native_ptr(), &record, p_setter._native_ptr(), p_getter._native_ptr(), p_index);
}

void ClassDB::initialize(int32_t p_level) {
	(void)p_level;
}

void ClassDB::deinitialize(int32_t p_level) {
	std::set<StringName> unregistered;
	for (int64_t i = static_cast<int64_t>(registration_order.size()) - 1; i >= 0; i--) {
		const StringName name = registration_order[static_cast<uint32_t>(i)];
		ClassRecord *record = classes.getptr(name);
		if (record == nullptr || record->level != p_level) {
			continue;
		}
		internal::classdb_unregister_extension_class(internal::library, name._native_ptr());
		for (const KeyValue<StringName, MethodBind *> &entry : record->method_map) {
			memdelete(entry.value);
		}
		classes.erase(name);
		unregistered.insert(name);
	}
	for (const StringName &name : unregistered) {
		const int64_t at = registration_order.find(name);
		if (at >= 0) {
			registration_order.remove_at(static_cast<uint32_t>(at));
		}
	}

	if (p_level == INITIALIZATION_LEVEL_CORE) {
		// Collected on the process heap: no interface call while the
		// mutex is held.
		std::vector<Object *> singletons;
		{
			std::lock_guard<std::mutex> guard(singleton_objects_mutex);
			for (const KeyValue<StringName, Object *> &entry : singleton_objects) {
				singletons.push_back(entry.value);
			}
		}
		for (Object *singleton : singletons) {
			internal::object_free_instance_binding(singleton->_get_owner(), internal::token);
		}
	}
}

} // namespace velmor
