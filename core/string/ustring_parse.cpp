#include "core/string/ustring.h"

#include "core/error/error_macros.h"
#include "core/string/char_utils.h"
#include "core/variant/variant.h"

// Reading numbers out of text. The integer parsers never fail as a whole:
// they skip what they cannot use and clamp to the 64-bit limits, reporting
// the overflow. The real-number parser reads at most 18 significant digits.

namespace {

constexpr uint64_t INT64_MAX_MAGNITUDE = 9223372036854775807ULL;
constexpr uint64_t INT64_MIN_MAGNITUDE = 9223372036854775808ULL;

int64_t apply_sign(uint64_t p_magnitude, bool p_negative) {
	// Unsigned negation wraps; 2^63 comes out as the smallest int64.
	return p_negative ? int64_t(0 - p_magnitude) : int64_t(p_magnitude);
}

String overflow_message(const String &p_text, bool p_negative) {
	return vformat("Cannot represent %s as a 64-bit signed integer, since the value is %s", p_text, p_negative ? "too small." : "too large.");
}

// The whole text of an overflowing number, for the message. With a length
// the text need not be zero-terminated, so it is read no further.
String whole_text(const char *p_str, int p_len) {
	int n = 0;
	while ((p_len < 0 || n < p_len) && p_str[n]) {
		n++;
	}
	return String(p_str, n);
}

String whole_text(const wchar_t *p_str, int p_len) {
	int n = 0;
	while ((p_len < 0 || n < p_len) && p_str[n]) {
		n++;
	}
	if constexpr (sizeof(wchar_t) == 2) {
		return String::from_utf16(reinterpret_cast<const char16_t *>(p_str), n);
	} else {
		String s;
		s.append_utf32(Span<char32_t>(reinterpret_cast<const char32_t *>(p_str), uint64_t(n)));
		return s;
	}
}

String whole_text(const char32_t *p_str, int p_len) {
	int n = 0;
	while ((p_len < 0 || n < p_len) && p_str[n]) {
		n++;
	}
	String s;
	s.append(Span<char32_t>(p_str, uint64_t(n)));
	return s;
}

// Digits accumulate into an unsigned magnitude; "-" flips the sign while
// the magnitude is still 0; everything else is ignored.
template <typename C, typename TextFn>
int64_t _to_int(const C *p_str, int p_len, TextFn p_text) {
	bool positive = true;
	uint64_t value = 0;
	int digits = 0;
	for (int i = 0; i < p_len; i++) {
		const char32_t c = char32_t(p_str[i]);
		if (is_digit(c)) {
			const uint32_t d = uint32_t(c - U'0');
			// Fewer than 19 digits always fit.
			if (digits >= 18) {
				const bool overflow = value > 922337203685477580ULL || (value == 922337203685477580ULL && (positive ? d > 7 : d == 9));
				if (overflow) {
					err_print_error("_to_int", __FILE__, __LINE__, "Condition \"overflow\" is true. Returning: positive ? 9223372036854775807LL : (-9223372036854775807LL - 1)", overflow_message(p_text(), !positive));
					return positive ? INT64_MAX : INT64_MIN;
				}
			}
			value = value * 10 + d;
			digits++;
		} else if (c == U'-' && value == 0) {
			positive = !positive;
		}
	}
	return apply_sign(value, !positive);
}

// Length of the extent read by the lenient parsers: up to the first "." or
// zero, or exactly p_len characters when a length is given.
template <typename C>
int lenient_extent(const C *p_str, int p_len) {
	if (p_len >= 0) {
		return p_len;
	}
	int n = 0;
	while (p_str[n] && p_str[n] != C('.')) {
		n++;
	}
	return n;
}

int digit_value(char32_t p_char) {
	if (is_digit(p_char)) {
		return int(p_char - U'0');
	}
	if (p_char >= U'a' && p_char <= U'f') {
		return int(p_char - U'a') + 10;
	}
	if (p_char >= U'A' && p_char <= U'F') {
		return int(p_char - U'A') + 10;
	}
	return -1;
}

const char *const RADIX_OVERFLOW_CONDITION = "Condition \"overflow\" is true. Returning: sign == 1 ? 9223372036854775807LL : (-9223372036854775807LL - 1)";

const double POWERS_OF_10[] = {
	10.0,
	100.0,
	1.0e4,
	1.0e8,
	1.0e16,
	1.0e32,
	1.0e64,
	1.0e128,
	1.0e256,
};

constexpr int MAX_EXPONENT = 511;
constexpr int MAX_MANTISSA_DIGITS = 18;

template <typename C>
double built_in_strtod(const C *p_string, const C **r_end) {
	const C *p = p_string;
	while (*p == C(' ') || *p == C('\t') || *p == C('\n')) {
		p++;
	}
	bool negative = false;
	if (*p == C('-')) {
		negative = true;
		p++;
	} else if (*p == C('+')) {
		p++;
	}

	// Mantissa: digits and at most one point.
	int64_t dec_pt = -1;
	int64_t mant_size = 0;
	for (;; mant_size++) {
		const char32_t c = char32_t(p[mant_size]);
		if (!is_digit(c)) {
			if (c != U'.' || dec_pt >= 0) {
				break;
			}
			dec_pt = mant_size;
		}
	}
	const C *p_exp = p + mant_size;
	if (dec_pt < 0) {
		dec_pt = mant_size;
	} else {
		mant_size--;
	}

	double fraction = 0.0;
	if (mant_size == 0) {
		p = p_string;
	} else {
		int64_t frac_exp;
		if (mant_size > MAX_MANTISSA_DIGITS) {
			frac_exp = dec_pt - MAX_MANTISSA_DIGITS;
			mant_size = MAX_MANTISSA_DIGITS;
		} else {
			frac_exp = dec_pt - mant_size;
		}
		// Nine digits fit a 32-bit integer.
		int32_t frac1 = 0;
		for (; mant_size > 9; mant_size--) {
			char32_t c = char32_t(*p++);
			if (c == U'.') {
				c = char32_t(*p++);
			}
			frac1 = frac1 * 10 + int32_t(c - U'0');
		}
		int32_t frac2 = 0;
		for (; mant_size > 0; mant_size--) {
			char32_t c = char32_t(*p++);
			if (c == U'.') {
				c = char32_t(*p++);
			}
			frac2 = frac2 * 10 + int32_t(c - U'0');
		}
		fraction = 1.0e9 * frac1 + frac2;

		p = p_exp;
		int64_t exp = 0;
		bool exp_negative = false;
		if (*p == C('e') || *p == C('E')) {
			const C *q = p + 1;
			if (*q == C('-')) {
				exp_negative = true;
				q++;
			} else if (*q == C('+')) {
				q++;
			}
			if (is_digit(char32_t(*q))) {
				while (is_digit(char32_t(*q))) {
					// Saturates far beyond the limit, so the sum below keeps
					// its sign and cannot overflow.
					if (exp < 1000000000000LL) {
						exp = exp * 10 + int64_t(*q - C('0'));
					}
					q++;
				}
				p = q;
			}
		}
		int64_t total = exp_negative ? frac_exp - exp : frac_exp + exp;
		const bool divide = total < 0;
		if (divide) {
			total = -total;
		}
		if (total > MAX_EXPONENT) {
			total = MAX_EXPONENT;
			err_print_error("built_in_strtod", __FILE__, __LINE__, "Exponent too high", false, ERROR_TYPE_WARNING);
		}
		double dbl_exp = 1.0;
		for (const double *d = POWERS_OF_10; total != 0; total >>= 1, d++) {
			if (total & 1) {
				dbl_exp *= *d;
			}
		}
		fraction = divide ? fraction / dbl_exp : fraction * dbl_exp;
	}

	if (r_end) {
		*r_end = p;
	}
	return negative ? -fraction : fraction;
}

// Shared by hex_to_int and bin_to_int: p_bits is 4 or 1.
int64_t radix_to_int(const String &p_string, int p_bits, char32_t p_prefix, bool p_report_foreign, const char *p_function, int p_line) {
	const int len = p_string.length();
	if (len == 0) {
		return 0;
	}
	const char32_t *s = p_string.get_data();
	bool negative = false;
	if (*s == U'-') {
		negative = true;
		s++;
	}
	if (len > 2 && s[0] == U'0' && (s[1] == p_prefix || s[1] == p_prefix - (U'a' - U'A'))) {
		s += 2;
	}
	// A magnitude at this limit cannot take another digit (except a
	// final 0 of the smallest negative value).
	const uint64_t limit = uint64_t(1) << (63 - p_bits);
	uint64_t value = 0;
	for (; *s; s++) {
		const int d = digit_value(*s);
		if (d < 0 || d >= (1 << p_bits)) {
			if (p_report_foreign) {
				err_print_error(p_function, __FILE__, p_line, "Method/function failed. Returning: 0",
						vformat("Invalid hexadecimal notation character \"%s\" (U+%04X) in string \"%s\".", String(*s), int64_t(*s), p_string));
			}
			return 0;
		}
		if (value >= limit && !(negative && value == limit && d == 0)) {
			err_print_error(p_function, __FILE__, p_line, RADIX_OVERFLOW_CONDITION, overflow_message(p_string, negative));
			return negative ? INT64_MIN : INT64_MAX;
		}
		value = (value << p_bits) | uint64_t(d);
	}
	return apply_sign(value, negative);
}

} // namespace

