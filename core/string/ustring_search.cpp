// Read-only String operations that locate text and cut it into pieces:
// searches, counting, prefix and suffix tests, slices, splitting and joining.

#include "core/string/ustring.h"

#include "core/error/error_macros.h"
#include "core/string/char_utils.h"

#include <cstring>
#include <type_traits>

namespace {

// A key is either String code points or byte text, whose bytes are the code
// points 0..255 (never sign-extended).
template <typename T>
inline char32_t _cp(T p_char) {
	if constexpr (std::is_same_v<T, char>) {
		return char32_t(uint8_t(p_char));
	} else {
		return p_char;
	}
}

template <bool p_insensitive>
inline char32_t _fold(char32_t p_char) {
	if constexpr (p_insensitive) {
		return code_point_to_lower(p_char);
	} else {
		return p_char;
	}
}

inline int _byte_length(const char *p_str) {
	return p_str ? int(strlen(p_str)) : 0;
}

// Key [0, p_len) equals the text at p_src.
template <bool p_insensitive, typename T>
inline bool _matches_at(const char32_t *p_src, const T *p_key, int p_len) {
	if constexpr (!p_insensitive && std::is_same_v<T, char32_t>) {
		return memcmp(p_src, p_key, size_t(p_len) * sizeof(char32_t)) == 0;
	} else {
		for (int i = 0; i < p_len; i++) {
			if (_fold<p_insensitive>(p_src[i]) != _fold<p_insensitive>(_cp(p_key[i]))) {
				return false;
			}
		}
		return true;
	}
}

// First index in [p_from, p_end) holding p_char, or -1. Four code points
// are tested per step so that the common no-match case runs without a
// branch per element.
inline int _scan_forward(const char32_t *p_src, int p_from, int p_end, char32_t p_char) {
	int i = p_from;
	for (; i + 4 <= p_end; i += 4) {
		if ((p_src[i] == p_char) | (p_src[i + 1] == p_char) | (p_src[i + 2] == p_char) | (p_src[i + 3] == p_char)) {
			break;
		}
	}
	for (; i < p_end; i++) {
		if (p_src[i] == p_char) {
			return i;
		}
	}
	return -1;
}

// Last index in [0, p_from] holding p_char, or -1.
inline int _scan_backward(const char32_t *p_src, int p_from, char32_t p_char) {
	int i = p_from;
	for (; i >= 3; i -= 4) {
		if ((p_src[i] == p_char) | (p_src[i - 1] == p_char) | (p_src[i - 2] == p_char) | (p_src[i - 3] == p_char)) {
			break;
		}
	}
	for (; i >= 0; i--) {
		if (p_src[i] == p_char) {
			return i;
		}
	}
	return -1;
}

// Searches the key of length p_key_len in the first p_len code points of
// p_src. A negative start counts back from the last position where the key
// fits.
template <bool p_insensitive, typename T>
int _find(const char32_t *p_src, int p_len, const T *p_key, int p_key_len, int p_from) {
	if (p_key_len == 0 || p_key_len > p_len) {
		return -1;
	}
	const int last = p_len - p_key_len;
	if (p_from < 0) {
		p_from += last + 1;
		if (p_from < 0) {
			return -1;
		}
	}
	if (p_from > last) {
		return -1;
	}
	if constexpr (!p_insensitive) {
		const char32_t first = _cp(p_key[0]);
		if (p_key_len == 1) {
			return _scan_forward(p_src, p_from, p_len, first);
		}
		for (int i = p_from; i <= last; i++) {
			i = _scan_forward(p_src, i, last + 1, first);
			if (i < 0) {
				return -1;
			}
			if (_matches_at<false>(p_src + i + 1, p_key + 1, p_key_len - 1)) {
				return i;
			}
		}
		return -1;
	} else {
		for (int i = p_from; i <= last; i++) {
			if (_matches_at<true>(p_src + i, p_key, p_key_len)) {
				return i;
			}
		}
		return -1;
	}
}

template <bool p_insensitive, typename T>
int _rfind(const char32_t *p_src, int p_len, const T *p_key, int p_key_len, int p_from) {
	if (p_key_len == 0 || p_key_len > p_len) {
		return -1;
	}
	const int last = p_len - p_key_len;
	if (p_from < 0) {
		p_from += last + 1;
		if (p_from < 0) {
			return -1;
		}
	}
	if (p_from > last) {
		return -1;
	}
	if constexpr (!p_insensitive) {
		if (p_key_len == 1) {
			return _scan_backward(p_src, p_from, _cp(p_key[0]));
		}
	}
	for (int i = p_from; i >= 0; i--) {
		if (_matches_at<p_insensitive>(p_src + i, p_key, p_key_len)) {
			return i;
		}
	}
	return -1;
}

// Non-overlapping occurrences in [p_from, p_to) (p_to = 0: to the end).
template <bool p_insensitive, typename T>
int _count(const char32_t *p_src, int p_len, const T *p_what, int p_what_len, int p_from, int p_to) {
	if (p_what_len == 0 || p_what_len > p_len || p_from < 0 || p_to < 0) {
		return 0;
	}
	int end = p_len;
	if (p_to != 0) {
		if (p_from >= p_to) {
			return 0;
		}
		if (p_to < end) {
			end = p_to;
		}
	}
	int found = 0;
	int pos = p_from;
	while (pos < end) {
		const int at = _find<p_insensitive>(p_src, end, p_what, p_what_len, pos);
		if (at < 0) {
			break;
		}
		found++;
		pos = at + p_what_len;
	}
	return found;
}

template <typename T>
bool _begins_with(const char32_t *p_src, int p_len, const T *p_key, int p_key_len) {
	if (p_key_len > p_len) {
		return false;
	}
	return _matches_at<false>(p_src, p_key, p_key_len);
}

template <typename T>
bool _ends_with(const char32_t *p_src, int p_len, const T *p_key, int p_key_len) {
	if (p_key_len > p_len) {
		return false;
	}
	return _matches_at<false>(p_src + (p_len - p_key_len), p_key, p_key_len);
}

template <typename T>
int _slice_count(const char32_t *p_src, int p_len, const T *p_sep, int p_sep_len) {
	if (p_len == 0 || p_sep_len == 0) {
		return 0;
	}
	int pieces = 1;
	int pos = 0;
	while (true) {
		const int at = _find<false>(p_src, p_len, p_sep, p_sep_len, pos);
		if (at < 0) {
			break;
		}
		pieces++;
		pos = at + p_sep_len;
	}
	return pieces;
}

String _piece(const char32_t *p_src, int p_from, int p_to) {
	String res;
	if (p_to > p_from) {
		res.append(Span<char32_t>(p_src + p_from, uint64_t(p_to - p_from)));
	}
	return res;
}

} // namespace

