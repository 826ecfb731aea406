#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "object_test_utils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using testing::ElementsAre;

namespace {

class ObjectDBTable : public ObjectTest {};

TEST_F(ObjectDBTable, FirstIdsOfAFreshTable) {
	Object *object = memnew(Object);
	EXPECT_EQ(uint64_t(object->get_instance_id()), uint64_t(1) << 24);
	EXPECT_FALSE(object->get_instance_id().is_ref_counted());
	memdelete(object);

	ObjectDBTestAccess::State fresh_table = ObjectDBTestAccess::take();
	RefCounted *counted = memnew(RefCounted);
	EXPECT_EQ(uint64_t(counted->get_instance_id()), (uint64_t(1) << 63) + (uint64_t(1) << 24));
	EXPECT_TRUE(counted->get_instance_id().is_ref_counted());
	memdelete(counted);
	ObjectDBTestAccess::restore(fresh_table);
}

TEST_F(ObjectDBTable, CapacityDoublesAndNewSlotsPointAtThemselves) {
	std::vector<Object *> objects;
	std::vector<uint32_t> capacities;
	for (int i = 0; i < 9; i++) {
		objects.push_back(memnew(Object));
		capacities.push_back(ObjectDBTestAccess::slot_max());
	}
	EXPECT_THAT(capacities, ElementsAre(1u, 2u, 4u, 4u, 8u, 8u, 8u, 8u, 16u));
	EXPECT_EQ(ObjectDB::get_object_count(), 9);
	for (uint32_t i = 9; i < 16; i++) {
		EXPECT_EQ(ObjectDBTestAccess::next_free(i), i) << i;
		EXPECT_EQ(ObjectDBTestAccess::validator(i), 0u) << i;
	}
	ObjectDB::_validate();
	for (Object *object : objects) {
		memdelete(object);
	}
	EXPECT_EQ(ObjectDB::get_object_count(), 0);
	ObjectDB::_validate();
}

TEST_F(ObjectDBTable, FreedSlotIsReusedWithANewValidator) {
	std::vector<Object *> objects;
	for (int i = 0; i < 9; i++) {
		objects.push_back(memnew(Object));
	}
	const ObjectID old_id = objects[5]->get_instance_id();
	ASSERT_EQ(uint64_t(old_id) & 0xFFFFFF, 5u);
	memdelete(objects[5]);
	EXPECT_EQ(ObjectDB::get_instance(old_id), nullptr);

	Object *replacement = memnew(Object);
	const ObjectID new_id = replacement->get_instance_id();
	EXPECT_EQ(uint64_t(new_id) & 0xFFFFFF, 5u);
	EXPECT_EQ(uint64_t(new_id) >> 24, 10u); // The tenth validator handed out.
	EXPECT_EQ(ObjectDB::get_instance(old_id), nullptr);
	EXPECT_EQ(ObjectDB::get_instance(new_id), replacement);
	objects[5] = replacement;
	ObjectDB::_validate();
	for (Object *object : objects) {
		EXPECT_EQ(ObjectDB::get_instance(object->get_instance_id()), object);
		memdelete(object);
	}
}

TEST_F(ObjectDBTable, ValidatorWrapsToOneNeverZero) {
	ObjectDBTestAccess::set_validator_counter((uint64_t(1) << 39) - 2);
	Object *last = memnew(Object);
	Object *wrapped = memnew(Object);
	EXPECT_EQ(uint64_t(last->get_instance_id()) >> 24, (uint64_t(1) << 39) - 1);
	EXPECT_EQ(uint64_t(wrapped->get_instance_id()), (uint64_t(1) << 24) | 1u);
	EXPECT_EQ(ObjectDB::get_instance(last->get_instance_id()), last);
	EXPECT_EQ(ObjectDB::get_instance(wrapped->get_instance_id()), wrapped);
	memdelete(last);
	memdelete(wrapped);
}

TEST_F(ObjectDBTable, BadIdsResolveToNull) {
	std::vector<Object *> objects;
	for (int i = 0; i < 513; i++) {
		objects.push_back(memnew(Object));
	}
	ASSERT_EQ(ObjectDBTestAccess::slot_max(), 1024u);
	const uint64_t live = objects[3]->get_instance_id();
	{
		ReportCapture capture;
		EXPECT_EQ(ObjectDB::get_instance(ObjectID(uint64_t(0xFFFFFF) | (live & ~uint64_t(0xFFFFFF)))), nullptr);
		EXPECT_THAT(capture.errors, ElementsAre("E:get_instance|Condition \"slot >= slot_max\" is true. Returning: nullptr"));
	}
	{
		ReportCapture capture;
		// Another validator, or the reference bit flipped (it is not compared).
		EXPECT_EQ(ObjectDB::get_instance(ObjectID(live + (uint64_t(1) << 24))), nullptr);
		EXPECT_EQ(ObjectDB::get_instance(ObjectID(live | (uint64_t(1) << 63))), objects[3]);
		EXPECT_EQ(ObjectDB::get_instance(ObjectID()), nullptr);
		EXPECT_TRUE(capture.errors.empty());
	}
	for (Object *object : objects) {
		memdelete(object);
	}
}

TEST_F(ObjectDBTable, OccupiedFreeSlotLeavesTheObjectUnregistered) {
	Object *first = memnew(Object);
	Object *second = memnew(Object);
	Object *third = memnew(Object); // The table now has a fourth, free slot.
	// Damage the free-slot stack so that it hands out a used slot.
	ObjectDBTestAccess::set_next_free(3, 1);
	Object *stray = nullptr;
	{
		ReportCapture capture;
		stray = memnew(Object);
		EXPECT_THAT(capture.errors, ElementsAre("E:add_instance|Condition \"object_slots[slot].object != nullptr\" is true. Returning: ObjectID()"));
	}
	EXPECT_TRUE(stray->get_instance_id().is_null());
	EXPECT_EQ(ObjectDB::get_object_count(), 3);
	memdelete(stray); // Nothing to unregister.
	EXPECT_EQ(ObjectDB::get_instance(second->get_instance_id()), second);
	EXPECT_EQ(ObjectDB::get_object_count(), 3);
	ObjectDBTestAccess::set_next_free(3, 3);
	memdelete(first);
	memdelete(second);
	memdelete(third);
}

TEST_F(ObjectDBTable, FullTableStops) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_DEATH(
			{
				ObjectDBTestAccess::set_counts(1u << 24, 1u << 24);
				memnew(Object);
			},
			"FATAL: Condition \"slot_count == .1 << 24.\" is true.");
}

