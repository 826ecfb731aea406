#pragma once

#include "core/io/resource.h"
#include "core/string/ustring.h"
#include "core/templates/hash_set.h"
#include "core/variant/variant.h"

#include <cstdint>

struct ContainerType;

// JSON text read into engine values and engine values written as JSON text,
// and the engine's native JSON form: every value mapped to one made only of
// JSON-compatible types (null, booleans, strings, arrays and dictionaries)
// and back.
//
// The reader is lenient in three ways: every number becomes a float, a
// comma before a closing bracket or brace is accepted, and raw control
// characters inside strings are kept as they are. Both the reader and the
// writer stop at Variant::MAX_RECURSION_DEPTH levels of nesting; the writer
// also stops at containers that contain themselves.
//
// The native form types every value except null and booleans: scalars as
// strings with a type prefix ("i:5", "f:0.5", "s:text", "sn:name",
// "np:path"), everything else as a dictionary with a "type" key. Objects
// are written only on request (full objects) and read only when allowed,
// like the binary encoding; data from outside the program's own pack must
// be read with objects off.
//
// As a resource, a JSON object holds the value of the last successful parse
// (or the value set), the text of the last parse that kept it, and the
// message and line of the last failed parse. Made with memnew (or
// Ref::instantiate) and held through Ref; freed with its last reference.
// Threads: one JSON object is one thread's at a time; the static functions
// keep their state in the call and may run on any thread.
class JSON : public Resource {
	VLCLASS(JSON, Resource);

	friend struct JSONNativeForm;

	// The tokenizer's output kinds; the error messages show their names.
	enum TokenType {
		OBJECT_OPEN,
		OBJECT_CLOSE,
		ARRAY_OPEN,
		ARRAY_CLOSE,
		IDENTIFIER,
		STRING,
		NUMBER,
		COLON,
		COMMA,
		END,
		TOKEN_MAX
	};

	struct Token {
		TokenType type = END;
		Variant value;
	};

	static const char *token_name[TOKEN_MAX];

	String _parsed_text;
	Variant _data;
	String _error_message;
	int _error_line = 0;

	// ---- Reading ----

	// One token at r_index of the p_len code points at p_str (a zero code
	// point readable at p_len); moves r_index past it.
	static Error next_token(const char32_t *p_str, int &r_index, int p_len, Token &r_token, int &r_line, String &r_err_str);
	// The value that p_token starts; r_value is assigned only on success.
	static Error parse_value(Variant &r_value, Token &p_token, const char32_t *p_str, int &r_index, int p_len, int &r_line, int p_depth, String &r_err_str);
	static Error parse_object(Dictionary &r_object, const char32_t *p_str, int &r_index, int p_len, int &r_line, int p_depth, String &r_err_str);
	static Error parse_array(Array &r_array, const char32_t *p_str, int &r_index, int p_len, int &r_line, int p_depth, String &r_err_str);
	static Error parse_text(const String &p_json, Variant &r_ret, String &r_err_str, int &r_err_line);

	// ---- Writing ----

	static void _stringify(String &r_result, const Variant &p_var, const String &p_indent, int p_cur_indent, bool p_sort_keys, HashSet<uintptr_t> &p_markers, bool p_full_precision);

	// ---- Native form ----

	static Variant _from_native(const Variant &p_variant, bool p_full_objects, int p_depth);
	static Variant _to_native(const Variant &p_json, bool p_allow_objects, int p_depth);
	static bool _encode_container_type(Dictionary &r_dict, const String &p_key, const ContainerType &p_type, bool p_full_objects);
	static bool _decode_container_type(const Dictionary &p_dict, const String &p_key, ContainerType &r_type, bool p_allow_objects);

protected:
	static void _bind_methods();

public:
	// The value as JSON text. With an empty p_indent everything is on one
	// line; otherwise each member is on its own line, indented by p_indent
	// once per level. Floats take fifteen significant digits, or with
	// p_full_precision the shortest text that reads back to the same value.
	static String stringify(const Variant &p_var, const String &p_indent = String(), bool p_sort_keys = true, bool p_full_precision = false);
	// The value of a JSON text; nil (reported) when it does not parse.
	static Variant parse_string(const String &p_json_string);

	// Parses the text into the object's data. On failure the error message
	// and line tell what went wrong, and the data keeps its previous value
	// (except after trailing content, which leaves it null). p_keep_text
	// stores the text as given, whatever the outcome.
	Error parse(const String &p_json_text, bool p_keep_text = false);

	String get_parsed_text() const { return _parsed_text; }
	Variant get_data() const { return _data; }
	// Replaces the data and forgets the parsed text.
	void set_data(const Variant &p_data);
	int get_error_line() const { return _error_line; }
	String get_error_message() const { return _error_message; }

	// The native JSON form of a value; objects only with p_full_objects.
	static Variant from_native(const Variant &p_variant, bool p_full_objects = false);
	// The value a native JSON form stands for; objects are built (any class,
	// any stored property) only with p_allow_objects.
	static Variant to_native(const Variant &p_json, bool p_allow_objects = false);

	JSON() {}
};
