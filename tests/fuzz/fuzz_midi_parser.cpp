// MIDI input from a device: the first byte picks the path. Even: the rest
// is a byte stream through one device's parser (running status, real-time
// bytes between data bytes, system-exclusive data). Odd: the rest is a
// series of messages handed to send_event as a driver would, each a status
// byte, a length byte (0 to 3) and up to that many data bytes.

#include "core/input/input.h"
#include "core/object/class_db.h"
#include "core/os/midi_driver.h"
#include "core/os/thread.h"
#include "core/string/string_name.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Whether the events come from the parser, whose data bytes are all below
// 0x80.
static bool fuzz_midi_parsed = false;

static void fuzz_midi_check(const Ref<InputEvent> &p_event) {
	const Ref<InputEventMIDI> midi = p_event;
	if (midi.is_null() || midi->get_channel() < 0 || midi->get_channel() > 15) {
		__builtin_trap();
	}
	if (fuzz_midi_parsed && (midi->get_pitch() > 16383 || midi->get_velocity() > 127 || midi->get_pressure() > 127 ||
									midi->get_instrument() > 127 || midi->get_controller_number() > 127 || midi->get_controller_value() > 127)) {
		__builtin_trap();
	}
}

static void fuzz_midi_setup() {
	static const bool ready = [] {
		StringName::setup();
		Thread::make_main_thread();
		// Shut down as the engine does, the class database first, so that
		// the leak checker sees the method binds released.
		std::atexit(StringName::cleanup);
		std::atexit(ClassDB::cleanup);
		Input *input = memnew(Input);
		input->set_use_accumulated_input(false);
		input->set_event_dispatch_function(&fuzz_midi_check);
		return true;
	}();
	(void)ready;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	fuzz_midi_setup();
	if (p_size == 0) {
		return 0;
	}
	const int32_t device = p_data[0] >> 1;
	fuzz_midi_parsed = (p_data[0] & 1) == 0;
	size_t at = 1;
	if (fuzz_midi_parsed) {
		MIDIDriver::Parser parser(device);
		for (; at < p_size; at++) {
			parser.push_byte(p_data[at]);
		}
		return 0;
	}
	while (at + 2 <= p_size) {
		const uint8_t status = p_data[at];
		uint32_t length = p_data[at + 1] & 3;
		at += 2;
		if (length > p_size - at) {
			length = uint32_t(p_size - at);
		}
		MIDIDriver::send_event(device, status, length > 0 ? p_data + at : nullptr, length);
		at += length;
	}
	return 0;
}
