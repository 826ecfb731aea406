#include "core/io/json.h"

#include "serialization_test_support.h"

#include <cmath>
#include <limits>

// The native JSON form of values: what from_native writes for each type,
// what to_native accepts and refuses, and the trust level of objects.

namespace {

class JSONNative : public SerializationTest {};

// The native form written as compact JSON text, keys in their order.
std::string native_text(const Variant &p_value, bool p_full_objects = false) {
	return text_of(JSON::stringify(JSON::from_native(p_value, p_full_objects), "", false));
}

// The value of a native form given as JSON text.
Variant from_text(const char *p_text, bool p_allow_objects = false) {
	return JSON::to_native(JSON::parse_string(p_text), p_allow_objects);
}

TEST_F(JSONNative, ScalarsArePrefixedStrings) {
	struct Case {
		Variant value;
		const char *native;
	};
	const Case cases[] = {
		{ Variant(), "null" },
		{ true, "true" },
		{ 5, "\"i:5\"" },
		{ int64_t(-9007199254740993LL), "\"i:-9007199254740993\"" },
		{ 0.5, "\"f:0.5\"" },
		{ 3.0, "\"f:3.0\"" },
		{ -std::numeric_limits<double>::infinity(), "\"f:-inf\"" },
		{ String("text"), "\"s:text\"" },
		{ StringName("name"), "\"sn:name\"" },
		{ NodePath("/a/b:c"), "\"np:/a/b:c\"" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(native_text(c.value), c.native) << c.native;
		const Variant back = JSON::to_native(JSON::from_native(c.value));
		EXPECT_EQ(back.get_type(), c.value.get_type()) << c.native;
		EXPECT_EQ(back, c.value) << c.native;
	}
	EXPECT_TRUE(std::isnan(double(JSON::to_native("f:nan"))));
	EXPECT_EQ(double(JSON::to_native("f:inf")), std::numeric_limits<double>::infinity());
	EXPECT_TRUE(take_reports().empty());
}

TEST_F(JSONNative, MathTypesAndPackedArrays) {
	Basis rows;
	rows.rows[0] = Vector3(1, 2, 3);
	rows.rows[1] = Vector3(4, 5, 6);
	rows.rows[2] = Vector3(7, 8, 9);

	struct Case {
		Variant value;
		const char *native;
	};
	const Case cases[] = {
		{ Vector2(1, 2), "{\"type\":\"Vector2\",\"args\":[1.0,2.0]}" },
		{ Vector2i(1, -2), "{\"type\":\"Vector2i\",\"args\":[1,-2]}" },
		{ Rect2i(1, 2, 3, 4), "{\"type\":\"Rect2i\",\"args\":[1,2,3,4]}" },
		{ Basis(), "{\"type\":\"Basis\",\"args\":[1.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,1.0]}" },
		{ rows, "{\"type\":\"Basis\",\"args\":[1.0,4.0,7.0,2.0,5.0,8.0,3.0,6.0,9.0]}" },
		{ Transform2D(0, Vector2(5, 6)), "{\"type\":\"Transform2D\",\"args\":[1.0,0.0,0.0,1.0,5.0,6.0]}" },
		{ Plane(Vector3(0, 1, 0), 2), "{\"type\":\"Plane\",\"args\":[0.0,1.0,0.0,2.0]}" },
		{ Color(1, 0.5f, 0, 1), "{\"type\":\"Color\",\"args\":[1.0,0.5,0.0,1.0]}" },
		{ PackedByteArray{ 1, 255 }, "{\"type\":\"PackedByteArray\",\"args\":[1,255]}" },
		{ PackedStringArray{ String("x") }, "{\"type\":\"PackedStringArray\",\"args\":[\"x\"]}" },
		{ PackedVector2Array{ Vector2(1, 2), Vector2(3, 4) }, "{\"type\":\"PackedVector2Array\",\"args\":[1.0,2.0,3.0,4.0]}" },
		{ PackedColorArray{ Color(0, 0.25f, 0.5f, 1) }, "{\"type\":\"PackedColorArray\",\"args\":[0.0,0.25,0.5,1.0]}" },
		{ ::RID::from_id(5), "{\"type\":\"RID\"}" },
		{ Callable(), "{\"type\":\"Callable\"}" },
		{ Signal(ObjectID(uint64_t(3)), StringName("s")), "{\"type\":\"Signal\"}" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(native_text(c.value), c.native) << c.native;
	}

	// Every type comes back, also through JSON text; RID, Callable and
	// Signal come back empty.
	Projection p;
	for (int i = 0; i < 4; i++) {
		p.columns[i] = Vector4(float(i), 0.5f, -1, 2);
	}
	const Variant values[] = {
		Vector2(1.5f, -2),
		Vector2i(3, 4),
		Rect2(1, 2, 3, 4),
		Vector3(1, 2, 3),
		Vector3i(-1, -2, -3),
		Transform2D(0, Vector2(5, 6)),
		Vector4(1, 2, 3, 4),
		Vector4i(1, 2, 3, 4),
		Plane(Vector3(0, 0, 1), -3),
		Quaternion(0, 0, 0, 1),
		::AABB(Vector3(1, 2, 3), Vector3(4, 5, 6)),
		rows,
		Transform3D(rows, Vector3(7, 8, 9)),
		p,
		Color(0.25f, 0.5f, 0.75f, 1),
		PackedByteArray{ 0, 7, 255 },
		PackedInt32Array{ -1, 2 },
		PackedInt64Array{ int64_t(1) << 40 },
		PackedFloat32Array{ 0.5f },
		PackedFloat64Array{ 0.25, -8 },
		PackedStringArray{ String("a"), String("b") },
		PackedVector2Array{ Vector2(1, 2) },
		PackedVector3Array{ Vector3(1, 2, 3) },
		PackedColorArray{ Color(1, 0, 0, 1) },
		PackedVector4Array{ Vector4(1, 2, 3, 4) },
	};
	for (const Variant &v : values) {
		const Variant direct = JSON::to_native(JSON::from_native(v));
		EXPECT_EQ(direct, v) << text_of(v.stringify());
		const Variant through_text = JSON::to_native(JSON::parse_string(JSON::stringify(JSON::from_native(v))));
		EXPECT_EQ(through_text, v) << text_of(v.stringify());
	}
	EXPECT_EQ(JSON::to_native(JSON::from_native(::RID::from_id(5))), Variant(::RID()));
	EXPECT_TRUE(Callable(JSON::to_native(JSON::from_native(Callable()))).is_null());
	EXPECT_TRUE(Signal(JSON::to_native(JSON::from_native(Signal(ObjectID(uint64_t(3)), StringName("s"))))).is_null());
	EXPECT_TRUE(take_reports().empty());
}

TEST_F(JSONNative, Containers) {
	EXPECT_EQ(native_text(Array{ 1, "a" }), "[\"i:1\",\"s:a\"]");

	Array ints;
	ints.set_typed(Variant::INT, StringName(), Variant());
	ints.push_back(1);
	EXPECT_EQ(native_text(ints), "{\"type\":\"Array\",\"elem_type\":\"int\",\"args\":[\"i:1\"]}");
	const Array ints_back = JSON::to_native(JSON::from_native(ints));
	EXPECT_EQ(ints_back.get_typed_builtin(), uint32_t(Variant::INT));
	EXPECT_EQ(ints_back, ints);

	EXPECT_EQ(native_text(Dictionary{ { "a", 1 } }), "{\"type\":\"Dictionary\",\"args\":[\"s:a\",\"i:1\"]}");
	Dictionary typed;
	typed.set_typed(Variant::STRING, StringName(), Variant(), Variant::FLOAT, StringName(), Variant());
	typed["x"] = 1.5;
	EXPECT_EQ(native_text(typed), "{\"type\":\"Dictionary\",\"key_type\":\"String\",\"value_type\":\"float\",\"args\":[\"s:x\",\"f:1.5\"]}");
	const Dictionary typed_back = JSON::to_native(JSON::from_native(typed));
	EXPECT_EQ(typed_back.get_typed_key_builtin(), uint32_t(Variant::STRING));
	EXPECT_EQ(typed_back.get_typed_value_builtin(), uint32_t(Variant::FLOAT));
	EXPECT_EQ(typed_back, typed);

	// Keys of any type, nested containers, insertion order.
	Dictionary nested;
	nested[Vector2i(1, 2)] = Array{ Dictionary{ { 3, Variant() } } };
	nested["later"] = false;
	EXPECT_EQ(JSON::to_native(JSON::from_native(nested)), Variant(nested));

	// An element type named "Nil" reads as untyped.
	const Array untyped = from_text("{\"type\":\"Array\",\"elem_type\":\"Nil\",\"args\":[\"i:1\"]}");
	EXPECT_FALSE(untyped.is_typed());
	EXPECT_EQ(untyped, Array{ 1 });
	EXPECT_TRUE(take_reports().empty());
}

TEST_F(JSONNative, RefusedForms) {
	struct Case {
		const char *text;
		const char *report;
	};
	const Case cases[] = {
		{ "\"5\"", "Invalid string, the type prefix is not recognized." },
		{ "\"x:5\"", "Invalid string, the type prefix is not recognized." },
		{ "5", "Variant type \"float\" is not JSON-compliant." },
		{ "{\"args\":[]}", "!dict.has(\"type\")" },
		{ "{\"type\":\"Vector2\",\"args\":[1,2,3]}", "args.size() != (2)" },
		{ "{\"type\":\"Color\",\"args\":[1]}", "args.size() != (4)" },
		{ "{\"type\":\"Vector2\"}", "!dict.has(\"args\")" },
		{ "{\"type\":\"Dictionary\",\"args\":[\"s:a\"]}", "args.size() % (2) != 0" },
		{ "{\"type\":\"PackedVector3Array\",\"args\":[1,2]}", "args.size() % (3) != 0" },
		{ "{\"type\":\"bool\"}", "Unexpected \"type\": Variant type \"bool\" is JSON-compliant." },
		{ "{\"type\":\"Nil\"}", "Unexpected \"type\": Variant type \"Nil\" is JSON-compliant." },
		{ "{\"type\":\"int\",\"args\":[1]}", "Unexpected \"type\": Variant type \"int\" must be represented as a string." },
		{ "{\"type\":\"NodePath\"}", "Unexpected \"type\": Variant type \"NodePath\" must be represented as a string." },
		{ "{\"type\":\"NoSuchClass\",\"props\":[]}", "Invalid type \"NoSuchClass\"." },
		{ "{\"type\":\"Array\",\"elem_type\":\"Bogus\",\"args\":[]}", "Invalid type \"Bogus\"." },
		{ "{\"type\":\"Array\",\"elem_type\":\"Object\",\"args\":[]}", "Condition \"!p_allow_objects\" is true. Returning: false" },
		{ "{\"type\":\"Array\",\"elem_type\":\"res://a.gd\",\"args\":[]}", "Condition \"!p_allow_objects\" is true. Returning: false" },
		{ "{\"type\":\"SerialThing\",\"props\":[]}", "Condition \"!p_allow_objects\" is true. Returning: Variant()" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(from_text(c.text), Variant()) << c.text;
		const std::vector<std::string> reports = take_reports();
		EXPECT_TRUE(has_text(reports, c.report)) << c.text << (reports.empty() ? std::string() : ": " + reports.back());
	}

	// A failure inside a container leaves null in its place.
	EXPECT_EQ(from_text("[\"i:1\", \"oops\", {\"type\":\"Vector2\",\"args\":[1]}]"), Variant(Array{ 1, Variant(), Variant() }));
	take_reports();
}

TEST_F(JSONNative, ObjectsOnlyOnRequest) {
	Ref<SerialThing> thing;
	thing.instantiate();
	thing->count = 12;
	thing->label = "named";
	thing->payload = Array{ 2.5 };

	EXPECT_EQ(JSON::from_native(thing), Variant());
	EXPECT_TRUE(has_text(take_reports(), "Condition \"!p_full_objects\" is true. Returning: Variant()"));
	EXPECT_EQ(JSON::from_native(Array{ thing, 1 }), Variant(Array{ Variant(), "i:1" }));
	take_reports();

	EXPECT_EQ(native_text(thing, true), "{\"type\":\"SerialThing\",\"props\":[\"count\",\"i:12\",\"label\",\"s:named\",\"payload\",[\"f:2.5\"],\"script\",null]}");

	const Variant native = JSON::from_native(thing, true);
	EXPECT_EQ(JSON::to_native(native), Variant());
	EXPECT_TRUE(has_text(take_reports(), "!p_allow_objects"));

	const Ref<SerialThing> back = JSON::to_native(native, true);
	ASSERT_TRUE(back.is_valid());
	EXPECT_NE(back.ptr(), thing.ptr());
	EXPECT_EQ(back->count, 12);
	EXPECT_EQ(back->label, String("named"));
	EXPECT_EQ(back->payload, Variant(Array{ 2.5 }));

	// A class that cannot be created by name is refused on both sides.
	Object *fixed = memnew(SerialFixed);
	EXPECT_EQ(JSON::from_native(fixed, true), Variant());
	EXPECT_TRUE(has_text(take_reports(), "!ClassDB::can_instantiate(obj->get_class())"));
	memdelete(fixed);
	EXPECT_EQ(from_text("{\"type\":\"SerialFixed\",\"props\":[]}", true), Variant());
	EXPECT_TRUE(has_text(take_reports(), "!ClassDB::can_instantiate(dict[\"type\"])"));
	EXPECT_EQ(from_text("{\"type\":\"SerialThing\",\"props\":[\"count\"]}", true), Variant());
	EXPECT_TRUE(has_text(take_reports(), "props.size() % 2 != 0"));
	EXPECT_EQ(from_text("{\"type\":\"SerialThing\"}", true), Variant());
	EXPECT_TRUE(has_text(take_reports(), "!dict.has(\"props\")"));

	// A script path must name a script of the project.
	EXPECT_EQ(from_text("{\"type\":\"SerialThing\",\"props\":[\"script\",\"s:user://x.gd\"]}", true), Variant());
	EXPECT_TRUE(has_text(take_reports(), "Invalid script path \"user://x.gd\"."));

	// A freed object is null without a report.
	Object *gone = memnew(Object);
	const Variant freed(gone);
	memdelete(gone);
	EXPECT_EQ(JSON::from_native(freed, true), Variant());
	EXPECT_TRUE(take_reports().empty());
}

TEST_F(JSONNative, TypedContainersOfClasses) {
	Array things;
	things.set_typed(Variant::OBJECT, SerialThing::get_class_static(), Variant());
	// The class name is written only in full-objects mode.
	EXPECT_EQ(JSON::from_native(things), Variant());
	EXPECT_TRUE(has_text(take_reports(), "!p_full_objects"));
	EXPECT_EQ(native_text(things, true), "{\"type\":\"Array\",\"elem_type\":\"SerialThing\",\"args\":[]}");

	const Array back = JSON::to_native(JSON::from_native(things, true), true);
	EXPECT_EQ(back.get_typed_builtin(), uint32_t(Variant::OBJECT));
	EXPECT_EQ(back.get_typed_class_name(), SerialThing::get_class_static());
	EXPECT_EQ(JSON::to_native(JSON::from_native(things, true)), Variant());
	EXPECT_TRUE(has_text(take_reports(), "!p_allow_objects"));
}

TEST_F(JSONNative, DepthLimits) {
	// Reading: the level past the limit becomes an empty array.
	Variant native = Array();
	for (int i = 0; i < 1026; i++) {
		native = Array{ native };
	}
	Variant v = JSON::to_native(native);
	EXPECT_EQ(count_text(take_reports(), "Variant is too deep. Bailing."), 1);
	int depth = 0;
	while (v.get_type() == Variant::ARRAY && Array(v).size() == 1) {
		v = Array(v)[0];
		depth++;
	}
	EXPECT_EQ(depth, 1025);
	EXPECT_EQ(Array(v).size(), 0);

	// Writing: the container past the limit keeps what it had, its
	// elements dropped.
	Variant written = JSON::from_native(nest_in_arrays(1, 1026));
	EXPECT_EQ(count_text(take_reports(), "Variant is too deep. Bailing."), 1);
	depth = 0;
	while (written.get_type() == Variant::ARRAY && Array(written).size() == 1) {
		written = Array(written)[0];
		depth++;
	}
	EXPECT_EQ(depth, 1025);
	EXPECT_EQ(Array(written).size(), 0);
}

TEST_F(JSONNative, DeepestNestingFitsTheStackOfEveryThread) {
	Dictionary leaf;
	leaf["k"] = Vector2(1, 2);
	const Variant deep = nest_in_arrays(leaf, 1024);
	const auto round_trip = [&deep]() {
		Variant v = JSON::to_native(JSON::from_native(deep));
		for (int i = 0; i < 1024; i++) {
			const Array a = v;
			ASSERT_EQ(a.size(), 1);
			v = a[0];
		}
		EXPECT_EQ(Dictionary(v)["k"], Variant(Vector2(1, 2)));
	};
	round_trip();
	run_on_worker_thread(round_trip);
	EXPECT_TRUE(take_reports().empty());
}

} // namespace
