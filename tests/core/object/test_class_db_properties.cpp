#include "core/object/class_db.h"

#include "object_test_utils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class PropBase : public Object {
	VLCLASS(PropBase, Object);

public:
	int value = 0;
	void set_value(int p_value) { value = p_value; }
	int get_value() const { return value; }

	// One setter and getter serve a family of indexed properties.
	std::vector<std::pair<int, Variant>> slot_writes;
	mutable std::vector<int> slot_reads;
	void set_slot(int p_index, const Variant &p_value) { slot_writes.push_back({ p_index, p_value }); }
	Variant get_slot(int p_index) const {
		slot_reads.push_back(p_index);
		return p_index * 10;
	}

	// Bound only after the property that names them.
	String late;
	void set_late(const String &p_text) { late = p_text; }
	String get_late() const { return late; }

	// A setter that needs two arguments: a property write fails through it.
	void set_pair(int p_a, int p_b) { value = p_a + p_b; }

	static inline int made = 0;
	PropBase() { made++; }

protected:
	static void _bind_methods();
};

class PropDerived : public PropBase {
	VLCLASS(PropDerived, PropBase);

public:
	float ratio = 0.5f;
	void set_ratio(float p_ratio) { ratio = p_ratio; }
	float get_ratio() const { return ratio; }

protected:
	static void _bind_methods() {
		ClassDB::bind_method("set_ratio", &PropDerived::set_ratio);
		ClassDB::bind_method("get_ratio", &PropDerived::get_ratio);
		ClassDB::add_property(get_class_static(), PropertyInfo(Variant::FLOAT, "ratio"), "set_ratio", "get_ratio");
	}
	// Validation hides "value" from the editor.
	void _validate_property(PropertyInfo &p_property) const {
		if (p_property.name == "value") {
			p_property.usage = PROPERTY_USAGE_STORAGE;
		}
	}
};

// Registered but never creatable: its defaults are only the explicit ones.
class PropAbstract : public Object {
	VLCLASS(PropAbstract, Object);

public:
	int get_value() const { return 4; }

protected:
	static void _bind_methods() {
		ClassDB::bind_method("get_value", &PropAbstract::get_value);
		ClassDB::add_property(get_class_static(), PropertyInfo(Variant::INT, "value"), StringName(), "get_value");
	}
};

void PropBase::_bind_methods() {
	const StringName name = get_class_static();
	ClassDB::bind_method("set_value", &PropBase::set_value);
	ClassDB::bind_method("get_value", &PropBase::get_value);
	ClassDB::add_property(name, PropertyInfo(Variant::INT, "value"), "set_value", "get_value");
	ClassDB::add_property(name, PropertyInfo(Variant::INT, "write_only"), "set_value", StringName());
	ClassDB::add_property(name, PropertyInfo(Variant::INT, "read_only"), StringName(), "get_value");
	ClassDB::bind_method("set_pair", &PropBase::set_pair);
	ClassDB::add_property(name, PropertyInfo(Variant::INT, "broken", PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_NONE), "set_pair", "get_value");

	ClassDB::bind_method("set_slot", &PropBase::set_slot);
	ClassDB::bind_method("get_slot", &PropBase::get_slot);
	ClassDB::add_property_group(name, "Slots", "slot_", 2);
	ClassDB::add_property(name, PropertyInfo(Variant::INT, "slot_3"), "set_slot", "get_slot", 3);
	ClassDB::add_property_subgroup(name, "Plain", "plain_");

	ClassDB::add_property(name, PropertyInfo(Variant::STRING, "late"), "set_late", "get_late");
	ClassDB::bind_method("set_late", &PropBase::set_late);
	ClassDB::bind_method("get_late", &PropBase::get_late);

	ClassDB::add_property_array_count(name, "Items", "item_count", "set_value", "get_value", "item_");
	ClassDB::add_property_array(name, "items", "item_");

	ClassDB::bind_integer_constant(name, StringName(), "PROP_LIMIT", 12);
	ClassDB::add_signal(name, MethodInfo("changed"));
	ClassDB::set_property_default_value(name, "late", "explicit");
}

