#include "core/string/char_utils.h"

// The tables themselves, to check their shape and to sweep the lookups
// against a plain walk over the same data.
#include "core/string/char_range.inc"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Past the last code point, to show that out-of-range values are harmless.
constexpr char32_t SWEEP_END = 0x110100;

struct CharClassCase {
	char32_t c;
	bool expected;
};

struct CaseMappingCase {
	char32_t c;
	char32_t upper;
	char32_t lower;
};

struct LetterClassCase {
	char32_t c;
	bool upper;
	bool lower;
};

std::vector<char32_t> collect(bool (*p_test)(char32_t)) {
	std::vector<char32_t> found;
	for (char32_t c = 0; c < SWEEP_END; c++) {
		if (p_test(c)) {
			found.push_back(c);
		}
	}
	return found;
}

// The same classes as the header's, without constexpr: a function pointer
// per test, so one sweep helper serves all of them.
bool digit_fn(char32_t p_c) { return is_digit(p_c); }
bool hex_digit_fn(char32_t p_c) { return is_hex_digit(p_c); }
bool binary_digit_fn(char32_t p_c) { return is_binary_digit(p_c); }
bool whitespace_fn(char32_t p_c) { return is_whitespace(p_c); }
bool word_separator_fn(char32_t p_c) { return is_word_separator(p_c); }

// Tables: counts, ends and ordering.

TEST(CharTables, CaseTableCountsAndEnds) {
	ASSERT_EQ(lower_to_upper_pairs_count, 1505);
	EXPECT_EQ(lower_to_upper_pairs[0].from, U'a');
	EXPECT_EQ(lower_to_upper_pairs[0].to, U'A');
	EXPECT_EQ(lower_to_upper_pairs[lower_to_upper_pairs_count - 1].from, char32_t(0x1E943));
	EXPECT_EQ(lower_to_upper_pairs[lower_to_upper_pairs_count - 1].to, char32_t(0x1E921));

	ASSERT_EQ(upper_to_lower_pairs_count, 1488);
	EXPECT_EQ(upper_to_lower_pairs[0].from, U'A');
	EXPECT_EQ(upper_to_lower_pairs[0].to, U'a');
	EXPECT_EQ(upper_to_lower_pairs[upper_to_lower_pairs_count - 1].from, char32_t(0x1E921));
	EXPECT_EQ(upper_to_lower_pairs[upper_to_lower_pairs_count - 1].to, char32_t(0x1E943));
}

TEST(CharTables, RangeTableCountsAndEnds) {
	ASSERT_EQ(upper_case_ranges_count, 660);
	EXPECT_EQ(upper_case_ranges[0].first, U'A');
	EXPECT_EQ(upper_case_ranges[0].last, U'Z');
	EXPECT_EQ(upper_case_ranges[upper_case_ranges_count - 1].first, char32_t(0x1F170));
	EXPECT_EQ(upper_case_ranges[upper_case_ranges_count - 1].last, char32_t(0x1F189));

	ASSERT_EQ(lower_case_ranges_count, 677);
	EXPECT_EQ(lower_case_ranges[0].first, U'a');
	EXPECT_EQ(lower_case_ranges[0].last, U'z');
	EXPECT_EQ(lower_case_ranges[lower_case_ranges_count - 1].first, char32_t(0x1E922));
	EXPECT_EQ(lower_case_ranges[lower_case_ranges_count - 1].last, char32_t(0x1E943));
}

TEST(CharTables, CasePairsStrictlyAscendingAndNeverIdentity) {
	const struct {
		const char *name;
		const CharCasePair *pairs;
		int count;
	} tables[] = {
		{ "lower_to_upper_pairs", lower_to_upper_pairs, lower_to_upper_pairs_count },
		{ "upper_to_lower_pairs", upper_to_lower_pairs, upper_to_lower_pairs_count },
	};
	for (const auto &table : tables) {
		SCOPED_TRACE(table.name);
		for (int i = 0; i < table.count; i++) {
			EXPECT_NE(table.pairs[i].from, table.pairs[i].to) << "entry " << i;
			EXPECT_LE(table.pairs[i].to, char32_t(0x10FFFF)) << "entry " << i;
			if (i > 0) {
				EXPECT_LT(table.pairs[i - 1].from, table.pairs[i].from) << "entry " << i;
			}
		}
	}
}

