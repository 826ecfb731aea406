#include "core/string/ustring.h"

#include "core/string/char_utils.h"

// Three-way comparisons, case mapping, case styles, wildcard matching and
// similarity measures of String. Nothing here depends on a locale.

namespace {

char32_t fold_upper(char32_t p_char, bool p_nocase) {
	return p_nocase ? code_point_to_upper(p_char) : p_char;
}

int plain_cmp(const String &p_a, const String &p_b, bool p_nocase) {
	if (p_a.is_empty()) {
		return p_b.is_empty() ? 0 : -1;
	}
	if (p_b.is_empty()) {
		return 1;
	}
	const char32_t *a = p_a.get_data();
	const char32_t *b = p_b.get_data();
	while (true) {
		// The end tests look at the code points as stored.
		if (*b == 0) {
			return *a ? 1 : 0;
		}
		if (*a == 0) {
			return -1;
		}
		const char32_t ca = fold_upper(*a, p_nocase);
		const char32_t cb = fold_upper(*b, p_nocase);
		if (ca < cb) {
			return -1;
		}
		if (cb < ca) {
			return 1;
		}
		a++;
		b++;
	}
}

// Natural order from the given positions. Both texts end at a zero.
int natural_cmp(const char32_t *p_x, const char32_t *p_y, bool p_nocase) {
	const char32_t *x = p_x;
	const char32_t *y = p_y;

	// Leading dots sort first (hidden names before the rest).
	while (*x == U'.') {
		if (*y != U'.') {
			return -1;
		}
		y++;
		x++;
		if (!*y) {
			// Two texts made of the same dots are equal.
			return *x ? 1 : 0;
		}
		if (!*x) {
			return -1;
		}
	}
	if (*y == U'.') {
		return 1;
	}

	while (*x) {
		if (!*y) {
			return 1;
		}
		if (is_digit(*x)) {
			if (!is_digit(*y)) {
				return -1;
			}
			const char32_t *x_end = x;
			while (is_digit(*x_end)) {
				x_end++;
			}
			const char32_t *y_end = y;
			while (is_digit(*y_end)) {
				y_end++;
			}
			// Leading zeros never matter.
			const char32_t *xs = x;
			while (xs < x_end && *xs == U'0') {
				xs++;
			}
			const char32_t *ys = y;
			while (ys < y_end && *ys == U'0') {
				ys++;
			}
			const ptrdiff_t x_len = x_end - xs;
			const ptrdiff_t y_len = y_end - ys;
			if (x_len != y_len) {
				return x_len < y_len ? -1 : 1;
			}
			for (; xs < x_end; xs++, ys++) {
				if (*xs != *ys) {
					return *xs < *ys ? -1 : 1;
				}
			}
			x = x_end;
			y = y_end;
		} else {
			if (is_digit(*y)) {
				return 1;
			}
			const char32_t cx = fold_upper(*x, p_nocase);
			const char32_t cy = fold_upper(*y, p_nocase);
			if (cx < cy) {
				return -1;
			}
			if (cx > cy) {
				return 1;
			}
			x++;
			y++;
		}
	}
	return *y ? -1 : 0;
}

// Names starting with "." come first, then names starting with "_", then
// the rest; natural order decides after that.
int file_cmp(const String &p_a, const String &p_b, bool p_nocase) {
	const char32_t *x = p_a.get_data();
	const char32_t *y = p_b.get_data();
	if (!p_a.is_empty() && !p_b.is_empty()) {
		while (*x && *y) {
			const bool ux = *x == U'_';
			const bool uy = *y == U'_';
			if (ux && uy) {
				x++;
				y++;
				continue;
			}
			if (ux != uy) {
				const char32_t other = ux ? *y : *x;
				if (other == U'.') {
					// The side holding the dot sorts first.
					return ux ? 1 : -1;
				}
				return ux ? -1 : 1;
			}
			break;
		}
	}
	return natural_cmp(x, y, p_nocase);
}

String map_case(const String &p_string, bool p_upper) {
	if (p_string.is_empty()) {
		return String();
	}
	const int64_t size = p_string.size();
	String result;
	result.resize(size);
	const char32_t *src = p_string.get_data();
	char32_t *dst = result.ptrw();
	int64_t i = 0;
	// A zero stored inside the text ends the mapping; the rest reads as zeros.
	for (; i < size && src[i]; i++) {
		dst[i] = p_upper ? code_point_to_upper(src[i]) : code_point_to_lower(src[i]);
	}
	for (; i < size; i++) {
		dst[i] = 0;
	}
	return result;
}

// The words of lowercase_words() without surrounding spaces, with runs of
// spaces collapsed; each word's first code point is passed to p_first.
template <typename F>
String join_words(const String &p_string, const String &p_separator, F p_first) {
	const String words = p_string.lowercase_words();
	const char32_t *s = words.get_data();
	int begin = 0;
	int end = words.length();
	while (begin < end && s[begin] <= U' ') {
		begin++;
	}
	while (end > begin && s[end - 1] <= U' ') {
		end--;
	}
	String result;
	int word_index = 0;
	int i = begin;
	while (i < end) {
		if (s[i] == U' ') {
			i++;
			continue;
		}
		int j = i;
		while (j < end && s[j] != U' ') {
			j++;
		}
		if (word_index > 0) {
			result += p_separator;
		}
		result += p_first(s[i], word_index);
		if (j - i > 1) {
			result.append(Span<char32_t>(s + i + 1, j - i - 1));
		}
		word_index++;
		i = j;
	}
	return result;
}

String replace_spaces(const String &p_string, char32_t p_with) {
	String result = p_string.lowercase_words();
	if (result.is_empty()) {
		return result;
	}
	char32_t *s = result.ptrw();
	const int len = result.length();
	for (int i = 0; i < len; i++) {
		if (s[i] == U' ') {
			s[i] = p_with;
		}
	}
	return result;
}

template <bool NOCASE>
bool wildcard_match(const char32_t *p_pattern, const char32_t *p_text) {
	const char32_t *p = p_pattern;
	const char32_t *t = p_text;
	while (true) {
		switch (*p) {
			case U'\0':
				return *t == 0;
			case U'*':
				p++;
				while (true) {
					if (wildcard_match<NOCASE>(p, t)) {
						return true;
					}
					if (*t == 0) {
						return false;
					}
					t++;
				}
			case U'?':
				if (*t == 0 || *t == U'.') {
					return false;
				}
				break;
			default:
				if (NOCASE ? code_point_to_upper(*p) != code_point_to_upper(*t) : *p != *t) {
					return false;
				}
				break;
		}
		p++;
		t++;
	}
}

bool subsequence(const String &p_sub, const String &p_text, bool p_nocase) {
	const int len = p_sub.length();
	if (len == 0) {
		return true;
	}
	if (p_text.length() < len) {
		return false;
	}
	const char32_t *sub = p_sub.get_data();
	const char32_t *text = p_text.get_data();
	const int text_len = p_text.length();
	int matched = 0;
	for (int i = 0; i < text_len; i++) {
		const char32_t a = p_nocase ? code_point_to_lower(text[i]) : text[i];
		const char32_t b = p_nocase ? code_point_to_lower(sub[matched]) : sub[matched];
		if (a == b) {
			matched++;
			if (matched == len) {
				return true;
			}
		}
	}
	return false;
}

} // namespace

