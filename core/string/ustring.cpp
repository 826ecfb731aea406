#include "core/string/ustring.h"

#include "core/error/error_macros.h"
#include "core/os/os.h"
#include "core/string/print_string.h"

#include <cstdio>
#include <cstring>

const char CharString::_null = 0;
const char16_t Char16String::_null = 0;
const char32_t String::_null = 0;

static constexpr char32_t _replacement_char = 0xFFFD;

static_assert(sizeof(wchar_t) == 2 || sizeof(wchar_t) == 4, "wchar_t is UTF-16 or UTF-32");

// ---- Helpers ----

template <typename T>
static int64_t _zero_terminated_length(const T *p_str) {
	int64_t len = 0;
	while (p_str[len]) {
		len++;
	}
	return len;
}

// Lower-case hexadecimal without prefix.
static String _hex(uint32_t p_value) {
	char buf[16];
	snprintf(buf, sizeof(buf), "%x", (unsigned int)p_value);
	return String(buf);
}

static String _dec(int64_t p_value) {
	char buf[32];
	snprintf(buf, sizeof(buf), "%lld", (long long)p_value);
	return String(buf);
}

void print_unicode_error(const String &p_message, bool p_critical) {
	if (p_critical) {
		print_error(String(U"Unicode parsing error, some characters were replaced with \uFFFD (U+FFFD): ") + p_message);
	} else {
		print_error(String("Unicode parsing error: ") + p_message);
	}
}

// ---- CharString, Char16String ----

const char &CharString::operator[](int64_t p_index) const {
	if (p_index == 0 && size() == 0) {
		return _null;
	}
	return _cowdata.get(p_index);
}

bool CharString::operator==(const CharString &p_other) const {
	const int len = length();
	if (len != p_other.length()) {
		return false;
	}
	return len == 0 || memcmp(get_data(), p_other.get_data(), size_t(len)) == 0;
}

void CharString::copy_from(const char *p_cstr) {
	if (p_cstr == nullptr || p_cstr[0] == 0) {
		resize(0);
		return;
	}
	const size_t len = strlen(p_cstr);
	if (resize(int64_t(len) + 1) != OK) {
		ERR_PRINT("Failed to copy C-string.");
		resize(0);
		return;
	}
	memcpy(ptrw(), p_cstr, len + 1);
}

const char16_t &Char16String::operator[](int64_t p_index) const {
	if (p_index == 0 && size() == 0) {
		return _null;
	}
	return _cowdata.get(p_index);
}

bool Char16String::operator==(const Char16String &p_other) const {
	const int len = length();
	if (len != p_other.length()) {
		return false;
	}
	return len == 0 || memcmp(get_data(), p_other.get_data(), size_t(len) * sizeof(char16_t)) == 0;
}

// ---- Storage and element access ----

const char32_t &String::operator[](int64_t p_index) const {
	if (p_index == 0 && size() == 0) {
		return _null;
	}
	return _cowdata.get(p_index);
}

char32_t String::unicode_at(int p_idx) const {
	ERR_FAIL_INDEX_V(p_idx, length(), 0);
	return get_data()[p_idx];
}

// ---- Construction ----

String::String(const char *p_cstr) {
	_append_bytes(p_cstr);
}

String::String(const char *p_cstr, int64_t p_len) {
	if (p_cstr && p_len > 0) {
		append_latin1(Span<char>(p_cstr, uint64_t(p_len)));
	}
}

String::String(const char32_t *p_str) {
	if (p_str) {
		append_utf32(Span<char32_t>(p_str, uint64_t(_zero_terminated_length(p_str))));
	}
}

String::String(const char32_t *p_str, int64_t p_len) {
	if (p_str && p_len > 0) {
		append_utf32(Span<char32_t>(p_str, uint64_t(p_len)));
	}
}

String::String(const wchar_t *p_wstr) {
	if (p_wstr == nullptr) {
		return;
	}
	if constexpr (sizeof(wchar_t) == 2) {
		append_utf16(reinterpret_cast<const char16_t *>(p_wstr));
	} else {
		append_utf32(Span<char32_t>(reinterpret_cast<const char32_t *>(p_wstr), uint64_t(_zero_terminated_length(p_wstr))));
	}
}

