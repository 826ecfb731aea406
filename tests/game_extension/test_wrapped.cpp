// The object wrapper base: how library objects are made for engine objects
// (as instances of the library's classes and as instance bindings), the
// lookup from an engine object to its library object, the checked cast
// between wrappers, and the array form of a property list.

#include "class_fixture.h"

#include <velmor_cpp/classes/canvas_item.h>
#include <velmor_cpp/classes/class_db_singleton.h>
#include <velmor_cpp/classes/node.h>
#include <velmor_cpp/classes/node2d.h>
#include <velmor_cpp/classes/texture.h>
#include <velmor_cpp/classes/wrapped.h>
#include <velmor_cpp/core/interface_state.h>
#include <velmor_cpp/templates/list.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmor_test {
namespace {

using ::testing::HasSubstr;
using velmor::StringName;

using WrappedTest = ClassTest;

// Both thread-local construction slots are empty (read by value).
bool construction_slots_clear() {
	return velmor::internal::constructing_class_name == nullptr && velmor::internal::constructing_binding_callbacks == nullptr;
}

TEST_F(WrappedTest, TheEngineCreatesALibraryInstanceAsBindingAndInstance) {
	harness.clear_records();
	void *instance = nullptr;
	void *object = make_probe(&instance);
	ASSERT_NE(object, nullptr);
	ASSERT_NE(instance, nullptr);
	EXPECT_EQ(engine_class_name(object), "Probe");
	Probe *probe = dynamic_cast<Probe *>(static_cast<velmor::Wrapped *>(instance));
	ASSERT_NE(probe, nullptr);
	EXPECT_EQ(probe->_get_owner(), object);
	EXPECT_TRUE(probe->is_extension_class());
	// The instance is also the library's binding: lookups find it with no
	// further binding made.
	EXPECT_EQ(instance_binding(object, this), instance);
	EXPECT_EQ(velmor::get_object_instance_binding(object), probe);
	EXPECT_EQ(object_call_count("classdb_construct_object2"), 1u);
	EXPECT_EQ(object_call_count("object_set_instance"), 1u);
	EXPECT_EQ(object_call_count("object_set_instance_binding"), 1u);
	// The create-instance path sent the post-initialization notification.
	EXPECT_EQ(object_call_count("object_method_bind_ptrcall"), 1u);
	EXPECT_TRUE(construction_slots_clear());

	// The engine frees the instance through the class's callback.
	const size_t blocks = harness.live_blocks();
	destroy_engine_object(object);
	EXPECT_LT(harness.live_blocks(), blocks);
}

TEST_F(WrappedTest, FailedCreationsClearTheConstructionSlots) {
	const VLExtensionClassCreationInfo4 &creation = extension_class("Probe")->creation;
	// No memory for the library object.
	harness.fail_allocations(1);
	EXPECT_EQ(creation.create_instance_func(creation.class_userdata, 0), nullptr);
	EXPECT_TRUE(construction_slots_clear());

	// No engine object: the library object is dropped again.
	harness.set_function("classdb_construct_object2", +[](VLExtensionConstStringNamePtr) -> VLExtensionObjectPtr { return nullptr; });
	reset_library_state();
	ASSERT_TRUE(load_interface(this));
	velmor::internal::current_level = INITIALIZATION_LEVEL_SCENE;
	velmor::ClassDB::register_class<Probe>();
	const size_t blocks = harness.live_blocks();
	EXPECT_EQ(Probe::_create_instance_callback(nullptr, 1), nullptr);
	EXPECT_EQ(harness.live_blocks(), blocks);
	EXPECT_TRUE(construction_slots_clear());
}

using WrappedDeathTest = WrappedTest;

TEST_F(WrappedDeathTest, ConstructionOutsideTheCreatePathStops) {
	EXPECT_DEATH(
			{
				Probe *stray = memnew(Probe);
				(void)stray;
			},
			AllOf(HasSubstr("BUG: Velmor Object created without binding callbacks. Did you forget to use memnew()?"), HasSubstr("at: Wrapped (src/classes/wrapped.cpp:")));
}

TEST_F(WrappedTest, LookupsMakeOneWrapperOfTheNearestWrappedClass) {
	// No engine object: null, with no interface call.
	harness.clear_records();
	EXPECT_EQ(velmor::get_object_instance_binding(nullptr), nullptr);
	EXPECT_TRUE(object_calls().empty());

	struct Case {
		const char *engine_class;
		bool (*is_wrapper)(velmor::Wrapped *);
	};
	const Case cases[] = {
		{ "Node", [](velmor::Wrapped *w) { return typeid(*w) == typeid(velmor::Node); } },
		// No wrapper of its own: its nearest wrapped ancestor's.
		{ "Polygon2D", [](velmor::Wrapped *w) { return typeid(*w) == typeid(velmor::Node2D); } },
		{ "ImageTexture", [](velmor::Wrapped *w) { return typeid(*w) == typeid(velmor::Texture2D); } },
		{ "Object", [](velmor::Wrapped *w) { return typeid(*w) == typeid(velmor::Object); } },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.engine_class);
		void *object = new_engine_object(c.engine_class);
		harness.clear_records();
		velmor::Wrapped *first = velmor::get_object_instance_binding(object);
		velmor::Wrapped *second = velmor::get_object_instance_binding(object);
		ASSERT_NE(first, nullptr);
		EXPECT_EQ(first, second);
		EXPECT_TRUE(c.is_wrapper(first));
		EXPECT_EQ(first->_get_owner(), object);
		EXPECT_FALSE(first->is_extension_class());
		// The engine made the binding once.
		EXPECT_EQ(object_call_count("object_get_class_name"), 1u);
	}
	EXPECT_TRUE(library_reports().empty());
}