int String::casecmp_to(const String &p_str) const {
	return plain_cmp(*this, p_str, false);
}

int String::nocasecmp_to(const String &p_str) const {
	return plain_cmp(*this, p_str, true);
}

int String::naturalcasecmp_to(const String &p_str) const {
	return natural_cmp(get_data(), p_str.get_data(), false);
}

int String::naturalnocasecmp_to(const String &p_str) const {
	return natural_cmp(get_data(), p_str.get_data(), true);
}

int String::filecasecmp_to(const String &p_str) const {
	return file_cmp(*this, p_str, false);
}

int String::filenocasecmp_to(const String &p_str) const {
	return file_cmp(*this, p_str, true);
}

String String::to_upper() const {
	return map_case(*this, true);
}

String String::to_lower() const {
	return map_case(*this, false);
}

String String::lowercase_words() const {
	const int len = length();
	if (len == 0) {
		return String();
	}
	const char32_t *s = get_data();
	auto boundary_before = [&](int i) {
		const char32_t prev = s[i - 1];
		const char32_t cur = s[i];
		const bool has_next = i + 1 < len;
		const bool next_lower = has_next && is_lower_case_letter(s[i + 1]);
		if (is_lower_case_letter(prev)) {
			return is_upper_case_letter(cur) || is_digit(cur);
		}
		if (is_upper_case_letter(prev)) {
			return is_digit(cur) || (is_upper_case_letter(cur) && next_lower);
		}
		if (is_digit(prev)) {
			return (is_upper_case_letter(cur) || is_lower_case_letter(cur)) && next_lower;
		}
		return false;
	};

	int boundaries = 0;
	for (int i = 1; i < len; i++) {
		if (boundary_before(i)) {
			boundaries++;
		}
	}

	String joined;
	joined.resize(int64_t(len) + boundaries + 1);
	char32_t *dst = joined.ptrw();
	int out = 0;
	for (int i = 0; i < len; i++) {
		if (i > 0 && boundary_before(i)) {
			dst[out++] = U' ';
		}
		dst[out++] = is_word_separator(s[i]) ? U' ' : s[i];
	}
	dst[out] = 0;
	return joined.to_lower();
}

