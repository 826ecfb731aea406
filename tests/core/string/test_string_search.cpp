#include "core/string/ustring.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Test texts are ASCII or given as UTF-32 literals; this reads them back as
// UTF-8 for readable failure messages.
std::string u8(const String &p_string) {
	return std::string(p_string.utf8().get_data());
}

std::vector<std::string> pieces(const Vector<String> &p_vec) {
	std::vector<std::string> out;
	for (int64_t i = 0; i < p_vec.size(); i++) {
		out.push_back(u8(p_vec[i]));
	}
	return out;
}

Vector<String> make_vector(std::initializer_list<const char *> p_items) {
	Vector<String> v;
	for (const char *s : p_items) {
		v.push_back(String(s));
	}
	return v;
}

using Strings = std::vector<std::string>;

} // namespace

// ---- Search ----

struct FindCase {
	const char *text;
	const char *what;
	int from;
	int find;
	int rfind;
};

TEST(StringSearch, FindAndRfindTable) {
	const FindCase cases[] = {
		{ "abc", "", 0, -1, -1 },
		{ "", "a", 0, -1, -1 },
		{ "abc", "abcd", 0, -1, -1 },
		{ "abcabc", "c", -1, 5, 5 },
		{ "abcabc", "c", -2, 5, 2 }, // -2 is position 4
		{ "abcabc", "c", -7, -1, -1 },
		{ "abc", "c", 10, -1, -1 },
		{ "abc", "c", 3, -1, -1 },
		{ "abcabc", "b", 0, 1, -1 }, // backward from 0 tries position 0 only
		{ "abcabc", "b", 2, 4, 1 },
		{ "abcabc", "b", 3, 4, 1 },
		{ "abcabc", "b", 4, 4, 4 },
		{ "abcabc", "bc", 0, 1, -1 },
		{ "abcabc", "bc", -1, 4, 4 }, // -1 is the last fitting position, 4
		{ "abcabc", "abc", 1, 3, 0 },
		{ "abcabc", "abc", 3, 3, 3 },
		{ "abcabc", "abc", 4, -1, -1 },
		{ "aaaa", "aa", 1, 1, 1 },
		{ "xyz", "yz", 0, 1, -1 },
		{ "xyz", "xy", 0, 0, 0 },
		{ "long text with more words", "with", 0, 10, -1 },
		{ "long text with more words", "with", -1, -1, 10 },
	};
	for (const FindCase &c : cases) {
		const String s(c.text);
		EXPECT_EQ(s.find(String(c.what), c.from), c.find) << c.text << " / " << c.what << " from " << c.from;
		EXPECT_EQ(s.find(c.what, c.from), c.find) << c.text << " / " << c.what << " (bytes) from " << c.from;
		EXPECT_EQ(s.rfind(String(c.what), c.from), c.rfind) << c.text << " / " << c.what << " from " << c.from;
		EXPECT_EQ(s.rfind(c.what, c.from), c.rfind) << c.text << " / " << c.what << " (bytes) from " << c.from;
	}
	// Default starts: forward from 0, backward from the last position.
	EXPECT_EQ(String("abcabc").rfind("b"), 4);
	EXPECT_EQ(String("abcabc").rfind("b", 3), 1);
	EXPECT_EQ(String("abcabc").find("c"), 2);
	EXPECT_EQ(String("abc").rfind(""), -1);
	EXPECT_EQ(String("abc").find(static_cast<const char *>(nullptr)), -1);
}

TEST(StringSearch, LongTextsAndBlockScans) {
	// Long enough that the several-per-step scan runs in both directions,
	// with the match at every offset modulo the step.
	for (int at = 0; at < 13; at++) {
		String s = String("-").repeat(13);
		s = s.left(at) + "x" + s.right(12 - at);
		EXPECT_EQ(s.find_char(U'x'), at);
		EXPECT_EQ(s.rfind_char(U'x'), at);
		EXPECT_EQ(s.find("x"), at);
		EXPECT_EQ(s.rfind("x"), at);
		EXPECT_EQ(s.find("x-", 0), at < 12 ? at : -1);
		EXPECT_EQ(s.find_char(U'x', at + 1), -1);
		EXPECT_EQ(s.rfind_char(U'x', at - 1 < 0 ? 0 : at - 1), at == 0 ? 0 : -1);
	}
	// A partial match right before the real one.
	EXPECT_EQ(String("aab aabaab").find("aabaab"), 4);
	EXPECT_EQ(String("aabaab aab").rfind("aabaab"), 0);
}

