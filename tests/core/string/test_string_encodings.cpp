#include "core/string/print_string.h"
#include "core/string/ustring.h"
#include "test_os.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Before logging is ready, decoding faults print as lines on standard output.
std::string critical(const std::string &p_message) {
	return "Unicode parsing error, some characters were replaced with \xEF\xBF\xBD (U+FFFD): " + p_message + "\n";
}

std::string suspect(const std::string &p_message) {
	return "Unicode parsing error: " + p_message + "\n";
}

std::vector<char32_t> code_points(const String &p_string) {
	std::vector<char32_t> v;
	for (int i = 0; i < p_string.length(); i++) {
		v.push_back(p_string.get_data()[i]);
	}
	return v;
}

String from_code_points(const std::vector<char32_t> &p_cps) {
	String s;
	s.append(Span<char32_t>(p_cps.data(), p_cps.size()));
	return s;
}

std::vector<uint8_t> bytes_of(const CharString &p_cs) {
	const uint8_t *p = reinterpret_cast<const uint8_t *>(p_cs.get_data());
	return std::vector<uint8_t>(p, p + p_cs.length());
}

std::vector<uint8_t> bytes_of(const Vector<uint8_t> &p_vec) {
	return std::vector<uint8_t>(p_vec.ptr(), p_vec.ptr() + p_vec.size());
}

std::vector<char16_t> units_of(const Char16String &p_cs) {
	return std::vector<char16_t>(p_cs.get_data(), p_cs.get_data() + p_cs.length());
}

} // namespace

// ---- UTF-8 decoding ----

struct Utf8Case {
	std::string bytes;
	int len;
	std::vector<char32_t> expected;
	Error error;
	std::string output;
};

