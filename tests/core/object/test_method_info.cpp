#include "core/object/method_info.h"

#include "core/templates/hashfuncs.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "object_test_utils.h"

#include <gtest/gtest.h>

namespace {

class Descriptions : public testing::Test {
protected:
	void SetUp() override { object_test_setup(); }
};

TEST_F(Descriptions, PropertyDefaultsAndTheResourceHintRule) {
	const PropertyInfo plain;
	EXPECT_EQ(plain.type, Variant::NIL);
	EXPECT_TRUE(plain.name.is_empty());
	EXPECT_TRUE(plain.class_name.is_empty());
	EXPECT_EQ(plain.hint, PROPERTY_HINT_NONE);
	EXPECT_TRUE(plain.hint_string.is_empty());
	EXPECT_EQ(plain.usage, 6u);

	// Everything after the type may be left out.
	const PropertyInfo bare(Variant::INT);
	EXPECT_EQ(bare.type, Variant::INT);
	EXPECT_TRUE(bare.name.is_empty());
	EXPECT_TRUE(bare.class_name.is_empty());
	EXPECT_EQ(bare.hint, PROPERTY_HINT_NONE);
	EXPECT_EQ(bare.usage, 6u);

	const PropertyInfo resource(Variant::OBJECT, "texture", PROPERTY_HINT_RESOURCE_TYPE, "Texture2D", PROPERTY_USAGE_DEFAULT, "Ignored");
	EXPECT_EQ(resource.class_name, StringName("Texture2D"));
	const PropertyInfo node(Variant::OBJECT, "target", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_DEFAULT, "Node");
	EXPECT_EQ(node.class_name, StringName("Node"));

	PropertyInfo assigned(Variant::INT, "x", PROPERTY_HINT_RANGE, "0,10", PROPERTY_USAGE_STORAGE, "Enum");
	assigned = plain;
	EXPECT_EQ(assigned.type, Variant::NIL);
	EXPECT_TRUE(assigned.class_name.is_empty());
	EXPECT_EQ(assigned.usage, 6u);
}

TEST_F(Descriptions, FlagValues) {
	EXPECT_EQ(uint32_t(PROPERTY_USAGE_SECRET), 0x20000000u);
	EXPECT_EQ(uint32_t(PROPERTY_USAGE_NO_EDITOR), 2u);
	EXPECT_EQ(int(PROPERTY_HINT_GROUP_ENABLE), 42);
	EXPECT_EQ(int(PROPERTY_HINT_MAX), 45);
	EXPECT_EQ(uint32_t(METHOD_FLAG_VIRTUAL_REQUIRED), 128u);
	EXPECT_EQ(MethodInfo().flags, uint32_t(METHOD_FLAGS_DEFAULT));
}

TEST_F(Descriptions, SignatureHashCheckValues) {
	struct Case {
		const char *what;
		MethodInfo method;
		uint32_t hash;
	};
	MethodInfo const_method;
	const_method.flags = METHOD_FLAG_NORMAL | METHOD_FLAG_CONST;
	MethodInfo int_argument("f", { PropertyInfo(Variant::INT, "a") });
	MethodInfo int_result;
	int_result.return_value.type = Variant::INT;
	const Case cases[] = {
		{ "nothing", MethodInfo(), 0xbfdd6d64 },
		{ "const", const_method, 0xf17ee1d5 },
		{ "one int argument", int_argument, 0x4cad1009 },
		{ "int result", int_result, 0x92556f73 },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(c.method.get_signature_hash(), c.hash) << c.what;
	}
}

TEST_F(Descriptions, SignatureHashIgnoresNamesHintsAndUsage) {
	MethodInfo a("first", { PropertyInfo(Variant::FLOAT, "x", PROPERTY_HINT_RANGE, "0,1", PROPERTY_USAGE_STORAGE) });
	MethodInfo b("second", { PropertyInfo(Variant::FLOAT, "y") });
	a.id = 4;
	b.flags |= METHOD_FLAG_EDITOR;
	EXPECT_EQ(a.get_signature_hash(), b.get_signature_hash());

	MethodInfo typed("f", { PropertyInfo(Variant::OBJECT, "o", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_DEFAULT, "Node") });
	MethodInfo untyped("f", { PropertyInfo(Variant::OBJECT, "o") });
	EXPECT_NE(typed.get_signature_hash(), untyped.get_signature_hash());

	MethodInfo vararg;
	vararg.flags |= METHOD_FLAG_VARARG;
	EXPECT_NE(vararg.get_signature_hash(), MethodInfo().get_signature_hash());

	// A nil result counts only when it stands for any value.
	MethodInfo any_result;
	any_result.return_value.usage |= PROPERTY_USAGE_NIL_IS_VARIANT;
	MethodInfo named_nil;
	named_nil.return_value.class_name = "Node";
	EXPECT_NE(any_result.get_signature_hash(), MethodInfo().get_signature_hash());
	EXPECT_EQ(named_nil.get_signature_hash(), MethodInfo().get_signature_hash());

	MethodInfo with_default("f", { PropertyInfo(Variant::INT, "a") });
	with_default.default_arguments.push_back(Variant(1));
	EXPECT_NE(with_default.get_signature_hash(), 0x4cad1009u) << "the count of defaults enters the hash";

	// The default values themselves enter the hash, after their count.
	MethodInfo other_default = with_default;
	other_default.default_arguments.write[0] = Variant(2);
	EXPECT_NE(other_default.get_signature_hash(), with_default.get_signature_hash());
	uint32_t expected = hash_murmur3_word(0, 0x7F07C65); // no result
	expected = hash_murmur3_word(1, expected); // one argument
	expected = hash_murmur3_word(uint32_t(Variant::INT), expected);
	expected = hash_murmur3_word(1, expected); // one default
	expected = hash_murmur3_word(Variant(1).hash(), expected);
	expected = hash_murmur3_word(0, expected);
	expected = hash_murmur3_word(0, expected);
	EXPECT_EQ(with_default.get_signature_hash(), hash_murmur3_finish(expected));
}

// The keys of a dictionary in order, as UTF-8.
std::vector<std::string> key_names(const Dictionary &p_dict) {
	std::vector<std::string> out;
	for (const Variant &key : p_dict.get_key_list()) {
		out.push_back(String(key).utf8().get_data());
	}
	return out;
}

TEST_F(Descriptions, PropertyDictionaryForm) {
	const PropertyInfo empty = PropertyInfo::from_dict(Dictionary());
	EXPECT_EQ(empty.type, Variant::NIL);
	EXPECT_TRUE(empty.name.is_empty());
	EXPECT_TRUE(empty.class_name.is_empty());
	EXPECT_EQ(empty.hint, PROPERTY_HINT_NONE);
	EXPECT_TRUE(empty.hint_string.is_empty());
	EXPECT_EQ(empty.usage, 6u);
	const Dictionary empty_form = empty;
	EXPECT_EQ(key_names(empty_form), (std::vector<std::string>{ "name", "class_name", "type", "hint", "hint_string", "usage" }));

	const PropertyInfo node(Variant::OBJECT, "target", PROPERTY_HINT_NODE_TYPE, "Node", PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_SECRET, "Node");
	const Dictionary form = node;
	EXPECT_EQ(form["name"], Variant("target"));
	EXPECT_EQ(form["class_name"].get_type(), Variant::STRING_NAME);
	EXPECT_EQ(form["class_name"], Variant(StringName("Node")));
	EXPECT_EQ(form["type"], Variant(int(Variant::OBJECT)));
	EXPECT_EQ(form["hint"], Variant(int(PROPERTY_HINT_NODE_TYPE)));
	EXPECT_EQ(form["hint_string"], Variant("Node"));
	EXPECT_EQ(form["usage"], Variant(0x20000006));

	const PropertyInfo back = PropertyInfo::from_dict(form);
	EXPECT_EQ(back.type, node.type);
	EXPECT_EQ(back.name, node.name);
	EXPECT_EQ(back.class_name, node.class_name);
	EXPECT_EQ(back.hint, node.hint);
	EXPECT_EQ(back.hint_string, node.hint_string);
	EXPECT_EQ(back.usage, node.usage);

	// The resource hint names the class only at construction.
	Dictionary resource;
	resource["hint"] = int(PROPERTY_HINT_RESOURCE_TYPE);
	resource["hint_string"] = "Texture2D";
	resource["unknown"] = 1;
	EXPECT_TRUE(PropertyInfo::from_dict(resource).class_name.is_empty());

	// Values of other types read as zero or empty; the usage reads the full
	// 32 bits.
	Dictionary odd;
	odd["type"] = "text";
	odd["name"] = 5;
	odd["usage"] = int64_t(0x80000000u);
	const PropertyInfo read = PropertyInfo::from_dict(odd);
	EXPECT_EQ(read.type, Variant::NIL);
	EXPECT_EQ(read.name, "5");
	EXPECT_EQ(read.usage, 0x80000000u);

	// The usage bits are written zero-extended: the top bit gives a positive
	// int, not a negative one.
	PropertyInfo high(Variant::INT, "h");
	high.usage = 0x80000006u;
	EXPECT_EQ(Dictionary(high)["usage"], Variant(int64_t(0x80000006u)));
}

TEST_F(Descriptions, MethodDictionaryForm) {
	MethodInfo method("move", { PropertyInfo(Variant::VECTOR2, "by"), PropertyInfo(Variant::FLOAT, "speed") });
	method.return_value = PropertyInfo(Variant::BOOL, "");
	method.flags = METHOD_FLAG_NORMAL | METHOD_FLAG_CONST;
	method.id = 12;
	method.default_arguments.push_back(Variant(1.5));
	method.return_value_metadata = 3;
	method.arguments_metadata.push_back(1);

	const Dictionary form = method;
	EXPECT_EQ(key_names(form), (std::vector<std::string>{ "name", "args", "default_args", "flags", "id", "return" }));
	const Array args = form["args"];
	EXPECT_EQ(args.get_typed_builtin(), uint32_t(Variant::DICTIONARY));
	EXPECT_TRUE(args.get_typed_class_name().is_empty());
	ASSERT_EQ(args.size(), 2);
	EXPECT_EQ(Dictionary(args[1])["name"], Variant("speed"));
	const Array defaults = form["default_args"];
	EXPECT_FALSE(defaults.is_typed());
	EXPECT_EQ(defaults, Array({ Variant(1.5) }));
	EXPECT_EQ(form["flags"], Variant(5));
	EXPECT_EQ(form["id"], Variant(12));
	EXPECT_EQ(Dictionary(form["return"])["type"], Variant(int(Variant::BOOL)));

	// Everything comes back but the id and the metadata codes.
	const MethodInfo back = MethodInfo::from_dict(form);
	EXPECT_EQ(back.name, "move");
	ASSERT_EQ(back.arguments.size(), 2);
	EXPECT_EQ(back.arguments[0].type, Variant::VECTOR2);
	EXPECT_EQ(back.arguments[1].name, "speed");
	ASSERT_EQ(back.default_arguments.size(), 1);
	EXPECT_EQ(back.default_arguments[0], Variant(1.5));
	EXPECT_EQ(back.return_value.type, Variant::BOOL);
	EXPECT_EQ(back.flags, 5u);
	EXPECT_EQ(back.id, 0);
	EXPECT_EQ(back.return_value_metadata, 0);
	EXPECT_TRUE(back.arguments_metadata.is_empty());
	EXPECT_EQ(back.get_signature_hash(), method.get_signature_hash());

	// An argument that is not a dictionary reads as the default description.
	Dictionary loose;
	Array loose_args;
	loose_args.push_back(7);
	loose["args"] = loose_args;
	const MethodInfo read = MethodInfo::from_dict(loose);
	ASSERT_EQ(read.arguments.size(), 1);
	EXPECT_EQ(read.arguments[0].type, Variant::NIL);
	EXPECT_TRUE(read.arguments[0].name.is_empty());
	EXPECT_EQ(read.arguments[0].usage, 6u);
	EXPECT_EQ(read.flags, uint32_t(METHOD_FLAGS_DEFAULT));
	EXPECT_TRUE(read.name.is_empty());

	// The flags are written zero-extended and read back in full.
	MethodInfo high;
	high.flags = 0x80000001u;
	const Dictionary high_form = high;
	EXPECT_EQ(high_form["flags"], Variant(int64_t(0x80000001u)));
	EXPECT_EQ(MethodInfo::from_dict(high_form).flags, 0x80000001u);
}

} // namespace
