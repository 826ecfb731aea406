#include "core/variant/variant.h"

#include "core/object/object.h"
#include "core/object/object_id.h"
#include "core/object/ref_counted.h"
#include "variant_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

class VariantObject : public testing::Test {
protected:
	void SetUp() override { StringName::setup(); }
	void TearDown() override { StringName::cleanup(); }
};

bool is_alive(ObjectID p_id) {
	return ObjectDB::get_instance(p_id) != nullptr;
}

TEST_F(VariantObject, LastReferenceFreesARefCountedObject) {
	RefCounted *object = memnew(RefCounted);
	const ObjectID id = object->get_instance_id();
	{
		Variant v(object);
		EXPECT_EQ(v.get_type(), Variant::OBJECT);
		EXPECT_TRUE(v.is_ref_counted());
		EXPECT_FALSE(v.is_null());
		EXPECT_EQ(object->get_reference_count(), 1);
		Variant copy = v;
		EXPECT_EQ(object->get_reference_count(), 2);
		copy = Variant(5);
		EXPECT_EQ(object->get_reference_count(), 1);
		EXPECT_EQ(v.get_validated_object(), object);
		EXPECT_EQ(static_cast<Object *>(v), object);
		v.clear();
		EXPECT_FALSE(is_alive(id));
	}
}

TEST_F(VariantObject, RepointingTakesTheNewReferenceFirst) {
	RefCounted *first = memnew(RefCounted);
	RefCounted *second = memnew(RefCounted);
	const ObjectID first_id = first->get_instance_id();
	Variant a(first);
	Variant b(second);
	// a held the only reference to first: re-pointed, first goes away and
	// second is held twice.
	a = b;
	EXPECT_FALSE(is_alive(first_id));
	EXPECT_EQ(second->get_reference_count(), 2);
	// Re-pointing to the same object changes nothing.
	a = b;
	EXPECT_EQ(second->get_reference_count(), 2);
	// A value that lives only through the assignment source survives it.
	Variant &self_source = b;
	b = Variant(static_cast<Object *>(second));
	EXPECT_EQ(static_cast<Object *>(self_source), second);
	a.clear();
	b.clear();
}

TEST_F(VariantObject, PlainObjectsAreNeverFreedByValues) {
	Object *object = memnew(Object);
	const ObjectID id = object->get_instance_id();
	Variant v(object);
	EXPECT_FALSE(v.is_ref_counted());
	Variant copy = v;
	copy.clear();
	EXPECT_TRUE(is_alive(id));
	EXPECT_FALSE(v.is_zero());

	memdelete(object);
	EXPECT_EQ(v.get_validated_object(), nullptr);
	bool was_freed = false;
	EXPECT_EQ(v.get_validated_object_with_check(was_freed), nullptr);
	EXPECT_TRUE(was_freed);
	// The stale pointer stays: is_null asks only whether one is stored.
	EXPECT_FALSE(v.is_null());
	EXPECT_TRUE(v.is_zero());
	EXPECT_FALSE(bool(v));
}

TEST_F(VariantObject, NullObjectValue) {
	Variant v(static_cast<Object *>(nullptr));
	EXPECT_EQ(v.get_type(), Variant::OBJECT);
	EXPECT_TRUE(v.is_null());
	EXPECT_TRUE(v.is_zero());
	bool was_freed = true;
	EXPECT_EQ(v.get_validated_object_with_check(was_freed), nullptr);
	EXPECT_FALSE(was_freed);
	EXPECT_EQ(uint64_t(ObjectID(v)), 0u);
	v.zero();
	EXPECT_EQ(v.get_type(), Variant::OBJECT);
	EXPECT_TRUE(v.is_null());
}

TEST_F(VariantObject, ResourceIdOfAFreedObjectIsEmpty) {
	Object *object = memnew(Object);
	const Variant v(object);
	EXPECT_FALSE(::RID(v).is_valid());
	memdelete(object);
	// The stale pointer is never followed.
	EXPECT_FALSE(::RID(v).is_valid());
	EXPECT_FALSE(::RID(Variant(static_cast<Object *>(nullptr))).is_valid());
}

TEST_F(VariantObject, ObjectIdsAsIntegers) {
	const ObjectID id(uint64_t(0x8000000001000002ULL));
	const Variant v(id);
	EXPECT_EQ(v.get_type(), Variant::INT);
	EXPECT_EQ(uint64_t(ObjectID(v)), 0x8000000001000002ULL);
	EXPECT_EQ(uint64_t(ObjectID(Variant(1.0))), 0u);

	Object *object = memnew(Object);
	const Variant held(object);
	EXPECT_EQ(ObjectID(held), object->get_instance_id());
	memdelete(object);
}

TEST_F(VariantObject, AnIdBeyondTheTableReportsAndReadsAsFreed) {
	Object *object = memnew(Object);
	Variant v(object);
	memdelete(object);
	// Forge an id whose slot lies far beyond the table through a copy of the
	// payload bytes.
	Variant forged(static_cast<Object *>(nullptr));
	struct Payload {
		uint64_t id;
		Object *obj;
	};
	Payload *raw = reinterpret_cast<Payload *>(const_cast<uint8_t *>(VariantTestAccess::payload_bytes(forged)));
	raw->id = 0xFFFFFF;
	bool was_freed = false;
	std::vector<std::string> reports = reports_of([&] { EXPECT_EQ(forged.get_validated_object_with_check(was_freed), nullptr); });
	EXPECT_TRUE(was_freed);
	ASSERT_EQ(reports.size(), 1u);
	EXPECT_EQ(reports[0], "get_instance|Condition \"slot >= slot_max\" is true. Returning: nullptr|");
	raw->id = 0;
}

} // namespace
