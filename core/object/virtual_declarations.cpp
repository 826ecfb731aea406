// The recorded overridable virtuals and the argument lists they share.

#include "core/object/virtual_declarations.h"

#include "core/variant/bound_type_info.h"

#include <cstring>

PropertyInfo VirtualType::get_property_info() const {
	switch (kind) {
		case NONE:
			return PropertyInfo();
		case ANY:
			return PropertyInfo(Variant::NIL, String(), PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT);
		case ENUM:
			return PropertyInfo(Variant::INT, String(), PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_CLASS_IS_ENUM, StringName(make_enum_class_name(name)));
		case BITFIELD:
			return PropertyInfo(Variant::INT, String(), PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_CLASS_IS_BITFIELD, StringName(make_enum_class_name(name)));
		case OBJECT:
			return PropertyInfo(Variant::OBJECT, String(), PROPERTY_HINT_NONE, String(), PROPERTY_USAGE_DEFAULT, StringName(name));
		case REFERENCE:
			return PropertyInfo(Variant::OBJECT, String(), PROPERTY_HINT_RESOURCE_TYPE, name);
		case POINTER:
			return PropertyInfo(Variant::INT, String(), PROPERTY_HINT_INT_IS_POINTER, name);
		case OBJECT_ID:
			return PropertyInfo(Variant::INT, String(), PROPERTY_HINT_INT_IS_OBJECTID);
		case TYPED_ARRAY:
			return PropertyInfo(Variant::ARRAY, String(), PROPERTY_HINT_ARRAY_TYPE, name);
		default:
			return PropertyInfo(type);
	}
}

int32_t VirtualType::get_metadata(bool p_argument) const {
	switch (kind) {
		case INT32:
			return BOUND_METADATA_INT_IS_INT32;
		case INT64:
			return BOUND_METADATA_INT_IS_INT64;
		case UINT32:
			return BOUND_METADATA_INT_IS_UINT32;
		case UINT64:
		case OBJECT_ID:
			return BOUND_METADATA_INT_IS_UINT64;
		case FLOAT:
			return BOUND_METADATA_REAL_IS_FLOAT;
		case DOUBLE:
			return BOUND_METADATA_REAL_IS_DOUBLE;
		case OBJECT:
		case REFERENCE:
			return p_argument ? BOUND_METADATA_OBJECT_IS_REQUIRED : BOUND_METADATA_NONE;
		default:
			return BOUND_METADATA_NONE;
	}
}

void VirtualArgumentList::apply(MethodInfo &r_info) const {
	PropertyInfo descriptions[8];
	int32_t metadata[8];
	// The longest recorded list has six entries.
	CRASH_COND(count > 8);
	for (uint32_t i = 0; i < count; i++) {
		descriptions[i] = types[i].get_property_info();
		metadata[i] = types[i].get_metadata(true);
	}
	r_info.set_argument_types(descriptions, metadata, int(count));
}

MethodInfo VirtualDeclaration::get_method_info() const {
	MethodInfo info;
	info.name = name;
	info.flags = flags;
	if (result.kind != VirtualType::NONE) {
		info.return_value = result.get_property_info();
		info.return_value_metadata = result.get_metadata(false);
	}
	if (arguments != nullptr && arguments->count > 0) {
		arguments->apply(info);
	}
	return info;
}

