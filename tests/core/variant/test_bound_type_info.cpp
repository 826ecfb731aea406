#include "core/variant/bound_type_info.h"

#include "../object/object_test_utils.h"
#include "core/object/method_bind.h"
#include "core/object/object.h"
#include "core/object/ref_counted.h"
#include "core/object/required_param.h"
#include "core/os/thread.h"
#include "core/variant/method_call_binding.h"
#include "core/variant/typed_array.h"
#include "variant_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

struct BaseButton {
	enum ActionMode {
		ACTION_MODE_BUTTON_PRESS,
		ACTION_MODE_BUTTON_RELEASE,
	};
};

struct Mesh {
	enum ArrayFormat : uint64_t {
		ARRAY_FORMAT_VERTEX = 1,
		ARRAY_FORMAT_NORMAL = 2,
	};
};

} // namespace

VARIANT_ENUM_CAST(BaseButton::ActionMode);
VARIANT_ENUM_CAST(Mesh::ArrayFormat);

namespace {

class InfoResource : public RefCounted {
	VLCLASS(InfoResource, RefCounted);
};

class InfoNode : public Object {
	VLCLASS(InfoNode, Object);
};

// Only ever described, by two threads at once on its first use.
class InfoFirstUse : public Object {
	VLCLASS(InfoFirstUse, Object);
};

class BoundTypeInfo : public testing::Test {
protected:
	// Type records keep their names for the rest of the process.
	void SetUp() override { object_test_setup(); }
};

struct Expected {
	Variant::Type type;
	PropertyHint hint;
	const char *hint_string;
	uint32_t usage;
	const char *class_name;
};

void expect_description(const PropertyInfo &p_info, const Expected &p_expected) {
	EXPECT_EQ(p_info.type, p_expected.type);
	EXPECT_TRUE(p_info.name.is_empty());
	EXPECT_EQ(p_info.hint, p_expected.hint);
	EXPECT_EQ(utf8(p_info.hint_string), p_expected.hint_string);
	EXPECT_EQ(p_info.usage, p_expected.usage);
	EXPECT_EQ(utf8(p_info.class_name), p_expected.class_name);
}

template <typename T>
void expect_kind(const char *p_what, const Expected &p_expected) {
	SCOPED_TRACE(p_what);
	expect_description(GetTypeInfo<T>::get_class_info(), p_expected);
	EXPECT_EQ(GetTypeInfo<T>::VARIANT_TYPE, p_expected.type);
}

TEST_F(BoundTypeInfo, DescriptionsByKind) {
	constexpr PropertyHint NONE = PROPERTY_HINT_NONE;
	expect_kind<void>("no value", { Variant::NIL, NONE, "", 6, "" });
	expect_kind<Variant>("any value", { Variant::NIL, NONE, "", 0x20006, "" });
	expect_kind<const Variant &>("any value by reference", { Variant::NIL, NONE, "", 0x20006, "" });
	expect_kind<bool>("bool", { Variant::BOOL, NONE, "", 6, "" });
	expect_kind<uint8_t>("byte", { Variant::INT, NONE, "", 6, "" });
	expect_kind<unsigned int>("unsigned", { Variant::INT, NONE, "", 6, "" });
	expect_kind<int64_t>("64-bit", { Variant::INT, NONE, "", 6, "" });
	expect_kind<char32_t>("character", { Variant::INT, NONE, "", 6, "" });
	expect_kind<float>("float", { Variant::FLOAT, NONE, "", 6, "" });
	expect_kind<double>("double", { Variant::FLOAT, NONE, "", 6, "" });
	expect_kind<const String &>("String", { Variant::STRING, NONE, "", 6, "" });
	expect_kind<IPAddress>("address", { Variant::STRING, NONE, "", 6, "" });
	expect_kind<StringName>("StringName", { Variant::STRING_NAME, NONE, "", 6, "" });
	expect_kind<NodePath>("NodePath", { Variant::NODE_PATH, NONE, "", 6, "" });
	expect_kind<RID>("RID", { Variant::RID, NONE, "", 6, "" });
	expect_kind<Callable>("Callable", { Variant::CALLABLE, NONE, "", 6, "" });
	expect_kind<Signal>("Signal", { Variant::SIGNAL, NONE, "", 6, "" });
	expect_kind<Dictionary>("Dictionary", { Variant::DICTIONARY, NONE, "", 6, "" });
	expect_kind<Array>("untyped Array", { Variant::ARRAY, NONE, "", 6, "" });
	expect_kind<Vector2i>("Vector2i", { Variant::VECTOR2I, NONE, "", 6, "" });
	expect_kind<Rect2>("Rect2", { Variant::RECT2, NONE, "", 6, "" });
	expect_kind<Transform2D>("Transform2D", { Variant::TRANSFORM2D, NONE, "", 6, "" });
	expect_kind<AABB>("AABB", { Variant::AABB, NONE, "", 6, "" });
	expect_kind<Projection>("Projection", { Variant::PROJECTION, NONE, "", 6, "" });
	expect_kind<Color>("Color", { Variant::COLOR, NONE, "", 6, "" });
	expect_kind<PackedByteArray>("bytes", { Variant::PACKED_BYTE_ARRAY, NONE, "", 6, "" });
	expect_kind<Vector<int32_t>>("32-bit integers", { Variant::PACKED_INT32_ARRAY, NONE, "", 6, "" });
	expect_kind<Vector<String>>("strings", { Variant::PACKED_STRING_ARRAY, NONE, "", 6, "" });
	expect_kind<Vector<StringName>>("names", { Variant::PACKED_STRING_ARRAY, NONE, "", 6, "" });
	expect_kind<Vector<Vector2>>("Vector2s", { Variant::PACKED_VECTOR2_ARRAY, NONE, "", 6, "" });
	expect_kind<Vector<Face3>>("triangles", { Variant::PACKED_VECTOR3_ARRAY, NONE, "", 6, "" });
	expect_kind<Vector<Color>>("colours", { Variant::PACKED_COLOR_ARRAY, NONE, "", 6, "" });
	expect_kind<Vector<Variant>>("values", { Variant::ARRAY, NONE, "", 6, "" });
	expect_kind<TypedArray<Vector2i>>("array of Vector2i", { Variant::ARRAY, PROPERTY_HINT_ARRAY_TYPE, "Vector2i", 6, "" });
	expect_kind<TypedArray<Dictionary>>("array of Dictionary", { Variant::ARRAY, PROPERTY_HINT_ARRAY_TYPE, "Dictionary", 6, "" });
	expect_kind<TypedArray<InfoResource>>("array of a class", { Variant::ARRAY, PROPERTY_HINT_ARRAY_TYPE, "InfoResource", 6, "" });
	expect_kind<Ref<InfoResource>>("reference", { Variant::OBJECT, PROPERTY_HINT_RESOURCE_TYPE, "InfoResource", 6, "InfoResource" });
	expect_kind<RequiredParam<InfoResource>>("required counted", { Variant::OBJECT, PROPERTY_HINT_RESOURCE_TYPE, "InfoResource", 6, "InfoResource" });
	expect_kind<RequiredResult<InfoResource>>("required counted result", { Variant::OBJECT, PROPERTY_HINT_RESOURCE_TYPE, "InfoResource", 6, "InfoResource" });
	expect_kind<InfoNode *>("pointer", { Variant::OBJECT, NONE, "", 6, "InfoNode" });
	expect_kind<const InfoNode *>("pointer to const", { Variant::OBJECT, NONE, "", 6, "InfoNode" });
	expect_kind<RequiredParam<Object>>("required object", { Variant::OBJECT, NONE, "", 6, "Object" });
	expect_kind<RequiredParam<const InfoNode>>("required const object", { Variant::OBJECT, NONE, "", 6, "InfoNode" });
	expect_kind<RequiredResult<InfoNode>>("required result", { Variant::OBJECT, NONE, "", 6, "InfoNode" });
	expect_kind<BaseButton::ActionMode>("enumeration", { Variant::INT, NONE, "", 65542, "BaseButton.ActionMode" });
	expect_kind<Error>("Error", { Variant::INT, NONE, "", 65542, "Error" });
	expect_kind<BitField<Mesh::ArrayFormat>>("bit field", { Variant::INT, NONE, "", 518, "Mesh.ArrayFormat" });
	expect_kind<ObjectID>("object id", { Variant::INT, PROPERTY_HINT_INT_IS_OBJECTID, "", 6, "" });
	expect_kind<VLExtensionConstPtr<uint8_t>>("pointer to const bytes", { Variant::INT, PROPERTY_HINT_INT_IS_POINTER, "const uint8_t", 6, "" });
	expect_kind<VLExtensionPtr<void>>("pointer", { Variant::INT, PROPERTY_HINT_INT_IS_POINTER, "void", 6, "" });
}

TEST_F(BoundTypeInfo, EnumerationClassNames) {
	struct Case {
		const char *qualified;
		const char *class_name;
	};
	const Case cases[] = {
		{ "Key", "Key" },
		{ "Error", "Error" },
		{ "TextServer::JustificationFlag", "TextServer.JustificationFlag" },
		{ "CoreBind::Geometry2D::PolyJoinType", "Geometry2D.PolyJoinType" },
		{ "A::B::C::D", "C.D" },
		{ "::Side", "Side" },
		{ "Vector3::::Axis", "Vector3.Axis" },
		{ "Node::", "Node" },
		{ "", "" },
		{ "::", "" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(utf8(make_enum_class_name(c.qualified)), c.class_name) << c.qualified;
	}
}

TEST_F(BoundTypeInfo, ConstantNames) {
	struct Case {
		const char *text;
		const char *name;
	};
	const Case cases[] = {
		{ "ACTION_MODE_BUTTON_PRESS", "ACTION_MODE_BUTTON_PRESS" },
		{ "DisplayServerEnums::KEYBOARD_TYPE_URL", "KEYBOARD_TYPE_URL" },
		{ "A::MIDDLE::LAST", "MIDDLE" },
		{ "TRAILING::", "" },
		{ nullptr, "" },
		{ "", "" },
	};
	for (const Case &c : cases) {
		const StringName name = make_constant_name(c.text);
		EXPECT_EQ(utf8(name), c.name) << (c.text ? c.text : "(absent)");
		EXPECT_EQ(name.is_empty(), c.name[0] == 0);
	}
}

// ---- The per-parameter walk ----

TEST_F(BoundTypeInfo, OnlyTheAskedStepFillsTheDescription) {
	PropertyInfo prepared(Variant::VECTOR3, "kept", PROPERTY_HINT_RANGE, "0,1", PROPERTY_USAGE_STORAGE, "Kept");
	for (int asked : { -1, 0, 1, 2, 3 }) {
		SCOPED_TRACE(asked);
		PropertyInfo info = prepared;
		int32_t position = 0;
		argument_type_info_step<RID>(asked, position, info);
		argument_type_info_step<const String &>(asked, position, info);
		argument_type_info_step<bool>(asked, position, info);
		EXPECT_EQ(position, 3);
		const Variant::Type expected[] = { Variant::RID, Variant::STRING, Variant::BOOL };
		if (asked >= 0 && asked < 3) {
			expect_description(info, { expected[asked], PROPERTY_HINT_NONE, "", 6, "" });
		} else {
			EXPECT_EQ(Dictionary(info), Dictionary(prepared)) << "no step matched: the caller's description stays";
		}
	}
}

RID rid_of(RID p_rid, unsigned int) {
	return p_rid;
}
String text_of(RID, unsigned int) {
	return String();
}
void draw(RID, float, float) {}

TEST_F(BoundTypeInfo, ParameterListsDescribeTheirArguments) {
	PropertyInfo info;
	fill_argument_info<RID, float, float>(0, info);
	EXPECT_EQ(info.type, Variant::RID);
	for (int i : { 1, 2 }) {
		fill_argument_info<RID, float, float>(i, info);
		EXPECT_EQ(info.type, Variant::FLOAT);
	}
	for (int i : { -1, 3 }) {
		PropertyInfo empty;
		fill_argument_info<RID, float, float>(i, empty);
		expect_description(empty, { Variant::NIL, PROPERTY_HINT_NONE, "", 6, "" });
	}
	EXPECT_EQ((argument_type_of_list<RID, float, float>(2, Variant::COLOR)), Variant::FLOAT);
	EXPECT_EQ((argument_type_of_list<RID, float, float>(3, Variant::COLOR)), Variant::COLOR);
	EXPECT_EQ((argument_type_of_list<RID, float, float>(-1, Variant::COLOR)), Variant::COLOR);
	EXPECT_EQ((argument_type_of_list<>(0, Variant::STRING)), Variant::STRING);
}

TEST_F(BoundTypeInfo, BindsWithOneParameterListDescribeItAlike) {
	MethodBind *rid = create_static_method_bind(&rid_of);
	MethodBind *text = create_static_method_bind(&text_of);
	MethodBind *none = create_static_method_bind(&draw);
	for (int i = 0; i < 2; i++) {
		EXPECT_EQ(Dictionary(rid->argument_info_of(i)), Dictionary(text->argument_info_of(i)));
	}
	EXPECT_EQ(rid->argument_info_of(-1).type, Variant::RID);
	EXPECT_EQ(rid->argument_info_of(2).type, Variant::RID);
	EXPECT_EQ(text->argument_info_of(-1).type, Variant::STRING);
	expect_description(none->argument_info_of(-1), { Variant::NIL, PROPERTY_HINT_NONE, "", 6, "" });
	memdelete(rid);
	memdelete(text);
	memdelete(none);
}

TEST_F(BoundTypeInfo, FirstDescriptionOfAClassFromTwoThreads) {
	std::atomic<bool> go{ false };
	String names[2];
	std::thread threads[2];
	for (int i = 0; i < 2; i++) {
		threads[i] = std::thread([&, i] {
			while (!go.load()) {
			}
			names[i] = GetTypeInfo<InfoFirstUse *>::get_class_info().class_name;
		});
	}
	go.store(true);
	for (std::thread &thread : threads) {
		thread.join();
	}
	EXPECT_EQ(utf8(names[0]), "InfoFirstUse");
	EXPECT_EQ(utf8(names[1]), "InfoFirstUse");
}

} // namespace
