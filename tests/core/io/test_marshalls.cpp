#include "core/io/marshalls.h"

#include "core/variant/container_type_validate.h"
#include "serialization_test_support.h"

#include <cmath>
#include <cstring>
#include <limits>

// The binary value encoding: the bytes the encoder writes, what the decoder
// accepts and refuses, and the limits that keep outside data from taking
// the engine down.

namespace {

class MarshallsTest : public SerializationTest {};

// ---- Exact layouts ----

TEST_F(MarshallsTest, EncodedBytesOfScalarsAndStrings) {
	struct Case {
		const char *what;
		Variant value;
		std::string bytes;
	};
	const Case cases[] = {
		{ "nil", Variant(), "00 00 00 00" },
		{ "true", Variant(true), "01 00 00 00 01 00 00 00" },
		{ "largest int32", Variant(2147483647), "02 00 00 00 FF FF FF 7F" },
		{ "smallest int32", Variant(int64_t(-2147483648LL)), "02 00 00 00 00 00 00 80" },
		{ "int past int32", Variant(int64_t(2147483648LL)), "02 00 01 00 00 00 00 80 00 00 00 00" },
		{ "half", Variant(0.5), "03 00 00 00 00 00 00 3F" },
		{ "infinity", Variant(std::numeric_limits<double>::infinity()), "03 00 00 00 00 00 80 7F" },
		{ "0.1 needs a double", Variant(0.1), "03 00 01 00 9A 99 99 99 99 99 B9 3F" },
		{ "abc", Variant(String("abc")), "04 00 00 00 03 00 00 00 61 62 63 00" },
		{ "empty string", Variant(String()), "04 00 00 00 00 00 00 00" },
		{ "string name", Variant(StringName("ab")), "15 00 00 00 02 00 00 00 61 62 00 00" },
		{ "one empty string in a packed array", Variant(PackedStringArray{ String() }), "22 00 00 00 01 00 00 00 01 00 00 00 00 00 00 00" },
		{ "five bytes", Variant(PackedByteArray{ 1, 2, 3, 4, 5 }), "1D 00 00 00 05 00 00 00 01 02 03 04 05 00 00 00" },
		{ "callable", Variant(Callable()), "19 00 00 00" },
		{ "rid", Variant(::RID::from_id(0x0102030405060708ULL)), "17 00 00 00 08 07 06 05 04 03 02 01" },
		{ "vector2", Variant(Vector2(1, 2)), "05 00 00 00 00 00 80 3F 00 00 00 40" },
		{ "vector2i", Variant(Vector2i(-1, 2)), "06 00 00 00 FF FF FF FF 02 00 00 00" },
		{ "color", Variant(Color(1, 0, 0, 1)), "14 00 00 00 00 00 80 3F 00 00 00 00 00 00 00 00 00 00 80 3F" },
		{ "untyped empty array", Variant(Array()), "1C 00 00 00 00 00 00 00" },
		{ "empty dictionary", Variant(Dictionary()), "1B 00 00 00 00 00 00 00" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(hex(encode(c.value)), c.bytes) << c.what;
	}
}

TEST_F(MarshallsTest, NanTakesTheDoubleForm) {
	const Vector<uint8_t> bytes = encode(std::numeric_limits<double>::quiet_NaN());
	ASSERT_EQ(bytes.size(), 12);
	EXPECT_EQ(decode_uint32(bytes.ptr()), 0x10003u);
	const Decoded d = decode(bytes);
	ASSERT_EQ(d.err, OK);
	EXPECT_TRUE(std::isnan(double(d.value)));
}

TEST_F(MarshallsTest, MathTypesAreWrittenInStorageOrderWith32BitReals) {
	Basis b;
	b.rows[0] = Vector3(1, 2, 3);
	b.rows[1] = Vector3(4, 5, 6);
	b.rows[2] = Vector3(7, 8, 9);
	const Vector<uint8_t> bytes = encode(b);
	ASSERT_EQ(bytes.size(), 4 + 9 * 4);
	EXPECT_EQ(decode_uint32(bytes.ptr()), uint32_t(Variant::BASIS));
	for (int i = 0; i < 9; i++) {
		EXPECT_EQ(decode_float(bytes.ptr() + 4 + i * 4), float(i + 1)) << i;
	}

	Transform2D t;
	t.columns[0] = Vector2(1, 2);
	t.columns[1] = Vector2(3, 4);
	t.columns[2] = Vector2(5, 6);
	const Vector<uint8_t> t_bytes = encode(t);
	ASSERT_EQ(t_bytes.size(), 4 + 6 * 4);
	for (int i = 0; i < 6; i++) {
		EXPECT_EQ(decode_float(t_bytes.ptr() + 4 + i * 4), float(i + 1)) << i;
	}
}

TEST_F(MarshallsTest, NodePathLayout) {
	const NodePath np("/a/b:c");
	EXPECT_EQ(hex(encode(np)), "16 00 00 00 02 00 00 80 01 00 00 00 01 00 00 00 "
							   "01 00 00 00 61 00 00 00 01 00 00 00 62 00 00 00 01 00 00 00 63 00 00 00");
	const Decoded d = decode(encode(np));
	ASSERT_EQ(d.err, OK);
	EXPECT_EQ(NodePath(d.value), np);
	EXPECT_TRUE(NodePath(d.value).is_absolute());
}

TEST_F(MarshallsTest, TypedContainerHeaders) {
	Array ints;
	ints.set_typed(Variant::INT, StringName(), Variant());
	ints.push_back(7);
	EXPECT_EQ(hex(encode(ints)), "1C 00 01 00 02 00 00 00 01 00 00 00 02 00 00 00 07 00 00 00");

	Dictionary d;
	d.set_typed(Variant::NIL, StringName(), Variant(), Variant::INT, StringName(), Variant());
	EXPECT_EQ(hex(encode(d)), "1B 00 04 00 02 00 00 00 00 00 00 00");
}

TEST_F(MarshallsTest, ObjectsByIdAndFreedObjects) {
	Ref<SerialThing> thing;
	thing.instantiate();
	const uint64_t id = uint64_t(thing->get_instance_id());

	const Vector<uint8_t> bytes = encode(thing);
	ASSERT_EQ(bytes.size(), 12);
	EXPECT_EQ(decode_uint32(bytes.ptr()), 0x10018u);
	EXPECT_EQ(decode_uint64(bytes.ptr() + 4), id);

	// Read back, the id arrives as a holder of the id, never the object.
	const Decoded d = decode(bytes);
	ASSERT_EQ(d.err, OK);
	EXPECT_EQ(d.used, 12);
	const Ref<EncodedObjectAsID> held = d.value;
	ASSERT_TRUE(held.is_valid());
	EXPECT_EQ(uint64_t(held->get_object_id()), id);

	Object *plain = memnew(Object);
	const Variant gone(plain);
	memdelete(plain);
	EXPECT_EQ(hex(encode(gone)), "00 00 00 00");
	EXPECT_EQ(hex(encode(gone, true)), "00 00 00 00");
	const Decoded nil = decode(encode(gone));
	EXPECT_EQ(nil.value.get_type(), Variant::NIL);
}

// ---- Round trips ----

TEST_F(MarshallsTest, EveryTypeReadsBackEqual) {
	Array typed_strings;
	typed_strings.set_typed(Variant::STRING, StringName(), Variant());
	typed_strings.push_back("x");
	Dictionary typed_dict;
	typed_dict.set_typed(Variant::STRING_NAME, StringName(), Variant(), Variant::FLOAT, StringName(), Variant());
	typed_dict[StringName("k")] = 1.5;

	Projection p;
	for (int i = 0; i < 4; i++) {
		p.columns[i] = Vector4(float(i), float(i) + 0.5f, -float(i), 2.0f);
	}

	const Variant values[] = {
		Variant(),
		true,
		false,
		int64_t(-5),
		int64_t(1) << 40,
		std::numeric_limits<int64_t>::min(),
		2.5,
		-0.1,
		1e300,
		String("text with ü and 😀"),
		Vector2(1.5f, -2),
		Vector2i(3, -4),
		Rect2(1, 2, 3, 4),
		Rect2i(-1, -2, 3, 4),
		Vector3(1, 2, 3),
		Vector3i(7, 8, 9),
		Transform2D(0.5f, Vector2(1, 2)),
		Vector4(1, 2, 3, 4),
		Vector4i(1, -2, 3, -4),
		Plane(Vector3(0, 1, 0), 2),
		Quaternion(0.5f, 0.5f, 0.5f, 0.5f),
		::AABB(Vector3(1, 2, 3), Vector3(4, 5, 6)),
		Basis(Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(7, 8, 9)),
		Transform3D(Basis(), Vector3(1, 2, 3)),
		p,
		Color(0.25f, 0.5f, 0.75f, 1),
		StringName("name"),
		NodePath("a/b:c:d"),
		NodePath("/root"),
		::RID::from_id(42),
		Signal(ObjectID(uint64_t(99)), StringName("changed")),
		Array{ 1, "two", Array{ 3.5 }, Dictionary() },
		typed_strings,
		Dictionary{ { 1, "one" }, { "two", Array{ 2 } } },
		typed_dict,
		PackedByteArray{ 1, 2, 3 },
		PackedInt32Array{ -1, 0, 1 },
		PackedInt64Array{ int64_t(1) << 50, -1 },
		PackedFloat32Array{ 0.5f, -1.25f },
		PackedFloat64Array{ 0.1, 1e-300 },
		PackedStringArray{ String("a"), String(), String("long text") },
		PackedVector2Array{ Vector2(1, 2), Vector2(3, 4) },
		PackedVector3Array{ Vector3(1, 2, 3) },
		PackedColorArray{ Color(1, 0, 0, 0.5f) },
		PackedVector4Array{ Vector4(1, 2, 3, 4) },
	};
	for (const Variant &v : values) {
		const Vector<uint8_t> bytes = encode(v);
		ASSERT_GT(bytes.size(), 0) << text_of(v.stringify());
		EXPECT_EQ(bytes.size() % 4, 0) << text_of(v.stringify());
		const Decoded d = decode(bytes);
		ASSERT_EQ(d.err, OK) << text_of(v.stringify());
		EXPECT_EQ(d.used, bytes.size()) << text_of(v.stringify());
		EXPECT_EQ(d.value.get_type(), v.get_type()) << text_of(v.stringify());
		EXPECT_TRUE(d.value == v) << text_of(v.stringify()) << " read back as " << text_of(d.value.stringify());
	}
	// Typing survives.
	const Array back = decode(encode(typed_strings)).value;
	EXPECT_EQ(back.get_typed_builtin(), uint32_t(Variant::STRING));
	const Dictionary back_dict = decode(encode(typed_dict)).value;
	EXPECT_EQ(back_dict.get_typed_key_builtin(), uint32_t(Variant::STRING_NAME));
	EXPECT_EQ(back_dict.get_typed_value_builtin(), uint32_t(Variant::FLOAT));
	EXPECT_TRUE(take_reports().empty());
}

TEST_F(MarshallsTest, CallablesTravelEmpty) {
	Ref<SerialThing> thing;
	thing.instantiate();
	const Vector<uint8_t> bytes = encode(Callable(thing.ptr(), StringName("method")));
	EXPECT_EQ(hex(bytes), "19 00 00 00");
	// Whatever follows the header stays unread.
	const Decoded d = decode(concat(bytes, words({ 1, 2, 3 })));
	ASSERT_EQ(d.err, OK);
	EXPECT_EQ(d.used, 4);
	EXPECT_TRUE(Callable(d.value).is_null());
}

TEST_F(MarshallsTest, DictionaryEntriesKeepTheirOrder) {
	Dictionary d;
	d["z"] = 1;
	d[2] = "b";
	d["a"] = Variant();
	const Dictionary back = decode(encode(d)).value;
	const LocalVector<Variant> keys = back.get_key_list();
	ASSERT_EQ(keys.size(), 3u);
	EXPECT_EQ(keys[0], Variant("z"));
	EXPECT_EQ(keys[1], Variant(2));
	EXPECT_EQ(keys[2], Variant("a"));
}

// ---- Reading: the decoder's edge cases ----

TEST_F(MarshallsTest, TooShortForAHeaderLeavesTheOutputAlone) {
	for (int len = 0; len < 4; len++) {
		Variant out = "kept";
		const uint8_t bytes[3] = { 0, 0, 0 };
		int used = -7;
		EXPECT_EQ(decode_variant(out, bytes, len, &used), ERR_INVALID_DATA) << len;
		EXPECT_EQ(out, Variant("kept")) << len;
	}
	EXPECT_EQ(count_text(take_reports(), "Condition \"len < 4\" is true. Returning: ERR_INVALID_DATA"), 4);
}

TEST_F(MarshallsTest, HeaderChecks) {
	struct Case {
		const char *what;
		Vector<uint8_t> bytes;
		Error err;
		int used;
		const char *report;
	};
	const Case cases[] = {
		{ "type 39", words({ 39 }), ERR_INVALID_DATA, 0, "(header & 0xFF) >= Variant::VARIANT_MAX" },
		{ "type 255", words({ 255 }), ERR_INVALID_DATA, 0, "(header & 0xFF) >= Variant::VARIANT_MAX" },
		{ "nil with flag bits", words({ 0xFFFFFF00u }), OK, 4, nullptr },
		{ "int32 -1", words({ 2, 0xFFFFFFFFu }), OK, 8, nullptr },
		{ "int64 cut short", words({ 0x10002, 1 }), ERR_INVALID_DATA, 0, "Condition \"len < 8\"" },
		{ "float cut short", words({ 3 }), ERR_INVALID_DATA, 0, "(size_t)len < sizeof(float)" },
		{ "double cut short", words({ 0x10003, 0 }), ERR_INVALID_DATA, 0, "(size_t)len < sizeof(double)" },
		{ "vector2 cut short", words({ 5, 0 }), ERR_INVALID_DATA, 0, "(size_t)len < sizeof(float) * 2" },
		{ "double vector3 cut short", words({ 0x10009, 0, 0, 0, 0, 0 }), ERR_INVALID_DATA, 0, "(size_t)len < sizeof(double) * 3" },
		{ "rect2i cut short", words({ 8, 0, 0, 0 }), ERR_INVALID_DATA, 0, "len < 4 * 4" },
		{ "projection cut short", words({ 19, 0 }), ERR_INVALID_DATA, 0, "(size_t)len < sizeof(float) * 16" },
		{ "rid cut short", words({ 23, 1 }), ERR_INVALID_DATA, 0, "Condition \"len < 8\"" },
		{ "old node path", words({ 22, 1, 0, 0 }), ERR_INVALID_DATA, 0, "Method/function failed. Returning: ERR_INVALID_DATA" },
		{ "node path header cut", words({ 22, 0x80000000u, 0 }), ERR_INVALID_DATA, 0, "len < 12" },
		{ "signal without id", words({ 26, 1, 0x61 }), ERR_INVALID_DATA, 0, "Condition \"len < 8\"" },
		{ "bool word missing", words({ 1 }), ERR_INVALID_DATA, 0, "Condition \"len < 4\"" },
	};
	for (const Case &c : cases) {
		Variant out = "kept";
		int used = -1;
		EXPECT_EQ(decode_variant(out, c.bytes.ptr(), int(c.bytes.size()), &used), c.err) << c.what;
		const std::vector<std::string> reports = take_reports();
		if (c.err == OK) {
			EXPECT_EQ(used, c.used) << c.what;
			EXPECT_TRUE(reports.empty()) << c.what;
		} else {
			EXPECT_EQ(out, Variant("kept")) << c.what;
			ASSERT_EQ(reports.size(), 1u) << c.what;
			EXPECT_NE(reports[0].find("decode_variant|"), std::string::npos) << reports[0];
			EXPECT_NE(reports[0].find(c.report), std::string::npos) << c.what << ": " << reports[0];
		}
	}
}

TEST_F(MarshallsTest, SixtyFourBitRealsAreNarrowed) {
	Vector<uint8_t> v2 = words({ 0x10005 });
	Vector<uint8_t> payload;
	payload.resize(16);
	encode_double(0.1, payload.ptrw());
	encode_double(-3.0, payload.ptrw() + 8);
	v2 = concat(v2, payload);
	const Decoded d = decode(v2);
	ASSERT_EQ(d.err, OK);
	EXPECT_EQ(d.used, 20);
	EXPECT_EQ(Vector2(d.value), Vector2(0.1f, -3.0f));

	// A colour ignores the flag: still four single floats.
	const Decoded c = decode(concat(words({ 0x10014 }), encode(Color(1, 0.5f, 0, 1)).slice(4)));
	ASSERT_EQ(c.err, OK);
	EXPECT_EQ(c.used, 20);
	EXPECT_EQ(Color(c.value), Color(1, 0.5f, 0, 1));
}

TEST_F(MarshallsTest, StringFields) {
	const Decoded five = decode(concat(words({ 4, 5 }), raw({ 'h', 'e', 'l', 'l', 'o', 0, 0, 0 })));
	ASSERT_EQ(five.err, OK);
	EXPECT_EQ(five.used, 16);
	EXPECT_EQ(five.value, Variant("hello"));

	struct Case {
		const char *what;
		Vector<uint8_t> bytes;
		Error err;
		const char *report;
	};
	const Case cases[] = {
		{ "pad bytes missing", concat(words({ 4, 5 }), raw({ 'h', 'e', 'l', 'l', 'o' })), ERR_FILE_EOF, "strlen < 0 || strlen + pad > len" },
		{ "negative length", words({ 4, 0xFFFFFFFFu }), ERR_FILE_EOF, "((int32_t)(pad)) < 0 || ((int32_t)(strlen)) < 0 || ((int32_t)(strlen)) > 0x7fffffff - ((int32_t)(pad))" },
		{ "length near the limit", words({ 4, 0x7FFFFFFFu }), ERR_FILE_EOF, "((int32_t)(pad)) < 0 || ((int32_t)(strlen)) < 0 || ((int32_t)(strlen)) > 0x7fffffff - ((int32_t)(pad))" },
		{ "no length word", words({ 4 }), ERR_INVALID_DATA, "len < 4" },
		{ "bad UTF-8", concat(words({ 4, 2 }), raw({ 0xC3, 0x28, 0, 0 })), ERR_INVALID_DATA, "str.append_utf8((const char *)buf, strlen) != OK" },
	};
	for (const Case &c : cases) {
		const Decoded d = decode(c.bytes);
		EXPECT_EQ(d.err, c.err) << c.what;
		const std::vector<std::string> reports = take_reports();
		ASSERT_FALSE(reports.empty()) << c.what;
		EXPECT_TRUE(has_text(reports, std::string("_decode_string|Condition \"") + c.report)) << c.what << ": " << reports.back();
	}
}

TEST_F(MarshallsTest, NodePathWithTheExtraSubnameFlag) {
	// One name, no subname counted, flag 2: the second string is a subname.
	const Vector<uint8_t> bytes = concat(words({ 22, 0x80000001u, 0, 2, 1 }), concat(raw({ 'a', 0, 0, 0 }), concat(words({ 1 }), raw({ 'x', 0, 0, 0 }))));
	const Decoded d = decode(bytes);
	ASSERT_EQ(d.err, OK);
	EXPECT_EQ(d.used, int(bytes.size()));
	const NodePath np = d.value;
	EXPECT_EQ(np.get_name_count(), 1);
	ASSERT_EQ(np.get_subname_count(), 1);
	EXPECT_EQ(np.get_subname(0), StringName("x"));
	EXPECT_FALSE(np.is_absolute());

	// Counts far beyond the data fail at the first missing name.
	EXPECT_EQ(decode(words({ 22, 0xFFFFFFFFu, 0xFFFFFFFFu, 2 })).err, ERR_INVALID_DATA);
}

TEST_F(MarshallsTest, ObjectsSentAsIdsNeedNoPermission) {
	const Decoded id = decode(words({ 0x10018, 0x1234, 0x5 }));
	ASSERT_EQ(id.err, OK);
	EXPECT_EQ(id.used, 12);
	const Ref<EncodedObjectAsID> held = id.value;
	ASSERT_TRUE(held.is_valid());
	EXPECT_EQ(uint64_t(held->get_object_id()), 0x500001234ULL);

	const Decoded zero = decode(words({ 0x10018, 0, 0 }));
	ASSERT_EQ(zero.err, OK);
	EXPECT_EQ(zero.used, 12);
	EXPECT_EQ(zero.value.get_type(), Variant::OBJECT);
	EXPECT_EQ(zero.value.get_validated_object(), nullptr);
}

TEST_F(MarshallsTest, FullObjectsNeedPermission) {
	// Refused before the class name is even looked at.
	const Decoded refused = decode(concat(words({ 24 }), string_field("SerialThing")));
	EXPECT_EQ(refused.err, ERR_UNAUTHORIZED);
	EXPECT_TRUE(has_text(take_reports(), "Condition \"!p_allow_objects\" is true. Returning: ERR_UNAUTHORIZED"));

	const Decoded empty = decode(words({ 24, 0 }), true);
	ASSERT_EQ(empty.err, OK);
	EXPECT_EQ(empty.used, 8);
	EXPECT_EQ(empty.value.get_type(), Variant::OBJECT);
	EXPECT_EQ(empty.value.get_validated_object(), nullptr);

	// A class that cannot be created by name, and one that does not exist.
	EXPECT_EQ(decode(concat(words({ 24 }), string_field("SerialFixed")), true).err, ERR_INVALID_DATA);
	EXPECT_TRUE(has_text(take_reports(), "!ClassDB::can_instantiate(str)"));
	EXPECT_EQ(decode(concat(words({ 24 }), string_field("Nop")), true).err, ERR_INVALID_DATA);
	EXPECT_TRUE(has_text(take_reports(), "!ClassDB::can_instantiate(str)"));
}

TEST_F(MarshallsTest, FullObjectsRoundTripTheirStoredProperties) {
	Ref<SerialThing> thing;
	thing.instantiate();
	thing->count = 12;
	thing->label = "named";
	thing->payload = Array{ 1, "x" };
	thing->transient = 5;

	const Vector<uint8_t> bytes = encode(thing, true);
	ASSERT_GT(bytes.size(), 0);
	EXPECT_EQ(decode_uint32(bytes.ptr()), uint32_t(Variant::OBJECT));

	const Decoded d = decode(bytes, true);
	ASSERT_EQ(d.err, OK);
	EXPECT_EQ(d.used, bytes.size());
	const Ref<SerialThing> back = d.value;
	ASSERT_TRUE(back.is_valid());
	EXPECT_NE(back.ptr(), thing.ptr());
	EXPECT_EQ(back->count, 12);
	EXPECT_EQ(back->label, String("named"));
	EXPECT_EQ(back->payload, Variant(Array{ 1, "x" }));
	// Not stored, so not sent.
	EXPECT_EQ(back->transient, 0);

	// The same bytes are refused where objects are not allowed.
	EXPECT_EQ(decode(bytes).err, ERR_UNAUTHORIZED);
	take_reports();

	// Objects the class database cannot create are not written whole.
	Object *fixed = memnew(SerialFixed);
	Error err = OK;
	encode(fixed, true, &err);
	EXPECT_EQ(err, ERR_INVALID_PARAMETER);
	EXPECT_TRUE(has_text(take_reports(), "!ClassDB::can_instantiate(obj->get_class())"));
	// By id it goes.
	EXPECT_EQ(encode(fixed).size(), 12);
	memdelete(fixed);
}

TEST_F(MarshallsTest, FullObjectScriptProperty) {
	// A class name, one property: "script" holding an int.
	const Vector<uint8_t> not_a_path = concat(concat(words({ 24 }), string_field("SerialThing")),
			concat(concat(words({ 1 }), string_field("script")), words({ 2, 5 })));
	EXPECT_EQ(decode(not_a_path, true).err, ERR_INVALID_DATA);
	EXPECT_TRUE(has_text(take_reports(), "Invalid value for \"script\" property, expected script path as String."));

	// A path outside the project, then one that names no script.
	for (const char *path : { "user://x.gd", "res://missing.gd" }) {
		const String p = path;
		Vector<uint8_t> bytes = concat(concat(words({ 24 }), string_field("SerialThing")),
				concat(words({ 1 }), string_field("script")));
		bytes = concat(bytes, encode(p));
		EXPECT_EQ(decode(bytes, true).err, ERR_INVALID_DATA) << path;
		EXPECT_TRUE(has_text(take_reports(), std::string("Invalid script path \"") + path + "\".")) << path;
	}

	// A nil script goes to the object like any other property.
	const Vector<uint8_t> nil_script = concat(concat(words({ 24 }), string_field("SerialThing")),
			concat(concat(words({ 1 }), string_field("script")), words({ 0 })));
	const Decoded d = decode(nil_script, true);
	ASSERT_EQ(d.err, OK);
	EXPECT_TRUE(Ref<SerialThing>(d.value).is_valid());
}

TEST_F(MarshallsTest, ContainersWithMissingElements) {
	// Two elements announced, one present.
	Variant out = "kept";
	const Vector<uint8_t> bytes = words({ 28, 2, 0 });
	EXPECT_EQ(decode_variant(out, bytes.ptr(), int(bytes.size()), nullptr), ERR_INVALID_DATA);
	EXPECT_EQ(out, Variant("kept"));
	const std::vector<std::string> reports = take_reports();
	EXPECT_EQ(count_text(reports, "Error when trying to decode Variant."), 1);
	EXPECT_EQ(count_text(reports, "len < 4"), 1);

	// Counts no buffer could hold fail at the first missing element, before
	// anything is made for them (the largest count in a 12-byte buffer).
	const Decoded huge_array = decode(words({ 28, 0x7FFFFFFF, 0 }));
	EXPECT_EQ(huge_array.err, ERR_INVALID_DATA);
	const Decoded huge_dict = decode(words({ 27, 0x7FFFFFFF, 0 }));
	EXPECT_EQ(huge_dict.err, ERR_INVALID_DATA);
	const Decoded huge_strings = decode(words({ 34, 0x7FFFFFFF, 0 }));
	EXPECT_EQ(huge_strings.err, ERR_INVALID_DATA);
	take_reports();

	// Bit 31 of a count is not part of it.
	const Decoded masked = decode(words({ 27, 0x80000001u, 2, 1, 4, 0 }));
	ASSERT_EQ(masked.err, OK);
	EXPECT_EQ(Dictionary(masked.value).size(), 1);
	EXPECT_EQ(Dictionary(masked.value)[1], Variant(String()));
}

TEST_F(MarshallsTest, ContainerTypesFromTheData) {
	// Element kind 1 naming Object: with objects off the class name is the
	// id holder's.
	const Vector<uint8_t> object_array = words({ 0x1001C, 24, 0 });
	const Array off = decode(object_array).value;
	EXPECT_EQ(off.get_typed_builtin(), uint32_t(Variant::OBJECT));
	EXPECT_EQ(off.get_typed_class_name(), StringName("EncodedObjectAsID"));
	const Array on = decode(object_array, true).value;
	EXPECT_EQ(on.get_typed_builtin(), uint32_t(Variant::OBJECT));
	EXPECT_EQ(on.get_typed_class_name(), StringName());

	// Key untyped, value typed int.
	const Dictionary d = decode(words({ 0x4001B, 2, 0 })).value;
	EXPECT_FALSE(d.is_typed_key());
	EXPECT_TRUE(d.is_typed_value());
	EXPECT_EQ(d.get_typed_value_builtin(), uint32_t(Variant::INT));

	// A type code beyond the table, a class name, and a script path that is
	// not looked at while objects are off.
	EXPECT_EQ(decode(words({ 0x1001C, 39, 0 })).err, ERR_INVALID_DATA);
	EXPECT_TRUE(has_text(take_reports(), "Index bt = 39 is out of bounds (Variant::VARIANT_MAX = 39)."));
	const Array named = decode(concat(concat(words({ 0x2001C, 3 }), raw({ 'N', 'o', 'd', 0 })), words({ 0 }))).value;
	EXPECT_EQ(named.get_typed_class_name(), StringName("EncodedObjectAsID"));
	const Vector<uint8_t> scripted = concat(concat(words({ 0x3001C, 8 }), raw({ 'r', 'e', 's', ':', '/', '/', 'x', 'y' })), words({ 0 }));
	const Array script_off = decode(scripted).value;
	EXPECT_EQ(script_off.get_typed_class_name(), StringName("EncodedObjectAsID"));
	EXPECT_EQ(decode(scripted, true).err, ERR_INVALID_DATA);
	EXPECT_TRUE(has_text(take_reports(), "Invalid script path \"res://xy\"."));
}

TEST_F(MarshallsTest, TypedContainersOfClassesWithoutFullObjects) {
	Array things;
	things.set_typed(Variant::OBJECT, SerialThing::get_class_static(), Variant());
	const Vector<uint8_t> bytes = encode(things);
	EXPECT_EQ(decode_uint32(bytes.ptr()), 0x2001Cu);
	const Decoded d = decode(bytes);
	ASSERT_EQ(d.err, OK);
	const Array back = d.value;
	EXPECT_EQ(back.get_typed_builtin(), uint32_t(Variant::OBJECT));
	EXPECT_EQ(back.get_typed_class_name(), StringName("EncodedObjectAsID"));

	// In full the class name itself travels.
	const Array full = decode(encode(things, true), true).value;
	EXPECT_EQ(full.get_typed_class_name(), SerialThing::get_class_static());
}

TEST_F(MarshallsTest, TypedContainerElementsAreChecked) {
	// An int array holding a String: the array refuses the element and the
	// decode goes on.
	const Vector<uint8_t> bytes = concat(words({ 0x1001C, 2, 2, 2, 5, 4, 1 }), raw({ 'x', 0, 0, 0 }));
	const Decoded d = decode(bytes);
	ASSERT_EQ(d.err, OK);
	EXPECT_EQ(Array(d.value).size(), 1);
	EXPECT_FALSE(take_reports().empty());
}

TEST_F(MarshallsTest, PackedArrayCounts) {
	struct Case {
		const char *what;
		Vector<uint8_t> bytes;
		Error err;
		const char *report;
	};
	const Case cases[] = {
		{ "int32 count past the guard", words({ 30, 536870912 }), ERR_INVALID_DATA, "((int32_t)(count)) < 0 || ((int32_t)(4)) <= 0 || ((int32_t)(count)) > 0x7fffffff / ((int32_t)(4))" },
		{ "int32 count at the guard", words({ 30, 536870911 }), ERR_INVALID_DATA, "count < 0 || count * 4 > len" },
		{ "negative int64 count", words({ 31, 0xFFFFFFFFu }), ERR_INVALID_DATA, "((int32_t)(count)) < 0 || ((int32_t)(8)) <= 0" },
		{ "double vector2 count", words({ 0x10023, 2, 0, 0, 0, 0 }), ERR_INVALID_DATA, "count < 0 || count * sizeof(double) * 2 > (size_t)len" },
		{ "vector3 count", words({ 36, 1, 0, 0 }), ERR_INVALID_DATA, "count < 0 || count * sizeof(float) * 3 > (size_t)len" },
		{ "colour count", words({ 37, 1, 0, 0, 0 }), ERR_INVALID_DATA, "count < 0 || count * 4 * 4 > len" },
		{ "byte count", words({ 29, 5, 0 }), ERR_INVALID_DATA, "count < 0 || count > len" },
		{ "negative byte count", words({ 29, 0x80000000u }), ERR_INVALID_DATA, "count < 0 || count > len" },
		{ "no count", words({ 33 }), ERR_INVALID_DATA, "len < 4" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(decode(c.bytes).err, c.err) << c.what;
		EXPECT_TRUE(has_text(take_reports(), c.report)) << c.what;
	}

	const Decoded strings = decode(words({ 34, 0xFFFFFFFFu }));
	ASSERT_EQ(strings.err, OK);
	EXPECT_EQ(strings.used, 8);
	EXPECT_EQ(PackedStringArray(strings.value).size(), 0);

	// 64-bit reals narrowed one by one.
	Vector<uint8_t> doubles = words({ 0x10024, 1 });
	Vector<uint8_t> payload;
	payload.resize(24);
	for (int i = 0; i < 3; i++) {
		encode_double(0.1 * (i + 1), payload.ptrw() + i * 8);
	}
	const Decoded v3 = decode(concat(doubles, payload));
	ASSERT_EQ(v3.err, OK);
	EXPECT_EQ(v3.used, 32);
	EXPECT_EQ(PackedVector3Array(v3.value)[0], Vector3(0.1f, 0.2f, 0.3f));
}

TEST_F(MarshallsTest, ByteArrayWithoutItsPadAtTheEnd) {
	// Five bytes and no pad: accepted, and the length handed out covers only
	// the bytes that are there.
	const Vector<uint8_t> bytes = concat(words({ 29, 5 }), raw({ 1, 2, 3, 4, 5 }));
	const Decoded d = decode(bytes);
	ASSERT_EQ(d.err, OK);
	EXPECT_EQ(d.used, 13);
	EXPECT_EQ(hex(d.value), "01 02 03 04 05");

	// As the last element of an array it is fine too...
	const Decoded last = decode(concat(words({ 28, 1 }), bytes));
	ASSERT_EQ(last.err, OK);
	EXPECT_EQ(last.used, 21);

	// ...but an element announced after it has no bytes left and fails
	// cleanly instead of being read from past the end.
	const Decoded more = decode(concat(words({ 28, 2 }), bytes));
	EXPECT_EQ(more.err, ERR_INVALID_DATA);
	const std::vector<std::string> reports = take_reports();
	EXPECT_TRUE(has_text(reports, "Condition \"len < 4\""));
	EXPECT_TRUE(has_text(reports, "Error when trying to decode Variant."));
}

TEST_F(MarshallsTest, EveryCutOfAnEncodingFailsCleanly) {
	// A value with every kind of nesting, cut at every length: each prefix
	// either fails or (for the byte array's missing pad) reads no further
	// than it was given. Under the sanitizers this also proves that no read
	// goes past the prefix.
	Dictionary d;
	d["k"] = Array{ 1, 2.5, String("txt"), PackedByteArray{ 1, 2, 3 }, NodePath("a/b:c") };
	d[Vector3(1, 2, 3)] = PackedStringArray{ String("x"), String("yz") };
	d[StringName("sig")] = Signal(ObjectID(uint64_t(7)), StringName("s"));
	d[4] = PackedVector4Array{ Vector4(1, 2, 3, 4) };
	const Vector<uint8_t> full = encode(Array{ d, Transform3D(), PackedByteArray{ 9, 9, 9, 9, 9 } });
	ASSERT_GT(full.size(), 0);

	for (int64_t len = 0; len < full.size(); len++) {
		std::vector<uint8_t> prefix(full.ptr(), full.ptr() + len);
		Variant out;
		int used = -1;
		const Error err = decode_variant(out, prefix.data(), int(len), &used);
		if (err == OK) {
			EXPECT_LE(used, len) << len;
		}
	}
	take_reports();
	EXPECT_EQ(decode(full).used, full.size());
}

// ---- Nesting limits ----

TEST_F(MarshallsTest, EncoderDepthLimit) {
	Error err = OK;
	encode(nest_in_arrays(1, 1025), false, &err);
	EXPECT_EQ(err, ERR_OUT_OF_MEMORY);
	const std::vector<std::string> reports = take_reports();
	EXPECT_EQ(count_text(reports, "Potential infinite recursion detected. Bailing."), 1);
	// Every enclosing level fails with the same error.
	EXPECT_EQ(int(reports.size()), 1 + 1025);

	encode(nest_in_arrays(Array(), 1024), false, &err);
	EXPECT_EQ(err, OK);
}

TEST_F(MarshallsTest, DecoderDepthLimit) {
	Variant out;
	const Vector<uint8_t> nil = words({ 0 });
	EXPECT_EQ(decode_variant(out, nil.ptr(), 4, nullptr, false, 1025), ERR_OUT_OF_MEMORY);
	EXPECT_TRUE(has_text(take_reports(), "Variant is too deep. Bailing."));

	const Vector<uint8_t> one_nil = words({ 28, 1, 0 });
	EXPECT_EQ(decode_variant(out, one_nil.ptr(), 12, nullptr, false, 1024), ERR_OUT_OF_MEMORY);
	EXPECT_EQ(count_text(take_reports(), "Error when trying to decode Variant."), 1);

	const Vector<uint8_t> empty = words({ 28, 0 });
	EXPECT_EQ(decode_variant(out, empty.ptr(), 8, nullptr, false, 1024), OK);
}

TEST_F(MarshallsTest, DeepestNestingFitsTheStackOfEveryThread) {
	// 1024 levels below the top are allowed: they must fit the stack of the
	// main thread and of a new thread alike.
	const Variant deep = nest_in_arrays(String("core"), 1024);
	const auto round_trip = [&deep]() {
		const Vector<uint8_t> bytes = encode(deep);
		ASSERT_EQ(bytes.size(), 1024 * 8 + 12);
		const Decoded d = decode(bytes);
		ASSERT_EQ(d.err, OK);
		EXPECT_EQ(d.used, bytes.size());
		Variant v = d.value;
		for (int i = 0; i < 1024; i++) {
			const Array a = v;
			ASSERT_EQ(a.size(), 1);
			v = a[0];
		}
		EXPECT_EQ(v, Variant("core"));
	};
	round_trip();
	run_on_worker_thread(round_trip);
	EXPECT_TRUE(take_reports().empty());
}

TEST_F(MarshallsTest, IdHoldersAreScriptVisible) {
	Ref<EncodedObjectAsID> held;
	held.instantiate();
	EXPECT_EQ(uint64_t(held->get_object_id()), 0u);
	held->set(StringName("object_id"), int64_t(77));
	EXPECT_EQ(uint64_t(held->get_object_id()), 77u);
	EXPECT_EQ(call(held.ptr(), "get_object_id"), Variant(77));
	call(held.ptr(), "set_object_id", { 9 });
	EXPECT_EQ(held->get(StringName("object_id")), Variant(9));
}

// ---- Little-endian helpers ----

TEST_F(MarshallsTest, FixedSizeHelpersAreLittleEndian) {
	uint8_t buf[8];
	EXPECT_EQ(encode_uint32(0x01020304, buf), 4u);
	EXPECT_EQ(hex(raw({ buf[0], buf[1], buf[2], buf[3] })), "04 03 02 01");
	EXPECT_EQ(decode_uint32(buf), 0x01020304u);
	EXPECT_EQ(encode_uint64(0x0102030405060708ULL, buf), 8u);
	EXPECT_EQ(buf[0], 0x08);
	EXPECT_EQ(decode_uint64(buf), 0x0102030405060708ULL);
	encode_double(-2.5, buf);
	EXPECT_EQ(decode_double(buf), -2.5);
	encode_float(0.75f, buf);
	EXPECT_EQ(decode_float(buf), 0.75f);
}

} // namespace