TEST(StringEncodings, Utf8Decoding) {
	const char32_t R = 0xFFFD;
	const Utf8Case cases[] = {
		{ "\xEF\xBB\xBF"
		  "a",
				-1, { 'a' }, OK, "" },
		{ "\xEF\xBB\xBF"
		  "a",
				4, { 'a' }, OK, "" },
		{ "\xEF\xBB", 2, { R, R }, ERR_INVALID_DATA, critical("Missing ef bb UTF-8 continuation byte") + critical("Invalid UTF-8 leading byte (bb)") },
		{ std::string("a\0b", 3), 3, { 'a' }, OK, "" },
		{ "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", -1, { 'a', 0xE9, 0x20AC, 0x1F600 }, OK, "" },
		{ "\xF4\x8F\xBF\xBF\xED\x9F\xBF\xEE\x80\x80", -1, { 0x10FFFF, 0xD7FF, 0xE000 }, OK, "" },
		{ "abc", 2, { 'a', 'b' }, OK, "" },
		{ "\xC0\x80", 2, { R, R }, ERR_INVALID_DATA, suspect("Overlong encoding (c0 80)") + critical("Invalid UTF-8 leading byte (80)") },
		{ "\xED\xA0\x80", -1, { R, R, R }, ERR_INVALID_DATA, suspect("Byte a0 is not a correct continuation byte after ed") + critical("Invalid UTF-8 leading byte (a0)") + critical("Invalid UTF-8 leading byte (80)") },
		{ "\xE0\x80\x80", -1, { R, R, R }, ERR_INVALID_DATA, suspect("Byte 80 is not a correct continuation byte after e0") + critical("Invalid UTF-8 leading byte (80)") + critical("Invalid UTF-8 leading byte (80)") },
		{ "\xF4\x90\x80\x80", -1, { R, R, R, R }, ERR_INVALID_DATA, suspect("Byte 90 is not a correct continuation byte after f4") + critical("Invalid UTF-8 leading byte (90)") + critical("Invalid UTF-8 leading byte (80)") + critical("Invalid UTF-8 leading byte (80)") },
		{ "\xF5\x80\x80\x80", -1, { R, R, R, R }, ERR_INVALID_DATA, critical("Invalid unicode codepoint (1310720)") + critical("Invalid UTF-8 leading byte (80)") + critical("Invalid UTF-8 leading byte (80)") + critical("Invalid UTF-8 leading byte (80)") },
		{ "\xE2\x82", -1, { R, R }, ERR_INVALID_DATA, critical("Missing e2 82 UTF-8 continuation byte") + critical("Invalid UTF-8 leading byte (82)") },
		{ "\xE2\x82"
		  "A",
				-1, { R, 'A' }, ERR_INVALID_DATA, suspect("Byte 41 is not a correct continuation byte after e2 82") },
		{ "\xE2", -1, { R }, ERR_INVALID_DATA, critical("Missing e2 UTF-8 continuation byte") },
		{ std::string("\xC3\0", 2), 2, { R }, ERR_INVALID_DATA, suspect("Byte 0 is not a correct continuation byte after c3") },
		{ "\xC3", -1, { R }, ERR_INVALID_DATA, critical("Missing c3 UTF-8 continuation byte") },
		{ "\xC3\xA9", 1, { R }, ERR_INVALID_DATA, critical("Missing c3 UTF-8 continuation byte") },
		{ "\xC3"
		  "A",
				-1, { R, 'A' }, ERR_INVALID_DATA, suspect("Byte 41 is not a correct continuation byte after c3") },
		{ "\xF0\x9F", -1, { R, R }, ERR_INVALID_DATA, critical("Missing f0 9f UTF-8 continuation byte") + critical("Invalid UTF-8 leading byte (9f)") },
		{ "\xF0\x9F"
		  "A",
				-1, { R, 'A' }, ERR_INVALID_DATA, suspect("Byte 41 is not a correct continuation byte after f0 9f") },
		{ "\xF0\x9F\x98", -1, { R, R, R }, ERR_INVALID_DATA, critical("Missing f0 9f 98 UTF-8 continuation byte") + critical("Invalid UTF-8 leading byte (9f)") + critical("Invalid UTF-8 leading byte (98)") },
		{ "\xF0\x9F\x98"
		  "A",
				-1, { R, 'A' }, ERR_INVALID_DATA, suspect("Byte 41 is not a correct continuation byte after f0 9f 98") },
		{ "\xF0", -1, { R }, ERR_INVALID_DATA, critical("Missing f0 UTF-8 continuation byte") },
		{ "\xF8\xFF", -1, { R, R }, ERR_INVALID_DATA, critical("Invalid UTF-8 leading byte (f8)") + critical("Invalid UTF-8 leading byte (ff)") },
	};
	for (const Utf8Case &c : cases) {
		SCOPED_TRACE(testing::PrintToString(c.bytes) + " len " + std::to_string(c.len));
		String s("x"); // Decoders append.
		testing::internal::CaptureStdout();
		const Error err = s.append_utf8(c.bytes.data(), c.len);
		const std::string out = testing::internal::GetCapturedStdout();

		std::vector<char32_t> expected = { 'x' };
		expected.insert(expected.end(), c.expected.begin(), c.expected.end());
		EXPECT_EQ(code_points(s), expected);
		EXPECT_EQ(s.get_data()[s.length()], 0u);
		EXPECT_EQ(err, c.error);
		EXPECT_EQ(out, c.output);
	}
}

TEST(StringEncodings, Utf8DecodingEdges) {
	String s("keep");
	EXPECT_EQ(s.append_utf8(nullptr), ERR_INVALID_DATA);
	EXPECT_TRUE(s == "keep");
	EXPECT_EQ(s.append_utf8("", -1), OK);
	EXPECT_EQ(s.append_utf8("abc", 0), OK);
	EXPECT_TRUE(s == "keep");

	String empty;
	EXPECT_EQ(empty.append_utf8("\0", 1), OK);
	EXPECT_EQ(empty.size(), 0);

	EXPECT_TRUE(String::from_utf8("\xC3\xA9t\xC3\xA9") == U"\u00E9t\u00E9");
	EXPECT_TRUE(String::from_utf8("abcdef", 3) == "abc");
}

