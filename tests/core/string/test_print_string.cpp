#include "core/string/print_string.h"

#include "core/io/logger.h"
#include "core/os/memory.h"
#include "core/string/ustring.h"
#include "test_os.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Keeps the formatted text it is given, marked with its stream.
class LineRecorder : public Logger {
public:
	std::vector<std::string> *lines;

	explicit LineRecorder(std::vector<std::string> *p_lines) :
			lines(p_lines) {}

	void log_formatted(const char *p_format, va_list p_list, bool p_err) override {
		char buf[512];
		vsnprintf(buf, sizeof(buf), p_format, p_list);
		lines->push_back(std::string(p_err ? "E:" : "O:") + buf);
	}
};

struct HandlerCall {
	std::string tag;
	std::string text;
	bool error;
	bool rich;
};

std::vector<HandlerCall> handler_calls;

void recording_handler(void *p_userdata, const String &p_string, bool p_error, bool p_rich) {
	handler_calls.push_back({ static_cast<const char *>(p_userdata), p_string.utf8().get_data(), p_error, p_rich });
}

// Prints again from inside a handler: the nested text must take the direct
// fallback, not recurse.
void reprinting_handler(void *p_userdata, const String &p_string, bool p_error, bool) {
	(*static_cast<int *>(p_userdata))++;
	if (p_error) {
		print_error("nested error");
	} else {
		print_line("nested " + p_string);
	}
}

// A test OS whose loggers record into `lines`, logging marked ready, print
// switches restored afterwards.
class Printing : public testing::Test {
	bool saved_line = print_line_enabled;
	bool saved_error = print_error_enabled;

protected:
	std::vector<std::string> lines;
	TestOS *os = nullptr;
	LoggingReadyScope *ready = nullptr;

	void SetUp() override {
		handler_calls.clear();
		os = new TestOS;
		Logger *list[] = { memnew(LineRecorder(&lines)) };
		os->set_logger(memnew(CompositeLogger(list, 1)));
		ready = new LoggingReadyScope;
	}
	void TearDown() override {
		delete ready;
		delete os;
		print_line_enabled = saved_line;
		print_error_enabled = saved_error;
	}
};

} // namespace

TEST(PrintingBeforeLoggingReady, EverythingGoesToStandardOutput) {
	ASSERT_FALSE(logging_ready);
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	print_line("line \xE9");
	print_error(String("error"));
	print_raw("raw");
	print_line(String());
	const std::string out = testing::internal::GetCapturedStdout();
	const std::string err = testing::internal::GetCapturedStderr();
	EXPECT_EQ(out, "line \xC3\xA9\nerror\nraw\n\n");
	EXPECT_EQ(err, "");
}

TEST_F(Printing, LinesReachLoggersAndHandlersNewestFirst) {
	PrintHandlerList first;
	first.printfunc = recording_handler;
	first.userdata = const_cast<char *>("first");
	PrintHandlerList second;
	second.printfunc = recording_handler;
	second.userdata = const_cast<char *>("second");
	add_print_handler(&first);
	add_print_handler(&second);

	print_line(U"l\u20AC");
	print_error("e");
	print_raw("r");

	remove_print_handler(&second);
	remove_print_handler(&first);

	EXPECT_EQ(lines, (std::vector<std::string>{ "O:l\xE2\x82\xAC\n", "E:e\n", "O:r" }));
	ASSERT_EQ(handler_calls.size(), 4u);
	EXPECT_EQ(handler_calls[0].tag, "second");
	EXPECT_EQ(handler_calls[1].tag, "first");
	EXPECT_EQ(handler_calls[0].text, "l\xE2\x82\xAC");
	EXPECT_FALSE(handler_calls[0].error);
	EXPECT_FALSE(handler_calls[0].rich);
	EXPECT_EQ(handler_calls[2].tag, "second");
	EXPECT_EQ(handler_calls[2].text, "e");
	EXPECT_TRUE(handler_calls[2].error);
	EXPECT_FALSE(handler_calls[2].rich);
}

