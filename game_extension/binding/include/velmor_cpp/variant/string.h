#pragma once

// The engine's text value as the library holds it: one opaque 8-byte handle
// to a buffer of 32-bit code points that only the engine reads and writes.
// Every operation is a call through a function the engine handed out at
// start-up; an 8-bit text becomes a String read as Latin-1 (one byte per
// code point), never as UTF-8, unless a function says UTF-8.
//
// A value type. Threads: one value is not synchronized.

#include <velmor_cpp/core/error_list.h>
#include <velmor_cpp/variant/builtin_value.h>
#include <velmor_cpp/variant/char_string.h>

#include <cstdint>

namespace velmor {

class StringName;
class NodePath;
class Array;
class Dictionary;
class PackedStringArray;
class PackedByteArray;
class PackedFloat64Array;
class Variant;

class String {
	VELMOR_BUILTIN_VALUE_MEMBERS(String, 8)

public:
	String(const StringName &p_name);
	String(const NodePath &p_path);
	String(const char *p_latin1);
	String(const wchar_t *p_text);
	String(const char16_t *p_utf16);
	String(const char32_t *p_text);

	// Decoding with a length in the text's units; a negative length reads up
	// to the terminator. The from_ forms drop the engine's result code.
	static String from_utf8(const char *p_utf8, int64_t p_length = -1);
	static String from_utf16(const char16_t *p_utf16, int64_t p_length = -1);
	// These decode into this string and give the engine's result code; the
	// text held before is released first.
	Error parse_utf8(const char *p_utf8, int64_t p_length = -1);
	Error parse_utf16(const char16_t *p_utf16, int64_t p_length = -1, bool p_default_little_endian = true);
	// Sets the size of the code-point buffer, the terminator's place
	// included; the new code points are not initialised.
	Error resize(int64_t p_size);

	String &operator=(const char *p_latin1);
	String &operator=(const wchar_t *p_text);
	String &operator=(const char16_t *p_utf16);
	String &operator=(const char32_t *p_text);

	bool operator==(const String &p_other) const;
	bool operator!=(const String &p_other) const;
	bool operator<(const String &p_other) const;
	bool operator<=(const String &p_other) const;
	bool operator>(const String &p_other) const;
	bool operator>=(const String &p_other) const;
	bool operator==(const StringName &p_other) const;
	bool operator!=(const StringName &p_other) const;
	String operator+(const String &p_other) const;
	String operator+(const StringName &p_other) const;
	// Formatting with the placeholders of the engine's text operator.
	String operator%(const Array &p_values) const;
	String operator%(const Dictionary &p_values) const;
	bool operator!() const;

	bool operator==(const char *p_latin1) const;
	bool operator!=(const char *p_latin1) const;
	bool operator==(const wchar_t *p_text) const;
	bool operator!=(const wchar_t *p_text) const;
	bool operator==(const char16_t *p_utf16) const;
	bool operator!=(const char16_t *p_utf16) const;
	bool operator==(const char32_t *p_text) const;
	bool operator!=(const char32_t *p_text) const;
	String operator+(const char *p_latin1) const;
	String operator+(const wchar_t *p_text) const;
	String operator+(const char16_t *p_utf16) const;
	String operator+(const char32_t *p_text) const;
	String operator+(char32_t p_char) const;

	String &operator+=(const String &p_other);
	String &operator+=(char32_t p_char);
	String &operator+=(const char *p_latin1);
	String &operator+=(const wchar_t *p_text);
	String &operator+=(const char32_t *p_text);

	// The code point at the index (the terminator's place included). An
	// index the engine has no element for is reported and gives a zero code
	// point instead.
	const char32_t &operator[](int64_t p_index) const;
	char32_t &operator[](int64_t p_index);
	// The first code point; null for the empty String.
	const char32_t *ptr() const;
	char32_t *ptrw();

	CharString utf8() const;
	// Latin-1: code points above 255 become spaces (the engine reports them).
	CharString ascii() const;
	Char16String utf16() const;
	Char32String utf32() const;
	CharWideString wide() const;

	// The text of a real: a whole number as an integer (with ".0" when
	// p_keep_trailing is set), otherwise with up to six decimals.
	static String num_real(double p_value, bool p_keep_trailing = true);

#include <velmor_cpp/variant/methods/string.gen.inc>
};

bool operator==(const char *p_latin1, const String &p_string);
bool operator!=(const char *p_latin1, const String &p_string);
bool operator==(const wchar_t *p_text, const String &p_string);
bool operator!=(const wchar_t *p_text, const String &p_string);
bool operator==(const char16_t *p_utf16, const String &p_string);
bool operator!=(const char16_t *p_utf16, const String &p_string);
bool operator==(const char32_t *p_text, const String &p_string);
bool operator!=(const char32_t *p_text, const String &p_string);
String operator+(const char *p_latin1, const String &p_string);
String operator+(const wchar_t *p_text, const String &p_string);
String operator+(const char16_t *p_utf16, const String &p_string);
String operator+(const char32_t *p_text, const String &p_string);
String operator+(char32_t p_char, const String &p_string);

String itos(int64_t p_value);
String uitos(uint64_t p_value);
String rtos(double p_value);
String rtoss(double p_value);

} // namespace velmor
