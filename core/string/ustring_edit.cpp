// String operations that derive an edited copy: replacing, removing,
// stripping, padding, repeating, reversing, erasing, indenting and quote
// handling. A result equal to the source shares its buffer.

#include "core/string/ustring.h"

#include "core/error/error_macros.h"
#include "core/templates/local_vector.h"
#include "core/variant/variant.h"

#include <cstring>

namespace {

// The longest text a String can hold (its buffer size, terminator included,
// must fit in a signed 32-bit count).
constexpr int64_t _max_length = 2147483646;

// Key texts come as String or as byte text (bytes are code points 0..255).
inline int _text_length(const String &p_text) {
	return p_text.length();
}

inline int _text_length(const char *p_text) {
	return p_text ? int(strlen(p_text)) : 0;
}

inline char32_t _text_at(const String &p_text, int p_index) {
	return p_text.get_data()[p_index];
}

inline char32_t _text_at(const char *p_text, int p_index) {
	return char32_t(uint8_t(p_text[p_index]));
}

inline char32_t *_copy_text(char32_t *p_dst, const String &p_text, int p_length) {
	if (p_length > 0) {
		memcpy(p_dst, p_text.get_data(), size_t(p_length) * sizeof(char32_t));
	}
	return p_dst + p_length;
}

inline char32_t *_copy_text(char32_t *p_dst, const char *p_text, int p_length) {
	for (int i = 0; i < p_length; i++) {
		p_dst[i] = char32_t(uint8_t(p_text[i]));
	}
	return p_dst + p_length;
}

template <typename T>
bool _in_set(char32_t p_char, const T &p_set, int p_set_length) {
	for (int i = 0; i < p_set_length; i++) {
		if (_text_at(p_set, i) == p_char) {
			return true;
		}
	}
	return false;
}

String _piece(const String &p_text, int p_from, int p_to) {
	if (p_from == 0 && p_to == p_text.length()) {
		return p_text;
	}
	String res;
	if (p_to > p_from) {
		res.append(Span<char32_t>(p_text.get_data() + p_from, uint64_t(p_to - p_from)));
	}
	return res;
}

} // namespace

// ---- Replacing and removing ----

template <typename T>
String String::_replace_common(const String &p_this, const T &p_key, const T &p_with, bool p_case_insensitive) {
	const int64_t key_length = _text_length(p_key);
	const int len = p_this.length();
	if (key_length == 0 || len == 0) {
		return p_this;
	}

	LocalVector<int> found;
	int64_t result = p_case_insensitive ? p_this.findn(p_key, 0) : p_this.find(p_key, 0);
	while (result != -1) {
		found.push_back(int(result));
		ERR_FAIL_COND_V_MSG((result + key_length) > 2147483647, p_this, "Key length too long");
		const int from = int(result + key_length);
		result = p_case_insensitive ? p_this.findn(p_key, from) : p_this.find(p_key, from);
	}
	if (found.size() == 0) {
		return p_this;
	}

	const int with_length = _text_length(p_with);
	const int64_t new_length = len + int64_t(found.size()) * (with_length - key_length);
	ERR_FAIL_COND_V_MSG(new_length > _max_length, p_this, "Resulting text would be too long.");
	String res;
	if (new_length == 0) {
		return res;
	}
	if (res._resize_uninit(new_length + 1) != OK) {
		return p_this;
	}
	char32_t *dst = res.ptrw();
	const char32_t *src = p_this.get_data();
	int copied = 0;
	for (uint32_t i = 0; i < found.size(); i++) {
		const int at = found[i];
		memcpy(dst, src + copied, size_t(at - copied) * sizeof(char32_t));
		dst += at - copied;
		dst = _copy_text(dst, p_with, with_length);
		copied = at + int(key_length);
	}
	memcpy(dst, src + copied, size_t(len - copied) * sizeof(char32_t));
	dst[len - copied] = 0;
	return res;
}

String String::replace(const String &p_key, const String &p_with) const {
	return _replace_common(*this, p_key, p_with, false);
}

String String::replace(const char *p_key, const char *p_with) const {
	return _replace_common(*this, p_key, p_with, false);
}

String String::replacen(const String &p_key, const String &p_with) const {
	return _replace_common(*this, p_key, p_with, true);
}

String String::replacen(const char *p_key, const char *p_with) const {
	return _replace_common(*this, p_key, p_with, true);
}