TEST(CharTables, RangesOrderedDisjointAndMerged) {
	const struct {
		const char *name;
		const CharRange *ranges;
		int count;
	} tables[] = {
		{ "upper_case_ranges", upper_case_ranges, upper_case_ranges_count },
		{ "lower_case_ranges", lower_case_ranges, lower_case_ranges_count },
	};
	for (const auto &table : tables) {
		SCOPED_TRACE(table.name);
		for (int i = 0; i < table.count; i++) {
			EXPECT_LE(table.ranges[i].first, table.ranges[i].last) << "range " << i;
			EXPECT_LE(table.ranges[i].last, char32_t(0x10FFFF)) << "range " << i;
			if (i > 0) {
				// A gap of at least one code point: neighbours would have been joined.
				EXPECT_GT(table.ranges[i].first, table.ranges[i - 1].last + 1) << "range " << i;
			}
		}
	}
}

// Case mapping.

TEST(CharUtils, CodePointCaseMappings) {
	const CaseMappingCase cases[] = {
		{ U'a', U'A', U'a' },
		{ U'z', U'Z', U'z' },
		{ U'A', U'A', U'a' },
		{ U'Z', U'Z', U'z' },
		{ U'@', U'@', U'@' }, // Just before 'A'.
		{ U'[', U'[', U'[' }, // Just after 'Z'.
		{ U'`', U'`', U'`' }, // Just before 'a'.
		{ U'{', U'{', U'{' }, // Just after 'z'.
		{ U'0', U'0', U'0' },
		{ 0x0000, 0x0000, 0x0000 },
		{ 0x00DF, 0x00DF, 0x00DF }, // Sharp s: its upper case is two code points, so none.
		{ 0x00FF, 0x0178, 0x00FF }, // y with diaeresis leaves Latin-1.
		{ 0x0178, 0x0178, 0x00FF },
		{ 0x00B5, 0x039C, 0x00B5 }, // Micro sign upper-cases to Greek capital mu.
		{ 0x0130, 0x0130, U'i' }, // Capital I with dot above.
		{ 0x0131, U'I', 0x0131 }, // Dotless i.
		{ 0x212A, 0x212A, U'k' }, // Kelvin sign; 'k' does not map back to it.
		{ U'k', U'K', U'k' },
		{ 0x01C5, 0x01C4, 0x01C6 }, // Title-case digraph maps both ways.
		{ 0x03C2, 0x03A3, 0x03C2 }, // Final sigma.
		{ 0x1F80, 0x1F88, 0x1F80 },
		{ 0x1F88, 0x1F88, 0x1F80 }, // Title case: no upper-case mapping of its own.
		{ 0x0345, 0x0399, 0x0345 }, // A combining mark with a mapping.
		{ 0x2160, 0x2160, 0x2170 }, // Roman numeral.
		{ 0x24B6, 0x24B6, 0x24D0 }, // Circled letter.
		{ 0x10D0, 0x1C90, 0x10D0 }, // Georgian.
		{ 0x4E00, 0x4E00, 0x4E00 }, // Uncased letter.
		// Beyond the Basic Multilingual Plane.
		{ 0x10400, 0x10400, 0x10428 },
		{ 0x10428, 0x10400, 0x10428 },
		{ 0x1E900, 0x1E900, 0x1E922 },
		{ 0x1E921, 0x1E921, 0x1E943 }, // Last entries of both tables.
		{ 0x1E943, 0x1E921, 0x1E943 },
		{ 0x1E944, 0x1E944, 0x1E944 },
		{ 0x16EA0, 0x16EA0, 0x16EBB }, // Added in Unicode 17.0.
		{ 0x16EBB, 0x16EA0, 0x16EBB },
		{ 0x1F170, 0x1F170, 0x1F170 }, // Upper-case letter without a mapping.
		// Not code points at all.
		{ 0xD800, 0xD800, 0xD800 },
		{ 0x10FFFF, 0x10FFFF, 0x10FFFF },
		{ 0x110000, 0x110000, 0x110000 },
		{ 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF },
	};
	for (const CaseMappingCase &test : cases) {
		EXPECT_EQ(uint32_t(code_point_to_upper(test.c)), uint32_t(test.upper)) << "U+" << std::hex << uint32_t(test.c);
		EXPECT_EQ(uint32_t(code_point_to_lower(test.c)), uint32_t(test.lower)) << "U+" << std::hex << uint32_t(test.c);
	}
}

