// The callbacks the engine reaches a library class's instances through,
// and the instance binding callbacks of a library class.

#include "class_fixture.h"

#include <velmor_cpp/core/class_callbacks.h>

#include <gtest/gtest.h>

namespace velmor_test {
namespace {

using velmor::String;
using velmor::StringName;

using ClassCallbacksTest = ClassTest;
typedef velmor::internal::ExtensionClassCallbacks<Probe> Callbacks;

TEST_F(ClassCallbacksTest, QueriesAnswerNothingHere) {
	void *instance = nullptr;
	make_probe(&instance);
	const StringName name("speed");
	velmor::Variant value(3);
	for (void *target : { instance, static_cast<void *>(nullptr) }) {
		EXPECT_EQ(Callbacks::set_callback(target, name._native_ptr(), value._native_ptr()), 0);
		EXPECT_EQ(Callbacks::get_callback(target, name._native_ptr(), value._native_ptr()), 0);
		EXPECT_EQ(Callbacks::property_can_revert_callback(target, name._native_ptr()), 0);
		EXPECT_EQ(Callbacks::property_get_revert_callback(target, name._native_ptr(), value._native_ptr()), 0);
		EXPECT_EQ(Callbacks::recreate_instance_callback(nullptr, target), nullptr);
		Callbacks::notification_callback(target, 13, 1);
	}
	EXPECT_EQ(int64_t(value), 3);

	EXPECT_EQ(Callbacks::binding_callbacks.create_callback(this, instance), nullptr);
	Callbacks::binding_callbacks.free_callback(this, instance, instance);
	EXPECT_EQ(Callbacks::binding_callbacks.reference_callback(this, instance, 0), 1);
	EXPECT_EQ(Callbacks::binding_callbacks.reference_callback(this, instance, 1), 1);
}

TEST_F(ClassCallbacksTest, PropertyListsAreEmptyAndReleasedWithTheirList) {
	void *instance = nullptr;
	make_probe(&instance);
	const size_t blocks = harness.live_blocks();
	uint32_t count = 7;
	const VLExtensionPropertyInfo *list = Callbacks::get_property_list_callback(instance, &count);
	EXPECT_NE(list, nullptr);
	EXPECT_EQ(count, 0u);
	Callbacks::free_property_list_callback(instance, list, count);
	EXPECT_EQ(harness.live_blocks(), blocks);

	// A null instance: no list, a zero count where there is one to write.
	count = 7;
	EXPECT_EQ(Callbacks::get_property_list_callback(nullptr, &count), nullptr);
	EXPECT_EQ(count, 0u);
	EXPECT_EQ(Callbacks::get_property_list_callback(nullptr, nullptr), nullptr);
	Callbacks::free_property_list_callback(nullptr, nullptr, 0);
	EXPECT_EQ(harness.live_blocks(), blocks);
}

TEST_F(ClassCallbacksTest, ValidationTakesTheResourceTypeAsClassName) {
	void *instance = nullptr;
	make_probe(&instance);
	struct Case {
		uint32_t hint;
		const char *class_name_after;
	};
	const Case cases[] = {
		{ velmor::PROPERTY_HINT_RESOURCE_TYPE, "Texture2D" },
		{ velmor::PROPERTY_HINT_NONE, "Node" },
	};
	for (const Case &c : cases) {
		StringName name("look");
		StringName class_name("Node");
		String hint_string("Texture2D");
		VLExtensionPropertyInfo record = { velmor::Variant::OBJECT, name._native_ptr(), class_name._native_ptr(), c.hint, hint_string._native_ptr(), 6 };
		EXPECT_EQ(Callbacks::validate_property_callback(instance, &record), 1);
		EXPECT_TRUE(class_name == StringName(c.class_name_after)) << c.hint;
		EXPECT_TRUE(name == StringName("look"));
		EXPECT_TRUE(hint_string == "Texture2D");
		EXPECT_EQ(record.hint, c.hint);
		EXPECT_EQ(record.usage, 6u);
		EXPECT_EQ(record.type, uint32_t(velmor::Variant::OBJECT));
	}
	StringName name("look");
	StringName class_name("Node");
	String hint_string("Texture2D");
	VLExtensionPropertyInfo record = { velmor::Variant::OBJECT, name._native_ptr(), class_name._native_ptr(), 17, hint_string._native_ptr(), 6 };
	EXPECT_EQ(Callbacks::validate_property_callback(nullptr, &record), 0);
	EXPECT_TRUE(class_name == StringName("Node"));
}

TEST_F(ClassCallbacksTest, TheTextFormNamesTheClassAndTheObjectId) {
	void *instance = nullptr;
	void *object = make_probe(&instance);
	String text;
	VLExtensionBool valid = 0;
	Callbacks::to_string_callback(instance, &valid, text._native_ptr());
	EXPECT_EQ(valid, 1);
	EXPECT_EQ(std::string(text.utf8().get_data()), "<Probe#" + std::to_string(int64_t(engine_instance_id(object))) + ">");

	valid = 0;
	Callbacks::to_string_callback(nullptr, &valid, text._native_ptr());
	EXPECT_EQ(valid, 0);
}

TEST_F(ClassCallbacksTest, FreeingAnInstanceRunsItsDestructorAndFreesItsMemory) {
	void *instance = nullptr;
	void *object = make_probe(&instance);
	const uint64_t id = engine_instance_id(object);
	const size_t blocks = harness.live_blocks();
	Callbacks::free_instance_callback(nullptr, nullptr);
	EXPECT_EQ(harness.live_blocks(), blocks);
	// The engine frees the object; the library instance goes with it.
	destroy_engine_object(object);
	EXPECT_FALSE(engine_object_alive(id));
	EXPECT_EQ(harness.live_blocks(), blocks - 1);
}

} // namespace
} // namespace velmor_test
