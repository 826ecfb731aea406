#pragma once

// Fixtures for testing the binding layer in the test process itself: a
// harness for the runtime's interface, and the library's process-wide state
// reset around every test.

#include "interface_harness.h"

#include <gtest/gtest.h>

namespace velmor_test {

// Forgets every interface pointer, the library handle and the level
// bookkeeping, as if the library had just been mapped.
void reset_library_state();

// Loads the interface from the harness through the start-up path.
bool load_interface(void *p_library);

// The reports the library made (not those of the engine core).
std::vector<Report> library_reports_of(const InterfaceHarness &p_harness);

// A harness installed, the library not loaded.
class HarnessTest : public ::testing::Test {
protected:
	InterfaceHarness harness;

	void SetUp() override { reset_library_state(); }
	void TearDown() override { reset_library_state(); }
};

// A harness installed and the library's interface loaded from it, with the
// records of start-up cleared.
class LoadedLibraryTest : public HarnessTest {
protected:
	void SetUp() override {
		HarnessTest::SetUp();
		ASSERT_TRUE(load_interface(this));
		harness.clear_records();
		harness.set_start_up_blocks();
	}
};

} // namespace velmor_test
