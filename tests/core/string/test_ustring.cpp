#include "core/string/ustring.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using testing::HasSubstr;
using testing::StartsWith;

namespace {

std::vector<char32_t> code_points(const String &p_string) {
	std::vector<char32_t> v;
	for (int i = 0; i < p_string.length(); i++) {
		v.push_back(p_string.get_data()[i]);
	}
	return v;
}

String from_code_points(std::initializer_list<char32_t> p_cps) {
	String s;
	s.append(Span<char32_t>(p_cps.begin(), p_cps.size()));
	return s;
}

uint32_t djb2(const std::vector<uint32_t> &p_units) {
	uint32_t h = 5381;
	for (uint32_t u : p_units) {
		h = h * 33 + u;
	}
	return h;
}

} // namespace

// ---- Storage ----

TEST(String, EmptyFormsAreAlike) {
	String from_default;
	String from_empty("");
	String from_null(static_cast<const char *>(nullptr));

	String after_resize;
	ASSERT_EQ(after_resize.resize(1), OK);
	after_resize.ptrw()[0] = 0;

	String after_empty_span;
	after_empty_span.append(Span<char32_t>());

	String after_empty_append;
	after_empty_append.append(String());

	EXPECT_EQ(from_default.size(), 0);
	EXPECT_EQ(from_empty.size(), 0);
	EXPECT_EQ(from_null.size(), 0);
	EXPECT_EQ(after_resize.size(), 1);
	EXPECT_EQ(after_empty_span.size(), 1);
	EXPECT_EQ(after_empty_append.size(), 1);

	const String *all[] = { &from_default, &from_empty, &from_null, &after_resize, &after_empty_span, &after_empty_append };
	for (const String *a : all) {
		EXPECT_EQ(a->length(), 0);
		EXPECT_TRUE(a->is_empty());
		EXPECT_EQ(a->hash(), 5381u);
		EXPECT_EQ(a->hash64(), 5381u);
		ASSERT_NE(a->get_data(), nullptr);
		EXPECT_EQ(a->get_data()[0], 0u);
		EXPECT_EQ((*a)[0], 0u);
		EXPECT_TRUE(*a == "");
		EXPECT_TRUE(*a == U"");
		EXPECT_TRUE(*a == Span<char32_t>());
		EXPECT_FALSE(*a < "");
		EXPECT_TRUE(*a < "a");
		for (const String *b : all) {
			EXPECT_TRUE(*a == *b);
			EXPECT_FALSE(*a < *b);
			EXPECT_TRUE(*a <= *b);
			EXPECT_TRUE(*a >= *b);
		}
	}
}

TEST(String, LengthAndSize) {
	String s("abc");
	EXPECT_EQ(s.length(), 3);
	EXPECT_EQ(s.size(), 4);
	EXPECT_EQ(s.get(3), 0u);
	EXPECT_EQ(code_points(s), (std::vector<char32_t>{ 'a', 'b', 'c' }));
}

TEST(String, ByteTextIsLatin1) {
	const char e_acute[] = "\xE9";
	String s(e_acute);
	ASSERT_EQ(s.length(), 1);
	EXPECT_EQ(s.unicode_at(0), 0xE9u);
	EXPECT_TRUE(s == e_acute);
	EXPECT_FALSE(s < e_acute);
	EXPECT_EQ(s.hash(), String::hash(e_acute));
}

TEST(String, ByteTextWithLengthReplacesNul) {
	testing::internal::CaptureStdout();
	String s("a\0b", 3);
	const std::string out = testing::internal::GetCapturedStdout();
	EXPECT_EQ(code_points(s), (std::vector<char32_t>{ 'a', 0xFFFD, 'b' }));
	EXPECT_EQ(out, "Unicode parsing error, some characters were replaced with \xEF\xBF\xBD (U+FFFD): Unexpected NUL character\n");
}

