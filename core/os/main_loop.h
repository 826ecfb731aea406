#pragma once

#include "core/object/object.h"
#include "core/object/vlvirtual.h"

// Base class of the one object the frame loop drives. The platform's run
// loop calls initialize once, then per frame the fixed physics steps
// (physics_step_begin, physics_process, physics_step_end) and one process,
// and finalize once before shutting down. A true result from either step
// asks the program to quit.
//
// The base does no work of its own: scripts and native extension classes
// override "_initialize", "_physics_process", "_process" and "_finalize";
// engine subclasses (the scene tree) override the operations directly. The
// class also publishes the application notifications the platform layer
// sends to the main loop.
//
// Made with memnew by the start-up, handed to the OS object, and freed by the
// shut-down after finalize. Threads: main thread only.
class MainLoop : public Object {
	VLCLASS(MainLoop, Object);

protected:
	// The four overrides, in this order. Each declaration carries the
	// object's slot for the extension class's implementation: 0 until the
	// first call on an extension instance, then the function or the
	// all-ones marker for none, kept for the object's life. They are not
	// described to the class database: a script overrides one simply by
	// defining a function of that name.
	VLVIRTUAL(_initialize, void());
	VLVIRTUAL(_physics_process, bool(double));
	VLVIRTUAL(_process, bool(double));
	VLVIRTUAL(_finalize, void());

	static void _bind_methods();

public:
	enum {
		NOTIFICATION_OS_MEMORY_WARNING = 2009,
		NOTIFICATION_TRANSLATION_CHANGED = 2010,
		NOTIFICATION_WM_ABOUT = 2011,
		NOTIFICATION_CRASH = 2012,
		NOTIFICATION_OS_IME_UPDATE = 2013,
		NOTIFICATION_APPLICATION_RESUMED = 2014,
		NOTIFICATION_APPLICATION_PAUSED = 2015,
		NOTIFICATION_APPLICATION_FOCUS_IN = 2016,
		NOTIFICATION_APPLICATION_FOCUS_OUT = 2017,
		NOTIFICATION_TEXT_SERVER_CHANGED = 2018,
		NOTIFICATION_APPLICATION_PIP_MODE_ENTERED = 2019,
		NOTIFICATION_APPLICATION_PIP_MODE_EXITED = 2020,
	};

	virtual void initialize();
	virtual void physics_step_begin();
	// p_time: the step length in seconds. True asks the program to quit.
	virtual bool physics_process(double p_time);
	virtual void physics_step_end();
	// p_time: the frame step in seconds. True asks the program to quit.
	virtual bool process(double p_time);
	virtual void finalize();

	MainLoop() {}
};
