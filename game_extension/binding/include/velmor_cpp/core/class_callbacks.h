#pragma once

// The callbacks through which the engine reaches the instances of one of the
// library's classes, and the class-declaration macro that gives a library
// class its name, its creation and its place in the registry.
//
// Every class has its own family (an instantiation per class): property
// writes and reads, the property list and its release, revert queries,
// property validation, notifications, the text form, the release and
// re-creation of instances, and the three instance binding callbacks. The
// library's classes add no properties and keep no per-instance binding
// object, so most members answer "nothing here". Every callback that takes
// an instance accepts a null one and then does nothing.
//
// Usage, at the top of a library class's body:
//
//     class TrailCore : public RefCounted {
//         VELMOR_CLASS(TrailCore, RefCounted)
//     protected:
//         static void _bind_methods();
//     };
//
// Threads: the callbacks keep no state; they run on whatever thread the
// engine calls them.

#include <velmor_cpp/classes/object.h>
#include <velmor_cpp/classes/wrapped.h>
#include <velmor_cpp/core/class_db.h>
#include <velmor_cpp/core/memory.h>
#include <velmor_cpp/core/property_info.h>
#include <velmor_cpp/templates/list.h>
#include <velmor_cpp/variant/string.h>
#include <velmor_cpp/variant/string_name.h>

namespace velmor {

namespace internal {

// The text form "<Class#id>" of an object.
String object_text_form(Object *p_object);
// The engine's record with a resource-type hint takes its hint text as the
// class name; every field is written back.
void validate_property_record(VLExtensionPropertyInfo *p_property);

template <typename T>
struct ExtensionClassCallbacks {
	static VLExtensionBool set_callback(VLExtensionClassInstancePtr, VLExtensionConstStringNamePtr, VLExtensionConstVariantPtr) { return 0; }
	static VLExtensionBool get_callback(VLExtensionClassInstancePtr, VLExtensionConstStringNamePtr, VLExtensionVariantPtr) { return 0; }
	static VLExtensionBool property_can_revert_callback(VLExtensionClassInstancePtr, VLExtensionConstStringNamePtr) { return 0; }
	static VLExtensionBool property_get_revert_callback(VLExtensionClassInstancePtr, VLExtensionConstStringNamePtr, VLExtensionVariantPtr) { return 0; }

	static const VLExtensionPropertyInfo *get_property_list_callback(VLExtensionClassInstancePtr p_instance, uint32_t *r_count) {
		if (p_instance == nullptr) {
			if (r_count != nullptr) {
				*r_count = 0;
			}
			return nullptr;
		}
		// The class adds no properties: an empty list.
		return property_list_to_array(memnew(List<PropertyInfo>), r_count);
	}

	static void free_property_list_callback(VLExtensionClassInstancePtr p_instance, const VLExtensionPropertyInfo *p_list, uint32_t p_count) {
		(void)p_count;
		if (p_instance != nullptr) {
			free_property_list_array(p_list);
		}
	}

	static VLExtensionBool validate_property_callback(VLExtensionClassInstancePtr p_instance, VLExtensionPropertyInfo *p_property) {
		if (p_instance == nullptr) {
			return 0;
		}
		validate_property_record(p_property);
		return 1;
	}

	static void notification_callback(VLExtensionClassInstancePtr, int32_t, VLExtensionBool) {}

	static void to_string_callback(VLExtensionClassInstancePtr p_instance, VLExtensionBool *r_is_valid, VLExtensionStringPtr p_out) {
		if (p_instance == nullptr) {
			return;
		}
		*static_cast<String *>(p_out) = object_text_form(static_cast<T *>(static_cast<Wrapped *>(p_instance)));
		*r_is_valid = 1;
	}

	// Runs the instance's complete destructor through its table and frees
	// its memory; the class userdata is not read.
	static void free_instance_callback(void *p_class_userdata, VLExtensionClassInstancePtr p_instance) {
		(void)p_class_userdata;
		if (p_instance != nullptr) {
			memdelete(static_cast<Wrapped *>(p_instance));
		}
	}

	static VLExtensionClassInstancePtr recreate_instance_callback(void *, VLExtensionObjectPtr) { return nullptr; }

	static void *binding_create_callback(void *, void *) { return nullptr; }
	static void binding_free_callback(void *, void *, void *) {}
	static VLExtensionBool binding_reference_callback(void *, void *, VLExtensionBool) { return 1; }

	static constexpr VLExtensionInstanceBindingCallbacks binding_callbacks = { &binding_create_callback, &binding_free_callback, &binding_reference_callback };

	// The class's own creation: the construction slots name the class while
	// its Wrapped base makes the engine object, and are cleared whatever
	// happens. Returns the engine object, or null when none was made.
	static VLExtensionObjectPtr create_instance(bool p_notify_postinitialize) {
		constructing_class_name = &T::get_class_static();
		constructing_binding_callbacks = &binding_callbacks;
		T *instance = memnew(T);
		constructing_class_name = nullptr;
		constructing_binding_callbacks = nullptr;
		if (instance == nullptr) {
			return nullptr;
		}
		const VLExtensionObjectPtr owner = instance->_get_owner();
		if (owner == nullptr) {
			memdelete(static_cast<Wrapped *>(instance));
			return nullptr;
		}
		if (p_notify_postinitialize) {
			instance->post_initialize();
		}
		return owner;
	}
};

} // namespace internal

} // namespace velmor

// The class-name static is built once, on first use, from the name held as
// 32-bit characters; its address is the class userdata the engine passes
// back.
#define VELMOR_CLASS(m_class, m_inherits) \
	friend class ::velmor::ClassDB; \
	friend struct ::velmor::internal::ExtensionClassCallbacks<m_class>; \
	static inline bool _methods_bound = false; \
\
public: \
	typedef m_class self_type; \
	typedef m_inherits parent_type; \
	static const ::velmor::StringName &get_class_static() { \
		static const ::velmor::StringName name{ ::velmor::String(U"" #m_class) }; \
		return name; \
	} \
	static VLExtensionObjectPtr _create_instance_callback(void *p_class_userdata, VLExtensionBool p_notify_postinitialize) { \
		(void)p_class_userdata; \
		return ::velmor::internal::ExtensionClassCallbacks<m_class>::create_instance(p_notify_postinitialize != 0); \
	} \
	bool is_extension_class() const override { return true; } \
\
private:
