#include <velmor_cpp/variant/string.h>

#include "builtin_value_definitions.h"
#include "operator_lists.h"

#include <velmor_cpp/core/error_macros.h>
#include <velmor_cpp/core/interface_state.h>
#include <velmor_cpp/core/math_funcs.h>
#include <velmor_cpp/variant/builtin_types.h>

#include <cmath>
#include <cstring>

namespace velmor {

VELMOR_BUILTIN_VALUE_DEFINITIONS(String, string_bindings, true)
VELMOR_BUILTIN_VALUE_DEFINITIONS(StringName, string_name_bindings, true)
VELMOR_BUILTIN_VALUE_DEFINITIONS(NodePath, node_path_bindings, true)

namespace {

// The String, StringName or NodePath constructor of the given index with one
// argument.
template <typename Table>
void construct_with(uint8_t *r_block, size_t p_size, const Table &p_table, int p_index, VLExtensionConstTypePtr p_argument) {
	std::memset(r_block, 0, p_size);
	const VLExtensionConstTypePtr arguments[1] = { p_argument };
	p_table.constructors[p_index](r_block, arguments);
}

// A character string of the engine's conversion: the length first, then one
// allocation, then the units and the terminator.
template <typename T, typename Convert>
CharStringBase<T> convert_string(const String &p_string, Convert p_convert) {
	const int64_t length = p_convert(p_string._native_ptr(), nullptr, 0);
	CharStringBase<T> result;
	if (result.resize(length + 1) != OK) {
		// The buffer has reported the failure.
		return CharStringBase<T>();
	}
	p_convert(p_string._native_ptr(), result.ptrw(), length);
	result[length] = 0;
	return result;
}

} // namespace

// String.

String::String(const StringName &p_name) {
	construct_with(_opaque, sizeof(_opaque), internal::string_bindings, 2, p_name._native_ptr());
}

String::String(const NodePath &p_path) {
	construct_with(_opaque, sizeof(_opaque), internal::string_bindings, 3, p_path._native_ptr());
}

String::String(const char *p_latin1) {
	std::memset(_opaque, 0, sizeof(_opaque));
	internal::string_new_with_latin1_chars(_opaque, p_latin1);
}

String::String(const wchar_t *p_text) {
	std::memset(_opaque, 0, sizeof(_opaque));
	internal::string_new_with_wide_chars(_opaque, p_text);
}

String::String(const char16_t *p_utf16) {
	std::memset(_opaque, 0, sizeof(_opaque));
	internal::string_new_with_utf16_chars(_opaque, p_utf16);
}

String::String(const char32_t *p_text) {
	std::memset(_opaque, 0, sizeof(_opaque));
	internal::string_new_with_utf32_chars(_opaque, p_text);
}

String String::from_utf8(const char *p_utf8, int64_t p_length) {
	String result;
	result.parse_utf8(p_utf8, p_length);
	return result;
}

String String::from_utf16(const char16_t *p_utf16, int64_t p_length) {
	String result;
	result.parse_utf16(p_utf16, p_length, true);
	return result;
}

// The engine writes the destination as new storage: the text held before is
// released here first, or it would leak.
Error String::parse_utf8(const char *p_utf8, int64_t p_length) {
	internal::string_bindings.destructor(_opaque);
	std::memset(_opaque, 0, sizeof(_opaque));
	return static_cast<Error>(internal::string_new_with_utf8_chars_and_len2(_opaque, p_utf8, p_length));
}

Error String::parse_utf16(const char16_t *p_utf16, int64_t p_length, bool p_default_little_endian) {
	internal::string_bindings.destructor(_opaque);
	std::memset(_opaque, 0, sizeof(_opaque));
	return static_cast<Error>(internal::string_new_with_utf16_chars_and_len2(_opaque, p_utf16, p_length, p_default_little_endian ? 1 : 0));
}

Error String::resize(int64_t p_size) {
	return static_cast<Error>(internal::string_resize(_opaque, p_size));
}

String &String::operator=(const char *p_latin1) {
	return *this = String(p_latin1);
}

String &String::operator=(const wchar_t *p_text) {
	return *this = String(p_text);
}

String &String::operator=(const char16_t *p_utf16) {
	return *this = String(p_utf16);
}

String &String::operator=(const char32_t *p_text) {
	return *this = String(p_text);
}

bool String::operator==(const String &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(string_bindings, STRING_OPERATORS, OP_EQUAL, STRING), _opaque, p_other._opaque);
}