int64_t String::to_int() const {
	const int len = length();
	if (len == 0) {
		return 0;
	}
	const char32_t *s = get_data();
	int extent = 0;
	while (extent < len && s[extent] != U'.') {
		extent++;
	}
	return _to_int(s, extent, [this]() { return *this; });
}

int64_t String::to_int(const char *p_str, int p_len) {
	return _to_int(p_str, lenient_extent(p_str, p_len), [&]() { return whole_text(p_str, p_len); });
}

int64_t String::to_int(const wchar_t *p_str, int p_len) {
	return _to_int(p_str, lenient_extent(p_str, p_len), [&]() { return whole_text(p_str, p_len); });
}

int64_t String::to_int(const char32_t *p_str, int p_len, bool p_clamp) {
	if (p_len == 0 || !p_str[0]) {
		return 0;
	}
	bool negative = false;
	bool reading = false;
	uint64_t value = 0;
	for (int i = 0; (p_len < 0 || i < p_len) && p_str[i]; i++) {
		const char32_t c = p_str[i];
		if (is_digit(c)) {
			reading = true;
			const uint64_t d = uint64_t(c - U'0');
			const uint64_t max = negative ? INT64_MIN_MAGNITUDE : INT64_MAX_MAGNITUDE;
			if (value > (max - d) / 10) {
				if (!p_clamp) {
					err_print_error("to_int", __FILE__, __LINE__, "Method/function failed. Returning: sign == 1 ? 9223372036854775807LL : (-9223372036854775807LL - 1)", overflow_message(whole_text(p_str, p_len), negative));
				}
				return negative ? INT64_MIN : INT64_MAX;
			}
			value = value * 10 + d;
		} else if (reading) {
			break;
		} else if (c == U'-') {
			negative = true;
			reading = true;
		} else if (c == U'+') {
			negative = false;
			reading = true;
		}
	}
	return apply_sign(value, negative);
}

