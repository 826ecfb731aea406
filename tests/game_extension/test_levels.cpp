// The level callbacks the runtime drives the library with: the game's
// initializer and terminator, the per-level counters and the level work of
// the library itself.

#include "library_fixture.h"

#include <velmor_cpp/binding_init_object.h>
#include <velmor_cpp/core/interface_state.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmor_test {
namespace {

using ::testing::ElementsAre;

struct LevelCall {
	std::string kind;
	int32_t level;
	bool operator==(const LevelCall &p_other) const { return kind == p_other.kind && level == p_other.level; }
};

std::vector<LevelCall> level_calls;

void record_initializer(velmor::ModuleInitializationLevel p_level) {
	level_calls.push_back({ "init", p_level });
}

void record_terminator(velmor::ModuleInitializationLevel p_level) {
	level_calls.push_back({ "term", p_level });
}

struct MainLoopRegistration {
	void *library;
	VLExtensionMainLoopCallbacks callbacks;
	const void *record;
};
std::vector<MainLoopRegistration> main_loop_registrations;

void record_main_loop_registration(VLExtensionClassLibraryPtr p_library, const VLExtensionMainLoopCallbacks *p_callbacks) {
	main_loop_registrations.push_back({ p_library, *p_callbacks, p_callbacks });
}

struct ClassesUsedRegistration {
	void *library;
	VLExtensionEditorGetClassesUsedCallback callback;
};
std::vector<ClassesUsedRegistration> classes_used_registrations;

void record_classes_used_registration(VLExtensionClassLibraryPtr p_library, VLExtensionEditorGetClassesUsedCallback p_callback) {
	classes_used_registrations.push_back({ p_library, p_callback });
}

void startup_callback() {}
void frame_callback() {}

// The library loaded, and the record that the entry point filled for an
// init object with a recording initializer and terminator.
class LevelsTest : public LoadedLibraryTest {
protected:
	VLExtensionInitialization record = {};
	velmor::BindingInitData *data = nullptr;

	void SetUp() override {
		// Served before start-up, which fetches every pointer once.
		harness.set_function("register_main_loop_callbacks", record_main_loop_registration);
		harness.set_function("editor_register_get_classes_used_callback", record_classes_used_registration);
		LoadedLibraryTest::SetUp();
		level_calls.clear();
		main_loop_registrations.clear();
		classes_used_registrations.clear();

		velmor::BindingInitObject init_object(&InterfaceHarness::get_proc_address, this, &record);
		init_object.set_initializer(record_initializer);
		init_object.set_terminator(record_terminator);
		data = init_object.get_init_data();
		ASSERT_TRUE(init_object.init());
	}

