#include "core/string/ustring.h"

#include "../variant/variant_test_support.h"
#include "core/variant/variant.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

struct Formatted {
	std::string text;
	bool error;
};

Formatted format(const char *p_format, std::initializer_list<Variant> p_values) {
	bool error = false;
	const String out = String(p_format).sprintf(Span<Variant>(p_values.begin(), p_values.size()), &error);
	return { utf8(out), error };
}

struct Case {
	const char *format;
	std::vector<Variant> values;
	const char *expected;
	bool error;
};

void check(const Case &p_case) {
	bool error = false;
	const String out = String(p_case.format).sprintf(Span<Variant>(p_case.values.data(), p_case.values.size()), &error);
	EXPECT_EQ(utf8(out), p_case.expected) << p_case.format;
	EXPECT_EQ(error, p_case.error) << p_case.format;
}

const double inf = std::numeric_limits<double>::infinity();

TEST(StringSprintf, PlaceholdersAndArgumentCounting) {
	const Case cases[] = {
		{ "", {}, "", false },
		{ "", { Variant(1) }, "not all arguments converted during string formatting", true },
		{ "plain", {}, "plain", false },
		{ "%%", {}, "%", false },
		{ "100%", {}, "incomplete format", true },
		{ "%5%", {}, "%", false },
		{ "%5", { Variant(1) }, "incomplete format", true },
		{ "%s %s", { Variant("a"), Variant("b"), Variant("c") }, "not all arguments converted during string formatting", true },
		{ "%s %s", { Variant("a") }, "not enough arguments for format string", true },
		{ "%2$s %1$s", { Variant("a"), Variant("b") }, "b a", false },
		{ "%1$s %1$s", { Variant("a") }, "a a", false },
		{ "%2$s", { Variant("a"), Variant("b") }, "not all arguments converted during string formatting", true },
		{ "%0$s", { Variant("a") }, "a", false },
		{ "%q", { Variant(1) }, "unsupported format character", true },
		{ "%1.2.3f", { Variant(1.0) }, "too many decimal points in format", true },
		{ "%s", { Variant(Vector2i(1, 2)) }, "(1, 2)", false },
		{ "[%5s|%-5s]", { Variant("ab"), Variant("cd") }, "[   ab|cd   ]", false },
	};
	for (const Case &c : cases) {
		check(c);
	}
}

TEST(StringSprintf, Integers) {
	const Case cases[] = {
		{ "%04d", { Variant(-5) }, "-005", false },
		{ "%05d", { Variant(-42) }, "-0042", false },
		{ "%5d", { Variant(-42) }, "  -42", false },
		{ "%-5d", { Variant(-42) }, "-42  ", false },
		{ "%+d", { Variant(5) }, "+5", false },
		{ "%+05d", { Variant(5) }, "+0005", false },
		{ "%x", { Variant(-255) }, "-ff", false },
		{ "%ux", { Variant(-1) }, "ffffffff", false },
		{ "%ud", { Variant(-1) }, "18446744073709551615", false },
		{ "%ud %d", { Variant(1), Variant(-1) }, "1 18446744073709551615", false },
		{ "%X", { Variant(255) }, "FF", false },
		{ "%o", { Variant(8) }, "10", false },
		{ "%d", { Variant(3.9) }, "3", false },
		{ "%d", { Variant(INT64_MIN) }, "-9223372036854775808", false },
		{ "%0-5d", { Variant(12) }, "12000", false },
		{ "%d", { Variant("5") }, "a number is required", true },
		{ "%*d", { Variant(4), Variant(7) }, "   7", false },
		{ "%*d", { Variant("4"), Variant(7) }, "* wants number or vector", true },
		{ "%.3d", { Variant(7) }, "7", false },
	};
	for (const Case &c : cases) {
		check(c);
	}
}

TEST(StringSprintf, ZeroAfterMinusWarnsAndPadsWithSpaces) {
	Formatted result;
	const std::vector<std::string> reports = reports_of([&] { result = format("%-05d", { Variant(7) }); });
	EXPECT_EQ(result.text, "7    ");
	EXPECT_FALSE(result.error);
	ASSERT_EQ(reports.size(), 1u);
	EXPECT_THAT(reports[0], testing::HasSubstr("'0' flag ignored with '-' flag in string format"));
}

TEST(StringSprintf, Reals) {
	const Case cases[] = {
		{ "%.2f", { Variant(3.14159) }, "3.14", false },
		{ "%f", { Variant(-0.0) }, "-0.000000", false },
		{ "%f", { Variant(1) }, "1.000000", false },
		{ "%05f", { Variant(-inf) }, "- inf", false },
		{ "%5f", { Variant(-inf) }, " -inf", false },
		{ "%+.1f", { Variant(2.75) }, "+2.8", false },
		{ "%08.3f", { Variant(-1.5) }, "-001.500", false },
		{ "%f", { Variant(Vector2()) }, "a number is required", true },
		{ "%.*f", { Variant(1), Variant(2.0) }, "2.0", false },
	};
	for (const Case &c : cases) {
		check(c);
	}
}

