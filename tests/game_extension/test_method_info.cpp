// Method declarations and method descriptions, with their dictionary form.

#include "value_fixture.h"

#include <velmor_cpp/core/method_info.h>
#include <velmor_cpp/core/property_info.h>

#include <gtest/gtest.h>

#include <string>

namespace velmor_test {
namespace {

using velmor::Array;
using velmor::Dictionary;
using velmor::MethodInfo;
using velmor::PropertyInfo;
using velmor::String;
using velmor::StringName;
using velmor::Variant;

using MethodInfoTest = ValueTest;

std::string text(const StringName &p_name) {
	return String(p_name).utf8().get_data();
}

TEST_F(MethodInfoTest, DeclarationsKeepTheirNamesInCallOrder) {
	const velmor::MethodDecl decl = velmor::D_METHOD("drone_follow", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j");
	EXPECT_EQ(text(decl.name), "drone_follow");
	std::string names;
	for (const StringName &name : decl.args) {
		names += text(name);
	}
	EXPECT_EQ(names, "abcdefghij");
	EXPECT_TRUE(velmor::MethodDecl("clear").args.empty());
	EXPECT_EQ(velmor::MethodDecl("forget", "id").args.size(), 1u);
}

TEST_F(MethodInfoTest, AnEmptyDictionaryGivesTheDefaults) {
	const MethodInfo info = MethodInfo::from_dict(Dictionary());
	EXPECT_EQ(info.flags, uint32_t(velmor::METHOD_FLAG_NORMAL));
	EXPECT_EQ(info.return_val.usage, uint32_t(velmor::PROPERTY_USAGE_DEFAULT));
	EXPECT_EQ(info.return_val.type, 0);
	EXPECT_EQ(info.id, 0);
	EXPECT_TRUE(info.arguments.is_empty());
	EXPECT_TRUE(info.default_arguments.is_empty());
}

TEST_F(MethodInfoTest, DictionariesConvertBothWays) {
	MethodInfo info(PropertyInfo(Variant::OBJECT, StringName("result"), velmor::PROPERTY_HINT_RESOURCE_TYPE, String("Texture2D")), StringName("pick"));
	info.flags = 33;
	info.id = 4;
	info.arguments.push_back(PropertyInfo(Variant::INT, StringName("index")));
	info.arguments.push_back(PropertyInfo(Variant::FLOAT, StringName("weight"), 0, String(), 2));
	info.default_arguments.push_back(Variant(0.5));

	const Dictionary dict = info.to_dict();
	EXPECT_EQ(int64_t(dict["flags"]), 33);
	EXPECT_EQ(int64_t(dict["id"]), 4);
	const Array args = Array(dict["args"]);
	EXPECT_EQ(args.size(), 2);
	EXPECT_EQ(int64_t(args.get_typed_builtin()), int64_t(Variant::DICTIONARY));

	const MethodInfo back = MethodInfo::from_dict(dict);
	EXPECT_EQ(text(back.name), "pick");
	EXPECT_EQ(back.flags, 33u);
	// "id" is not read back.
	EXPECT_EQ(back.id, 0);
	ASSERT_EQ(back.arguments.size(), 2u);
	EXPECT_EQ(text(back.arguments[1].name), "weight");
	EXPECT_EQ(back.arguments[1].usage, 2u);
	EXPECT_EQ(back.return_val.hint, 17u);
	EXPECT_EQ(text(back.return_val.class_name), "Texture2D");
	ASSERT_EQ(back.default_arguments.size(), 1u);
	EXPECT_EQ(double(back.default_arguments[0]), 0.5);

	// No arguments still writes an empty typed array.
	const Array none = Array(MethodInfo(StringName("idle")).to_dict()["args"]);
	EXPECT_EQ(none.size(), 0);
	EXPECT_EQ(int64_t(none.get_typed_builtin()), int64_t(Variant::DICTIONARY));
}

TEST_F(MethodInfoTest, ConstructorsSetTheResult) {
	EXPECT_EQ(MethodInfo(Variant::BOOL).return_val.type, int32_t(Variant::BOOL));
	const MethodInfo named(Variant::INT, StringName("count"));
	EXPECT_EQ(named.return_val.type, int32_t(Variant::INT));
	EXPECT_EQ(text(named.name), "count");
	// With the resource-type hint the class name is the hint text.
	const PropertyInfo typed(Variant::OBJECT, StringName(), velmor::PROPERTY_HINT_RESOURCE_TYPE, String("Texture2D"), 6, StringName("Ignored"));
	EXPECT_EQ(text(typed.class_name), "Texture2D");
	const PropertyInfo plain(Variant::OBJECT, StringName(), 0, String(), 6, StringName("Node"));
	EXPECT_EQ(text(plain.class_name), "Node");
}

} // namespace
} // namespace velmor_test