// The argument lists, in the order the table of lists gives them.
static constexpr VirtualType LIST_1[] = { VirtualType::value(Variant::DICTIONARY), VirtualType::pointer("void") };
static constexpr VirtualType LIST_2[] = { VirtualType::value(Variant::STRING_NAME) };
static constexpr VirtualType LIST_3[] = { VirtualType::value(Variant::STRING_NAME), VirtualType::value(Variant::STRING_NAME) };
static constexpr VirtualType LIST_4[] = { VirtualType::value(Variant::STRING_NAME), VirtualType::value(Variant::STRING_NAME), VirtualType::int32(), VirtualType::value(Variant::STRING_NAME) };
static constexpr VirtualType LIST_5[] = { VirtualType::value(Variant::STRING_NAME), VirtualType::int32(), VirtualType::value(Variant::STRING_NAME), VirtualType::int32() };
static constexpr VirtualType LIST_6[] = { VirtualType::typed_array("Dictionary") };
static constexpr VirtualType LIST_7[] = { VirtualType::typed_array("String"), VirtualType::typed_array("String"), VirtualType::enumeration("Shader::Mode"), VirtualType::enumeration("VisualShader::Type") };
static constexpr VirtualType LIST_8[] = { VirtualType::typed_array("Vector2i"), VirtualType::value(Variant::BOOL) };
static constexpr VirtualType LIST_9[] = { VirtualType::reference("InputEvent") };
static constexpr VirtualType LIST_10[] = { VirtualType::object("PhysicsDirectBodyState2D") };
static constexpr VirtualType LIST_11[] = { VirtualType::object("PhysicsDirectBodyState3D") };
static constexpr VirtualType LIST_12[] = { VirtualType::object("Camera3D"), VirtualType::reference("InputEvent"), VirtualType::value(Variant::VECTOR3), VirtualType::value(Variant::VECTOR3), VirtualType::int32() };
static constexpr VirtualType LIST_13[] = { VirtualType::object("Viewport"), VirtualType::reference("InputEvent"), VirtualType::int32() };
static constexpr VirtualType LIST_14[] = { VirtualType::object("Node") };
static constexpr VirtualType LIST_15[] = { VirtualType::pointer("AudioFrame"), VirtualType::float32(), VirtualType::int32() };
static constexpr VirtualType LIST_16[] = { VirtualType::pointer("AudioFrame"), VirtualType::int32() };
static constexpr VirtualType LIST_17[] = { VirtualType::pointer("ScriptLanguageExtensionProfilingInfo"), VirtualType::int32() };
static constexpr VirtualType LIST_18[] = { VirtualType::pointer("uint8_t"), VirtualType::int32(), VirtualType::pointer("int32_t") };
static constexpr VirtualType LIST_19[] = { VirtualType::pointer("void") };
static constexpr VirtualType LIST_20[] = { VirtualType::pointer("const void"), VirtualType::pointer("AudioFrame"), VirtualType::int32() };
static constexpr VirtualType LIST_21[] = { VirtualType::pointer("const uint8_t"), VirtualType::int32(), VirtualType::pointer("int32_t") };
static constexpr VirtualType LIST_22[] = { VirtualType::pointer("const uint8_t"), VirtualType::int32() };
static constexpr VirtualType LIST_23[] = { VirtualType::pointer("const uint8_t *"), VirtualType::pointer("int32_t") };
static constexpr VirtualType LIST_24[] = { VirtualType::pointer("const void"), VirtualType::value(Variant::DICTIONARY), VirtualType::pointer("void") };
static constexpr VirtualType LIST_25[] = { VirtualType::pointer("const void") };
static constexpr VirtualType LIST_26[] = { VirtualType::value(Variant::RID), VirtualType::value(Variant::DICTIONARY) };
static constexpr VirtualType LIST_27[] = { VirtualType::value(Variant::RID), VirtualType::value(Variant::TRANSFORM2D) };
static constexpr VirtualType LIST_28[] = { VirtualType::value(Variant::RID), VirtualType::object("PhysicsServer3DRenderingServerHandler") };
static constexpr VirtualType LIST_29[] = { VirtualType::value(Variant::RID), VirtualType::pointer("const uint8_t"), VirtualType::int64() };
static constexpr VirtualType LIST_30[] = { VirtualType::value(Variant::RID), VirtualType::value(Variant::RECT2) };
static constexpr VirtualType LIST_31[] = { VirtualType::value(Variant::RID), VirtualType::value(Variant::RECT2), VirtualType::value(Variant::RECT2), VirtualType::value(Variant::COLOR), VirtualType::value(Variant::BOOL), VirtualType::value(Variant::BOOL) };
static constexpr VirtualType LIST_32[] = { VirtualType::value(Variant::RID), VirtualType::value(Variant::RECT2), VirtualType::value(Variant::BOOL), VirtualType::value(Variant::COLOR), VirtualType::value(Variant::BOOL) };
static constexpr VirtualType LIST_33[] = { VirtualType::value(Variant::RID), VirtualType::value(Variant::STRING) };
static constexpr VirtualType LIST_34[] = { VirtualType::value(Variant::RID), VirtualType::value(Variant::VECTOR2), VirtualType::value(Variant::COLOR), VirtualType::value(Variant::BOOL) };
static constexpr VirtualType LIST_35[] = { VirtualType::value(Variant::RID), VirtualType::bitfield("TextServer::GraphemeFlag"), VirtualType::bitfield("TextServer::GraphemeFlag") };
static constexpr VirtualType LIST_36[] = { VirtualType::value(Variant::RID), VirtualType::bitfield("TextServer::FontStyle") };
static constexpr VirtualType LIST_37[] = { VirtualType::value(Variant::RID), VirtualType::object_id() };
static constexpr VirtualType LIST_38[] = { VirtualType::value(Variant::RID) };
static constexpr VirtualType LIST_39[] = { VirtualType::value(Variant::RID), VirtualType::enumeration("TextServer::Orientation") };
static constexpr VirtualType LIST_40[] = { VirtualType::value(Variant::RID), VirtualType::enumeration("TextServer::SpacingType") };
static constexpr VirtualType LIST_41[] = { VirtualType::value(Variant::RID), VirtualType::enumeration("TextServer::SpacingType"), VirtualType::int64() };
static constexpr VirtualType LIST_42[] = { VirtualType::value(Variant::RID), VirtualType::enumeration("TextServer::FontAntialiasing") };
static constexpr VirtualType LIST_43[] = { VirtualType::value(Variant::RID), VirtualType::enumeration("TextServer::FixedSizeScaleMode") };
static constexpr VirtualType LIST_44[] = { VirtualType::value(Variant::RID), VirtualType::enumeration("TextServer::SubpixelPositioning") };
static constexpr VirtualType LIST_45[] = { VirtualType::value(Variant::RID), VirtualType::enumeration("TextServer::Hinting") };
static constexpr VirtualType LIST_46[] = { VirtualType::value(Variant::RID), VirtualType::enumeration("TextServer::Direction") };

