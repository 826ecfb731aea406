#include "core/os/midi_driver.h"

#include "core/input/input.h"
#include "core/object/object_test_utils.h"
#include "core/variant/variant_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every event Input dispatches while the fixture lives, as text.
class MIDIEvents : public testing::Test {
protected:
	static inline std::vector<std::string> seen;
	Input *input = nullptr;

	static void record(const Ref<InputEvent> &p_event) {
		const Ref<InputEventMIDI> midi = p_event;
		if (midi.is_null()) {
			seen.push_back("not MIDI");
			return;
		}
		seen.push_back("dev " + std::to_string(midi->get_device()) + " ch " + std::to_string(midi->get_channel()) +
				" msg " + std::to_string(midi->get_message()) + " pitch " + std::to_string(midi->get_pitch()) +
				" vel " + std::to_string(midi->get_velocity()) + " instr " + std::to_string(midi->get_instrument()) +
				" press " + std::to_string(midi->get_pressure()) + " ctl " + std::to_string(midi->get_controller_number()) +
				"=" + std::to_string(midi->get_controller_value()));
	}

	void SetUp() override {
		object_test_setup();
		seen.clear();
		input = memnew(Input);
		input->set_use_accumulated_input(false);
		input->set_event_dispatch_function(&MIDIEvents::record);
	}
	void TearDown() override { memdelete(input); }

	static std::vector<std::string> sent(int32_t p_device, uint8_t p_status, std::vector<uint8_t> p_data) {
		seen.clear();
		MIDIDriver::send_event(p_device, p_status, p_data.empty() ? nullptr : p_data.data(), uint32_t(p_data.size()));
		return seen;
	}

	static std::vector<std::string> parsed(std::vector<uint8_t> p_bytes) {
		seen.clear();
		MIDIDriver::Parser parser(1);
		for (uint8_t b : p_bytes) {
			parser.push_byte(b);
		}
		return seen;
	}
};

using Events = std::vector<std::string>;