TEST_F(WrappedTest, AClassWithoutAnyWrappedAncestorIsReported) {
	harness.clear_records();
	EXPECT_EQ(velmor::get_instance_binding_callbacks(StringName("Nowhere")), nullptr);
	ASSERT_EQ(library_reports().size(), 1u);
	EXPECT_EQ(library_reports()[0].description, "Condition \"class_name == StringName()\" is true. Returning: nullptr");
	EXPECT_EQ(library_reports()[0].message, "Cannot find instance binding callbacks for class 'Nowhere'.");
	EXPECT_EQ(velmor::get_instance_binding_callbacks(StringName("Polygon2D")), velmor::Node2D::_get_binding_callbacks());
}

TEST_F(WrappedTest, CastsFollowBothTheEnginesAndTheWrappersClasses) {
	velmor::Wrapped *node = velmor::get_object_instance_binding(new_engine_object("Node"));
	velmor::Wrapped *polygon = velmor::get_object_instance_binding(new_engine_object("Polygon2D"));
	velmor::Wrapped *texture = velmor::get_object_instance_binding(new_engine_object("ImageTexture"));
	void *instance = nullptr;
	make_probe(&instance);
	velmor::Wrapped *probe = static_cast<velmor::Wrapped *>(instance);

	EXPECT_EQ(velmor::Object::cast_to<velmor::CanvasItem>(node), nullptr);
	EXPECT_EQ(velmor::Object::cast_to<velmor::Node>(node), node);
	EXPECT_EQ(velmor::Object::cast_to<velmor::CanvasItem>(polygon), polygon);
	EXPECT_EQ(velmor::Object::cast_to<velmor::Node2D>(polygon), polygon);
	EXPECT_EQ(velmor::Object::cast_to<velmor::Texture>(texture), texture);
	EXPECT_EQ(velmor::Object::cast_to<velmor::Node>(texture), nullptr);
	EXPECT_EQ(velmor::Object::cast_to<velmor::RefCounted>(probe), probe);
	EXPECT_EQ(velmor::Object::cast_to<Probe>(probe), probe);
	EXPECT_EQ(velmor::Object::cast_to<velmor::Texture2D>(probe), nullptr);
	EXPECT_EQ(velmor::Object::cast_to<velmor::Node>(nullptr), nullptr);
}

TEST_F(WrappedTest, PropertyListArraysKeepTheirListUntilReleased) {
	const size_t blocks = harness.live_blocks();
	velmor::List<velmor::PropertyInfo> *list = memnew(velmor::List<velmor::PropertyInfo>);
	list->push_back(velmor::PropertyInfo(velmor::Variant::INT, StringName("speed")));
	list->push_back(velmor::PropertyInfo(velmor::Variant::OBJECT, StringName("look"), velmor::PROPERTY_HINT_RESOURCE_TYPE, velmor::String("Texture2D")));
	uint32_t count = 99;
	const VLExtensionPropertyInfo *array = velmor::property_list_to_array(list, &count);
	ASSERT_NE(array, nullptr);
	EXPECT_EQ(count, 2u);
	EXPECT_EQ(array[0].type, uint32_t(velmor::Variant::INT));
	EXPECT_TRUE(*static_cast<const StringName *>(array[0].name) == StringName("speed"));
	EXPECT_EQ(array[1].hint, 17u);
	EXPECT_TRUE(*static_cast<const StringName *>(array[1].class_name) == StringName("Texture2D"));
	velmor::free_property_list_array(array);
	EXPECT_EQ(harness.live_blocks(), blocks);

	// An empty list: a block of no records, still released with its list.
	const VLExtensionPropertyInfo *empty = velmor::property_list_to_array(memnew(velmor::List<velmor::PropertyInfo>), nullptr);
	ASSERT_NE(empty, nullptr);
	velmor::free_property_list_array(empty);
	EXPECT_EQ(harness.live_blocks(), blocks);
}

} // namespace
} // namespace velmor_test