// Each kind of damage stops the walker at the promise it breaks. The damage
// is done inside the death statement, so this process's table stays whole.
TEST_F(ObjectDBTable, ValidateStopsAtADamagedTable) {
#ifndef VL_INVARIANTS_ENABLED
	GTEST_SKIP() << "this build does not check invariants";
#else
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	// Three objects in a table of four slots: entry 3 of the free-slot
	// stack names slot 3, the one free slot.
	Object *objects[3] = { memnew(Object), memnew(Object), memnew(Object) };
	ASSERT_EQ(ObjectDBTestAccess::slot_max(), 4u);
	ObjectDB::_validate();
	struct Case {
		const char *damage;
		void (*harm)();
		const char *broken;
	};
	const Case cases[] = {
		{ "more objects counted than slots", [] { ObjectDBTestAccess::set_counts(5, 4); }, "slot_count <= slot_max" },
		{ "a count that is not the number of live slots", [] { ObjectDBTestAccess::set_counts(2, 4); }, "live == slot_count" },
		{ "a free-slot entry past the table", [] { ObjectDBTestAccess::set_next_free(3, 9); }, "slot < slot_max" },
		{ "a free-slot entry naming a used slot", [] { ObjectDBTestAccess::set_next_free(3, 1); }, "object_slots[slot].object == nullptr" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.damage);
		EXPECT_DEATH(
				{
					c.harm();
					ObjectDB::_validate();
				},
				testing::HasSubstr(std::string("FATAL: Invariant \"") + c.broken + "\" is broken."));
	}
	memdelete(objects[1]);
	// Now entries 2 and 3 name the free slots 1 and 3.
	ObjectDB::_validate();
	EXPECT_DEATH(
			{
				ObjectDBTestAccess::set_next_free(3, 1);
				ObjectDB::_validate();
			},
			testing::HasSubstr("FATAL: Invariant \"listed[slot] == 0\" is broken."));
	memdelete(objects[0]);
	memdelete(objects[2]);
#endif
}

TEST_F(ObjectDBTable, DebugObjectsVisitsEveryLiveObjectInSlotOrder) {
	Object *a = memnew(Object);
	Object *b = memnew(Object);
	Object *c = memnew(Object);
	memdelete(b);
	std::vector<Object *> seen;
	ObjectDB::debug_objects([](Object *p_object, void *p_user) { static_cast<std::vector<Object *> *>(p_user)->push_back(p_object); }, &seen);
	EXPECT_THAT(seen, ElementsAre(a, c));
	memdelete(a);
	memdelete(c);
}

TEST_F(ObjectDBTable, LeakReportAtExit) {
	struct Case {
		int leaked;
		const char *warning;
	};
	const Case cases[] = {
		{ 0, nullptr },
		{ 1, "W:cleanup|1 ObjectDB instance was leaked at exit (run with `--verbose` for details)." },
		{ 3, "W:cleanup|3 ObjectDB instances were leaked at exit (run with `--verbose` for details)." },
	};
	for (const Case &c : cases) {
		ObjectDBTestAccess::State outer = ObjectDBTestAccess::take();
		std::vector<Object *> objects;
		for (int i = 0; i < c.leaked; i++) {
			objects.push_back(memnew(Object));
		}
		ReportCapture capture;
		ObjectDB::cleanup();
		if (c.warning) {
			EXPECT_THAT(capture.errors, ElementsAre(c.warning));
		} else {
			EXPECT_TRUE(capture.errors.empty());
		}
		EXPECT_TRUE(capture.lines.empty()) << "details only with verbose output";
		// Objects that outlive the table unregister quietly, and their ids
		// no longer reach them.
		capture.errors.clear();
		for (Object *object : objects) {
			const ObjectID id = object->get_instance_id();
			memdelete(object);
			EXPECT_EQ(ObjectDB::get_instance(id), nullptr);
		}
		EXPECT_EQ(capture.errors.size(), objects.size());
		ObjectDBTestAccess::restore(outer);
	}
}

TEST_F(ObjectDBTable, VerboseLeakReportListsEachObject) {
	Object *plain = memnew(Object);
	RefCounted *counted = memnew(RefCounted);
	ReportCapture capture;
	OS::get_singleton()->set_stdout_verbose(true);
	ObjectDB::cleanup();
	OS::get_singleton()->set_stdout_verbose(false);
	EXPECT_THAT(capture.lines, ElementsAre("Leaked instance: Object:16777216",
									   "Leaked instance: RefCounted:9223372036888330241 - Reference count: 1",
									   "Hint: Leaked instances typically happen when nodes are removed from the scene tree (with `remove_child()`) but not freed (with `free()` or `queue_free()`)."));
	memdelete(plain);
	memdelete(counted);
}

} // namespace
