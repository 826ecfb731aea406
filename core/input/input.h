#pragma once

#include "core/input/input_event.h"
#include "core/object/object.h"
#include "core/os/mutex.h"
#include "core/templates/list.h"

// The one place where input events enter the engine: platform code (window
// messages, joypads, the MIDI input callback) and scripts hand events to
// parse_input_event, which buffers them or processes them at once.
// Processing brings the input state up to date and hands the event to the
// registered dispatch function, through which the display server routes it.
//
// So far Input has its intake, buffering, flushing and dispatch. The held
// key, mouse, touch and joypad state, emulated events and the action state
// arrive with the rest of the class; the event kinds they concern do not
// exist yet, so processing an event now means dispatching it.
//
// Made once with memnew during start-up and freed with memdelete at
// shut-down. Threads: intake and flushing run under the object's recursive
// lock, released around each call of the dispatch function; the flag
// setters take no lock.
class Input : public Object {
	VLCLASS(Input, Object);

public:
	typedef void (*EventDispatchFunc)(const Ref<InputEvent> &p_event);

private:
	static Input *singleton;

	Mutex _lock;
	bool _agile_event_flushing = false;
	bool _use_accumulated_input = true;
	List<Ref<InputEvent>> _event_buffer;
	EventDispatchFunc _event_dispatch_function = nullptr;

	// The lock is held.
	void _parse_input_event_impl(const Ref<InputEvent> &p_event, bool p_is_emulated);

public:
	static Input *get_singleton() { return singleton; }

	// Buffers the event (merging it into the last buffered one when that
	// absorbs it) while accumulation or agile flushing is on, else
	// processes it at once.
	void parse_input_event(const Ref<InputEvent> &p_event);
	// Processes every buffered event, oldest first, also those that arrive
	// during the flush.
	void flush_buffered_events();
	void set_event_dispatch_function(EventDispatchFunc p_function) { _event_dispatch_function = p_function; }

	void set_use_accumulated_input(bool p_enable) { _use_accumulated_input = p_enable; }
	bool is_using_accumulated_input() const { return _use_accumulated_input; }
	void set_agile_event_flushing(bool p_enable) { _agile_event_flushing = p_enable; }
	bool is_agile_event_flushing() const { return _agile_event_flushing; }

	Input();
	~Input() override;
};