// ---- Search ----

int String::find(const String &p_str, int p_from) const {
	return _find<false>(get_data(), length(), p_str.get_data(), p_str.length(), p_from);
}

int String::find(const char *p_str, int p_from) const {
	return _find<false>(get_data(), length(), p_str, _byte_length(p_str), p_from);
}

int String::findn(const String &p_str, int p_from) const {
	return _find<true>(get_data(), length(), p_str.get_data(), p_str.length(), p_from);
}

int String::findn(const char *p_str, int p_from) const {
	return _find<true>(get_data(), length(), p_str, _byte_length(p_str), p_from);
}

int String::rfind(const String &p_str, int p_from) const {
	return _rfind<false>(get_data(), length(), p_str.get_data(), p_str.length(), p_from);
}

int String::rfind(const char *p_str, int p_from) const {
	return _rfind<false>(get_data(), length(), p_str, _byte_length(p_str), p_from);
}

int String::rfindn(const String &p_str, int p_from) const {
	return _rfind<true>(get_data(), length(), p_str.get_data(), p_str.length(), p_from);
}

int String::rfindn(const char *p_str, int p_from) const {
	return _rfind<true>(get_data(), length(), p_str, _byte_length(p_str), p_from);
}

int String::find_char(char32_t p_char, int p_from) const {
	const int len = length();
	if (p_from < 0) {
		p_from += len;
	}
	if (p_from < 0 || p_from >= len) {
		return -1;
	}
	return _scan_forward(get_data(), p_from, len, p_char);
}

