#include "core/io/json.h"

#include "serialization_test_support.h"

#include <cmath>
#include <limits>

// JSON text: what the reader accepts and how it fails, and what the writer
// produces for each kind of value.

namespace {

class JSONText : public SerializationTest {
protected:
	// Parses p_text with a fresh object; the object is kept for the error
	// queries.
	Ref<JSON> json;

	Error parse(const String &p_text) {
		json.instantiate();
		return json->parse(p_text);
	}
};

std::string json_text(const Variant &p_value, const String &p_indent = String(), bool p_sort_keys = true, bool p_full_precision = false) {
	return text_of(JSON::stringify(p_value, p_indent, p_sort_keys, p_full_precision));
}

// A text of the given characters, zero code points included.
String with_code_points(std::initializer_list<char32_t> p_chars) {
	String s;
	s.resize(int64_t(p_chars.size()) + 1);
	char32_t *w = s.ptrw();
	for (char32_t c : p_chars) {
		*w++ = c;
	}
	*w = 0;
	return s;
}

// ---- Reading ----

TEST_F(JSONText, NumbersAreAlwaysFloats) {
	struct Case {
		const char *text;
		double value;
	};
	const Case cases[] = {
		{ "42", 42.0 },
		{ "-7", -7.0 },
		{ "0.25", 0.25 },
		{ "1e3", 1000.0 },
		{ "2E-2", 0.02 },
		{ "01", 1.0 },
		{ "1.", 1.0 },
		{ "-.5", -0.5 },
	};
	for (const Case &c : cases) {
		ASSERT_EQ(parse(c.text), OK) << c.text;
		EXPECT_EQ(json->get_data().get_type(), Variant::FLOAT) << c.text;
		EXPECT_EQ(double(json->get_data()), c.value) << c.text;
	}

	ASSERT_EQ(parse("-0"), OK);
	EXPECT_TRUE(std::signbit(double(json->get_data())));

	ASSERT_EQ(parse("1e99999"), OK);
	EXPECT_EQ(double(json->get_data()), std::numeric_limits<double>::infinity());
	EXPECT_TRUE(has_text(take_reports(), "Exponent too high"));
}

TEST_F(JSONText, LenientStructures) {
	ASSERT_EQ(parse("[1, 2,]"), OK);
	EXPECT_EQ(json->get_data(), Variant(Array{ 1.0, 2.0 }));

	ASSERT_EQ(parse("{\"a\": 1, \"b\": true, \"a\": 2,}"), OK);
	const Dictionary d = json->get_data();
	ASSERT_EQ(d.size(), 2);
	EXPECT_EQ(d.get_key_at_index(0), Variant("a"));
	EXPECT_EQ(d["a"], Variant(2.0));

	// Raw control characters inside strings are kept; a zero code point
	// ends the text.
	ASSERT_EQ(parse(with_code_points({ '"', 'a', 1, '\t', 'b', '"' })), OK);
	EXPECT_EQ(json->get_data(), Variant(with_code_points({ 'a', 1, '\t', 'b' })));
	ASSERT_EQ(parse(with_code_points({ '1', 0, 'x', 'y', 'z' })), OK);
	EXPECT_EQ(json->get_data(), Variant(1.0));

	ASSERT_EQ(parse(" \r\n\t{ \"k\" : [ null , false ] } \n "), OK);
	EXPECT_EQ(json->get_data(), Variant(Dictionary{ { "k", Array{ Variant(), false } } }));
}

TEST_F(JSONText, StringEscapes) {
	struct Case {
		const char *text;
		String value;
	};
	const Case cases[] = {
		{ "\"\\\" \\\\ \\/ \\b \\f \\n \\r \\t\"", String("\" \\ / \b \f \n \r \t") },
		{ "\"\\u0041\\u00e9\\u20AC\"", String::from_utf8("Aé€") },
		{ "\"\\ud83d\\ude00\"", String::from_utf8("😀") },
		{ "\"ü raw\"", String::from_utf8("ü raw") },
	};
	for (const Case &c : cases) {
		ASSERT_EQ(parse(String::from_utf8(c.text)), OK) << c.text;
		EXPECT_EQ(json->get_data(), Variant(c.value)) << c.text;
	}
	// An escaped zero is kept as a code point of the text.
	ASSERT_EQ(parse("\"a\\u0000b\""), OK);
	EXPECT_EQ(json->get_data(), Variant(with_code_points({ 'a', 0, 'b' })));
	EXPECT_TRUE(take_reports().empty());
}

TEST_F(JSONText, FailuresAndTheirMessages) {
	struct Case {
		String text;
		Error err;
		const char *message;
		int line;
	};
	const Case cases[] = {
		{ "", ERR_PARSE_ERROR, "Unknown error getting token", 0 },
		{ "  \n ", ERR_PARSE_ERROR, "Expected value, got 'EOF'", 1 },
		{ "1 2", ERR_PARSE_ERROR, "Expected 'EOF'", 0 },
		{ "[1 2]", ERR_PARSE_ERROR, "Expected ','", 0 },
		{ "[1,\n\n2 3]", ERR_PARSE_ERROR, "Expected ','", 2 },
		{ "[1", ERR_PARSE_ERROR, "Expected ']'", 0 },
		{ "{", ERR_PARSE_ERROR, "Expected '}'", 0 },
		{ "{\"a\" 1}", ERR_PARSE_ERROR, "Expected ':'", 0 },
		{ "{\"a\": 1 \"b\": 2}", ERR_PARSE_ERROR, "Expected '}' or ','", 0 },
		{ "{\"a\":", ERR_PARSE_ERROR, "Expected '}'", 0 },
		{ "{1: 2}", ERR_PARSE_ERROR, "Expected key", 0 },
		{ "{,}", ERR_PARSE_ERROR, "Expected key", 0 },
		// The names of punctuation tokens carry their own quotes.
		{ "[,1]", ERR_PARSE_ERROR, "Expected value, got '',''", 0 },
		{ "]", ERR_PARSE_ERROR, "Expected value, got '']''", 0 },
		{ "True", ERR_PARSE_ERROR, "Expected 'true', 'false', or 'null', got 'True'", 0 },
		{ "nul", ERR_PARSE_ERROR, "Expected 'true', 'false', or 'null', got 'nul'", 0 },
		{ "+1", ERR_PARSE_ERROR, "Unexpected character", 0 },
		{ ".5", ERR_PARSE_ERROR, "Unexpected character", 0 },
		{ "[-]", ERR_PARSE_ERROR, "Expected ','", 0 },
		{ String::from_utf8("é"), ERR_PARSE_ERROR, "Unexpected character", 0 },
		{ "\"abc", ERR_PARSE_ERROR, "Unterminated string", 0 },
		{ "\"a\\", ERR_PARSE_ERROR, "Unterminated string", 0 },
		{ "\"\\v\"", ERR_PARSE_ERROR, "Invalid escape sequence", 0 },
		{ "\"\\u12\"", ERR_PARSE_ERROR, "Malformed hex constant in string", 0 },
		{ "\"\\u12", ERR_PARSE_ERROR, "Unterminated string", 0 },
		{ "\"\\ude00\"", ERR_PARSE_ERROR, "Invalid UTF-16 sequence in string, unpaired trail surrogate", 0 },
		{ "\"\\ud83dx\"", ERR_PARSE_ERROR, "Invalid UTF-16 sequence in string, unpaired lead surrogate", 0 },
		{ "\"\\ud83d\\u0041\"", ERR_PARSE_ERROR, "Invalid UTF-16 sequence in string, unpaired lead surrogate", 0 },
		{ "\"\\ud83d\\u00", ERR_PARSE_ERROR, "Unterminated string", 0 },
		{ "\"line\nbreak\" x", ERR_PARSE_ERROR, "Expected 'EOF'", 1 },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(parse(c.text), c.err) << text_of(c.text);
		EXPECT_EQ(text_of(json->get_error_message()), c.message) << text_of(c.text);
		EXPECT_EQ(json->get_error_line(), c.line) << text_of(c.text);
	}
	// These messages are stored, not printed.
	EXPECT_TRUE(take_reports().empty());
}

TEST_F(JSONText, WhatAFailureLeavesInTheObject) {
	json.instantiate();
	ASSERT_EQ(json->parse("[1]"), OK);
	// Most failures keep the previous data...
	EXPECT_EQ(json->parse("[2,"), ERR_PARSE_ERROR);
	EXPECT_EQ(json->get_data(), Variant(Array{ 1.0 }));
	// ...trailing content drops it.
	EXPECT_EQ(json->parse("3 4"), ERR_PARSE_ERROR);
	EXPECT_EQ(json->get_data(), Variant());

	// A success clears the line but keeps the last message.
	EXPECT_EQ(json->parse("\n\n{"), ERR_PARSE_ERROR);
	EXPECT_EQ(json->get_error_line(), 2);
	EXPECT_EQ(json->parse("5", true), OK);
	EXPECT_EQ(json->get_error_line(), 0);
	EXPECT_EQ(text_of(json->get_error_message()), "Expected '}'");

	// The kept text, and set_data forgetting it.
	EXPECT_EQ(json->get_parsed_text(), String("5"));
	EXPECT_EQ(json->parse("[", true), ERR_PARSE_ERROR);
	EXPECT_EQ(json->get_parsed_text(), String("["));
	json->set_data(Array{ 1 });
	EXPECT_EQ(json->get_parsed_text(), String());
	EXPECT_EQ(json->get_data(), Variant(Array{ 1 }));
}

TEST_F(JSONText, ParseStringReportsFailures) {
	EXPECT_EQ(JSON::parse_string("{\"x\": [true]}"), Variant(Dictionary{ { "x", Array{ true } } }));
	EXPECT_TRUE(take_reports().empty());
	EXPECT_EQ(JSON::parse_string("[1,\n2"), Variant());
	EXPECT_TRUE(has_text(take_reports(), "Parse JSON failed. Error at line 1: Expected ']'"));
}

TEST_F(JSONText, ReaderDepthLimit) {
	const auto nested = [](int p_levels, const char *p_inner) {
		String text;
		for (int i = 0; i < p_levels; i++) {
			text += "[";
		}
		text += p_inner;
		for (int i = 0; i < p_levels; i++) {
			text += "]";
		}
		return text;
	};
	EXPECT_EQ(parse(nested(1024, "1")), OK);
	EXPECT_EQ(parse(nested(1025, "1")), ERR_OUT_OF_MEMORY);
	EXPECT_EQ(text_of(json->get_error_message()), "JSON structure is too deep");
	EXPECT_EQ(parse(nested(1025, "")), OK);
	EXPECT_EQ(parse(nested(1026, "")), ERR_OUT_OF_MEMORY);
}

// ---- Writing ----

TEST_F(JSONText, CompactAndIndentedLayout) {
	Dictionary d;
	d["b"] = 1;
	d["a"] = Array{ true, Variant() };
	EXPECT_EQ(json_text(d), "{\"a\":[true,null],\"b\":1}");
	EXPECT_EQ(json_text(d, "\t"), "{\n\t\"a\": [\n\t\ttrue,\n\t\tnull\n\t],\n\t\"b\": 1\n}");
	EXPECT_EQ(json_text(d, "  ", false), "{\n  \"b\": 1,\n  \"a\": [\n    true,\n    null\n  ]\n}");
	EXPECT_EQ(json_text(Array()), "[]");
	EXPECT_EQ(json_text(Dictionary(), "\t"), "{}");
	EXPECT_EQ(json_text(Array{ Array(), Dictionary() }, " "), "[\n [],\n {}\n]");
}

TEST_F(JSONText, KeyOrder) {
	Dictionary mixed;
	mixed["a"] = 0;
	mixed[1.5] = 0;
	mixed[2] = 0;
	EXPECT_EQ(json_text(mixed), "{\"2\":0,\"1.5\":0,\"a\":0}");
	EXPECT_EQ(json_text(mixed, "", false), "{\"a\":0,\"1.5\":0,\"2\":0}");

	Dictionary ints;
	ints[10] = 0;
	ints[9] = 0;
	EXPECT_EQ(json_text(ints), "{\"9\":0,\"10\":0}");
	Dictionary strings;
	strings["9"] = 0;
	strings["10"] = 0;
	EXPECT_EQ(json_text(strings), "{\"10\":0,\"9\":0}");

	// Strings and names sort together by their text.
	Dictionary names;
	names[StringName("b")] = 0;
	names["c"] = 0;
	names[StringName("a")] = 0;
	EXPECT_EQ(json_text(names), "{\"a\":0,\"b\":0,\"c\":0}");
}

TEST_F(JSONText, FloatTexts) {
	struct Case {
		double value;
		const char *plain;
		const char *full;
	};
	const Case cases[] = {
		{ 0.1, "0.1", "0.1" },
		{ 1.0 / 3.0, "0.333333333333333", "0.3333333333333333" },
		{ 2.0, "2.0", "2.0" },
		{ 100.0, "100.0", "100.0" },
		{ 1e20, "100000000000000000000.0", "1e+20" },
		{ 1e-5, "0.00001", "1e-05" },
		{ 1.5e-40, "0.0", "1.5e-40" },
		{ 0.0, "0.0", "0.0" },
		{ -0.0, "0.0", "0.0" },
		{ -2.5, "-2.5", "-2.5" },
		{ std::numeric_limits<double>::infinity(), "1e99999", "1e99999" },
		{ -std::numeric_limits<double>::infinity(), "-1e99999", "-1e99999" },
		{ double(0.1f), "0.100000001490116", "0.10000000149011612" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(json_text(c.value), c.plain) << c.plain;
		EXPECT_EQ(json_text(c.value, "", true, true), c.full) << c.full;
	}
	// A packed float array is written from its widened values.
	EXPECT_EQ(json_text(PackedFloat32Array{ 0.1f }), "[0.100000001490116]");
	// Infinities read back.
	EXPECT_EQ(JSON::parse_string(JSON::stringify(Array{ -std::numeric_limits<double>::infinity() })), Variant(Array{ -std::numeric_limits<double>::infinity() }));
	take_reports();
}

TEST_F(JSONText, NanBecomesNullWithOneWarningPerProcess) {
	const double nan = std::numeric_limits<double>::quiet_NaN();
	EXPECT_EQ(json_text(Array{ nan, nan }), "[null,null]");
	EXPECT_EQ(json_text(nan), "null");
	// The warning is printed once per process; an earlier test in the same
	// process may have printed it already.
	EXPECT_LE(count_text(take_reports(), "`NaN` (\"Not a Number\") found in argument passed to JSON.stringify()."), 1);
}

TEST_F(JSONText, ValuesWrittenAsStrings) {
	struct Case {
		Variant value;
		const char *text;
	};
	const Case cases[] = {
		{ String("plain"), "\"plain\"" },
		{ String("q\" b\\ \b\f\n\r\t"), "\"q\\\" b\\\\ \\b\\f\\n\\r\\t\"" },
		{ String("\v"), "\"\\u000b\"" },
		{ with_code_points({ 1, 'x' }), nullptr },
		{ String::from_utf8("ü😀"), nullptr },
		{ StringName("name"), "\"name\"" },
		{ NodePath("a/b:c"), "\"a/b:c\"" },
		{ PackedByteArray{ 1, 2 }, "\"[1, 2]\"" },
		{ Vector2(1, 2), "\"(1.0, 2.0)\"" },
		{ PackedVector2Array{ Vector2(1, 2) }, "\"[(1.0, 2.0)]\"" },
		{ int64_t(-12), "-12" },
		{ PackedInt64Array{ 1, -2 }, "[1,-2]" },
		{ PackedStringArray{ String("x") }, "[\"x\"]" },
	};
	for (const Case &c : cases) {
		const String text = JSON::stringify(c.value);
		if (c.text) {
			EXPECT_EQ(text_of(text), c.text) << c.text;
		}
		// Strings come back as they went in.
		if (c.value.get_type() == Variant::STRING) {
			EXPECT_EQ(JSON::parse_string(text), c.value) << text_of(text);
		}
	}
	// Control characters other than the escaped ones are written raw.
	EXPECT_EQ(JSON::stringify(with_code_points({ 1 })), "\"" + with_code_points({ 1 }) + "\"");
}

TEST_F(JSONText, CircularContainers) {
	Array self;
	self.push_back(1);
	self.push_back(self);
	EXPECT_EQ(json_text(self), "[1,\"[...]\"]");
	EXPECT_EQ(count_text(take_reports(), "Converting circular structure to JSON."), 1);

	Dictionary d;
	d["me"] = d;
	EXPECT_EQ(json_text(d), "{\"me\":\"{...}\"}");
	EXPECT_EQ(count_text(take_reports(), "Converting circular structure to JSON."), 1);

	// The same array twice side by side is no cycle.
	const Array inner{ 1 };
	EXPECT_EQ(json_text(Array{ inner, inner }), "[[1],[1]]");
	EXPECT_TRUE(take_reports().empty());

	self.clear();
	d.clear();
}

TEST_F(JSONText, WriterDepthLimit) {
	EXPECT_EQ(json_text(nest_in_arrays(7, 1024)), std::string(1024, '[') + "7" + std::string(1024, ']'));
	EXPECT_TRUE(take_reports().empty());
	EXPECT_EQ(json_text(nest_in_arrays(7, 1025)), std::string(1025, '[') + "..." + std::string(1025, ']'));
	EXPECT_EQ(count_text(take_reports(), "JSON structure is too deep. Bailing."), 1);
}

TEST_F(JSONText, RoundTripsThroughText) {
	const Variant value = Dictionary{
		{ "list", Array{ 1.5, "two", Variant(), false, Dictionary{ { "deep", Array{ Array{} } } } } },
		{ "text", String::from_utf8("üñí\u0001\"\\") },
	};
	for (const char *indent : { "", "\t" }) {
		EXPECT_EQ(JSON::parse_string(JSON::stringify(value, indent)), value) << indent;
	}
}

TEST_F(JSONText, ScriptsSeeTheBoundMethodsAndDefaults) {
	json.instantiate();
	EXPECT_EQ(call(json.ptr(), "parse", { "[1, {\"a\": null}]" }), Variant(OK));
	EXPECT_EQ(call(json.ptr(), "get_data"), Variant(Array{ 1.0, Dictionary{ { "a", Variant() } } }));
	EXPECT_EQ(call(json.ptr(), "get_parsed_text"), Variant(String()));
	EXPECT_EQ(call(json.ptr(), "parse", { "[", true }), Variant(ERR_PARSE_ERROR));
	EXPECT_EQ(call(json.ptr(), "get_error_message"), Variant("Expected ']'"));
	EXPECT_EQ(call(json.ptr(), "get_error_line"), Variant(0));
	EXPECT_EQ(call(json.ptr(), "get_parsed_text"), Variant("["));

	// Static functions with their default arguments: no indent, sorted
	// keys, fifteen digits; objects neither written nor read.
	Dictionary d;
	d["b"] = 1.0 / 3.0;
	d["a"] = 2;
	EXPECT_EQ(call(json.ptr(), "stringify", { d }), Variant("{\"a\":2,\"b\":0.333333333333333}"));
	EXPECT_EQ(call(json.ptr(), "stringify", { d, "", false, true }), Variant("{\"b\":0.3333333333333333,\"a\":2}"));
	EXPECT_EQ(call(json.ptr(), "parse_string", { "[true]" }), Variant(Array{ true }));
	EXPECT_EQ(call(json.ptr(), "from_native", { 5 }), Variant("i:5"));
	EXPECT_EQ(call(json.ptr(), "to_native", { "f:0.5" }), Variant(0.5));

	// The data property holds any value; setting it forgets the text.
	json->set(StringName("data"), Vector2(1, 2));
	EXPECT_EQ(json->get_data(), Variant(Vector2(1, 2)));
	EXPECT_EQ(json->get(StringName("data")), Variant(Vector2(1, 2)));
	EXPECT_EQ(json->get_parsed_text(), String());
}

TEST_F(JSONText, DeepestNestingFitsTheStackOfEveryThread) {
	const Variant deep = nest_in_arrays(Dictionary{ { "k", 1 } }, 1023);
	const auto round_trip = [&deep]() {
		const String text = JSON::stringify(deep, "\t");
		Ref<JSON> j;
		j.instantiate();
		ASSERT_EQ(j->parse(text), OK);
		// Walked level by level: comparing the whole would stop at the
		// containers' own comparison depth.
		Variant v = j->get_data();
		for (int i = 0; i < 1023; i++) {
			const Array a = v;
			ASSERT_EQ(a.size(), 1);
			v = a[0];
		}
		EXPECT_EQ(v, Variant(Dictionary{ { "k", 1.0 } }));
	};
	round_trip();
	run_on_worker_thread(round_trip);
	EXPECT_TRUE(take_reports().empty());
}

} // namespace
