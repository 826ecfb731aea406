#pragma once

// A loaded library whose value functions come from the engine core, with
// counters on the Variant functions whose calls the library itself decides
// (destroying, making nil, evaluating), and helpers to read values back.

#include "library_fixture.h"

#include <velmor_cpp/variant/builtin_types.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmor_test {

struct VariantCallCounts {
	int destroy = 0;
	int new_nil = 0;
	int evaluate = 0;
};

// Counted since the last reset; only between SetUp and TearDown of a
// ValueTest.
extern VariantCallCounts variant_call_counts;

// The engine core's own function of that interface name, as its type.
template <typename F>
F engine_function(const char *p_name) {
	return reinterpret_cast<F>(engine_value_function(p_name));
}

class ValueTest : public HarnessTest {
protected:
	void SetUp() override;

	// Library reports, then the engine core's, since the last clear.
	std::vector<Report> library_reports() const;
	std::vector<Report> engine_reports() const;
};

// The text of a String as UTF-8.
std::string text(const velmor::String &p_string);

} // namespace velmor_test
