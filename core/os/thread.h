#pragma once

// Thread: native threads with engine thread ids.

#include "core/error/error_list.h"

#include <cstdint>

#ifndef _WIN32
#include <thread>
#endif

class String;

// A native thread with an engine thread id. Every thread that touches engine
// code has a 64-bit id: the main thread's is 1, every other thread draws one
// from a process-wide counter on first use (threads started here get their
// object's id). Ids are never reused.
//
// Ownership: a plain member or local of the code that starts the thread;
// destroying it while the thread runs detaches the thread.
// Threads: start and wait_to_finish on one object run on one thread at a
// time, never on the started thread itself; the static calls run on any
// thread.
// The members keep plain names, without the underscore of private members:
// reports print them.
class Thread {
public:
	typedef void (*Callback)(void *p_userdata);
	typedef uint64_t ID;

	static constexpr ID UNASSIGNED_ID = 0;
	static constexpr ID MAIN_ID = 1;

	enum Priority {
		PRIORITY_LOW,
		PRIORITY_NORMAL,
		PRIORITY_HIGH,
	};

	// Native threads get the system's default stack size.
	struct Settings {
		Priority priority;

		// A constructor rather than a member initialiser, so that start() can
		// take Settings() as its default inside this class.
		Settings() :
				priority(PRIORITY_NORMAL) {}
	};

	// Installed once by the platform layer. Every hook is optional.
	struct PlatformHooks {
		// Names the calling thread.
		Error (*name_hook)(const String &p_name) = nullptr;
		// Run in this order on every started thread, before its callback.
		void (*priority_hook)(Priority p_priority) = nullptr;
		void (*start_hook)() = nullptr;
		// Runs the thread's callback; must call p_callback(p_userdata).
		void (*call_wrapper)(Callback p_callback, void *p_userdata) = nullptr;
		// Run on every started thread after its callback.
		void (*end_hook)() = nullptr;
	};

private:
	ID id = UNASSIGNED_ID;
#ifdef _WIN32
	// HANDLE and thread id of the native thread; empty while not started.
	void *handle = nullptr;
	unsigned native_id = 0;
#else
	std::thread thread;
#endif

public:
	// Starts a native thread that runs p_callback(p_userdata) and returns its
	// new engine id; UNASSIGNED_ID when this object already runs a thread or
	// the thread could not be created.
	ID start(Callback p_callback, void *p_userdata, const Settings &p_settings = Settings());
	// Blocks until the thread has ended; the object can then be started again.
	void wait_to_finish();
	// True from start until wait_to_finish.
	bool is_started() const { return id != UNASSIGNED_ID; }
	ID get_id() const { return id; }

	// Names the calling thread through the platform's name hook;
	// ERR_UNAVAILABLE when the platform has none.
	static Error set_name(const String &p_name);
	// The calling thread's engine id, assigned on first use.
	static ID get_caller_id();
	static ID get_main_id() { return MAIN_ID; }
	static bool is_main_thread() { return get_caller_id() == MAIN_ID; }

	static void set_platform_hooks(const PlatformHooks &p_hooks);

	// Start-up only: make_main_thread makes the calling thread the main
	// thread (id 1, safe for nodes); release_main_thread gives it a fresh id
	// and clears its safe-for-nodes flag.
	static void make_main_thread();
	static void release_main_thread();

	Thread() = default;
	// A thread still running is detached: it goes on on its own.
	~Thread();
	Thread(const Thread &) = delete;
	Thread &operator=(const Thread &) = delete;
};

// Whether the calling thread may touch the scene tree. False on every new
// thread; start-up sets it on the main thread, and the worker pool clears it
// while a task runs.
bool is_current_thread_safe_for_nodes();
void set_current_thread_safe_for_nodes(bool p_safe);
