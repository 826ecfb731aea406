#include "core/variant/variant.h"

#include "variant_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Some elements and results are names, which need the name table.
class VariantArrayConversions : public testing::Test {
protected:
	void SetUp() override { StringName::setup(); }
	void TearDown() override { StringName::cleanup(); }
};

const Variant::Type list_kinds[] = {
	Variant::ARRAY,
	Variant::PACKED_BYTE_ARRAY,
	Variant::PACKED_INT32_ARRAY,
	Variant::PACKED_INT64_ARRAY,
	Variant::PACKED_FLOAT32_ARRAY,
	Variant::PACKED_FLOAT64_ARRAY,
	Variant::PACKED_STRING_ARRAY,
	Variant::PACKED_VECTOR2_ARRAY,
	Variant::PACKED_VECTOR3_ARRAY,
	Variant::PACKED_COLOR_ARRAY,
	Variant::PACKED_VECTOR4_ARRAY,
};

// p_value read as the list kind p_target through that kind's operator, and
// wrapped back into a value so that results of every kind compare alike.
Variant read_as(const Variant &p_value, Variant::Type p_target) {
	switch (p_target) {
		case Variant::ARRAY:
			return Variant(p_value.operator Array());
		case Variant::PACKED_BYTE_ARRAY:
			return Variant(p_value.operator PackedByteArray());
		case Variant::PACKED_INT32_ARRAY:
			return Variant(p_value.operator PackedInt32Array());
		case Variant::PACKED_INT64_ARRAY:
			return Variant(p_value.operator PackedInt64Array());
		case Variant::PACKED_FLOAT32_ARRAY:
			return Variant(p_value.operator PackedFloat32Array());
		case Variant::PACKED_FLOAT64_ARRAY:
			return Variant(p_value.operator PackedFloat64Array());
		case Variant::PACKED_STRING_ARRAY:
			return Variant(p_value.operator PackedStringArray());
		case Variant::PACKED_VECTOR2_ARRAY:
			return Variant(p_value.operator PackedVector2Array());
		case Variant::PACKED_VECTOR3_ARRAY:
			return Variant(p_value.operator PackedVector3Array());
		case Variant::PACKED_COLOR_ARRAY:
			return Variant(p_value.operator PackedColorArray());
		case Variant::PACKED_VECTOR4_ARRAY:
			return Variant(p_value.operator PackedVector4Array());
		default:
			ADD_FAILURE() << "not a list kind";
			return Variant();
	}
}

Array array_of(std::initializer_list<Variant> p_elements) {
	Array array;
	for (const Variant &element : p_elements) {
		array.push_back(element);
	}
	return array;
}

// Lists compare element by element, Array elements by type and value (a
// FLOAT 1.0 is not an INT 1 here).
void expect_same_list(const Variant &p_actual, const Variant &p_expected) {
	ASSERT_EQ(p_actual.get_type(), p_expected.get_type());
	if (p_expected.get_type() != Variant::ARRAY) {
		EXPECT_TRUE(p_actual == p_expected) << utf8(p_actual.stringify()) << " != " << utf8(p_expected.stringify());
		return;
	}
	const Array actual = p_actual;
	const Array expected = p_expected;
	ASSERT_EQ(actual.size(), expected.size());
	for (int i = 0; i < expected.size(); i++) {
		EXPECT_EQ(actual.get(i).get_type(), expected.get(i).get_type()) << "element " << i;
		EXPECT_TRUE(actual.get(i) == expected.get(i)) << "element " << i << ": " << utf8(actual.get(i).stringify());
	}
}

