#pragma once

#include "core/os/thread.h"
#include "core/string/string_name.h"

#include <cstdlib>

// The process-wide state the benchmarks share: the name table and the main
// thread's identity, set up once for the whole run whichever benchmark
// comes first.
inline void ensure_bench_setup() {
	static const bool ready = [] {
		StringName::setup();
		Thread::make_main_thread();
		// Names still held at exit are reported by the table's clean-up
		// like in the engine, so the run ends the way the engine does.
		std::atexit(StringName::cleanup);
		return true;
	}();
	(void)ready;
}