TEST(StringSearch, NonAsciiAndBytes) {
	const String s(U"größe Größe");
	EXPECT_EQ(s.find(String(U"ö")), 2);
	EXPECT_EQ(s.rfind(String(U"ö")), 8);
	EXPECT_EQ(s.findn(String(U"GRÖ")), 0);
	EXPECT_EQ(s.rfindn(String(U"GRÖ")), 6);
	// A byte of 0x80 and above is the Latin-1 code point of the same value,
	// not a UTF-8 unit.
	EXPECT_EQ(s.find("\xf6"), 2);
	EXPECT_EQ(s.find("\xc3\xb6"), -1);
	EXPECT_EQ(s.findn("\xd6"), 2);
	EXPECT_EQ(s.count("\xdf"), 2);
	EXPECT_TRUE(String(U"\u00e9t\u00e9").begins_with("\xe9"));
	EXPECT_TRUE(String(U"\u00e9t\u00e9").ends_with("t\xe9"));
	// Code points above the 16-bit range are searched like any other.
	const String emoji(U"a\U0001F600b\U0001F600");
	EXPECT_EQ(emoji.find_char(U'\U0001F600'), 1);
	EXPECT_EQ(emoji.rfind_char(U'\U0001F600'), 3);
	EXPECT_EQ(emoji.find(String(U"\U0001F600b")), 1);
}

TEST(StringSearch, CaseInsensitive) {
	struct Case {
		const char *text;
		const char *what;
		int from;
		int findn;
		int rfindn;
	};
	const Case cases[] = {
		{ "Hello", "LL", 0, 2, 2 },
		{ "Hello", "ll", 0, 2, 2 },
		{ "HeLLo hello", "LLO", 0, 2, 8 },
		{ "HeLLo hello", "LLO", 3, 8, 2 },
		{ "abc", "", 0, -1, -1 },
		{ "abc", "D", 0, -1, -1 },
		{ "ABC", "c", -1, 2, 2 },
	};
	for (const Case &c : cases) {
		const String s(c.text);
		EXPECT_EQ(s.findn(String(c.what), c.from), c.findn) << c.text << " / " << c.what;
		EXPECT_EQ(s.findn(c.what, c.from), c.findn) << c.text << " / " << c.what;
		EXPECT_EQ(s.rfindn(String(c.what), c.from == 0 ? -1 : c.from), c.rfindn) << c.text << " / " << c.what;
		EXPECT_EQ(s.rfindn(c.what, c.from == 0 ? -1 : c.from), c.rfindn) << c.text << " / " << c.what;
	}
	// Case-sensitive forms do not fold.
	EXPECT_EQ(String("Hello").find("LL"), -1);
	EXPECT_TRUE(String("Hello").containsn("LL"));
	EXPECT_TRUE(String("Hello").containsn(String("hELLO")));
	EXPECT_FALSE(String("Hello").contains("LL"));
	EXPECT_TRUE(String("Hello").contains(String("ell")));
	EXPECT_FALSE(String("Hello").contains(""));
	EXPECT_FALSE(String("").contains("a"));
}

TEST(StringSearch, FindChar) {
	const String s("abcabc");
	struct Case {
		int from;
		int find;
		int rfind;
	};
	const Case cases[] = {
		{ 0, 2, -1 },
		{ 2, 2, 2 },
		{ 3, 5, 2 },
		{ -1, 5, 5 },
		{ -4, 2, 2 }, // -4 is position 2
		{ -6, 2, -1 },
		{ -7, -1, -1 },
		{ 6, -1, -1 },
		{ 100, -1, -1 },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(s.find_char(U'c', c.from), c.find) << c.from;
		EXPECT_EQ(s.rfind_char(U'c', c.from), c.rfind) << c.from;
	}
	EXPECT_EQ(s.find_char(U'c'), 2);
	EXPECT_EQ(s.rfind_char(U'c'), 5);
	EXPECT_EQ(s.find_char(U'z'), -1);
	EXPECT_EQ(s.find_char(0), -1); // the terminator is not part of the text
	EXPECT_EQ(String().find_char(U'a'), -1);
	EXPECT_EQ(String().rfind_char(U'a'), -1);
}

