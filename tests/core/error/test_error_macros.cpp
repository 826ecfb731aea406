#include "core/error/error_macros.h"

#include "core/os/memory.h"
#include "core/string/print_string.h"
#include "core/string/ustring.h"
#include "test_os.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

// Everything a handler receives, in call order.
struct HandlerCall {
	std::string tag;
	std::string function;
	std::string file;
	int line = 0;
	std::string error;
	std::string message;
	bool editor_notify = false;
	ErrorHandlerType type = ERROR_TYPE_ERROR;
};

std::vector<HandlerCall> handler_calls;

void recording_handler(void *p_userdata, const char *p_function, const char *p_file, int p_line, const char *p_error, const char *p_message, bool p_editor_notify, ErrorHandlerType p_type) {
	HandlerCall call;
	call.tag = static_cast<const char *>(p_userdata);
	call.function = p_function ? p_function : "<null>";
	call.file = p_file ? p_file : "<null>";
	call.line = p_line;
	call.error = p_error;
	call.message = p_message;
	call.editor_notify = p_editor_notify;
	call.type = p_type;
	handler_calls.push_back(call);
}

void erroring_handler(void *p_userdata, const char *, const char *, int, const char *, const char *, bool, ErrorHandlerType) {
	(*static_cast<int *>(p_userdata))++;
	ERR_PRINT("raised by a handler");
}

// Registers handlers for one test and always unregisters them.
struct HandlerScope {
	std::vector<ErrorHandlerRecord *> records;
	~HandlerScope() {
		for (ErrorHandlerRecord *r : records) {
			remove_error_handler(r);
		}
	}
	void add(ErrorHandlerRecord *p_record) {
		records.push_back(p_record);
		add_error_handler(p_record);
	}
};

class ErrorPrinter : public testing::Test {
protected:
	void SetUp() override { handler_calls.clear(); }
	void TearDown() override { handler_calls.clear(); }
};

// Guard forms in small functions, as real code uses them.
int guard_index(int p_index, int p_size) {
	auto size = [p_size]() { return p_size; };
	(void)size;
	ERR_FAIL_INDEX_V(p_index, size(), -1);
	return p_index;
}

Error guard_cond_v(int x) {
	ERR_FAIL_COND_V(x > 1, ERR_INVALID_PARAMETER);
	return OK;
}

void guard_cond(int x) {
	ERR_FAIL_COND(x > 1);
}

void guard_cond_msg(int x) {
	ERR_FAIL_COND_MSG(x > 1, "x is too large");
}

void *guard_null(void *mem) {
	ERR_FAIL_NULL_V(mem, nullptr);
	return mem;
}

void guard_null_void(void *p_param) {
	ERR_FAIL_NULL(p_param);
}

bool guard_fail_v() {
	ERR_FAIL_V(false);
}

void guard_fail() {
	ERR_FAIL();
}

const char *guard_fail_v_msg() {
	ERR_FAIL_V_MSG("", "gave up");
}

int guard_continue() {
	int visited = 0;
	for (int i = 0; i < 4; i++) {
		ERR_CONTINUE(i == 1);
		visited++;
	}
	return visited;
}

int guard_break() {
	int visited = 0;
	for (int i = 0; i < 4; i++) {
		ERR_BREAK(i == 2);
		visited++;
	}
	return visited;
}

void warn() {
	WARN_PRINT("careful now");
}

std::string first_line(const std::string &p_text) {
	return p_text.substr(0, p_text.find('\n'));
}

std::string capture(const std::function<void()> &p_fn) {
	testing::internal::CaptureStderr();
	p_fn();
	return testing::internal::GetCapturedStderr();
}

} // namespace

