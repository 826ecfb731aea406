// The engine-class wrappers as the library calls them: each wrapper function
// finds its engine method by class, name and the hash the engine computes
// for the signature, and hands its arguments over in the pointer-call slot
// forms; results come back as their types' values, objects as wrappers and
// references as counted references. The harness serves every method of the
// signature list under the engine core's own hash of the row, so a wrapper
// whose hash constant were wrong would be refused.

#include "class_fixture.h"

#include <velmor_cpp/binding_init_object.h>
#include <velmor_cpp/classes/canvas_item.h>
#include <velmor_cpp/classes/class_db_singleton.h>
#include <velmor_cpp/classes/node.h>
#include <velmor_cpp/classes/node2d.h>
#include <velmor_cpp/classes/resource.h>
#include <velmor_cpp/classes/sprite2d.h>
#include <velmor_cpp/classes/texture2d.h>
#include <velmor_cpp/core/class_db.h>
#include <velmor_cpp/core/interface_state.h>
#include <velmor_cpp/variant/rid.h>
#include <velmor_cpp/variant/transform2d.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace velmor_test {
namespace {

using ::testing::ElementsAre;
using velmor::CanvasItem;
using velmor::Node;
using velmor::Node2D;
using velmor::Sprite2D;
using velmor::Texture2D;

// The library loaded at the scene level, with engine objects and their
// wrappers at hand.
class EngineClassWrapperTest : public ClassTest {
protected:
	template <typename T>
	T *wrapper_of(void *p_object) {
		return dynamic_cast<T *>(velmor::get_object_instance_binding(p_object));
	}

	template <typename T>
	T *make(const char *p_class, void **r_object = nullptr) {
		void *object = new_engine_object(p_class);
		if (r_object != nullptr) {
			*r_object = object;
		}
		return wrapper_of<T>(object);
	}

	std::vector<std::string> called_methods() const {
		std::vector<std::string> names;
		for (const EngineMethodCallRecord &call : engine_method_calls()) {
			names.push_back(call.method);
		}
		return names;
	}

