#include "core/string/ustring.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using testing::StartsWith;

namespace {

std::string u8(const String &p_string) {
	return std::string(p_string.utf8().get_data());
}

// The error line and the location line the error printer writes for a
// guard of this file's subject.
std::string error_at(const std::string &p_text, const char *p_function) {
	return "ERROR: " + p_text + "\n   at: " + p_function + " (core/string/ustring_edit.cpp:";
}

} // namespace

// ---- Replacing ----

TEST(StringEdit, ReplaceTable) {
	struct Case {
		const char *text;
		const char *key;
		const char *with;
		const char *replace;
		const char *replacen;
	};
	const Case cases[] = {
		{ "aaa", "aa", "b", "ba", "ba" },
		{ "abc", "", "x", "abc", "abc" },
		{ "", "a", "x", "", "" },
		{ "Hello", "L", "_", "Hello", "He__o" },
		{ "Hello", "l", "_", "He__o", "He__o" },
		{ "a-b-c", "-", "", "abc", "abc" },
		{ "a-b-c", "-", "--", "a--b--c", "a--b--c" },
		{ "abab", "ab", "", "", "" },
		{ "xABx", "ab", "<>", "xABx", "x<>x" },
		{ "abc", "abc", "xyz", "xyz", "xyz" },
		{ "abc", "abcd", "x", "abc", "abc" },
		{ "one two one", "one", "three", "three two three", "three two three" },
	};
	for (const Case &c : cases) {
		const String s(c.text);
		EXPECT_EQ(u8(s.replace(String(c.key), String(c.with))), c.replace) << c.text << " / " << c.key;
		EXPECT_EQ(u8(s.replace(c.key, c.with)), c.replace) << c.text << " / " << c.key << " (bytes)";
		EXPECT_EQ(u8(s.replacen(String(c.key), String(c.with))), c.replacen) << c.text << " / " << c.key;
		EXPECT_EQ(u8(s.replacen(c.key, c.with)), c.replacen) << c.text << " / " << c.key << " (bytes)";
	}
	// Non-ASCII text and replacement; bytes are Latin-1 code points.
	EXPECT_EQ(u8(String(U"\u00e9t\u00e9").replace(String(U"\u00e9"), String(U"\U0001F600"))), "\U0001F600t\U0001F600");
	EXPECT_EQ(u8(String(U"\u00e9t\u00c9").replacen("\xe9", "e")), "ete");
	// The source is never changed.
	const String source("aXa");
	const String replaced = source.replace("X", "Y");
	EXPECT_EQ(u8(source), "aXa");
	EXPECT_EQ(u8(replaced), "aYa");
}