TEST(String, ConstructionFromOtherTexts) {
	EXPECT_EQ(code_points(String(U"x\U0001F600")), (std::vector<char32_t>{ 'x', 0x1F600 }));
	EXPECT_EQ(code_points(String(U"xyz", 2)), (std::vector<char32_t>{ 'x', 'y' }));
	EXPECT_EQ(code_points(String(char32_t(0x20AC))), (std::vector<char32_t>{ 0x20AC }));
	EXPECT_EQ(code_points(String(L"a\u00E9\U0001F600")), (std::vector<char32_t>{ 'a', 0xE9, 0x1F600 }));

	String s;
	s = "ab";
	EXPECT_TRUE(s == "ab");
	s = U"\u20AC";
	EXPECT_TRUE(s == U"\u20AC");
	s = L"w";
	EXPECT_TRUE(s == "w");
	s = char32_t('z');
	EXPECT_TRUE(s == "z");
}

TEST(String, CopiesShareAndWritesUnshare) {
	String a("hello");
	String b = a;
	EXPECT_EQ(a.get_data(), b.get_data());

	b.set(0, 'j');
	EXPECT_TRUE(a == "hello");
	EXPECT_TRUE(b == "jello");
	EXPECT_NE(a.get_data(), b.get_data());

	String c = a;
	c.ptrw()[1] = 'a';
	EXPECT_TRUE(a == "hello");
	EXPECT_TRUE(c == "hallo");
}

TEST(String, SelfAssignmentKeepsText) {
	String s("keep");
	const String &alias = s;
	s = alias;
	EXPECT_TRUE(s == "keep");
}

TEST(String, SetOutOfRangeReportsAndWritesNothing) {
	String s("ab");
	testing::internal::CaptureStderr();
	s.set(3, 'x');
	s.set(-1, 'x');
	const std::string err = testing::internal::GetCapturedStderr();
	EXPECT_TRUE(s == "ab");
	EXPECT_THAT(err, StartsWith("ERROR: Index p_index = 3 is out of bounds (size() = 3).\n   at: set ("));
	EXPECT_THAT(err, HasSubstr("ERROR: Index p_index = -1 is out of bounds (size() = 3).\n"));
}

TEST(String, ResizeNegativeFails) {
	String s("ab");
	testing::internal::CaptureStderr();
	EXPECT_EQ(s.resize(-1), ERR_INVALID_PARAMETER);
	EXPECT_THAT(testing::internal::GetCapturedStderr(), StartsWith("ERROR: Condition \"p_size < 0\" is true. Returning: ERR_INVALID_PARAMETER\n"));
	EXPECT_TRUE(s == "ab");

	EXPECT_EQ(s.resize(0), OK);
	EXPECT_EQ(s.size(), 0);
	EXPECT_EQ(s.ptrw(), nullptr);
}

TEST(StringDeathTest, ElementReadOutOfRangeIsFatal) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	const String s("abc");
	EXPECT_EQ(s.get(3), 0u); // The terminator is readable.
	EXPECT_DEATH(s.get(4), "FATAL: Index p_index = 4 is out of bounds .size.. = 4.");
	EXPECT_DEATH(s[-1], "FATAL: Index p_index = -1 is out of bounds .size.. = 4.");
	EXPECT_DEATH(String().get(0), "FATAL: Index p_index = 0 is out of bounds .size.. = 0.");
}

TEST(String, UnicodeAt) {
	String s("abc");
	EXPECT_EQ(s.unicode_at(2), U'c');

	struct Case {
		int index;
		const char *message;
	};
	const Case cases[] = {
		{ 3, "ERROR: Index p_idx = 3 is out of bounds (length() = 3).\n   at: unicode_at (core/string/ustring.cpp:" },
		{ -1, "ERROR: Index p_idx = -1 is out of bounds (length() = 3).\n   at: unicode_at (core/string/ustring.cpp:" },
	};
	for (const Case &c : cases) {
		testing::internal::CaptureStderr();
		EXPECT_EQ(s.unicode_at(c.index), 0u);
		EXPECT_THAT(testing::internal::GetCapturedStderr(), StartsWith(c.message)) << c.index;
	}
	EXPECT_TRUE(s == "abc");
}

// ---- Concatenation ----

TEST(String, AppendToEmptySharesBuffer) {
	String a("text");
	String b;
	b += a;
	EXPECT_EQ(a.get_data(), b.get_data());
	b += a; // Not empty any more: copies.
	EXPECT_TRUE(b == "texttext");
	EXPECT_TRUE(a == "text");

	String c;
	c += a;
	c.set(0, 'n');
	EXPECT_TRUE(a == "text");
	EXPECT_TRUE(c == "next");
}

