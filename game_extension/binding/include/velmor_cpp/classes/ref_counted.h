#pragma once

// The wrapper of the engine's RefCounted class: the parent of the library's
// own classes and of every resource wrapper. Its three reference-count
// methods are what Ref uses.
//
// Made by its binding callbacks around an engine object, or as the base of
// a library object by that class's create-instance callback; freed by the
// engine. Threads: as its engine object.

#include <velmor_cpp/classes/object.h>

namespace velmor {

class RefCounted : public Object {
	VELMOR_ENGINE_CLASS(RefCounted, Object, "RefCounted")

	// Takes the first reference of a new object without adding to its count.
	bool init_ref();
	// True when a reference was taken.
	bool reference();
	// True when the caller must now destroy the object.
	bool unreference();
};

} // namespace velmor
