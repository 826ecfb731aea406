// The list of the library's editor plugin classes: kept in the order of
// addition, each name once, told to the engine on every change, and
// withdrawn in list order when the editor level is left.

#include "library_fixture.h"

#include <velmor_cpp/binding_init_object.h>
#include <velmor_cpp/classes/editor_plugin_registration.h>
#include <velmor_cpp/core/interface_state.h>
#include <velmor_cpp/variant/string.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmor_test {
namespace {

using ::testing::ElementsAre;
using velmor::EditorPlugins;
using velmor::StringName;

// What the engine was told, as "+Name" and "-Name".
std::vector<std::string> told;

std::string text_of(VLExtensionConstStringNamePtr p_name) {
	return velmor::String(*static_cast<const StringName *>(p_name)).utf8().get_data();
}

class EditorPluginTest : public LoadedLibraryTest {
protected:
	void SetUp() override {
		LoadedLibraryTest::SetUp();
		told.clear();
		velmor::internal::editor_add_plugin = [](VLExtensionConstStringNamePtr p_name) { told.push_back("+" + text_of(p_name)); };
		velmor::internal::editor_remove_plugin = [](VLExtensionConstStringNamePtr p_name) { told.push_back("-" + text_of(p_name)); };
		velmor::internal::editor_register_get_classes_used_callback = [](VLExtensionClassLibraryPtr, VLExtensionEditorGetClassesUsedCallback) {};
	}
	void TearDown() override {
		EditorPlugins::plugin_classes.clear();
		LoadedLibraryTest::TearDown();
	}

	std::vector<std::string> listed() const {
		std::vector<std::string> names;
		for (const StringName &name : EditorPlugins::plugin_classes) {
			names.push_back(velmor::String(name).utf8().get_data());
		}
		return names;
	}
};

TEST_F(EditorPluginTest, RemovingKeepsTheOrderAndLeavingTheEditorLevelWithdrawsTheRest) {
	EditorPlugins::add_plugin_class(StringName("Hull"));
	EditorPlugins::add_plugin_class(StringName("Rig"));
	EditorPlugins::add_plugin_class(StringName("Plate"));
	EditorPlugins::remove_plugin_class(StringName("Rig"));
	EXPECT_THAT(listed(), ElementsAre("Hull", "Plate"));

	// Leaving any other level leaves the list alone.
	for (int32_t level : { INITIALIZATION_LEVEL_CORE, INITIALIZATION_LEVEL_SERVERS, INITIALIZATION_LEVEL_SCENE }) {
		velmor::editor_plugins_deinitialize(level);
	}
	EXPECT_THAT(listed(), ElementsAre("Hull", "Plate"));

	// The deinitialize callback withdraws them when the editor level is left
	// for the last time.
	velmor::binding_initialize_level(nullptr, INITIALIZATION_LEVEL_EDITOR);
	velmor::binding_deinitialize_level(nullptr, INITIALIZATION_LEVEL_EDITOR);
	EXPECT_THAT(told, ElementsAre("+Hull", "+Rig", "+Plate", "-Rig", "-Hull", "-Plate"));
	EXPECT_TRUE(listed().empty());
	EXPECT_TRUE(library_reports_of(harness).empty());
}

// A refused change is reported and tells the engine nothing.
struct RefusedChange {
	const char *name;
	bool add;
	const char *condition;
	const char *message;
	const char *function;
	int32_t line;
};

TEST_F(EditorPluginTest, ADuplicateOrAnUnknownNameIsReported) {
	const std::vector<RefusedChange> cases = {
		{ "Hull", true, "Condition \"plugin_classes.find(p_class_name) != -1\" is true.", "Editor plugin already registered: Hull", "add_plugin_class", 40 },
		{ "Rig", false, "Condition \"index == -1\" is true.", "Editor plugin is not registered: Rig", "remove_plugin_class", 47 },
	};
	EditorPlugins::add_plugin_class(StringName("Hull"));
	for (const RefusedChange &change : cases) {
		harness.clear_records();
		told.clear();
		if (change.add) {
			EditorPlugins::add_plugin_class(StringName(change.name));
		} else {
			EditorPlugins::remove_plugin_class(StringName(change.name));
		}
		const std::vector<Report> reports = library_reports_of(harness);
		ASSERT_EQ(reports.size(), 1u) << change.name;
		EXPECT_EQ(reports[0].description, change.condition);
		EXPECT_EQ(reports[0].message, change.message);
		EXPECT_EQ(reports[0].function, change.function);
		EXPECT_EQ(reports[0].file, "src/classes/editor_plugin_registration.cpp");
		EXPECT_EQ(reports[0].line, change.line);
		EXPECT_TRUE(told.empty()) << change.name;
		EXPECT_THAT(listed(), ElementsAre("Hull"));
	}

	// Removing from an empty list is the same refusal.
	EditorPlugins::remove_plugin_class(StringName("Hull"));
	harness.clear_records();
	EditorPlugins::remove_plugin_class(StringName("Hull"));
	ASSERT_EQ(library_reports_of(harness).size(), 1u);
	EXPECT_EQ(library_reports_of(harness)[0].message, "Editor plugin is not registered: Hull");
}

} // namespace
} // namespace velmor_test
