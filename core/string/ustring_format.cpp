#include "core/string/ustring.h"

#include "core/error/error_macros.h"
#include "core/string/shortest_real.h"
#include "core/string/translation_server.h"
#include "core/variant/variant.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

// ---- Number formatting ----

String String::num(double p_num, int p_decimals) {
	if (std::isnan(p_num)) {
		return "nan";
	}
	if (std::isinf(p_num)) {
		return std::signbit(p_num) ? "-inf" : "inf";
	}

	// -1: no precision given, the six decimals of plain fixed notation.
	int decimals = -1;
	if (p_decimals >= 0) {
		decimals = p_decimals > 32 ? 32 : p_decimals;
	} else {
		const double abs_num = std::fabs(p_num);
		if (abs_num > 10) {
			const int n = 14 - int(std::floor(std::log10(abs_num)));
			decimals = n > 32 ? 32 : n;
		} else {
			decimals = 14;
		}
	}

	char buf[325];
	if (decimals >= 0) {
		snprintf(buf, sizeof(buf), "%.*f", decimals, p_num);
	} else {
		snprintf(buf, sizeof(buf), "%f", p_num);
	}
	buf[sizeof(buf) - 1] = 0;

	if (strchr(buf, '.') != nullptr) {
		size_t len = strlen(buf);
		while (len > 0 && buf[len - 1] == '0') {
			len--;
		}
		if (buf[len - 1] == '.') {
			buf[len++] = '0';
		}
		buf[len] = 0;
	}
	return String(buf);
}

// Whether a value is a whole number inside the int64 range.
static bool _is_int64(double p_num) {
	return p_num >= -9223372036854775808.0 && p_num < 9223372036854775808.0 && p_num == std::trunc(p_num);
}

String String::num_real(double p_num, bool p_trailing) {
	if (std::isnan(p_num) || std::isinf(p_num)) {
		return num(p_num);
	}
	if (_is_int64(p_num)) {
		return p_trailing ? itos(int64_t(p_num)) + ".0" : itos(int64_t(p_num));
	}
	const double abs_num = std::fabs(p_num);
	const int decimals = abs_num > 10 ? 14 - int(std::floor(std::log10(abs_num))) : 14;
	return num(p_num, decimals);
}

String String::num_real(float p_num, bool p_trailing) {
	if (std::isnan(p_num) || std::isinf(p_num)) {
		return num(double(p_num));
	}
	if (_is_int64(double(p_num))) {
		return p_trailing ? itos(int64_t(p_num)) + ".0" : itos(int64_t(p_num));
	}
	const float abs_num = std::fabs(p_num);
	const int decimals = abs_num > 10 ? 6 - int(std::floor(std::log10(abs_num))) : 6;
	return num(double(p_num), decimals);
}

static char _digit(int p_value, bool p_capitalize) {
	if (p_value < 10) {
		return char('0' + p_value);
	}
	return char((p_capitalize ? 'A' : 'a') + p_value - 10);
}

String String::num_int64(int64_t p_num, int base, bool capitalize_hex) {
	ERR_FAIL_COND_V_MSG(base < 2 || base > 36, "", vformat("Cannot convert to base %d, since the value is %s", base, base < 2 ? "less than 2." : "greater than 36."));

	int digits = 1;
	for (int64_t n = p_num / base; n != 0; n /= base) {
		digits++;
	}
	const bool sign = p_num < 0;
	const int chars = digits + (sign ? 1 : 0);

	String s;
	if (s._resize_uninit(chars + 1) != OK) {
		return String();
	}
	char32_t *c = s.ptrw();
	c[chars] = 0;
	int64_t n = p_num;
	for (int i = chars - 1; i >= chars - digits; i--) {
		// Taken on the signed value: the minimum needs no negation.
		int digit = int(n % base);
		if (digit < 0) {
			digit = -digit;
		}
		c[i] = char32_t(_digit(digit, capitalize_hex));
		n /= base;
	}
	if (sign) {
		c[0] = '-';
	}
	return s;
}

String String::num_uint64(uint64_t p_num, int base, bool capitalize_hex) {
	ERR_FAIL_COND_V_MSG(base < 2 || base > 36, "", vformat("Cannot convert to base %d, since the value is %s", base, base < 2 ? "less than 2." : "greater than 36."));

	const uint64_t ubase = uint64_t(base);
	int digits = 1;
	for (uint64_t n = p_num / ubase; n != 0; n /= ubase) {
		digits++;
	}

	String s;
	if (s._resize_uninit(digits + 1) != OK) {
		return String();
	}
	char32_t *c = s.ptrw();
	c[digits] = 0;
	uint64_t n = p_num;
	for (int i = digits - 1; i >= 0; i--) {
		c[i] = char32_t(_digit(int(n % ubase), capitalize_hex));
		n /= ubase;
	}
	return s;
}