TEST_F(VariantArrayConversions, ElementRules) {
	struct Case {
		const char *name;
		Variant source;
		Variant expected;
	};
	const float f_2_60_plus_2_37 = 1152921642045800448.0f; // 2^60 + 2^37
	const Case cases[] = {
		// Vectors gain zero components and lose extra ones.
		{ "vector2 as vector3", PackedVector2Array{ Vector2(1, 2) }, PackedVector3Array{ Vector3(1, 2, 0) } },
		{ "vector2 as vector4", PackedVector2Array{ Vector2(1, 2) }, PackedVector4Array{ Vector4(1, 2, 0, 0) } },
		{ "vector4 as vector3", PackedVector4Array{ Vector4(1, 2, 3, 4) }, PackedVector3Array{ Vector3(1, 2, 3) } },
		{ "vector4 as vector2", PackedVector4Array{ Vector4(1, 2, 3, 4) }, PackedVector2Array{ Vector2(1, 2) } },
		{ "vector3 as vector4", PackedVector3Array{ Vector3(1, 2, 3) }, PackedVector4Array{ Vector4(1, 2, 3, 0) } },
		// A colour is neither a vector nor a number; its text is kept.
		{ "colour as vector4", PackedColorArray{ Color(1, 0, 0), Color(0, 1, 0) }, PackedVector4Array{ Vector4(), Vector4() } },
		{ "colour as vector2", PackedColorArray{ Color(1, 0, 0), Color(0, 1, 0) }, PackedVector2Array{ Vector2(), Vector2() } },
		{ "colour as float32", PackedColorArray{ Color(1, 0, 0), Color(0, 1, 0) }, PackedFloat32Array{ 0, 0 } },
		{ "colour as int32", PackedColorArray{ Color(1, 0, 0), Color(0, 1, 0) }, PackedInt32Array{ 0, 0 } },
		{ "colour as strings", PackedColorArray{ Color(1, 0, 0), Color(0, 1, 0, 0.5) }, PackedStringArray{ "(1.0, 0.0, 0.0, 1.0)", "(0.0, 1.0, 0.0, 0.5)" } },
		{ "vector3 as colour", PackedVector3Array{ Vector3(1, 1, 1) }, PackedColorArray{ Color(0, 0, 0, 1) } },
		// Integers become colours as 0xRRGGBBAA.
		{ "bytes as colour", PackedByteArray{ 255, 128 }, PackedColorArray{ Color(0, 0, 0, 1), Color(0, 0, 0, 128 / 255.0f) } },
		{ "int32 as colour", PackedInt32Array{ -16776961, -1 }, PackedColorArray{ Color(1, 0, 0, 1), Color(1, 1, 1, 1) } },
		{ "int64 low bits as colour", PackedInt64Array{ 0x1FF0000FFLL }, PackedColorArray{ Color(1, 0, 0, 1) } },
		{ "floats as colour", PackedFloat64Array{ 1.0 }, PackedColorArray{ Color(0, 0, 0, 1) } },
		// Floats truncate toward zero through a signed 32-bit integer.
		{ "float64 as int32", PackedFloat64Array{ 2.9, -2.9 }, PackedInt32Array{ 2, -2 } },
		{ "float64 as bytes", PackedFloat64Array{ 2.9, -2.9 }, PackedByteArray{ 2, 254 } },
		{ "float32 as int64", PackedFloat32Array{ -7.5f }, PackedInt64Array{ -7 } },
		// Integers keep their low bits; narrower ones widen by sign.
		{ "int64 as int32", PackedInt64Array{ (int64_t(1) << 32) + 1 }, PackedInt32Array{ 1 } },
		{ "int64 as bytes", PackedInt64Array{ 300 }, PackedByteArray{ 44 } },
		{ "int32 as int64", PackedInt32Array{ -1 }, PackedInt64Array{ -1 } },
		{ "bytes as int32", PackedByteArray{ 200 }, PackedInt32Array{ 200 } },
		// One rounding, from the integer itself; a double on the way would
		// round 2^60 + 2^36 + 1 down to the halfway point and then to 2^60.
		{ "int64 rounded once to float32", PackedInt64Array{ (int64_t(1) << 60) + (int64_t(1) << 36) + 1 }, PackedFloat32Array{ f_2_60_plus_2_37 } },
		{ "float64 rounded to float32", PackedFloat64Array{ 0.1 }, PackedFloat32Array{ 0.1f } },
		{ "float32 widened to float64", PackedFloat32Array{ 0.1f }, PackedFloat64Array{ double(0.1f) } },
		// Texts are parsed as numbers, colours, or not at all.
		{ "strings as int32", PackedStringArray{ "12", "x" }, PackedInt32Array{ 12, 0 } },
		{ "strings as float64", PackedStringArray{ "2.5" }, PackedFloat64Array{ 2.5 } },
		{ "strings as bytes", PackedStringArray{ "258" }, PackedByteArray{ 2 } },
		{ "strings as vector2", PackedStringArray{ "1", "(1, 2)" }, PackedVector2Array{ Vector2(), Vector2() } },
		{ "strings as colour", PackedStringArray{ "#ff0000", "00ff00" }, PackedColorArray{ Color(1, 0, 0), Color(0, 1, 0) } },
		// Every element has a text form.
		{ "numbers as strings", PackedInt32Array{ -5, 7 }, PackedStringArray{ "-5", "7" } },
		{ "float64 as strings", PackedFloat64Array{ 1.5 }, PackedStringArray{ "1.5" } },
		{ "vector2 as strings", PackedVector2Array{ Vector2(1, 2) }, PackedStringArray{ "(1.0, 2.0)" } },
		// Array sources convert each element by its own type.
		{ "array as int64", array_of({ 1, "2", 3.5, true, Variant(), Vector2(1, 2) }), PackedInt64Array{ 1, 2, 3, 1, 0, 0 } },
		{ "array as float64", array_of({ 1, "2", 3.5, true, Variant(), Vector2(1, 2) }), PackedFloat64Array{ 1.0, 2.0, 3.5, 1.0, 0.0, 0.0 } },
		{ "array as vector3", array_of({ Vector3i(1, 2, 3) }), PackedVector3Array{ Vector3(1, 2, 3) } },
		{ "array as vector4", array_of({ Vector2i(1, 2) }), PackedVector4Array{ Vector4(1, 2, 0, 0) } },
		{ "array as vector2", array_of({ Vector4i(1, 2, 3, 4), Vector3(5, 6, 7), 1 }), PackedVector2Array{ Vector2(1, 2), Vector2(5, 6), Vector2() } },
		{ "array as colour", array_of({ Color(1, 0, 0, 1), "#00ff00", 0x0000FFFF, 1.5 }), PackedColorArray{ Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1), Color(0, 0, 0, 1) } },
		{ "array as strings", array_of({ 1, Variant(), StringName("n") }), PackedStringArray{ "1", "<null>", "n" } },
		// Read as an Array, packed elements keep their own kind of value.
		{ "bytes as array", PackedByteArray{ 7 }, array_of({ 7 }) },
		{ "int64 as array", PackedInt64Array{ int64_t(1) << 40 }, array_of({ int64_t(1) << 40 }) },
		{ "float32 as array", PackedFloat32Array{ 0.5f }, array_of({ 0.5 }) },
		{ "strings as array", PackedStringArray{ "a" }, array_of({ "a" }) },
		{ "vector3 as array", PackedVector3Array{ Vector3(1, 2, 3) }, array_of({ Vector3(1, 2, 3) }) },
		{ "colour as array", PackedColorArray{ Color(1, 0, 0) }, array_of({ Color(1, 0, 0) }) },
		{ "vector4 as array", PackedVector4Array{ Vector4(1, 2, 3, 4) }, array_of({ Vector4(1, 2, 3, 4) }) },
		{ "empty packed as array", PackedFloat64Array(), Array() },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		expect_same_list(read_as(c.source, c.expected.get_type()), c.expected);
	}
}