TEST(String, AppendToItself) {
	String s("ab");
	s += s;
	EXPECT_TRUE(s == "abab");
	String t("xy");
	String u = t; // Shared buffer.
	t.append(u);
	EXPECT_TRUE(t == "xyxy");
	EXPECT_TRUE(u == "xy");
}

TEST(String, AppendForms) {
	String s("a");
	s += "b";
	s += U"\u00E9";
	s += char32_t(0x1F600);
	s += L"w";
	s += String("s");
	s.append(Span<char32_t>(U"\xD800", 1)); // Unchecked: stored as is.
	EXPECT_EQ(code_points(s), (std::vector<char32_t>{ 'a', 'b', 0xE9, 0x1F600, 'w', 's', 0xD800 }));
}

TEST(String, AppendNothingKeepsNoBuffer) {
	String s;
	s += "";
	s += static_cast<const char *>(nullptr);
	EXPECT_EQ(s.size(), 0);
}

TEST(String, AppendNulCodePoint) {
	String s("a");
	testing::internal::CaptureStdout();
	s += char32_t(0);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unicode parsing error, some characters were replaced with \xEF\xBF\xBD (U+FFFD): Unexpected NUL character\n");
	EXPECT_EQ(code_points(s), (std::vector<char32_t>{ 'a', 0xFFFD }));
}

TEST(String, PlusLeavesOperandsUnchanged) {
	const String a("ab");
	const String b("cd");
	EXPECT_TRUE(a + b == "abcd");
	EXPECT_TRUE(a + "x" == "abx");
	EXPECT_TRUE(a + U"\u20AC" == U"ab\u20AC");
	EXPECT_TRUE(a + char32_t('!') == "ab!");
	EXPECT_TRUE(a + L"w" == "abw");
	EXPECT_TRUE("x" + a == "xab");
	EXPECT_TRUE(char32_t('!') + a == "!ab");
	EXPECT_TRUE(L"w" + a == "wab");
	EXPECT_TRUE(a == "ab");
	EXPECT_TRUE(b == "cd");

	const String empty;
	const String sum = empty + a;
	EXPECT_EQ(sum.get_data(), a.get_data());
}

TEST(String, Quote) {
	EXPECT_TRUE(String("x").quote() == "\"x\"");
	EXPECT_TRUE(String().quote(String("'")) == "''");
}

// ---- Comparison ----

TEST(String, Equality) {
	const String s("abc");
	EXPECT_TRUE(s == String("abc"));
	EXPECT_FALSE(s == String("abd"));
	EXPECT_FALSE(s == String("ab"));
	EXPECT_TRUE(s != "abd");
	EXPECT_TRUE(s == U"abc");
	EXPECT_TRUE(s != U"abcd");
	EXPECT_TRUE(s == L"abc");
	EXPECT_TRUE(s != L"ab");
	EXPECT_TRUE("abc" == s);
	EXPECT_TRUE("abd" != s);
	EXPECT_TRUE(L"abc" == s);
	EXPECT_TRUE(L"abd" != s);
	EXPECT_TRUE(s == Span<char32_t>(U"abc", 3));
	EXPECT_FALSE(s == Span<char32_t>(U"abc", 2));
	// A byte is widened without sign extension.
	EXPECT_FALSE(from_code_points({ 0xFFFFFFE9 }) == "\xE9");
	EXPECT_FALSE(from_code_points({ 0xFFFFFFE9 }) < "\xE9");
}

