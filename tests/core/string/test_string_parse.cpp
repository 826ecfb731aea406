#include "core/string/ustring.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

using testing::HasSubstr;
using testing::StartsWith;

namespace {

std::string too(const std::string &p_text, bool p_large) {
	return "ERROR: Cannot represent " + p_text + " as a 64-bit signed integer, since the value is " + (p_large ? "too large." : "too small.") + "\n   at: ";
}

} // namespace

TEST(StringParse, ToIntLenient) {
	struct Case {
		const char *text;
		int64_t expected;
	};
	const Case cases[] = {
		{ "12.9", 12 }, { ".5", 0 }, { "-", 0 }, { "- 5", -5 }, { "5-", 5 }, { "--5", 5 }, { "0-5", -5 },
		{ "1,234", 1234 }, { "a1b2", 12 }, { "", 0 }, { "9223372036854775807", INT64_MAX },
		{ "-9223372036854775808", INT64_MIN }, { "-42", -42 }, { "0009", 9 },
	};
	for (const Case &c : cases) {
		testing::internal::CaptureStderr();
		EXPECT_EQ(String(c.text).to_int(), c.expected) << c.text;
		EXPECT_EQ(String::to_int(c.text), c.expected) << c.text;
		const std::wstring wide(c.text, c.text + strlen(c.text));
		EXPECT_EQ(String::to_int(wide.c_str()), c.expected) << c.text;
		EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.text;
	}
	// With a length the "." is just another non-digit.
	EXPECT_EQ(String::to_int("1.5", 3), 15);
	EXPECT_EQ(String::to_int("1.5", -1), 1);
	EXPECT_EQ(String::to_int("1234", 2), 12);
	EXPECT_EQ(String::to_int(L"1.5", 3), 15);
}

TEST(StringParse, ToIntLenientOverflow) {
	struct Case {
		std::string text;
		int64_t expected;
	};
	const Case cases[] = {
		{ "9223372036854775808", INT64_MAX },
		{ "-9223372036854775809", INT64_MIN },
		{ std::string(300, '0') + std::string(20, '9'), INT64_MAX },
	};
	for (const Case &c : cases) {
		const bool large = c.expected == INT64_MAX;
		testing::internal::CaptureStderr();
		EXPECT_EQ(String(c.text.c_str()).to_int(), c.expected);
		std::string err = testing::internal::GetCapturedStderr();
		EXPECT_THAT(err, StartsWith(too(c.text, large) + "_to_int (core/string/ustring_parse.cpp:")) << c.text;

		testing::internal::CaptureStderr();
		EXPECT_EQ(String::to_int(c.text.c_str()), c.expected);
		err = testing::internal::GetCapturedStderr();
		EXPECT_THAT(err, StartsWith(too(c.text, large) + "_to_int (")) << c.text;

		const std::wstring wide(c.text.begin(), c.text.end());
		testing::internal::CaptureStderr();
		EXPECT_EQ(String::to_int(wide.c_str()), c.expected);
		err = testing::internal::GetCapturedStderr();
		EXPECT_THAT(err, StartsWith(too(c.text, large) + "_to_int (")) << c.text;
	}
	// The message shows the whole text, not only the part that was read.
	testing::internal::CaptureStderr();
	EXPECT_EQ(String("99999999999999999999.5").to_int(), INT64_MAX);
	EXPECT_THAT(testing::internal::GetCapturedStderr(), StartsWith(too("99999999999999999999.5", true)));
}

