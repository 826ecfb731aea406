#pragma once

// The base of every library object that stands for an engine object: its
// dispatch table, then `owner`, the engine object. Values that carry objects
// (Variant, the object results of built-in methods) hand the engine the
// address of `owner` and turn engine objects back into library objects with
// get_object_instance_binding.
//
// Made around an existing engine object by the binding callbacks of its
// wrapper class; freed by the engine through those callbacks. Threads: an
// object is used on the threads its engine object allows.

#include <velmor_cpp/core/vlextension_interface.h>

namespace velmor {

class Wrapped {
protected:
	// The engine object; null only while the object is being constructed.
	VLExtensionObjectPtr _owner = nullptr;

public:
	// Around an existing engine object; makes no interface call.
	explicit Wrapped(VLExtensionObjectPtr p_owner) :
			_owner(p_owner) {}
	Wrapped(const Wrapped &) = delete;
	Wrapped &operator=(const Wrapped &) = delete;

	virtual bool is_extension_class() const { return false; }
	virtual ~Wrapped() {}

	VLExtensionObjectPtr _get_owner() const { return _owner; }
	// What crosses the interface for an object argument: the address of the
	// engine object pointer.
	const VLExtensionObjectPtr *_get_owner_address() const { return &_owner; }
};

// The library's object for an engine object, or null (also for a null
// engine object). Answers the binding this library already holds for the
// object; making a binding for an object the library has not seen needs the
// per-class binding callbacks of the class registry, which answer null until
// the registry exists.
Wrapped *get_object_instance_binding(VLExtensionObjectPtr p_engine_object);

} // namespace velmor