// ---- UTF-16 decoding ----

struct Utf16Case {
	std::vector<char16_t> units;
	int len;
	bool little_endian;
	std::vector<char32_t> expected;
	Error error;
	std::string output;
};

TEST(StringEncodings, Utf16Decoding) {
	const Utf16Case cases[] = {
		{ { 0xD83D, 0xDE00 }, -1, true, { 0x1F600 }, OK, "" },
		{ { 'a', 0xD801, 0xDC37, 'b' }, 4, true, { 'a', 0x10437, 'b' }, OK, "" },
		{ { 0xDE00 }, -1, true, { 0xDE00 }, ERR_PARSE_ERROR, suspect("Unpaired trail surrogate (0 [lead?] de00)") },
		{ { 'A', 0xDE00 }, -1, true, { 'A', 0xDE00 }, ERR_PARSE_ERROR, suspect("Unpaired trail surrogate (41 [lead?] de00)") },
		{ { 0xD800, 0xD800 }, -1, true, { 0xD800, 0xD800 }, ERR_PARSE_ERROR, suspect("Unpaired lead surrogate (d800 [trail?] d800)") + suspect("Unpaired lead surrogate (d800 [eol])") },
		{ { 0xD800 }, -1, true, { 0xD800 }, ERR_PARSE_ERROR, suspect("Unpaired lead surrogate (d800 [eol])") },
		{ { 0xD800, 0x0041 }, -1, true, { 0xD800, 'A' }, OK, "" },
		{ { 0xD800, 0xDC00 }, 1, true, { 0xD800 }, ERR_PARSE_ERROR, suspect("Unpaired lead surrogate (d800 [eol])") },
		{ { 0xFFFE, 0x4100 }, -1, true, { 'A' }, OK, "" },
		{ { 0xFEFF, 0x0041 }, -1, false, { 'A' }, OK, "" },
		{ { 0x4100 }, -1, false, { 'A' }, OK, "" },
		{ { 0x3DD8, 0x00DE }, -1, false, { 0x1F600 }, OK, "" },
		{ { 'A', 0, 'B' }, 3, true, { 'A' }, OK, "" },
		{ { 'A', 'B' }, 1, true, { 'A' }, OK, "" },
	};
	for (const Utf16Case &c : cases) {
		SCOPED_TRACE(testing::PrintToString(c.units));
		std::vector<char16_t> units = c.units;
		units.push_back(0);
		String s("x");
		testing::internal::CaptureStdout();
		const Error err = s.append_utf16(units.data(), c.len, c.little_endian);
		const std::string out = testing::internal::GetCapturedStdout();

		std::vector<char32_t> expected = { 'x' };
		expected.insert(expected.end(), c.expected.begin(), c.expected.end());
		EXPECT_EQ(code_points(s), expected);
		EXPECT_EQ(err, c.error);
		EXPECT_EQ(out, c.output);
	}
}

TEST(StringEncodings, Utf16DecodingEdges) {
	String s("keep");
	EXPECT_EQ(s.append_utf16(nullptr), ERR_INVALID_DATA);
	const char16_t mark[] = { 0xFEFF, 0 };
	EXPECT_EQ(s.append_utf16(mark, 1), OK);
	EXPECT_EQ(s.append_utf16(mark, -1), OK);
	EXPECT_EQ(s.append_utf16(u"abc", 0), OK);
	EXPECT_EQ(s.append_utf16(u""), OK);
	EXPECT_TRUE(s == "keep");

	EXPECT_TRUE(String::from_utf16(u"a\U0001F600") == U"a\U0001F600");
}

// ---- Latin-1, ASCII and UTF-32 decoding ----

