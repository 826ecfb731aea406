// The game library's five classes as the engine meets them: registered at
// the scene level only, in their order and under RefCounted, each with its
// methods bound once, with their argument names and types, and the flags
// and calling conventions of their bind kinds. The built library is loaded
// afresh for each test, so that each sees the binding once per process that
// the runtime sees; the values the tests pass are made by the tests' own copy
// of the binding layer.

#include "engine_classes.h"
#include "interface_harness.h"
#include "library_file.h"
#include "library_fixture.h"

#include <velmor_cpp/variant/string.h>
#include <velmor_cpp/variant/variant.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace velmor_test {
namespace {

using ::testing::ElementsAre;

const std::vector<std::string> GAME_CLASSES = { "EntityCore", "ZentharoFast", "GlowBatch", "NpcBatch", "TrailCore" };

class GameClassTest : public ::testing::Test {
protected:
	InterfaceHarness harness;
	LoadedLibrary library;
	VLExtensionInitialization record = {};
	int32_t level = -1;

	void SetUp() override {
		// The tests' own copy of the binding layer makes the values they pass.
		reset_library_state();
		ASSERT_TRUE(load_interface(&harness));
		harness.set_function("editor_register_get_classes_used_callback", +[](VLExtensionClassLibraryPtr, VLExtensionEditorGetClassesUsedCallback) {});
		ASSERT_TRUE(library.open(built_library_path())) << built_library_path() << ": " << library.last_error();
		VLExtensionInitializationFunction entry = reinterpret_cast<VLExtensionInitializationFunction>(library.symbol("zentharo_fast_init"));
		ASSERT_NE(entry, nullptr);
		ASSERT_TRUE(entry(&InterfaceHarness::get_proc_address, this, &record));
		EXPECT_EQ(record.minimum_initialization_level, INITIALIZATION_LEVEL_SCENE);
	}

	// The library's objects go before the library does.
	void TearDown() override {
		destroy_engine_objects();
		lower_to(-1);
		reset_library_state();
	}

	void raise_to(int32_t p_level) {
		while (level < p_level) {
			level++;
			record.initialize(record.userdata, level);
		}
	}

	void lower_to(int32_t p_level) {
		while (level > p_level) {
			record.deinitialize(record.userdata, level);
			level--;
		}
	}

	std::vector<std::string> registered_names() const {
		std::vector<std::string> names;
		for (const ExtensionClassCopy &copy : extension_classes()) {
			if (!copy.unregistered) {
				names.push_back(copy.name);
			}
		}
		return names;
	}

	const MethodCopy *method(const std::string &p_class, const std::string &p_method) {
		const ExtensionClassCopy *copy = extension_class(p_class);
		return copy != nullptr ? copy->method(p_method) : nullptr;
	}

	velmor::Variant call(const std::string &p_class, const std::string &p_method, void *p_instance, const std::vector<velmor::Variant> &p_arguments, VLExtensionCallError &r_error) {
		const MethodCopy *entry = method(p_class, p_method);
		std::vector<VLExtensionConstVariantPtr> pointers;
		for (const velmor::Variant &argument : p_arguments) {
			pointers.push_back(argument._native_ptr());
		}
		velmor::Variant result;
		entry->call(entry->userdata, p_instance, pointers.data(), int64_t(pointers.size()), result._native_ptr(), &r_error);
		return result;
	}

