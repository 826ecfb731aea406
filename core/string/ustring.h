#pragma once

#include "core/error/error_list.h"
#include "core/templates/cowdata.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/span.h"
#include "core/templates/vector.h"

#include <cstdint>

// Text types of the engine.
//
// `String` holds Unicode text as 32-bit code points in one shared
// copy-on-write buffer with a terminating zero; the buffer's size counts the
// terminator. The empty text is usually the null buffer, but a buffer of
// size 1 (terminator only) is empty too, and every operation treats both
// alike. Lengths, positions and counts are signed 32-bit numbers.
//
// Zero-terminated 8-bit text ("byte text") passed to String is read as
// Latin-1: each byte is the code point of the same value. UTF-8 must go
// through the UTF-8 decoder (`append_utf8`, `from_utf8`).
//
// Wide text (`wchar_t`) is UTF-16 where wchar_t is 16 bits wide (Windows)
// and UTF-32 where it is 32 bits wide.

class String;
class Variant;

// Copy-on-write buffer of bytes with a terminating zero byte: the result of
// String::utf8 and String::ascii. An empty one has no buffer.
class CharString {
	CowData<char> _cowdata;
	static const char _null;

public:
	int64_t size() const { return _cowdata.size(); }
	// Bytes before the terminator.
	int length() const { return size() ? int(size() - 1) : 0; }
	bool is_empty() const { return length() == 0; }

	// Never null: an empty CharString reads as "".
	const char *get_data() const { return size() ? _cowdata.ptr() : &_null; }
	const char *ptr() const { return _cowdata.ptr(); }
	char *ptrw() { return _cowdata.ptrw(); }

	const char &get(int64_t p_index) const { return _cowdata.get(p_index); }
	void set(int64_t p_index, const char &p_elem) { _cowdata.set(p_index, p_elem); }
	const char &operator[](int64_t p_index) const;

	// Number of elements, terminator slot included.
	Error resize(int64_t p_size) { return _cowdata.resize(p_size); }

	bool operator==(const CharString &p_other) const;

	// Replaces the contents with a copy of zero-terminated text; null or ""
	// empty it.
	void copy_from(const char *p_cstr);

	CharString() {}
	CharString(const char *p_cstr) { copy_from(p_cstr); }
	CharString &operator=(const char *p_cstr) {
		copy_from(p_cstr);
		return *this;
	}
};

// The same with 16-bit UTF-16 units: the result of String::utf16.
class Char16String {
	CowData<char16_t> _cowdata;
	static const char16_t _null;

public:
	int64_t size() const { return _cowdata.size(); }
	int length() const { return size() ? int(size() - 1) : 0; }
	bool is_empty() const { return length() == 0; }

	const char16_t *get_data() const { return size() ? _cowdata.ptr() : &_null; }
	const char16_t *ptr() const { return _cowdata.ptr(); }
	char16_t *ptrw() { return _cowdata.ptrw(); }

	const char16_t &get(int64_t p_index) const { return _cowdata.get(p_index); }
	void set(int64_t p_index, const char16_t &p_elem) { _cowdata.set(p_index, p_elem); }
	const char16_t &operator[](int64_t p_index) const;

	Error resize(int64_t p_size) { return _cowdata.resize(p_size); }

	bool operator==(const Char16String &p_other) const;

	Char16String() {}
};

class String {
	CowData<char32_t> _cowdata;
	static const char32_t _null;

	// Resizes for callers that write every new element (terminator
	// included) right afterwards.
	Error _resize_uninit(int64_t p_size) { return _cowdata.resize<false>(p_size); }

	void _append_bytes(const char *p_cstr);

public:
	// ---- Storage and element access ----

	// Elements including the terminator; 0 without a buffer.
	int64_t size() const { return _cowdata.size(); }
	int length() const {
		const int64_t s = size();
		return s ? int(s - 1) : 0;
	}
	bool is_empty() const { return length() == 0; }

	// Never null: an empty String reads as a single zero code point.
	const char32_t *get_data() const { return size() ? _cowdata.ptr() : &_null; }
	// Null when there is no buffer; unshares first.
	char32_t *ptrw() { return _cowdata.ptrw(); }