TEST(StringEncodings, Latin1AsciiUtf32Decoding) {
	String latin1("x");
	testing::internal::CaptureStdout();
	latin1.append_latin1(Span<char>("\xE9\0z", 3));
	latin1.append_latin1(Span<char>());
	std::string out = testing::internal::GetCapturedStdout();
	EXPECT_EQ(code_points(latin1), (std::vector<char32_t>{ 'x', 0xE9, 0xFFFD, 'z' }));
	EXPECT_EQ(out, critical("Unexpected NUL character"));

	String ascii("x");
	testing::internal::CaptureStdout();
	EXPECT_EQ(ascii.append_ascii(Span<char>("a\xE9", 2)), ERR_INVALID_DATA);
	EXPECT_EQ(ascii.append_ascii(Span<char>("\0b", 2)), OK);
	EXPECT_EQ(ascii.append_ascii(Span<char>()), OK);
	out = testing::internal::GetCapturedStdout();
	EXPECT_EQ(code_points(ascii), (std::vector<char32_t>{ 'x', 'a', 0xFFFD, 0xFFFD, 'b' }));
	EXPECT_EQ(out, critical("Invalid ASCII codepoint (e9)") + critical("Unexpected NUL character"));

	const char32_t raw[] = { 'a', 0, 0xD800, 0xDFFF, 0x110000, 0x10FFFF };
	String utf32("x");
	testing::internal::CaptureStdout();
	EXPECT_EQ(utf32.append_utf32(Span<char32_t>(raw, 6)), ERR_PARSE_ERROR);
	EXPECT_EQ(utf32.append_utf32(Span<char32_t>(U"\uE000", 1)), OK);
	EXPECT_EQ(utf32.append_utf32(Span<char32_t>()), OK);
	out = testing::internal::GetCapturedStdout();
	EXPECT_EQ(code_points(utf32), (std::vector<char32_t>{ 'x', 'a', 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0x10FFFF, 0xE000 }));
	EXPECT_EQ(out, critical("Unexpected NUL character") + critical("Unpaired surrogate (d800)") + critical("Unpaired surrogate (dfff)") + critical("Invalid unicode codepoint (110000)"));
}

TEST(StringEncodings, ReporterIsSilentWhenErrorPrintingIsOff) {
	print_error_enabled = false;
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	String s;
	EXPECT_EQ(s.append_utf8("\xFF"), ERR_INVALID_DATA);
	print_unicode_error("anything", true);
	const std::string out = testing::internal::GetCapturedStdout();
	const std::string err = testing::internal::GetCapturedStderr();
	print_error_enabled = true;
	EXPECT_EQ(out, "");
	EXPECT_EQ(err, "");
	EXPECT_EQ(code_points(s), (std::vector<char32_t>{ 0xFFFD }));
}

// ---- Encoders ----

TEST(StringEncodings, AsciiEncoding) {
	testing::internal::CaptureStdout();
	const CharString plain = String(U"a\u00E9\u20AC").ascii();
	const CharString extended = String(U"a\u00E9\u20AC").ascii(true);
	const std::string out = testing::internal::GetCapturedStdout();
	EXPECT_STREQ(plain.get_data(), "a  ");
	EXPECT_STREQ(extended.get_data(), "a\xE9 ");
	EXPECT_EQ(out, suspect("Invalid unicode codepoint (e9), cannot represent as ASCII/Latin-1") + suspect("Invalid unicode codepoint (20ac), cannot represent as ASCII/Latin-1") + suspect("Invalid unicode codepoint (20ac), cannot represent as ASCII/Latin-1"));
	EXPECT_EQ(String().ascii().size(), 0);
}

