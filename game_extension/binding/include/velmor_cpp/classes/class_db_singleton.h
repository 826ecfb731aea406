#pragma once

// The wrapper of the engine's "ClassDB" singleton, through which the library
// asks the engine's class database (among others: the parent of a class, to
// find the nearest wrapped ancestor of an engine object's class).
//
// Made by its binding callbacks when get_singleton first asks for it; freed
// by the engine when the registry releases the singletons' bindings at the
// core level, which also forgets the cached pointer, so a later
// get_singleton asks the engine again. Threads: the singleton table's entry
// is guarded by its mutex; the cached pointer is written without it.

#include <velmor_cpp/classes/object.h>
#include <velmor_cpp/variant/dictionary.h>
#include <velmor_cpp/variant/packed_arrays.h>
#include <velmor_cpp/variant/string_name.h>

namespace velmor {

class ClassDBSingleton : public Object {
	VELMOR_ENGINE_CLASS(ClassDBSingleton, Object, "ClassDB")

	enum APIType {
		API_CORE = 0,
		API_EDITOR = 1,
		API_EXTENSION = 2,
		API_EDITOR_EXTENSION = 3,
		API_NONE = 4,
	};

	// The wrapper get_singleton found; null again once it is freed.
	static inline ClassDBSingleton *singleton = nullptr;

	~ClassDBSingleton() override;

	static ClassDBSingleton *get_singleton();

#include <velmor_cpp/classes/methods/class_db_singleton.gen.inc>
};

} // namespace velmor
