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

// The state of a script attached to one object; the object owns it. Only the
// operations the object model needs so far are declared; a script language
// implements them. No language exists yet, so no object has an instance.
class ScriptInstance {
public:
	// Every notification the object receives, in its direction.
	virtual void deliver_notification(int p_notification, bool p_reversed) = 0;
	// Told when the owner's reference count goes from 1 to 2.
	virtual void on_refcount_incremented() {}
	// Asked when the owner's count drops to 1 or 0; false keeps the owner
	// alive.
	virtual bool on_refcount_decremented() { return true; }

	virtual ~ScriptInstance() {}
};