TEST(StringSearch, FindAny) {
	const String s("one, two; three");
	int key = -1;
	EXPECT_EQ(s.find_any(make_vector({ ";", "," }), 0, &key), 3);
	EXPECT_EQ(key, 1);
	EXPECT_EQ(s.find_any(make_vector({ ";", "," }), 4, &key), 8);
	EXPECT_EQ(key, 0);
	// At one position the earlier key wins, even when a later one is longer.
	EXPECT_EQ(s.find_any(make_vector({ "t", "two" }), 0, &key), 5);
	EXPECT_EQ(key, 0);
	EXPECT_EQ(s.find_any(make_vector({ "two", "t" }), 0, &key), 5);
	EXPECT_EQ(key, 0);
	// A key must end within the text.
	EXPECT_EQ(s.find_any(make_vector({ "threes", "ee" }), 0, &key), 13);
	EXPECT_EQ(key, 1);

	// Failures leave the key index untouched.
	key = 42;
	EXPECT_EQ(s.find_any(make_vector({ "x" }), 0, &key), -1);
	EXPECT_EQ(s.find_any(make_vector({ "," }), -1, &key), -1);
	EXPECT_EQ(s.find_any(Vector<String>(), 0, &key), -1);
	EXPECT_EQ(String().find_any(make_vector({ "" }), 0, &key), -1);
	EXPECT_EQ(s.find_any(make_vector({ "," }), 100, &key), -1);
	EXPECT_EQ(key, 42);

	// An empty key matches at once; the index pointer is optional.
	EXPECT_EQ(s.find_any(make_vector({ "", "," }), 2, &key), 2);
	EXPECT_EQ(key, 0);
	EXPECT_EQ(s.find_any(make_vector({ "three" })), 10);
}

TEST(StringSearch, Count) {
	struct Case {
		const char *text;
		const char *what;
		int from;
		int to;
		int count;
	};
	const Case cases[] = {
		{ "aaaa", "aa", 0, 0, 2 },
		{ "aaaaa", "aa", 0, 0, 2 },
		{ "aaaaa", "aa", 1, 0, 2 },
		{ "abcabc", "b", 0, 0, 2 },
		{ "abcabc", "b", 2, 0, 1 },
		{ "abcabc", "b", 2, 3, 0 },
		{ "abcabc", "b", 0, 2, 1 },
		{ "abcabc", "b", 0, 1, 0 },
		{ "abcabc", "bc", 0, 2, 0 }, // the match must end within the range
		{ "abcabc", "bc", 0, 3, 1 },
		{ "abcabc", "b", 0, 100, 2 }, // to beyond the end is cut
		{ "abcabc", "b", 3, 3, 0 },
		{ "abcabc", "b", 4, 3, 0 },
		{ "abcabc", "b", 10, 0, 0 },
		{ "abcabc", "b", -1, 0, 0 },
		{ "abcabc", "b", 0, -1, 0 },
		{ "abcabc", "", 0, 0, 0 },
		{ "ab", "abc", 0, 0, 0 },
		{ "", "a", 0, 0, 0 },
	};
	for (const Case &c : cases) {
		const String s(c.text);
		EXPECT_EQ(s.count(String(c.what), c.from, c.to), c.count) << c.text << " / " << c.what << " [" << c.from << ", " << c.to << ")";
		EXPECT_EQ(s.count(c.what, c.from, c.to), c.count) << c.text << " / " << c.what << " [" << c.from << ", " << c.to << ")";
	}
	EXPECT_EQ(String("aAaA").count("aa"), 0);
	EXPECT_EQ(String("aAaA").countn("aa"), 2);
	EXPECT_EQ(String("aAaA").countn(String("A"), 1, 3), 2);
	EXPECT_EQ(String("aAaA").countn("", 0, 0), 0);
}