TEST_F(VariantArrayConversions, ValuesThatAreNoListGiveEmptyLists) {
	Dictionary dictionary;
	const Variant sources[] = { Variant(), Variant(5), Variant(String("12")), Variant(Vector3(1, 2, 3)), Variant(dictionary), Variant(StringName("a")) };
	for (const Variant &source : sources) {
		for (const Variant::Type target : list_kinds) {
			SCOPED_TRACE(Variant::get_type_name(source.get_type()).utf8().get_data() + std::string(" as ") + Variant::get_type_name(target).utf8().get_data());
			const Variant result = read_as(source, target);
			EXPECT_EQ(result.get_type(), target);
			if (target == Variant::ARRAY) {
				const Array array = result;
				EXPECT_EQ(array.size(), 0);
				EXPECT_FALSE(array.is_typed());
				EXPECT_FALSE(array.is_read_only());
			} else {
				EXPECT_TRUE(result == read_as(Variant(), target));
				EXPECT_EQ(read_as(result, Variant::ARRAY).operator Array().size(), 0);
			}
		}
	}
	// Each reading is an Array of its own.
	const Variant nil;
	EXPECT_FALSE(nil.operator Array().is_same_instance(nil.operator Array()));
}

// The same kind shares; any other kind gets a container of its own.
template <typename T>
void expect_packed_sharing(const T &p_array) {
	const Variant value(p_array);
	T same = value;
	EXPECT_EQ(same.ptr(), p_array.ptr());
	// A write through the result copies the buffer first.
	same.write[0] = same[1];
	EXPECT_NE(same.ptr(), p_array.ptr());
	const T held = value;
	EXPECT_TRUE(held[0] == p_array[0]);
	EXPECT_EQ(held.ptr(), p_array.ptr());
	// A round trip through an Array is a new buffer with the same elements.
	const T round_trip = Variant(value.operator Array());
	EXPECT_NE(round_trip.ptr(), p_array.ptr());
	EXPECT_TRUE(Variant(round_trip) == value);
}