	const EngineMethodCallRecord &last_call() const { return engine_method_calls().back(); }
};

// Start-up entered the binding callbacks of the twelve wrapper classes,
// under their engine class names.
TEST_F(EngineClassWrapperTest, StartUpRegistersTheTwelveWrapperClasses) {
	const std::vector<const char *> names = { "Object", "RefCounted", "Node", "CanvasItem", "Node2D", "Sprite2D", "Resource", "Texture", "Texture2D", "Image", "MultiMesh", "ClassDB" };
	for (const char *name : names) {
		EXPECT_NE(velmor::ClassDB::binding_callbacks.getptr(velmor::StringName(name)), nullptr) << name;
	}
	EXPECT_EQ(velmor::ClassDB::binding_callbacks.getptr(velmor::StringName("ClassDBSingleton")), nullptr);
	// Besides them only the test's own registered class.
	EXPECT_EQ(velmor::ClassDB::binding_callbacks.size(), names.size() + 1);
}

TEST_F(EngineClassWrapperTest, MethodsOfOneSignatureResolveByNameToTheirOwnBinds) {
	void *object = nullptr;
	CanvasItem *item = make<CanvasItem>("CanvasItem", &object);
	ASSERT_NE(item, nullptr);

	item->show();
	item->hide();
	item->queue_redraw();
	item->move_to_front();

	EXPECT_THAT(called_methods(), ElementsAre("CanvasItem.show", "CanvasItem.hide", "CanvasItem.queue_redraw", "CanvasItem.move_to_front"));
	for (const EngineMethodCallRecord &call : engine_method_calls()) {
		EXPECT_EQ(call.object, object);
		// No arguments: no argument array.
		EXPECT_EQ(call.argument_array, nullptr);
	}
	EXPECT_TRUE(library_reports().empty());
}

TEST_F(EngineClassWrapperTest, StaticMethodsPassNoObject) {
	set_engine_method_handler("Node.get_orphan_node_ids", [](void *, const VLExtensionConstTypePtr *, VLExtensionTypePtr r_ret) {
		velmor::Array ids;
		ids.push_back(int64_t(41));
		*static_cast<velmor::Array *>(r_ret) = ids;
	});

	Node::print_orphan_nodes();
	const velmor::Array ids = Node::get_orphan_node_ids();

	ASSERT_THAT(called_methods(), ElementsAre("Node.print_orphan_nodes", "Node.get_orphan_node_ids"));
	EXPECT_EQ(engine_method_calls()[0].object, nullptr);
	EXPECT_EQ(engine_method_calls()[1].object, nullptr);
	// The untyped array the engine gave comes back typed to integers.
	EXPECT_EQ(ids.get_typed_builtin(), 2);
	ASSERT_EQ(ids.size(), 1);
	EXPECT_EQ(int64_t(ids[0]), 41);
}

TEST_F(EngineClassWrapperTest, UntouchedResultsReadAsTheirTypesDefaults) {
	Sprite2D *sprite = make<Sprite2D>("Sprite2D");
	ASSERT_NE(sprite, nullptr);

	EXPECT_EQ(sprite->get_modulate(), velmor::Color(0, 0, 0, 1));
	const velmor::Transform2D transform = sprite->get_transform();
	EXPECT_EQ(transform.columns[0], velmor::Vector2(1, 0));
	EXPECT_EQ(transform.columns[1], velmor::Vector2(0, 1));
	EXPECT_EQ(transform.columns[2], velmor::Vector2(0, 0));
	EXPECT_EQ(sprite->get_position(), velmor::Vector2(0, 0));
	EXPECT_FALSE(sprite->is_visible());
	EXPECT_EQ(sprite->get_z_index(), 0);
	EXPECT_EQ(sprite->get_rotation(), 0.0f);
	EXPECT_EQ(sprite->get_canvas_item().get_id(), 0);
	EXPECT_EQ(sprite->get_parent(), nullptr);
	EXPECT_TRUE(sprite->get_texture().is_null());
	EXPECT_EQ(engine_method_calls().size(), 9u);
}

// The slot content the engine reads for each kind of number.
struct NumberCase {
	const char *name;
	std::function<void(Sprite2D *)> call;
	const char *method;
	uint64_t word;
};

TEST_F(EngineClassWrapperTest, NumbersTravelAsTheEnginesWidths) {
	const double half = 0.5;
	uint64_t half_bits = 0;
	std::memcpy(&half_bits, &half, sizeof(half_bits));
	const std::vector<NumberCase> cases = {
		{ "signed 32 bits, sign-extended", [](Sprite2D *p_sprite) { p_sprite->set_z_index(-1); }, "CanvasItem.set_z_index", uint64_t(int64_t(-1)) },
		{ "unsigned 32 bits, zero-extended", [](Sprite2D *p_sprite) { p_sprite->set_visibility_layer(0xFFFFFFFFu); }, "CanvasItem.set_visibility_layer", 4294967295u },
		{ "enumeration", [](Sprite2D *p_sprite) { p_sprite->set_texture_filter(CanvasItem::TEXTURE_FILTER_LINEAR_WITH_MIPMAPS_ANISOTROPIC); }, "CanvasItem.set_texture_filter", 6 },
		{ "bool, one byte", [](Sprite2D *p_sprite) { p_sprite->set_visible(true); }, "CanvasItem.set_visible", 1 },
		{ "32-bit float, widened", [](Sprite2D *p_sprite) { p_sprite->set_rotation(0.5f); }, "Node2D.set_rotation", half_bits },
		{ "signed 32 bits again", [](Sprite2D *p_sprite) { p_sprite->set_frame(-7); }, "Sprite2D.set_frame", uint64_t(int64_t(-7)) },
	};
	Sprite2D *sprite = make<Sprite2D>("Sprite2D");
	ASSERT_NE(sprite, nullptr);
	for (const NumberCase &number : cases) {
		clear_engine_class_records();
		number.call(sprite);
		ASSERT_EQ(engine_method_calls().size(), 1u) << number.name;
		EXPECT_EQ(last_call().method, number.method) << number.name;
		ASSERT_EQ(last_call().words.size(), 1u) << number.name;
		EXPECT_EQ(last_call().words[0], number.word) << number.name;
	}
}

TEST_F(EngineClassWrapperTest, ResultsComeBackAsTheirTypesValues) {
	Sprite2D *sprite = make<Sprite2D>("Sprite2D");
	ASSERT_NE(sprite, nullptr);
	set_engine_method_handler("CanvasItem.get_visibility_layer", [](void *, const VLExtensionConstTypePtr *, VLExtensionTypePtr r_ret) {
		*static_cast<int64_t *>(r_ret) = int64_t(0xFFFFFFFFu);
	});
	set_engine_method_handler("CanvasItem.get_z_index", [](void *, const VLExtensionConstTypePtr *, VLExtensionTypePtr r_ret) {
		*static_cast<int64_t *>(r_ret) = -5;
	});
	set_engine_method_handler("CanvasItem.get_texture_filter", [](void *, const VLExtensionConstTypePtr *, VLExtensionTypePtr r_ret) {
		*static_cast<int64_t *>(r_ret) = 3;
	});
	set_engine_method_handler("CanvasItem.is_visible_in_tree", [](void *, const VLExtensionConstTypePtr *, VLExtensionTypePtr r_ret) {
		*static_cast<uint8_t *>(r_ret) = 2;
	});
	set_engine_method_handler("Node2D.get_global_rotation", [](void *, const VLExtensionConstTypePtr *, VLExtensionTypePtr r_ret) {
		*static_cast<double *>(r_ret) = 0.25;
	});
	set_engine_method_handler("Node.get_name", [](void *, const VLExtensionConstTypePtr *, VLExtensionTypePtr r_ret) {
		*static_cast<velmor::StringName *>(r_ret) = velmor::StringName("Hull");
	});

	EXPECT_EQ(sprite->get_visibility_layer(), 0xFFFFFFFFu);
	EXPECT_EQ(sprite->get_z_index(), -5);
	EXPECT_EQ(sprite->get_texture_filter(), CanvasItem::TEXTURE_FILTER_NEAREST_WITH_MIPMAPS);
	// Any nonzero byte is true.
	EXPECT_TRUE(sprite->is_visible_in_tree());
	EXPECT_EQ(sprite->get_global_rotation(), 0.25f);
	EXPECT_TRUE(sprite->get_name() == velmor::StringName("Hull"));
}

TEST_F(EngineClassWrapperTest, ObjectArgumentsPassTheirEngineObjectOrANullSlot) {
	void *parent_object = nullptr;
	void *child_object = nullptr;
	Node *parent = make<Node>("Node", &parent_object);
	Node *child = make<Node>("Node2D", &child_object);
	void *texture_object = new_engine_object("ImageTexture");
	Sprite2D *sprite = make<Sprite2D>("Sprite2D");
	ASSERT_NE(parent, nullptr);
	ASSERT_NE(child, nullptr);
	ASSERT_NE(sprite, nullptr);
	velmor::Ref<Texture2D> texture(wrapper_of<Texture2D>(texture_object));
	ASSERT_TRUE(texture.is_valid());

	parent->add_child(child);
	parent->add_child(nullptr);
	sprite->set_texture(texture);
	sprite->set_texture(velmor::Ref<Texture2D>());

	const std::vector<EngineMethodCallRecord> &calls = engine_method_calls();
	ASSERT_EQ(calls.size(), 4u);
	// add_child's defaults reach the engine too: false and the disabled
	// internal mode.
	ASSERT_EQ(calls[0].arguments.size(), 3u);
	EXPECT_EQ(calls[0].words[0], uint64_t(reinterpret_cast<uintptr_t>(child_object)));
	EXPECT_EQ(calls[0].words[1], 0u);
	EXPECT_EQ(calls[0].words[2], 0u);
	EXPECT_EQ(calls[1].arguments[0], nullptr);
	EXPECT_EQ(calls[2].words[0], uint64_t(reinterpret_cast<uintptr_t>(texture_object)));
	EXPECT_EQ(calls[3].arguments[0], nullptr);
}

TEST_F(EngineClassWrapperTest, ObjectResultsAreTheNearestWrappedClassesWrappers) {
	Node *node = make<Node>("Node2D");
	ASSERT_NE(node, nullptr);
	void *control = new_engine_object("Control");
	set_engine_method_handler("Node.get_parent", [control](void *, const VLExtensionConstTypePtr *, VLExtensionTypePtr r_ret) {
		*static_cast<void **>(r_ret) = control;
	});

	Node *parent = node->get_parent();

	// The engine class Control has no wrapper; its nearest wrapped ancestor
	// is CanvasItem.
	ASSERT_NE(parent, nullptr);
	EXPECT_EQ(parent->_get_owner(), control);
	EXPECT_NE(dynamic_cast<CanvasItem *>(parent), nullptr);
	EXPECT_EQ(dynamic_cast<Node2D *>(parent), nullptr);
}

TEST_F(EngineClassWrapperTest, AReferenceResultTakesOverTheEnginesReference) {
	Sprite2D *sprite = make<Sprite2D>("Sprite2D");
	ASSERT_NE(sprite, nullptr);
	void *texture_object = new_engine_object("ImageTexture");
	const int references = reference_count(texture_object);

	// No texture: an empty reference, and no reference count touched.
	EXPECT_TRUE(sprite->get_texture().is_null());
	EXPECT_EQ(object_call_count("object_method_bind_ptrcall"), 1u);

	// The engine stores a reference result by adding one reference.
	set_engine_method_handler("Sprite2D.get_texture", [texture_object](void *, const VLExtensionConstTypePtr *, VLExtensionTypePtr r_ret) {
		make_object_reference(r_ret, texture_object);
	});
	{
		const velmor::Ref<Texture2D> texture = sprite->get_texture();
		ASSERT_TRUE(texture.is_valid());
		EXPECT_EQ(texture->_get_owner(), texture_object);
		EXPECT_EQ(reference_count(texture_object), references + 1);
	}
	EXPECT_EQ(reference_count(texture_object), references);
}

TEST_F(EngineClassWrapperTest, TypedArrayResultsAreTypedToTheirElements) {
	void *object = nullptr;
	Node *node = make<Node>("Node", &object);
	ASSERT_NE(node, nullptr);
	void *child = new_engine_object("Node");
	set_engine_method_handler("Node.get_children", [child](void *, const VLExtensionConstTypePtr *, VLExtensionTypePtr r_ret) {
		velmor::Array children;
		velmor::Variant value;
		make_object_variant(&value, child);
		children.push_back(value);
		*static_cast<velmor::Array *>(r_ret) = children;
	});
	set_engine_method_handler("Object.get_meta_list", [](void *, const VLExtensionConstTypePtr *, VLExtensionTypePtr r_ret) {
		velmor::Array names;
		names.push_back(velmor::StringName("kind"));
		*static_cast<velmor::Array *>(r_ret) = names;
	});

	const velmor::Array children = node->get_children();
	const velmor::Array names = node->get_meta_list();
	const velmor::Array groups = node->get_groups();

	EXPECT_EQ(children.get_typed_builtin(), 24);
	EXPECT_TRUE(children.get_typed_class_name() == Node::get_class_static());
	ASSERT_EQ(children.size(), 1);
	EXPECT_EQ(names.get_typed_builtin(), 21);
	ASSERT_EQ(names.size(), 1);
	EXPECT_EQ(groups.get_typed_builtin(), 21);
	EXPECT_EQ(groups.size(), 0);
}

TEST_F(EngineClassWrapperTest, MethodsWithAnyNumberOfArgumentsCallWithValues) {
	void *object = nullptr;
	Node *node = make<Node>("Node", &object);
	ASSERT_NE(node, nullptr);
	std::vector<int64_t> counts;
	set_engine_vararg_handler("Object.emit_signal", [&counts](void *, const VLExtensionConstVariantPtr *, int64_t p_count, VLExtensionUninitializedVariantPtr r_ret) {
		counts.push_back(p_count);
		*static_cast<velmor::Variant *>(r_ret) = velmor::Variant(int64_t(7));
	});
	set_engine_vararg_handler("Object.call", [](void *, const VLExtensionConstVariantPtr *p_args, int64_t, VLExtensionUninitializedVariantPtr r_ret) {
		*static_cast<velmor::Variant *>(r_ret) = *static_cast<const velmor::Variant *>(p_args[1]);
	});

	const velmor::Variant name = velmor::StringName("hit");
	const velmor::Variant damage = int64_t(12);
	const velmor::Variant *arguments[] = { &name, &damage };

	EXPECT_EQ(node->emit_signal(arguments, 2), velmor::Error(7));
	EXPECT_EQ(int64_t(node->call(arguments, 2)), 12);
	// The engine stores nothing: the result stays nil.
	EXPECT_EQ(node->call_thread_safe(arguments, 1).get_type(), velmor::Variant::NIL);

	EXPECT_THAT(counts, ElementsAre(2));
	EXPECT_THAT(called_methods(), ElementsAre("Object.emit_signal", "Object.call", "Node.call_thread_safe"));
	EXPECT_EQ(engine_method_calls()[0].object, object);
	EXPECT_EQ(object_call_count("object_method_bind_call"), 3u);
}

// A lookup the engine refuses leaves the cache null: the wrapper then makes
// no engine call and answers its result type's default, and a method with
// any number of arguments that returns an Error answers a failure. These
// wrapper functions are called nowhere else in the tests, so their caches
// are filled here.
TEST_F(EngineClassWrapperTest, WithoutABindAWrapperCallsNothingAndAnswersTheDefault) {
	void *object = nullptr;
	Node2D *node = make<Node2D>("Node2D", &object);
	ASSERT_NE(node, nullptr);
	velmor::internal::classdb_get_method_bind = [](VLExtensionConstStringNamePtr, VLExtensionConstStringNamePtr, VLExtensionInt) -> VLExtensionMethodBindPtr { return nullptr; };

	EXPECT_EQ(node->get_global_mouse_position(), velmor::Vector2(0, 0));
	EXPECT_EQ(node->get_canvas_transform().columns[0], velmor::Vector2(1, 0));
	EXPECT_EQ(node->get_self_modulate(), velmor::Color(0, 0, 0, 1));
	EXPECT_TRUE(node->get_tree_string_pretty().is_empty());
	EXPECT_EQ(node->get_owner(), nullptr);
	EXPECT_EQ(node->get_process_thread_group_order(), 0);
	node->notify_thread_safe(3);
	const velmor::Variant method = velmor::StringName("ping");
	const velmor::Variant *arguments[] = { &method };
	EXPECT_EQ(node->rpc(arguments, 1), velmor::ERR_METHOD_NOT_FOUND);
	EXPECT_EQ(node->call_deferred_thread_group(arguments, 1).get_type(), velmor::Variant::NIL);

	EXPECT_EQ(object_call_count("object_method_bind_ptrcall"), 0u);
	EXPECT_EQ(object_call_count("object_method_bind_call"), 0u);
	EXPECT_TRUE(engine_method_calls().empty());
}

class EngineSingletonTest : public ClassTest {};

TEST_F(EngineSingletonTest, TwoCallsGiveOneWrapperAndOneTableEntry) {
	velmor::ClassDBSingleton *first = velmor::ClassDBSingleton::get_singleton();
	velmor::ClassDBSingleton *second = velmor::ClassDBSingleton::get_singleton();

	ASSERT_NE(first, nullptr);
	EXPECT_EQ(first, second);
	EXPECT_EQ(velmor::ClassDB::singleton_objects.size(), 1u);
	EXPECT_NE(velmor::ClassDB::singleton_objects.getptr(velmor::ClassDBSingleton::get_class_static()), nullptr);
	EXPECT_EQ(object_call_count("global_get_singleton"), 1u);
	EXPECT_TRUE(library_reports().empty());
}

// Once the core level is left the wrapper is freed; a later call asks the
// engine again rather than handing out the freed wrapper (which the address
// sanitizer would catch being read).
TEST_F(EngineSingletonTest, AfterTheCoreLevelTheGetterAsksTheEngineAgain) {
	velmor::ClassDBSingleton *first = velmor::ClassDBSingleton::get_singleton();
	ASSERT_NE(first, nullptr);
	velmor::binding_deinitialize_level(nullptr, INITIALIZATION_LEVEL_SCENE);
	velmor::binding_deinitialize_level(nullptr, INITIALIZATION_LEVEL_SERVERS);
	velmor::binding_deinitialize_level(nullptr, INITIALIZATION_LEVEL_CORE);
	EXPECT_EQ(velmor::ClassDBSingleton::singleton, nullptr);
	harness.clear_records();

	velmor::ClassDBSingleton *again = velmor::ClassDBSingleton::get_singleton();
	ASSERT_NE(again, nullptr);
	EXPECT_EQ(object_call_count("global_get_singleton"), 1u);
	EXPECT_FALSE(again->get_parent_class(velmor::StringName("Node2D")).is_empty());

	// With no singleton in the engine the getter answers null, registers
	// nothing, and asks again next time.
	void *owner = again->_get_owner();
	velmor::internal::object_free_instance_binding(owner, velmor::internal::token);
	EXPECT_EQ(velmor::ClassDBSingleton::singleton, nullptr);
	velmor::internal::global_get_singleton = [](VLExtensionConstStringNamePtr) -> VLExtensionObjectPtr { return nullptr; };
	EXPECT_EQ(velmor::ClassDBSingleton::get_singleton(), nullptr);
	EXPECT_EQ(velmor::ClassDB::singleton_objects.size(), 0u);
}

} // namespace
} // namespace velmor_test
