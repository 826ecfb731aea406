#include "core/object/virtual_declarations.h"

#include "core/object/vlvirtual.h"
#include "core/variant/bit_field.h"
#include "object_test_utils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using testing::ElementsAre;

// An enumeration nested two scopes deep: its description keeps the last two.
namespace vdecl {
struct TextServer {
	enum GraphemeFlag {
		GRAPHEME_IS_VALID = 1,
	};
};
} // namespace vdecl

VARIANT_ENUM_CAST(vdecl::TextServer::GraphemeFlag);

namespace {

// Declares, from C++ types, virtuals that are also recorded as data: both
// must describe (and so hash) alike.
class DeclStyleBox : public Object {
	VLCLASS(DeclStyleBox, Object);

public:
	VLVIRTUAL_C_REQUIRED(_draw, void(RID, const Rect2 &));
	VLVIRTUAL_C(_shaped_text_get_word_breaks, PackedInt32Array(RID, BitField<vdecl::TextServer::GraphemeFlag>, BitField<vdecl::TextServer::GraphemeFlag>));
	VLVIRTUAL_REQUIRED(_free_rid, void(RID));
	VLVIRTUAL(_get_packet, Error(VLExtensionPtr<const uint8_t *>, VLExtensionPtr<int32_t>));
};

const VirtualDeclaration &declaration(const char *p_class, const char *p_name, bool p_older_form = false) {
	const VirtualDeclaration *found = find_virtual_declaration(p_class, p_name, p_older_form);
	EXPECT_NE(found, nullptr) << p_class << "::" << p_name;
	static const VirtualDeclaration none;
	return found ? *found : none;
}

struct ArgumentCase {
	Variant::Type type;
	const char *class_name;
	PropertyHint hint;
	const char *hint_string;
	uint32_t usage;
	int32_t metadata;
};

void expect_arguments(const MethodInfo &p_info, const std::vector<ArgumentCase> &p_cases) {
	ASSERT_EQ(p_info.arguments.size(), int64_t(p_cases.size()));
	ASSERT_EQ(p_info.arguments_metadata.size(), int64_t(p_cases.size()));
	for (size_t i = 0; i < p_cases.size(); i++) {
		SCOPED_TRACE("argument " + std::to_string(i));
		const PropertyInfo &argument = p_info.arguments[i];
		EXPECT_EQ(argument.type, p_cases[i].type);
		EXPECT_EQ(argument.name, "");
		EXPECT_EQ(argument.class_name, StringName(p_cases[i].class_name));
		EXPECT_EQ(argument.hint, p_cases[i].hint);
		EXPECT_EQ(argument.hint_string, p_cases[i].hint_string);
		EXPECT_EQ(argument.usage, p_cases[i].usage);
		EXPECT_EQ(p_info.arguments_metadata[i], p_cases[i].metadata);
	}
}

class VirtualDeclarations : public testing::Test {
protected:
	void SetUp() override { object_test_setup(); }
};

TEST_F(VirtualDeclarations, ListedDescriptions) {
	const MethodInfo free_rid = declaration("TextServerExtension", "_free_rid").get_method_info();
	EXPECT_EQ(free_rid.name, "_free_rid");
	EXPECT_EQ(free_rid.flags, 136u);
	EXPECT_EQ(free_rid.return_value.type, Variant::NIL);
	EXPECT_EQ(free_rid.return_value.usage, uint32_t(PROPERTY_USAGE_DEFAULT));
	expect_arguments(free_rid, { { Variant::RID, "", PROPERTY_HINT_NONE, "", 6, 0 } });

	const MethodInfo style_draw = declaration("StyleBox", "_draw").get_method_info();
	EXPECT_EQ(style_draw.flags, 140u);
	expect_arguments(style_draw, { { Variant::RID, "", PROPERTY_HINT_NONE, "", 6, 0 }, { Variant::RECT2, "", PROPERTY_HINT_NONE, "", 6, 0 } });

	const MethodInfo texture_draw = declaration("Texture2D", "_draw").get_method_info();
	EXPECT_EQ(texture_draw.flags, 12u);
	expect_arguments(texture_draw, { { Variant::RID, "", PROPERTY_HINT_NONE, "", 6, 0 }, { Variant::VECTOR2, "", PROPERTY_HINT_NONE, "", 6, 0 }, { Variant::COLOR, "", PROPERTY_HINT_NONE, "", 6, 0 }, { Variant::BOOL, "", PROPERTY_HINT_NONE, "", 6, 0 } });

	const MethodInfo get_packet = declaration("PacketPeerExtension", "_get_packet").get_method_info();
	EXPECT_EQ(get_packet.return_value.type, Variant::INT);
	EXPECT_EQ(get_packet.return_value.class_name, StringName("Error"));
	EXPECT_EQ(get_packet.return_value.usage, 65542u);
	expect_arguments(get_packet, { { Variant::INT, "", PROPERTY_HINT_INT_IS_POINTER, "const uint8_t *", 6, 0 }, { Variant::INT, "", PROPERTY_HINT_INT_IS_POINTER, "int32_t", 6, 0 } });

	const MethodInfo input_event = declaration("CollisionObject3D", "_input_event").get_method_info();
	expect_arguments(input_event, { { Variant::OBJECT, "Camera3D", PROPERTY_HINT_NONE, "", 6, 13 }, { Variant::OBJECT, "InputEvent", PROPERTY_HINT_RESOURCE_TYPE, "InputEvent", 6, 13 }, { Variant::VECTOR3, "", PROPERTY_HINT_NONE, "", 6, 0 }, { Variant::VECTOR3, "", PROPERTY_HINT_NONE, "", 6, 0 }, { Variant::INT, "", PROPERTY_HINT_NONE, "", 6, 3 } });

	const MethodInfo word_breaks = declaration("TextServerExtension", "_shaped_text_get_word_breaks").get_method_info();
	EXPECT_EQ(word_breaks.flags, 12u);
	EXPECT_EQ(word_breaks.return_value.type, Variant::PACKED_INT32_ARRAY);
	expect_arguments(word_breaks, { { Variant::RID, "", PROPERTY_HINT_NONE, "", 6, 0 }, { Variant::INT, "TextServer.GraphemeFlag", PROPERTY_HINT_NONE, "", 518, 0 }, { Variant::INT, "TextServer.GraphemeFlag", PROPERTY_HINT_NONE, "", 518, 0 } });

	const MethodInfo direction = declaration("TextServerExtension", "_shaped_text_set_direction").get_method_info();
	expect_arguments(direction, { { Variant::RID, "", PROPERTY_HINT_NONE, "", 6, 0 }, { Variant::INT, "TextServer.Direction", PROPERTY_HINT_NONE, "", 65542, 0 } });
	const MethodInfo shape_data = declaration("PhysicsServer2DExtension", "_shape_get_data").get_method_info();
	EXPECT_EQ(shape_data.return_value.usage, 131078u) << "any value";
	const MethodInfo instance_id = declaration("PhysicsServer3DExtension", "_body_get_object_instance_id").get_method_info();
	EXPECT_EQ(instance_id.return_value.hint, PROPERTY_HINT_INT_IS_OBJECTID);
	EXPECT_EQ(instance_id.return_value_metadata, 8);
	const MethodInfo child = declaration("AnimationNode", "_get_child_by_name").get_method_info();
	EXPECT_EQ(child.return_value.class_name, StringName("AnimationNode"));
	EXPECT_EQ(child.return_value_metadata, 0) << "an object result is no required parameter";
	const MethodInfo templates = declaration("ScriptLanguageExtension", "_get_built_in_templates").get_method_info();
	EXPECT_EQ(templates.return_value.hint, PROPERTY_HINT_ARRAY_TYPE);
	EXPECT_EQ(templates.return_value.hint_string, "Dictionary");
}

TEST_F(VirtualDeclarations, OlderFormsHashApart) {
	const VirtualDeclaration &current = declaration("OpenXRExtensionWrapper", "_set_instance_create_info_and_get_next_pointer");
	const VirtualDeclaration &older = declaration("OpenXRExtensionWrapper", "_set_instance_create_info_and_get_next_pointer", true);
	EXPECT_TRUE(older.older_form);
	EXPECT_EQ(older.arguments, &VLVIRTUAL_ARGUMENT_LISTS[18]) << "the single untyped pointer";
	const MethodInfo older_info = older.get_method_info();
	const MethodInfo current_info = current.get_method_info();
	EXPECT_EQ(older_info.return_value_metadata, 8);
	expect_arguments(older_info, { { Variant::INT, "", PROPERTY_HINT_INT_IS_POINTER, "void", 6, 0 } });
	expect_arguments(current_info, { { Variant::INT, "", PROPERTY_HINT_NONE, "", 6, 8 }, { Variant::INT, "", PROPERTY_HINT_INT_IS_POINTER, "void", 6, 0 } });
	EXPECT_NE(older_info.get_signature_hash(), current_info.get_signature_hash());

	const MethodInfo extensions = declaration("OpenXRExtensionWrapper", "_get_requested_extensions", true).get_method_info();
	EXPECT_TRUE(extensions.arguments.is_empty());
	EXPECT_EQ(extensions.return_value.type, Variant::DICTIONARY);
	EXPECT_TRUE(declaration("OpenXRExtensionWrapper", "_on_register_metadata", true).get_method_info().arguments.is_empty());
}

TEST_F(VirtualDeclarations, RecordsMatchDeclarationsFromTypes) {
	struct Case {
		const char *class_name;
		const char *name;
		MethodInfo from_types;
	};
	const Case cases[] = {
		{ "StyleBox", "_draw", DeclStyleBox::_vlvirtual__draw_method_info() },
		{ "TextServerExtension", "_shaped_text_get_word_breaks", DeclStyleBox::_vlvirtual__shaped_text_get_word_breaks_method_info() },
		{ "TextServerExtension", "_free_rid", DeclStyleBox::_vlvirtual__free_rid_method_info() },
		{ "PacketPeerExtension", "_get_packet", DeclStyleBox::_vlvirtual__get_packet_method_info() },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		const MethodInfo recorded = declaration(c.class_name, c.name).get_method_info();
		EXPECT_EQ(recorded.get_signature_hash(), c.from_types.get_signature_hash());
		EXPECT_EQ(Dictionary(recorded), Dictionary(c.from_types));
		EXPECT_EQ(std_vector(recorded.arguments_metadata), std_vector(c.from_types.arguments_metadata));
		EXPECT_EQ(recorded.return_value_metadata, c.from_types.return_value_metadata);
	}
}

TEST_F(VirtualDeclarations, TheRecordedSets) {
	std::map<std::string, int> per_class;
	std::set<std::string> keys;
	int rid_users = 0;
	const Span<const VirtualDeclaration> declarations = get_virtual_declarations();
	for (uint64_t i = 0; i < declarations.size(); i++) {
		const VirtualDeclaration &entry = declarations[i];
		const std::string key = std::string(entry.class_name) + "::" + entry.name + (entry.older_form ? " (older)" : "");
		EXPECT_TRUE(keys.insert(key).second) << key << " recorded twice";
		if (!entry.older_form) {
			per_class[entry.class_name]++;
		}
		if (entry.arguments == &VLVIRTUAL_ARGUMENT_LISTS[37]) {
			rid_users++;
		}
		const uint32_t flags = entry.get_method_info().flags;
		EXPECT_TRUE(flags == 8 || flags == 12 || flags == 136 || flags == 140) << key;
	}
	EXPECT_EQ(rid_users, 165);
	EXPECT_EQ(per_class["PhysicsServer2DExtension"], 41) << "37 with one RID, 4 attaching ids";
	EXPECT_EQ(per_class["XRInterfaceExtension"], 1);

	MethodInfo single;
	single.name = "kept";
	single.flags = 8;
	single.set_rid_argument();
	EXPECT_EQ(single.name, "kept") << "the builder changes only the arguments";
	EXPECT_EQ(single.flags, 8u);
	expect_arguments(single, { { Variant::RID, "", PROPERTY_HINT_NONE, "", 6, 0 } });
	MethodInfo from_list;
	VLVIRTUAL_ARGUMENT_LISTS[37].apply(from_list);
	ASSERT_EQ(from_list.arguments.size(), 1);
	EXPECT_EQ(Dictionary(from_list.arguments[0]), Dictionary(single.arguments[0]));
}

} // namespace
