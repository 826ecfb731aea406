#include "core/variant/container_type_validate.h"

#include "../object/object_test_utils.h"
#include "test_array_objects.h"
#include "variant_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class ContainerRule : public testing::Test {
protected:
	void SetUp() override {
		object_test_setup();
		register_array_test_classes();
	}
};

ContainerTypeValidate rule(Variant::Type p_type, const StringName &p_class = StringName(), const Ref<Script> &p_script = Ref<Script>()) {
	ContainerTypeValidate r;
	r.type = p_type;
	r.class_name = p_class;
	r.script = p_script;
	r.where = "TypedArray";
	return r;
}

const char *const TYPE_FAIL = "_internal_validate|Method/function failed. Returning: false|";
const char *const OBJECT_FAIL = "_internal_validate_object|Method/function failed. Returning: false|";

TEST_F(ContainerRule, UntypedRuleTakesEverythingUnchanged) {
	const ContainerTypeValidate untyped;
	EXPECT_EQ(untyped.type, Variant::NIL);
	EXPECT_STREQ(untyped.where, "container");

	const Variant values[] = { Variant(), Variant(1), Variant(2.5), Variant("text"), Variant(StringName("name")),
		Variant(Vector3(1, 2, 3)), Variant(Array{ 1 }), Variant(PackedInt32Array{ 1, 2 }), new_object<ArrayTestOther>() };
	for (const Variant &value : values) {
		Variant v = value;
		EXPECT_THAT(reports_of([&] { EXPECT_TRUE(untyped.validate(v, "push_back")); }), IsEmpty()) << utf8(Variant::get_type_name(value.get_type()));
		EXPECT_EQ(v.get_type(), value.get_type());
		EXPECT_TRUE(v.identity_compare(value));
	}
}

TEST_F(ContainerRule, OwnBuiltinTypePassesUnchanged) {
	const Variant values[] = { Variant(0), Variant(int64_t(-7)), Variant(""), Variant(Vector3()), Variant(Color(1, 0, 0)),
		Variant(Array{ "nested", 1 }), Variant(PackedStringArray{ String("a") }), Variant(Transform2D()) };
	for (const Variant &value : values) {
		const ContainerTypeValidate r = rule(value.get_type());
		Variant v = value;
		EXPECT_THAT(reports_of([&] { EXPECT_TRUE(r.validate(v, "set")); }), IsEmpty());
		EXPECT_TRUE(v.identity_compare(value));
	}
}

// Until the constructor table is filled nothing is converted, so even a
// strictly convertible type is refused, with the same report as any other.
TEST_F(ContainerRule, OtherBuiltinTypesAreRefusedWithOneReport) {
	struct Case {
		Variant value;
		Variant::Type type;
		const char *operation;
		const char *message;
	} cases[] = {
		{ Variant(Dictionary()), Variant::INT, "push_back", "Attempted to push_back a variable of type 'Dictionary' into a TypedArray of type 'int'." },
		{ Variant(2.5), Variant::INT, "insert", "Attempted to insert a variable of type 'float' into a TypedArray of type 'int'." },
		{ Variant("7"), Variant::INT, "set", "Attempted to set a variable of type 'String' into a TypedArray of type 'int'." },
		{ Variant(StringName("a")), Variant::STRING, "erase", "Attempted to erase a variable of type 'StringName' into a TypedArray of type 'String'." },
		// Only OBJECT takes NIL.
		{ Variant(), Variant::INT, "fill", "Attempted to fill a variable of type 'Nil' into a TypedArray of type 'int'." },
		{ Variant(), Variant::ARRAY, "fill", "Attempted to fill a variable of type 'Nil' into a TypedArray of type 'Array'." },
		{ Variant(3), Variant::OBJECT, "push_front", "Attempted to push_front a variable of type 'int' into a TypedArray of type 'Object'." },
		{ new_object<ArrayTestOther>(), Variant::INT, "set", "Attempted to set a variable of type 'Object' into a TypedArray of type 'int'." },
	};
	for (Case &c : cases) {
		const ContainerTypeValidate r = rule(c.type);
		Variant v = c.value;
		EXPECT_THAT(reports_of([&] { EXPECT_FALSE(r.validate(v, c.operation)); }), ElementsAre(std::string(TYPE_FAIL) + c.message));
		// The refused value is left as it was.
		EXPECT_TRUE(v.identity_compare(c.value));
	}

	// The kind comes from the rule's label.
	ContainerTypeValidate labelled = rule(Variant::INT);
	labelled.where = "TypedDictionary.Key";
	Variant v("x");
	EXPECT_THAT(reports_of([&] { labelled.validate(v, "set"); }),
			ElementsAre(std::string(TYPE_FAIL) + "Attempted to set a variable of type 'String' into a TypedDictionary.Key of type 'int'."));
}