String::String(char32_t p_char) {
	append_utf32(Span<char32_t>(&p_char, 1));
}

String &String::operator=(const char *p_cstr) {
	*this = String(p_cstr);
	return *this;
}

String &String::operator=(const char32_t *p_str) {
	*this = String(p_str);
	return *this;
}

String &String::operator=(const wchar_t *p_wstr) {
	*this = String(p_wstr);
	return *this;
}

String &String::operator=(char32_t p_char) {
	*this = String(p_char);
	return *this;
}

// ---- Concatenation ----

void String::_append_bytes(const char *p_cstr) {
	if (p_cstr == nullptr || p_cstr[0] == 0) {
		return;
	}
	append_latin1(Span<char>(p_cstr, strlen(p_cstr)));
}

void String::append(const String &p_other) {
	const int len = length();
	const int other_len = p_other.length();
	if (_resize_uninit(int64_t(len) + other_len + 1) != OK) {
		return;
	}
	// Read the source after the resize: it may be this very String.
	char32_t *dst = ptrw();
	if (other_len > 0) {
		memcpy(dst + len, p_other.get_data(), size_t(other_len) * sizeof(char32_t));
	}
	dst[len + other_len] = 0;
}

void String::append(const Span<char32_t> &p_span) {
	const int len = length();
	const int64_t count = int64_t(p_span.size());
	if (_resize_uninit(len + count + 1) != OK) {
		return;
	}
	char32_t *dst = ptrw();
	if (count > 0) {
		memcpy(dst + len, p_span.ptr(), size_t(count) * sizeof(char32_t));
	}
	dst[len + count] = 0;
}

String &String::operator+=(const String &p_other) {
	if (is_empty()) {
		// Nothing to keep: share the other buffer (no-op if already shared).
		_cowdata = p_other._cowdata;
		return *this;
	}
	append(p_other);
	return *this;
}

String &String::operator+=(const char *p_cstr) {
	_append_bytes(p_cstr);
	return *this;
}

String &String::operator+=(const char32_t *p_str) {
	append_utf32(Span<char32_t>(p_str, uint64_t(_zero_terminated_length(p_str))));
	return *this;
}

String &String::operator+=(const wchar_t *p_wstr) {
	*this += String(p_wstr);
	return *this;
}

String &String::operator+=(char32_t p_char) {
	append_utf32(Span<char32_t>(&p_char, 1));
	return *this;
}

String String::operator+(const String &p_other) const {
	String res = *this;
	res += p_other;
	return res;
}

String String::operator+(const char *p_cstr) const {
	String res = *this;
	res += p_cstr;
	return res;
}

String String::operator+(const char32_t *p_str) const {
	String res = *this;
	res += p_str;
	return res;
}

String String::operator+(const wchar_t *p_wstr) const {
	String res = *this;
	res += p_wstr;
	return res;
}

String String::operator+(char32_t p_char) const {
	String res = *this;
	res += p_char;
	return res;
}

String operator+(const char *p_cstr, const String &p_string) {
	String res(p_cstr);
	res += p_string;
	return res;
}

String operator+(const wchar_t *p_wstr, const String &p_string) {
	String res(p_wstr);
	res += p_string;
	return res;
}

String operator+(char32_t p_char, const String &p_string) {
	String res(p_char);
	res += p_string;
	return res;
}

String String::quote(const String &p_quote) const {
	return p_quote + *this + p_quote;
}

// ---- Comparison ----

bool String::operator==(const String &p_other) const {
	const int len = length();
	if (len != p_other.length()) {
		return false;
	}
	if (len == 0) {
		return true;
	}
	return memcmp(get_data(), p_other.get_data(), size_t(len) * sizeof(char32_t)) == 0;
}

bool String::operator==(const char *p_cstr) const {
	const int len = length();
	if (int64_t(strlen(p_cstr)) != len) {
		return false;
	}
	const char32_t *s = get_data();
	for (int i = 0; i < len; i++) {
		if (s[i] != char32_t(uint8_t(p_cstr[i]))) {
			return false;
		}
	}
	return true;
}

bool String::operator==(const char32_t *p_str) const {
	const int len = length();
	if (_zero_terminated_length(p_str) != len) {
		return false;
	}
	return len == 0 || memcmp(get_data(), p_str, size_t(len) * sizeof(char32_t)) == 0;
}

