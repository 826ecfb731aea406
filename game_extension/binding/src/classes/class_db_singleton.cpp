#include <velmor_cpp/classes/class_db_singleton.h>

#include <velmor_cpp/core/class_db.h>
#include <velmor_cpp/core/error_macros.h>

#include <mutex>

namespace velmor {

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

// Forgetting the cached pointer as well as the table entry lets a later
// get_singleton ask the engine again instead of handing out freed memory.
ClassDBSingleton::~ClassDBSingleton() {
	if (this == singleton) {
		{
			std::lock_guard<std::mutex> guard(ClassDB::singleton_objects_mutex);
			ClassDB::singleton_objects.erase(get_class_static());
		}
		singleton = nullptr;
	}
}

} // namespace velmor