int String::rfind_char(char32_t p_char, int p_from) const {
	const int len = length();
	if (p_from < 0) {
		p_from += len;
	}
	if (p_from < 0 || p_from >= len) {
		return -1;
	}
	return _scan_backward(get_data(), p_from, p_char);
}

int String::find_any(const Vector<String> &p_keys, int p_from, int *r_key) const {
	const int len = length();
	const int64_t key_count = p_keys.size();
	if (p_from < 0 || key_count == 0 || len == 0) {
		return -1;
	}
	const char32_t *src = get_data();
	const String *keys = p_keys.ptr();
	for (int i = p_from; i < len; i++) {
		for (int64_t k = 0; k < key_count; k++) {
			const int key_len = keys[k].length();
			if (key_len > len - i) {
				continue;
			}
			if (_matches_at<false>(src + i, keys[k].get_data(), key_len)) {
				if (r_key) {
					*r_key = int(k);
				}
				return i;
			}
		}
	}
	return -1;
}

bool String::contains(const String &p_str) const {
	return find(p_str) != -1;
}

bool String::contains(const char *p_str) const {
	return find(p_str) != -1;
}

bool String::containsn(const String &p_str) const {
	return findn(p_str) != -1;
}

bool String::containsn(const char *p_str) const {
	return findn(p_str) != -1;
}

int String::count(const String &p_what, int p_from, int p_to) const {
	return _count<false>(get_data(), length(), p_what.get_data(), p_what.length(), p_from, p_to);
}

int String::count(const char *p_what, int p_from, int p_to) const {
	return _count<false>(get_data(), length(), p_what, _byte_length(p_what), p_from, p_to);
}

int String::countn(const String &p_what, int p_from, int p_to) const {
	return _count<true>(get_data(), length(), p_what.get_data(), p_what.length(), p_from, p_to);
}

int String::countn(const char *p_what, int p_from, int p_to) const {
	return _count<true>(get_data(), length(), p_what, _byte_length(p_what), p_from, p_to);
}

bool String::begins_with(const String &p_string) const {
	return _begins_with(get_data(), length(), p_string.get_data(), p_string.length());
}

bool String::begins_with(const char *p_string) const {
	if (p_string == nullptr) {
		return false;
	}
	return _begins_with(get_data(), length(), p_string, _byte_length(p_string));
}

bool String::ends_with(const String &p_string) const {
	return _ends_with(get_data(), length(), p_string.get_data(), p_string.length());
}

bool String::ends_with(const char *p_string) const {
	if (p_string == nullptr) {
		return false;
	}
	return _ends_with(get_data(), length(), p_string, _byte_length(p_string));
}

bool String::is_enclosed_by(const String &p_string) const {
	return begins_with(p_string) && ends_with(p_string);
}

// ---- Slicing ----

int String::get_slice_count(const String &p_splitter) const {
	return _slice_count(get_data(), length(), p_splitter.get_data(), p_splitter.length());
}

int String::get_slice_count(const char *p_splitter) const {
	return _slice_count(get_data(), length(), p_splitter, _byte_length(p_splitter));
}

String String::get_slice(const String &p_splitter, int p_slice) const {
	const int len = length();
	const int sep_len = p_splitter.length();
	if (len == 0 || sep_len == 0 || p_slice < 0) {
		return String();
	}
	const char32_t *src = get_data();
	int pos = 0;
	for (int i = 0;; i++) {
		const int at = _find<false>(src, len, p_splitter.get_data(), sep_len, pos);
		if (at < 0) {
			if (i == 0) {
				// No separator at all: the whole text, whatever the index.
				return *this;
			}
			return i == p_slice ? _piece(src, pos, len) : String();
		}
		if (i == p_slice) {
			return _piece(src, pos, at);
		}
		pos = at + sep_len;
	}
}

String String::get_slice(const char *p_splitter, int p_slice) const {
	return get_slice(String(p_splitter), p_slice);
}