TEST_F(Printing, SwitchesSilenceLinesButNotRaw) {
	PrintHandlerList rec;
	rec.printfunc = recording_handler;
	rec.userdata = const_cast<char *>("rec");
	add_print_handler(&rec);

	print_line_enabled = false;
	print_line("dropped");
	print_line_enabled = true;
	print_error_enabled = false;
	print_error("dropped");
	// print_raw tests no switch of its own. (The loggers drop normal output
	// themselves while print_line_enabled is off.)
	print_raw("kept");

	remove_print_handler(&rec);

	EXPECT_EQ(lines, (std::vector<std::string>{ "O:kept" }));
	EXPECT_TRUE(handler_calls.empty());
}

TEST(PrintingBeforeLoggingReady, SwitchesSilenceLinesButNotRaw) {
	const bool saved_line = print_line_enabled;
	const bool saved_error = print_error_enabled;
	print_line_enabled = false;
	print_error_enabled = false;
	testing::internal::CaptureStdout();
	print_line("dropped");
	print_error("dropped");
	print_raw("kept");
	const std::string out = testing::internal::GetCapturedStdout();
	print_line_enabled = saved_line;
	print_error_enabled = saved_error;
	EXPECT_EQ(out, "kept\n");
}

TEST_F(Printing, NestedPrintTakesTheFallback) {
	int calls = 0;
	PrintHandlerList rec;
	rec.printfunc = recording_handler;
	rec.userdata = const_cast<char *>("rec");
	PrintHandlerList reprinting;
	reprinting.printfunc = reprinting_handler;
	reprinting.userdata = &calls;
	add_print_handler(&rec);
	add_print_handler(&reprinting);

	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	print_line("outer");
	print_error("outer error");
	const std::string out = testing::internal::GetCapturedStdout();
	const std::string err = testing::internal::GetCapturedStderr();

	remove_print_handler(&reprinting);
	remove_print_handler(&rec);

	EXPECT_EQ(calls, 2);
	EXPECT_EQ(out, "While attempting to print an error, another error was printed:\nnested outer\n");
	EXPECT_EQ(err, "While attempting to print an error, another error was printed:\nnested error\n");
	// Only the outer texts reached the loggers and the other handler.
	EXPECT_EQ(lines, (std::vector<std::string>{ "O:outer\n", "E:outer error\n" }));
	ASSERT_EQ(handler_calls.size(), 2u);
	EXPECT_EQ(handler_calls[0].text, "outer");
	EXPECT_EQ(handler_calls[1].text, "outer error");

	// The flag is cleared afterwards: the next print is an ordinary one.
	print_line("after");
	EXPECT_EQ(lines.back(), "O:after\n");
}

TEST_F(Printing, UnicodeErrorsGoToErrorOutput) {
	String s;
	s.append_utf8("\xFF");
	print_unicode_error("suspect");
	EXPECT_EQ(lines, (std::vector<std::string>{
							 "E:Unicode parsing error, some characters were replaced with \xEF\xBF\xBD (U+FFFD): Invalid UTF-8 leading byte (ff)\n",
							 "E:Unicode parsing error: suspect\n",
					 }));
}

TEST(ErrorPrinterStringForms, PassTextAsUtf8) {
	testing::internal::CaptureStderr();
	err_print_error("fn", "core/a.cpp", 1, String(U"bad \u20AC"));
	err_print_error("fn", "core/a.cpp", 2, "Condition \"x\" is true.", String(U"msg \u00E9"));
	err_print_error("fn", "core/a.cpp", 3, String("err"), String("shown"), false, ERROR_TYPE_WARNING);
	err_print_error("fn", "core/a.cpp", 4, String("err only"), String());
	const std::string err = testing::internal::GetCapturedStderr();
	EXPECT_EQ(err,
			"ERROR: bad \xE2\x82\xAC\n   at: fn (core/a.cpp:1)\n"
			"ERROR: msg \xC3\xA9\n   at: fn (core/a.cpp:2)\n"
			"WARNING: shown\n   at: fn (core/a.cpp:3)\n"
			"ERROR: err only\n   at: fn (core/a.cpp:4)\n");
}

namespace {
String fail_with_string_message(bool p_fail) {
	ERR_FAIL_COND_V_MSG(p_fail, String("fallback"), String("Message ") + String(U"\u00E9"));
	return String("ok");
}
} // namespace

TEST(ErrorPrinterStringForms, GuardsTakeStringMessages) {
	testing::internal::CaptureStderr();
	EXPECT_TRUE(fail_with_string_message(true) == "fallback");
	EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::StartsWith("ERROR: Message \xC3\xA9\n   at: fail_with_string_message ("));
}
