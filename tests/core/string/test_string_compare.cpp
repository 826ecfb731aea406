#include "core/string/ustring.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>

namespace {

String cps(std::initializer_list<char32_t> p_cps) {
	String s;
	s.append(Span<char32_t>(p_cps.begin(), p_cps.size()));
	return s;
}

String u8(const char *p_utf8) {
	return String::from_utf8(p_utf8);
}

struct CmpCase {
	const char *a;
	const char *b;
	int expected;
};

} // namespace

TEST(StringCompare, CaseSensitiveAndInsensitive) {
	const CmpCase casecmp[] = {
		{ "a", "b", -1 }, { "b", "a", 1 }, { "abc", "ab", 1 }, { "ab", "abc", -1 },
		{ "", "a", -1 }, { "a", "", 1 }, { "", "", 0 }, { "B", "a", -1 }, { "abc", "abc", 0 },
	};
	for (const CmpCase &c : casecmp) {
		EXPECT_EQ(String(c.a).casecmp_to(String(c.b)), c.expected) << c.a << " / " << c.b;
	}
	const CmpCase nocasecmp[] = {
		{ "B", "a", 1 }, { "abc", "ABC", 0 }, { "abc", "ABd", -1 }, { "", "", 0 }, { "a", "", 1 }, { "Ab", "a", 1 },
	};
	for (const CmpCase &c : nocasecmp) {
		EXPECT_EQ(String(c.a).nocasecmp_to(String(c.b)), c.expected) << c.a << " / " << c.b;
	}
	// U+00DF has no simple uppercase mapping: it stays above "S".
	EXPECT_EQ(u8("ß").nocasecmp_to(String("SS")), 1);
	EXPECT_EQ(u8("ß").nocasecmp_to(u8("ß")), 0);
}

TEST(StringCompare, NaturalOrder) {
	const CmpCase cases[] = {
		{ "file2", "file10", -1 }, { "file10", "file2", 1 }, { "x01", "x1", 0 }, { "a00b", "a0b", 0 },
		{ ".hidden", "a", -1 }, { "a", ".hidden", 1 }, { ".hidden", "", -1 }, { "", ".hidden", 1 },
		{ "1a", "a", -1 }, { "a1", "aa", -1 }, { "aa", "a1", 1 }, { "", "", 0 }, { "", "a", -1 },
		{ "a", "", 1 }, { "a12b", "a12c", -1 }, { "a123", "a124", -1 }, { "..a", ".b", -1 },
		{ ".", ".a", -1 }, { ".a", ".", 1 }, { "B", "a", -1 },
		// Equal texts of dots are equal.
		{ ".", ".", 0 }, { "..", "..", 0 },
	};
	for (const CmpCase &c : cases) {
		EXPECT_EQ(String(c.a).naturalcasecmp_to(String(c.b)), c.expected) << c.a << " / " << c.b;
	}
	EXPECT_EQ(String("B").naturalnocasecmp_to(String("a")), 1);
	EXPECT_EQ(String("File10").naturalnocasecmp_to(String("file2")), 1);
	EXPECT_EQ(String("ABC").naturalnocasecmp_to(String("abc")), 0);
}

TEST(StringCompare, FileOrder) {
	const CmpCase cases[] = {
		{ "_a", "b", -1 }, { "b", "_a", 1 }, { ".a", "_b", -1 }, { "_b", ".a", 1 }, { "__a", "_b", -1 },
		{ "_", "__", -1 }, { "a_b", "ab", -1 }, { "", ".a", 1 }, { "", "_a", -1 }, { "_.a", "__a", -1 },
		{ "file2", "file10", -1 }, { "_x", "_x", 0 },
	};
	for (const CmpCase &c : cases) {
		EXPECT_EQ(String(c.a).filecasecmp_to(String(c.b)), c.expected) << c.a << " / " << c.b;
	}
	EXPECT_EQ(String("_B").filenocasecmp_to(String("_a")), 1);
	EXPECT_EQ(String("_B").filecasecmp_to(String("_a")), -1);
}

TEST(StringCase, UpperAndLower) {
	EXPECT_TRUE(u8("straße").to_upper() == u8("STRAßE"));
	EXPECT_TRUE(cps({ 0x130 }).to_lower() == "i");
	EXPECT_TRUE(cps({ 0x1F80 }).to_upper() == cps({ 0x1F88 }));
	EXPECT_TRUE(String("Hello, World 1").to_lower() == "hello, world 1");
	EXPECT_TRUE(String("Hello, World 1").to_upper() == "HELLO, WORLD 1");
	EXPECT_TRUE(String().to_upper().is_empty());
	EXPECT_TRUE(String().to_lower().is_empty());

	// A stored zero ends the mapping; the size is kept.
	const String with_zero = cps({ 'a', 0, 'b' });
	const String upper = with_zero.to_upper();
	ASSERT_EQ(upper.size(), with_zero.size());
	EXPECT_EQ(upper.get_data()[0], U'A');
	EXPECT_EQ(upper.get_data()[1], U'\0');
}