String itos(int64_t p_val) {
	return String::num_int64(p_val);
}

String utos(uint64_t p_val) {
	return String::num_uint64(p_val);
}

String rtos(double p_val) {
	return String::num(p_val);
}

int num_characters(int64_t p_val) {
	int chars = p_val < 0 ? 2 : 1;
	// Dividing the signed value keeps the minimum in range.
	for (int64_t n = p_val / 10; n != 0; n /= 10) {
		chars++;
	}
	return chars;
}

String String::num_scientific(double p_num) {
	if (std::isnan(p_num) || std::isinf(p_num)) {
		return num(p_num);
	}
	char buf[SHORTEST_REAL_MAX_LENGTH];
	const char *end = write_shortest_real(buf, p_num);
	String s;
	s.append_ascii(Span<char>(buf, uint64_t(end - buf)));
	return s;
}

String String::num_scientific(float p_num) {
	if (std::isnan(p_num) || std::isinf(p_num)) {
		return num(double(p_num));
	}
	char buf[SHORTEST_REAL_MAX_LENGTH];
	const char *end = write_shortest_real(buf, p_num);
	String s;
	s.append_ascii(Span<char>(buf, uint64_t(end - buf)));
	return s;
}

String String::humanize_size(uint64_t p_size) {
	static const char *const units[] = { "B", "KiB", "MiB", "GiB", "TiB", "PiB", "EiB" };
	constexpr int last_unit = int(std::size(units)) - 1;

	// Unit k covers sizes up to 1024^(k + 1); "EiB" takes everything above.
	int unit = 0;
	uint64_t divisor = 1;
	while (unit < last_unit && p_size > divisor * 1024) {
		divisor *= 1024;
		unit++;
	}
	if (unit == 0) {
		return num_uint64(p_size) + " " + translate_message(units[0]);
	}

	int decimals;
	const uint64_t whole = p_size / divisor;
	if (unit == last_unit || whole < 100) {
		decimals = 2;
	} else if (whole < 1024) {
		decimals = 1;
	} else {
		decimals = 0;
	}
	return num(double(p_size) / double(divisor)).pad_decimals(decimals) + " " + translate_message(units[unit]);
}

// ---- Placeholder substitution ----

String String::format(const Variant &p_values, const String &p_placeholder) const {
	// Substitutions apply one after another to the growing result, so a
	// substituted value holding a later placeholder is replaced again.
	String new_string = *this;
	const bool has_key = p_placeholder.contains("_");

	switch (p_values.get_type()) {
		case Variant::ARRAY: {
			const Array values = *VariantInternal::get_array(&p_values);
			for (int i = 0; i < values.size(); i++) {
				const Variant &value = values[i];
				if (value.get_type() == Variant::ARRAY) {
					// A [key, value] pair.
					const Array &pair = *VariantInternal::get_array(&value);
					if (pair.size() != 2) {
						ERR_PRINT(vformat("Invalid format: the inner Array at index %d needs to contain only 2 elements, as a key-value pair.", i));
						continue;
					}
					new_string = new_string.replace(p_placeholder.replace("_", String(pair[0])), String(pair[1]));
				} else if (has_key) {
					new_string = new_string.replace(p_placeholder.replace("_", itos(i)), String(value));
				} else {
					// Without a key, successive elements fill successive
					// occurrences.
					new_string = new_string.replace_first(p_placeholder, String(value));
				}
			}
		} break;
		case Variant::DICTIONARY: {
			const Dictionary values = *VariantInternal::get_dictionary(&p_values);
			for (const Dictionary::ConstIterator &entry : values) {
				new_string = new_string.replace(p_placeholder.replace("_", String(entry.key())), String(entry.value()));
			}
		} break;
		case Variant::OBJECT: {
			const Object *obj = p_values.get_validated_object();
			ERR_FAIL_NULL_V(obj, new_string);
			// Objects cannot list or read their properties by name yet, so
			// a live object substitutes nothing.
		} break;
		default:
			ERR_PRINT("Invalid type: use Array, Dictionary or Object.");
			break;
	}
	return new_string;
}
