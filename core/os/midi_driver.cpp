#include "core/os/midi_driver.h"

#include "core/input/input.h"

MIDIDriver *MIDIDriver::singleton = nullptr;

MIDIDriver::Parser::ByteCategory MIDIDriver::Parser::category_of(uint8_t p_byte) {
	if (p_byte < 0x80) {
		return ByteCategory::DATA;
	}
	if (p_byte < 0xF0) {
		return ByteCategory::VOICE;
	}
	if (p_byte == 0xF0) {
		return ByteCategory::SYSEX_BEGIN;
	}
	if (p_byte < 0xF7) {
		return ByteCategory::SYSTEM_COMMON;
	}
	if (p_byte == 0xF7) {
		return ByteCategory::SYSEX_END;
	}
	return ByteCategory::REALTIME;
}

uint8_t MIDIDriver::Parser::channel_of(uint8_t p_status) {
	return category_of(p_status) == ByteCategory::VOICE ? (p_status & 0x0F) : 0;
}

uint8_t MIDIDriver::Parser::expected_data(uint8_t p_status) {
	if (p_status >= 0x80 && p_status <= 0xBF) {
		return 2;
	}
	if (p_status >= 0xC0 && p_status <= 0xDF) {
		return 1;
	}
	if (p_status >= 0xE0 && p_status <= 0xEF) {
		return 2;
	}
	switch (p_status) {
		case 0xF1:
		case 0xF3:
			return 1;
		case 0xF2:
			return 2;
		default:
			return 0;
	}
}

uint8_t MIDIDriver::Parser::expected_data(MIDIMessage p_message) {
	// A channel message is the status byte's high four bits.
	const uint32_t kind = uint32_t(p_message);
	return expected_data(uint8_t(kind < 0x10 ? kind << 4 : kind));
}

MIDIMessage MIDIDriver::Parser::message_of(uint8_t p_byte) {
	switch (category_of(p_byte)) {
		case ByteCategory::DATA:
			return MIDI_MESSAGE_NONE;
		case ByteCategory::VOICE:
			return MIDIMessage(p_byte >> 4);
		default:
			return MIDIMessage(p_byte);
	}
}

void MIDIDriver::Parser::push_byte(uint8_t p_byte) {
	switch (category_of(p_byte)) {
		case ByteCategory::REALTIME:
			// Sent at once; may fall between another message's data bytes.
			send_event(_device_index, p_byte);
			return;
		case ByteCategory::SYSEX_BEGIN:
			_status = p_byte;
			_skipping_sys_ex = true;
			return;
		case ByteCategory::SYSEX_END:
			_status = 0;
			_skipping_sys_ex = false;
			return;
		case ByteCategory::SYSTEM_COMMON:
			_skipping_sys_ex = false;
			_received_data_len = 0;
			_status = 0;
			if (expected_data(p_byte) > 0) {
				_status = p_byte;
			} else {
				send_event(_device_index, p_byte);
			}
			return;
		case ByteCategory::VOICE:
			_status = p_byte;
			_received_data_len = 0;
			_skipping_sys_ex = false;
			return;
		case ByteCategory::DATA:
			break;
	}

	const uint8_t expected = expected_data(_status);
	if (_skipping_sys_ex || _status == 0 || expected == 0) {
		return;
	}
	_data[_received_data_len++] = p_byte;
	if (_received_data_len == expected) {
		send_event(_device_index, _status, _data, _received_data_len);
		_received_data_len = 0;
		if (_status >= 0xF0) {
			_status = 0; // Only voice messages keep a running status.
		}
	}
}

void MIDIDriver::send_event(int32_t p_device_index, uint8_t p_status, const uint8_t *p_data, uint32_t p_data_len) {
	if (p_data == nullptr) {
		p_data_len = 0; // No bytes to read, whatever the length says.
	}
	const MIDIMessage msg = Parser::message_of(p_status);
	ERR_FAIL_COND(p_data_len < Parser::expected_data(msg));

	Ref<InputEventMIDI> event;
	event.instantiate();
	event->set_device(p_device_index);
	event->set_channel(Parser::channel_of(p_status));
	event->set_message(msg);
	switch (msg) {
		case MIDI_MESSAGE_NOTE_OFF:
		case MIDI_MESSAGE_NOTE_ON:
			event->set_pitch(p_data[0]);
			event->set_velocity(p_data[1]);
			break;
		case MIDI_MESSAGE_AFTERTOUCH:
			event->set_pitch(p_data[0]);
			event->set_pressure(p_data[1]);
			break;
		case MIDI_MESSAGE_CONTROL_CHANGE:
			event->set_controller_number(p_data[0]);
			event->set_controller_value(p_data[1]);
			break;
		case MIDI_MESSAGE_PROGRAM_CHANGE:
			event->set_instrument(p_data[0]);
			break;
		case MIDI_MESSAGE_CHANNEL_PRESSURE:
			event->set_pressure(p_data[0]);
			break;
		case MIDI_MESSAGE_PITCH_BEND:
			event->set_pitch(p_data[1] * 128 + p_data[0]);
			break;
		default:
			break;
	}

	Input *input = Input::get_singleton();
	ERR_FAIL_NULL(input);
	input->parse_input_event(event);
}

MIDIDriver::MIDIDriver() {
	singleton = this;
}

MIDIDriver::~MIDIDriver() {
	if (singleton == this) {
		singleton = nullptr;
	}
}
