#include "core/variant/variant.h"

#include "core/io/logger.h"
#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "variant_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

namespace {

class VariantText : public testing::Test {
protected:
	void SetUp() override { StringName::setup(); }
	void TearDown() override { StringName::cleanup(); }
};

TEST_F(VariantText, TextFormsByType) {
	struct Case {
		Variant value;
		const char *text;
	};
	const Case cases[] = {
		{ Variant(), "<null>" },
		{ Variant(true), "true" },
		{ Variant(false), "false" },
		{ Variant(1), "1" },
		{ Variant(-12), "-12" },
		{ Variant(1.0), "1.0" },
		{ Variant(0.1), "0.1" },
		{ Variant(-2.0), "-2.0" },
		{ Variant(std::numeric_limits<double>::infinity()), "inf" },
		{ Variant(String("plain \"text\"")), "plain \"text\"" },
		{ Variant(Vector2(1, 2.5f)), "(1.0, 2.5)" },
		{ Variant(Vector2i(1, 2)), "(1, 2)" },
		{ Variant(Vector3i(1, 2, 3)), "(1, 2, 3)" },
		{ Variant(Quaternion()), "(0, 0, 0, 1)" },
		{ Variant(Color(1, 0.5f, 0, 1)), "(1.0, 0.5, 0.0, 1.0)" },
		{ Variant(Transform2D()), "[X: (1.0, 0.0), Y: (0.0, 1.0), O: (0.0, 0.0)]" },
		{ Variant(Rect2i(1, 2, 3, 4)), "[P: (1, 2), S: (3, 4)]" },
		{ Variant(StringName("name")), "name" },
		{ Variant(NodePath("a/b:c")), "a/b:c" },
		{ Variant(::RID::from_id(5)), "RID(5)" },
		{ Variant(static_cast<Object *>(nullptr)), "<Object#null>" },
		{ Variant(PackedByteArray()), "[]" },
		{ Variant(PackedByteArray{ 255 }), "[255]" },
		{ Variant(PackedFloat32Array{ 0.1f }), "[0.10000000149012]" },
		{ Variant(PackedFloat64Array{ 1.0, 0.5 }), "[1.0, 0.5]" },
		{ Variant(PackedStringArray{ String("a\nb"), String("\"q\"") }), "[\"a\\nb\", \"\\\"q\\\"\"]" },
		{ Variant(PackedVector2Array{ Vector2(1, 2) }), "[(1.0, 2.0)]" },
		{ Variant(PackedInt64Array{ -1, 2 }), "[-1, 2]" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(utf8(c.value.stringify()), c.text);
		EXPECT_EQ(utf8(String(c.value)), c.text);
	}
}

TEST_F(VariantText, ObjectTexts) {
	Object *object = memnew(Object);
	const Variant v(object);
	const String expected = "<Object#" + itos(int64_t(uint64_t(object->get_instance_id()))) + ">";
	EXPECT_EQ(String(v), expected);
	memdelete(object);
	EXPECT_EQ(utf8(String(v)), "<Freed Object>");

	RefCounted *counted = memnew(RefCounted);
	const Variant held(counted);
	// The reference-counted bit is the id's sign bit, so the id reads negative.
	const String counted_text = held;
	EXPECT_TRUE(counted_text.begins_with("<RefCounted#-")) << utf8(counted_text);
	EXPECT_EQ(counted_text, "<RefCounted#" + itos(int64_t(uint64_t(counted->get_instance_id()))) + ">");
}

// An object with a text form of its own.
class NamedThing : public Object {
	VLCLASS(NamedThing, Object);

protected:
	String native_to_string() override { return "<the named thing>"; }
};

TEST_F(VariantText, ObjectsPrintTheirOwnTextForm) {
	NamedThing *thing = memnew(NamedThing);
	EXPECT_EQ(utf8(String(Variant(thing))), "<the named thing>");
	memdelete(thing);
}

TEST_F(VariantText, ContainerElementsAreQuotedByKind) {
	const Array array{ 1, String("a"), StringName("b"), NodePath("c/d"), 2.5 };
	EXPECT_EQ(utf8(Variant(array)), "[1, \"a\", &\"b\", ^\"c/d\", 2.5]");
	EXPECT_EQ(utf8(Variant(Array{ String("line\nfeed") })), "[\"line\\nfeed\"]");
	EXPECT_EQ(utf8(Variant(Array())), "[]");
	EXPECT_EQ(utf8(Variant(Dictionary())), "{  }");
	// Entries in insertion order whatever their keys; keys quoted like
	// elements.
	const Dictionary dict{ { String("b"), 1 }, { 2, Array{ String("x") } }, { String("a"), Dictionary() } };
	EXPECT_EQ(utf8(Variant(dict)), "{ \"b\": 1, 2: [\"x\"], \"a\": {  } }");
}

TEST_F(VariantText, CallablesAndSignalsUseTheirOwnTextForms) {
	const Callable callable(ObjectID(uint64_t(12)), StringName("run"));
	const Signal signal(ObjectID(uint64_t(12)), StringName("hit"));
	EXPECT_EQ(String(Variant(callable)), String(callable));
	EXPECT_EQ(String(Variant(signal)), String(signal));
	EXPECT_EQ(String(Variant(Array{ callable })), "[" + String(callable) + "]");
}

TEST_F(VariantText, SelfContainingContainersStopAtTheLimit) {
	Array array;
	array.push_back(array);
	String text;
	std::vector<std::string> reports = reports_of([&] { text = Variant(array).stringify(); });
	ASSERT_EQ(reports.size(), 1u);
	EXPECT_EQ(reports[0], "stringify|Condition \"recursion_count > 100\" is true. Returning: \"[...]\"|Maximum array recursion reached!");
	// Counts 0 to 100 expand: 101 brackets on each side of the placeholder.
	EXPECT_EQ(text, String("[").repeat(101) + "[...]" + String("]").repeat(101));
	array.clear();

	Dictionary dict;
	dict[String("self")] = dict;
	reports = reports_of([&] { text = Variant(dict).stringify(); });
	ASSERT_EQ(reports.size(), 1u);
	EXPECT_EQ(reports[0], "stringify|Condition \"recursion_count > 100\" is true. Returning: \"{ ... }\"|Maximum dictionary recursion reached!");
	EXPECT_EQ(text, String("{ \"self\": ").repeat(101) + "{ ... }" + String(" }").repeat(101));
	dict.clear();
}

TEST_F(VariantText, ArraysAndDictionariesShareOneRecursionCount) {
	// An array at count 100 still expands; the dictionary inside it is at
	// 101 and does not, and the other way round.
	std::vector<std::string> reports = reports_of([] {
		EXPECT_EQ(utf8(Variant(Array{ Dictionary{ { 1, 2 } } }).stringify(100)), "[{ ... }]");
	});
	ASSERT_EQ(reports.size(), 1u);
	EXPECT_THAT(reports[0], testing::HasSubstr("Maximum dictionary recursion reached!"));
	reports = reports_of([] {
		EXPECT_EQ(utf8(Variant(Dictionary{ { 1, Array{ 2 } } }).stringify(100)), "{ 1: [...] }");
	});
	ASSERT_EQ(reports.size(), 1u);
	EXPECT_THAT(reports[0], testing::HasSubstr("Maximum array recursion reached!"));
	// Packed arrays pass the count on unchanged and have no limit.
	EXPECT_EQ(utf8(Variant(PackedInt32Array{ 1 }).stringify(1000)), "[1]");
	// Dictionary at 99, the array inside it at 100, the dictionary inside
	// that at 101: the count rises by one per level whatever the kind.
	reports = reports_of([] {
		EXPECT_EQ(utf8(Variant(Dictionary{ { 1, Array{ Dictionary{ { 2, 3 } } } } }).stringify(99)), "{ 1: [{ ... }] }");
	});
	ASSERT_EQ(reports.size(), 1u);
	EXPECT_THAT(reports[0], testing::HasSubstr("Maximum dictionary recursion reached!"));
}

TEST_F(VariantText, DeeplyNestedArrayStopsOnlyAtItsInnermostLevel) {
	// 102 distinct arrays, each inside the previous: the top one is at
	// count 0, so only the innermost (count 101) is cut short.
	Array outer{ 7 };
	for (int i = 0; i < 101; i++) {
		Array wrapper;
		wrapper.push_back(outer);
		outer = wrapper;
	}
	String text;
	const std::vector<std::string> reports = reports_of([&] { text = Variant(outer).stringify(); });
	ASSERT_EQ(reports.size(), 1u);
	EXPECT_THAT(reports[0], testing::HasSubstr("Maximum array recursion reached!"));
	EXPECT_EQ(text, String("[").repeat(101) + "[...]" + String("]").repeat(101));
	// One level less fits entirely.
	EXPECT_TRUE(reports_of([&] { text = Variant(outer[0]).stringify(); }).empty());
	EXPECT_EQ(text, String("[").repeat(101) + "7" + String("]").repeat(101));
}

// Sorting a dictionary compares its keys through the operator table.
class VariantTextOfSortedValues : public VariantOperatorTest {};

TEST_F(VariantTextOfSortedValues, DictionaryPrintsItsOwnEntryOrder) {
	Dictionary dict;
	dict[String("b")] = 1;
	dict[String("a")] = 2;
	dict[String("c")] = 3;
	EXPECT_EQ(utf8(Variant(dict)), "{ \"b\": 1, \"a\": 2, \"c\": 3 }");
	dict.sort();
	EXPECT_EQ(utf8(Variant(dict)), "{ \"a\": 2, \"b\": 1, \"c\": 3 }");
}

TEST_F(VariantText, CallErrorTexts) {
	const Variant text_arg(String("x"));
	const Variant *args[] = { &text_arg, &text_arg, &text_arg };
	struct Case {
		Callable::CallError::Error error;
		int32_t argument;
		int32_t expected;
		bool with_args;
		const char *text;
	};
	const Case cases[] = {
		{ Callable::CallError::CALL_OK, 0, 0, true, "Call OK" },
		{ Callable::CallError::CALL_ERROR_INVALID_METHOD, 0, 0, true, "'play': Method not found" },
		{ Callable::CallError::CALL_ERROR_INVALID_ARGUMENT, 0, Variant::INT, true, "'play': Cannot convert argument 1 from String to int" },
		{ Callable::CallError::CALL_ERROR_INVALID_ARGUMENT, 2, Variant::PACKED_VECTOR3_ARRAY, false, "'play': Cannot convert argument 3 from [missing argptr, type unknown] to PackedVector3Array" },
		{ Callable::CallError::CALL_ERROR_TOO_MANY_ARGUMENTS, 0, 2, true, "'play': Method expected 2 argument(s), but called with 3" },
		{ Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS, 0, 2, true, "'play': Method expected 2 argument(s), but called with 3" },
		{ Callable::CallError::CALL_ERROR_INSTANCE_IS_NULL, 0, 0, true, "'play': Instance is null" },
		{ Callable::CallError::CALL_ERROR_METHOD_NOT_CONST, 0, 0, true, "'play': Method not const in const instance" },
		{ Callable::CallError::Error(7), 0, 0, true, "'play': " },
		{ Callable::CallError::CALL_ERROR_INVALID_ARGUMENT, 0, 39, true, "'play': Cannot convert argument 1 from String to " },
		// A record naming an argument past the list is never read past it.
		{ Callable::CallError::CALL_ERROR_INVALID_ARGUMENT, 3, Variant::INT, true, "'play': Cannot convert argument 4 from [missing argptr, type unknown] to int" },
		{ Callable::CallError::CALL_ERROR_INVALID_ARGUMENT, -1, Variant::INT, true, "'play': Cannot convert argument 0 from [missing argptr, type unknown] to int" },
	};
	for (const Case &c : cases) {
		Callable::CallError ce;
		ce.error = c.error;
		ce.argument = c.argument;
		ce.expected = c.expected;
		EXPECT_EQ(utf8(Variant::get_call_error_text(StringName("play"), c.with_args ? args : nullptr, 3, ce)), c.text);
	}

	Callable::CallError fresh;
	EXPECT_EQ(fresh.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(fresh.argument, 0);
	EXPECT_EQ(fresh.expected, 0);
}

TEST_F(VariantText, CallErrorTextWithABaseObject) {
	Object *object = memnew(Object);
	Callable::CallError ce;
	ce.error = Callable::CallError::Error(9);
	// The class name as the object reports it (the type record keeps its
	// name for the whole process).
	const StringName method("ping");
	const String prefix = "'" + String(object->get_class_name()) + "::ping': ";
	EXPECT_EQ(Variant::get_call_error_text(object, method, nullptr, 0, ce), prefix);
	ce.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
	EXPECT_EQ(Variant::get_call_error_text(object, method, nullptr, 0, ce), prefix + "Method not found");
	memdelete(object);
}

TEST_F(VariantText, CallErrorReportsCountFromZero) {
	struct Case {
		Callable::CallError::Error error;
		const char *report;
	};
	const Case cases[] = {
		{ Callable::CallError::CALL_ERROR_INVALID_ARGUMENT, "_variant_call_error|Invalid type for argument #0, expected 'int'.|" },
		{ Callable::CallError::CALL_ERROR_INVALID_METHOD, "_variant_call_error|Invalid method 'length' for type 'String'.|" },
		{ Callable::CallError::CALL_ERROR_TOO_MANY_ARGUMENTS, "_variant_call_error|Too many arguments for method 'length'|" },
		{ Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS, nullptr },
		{ Callable::CallError::CALL_ERROR_INSTANCE_IS_NULL, nullptr },
	};
	for (const Case &c : cases) {
		Variant value(String("x"));
		Callable::CallError ce;
		ce.error = c.error;
		ce.expected = Variant::INT;
		const std::vector<std::string> reports = reports_of([&] { value._variant_call_error("length", ce); });
		if (c.report) {
			ASSERT_EQ(reports.size(), 1u);
			EXPECT_EQ(reports[0], c.report);
		} else {
			EXPECT_TRUE(reports.empty());
		}
	}
}

// Keeps every line given to the loggers.
class LineRecorder : public Logger {
public:
	std::vector<std::string> *lines;

	explicit LineRecorder(std::vector<std::string> *p_lines) :
			lines(p_lines) {}

	void log_formatted(const char *p_format, va_list p_list, bool) override {
		char buf[512];
		vsnprintf(buf, sizeof(buf), p_format, p_list);
		lines->push_back(buf);
	}
};

TEST_F(VariantText, PrintingValuesJoinsTheirTexts) {
	EXPECT_TRUE(stringify_variants(Span<Variant>()).is_empty());
	const Variant values[] = { Variant("a"), Variant(1), Variant(Vector2i(1, 2)) };
	EXPECT_EQ(utf8(stringify_variants(Span<Variant>(values, 3))), "a 1 (1, 2)");

	std::vector<std::string> lines;
	TestOS os;
	Logger *list[] = { memnew(LineRecorder(&lines)) };
	os.set_logger(memnew(CompositeLogger(list, 1)));
	{
		LoggingReadyScope ready;
		print_line("Count:", 3);
		print_line(1, " of ", 2, " done: ", String("ok"));
		const bool saved = print_line_enabled;
		print_line_enabled = false;
		print_line("hidden", 1);
		print_line_enabled = saved;
	}
	ASSERT_EQ(lines.size(), 2u);
	EXPECT_EQ(lines[0], "Count: 3\n");
	EXPECT_EQ(lines[1], "1  of  2  done:  ok\n");
}

} // namespace
