#pragma once

#include "core/string/string_name.h"

#include <cstdint>

class Object;

// The engine's process-wide run-time parameters and its registry of named
// singleton objects. Start-up makes the one instance; until then
// get_singleton answers null, and callers treat that as "no singletons
// registered".
//
// So far it holds the frame pacing parameters the OS layer reads at the end
// of each frame and the singleton registry's queries (nothing registers a
// singleton yet: has_singleton answers false for every name); the physics
// rates, time scale, counters and build information arrive with the rest of
// the class.
//
// Made once with memnew at the start of set-up and freed with memdelete at
// shut-down. Threads: written by the main thread, read by any; the registry
// is filled at start-up and only read afterwards.
class Engine {
	static inline Engine *_singleton = nullptr;

	uint32_t _frame_delay = 0;
	int32_t _max_fps = 0;

public:
	static Engine *get_singleton() { return _singleton; }

	// Extra sleep per frame, in milliseconds; 0: none.
	void set_frame_delay(uint32_t p_msec) { _frame_delay = p_msec; }
	uint32_t get_frame_delay() const { return _frame_delay; }
	// Frame-rate limit; 0: none. Negative values store 0.
	void set_max_fps(int32_t p_fps) { _max_fps = p_fps > 0 ? p_fps : 0; }
	int32_t get_max_fps() const { return _max_fps; }

	// Whether an object is registered under the name.
	bool has_singleton(const StringName &p_name) const;
	// The object registered under the name; ask has_singleton first.
	Object *get_singleton_object(const StringName &p_name) const;

	Engine();
	virtual ~Engine();
	Engine(const Engine &) = delete;
	Engine &operator=(const Engine &) = delete;
};