bool String::operator==(const wchar_t *p_wstr) const {
	return *this == String(p_wstr);
}

bool String::operator==(const Span<char32_t> &p_span) const {
	const int len = length();
	if (uint64_t(len) != p_span.size()) {
		return false;
	}
	return len == 0 || memcmp(get_data(), p_span.ptr(), size_t(len) * sizeof(char32_t)) == 0;
}

// Ordering walk shared by the text forms: the other unit is read as an
// unsigned 32-bit value.
template <typename T, typename U>
static bool _text_less(const char32_t *p_this, const T *p_other) {
	while (*p_this && *p_this == char32_t(U(*p_other))) {
		p_this++;
		p_other++;
	}
	return char32_t(U(*p_other)) > *p_this;
}

bool String::operator<(const String &p_other) const {
	return _text_less<char32_t, char32_t>(get_data(), p_other.get_data());
}

bool String::operator<(const char *p_cstr) const {
	return _text_less<char, uint8_t>(get_data(), p_cstr);
}

bool String::operator<(const char32_t *p_str) const {
	return _text_less<char32_t, char32_t>(get_data(), p_str);
}

bool String::operator<(const wchar_t *p_wstr) const {
	return *this < String(p_wstr);
}

bool String::operator<=(const String &p_other) const {
	return !(p_other < *this);
}

bool String::operator>(const String &p_other) const {
	return p_other < *this;
}

bool String::operator>=(const String &p_other) const {
	return !(*this < p_other);
}

// ---- Hashing ----
// The djb2 hash (h * 33 + unit, from 5381) over units read as unsigned values
// of their own width.

namespace {

// Wide units as unsigned values of their own width.
typedef std::conditional_t<sizeof(wchar_t) == 2, uint16_t, uint32_t> _wchar_unit;

template <typename H, typename Unit, typename C>
H _djb2(const C *p_str) {
	H h = 5381;
	if (p_str) {
		while (*p_str) {
			h = h * 33 + H(Unit(*p_str++));
		}
	}
	return h;
}

template <typename Unit, typename C>
uint32_t _djb2(const C *p_str, int p_len) {
	uint32_t h = 5381;
	for (int i = 0; i < p_len; i++) {
		h = h * 33 + uint32_t(Unit(p_str[i]));
	}
	return h;
}

} // namespace

uint32_t String::hash() const {
	return _djb2<uint32_t, uint32_t>(get_data());
}

uint64_t String::hash64() const {
	return _djb2<uint64_t, uint32_t>(get_data());
}

uint32_t String::hash(const char *p_cstr) {
	return _djb2<uint32_t, uint8_t>(p_cstr);
}

uint32_t String::hash(const char *p_cstr, int p_len) {
	return _djb2<uint8_t>(p_cstr, p_len);
}

uint32_t String::hash(const wchar_t *p_wstr) {
	return _djb2<uint32_t, _wchar_unit>(p_wstr);
}

uint32_t String::hash(const wchar_t *p_wstr, int p_len) {
	return _djb2<_wchar_unit>(p_wstr, p_len);
}

uint32_t String::hash(const char32_t *p_str) {
	return _djb2<uint32_t, uint32_t>(p_str);
}

uint32_t String::hash(const char32_t *p_str, int p_len) {
	return _djb2<uint32_t>(p_str, p_len);
}

// ---- Substrings ----

namespace {

// A copy of count characters from p_from; the whole text is shared.
String _range(const String &p_text, int p_from, int p_count) {
	if (p_from == 0 && p_count == p_text.length()) {
		return p_text;
	}
	String res;
	res.append(Span<char32_t>(p_text.get_data() + p_from, uint64_t(p_count)));
	return res;
}

// How many characters left() and right() keep, at most the whole text: a
// negative p_len leaves out that many at the other end.
int _edge_count(int p_len, int p_total) {
	const int count = p_len < 0 ? p_total + p_len : p_len;
	return count < p_total ? count : p_total;
}

} // namespace

String String::substr(int p_from, int p_chars) const {
	const int len = length();
	if (len == 0 || p_from < 0 || p_from >= len || (p_chars <= 0 && p_chars != -1)) {
		return String();
	}
	int count = len - p_from;
	if (p_chars != -1 && p_chars < count) {
		count = p_chars;
	}
	return _range(*this, p_from, count);
}

