#pragma once

// The wrapper of the engine's "ClassDB" singleton, through which the library
// asks the engine's class database (here: the parent of a class, to find the
// nearest wrapped ancestor of an engine object's class).
//
// Made by its binding callbacks when get_singleton first asks for it; freed
// by the engine when the registry releases the singletons' bindings at the
// core level. get_singleton may not be called after that. Threads: the
// singleton table's entry is guarded by its mutex; the cached pointer is
// written without it.

#include <velmor_cpp/classes/object.h>
#include <velmor_cpp/variant/string_name.h>

namespace velmor {

class ClassDBSingleton : public Object {
	VELMOR_ENGINE_CLASS(ClassDBSingleton, Object, "ClassDB")

	// The wrapper get_singleton found; kept after the wrapper is freed.
	static inline ClassDBSingleton *singleton = nullptr;

	~ClassDBSingleton() override;

	static ClassDBSingleton *get_singleton();

	StringName get_parent_class(const StringName &p_class) const;
};

} // namespace velmor
