#include "core/string/ustring.h"

#include "core/templates/local_vector.h"
#include "core/variant/variant.h"

#include <cmath>

// printf-style formatting of a format text with a list of values: the
// engine of vformat and of the "%" operator on strings.

namespace {

// Width and precision come from format texts that scripts control. Larger
// values are refused instead of building megabytes of padding or
// overflowing the 32-bit fields.
constexpr int64_t FORMAT_FIELD_LIMIT = 1000000;

struct SignedField {
	bool negative = false;
	bool show_sign = false;
	bool left_justified = false;
	// Whether the "0" flag was given (decides where the sign goes).
	bool zero_flag = false;
	// Whether the padding is zeros (not for non-finite reals).
	bool pad_with_zeros = false;
	int width = 0;
};

// Pads a number's digits to the width and puts the sign where the flags say:
// before the padding with the "0" flag, else between padding and digits.
String pad_signed(const String &p_digits, const SignedField &p_field) {
	static const String pad_zero("0");
	static const String pad_space(" ");
	static const String sign_minus("-");
	static const String sign_plus("+");

	const int number_len = p_digits.length();
	const bool needs_sign = p_field.negative || p_field.show_sign;
	int width = p_field.width;
	if (needs_sign) {
		width--;
	}
	const String &pad = p_field.pad_with_zeros ? pad_zero : pad_space;
	const String &sign = p_field.negative ? sign_minus : sign_plus;

	String str;
	if (p_field.left_justified) {
		str = p_digits.rpad(width, pad);
		if (needs_sign) {
			str = str.insert(0, sign);
		}
	} else {
		str = p_digits.lpad(width, pad);
		if (needs_sign) {
			str = str.insert(p_field.zero_flag ? 0 : str.length() - number_len, sign);
		}
	}
	return str;
}

// A real as "f" prints it: |value| with the precision, padded and signed.
String format_real(double p_value, bool p_negative, int p_precision, SignedField p_field) {
	String digits = String::num(std::fabs(p_value), p_precision);
	const bool finite = std::isfinite(p_value);
	if (finite) {
		digits = digits.pad_decimals(p_precision);
	}
	p_field.negative = p_negative;
	p_field.pad_with_zeros = finite && p_field.zero_flag;
	return pad_signed(digits, p_field);
}

bool is_vector_type(Variant::Type p_type) {
	switch (p_type) {
		case Variant::VECTOR2:
		case Variant::VECTOR2I:
		case Variant::VECTOR3:
		case Variant::VECTOR3I:
		case Variant::VECTOR4:
		case Variant::VECTOR4I:
			return true;
		default:
			return false;
	}
}

int vector_component_count(Variant::Type p_type) {
	switch (p_type) {
		case Variant::VECTOR2:
		case Variant::VECTOR2I:
			return 2;
		case Variant::VECTOR3:
		case Variant::VECTOR3I:
			return 3;
		default:
			return 4;
	}
}

} // namespace