bool String::operator!=(const String &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(string_bindings, STRING_OPERATORS, OP_NOT_EQUAL, STRING), _opaque, p_other._opaque);
}

bool String::operator<(const String &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(string_bindings, STRING_OPERATORS, OP_LESS, STRING), _opaque, p_other._opaque);
}

bool String::operator<=(const String &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(string_bindings, STRING_OPERATORS, OP_LESS_EQUAL, STRING), _opaque, p_other._opaque);
}

bool String::operator>(const String &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(string_bindings, STRING_OPERATORS, OP_GREATER, STRING), _opaque, p_other._opaque);
}

bool String::operator>=(const String &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(string_bindings, STRING_OPERATORS, OP_GREATER_EQUAL, STRING), _opaque, p_other._opaque);
}

bool String::operator==(const StringName &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(string_bindings, STRING_OPERATORS, OP_EQUAL, STRING_NAME), _opaque, p_other._native_ptr());
}

bool String::operator!=(const StringName &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(string_bindings, STRING_OPERATORS, OP_NOT_EQUAL, STRING_NAME), _opaque, p_other._native_ptr());
}

String String::operator+(const String &p_other) const {
	return internal::evaluate_operator<String>(VELMOR_OPERATOR(string_bindings, STRING_OPERATORS, OP_ADD, STRING), _opaque, p_other._opaque);
}

String String::operator+(const StringName &p_other) const {
	return internal::evaluate_operator<String>(VELMOR_OPERATOR(string_bindings, STRING_OPERATORS, OP_ADD, STRING_NAME), _opaque, p_other._native_ptr());
}

String String::operator%(const Array &p_values) const {
	return internal::evaluate_operator<String>(VELMOR_OPERATOR(string_bindings, STRING_OPERATORS, OP_MODULE, ARRAY), _opaque, p_values._native_ptr());
}

String String::operator%(const Dictionary &p_values) const {
	return internal::evaluate_operator<String>(VELMOR_OPERATOR(string_bindings, STRING_OPERATORS, OP_MODULE, DICTIONARY), _opaque, p_values._native_ptr());
}

bool String::operator!() const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(string_bindings, STRING_OPERATORS, OP_NOT, NIL), _opaque, nullptr);
}

bool String::operator==(const char *p_latin1) const {
	return *this == String(p_latin1);
}

bool String::operator!=(const char *p_latin1) const {
	return *this != String(p_latin1);
}

bool String::operator==(const wchar_t *p_text) const {
	return *this == String(p_text);
}

bool String::operator!=(const wchar_t *p_text) const {
	return *this != String(p_text);
}

bool String::operator==(const char16_t *p_utf16) const {
	return *this == String(p_utf16);
}

bool String::operator!=(const char16_t *p_utf16) const {
	return *this != String(p_utf16);
}

bool String::operator==(const char32_t *p_text) const {
	return *this == String(p_text);
}

bool String::operator!=(const char32_t *p_text) const {
	return *this != String(p_text);
}

String String::operator+(const char *p_latin1) const {
	return *this + String(p_latin1);
}

String String::operator+(const wchar_t *p_text) const {
	return *this + String(p_text);
}

String String::operator+(const char16_t *p_utf16) const {
	return *this + String(p_utf16);
}

String String::operator+(const char32_t *p_text) const {
	return *this + String(p_text);
}

String String::operator+(char32_t p_char) const {
	return *this + chr(p_char);
}

String &String::operator+=(const String &p_other) {
	internal::string_operator_plus_eq_string(_opaque, p_other._opaque);
	return *this;
}

String &String::operator+=(char32_t p_char) {
	internal::string_operator_plus_eq_char(_opaque, p_char);
	return *this;
}

String &String::operator+=(const char *p_latin1) {
	internal::string_operator_plus_eq_cstr(_opaque, p_latin1);
	return *this;
}

String &String::operator+=(const wchar_t *p_text) {
	internal::string_operator_plus_eq_wcstr(_opaque, p_text);
	return *this;
}