	// Element i of the buffer (the terminator is readable). Out of range is
	// a fatal error.
	const char32_t &get(int64_t p_index) const { return _cowdata.get(p_index); }
	// Raw store, unchecked value; an index outside [0, size()) is reported
	// and nothing is written.
	void set(int64_t p_index, const char32_t &p_elem) { _cowdata.set(p_index, p_elem); }
	// Like get(), but index 0 of an empty String reads the terminator.
	const char32_t &operator[](int64_t p_index) const;

	// Number of elements, terminator slot included; the caller writes the
	// new elements and the terminator. 0 releases the buffer.
	Error resize(int64_t p_size) { return _cowdata.resize(p_size); }

	// Code point i for 0 <= i < length(); any other index is reported and
	// gives 0.
	char32_t unicode_at(int p_idx) const;

	// ---- Concatenation ----

	void append(const String &p_other);
	// Unchecked: the code points are stored as they are.
	void append(const Span<char32_t> &p_span);

	String &operator+=(const String &p_other);
	String &operator+=(const char *p_cstr);
	String &operator+=(const char32_t *p_str);
	String &operator+=(const wchar_t *p_wstr);
	String &operator+=(char32_t p_char);

	String operator+(const String &p_other) const;
	String operator+(const char *p_cstr) const;
	String operator+(const char32_t *p_str) const;
	String operator+(const wchar_t *p_wstr) const;
	String operator+(char32_t p_char) const;

	String quote(const String &p_quote = "\"") const;

	// printf-style formatting with value arguments. On a bad format the
	// result is the description of the fault and *r_error (when given)
	// stays true; on success *r_error is cleared. Never prints.
	String sprintf(const Span<Variant> &p_values, bool *r_error = nullptr) const;
	// Every line prefixed by its 1-based number, right-aligned in four
	// columns, and " | ".
	String with_line_numbers() const;
	// Placeholder substitution: p_values is an Array (elements by index, or
	// [key, value] pairs), a Dictionary (by key) or an Object (by property
	// name); "_" in p_placeholder stands for the key.
	String format(const Variant &p_values, const String &p_placeholder = "{_}") const;

	// ---- Comparison ----
	// Code points compare as unsigned 32-bit numbers; byte text compares each
	// byte as its code point 0..255. Text operands must not be null.
	// (!= and the reversed forms come from ==.)

	bool operator==(const String &p_other) const;
	bool operator==(const char *p_cstr) const;
	bool operator==(const char32_t *p_str) const;
	bool operator==(const wchar_t *p_wstr) const;
	bool operator==(const Span<char32_t> &p_span) const;

	bool operator<(const String &p_other) const;
	bool operator<(const char *p_cstr) const;
	bool operator<(const char32_t *p_str) const;
	bool operator<(const wchar_t *p_wstr) const;

	bool operator<=(const String &p_other) const;
	bool operator>(const String &p_other) const;
	bool operator>=(const String &p_other) const;

	// ---- Hashing (djb2: h = h * 33 + unit from 5381, wrapping) ----

	uint32_t hash() const;
	uint64_t hash64() const;
	static uint32_t hash(const char *p_cstr);
	static uint32_t hash(const char *p_cstr, int p_len);
	static uint32_t hash(const wchar_t *p_wstr);
	static uint32_t hash(const wchar_t *p_wstr, int p_len);
	static uint32_t hash(const char32_t *p_str);
	static uint32_t hash(const char32_t *p_str, int p_len);

	// ---- Substrings ----

	// p_chars = -1: to the end.
	String substr(int p_from, int p_chars = -1) const;
	String left(int p_len) const;
	String right(int p_len) const;
	String insert(int p_at_pos, const String &p_string) const;

	// ---- Search, slicing, splitting, joining (ustring_search.cpp) and
	// editing (ustring_edit.cpp) ----
	// Positions are code point indexes; a search that finds nothing gives
	// -1. Byte-text arguments read each byte as its code point 0..255.
	// Out-of-range positions and counts are clamped or give an empty
	// result, never an error.

	// A negative p_from counts back from the last position where the key
	// fits (-1: the last one). An empty key is never found.
	int find(const String &p_str, int p_from = 0) const;
	int find(const char *p_str, int p_from = 0) const;
	int findn(const String &p_str, int p_from = 0) const;
	int findn(const char *p_str, int p_from = 0) const;
	int rfind(const String &p_str, int p_from = -1) const;
	int rfind(const char *p_str, int p_from = -1) const;
	int rfindn(const String &p_str, int p_from = -1) const;
	int rfindn(const char *p_str, int p_from = -1) const;
	// A negative p_from counts back from the end (-1: the last character).
	int find_char(char32_t p_char, int p_from = 0) const;
	int rfind_char(char32_t p_char, int p_from = -1) const;
	// First position >= p_from where any key starts; at one position the
	// earlier key in the list wins and its index goes to r_key.
	int find_any(const Vector<String> &p_keys, int p_from = 0, int *r_key = nullptr) const;