TEST(StringEncodings, Utf8Encoding) {
	struct Case {
		std::vector<char32_t> cps;
		std::vector<uint8_t> bytes;
		std::vector<uint8_t> lengths;
		std::string output;
	};
	const Case cases[] = {
		{ { 'a', 0xE9, 0x20AC, 0x1F600 }, { 'a', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80 }, { 1, 2, 3, 4 }, "" },
		{ { 0x7F, 0x80, 0x7FF, 0x800 }, { 0x7F, 0xC2, 0x80, 0xDF, 0xBF, 0xE0, 0xA0, 0x80 }, { 1, 2, 2, 3 }, "" },
		{ { 0xD800 }, { 0xED, 0xA0, 0x80 }, { 3 }, "" },
		{ { 0x110000 }, { 0xF4, 0x90, 0x80, 0x80 }, { 4 }, "" },
		{ { 0x200000 }, { 0xF8, 0x88, 0x80, 0x80, 0x80 }, { 5 }, suspect("Invalid unicode codepoint (200000)") },
		{ { 0x4000000 }, { 0xFC, 0x84, 0x80, 0x80, 0x80, 0x80 }, { 6 }, suspect("Invalid unicode codepoint (4000000)") },
		{ { 0x80000000 }, { 0xEF, 0xBF, 0xBD }, { 3 }, critical("Invalid unicode codepoint (80000000), cannot represent as UTF-8") + critical("Non scalar value (80000000)") },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::PrintToString(c.cps));
		const String s = from_code_points(c.cps);
		Vector<uint8_t> map;
		testing::internal::CaptureStdout();
		const CharString cs = s.utf8(&map);
		const std::string out = testing::internal::GetCapturedStdout();
		EXPECT_EQ(bytes_of(cs), c.bytes);
		EXPECT_EQ(cs.get_data()[cs.length()], 0);
		EXPECT_EQ(bytes_of(map), c.lengths);
		EXPECT_EQ(out, c.output);
	}

	Vector<uint8_t> untouched;
	ASSERT_EQ(untouched.resize(2), OK);
	EXPECT_EQ(String().utf8(&untouched).size(), 0);
	EXPECT_EQ(untouched.size(), 2);
}

TEST(StringEncodings, Utf16Encoding) {
	struct Case {
		std::vector<char32_t> cps;
		std::vector<char16_t> units;
		std::string output;
	};
	const Case cases[] = {
		{ { 'a', 0xFFFF, 0x10437 }, { 'a', 0xFFFF, 0xD801, 0xDC37 }, "" },
		{ { 0x10FFFF }, { 0xDBFF, 0xDFFF }, "" },
		{ { 0x110000, 'b' }, { 0xFFFD, 'b' }, critical("Invalid unicode codepoint (110000), cannot represent as UTF-16") },
		{ { 0xD800 }, { 0xD800 }, suspect("Unpaired surrogate (d800)") },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::PrintToString(c.cps));
		testing::internal::CaptureStdout();
		const Char16String cs = from_code_points(c.cps).utf16();
		const std::string out = testing::internal::GetCapturedStdout();
		EXPECT_EQ(units_of(cs), c.units);
		EXPECT_EQ(cs.get_data()[cs.length()], 0);
		EXPECT_EQ(out, c.output);
	}
	EXPECT_EQ(String().utf16().size(), 0);
}

TEST(StringEncodings, RoundTrips) {
	const String text(U"a\u00E9\u20AC\U0001F600\U0010FFFF");
	EXPECT_TRUE(String::from_utf8(text.utf8().get_data()) == text);
	EXPECT_TRUE(String::from_utf16(text.utf16().get_data()) == text);
}

