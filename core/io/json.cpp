#include "core/io/json.h"

#include "core/object/class_db.h"
#include "core/templates/vector.h"

#include <atomic>
#include <cmath>

const char *JSON::token_name[TOKEN_MAX] = {
	"'{'",
	"'}'",
	"'['",
	"']'",
	"identifier",
	"string",
	"number",
	"':'",
	"','",
	"EOF",
};

void JSON::_bind_methods() {
	ClassDB::bind_static_method(get_class_static(), "stringify", &JSON::stringify, String(), true, false);
	ClassDB::bind_static_method(get_class_static(), "parse_string", &JSON::parse_string);
	ClassDB::bind_method("parse", &JSON::parse, false);

	ClassDB::bind_method("get_data", &JSON::get_data);
	ClassDB::bind_method("set_data", &JSON::set_data);
	ClassDB::bind_method("get_parsed_text", &JSON::get_parsed_text);
	ClassDB::bind_method("get_error_line", &JSON::get_error_line);
	ClassDB::bind_method("get_error_message", &JSON::get_error_message);

	ClassDB::bind_static_method(get_class_static(), "from_native", &JSON::from_native, false);
	ClassDB::bind_static_method(get_class_static(), "to_native", &JSON::to_native, false);

	// Any value: nil stands for "any type" here.
	ClassDB::add_property(get_class_static(), PropertyInfo(Variant::NIL, "data", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT), "set_data", "get_data");
}

// ---- Writing ----

// Set before the first NaN warning is printed, never reset: one warning per
// process. A race costs at most a second warning.
static std::atomic<bool> _nan_warning_shown{ false };

// The string as a JSON string value, quotes included. Backslashes are
// escaped before the escapes that introduce new ones would be doubled.
static void _append_quoted(String &r_result, const String &p_string) {
	r_result += "\"";
	const char32_t *src = p_string.get_data();
	const int64_t len = p_string.length();
	int64_t run_start = 0;
	for (int64_t i = 0; i < len; i++) {
		const char *escape = nullptr;
		switch (src[i]) {
			case '\\':
				escape = "\\\\";
				break;
			case '\b':
				escape = "\\b";
				break;
			case '\f':
				escape = "\\f";
				break;
			case '\n':
				escape = "\\n";
				break;
			case '\r':
				escape = "\\r";
				break;
			case '\t':
				escape = "\\t";
				break;
			case '"':
				escape = "\\\"";
				break;
			case '\v':
				escape = "\\u000b";
				break;
			default:
				continue;
		}
		if (i > run_start) {
			r_result += p_string.substr(run_start, i - run_start);
		}
		r_result += escape;
		run_start = i + 1;
	}
	if (run_start == 0) {
		r_result += p_string;
	} else if (run_start < len) {
		r_result += p_string.substr(run_start);
	}
	r_result += "\"";
}

static String _float_text(double p_value, bool p_full_precision) {
	if (std::isinf(p_value)) {
		// The reader turns these back into infinities.
		return p_value < 0 ? "-1e99999" : "1e99999";
	}
	if (std::isnan(p_value)) {
		if (!_nan_warning_shown.exchange(true)) {
			WARN_PRINT("`NaN` (\"Not a Number\") found in argument passed to JSON.stringify(). `NaN` cannot be represented in JSON, so the value has been replaced with `null`. This warning will not be printed for any later NaN occurrences.");
		}
		return "null";
	}
	if (p_value == 0.0) {
		return "0.0";
	}
	if (p_full_precision) {
		const String text = String::num_scientific(p_value);
		if (!text.contains(".") && !text.contains("e")) {
			return text + ".0";
		}
		return text;
	}
	const int decimals = 14 - int(std::floor(std::log10(std::fabs(p_value))));
	return String::num(p_value, decimals < 1 ? 1 : decimals);
}