	bool contains(const String &p_str) const;
	bool contains(const char *p_str) const;
	bool containsn(const String &p_str) const;
	bool containsn(const char *p_str) const;

	// Non-overlapping occurrences in [p_from, p_to); p_to = 0: to the end.
	int count(const String &p_what, int p_from = 0, int p_to = 0) const;
	int count(const char *p_what, int p_from = 0, int p_to = 0) const;
	int countn(const String &p_what, int p_from = 0, int p_to = 0) const;
	int countn(const char *p_what, int p_from = 0, int p_to = 0) const;

	bool begins_with(const String &p_string) const;
	bool begins_with(const char *p_string) const;
	bool ends_with(const String &p_string) const;
	bool ends_with(const char *p_string) const;
	bool is_enclosed_by(const String &p_string) const;

	// Piece p_slice of the text cut at every separator. A separator that
	// does not occur at all gives the whole text for any index.
	String get_slice(const String &p_splitter, int p_slice) const;
	String get_slice(const char *p_splitter, int p_slice) const;
	// The same cut at one code point; an absent one gives the whole text
	// for index 0 only.
	String get_slicec(char32_t p_splitter, int p_slice) const;
	int get_slice_count(const String &p_splitter) const;
	int get_slice_count(const char *p_splitter) const;

	// p_maxsplit >= 1 limits the result to p_maxsplit + 1 pieces, the last
	// one holding the rest of the text. An empty separator splits into
	// single characters.
	Vector<String> split(const String &p_splitter = "", bool p_allow_empty = true, int p_maxsplit = 0) const;
	Vector<String> split(const char *p_splitter, bool p_allow_empty = true, int p_maxsplit = 0) const;
	// Pieces still read left to right; the limit counts from the right.
	Vector<String> rsplit(const String &p_splitter = "", bool p_allow_empty = true, int p_maxsplit = 0) const;
	Vector<String> rsplit(const char *p_splitter, bool p_allow_empty = true, int p_maxsplit = 0) const;
	// Words separated by runs of code points 0..32.
	Vector<String> split_whitespace(int p_maxsplit = 0) const;

	// Numbers read from the pieces split() would cut (no limit). An empty
	// separator leaves the whole text as one piece; an empty piece kept by
	// p_allow_empty reads as 0. The _any forms cut at the earliest of
	// several separators, the first listed winning at one position.
	Vector<double> split_floats(const String &p_splitter, bool p_allow_empty = true) const;
	Vector<float> split_floats_any(const Vector<String> &p_splitters, bool p_allow_empty = true) const;
	Vector<int32_t> split_ints(const String &p_splitter, bool p_allow_empty = true) const;
	Vector<int32_t> split_ints_any(const Vector<String> &p_splitters, bool p_allow_empty = true) const;

	// This text is the separator put between the parts.
	String join(const Vector<String> &p_parts) const;

	// Every non-overlapping occurrence of the key, left to right.
	String replace(const String &p_key, const String &p_with) const;
	String replace(const char *p_key, const char *p_with) const;
	String replacen(const String &p_key, const String &p_with) const;
	String replacen(const char *p_key, const char *p_with) const;
	String replace_first(const String &p_key, const String &p_with) const;
	String replace_char(char32_t p_key, char32_t p_with) const;
	// Every code point of the set becomes p_with.
	String replace_chars(const String &p_keys, char32_t p_with) const;
	String replace_chars(const char *p_keys, char32_t p_with) const;
	String remove_char(char32_t p_what) const;
	String remove_chars(const String &p_chars) const;
	String remove_chars(const char *p_chars) const;

	// Code points 0..32 count as blanks here.
	String strip_edges(bool p_left = true, bool p_right = true) const;
	String lstrip(const String &p_chars) const;
	String rstrip(const String &p_chars) const;
	// Drops every code point below 32.
	String strip_escapes() const;
	String trim_prefix(const String &p_prefix) const;
	String trim_prefix(const char *p_prefix) const;
	String trim_suffix(const String &p_suffix) const;
	String trim_suffix(const char *p_suffix) const;