TEST_F(ContainerRule, NilStandsForANullObject) {
	const Ref<Script> script = make_test_script();
	const ContainerTypeValidate rules[] = { rule(Variant::OBJECT), rule(Variant::OBJECT, "ArrayTestBase"), rule(Variant::OBJECT, "ArrayTestBase", script) };
	for (const ContainerTypeValidate &r : rules) {
		Variant nil;
		Variant null_object(static_cast<Object *>(nullptr));
		EXPECT_THAT(reports_of([&] {
			EXPECT_TRUE(r.validate(nil, "push_back"));
			EXPECT_TRUE(r.validate(null_object, "push_back"));
		}),
				IsEmpty());
		EXPECT_EQ(nil.get_type(), Variant::NIL);
		EXPECT_EQ(null_object.get_type(), Variant::OBJECT);
	}
}

TEST_F(ContainerRule, ObjectClassMustBeOrDeriveFromTheRuleClass) {
	const Variant base = new_object<ArrayTestBase>();
	const Variant derived = new_object<ArrayTestDerived>();
	const Variant other = new_object<ArrayTestOther>();

	const ContainerTypeValidate any_object = rule(Variant::OBJECT);
	const ContainerTypeValidate of_base = rule(Variant::OBJECT, "ArrayTestBase");
	const ContainerTypeValidate of_derived = rule(Variant::OBJECT, "ArrayTestDerived");

	for (const Variant &v : { base, derived, other }) {
		EXPECT_TRUE(any_object.validate_object(v, "set"));
	}
	EXPECT_THAT(reports_of([&] {
		Variant v = base;
		EXPECT_TRUE(of_base.validate(v, "set"));
		v = derived;
		EXPECT_TRUE(of_base.validate(v, "set"));
		v = derived;
		EXPECT_TRUE(of_derived.validate(v, "set"));
	}),
			IsEmpty());

	EXPECT_THAT(reports_of([&] {
		Variant v = other;
		EXPECT_FALSE(of_base.validate(v, "push_back"));
		EXPECT_FALSE(of_derived.validate_object(base, "assign"));
	}),
			ElementsAre(std::string(OBJECT_FAIL) + "Attempted to push_back an object of type 'ArrayTestOther' into a TypedArray, which does not inherit from 'ArrayTestBase'.",
					std::string(OBJECT_FAIL) + "Attempted to assign an object of type 'ArrayTestBase' into a TypedArray, which does not inherit from 'ArrayTestDerived'."));
}

TEST_F(ContainerRule, FreedObjectIsTakenAsNullWithoutTouchingIt) {
	Object *plain = memnew(Object);
	const Variant stale(plain);
	memdelete(plain);
	const ContainerTypeValidate of_base = rule(Variant::OBJECT, "ArrayTestBase", make_test_script());
	EXPECT_THAT(reports_of([&] { EXPECT_TRUE(of_base.validate_object(stale, "set")); }), IsEmpty());
}