String String::replace_first(const String &p_key, const String &p_with) const {
	const int at = find(p_key);
	if (at < 0) {
		return *this;
	}
	const int len = length();
	const int key_length = p_key.length();
	const int with_length = p_with.length();
	const int64_t new_length = int64_t(len) - key_length + with_length;
	ERR_FAIL_COND_V_MSG(new_length > _max_length, *this, "Resulting text would be too long.");
	String res;
	if (new_length == 0) {
		return res;
	}
	if (res._resize_uninit(new_length + 1) != OK) {
		return *this;
	}
	char32_t *dst = res.ptrw();
	const char32_t *src = get_data();
	memcpy(dst, src, size_t(at) * sizeof(char32_t));
	dst = _copy_text(dst + at, p_with, with_length);
	const int tail = len - at - key_length;
	memcpy(dst, src + at + key_length, size_t(tail) * sizeof(char32_t));
	dst[tail] = 0;
	return res;
}

String String::replace_char(char32_t p_key, char32_t p_with) const {
	ERR_FAIL_COND_V_MSG(p_with == 0, *this, "`with` must not be the NUL character.");
	if (p_key == 0) {
		return *this;
	}
	const int first = find_char(p_key);
	if (first < 0) {
		return *this;
	}
	const int len = length();
	String res;
	if (res._resize_uninit(int64_t(len) + 1) != OK) {
		return *this;
	}
	char32_t *dst = res.ptrw();
	const char32_t *src = get_data();
	memcpy(dst, src, size_t(first) * sizeof(char32_t));
	for (int i = first; i < len; i++) {
		dst[i] = src[i] == p_key ? p_with : src[i];
	}
	dst[len] = 0;
	return res;
}

template <typename T>
String String::_replace_chars_common(const String &p_this, const T &p_keys, char32_t p_with) {
	ERR_FAIL_COND_V_MSG(p_with == 0, p_this, "`with` must not be the NUL character.");
	const int keys_length = _text_length(p_keys);
	if (keys_length == 0) {
		return p_this;
	}
	if (keys_length == 1) {
		return p_this.replace_char(_text_at(p_keys, 0), p_with);
	}
	const int len = p_this.length();
	const char32_t *src = p_this.get_data();
	int first = 0;
	while (first < len && !_in_set(src[first], p_keys, keys_length)) {
		first++;
	}
	if (first == len) {
		return p_this;
	}
	String res;
	if (res._resize_uninit(int64_t(len) + 1) != OK) {
		return p_this;
	}
	char32_t *dst = res.ptrw();
	memcpy(dst, src, size_t(first) * sizeof(char32_t));
	for (int i = first; i < len; i++) {
		dst[i] = _in_set(src[i], p_keys, keys_length) ? p_with : src[i];
	}
	dst[len] = 0;
	return res;
}

String String::replace_chars(const String &p_keys, char32_t p_with) const {
	return _replace_chars_common(*this, p_keys, p_with);
}

String String::replace_chars(const char *p_keys, char32_t p_with) const {
	return _replace_chars_common(*this, p_keys, p_with);
}

namespace {

// Every code point for which p_drop is false, in order; the source itself
// when nothing is dropped.
template <typename F>
String _remove_if(const String &p_text, F p_drop) {
	const int len = p_text.length();
	const char32_t *src = p_text.get_data();
	int kept = 0;
	for (int i = 0; i < len; i++) {
		kept += p_drop(src[i]) ? 0 : 1;
	}
	if (kept == len) {
		return p_text;
	}
	String res;
	if (kept == 0) {
		return res;
	}
	if (res.resize(int64_t(kept) + 1) != OK) {
		return p_text;
	}
	char32_t *dst = res.ptrw();
	for (int i = 0; i < len; i++) {
		if (!p_drop(src[i])) {
			*dst++ = src[i];
		}
	}
	*dst = 0;
	return res;
}

template <typename T>
String _remove_chars(const String &p_text, const T &p_chars) {
	const int chars_length = _text_length(p_chars);
	if (chars_length == 0) {
		return p_text;
	}
	if (chars_length == 1) {
		return p_text.remove_char(_text_at(p_chars, 0));
	}
	return _remove_if(p_text, [&](char32_t c) { return _in_set(c, p_chars, chars_length); });
}

} // namespace

String String::remove_char(char32_t p_what) const {
	if (p_what == 0) {
		return *this;
	}
	return _remove_if(*this, [p_what](char32_t c) { return c == p_what; });
}

String String::remove_chars(const String &p_chars) const {
	return _remove_chars(*this, p_chars);
}

String String::remove_chars(const char *p_chars) const {
	return _remove_chars(*this, p_chars);
}

// ---- Stripping ----

String String::strip_edges(bool p_left, bool p_right) const {
	const int len = length();
	const char32_t *src = get_data();
	int begin = 0;
	int end = len;
	if (p_left) {
		while (begin < end && src[begin] <= 32) {
			begin++;
		}
	}
	if (p_right) {
		while (end > begin && src[end - 1] <= 32) {
			end--;
		}
	}
	return _piece(*this, begin, end);
}