TEST(String, Ordering) {
	struct Case {
		const char32_t *a;
		const char32_t *b;
		bool less;
	};
	const Case cases[] = {
		{ U"abc", U"abd", true },
		{ U"abd", U"abc", false },
		{ U"ab", U"abc", true },
		{ U"abc", U"ab", false },
		{ U"", U"a", true },
		{ U"a", U"", false },
		{ U"", U"", false },
		{ U"abc", U"abc", false },
		{ U"\uFFFF", U"\U00010000", true },
		{ U"\U00010000", U"\uFFFF", false },
	};
	for (const Case &c : cases) {
		const String a(c.a);
		const String b(c.b);
		const bool equal = a == b;
		EXPECT_EQ(a < b, c.less);
		EXPECT_EQ(a < c.b, c.less);
		EXPECT_EQ(a > b, !c.less && !equal);
		EXPECT_EQ(a <= b, c.less || equal);
		EXPECT_EQ(a >= b, !c.less);
	}

	EXPECT_TRUE(String("ab") < "abc");
	EXPECT_FALSE(String("abc") < "ab");
	EXPECT_TRUE(String("\x7F") < "\xE9"); // Bytes read unsigned.
	EXPECT_TRUE(String("ab") < L"ac");
	EXPECT_FALSE(String("ac") < L"ab");
}

// ---- Hashing ----

TEST(String, Hash) {
	const uint32_t h_a = 5381u * 33 + 97;
	const uint32_t h_ab = h_a * 33 + 98;
	EXPECT_EQ(String("a").hash(), h_a);
	EXPECT_EQ(String("ab").hash(), h_ab);
	EXPECT_EQ(String::hash("ab"), h_ab);
	EXPECT_EQ(String::hash("abc", 2), h_ab);
	EXPECT_EQ(String::hash("abc", 0), 5381u);
	EXPECT_EQ(String::hash("abc", -3), 5381u);
	EXPECT_EQ(String::hash(U"ab"), h_ab);
	EXPECT_EQ(String::hash(U"abc", 2), h_ab);
	EXPECT_EQ(String::hash(L"ab"), h_ab);
	EXPECT_EQ(String::hash(L"abc", 2), h_ab);
	EXPECT_EQ(String("a").hash64(), uint64_t(h_a));

	// Bytes hash as 0..255, code points as unsigned.
	EXPECT_EQ(String::hash("\xE9"), djb2({ 0xE9 }));
	EXPECT_EQ(String("\xE9").hash(), djb2({ 0xE9 }));
	EXPECT_EQ(String(U"\U0010FFFF").hash(), djb2({ 0x10FFFF }));

	// A long text wraps the 32-bit value but not the 64-bit one.
	const String long_text("the 32-bit value wraps long before this");
	uint64_t h64 = 5381;
	for (int i = 0; i < long_text.length(); i++) {
		h64 = h64 * 33 + long_text.unicode_at(i);
	}
	EXPECT_EQ(long_text.hash64(), h64);
	EXPECT_EQ(long_text.hash(), uint32_t(h64));
	EXPECT_NE(long_text.hash64(), uint64_t(long_text.hash()));
	EXPECT_EQ(long_text.hash(), String::hash("the 32-bit value wraps long before this"));
}

TEST(String, WideHashUsesWideUnits) {
	std::vector<uint32_t> units;
	if constexpr (sizeof(wchar_t) == 2) {
		units = { 0xD83D, 0xDE00 };
	} else {
		units = { 0x1F600 };
	}
	EXPECT_EQ(String::hash(L"\U0001F600"), djb2(units));
}

// ---- Substrings ----

TEST(String, Substr) {
	const String s("hello");
	struct Case {
		int from;
		int chars;
		const char *expected;
	};
	const Case cases[] = {
		{ 1, -1, "ello" },
		{ 1, 100, "ello" },
		{ 1, 2147483647, "ello" },
		{ 1, 2, "el" },
		{ 5, -1, "" },
		{ 0, -2, "" },
		{ 0, 0, "" },
		{ -1, 2, "" },
		{ 4, 1, "o" },
	};
	for (const Case &c : cases) {
		EXPECT_TRUE(s.substr(c.from, c.chars) == c.expected) << c.from << "," << c.chars;
	}
	EXPECT_EQ(s.substr(0).get_data(), s.get_data());
	EXPECT_EQ(s.substr(0, 5).get_data(), s.get_data());
	EXPECT_TRUE(String().substr(0) == "");
}