void JSON::_stringify(String &r_result, const Variant &p_var, const String &p_indent, int p_cur_indent, bool p_sort_keys, HashSet<uintptr_t> &p_markers, bool p_full_precision) {
	if (p_cur_indent > Variant::MAX_RECURSION_DEPTH) {
		r_result += "...";
		ERR_FAIL_MSG("JSON structure is too deep. Bailing.");
	}

	const char *colon = p_indent.is_empty() ? ":" : ": ";
	const char *end_statement = p_indent.is_empty() ? "" : "\n";

	switch (p_var.get_type()) {
		case Variant::NIL: {
			r_result += "null";
		} break;
		case Variant::BOOL: {
			r_result += p_var.operator bool() ? "true" : "false";
		} break;
		case Variant::INT: {
			r_result += itos(p_var.operator int64_t());
		} break;
		case Variant::FLOAT: {
			r_result += _float_text(p_var.operator double(), p_full_precision);
		} break;
		case Variant::PACKED_INT32_ARRAY:
		case Variant::PACKED_INT64_ARRAY:
		case Variant::PACKED_FLOAT32_ARRAY:
		case Variant::PACKED_FLOAT64_ARRAY:
		case Variant::PACKED_STRING_ARRAY:
		case Variant::ARRAY: {
			const Array a = p_var;
			if (p_markers.has(a.id())) {
				_append_quoted(r_result, "[...]");
				ERR_FAIL_MSG("Converting circular structure to JSON.");
			}
			if (a.is_empty()) {
				r_result += "[]";
				return;
			}
			r_result += "[";
			r_result += end_statement;
			p_markers.insert(a.id());

			bool first = true;
			for (const Variant &element : a) {
				if (first) {
					first = false;
				} else {
					r_result += ",";
					r_result += end_statement;
				}
				r_result += p_indent.repeat(p_cur_indent + 1);
				_stringify(r_result, element, p_indent, p_cur_indent + 1, p_sort_keys, p_markers, p_full_precision);
			}
			r_result += end_statement;
			r_result += p_indent.repeat(p_cur_indent);
			r_result += "]";
			p_markers.erase(a.id());
		} break;
		case Variant::DICTIONARY: {
			const Dictionary d = p_var;
			const uintptr_t id = reinterpret_cast<uintptr_t>(d.id());
			if (p_markers.has(id)) {
				_append_quoted(r_result, "{...}");
				ERR_FAIL_MSG("Converting circular structure to JSON.");
			}
			if (d.is_empty()) {
				r_result += "{}";
				return;
			}
			r_result += "{";
			r_result += end_statement;
			p_markers.insert(id);

			// The entries are visited through pointers into the dictionary,
			// sorted by key when asked: no key or value is copied.
			struct Entry {
				const Variant *key;
				const Variant *value;
			};
			struct EntryOrder {
				bool operator()(const Entry &p_a, const Entry &p_b) const {
					return VariantStringAwareOrder::compare(*p_a.key, *p_b.key);
				}
			};
			Vector<Entry> entries;
			entries.resize(d.size());
			{
				Entry *w = entries.ptrw();
				int i = 0;
				for (const Dictionary::ConstIterator &kv : d) {
					w[i++] = { &kv.key(), &kv.value() };
				}
			}
			if (p_sort_keys) {
				entries.sort_custom<EntryOrder>();
			}

			for (int64_t i = 0; i < entries.size(); i++) {
				if (i > 0) {
					r_result += ",";
					r_result += end_statement;
				}
				r_result += p_indent.repeat(p_cur_indent + 1);
				// Keys are written as strings, one level down.
				const Variant &key = *entries[i].key;
				if (p_cur_indent + 1 > Variant::MAX_RECURSION_DEPTH) {
					_stringify(r_result, key, p_indent, p_cur_indent + 1, p_sort_keys, p_markers, p_full_precision);
				} else if (key.get_type() == Variant::STRING) {
					_append_quoted(r_result, *VariantInternal::get_inline<String>(&key));
				} else {
					_append_quoted(r_result, String(key));
				}
				r_result += colon;
				_stringify(r_result, *entries[i].value, p_indent, p_cur_indent + 1, p_sort_keys, p_markers, p_full_precision);
			}
			r_result += end_statement;
			r_result += p_indent.repeat(p_cur_indent);
			r_result += "}";
			p_markers.erase(id);
		} break;
		default: {
			_append_quoted(r_result, String(p_var));
		} break;
	}
}

