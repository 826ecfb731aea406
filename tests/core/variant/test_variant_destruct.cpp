#include "core/variant/variant_destruct.h"

#include "core/variant/variant.h"
#include "variant_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <new>

namespace {

class VariantDestructors : public testing::Test {
protected:
	void SetUp() override { register_destructor_table(); }
};

TEST_F(VariantDestructors, OnlyTypesHoldingResourcesHaveOne) {
	const Variant::Type with[] = {
		Variant::STRING, Variant::STRING_NAME, Variant::NODE_PATH,
		Variant::CALLABLE, Variant::SIGNAL, Variant::DICTIONARY, Variant::ARRAY,
		Variant::PACKED_BYTE_ARRAY, Variant::PACKED_INT32_ARRAY, Variant::PACKED_INT64_ARRAY,
		Variant::PACKED_FLOAT32_ARRAY, Variant::PACKED_FLOAT64_ARRAY, Variant::PACKED_STRING_ARRAY,
		Variant::PACKED_VECTOR2_ARRAY, Variant::PACKED_VECTOR3_ARRAY, Variant::PACKED_COLOR_ARRAY,
		Variant::PACKED_VECTOR4_ARRAY
	};
	for (int i = 0; i < Variant::VARIANT_MAX; i++) {
		bool expected = false;
		for (Variant::Type t : with) {
			expected = expected || t == i;
		}
		EXPECT_EQ(Variant::has_destructor(Variant::Type(i)), expected) << i;
		EXPECT_EQ(Variant::get_ptr_destructor(Variant::Type(i)) != nullptr, expected) << i;
	}
	// Plain types answer null without a report.
	EXPECT_TRUE(reports_of([] { EXPECT_EQ(Variant::get_ptr_destructor(Variant::INT), nullptr); }).empty());
	EXPECT_TRUE(reports_of([] { EXPECT_EQ(Variant::get_ptr_destructor(Variant::OBJECT), nullptr); }).empty());
}

TEST_F(VariantDestructors, TypeCodesAreChecked) {
	std::vector<std::string> reports = reports_of([] { EXPECT_EQ(Variant::get_ptr_destructor(Variant::VARIANT_MAX), nullptr); });
	ASSERT_EQ(reports.size(), 1u);
	EXPECT_EQ(reports[0], "get_ptr_destructor|Index p_type = 39 is out of bounds (Variant::VARIANT_MAX = 39).|");
	reports = reports_of([] { EXPECT_FALSE(Variant::has_destructor(Variant::Type(-1))); });
	ASSERT_EQ(reports.size(), 1u);
	EXPECT_THAT(reports[0], testing::HasSubstr("Index p_type = -1 is out of bounds"));
}

TEST_F(VariantDestructors, ReleasingASharedStringArrayOnlyDropsOneReference) {
	PackedStringArray kept{ String("one ") + "two", String("three") };
	alignas(PackedStringArray) unsigned char storage[sizeof(PackedStringArray)];
	PackedStringArray *bare = new (storage) PackedStringArray(kept);
	Variant::get_ptr_destructor(Variant::PACKED_STRING_ARRAY)(bare);
	ASSERT_EQ(kept.size(), 2);
	EXPECT_EQ(kept[0], String("one two"));
	EXPECT_EQ(kept[1], String("three"));

	// The last holder releases every string (ASan reports a leak otherwise).
	PackedStringArray *last = new (storage) PackedStringArray(kept);
	kept = PackedStringArray();
	Variant::get_ptr_destructor(Variant::PACKED_STRING_ARRAY)(last);
}

TEST_F(VariantDestructors, ReleasingAContainerHandleOnlyDropsOneReference) {
	Array kept{ 1, String("two") };
	alignas(Array) unsigned char storage[sizeof(Array)];
	Array *bare = new (storage) Array(kept);
	Variant::get_ptr_destructor(Variant::ARRAY)(bare);
	ASSERT_EQ(kept.size(), 2);
	EXPECT_EQ(utf8(String(kept[1])), "two");

	Dictionary kept_dict{ { 1, String("one") } };
	alignas(Dictionary) unsigned char dict_storage[sizeof(Dictionary)];
	Dictionary *bare_dict = new (dict_storage) Dictionary(kept_dict);
	Variant::get_ptr_destructor(Variant::DICTIONARY)(bare_dict);
	EXPECT_EQ(kept_dict.size(), 1);

	// The last handle frees the record (the sanitizer reports a leak
	// otherwise).
	bare = new (storage) Array(kept);
	kept = Array();
	Variant::get_ptr_destructor(Variant::ARRAY)(bare);
}

TEST_F(VariantDestructors, NamesAfterTheTableIsGoneReleaseNothing) {
	alignas(StringName) unsigned char storage[sizeof(StringName)];
	StringName::setup();
	StringName *bare = new (storage) StringName("destructed_name");
	StringName::cleanup();
	EXPECT_TRUE(reports_of([&] { Variant::get_ptr_destructor(Variant::STRING_NAME)(bare); }).empty());

	StringName::setup();
	bare = new (storage) StringName("destructed_name");
	Variant::get_ptr_destructor(Variant::STRING_NAME)(bare);
	StringName::cleanup();

	// A signal releases its name by the same rule.
	alignas(Signal) unsigned char signal_storage[sizeof(Signal)];
	StringName::setup();
	Signal *signal = new (signal_storage) Signal(ObjectID(uint64_t(4)), StringName("destructed_signal"));
	StringName::cleanup();
	EXPECT_TRUE(reports_of([&] { Variant::get_ptr_destructor(Variant::SIGNAL)(signal); }).empty());

	StringName::setup();
	signal = new (signal_storage) Signal(ObjectID(uint64_t(4)), StringName("destructed_signal"));
	Variant::get_ptr_destructor(Variant::SIGNAL)(signal);
	StringName::cleanup();
}

} // namespace