String &String::operator+=(const char32_t *p_text) {
	internal::string_operator_plus_eq_c32str(_opaque, p_text);
	return *this;
}

namespace {

// The engine has no code point at the index: reported, and a zero code
// point stands in. The terminator's place counts as an index.
void report_string_index(const String &p_string, int64_t p_index) {
	const int64_t length = p_string.length();
	err_print_index_error("operator[]", __FILE__, __LINE__, p_index, length > 0 ? length + 1 : 0, "p_index", "size()");
}

} // namespace

const char32_t &String::operator[](int64_t p_index) const {
	const char32_t *element = internal::string_operator_index_const(_opaque, p_index);
	if (element == nullptr) [[unlikely]] {
		report_string_index(*this, p_index);
		static const char32_t zero = 0;
		return zero;
	}
	return *element;
}

char32_t &String::operator[](int64_t p_index) {
	char32_t *element = internal::string_operator_index(_opaque, p_index);
	if (element == nullptr) [[unlikely]] {
		report_string_index(*this, p_index);
		return internal::missing_element<char32_t>();
	}
	return *element;
}

const char32_t *String::ptr() const {
	return internal::string_operator_index_const(_opaque, 0);
}

char32_t *String::ptrw() {
	return internal::string_operator_index(_opaque, 0);
}

CharString String::utf8() const {
	return convert_string<char>(*this, internal::string_to_utf8_chars);
}

CharString String::ascii() const {
	return convert_string<char>(*this, internal::string_to_latin1_chars);
}

Char16String String::utf16() const {
	return convert_string<char16_t>(*this, internal::string_to_utf16_chars);
}

Char32String String::utf32() const {
	return convert_string<char32_t>(*this, internal::string_to_utf32_chars);
}

CharWideString String::wide() const {
	return convert_string<wchar_t>(*this, internal::string_to_wide_chars);
}

String String::num_real(double p_value, bool p_keep_trailing) {
	// A whole number prints as an integer; NaN and values beyond 64 bits
	// never compare equal after the round trip.
	const int64_t whole = Math::truncate_to_int64(p_value);
	if (static_cast<double>(whole) == p_value) {
		if (p_keep_trailing) {
			return num_int64(whole, 10, false) + String(".0");
		}
		return num_int64(whole, 10, false);
	}
	int64_t decimals = 6;
	if (p_value > 10.0) {
		decimals = 6 - static_cast<int64_t>(std::floor(std::log10(p_value)));
	}
	return num(p_value, decimals);
}

bool operator==(const char *p_latin1, const String &p_string) {
	return String(p_latin1) == p_string;
}

bool operator!=(const char *p_latin1, const String &p_string) {
	return String(p_latin1) != p_string;
}

bool operator==(const wchar_t *p_text, const String &p_string) {
	return String(p_text) == p_string;
}

bool operator!=(const wchar_t *p_text, const String &p_string) {
	return String(p_text) != p_string;
}

bool operator==(const char16_t *p_utf16, const String &p_string) {
	return String(p_utf16) == p_string;
}

bool operator!=(const char16_t *p_utf16, const String &p_string) {
	return String(p_utf16) != p_string;
}

bool operator==(const char32_t *p_text, const String &p_string) {
	return String(p_text) == p_string;
}

bool operator!=(const char32_t *p_text, const String &p_string) {
	return String(p_text) != p_string;
}

String operator+(const char *p_latin1, const String &p_string) {
	return String(p_latin1) + p_string;
}

String operator+(const wchar_t *p_text, const String &p_string) {
	return String(p_text) + p_string;
}

String operator+(const char16_t *p_utf16, const String &p_string) {
	return String(p_utf16) + p_string;
}

String operator+(const char32_t *p_text, const String &p_string) {
	return String(p_text) + p_string;
}

String operator+(char32_t p_char, const String &p_string) {
	return String::chr(p_char) + p_string;
}

String itos(int64_t p_value) {
	return String::num_int64(p_value, 10, false);
}

String uitos(uint64_t p_value) {
	return String::num_uint64(static_cast<int64_t>(p_value), 10, false);
}

String rtos(double p_value) {
	return String::num(p_value, -1);
}