	// The fill is repeated (min_length - length) times whatever its length.
	String lpad(int p_min_length, const String &p_character = " ") const;
	String rpad(int p_min_length, const String &p_character = " ") const;
	// Widen the integer part of a number text with zeros / cut or fill its
	// decimals (no rounding).
	String pad_zeros(int p_digits) const;
	String pad_decimals(int p_digits) const;

	String repeat(int p_count) const;
	String reverse() const;
	String erase(int p_pos, int p_chars = 1) const;
	// Puts the prefix before every line that is not empty.
	String indent(const String &p_prefix) const;
	// Removes from every line the part of its indentation it shares with
	// the first line that has text.
	String dedent() const;
	bool has_quotes() const;
	String strip_quotes() const;

private:
	// T is String or const char * (byte text).
	template <typename T>
	static String _replace_common(const String &p_this, const T &p_key, const T &p_with, bool p_case_insensitive);
	template <typename T>
	static String _replace_chars_common(const String &p_this, const T &p_keys, char32_t p_with);

public:
	// ---- End of search and editing ----

	// ---- Decoders: append to this String, never stop at a fault ----

	void append_latin1(const Span<char> &p_cstr);
	Error append_ascii(const Span<char> &p_cstr);
	// A negative length means up to the first zero byte.
	Error append_utf8(const char *p_utf8, int p_len = -1);
	// A negative length means up to the first zero unit.
	Error append_utf16(const char16_t *p_utf16, int p_len = -1, bool p_default_little_endian = true);
	Error append_utf32(const Span<char32_t> &p_cstr);

	static String from_utf8(const char *p_utf8, int p_len = -1);
	static String from_utf16(const char16_t *p_utf16, int p_len = -1, bool p_default_little_endian = true);

	// ---- Encoders ----

	CharString ascii(bool p_allow_extended = false) const;
	// When given, r_ch_length_map receives the number of bytes written for
	// each code point.
	CharString utf8(Vector<uint8_t> *r_ch_length_map = nullptr) const;
	Char16String utf16() const;

	Vector<uint8_t> to_ascii_buffer() const;
	Vector<uint8_t> to_utf8_buffer() const;
	Vector<uint8_t> to_utf16_buffer() const;
	Vector<uint8_t> to_utf32_buffer() const;
	// UTF-16 where wchar_t is 16 bits wide, UTF-32 elsewhere.
	Vector<uint8_t> to_wchar_buffer() const;
	// The text in a named code page, as the platform layer converts it
	// (empty where the platform has no such encoding).
	Vector<uint8_t> to_multibyte_char_buffer(const String &p_encoding = String()) const;

	bool is_valid_unicode_text() const;

	// ---- Number formatting (ustring_format.cpp) ----

	// Fixed notation; -1 decimals picks them from the magnitude (14
	// significant places). Trailing zeros are dropped, a whole number keeps
	// ".0".
	static String num(double p_num, int p_decimals = -1);
	// Whole numbers as integers (with ".0" when p_trailing), others with
	// the automatic decimals of the type's precision.
	static String num_real(double p_num, bool p_trailing = true);
	static String num_real(float p_num, bool p_trailing = true);
	// The shortest text that reads back as the same value in the type's
	// precision ("0.1", "1e+15", "5e-324").
	static String num_scientific(double p_num);
	static String num_scientific(float p_num);
	// Bases 2 to 36; digits above 9 are letters.
	static String num_int64(int64_t p_num, int base = 10, bool capitalize_hex = false);
	static String num_uint64(uint64_t p_num, int base = 10, bool capitalize_hex = false);
	// A byte count in the largest binary unit it exceeds ("1.50 KiB").
	static String humanize_size(uint64_t p_size);

	// ---- End of number formatting ----

	// ---- Escapes, hexadecimal text and digests (ustring_escape.cpp) ----
	// The escapes never fail; hex_decode and the UTF-8 parsing of the URI
	// decoders report faults.

