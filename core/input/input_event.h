#pragma once

#include "core/input/input_enums.h"
#include "core/io/resource.h"

#include <cstdint>

// One input event: what a device reported, handed to Input and from there to
// the window that owns it.
//
// So far only the base and the MIDI event exist, with the fields the MIDI
// driver fills; the other event kinds, matching against actions and the text
// forms arrive with the rest of the input events.
//
// Made with Ref<...>::instantiate by whoever reports the event; freed with
// its last reference. Threads: built on one thread, then only read.
class InputEvent : public Resource {
	VLCLASS(InputEvent, Resource);

	int32_t _device = 0;

public:
	void set_device(int32_t p_device) { _device = p_device; }
	int32_t get_device() const { return _device; }

	// Whether this buffered event absorbed p_event, the next one. Only
	// motion-like events merge; the base never does.
	virtual bool accumulate(const Ref<InputEvent> &p_event) {
		(void)p_event;
		return false;
	}

	InputEvent() {}
};

// One message from a MIDI input device, decoded by the MIDI driver. Every
// field is a plain value, 0 by default.
class InputEventMIDI : public InputEvent {
	VLCLASS(InputEventMIDI, InputEvent);

	int32_t _channel = 0;
	MIDIMessage _message = MIDI_MESSAGE_NONE;
	int32_t _pitch = 0;
	int32_t _velocity = 0;
	int32_t _instrument = 0;
	int32_t _pressure = 0;
	int32_t _controller_number = 0;
	int32_t _controller_value = 0;

public:
	void set_channel(int32_t p_channel) { _channel = p_channel; }
	int32_t get_channel() const { return _channel; }
	void set_message(MIDIMessage p_message) { _message = p_message; }
	MIDIMessage get_message() const { return _message; }
	void set_pitch(int32_t p_pitch) { _pitch = p_pitch; }
	int32_t get_pitch() const { return _pitch; }
	void set_velocity(int32_t p_velocity) { _velocity = p_velocity; }
	int32_t get_velocity() const { return _velocity; }
	void set_instrument(int32_t p_instrument) { _instrument = p_instrument; }
	int32_t get_instrument() const { return _instrument; }
	void set_pressure(int32_t p_pressure) { _pressure = p_pressure; }
	int32_t get_pressure() const { return _pressure; }
	void set_controller_number(int32_t p_controller_number) { _controller_number = p_controller_number; }
	int32_t get_controller_number() const { return _controller_number; }
	void set_controller_value(int32_t p_controller_value) { _controller_value = p_controller_value; }
	int32_t get_controller_value() const { return _controller_value; }

	InputEventMIDI() {}
};
