#pragma once

// Classification and case mapping of single code points, shared by the text
// operations. Everything here is a pure function of one code point and uses
// no locale: the case tables are the simple (one-to-one) mappings and the
// Uppercase/Lowercase properties of a fixed Unicode version, and a code point
// outside a table maps to itself and belongs to no letter class. Values above
// U+10FFFF (and surrogates) are accepted and simply belong to no class.

// "0" to "9" only; digits of other scripts do not count.
constexpr bool is_digit(char32_t p_char) {
	return p_char >= U'0' && p_char <= U'9';
}

// 0-9, A-F and a-f.
constexpr bool is_hex_digit(char32_t p_char) {
	return is_digit(p_char) || (p_char >= U'A' && p_char <= U'F') || (p_char >= U'a' && p_char <= U'f');
}

// "0" and "1".
constexpr bool is_binary_digit(char32_t p_char) {
	return p_char == U'0' || p_char == U'1';
}

// The control whitespace U+0009 to U+000D, the space, U+0085, the no-break
// space, U+1680, the spaces U+2000 to U+200A and the zero width space U+200B,
// the line and paragraph separators U+2028/U+2029, U+202F, U+205F and U+3000.
constexpr bool is_whitespace(char32_t p_char) {
	return (p_char >= 0x0009 && p_char <= 0x000D) ||
			p_char == 0x0020 ||
			p_char == 0x0085 ||
			p_char == 0x00A0 ||
			p_char == 0x1680 ||
			(p_char >= 0x2000 && p_char <= 0x200B) ||
			p_char == 0x2028 ||
			p_char == 0x2029 ||
			p_char == 0x202F ||
			p_char == 0x205F ||
			p_char == 0x3000;
}

// What separates words when a text is cut into words for the case styles:
// whitespace, the hyphen-minus, the underscore, U+2010 (hyphen) and U+2011
// (non-breaking hyphen).
constexpr bool is_word_separator(char32_t p_char) {
	return is_whitespace(p_char) || p_char == U'-' || p_char == U'_' || p_char == 0x2010 || p_char == 0x2011;
}

// Code points with the Unicode property Uppercase / Lowercase.
bool is_upper_case_letter(char32_t p_char);
bool is_lower_case_letter(char32_t p_char);

// The simple uppercase / lowercase mapping of a code point, or the code
// point itself when it has none. Never one-to-many: U+00DF stays U+00DF.
char32_t code_point_to_upper(char32_t p_char);
char32_t code_point_to_lower(char32_t p_char);
