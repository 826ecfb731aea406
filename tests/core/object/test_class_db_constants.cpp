#include "core/object/class_db.h"

#include "object_test_utils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Constants, enumerations and signals registered by class name, as the
// extension interface does.
class ConstBase : public Object {
	VLCLASS(ConstBase, Object);

protected:
	static void _bind_methods() {
		const StringName name = get_class_static();
		ClassDB::bind_integer_constant(name, "Mode", "MODE_OFF", 0);
		ClassDB::bind_integer_constant(name, "Mode", "MODE_ON", 1);
		ClassDB::bind_integer_constant(name, StringName(), "BASE_LIMIT", 64);
		ClassDB::add_signal(name, MethodInfo("base_changed"));
	}
};

class ConstDerived : public ConstBase {
	VLCLASS(ConstDerived, ConstBase);

protected:
	static void _bind_methods() {
		const StringName name = get_class_static();
		ClassDB::bind_integer_constant(name, "Flags", "FLAG_A", 1, true);
		ClassDB::bind_integer_constant(name, "Flags", "FLAG_B", 2, true);
		ClassDB::bind_integer_constant(name, StringName(), "OWN_LIMIT", 8);
		MethodInfo signal("own_changed");
		signal.arguments.push_back(PropertyInfo(Variant::INT, "amount"));
		ClassDB::add_signal(name, signal);
	}
};

class ClassConstants : public testing::Test {
protected:
	void SetUp() override {
		object_test_setup();
		ConstDerived::initialize_class();
	}
};

TEST_F(ClassConstants, IntegerConstantsWithAndWithoutAncestors) {
	bool found = false;
	EXPECT_EQ(ClassDB::get_integer_constant("ConstDerived", "BASE_LIMIT", &found), 64);
	EXPECT_TRUE(found) << "always looked up with the ancestors";
	EXPECT_TRUE(ClassDB::has_integer_constant("ConstDerived", "BASE_LIMIT"));
	EXPECT_FALSE(ClassDB::has_integer_constant("ConstDerived", "BASE_LIMIT", true));
	EXPECT_TRUE(ClassDB::has_integer_constant("ConstDerived", "OWN_LIMIT", true));
	EXPECT_EQ(ClassDB::get_integer_constant("ConstDerived", "NOWHERE", &found), 0);
	EXPECT_FALSE(found);

	List<String> all;
	ClassDB::get_integer_constant_list("ConstDerived", &all);
	EXPECT_THAT(list_texts(all), ElementsAre("MODE_OFF", "MODE_ON", "BASE_LIMIT", "FLAG_A", "FLAG_B", "OWN_LIMIT"));
	List<String> own;
	ClassDB::get_integer_constant_list("ConstDerived", &own, true);
	EXPECT_THAT(list_texts(own), ElementsAre("FLAG_A", "FLAG_B", "OWN_LIMIT"));
}

TEST_F(ClassConstants, Enumerations) {
	EXPECT_EQ(ClassDB::get_integer_constant_enum("ConstDerived", "MODE_ON"), StringName("Mode"));
	EXPECT_EQ(ClassDB::get_integer_constant_enum("ConstDerived", "MODE_ON", true), StringName());
	EXPECT_EQ(ClassDB::get_integer_constant_enum("ConstDerived", "OWN_LIMIT"), StringName()) << "in no enumeration";

	List<StringName> enums;
	ClassDB::get_enum_list("ConstDerived", &enums);
	EXPECT_THAT(list_texts(enums), ElementsAre("Mode", "Flags"));
	List<StringName> constants;
	ClassDB::get_enum_constants("ConstDerived", "Flags", &constants);
	EXPECT_THAT(list_texts(constants), ElementsAre("FLAG_A", "FLAG_B"));
	EXPECT_TRUE(ClassDB::is_enum_bitfield("ConstDerived", "Flags"));
	EXPECT_FALSE(ClassDB::is_enum_bitfield("ConstDerived", "Mode"));
	EXPECT_TRUE(ClassDB::has_enum("ConstDerived", "Mode"));
	EXPECT_FALSE(ClassDB::has_enum("ConstDerived", "Mode", true));

	ReportCapture capture;
	ClassDB::get_enum_constants("ConstDerived", "Mode", &constants, true);
	EXPECT_THAT(list_texts(constants), ElementsAre("FLAG_A", "FLAG_B")) << "the list stays as it was";
	EXPECT_THAT(capture.errors, ElementsAre("E:get_enum_constants|Parameter \"enum_info\" is null."));
}