String String::capitalize() const {
	return join_words(*this, String(" "), [](char32_t p_char, int) { return String(code_point_to_upper(p_char)); });
}

String String::to_camel_case() const {
	return join_words(*this, String(), [](char32_t p_char, int p_index) {
		return String(p_index == 0 ? code_point_to_lower(p_char) : code_point_to_upper(p_char));
	});
}

String String::to_pascal_case() const {
	return join_words(*this, String(), [](char32_t p_char, int) { return String(code_point_to_upper(p_char)); });
}

String String::to_snake_case() const {
	return replace_spaces(*this, U'_');
}

String String::to_kebab_case() const {
	return replace_spaces(*this, U'-');
}

bool String::has_no_upper_case() const {
	const char32_t *s = get_data();
	const int len = length();
	for (int i = 0; i < len; i++) {
		if (is_upper_case_letter(s[i])) {
			return false;
		}
	}
	return true;
}

bool String::match(const String &p_wildcard) const {
	if (p_wildcard.is_empty() || is_empty()) {
		return false;
	}
	return wildcard_match<false>(p_wildcard.get_data(), get_data());
}

bool String::matchn(const String &p_wildcard) const {
	if (p_wildcard.is_empty() || is_empty()) {
		return false;
	}
	return wildcard_match<true>(p_wildcard.get_data(), get_data());
}

bool String::is_subsequence_of(const String &p_string) const {
	return subsequence(*this, p_string, false);
}

bool String::is_subsequence_ofn(const String &p_string) const {
	return subsequence(*this, p_string, true);
}

Vector<String> String::bigrams() const {
	const int n_pairs = length() - 1;
	Vector<String> result;
	if (n_pairs <= 0) {
		return result;
	}
	result.resize(n_pairs);
	String *w = result.ptrw();
	const char32_t *s = get_data();
	for (int i = 0; i < n_pairs; i++) {
		// Stored as they are, like the text they come from.
		w[i].append(Span<char32_t>(s + i, 2));
	}
	return result;
}

float String::similarity(const String &p_string) const {
	if (*this == p_string) {
		return 1.0f;
	}
	const int len = length();
	const int other_len = p_string.length();
	if (len < 2 || other_len < 2) {
		return 0.0f;
	}
	const char32_t *a = get_data();
	const char32_t *b = p_string.get_data();
	int common = 0;
	for (int i = 0; i < len - 1; i++) {
		for (int j = 0; j < other_len - 1; j++) {
			if (a[i] == b[j] && a[i + 1] == b[j + 1]) {
				common++;
				break;
			}
		}
	}
	// Pair counts are summed as 64-bit values: two texts near the length
	// limit would overflow an int.
	const int64_t total = int64_t(len - 1) + int64_t(other_len - 1);
	return float(common) * 2.0f / float(total);
}

bool str_compare_nocase(const char32_t *p_a, const char32_t *p_b, int p_len) {
	for (int i = 0; i < p_len; i++) {
		if (code_point_to_lower(p_a[i]) != code_point_to_lower(p_b[i])) {
			return false;
		}
	}
	return true;
}
