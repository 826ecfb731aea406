#include "core/input/input.h"

#include "core/object/object_test_utils.h"
#include "core/variant/variant_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The order in which events reach the dispatch function, by device id.
class InputIntake : public testing::Test {
protected:
	static inline std::vector<int32_t> dispatched;
	static inline Input *current = nullptr;
	Input *input = nullptr;

	static void record(const Ref<InputEvent> &p_event) {
		dispatched.push_back(p_event->get_device());
		// A handler may hand Input another event while a flush runs.
		if (p_event->get_device() == 1) {
			current->parse_input_event(event(100));
		}
	}

	static Ref<InputEvent> event(int32_t p_device) {
		Ref<InputEventMIDI> e;
		e.instantiate();
		e->set_device(p_device);
		return e;
	}

	void SetUp() override {
		object_test_setup();
		dispatched.clear();
		input = memnew(Input);
		current = input;
		input->set_event_dispatch_function(&InputIntake::record);
	}
	void TearDown() override {
		memdelete(input);
		EXPECT_EQ(Input::get_singleton(), nullptr);
	}
};

TEST_F(InputIntake, BuffersUntilAFlushWhileAccumulating) {
	EXPECT_EQ(Input::get_singleton(), input);
	EXPECT_TRUE(input->is_using_accumulated_input());
	input->parse_input_event(event(1));
	input->parse_input_event(event(2));
	EXPECT_TRUE(dispatched.empty());
	input->flush_buffered_events();
	// The event handed in during the flush is processed by the same flush.
	EXPECT_EQ(dispatched, std::vector<int32_t>({ 1, 2, 100 }));
	input->flush_buffered_events();
	EXPECT_EQ(dispatched.size(), 3u);
}

TEST_F(InputIntake, ProcessesAtOnceWithoutBuffering) {
	input->set_use_accumulated_input(false);
	input->parse_input_event(event(3));
	EXPECT_EQ(dispatched, std::vector<int32_t>({ 3 }));

	// Agile flushing buffers without merging.
	input->set_agile_event_flushing(true);
	EXPECT_TRUE(input->is_agile_event_flushing());
	input->parse_input_event(event(4));
	EXPECT_EQ(dispatched.size(), 1u);
	input->flush_buffered_events();
	EXPECT_EQ(dispatched, std::vector<int32_t>({ 3, 4 }));
}

TEST_F(InputIntake, ANullEventIsRefused) {
	input->set_use_accumulated_input(false);
	EXPECT_EQ(reports_of([&] { input->parse_input_event(Ref<InputEvent>()); }), std::vector<std::string>({ "parse_input_event|Required object \"rp_event\" is null.|" }));
	EXPECT_TRUE(dispatched.empty());
}

} // namespace