TEST_F(ClassConstants, Signals) {
	MethodInfo signal;
	EXPECT_TRUE(ClassDB::get_signal("ConstDerived", "base_changed", &signal));
	EXPECT_EQ(signal.name, "base_changed");
	EXPECT_TRUE(ClassDB::has_signal("ConstDerived", "base_changed"));
	EXPECT_FALSE(ClassDB::has_signal("ConstDerived", "base_changed", true));
	signal.name = "kept";
	EXPECT_FALSE(ClassDB::get_signal("ConstDerived", "nowhere", &signal));
	EXPECT_EQ(signal.name, "kept");

	List<MethodInfo> signals;
	ClassDB::get_signal_list("ConstDerived", &signals);
	ASSERT_EQ(signals.size(), 2);
	EXPECT_EQ(signals.get(0).name, "base_changed");
	EXPECT_EQ(signals.get(1).name, "own_changed");
	ASSERT_EQ(signals.get(1).arguments.size(), 1);
	EXPECT_EQ(signals.get(1).arguments[0].name, "amount");

	ReportCapture capture;
	ClassDB::add_signal("ConstDerived", MethodInfo("base_changed"));
	EXPECT_EQ(capture.errors.size(), 1u) << "the type record refuses a signal an ancestor declares";
}

TEST_F(ClassConstants, UnregisteredClassesReportOnlyWhereListed) {
	ReportCapture capture;
	List<String> constants;
	List<StringName> names;
	List<MethodInfo> signals;
	MethodInfo signal;
	bool found = true;
	EXPECT_EQ(ClassDB::get_integer_constant("ConstNowhere", "A", &found), 0);
	EXPECT_FALSE(found);
	ClassDB::get_enum_list("ConstNowhere", &names);
	EXPECT_FALSE(ClassDB::has_signal("ConstNowhere", "a"));
	EXPECT_FALSE(ClassDB::get_signal("ConstNowhere", "a", &signal));
	EXPECT_THAT(capture.errors, IsEmpty());

	ClassDB::get_integer_constant_list("ConstNowhere", &constants);
	EXPECT_FALSE(ClassDB::has_integer_constant("ConstNowhere", "A"));
	EXPECT_EQ(ClassDB::get_integer_constant_enum("ConstNowhere", "A"), StringName());
	ClassDB::get_enum_constants("ConstNowhere", "E", &names);
	EXPECT_FALSE(ClassDB::is_enum_bitfield("ConstNowhere", "E"));
	EXPECT_FALSE(ClassDB::has_enum("ConstNowhere", "E"));
	ClassDB::get_signal_list("ConstNowhere", &signals);
	ClassDB::bind_integer_constant("ConstNowhere", StringName(), "A", 1);
	ClassDB::add_signal("ConstNowhere", MethodInfo("a"));
	const std::string refusal = "Cannot get class \"ConstNowhere\".";
	EXPECT_THAT(capture.errors, ElementsAre("E:get_integer_constant_list|" + refusal, "E:has_integer_constant|Parameter \"type\" is null.",
										"E:get_integer_constant_enum|Parameter \"type\" is null.", "E:get_enum_constants|" + refusal,
										"E:is_enum_bitfield|Parameter \"type\" is null.", "E:has_enum|Parameter \"type\" is null.",
										"E:get_signal_list|" + refusal, "E:bind_integer_constant|" + refusal, "E:add_signal|" + refusal));
	EXPECT_TRUE(constants.is_empty());
	EXPECT_TRUE(names.is_empty());
	EXPECT_TRUE(signals.is_empty());
}

TEST_F(ClassConstants, LineageAndNativeStructures) {
	Vector<StringName> lineage;
	ASSERT_TRUE(ClassDB::get_class_lineage("ConstDerived", lineage));
	std::vector<std::string> names;
	for (const StringName &name : std_vector(lineage)) {
		names.push_back(String(name).utf8().get_data());
	}
	EXPECT_THAT(names, ElementsAre("ConstDerived", "ConstBase", "Object"));
	ASSERT_TRUE(ClassDB::get_class_lineage("Object", lineage));
	EXPECT_EQ(lineage.size(), 1);
	EXPECT_FALSE(ClassDB::get_class_lineage("ConstNowhere", lineage));
	EXPECT_EQ(lineage.size(), 1) << "left untouched";

	ClassDB::register_native_struct("ConstFrame", "float left;float right", 8);
	List<StringName> structs;
	ClassDB::list_native_structs(&structs);
	EXPECT_THAT(list_texts(structs), testing::Contains("ConstFrame"));
	List<String> extensions;
	ClassDB::add_resource_base_extension(StringName("constext"), StringName("ConstDerived"));
	ClassDB::list_resource_extensions(&extensions);
	EXPECT_THAT(list_texts(extensions), testing::Contains("constext"));
}

} // namespace