	void initialize(int32_t p_level) { record.initialize(record.userdata, p_level); }
	void deinitialize(int32_t p_level) { record.deinitialize(record.userdata, p_level); }
	int32_t count(int32_t p_level) const { return velmor::internal::level_init_count[p_level]; }
};

TEST_F(LevelsTest, FullSweepUpAndDown) {
	for (int32_t level = 0; level <= 3; level++) {
		initialize(level);
		EXPECT_EQ(velmor::internal::current_level, level);
		EXPECT_EQ(count(level), 1);
	}
	for (int32_t level = 3; level >= 0; level--) {
		deinitialize(level);
		EXPECT_EQ(velmor::internal::current_level, level);
		EXPECT_EQ(count(level), 0);
	}

	EXPECT_THAT(level_calls, ElementsAre(LevelCall{ "init", 0 }, LevelCall{ "init", 1 }, LevelCall{ "init", 2 }, LevelCall{ "init", 3 },
									 LevelCall{ "term", 3 }, LevelCall{ "term", 2 }, LevelCall{ "term", 1 }, LevelCall{ "term", 0 }));
	// The editor level hands the runtime the classes-used callback.
	ASSERT_EQ(classes_used_registrations.size(), 1u);
	EXPECT_EQ(classes_used_registrations[0].library, this);
	EXPECT_EQ(classes_used_registrations[0].callback, &velmor::binding_classes_used_callback);
	// No main-loop callback is set, so none is registered.
	EXPECT_TRUE(main_loop_registrations.empty());
	EXPECT_TRUE(harness.unserved().empty());
	EXPECT_TRUE(harness.reports().empty());
}

TEST_F(LevelsTest, LevelInitializedTwiceNeedsTwoDeinitializations) {
	initialize(2);
	initialize(2);
	EXPECT_EQ(count(2), 2);

	deinitialize(2);
	EXPECT_EQ(count(2), 1);
	EXPECT_THAT(level_calls, ElementsAre(LevelCall{ "init", 2 }, LevelCall{ "init", 2 }, LevelCall{ "term", 2 }));

	deinitialize(2);
	EXPECT_EQ(count(2), 0);
	EXPECT_EQ(level_calls.size(), 4u);
}

TEST_F(LevelsTest, DeinitializingALevelNeverInitializedOnlyRunsTheTerminator) {
	deinitialize(1);

	EXPECT_EQ(count(1), -1);
	EXPECT_EQ(velmor::internal::current_level, 1);
	EXPECT_THAT(level_calls, ElementsAre(LevelCall{ "term", 1 }));
	EXPECT_TRUE(harness.reports().empty());
	EXPECT_TRUE(harness.unserved().empty());
}

TEST_F(LevelsTest, LevelOutsideTheFourIsOnlyReported) {
	struct Case {
		int32_t level;
		const char *description;
	};
	const Case cases[] = {
		{ 4, "Condition \"static_cast<ModuleInitializationLevel>(p_level) >= MODULE_INITIALIZATION_LEVEL_MAX\" is true." },
		{ 100, "Condition \"static_cast<ModuleInitializationLevel>(p_level) >= MODULE_INITIALIZATION_LEVEL_MAX\" is true." },
		{ -1, "Condition \"p_level < 0\" is true." },
	};
	velmor::internal::current_level = 2;
	for (const Case &c : cases) {
		SCOPED_TRACE(c.level);
		harness.clear_records();

		initialize(c.level);
		deinitialize(c.level);

		ASSERT_EQ(harness.reports().size(), 2u);
		EXPECT_EQ(harness.reports()[0].description, c.description);
		EXPECT_EQ(harness.reports()[0].function, "initialize_level");
		EXPECT_EQ(harness.reports()[1].description, c.description);
		EXPECT_EQ(harness.reports()[1].function, "deinitialize_level");
		EXPECT_TRUE(level_calls.empty());
		EXPECT_EQ(velmor::internal::current_level, 2);
		EXPECT_THAT(velmor::internal::level_init_count, ElementsAre(0, 0, 0, 0));
	}
}

TEST_F(LevelsTest, MainLoopCallbacksAreRegisteredAtTheCoreLevelOnly) {
	data->main_loop_callbacks.startup_func = startup_callback;
	data->main_loop_callbacks.frame_func = frame_callback;

	for (int32_t level = 0; level <= 2; level++) {
		initialize(level);
	}

	ASSERT_EQ(main_loop_registrations.size(), 1u);
	EXPECT_EQ(main_loop_registrations[0].library, this);
	EXPECT_EQ(main_loop_registrations[0].record, &data->main_loop_callbacks);
	EXPECT_EQ(main_loop_registrations[0].callbacks.startup_func, &startup_callback);
	EXPECT_EQ(main_loop_registrations[0].callbacks.shutdown_func, nullptr);
	EXPECT_EQ(main_loop_registrations[0].callbacks.frame_func, &frame_callback);
}

TEST_F(LevelsTest, OneMainLoopCallbackIsEnoughToRegister) {
	velmor::BindingInitObject init_object(&InterfaceHarness::get_proc_address, this, &record);
	init_object.set_initializer(record_initializer);
	init_object.set_shutdown_callback(frame_callback);
	ASSERT_TRUE(init_object.init());

	initialize(0);

	ASSERT_EQ(main_loop_registrations.size(), 1u);
	EXPECT_EQ(main_loop_registrations[0].callbacks.shutdown_func, &frame_callback);
}

TEST_F(LevelsTest, CallbacksWithoutUserdataStillKeepTheCounters) {
	record.initialize(nullptr, 0);
	record.initialize(nullptr, 2);
	record.deinitialize(nullptr, 2);

	EXPECT_THAT(velmor::internal::level_init_count, ElementsAre(1, 0, 0, 0));
	EXPECT_TRUE(level_calls.empty());
	EXPECT_TRUE(main_loop_registrations.empty());
}

} // namespace
} // namespace velmor_test