TEST_F(MIDIEvents, ShortMessagesBecomeEvents) {
	struct Case {
		int32_t device;
		uint8_t status;
		std::vector<uint8_t> data;
		const char *event;
	};
	const Case cases[] = {
		{ 2, 0x90, { 60, 100 }, "dev 2 ch 0 msg 9 pitch 60 vel 100 instr 0 press 0 ctl 0=0" },
		{ 0, 0x9A, { 61, 0 }, "dev 0 ch 10 msg 9 pitch 61 vel 0 instr 0 press 0 ctl 0=0" },
		{ 0, 0x81, { 62, 40 }, "dev 0 ch 1 msg 8 pitch 62 vel 40 instr 0 press 0 ctl 0=0" },
		{ 0, 0xA2, { 63, 90 }, "dev 0 ch 2 msg 10 pitch 63 vel 0 instr 0 press 90 ctl 0=0" },
		{ 0, 0xB4, { 7, 127 }, "dev 0 ch 4 msg 11 pitch 0 vel 0 instr 0 press 0 ctl 7=127" },
		{ 0, 0xC5, { 7 }, "dev 0 ch 5 msg 12 pitch 0 vel 0 instr 7 press 0 ctl 0=0" },
		{ 0, 0xD6, { 33 }, "dev 0 ch 6 msg 13 pitch 0 vel 0 instr 0 press 33 ctl 0=0" },
		{ 0, 0xE3, { 0x00, 0x40 }, "dev 0 ch 3 msg 14 pitch 8192 vel 0 instr 0 press 0 ctl 0=0" },
		{ 0, 0xEF, { 0x7F, 0x7F }, "dev 0 ch 15 msg 14 pitch 16383 vel 0 instr 0 press 0 ctl 0=0" },
		{ 0, 0xF8, {}, "dev 0 ch 0 msg 248 pitch 0 vel 0 instr 0 press 0 ctl 0=0" },
		{ 0, 0xF2, { 1, 2 }, "dev 0 ch 0 msg 242 pitch 0 vel 0 instr 0 press 0 ctl 0=0" },
		// A status byte without the high bit carries no message.
		{ 3, 0x40, {}, "dev 3 ch 0 msg 0 pitch 0 vel 0 instr 0 press 0 ctl 0=0" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(sent(c.device, c.status, c.data), Events({ c.event })) << int(c.status);
	}
}

TEST_F(MIDIEvents, AShortMessageIsReportedAndDropped) {
	const char *report = "send_event|Condition \"p_data_len < Parser::expected_data(msg)\" is true.|";
	for (const auto &[status, data] : std::vector<std::pair<uint8_t, std::vector<uint8_t>>>{ { 0x90, { 60 } }, { 0xC0, {} }, { 0xF2, { 1 } } }) {
		Events events;
		EXPECT_EQ(reports_of([&] { events = sent(0, status, data); }), std::vector<std::string>({ report }));
		EXPECT_TRUE(events.empty());
	}
	// No data pointer counts as no data.
	Events events;
	EXPECT_EQ(reports_of([&] { seen.clear(); MIDIDriver::send_event(0, 0x90, nullptr, 2); events = seen; }), std::vector<std::string>({ report }));
	EXPECT_TRUE(events.empty());
}

TEST_F(MIDIEvents, ParserAssemblesMessagesFromBytes) {
	const std::string note60 = "dev 1 ch 0 msg 9 pitch 60 vel 100 instr 0 press 0 ctl 0=0";
	const std::string clock = "dev 1 ch 0 msg 248 pitch 0 vel 0 instr 0 press 0 ctl 0=0";
	struct Case {
		const char *name;
		std::vector<uint8_t> bytes;
		Events events;
	};
	const Case cases[] = {
		{ "running status", { 0x90, 60, 100, 62, 101 }, { note60, "dev 1 ch 0 msg 9 pitch 62 vel 101 instr 0 press 0 ctl 0=0" } },
		{ "system exclusive skipped", { 0xF0, 1, 2, 3, 0xF7 }, {} },
		{ "real-time between data bytes", { 0x90, 60, 0xF8, 100 }, { clock, note60 } },
		{ "one-byte running status", { 0xC2, 5, 6 }, { "dev 1 ch 2 msg 12 pitch 0 vel 0 instr 5 press 0 ctl 0=0", "dev 1 ch 2 msg 12 pitch 0 vel 0 instr 6 press 0 ctl 0=0" } },
		{ "system common clears its status", { 0xF2, 1, 2, 3, 4 }, { "dev 1 ch 0 msg 242 pitch 0 vel 0 instr 0 press 0 ctl 0=0" } },
		{ "tune request sent at once", { 0xF6, 5 }, { "dev 1 ch 0 msg 246 pitch 0 vel 0 instr 0 press 0 ctl 0=0" } },
		{ "data without status", { 60, 100 }, {} },
		{ "system common ends skipping", { 0xF0, 1, 0xF3, 9, 0x90, 60, 100 }, { "dev 1 ch 0 msg 243 pitch 0 vel 0 instr 0 press 0 ctl 0=0", note60 } },
		{ "new status drops a half message", { 0x90, 60, 0x80, 61, 0 }, { "dev 1 ch 0 msg 8 pitch 61 vel 0 instr 0 press 0 ctl 0=0" } },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(parsed(c.bytes), c.events) << c.name;
	}
}

TEST(MIDIDriverParser, ByteTables) {
	using P = MIDIDriver::Parser;
	using C = P::ByteCategory;
	struct Case {
		uint8_t byte;
		C category;
		uint8_t channel;
		uint8_t expected;
		MIDIMessage message;
	};
	const Case cases[] = {
		{ 0x00, C::DATA, 0, 0, MIDI_MESSAGE_NONE },
		{ 0x7F, C::DATA, 0, 0, MIDI_MESSAGE_NONE },
		{ 0x80, C::VOICE, 0, 2, MIDI_MESSAGE_NOTE_OFF },
		{ 0xBF, C::VOICE, 15, 2, MIDI_MESSAGE_CONTROL_CHANGE },
		{ 0xC0, C::VOICE, 0, 1, MIDI_MESSAGE_PROGRAM_CHANGE },
		{ 0xDF, C::VOICE, 15, 1, MIDI_MESSAGE_CHANNEL_PRESSURE },
		{ 0xE0, C::VOICE, 0, 2, MIDI_MESSAGE_PITCH_BEND },
		{ 0xEF, C::VOICE, 15, 2, MIDI_MESSAGE_PITCH_BEND },
		{ 0xF0, C::SYSEX_BEGIN, 0, 0, MIDI_MESSAGE_SYSTEM_EXCLUSIVE },
		{ 0xF1, C::SYSTEM_COMMON, 0, 1, MIDI_MESSAGE_QUARTER_FRAME },
		{ 0xF2, C::SYSTEM_COMMON, 0, 2, MIDI_MESSAGE_SONG_POSITION_POINTER },
		{ 0xF3, C::SYSTEM_COMMON, 0, 1, MIDI_MESSAGE_SONG_SELECT },
		{ 0xF6, C::SYSTEM_COMMON, 0, 0, MIDI_MESSAGE_TUNE_REQUEST },
		{ 0xF7, C::SYSEX_END, 0, 0, MIDIMessage(0xF7) },
		{ 0xF8, C::REALTIME, 0, 0, MIDI_MESSAGE_TIMING_CLOCK },
		{ 0xFF, C::REALTIME, 0, 0, MIDI_MESSAGE_SYSTEM_RESET },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(P::category_of(c.byte), c.category) << int(c.byte);
		EXPECT_EQ(P::channel_of(c.byte), c.channel) << int(c.byte);
		EXPECT_EQ(P::expected_data(c.byte), c.expected) << int(c.byte);
		EXPECT_EQ(P::message_of(c.byte), c.message) << int(c.byte);
		// The count of a message kind matches that of its status byte.
		EXPECT_EQ(P::expected_data(P::message_of(c.byte)), c.byte >= 0x80 ? c.expected : 0) << int(c.byte);
	}
}

// A driver with two named inputs.
class TwoInputDriver : public MIDIDriver {
public:
	int opened = 0;
	int closed = 0;
	Error open() override {
		opened++;
		_connected_sources = { "Keys", "Pads" };
		return OK;
	}
	void close() override { closed++; }
};

TEST(MIDIDriver, SingletonAndConnectedInputs) {
	EXPECT_EQ(MIDIDriver::get_singleton(), nullptr);
	{
		TwoInputDriver driver;
		EXPECT_EQ(MIDIDriver::get_singleton(), &driver);
		EXPECT_TRUE(driver.get_connected_inputs().is_empty());
		driver.open();
		const PackedStringArray inputs = driver.get_connected_inputs();
		ASSERT_EQ(inputs.size(), 2);
		EXPECT_EQ(inputs[1], "Pads");
	}
	EXPECT_EQ(MIDIDriver::get_singleton(), nullptr);
}

} // namespace
