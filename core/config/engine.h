#pragma once

#include <cstdint>

// The process-wide record of the engine's run-time parameters.
//
// So far it holds only the frame pacing parameters the OS layer reads at the
// end of each frame; the physics rates, time scale, counters, singleton
// registry and build information arrive with the rest of the class.
//
// Made once with memnew at the start of set-up and freed with memdelete at
// shut-down. Threads: written by the main thread, read by any.
class Engine {
	static Engine *singleton;

	uint32_t _frame_delay = 0;
	int32_t _max_fps = 0;

public:
	static Engine *get_singleton() { return singleton; }

	// Extra sleep per frame, in milliseconds; 0: none.
	void set_frame_delay(uint32_t p_msec) { _frame_delay = p_msec; }
	uint32_t get_frame_delay() const { return _frame_delay; }
	// Frame-rate limit; 0: none. Negative values store 0.
	void set_max_fps(int32_t p_fps) { _max_fps = p_fps > 0 ? p_fps : 0; }
	int32_t get_max_fps() const { return _max_fps; }

	Engine();
	virtual ~Engine();
	Engine(const Engine &) = delete;
	Engine &operator=(const Engine &) = delete;
};