	// Backslash escapes of the control characters \a \b \f \n \r \t \v,
	// of the backslash and both quotes. Nothing else is understood when
	// unescaping (no \0, \x or \u).
	String c_escape() const;
	String c_unescape() const;
	// Only the backslash and the double quote are escaped.
	String c_escape_keep_lines() const;
	// As c_escape, except that "'" and U+0007 stay as they are.
	String json_escape() const;
	// "&", "<", ">" (and with p_escape_quotes "'" and the double quote) as
	// entities; the unescape also reads decimal and "&#x" numeric entities.
	String xml_escape(bool p_escape_quotes = false) const;
	String xml_unescape() const;
	// The text as it is when it is a plain token (code points 33..126 but
	// none of the double quote, ";", "=", "[", "]"), otherwise escaped with
	// c_escape_keep_lines and put in double quotes.
	String quoted_property_name() const;
	// Percent-encoding of the UTF-8 bytes; only A-Z a-z 0-9 - . _ ~ stay.
	String uri_encode() const;
	// "%XX" (upper-case hex digits) and "+" (as a space) decoded, then read
	// as UTF-8. The file form keeps "+".
	String uri_decode() const;
	String uri_file_decode() const;

	// Two lower-case hex digits per byte.
	static String hex_encode_buffer(const uint8_t *p_buffer, int p_len);
	// The 32 hex digits of a 16-byte MD5 digest.
	static String md5_hex(const uint8_t *p_md5);
	// Bytes from pairs of hex digits (either case); an odd length or a
	// foreign character is reported and gives an empty array.
	Vector<uint8_t> hex_decode() const;

	// Digests of the UTF-8 text: lower-case hex, or the digest bytes.
	String md5_text() const;
	String sha1_text() const;
	String sha256_text() const;
	Vector<uint8_t> md5_buffer() const;
	Vector<uint8_t> sha1_buffer() const;
	Vector<uint8_t> sha256_buffer() const;

	// ---- End of escapes ----

	// ---- Paths (ustring_path.cpp) ----
	// Pure text operations on resource paths ("res://", "user://"),
	// file-system paths in Unix and Windows forms (drives, network shares)
	// and URLs. "/" and "\\" are both separators except in path_join.

	// Starts with "/" or "\\", or holds ":/" or ":\\" anywhere.
	bool is_absolute_path() const;
	bool is_relative_path() const;
	// Starts with "//" or "\\\\".
	bool is_network_share_path() const;
	// A "res://" path without "::".
	bool is_resource_file() const;
	// The directory part, keeping the root whole ("res://", "/", "C:/",
	// "//server/share/").
	String get_base_dir() const;
	String get_file() const;
	// The path without its extension / the extension alone: the text
	// after the last "." of the file name (none when the name has no ".").
	String get_basename() const;
	String get_extension() const;
	// This path, "/" unless one side already has it there, and the file.
	String path_join(const String &p_file) const;
	// "." and "dir/.." removed, separators turned into single "/"; a ".."
	// above the root of an absolute file-system path goes too.
	String simplify_path() const;
	// Usable as one file name: not empty, no blanks at either end and none
	// of the reserved characters : / ? * " | % < > and the backslash.
	bool is_valid_filename() const;
	// The relative directory path (ending in "/", "./" for the same
	// directory) from this directory to p_path; p_path unchanged when they
	// share no root.
	String path_to(const String &p_path) const;
	// The same to a file.
	String path_to_file(const String &p_path) const;
	// Splits a URL into scheme (with "://", lower case), host (lower case,
	// brackets of an IPv6 address removed), port (0 when absent), path
	// (from the first "/") and fragment (after "#"). ERR_INVALID_PARAMETER
	// for an empty host, a bad or out-of-range port or several ":".
	Error parse_url(String &r_scheme, String &r_host, int &r_port, String &r_path, String &r_fragment) const;

	// ---- End of paths ----

	// ---- Comparisons, case mapping and case styles (ustring_compare.cpp) ----
	// Three-way comparisons return -1, 0 or 1. Case-insensitive forms map
	// code points one to one through the simple Unicode case mappings; no
	// locale is involved anywhere.

	int casecmp_to(const String &p_str) const;
	int nocasecmp_to(const String &p_str) const;
	// Natural order: runs of digits compare by value and sort before
	// everything else at the same position; leading dots sort first.
	int naturalcasecmp_to(const String &p_str) const;
	int naturalnocasecmp_to(const String &p_str) const;
	// File-name order: names starting with "." first, then "_", then the
	// rest; natural order after that.
	int filecasecmp_to(const String &p_str) const;
	int filenocasecmp_to(const String &p_str) const;