TEST(StringSearch, BeginsEndsEnclosed) {
	struct Case {
		const char *text;
		const char *affix;
		bool begins;
		bool ends;
	};
	const Case cases[] = {
		{ "abc", "", true, true },
		{ "", "", true, true },
		{ "abc", "a", true, false },
		{ "abc", "bc", false, true },
		{ "abc", "abc", true, true },
		{ "ab", "abc", false, false },
		{ "", "a", false, false },
		{ "abc", "A", false, false },
	};
	for (const Case &c : cases) {
		const String s(c.text);
		EXPECT_EQ(s.begins_with(String(c.affix)), c.begins) << c.text << " / " << c.affix;
		EXPECT_EQ(s.begins_with(c.affix), c.begins) << c.text << " / " << c.affix;
		EXPECT_EQ(s.ends_with(String(c.affix)), c.ends) << c.text << " / " << c.affix;
		EXPECT_EQ(s.ends_with(c.affix), c.ends) << c.text << " / " << c.affix;
	}
	EXPECT_FALSE(String("abc").begins_with(static_cast<const char *>(nullptr)));
	EXPECT_FALSE(String("abc").ends_with(static_cast<const char *>(nullptr)));

	EXPECT_TRUE(String("*x*").is_enclosed_by("*"));
	EXPECT_TRUE(String("*").is_enclosed_by("*"));
	EXPECT_TRUE(String("--x--").is_enclosed_by("--"));
	EXPECT_FALSE(String("*x").is_enclosed_by("*"));
	EXPECT_FALSE(String("x*").is_enclosed_by("*"));
	EXPECT_TRUE(String("x").is_enclosed_by(""));
}

// ---- Slicing ----

TEST(StringSearch, Slices) {
	struct Case {
		const char *text;
		const char *sep;
		int index;
		const char *slice;
	};
	const Case cases[] = {
		{ "a,b,c", ",", 0, "a" },
		{ "a,b,c", ",", 1, "b" },
		{ "a,b,c", ",", 2, "c" },
		{ "a,b,c", ",", 3, "" },
		{ "a,b,c", ",", 5, "" },
		{ "a,b,c", ",", -1, "" },
		{ "abc", ",", 0, "abc" },
		{ "abc", ",", 5, "abc" }, // no separator: the whole text for any index
		{ "abc", "", 0, "" },
		{ "", ",", 0, "" },
		{ ",a,,", ",", 0, "" },
		{ ",a,,", ",", 1, "a" },
		{ ",a,,", ",", 2, "" },
		{ ",a,,", ",", 3, "" },
		{ "a::b::c", "::", 2, "c" },
		{ "a:::b", "::", 1, ":b" },
	};
	for (const Case &c : cases) {
		const String s(c.text);
		EXPECT_EQ(u8(s.get_slice(String(c.sep), c.index)), c.slice) << c.text << " / " << c.sep << " #" << c.index;
		EXPECT_EQ(u8(s.get_slice(c.sep, c.index)), c.slice) << c.text << " / " << c.sep << " #" << c.index;
	}

	struct CharCase {
		const char *text;
		int index;
		const char *slice;
	};
	const CharCase char_cases[] = {
		{ "a,b,c", 0, "a" },
		{ "a,b,c", 2, "c" },
		{ "a,b,c", 3, "" },
		{ "a,b,", 2, "" },
		{ "abc", 0, "abc" },
		{ "abc", 1, "" }, // unlike get_slice, only index 0 is the whole text
		{ "abc", -1, "" },
		{ "", 0, "" },
	};
	for (const CharCase &c : char_cases) {
		EXPECT_EQ(u8(String(c.text).get_slicec(U',', c.index)), c.slice) << c.text << " #" << c.index;
	}

	struct CountCase {
		const char *text;
		const char *sep;
		int count;
	};
	const CountCase count_cases[] = {
		{ "a,b", ",", 2 },
		{ "a,b,c", ",", 3 },
		{ "abc", ",", 1 },
		{ ",", ",", 2 },
		{ "", ",", 0 },
		{ "abc", "", 0 },
		{ "aaaa", "aa", 3 },
		{ "aaa", "aa", 2 },
	};
	for (const CountCase &c : count_cases) {
		EXPECT_EQ(String(c.text).get_slice_count(String(c.sep)), c.count) << c.text << " / " << c.sep;
		EXPECT_EQ(String(c.text).get_slice_count(c.sep), c.count) << c.text << " / " << c.sep;
	}
}

TEST(StringSearch, WholeTextResultsShareTheBuffer) {
	const String s("abc");
	EXPECT_EQ(s.get_slice(",", 3).get_data(), s.get_data());
	EXPECT_EQ(s.get_slicec(U',', 0).get_data(), s.get_data());
	Vector<String> one;
	one.push_back(s);
	EXPECT_EQ(String(", ").join(one).get_data(), s.get_data());
}

// ---- Splitting ----

struct SplitCase {
	const char *text;
	const char *sep;
	bool allow_empty;
	int maxsplit;
	Strings split;
	Strings rsplit;
};