TEST_F(VariantArrayConversions, SameKindSharesOtherKindsCopy) {
	expect_packed_sharing(PackedByteArray{ 1, 2 });
	expect_packed_sharing(PackedInt32Array{ 1, 2 });
	expect_packed_sharing(PackedInt64Array{ 1, 2 });
	expect_packed_sharing(PackedFloat32Array{ 1.5f, 2 });
	expect_packed_sharing(PackedFloat64Array{ 1.5, 2 });
	expect_packed_sharing(PackedStringArray{ "a", "b" });
	expect_packed_sharing(PackedVector2Array{ Vector2(1, 2), Vector2(3, 4) });
	expect_packed_sharing(PackedVector3Array{ Vector3(1, 2, 3), Vector3(4, 5, 6) });
	expect_packed_sharing(PackedColorArray{ Color(1, 0, 0), Color(0, 1, 0) });
	expect_packed_sharing(PackedVector4Array{ Vector4(1, 2, 3, 4), Vector4(5, 6, 7, 8) });

	// The holder of an Array value is the Array itself.
	const Variant value(array_of({ 1 }));
	Array same = value;
	same.push_back(2);
	EXPECT_EQ(Array(value).size(), 2);
	EXPECT_TRUE(Array(value).is_same_instance(same));

	// A packed array read as an Array is a plain one: untyped and writable.
	Array plain = Variant(PackedInt32Array{ 1, 2 });
	EXPECT_FALSE(plain.is_typed());
	EXPECT_FALSE(plain.is_read_only());
	plain.push_back(3);
	EXPECT_EQ(plain.size(), 3);

	// A packed array read as another kind does not alias the source.
	const PackedInt32Array source{ 3 };
	PackedInt64Array wide = Variant(source);
	wide.write[0] = 9;
	EXPECT_EQ(source[0], 3);
}

TEST_F(VariantArrayConversions, FloatsOutOfRangeMatchSingleValueConversions) {
	const double values[] = { 1e10, -1e10, 3e9, 1e300, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), std::nan("") };
	for (const double value : values) {
		SCOPED_TRACE(value);
		const Variant list(PackedFloat64Array{ value });
		EXPECT_EQ(PackedByteArray(list)[0], uint8_t(Variant(value)));
		EXPECT_EQ(PackedInt32Array(list)[0], int32_t(Variant(value)));
		EXPECT_EQ(PackedInt64Array(list)[0], int64_t(Variant(value).operator long long()));
	}
}

TEST_F(VariantArrayConversions, VectorsReadThroughAnArray) {
	const Plane plane(1, 2, 3, 4);
	const Vector<Plane> planes = Variant(array_of({ plane, 5 }));
	ASSERT_EQ(planes.size(), 2);
	EXPECT_EQ(planes[0], plane);
	EXPECT_EQ(planes[1], Plane());

	const Vector<Variant> vectors = Variant(PackedVector3Array{ Vector3(1, 2, 3), Vector3(4, 5, 6) });
	ASSERT_EQ(vectors.size(), 2);
	EXPECT_EQ(vectors[0].get_type(), Variant::VECTOR3);
	EXPECT_EQ(vectors[1].operator Vector3(), Vector3(4, 5, 6));

	const Vector<::RID> rids = Variant(array_of({ ::RID::from_id(7), 7 }));
	ASSERT_EQ(rids.size(), 2);
	EXPECT_EQ(rids[0].get_id(), 7u);
	EXPECT_FALSE(rids[1].is_valid());

	EXPECT_TRUE(Vector<Plane>(Variant(7)).is_empty());
	EXPECT_TRUE(Vector<Variant>(Variant(String("abc"))).is_empty());
	EXPECT_TRUE(Vector<::RID>(Variant(Array())).is_empty());
}