class ClassProperties : public testing::Test {
protected:
	void SetUp() override {
		object_test_setup();
		ClassDB::register_class<PropDerived>();
		ClassDB::register_abstract_class<PropAbstract>();
	}
};

TEST_F(ClassProperties, WritesAndReadsGoThroughTheAccessors) {
	PropDerived object;
	bool valid = false;
	EXPECT_TRUE(ClassDB::set_property(&object, "value", 5, &valid));
	EXPECT_TRUE(valid);
	EXPECT_EQ(object.value, 5);
	Variant read;
	EXPECT_TRUE(ClassDB::get_property(&object, "value", read));
	EXPECT_EQ(int(read), 5) << "a parent's accessor serves the derived class";
	EXPECT_TRUE(ClassDB::set_property(&object, "ratio", 0.25, &valid));
	EXPECT_FLOAT_EQ(object.ratio, 0.25f);

	EXPECT_TRUE(ClassDB::set_property(&object, "late", "by name", &valid)) << "bound after the property: called by name";
	EXPECT_TRUE(valid);
	EXPECT_EQ(object.late, "by name");
	EXPECT_TRUE(ClassDB::get_property(&object, "late", read));
	EXPECT_EQ(String(read), "by name");

	valid = true;
	EXPECT_FALSE(ClassDB::set_property(&object, "nowhere", 1, &valid));
	EXPECT_TRUE(valid) << "untouched for a name no class declares";
}

TEST_F(ClassProperties, EmptyAccessorsAndIndexedProperties) {
	PropDerived object;
	object.value = 8;
	Variant read = "untouched";
	EXPECT_TRUE(ClassDB::get_property(&object, "write_only", read));
	EXPECT_EQ(String(read), "untouched") << "an empty getter leaves the value";
	bool valid = true;
	EXPECT_TRUE(ClassDB::set_property(&object, "read_only", 1, &valid));
	EXPECT_FALSE(valid) << "an empty setter";
	EXPECT_EQ(object.value, 8);
	valid = true;
	EXPECT_TRUE(ClassDB::set_property(&object, "broken", 1, &valid));
	EXPECT_FALSE(valid) << "the setter's call failed";
	EXPECT_EQ(object.value, 8);

	EXPECT_TRUE(ClassDB::set_property(&object, "slot_3", "x", &valid));
	EXPECT_TRUE(valid);
	ASSERT_EQ(object.slot_writes.size(), 1u);
	EXPECT_EQ(object.slot_writes[0].first, 3);
	EXPECT_EQ(String(object.slot_writes[0].second), "x");
	EXPECT_TRUE(ClassDB::get_property(&object, "slot_3", read));
	EXPECT_THAT(object.slot_reads, ElementsAre(3));
	EXPECT_EQ(int(read), 30);

	EXPECT_EQ(ClassDB::get_property_index("PropDerived", "slot_3", &valid), 3);
	EXPECT_TRUE(valid);
	EXPECT_EQ(ClassDB::get_property_index("PropDerived", "value"), -1);
	EXPECT_EQ(ClassDB::get_property_index("PropDerived", "nowhere", &valid), -1);
	EXPECT_FALSE(valid);
}