	// A new instance of a game class, as a script's new() makes it.
	void *make(const std::string &p_class) {
		return extension_instance(new_engine_object(p_class));
	}
};

TEST_F(GameClassTest, OnlyTheSceneLevelRegistersTheFiveClasses) {
	raise_to(INITIALIZATION_LEVEL_SERVERS);
	EXPECT_TRUE(registered_names().empty());
	raise_to(INITIALIZATION_LEVEL_SCENE);
	EXPECT_EQ(registered_names(), GAME_CLASSES);
	raise_to(INITIALIZATION_LEVEL_EDITOR);
	EXPECT_EQ(registered_names(), GAME_CLASSES);

	for (const std::string &name : GAME_CLASSES) {
		const ExtensionClassCopy *copy = extension_class(name);
		ASSERT_NE(copy, nullptr) << name;
		EXPECT_EQ(copy->parent, "RefCounted") << name;
		EXPECT_EQ(copy->creation.is_virtual, 0u) << name;
		EXPECT_EQ(copy->creation.is_abstract, 0u) << name;
		EXPECT_EQ(copy->creation.is_exposed, 1u) << name;
		EXPECT_EQ(copy->creation.is_runtime, 0u) << name;
		// Recreating an instance gives none.
		void *object = new_engine_object(name);
		EXPECT_EQ(copy->creation.recreate_instance_func(copy->creation.class_userdata, object), nullptr) << name;
		EXPECT_NE(extension_instance(object), nullptr) << name;
	}
	EXPECT_TRUE(harness.reports().empty());
}

TEST_F(GameClassTest, MethodsAreBoundOnceWithTheFlagsOfTheirKinds) {
	raise_to(INITIALIZATION_LEVEL_SCENE);
	const std::map<std::string, size_t> counts = { { "EntityCore", 59 }, { "ZentharoFast", 7 }, { "GlowBatch", 7 }, { "NpcBatch", 12 }, { "TrailCore", 19 } };

	// Kinds: without result, const without result, with result, const with
	// result, static.
	std::map<std::string, int> kinds;
	for (const std::string &name : GAME_CLASSES) {
		const ExtensionClassCopy *copy = extension_class(name);
		EXPECT_EQ(copy->methods.size(), counts.at(name)) << name;
		for (const MethodCopy &entry : copy->methods) {
			const bool is_static = (entry.flags & 32) != 0;
			const bool is_const = (entry.flags & 4) != 0;
			const std::string kind = is_static ? "TRS" : std::string("T") + (entry.has_return ? "R" : "") + (is_const ? "C" : "");
			kinds[kind]++;
			// Never a variable argument count, never a default.
			EXPECT_EQ(entry.flags & 16, 0u) << entry.name;
			EXPECT_TRUE(entry.defaults.empty()) << entry.name;
			const uint32_t expected_flags = is_static ? 32u : (is_const ? 5u : 1u);
			EXPECT_EQ(entry.flags, expected_flags) << name << "." << entry.name;
		}
	}
	EXPECT_EQ(kinds, (std::map<std::string, int>{ { "T", 41 }, { "TC", 1 }, { "TR", 17 }, { "TRC", 44 }, { "TRS", 1 } }));
	EXPECT_EQ(method("EntityCore", "correction_weight")->flags, 32u);
	EXPECT_EQ(method("GlowBatch", "draw")->flags, 5u);

}

// The parameter types over all 104 methods, by type and number width.
TEST_F(GameClassTest, ParameterTypesAreThoseOfTheClassesSignatures) {
	raise_to(INITIALIZATION_LEVEL_SCENE);
	std::map<std::string, int> types;
	for (const std::string &name : GAME_CLASSES) {
		for (const MethodCopy &entry : extension_class(name)->methods) {
			ASSERT_EQ(entry.arguments.size(), entry.arguments_metadata.size());
			for (size_t i = 0; i < entry.arguments.size(); i++) {
				const PropertyCopy &argument = entry.arguments[i];
				EXPECT_FALSE(argument.name.empty()) << name << "." << entry.name;
				std::string key = std::to_string(argument.type) + ":" + std::to_string(entry.arguments_metadata[i]);
				if (!argument.class_name.empty()) {
					key += ":" + argument.class_name;
				}
				types[key]++;
			}
		}
	}
	const std::map<std::string, int> expected = {
		{ "3:10", 92 }, // float64
		{ "2:3", 62 }, // int32
		{ "2:4", 18 }, // int64
		{ "1:0", 16 }, // bool
		{ "24:0:Object", 15 },
		{ "28:0", 12 }, // Array
		{ "5:0", 10 }, // Vector2
		{ "31:0", 7 }, // PackedInt64Array
		{ "7:0", 5 }, // Rect2
		{ "27:0", 5 }, // Dictionary
		{ "30:0", 5 }, // PackedInt32Array
		{ "35:0", 4 }, // PackedVector2Array
		{ "24:0:Texture2D", 4 },
		{ "32:0", 4 }, // PackedFloat32Array
		{ "29:0", 1 }, // PackedByteArray
		{ "20:0", 1 }, // Color
		{ "4:0", 1 }, // String
		{ "33:0", 1 }, // PackedFloat64Array
	};
	EXPECT_EQ(types, expected);
}

TEST_F(GameClassTest, TheWidestMethodHasFifteenNamedArguments) {
	raise_to(INITIALIZATION_LEVEL_SCENE);
	const MethodCopy *drone_pass = method("EntityCore", "drone_pass");
	ASSERT_NE(drone_pass, nullptr);
	std::vector<std::string> names;
	for (const PropertyCopy &argument : drone_pass->arguments) {
		names.push_back(argument.name);
	}
	EXPECT_THAT(names, ElementsAre("fast", "follow", "layout", "render_time", "view", "margin", "visual_zoom", "default_zoom", "my_id", "my_pos", "my_angle", "t", "follow_w", "turn_w", "cull"));

	// The bind's types: the result first, then the fifteen arguments.
	EXPECT_EQ(drone_pass->return_value.type, uint32_t(velmor::Variant::PACKED_INT64_ARRAY));
	ASSERT_EQ(drone_pass->arguments.size(), 15u);
	EXPECT_EQ(drone_pass->arguments[0].type, uint32_t(velmor::Variant::OBJECT));
	EXPECT_EQ(drone_pass->arguments[14].type, uint32_t(velmor::Variant::BOOL));
}

// The empty answers until the game code fills the members, as the engine
// reaches them through the binds.
TEST_F(GameClassTest, CallsWithValuesReachTheMembers) {
	raise_to(INITIALIZATION_LEVEL_SCENE);
	void *fast = make("ZentharoFast");
	void *batch = make("NpcBatch");
	ASSERT_NE(fast, nullptr);
	ASSERT_NE(batch, nullptr);

	VLExtensionCallError error = {};
	// Extra values are ignored.
	EXPECT_EQ(int64_t(call("ZentharoFast", "version", fast, { int64_t(1), velmor::String("two"), 3.0 }, error)), 3);
	EXPECT_EQ(error.error, uint32_t(VLEXTENSION_CALL_OK));
	EXPECT_EQ(int64_t(call("ZentharoFast", "version", fast, {}, error)), 3);

	// An id and Nil for the sprite: the call goes through, with no result.
	error = {};
	EXPECT_EQ(call("NpcBatch", "bind", batch, { int64_t(1) << 40, velmor::Variant() }, error).get_type(), velmor::Variant::NIL);
	EXPECT_EQ(error.error, uint32_t(VLEXTENSION_CALL_OK));

	// Too few values: no game method has defaults, so all are required.
	error = {};
	call("NpcBatch", "bind", batch, { int64_t(7) }, error);
	EXPECT_EQ(error.error, uint32_t(VLEXTENSION_CALL_ERROR_TOO_FEW_ARGUMENTS));
	EXPECT_EQ(error.expected, 2);

	// The static method needs no instance.
	error = {};
	EXPECT_EQ(call("EntityCore", "correction_weight", nullptr, { 0.05 }, error).get_type(), velmor::Variant::FLOAT);
	EXPECT_EQ(error.error, uint32_t(VLEXTENSION_CALL_OK));
}

// Lowering the levels unregisters the classes, newest first; the game's
// terminator adds nothing of its own.
TEST_F(GameClassTest, LeavingTheSceneLevelUnregistersTheClasses) {
	raise_to(INITIALIZATION_LEVEL_SCENE);
	lower_to(-1);
	EXPECT_THAT(unregistered_class_names(), ElementsAre("TrailCore", "NpcBatch", "GlowBatch", "ZentharoFast", "EntityCore"));
	EXPECT_TRUE(harness.reports().empty());
}

} // namespace
} // namespace velmor_test