TEST(StringCase, WordStyles) {
	struct Case {
		const char *in;
		const char *words;
		const char *capitalized;
		const char *camel;
		const char *pascal;
		const char *snake;
		const char *kebab;
	};
	const Case cases[] = {
		{ "HelloWorld", "hello world", "Hello World", "helloWorld", "HelloWorld", "hello_world", "hello-world" },
		{ "hello_world", "hello world", "Hello World", "helloWorld", "HelloWorld", "hello_world", "hello-world" },
		{ "XMLParser", "xml parser", "Xml Parser", "xmlParser", "XmlParser", "xml_parser", "xml-parser" },
		{ "file2Name", "file 2 name", "File 2 Name", "file2Name", "File2Name", "file_2_name", "file-2-name" },
		{ "Vector3D", "vector 3d", "Vector 3d", "vector3d", "Vector3d", "vector_3d", "vector-3d" },
		{ "Node2D", "node 2d", "Node 2d", "node2d", "Node2d", "node_2d", "node-2d" },
		{ "snake_case_name", "snake case name", "Snake Case Name", "snakeCaseName", "SnakeCaseName", "snake_case_name", "snake-case-name" },
		{ "a__b", "a  b", "A B", "aB", "AB", "a__b", "a--b" },
		{ "ABC", "abc", "Abc", "abc", "Abc", "abc", "abc" },
		{ "  padded  ", "  padded  ", "Padded", "padded", "Padded", "__padded__", "--padded--" },
		{ "kebab-case\tx", "kebab case x", "Kebab Case X", "kebabCaseX", "KebabCaseX", "kebab_case_x", "kebab-case-x" },
		{ "", "", "", "", "", "", "" },
	};
	for (const Case &c : cases) {
		const String s(c.in);
		EXPECT_TRUE(s.lowercase_words() == c.words) << c.in;
		EXPECT_TRUE(s.capitalize() == c.capitalized) << c.in;
		EXPECT_TRUE(s.to_camel_case() == c.camel) << c.in;
		EXPECT_TRUE(s.to_pascal_case() == c.pascal) << c.in;
		EXPECT_TRUE(s.to_snake_case() == c.snake) << c.in;
		EXPECT_TRUE(s.to_kebab_case() == c.kebab) << c.in;
	}
	// U+2010 separates words too.
	EXPECT_TRUE(cps({ 'a', 0x2010, 'b' }).lowercase_words() == "a b");
}

TEST(StringCase, HasNoUpperCase) {
	EXPECT_TRUE(String("abc1").has_no_upper_case());
	EXPECT_TRUE(String().has_no_upper_case());
	EXPECT_TRUE(cps({ 0x4E2D, 0x6587 }).has_no_upper_case());
	EXPECT_FALSE(cps({ 'a', 0xC0 }).has_no_upper_case());
	EXPECT_FALSE(String("aBc").has_no_upper_case());
}

TEST(StringMatch, Wildcards) {
	struct Case {
		const char *text;
		const char *pattern;
		bool match;
		bool matchn;
	};
	const Case cases[] = {
		{ "hello.txt", "*.txt", true, true },
		{ "hello.txt", "h?llo.txt", true, true },
		{ "hello.txt", "hello?txt", false, false },
		{ "abc", "ab", false, false },
		{ "ab", "abc", false, false },
		{ "", "*", false, false },
		{ "abc", "", false, false },
		{ "ABC", "a*", false, true },
		{ "abc", "*", true, true },
		{ "a.b", "*", true, true },
		{ "abc", "a*c", true, true },
		{ "abc", "a*b", false, false },
		{ "abc", "**c", true, true },
		{ "abc", "?b?", true, true },
		{ "ab", "ab?", false, false },
		{ "aXbXc", "a*b*c", true, true },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(String(c.text).match(String(c.pattern)), c.match) << c.text << " ~ " << c.pattern;
		EXPECT_EQ(String(c.text).matchn(String(c.pattern)), c.matchn) << c.text << " ~ " << c.pattern;
	}
}

TEST(StringMatch, Subsequence) {
	EXPECT_TRUE(String("ace").is_subsequence_of(String("abcde")));
	EXPECT_FALSE(String("aec").is_subsequence_of(String("abcde")));
	EXPECT_TRUE(String().is_subsequence_of(String("x")));
	EXPECT_TRUE(String().is_subsequence_of(String()));
	EXPECT_FALSE(String("a").is_subsequence_of(String()));
	EXPECT_FALSE(String("abc").is_subsequence_of(String("ab")));
	EXPECT_FALSE(String("AB").is_subsequence_of(String("xaxb")));
	EXPECT_TRUE(String("AB").is_subsequence_ofn(String("xaxb")));
	EXPECT_TRUE(String("ab").is_subsequence_ofn(String("XAXB")));
	EXPECT_FALSE(String("aa").is_subsequence_ofn(String("Ab")));
}

TEST(StringMatch, BigramsAndSimilarity) {
	const Vector<String> b = String("abc").bigrams();
	ASSERT_EQ(b.size(), 2);
	EXPECT_TRUE(b[0] == "ab");
	EXPECT_TRUE(b[1] == "bc");
	EXPECT_EQ(String("a").bigrams().size(), 0);
	EXPECT_EQ(String().bigrams().size(), 0);

	EXPECT_EQ(String("abc").similarity(String("abd")), 0.5f);
	EXPECT_EQ(String("abc").similarity(String("abc")), 1.0f);
	EXPECT_EQ(String("a").similarity(String("b")), 0.0f);
	EXPECT_EQ(String().similarity(String()), 1.0f);
	EXPECT_EQ(String("aaaa").similarity(String("aa")), 1.5f);
	EXPECT_EQ(String("ab").similarity(String("cd")), 0.0f);
}

TEST(StringCompare, StrCompareNocase) {
	const char32_t a[] = U"HeLLo";
	const char32_t b[] = U"hellO!";
	EXPECT_TRUE(str_compare_nocase(a, b, 5));
	EXPECT_FALSE(str_compare_nocase(a, b, 6));
	EXPECT_TRUE(str_compare_nocase(a, U"x", 0));
	const char32_t dotted[] = { 0x130, 0 };
	EXPECT_TRUE(str_compare_nocase(dotted, U"i", 1));
}
