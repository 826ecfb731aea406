#include <velmor_cpp/classes/object.h>

#include <velmor_cpp/classes/class_db_singleton.h>
#include <velmor_cpp/classes/ref_counted.h>
#include <velmor_cpp/core/class_db.h>
#include <velmor_cpp/core/engine_method_call.h>

#include <mutex>

namespace velmor {

// The hash constants are the engine's signature hashes of these methods.

String Object::get_class() const {
	static const VLExtensionMethodBindPtr bind = internal::fetch_method_bind(Object::get_class_static(), "get_class", 201670096);
	return internal::call_engine_method<String>(bind, _owner);
}

uint64_t Object::get_instance_id() const {
	static const VLExtensionMethodBindPtr bind = internal::fetch_method_bind(Object::get_class_static(), "get_instance_id", 3905245786);
	return internal::call_engine_method<uint64_t>(bind, _owner);
}

void Object::notification(int32_t p_what, bool p_reversed) {
	static const VLExtensionMethodBindPtr bind = internal::fetch_method_bind(Object::get_class_static(), "notification", 4023243586);
	internal::call_engine_method<void>(bind, _owner, p_what, p_reversed);
}

bool RefCounted::init_ref() {
	static const VLExtensionMethodBindPtr bind = internal::fetch_method_bind(RefCounted::get_class_static(), "init_ref", 2240911060);
	return internal::call_engine_method<bool>(bind, _owner);
}

bool RefCounted::reference() {
	static const VLExtensionMethodBindPtr bind = internal::fetch_method_bind(RefCounted::get_class_static(), "reference", 2240911060);
	return internal::call_engine_method<bool>(bind, _owner);
}

bool RefCounted::unreference() {
	static const VLExtensionMethodBindPtr bind = internal::fetch_method_bind(RefCounted::get_class_static(), "unreference", 2240911060);
	return internal::call_engine_method<bool>(bind, _owner);
}

ClassDBSingleton *ClassDBSingleton::get_singleton() {
	if (singleton != nullptr) {
		return singleton;
	}
	const VLExtensionObjectPtr object = internal::global_get_singleton(get_class_static()._native_ptr());
	if (object == nullptr) {
		return nullptr;
	}
	singleton = dynamic_cast<ClassDBSingleton *>(static_cast<Wrapped *>(internal::object_get_instance_binding(object, internal::token, _get_binding_callbacks())));
	if (singleton == nullptr) {
		return nullptr;
	}
	{
		std::lock_guard<std::mutex> guard(ClassDB::singleton_objects_mutex);
		Object *const *registered = ClassDB::singleton_objects.getptr(get_class_static());
		if (registered != nullptr) {
			if (*registered != singleton) {
				err_print_error("_register_engine_singleton", "include/velmor_cpp/core/class_db", 166, "Condition \"(*i).value != p_singleton\" is true.");
			}
		} else {
			ClassDB::singleton_objects.insert(get_class_static(), singleton);
		}
	}
	return singleton;
}

ClassDBSingleton::~ClassDBSingleton() {
	if (this == singleton) {
		std::lock_guard<std::mutex> guard(ClassDB::singleton_objects_mutex);
		ClassDB::singleton_objects.erase(get_class_static());
	}
}

StringName ClassDBSingleton::get_parent_class(const StringName &p_class) const {
	static const VLExtensionMethodBindPtr bind = internal::fetch_method_bind(ClassDBSingleton::get_class_static(), "get_parent_class", 1965194235);
	return internal::call_engine_method<StringName>(bind, _owner, p_class);
}

} // namespace velmor