String String::get_slicec(char32_t p_splitter, int p_slice) const {
	const int len = length();
	if (len == 0 || p_slice < 0) {
		return String();
	}
	const char32_t *src = get_data();
	int pos = 0;
	for (int i = 0;; i++) {
		const int at = _scan_forward(src, pos, len, p_splitter);
		if (at < 0) {
			if (i != p_slice) {
				return String();
			}
			return pos == 0 ? *this : _piece(src, pos, len);
		}
		if (i == p_slice) {
			return _piece(src, pos, at);
		}
		pos = at + 1;
	}
}

// ---- Splitting and joining ----

Vector<String> String::split(const String &p_splitter, bool p_allow_empty, int p_maxsplit) const {
	Vector<String> ret;
	const int len = length();
	if (len == 0) {
		if (p_allow_empty) {
			ret.push_back(String());
		}
		return ret;
	}
	const char32_t *src = get_data();
	const int sep_len = p_splitter.length();
	int from = 0;
	while (true) {
		int end;
		bool last;
		if (sep_len == 0) {
			// Every piece is one character.
			end = from + 1;
			last = end >= len;
		} else {
			end = _find<false>(src, len, p_splitter.get_data(), sep_len, from);
			last = end < 0;
			if (last) {
				end = len;
			}
		}
		if (!p_allow_empty && from >= end) {
			if (last) {
				break;
			}
			from = end + sep_len;
			continue;
		}
		if (p_maxsplit >= 1 && ret.size() == p_maxsplit) {
			ret.push_back(_piece(src, from, len));
			break;
		}
		ret.push_back(_piece(src, from, end));
		if (last) {
			break;
		}
		from = end + sep_len;
	}
	return ret;
}

Vector<String> String::split(const char *p_splitter, bool p_allow_empty, int p_maxsplit) const {
	return split(String(p_splitter), p_allow_empty, p_maxsplit);
}

Vector<String> String::rsplit(const String &p_splitter, bool p_allow_empty, int p_maxsplit) const {
	Vector<String> ret;
	const char32_t *src = get_data();
	const int sep_len = p_splitter.length();
	int remaining = length();
	while (true) {
		if (remaining < sep_len || (p_maxsplit >= 1 && ret.size() == p_maxsplit)) {
			if (remaining > 0 || p_allow_empty) {
				ret.push_back(_piece(src, 0, remaining));
			}
			break;
		}
		int edge;
		if (sep_len == 0) {
			if (remaining == 1) {
				ret.push_back(_piece(src, 0, 1));
				break;
			}
			edge = remaining - 1;
		} else {
			edge = _rfind<false>(src, remaining, p_splitter.get_data(), sep_len, remaining - sep_len);
		}
		if (edge < 0) {
			ret.push_back(_piece(src, 0, remaining));
			break;
		}
		if (edge + sep_len < remaining || p_allow_empty) {
			ret.push_back(_piece(src, edge + sep_len, remaining));
		}
		remaining = edge;
	}
	ret.reverse();
	return ret;
}

Vector<String> String::rsplit(const char *p_splitter, bool p_allow_empty, int p_maxsplit) const {
	return rsplit(String(p_splitter), p_allow_empty, p_maxsplit);
}

Vector<String> String::split_whitespace(int p_maxsplit) const {
	Vector<String> ret;
	const int len = length();
	const char32_t *src = get_data();
	int i = 0;
	while (true) {
		while (i < len && src[i] <= 32) {
			i++;
		}
		if (i == len) {
			break;
		}
		if (p_maxsplit >= 1 && ret.size() == p_maxsplit) {
			ret.push_back(_piece(src, i, len));
			break;
		}
		const int start = i;
		while (i < len && src[i] > 32) {
			i++;
		}
		ret.push_back(_piece(src, start, i));
	}
	return ret;
}

