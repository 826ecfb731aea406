// Error reporting: which runtime printer each report reaches, the index
// error text, and the reports made before the printers are known.

#include "library_fixture.h"

#include <velmor_cpp/core/error_macros.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace velmor_test {
namespace {

using ErrorReportingTest = LoadedLibraryTest;

TEST_F(ErrorReportingTest, EachFormReachesItsPrinter) {
	struct Case {
		const char *message; // null: the form without a message
		bool warning;
		const char *kind;
		bool with_message;
	};
	const Case cases[] = {
		{ nullptr, false, "ERROR", false },
		{ nullptr, true, "WARNING", false },
		{ "the message", false, "ERROR", true },
		{ "the message", true, "WARNING", true },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(std::string(c.kind) + (c.message ? " with message" : ""));
		harness.clear_records();

		if (c.message == nullptr) {
			velmor::err_print_error("some_function", "src/some_file.cpp", 42, "Condition \"x\" is true.", true, c.warning);
		} else {
			velmor::err_print_error("some_function", "src/some_file.cpp", 42, "Condition \"x\" is true.", c.message, true, c.warning);
		}

		// Nothing else: a warning never also goes out as an error.
		ASSERT_EQ(harness.reports().size(), 1u);
		const Report &report = harness.reports()[0];
		EXPECT_EQ(report.kind, c.kind);
		EXPECT_EQ(report.with_message, c.with_message);
		EXPECT_EQ(report.description, "Condition \"x\" is true.");
		EXPECT_EQ(report.message, c.message ? c.message : "");
		EXPECT_EQ(report.function, "some_function");
		EXPECT_EQ(report.file, "src/some_file.cpp");
		EXPECT_EQ(report.line, 42);
		EXPECT_TRUE(report.editor_notify);
	}
}

TEST_F(ErrorReportingTest, IndexErrorText) {
	struct Case {
		int64_t index;
		int64_t size;
		bool fatal;
		const char *description;
	};
	const Case cases[] = {
		{ 5, 5, true, "FATAL: Index p_index = 5 is out of bounds (count = 5)." },
		{ 5, 5, false, "Index p_index = 5 is out of bounds (count = 5)." },
		{ -1, 0, false, "Index p_index = -1 is out of bounds (count = 0)." },
		{ INT64_MAX, INT64_MIN, false, "Index p_index = 9223372036854775807 is out of bounds (count = -9223372036854775808)." },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.description);
		harness.clear_records();

		velmor::err_print_index_error("get", "include/velmor_cpp/templates/local_vector.h", 175, c.index, c.size, "p_index", "count", "the message", false, c.fatal);

		ASSERT_EQ(harness.reports().size(), 1u);
		const Report &report = harness.reports()[0];
		EXPECT_EQ(report.kind, "ERROR");
		EXPECT_TRUE(report.with_message);
		EXPECT_EQ(report.description, c.description);
		EXPECT_EQ(report.message, "the message");
		EXPECT_EQ(report.function, "get");
		EXPECT_EQ(report.line, 175);
	}
}

TEST_F(ErrorReportingTest, MacrosNameTheReportingFunctionAndTheLibrarySource) {
	struct Checks {
		static int *null_check(int *p_value) {
			ERR_FAIL_NULL_V(p_value, nullptr);
			return p_value;
		}
		static int cond_check(int p_size) {
			ERR_FAIL_COND_V(p_size < 0, -1);
			return p_size;
		}
	};

	EXPECT_EQ(Checks::null_check(nullptr), nullptr);
	EXPECT_EQ(Checks::cond_check(-3), -1);

	ASSERT_EQ(harness.reports().size(), 2u);
	EXPECT_EQ(harness.reports()[0].description, "Parameter \"p_value\" is null.");
	EXPECT_EQ(harness.reports()[0].function, "null_check");
	EXPECT_EQ(harness.reports()[1].description, "Condition \"p_size < 0\" is true. Returning: -1");
	EXPECT_EQ(harness.reports()[1].function, "cond_check");
	EXPECT_FALSE(harness.reports()[1].editor_notify);
}

using UnloadedErrorReportingTest = HarnessTest;

TEST_F(UnloadedErrorReportingTest, ReportsBeforeStartUpGoToStandardOutput) {
	::testing::internal::CaptureStdout();
	velmor::err_print_error("f", "src/a.cpp", 3, "Method/function failed.");
	velmor::err_print_error("g", "src/b.cpp", 4, "Method/function failed.", "Shown instead.", false, true);
	velmor::err_print_index_error("h", "src/c.cpp", 5, 2, 1, "p_index", "size()");
	const std::string output = ::testing::internal::GetCapturedStdout();

	EXPECT_EQ(output,
			"ERROR: Method/function failed.\n   at: f (src/a.cpp:3)\n"
			"WARNING: Shown instead.\n   at: g (src/b.cpp:4)\n"
			"ERROR: Index p_index = 2 is out of bounds (size() = 1).\n   at: h (src/c.cpp:5)\n");
	EXPECT_TRUE(harness.reports().empty());
}

} // namespace
} // namespace velmor_test