String String::left(int p_len) const {
	const int count = _edge_count(p_len, length());
	return count <= 0 ? String() : _range(*this, 0, count);
}

String String::right(int p_len) const {
	const int len = length();
	const int count = _edge_count(p_len, len);
	return count <= 0 ? String() : _range(*this, len - count, count);
}

String String::insert(int p_at_pos, const String &p_string) const {
	const int ins_len = p_string.length();
	if (ins_len == 0 || p_at_pos < 0) {
		return *this;
	}
	const int len = length();
	String res;
	if (len == 0) {
		res.append(Span<char32_t>(p_string.get_data(), uint64_t(ins_len)));
		return res;
	}
	const int k = p_at_pos < len ? p_at_pos : len;
	if (res._resize_uninit(int64_t(len) + ins_len + 1) != OK) {
		return res;
	}
	char32_t *dst = res.ptrw();
	const char32_t *src = get_data();
	memcpy(dst, src, size_t(k) * sizeof(char32_t));
	memcpy(dst + k, p_string.get_data(), size_t(ins_len) * sizeof(char32_t));
	memcpy(dst + k + ins_len, src + k, size_t(len - k) * sizeof(char32_t));
	dst[len + ins_len] = 0;
	return res;
}

// ---- Decoders ----

void String::append_latin1(const Span<char> &p_cstr) {
	const int64_t count = int64_t(p_cstr.size());
	if (count == 0) {
		return;
	}
	const int len = length();
	if (_resize_uninit(len + count + 1) != OK) {
		return;
	}
	char32_t *dst = ptrw() + len;
	const uint8_t *src = reinterpret_cast<const uint8_t *>(p_cstr.ptr());
	for (int64_t i = 0; i < count; i++) {
		const uint8_t c = src[i];
		if (c == 0) [[unlikely]] {
			print_unicode_error("Unexpected NUL character", true);
			dst[i] = _replacement_char;
		} else {
			dst[i] = c;
		}
	}
	dst[count] = 0;
}

Error String::append_ascii(const Span<char> &p_cstr) {
	const int64_t count = int64_t(p_cstr.size());
	if (count == 0) {
		return OK;
	}
	const int len = length();
	if (_resize_uninit(len + count + 1) != OK) {
		return ERR_OUT_OF_MEMORY;
	}
	Error result = OK;
	char32_t *dst = ptrw() + len;
	const uint8_t *src = reinterpret_cast<const uint8_t *>(p_cstr.ptr());
	for (int64_t i = 0; i < count; i++) {
		const uint8_t c = src[i];
		if (c == 0) [[unlikely]] {
			print_unicode_error("Unexpected NUL character", true);
			dst[i] = _replacement_char;
		} else if (c > 0x7F) [[unlikely]] {
			print_unicode_error("Invalid ASCII codepoint (" + _hex(c) + ")", true);
			dst[i] = _replacement_char;
			result = ERR_INVALID_DATA;
		} else {
			dst[i] = c;
		}
	}
	dst[count] = 0;
	return result;
}

Error String::append_utf32(const Span<char32_t> &p_cstr) {
	const int64_t count = int64_t(p_cstr.size());
	if (count == 0) {
		return OK;
	}
	const int len = length();
	if (_resize_uninit(len + count + 1) != OK) {
		return ERR_OUT_OF_MEMORY;
	}
	Error result = OK;
	char32_t *dst = ptrw() + len;
	const char32_t *src = p_cstr.ptr();
	for (int64_t i = 0; i < count; i++) {
		const char32_t c = src[i];
		if (c == 0) [[unlikely]] {
			print_unicode_error("Unexpected NUL character", true);
			dst[i] = _replacement_char;
			result = ERR_PARSE_ERROR;
		} else if (c >= 0xD800 && c <= 0xDFFF) [[unlikely]] {
			print_unicode_error("Unpaired surrogate (" + _hex(c) + ")", true);
			dst[i] = _replacement_char;
			result = ERR_PARSE_ERROR;
		} else if (c > 0x10FFFF) [[unlikely]] {
			print_unicode_error("Invalid unicode codepoint (" + _hex(c) + ")", true);
			dst[i] = _replacement_char;
			result = ERR_PARSE_ERROR;
		} else {
			dst[i] = c;
		}
	}
	dst[count] = 0;
	return result;
}