String String::sprintf(const Span<Variant> &p_values, bool *r_error) const {
	static const String pad_space(" ");

	if (r_error) {
		*r_error = true;
	}

	const uint64_t value_count = p_values.size();
	if (is_empty()) {
		if (value_count > 0) {
			return "not all arguments converted during string formatting";
		}
		if (r_error) {
			*r_error = false;
		}
		return String();
	}

	String formatted;
	const char32_t *self = get_data();
	uint64_t value_index = 0;
	bool unsigned_mode = false;
	LocalVector<uint8_t> used;
	if (value_count > 0) {
		used.resize(uint32_t(value_count));
		for (uint32_t i = 0; i < used.size(); i++) {
			used[i] = 0;
		}
	}

	for (; *self; self++) {
		if (*self != U'%') {
			formatted += *self;
			continue;
		}

		// A conversion: "%", modifiers, then the conversion character.
		bool left_justified = false;
		bool zero_pad = false;
		bool show_sign = false;
		int64_t width = 0;
		bool in_precision = false;
		int64_t precision = 6;
		int64_t explicit_position = -1;

		self++;
		if (*self == 0) {
			return "incomplete format";
		}

		// The value a conversion or "*" takes, or -1 past the list.
		auto take_index = [&]() -> int64_t {
			const uint64_t index = explicit_position >= 0 ? uint64_t(explicit_position) : value_index;
			return index < value_count ? int64_t(index) : -1;
		};
		auto mark_used = [&](int64_t p_index) {
			used[uint32_t(p_index)] = 1;
			if (explicit_position < 0) {
				value_index++;
			}
		};

		bool converted = false;
		while (!converted) {
			const char32_t c = *self;
			switch (c) {
				case U'%': {
					formatted += U'%';
					converted = true;
				} break;

				case U'd':
				case U'o':
				case U'x':
				case U'X': {
					const int64_t index = take_index();
					if (index < 0) {
						return "not enough arguments for format string";
					}
					const Variant &value = p_values[uint64_t(index)];
					if (value.get_type() != Variant::INT && value.get_type() != Variant::FLOAT) {
						return "a number is required";
					}
					const int64_t number = (long long)value;
					const int base = c == U'd' ? 10 : (c == U'o' ? 8 : 16);
					const bool capitalize = c == U'X';

					String digits;
					bool negative = false;
					if (unsigned_mode) {
						uint64_t bits = uint64_t(number);
						if (base == 16 && number >= INT32_MIN && number <= -1) {
							bits &= 0xFFFFFFFFULL;
						}
						digits = String::num_uint64(bits, base, capitalize);
					} else {
						negative = number < 0;
						if (number == INT64_MIN) {
							digits = String::num_int64(number, base, capitalize).trim_prefix("-");
						} else {
							digits = String::num_int64(negative ? -number : number, base, capitalize);
						}
					}

					SignedField field;
					field.negative = negative;
					field.show_sign = show_sign;
					field.left_justified = left_justified;
					field.zero_flag = zero_pad;
					field.pad_with_zeros = zero_pad;
					field.width = int(width);
					formatted += pad_signed(digits, field);
					mark_used(index);
					converted = true;
				} break;

				case U'f': {
					const int64_t index = take_index();
					if (index < 0) {
						return "not enough arguments for format string";
					}
					const Variant &value = p_values[uint64_t(index)];
					if (value.get_type() != Variant::INT && value.get_type() != Variant::FLOAT) {
						return "a number is required";
					}
					const double number = value;
					SignedField field;
					field.show_sign = show_sign;
					field.left_justified = left_justified;
					field.zero_flag = zero_pad;
					field.width = int(width);
					formatted += format_real(number, std::signbit(number), int(precision), field);
					mark_used(index);
					converted = true;
				} break;

				case U'v': {
					const int64_t index = take_index();
					if (index < 0) {
						return "not enough arguments for format string";
					}
					const Variant &value = p_values[uint64_t(index)];
					if (!is_vector_type(value.get_type())) {
						return "%v requires a vector type (Vector2/3/4/2i/3i/4i)";
					}
					const Vector4 vec = value;
					const int count = vector_component_count(value.get_type());
					SignedField field;
					field.left_justified = left_justified;
					field.zero_flag = zero_pad;
					field.width = int(width);
					String text = "(";
					for (int i = 0; i < count; i++) {
						const double component = vec[i];
						if (i > 0) {
							text += ", ";
						}
						// Only a component below 0 gets a sign; "+" is not shown.
						text += format_real(component, component < 0, int(precision), field);
					}
					text += ")";
					formatted += text;
					mark_used(index);
					converted = true;
				} break;

				case U's': {
					const int64_t index = take_index();
					if (index < 0) {
						return "not enough arguments for format string";
					}
					const String text = p_values[uint64_t(index)].operator String();
					formatted += left_justified ? text.rpad(int(width), pad_space) : text.lpad(int(width), pad_space);
					mark_used(index);
					converted = true;
				} break;

				case U'c': {
					const int64_t index = take_index();
					if (index < 0) {
						return "not enough arguments for format string";
					}
					const Variant &value = p_values[uint64_t(index)];
					String text;
					if (value.get_type() == Variant::INT || value.get_type() == Variant::FLOAT) {
						const int code = value;
						if (code < 0) {
							return "unsigned integer is lower than minimum";
						}
						if (code >= 0xD800 && code <= 0xDFFF) {
							return "unsigned integer is invalid Unicode character";
						}
						if (code > 0x10FFFF) {
							return "unsigned integer is greater than maximum";
						}
						text = String(char32_t(code));
					} else if (value.get_type() == Variant::STRING && value.operator String().length() == 1) {
						text = value.operator String();
					} else {
						return "%c requires number or single-character string";
					}
					formatted += left_justified ? text.rpad(int(width), pad_space) : text.lpad(int(width), pad_space);
					mark_used(index);
					converted = true;
				} break;

				case U'-': {
					left_justified = true;
				} break;

				case U'+': {
					show_sign = true;
				} break;

				case U'u': {
					unsigned_mode = true;
				} break;

				case U'0':
				case U'1':
				case U'2':
				case U'3':
				case U'4':
				case U'5':
				case U'6':
				case U'7':
				case U'8':
				case U'9': {
					const int digit = int(c - U'0');
					if (c == U'0' && width == 0 && !in_precision) {
						if (left_justified) {
							WARN_PRINT("'0' flag ignored with '-' flag in string format");
						} else {
							zero_pad = true;
						}
					} else if (in_precision) {
						precision = precision * 10 + digit;
						if (precision > FORMAT_FIELD_LIMIT) {
							return "width or precision is too large";
						}
					} else {
						width = width * 10 + (width < 0 ? -digit : digit);
						if (width > FORMAT_FIELD_LIMIT || width < -FORMAT_FIELD_LIMIT) {
							return "width or precision is too large";
						}
					}
				} break;

				case U'.': {
					if (in_precision) {
						return "too many decimal points in format";
					}
					in_precision = true;
					precision = 0;
				} break;

				case U'*': {
					const int64_t index = take_index();
					if (index < 0) {
						return "not enough arguments for format string";
					}
					const Variant &value = p_values[uint64_t(index)];
					if (value.get_type() != Variant::INT && value.get_type() != Variant::FLOAT && !is_vector_type(value.get_type())) {
						return "* wants number or vector";
					}
					const int64_t size = int(value);
					if (size > FORMAT_FIELD_LIMIT || size < -FORMAT_FIELD_LIMIT) {
						return "width or precision is too large";
					}
					if (in_precision) {
						precision = size;
					} else {
						width = size;
					}
					mark_used(index);
				} break;

				case U'$': {
					if (width >= 1) {
						explicit_position = width - 1;
					}
					zero_pad = false;
					width = 0;
				} break;

				default:
					return "unsupported format character";
			}

			if (!converted) {
				// After a modifier the conversion character must follow.
				self++;
				if (*self == 0) {
					return "incomplete format";
				}
			}
		}
	}

	for (uint32_t i = 0; i < used.size(); i++) {
		if (!used[i]) {
			return "not all arguments converted during string formatting";
		}
	}

	if (r_error) {
		*r_error = false;
	}
	return formatted;
}

String String::with_line_numbers() const {
	const Vector<String> lines = split("\n", true);
	String result;
	for (int i = 0; i < lines.size(); i++) {
		if (i > 0) {
			result += "\n";
		}
		result += vformat("%4d | %s", i + 1, lines[i]);
	}
	return result;
}