TEST(StringSearch, SplitAndRsplitTable) {
	const SplitCase cases[] = {
		{ "a,,b,", ",", true, 0, { "a", "", "b", "" }, { "a", "", "b", "" } },
		{ "a,,b,", ",", false, 0, { "a", "b" }, { "a", "b" } },
		{ "a,,b,", ",", true, 1, { "a", ",b," }, { "a,,b", "" } },
		{ "a,,b,", ",", false, 1, { "a", "b," }, { "a,", "b" } },
		{ "a,,b,", ",", true, 2, { "a", "", "b," }, { "a,", "b", "" } },
		{ "a,b,c", ",", true, 1, { "a", "b,c" }, { "a,b", "c" } },
		{ "a,b,c", ",", true, 5, { "a", "b", "c" }, { "a", "b", "c" } },
		{ "a,b,c", ",", true, -1, { "a", "b", "c" }, { "a", "b", "c" } },
		{ ",a", ",", true, 0, { "", "a" }, { "", "a" } },
		{ ",a", ",", false, 0, { "a" }, { "a" } },
		{ ",", ",", true, 0, { "", "" }, { "", "" } },
		{ ",", ",", false, 0, {}, {} },
		{ "abc", "", true, 0, { "a", "b", "c" }, { "a", "b", "c" } },
		{ "abc", "", false, 1, { "a", "bc" }, { "ab", "c" } },
		{ "abc", ",", false, 0, { "abc" }, { "abc" } },
		{ "", ",", true, 0, { "" }, { "" } },
		{ "", ",", false, 0, {}, {} },
		{ "", "", true, 0, { "" }, { "" } },
		{ "", "", false, 0, {}, { "" } }, // rsplit keeps the empty text
		{ "a--b----c", "--", true, 0, { "a", "b", "", "c" }, { "a", "b", "", "c" } },
		{ "a---b", "--", true, 0, { "a", "-b" }, { "a-", "b" } },
		{ "ab", "abc", true, 0, { "ab" }, { "ab" } },
	};
	for (const SplitCase &c : cases) {
		const String s(c.text);
		EXPECT_EQ(pieces(s.split(String(c.sep), c.allow_empty, c.maxsplit)), c.split) << "'" << c.text << "' at '" << c.sep << "' " << c.allow_empty << " " << c.maxsplit;
		EXPECT_EQ(pieces(s.split(c.sep, c.allow_empty, c.maxsplit)), c.split) << "'" << c.text << "' at '" << c.sep << "' (bytes)";
		EXPECT_EQ(pieces(s.rsplit(String(c.sep), c.allow_empty, c.maxsplit)), c.rsplit) << "'" << c.text << "' at '" << c.sep << "' " << c.allow_empty << " " << c.maxsplit;
		EXPECT_EQ(pieces(s.rsplit(c.sep, c.allow_empty, c.maxsplit)), c.rsplit) << "'" << c.text << "' at '" << c.sep << "' (bytes)";
	}
	// Defaults: empty separator, empty pieces kept, no limit.
	EXPECT_EQ(pieces(String("ab").split()), (Strings{ "a", "b" }));
	EXPECT_EQ(pieces(String("a,,b").split(",")), (Strings{ "a", "", "b" }));
}

TEST(StringSearch, SplitWhitespace) {
	struct Case {
		const char *text;
		int maxsplit;
		Strings words;
	};
	const Case cases[] = {
		{ "  a  b c ", 0, { "a", "b", "c" } },
		{ "  a  b c ", 1, { "a", "b c " } },
		{ "  a  b c ", 2, { "a", "b", "c " } },
		{ "  a  b c ", 3, { "a", "b", "c" } },
		{ "a\tb\nc\x01" "d\re", 0, { "a", "b", "c", "d", "e" } },
		{ "word", 0, { "word" } },
		{ "", 0, {} },
		{ " \t\n ", 0, {} },
		{ " \t\n ", 1, {} },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(pieces(String(c.text).split_whitespace(c.maxsplit)), c.words) << "'" << c.text << "' " << c.maxsplit;
	}
	// Only 0..32 separate: the no-break space belongs to the word.
	EXPECT_EQ(pieces(String(U"a\u00a0b c").split_whitespace()), (Strings{ "a\u00a0b", "c" }));
}

template <typename T>
std::vector<T> values(const Vector<T> &p_vec) {
	return std::vector<T>(p_vec.ptr(), p_vec.ptr() + p_vec.size());
}