TEST_F(VariantArrayConversions, VectorsBecomeArrayValues) {
	const Variant rids(Vector<::RID>{ ::RID::from_id(1), ::RID() });
	ASSERT_EQ(rids.get_type(), Variant::ARRAY);
	expect_same_list(rids, array_of({ ::RID::from_id(1), ::RID() }));

	const Variant planes(Vector<Plane>{ Plane(0, 1, 0, 2) });
	ASSERT_EQ(planes.get_type(), Variant::ARRAY);
	expect_same_list(planes, array_of({ Plane(0, 1, 0, 2) }));

	const Variant values(Vector<Variant>{ 1, "two", Variant() });
	ASSERT_EQ(values.get_type(), Variant::ARRAY);
	expect_same_list(values, array_of({ 1, "two", Variant() }));

	const Variant none(Vector<Variant>{});
	EXPECT_EQ(none.get_type(), Variant::ARRAY);
	EXPECT_EQ(Array(none).size(), 0);
}

TEST_F(VariantArrayConversions, NamesAndTriangles) {
	const Variant names(Vector<StringName>{ StringName("a"), StringName(), StringName("b") });
	ASSERT_EQ(names.get_type(), Variant::PACKED_STRING_ARRAY);
	EXPECT_TRUE(names == Variant(PackedStringArray{ "a", "", "b" }));

	const Vector<StringName> back = Variant(array_of({ "x", 2 }));
	ASSERT_EQ(back.size(), 2);
	EXPECT_EQ(back[0], StringName("x"));
	EXPECT_EQ(back[1], StringName("2"));
	EXPECT_TRUE(Vector<StringName>(Variant(3)).is_empty());

	Face3 first;
	first.vertex[0] = Vector3(1, 0, 0);
	first.vertex[1] = Vector3(2, 0, 0);
	first.vertex[2] = Vector3(3, 0, 0);
	Face3 second;
	second.vertex[0] = Vector3(4, 0, 0);
	second.vertex[1] = Vector3(5, 0, 0);
	second.vertex[2] = Vector3(6, 0, 0);
	const Variant faces(Vector<Face3>{ first, second });
	ASSERT_EQ(faces.get_type(), Variant::PACKED_VECTOR3_ARRAY);
	const PackedVector3Array vertices = faces;
	ASSERT_EQ(vertices.size(), 6);
	for (int i = 0; i < 6; i++) {
		EXPECT_EQ(vertices[i], Vector3(float(i + 1), 0, 0));
	}
	const Variant no_faces(Vector<Face3>{});
	EXPECT_EQ(no_faces.get_type(), Variant::PACKED_VECTOR3_ARRAY);
	EXPECT_TRUE(PackedVector3Array(no_faces).is_empty());

	// Whole triangles only.
	PackedVector3Array seven = vertices;
	seven.push_back(Vector3(7, 0, 0));
	const Vector<Face3> triangles = Variant(seven);
	ASSERT_EQ(triangles.size(), 2);
	EXPECT_EQ(triangles[1].vertex[0], Vector3(4, 0, 0));
	EXPECT_EQ(triangles[1].vertex[2], Vector3(6, 0, 0));
	EXPECT_TRUE(Vector<Face3>(Variant(PackedVector3Array{ Vector3(), Vector3() })).is_empty());
	// Other lists are read as vertices first.
	EXPECT_EQ(Vector<Face3>(Variant(PackedVector2Array{ Vector2(1, 2), Vector2(), Vector2() }))[0].vertex[0], Vector3(1, 2, 0));
}

} // namespace
