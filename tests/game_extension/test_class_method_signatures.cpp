// The signature list of the engine-class methods that the library wraps:
// the hashes that the engine's registrations give, recomputed by the engine
// core from each row, the telling rows whose hashes are known, and the
// engine's class database answering every row of a class it registers.

#include "engine_values.h"
#include "expected_method_info.h"

#include "tools/method_signatures/expected_builtin_methods.gen.h"
#include "tools/method_signatures/expected_class_methods.gen.h"

#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/object/ref_counted.h"
#include "core/templates/list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace velmor_test {
namespace {

using class_method_signatures::EXPECTED_CLASS_METHOD_COUNT;
using class_method_signatures::EXPECTED_CLASS_METHODS;
using class_method_signatures::ExpectedClassMethod;

// The engine core with its name table, as the runtime has it.
class ClassMethodSignatures : public ::testing::Test {
protected:
	void SetUp() override { ensure_engine_core(); }
};

std::string row_name(const ExpectedClassMethod &p_row) {
	return std::string(p_row.class_name) + "." + p_row.name;
}

TEST_F(ClassMethodSignatures, TheLibraryLooksUpOneThousandAndTwentyOneSignatures) {
	EXPECT_EQ(EXPECTED_CLASS_METHOD_COUNT, 390);
	EXPECT_EQ(EXPECTED_CLASS_METHOD_COUNT + builtin_method_signatures::EXPECTED_BUILTIN_METHOD_COUNT, 1021);

	std::map<std::string, int> per_class;
	std::set<std::string> names;
	for (const ExpectedClassMethod &row : EXPECTED_CLASS_METHODS) {
		per_class[row.class_name]++;
		EXPECT_TRUE(names.insert(row_name(row)).second) << row_name(row);
	}
	const std::map<std::string, int> expected = {
		{ "CanvasItem", 76 },
		{ "ClassDB", 30 },
		{ "MultiMesh", 27 },
		{ "Node", 115 },
		{ "Node2D", 33 },
		{ "Object", 49 },
		{ "RefCounted", 4 },
		{ "Resource", 21 },
		{ "Sprite2D", 26 },
		{ "Texture2D", 9 },
	};
	EXPECT_EQ(per_class, expected);
}

// The hashes known from the engine's registrations, each with the methods
// that share it.
struct TellingRow {
	uint32_t hash;
	std::vector<const char *> methods;
};

const std::vector<TellingRow> TELLING_ROWS = {
	{ 3218959716u, { "CanvasItem.show", "CanvasItem.hide", "CanvasItem.queue_redraw", "CanvasItem.move_to_front", "Node.print_orphan_nodes" } },
	{ 36873697u, { "CanvasItem.is_visible", "CanvasItem.is_visible_in_tree" } },
	{ 2586408642u, { "CanvasItem.set_visible", "CanvasItem.set_as_top_level" } },
	{ 3905245786u, { "CanvasItem.get_light_mask", "CanvasItem.get_z_index", "Object.get_instance_id" } },
	{ 1286410249u, { "CanvasItem.set_light_mask", "CanvasItem.set_z_index" } },
	{ 2944877500u, { "CanvasItem.get_canvas_item", "Resource.get_rid" } },
	{ 1037999706u, { "CanvasItem.set_texture_filter" } },
	{ 121960042u, { "CanvasItem.get_texture_filter" } },
	{ 4051416890u, { "Sprite2D.set_texture" } },
	{ 3635182373u, { "Sprite2D.get_texture" } },
	{ 3160264692u, { "Node.get_parent", "Resource.get_local_scene" } },
	{ 1562330099u, { "CanvasItem.draw_line" } },
	{ 3863233950u, { "Node.add_child" } },
};

TEST_F(ClassMethodSignatures, TellingRowsHaveTheirKnownHashes) {
	for (const TellingRow &telling : TELLING_ROWS) {
		for (const char *method : telling.methods) {
			const std::string text = method;
			const size_t dot = text.find('.');
			const ExpectedClassMethod *row = expected_class_method(text.substr(0, dot).c_str(), text.substr(dot + 1).c_str());
			ASSERT_NE(row, nullptr) << method;
			EXPECT_EQ(row->hash, telling.hash) << method;
			EXPECT_EQ(expected_method_info(*row).get_signature_hash(), telling.hash) << method;
		}
	}
}

// The generator's hashes, default values included, against the engine's
// own computation of every row's description.
TEST_F(ClassMethodSignatures, EveryRowHashesAsTheEngineComputesIt) {
	for (const ExpectedClassMethod &row : EXPECTED_CLASS_METHODS) {
		const MethodInfo info = expected_method_info(row);
		EXPECT_EQ(info.get_signature_hash(), row.hash) << row_name(row);
		ASSERT_EQ(info.default_arguments.size(), int64_t(row.default_count)) << row_name(row);
		// Flags: normal, plus at most const, vararg and static.
		EXPECT_EQ(row.flags & ~uint32_t(METHOD_FLAG_CONST | METHOD_FLAG_VARARG | METHOD_FLAG_STATIC), uint32_t(METHOD_FLAG_NORMAL)) << row_name(row);
	}
}

// The static bit takes no part in the hash and the method name none either:
// a static method hashes like an instance method of the same signature.
TEST_F(ClassMethodSignatures, TheStaticBitAndTheNameStayOutOfTheHash) {
	const ExpectedClassMethod *orphans = expected_class_method("Node", "print_orphan_nodes");
	const ExpectedClassMethod *show = expected_class_method("CanvasItem", "show");
	ASSERT_NE(orphans, nullptr);
	ASSERT_NE(show, nullptr);
	EXPECT_EQ(orphans->flags, uint32_t(METHOD_FLAG_NORMAL | METHOD_FLAG_STATIC));
	EXPECT_EQ(show->flags, uint32_t(METHOD_FLAG_NORMAL));
	EXPECT_EQ(orphans->hash, show->hash);
}

// The engine side, as the runtime's classdb_get_method_bind asks it: for
// every row of a class that the engine has registered and that binds
// methods of its own, the bind under (class, method, hash), also among the
// older signatures. A class still without its registration is skipped and
// named; the list grows as the engine's classes land.
TEST_F(ClassMethodSignatures, TheEngineResolvesEveryRowOfTheClassesItRegisters) {
	RefCounted::initialize_class();

	std::set<std::string> checked;
	std::set<std::string> waiting;
	for (const ExpectedClassMethod &row : EXPECTED_CLASS_METHODS) {
		const StringName class_name(String::from_utf8(row.class_name));
		List<MethodInfo> own_methods;
		if (ClassDB::class_exists(class_name)) {
			ClassDB::get_method_list(class_name, &own_methods, true);
		}
		if (own_methods.is_empty()) {
			waiting.insert(row.class_name);
			continue;
		}
		checked.insert(row.class_name);
		bool exists = false;
		const MethodBind *bind = ClassDB::get_method_with_compatibility(class_name, StringName(String::from_utf8(row.name)), row.hash, &exists);
		if (bind == nullptr) {
			ADD_FAILURE() << (exists ? "Method '" + row_name(row) + "' has changed and no compatibility fallback has been provided." : "No method " + row_name(row) + " in the engine's class database.");
		}
	}
	EXPECT_EQ(checked.count("RefCounted"), 1u);
	std::string skipped;
	for (const std::string &name : waiting) {
		skipped += " " + name;
	}
	RecordProperty("classes_without_registration", skipped);
}

} // namespace
} // namespace velmor_test