TEST(StringParse, ToIntStrictPrefix) {
	struct Case {
		const char32_t *text;
		int len;
		int64_t expected;
	};
	const Case cases[] = {
		{ U"  +42abc", -1, 42 }, { U"--1", -1, 0 }, { U"abc-12x5", -1, -12 }, { U"a-b12", -1, 0 },
		{ U"123", 2, 12 }, { U"123", 0, 0 }, { U"", -1, 0 }, { U"-9223372036854775808", -1, INT64_MIN },
		{ U"9223372036854775807", -1, INT64_MAX }, { U"x7y", -1, 7 },
	};
	for (const Case &c : cases) {
		testing::internal::CaptureStderr();
		EXPECT_EQ(String::to_int(c.text, c.len), c.expected);
		EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	}

	testing::internal::CaptureStderr();
	EXPECT_EQ(String::to_int(U"9223372036854775808", -1, true), INT64_MAX);
	EXPECT_EQ(String::to_int(U"-9223372036854775809", -1, true), INT64_MIN);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

	testing::internal::CaptureStderr();
	EXPECT_EQ(String::to_int(U"9223372036854775808"), INT64_MAX);
	EXPECT_THAT(testing::internal::GetCapturedStderr(), StartsWith(too("9223372036854775808", true) + "to_int ("));
	testing::internal::CaptureStderr();
	EXPECT_EQ(String::to_int(U"x-92233720368547758090", 21), INT64_MIN);
	EXPECT_THAT(testing::internal::GetCapturedStderr(), StartsWith(too("x-9223372036854775809", false) + "to_int ("));
}

TEST(StringParse, HexAndBin) {
	struct Case {
		const char *text;
		int64_t hex;
		int64_t bin;
	};
	const Case cases[] = {
		{ "0xff", 255, 0 }, { "FF", 255, 0 }, { "-0x10", -16, 0 }, { "0XfF", 255, 0 }, { "", 0, 0 },
		{ "-", 0, 0 }, { "0b101", 0xB101, 5 }, { "101", 0x101, 5 }, { "-0B11", -0xB11, -3 }, { "102", 0x102, 0 },
		{ "-0x8000000000000000", INT64_MIN, 0 },
	};
	for (const Case &c : cases) {
		testing::internal::CaptureStderr();
		EXPECT_EQ(String(c.text).hex_to_int(), c.hex) << c.text;
		EXPECT_EQ(String(c.text).bin_to_int(), c.bin) << c.text;
		const std::string err = testing::internal::GetCapturedStderr();
		EXPECT_THAT(err, testing::Not(HasSubstr("hex_to_int"))) << c.text;
		EXPECT_THAT(err, testing::Not(HasSubstr("bin_to_int"))) << c.text;
	}

	struct Bad {
		const char *text;
		const char *message;
	};
	const Bad bad[] = {
		{ "0x", "ERROR: Invalid hexadecimal notation character \"x\" (U+0078) in string \"0x\".\n   at: hex_to_int (core/string/ustring_parse.cpp:" },
		{ "+1", "ERROR: Invalid hexadecimal notation character \"+\" (U+002B) in string \"+1\".\n   at: hex_to_int (" },
		{ "0x8000000000000000", "ERROR: Cannot represent 0x8000000000000000 as a 64-bit signed integer, since the value is too large.\n   at: hex_to_int (" },
		{ "-0x8000000000000001", "ERROR: Cannot represent -0x8000000000000001 as a 64-bit signed integer, since the value is too small.\n   at: hex_to_int (" },
	};
	const int64_t bad_results[] = { 0, 0, INT64_MAX, INT64_MIN };
	for (size_t i = 0; i < std::size(bad); i++) {
		testing::internal::CaptureStderr();
		EXPECT_EQ(String(bad[i].text).hex_to_int(), bad_results[i]) << bad[i].text;
		EXPECT_THAT(testing::internal::GetCapturedStderr(), StartsWith(bad[i].message));
	}

	const std::string one_62 = "0b1" + std::string(62, '0');
	testing::internal::CaptureStderr();
	EXPECT_EQ(String(("-0b1" + std::string(63, '0')).c_str()).bin_to_int(), INT64_MIN);
	EXPECT_EQ(String(("0b1" + std::string(62, '1')).c_str()).bin_to_int(), INT64_MAX);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	testing::internal::CaptureStderr();
	EXPECT_EQ(String(("0b1" + std::string(63, '0')).c_str()).bin_to_int(), INT64_MAX);
	EXPECT_THAT(testing::internal::GetCapturedStderr(), StartsWith("ERROR: Cannot represent 0b1" + std::string(63, '0') + " as a 64-bit signed integer, since the value is too large.\n   at: bin_to_int ("));
}