String String::lstrip(const String &p_chars) const {
	const int len = length();
	const int set_length = p_chars.length();
	if (set_length == 0) {
		return *this;
	}
	const char32_t *src = get_data();
	int begin = 0;
	while (begin < len && _in_set(src[begin], p_chars, set_length)) {
		begin++;
	}
	return _piece(*this, begin, len);
}

String String::rstrip(const String &p_chars) const {
	const int set_length = p_chars.length();
	if (set_length == 0) {
		return *this;
	}
	const char32_t *src = get_data();
	int end = length();
	while (end > 0 && _in_set(src[end - 1], p_chars, set_length)) {
		end--;
	}
	return _piece(*this, 0, end);
}

String String::strip_escapes() const {
	return _remove_if(*this, [](char32_t c) { return c < 32; });
}

String String::trim_prefix(const String &p_prefix) const {
	if (!p_prefix.is_empty() && begins_with(p_prefix)) {
		return _piece(*this, p_prefix.length(), length());
	}
	return *this;
}

String String::trim_prefix(const char *p_prefix) const {
	if (p_prefix != nullptr && p_prefix[0] != 0 && begins_with(p_prefix)) {
		return _piece(*this, _text_length(p_prefix), length());
	}
	return *this;
}

String String::trim_suffix(const String &p_suffix) const {
	if (!p_suffix.is_empty() && ends_with(p_suffix)) {
		return _piece(*this, 0, length() - p_suffix.length());
	}
	return *this;
}

String String::trim_suffix(const char *p_suffix) const {
	if (p_suffix != nullptr && p_suffix[0] != 0 && ends_with(p_suffix)) {
		return _piece(*this, 0, length() - _text_length(p_suffix));
	}
	return *this;
}

// ---- Padding ----

String String::lpad(int p_min_length, const String &p_character) const {
	const int64_t n = int64_t(p_min_length) - length();
	if (n <= 0) {
		return *this;
	}
	ERR_FAIL_COND_V_MSG(n * p_character.length() + length() > _max_length, *this, "Resulting text would be too long.");
	return p_character.repeat(int(n)) + *this;
}

String String::rpad(int p_min_length, const String &p_character) const {
	const int64_t n = int64_t(p_min_length) - length();
	if (n <= 0) {
		return *this;
	}
	ERR_FAIL_COND_V_MSG(n * p_character.length() + length() > _max_length, *this, "Resulting text would be too long.");
	return *this + p_character.repeat(int(n));
}

String String::pad_zeros(int p_digits) const {
	const int len = length();
	const char32_t *src = get_data();
	if (len > 0 && src[0] == U'.') {
		return *this;
	}
	int end = find_char(U'.');
	if (end < 0) {
		end = len;
	}
	int begin = 0;
	while (begin < end && !(src[begin] >= U'0' && src[begin] <= U'9')) {
		begin++;
	}
	const int64_t zeros = int64_t(p_digits) - (end - begin);
	if (zeros < 1) {
		return *this;
	}
	ERR_FAIL_COND_V_MSG(zeros + len > _max_length, *this, "Resulting text would be too long.");
	String res;
	if (res._resize_uninit(zeros + len + 1) != OK) {
		return *this;
	}
	char32_t *dst = res.ptrw();
	memcpy(dst, src, size_t(begin) * sizeof(char32_t));
	for (int64_t i = 0; i < zeros; i++) {
		dst[begin + i] = U'0';
	}
	memcpy(dst + begin + zeros, src + begin, size_t(len - begin) * sizeof(char32_t));
	dst[zeros + len] = 0;
	return res;
}

String String::pad_decimals(int p_digits) const {
	const int len = length();
	const int dot = find_char(U'.');
	int64_t zeros = 0;
	bool add_dot = false;
	if (dot < 0) {
		if (p_digits <= 0) {
			return *this;
		}
		add_dot = true;
		zeros = p_digits;
	} else {
		if (p_digits <= 0) {
			return _piece(*this, 0, dot);
		}
		const int decimals = len - dot - 1;
		if (decimals > p_digits) {
			return _piece(*this, 0, dot + 1 + p_digits);
		}
		zeros = p_digits - decimals;
		if (zeros == 0) {
			return *this;
		}
	}
	const int64_t new_length = len + (add_dot ? 1 : 0) + zeros;
	ERR_FAIL_COND_V_MSG(new_length > _max_length, *this, "Resulting text would be too long.");
	String res;
	if (res._resize_uninit(new_length + 1) != OK) {
		return *this;
	}
	char32_t *dst = res.ptrw();
	memcpy(dst, get_data(), size_t(len) * sizeof(char32_t));
	int64_t at = len;
	if (add_dot) {
		dst[at++] = U'.';
	}
	for (int64_t i = 0; i < zeros; i++) {
		dst[at++] = U'0';
	}
	dst[at] = 0;
	return res;
}

// ---- Repeating, reversing, erasing ----