TEST(StringSprintf, CharactersAndVectors) {
	const Case cases[] = {
		{ "%c", { Variant(65) }, "A", false },
		{ "%3c|%-3c", { Variant("x"), Variant(66.9) }, "  x|B  ", false },
		{ "%c", { Variant("AB") }, "%c requires number or single-character string", true },
		{ "%c", { Variant(55296) }, "unsigned integer is invalid Unicode character", true },
		{ "%c", { Variant(-1) }, "unsigned integer is lower than minimum", true },
		{ "%c", { Variant(0x110000) }, "unsigned integer is greater than maximum", true },
		{ "%v", { Variant(Vector2(1.5f, -2.0f)) }, "(1.500000, -2.000000)", false },
		{ "%.1v", { Variant(Vector2(1.5f, -2.0f)) }, "(1.5, -2.0)", false },
		{ "%+.1v", { Variant(Vector3(1, 0, -1)) }, "(1.0, 0.0, -1.0)", false },
		{ "%.0v", { Variant(Vector4i(1, 2, 3, 4)) }, "(1, 2, 3, 4)", false },
		{ "%.1v", { Variant(Vector2(-0.0f, 0)) }, "(0.0, 0.0)", false },
		{ "%v", { Variant(1.0) }, "%v requires a vector type (Vector2/3/4/2i/3i/4i)", true },
	};
	for (const Case &c : cases) {
		check(c);
	}
}

TEST(StringSprintf, WidthAndPrecisionAreBounded) {
	const Case cases[] = {
		{ "%2147483647d", { Variant(1) }, "width or precision is too large", true },
		{ "%99999999999999999999s", { Variant("a") }, "width or precision is too large", true },
		{ "%.2147483647f", { Variant(1.0) }, "width or precision is too large", true },
		{ "%*d", { Variant(2147483647), Variant(1) }, "width or precision is too large", true },
		{ "%*d", { Variant(1e300), Variant(1) }, "width or precision is too large", true },
		{ "%1000000s", { Variant("") }, nullptr, false },
	};
	for (const Case &c : cases) {
		if (c.expected) {
			check(c);
			continue;
		}
		bool error = true;
		const String out = String(c.format).sprintf(Span<Variant>(c.values.data(), c.values.size()), &error);
		EXPECT_FALSE(error);
		EXPECT_EQ(out.length(), 1000000);
	}
}

TEST(StringSprintf, ErrorFlagIsOptional) {
	const Variant value(3);
	EXPECT_EQ(utf8(String("%d!").sprintf(Span<Variant>(&value, 1))), "3!");
	EXPECT_EQ(utf8(String("%").sprintf(Span<Variant>())), "incomplete format");
}

TEST(StringSprintf, VformatFormatsOrReports) {
	StringName::setup();
	{
		EXPECT_EQ(utf8(vformat("Hello %s!", String("world"))), "Hello world!");
		EXPECT_EQ(utf8(vformat("%s|%s|%s", String("ab"), "ab", StringName("ab"))), "ab|ab|ab");
		EXPECT_EQ(utf8(vformat("%d-%d", uint32_t(4000000000u), int32_t(-1))), "4000000000--1");
		EXPECT_EQ(utf8(vformat("%s", Basis())), "[X: (1.0, 0.0, 0.0), Y: (0.0, 1.0, 0.0), Z: (0.0, 0.0, 1.0)]");

		String result = "untouched";
		std::vector<std::string> reports = reports_of([&] { result = vformat("%s and %s", String("one")); });
		EXPECT_TRUE(result.is_empty());
		ASSERT_EQ(reports.size(), 1u);
		EXPECT_EQ(reports[0], "vformat|Condition \"error\" is true. Returning: String()|Formatting error in string \"%s and %s\": not enough arguments for format string.");

		reports = reports_of([&] { result = vformat("no placeholders", 1); });
		EXPECT_TRUE(result.is_empty());
		ASSERT_EQ(reports.size(), 1u);
		EXPECT_THAT(reports[0], testing::EndsWith("\"no placeholders\": not all arguments converted during string formatting."));
	}
	StringName::cleanup();
}

} // namespace

namespace {

TEST(StringSprintf, LineNumbers) {
	EXPECT_EQ(utf8(String("a\n\nb").with_line_numbers()), "   1 | a\n   2 | \n   3 | b");
	EXPECT_EQ(utf8(String("").with_line_numbers()), "   1 | ");
	EXPECT_EQ(utf8(String("100%").with_line_numbers()), "   1 | 100%");
}

} // namespace
