#pragma once

// The base of every library object that stands for an engine object: its
// dispatch table, then `owner`, the engine object. The engine links an
// engine object to the library's object in two ways: as the object's
// instance (the library's own classes, whose methods and callbacks the
// engine calls) and as the library's instance binding (one per engine object
// and library token, made on demand through a table of binding callbacks).
//
// Engine-class wrappers are made around an existing engine object by the
// binding callbacks of their class and freed by the engine through them.
// Objects of the library's own classes are made by their class's
// create-instance callback, which sets the two thread-local construction
// slots below, and freed by the engine through the class's free-instance
// callback. Threads: an object is used on the threads its engine object
// allows; each creation sets and clears its own thread's slots.

#include <velmor_cpp/core/vlextension_interface.h>

#include <cstdint>

namespace velmor {

class StringName;
struct PropertyInfo;
template <typename T>
class List;

namespace internal {

// Both null outside the creation of a library object: the class-name
// static of the class being made and its binding callbacks.
extern constinit thread_local const StringName *constructing_class_name;
extern constinit thread_local const VLExtensionInstanceBindingCallbacks *constructing_binding_callbacks;

// Selects the constructor that makes a new engine object.
struct NewEngineObject {};

} // namespace internal

class Wrapped {
protected:
	// The engine object; null only while the object is being constructed.
	VLExtensionObjectPtr _owner = nullptr;

	// A new engine object of the native class p_engine_class, made by the
	// engine; the library class being created (the construction slots)
	// becomes its instance and its binding.
	Wrapped(internal::NewEngineObject, const StringName &p_engine_class);

public:
	// Around an existing engine object; makes no interface call.
	explicit Wrapped(VLExtensionObjectPtr p_owner) :
			_owner(p_owner) {}
	Wrapped(const Wrapped &) = delete;
	Wrapped &operator=(const Wrapped &) = delete;

	virtual bool is_extension_class() const { return false; }
	virtual ~Wrapped() {}

	// Sends the post-initialization notification to an Object wrapper.
	void post_initialize();

	// A class that binds nothing; classes hide it with their own.
	static void _bind_methods() {}

	VLExtensionObjectPtr _get_owner() const { return _owner; }
	// What crosses the interface for an object argument: the address of the
	// engine object pointer.
	const VLExtensionObjectPtr *_get_owner_address() const { return &_owner; }
};

// The library's object for an engine object, or null (also for a null
// engine object, asked without any interface call). An object the library
// has not seen gets its binding from the callbacks of its class, or of its
// nearest ancestor the library wraps.
Wrapped *get_object_instance_binding(VLExtensionObjectPtr p_engine_object);

// The binding callbacks registered for the class, else for its nearest
// registered ancestor in the engine's class tree; null (with a report) when
// none is.
const VLExtensionInstanceBindingCallbacks *get_instance_binding_callbacks(const StringName &p_class_name);

// A class's property list in the engine's form: a padded block of one
// property record per entry, pointing into the list's entries, with the
// list's address in the block header's second word so that the list lives
// as long as the array. p_list comes from memnew; the array takes it over.
// Writes the entry count to r_count when that is not null.
VLExtensionPropertyInfo *property_list_to_array(List<PropertyInfo> *p_list, uint32_t *r_count);
// Releases the array, then every entry of its list and the list itself.
void free_property_list_array(const VLExtensionPropertyInfo *p_array);

} // namespace velmor