String String::repeat(int p_count) const {
	ERR_FAIL_COND_V_MSG(p_count < 0, "", "Parameter count should be a positive number.");
	const int len = length();
	if (p_count == 0 || len == 0) {
		return String();
	}
	if (p_count == 1) {
		return *this;
	}
	const int64_t total = int64_t(len) * p_count;
	ERR_FAIL_COND_V_MSG(total > _max_length, "", "Resulting text would be too long.");
	String res;
	if (res._resize_uninit(total + 1) != OK) {
		return String();
	}
	char32_t *dst = res.ptrw();
	memcpy(dst, get_data(), size_t(len) * sizeof(char32_t));
	// Double the filled block until the whole result is written.
	int64_t filled = len;
	while (filled < total) {
		const int64_t step = filled < total - filled ? filled : total - filled;
		memcpy(dst + filled, dst, size_t(step) * sizeof(char32_t));
		filled += step;
	}
	dst[total] = 0;
	return res;
}

String String::reverse() const {
	const int len = length();
	if (len <= 1) {
		return *this;
	}
	String res;
	if (res._resize_uninit(int64_t(len) + 1) != OK) {
		return *this;
	}
	char32_t *dst = res.ptrw();
	const char32_t *src = get_data();
	for (int i = 0; i < len; i++) {
		dst[i] = src[len - 1 - i];
	}
	dst[len] = 0;
	return res;
}

String String::erase(int p_pos, int p_chars) const {
	ERR_FAIL_COND_V_MSG(p_pos < 0, "", vformat("Invalid starting position for `String.erase()`: %d. Starting position must be positive or zero.", p_pos));
	ERR_FAIL_COND_V_MSG(p_chars < 0, "", vformat("Invalid character count for `String.erase()`: %d. Character count must be positive or zero.", p_chars));
	const int len = length();
	const int keep_head = p_pos < len ? p_pos : len;
	const int64_t tail_from = int64_t(p_pos) + p_chars;
	if (tail_from >= len) {
		return _piece(*this, 0, keep_head);
	}
	if (p_chars == 0) {
		return *this;
	}
	String res;
	if (res._resize_uninit(int64_t(keep_head) + (len - tail_from) + 1) != OK) {
		return *this;
	}
	char32_t *dst = res.ptrw();
	const char32_t *src = get_data();
	memcpy(dst, src, size_t(keep_head) * sizeof(char32_t));
	memcpy(dst + keep_head, src + tail_from, size_t(len - tail_from) * sizeof(char32_t));
	dst[keep_head + (len - tail_from)] = 0;
	return res;
}

// ---- Lines ----

String String::indent(const String &p_prefix) const {
	const int len = length();
	if (len == 0) {
		return String();
	}
	if (p_prefix.is_empty()) {
		return *this;
	}
	const char32_t *src = get_data();
	String res;
	int line_start = 0;
	for (int i = 0; i < len; i++) {
		if (src[i] != U'\n') {
			continue;
		}
		if (i > line_start) {
			res += p_prefix;
		}
		res.append(Span<char32_t>(src + line_start, uint64_t(i + 1 - line_start)));
		line_start = i + 1;
	}
	if (line_start < len) {
		res += p_prefix;
		res.append(Span<char32_t>(src + line_start, uint64_t(len - line_start)));
	}
	return res;
}

String String::dedent() const {
	const int len = length();
	const char32_t *src = get_data();
	String res;
	String indentation;
	bool has_indentation = false;
	bool has_text = false;
	int line_start = 0;
	int cut = -1;
	for (int i = 0; i < len; i++) {
		const char32_t c = src[i];
		if (c == U'\n') {
			if (has_text) {
				res.append(Span<char32_t>(src + cut, uint64_t(i - cut)));
			}
			res += U'\n';
			has_text = false;
			line_start = i + 1;
			cut = -1;
			continue;
		}
		if (has_text) {
			continue;
		}
		if (c > 32) {
			has_text = true;
			if (!has_indentation) {
				has_indentation = true;
				indentation = _piece(*this, line_start, i);
				cut = i;
			}
		}
		if (cut == -1) {
			const int column = i - line_start;
			if (column >= indentation.length() || c != indentation.get_data()[column]) {
				cut = i;
			}
		}
	}
	if (has_text) {
		res.append(Span<char32_t>(src + cut, uint64_t(len - cut)));
	}
	return res;
}

// ---- Quotes ----

bool String::has_quotes() const {
	const int len = length();
	if (len == 0) {
		return false;
	}
	const char32_t *src = get_data();
	return (src[0] == U'"' && src[len - 1] == U'"') || (src[0] == U'\'' && src[len - 1] == U'\'');
}

String String::strip_quotes() const {
	if (!has_quotes()) {
		return *this;
	}
	return _piece(*this, 1, length() - 1);
}