TEST_F(ClassProperties, ReadsAlsoAnswerConstantsMethodsSignalsAndFree) {
	PropDerived object;
	Variant read;
	ASSERT_TRUE(ClassDB::get_property(&object, "PROP_LIMIT", read));
	EXPECT_EQ(read.get_type(), Variant::INT);
	EXPECT_EQ(int(read), 12);
	ASSERT_TRUE(ClassDB::get_property(&object, "get_ratio", read));
	EXPECT_EQ(Callable(read), Callable(&object, "get_ratio"));
	ASSERT_TRUE(ClassDB::get_property(&object, "changed", read));
	EXPECT_EQ(Signal(read), Signal(&object, "changed"));
	ASSERT_TRUE(ClassDB::get_property(&object, "free", read));
	EXPECT_EQ(Callable(read), Callable(&object, "free"));
	read = 1;
	EXPECT_FALSE(ClassDB::get_property(&object, "nowhere", read));
	EXPECT_EQ(int(read), 1);

	bool valid = false;
	EXPECT_EQ(int(object.get("value", &valid)), 0);
	EXPECT_TRUE(valid) << "the object's own read reaches the accessors";

	ReportCapture capture;
	EXPECT_FALSE(ClassDB::get_property(nullptr, "value", read));
	EXPECT_FALSE(ClassDB::set_property(nullptr, "value", 1));
	EXPECT_THAT(capture.errors, ElementsAre("E:get_property|Parameter \"p_object\" is null.", "E:set_property|Parameter \"p_object\" is null."));
}

TEST_F(ClassProperties, Queries) {
	bool valid = false;
	EXPECT_EQ(ClassDB::get_property_type("PropDerived", "ratio", &valid), Variant::FLOAT);
	EXPECT_TRUE(valid);
	EXPECT_EQ(ClassDB::get_property_type("PropDerived", "nowhere", &valid), Variant::NIL);
	EXPECT_FALSE(valid);
	EXPECT_EQ(ClassDB::get_property_setter("PropDerived", "value"), StringName("set_value"));
	EXPECT_EQ(ClassDB::get_property_getter("PropDerived", "write_only"), StringName());
	EXPECT_EQ(ClassDB::get_property_getter("PropNowhere", "value"), StringName());
	EXPECT_TRUE(ClassDB::has_property("PropDerived", "value"));
	EXPECT_FALSE(ClassDB::has_property("PropDerived", "value", true));
	EXPECT_TRUE(ClassDB::has_property("PropDerived", "ratio", true));

	PropertyInfo info;
	EXPECT_TRUE(ClassDB::get_property_info("PropDerived", "value", &info));
	EXPECT_FALSE(ClassDB::get_property_info("PropDerived", "value", nullptr, true));
	EXPECT_FALSE(ClassDB::get_property_info("PropDerived", "Slots")) << "markers are not properties";
	PropDerived validator;
	EXPECT_TRUE(ClassDB::get_property_info("PropDerived", "value", &info, false, &validator));
	EXPECT_EQ(info.usage, uint32_t(PROPERTY_USAGE_STORAGE));
}

