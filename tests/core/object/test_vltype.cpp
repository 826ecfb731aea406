#include "core/object/vltype.h"

#include "core/object/class_db.h"
#include "core/object/method_info.h"
#include "core/object/ref_counted.h"
#include "object_test_utils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using testing::ElementsAre;

namespace {

class TypeRecords : public testing::Test {
protected:
	void SetUp() override { object_test_setup(); }
};

std::vector<std::string> constant_names(const VLType::EnumInfo *p_info) {
	std::vector<std::string> names;
	for (const auto &E : p_info->constants) {
		names.push_back(String(E.key).utf8().get_data());
	}
	return names;
}

TEST_F(TypeRecords, HierarchyAndInheritedTables) {
	VLType parent(nullptr, "Parent");
	VLType child(&parent, "Child");
	ASSERT_EQ(child.get_name_hierarchy().size(), 2);
	EXPECT_EQ(child.get_name_hierarchy()[0], StringName("Child"));
	EXPECT_EQ(child.get_name_hierarchy()[1], StringName("Parent"));
	EXPECT_EQ(child.get_super_type_name(), StringName("Parent"));
	EXPECT_EQ(parent.get_super_type_name(), StringName());

	parent.initialize();
	parent.bind_integer_constant("", "SHARED", 1);
	parent.bind_integer_constant("Mode", "MODE_A", 0);
	child.initialize();
	EXPECT_EQ(parent.get_init_state(), VLType::InitState::IMMUTABLE);
	EXPECT_EQ(child.get_init_state(), VLType::InitState::MUTABLE);

	ReportCapture capture;
	// An inherited name is no conflict: the class's value wins.
	child.bind_integer_constant("", "SHARED", 2);
	EXPECT_TRUE(capture.errors.empty());
	EXPECT_EQ(child.get_constant_map(false).get(StringName("SHARED")), 2);
	EXPECT_EQ(parent.get_constant_map(false).get(StringName("SHARED")), 1);
	EXPECT_TRUE(child.get_enum_map(false).has(StringName("Mode")));
	EXPECT_FALSE(child.get_enum_map(true).has(StringName("Mode")));

	child.bind_integer_constant("", "SHARED", 3);
	parent.bind_integer_constant("", "LATE", 4);
	child.initialize();
	EXPECT_THAT(capture.errors, ElementsAre("E:bind_integer_constant|Class 'Child' already has constant 'SHARED'.",
										"E:bind_integer_constant|Condition \"init_state != InitState::MUTABLE\" is true.",
										"E:initialize|Condition \"init_state != InitState::UNINITIALIZED\" is true."));
	EXPECT_EQ(child.get_constant_map(true).get(StringName("SHARED")), 2);
	EXPECT_FALSE(parent.get_constant_map(false).has(StringName("LATE")));
}

TEST_F(TypeRecords, EnumerationsCollectTheirConstants) {
	VLType type(nullptr, "Holder");
	type.initialize();
	type.bind_integer_constant("Flags", "FLAG_A", 1);
	type.bind_integer_constant("Holder.Flags", "FLAG_B", 2, true);
	type.bind_integer_constant("Object.ConnectFlags.Extra", "CONNECT_X", 8);

	const VLType::EnumInfo *flags = type.find_constant_enum("FLAG_B", true);
	ASSERT_NE(flags, nullptr);
	EXPECT_EQ(flags->name, StringName("Flags"));
	EXPECT_TRUE(flags->is_bitfield) << "the last binding decides";
	EXPECT_THAT(constant_names(flags), ElementsAre("FLAG_A", "FLAG_B"));
	EXPECT_EQ(type.get_enum_map(true).size(), 2u);
	const VLType::EnumInfo *connect = type.find_constant_enum("CONNECT_X", false);
	ASSERT_NE(connect, nullptr);
	EXPECT_EQ(connect->name, StringName("ConnectFlags"));
	EXPECT_EQ(type.find_constant_enum("MISSING", false), nullptr);
}

TEST_F(TypeRecords, MutationsStayOnTheMainThread) {
	VLType type(nullptr, "Guarded");
	type.initialize();
	ReportCapture capture;
	std::thread worker([&type]() {
		type.bind_integer_constant("", "FROM_WORKER", 1);
		type.add_signal(MethodInfo("from_worker"));
	});
	worker.join();
	EXPECT_THAT(capture.errors, ElementsAre("E:bind_integer_constant|Condition \"!Thread::is_main_thread()\" is true.",
										"E:add_signal|Condition \"!Thread::is_main_thread()\" is true."));
	EXPECT_TRUE(type.get_constant_map(true).is_empty());
	EXPECT_TRUE(type.get_signal_map(true).is_empty());
}

TEST_F(TypeRecords, SignalsMayNotRepeatAnAncestorsSignal) {
	VLType parent(nullptr, "Emitter");
	VLType child(&parent, "SubEmitter");
	parent.initialize();
	parent.add_signal(MethodInfo("changed"));
	child.initialize();
	ReportCapture capture;
	child.add_signal(MethodInfo("changed"));
	child.add_signal(MethodInfo("moved"));
	EXPECT_THAT(capture.errors, ElementsAre("E:add_signal|Class 'SubEmitter' already has signal 'changed'."));
	EXPECT_EQ(child.get_signal_map(false).size(), 2u);
	EXPECT_EQ(child.get_signal_map(true).size(), 1u);
	EXPECT_EQ(child.get_signal_map(false).get(StringName("changed")), parent.get_signal_map(true).get(StringName("changed")));
}

TEST_F(TypeRecords, CleanupReleasesEveryPooledRecord) {
	// The clean-up ends every class's record, so it runs in a process of its
	// own.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(
			{
				object_test_setup();
				Object::initialize_class();
				VLType *gone = nullptr;
				ClassDB::_autorelease_pool_add(&gone);
				ClassDB::register_native_struct("ObjectID", "uint64_t id = 0", 8);
				bool ok = ClassDB::class_exists("Object");
				ReportCapture capture;
				ClassDB::cleanup();
				ok = ok && !ClassDB::class_exists("Object") && ClassDB::native_structs.is_empty();
				ok = ok && capture.errors == std::vector<std::string>{ "W:cleanup|VLType in autorelease pool was cleaned up before being auto-released. Ignoring." };
				std::exit(ok ? 0 : 1);
			},
			testing::ExitedWithCode(0), "");
}

} // namespace