TEST(StringEncodings, PackedBuffers) {
	const String s(U"A\u00E9\U0001F600");
	EXPECT_EQ(bytes_of(s.to_utf8_buffer()), (std::vector<uint8_t>{ 'A', 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80 }));
	EXPECT_EQ(bytes_of(s.to_utf16_buffer()), (std::vector<uint8_t>{ 'A', 0, 0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE }));
	EXPECT_EQ(bytes_of(s.to_utf32_buffer()), (std::vector<uint8_t>{ 'A', 0, 0, 0, 0xE9, 0, 0, 0, 0x00, 0xF6, 0x01, 0 }));
	if constexpr (sizeof(wchar_t) == 2) {
		EXPECT_EQ(bytes_of(s.to_wchar_buffer()), bytes_of(s.to_utf16_buffer()));
	} else {
		EXPECT_EQ(bytes_of(s.to_wchar_buffer()), bytes_of(s.to_utf32_buffer()));
	}
	EXPECT_EQ(bytes_of(String("Ab").to_ascii_buffer()), (std::vector<uint8_t>{ 'A', 'b' }));

	// Unchecked: any value is written as is.
	EXPECT_EQ(bytes_of(from_code_points({ 0xFFFFFFFF }).to_utf32_buffer()), (std::vector<uint8_t>{ 0xFF, 0xFF, 0xFF, 0xFF }));

	const String empty;
	EXPECT_EQ(empty.to_ascii_buffer().size(), 0);
	EXPECT_EQ(empty.to_utf8_buffer().size(), 0);
	EXPECT_EQ(empty.to_utf16_buffer().size(), 0);
	EXPECT_EQ(empty.to_utf32_buffer().size(), 0);
	EXPECT_EQ(empty.to_wchar_buffer().size(), 0);
}

// Code pages belong to the platform layer: the text goes through it as is
// and its bytes come back unchanged.
class CodePageOS : public TestOS {
public:
	mutable String seen_encoding;
	mutable String seen_text;
	Vector<uint8_t> string_to_multibyte(const String &p_encoding, const String &p_string) const override {
		seen_encoding = p_encoding;
		seen_text = p_string;
		Vector<uint8_t> bytes;
		bytes.push_back(0x82);
		bytes.push_back(0xA0);
		return bytes;
	}
};

TEST(StringEncodings, MultibyteBufferGoesThroughThePlatform) {
	const String text(U"\u3042");
	EXPECT_EQ(text.to_multibyte_char_buffer("SHIFT_JIS").size(), 0) << "no platform layer yet";
	{
		TestOS plain;
		EXPECT_EQ(text.to_multibyte_char_buffer("SHIFT_JIS").size(), 0) << "the base knows no code pages";
		EXPECT_EQ(plain.multibyte_to_string("SHIFT_JIS", text.to_utf8_buffer()), String());
	}
	CodePageOS os;
	EXPECT_EQ(bytes_of(text.to_multibyte_char_buffer("SHIFT_JIS")), (std::vector<uint8_t>{ 0x82, 0xA0 }));
	EXPECT_EQ(os.seen_encoding, String("SHIFT_JIS"));
	EXPECT_EQ(os.seen_text, text);
}

TEST(StringEncodings, ValidUnicodeText) {
	EXPECT_TRUE(String().is_valid_unicode_text());
	EXPECT_TRUE(from_code_points({ 'a', 0xD7FF, 0xE000, 0x10FFFF }).is_valid_unicode_text());
	EXPECT_FALSE(from_code_points({ 'a', 0xD800 }).is_valid_unicode_text());
	EXPECT_FALSE(from_code_points({ 0xDFFF }).is_valid_unicode_text());
	EXPECT_FALSE(from_code_points({ 0x110000 }).is_valid_unicode_text());
}

TEST(StringEncodings, WideText) {
	// UTF-16 where wchar_t is 16 bits wide, UTF-32 elsewhere: the same text
	// either way.
	const String s(L"a\u00E9\U0001F600");
	EXPECT_EQ(code_points(s), (std::vector<char32_t>{ 'a', 0xE9, 0x1F600 }));
	EXPECT_TRUE(s == L"a\u00E9\U0001F600");
	EXPECT_TRUE(String() < L"a");
	EXPECT_FALSE(String() < L"");
	String t;
	t += L"\U0001F600";
	EXPECT_TRUE(t == U"\U0001F600");
}