TEST(ErrorList, CodesAndTexts) {
	struct Case {
		Error code;
		int value;
		const char *text;
	};
	const Case cases[] = {
		{ OK, 0, "OK" },
		{ FAILED, 1, "Failed" },
		{ ERR_PARAMETER_RANGE_ERROR, 5, "Parameter out of range" },
		{ ERR_OUT_OF_MEMORY, 6, "Out of memory" },
		{ ERR_FILE_BAD_DRIVE, 8, "File: Bad drive" },
		{ ERR_FILE_CANT_OPEN, 12, "Can't open file" },
		{ ERR_FILE_MISSING_DEPENDENCIES, 17, "Missing dependencies for file" },
		{ ERR_FILE_EOF, 18, "End of file" },
		{ ERR_INVALID_PARAMETER, 31, "Invalid parameter" },
		{ ERR_CYCLIC_LINK, 40, "Cyclic link detected" },
		{ ERR_BUG, 47, "Bug" },
		{ ERR_PRINTER_ON_FIRE, 48, "Printer on fire" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(int(c.code), c.value);
		EXPECT_STREQ(error_texts[c.code], c.text);
	}
	EXPECT_EQ(int(ERR_MAX), 49);
	for (int i = 0; i < ERR_MAX; i++) {
		ASSERT_NE(error_texts[i], nullptr) << i;
		EXPECT_GT(strlen(error_texts[i]), 0u) << i;
	}
}

TEST_F(ErrorPrinter, BeforeLoggingIsReadyWritesStandardErrorOnly) {
	ASSERT_FALSE(logging_ready);
	ErrorHandlerRecord record{ recording_handler, (void *)"h", nullptr };
	HandlerScope scope;
	scope.add(&record);

	std::string err = capture([] { err_print_error("do_thing", "core/thing.cpp", 12, "Something broke."); });
	EXPECT_EQ(err, "ERROR: Something broke.\n   at: do_thing (core/thing.cpp:12)\n");
	EXPECT_TRUE(handler_calls.empty());
}

TEST_F(ErrorPrinter, ShownTextTypeLabelAndLocation) {
	struct Case {
		const char *function;
		const char *file;
		const char *error;
		const char *message;
		int type;
		const char *expected;
	};
	const Case cases[] = {
		{ "f", "a.cpp", "Err text.", nullptr, ERROR_TYPE_ERROR, "ERROR: Err text.\n   at: f (a.cpp:7)\n" },
		{ "f", "a.cpp", "Err text.", "", ERROR_TYPE_ERROR, "ERROR: Err text.\n   at: f (a.cpp:7)\n" },
		{ "f", "a.cpp", "Err text.", "The message.", ERROR_TYPE_ERROR, "ERROR: The message.\n   at: f (a.cpp:7)\n" },
		{ "f", "a.cpp", "W.", nullptr, ERROR_TYPE_WARNING, "WARNING: W.\n   at: f (a.cpp:7)\n" },
		{ "f", "a.cpp", "S.", nullptr, ERROR_TYPE_SCRIPT, "SCRIPT ERROR: S.\n   at: f (a.cpp:7)\n" },
		{ "f", "a.cpp", "G.", nullptr, ERROR_TYPE_SHADER, "SHADER ERROR: G.\n   at: f (a.cpp:7)\n" },
		{ "f", "a.cpp", "U.", nullptr, 7, "UNKNOWN ERROR: U.\n   at: f (a.cpp:7)\n" },
		{ "f", "a.cpp", "U.", nullptr, -1, "UNKNOWN ERROR: U.\n   at: f (a.cpp:7)\n" },
		{ nullptr, "a.cpp", "No function.", nullptr, ERROR_TYPE_ERROR, "ERROR: No function.\n" },
		{ "f", nullptr, "No file.", nullptr, ERROR_TYPE_ERROR, "ERROR: No file.\n" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.expected);
		std::string err = capture([&] { err_print_error_full(c.function, c.file, 7, c.error, c.message, false, ErrorHandlerType(c.type)); });
		EXPECT_EQ(err, c.expected);
	}
}

TEST_F(ErrorPrinter, GuardForms) {
	struct Case {
		const char *name;
		std::function<void()> run;
		const char *first_line;
		const char *function;
	};
	const Case cases[] = {
		{ "cond", [] { guard_cond(5); }, "ERROR: Condition \"x > 1\" is true.", "guard_cond" },
		{ "cond msg", [] { guard_cond_msg(5); }, "ERROR: x is too large", "guard_cond_msg" },
		{ "cond_v", [] { EXPECT_EQ(guard_cond_v(5), ERR_INVALID_PARAMETER); }, "ERROR: Condition \"x > 1\" is true. Returning: ERR_INVALID_PARAMETER", "guard_cond_v" },
		{ "null_v", [] { EXPECT_EQ(guard_null(nullptr), nullptr); }, "ERROR: Parameter \"mem\" is null.", "guard_null" },
		{ "null", [] { guard_null_void(nullptr); }, "ERROR: Parameter \"p_param\" is null.", "guard_null_void" },
		{ "fail", [] { guard_fail(); }, "ERROR: Method/function failed.", "guard_fail" },
		{ "fail_v", [] { EXPECT_FALSE(guard_fail_v()); }, "ERROR: Method/function failed. Returning: false", "guard_fail_v" },
		{ "fail_v msg", [] { EXPECT_STREQ(guard_fail_v_msg(), ""); }, "ERROR: gave up", "guard_fail_v_msg" },
		{ "index", [] { EXPECT_EQ(guard_index(7, 3), -1); }, "ERROR: Index p_index = 7 is out of bounds (size() = 3).", "guard_index" },
		{ "negative index", [] { EXPECT_EQ(guard_index(-4, 3), -1); }, "ERROR: Index p_index = -4 is out of bounds (size() = 3).", "guard_index" },
		{ "warning", [] { warn(); }, "WARNING: careful now", "warn" },
		{ "continue", [] { EXPECT_EQ(guard_continue(), 3); }, "ERROR: Condition \"i == 1\" is true. Continuing.", "guard_continue" },
		{ "break", [] { EXPECT_EQ(guard_break(), 2); }, "ERROR: Condition \"i == 2\" is true. Breaking.", "guard_break" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		std::string err = capture(c.run);
		EXPECT_EQ(first_line(err), c.first_line);
		EXPECT_THAT(err, HasSubstr(std::string("\n   at: ") + c.function + " (tests/core/error/test_error_macros.cpp:"));
		EXPECT_THAT(err, EndsWith(")\n"));
	}
}

TEST_F(ErrorPrinter, PassingGuardsPrintNothing) {
	std::string err = capture([] {
		EXPECT_EQ(guard_index(2, 3), 2);
		EXPECT_EQ(guard_cond_v(1), OK);
		int x = 0;
		EXPECT_EQ(guard_null(&x), &x);
	});
	EXPECT_EQ(err, "");
}

TEST_F(ErrorPrinter, IndexErrorText) {
	struct Case {
		int64_t index;
		int64_t size;
		bool fatal;
		const char *expected;
	};
	const Case cases[] = {
		{ 5, 2, false, "ERROR: Index p_index = 5 is out of bounds (size() = 2).\n" },
		{ -1, 0, false, "ERROR: Index p_index = -1 is out of bounds (size() = 0).\n" },
		{ 5, 2, true, "ERROR: FATAL: Index p_index = 5 is out of bounds (size() = 2).\n" },
		{ INT64_MIN, INT64_MAX, false, "ERROR: Index p_index = -9223372036854775808 is out of bounds (size() = 9223372036854775807).\n" },
	};
	for (const Case &c : cases) {
		std::string err = capture([&] { err_print_index_error(nullptr, nullptr, 0, c.index, c.size, "p_index", "size()", "", false, c.fatal); });
		EXPECT_EQ(err, c.expected);
	}

	// A message is shown instead of the index text.
	std::string err = capture([] { err_print_index_error("f", "x.cpp", 3, 1, 1, "i", "n", "custom"); });
	EXPECT_EQ(err, "ERROR: custom\n   at: f (x.cpp:3)\n");

	// Long source expressions are printed whole.
	std::string long_expr(600, 'a');
	err = capture([&] { err_print_index_error(nullptr, nullptr, 0, 9, 1, long_expr.c_str(), "s"); });
	EXPECT_EQ(err, "ERROR: Index " + long_expr + " = 9 is out of bounds (s = 1).\n");
}

TEST_F(ErrorPrinter, HandlersReceiveErrorAndMessageNewestFirst) {
	LoggingReadyScope ready;
	ErrorHandlerRecord first{ recording_handler, (void *)"first", nullptr };
	ErrorHandlerRecord second{ recording_handler, (void *)"second", nullptr };
	HandlerScope scope;
	scope.add(&first);
	scope.add(&second);

	std::string err = capture([] { err_print_error("fn", "core/x.cpp", 99, "Code text.", "Why it failed.", true, ERROR_TYPE_WARNING); });
	// No OS object exists here: the lines go to standard error.
	EXPECT_EQ(err, "WARNING: Why it failed.\n   at: fn (core/x.cpp:99)\n");

	ASSERT_EQ(handler_calls.size(), 2u);
	EXPECT_EQ(handler_calls[0].tag, "second");
	EXPECT_EQ(handler_calls[1].tag, "first");
	const HandlerCall &c = handler_calls[0];
	EXPECT_EQ(c.function, "fn");
	EXPECT_EQ(c.file, "core/x.cpp");
	EXPECT_EQ(c.line, 99);
	EXPECT_EQ(c.error, "Code text.");
	EXPECT_EQ(c.message, "Why it failed.");
	EXPECT_TRUE(c.editor_notify);
	EXPECT_EQ(c.type, ERROR_TYPE_WARNING);
}

TEST_F(ErrorPrinter, HandlerRegistration) {
	LoggingReadyScope ready;
	ErrorHandlerRecord a{ recording_handler, (void *)"a", nullptr };
	ErrorHandlerRecord b{ recording_handler, (void *)"b", nullptr };
	ErrorHandlerRecord never{ recording_handler, (void *)"never", nullptr };
	HandlerScope scope;
	scope.add(&a);
	scope.add(&b);
	scope.add(&a); // Registered twice: once in the list, now at the head.
	remove_error_handler(&never); // Never added: no change.

	capture([] { ERR_PRINT("one"); });
	ASSERT_EQ(handler_calls.size(), 2u);
	EXPECT_EQ(handler_calls[0].tag, "a");
	EXPECT_EQ(handler_calls[1].tag, "b");

	handler_calls.clear();
	remove_error_handler(&a);
	capture([] { ERR_PRINT("two"); });
	ASSERT_EQ(handler_calls.size(), 1u);
	EXPECT_EQ(handler_calls[0].tag, "b");
	EXPECT_EQ(handler_calls[0].message, "");
	EXPECT_EQ(handler_calls[0].error, "two");

	handler_calls.clear();
	remove_error_handler(&b);
	capture([] { ERR_PRINT("three"); });
	EXPECT_TRUE(handler_calls.empty());
}

TEST_F(ErrorPrinter, ErrorInsideHandlerDoesNotRecurse) {
	LoggingReadyScope ready;
	int calls = 0;
	ErrorHandlerRecord record{ erroring_handler, &calls, nullptr };
	HandlerScope scope;
	scope.add(&record);

	std::string err = capture([] { err_print_error("outer", "o.cpp", 1, "Outer error."); });
	EXPECT_EQ(calls, 1);
	EXPECT_THAT(err, StartsWith("ERROR: Outer error.\n   at: outer (o.cpp:1)\n"
								"While attempting to print an error, another error was printed:\n"
								"ERROR: raised by a handler\n   at: erroring_handler ("));
	EXPECT_EQ(err.find("While attempting", err.find("While attempting") + 1), std::string::npos);

	// The printer is usable again afterwards.
	calls = 0;
	capture([] { ERR_PRINT("again"); });
	EXPECT_EQ(calls, 1);
}

TEST_F(ErrorPrinter, WithAnOSErrorsGoThroughItsLoggers) {
	TestOS os;
	LoggingReadyScope ready;
	ErrorHandlerRecord record{ recording_handler, (void *)"h", nullptr };
	HandlerScope scope;
	scope.add(&record);

	std::string err = capture([] { err_print_error("fn", "core/y.cpp", 5, "Code.", "Rationale."); });
	EXPECT_EQ(err, "ERROR: Rationale.\n   at: fn (core/y.cpp:5)\n");
	EXPECT_EQ(handler_calls.size(), 1u);

	// With standard error switched off nothing is written, but handlers run.
	os.set_stderr_enabled(false);
	handler_calls.clear();
	err = capture([] { err_print_error("fn", "core/y.cpp", 6, "Code."); });
	EXPECT_EQ(err, "");
	EXPECT_EQ(handler_calls.size(), 1u);
}

TEST_F(ErrorPrinter, ShortFormWithoutLocation) {
	ErrorHandlerRecord record{ recording_handler, (void *)"h", nullptr };
	HandlerScope scope;
	scope.add(&record);

	// Before logging is ready: standard error only, no handler.
	std::string err = capture([] { err_print_error_message(String("Short one."), ERROR_TYPE_WARNING); });
	EXPECT_EQ(err, "WARNING: Short one.\n");
	EXPECT_TRUE(handler_calls.empty());

	LoggingReadyScope ready;
	{
		TestOS os;
		err = capture([] { err_print_error_message(String::from_utf8("Caf\xc3\xa9 broke."), ERROR_TYPE_SCRIPT); });
		EXPECT_EQ(err, "SCRIPT ERROR: Caf\xc3\xa9 broke.\n");
	}
	ASSERT_EQ(handler_calls.size(), 1u);
	EXPECT_EQ(handler_calls[0].function, "");
	EXPECT_EQ(handler_calls[0].file, "");
	EXPECT_EQ(handler_calls[0].line, 0);
	EXPECT_EQ(handler_calls[0].error, "Caf\xc3\xa9 broke.");
	EXPECT_EQ(handler_calls[0].message, "");
	EXPECT_FALSE(handler_calls[0].editor_notify);
	EXPECT_EQ(handler_calls[0].type, ERROR_TYPE_SCRIPT);
}

TEST_F(ErrorPrinter, StringMessagesAreShownAsUtf8) {
	std::string err = capture([] { err_print_error("f", "a.cpp", 2, "Code.", String::from_utf8("\xe2\x82\xac sign")); });
	EXPECT_EQ(err, "ERROR: \xe2\x82\xac sign\n   at: f (a.cpp:2)\n");
	err = capture([] { err_print_index_error("f", "a.cpp", 3, 4, 2, "i", "n", String("index message")); });
	EXPECT_EQ(err, "ERROR: index message\n   at: f (a.cpp:3)\n");
}

// Fatal stops: the message reaches standard error and the process dies.

namespace {

int fatal_index(int p_index) {
	int size = 3;
	CRASH_BAD_INDEX(p_index, size);
	return p_index;
}

void fatal_cond(bool p_bad) {
	CRASH_COND(p_bad);
}

void fatal_now() {
	CRASH_NOW_MSG("Out of memory");
}

int checked_half(int p_even) {
	VL_INVARIANT(p_even % 2 == 0);
	return p_even / 2;
}

} // namespace

TEST(ErrorPrinterDeathTest, FatalGuardsStopTheProcess) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_DEATH(fatal_cond(true), "ERROR: FATAL: Condition .p_bad. is true.");
	EXPECT_DEATH(fatal_index(7), "FATAL: Index p_index = 7 is out of bounds .size = 3..");
	EXPECT_DEATH(fatal_now(), "ERROR: Out of memory");
	// Passing fatal guards do nothing.
	EXPECT_EQ(fatal_index(2), 2);
	fatal_cond(false);
}

// A broken invariant of our own stops the process naming the condition. A
// build without invariant checks does not even evaluate it.
TEST(ErrorPrinterDeathTest, BrokenInvariantsStopTheProcessInCheckedBuilds) {
	int evaluated = 0;
	VL_INVARIANT(++evaluated == 1);
#ifdef VL_INVARIANTS_ENABLED
	EXPECT_EQ(evaluated, 1);
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_DEATH(checked_half(3), "ERROR: FATAL: Invariant .p_even % 2 == 0. is broken.");
#else
	EXPECT_EQ(evaluated, 0);
#endif
	EXPECT_EQ(checked_half(4), 2);
}