String rtoss(double p_value) {
	return String::num_scientific(p_value);
}

// StringName.

StringName::StringName(const String &p_text) {
	construct_with(_opaque, sizeof(_opaque), internal::string_name_bindings, 2, p_text._native_ptr());
}

StringName::StringName(const char *p_latin1, bool p_static) {
	std::memset(_opaque, 0, sizeof(_opaque));
	internal::string_name_new_with_latin1_chars(_opaque, p_latin1, p_static ? 1 : 0);
}

StringName::StringName(const wchar_t *p_text) :
		StringName(String(p_text)) {}

StringName::StringName(const char16_t *p_utf16) :
		StringName(String(p_utf16)) {}

StringName::StringName(const char32_t *p_text) :
		StringName(String(p_text)) {}

bool StringName::operator==(const StringName &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(string_name_bindings, STRING_NAME_OPERATORS, OP_EQUAL, STRING_NAME), _opaque, p_other._opaque);
}

bool StringName::operator!=(const StringName &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(string_name_bindings, STRING_NAME_OPERATORS, OP_NOT_EQUAL, STRING_NAME), _opaque, p_other._opaque);
}

bool StringName::operator<(const StringName &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(string_name_bindings, STRING_NAME_OPERATORS, OP_LESS, STRING_NAME), _opaque, p_other._opaque);
}

bool StringName::operator<=(const StringName &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(string_name_bindings, STRING_NAME_OPERATORS, OP_LESS_EQUAL, STRING_NAME), _opaque, p_other._opaque);
}

bool StringName::operator>(const StringName &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(string_name_bindings, STRING_NAME_OPERATORS, OP_GREATER, STRING_NAME), _opaque, p_other._opaque);
}

bool StringName::operator>=(const StringName &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(string_name_bindings, STRING_NAME_OPERATORS, OP_GREATER_EQUAL, STRING_NAME), _opaque, p_other._opaque);
}

bool StringName::operator==(const String &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(string_name_bindings, STRING_NAME_OPERATORS, OP_EQUAL, STRING), _opaque, p_other._native_ptr());
}

bool StringName::operator!=(const String &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(string_name_bindings, STRING_NAME_OPERATORS, OP_NOT_EQUAL, STRING), _opaque, p_other._native_ptr());
}

String StringName::operator+(const String &p_other) const {
	return internal::evaluate_operator<String>(VELMOR_OPERATOR(string_name_bindings, STRING_NAME_OPERATORS, OP_ADD, STRING), _opaque, p_other._native_ptr());
}

String StringName::operator+(const StringName &p_other) const {
	return internal::evaluate_operator<String>(VELMOR_OPERATOR(string_name_bindings, STRING_NAME_OPERATORS, OP_ADD, STRING_NAME), _opaque, p_other._opaque);
}

bool StringName::operator!() const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(string_name_bindings, STRING_NAME_OPERATORS, OP_NOT, NIL), _opaque, nullptr);
}

// NodePath.

NodePath::NodePath(const String &p_text) {
	construct_with(_opaque, sizeof(_opaque), internal::node_path_bindings, 2, p_text._native_ptr());
}

NodePath::NodePath(const char *p_latin1) :
		NodePath(String(p_latin1)) {}

NodePath::NodePath(const wchar_t *p_text) :
		NodePath(String(p_text)) {}

NodePath::NodePath(const char16_t *p_utf16) :
		NodePath(String(p_utf16)) {}

NodePath::NodePath(const char32_t *p_text) :
		NodePath(String(p_text)) {}

bool NodePath::operator==(const NodePath &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(node_path_bindings, NODE_PATH_OPERATORS, OP_EQUAL, NODE_PATH), _opaque, p_other._opaque);
}

bool NodePath::operator!=(const NodePath &p_other) const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(node_path_bindings, NODE_PATH_OPERATORS, OP_NOT_EQUAL, NODE_PATH), _opaque, p_other._opaque);
}

bool NodePath::operator!() const {
	return internal::evaluate_operator<bool>(VELMOR_OPERATOR(node_path_bindings, NODE_PATH_OPERATORS, OP_NOT, NIL), _opaque, nullptr);
}

} // namespace velmor