	String to_upper() const;
	String to_lower() const;
	// The words of the text (cut at case changes and digit runs) joined by
	// single spaces, separators turned into spaces, all lower case.
	String lowercase_words() const;
	String capitalize() const;
	String to_camel_case() const;
	String to_pascal_case() const;
	String to_snake_case() const;
	String to_kebab_case() const;

	bool has_no_upper_case() const;
	// The whole text against a pattern of "*" (any run) and "?" (any one
	// code point except "."). Nothing matches an empty pattern, and an empty
	// text matches nothing.
	bool match(const String &p_wildcard) const;
	bool matchn(const String &p_wildcard) const;
	bool is_subsequence_of(const String &p_string) const;
	bool is_subsequence_ofn(const String &p_string) const;
	// Every pair of neighbouring code points, in order.
	Vector<String> bigrams() const;
	// Shared bigrams times two over the bigram counts of both texts.
	float similarity(const String &p_string) const;

	// ---- Number parsing (ustring_parse.cpp) ----
	// Integers are read leniently and clamp to the 64-bit limits with an
	// error on overflow; real numbers use at most 18 significant digits and
	// a decimal exponent of at most 511 in magnitude.

	// Digits before the first "."; everything else but a leading "-" is
	// ignored.
	int64_t to_int() const;
	// A negative length reads up to the first "." or zero; otherwise exactly
	// p_len characters, a "." among them being just another non-digit.
	static int64_t to_int(const char *p_str, int p_len = -1);
	static int64_t to_int(const wchar_t *p_str, int p_len = -1);
	// The first signed run of digits; a negative length reads up to the
	// first zero. With p_clamp an overflow clamps silently.
	static int64_t to_int(const char32_t *p_str, int p_len = -1, bool p_clamp = false);
	// Optional "-" and "0x"/"0X" prefix; any other foreign character is an
	// error and gives 0.
	int64_t hex_to_int() const;
	// Optional "-" and "0b"/"0B" prefix; a foreign character gives 0.
	int64_t bin_to_int() const;

	double to_float() const;
	// r_end, when given, receives the first character not used.
	static double to_float(const char *p_str, const char **r_end = nullptr);
	static double to_float(const wchar_t *p_str, const wchar_t **r_end = nullptr);
	static double to_float(const char32_t *p_str, const char32_t **r_end = nullptr);

	bool is_valid_int() const;
	bool is_valid_float() const;
	bool is_valid_hex_number(bool p_with_prefix) const;
	// Optional "-", then digits and at most one "."; no digit is required.
	bool is_numeric() const;

	// ---- Construction ----

	String() {}
	String(const String &p_other) = default;
	String(String &&p_other) = default;
	String &operator=(const String &p_other) = default;
	String &operator=(String &&p_other) = default;

	String(const char *p_cstr);
	// Each of the given bytes is one code point; a zero byte becomes U+FFFD.
	String(const char *p_cstr, int64_t p_len);
	String(const char32_t *p_str);
	String(const char32_t *p_str, int64_t p_len);
	String(const wchar_t *p_wstr);
	explicit String(char32_t p_char);

	String &operator=(const char *p_cstr);
	String &operator=(const char32_t *p_str);
	String &operator=(const wchar_t *p_wstr);
	String &operator=(char32_t p_char);
};

String operator+(const char *p_cstr, const String &p_string);
String operator+(const wchar_t *p_wstr, const String &p_string);
String operator+(char32_t p_char, const String &p_string);

String itos(int64_t p_val);
String utos(uint64_t p_val);
String rtos(double p_val);
// Characters of the decimal text of a value, "-" included.
int num_characters(int64_t p_val);

// Reports a decoding or encoding fault through print_error. Critical faults
// (input replaced or lost) mention the U+FFFD replacement.
void print_unicode_error(const String &p_message, bool p_critical = false);

// ---- Case-insensitive comparison of runs (ustring_compare.cpp) ----

// True when the first p_len code points of both runs are pairwise equal
// after the simple lowercase mapping.
bool str_compare_nocase(const char32_t *p_a, const char32_t *p_b, int p_len);

// A String's null state is all zero bytes.
template <>
struct is_zero_constructible<String> : std::true_type {};

// Hash containers keyed by text: a String by its own hash, 8-bit text by the
// byte-wise text hash.
inline uint32_t DefaultHasher::hash(const String &p_string) {
	return p_string.hash();
}

inline uint32_t DefaultHasher::hash(const CharString &p_cstring) {
	return hash_cstring(p_cstring.get_data());
}