TEST(StringSearch, SplitNumbers) {
	struct Case {
		const char *text;
		const char *sep;
		bool allow_empty;
		std::vector<double> floats;
		std::vector<int32_t> ints;
	};
	const Case cases[] = {
		{ "1.5,-2,3e2", ",", true, { 1.5, -2, 300 }, { 1, -2, 3 } },
		{ "1,,2,", ",", true, { 1, 0, 2, 0 }, { 1, 0, 2, 0 } },
		{ "1,,2,", ",", false, { 1, 2 }, { 1, 2 } },
		{ "", ",", true, {}, {} },
		{ " \t7 x", ",", true, { 7 }, { 7 } },
		// An empty separator keeps the text whole instead of cutting digits apart.
		{ "12 34", "", true, { 12 }, { 12 } },
		// Each piece is read alone: the separator "e" is not an exponent.
		{ "1e2e3", "e", true, { 1, 2, 3 }, { 1, 2, 3 } },
		{ "abc", ",", true, { 0 }, { 0 } },
		// Ints are read as 64-bit values and narrowed.
		{ "4294967297", ",", true, { 4294967297.0 }, { 1 } },
	};
	for (const Case &c : cases) {
		const String s(c.text);
		EXPECT_EQ(values(s.split_floats(c.sep, c.allow_empty)), c.floats) << "'" << c.text << "' at '" << c.sep << "'";
		EXPECT_EQ(values(s.split_ints(c.sep, c.allow_empty)), c.ints) << "'" << c.text << "' at '" << c.sep << "'";
		std::vector<float> narrowed;
		for (double d : c.floats) {
			narrowed.push_back(float(d));
		}
		const Vector<String> one = make_vector({ c.sep });
		EXPECT_EQ(values(s.split_floats_any(one, c.allow_empty)), narrowed) << "'" << c.text << "' at '" << c.sep << "'";
		EXPECT_EQ(values(s.split_ints_any(one, c.allow_empty)), c.ints) << "'" << c.text << "' at '" << c.sep << "'";
	}
}

TEST(StringSearch, SplitNumbersAtSeveralSeparators) {
	// The earliest separator wins; at one position the first one listed.
	const Vector<String> seps = make_vector({ ";", ",", ",," });
	EXPECT_EQ(values(String("1,2;3,,4").split_ints_any(seps, true)), (std::vector<int32_t>{ 1, 2, 3, 0, 4 }));
	EXPECT_EQ(values(String("1,2;3,,4").split_ints_any(make_vector({ ",,", ",", ";" }), true)), (std::vector<int32_t>{ 1, 2, 3, 4 }));
	EXPECT_EQ(values(String("0.5;,0.25").split_floats_any(seps, true)), (std::vector<float>{ 0.5f, 0.0f, 0.25f }));
	EXPECT_EQ(values(String("0.5;,0.25").split_floats_any(seps, false)), (std::vector<float>{ 0.5f, 0.25f }));
	// No separators, or only empty ones, leave one piece; an empty key would
	// otherwise never move the walk forward.
	EXPECT_EQ(values(String("8,9").split_ints_any(Vector<String>(), true)), (std::vector<int32_t>{ 8 }));
	EXPECT_EQ(values(String("8,9").split_ints_any(make_vector({ "" }), true)), (std::vector<int32_t>{ 8 }));
	EXPECT_EQ(values(String("8,9").split_ints_any(make_vector({ "", "," }), true)), (std::vector<int32_t>{ 8, 9 }));
}


TEST(StringSearch, Join) {
	EXPECT_EQ(u8(String(", ").join(make_vector({ "a" }))), "a");
	EXPECT_EQ(u8(String(", ").join(Vector<String>())), "");
	EXPECT_EQ(u8(String(", ").join(make_vector({ "a", "b", "c" }))), "a, b, c");
	EXPECT_EQ(u8(String(", ").join(make_vector({ "", "", "" }))), ", , ");
	EXPECT_EQ(u8(String().join(make_vector({ "a", "", "b" }))), "ab");
	EXPECT_EQ(u8(String().join(make_vector({ "", "" }))), "");
	EXPECT_EQ(u8(String(U"\u00b7").join(make_vector({ "x", "y" }))), "x\u00b7y");

	// Splitting and joining again gives back the text.
	const String text("a,,b,c,");
	EXPECT_TRUE(String(",").join(text.split(",")) == text);
}