namespace {

// Walks the pieces between separators and reads each with p_parse.
// p_find_next(from, r_sep_len) gives the next separator position at or after
// from (and its length), or -1 when none is left.
template <typename T, typename FindNext, typename Parse>
Vector<T> _split_numbers(const String &p_text, bool p_allow_empty, FindNext p_find_next, Parse p_parse) {
	Vector<T> ret;
	const int len = p_text.length();
	if (len == 0) {
		return ret;
	}
	const char32_t *src = p_text.get_data();
	int from = 0;
	while (true) {
		int sep_len = 0;
		int end = p_find_next(from, sep_len);
		const bool last = end < 0;
		if (last) {
			end = len;
		}
		if (from < end) {
			ret.push_back(p_parse(src, from, end));
		} else if (p_allow_empty) {
			ret.push_back(T(0));
		}
		if (last) {
			break;
		}
		from = end + sep_len;
	}
	return ret;
}

// The real parser stops at the first character that cannot continue a
// number, so each piece is read on its own: a separator such as "e" must
// not be taken for an exponent.
double _piece_to_float(const char32_t *p_src, int p_from, int p_to) {
	return String::to_float(_piece(p_src, p_from, p_to).get_data());
}

int32_t _piece_to_int(const char32_t *p_src, int p_from, int p_to) {
	return int32_t(String::to_int(p_src + p_from, p_to - p_from, false));
}

// A single separator; an empty one never matches.
auto _single_finder(const String &p_text, const String &p_splitter) {
	return [&p_text, &p_splitter](int p_from, int &r_len) {
		r_len = p_splitter.length();
		if (r_len == 0) {
			return -1;
		}
		return p_text.find(p_splitter, p_from);
	};
}

// Empty keys are dropped: one would match everywhere without moving the
// walk forward.
Vector<String> _non_empty(const Vector<String> &p_keys) {
	Vector<String> keys;
	for (int64_t i = 0; i < p_keys.size(); i++) {
		if (!p_keys[i].is_empty()) {
			keys.push_back(p_keys[i]);
		}
	}
	return keys;
}

auto _any_finder(const String &p_text, const Vector<String> &p_keys) {
	return [&p_text, &p_keys](int p_from, int &r_len) {
		int key = -1;
		const int at = p_text.find_any(p_keys, p_from, &key);
		r_len = at < 0 ? 0 : p_keys[key].length();
		return at;
	};
}

} // namespace

Vector<double> String::split_floats(const String &p_splitter, bool p_allow_empty) const {
	return _split_numbers<double>(*this, p_allow_empty, _single_finder(*this, p_splitter), _piece_to_float);
}

Vector<float> String::split_floats_any(const Vector<String> &p_splitters, bool p_allow_empty) const {
	const Vector<String> keys = _non_empty(p_splitters);
	return _split_numbers<float>(*this, p_allow_empty, _any_finder(*this, keys),
			[](const char32_t *p_src, int p_from, int p_to) { return float(_piece_to_float(p_src, p_from, p_to)); });
}

Vector<int32_t> String::split_ints(const String &p_splitter, bool p_allow_empty) const {
	return _split_numbers<int32_t>(*this, p_allow_empty, _single_finder(*this, p_splitter), _piece_to_int);
}

Vector<int32_t> String::split_ints_any(const Vector<String> &p_splitters, bool p_allow_empty) const {
	const Vector<String> keys = _non_empty(p_splitters);
	return _split_numbers<int32_t>(*this, p_allow_empty, _any_finder(*this, keys), _piece_to_int);
}

String String::join(const Vector<String> &p_parts) const {
	const int64_t count = p_parts.size();
	if (count == 0) {
		return String();
	}
	const String *parts = p_parts.ptr();
	if (count == 1) {
		return parts[0];
	}
	const int sep_len = length();
	int64_t total = int64_t(sep_len) * (count - 1);
	for (int64_t i = 0; i < count; i++) {
		total += parts[i].length();
	}
	ERR_FAIL_COND_V_MSG(total > 2147483646, String(), "Joined text would be too long.");
	String res;
	if (total == 0) {
		return res;
	}
	if (res._resize_uninit(total + 1) != OK) {
		return String();
	}
	char32_t *dst = res.ptrw();
	const char32_t *sep = get_data();
	for (int64_t i = 0; i < count; i++) {
		if (i > 0 && sep_len > 0) {
			memcpy(dst, sep, size_t(sep_len) * sizeof(char32_t));
			dst += sep_len;
		}
		const int part_len = parts[i].length();
		if (part_len > 0) {
			memcpy(dst, parts[i].get_data(), size_t(part_len) * sizeof(char32_t));
			dst += part_len;
		}
	}
	*dst = 0;
	return res;
}
