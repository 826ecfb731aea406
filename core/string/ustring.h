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

	bool is_valid_unicode_text() const;

	// ---- Number formatting ----

	// Fixed notation; -1 decimals picks them from the magnitude (14
	// significant places). Trailing zeros are dropped, a whole number keeps
	// ".0".
	static String num(double p_num, int p_decimals = -1);
	// Whole numbers as integers (with ".0" when p_trailing), others with
	// the automatic decimals of the type's precision.
	static String num_real(double p_num, bool p_trailing = true);
	static String num_real(float p_num, bool p_trailing = true);
	// Bases 2 to 36; digits above 9 are letters.
	static String num_int64(int64_t p_num, int base = 10, bool capitalize_hex = false);
	static String num_uint64(uint64_t p_num, int base = 10, bool capitalize_hex = false);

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