TEST(StringParse, ToFloat) {
	struct Case {
		const char *text;
		double expected;
		int end;
	};
	const Case cases[] = {
		{ "  1.5e3xyz", 1500.0, 7 }, { "\r1", 0.0, 0 }, { "0.0000000000000000001", 0.0, 21 },
		{ "1e", 1.0, 1 }, { "1e+", 1.0, 1 }, { "123456789012345678901", 123456789012345678e3, 21 },
		{ "\t\n -2.5", -2.5, 7 }, { "+.25", 0.25, 4 }, { "5.", 5.0, 2 }, { "abc", 0.0, 0 },
		{ "1e-2", 0.01, 4 }, { "12E2", 1200.0, 4 }, { "1.2.3", 1.2, 3 },
	};
	for (const Case &c : cases) {
		testing::internal::CaptureStderr();
		EXPECT_EQ(String(c.text).to_float(), c.expected) << c.text;
		const char *end8 = nullptr;
		EXPECT_EQ(String::to_float(c.text, &end8), c.expected) << c.text;
		EXPECT_EQ(end8 - c.text, c.end) << c.text;
		const std::u32string t32(c.text, c.text + strlen(c.text));
		const char32_t *end32 = nullptr;
		EXPECT_EQ(String::to_float(t32.c_str(), &end32), c.expected) << c.text;
		EXPECT_EQ(end32 - t32.c_str(), c.end) << c.text;
		const std::wstring tw(c.text, c.text + strlen(c.text));
		const wchar_t *endw = nullptr;
		EXPECT_EQ(String::to_float(tw.c_str(), &endw), c.expected) << c.text;
		EXPECT_EQ(endw - tw.c_str(), c.end) << c.text;
		EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.text;
	}

	EXPECT_EQ(String().to_float(), 0.0);
	const double neg_zero = String("-0").to_float();
	EXPECT_EQ(neg_zero, 0.0);
	EXPECT_TRUE(std::signbit(neg_zero));
	EXPECT_TRUE(std::signbit(String("-").to_float()));

	testing::internal::CaptureStderr();
	EXPECT_EQ(String("1e600").to_float(), std::numeric_limits<double>::infinity());
	EXPECT_EQ(String("1e-600").to_float(), 0.0);
	// A huge exponent must not overflow while being read.
	EXPECT_EQ(String("1e99999999999999999999999").to_float(), std::numeric_limits<double>::infinity());
	const std::string err = testing::internal::GetCapturedStderr();
	EXPECT_THAT(err, StartsWith("WARNING: Exponent too high\n   at: built_in_strtod (core/string/ustring_parse.cpp:"));
}

TEST(StringParse, Predicates) {
	struct Case {
		const char *text;
		bool valid_int;
		bool valid_float;
		bool numeric;
	};
	const Case cases[] = {
		{ "", false, false, false }, { "12", true, true, true }, { "-12", true, true, true },
		{ "+12", true, true, false }, { "+", false, false, false }, { "-", false, false, true },
		{ "1.", false, true, true }, { ".5", false, true, true }, { "1.e5", false, true, false },
		{ "1e", false, true, false }, { "1e+", false, true, false }, { ".", false, false, true },
		{ "e5", false, false, false }, { ".e1", false, false, false }, { "1e5.5", false, false, false },
		{ "1ee5", false, false, false }, { "1e+-5", false, false, false }, { "-.", false, false, true },
		{ "1.2.3", false, false, false }, { "12a", false, false, false }, { "-1e-5", false, true, false },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(String(c.text).is_valid_int(), c.valid_int) << c.text;
		EXPECT_EQ(String(c.text).is_valid_float(), c.valid_float) << c.text;
		EXPECT_EQ(String(c.text).is_numeric(), c.numeric) << c.text;
	}

	struct HexCase {
		const char *text;
		bool with_prefix;
		bool valid;
	};
	const HexCase hex[] = {
		{ "0x1F", true, true }, { "-0xa", true, true }, { "0X1F", true, false }, { "0x", true, false },
		{ "1F", true, false }, { "1F", false, true }, { "+1f", false, true }, { "a", false, true },
		{ "a", true, false }, { "g", false, false }, { "", false, false }, { "0x1G", true, false },
	};
	for (const HexCase &c : hex) {
		EXPECT_EQ(String(c.text).is_valid_hex_number(c.with_prefix), c.valid) << c.text << " " << c.with_prefix;
	}
}