String JSON::stringify(const Variant &p_var, const String &p_indent, bool p_sort_keys, bool p_full_precision) {
	String result;
	HashSet<uintptr_t> markers;
	_stringify(result, p_var, p_indent, 0, p_sort_keys, markers, p_full_precision);
	return result;
}

// ---- Reading ----

static bool _is_hex_digit(char32_t p_c) {
	return (p_c >= '0' && p_c <= '9') || (p_c >= 'a' && p_c <= 'f') || (p_c >= 'A' && p_c <= 'F');
}

static int _hex_value(char32_t p_c) {
	if (p_c >= '0' && p_c <= '9') {
		return int(p_c - '0');
	}
	if (p_c >= 'a' && p_c <= 'f') {
		return int(p_c - 'a') + 10;
	}
	return int(p_c - 'A') + 10;
}

// Four hex digits after "\u" at p_str: p_str[0] is the first digit. Reads
// no further than a zero code point.
static Error _read_code_unit(const char32_t *p_str, char32_t &r_unit, String &r_err_str) {
	char32_t unit = 0;
	for (int j = 0; j < 4; j++) {
		const char32_t c = p_str[j];
		if (c == 0) {
			r_err_str = "Unterminated string";
			return ERR_PARSE_ERROR;
		}
		if (!_is_hex_digit(c)) {
			r_err_str = "Malformed hex constant in string";
			return ERR_PARSE_ERROR;
		}
		unit = (unit << 4) | char32_t(_hex_value(c));
	}
	r_unit = unit;
	return OK;
}

Error JSON::next_token(const char32_t *p_str, int &r_index, int p_len, Token &r_token, int &r_line, String &r_err_str) {
	if (p_len < 1) {
		r_err_str = "Unknown error getting token";
		return ERR_PARSE_ERROR;
	}

	while (true) {
		switch (p_str[r_index]) {
			case 0: {
				r_token.type = END;
				return OK;
			}
			case '\n': {
				r_line++;
				r_index++;
			} break;
			case '{': {
				r_token.type = OBJECT_OPEN;
				r_index++;
				return OK;
			}
			case '}': {
				r_token.type = OBJECT_CLOSE;
				r_index++;
				return OK;
			}
			case '[': {
				r_token.type = ARRAY_OPEN;
				r_index++;
				return OK;
			}
			case ']': {
				r_token.type = ARRAY_CLOSE;
				r_index++;
				return OK;
			}
			case ':': {
				r_token.type = COLON;
				r_index++;
				return OK;
			}
			case ',': {
				r_token.type = COMMA;
				r_index++;
				return OK;
			}
			case '"': {
				r_index++;
				String str;
				// Plain characters are copied in runs.
				int run_start = r_index;
				while (true) {
					const char32_t c = p_str[r_index];
					if (c != 0 && c != '"' && c != '\\') {
						if (c == '\n') {
							r_line++;
						}
						r_index++;
						continue;
					}
					if (r_index > run_start) {
						str += String(p_str + run_start, r_index - run_start);
					}
					if (c == 0) {
						r_err_str = "Unterminated string";
						return ERR_PARSE_ERROR;
					}
					if (c == '"') {
						r_index++;
						break;
					}
					{
						r_index++;
						const char32_t next = p_str[r_index];
						char32_t res = 0;
						switch (next) {
							case 0: {
								r_err_str = "Unterminated string";
								return ERR_PARSE_ERROR;
							}
							case 'b':
								res = 8;
								break;
							case 't':
								res = 9;
								break;
							case 'n':
								res = 10;
								break;
							case 'f':
								res = 12;
								break;
							case 'r':
								res = 13;
								break;
							case '"':
							case '\\':
							case '/':
								res = next;
								break;
							case 'u': {
								char32_t unit = 0;
								Error err = _read_code_unit(p_str + r_index + 1, unit, r_err_str);
								if (err != OK) {
									return err;
								}
								r_index += 4;
								if (unit >= 0xDC00 && unit <= 0xDFFF) {
									r_err_str = "Invalid UTF-16 sequence in string, unpaired trail surrogate";
									return ERR_PARSE_ERROR;
								}
								if (unit >= 0xD800 && unit <= 0xDBFF) {
									// A lead surrogate must be followed at once by
									// the escape of its trail surrogate.
									if (p_str[r_index + 1] != '\\' || p_str[r_index + 2] != 'u') {
										r_err_str = "Invalid UTF-16 sequence in string, unpaired lead surrogate";
										return ERR_PARSE_ERROR;
									}
									char32_t trail = 0;
									err = _read_code_unit(p_str + r_index + 3, trail, r_err_str);
									if (err != OK) {
										return err;
									}
									r_index += 6;
									if (trail < 0xDC00 || trail > 0xDFFF) {
										r_err_str = "Invalid UTF-16 sequence in string, unpaired lead surrogate";
										return ERR_PARSE_ERROR;
									}
									res = ((unit - 0xD800) << 10) + (trail - 0xDC00) + 0x10000;
								} else {
									res = unit;
								}
							} break;
							default: {
								r_err_str = "Invalid escape sequence";
								return ERR_PARSE_ERROR;
							}
						}
						if (res == 0) {
							// Kept as a code point of the text, which the
							// String's appending would refuse.
							const int64_t at = str.length();
							str.resize(at + 2);
							str.ptrw()[at] = 0;
							str.ptrw()[at + 1] = 0;
						} else {
							str += res;
						}
					}
					r_index++;
					run_start = r_index;
				}
				r_token.type = STRING;
				r_token.value = str;
				return OK;
			}
			default: {
				const char32_t c = p_str[r_index];
				if (c <= 32) {
					// Every control character is white space here.
					r_index++;
					break;
				}
				if (c == '-' || (c >= '0' && c <= '9')) {
					const char32_t *end = nullptr;
					const double number = String::to_float(p_str + r_index, &end);
					r_token.type = NUMBER;
					r_token.value = number;
					r_index += int(end - (p_str + r_index));
					return OK;
				}
				if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
					int end = r_index;
					while ((p_str[end] >= 'A' && p_str[end] <= 'Z') || (p_str[end] >= 'a' && p_str[end] <= 'z')) {
						end++;
					}
					r_token.type = IDENTIFIER;
					r_token.value = String(p_str + r_index, end - r_index);
					r_index = end;
					return OK;
				}
				r_err_str = "Unexpected character";
				return ERR_PARSE_ERROR;
			}
		}
	}
}

