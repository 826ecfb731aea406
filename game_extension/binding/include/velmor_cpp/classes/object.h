#pragma once

// The wrapper of the engine's Object class, the root of every engine-class
// wrapper and of the library's own classes. It carries the class test
// between wrappers (cast_to) and the few Object methods the binding layer
// itself calls.
//
// Made by its binding callbacks around an engine object; freed by the
// engine through them. Threads: as its engine object.

#include <velmor_cpp/classes/engine_class.h>
#include <velmor_cpp/classes/wrapped.h>
#include <velmor_cpp/core/interface_state.h>
#include <velmor_cpp/variant/string.h>

#include <cstdint>

namespace velmor {

class Object : public Wrapped {
	VELMOR_ENGINE_CLASS(Object, Wrapped, "Object")

	enum {
		NOTIFICATION_POSTINITIALIZE = 0,
		NOTIFICATION_PREDELETE = 1,
	};

	String get_class() const;
	uint64_t get_instance_id() const;
	void notification(int32_t p_what, bool p_reversed = false);

	// The object as a T when its engine object is of T's engine class (or a
	// subclass) and its library object is a T wrapper (or derived); null
	// otherwise, and for a null object.
	template <typename T>
	static T *cast_to(Wrapped *p_object);
};

template <typename T>
T *Object::cast_to(Wrapped *p_object) {
	if (p_object == nullptr) {
		return nullptr;
	}
	void *tag = internal::classdb_get_class_tag(T::get_class_static()._native_ptr());
	const VLExtensionObjectPtr cast = internal::object_cast_to(p_object->_get_owner(), tag);
	if (cast == nullptr) {
		return nullptr;
	}
	return dynamic_cast<T *>(get_object_instance_binding(cast));
}

} // namespace velmor