Error String::append_utf8(const char *p_utf8, int p_len) {
	if (p_utf8 == nullptr) {
		return ERR_INVALID_DATA;
	}
	const uint8_t *src = reinterpret_cast<const uint8_t *>(p_utf8);

	// A byte-order mark is skipped. With a negative length the text is
	// zero-terminated, so each test only reads past a non-zero byte.
	if ((p_len < 0 || p_len >= 3) && src[0] == 0xEF && src[1] == 0xBB && src[2] == 0xBF) {
		src += 3;
		if (p_len >= 0) {
			p_len -= 3;
		}
	}
	if (p_len < 0) {
		p_len = int(strlen(reinterpret_cast<const char *>(src)));
	}
	if (p_len == 0) {
		return OK;
	}

	const int old_len = length();
	// At most one code point per byte.
	if (_resize_uninit(int64_t(old_len) + p_len + 1) != OK) {
		return ERR_OUT_OF_MEMORY;
	}
	char32_t *dst_start = ptrw() + old_len;
	char32_t *dst = dst_start;
	bool decode_failed = false;

	auto fail = [&](const String &p_message, bool p_critical) {
		print_unicode_error(p_message, p_critical);
		*dst++ = _replacement_char;
		decode_failed = true;
	};
	auto is_cont = [](uint8_t c) { return c >= 0x80 && c <= 0xBF; };
	int i = 0;
	// The bytes already read of a sequence, as the fault messages show them.
	auto read_bytes = [&](int p_count) {
		String text = _hex(src[i]);
		for (int k = 1; k < p_count; k++) {
			text = text + " " + _hex(src[i + k]);
		}
		return text;
	};
	// Checks the continuation bytes of a sequence of p_count bytes starting
	// at i; the first must lie in [p_lo, p_hi]. On a fault it is reported,
	// the bytes that can start a new sequence are kept, and false returned.
	auto continuation_bytes_ok = [&](int p_count, uint8_t p_lo, uint8_t p_hi) {
		for (int k = 1; k < p_count; k++) {
			if (i + k >= p_len || src[i + k] == 0) {
				fail("Missing " + read_bytes(k) + " UTF-8 continuation byte", true);
				i += 1;
				return false;
			}
			const uint8_t b = src[i + k];
			if (k == 1 ? (b < p_lo || b > p_hi) : !is_cont(b)) {
				fail("Byte " + _hex(b) + " is not a correct continuation byte after " + read_bytes(k), false);
				i += k;
				return false;
			}
		}
		return true;
	};

	while (i < p_len) {
		const uint8_t b0 = src[i];
		if (b0 < 0x80) {
			if (b0 == 0) {
				break;
			}
			*dst++ = b0;
			i++;
			continue;
		}

		if (b0 >= 0xC0 && b0 <= 0xDF) {
			if (i + 1 >= p_len) {
				fail("Missing " + _hex(b0) + " UTF-8 continuation byte", true);
				i = p_len;
				continue;
			}
			const uint8_t b1 = src[i + 1];
			if (!is_cont(b1)) {
				fail("Byte " + _hex(b1) + " is not a correct continuation byte after " + _hex(b0), false);
				i += 1;
				continue;
			}
			const char32_t value = (char32_t(b0 & 0x1F) << 6) | char32_t(b1 & 0x3F);
			if (value <= 0x7F) {
				fail("Overlong encoding (" + _hex(b0) + " " + _hex(b1) + ")", false);
				i += 1;
				continue;
			}
			*dst++ = value;
			i += 2;
			continue;
		}

		if (b0 >= 0xE0 && b0 <= 0xEF) {
			// The first continuation byte's range excludes overlong forms and
			// encoded surrogates.
			if (!continuation_bytes_ok(3, b0 == 0xE0 ? 0xA0 : 0x80, b0 == 0xED ? 0x9F : 0xBF)) {
				continue;
			}
			*dst++ = (char32_t(b0 & 0x0F) << 12) | (char32_t(src[i + 1] & 0x3F) << 6) | char32_t(src[i + 2] & 0x3F);
			i += 3;
			continue;
		}

		if (b0 >= 0xF0 && b0 <= 0xF7) {
			if (!continuation_bytes_ok(4, b0 == 0xF0 ? 0x90 : 0x80, b0 == 0xF4 ? 0x8F : 0xBF)) {
				continue;
			}
			const char32_t value = (char32_t(b0 & 0x07) << 18) | (char32_t(src[i + 1] & 0x3F) << 12) | (char32_t(src[i + 2] & 0x3F) << 6) | char32_t(src[i + 3] & 0x3F);
			if (value > 0x10FFFF) {
				fail("Invalid unicode codepoint (" + _dec(value) + ")", true);
				i += 1;
				continue;
			}
			*dst++ = value;
			i += 4;
			continue;
		}

		// 80..BF (a stray continuation byte) or F8..FF.
		fail("Invalid UTF-8 leading byte (" + _hex(b0) + ")", true);
		i += 1;
	}

	const int64_t new_len = int64_t(old_len) + (dst - dst_start);
	if (new_len == 0) {
		resize(0);
	} else {
		*dst = 0;
		_resize_uninit(new_len + 1); // Shrinking: cannot fail softly.
	}
	return decode_failed ? ERR_INVALID_DATA : OK;
}