// Every table entry is found, and every code point outside the tables maps
// to itself: a sweep of the whole code space against a merge walk.
TEST(CharUtils, CaseMappingsMatchTablesOverWholeCodeSpace) {
	int upper_index = 0;
	int lower_index = 0;
	int upper_mapped = 0;
	int lower_mapped = 0;
	for (char32_t c = 0; c < SWEEP_END; c++) {
		char32_t expected_upper = c;
		if (upper_index < lower_to_upper_pairs_count && lower_to_upper_pairs[upper_index].from == c) {
			expected_upper = lower_to_upper_pairs[upper_index++].to;
		}
		char32_t expected_lower = c;
		if (lower_index < upper_to_lower_pairs_count && upper_to_lower_pairs[lower_index].from == c) {
			expected_lower = upper_to_lower_pairs[lower_index++].to;
		}
		const char32_t upper = code_point_to_upper(c);
		const char32_t lower = code_point_to_lower(c);
		if (upper != expected_upper || lower != expected_lower) {
			ADD_FAILURE() << "U+" << std::hex << uint32_t(c) << ": upper " << uint32_t(upper) << " (expected " << uint32_t(expected_upper) << "), lower " << uint32_t(lower) << " (expected " << uint32_t(expected_lower) << ")";
			return;
		}
		upper_mapped += upper != c;
		lower_mapped += lower != c;
	}
	EXPECT_EQ(upper_index, lower_to_upper_pairs_count);
	EXPECT_EQ(lower_index, upper_to_lower_pairs_count);
	EXPECT_EQ(upper_mapped, 1505);
	EXPECT_EQ(lower_mapped, 1488);
}

// Letter classes.

TEST(CharUtils, UpperAndLowerCaseLetters) {
	const LetterClassCase cases[] = {
		{ U'A', true, false },
		{ U'Z', true, false },
		{ U'a', false, true },
		{ U'z', false, true },
		{ U'@', false, false },
		{ U'[', false, false },
		{ U'`', false, false },
		{ U'{', false, false },
		{ U'0', false, false },
		{ U'_', false, false },
		{ 0x0000, false, false },
		{ 0x00C0, true, false },
		{ 0x00D7, false, false }, // Multiplication sign between two upper-case runs.
		{ 0x00DF, false, true }, // Lower case without an upper-case mapping.
		{ 0x00AA, false, true }, // Feminine ordinal: lower case by property.
		{ 0x02B0, false, true }, // Modifier letter small h.
		{ 0x0345, false, true }, // Combining mark.
		{ 0x01C5, false, false }, // Title case is neither.
		{ 0x1F88, false, false },
		{ 0x2160, true, false }, // Roman numeral.
		{ 0x24B6, true, false }, // Circled capital letter.
		{ 0x24D0, false, true },
		{ 0x4E00, false, false },
		{ 0x05D0, false, false }, // Hebrew: uncased.
		{ 0x10400, true, false },
		{ 0x1044F, false, true },
		{ 0x16EA0, true, false }, // Added in Unicode 17.0.
		{ 0x16EBB, false, true },
		{ 0x1E921, true, false },
		{ 0x1E922, false, true },
		{ 0x1E943, false, true },
		{ 0x1E944, false, false },
		{ 0x1F170, true, false },
		{ 0x1F189, true, false },
		{ 0x1F18A, false, false },
		{ 0xD800, false, false },
		{ 0x10FFFF, false, false },
		{ 0x110000, false, false },
		{ 0xFFFFFFFF, false, false },
	};
	for (const LetterClassCase &test : cases) {
		EXPECT_EQ(is_upper_case_letter(test.c), test.upper) << "U+" << std::hex << uint32_t(test.c);
		EXPECT_EQ(is_lower_case_letter(test.c), test.lower) << "U+" << std::hex << uint32_t(test.c);
	}
}

