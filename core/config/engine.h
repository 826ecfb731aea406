#pragma once

#include "core/string/string_name.h"

class Object;

// The engine's process-wide settings and its registry of named singleton
// objects. Start-up makes the one instance; until then get_singleton
// answers null, and callers treat that as "no singletons registered".
//
// For now only the singleton registry's queries exist, and nothing
// registers a singleton yet: has_singleton answers false for every name.
//
// Made once by start-up and freed at shut-down. Threads: the registry is
// filled at start-up and only read afterwards.
class Engine {
	static inline Engine *_singleton = nullptr;

public:
	static Engine *get_singleton() { return _singleton; }

	// Whether an object is registered under the name.
	bool has_singleton(const StringName &p_name) const;
	// The object registered under the name; ask has_singleton first.
	Object *get_singleton_object(const StringName &p_name) const;
};