Error String::append_utf16(const char16_t *p_utf16, int p_len, bool p_default_little_endian) {
	if (p_utf16 == nullptr) {
		return ERR_INVALID_DATA;
	}
	if (p_len == 0) {
		return OK;
	}

	const char16_t *src = p_utf16;
	bool little_endian = p_default_little_endian;
	if (src[0] == 0xFEFF || src[0] == 0xFFFE) {
		little_endian = src[0] == 0xFEFF;
		src++;
		if (p_len > 0) {
			p_len--;
			if (p_len == 0) {
				return OK;
			}
		}
	}
	// Units are read in the machine's order; the machine is little-endian.
	const bool swap = !little_endian;
	auto unit = [&](int p_index) -> char16_t {
		const char16_t c = src[p_index];
		return swap ? char16_t((c >> 8) | (c << 8)) : c;
	};
	auto is_lead = [](char16_t c) { return c >= 0xD800 && c <= 0xDBFF; };
	auto is_trail = [](char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; };

	// First pass: measure and report.
	bool pending_lead = false;
	char16_t prev = 0;
	int64_t count = 0;
	int units = 0;
	bool reported = false;
	while (p_len < 0 || units < p_len) {
		const char16_t c = unit(units);
		if (c == 0) {
			break;
		}
		if (is_lead(c)) {
			count++;
			if (pending_lead) {
				print_unicode_error("Unpaired lead surrogate (" + _hex(prev) + " [trail?] " + _hex(c) + ")");
				reported = true;
			}
			pending_lead = true;
		} else if (is_trail(c)) {
			if (pending_lead) {
				pending_lead = false;
			} else {
				print_unicode_error("Unpaired trail surrogate (" + _hex(prev) + " [lead?] " + _hex(c) + ")");
				reported = true;
				count++;
			}
		} else {
			count++;
			pending_lead = false;
		}
		prev = c;
		units++;
	}
	if (pending_lead) {
		print_unicode_error("Unpaired lead surrogate (" + _hex(prev) + " [eol])");
		reported = true;
	}

	if (count == 0) {
		return OK;
	}

	// Second pass: write.
	const int old_len = length();
	if (_resize_uninit(old_len + count + 1) != OK) {
		return ERR_OUT_OF_MEMORY;
	}
	char32_t *dst = ptrw() + old_len;
	for (int i = 0; i < units; i++) {
		const char16_t c = unit(i);
		if (is_lead(c) && i + 1 < units && is_trail(unit(i + 1))) {
			*dst++ = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(unit(i + 1)) - 0xDC00);
			i++;
		} else {
			*dst++ = c;
		}
	}
	*dst = 0;
	return reported ? ERR_PARSE_ERROR : OK;
}

String String::from_utf8(const char *p_utf8, int p_len) {
	String res;
	res.append_utf8(p_utf8, p_len);
	return res;
}

String String::from_utf16(const char16_t *p_utf16, int p_len, bool p_default_little_endian) {
	String res;
	res.append_utf16(p_utf16, p_len, p_default_little_endian);
	return res;
}

// ---- Encoders ----