// Each range's ends are inside and the code points just outside are not.
TEST(CharUtils, LetterClassesAtEveryRangeEdge) {
	for (int i = 0; i < upper_case_ranges_count; i++) {
		const CharRange &range = upper_case_ranges[i];
		EXPECT_TRUE(is_upper_case_letter(range.first)) << "range " << i;
		EXPECT_TRUE(is_upper_case_letter(range.last)) << "range " << i;
		EXPECT_FALSE(is_upper_case_letter(range.first - 1)) << "range " << i;
		EXPECT_FALSE(is_upper_case_letter(range.last + 1)) << "range " << i;
	}
	for (int i = 0; i < lower_case_ranges_count; i++) {
		const CharRange &range = lower_case_ranges[i];
		EXPECT_TRUE(is_lower_case_letter(range.first)) << "range " << i;
		EXPECT_TRUE(is_lower_case_letter(range.last)) << "range " << i;
		EXPECT_FALSE(is_lower_case_letter(range.first - 1)) << "range " << i;
		EXPECT_FALSE(is_lower_case_letter(range.last + 1)) << "range " << i;
	}
}

TEST(CharUtils, LetterClassesMatchTablesOverWholeCodeSpace) {
	int upper_index = 0;
	int lower_index = 0;
	int upper_total = 0;
	int lower_total = 0;
	for (char32_t c = 0; c < SWEEP_END; c++) {
		while (upper_index < upper_case_ranges_count && upper_case_ranges[upper_index].last < c) {
			upper_index++;
		}
		while (lower_index < lower_case_ranges_count && lower_case_ranges[lower_index].last < c) {
			lower_index++;
		}
		const bool expected_upper = upper_index < upper_case_ranges_count && upper_case_ranges[upper_index].first <= c;
		const bool expected_lower = lower_index < lower_case_ranges_count && lower_case_ranges[lower_index].first <= c;
		if (is_upper_case_letter(c) != expected_upper || is_lower_case_letter(c) != expected_lower) {
			ADD_FAILURE() << "U+" << std::hex << uint32_t(c) << ": expected upper " << expected_upper << ", lower " << expected_lower;
			return;
		}
		upper_total += expected_upper;
		lower_total += expected_lower;
	}
	// The sizes of the Unicode 17.0 properties.
	EXPECT_EQ(upper_total, 2006);
	EXPECT_EQ(lower_total, 2595);
}

// Digit and whitespace classes.