Error JSON::parse_value(Variant &r_value, Token &p_token, const char32_t *p_str, int &r_index, int p_len, int &r_line, int p_depth, String &r_err_str) {
	if (p_depth > Variant::MAX_RECURSION_DEPTH) {
		r_err_str = "JSON structure is too deep";
		return ERR_OUT_OF_MEMORY;
	}

	switch (p_token.type) {
		case OBJECT_OPEN: {
			Dictionary d;
			const Error err = parse_object(d, p_str, r_index, p_len, r_line, p_depth + 1, r_err_str);
			if (err != OK) {
				return err;
			}
			r_value = d;
			return OK;
		}
		case ARRAY_OPEN: {
			Array a;
			const Error err = parse_array(a, p_str, r_index, p_len, r_line, p_depth + 1, r_err_str);
			if (err != OK) {
				return err;
			}
			r_value = a;
			return OK;
		}
		case IDENTIFIER: {
			const String id = p_token.value;
			if (id == "true") {
				r_value = true;
			} else if (id == "false") {
				r_value = false;
			} else if (id == "null") {
				r_value = Variant();
			} else {
				r_err_str = vformat("Expected 'true', 'false', or 'null', got '%s'", id);
				return ERR_PARSE_ERROR;
			}
			return OK;
		}
		case STRING:
		case NUMBER: {
			r_value = p_token.value;
			return OK;
		}
		default: {
			r_err_str = vformat("Expected value, got '%s'", String(token_name[p_token.type]));
			return ERR_PARSE_ERROR;
		}
	}
}

