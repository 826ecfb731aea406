#include <velmor_cpp/classes/wrapped.h>

#include <velmor_cpp/classes/class_db_singleton.h>
#include <velmor_cpp/classes/object.h>
#include <velmor_cpp/core/class_db.h>
#include <velmor_cpp/core/error_macros.h>
#include <velmor_cpp/core/interface_state.h>
#include <velmor_cpp/core/memory.h>
#include <velmor_cpp/core/property_info.h>
#include <velmor_cpp/templates/list.h>
#include <velmor_cpp/variant/array.h>

namespace velmor {

namespace internal {

constinit thread_local const StringName *constructing_class_name = nullptr;
constinit thread_local const VLExtensionInstanceBindingCallbacks *constructing_binding_callbacks = nullptr;

} // namespace internal

Wrapped::Wrapped(internal::NewEngineObject, const StringName &p_engine_class) {
	_owner = internal::classdb_construct_object2(p_engine_class._native_ptr());
	// Both slots are cleared before anything can stop or return, so that no
	// later construction on this thread sees them.
	const StringName *class_name = internal::constructing_class_name;
	const VLExtensionInstanceBindingCallbacks *callbacks = internal::constructing_binding_callbacks;
	internal::constructing_class_name = nullptr;
	internal::constructing_binding_callbacks = nullptr;

	if (class_name != nullptr && _owner != nullptr) {
		internal::object_set_instance(_owner, class_name->_native_ptr(), this);
	}
	if (callbacks == nullptr) {
		// Only memnew inside a class's create-instance callback sets the
		// slots; anything else would leave an engine object whose library
		// object the engine can neither find nor free.
		err_print_error("Wrapped", __FILE__, __LINE__, "FATAL: Method/function failed.", "BUG: Velmor Object created without binding callbacks. Did you forget to use memnew()?");
		err_stop_process();
	}
	if (_owner == nullptr) {
		// The engine reported why; the create-instance callback drops this
		// object.
		return;
	}
	internal::object_set_instance_binding(_owner, internal::token, this, callbacks);
}

void Wrapped::post_initialize() {
	Object *object = dynamic_cast<Object *>(this);
	if (object != nullptr) {
		object->notification(Object::NOTIFICATION_POSTINITIALIZE, false);
	}
}

Wrapped *get_object_instance_binding(VLExtensionObjectPtr p_engine_object) {
	if (p_engine_object == nullptr) {
		return nullptr;
	}
	void *binding = internal::object_get_instance_binding(p_engine_object, internal::token, nullptr);
	if (binding != nullptr) {
		return static_cast<Wrapped *>(binding);
	}

	const VLExtensionInstanceBindingCallbacks *callbacks = nullptr;
	StringName class_name;
	if (internal::object_get_class_name(p_engine_object, internal::library, class_name._native_ptr())) {
		callbacks = get_instance_binding_callbacks(class_name);
	}
	if (callbacks == nullptr) {
		callbacks = Object::_get_binding_callbacks();
	}
	return static_cast<Wrapped *>(internal::object_get_instance_binding(p_engine_object, internal::token, callbacks));
}

const VLExtensionInstanceBindingCallbacks *get_instance_binding_callbacks(const StringName &p_class_name) {
	StringName class_name = p_class_name;
	while (true) {
		const VLExtensionInstanceBindingCallbacks *const *callbacks = ClassDB::binding_callbacks.getptr(class_name);
		if (callbacks != nullptr) {
			return *callbacks;
		}
		ClassDBSingleton *class_db = ClassDBSingleton::get_singleton();
		class_name = class_db != nullptr ? class_db->get_parent_class(class_name) : StringName();
		if (class_name == StringName()) {
			Array values;
			values.push_back(p_class_name);
			err_print_error(__FUNCTION__, __FILE__, __LINE__, "Condition \"class_name == StringName()\" is true. Returning: nullptr", String("Cannot find instance binding callbacks for class '{0}'.").format(values));
			return nullptr;
		}
	}
}

VLExtensionPropertyInfo *property_list_to_array(List<PropertyInfo> *p_list, uint32_t *r_count) {
	const uint32_t count = p_list != nullptr ? static_cast<uint32_t>(p_list->size()) : 0;
	if (r_count != nullptr) {
		*r_count = count;
	}
	VLExtensionPropertyInfo *array = static_cast<VLExtensionPropertyInfo *>(Memory::alloc_static(sizeof(VLExtensionPropertyInfo) * count, true));
	ERR_FAIL_NULL_V(array, nullptr);
	*reinterpret_cast<List<PropertyInfo> **>(Memory::get_element_count_ptr(array)) = p_list;
	uint32_t i = 0;
	if (p_list != nullptr) {
		for (const PropertyInfo &info : *p_list) {
			array[i++] = info.to_record();
		}
	}
	return array;
}

void free_property_list_array(const VLExtensionPropertyInfo *p_array) {
	if (p_array == nullptr) {
		return;
	}
	VLExtensionPropertyInfo *array = const_cast<VLExtensionPropertyInfo *>(p_array);
	List<PropertyInfo> *list = *reinterpret_cast<List<PropertyInfo> **>(Memory::get_element_count_ptr(array));
	Memory::free_static(array, true);
	if (list != nullptr) {
		list->clear();
		memdelete(list);
	}
}

} // namespace velmor