const VirtualArgumentList VLVIRTUAL_ARGUMENT_LISTS[VLVIRTUAL_ARGUMENT_LIST_COUNT] = {
	{ LIST_1, 2 },
	{ LIST_2, 1 },
	{ LIST_3, 2 },
	{ LIST_4, 4 },
	{ LIST_5, 4 },
	{ LIST_6, 1 },
	{ LIST_7, 4 },
	{ LIST_8, 2 },
	{ LIST_9, 1 },
	{ LIST_10, 1 },
	{ LIST_11, 1 },
	{ LIST_12, 5 },
	{ LIST_13, 3 },
	{ LIST_14, 1 },
	{ LIST_15, 3 },
	{ LIST_16, 2 },
	{ LIST_17, 2 },
	{ LIST_18, 3 },
	{ LIST_19, 1 },
	{ LIST_20, 3 },
	{ LIST_21, 3 },
	{ LIST_22, 2 },
	{ LIST_23, 2 },
	{ LIST_24, 3 },
	{ LIST_25, 1 },
	{ LIST_26, 2 },
	{ LIST_27, 2 },
	{ LIST_28, 2 },
	{ LIST_29, 3 },
	{ LIST_30, 2 },
	{ LIST_31, 6 },
	{ LIST_32, 5 },
	{ LIST_33, 2 },
	{ LIST_34, 4 },
	{ LIST_35, 3 },
	{ LIST_36, 2 },
	{ LIST_37, 2 },
	{ LIST_38, 1 },
	{ LIST_39, 2 },
	{ LIST_40, 2 },
	{ LIST_41, 3 },
	{ LIST_42, 2 },
	{ LIST_43, 2 },
	{ LIST_44, 2 },
	{ LIST_45, 2 },
	{ LIST_46, 2 },
};


// Lists of the older forms' current counterparts and of forms without a
// shared list.
static constexpr VirtualType INSTANCE_CREATE_INFO_ARGUMENTS[] = { VirtualType::uint64(), VirtualType::pointer("void") };
static constexpr VirtualArgumentList INSTANCE_CREATE_INFO_LIST = { INSTANCE_CREATE_INFO_ARGUMENTS, 2 };

