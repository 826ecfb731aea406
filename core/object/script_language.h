#pragma once

// The process-wide registry of script languages. For now only its per-thread
// entry points exist, which every engine thread calls around its work.
class ScriptRegistry {
public:
	// Enters the calling thread into every started script language, once per
	// thread. While no languages run, nothing is told and nothing is
	// recorded, so a later call still enters the thread.
	static void enter_thread();
	// The mirror of enter_thread: leaves the languages only if this thread
	// entered them.
	static void exit_thread();
	// Whether the calling thread has been entered into the languages.
	static bool is_thread_started();
};
