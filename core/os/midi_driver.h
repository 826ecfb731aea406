#pragma once

#include "core/error/error_list.h"
#include "core/input/input_enums.h"
#include "core/variant/variant.h"

#include <cstdint>

// Base of MIDI input. The platform driver opens the system's MIDI input
// devices and hands every incoming short message to send_event, which
// decodes it into an input event for Input, so MIDI arrives in the game like
// any other input. Drivers that receive raw bytes assemble messages with a
// Parser per device.
//
// One driver per process, made with the platform layer and freed with it.
// Threads: send_event runs on the system's MIDI callback thread; the
// connected-input list is written by open() before any callback runs.
class MIDIDriver {
	static MIDIDriver *singleton;

protected:
	PackedStringArray _connected_sources;

public:
	// Assembles messages from single bytes: running status, real-time bytes
	// between data bytes, system-exclusive data skipped. Made one per input
	// device by its driver; used by one thread at a time.
	class Parser {
	public:
		enum class ByteCategory {
			DATA,
			VOICE,
			SYSEX_BEGIN,
			SYSTEM_COMMON,
			SYSEX_END,
			REALTIME,
		};

	private:
		int32_t _device_index = 0;
		uint8_t _status = 0; // 0: none.
		uint8_t _data[2] = { 0, 0 };
		uint8_t _received_data_len = 0;
		bool _skipping_sys_ex = false;

	public:
		static ByteCategory category_of(uint8_t p_byte);
		// The low four bits of a voice status byte; 0 for any other byte.
		static uint8_t channel_of(uint8_t p_status);
		// How many data bytes follow the status byte.
		static uint8_t expected_data(uint8_t p_status);
		// The same for a message kind.
		static uint8_t expected_data(MIDIMessage p_message);
		static MIDIMessage message_of(uint8_t p_byte);

		void push_byte(uint8_t p_byte);

		explicit Parser(int32_t p_device_index = 0) :
				_device_index(p_device_index) {}
		virtual ~Parser() {}
	};

	static MIDIDriver *get_singleton() { return singleton; }

	virtual ~MIDIDriver();
	// Opens every input device and starts it.
	virtual Error open() = 0;
	// Stops and closes them.
	virtual void close() = 0;

	PackedStringArray get_connected_inputs() const { return _connected_sources; }

	// Decodes one message (status byte and its data bytes) into a MIDI
	// input event and hands it to Input. A message shorter than its kind
	// needs is reported and dropped.
	static void send_event(int32_t p_device_index, uint8_t p_status, const uint8_t *p_data = nullptr, uint32_t p_data_len = 0);

	MIDIDriver();
	MIDIDriver(const MIDIDriver &) = delete;
	MIDIDriver &operator=(const MIDIDriver &) = delete;
};