TEST(CharUtils, Digits) {
	const CharClassCase cases[] = {
		{ U'0', true },
		{ U'9', true },
		{ U'/', false },
		{ U':', false },
		{ U'a', false },
		{ 0x0660, false }, // Arabic-Indic zero.
		{ 0xFF10, false }, // Fullwidth zero.
		{ 0x00B2, false }, // Superscript two.
	};
	for (const CharClassCase &test : cases) {
		EXPECT_EQ(is_digit(test.c), test.expected) << "U+" << std::hex << uint32_t(test.c);
	}
	const std::vector<char32_t> expected = { U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9' };
	EXPECT_EQ(collect(digit_fn), expected);
}

TEST(CharUtils, HexDigits) {
	const CharClassCase cases[] = {
		{ U'0', true },
		{ U'9', true },
		{ U'A', true },
		{ U'F', true },
		{ U'a', true },
		{ U'f', true },
		{ U'@', false },
		{ U'G', false },
		{ U'`', false },
		{ U'g', false },
		{ U'x', false },
		{ 0xFF21, false }, // Fullwidth A.
	};
	for (const CharClassCase &test : cases) {
		EXPECT_EQ(is_hex_digit(test.c), test.expected) << "U+" << std::hex << uint32_t(test.c);
	}
	const std::vector<char32_t> expected = {
		U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9',
		U'A', U'B', U'C', U'D', U'E', U'F',
		U'a', U'b', U'c', U'd', U'e', U'f'
	};
	EXPECT_EQ(collect(hex_digit_fn), expected);
}

TEST(CharUtils, BinaryDigits) {
	const std::vector<char32_t> expected = { U'0', U'1' };
	EXPECT_EQ(collect(binary_digit_fn), expected);
	EXPECT_FALSE(is_binary_digit(U'2'));
	EXPECT_FALSE(is_binary_digit(U'/'));
}

// The full set, not a count: the zero width space U+200B belongs to it and
// U+180E (Mongolian vowel separator) and the byte order mark do not.
TEST(CharUtils, Whitespace) {
	const std::vector<char32_t> expected = {
		0x0009, 0x000A, 0x000B, 0x000C, 0x000D,
		0x0020, 0x0085, 0x00A0, 0x1680,
		0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007,
		0x2008, 0x2009, 0x200A, 0x200B,
		0x2028, 0x2029, 0x202F, 0x205F, 0x3000
	};
	EXPECT_EQ(collect(whitespace_fn), expected);

	const CharClassCase cases[] = {
		{ 0x0008, false },
		{ 0x000E, false },
		{ 0x001F, false },
		{ 0x0000, false },
		{ 0x180E, false },
		{ 0x1FFF, false },
		{ 0x200C, false }, // Zero width non-joiner.
		{ 0x2027, false },
		{ 0x202A, false },
		{ 0x2060, false }, // Word joiner.
		{ 0xFEFF, false },
		{ 0x0020, true },
		{ 0x200B, true },
		{ 0x3000, true },
	};
	for (const CharClassCase &test : cases) {
		EXPECT_EQ(is_whitespace(test.c), test.expected) << "U+" << std::hex << uint32_t(test.c);
	}
}

TEST(CharUtils, WordSeparators) {
	std::vector<char32_t> expected = collect(whitespace_fn);
	expected.push_back(U'-');
	expected.push_back(U'_');
	expected.push_back(0x2010);
	expected.push_back(0x2011);
	std::vector<char32_t> found = collect(word_separator_fn);
	std::sort(expected.begin(), expected.end());
	EXPECT_EQ(found, expected);

	const CharClassCase cases[] = {
		{ U'-', true },
		{ U'_', true },
		{ 0x2010, true },
		{ 0x2011, true },
		{ U' ', true },
		{ U'\t', true },
		{ 0x2012, false }, // Figure dash.
		{ 0x2013, false }, // En dash.
		{ 0x2212, false }, // Minus sign.
		{ U'.', false },
		{ U'/', false },
		{ U'a', false },
		{ U'0', false },
	};
	for (const CharClassCase &test : cases) {
		EXPECT_EQ(is_word_separator(test.c), test.expected) << "U+" << std::hex << uint32_t(test.c);
	}
}

// The header's tests are usable in constant expressions.
static_assert(is_digit(U'7') && !is_digit(U'x'));
static_assert(is_hex_digit(U'e') && !is_hex_digit(U'g'));
static_assert(is_binary_digit(U'1') && !is_binary_digit(U'2'));
static_assert(is_whitespace(0x3000) && !is_whitespace(0x2060));
static_assert(is_word_separator(0x2011) && !is_word_separator(0x2012));

} // namespace
