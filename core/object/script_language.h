#pragma once

#include "core/io/resource.h"
#include "core/string/string_name.h"
#include "core/variant/callable.h"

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

// The registry of the global script classes (scripts that name a class of
// their own). No script language exists yet, so no class is registered.
class ScriptServer {
public:
	// Whether a global script class of that name is registered.
	static bool is_global_class(const StringName &p_class);
	// The path of that class's script file; empty for an unknown name.
	static String get_global_class_path(const String &p_class);
};

// The state of a script attached to one object; the object owns it. Only the
// operations the object model needs so far are declared; a script language
// implements them. No language exists yet, so no object has an instance.
class ScriptInstance {
public:
	// Whether the script chain defines a function of that name.
	virtual bool has_method(const StringName &p_method) const = 0;
	// Runs the script's function; the error code is CALL_OK exactly when a
	// function ran.
	virtual Variant call_method(const StringName &p_method, const Variant **p_args, int p_argcount, Callable::CallError &r_error) = 0;
	// Every notification the object receives, in its direction.
	virtual void deliver_notification(int p_notification, bool p_reversed) = 0;
	// Told when the owner's reference count goes from 1 to 2.
	virtual void on_refcount_incremented() {}
	// Asked when the owner's count drops to 1 or 0; false keeps the owner
	// alive.
	virtual bool on_refcount_decremented() { return true; }

	virtual ~ScriptInstance() {}
};

// A script: the code that script instances run. Each script language
// derives its own kind; no language exists yet, so no script is ever made.
class Script : public Resource {
	VLCLASS(Script, Resource);

public:
	// Whether this script is p_script or derives from it.
	virtual bool inherits_script(const Ref<Script> &p_script) const = 0;
	// The name under which the script registered itself globally; empty for
	// an unnamed script.
	virtual StringName get_global_name() const = 0;
	// Whether the script compiled into a usable class.
	virtual bool is_valid() const = 0;
	// Whether the script's class may only be extended, never instantiated.
	virtual bool is_abstract() const = 0;
	// The engine class that instances of the script are built on; empty
	// for a script that names none.
	virtual StringName get_instance_base_type() const { return StringName(); }

	Script() { _add_ancestry(AncestralClass::SCRIPT); }
};