// No object can carry a script yet, so with a script requirement every
// object is refused; the message names the class of the required script.
TEST_F(ContainerRule, ScriptRequirementRefusesObjectsWithoutAScript) {
	const ContainerTypeValidate r = rule(Variant::OBJECT, "ArrayTestBase", make_test_script());
	Variant v = new_object<ArrayTestDerived>();
	const Variant before = v;
	EXPECT_THAT(reports_of([&] { EXPECT_FALSE(r.validate(v, "fill")); }),
			ElementsAre(std::string(OBJECT_FAIL) + "Attempted to fill an object into a TypedArray, that does not inherit from 'ArrayTestScript'."));
	EXPECT_TRUE(v.identity_compare(before));

	// The class check still comes first.
	v = new_object<ArrayTestOther>();
	EXPECT_THAT(reports_of([&] { r.validate(v, "fill"); }),
			ElementsAre(std::string(OBJECT_FAIL) + "Attempted to fill an object of type 'ArrayTestOther' into a TypedArray, which does not inherit from 'ArrayTestBase'."));
}

TEST_F(ContainerRule, CanReference) {
	const Ref<ArrayTestScript> root = make_test_script();
	const Ref<ArrayTestScript> child = make_test_script(root);
	const Ref<ArrayTestScript> stranger = make_test_script();

	struct Case {
		ContainerTypeValidate receiver;
		ContainerTypeValidate source;
		bool expected;
	} cases[] = {
		{ rule(Variant::INT), rule(Variant::INT), true },
		{ rule(Variant::INT), rule(Variant::FLOAT), false },
		{ rule(Variant::INT), rule(Variant::NIL), false },
		{ rule(Variant::NIL), rule(Variant::INT), false },
		{ rule(Variant::OBJECT), rule(Variant::OBJECT, "ArrayTestOther"), true },
		{ rule(Variant::OBJECT), rule(Variant::OBJECT, "ArrayTestBase", root), true },
		{ rule(Variant::OBJECT, "ArrayTestBase"), rule(Variant::OBJECT), false },
		{ rule(Variant::OBJECT, "ArrayTestBase"), rule(Variant::OBJECT, "ArrayTestDerived"), true },
		{ rule(Variant::OBJECT, "ArrayTestDerived"), rule(Variant::OBJECT, "ArrayTestBase"), false },
		{ rule(Variant::OBJECT, "ArrayTestBase"), rule(Variant::OBJECT, "ArrayTestOther"), false },
		{ rule(Variant::OBJECT, "ArrayTestBase"), rule(Variant::OBJECT, "ArrayTestBase", root), true },
		{ rule(Variant::OBJECT, "ArrayTestBase", root), rule(Variant::OBJECT, "ArrayTestBase"), false },
		{ rule(Variant::OBJECT, "ArrayTestBase", root), rule(Variant::OBJECT, "ArrayTestDerived", root), true },
		{ rule(Variant::OBJECT, "ArrayTestBase", root), rule(Variant::OBJECT, "ArrayTestDerived", child), true },
		{ rule(Variant::OBJECT, "ArrayTestBase", child), rule(Variant::OBJECT, "ArrayTestBase", root), false },
		{ rule(Variant::OBJECT, "ArrayTestBase", root), rule(Variant::OBJECT, "ArrayTestBase", stranger), false },
	};
	int i = 0;
	for (const Case &c : cases) {
		EXPECT_EQ(c.receiver.can_reference(c.source), c.expected) << "case " << i;
		i++;
	}
}

TEST_F(ContainerRule, EqualityIgnoresTheLabel) {
	const Ref<ArrayTestScript> script = make_test_script();
	ContainerTypeValidate a = rule(Variant::OBJECT, "ArrayTestBase", script);
	ContainerTypeValidate b = a;
	b.where = "container";
	EXPECT_TRUE(a == b);
	b.script = make_test_script();
	EXPECT_TRUE(a != b);
	b = a;
	b.class_name = "ArrayTestDerived";
	EXPECT_FALSE(a == b);
	EXPECT_FALSE(rule(Variant::INT) == rule(Variant::FLOAT));
	EXPECT_TRUE(rule(Variant::INT) == rule(Variant::INT));
}

} // namespace