TEST(StringEdit, ReplaceFirst) {
	struct Case {
		const char *text;
		const char *key;
		const char *with;
		const char *result;
	};
	const Case cases[] = {
		{ "abcb", "b", "X", "aXcb" },
		{ "abcb", "", "X", "abcb" },
		{ "abcb", "z", "X", "abcb" },
		{ "abcb", "cb", "", "ab" },
		{ "abcb", "ab", "[ab]", "[ab]cb" },
		{ "abc", "abc", "", "" },
		{ "", "a", "X", "" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(u8(String(c.text).replace_first(c.key, c.with)), c.result) << c.text << " / " << c.key;
	}
}

TEST(StringEdit, ReplaceAndRemoveChars) {
	EXPECT_EQ(u8(String("a.b.c").replace_char(U'.', U'/')), "a/b/c");
	EXPECT_EQ(u8(String("abc").replace_char(U'.', U'/')), "abc");
	EXPECT_EQ(u8(String("abc").replace_char(0, U'/')), "abc");
	EXPECT_EQ(u8(String("").replace_char(U'a', U'/')), "");
	EXPECT_EQ(u8(String("xab").replace_char(U'x', U'\U0001F600')), "\U0001F600ab");

	EXPECT_EQ(u8(String("a.b,c").replace_chars(String(".,"), U'_')), "a_b_c");
	EXPECT_EQ(u8(String("a.b,c").replace_chars(".,", U'_')), "a_b_c");
	EXPECT_EQ(u8(String("a.b,c").replace_chars(".", U'_')), "a_b,c");
	EXPECT_EQ(u8(String("a.b,c").replace_chars("", U'_')), "a.b,c");
	EXPECT_EQ(u8(String("abc").replace_chars(".,", U'_')), "abc");
	EXPECT_EQ(u8(String(U"\u00e9t\u00e0").replace_chars("\xe9\xe0", U'a')), "ata");

	EXPECT_EQ(u8(String("banana").remove_char(U'a')), "bnn");
	EXPECT_EQ(u8(String("aaa").remove_char(U'a')), "");
	EXPECT_EQ(u8(String("abc").remove_char(U'z')), "abc");
	EXPECT_EQ(u8(String("abc").remove_char(0)), "abc");
	EXPECT_EQ(u8(String("banana").remove_chars(String("an"))), "b");
	EXPECT_EQ(u8(String("banana").remove_chars("bn")), "aaa");
	EXPECT_EQ(u8(String("banana").remove_chars("n")), "baaa");
	EXPECT_EQ(u8(String("banana").remove_chars("")), "banana");
	EXPECT_EQ(u8(String("banana").remove_chars("xyz")), "banana");
}

TEST(StringEdit, ReplaceCharRejectsNul) {
	const String s("a.b");
	testing::internal::CaptureStderr();
	EXPECT_EQ(u8(s.replace_char(U'.', 0)), "a.b");
	std::string err = testing::internal::GetCapturedStderr();
	EXPECT_THAT(err, StartsWith(error_at("`with` must not be the NUL character.", "replace_char")));

	testing::internal::CaptureStderr();
	EXPECT_EQ(u8(s.replace_chars(".,", 0)), "a.b");
	err = testing::internal::GetCapturedStderr();
	EXPECT_THAT(err, StartsWith(error_at("`with` must not be the NUL character.", "_replace_chars_common")));
}

TEST(StringEdit, UnchangedResultsShareTheBuffer) {
	const String s("abc");
	const char32_t *data = s.get_data();
	EXPECT_EQ(s.replace("x", "y").get_data(), data);
	EXPECT_EQ(s.replace(String(), String("y")).get_data(), data);
	EXPECT_EQ(s.replacen("x", "y").get_data(), data);
	EXPECT_EQ(s.replace_first("x", "y").get_data(), data);
	EXPECT_EQ(s.replace_char(U'x', U'y').get_data(), data);
	EXPECT_EQ(s.replace_chars("xy", U'y').get_data(), data);
	EXPECT_EQ(s.remove_char(U'x').get_data(), data);
	EXPECT_EQ(s.remove_chars("xy").get_data(), data);
	EXPECT_EQ(s.strip_edges().get_data(), data);
	EXPECT_EQ(s.strip_edges(false, false).get_data(), data);
	EXPECT_EQ(s.lstrip("x").get_data(), data);
	EXPECT_EQ(s.rstrip("x").get_data(), data);
	EXPECT_EQ(s.strip_escapes().get_data(), data);
	EXPECT_EQ(s.trim_prefix("x").get_data(), data);
	EXPECT_EQ(s.trim_suffix("x").get_data(), data);
	EXPECT_EQ(s.lpad(3).get_data(), data);
	EXPECT_EQ(s.rpad(2).get_data(), data);
	EXPECT_EQ(s.repeat(1).get_data(), data);
	EXPECT_EQ(s.erase(1, 0).get_data(), data);
	EXPECT_EQ(s.erase(5, 1).get_data(), data);
	EXPECT_EQ(s.strip_quotes().get_data(), data);
	const String one("a");
	EXPECT_EQ(one.reverse().get_data(), one.get_data());
}

// ---- Stripping ----

TEST(StringEdit, Strip) {
	const String s(" \t a b \n");
	EXPECT_EQ(u8(s.strip_edges()), "a b");
	EXPECT_EQ(u8(s.strip_edges(true, false)), "a b \n");
	EXPECT_EQ(u8(s.strip_edges(false, true)), " \t a b");
	EXPECT_EQ(u8(s.strip_edges(false, false)), " \t a b \n");
	EXPECT_EQ(u8(String("   ").strip_edges()), "");
	EXPECT_EQ(u8(String("").strip_edges()), "");
	// Only 0..32 are blanks here.
	EXPECT_EQ(u8(String(U"\u00a0a\u3000").strip_edges()), "\u00a0a\u3000");
	EXPECT_EQ(u8(String("\x01" "a\x1f").strip_edges()), "a");

	EXPECT_EQ(u8(String("xxhixx").lstrip("x")), "hixx");
	EXPECT_EQ(u8(String("xxhixx").rstrip("x")), "xxhi");
	EXPECT_EQ(u8(String("xxhixx").lstrip("")), "xxhixx");
	EXPECT_EQ(u8(String("xxhixx").rstrip("")), "xxhixx");
	EXPECT_EQ(u8(String("xyhiyx").lstrip("yx")), "hiyx");
	EXPECT_EQ(u8(String("xyhiyx").rstrip("yx")), "xyhi");
	EXPECT_EQ(u8(String("xyyx").lstrip("yx")), "");
	EXPECT_EQ(u8(String("xyyx").rstrip("yx")), "");

	EXPECT_EQ(u8(String("a\tb\nc d\x1f").strip_escapes()), "abc d");
	EXPECT_EQ(u8(String("\n\t").strip_escapes()), "");

	EXPECT_EQ(u8(String("prefix_name").trim_prefix("prefix_")), "name");
	EXPECT_EQ(u8(String("prefix_name").trim_prefix(String("prefix_"))), "name");
	EXPECT_EQ(u8(String("prefix_name").trim_prefix("name")), "prefix_name");
	EXPECT_EQ(u8(String("prefix_name").trim_prefix("")), "prefix_name");
	EXPECT_EQ(u8(String("prefix_name").trim_prefix(static_cast<const char *>(nullptr))), "prefix_name");
	EXPECT_EQ(u8(String("name.txt").trim_suffix(".txt")), "name");
	EXPECT_EQ(u8(String("name.txt").trim_suffix(String(".txt"))), "name");
	EXPECT_EQ(u8(String("name.txt").trim_suffix("name")), "name.txt");
	EXPECT_EQ(u8(String("name.txt").trim_suffix(static_cast<const char *>(nullptr))), "name.txt");
	EXPECT_EQ(u8(String("abc").trim_suffix("abc")), "");
}

// ---- Padding ----

TEST(StringEdit, Pad) {
	EXPECT_EQ(u8(String("abc").lpad(5)), "  abc");
	EXPECT_EQ(u8(String("abc").rpad(5)), "abc  ");
	EXPECT_EQ(u8(String("abc").rpad(5, "-*")), "abc-*-*");
	EXPECT_EQ(u8(String("abc").lpad(5, "-*")), "-*-*abc");
	EXPECT_EQ(u8(String("abcdef").lpad(3)), "abcdef");
	EXPECT_EQ(u8(String("abc").lpad(-5)), "abc");
	EXPECT_EQ(u8(String("abc").lpad(5, "")), "abc");
	EXPECT_EQ(u8(String("").rpad(2, "0")), "00");

	struct Case {
		const char *text;
		int digits;
		const char *result;
	};
	const Case zeros[] = {
		{ "12.5", 4, "0012.5" },
		{ "-7", 3, "-007" },
		{ ".5", 3, ".5" },
		{ "123", 2, "123" },
		{ "123", 3, "123" },
		{ "123", 4, "0123" },
		{ "+1.25", 2, "+01.25" },
		{ "x", 2, "x00" }, // no digits: zeros go at the end of the integer part
		{ "", 2, "00" },
		{ "5", -1, "5" },
	};
	for (const Case &c : zeros) {
		EXPECT_EQ(u8(String(c.text).pad_zeros(c.digits)), c.result) << c.text << " " << c.digits;
	}
	const Case decimals[] = {
		{ "1.23456", 2, "1.23" },
		{ "1.239", 2, "1.23" }, // cut, never rounded
		{ "1", 3, "1.000" },
		{ "1.5", 0, "1" },
		{ "1.5", -2, "1" },
		{ "1", 0, "1" },
		{ "1.5", 3, "1.500" },
		{ "1.50", 2, "1.50" },
		{ "1.", 2, "1.00" },
		{ "-3.25", 1, "-3.2" },
	};
	for (const Case &c : decimals) {
		EXPECT_EQ(u8(String(c.text).pad_decimals(c.digits)), c.result) << c.text << " " << c.digits;
	}
}

// ---- Repeating, reversing, erasing ----

TEST(StringEdit, Repeat) {
	EXPECT_EQ(u8(String("ab").repeat(3)), "ababab");
	EXPECT_EQ(u8(String("ab").repeat(0)), "");
	EXPECT_EQ(u8(String("ab").repeat(1)), "ab");
	EXPECT_EQ(u8(String("").repeat(5)), "");
	// Doubling with a remainder that is not a power of two.
	EXPECT_EQ(u8(String("xyz").repeat(7)), "xyzxyzxyzxyzxyzxyzxyz");
	const String many = String("ab").repeat(1000);
	EXPECT_EQ(many.length(), 2000);
	EXPECT_EQ(many.count("ab"), 1000);

	testing::internal::CaptureStderr();
	EXPECT_EQ(u8(String("ab").repeat(-1)), "");
	EXPECT_THAT(testing::internal::GetCapturedStderr(), StartsWith(error_at("Parameter count should be a positive number.", "repeat")));
}

TEST(StringEdit, Reverse) {
	EXPECT_EQ(u8(String("abc").reverse()), "cba");
	EXPECT_EQ(u8(String("ab").reverse()), "ba");
	EXPECT_EQ(u8(String("a").reverse()), "a");
	EXPECT_EQ(u8(String("").reverse()), "");
	EXPECT_EQ(u8(String(U"a\U0001F600\u00e9").reverse()), "\u00e9\U0001F600a");
}

TEST(StringEdit, Erase) {
	struct Case {
		int pos;
		int count;
		const char *result;
	};
	const Case cases[] = {
		{ 1, 2, "Hlo" },
		{ 10, 1, "Hello" },
		{ 0, 5, "" },
		{ 0, 1, "ello" },
		{ 4, 1, "Hell" },
		{ 3, 100, "Hel" },
		{ 2, 2147483647, "He" },
		{ 2, 0, "Hello" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(u8(String("Hello").erase(c.pos, c.count)), c.result) << c.pos << " " << c.count;
	}
	EXPECT_EQ(u8(String("Hello").erase(1)), "Hllo");

	testing::internal::CaptureStderr();
	EXPECT_EQ(u8(String("Hello").erase(-1, 1)), "");
	EXPECT_THAT(testing::internal::GetCapturedStderr(), StartsWith(error_at("Invalid starting position for `String.erase()`: -1. Starting position must be positive or zero.", "erase")));
	testing::internal::CaptureStderr();
	EXPECT_EQ(u8(String("Hello").erase(1, -3)), "");
	EXPECT_THAT(testing::internal::GetCapturedStderr(), StartsWith(error_at("Invalid character count for `String.erase()`: -3. Character count must be positive or zero.", "erase")));
}

// ---- Lines ----

TEST(StringEdit, Indent) {
	struct Case {
		const char *text;
		const char *result;
	};
	const Case cases[] = {
		{ "a\n\nb", "> a\n\n> b" },
		{ "a\nb\n", "> a\n> b\n" },
		{ "\n", "\n" },
		{ "a", "> a" },
		{ " \n", ">  \n" },
		{ "", "" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(u8(String(c.text).indent("> ")), c.result) << c.text;
	}
	EXPECT_EQ(u8(String("a\nb").indent("")), "a\nb");
}

TEST(StringEdit, Dedent) {
	struct Case {
		const char *text;
		const char *result;
	};
	const Case cases[] = {
		{ "    a\n      b\n  c", "a\n  b\nc" },
		{ "  a\n  b\n", "a\nb\n" },
		{ "\n\n  a\n    b", "\n\na\n  b" },
		{ "  a\n   \n  b", "a\n\nb" }, // blank lines become empty
		{ "  a\n  ", "a\n" }, // a blank last line is dropped
		{ "\ta\n  b", "a\n  b" }, // only the shared part of the indentation goes
		{ "\ta\n\t\tb", "a\n\tb" },
		{ "a\n  b", "a\n  b" },
		{ "", "" },
		{ "   ", "" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(u8(String(c.text).dedent()), c.result) << c.text;
	}
}

// ---- Quotes ----

TEST(StringEdit, Quotes) {
	struct Case {
		const char *text;
		bool has_quotes;
		const char *stripped;
	};
	const Case cases[] = {
		{ "\"x\"", true, "x" },
		{ "'x'", true, "x" },
		{ "'x\"", false, "'x\"" },
		{ "\"x'", false, "\"x'" },
		{ "\"\"", true, "" },
		{ "\"", true, "" },
		{ "'", true, "" },
		{ "x", false, "x" },
		{ "", false, "" },
		{ "\"a\"b\"", true, "a\"b" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(String(c.text).has_quotes(), c.has_quotes) << c.text;
		EXPECT_EQ(u8(String(c.text).strip_quotes()), c.stripped) << c.text;
	}
}