TEST(String, LeftAndRight) {
	const String s("hello");
	struct Case {
		int n;
		const char *left;
		const char *right;
	};
	const Case cases[] = {
		{ 2, "he", "lo" },
		{ -2, "hel", "llo" },
		{ 0, "", "" },
		{ 10, "hello", "hello" },
		{ -5, "", "" },
		{ -7, "", "" },
	};
	for (const Case &c : cases) {
		EXPECT_TRUE(s.left(c.n) == c.left) << c.n;
		EXPECT_TRUE(s.right(c.n) == c.right) << c.n;
	}
	EXPECT_EQ(s.left(10).get_data(), s.get_data());
	EXPECT_EQ(s.right(5).get_data(), s.get_data());
	EXPECT_EQ(s.left(0).size(), 0);
}

TEST(String, Insert) {
	const String ab("ab");
	EXPECT_TRUE(ab.insert(10, "X") == "abX");
	EXPECT_TRUE(ab.insert(2, "X") == "abX");
	EXPECT_TRUE(ab.insert(1, "XY") == "aXYb");
	EXPECT_TRUE(ab.insert(0, "X") == "Xab");
	EXPECT_TRUE(ab.insert(-1, "X") == "ab");
	EXPECT_EQ(ab.insert(-1, "X").get_data(), ab.get_data());
	EXPECT_EQ(ab.insert(1, "").get_data(), ab.get_data());

	const String x("X");
	const String from_empty = String().insert(0, x);
	EXPECT_TRUE(from_empty == "X");
	EXPECT_NE(from_empty.get_data(), x.get_data());
	EXPECT_TRUE(ab == "ab");
}

TEST(String, ElementsOfContainers) {
	// A String's null state is all zeros: new elements start empty.
	Vector<String> v;
	ASSERT_EQ(v.resize(3), OK);
	for (int i = 0; i < 3; i++) {
		EXPECT_TRUE(v[i].is_empty());
		EXPECT_EQ(v[i].size(), 0);
	}
	v.write[1] = "x";
	Vector<String> copy = v;
	copy.write[1] += "y";
	EXPECT_TRUE(v[1] == "x");
	EXPECT_TRUE(copy[1] == "xy");
}

// ---- CharString and Char16String ----

TEST(CharString, CopyAndCompare) {
	CharString empty;
	EXPECT_EQ(empty.length(), 0);
	EXPECT_STREQ(empty.get_data(), "");

	CharString a("abc");
	EXPECT_EQ(a.length(), 3);
	EXPECT_EQ(a.size(), 4);
	EXPECT_STREQ(a.get_data(), "abc");

	CharString b;
	b.copy_from("abc");
	EXPECT_TRUE(a == b);
	b.copy_from("");
	EXPECT_EQ(b.size(), 0);
	EXPECT_TRUE(b == empty);
	b.copy_from(nullptr);
	EXPECT_EQ(b.size(), 0);

	EXPECT_FALSE(a == CharString("abd"));
}

TEST(Char16String, Compare) {
	Char16String empty;
	EXPECT_EQ(empty.length(), 0);
	EXPECT_EQ(empty.get_data()[0], 0u);
	const Char16String a = String("ab").utf16();
	const Char16String b = String("ab").utf16();
	EXPECT_EQ(a.length(), 2);
	EXPECT_TRUE(a == b);
	EXPECT_FALSE(a == empty);
}

// ---- Number formatting ----

