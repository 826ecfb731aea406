#pragma once

// The wrapper of the engine's Object class, the root of every engine-class
// wrapper and of the library's own classes. Besides the engine's Object
// methods it carries the class test between wrappers (cast_to).
//
// Made by its binding callbacks around an engine object; freed by the
// engine through them. Threads: as its engine object.

#include <velmor_cpp/classes/engine_class.h>
#include <velmor_cpp/classes/wrapped.h>
#include <velmor_cpp/core/error_list.h>
#include <velmor_cpp/core/interface_state.h>
#include <velmor_cpp/variant/array.h>
#include <velmor_cpp/variant/callable.h>
#include <velmor_cpp/variant/node_path.h>
#include <velmor_cpp/variant/string.h>
#include <velmor_cpp/variant/string_name.h>
#include <velmor_cpp/variant/variant.h>

#include <cstdint>

namespace velmor {

class Object : public Wrapped {
	VELMOR_ENGINE_CLASS(Object, Wrapped, "Object")

	enum {
		NOTIFICATION_POSTINITIALIZE = 0,
		NOTIFICATION_PREDELETE = 1,
	};

	// The object as a T when its engine object is of T's engine class (or a
	// subclass) and its library object is a T wrapper (or derived); null
	// otherwise, and for a null object.
	template <typename T>
	static T *cast_to(Wrapped *p_object);

#include <velmor_cpp/classes/methods/object.gen.inc>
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