static constexpr VirtualDeclaration DECLARATIONS[] = {
	{ "AnimationNode", "_get_child_by_name", VirtualType::reference("AnimationNode"), &VLVIRTUAL_ARGUMENT_LISTS[1], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "AnimationNode", "_get_parameter_default_value", VirtualType::any(), &VLVIRTUAL_ARGUMENT_LISTS[1], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "AnimationNode", "_is_parameter_read_only", VirtualType::value(Variant::BOOL), &VLVIRTUAL_ARGUMENT_LISTS[1], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "AudioEffectInstance", "_process", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[19], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "AudioStreamPlayback", "_mix", VirtualType::int32(), &VLVIRTUAL_ARGUMENT_LISTS[14], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "AudioStreamPlaybackResampled", "_mix_resampled", VirtualType::int32(), &VLVIRTUAL_ARGUMENT_LISTS[15], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "CodeEdit", "_filter_code_completion_candidates", VirtualType::typed_array("Dictionary"), &VLVIRTUAL_ARGUMENT_LISTS[5], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "CollisionObject2D", "_input_event", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[12], METHOD_FLAG_VIRTUAL, false },
	{ "CollisionObject3D", "_input_event", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[11], METHOD_FLAG_VIRTUAL, false },
	{ "Control", "_get_accessibility_container_name", VirtualType::value(Variant::STRING), &VLVIRTUAL_ARGUMENT_LISTS[13], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "Control", "_gui_input", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[8], METHOD_FLAG_VIRTUAL, false },
	{ "GraphEdit", "_is_node_hover_valid", VirtualType::value(Variant::BOOL), &VLVIRTUAL_ARGUMENT_LISTS[4], METHOD_FLAG_VIRTUAL, false },
	{ "MultiplayerPeerExtension", "_get_packet", VirtualType::enumeration("Error"), &VLVIRTUAL_ARGUMENT_LISTS[22], METHOD_FLAG_VIRTUAL, false },
	{ "MultiplayerPeerExtension", "_put_packet", VirtualType::enumeration("Error"), &VLVIRTUAL_ARGUMENT_LISTS[21], METHOD_FLAG_VIRTUAL, false },
	{ "Node", "_input", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[8], METHOD_FLAG_VIRTUAL, false },
	{ "Node", "_shortcut_input", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[8], METHOD_FLAG_VIRTUAL, false },
	{ "Node", "_unhandled_input", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[8], METHOD_FLAG_VIRTUAL, false },
	{ "Node", "_unhandled_key_input", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[8], METHOD_FLAG_VIRTUAL, false },
	{ "OpenXRExtensionWrapper", "_get_requested_extensions", VirtualType::value(Variant::DICTIONARY), nullptr, METHOD_FLAG_VIRTUAL, true },
	{ "OpenXRExtensionWrapper", "_on_register_metadata", VirtualType::none(), nullptr, METHOD_FLAG_VIRTUAL, true },
	{ "OpenXRExtensionWrapper", "_on_event_polled", VirtualType::value(Variant::BOOL), &VLVIRTUAL_ARGUMENT_LISTS[24], METHOD_FLAG_VIRTUAL, false },
	{ "OpenXRExtensionWrapper", "_on_post_draw_viewport", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL, false },
	{ "OpenXRExtensionWrapper", "_on_pre_draw_viewport", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL, false },
	{ "OpenXRExtensionWrapper", "_on_viewport_composition_layer_destroyed", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[24], METHOD_FLAG_VIRTUAL, false },
	{ "OpenXRExtensionWrapper", "_set_android_surface_swapchain_create_info_and_get_next_pointer", VirtualType::uint64(), &VLVIRTUAL_ARGUMENT_LISTS[0], METHOD_FLAG_VIRTUAL, false },
	{ "OpenXRExtensionWrapper", "_set_frame_end_info_and_get_next_pointer", VirtualType::uint64(), &VLVIRTUAL_ARGUMENT_LISTS[18], METHOD_FLAG_VIRTUAL, false },
	{ "OpenXRExtensionWrapper", "_set_frame_wait_info_and_get_next_pointer", VirtualType::uint64(), &VLVIRTUAL_ARGUMENT_LISTS[18], METHOD_FLAG_VIRTUAL, false },
	{ "OpenXRExtensionWrapper", "_set_instance_create_info_and_get_next_pointer", VirtualType::uint64(), &INSTANCE_CREATE_INFO_LIST, METHOD_FLAG_VIRTUAL, false },
	{ "OpenXRExtensionWrapper", "_set_instance_create_info_and_get_next_pointer", VirtualType::uint64(), &VLVIRTUAL_ARGUMENT_LISTS[18], METHOD_FLAG_VIRTUAL, true },
	{ "OpenXRExtensionWrapper", "_set_projection_layer_and_get_next_pointer", VirtualType::uint64(), &VLVIRTUAL_ARGUMENT_LISTS[18], METHOD_FLAG_VIRTUAL, false },
	{ "OpenXRExtensionWrapper", "_set_session_create_and_get_next_pointer", VirtualType::uint64(), &VLVIRTUAL_ARGUMENT_LISTS[18], METHOD_FLAG_VIRTUAL, false },
	{ "OpenXRExtensionWrapper", "_set_swapchain_create_info_and_get_next_pointer", VirtualType::uint64(), &VLVIRTUAL_ARGUMENT_LISTS[18], METHOD_FLAG_VIRTUAL, false },
	{ "OpenXRExtensionWrapper", "_set_system_properties_and_get_next_pointer", VirtualType::uint64(), &VLVIRTUAL_ARGUMENT_LISTS[18], METHOD_FLAG_VIRTUAL, false },
	{ "OpenXRExtensionWrapper", "_set_view_locate_info_and_get_next_pointer", VirtualType::uint64(), &VLVIRTUAL_ARGUMENT_LISTS[18], METHOD_FLAG_VIRTUAL, false },
	{ "OpenXRExtensionWrapper", "_set_viewport_composition_layer_and_get_next_pointer", VirtualType::uint64(), &VLVIRTUAL_ARGUMENT_LISTS[23], METHOD_FLAG_VIRTUAL, false },
	{ "PacketPeerExtension", "_get_packet", VirtualType::enumeration("Error"), &VLVIRTUAL_ARGUMENT_LISTS[22], METHOD_FLAG_VIRTUAL, false },
	{ "PacketPeerExtension", "_put_packet", VirtualType::enumeration("Error"), &VLVIRTUAL_ARGUMENT_LISTS[21], METHOD_FLAG_VIRTUAL, false },
	{ "PhysicalBone3D", "_integrate_forces", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[10], METHOD_FLAG_VIRTUAL, false },
	{ "PhysicsServer2DExtension", "_area_attach_canvas_instance_id", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[36], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_area_attach_object_instance_id", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[36], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_area_clear_shapes", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_area_get_canvas_instance_id", VirtualType::object_id(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_area_get_collision_layer", VirtualType::uint32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_area_get_collision_mask", VirtualType::uint32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_area_get_object_instance_id", VirtualType::object_id(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_area_get_shape_count", VirtualType::int32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_area_get_space", VirtualType::value(Variant::RID), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_area_get_transform", VirtualType::value(Variant::TRANSFORM2D), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_body_attach_canvas_instance_id", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[36], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_body_attach_object_instance_id", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[36], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_body_clear_shapes", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_body_get_canvas_instance_id", VirtualType::object_id(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_body_get_collision_exceptions", VirtualType::typed_array("RID"), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_body_get_collision_layer", VirtualType::uint32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_body_get_collision_mask", VirtualType::uint32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_body_get_collision_priority", VirtualType::float32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_body_get_constant_force", VirtualType::value(Variant::VECTOR2), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_body_get_constant_torque", VirtualType::float32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_body_get_contacts_reported_depth_threshold", VirtualType::float32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_body_get_continuous_collision_detection_mode", VirtualType::enumeration("PhysicsServer2D::CCDMode"), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_body_get_direct_state", VirtualType::object("PhysicsDirectBodyState2D"), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_body_get_max_contacts_reported", VirtualType::int32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_body_get_mode", VirtualType::enumeration("PhysicsServer2D::BodyMode"), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_body_get_object_instance_id", VirtualType::object_id(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_body_get_shape_count", VirtualType::int32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_body_get_space", VirtualType::value(Variant::RID), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_body_is_omitting_force_integration", VirtualType::value(Variant::BOOL), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_body_reset_mass_properties", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_free_rid", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_joint_clear", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_joint_get_type", VirtualType::enumeration("PhysicsServer2D::JointType"), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_joint_is_disabled_collisions_between_bodies", VirtualType::value(Variant::BOOL), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_shape_get_custom_solver_bias", VirtualType::float32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_shape_get_data", VirtualType::any(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_shape_get_type", VirtualType::enumeration("PhysicsServer2D::ShapeType"), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_space_get_contact_count", VirtualType::int32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_space_get_contacts", VirtualType::value(Variant::PACKED_VECTOR2_ARRAY), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_space_get_direct_state", VirtualType::object("PhysicsDirectSpaceState2D"), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer2DExtension", "_space_is_active", VirtualType::value(Variant::BOOL), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_area_attach_object_instance_id", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[36], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_area_clear_shapes", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_area_get_collision_layer", VirtualType::uint32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_area_get_collision_mask", VirtualType::uint32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_area_get_object_instance_id", VirtualType::object_id(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_area_get_shape_count", VirtualType::int32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_area_get_space", VirtualType::value(Variant::RID), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_area_get_transform", VirtualType::value(Variant::TRANSFORM3D), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_body_attach_object_instance_id", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[36], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_body_clear_shapes", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_body_get_collision_exceptions", VirtualType::typed_array("RID"), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_body_get_collision_layer", VirtualType::uint32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_body_get_collision_mask", VirtualType::uint32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_body_get_collision_priority", VirtualType::float32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_body_get_constant_force", VirtualType::value(Variant::VECTOR3), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_body_get_constant_torque", VirtualType::value(Variant::VECTOR3), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_body_get_contacts_reported_depth_threshold", VirtualType::float32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_body_get_direct_state", VirtualType::object("PhysicsDirectBodyState3D"), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_body_get_max_contacts_reported", VirtualType::int32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_body_get_mode", VirtualType::enumeration("PhysicsServer3D::BodyMode"), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_body_get_object_instance_id", VirtualType::object_id(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_body_get_shape_count", VirtualType::int32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_body_get_space", VirtualType::value(Variant::RID), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_body_get_user_flags", VirtualType::uint32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_body_is_continuous_collision_detection_enabled", VirtualType::value(Variant::BOOL), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_body_is_omitting_force_integration", VirtualType::value(Variant::BOOL), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_body_reset_mass_properties", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_free_rid", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_joint_clear", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_joint_get_solver_priority", VirtualType::int32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_joint_get_type", VirtualType::enumeration("PhysicsServer3D::JointType"), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_joint_is_disabled_collisions_between_bodies", VirtualType::value(Variant::BOOL), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_pin_joint_get_local_a", VirtualType::value(Variant::VECTOR3), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_pin_joint_get_local_b", VirtualType::value(Variant::VECTOR3), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_shape_get_custom_solver_bias", VirtualType::float32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_shape_get_data", VirtualType::any(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_shape_get_margin", VirtualType::float32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_shape_get_type", VirtualType::enumeration("PhysicsServer3D::ShapeType"), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_soft_body_get_bounds", VirtualType::value(Variant::AABB), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_soft_body_get_collision_exceptions", VirtualType::typed_array("RID"), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_soft_body_get_collision_layer", VirtualType::uint32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_soft_body_get_collision_mask", VirtualType::uint32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_soft_body_get_damping_coefficient", VirtualType::float32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_soft_body_get_drag_coefficient", VirtualType::float32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_soft_body_get_linear_stiffness", VirtualType::float32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_soft_body_get_pressure_coefficient", VirtualType::float32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_soft_body_get_shrinking_factor", VirtualType::float32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_soft_body_get_simulation_precision", VirtualType::int32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_soft_body_get_space", VirtualType::value(Variant::RID), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_soft_body_get_total_mass", VirtualType::float32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_soft_body_remove_all_pinned_points", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_soft_body_update_rendering_server", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[27], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_space_get_contact_count", VirtualType::int32(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_space_get_contacts", VirtualType::value(Variant::PACKED_VECTOR3_ARRAY), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_space_get_direct_state", VirtualType::object("PhysicsDirectSpaceState3D"), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "PhysicsServer3DExtension", "_space_is_active", VirtualType::value(Variant::BOOL), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "ResourceFormatLoader", "_handles_type", VirtualType::value(Variant::BOOL), &VLVIRTUAL_ARGUMENT_LISTS[1], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "RigidBody2D", "_integrate_forces", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[9], METHOD_FLAG_VIRTUAL, false },
	{ "RigidBody3D", "_integrate_forces", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[10], METHOD_FLAG_VIRTUAL, false },
	{ "ScriptExtension", "_placeholder_erased", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[18], METHOD_FLAG_VIRTUAL, false },
	{ "ScriptLanguageExtension", "_get_built_in_templates", VirtualType::typed_array("Dictionary"), &VLVIRTUAL_ARGUMENT_LISTS[1], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "ScriptLanguageExtension", "_profiling_get_accumulated_data", VirtualType::int32(), &VLVIRTUAL_ARGUMENT_LISTS[16], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "ScriptLanguageExtension", "_profiling_get_frame_data", VirtualType::int32(), &VLVIRTUAL_ARGUMENT_LISTS[16], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "StreamPeerExtension", "_get_data", VirtualType::enumeration("Error"), &VLVIRTUAL_ARGUMENT_LISTS[17], METHOD_FLAG_VIRTUAL, false },
	{ "StreamPeerExtension", "_get_partial_data", VirtualType::enumeration("Error"), &VLVIRTUAL_ARGUMENT_LISTS[17], METHOD_FLAG_VIRTUAL, false },
	{ "StreamPeerExtension", "_put_data", VirtualType::enumeration("Error"), &VLVIRTUAL_ARGUMENT_LISTS[20], METHOD_FLAG_VIRTUAL, false },
	{ "StreamPeerExtension", "_put_partial_data", VirtualType::enumeration("Error"), &VLVIRTUAL_ARGUMENT_LISTS[20], METHOD_FLAG_VIRTUAL, false },
	{ "StyleBox", "_draw", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[29], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "SubViewportContainer", "_propagate_input_event", VirtualType::value(Variant::BOOL), &VLVIRTUAL_ARGUMENT_LISTS[8], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_create_font_linked_variation", VirtualType::value(Variant::RID), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL, false },
	{ "TextServerExtension", "_font_clear_size_cache", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "TextServerExtension", "_font_get_antialiasing", VirtualType::enumeration("TextServer::FontAntialiasing"), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_font_get_disable_embedded_bitmaps", VirtualType::value(Variant::BOOL), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_font_get_embolden", VirtualType::float64(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_font_get_face_count", VirtualType::int64(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_font_get_face_index", VirtualType::int64(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_font_get_fixed_size", VirtualType::int64(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "TextServerExtension", "_font_get_fixed_size_scale_mode", VirtualType::enumeration("TextServer::FixedSizeScaleMode"), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "TextServerExtension", "_font_get_generate_mipmaps", VirtualType::value(Variant::BOOL), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_font_get_hinting", VirtualType::enumeration("TextServer::Hinting"), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_font_get_keep_rounding_remainders", VirtualType::value(Variant::BOOL), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_font_get_language_support_overrides", VirtualType::value(Variant::PACKED_STRING_ARRAY), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL, false },
	{ "TextServerExtension", "_font_get_msdf_pixel_range", VirtualType::int64(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_font_get_msdf_size", VirtualType::int64(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_font_get_name", VirtualType::value(Variant::STRING), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_font_get_opentype_feature_overrides", VirtualType::value(Variant::DICTIONARY), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_font_get_ot_name_strings", VirtualType::value(Variant::DICTIONARY), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_font_get_oversampling", VirtualType::float64(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_font_get_script_support_overrides", VirtualType::value(Variant::PACKED_STRING_ARRAY), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL, false },
	{ "TextServerExtension", "_font_get_size_cache_info", VirtualType::typed_array("Dictionary"), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_font_get_size_cache_list", VirtualType::typed_array("Vector2i"), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "TextServerExtension", "_font_get_stretch", VirtualType::int64(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_font_get_style", VirtualType::bitfield("TextServer::FontStyle"), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_font_get_style_name", VirtualType::value(Variant::STRING), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_font_get_subpixel_positioning", VirtualType::enumeration("TextServer::SubpixelPositioning"), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_font_get_supported_chars", VirtualType::value(Variant::STRING), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "TextServerExtension", "_font_get_supported_glyphs", VirtualType::value(Variant::PACKED_INT32_ARRAY), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "TextServerExtension", "_font_get_transform", VirtualType::value(Variant::TRANSFORM2D), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_font_get_variation_coordinates", VirtualType::value(Variant::DICTIONARY), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_font_get_weight", VirtualType::int64(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_font_is_allow_system_fallback", VirtualType::value(Variant::BOOL), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_font_is_force_autohinter", VirtualType::value(Variant::BOOL), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_font_is_modulate_color_glyphs", VirtualType::value(Variant::BOOL), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_font_is_multichannel_signed_distance_field", VirtualType::value(Variant::BOOL), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_font_set_antialiasing", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[41], METHOD_FLAG_VIRTUAL, false },
	{ "TextServerExtension", "_font_set_data_ptr", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[28], METHOD_FLAG_VIRTUAL, false },
	{ "TextServerExtension", "_font_set_fixed_size_scale_mode", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[42], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "TextServerExtension", "_font_set_hinting", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[44], METHOD_FLAG_VIRTUAL, false },
	{ "TextServerExtension", "_font_set_style", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[35], METHOD_FLAG_VIRTUAL, false },
	{ "TextServerExtension", "_font_set_subpixel_positioning", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[43], METHOD_FLAG_VIRTUAL, false },
	{ "TextServerExtension", "_font_set_transform", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[26], METHOD_FLAG_VIRTUAL, false },
	{ "TextServerExtension", "_font_set_variation_coordinates", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[25], METHOD_FLAG_VIRTUAL, false },
	{ "TextServerExtension", "_font_supported_feature_list", VirtualType::value(Variant::DICTIONARY), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_font_supported_variation_list", VirtualType::value(Variant::DICTIONARY), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_free_rid", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "TextServerExtension", "_has", VirtualType::value(Variant::BOOL), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "TextServerExtension", "_shaped_get_run_count", VirtualType::int64(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_shaped_get_span_count", VirtualType::int64(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "TextServerExtension", "_shaped_get_text", VirtualType::value(Variant::STRING), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "TextServerExtension", "_shaped_text_clear", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "TextServerExtension", "_shaped_text_duplicate", VirtualType::value(Variant::RID), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "TextServerExtension", "_shaped_text_get_ascent", VirtualType::float64(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "TextServerExtension", "_shaped_text_get_character_breaks", VirtualType::value(Variant::PACKED_INT32_ARRAY), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_shaped_text_get_custom_ellipsis", VirtualType::int64(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_shaped_text_get_custom_punctuation", VirtualType::value(Variant::STRING), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_shaped_text_get_descent", VirtualType::float64(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "TextServerExtension", "_shaped_text_get_direction", VirtualType::enumeration("TextServer::Direction"), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_shaped_text_get_ellipsis_glyph_count", VirtualType::int64(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "TextServerExtension", "_shaped_text_get_ellipsis_glyphs", VirtualType::pointer("const Glyph"), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "TextServerExtension", "_shaped_text_get_ellipsis_pos", VirtualType::int64(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "TextServerExtension", "_shaped_text_get_glyph_count", VirtualType::int64(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "TextServerExtension", "_shaped_text_get_glyphs", VirtualType::pointer("const Glyph"), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "TextServerExtension", "_shaped_text_get_inferred_direction", VirtualType::enumeration("TextServer::Direction"), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_shaped_text_get_objects", VirtualType::value(Variant::ARRAY), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "TextServerExtension", "_shaped_text_get_orientation", VirtualType::enumeration("TextServer::Orientation"), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_shaped_text_get_parent", VirtualType::value(Variant::RID), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "TextServerExtension", "_shaped_text_get_preserve_control", VirtualType::value(Variant::BOOL), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_shaped_text_get_preserve_invalid", VirtualType::value(Variant::BOOL), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_shaped_text_get_range", VirtualType::value(Variant::VECTOR2I), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "TextServerExtension", "_shaped_text_get_size", VirtualType::value(Variant::VECTOR2), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "TextServerExtension", "_shaped_text_get_spacing", VirtualType::int64(), &VLVIRTUAL_ARGUMENT_LISTS[39], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_shaped_text_get_trim_pos", VirtualType::int64(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "TextServerExtension", "_shaped_text_get_underline_position", VirtualType::float64(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "TextServerExtension", "_shaped_text_get_underline_thickness", VirtualType::float64(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "TextServerExtension", "_shaped_text_get_width", VirtualType::float64(), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "TextServerExtension", "_shaped_text_get_word_breaks", VirtualType::value(Variant::PACKED_INT32_ARRAY), &VLVIRTUAL_ARGUMENT_LISTS[34], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TextServerExtension", "_shaped_text_is_ready", VirtualType::value(Variant::BOOL), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "TextServerExtension", "_shaped_text_set_custom_punctuation", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[32], METHOD_FLAG_VIRTUAL, false },
	{ "TextServerExtension", "_shaped_text_set_direction", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[45], METHOD_FLAG_VIRTUAL, false },
	{ "TextServerExtension", "_shaped_text_set_orientation", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[38], METHOD_FLAG_VIRTUAL, false },
	{ "TextServerExtension", "_shaped_text_set_spacing", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[40], METHOD_FLAG_VIRTUAL, false },
	{ "TextServerExtension", "_shaped_text_shape", VirtualType::value(Variant::BOOL), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "TextServerExtension", "_shaped_text_sort_logical", VirtualType::pointer("const Glyph"), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL | METHOD_FLAG_VIRTUAL_REQUIRED, false },
	{ "TextServerExtension", "_shaped_text_update_breaks", VirtualType::value(Variant::BOOL), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL, false },
	{ "TextServerExtension", "_shaped_text_update_justification_ops", VirtualType::value(Variant::BOOL), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL, false },
	{ "Texture2D", "_draw", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[33], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "Texture2D", "_draw_rect", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[31], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "Texture2D", "_draw_rect_region", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[30], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "TileMapLayer", "_update_cells", VirtualType::none(), &VLVIRTUAL_ARGUMENT_LISTS[7], METHOD_FLAG_VIRTUAL, false },
	{ "Translation", "_get_message", VirtualType::value(Variant::STRING_NAME), &VLVIRTUAL_ARGUMENT_LISTS[2], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "Translation", "_get_plural_message", VirtualType::value(Variant::STRING_NAME), &VLVIRTUAL_ARGUMENT_LISTS[3], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "VisualShaderNodeCustom", "_get_code", VirtualType::value(Variant::STRING), &VLVIRTUAL_ARGUMENT_LISTS[6], METHOD_FLAG_VIRTUAL | METHOD_FLAG_CONST, false },
	{ "WebRTCDataChannelExtension", "_get_packet", VirtualType::enumeration("Error"), &VLVIRTUAL_ARGUMENT_LISTS[22], METHOD_FLAG_VIRTUAL, false },
	{ "WebRTCDataChannelExtension", "_put_packet", VirtualType::enumeration("Error"), &VLVIRTUAL_ARGUMENT_LISTS[21], METHOD_FLAG_VIRTUAL, false },
	{ "XRInterfaceExtension", "_pre_draw_viewport", VirtualType::value(Variant::BOOL), &VLVIRTUAL_ARGUMENT_LISTS[37], METHOD_FLAG_VIRTUAL, false },
};

Span<const VirtualDeclaration> get_virtual_declarations() {
	return Span<const VirtualDeclaration>(DECLARATIONS, sizeof(DECLARATIONS) / sizeof(DECLARATIONS[0]));
}

const VirtualDeclaration *find_virtual_declaration(const char *p_class, const char *p_name, bool p_older_form) {
	for (const VirtualDeclaration &declaration : DECLARATIONS) {
		if (declaration.older_form == p_older_form && strcmp(declaration.class_name, p_class) == 0 && strcmp(declaration.name, p_name) == 0) {
			return &declaration;
		}
	}
	return nullptr;
}
