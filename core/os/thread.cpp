// Thread: starting and waiting for native threads, and the engine thread ids.

#include "core/os/thread.h"

#include "core/object/script_language.h"
#include "core/os/memory.h"

#include <atomic>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <process.h>
#include <windows.h>
#else
#include <system_error>
#endif

// Every new id is the counter's value after an increment: 1 is the main
// thread's, so the first id handed out is 2.
static constinit std::atomic<Thread::ID> id_counter{ Thread::MAIN_ID };

static thread_local Thread::ID caller_id = Thread::UNASSIGNED_ID;
static thread_local bool caller_id_assigned = false;
static thread_local bool current_thread_safe_for_nodes = false;

static Thread::PlatformHooks platform_hooks;

static Thread::ID _next_id() {
	return id_counter.fetch_add(1) + 1;
}

namespace {

struct StartRecord {
	Thread::ID id = Thread::UNASSIGNED_ID;
	Thread::Settings settings;
	Thread::Callback callback = nullptr;
	void *userdata = nullptr;
};

} // namespace

static void _thread_main(StartRecord *p_record) {
	const Thread::ID id = p_record->id;
	const Thread::Settings settings = p_record->settings;
	const Thread::Callback callback = p_record->callback;
	void *userdata = p_record->userdata;
	// Released before the callback runs: a detached thread then holds no
	// engine memory while it finishes on its own.
	memdelete(p_record);

	// The thread draws its own first-use id like any thread, then takes the
	// one its object was given.
	Thread::get_caller_id();
	caller_id = id;

	if (platform_hooks.priority_hook) {
		platform_hooks.priority_hook(settings.priority);
	}
	if (platform_hooks.start_hook) {
		platform_hooks.start_hook();
	}

	ScriptRegistry::enter_thread();

	if (platform_hooks.call_wrapper) {
		platform_hooks.call_wrapper(callback, userdata);
	} else {
		callback(userdata);
	}

	ScriptRegistry::exit_thread();

	if (platform_hooks.end_hook) {
		platform_hooks.end_hook();
	}
}

#ifdef _WIN32
static unsigned __stdcall _thread_entry(void *p_record) {
	_thread_main(static_cast<StartRecord *>(p_record));
	return 0;
}
#endif

Thread::ID Thread::start(Callback p_callback, void *p_userdata, const Settings &p_settings) {
	ERR_FAIL_COND_V_MSG(id != UNASSIGNED_ID, UNASSIGNED_ID, "A Thread object has been re-started without wait_to_finish() having been called on it.");
	// Without this check the new thread would jump to address zero.
	ERR_FAIL_NULL_V(p_callback, UNASSIGNED_ID);

	id = _next_id();

	StartRecord *record = memnew(StartRecord);
	record->id = id;
	record->settings = p_settings;
	record->callback = p_callback;
	record->userdata = p_userdata;

	bool created = true;
#ifdef _WIN32
	const uintptr_t native = _beginthreadex(nullptr, 0, _thread_entry, record, 0, &native_id);
	if (native == 0) {
		created = false;
		native_id = 0;
	} else {
		handle = reinterpret_cast<void *>(native);
	}
#else
	try {
		thread = std::thread(_thread_main, record);
	} catch (const std::system_error &) {
		created = false;
	}
#endif
	if (!created) {
		// Callers treat an unassigned id as "not started".
		memdelete(record);
		id = UNASSIGNED_ID;
		ERR_FAIL_V_MSG(UNASSIGNED_ID, "The system could not create a thread.");
	}
	return id;
}

void Thread::wait_to_finish() {
	ERR_FAIL_COND_MSG(id == UNASSIGNED_ID, "Attempt of waiting to finish on a thread that was never started.");
	ERR_FAIL_COND_MSG(id == get_caller_id(), "Threads can't wait to finish on themselves, another thread must wait.");

#ifdef _WIN32
	CRASH_COND(handle == nullptr);
	// The thread may have changed its engine id (main thread hand-over);
	// waiting on its own handle would never return.
	CRASH_COND(native_id == GetCurrentThreadId());
	WaitForSingleObject(static_cast<HANDLE>(handle), INFINITE);
	CloseHandle(static_cast<HANDLE>(handle));
	handle = nullptr;
	native_id = 0;
#else
	CRASH_COND(!thread.joinable());
	CRASH_COND(thread.get_id() == std::this_thread::get_id());
	thread.join();
#endif

	id = UNASSIGNED_ID;
}

Thread::~Thread() {
#ifdef _WIN32
	if (handle) {
		CloseHandle(static_cast<HANDLE>(handle));
	}
#else
	if (thread.joinable()) {
		thread.detach();
	}
#endif
}

Error Thread::set_name(const String &p_name) {
	if (platform_hooks.name_hook) {
		return platform_hooks.name_hook(p_name);
	}
	return ERR_UNAVAILABLE;
}

Thread::ID Thread::get_caller_id() {
	if (!caller_id_assigned) [[unlikely]] {
		caller_id_assigned = true;
		caller_id = _next_id();
	}
	return caller_id;
}

void Thread::set_platform_hooks(const PlatformHooks &p_hooks) {
	platform_hooks = p_hooks;
}

void Thread::make_main_thread() {
	caller_id_assigned = true;
	caller_id = MAIN_ID;
	current_thread_safe_for_nodes = true;
}

void Thread::release_main_thread() {
	caller_id_assigned = true;
	caller_id = _next_id();
	current_thread_safe_for_nodes = false;
}

bool is_current_thread_safe_for_nodes() {
	return current_thread_safe_for_nodes;
}

void set_current_thread_safe_for_nodes(bool p_safe) {
	current_thread_safe_for_nodes = p_safe;
}
