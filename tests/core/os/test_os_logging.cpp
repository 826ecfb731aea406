#include "core/io/logger.h"
#include "core/os/memory.h"
#include "core/string/print_string.h"
#include "test_os.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Keeps what it is given, with its error flag, and counts its destruction.
class RecordingLogger : public Logger {
public:
	std::vector<std::string> *lines;
	int *destroyed;

	RecordingLogger(std::vector<std::string> *p_lines, int *p_destroyed) :
			lines(p_lines), destroyed(p_destroyed) {}
	~RecordingLogger() override { (*destroyed)++; }

	void log_formatted(const char *p_format, va_list p_list, bool p_err) override {
		char buf[512];
		vsnprintf(buf, sizeof(buf), p_format, p_list);
		lines->push_back(std::string(p_err ? "E:" : "O:") + buf);
	}
};

// Restores the process-wide print switches after each test.
class Logging : public testing::Test {
	bool saved_line = print_line_enabled;
	bool saved_error = print_error_enabled;

protected:
	void TearDown() override {
		print_line_enabled = saved_line;
		print_error_enabled = saved_error;
	}
};

} // namespace

TEST_F(Logging, OSStartsWithStandardStreamLogger) {
	TestOS os;
	EXPECT_EQ(OS::get_singleton(), &os);

	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	os.print("out %d\n", 1);
	os.print_rich("rich %s\n", "x");
	os.printerr("err %d\n", 2);
	std::string out = testing::internal::GetCapturedStdout();
	std::string err = testing::internal::GetCapturedStderr();
	EXPECT_EQ(out, "out 1\nrich x\n");
	EXPECT_EQ(err, "err 2\n");
}

TEST_F(Logging, SingletonClearedWithTheObject) {
	{
		TestOS os;
		EXPECT_NE(OS::get_singleton(), nullptr);
	}
	EXPECT_EQ(OS::get_singleton(), nullptr);
}

TEST_F(Logging, OutputSwitchesOfTheOS) {
	TestOS os;
	std::vector<std::string> lines;
	int destroyed = 0;
	Logger *rec[] = { memnew(RecordingLogger(&lines, &destroyed)) };
	os.set_logger(memnew(CompositeLogger(rec, 1)));

	os.set_stdout_enabled(false);
	os.print("hidden\n");
	os.printerr("shown %s\n", "error");
	os.set_stdout_enabled(true);
	os.set_stderr_enabled(false);
	os.printerr("hidden\n");
	os.print_error("f", "a.cpp", 1, "code", "");
	os.print("shown\n");

	EXPECT_EQ(lines, (std::vector<std::string>{ "E:shown error\n", "O:shown\n" }));
}

TEST_F(Logging, AddLoggerAppendsAndCompositeOwnsLoggers) {
	std::vector<std::string> lines;
	int destroyed = 0;
	{
		TestOS os;
		Logger *rec[] = { memnew(RecordingLogger(&lines, &destroyed)) };
		os.set_logger(memnew(CompositeLogger(rec, 1)));
		os.add_logger(memnew(RecordingLogger(&lines, &destroyed)));

		os.print("twice %d\n", 2);
		EXPECT_EQ(lines, (std::vector<std::string>{ "O:twice 2\n", "O:twice 2\n" }));

		// Replacing the composite deletes the loggers it held.
		int destroyed_before = destroyed;
		Logger *next[] = { memnew(RecordingLogger(&lines, &destroyed)) };
		os.set_logger(memnew(CompositeLogger(next, 1)));
		EXPECT_EQ(destroyed, destroyed_before + 2);
	}
	EXPECT_EQ(destroyed, 3);
}

TEST_F(Logging, ErrorLayout) {
	struct Case {
		const char *code;
		const char *rationale;
		int type;
		std::vector<std::string> expected;
	};
	const Case cases[] = {
		{ "Code.", "Why.", ERROR_TYPE_ERROR, { "E:ERROR: Why.\n", "E:   at: fn (core/z.cpp:42)\n" } },
		{ "Code.", "", ERROR_TYPE_WARNING, { "E:WARNING: Code.\n", "E:   at: fn (core/z.cpp:42)\n" } },
		{ "Code.", nullptr, ERROR_TYPE_SCRIPT, { "E:SCRIPT ERROR: Code.\n", "E:   at: fn (core/z.cpp:42)\n" } },
		{ "Code.", nullptr, ERROR_TYPE_SHADER, { "E:SHADER ERROR: Code.\n", "E:   at: fn (core/z.cpp:42)\n" } },
		{ "Code.", nullptr, 9, { "E:UNKNOWN ERROR: Code.\n", "E:   at: fn (core/z.cpp:42)\n" } },
	};
	for (const Case &c : cases) {
		std::vector<std::string> lines;
		int destroyed = 0;
		RecordingLogger logger(&lines, &destroyed);
		logger.log_error("fn", "core/z.cpp", 42, c.code, c.rationale, false, ErrorHandlerType(c.type));
		EXPECT_EQ(lines, c.expected);
	}
}

TEST_F(Logging, PrintSwitchesSilenceLoggers) {
	std::vector<std::string> lines;
	int destroyed = 0;
	RecordingLogger *rec = memnew(RecordingLogger(&lines, &destroyed));
	Logger *list[] = { rec };
	CompositeLogger composite(list, 1);

	print_error_enabled = false;
	composite.log_printf_error("dropped\n");
	composite.log_error("f", "a.cpp", 1, "dropped", "");
	composite.log_printf("kept\n");
	print_error_enabled = true;
	print_line_enabled = false;
	composite.log_printf("dropped\n");
	composite.log_printf_error("kept error\n");

	EXPECT_EQ(lines, (std::vector<std::string>{ "O:kept\n", "E:kept error\n" }));
}

TEST_F(Logging, StdLoggerWritesToTheRightStream) {
	StdLogger logger;
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	logger.log_printf("to out %s\n", "ok");
	logger.log_printf_error("to err %d\n", 5);
	logger.log_error("fn", "core/w.cpp", 3, "Broken.", nullptr);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "to out ok\n");
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "to err 5\nERROR: Broken.\n   at: fn (core/w.cpp:3)\n");
}

TEST_F(Logging, VerboseFlagComesFromTheOS) {
	ASSERT_EQ(OS::get_singleton(), nullptr);
	EXPECT_FALSE(is_print_verbose_enabled());
	TestOS os;
	EXPECT_FALSE(is_print_verbose_enabled());
	os.set_stdout_verbose(true);
	EXPECT_TRUE(is_print_verbose_enabled());
}

namespace {
void dummy_print_handler(void *, const String &, bool, bool) {}
} // namespace

TEST_F(Logging, PrintHandlerRemovalOfUnknownRecordReports) {
	PrintHandlerList a{ dummy_print_handler, nullptr, nullptr };
	PrintHandlerList b{ dummy_print_handler, nullptr, nullptr };
	add_print_handler(&a);
	add_print_handler(&b);
	EXPECT_EQ(b.next, &a); // Newest first.

	testing::internal::CaptureStderr();
	remove_print_handler(&a);
	remove_print_handler(&b);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

	testing::internal::CaptureStderr();
	remove_print_handler(&a);
	EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::StartsWith("ERROR: Parameter \"l\" is null.\n   at: remove_print_handler (core/string/print_string.cpp:"));
}