TEST_F(ClassProperties, MarkersAndTheListedOrder) {
	List<PropertyInfo> list;
	ClassDB::get_property_list("PropDerived", &list);
	std::vector<std::string> names;
	for (const PropertyInfo &property : list) {
		names.push_back(property.name.utf8().get_data());
	}
	EXPECT_THAT(names, ElementsAre("ratio", "value", "write_only", "read_only", "broken", "Slots", "slot_3", "Plain", "late", "item_count", "items"));

	struct Case {
		int position;
		Variant::Type type;
		const char *hint_string;
		uint32_t usage;
		const char *class_name;
	};
	const Case cases[] = {
		{ 5, Variant::NIL, "slot_,2", PROPERTY_USAGE_GROUP, "" },
		{ 7, Variant::NIL, "plain_", PROPERTY_USAGE_SUBGROUP, "" },
		{ 9, Variant::INT, "", PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_ARRAY, "Items,item_" },
		{ 10, Variant::NIL, "", PROPERTY_USAGE_EDITOR | PROPERTY_USAGE_ARRAY, "item_" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(names[c.position]);
		const PropertyInfo &entry = list.get(c.position);
		EXPECT_EQ(entry.type, c.type);
		EXPECT_EQ(entry.hint, PROPERTY_HINT_NONE);
		EXPECT_EQ(entry.hint_string, c.hint_string);
		EXPECT_EQ(entry.usage, c.usage);
		EXPECT_EQ(entry.class_name, StringName(c.class_name));
	}

	List<PropertyInfo> own;
	ClassDB::get_property_list("PropDerived", &own, true);
	EXPECT_EQ(own.size(), 1);

	PropDerived validator;
	List<PropertyInfo> validated;
	ClassDB::get_property_list("PropBase", &validated, true, &validator);
	EXPECT_EQ(validated.get(0).usage, uint32_t(PROPERTY_USAGE_STORAGE));

	// The object's list: each class's category, then its own properties.
	List<PropertyInfo> object_list;
	validator.get_property_list(&object_list);
	EXPECT_EQ(object_list.get(0).name, "PropBase");
	EXPECT_EQ(object_list.get(0).usage, uint32_t(PROPERTY_USAGE_CATEGORY));
	EXPECT_EQ(object_list.get(1).name, "value");
	EXPECT_EQ(object_list.get(11).name, "PropDerived");
	EXPECT_EQ(object_list.get(12).name, "ratio");
	EXPECT_EQ(object_list.back()->get().name, "script");
	EXPECT_EQ(object_list.back()->get().usage, uint32_t(PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_EDITOR | PROPERTY_USAGE_INTERNAL | PROPERTY_USAGE_NEVER_DUPLICATE));
}

TEST_F(ClassProperties, RegistrationOnUnregisteredClassesIsRefused) {
	ReportCapture capture;
	ClassDB::add_property("PropNowhere", PropertyInfo(Variant::INT, "value"), "set_value", "get_value");
	ClassDB::add_property_group("PropNowhere", "Group", "group_");
	ClassDB::add_property_subgroup("PropNowhere", "Sub", "sub_");
	ClassDB::add_property_array("PropNowhere", "items", "item_");
	const std::string refusal = "Cannot get class \"PropNowhere\".";
	EXPECT_THAT(capture.errors, ElementsAre("E:add_property|" + refusal, "E:add_property_group|" + refusal, "E:add_property_subgroup|" + refusal, "E:add_property_array|" + refusal));
	EXPECT_THAT(capture.conditions, ElementsAre("Parameter \"type\" is null.", "Parameter \"type\" is null.", "Parameter \"type\" is null.", "Parameter \"type\" is null."));
}

TEST_F(ClassProperties, DefaultsAreReadOnceAndExplicitOnesWin) {
	ClassDB::clear_property_defaults();
	const int made_before = PropBase::made;
	bool valid = false;
	EXPECT_EQ(int(ClassDB::get_property_default_value("PropDerived", "value", &valid)), 0);
	EXPECT_TRUE(valid);
	EXPECT_EQ(PropBase::made, made_before + 1) << "one throw-away instance";
	EXPECT_FLOAT_EQ(float(ClassDB::get_property_default_value("PropDerived", "ratio")), 0.5f);
	EXPECT_EQ(PropBase::made, made_before + 1) << "read once per class";

	ClassDB::set_property_default_value("PropDerived", "ratio", 2.0);
	EXPECT_DOUBLE_EQ(double(ClassDB::get_property_default_value("PropDerived", "ratio")), 2.0) << "registered after the reading: same map";
	EXPECT_EQ(ClassDB::get_property_default_value("PropDerived", "nowhere", &valid), Variant());
	EXPECT_FALSE(valid);

	ClassDB::set_property_default_value("PropAbstract", "value", 9);
	EXPECT_EQ(int(ClassDB::get_property_default_value("PropAbstract", "value", &valid)), 9);
	EXPECT_TRUE(valid) << "an explicit default of a class that cannot be made";
	ClassDB::get_property_default_value("PropAbstract", "other", &valid);
	EXPECT_FALSE(valid);

	ClassDB::clear_property_defaults();
	ClassDB::set_property_default_value("PropDerived", "late", "explicit");
	EXPECT_EQ(String(ClassDB::get_property_default_value("PropDerived", "late")), "explicit") << "never replaced by what is read";
	EXPECT_EQ(PropBase::made, made_before + 2) << "cleared: read again";
}

} // namespace
