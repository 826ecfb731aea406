// The signature table of the built-in methods: the hashes the library
// fetches with, the signatures the engine's registrations must have, and the
// order in which start-up fetches the 631 methods.

#include "library_fixture.h"
#include "signature_hash.h"

#include "tools/method_signatures/expected_builtin_methods.gen.h"

#include <velmor_cpp/variant/builtin_method_signatures.gen.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace velmor_test {
namespace {

using builtin_method_signatures::EXPECTED_BUILTIN_METHOD_COUNT;
using builtin_method_signatures::EXPECTED_BUILTIN_METHODS;
using builtin_method_signatures::ExpectedBuiltinMethod;
using velmor::internal::BuiltinMethodSignature;

// The classes in the order start-up fetches them, with their type code and
// the library's fetch table.
struct FetchedClass {
	const char *name;
	uint32_t type;
	const BuiltinMethodSignature *methods;
	int count;
};

#define VELMOR_FETCHED(m_name, m_type, m_table) \
	FetchedClass { m_name, m_type, velmor::internal::m_table##_METHODS, velmor::internal::m_table##_METHOD_COUNT }

const std::vector<FetchedClass> FETCH_ORDER = {
	VELMOR_FETCHED("StringName", 21, STRING_NAME),
	VELMOR_FETCHED("String", 4, STRING),
	VELMOR_FETCHED("NodePath", 22, NODE_PATH),
	VELMOR_FETCHED("RID", 23, RID),
	VELMOR_FETCHED("Callable", 25, CALLABLE),
	VELMOR_FETCHED("Signal", 26, SIGNAL),
	VELMOR_FETCHED("Dictionary", 27, DICTIONARY),
	VELMOR_FETCHED("Array", 28, ARRAY),
	VELMOR_FETCHED("PackedByteArray", 29, PACKED_BYTE_ARRAY),
	VELMOR_FETCHED("PackedInt32Array", 30, PACKED_INT32_ARRAY),
	VELMOR_FETCHED("PackedInt64Array", 31, PACKED_INT64_ARRAY),
	VELMOR_FETCHED("PackedFloat32Array", 32, PACKED_FLOAT32_ARRAY),
	VELMOR_FETCHED("PackedFloat64Array", 33, PACKED_FLOAT64_ARRAY),
	VELMOR_FETCHED("PackedStringArray", 34, PACKED_STRING_ARRAY),
	VELMOR_FETCHED("PackedVector2Array", 35, PACKED_VECTOR2_ARRAY),
	VELMOR_FETCHED("PackedVector3Array", 36, PACKED_VECTOR3_ARRAY),
	VELMOR_FETCHED("PackedVector4Array", 38, PACKED_VECTOR4_ARRAY),
	VELMOR_FETCHED("PackedColorArray", 37, PACKED_COLOR_ARRAY),
};

#undef VELMOR_FETCHED

const FetchedClass &fetched_class(const std::string &p_name) {
	for (const FetchedClass &fetched : FETCH_ORDER) {
		if (p_name == fetched.name) {
			return fetched;
		}
	}
	ADD_FAILURE() << "no class " << p_name;
	return FETCH_ORDER[0];
}

std::vector<std::string> split_names(const char *p_list) {
	std::vector<std::string> names;
	std::string current;
	for (const char *c = p_list; *c != '\0'; c++) {
		if (*c == ' ') {
			if (!current.empty()) {
				names.push_back(current);
			}
			current.clear();
		} else {
			current += *c;
		}
	}
	if (!current.empty()) {
		names.push_back(current);
	}
	return names;
}

// The method lists as the library's description of the built-in types gives
// them, written out here a second time.
const char *const STRING_LIST =
		"casecmp_to nocasecmp_to naturalcasecmp_to naturalnocasecmp_to filecasecmp_to filenocasecmp_to length substr "
		"get_slice get_slicec get_slice_count find findn count countn rfind rfindn match matchn begins_with ends_with "
		"is_subsequence_of is_subsequence_ofn bigrams similarity format replace replacen replace_char replace_chars "
		"remove_char remove_chars repeat reverse insert erase capitalize to_camel_case to_pascal_case to_snake_case "
		"to_kebab_case split rsplit split_floats join to_upper to_lower left right strip_edges strip_escapes lstrip "
		"rstrip get_extension get_basename path_join unicode_at indent dedent hash md5_text sha1_text sha256_text "
		"md5_buffer sha1_buffer sha256_buffer is_empty contains containsn is_absolute_path is_relative_path "
		"simplify_path get_base_dir get_file xml_escape xml_unescape uri_encode uri_decode uri_file_decode c_escape "
		"c_unescape json_escape validate_node_name validate_filename is_valid_ascii_identifier "
		"is_valid_unicode_identifier is_valid_identifier is_valid_int is_valid_float is_valid_hex_number "
		"is_valid_html_color is_valid_ip_address is_valid_filename to_int to_float hex_to_int bin_to_int lpad rpad "
		"pad_decimals pad_zeros trim_prefix trim_suffix to_ascii_buffer to_utf8_buffer to_utf16_buffer "
		"to_utf32_buffer to_wchar_buffer to_multibyte_char_buffer hex_decode num_scientific num num_int64 num_uint64 "
		"chr humanize_size";
const char *const STRING_STATICS = "num_scientific num num_int64 num_uint64 chr humanize_size";
const char *const NODE_PATH_LIST = "is_absolute get_name_count get_name get_subname_count hash get_subname "
								   "get_concatenated_names get_concatenated_subnames slice get_as_property_path is_empty";
const char *const RID_LIST = "is_valid get_id";
const char *const CALLABLE_LIST = "create callv is_null is_custom is_standard is_valid get_object get_object_id get_method "
								  "get_argument_count get_bound_arguments_count get_bound_arguments get_unbound_arguments_count "
								  "hash bindv unbind call call_deferred rpc rpc_id bind";
const char *const SIGNAL_LIST = "is_null get_object get_object_id get_name connect disconnect is_connected get_connections "
								"has_connections emit";
const char *const DICTIONARY_LIST =
		"size is_empty clear assign sort merge merged has has_all find_key erase hash keys values duplicate "
		"duplicate_deep get get_or_add set is_typed is_typed_key is_typed_value is_same_typed is_same_typed_key "
		"is_same_typed_value get_typed_key_builtin get_typed_value_builtin get_typed_key_class_name "
		"get_typed_value_class_name get_typed_key_script get_typed_value_script make_read_only is_read_only "
		"recursive_equal";
const char *const ARRAY_LIST =
		"size is_empty clear hash assign get set push_back push_front append append_array resize insert remove_at "
		"fill erase front back pick_random find find_custom rfind rfind_custom count has pop_back pop_front pop_at "
		"sort sort_custom shuffle bsearch bsearch_custom reverse duplicate duplicate_deep slice filter map reduce any "
		"all max min is_typed is_same_typed get_typed_builtin get_typed_class_name get_typed_script make_read_only "
		"is_read_only";
const char *const PACKED_LIST = "get set size is_empty push_back append append_array remove_at insert fill resize clear "
								"has reverse slice to_byte_array sort bsearch duplicate find rfind count erase";
const char *const PACKED_BYTE_EXTRAS =
		"get_string_from_ascii get_string_from_utf8 get_string_from_utf16 get_string_from_utf32 get_string_from_wchar "
		"get_string_from_multibyte_char hex_encode compress decompress decompress_dynamic decode_u8 decode_s8 "
		"decode_u16 decode_s16 decode_u32 decode_s32 decode_u64 decode_s64 decode_half decode_float decode_double "
		"has_encoded_var decode_var decode_var_size to_int32_array to_int64_array to_float32_array to_float64_array "
		"to_vector2_array to_vector3_array to_vector4_array to_color_array bswap16 bswap32 bswap64 encode_u8 "
		"encode_s8 encode_u16 encode_s16 encode_u32 encode_s32 encode_u64 encode_s64 encode_half encode_float "
		"encode_double encode_var";

std::vector<std::string> without(const std::vector<std::string> &p_names, const std::vector<std::string> &p_left_out) {
	std::vector<std::string> kept;
	for (const std::string &name : p_names) {
		bool drop = false;
		for (const std::string &out : p_left_out) {
			drop = drop || out == name;
		}
		if (!drop) {
			kept.push_back(name);
		}
	}
	return kept;
}

// Every class's method names, by class name.
std::map<std::string, std::vector<std::string>> described_lists() {
	std::map<std::string, std::vector<std::string>> lists;
	const std::vector<std::string> string_list = split_names(STRING_LIST);
	lists["String"] = string_list;
	// StringName: String's list without the statics, "hash" moved to the end.
	std::vector<std::string> string_name_list = without(without(string_list, split_names(STRING_STATICS)), { "hash" });
	string_name_list.push_back("hash");
	lists["StringName"] = string_name_list;
	lists["NodePath"] = split_names(NODE_PATH_LIST);
	lists["RID"] = split_names(RID_LIST);
	lists["Callable"] = split_names(CALLABLE_LIST);
	lists["Signal"] = split_names(SIGNAL_LIST);
	lists["Dictionary"] = split_names(DICTIONARY_LIST);
	lists["Array"] = split_names(ARRAY_LIST);
	for (const char *packed : { "PackedInt32Array", "PackedInt64Array", "PackedFloat32Array", "PackedFloat64Array", "PackedStringArray",
				 "PackedVector2Array", "PackedVector3Array", "PackedColorArray", "PackedVector4Array" }) {
		lists[packed] = split_names(PACKED_LIST);
	}
	std::vector<std::string> byte_list = without(split_names(PACKED_LIST), { "to_byte_array" });
	for (const std::string &extra : split_names(PACKED_BYTE_EXTRAS)) {
		byte_list.push_back(extra);
	}
	lists["PackedByteArray"] = byte_list;
	return lists;
}

uint32_t independent_hash(const ExpectedBuiltinMethod &p_method) {
	const std::vector<uint32_t> arguments(p_method.argument_types, p_method.argument_types + p_method.argument_count);
	return signature_hash(p_method.is_const, p_method.is_static, p_method.is_vararg, p_method.has_return_value, p_method.return_type, arguments);
}

uint32_t library_hash(const std::string &p_class, const std::string &p_method) {
	const FetchedClass &fetched = fetched_class(p_class);
	for (int i = 0; i < fetched.count; i++) {
		if (p_method == fetched.methods[i].name) {
			return fetched.methods[i].hash;
		}
	}
	ADD_FAILURE() << p_class << " has no method " << p_method;
	return 0;
}

TEST(MethodSignatureTable, TellingHashesOfTheDescription) {
	const char *const packed[] = { "PackedByteArray", "PackedInt32Array", "PackedInt64Array", "PackedFloat32Array", "PackedFloat64Array",
		"PackedStringArray", "PackedVector2Array", "PackedVector3Array", "PackedColorArray", "PackedVector4Array" };
	struct Row {
		std::vector<std::string> classes;
		std::vector<std::string> methods;
		uint32_t hash;
	};
	std::vector<Row> rows = {
		// No arguments, an integer result.
		{ { "String", "StringName" }, { "length", "hash", "to_int" }, 3173160232u },
		{ { "NodePath" }, { "hash", "get_name_count" }, 3173160232u },
		{ { "RID" }, { "get_id" }, 3173160232u },
		{ { "Callable", "Dictionary", "Array" }, { "hash" }, 3173160232u },
		{ { "Dictionary", "Array" }, { "size" }, 3173160232u },
		// No arguments, a truth value.
		{ { "String", "NodePath", "Dictionary", "Array" }, { "is_empty" }, 3918633141u },
		{ { "RID", "Callable" }, { "is_valid" }, 3918633141u },
		{ { "Callable", "Signal" }, { "is_null" }, 3918633141u },
		{ { "NodePath" }, { "is_absolute" }, 3918633141u },
		// No arguments, no result.
		{ { "Dictionary", "Array" }, { "clear", "sort" }, 3218959716u },
		{ { "Array" }, { "reverse", "shuffle" }, 3218959716u },
		{ { "String", "StringName" }, { "capitalize", "to_upper", "md5_text", "get_extension" }, 3942272618u },
		{ { "String", "StringName" }, { "casecmp_to", "nocasecmp_to", "naturalcasecmp_to", "naturalnocasecmp_to", "filecasecmp_to", "filenocasecmp_to", "get_slice_count" }, 2920860731u },
		{ { "String", "StringName" }, { "substr" }, 787537301u },
		{ { "String", "StringName" }, { "find", "findn", "rfind", "rfindn" }, 1760645412u },
		{ { "String", "StringName" }, { "begins_with", "ends_with", "match", "contains" }, 2566493496u },
		{ { "String", "StringName" }, { "similarity" }, 2697460964u },
		{ { "String", "StringName" }, { "format" }, 3212199029u },
		{ { "String", "StringName" }, { "split" }, 1252735785u },
		{ { "String", "StringName" }, { "md5_buffer", "sha1_buffer", "sha256_buffer", "to_ascii_buffer", "to_utf8_buffer", "to_utf16_buffer", "to_utf32_buffer", "to_wchar_buffer", "hex_decode" }, 247621236u },
		{ { "String" }, { "num" }, 1555901022u },
		{ { "String" }, { "chr", "humanize_size" }, 897497541u },
		{ { "String" }, { "num_int64" }, 2111271071u },
		{ { "Dictionary" }, { "get" }, 2205440559u },
		{ { "Dictionary" }, { "set" }, 2175348267u },
		{ { "Array" }, { "get" }, 708700221u },
		{ { "Array" }, { "set" }, 3798478031u },
		{ { "Array" }, { "push_back" }, 3316032543u },
		{ { "Array" }, { "resize" }, 848867239u },
		{ { "PackedByteArray", "PackedInt32Array", "PackedInt64Array" }, { "get" }, 4103005248u },
		{ { "PackedByteArray", "PackedInt32Array", "PackedInt64Array" }, { "set" }, 3638975848u },
		{ { "PackedFloat32Array", "PackedFloat64Array" }, { "get" }, 1401583798u },
		{ { "PackedFloat32Array", "PackedFloat64Array" }, { "set" }, 1113000516u },
		{ { "PackedByteArray" }, { "duplicate" }, 247621236u },
		{ { "Callable" }, { "callv" }, 413578926u },
		{ { "Callable" }, { "call" }, 3643564216u },
		{ { "Signal" }, { "emit" }, 3286317445u },
		{ { "Signal" }, { "connect" }, 979702392u },
	};
	for (const char *type : packed) {
		rows.push_back({ { type }, { "size" }, 3173160232u });
		rows.push_back({ { type }, { "is_empty" }, 3918633141u });
		rows.push_back({ { type }, { "clear", "sort", "reverse" }, 3218959716u });
	}

	for (const Row &row : rows) {
		for (const std::string &type : row.classes) {
			for (const std::string &method : row.methods) {
				EXPECT_EQ(library_hash(type, method), row.hash) << type << "." << method;
			}
		}
	}
}

TEST(MethodSignatureTable, EveryHashFollowsFromItsSignature) {
	ASSERT_EQ(EXPECTED_BUILTIN_METHOD_COUNT, 631);
	for (const ExpectedBuiltinMethod &method : EXPECTED_BUILTIN_METHODS) {
		EXPECT_EQ(independent_hash(method), method.hash) << method.type << " " << method.name;
		EXPECT_LE(method.default_count, method.argument_count) << method.name;
	}
}

TEST(MethodSignatureTable, LibraryAndEngineListsAgreeRowForRow) {
	int row = 0;
	std::map<uint32_t, std::vector<const ExpectedBuiltinMethod *>> by_type;
	for (const ExpectedBuiltinMethod &method : EXPECTED_BUILTIN_METHODS) {
		by_type[method.type].push_back(&method);
	}
	for (const FetchedClass &fetched : FETCH_ORDER) {
		const std::vector<const ExpectedBuiltinMethod *> &expected = by_type[fetched.type];
		ASSERT_EQ(int(expected.size()), fetched.count) << fetched.name;
		for (int i = 0; i < fetched.count; i++) {
			EXPECT_STREQ(fetched.methods[i].name, expected[i]->name) << fetched.name << " #" << i;
			EXPECT_EQ(fetched.methods[i].hash, expected[i]->hash) << fetched.name << "." << fetched.methods[i].name;
			row++;
		}
	}
	EXPECT_EQ(row, 631);
}

TEST(MethodSignatureTable, SignaturesOfSingularMethods) {
	struct Expected {
		uint32_t type;
		const char *name;
		bool is_const;
		bool is_static;
		bool is_vararg;
		bool has_return;
		uint32_t return_type;
		std::vector<uint32_t> arguments;
		int default_count;
		const char *defaults;
	};
	const Expected rows[] = {
		{ 4, "substr", true, false, false, true, 4, { 2, 2 }, 1, "-1" },
		{ 4, "split", true, false, false, true, 34, { 4, 1, 2 }, 3, "\"\", true, 0" },
		{ 4, "format", true, false, false, true, 4, { 0, 4 }, 1, "\"{_}\"" },
		{ 4, "num_int64", false, true, false, true, 4, { 2, 2, 1 }, 2, "10, false" },
		{ 25, "create", false, true, false, true, 25, { 0, 21 }, 0, "" },
		{ 25, "get_object", true, false, false, true, 24, {}, 0, "" },
		{ 25, "bindv", false, false, false, true, 25, { 28 }, 0, "" },
		{ 25, "rpc_id", true, false, true, false, 0, { 2 }, 0, "" },
		{ 26, "emit", true, false, true, false, 0, {}, 0, "" },
		{ 27, "get", true, false, false, true, 0, { 0, 0 }, 1, "null" },
		{ 28, "slice", true, false, false, true, 28, { 2, 2, 2, 1 }, 3, "2147483647, 1, false" },
		{ 28, "reduce", true, false, false, true, 0, { 25, 0 }, 1, "null" },
		{ 29, "bswap16", false, false, false, false, 0, { 2, 2 }, 2, "0, -1" },
		{ 29, "encode_var", false, false, false, true, 2, { 2, 0, 1 }, 1, "false" },
		{ 37, "push_back", false, false, false, true, 1, { 20 }, 0, "" },
		{ 38, "append_array", false, false, false, false, 0, { 38 }, 0, "" },
	};
	for (const Expected &expected : rows) {
		const ExpectedBuiltinMethod *found = nullptr;
		for (const ExpectedBuiltinMethod &method : EXPECTED_BUILTIN_METHODS) {
			if (method.type == expected.type && std::string(method.name) == expected.name) {
				found = &method;
			}
		}
		ASSERT_NE(found, nullptr) << expected.name;
		EXPECT_EQ(found->is_const, expected.is_const) << expected.name;
		EXPECT_EQ(found->is_static, expected.is_static) << expected.name;
		EXPECT_EQ(found->is_vararg, expected.is_vararg) << expected.name;
		EXPECT_EQ(found->has_return_value, expected.has_return) << expected.name;
		EXPECT_EQ(found->return_type, expected.return_type) << expected.name;
		ASSERT_EQ(found->argument_count, int(expected.arguments.size())) << expected.name;
		for (size_t i = 0; i < expected.arguments.size(); i++) {
			EXPECT_EQ(found->argument_types[i], expected.arguments[i]) << expected.name << " argument " << i;
		}
		EXPECT_EQ(found->default_count, expected.default_count) << expected.name;
		EXPECT_STREQ(found->defaults, expected.defaults) << expected.name;
	}
}

using MethodFetchTest = HarnessTest;

TEST_F(MethodFetchTest, StartUpFetchesTheDescribedListsInOrder) {
	ASSERT_TRUE(load_interface(this));

	std::vector<std::string> expected_order;
	const std::map<std::string, std::vector<std::string>> lists = described_lists();
	for (const FetchedClass &fetched : FETCH_ORDER) {
		for (const std::string &name : lists.at(fetched.name)) {
			expected_order.push_back(std::string(fetched.name) + "." + name);
		}
	}
	ASSERT_EQ(expected_order.size(), 631u);

	std::map<uint32_t, std::string> class_names;
	for (const FetchedClass &fetched : FETCH_ORDER) {
		class_names[fetched.type] = fetched.name;
	}
	std::vector<std::string> fetched_order;
	for (const BuiltinMethodFetch &fetch : harness.builtin_method_fetches()) {
		fetched_order.push_back(class_names[fetch.type] + "." + fetch.name);
		EXPECT_TRUE(fetch.expected) << fetched_order.back() << " with hash " << fetch.hash;
	}
	EXPECT_THAT(fetched_order, ::testing::ElementsAreArray(expected_order));
	EXPECT_TRUE(harness.reports().empty());
}

} // namespace
} // namespace velmor_test