CharString String::ascii(bool p_allow_extended) const {
	CharString cs;
	const int len = length();
	if (len == 0) {
		return cs;
	}
	if (cs.resize(int64_t(len) + 1) != OK) {
		return CharString();
	}
	const char32_t *src = get_data();
	char *dst = cs.ptrw();
	const char32_t limit = p_allow_extended ? 0xFF : 0x7F;
	for (int i = 0; i < len; i++) {
		const char32_t c = src[i];
		if (c <= limit) {
			dst[i] = char(uint8_t(c));
		} else {
			print_unicode_error("Invalid unicode codepoint (" + _hex(c) + "), cannot represent as ASCII/Latin-1");
			dst[i] = 0x20;
		}
	}
	dst[len] = 0;
	return cs;
}

CharString String::utf8(Vector<uint8_t> *r_ch_length_map) const {
	CharString cs;
	const int len = length();
	if (len == 0) {
		return cs;
	}
	const char32_t *src = get_data();

	uint8_t *map = nullptr;
	if (r_ch_length_map) {
		r_ch_length_map->resize(len);
		map = r_ch_length_map->ptrw();
	}

	int64_t total = 0;
	for (int i = 0; i < len; i++) {
		const uint32_t c = src[i];
		uint8_t bytes;
		if (c <= 0x7F) {
			bytes = 1;
		} else if (c <= 0x7FF) {
			bytes = 2;
		} else if (c <= 0xFFFF) {
			bytes = 3;
		} else if (c <= 0x1FFFFF) {
			bytes = 4;
		} else if (c <= 0x3FFFFFF) {
			print_unicode_error("Invalid unicode codepoint (" + _hex(c) + ")");
			bytes = 5;
		} else if (c <= 0x7FFFFFFF) {
			print_unicode_error("Invalid unicode codepoint (" + _hex(c) + ")");
			bytes = 6;
		} else {
			print_unicode_error("Invalid unicode codepoint (" + _hex(c) + "), cannot represent as UTF-8", true);
			bytes = 3;
		}
		if (map) {
			map[i] = bytes;
		}
		total += bytes;
	}

	if (cs.resize(total + 1) != OK) {
		return CharString();
	}
	uint8_t *dst = reinterpret_cast<uint8_t *>(cs.ptrw());
	for (int i = 0; i < len; i++) {
		const uint32_t c = src[i];
		if (c <= 0x7F) {
			*dst++ = uint8_t(c);
		} else if (c <= 0x7FF) {
			*dst++ = uint8_t(0xC0 | (c >> 6));
			*dst++ = uint8_t(0x80 | (c & 0x3F));
		} else if (c <= 0xFFFF) {
			*dst++ = uint8_t(0xE0 | (c >> 12));
			*dst++ = uint8_t(0x80 | ((c >> 6) & 0x3F));
			*dst++ = uint8_t(0x80 | (c & 0x3F));
		} else if (c <= 0x1FFFFF) {
			*dst++ = uint8_t(0xF0 | (c >> 18));
			*dst++ = uint8_t(0x80 | ((c >> 12) & 0x3F));
			*dst++ = uint8_t(0x80 | ((c >> 6) & 0x3F));
			*dst++ = uint8_t(0x80 | (c & 0x3F));
		} else if (c <= 0x3FFFFFF) {
			*dst++ = uint8_t(0xF8 | (c >> 24));
			*dst++ = uint8_t(0x80 | ((c >> 18) & 0x3F));
			*dst++ = uint8_t(0x80 | ((c >> 12) & 0x3F));
			*dst++ = uint8_t(0x80 | ((c >> 6) & 0x3F));
			*dst++ = uint8_t(0x80 | (c & 0x3F));
		} else if (c <= 0x7FFFFFFF) {
			*dst++ = uint8_t(0xFC | (c >> 30));
			*dst++ = uint8_t(0x80 | ((c >> 24) & 0x3F));
			*dst++ = uint8_t(0x80 | ((c >> 18) & 0x3F));
			*dst++ = uint8_t(0x80 | ((c >> 12) & 0x3F));
			*dst++ = uint8_t(0x80 | ((c >> 6) & 0x3F));
			*dst++ = uint8_t(0x80 | (c & 0x3F));
		} else {
			print_unicode_error("Non scalar value (" + _hex(c) + ")", true);
			*dst++ = 0xEF;
			*dst++ = 0xBF;
			*dst++ = 0xBD;
		}
	}
	*dst = 0;
	return cs;
}