int64_t String::hex_to_int() const {
	return radix_to_int(*this, 4, U'x', true, "hex_to_int", __LINE__);
}

int64_t String::bin_to_int() const {
	return radix_to_int(*this, 1, U'b', false, "bin_to_int", __LINE__);
}

double String::to_float() const {
	if (is_empty()) {
		return 0.0;
	}
	return built_in_strtod<char32_t>(get_data(), nullptr);
}

double String::to_float(const char *p_str, const char **r_end) {
	return built_in_strtod<char>(p_str, r_end);
}

double String::to_float(const wchar_t *p_str, const wchar_t **r_end) {
	return built_in_strtod<wchar_t>(p_str, r_end);
}

double String::to_float(const char32_t *p_str, const char32_t **r_end) {
	return built_in_strtod<char32_t>(p_str, r_end);
}

bool String::is_valid_int() const {
	const int len = length();
	if (len == 0) {
		return false;
	}
	const char32_t *s = get_data();
	int from = 0;
	if (len > 1 && (s[0] == U'+' || s[0] == U'-')) {
		from++;
	}
	for (int i = from; i < len; i++) {
		if (!is_digit(s[i])) {
			return false;
		}
	}
	return true;
}

bool String::is_valid_hex_number(bool p_with_prefix) const {
	const int len = length();
	if (len == 0) {
		return false;
	}
	const char32_t *s = get_data();
	if (len == 1) {
		return !p_with_prefix && is_hex_digit(s[0]);
	}
	int from = 0;
	if (s[0] == U'+' || s[0] == U'-') {
		from++;
	}
	if (p_with_prefix) {
		if (len - from < 3 || s[from] != U'0' || s[from + 1] != U'x') {
			return false;
		}
		from += 2;
	}
	for (int i = from; i < len; i++) {
		if (!is_hex_digit(s[i])) {
			return false;
		}
	}
	return true;
}

bool String::is_valid_float() const {
	const int len = length();
	if (len == 0) {
		return false;
	}
	const char32_t *s = get_data();
	int from = 0;
	if (len > 1 && (s[0] == U'+' || s[0] == U'-')) {
		from++;
	}
	bool exponent_found = false;
	bool period_found = false;
	bool sign_found = false;
	bool exponent_digits_found = false;
	bool digits_found = false;
	for (int i = from; i < len; i++) {
		const char32_t c = s[i];
		if (is_digit(c)) {
			if (exponent_found) {
				exponent_digits_found = true;
			} else {
				digits_found = true;
			}
		} else if (digits_found && !exponent_found && (c == U'e' || c == U'E')) {
			exponent_found = true;
		} else if (!period_found && !exponent_found && c == U'.') {
			period_found = true;
		} else if ((c == U'-' || c == U'+') && exponent_found && !exponent_digits_found && !sign_found) {
			sign_found = true;
		} else {
			return false;
		}
	}
	return digits_found;
}

bool String::is_numeric() const {
	const int len = length();
	if (len == 0) {
		return false;
	}
	const char32_t *s = get_data();
	int from = s[0] == U'-' ? 1 : 0;
	bool dot = false;
	for (int i = from; i < len; i++) {
		if (s[i] == U'.') {
			if (dot) {
				return false;
			}
			dot = true;
		} else if (!is_digit(s[i])) {
			return false;
		}
	}
	return true;
}
