#include "core/object/method_info.h"

#include "core/templates/hashfuncs.h"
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

} // namespace