Char16String String::utf16() const {
	Char16String cs;
	const int len = length();
	if (len == 0) {
		return cs;
	}
	const char32_t *src = get_data();

	int64_t total = 0;
	for (int i = 0; i < len; i++) {
		const uint32_t c = src[i];
		if (c <= 0xFFFF) {
			if (c >= 0xD800 && c <= 0xDFFF) {
				print_unicode_error("Unpaired surrogate (" + _hex(c) + ")");
			}
			total += 1;
		} else if (c <= 0x10FFFF) {
			total += 2;
		} else {
			print_unicode_error("Invalid unicode codepoint (" + _hex(c) + "), cannot represent as UTF-16", true);
			total += 1;
		}
	}

	if (cs.resize(total + 1) != OK) {
		return Char16String();
	}
	char16_t *dst = cs.ptrw();
	for (int i = 0; i < len; i++) {
		const uint32_t c = src[i];
		if (c <= 0xFFFF) {
			*dst++ = char16_t(c);
		} else if (c <= 0x10FFFF) {
			*dst++ = char16_t(0xD800 + ((c - 0x10000) >> 10));
			*dst++ = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
		} else {
			*dst++ = char16_t(0xFFFD);
		}
	}
	*dst = 0;
	return cs;
}

Vector<uint8_t> String::to_ascii_buffer() const {
	Vector<uint8_t> buf;
	const CharString cs = ascii(false);
	const int len = cs.length();
	if (len == 0 || buf.resize(len) != OK) {
		return buf;
	}
	memcpy(buf.ptrw(), cs.get_data(), size_t(len));
	return buf;
}

Vector<uint8_t> String::to_utf8_buffer() const {
	Vector<uint8_t> buf;
	const CharString cs = utf8();
	const int len = cs.length();
	if (len == 0 || buf.resize(len) != OK) {
		return buf;
	}
	memcpy(buf.ptrw(), cs.get_data(), size_t(len));
	return buf;
}

Vector<uint8_t> String::to_utf16_buffer() const {
	Vector<uint8_t> buf;
	const Char16String cs = utf16();
	const int len = cs.length();
	if (len == 0 || buf.resize(int64_t(len) * 2) != OK) {
		return buf;
	}
	uint8_t *dst = buf.ptrw();
	const char16_t *src = cs.get_data();
	for (int i = 0; i < len; i++) {
		dst[i * 2] = uint8_t(src[i] & 0xFF);
		dst[i * 2 + 1] = uint8_t(src[i] >> 8);
	}
	return buf;
}

Vector<uint8_t> String::to_utf32_buffer() const {
	Vector<uint8_t> buf;
	const int len = length();
	if (len == 0 || buf.resize(int64_t(len) * 4) != OK) {
		return buf;
	}
	uint8_t *dst = buf.ptrw();
	const char32_t *src = get_data();
	for (int i = 0; i < len; i++) {
		const uint32_t c = src[i];
		dst[i * 4] = uint8_t(c & 0xFF);
		dst[i * 4 + 1] = uint8_t((c >> 8) & 0xFF);
		dst[i * 4 + 2] = uint8_t((c >> 16) & 0xFF);
		dst[i * 4 + 3] = uint8_t(c >> 24);
	}
	return buf;
}

Vector<uint8_t> String::to_wchar_buffer() const {
	if constexpr (sizeof(wchar_t) == 2) {
		return to_utf16_buffer();
	} else {
		return to_utf32_buffer();
	}
}

Vector<uint8_t> String::to_multibyte_char_buffer(const String &p_encoding) const {
	const OS *os = OS::get_singleton();
	if (!os) {
		return Vector<uint8_t>();
	}
	return os->string_to_multibyte(p_encoding, *this);
}

bool String::is_valid_unicode_text() const {
	const char32_t *s = get_data();
	const int len = length();
	for (int i = 0; i < len; i++) {
		const char32_t c = s[i];
		if (c >= 0xD800 && (c <= 0xDFFF || c > 0x10FFFF)) {
			return false;
		}
	}
	return true;
}