TEST(StringNumbers, Num) {
	struct Case {
		double value;
		int decimals;
		const char *expected;
	};
	const Case cases[] = {
		{ 1.0, -1, "1.0" },
		{ 0.1, -1, "0.1" },
		{ 1.0 / 3.0, -1, "0.33333333333333" },
		{ 10.0, -1, "10.0" },
		{ 123.456, -1, "123.456" },
		{ 1.5e14, -1, "150000000000000" },
		{ 1e15, -1, "1000000000000000.0" },
		{ -0.0, -1, "-0.0" },
		{ -2.5, -1, "-2.5" },
		{ 1.5, 2, "1.5" },
		{ 2.0, 2, "2.0" },
		{ 3.7, 0, "4" },
		{ 0.125, 40, "0.125" },
		{ 1.0 / 3.0, 40, "0.33333333333333331482961625624739" }, // 32 decimals
		{ std::nan(""), -1, "nan" },
		{ std::numeric_limits<double>::infinity(), -1, "inf" },
		{ -std::numeric_limits<double>::infinity(), 3, "-inf" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(std::string(String::num(c.value, c.decimals).utf8().get_data()), c.expected) << c.value << " / " << c.decimals;
	}
	EXPECT_TRUE(rtos(0.5) == "0.5");
	// The largest value still fits the fixed-notation buffer.
	const String max = String::num(std::numeric_limits<double>::max());
	EXPECT_EQ(max.length(), 311);
	EXPECT_TRUE(max.right(2) == ".0");
}

TEST(StringNumbers, NumReal) {
	struct Case {
		double value;
		bool trailing;
		const char *expected;
	};
	const Case cases[] = {
		{ 5.0, true, "5.0" },
		{ 5.0, false, "5" },
		{ -0.0, true, "0.0" },
		{ -0.0, false, "0" },
		{ 0.1, true, "0.1" },
		{ -7.25, true, "-7.25" },
		{ 1e300, true, nullptr }, // Beyond int64: the num() way.
	};
	for (const Case &c : cases) {
		const String expected = c.expected ? String(c.expected) : String::num(c.value, 14 - 300);
		EXPECT_TRUE(String::num_real(c.value, c.trailing) == expected) << c.value;
	}
	EXPECT_TRUE(String::num_real(0.1f) == "0.1");
	EXPECT_TRUE(String::num_real(2.0f, false) == "2");
	EXPECT_TRUE(String::num_real(123.456f) == "123.456");
	EXPECT_TRUE(String::num_real(std::nan("")) == "nan");
}

TEST(StringNumbers, NumInt64AndUint64) {
	struct Case {
		int64_t value;
		int base;
		bool capitalize;
		const char *expected;
	};
	const Case cases[] = {
		{ 0, 10, false, "0" },
		{ 7, 10, false, "7" },
		{ -255, 16, false, "-ff" },
		{ -255, 16, true, "-FF" },
		{ 35, 36, false, "z" },
		{ 5, 2, false, "101" },
		{ INT64_MAX, 10, false, "9223372036854775807" },
		{ INT64_MIN, 10, false, "-9223372036854775808" },
	};
	for (const Case &c : cases) {
		EXPECT_TRUE(String::num_int64(c.value, c.base, c.capitalize) == c.expected) << c.expected;
	}
	const String min_binary = String::num_int64(INT64_MIN, 2);
	EXPECT_TRUE(min_binary == ("-1" + std::string(63, '0')).c_str());
	EXPECT_EQ(min_binary.length(), 65);

	EXPECT_TRUE(String::num_uint64(UINT64_MAX) == "18446744073709551615");
	EXPECT_TRUE(String::num_uint64(0xABCDEF, 16, true) == "ABCDEF");
	EXPECT_TRUE(itos(-42) == "-42");
	EXPECT_TRUE(utos(42) == "42");
}

TEST(StringNumbers, BadBaseReports) {
	struct Case {
		int base;
		const char *message;
	};
	const Case cases[] = {
		{ 1, "Cannot convert to base 1, since the value is less than 2." },
		{ 37, "Cannot convert to base 37, since the value is greater than 36." },
	};
	for (const Case &c : cases) {
		testing::internal::CaptureStderr();
		EXPECT_EQ(String::num_int64(5, c.base).size(), 0);
		EXPECT_EQ(String::num_uint64(5, c.base).size(), 0);
		const std::string err = testing::internal::GetCapturedStderr();
		EXPECT_THAT(err, StartsWith(std::string("ERROR: ") + c.message + "\n   at: num_int64 ("));
		EXPECT_THAT(err, HasSubstr(std::string("ERROR: ") + c.message + "\n   at: num_uint64 ("));
	}
}

TEST(StringNumbers, NumCharacters) {
	EXPECT_EQ(num_characters(0), 1);
	EXPECT_EQ(num_characters(9), 1);
	EXPECT_EQ(num_characters(10), 2);
	EXPECT_EQ(num_characters(-10), 3);
	EXPECT_EQ(num_characters(INT64_MAX), 19);
	EXPECT_EQ(num_characters(INT64_MIN), 20);
}