Error JSON::parse_array(Array &r_array, const char32_t *p_str, int &r_index, int p_len, int &r_line, int p_depth, String &r_err_str) {
	Token token;
	bool need_comma = false;

	while (r_index < p_len) {
		Error err = next_token(p_str, r_index, p_len, token, r_line, r_err_str);
		if (err != OK) {
			return err;
		}

		if (token.type == ARRAY_CLOSE) {
			return OK;
		}

		if (need_comma) {
			if (token.type != COMMA) {
				r_err_str = "Expected ','";
				return ERR_PARSE_ERROR;
			}
			need_comma = false;
			continue;
		}

		Variant v;
		err = parse_value(v, token, p_str, r_index, p_len, r_line, p_depth, r_err_str);
		if (err != OK) {
			return err;
		}
		r_array.push_back(v);
		need_comma = true;
	}

	r_err_str = "Expected ']'";
	return ERR_PARSE_ERROR;
}

Error JSON::parse_object(Dictionary &r_object, const char32_t *p_str, int &r_index, int p_len, int &r_line, int p_depth, String &r_err_str) {
	bool at_key = true;
	String key;
	Token token;
	bool need_comma = false;

	while (r_index < p_len) {
		if (at_key) {
			Error err = next_token(p_str, r_index, p_len, token, r_line, r_err_str);
			if (err != OK) {
				return err;
			}

			if (token.type == OBJECT_CLOSE) {
				return OK;
			}

			if (need_comma) {
				if (token.type != COMMA) {
					r_err_str = "Expected '}' or ','";
					return ERR_PARSE_ERROR;
				}
				need_comma = false;
				continue;
			}

			if (token.type != STRING) {
				r_err_str = "Expected key";
				return ERR_PARSE_ERROR;
			}

			key = token.value.operator String();
			err = next_token(p_str, r_index, p_len, token, r_line, r_err_str);
			if (err != OK) {
				return err;
			}
			if (token.type != COLON) {
				r_err_str = "Expected ':'";
				return ERR_PARSE_ERROR;
			}
			at_key = false;
		} else {
			Error err = next_token(p_str, r_index, p_len, token, r_line, r_err_str);
			if (err != OK) {
				return err;
			}

			Variant v;
			err = parse_value(v, token, p_str, r_index, p_len, r_line, p_depth, r_err_str);
			if (err != OK) {
				return err;
			}
			// A repeated key keeps its first position and takes the last
			// value.
			r_object[key] = v;
			need_comma = true;
			at_key = true;
		}
	}

	r_err_str = "Expected '}'";
	return ERR_PARSE_ERROR;
}

Error JSON::parse_text(const String &p_json, Variant &r_ret, String &r_err_str, int &r_err_line) {
	const char32_t *str = p_json.get_data();
	const int len = int(p_json.length());
	int index = 0;
	int line = 0;

	Token token;
	Error err = next_token(str, index, len, token, line, r_err_str);
	if (err == OK) {
		err = parse_value(r_ret, token, str, index, len, line, 0, r_err_str);
	}

	// Trailing white space is allowed, trailing content is not.
	if (err == OK && index < len) {
		err = next_token(str, index, len, token, line, r_err_str);
		if (err != OK || token.type != END) {
			r_err_str = "Expected 'EOF'";
			// A value that was read is dropped.
			r_ret = Variant();
			err = ERR_PARSE_ERROR;
		}
	}

	r_err_line = line;
	return err;
}

Error JSON::parse(const String &p_json_text, bool p_keep_text) {
	const Error err = parse_text(p_json_text, _data, _error_message, _error_line);
	if (err == OK) {
		_error_line = 0;
	}
	if (p_keep_text) {
		_parsed_text = p_json_text;
	}
	return err;
}

Variant JSON::parse_string(const String &p_json_string) {
	Variant data;
	String error_message;
	int error_line = 0;
	const Error err = parse_text(p_json_string, data, error_message, error_line);
	ERR_FAIL_COND_V_MSG(err != OK, Variant(), vformat("Parse JSON failed. Error at line %d: %s", error_line, error_message));
	return data;
}

void JSON::set_data(const Variant &p_data) {
	_data = p_data;
	_parsed_text = String();
}
