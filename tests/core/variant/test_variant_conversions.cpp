#include "core/variant/variant.h"

#include "variant_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(VariantConversions, ConvertibilityRules) {
	struct Case {
		Variant::Type from;
		Variant::Type to;
		bool loose;
		bool strict;
	};
	const Case cases[] = {
		{ Variant::NIL, Variant::OBJECT, true, true },
		{ Variant::INT, Variant::NIL, true, true },
		{ Variant::NIL, Variant::STRING, false, false },
		{ Variant::OBJECT, Variant::STRING, false, false },
		{ Variant::ARRAY, Variant::STRING, true, false },
		{ Variant::STRING_NAME, Variant::STRING, true, true },
		{ Variant::NODE_PATH, Variant::STRING, true, true },
		{ Variant::STRING, Variant::COLOR, true, true },
		{ Variant::INT, Variant::COLOR, true, true },
		{ Variant::BASIS, Variant::TRANSFORM3D, true, true },
		{ Variant::TRANSFORM3D, Variant::BASIS, false, false },
		{ Variant::TRANSFORM3D, Variant::QUATERNION, false, false },
		{ Variant::BASIS, Variant::QUATERNION, true, true },
		{ Variant::TRANSFORM3D, Variant::PROJECTION, true, true },
		{ Variant::PROJECTION, Variant::TRANSFORM3D, true, true },
		{ Variant::TRANSFORM3D, Variant::TRANSFORM2D, true, true },
		{ Variant::STRING, Variant::INT, true, false },
		{ Variant::FLOAT, Variant::INT, true, true },
		{ Variant::BOOL, Variant::FLOAT, true, true },
		{ Variant::STRING, Variant::BOOL, true, false },
		{ Variant::STRING, Variant::STRING_NAME, true, true },
		{ Variant::STRING, Variant::NODE_PATH, true, true },
		{ Variant::OBJECT, Variant::RID, true, true },
		{ Variant::PLANE, Variant::VECTOR4, false, false },
		{ Variant::VECTOR4, Variant::PLANE, false, false },
		{ Variant::AABB, Variant::AABB, true, true },
		{ Variant::ARRAY, Variant::PACKED_BYTE_ARRAY, true, true },
		{ Variant::PACKED_VECTOR3_ARRAY, Variant::ARRAY, true, true },
		{ Variant::PACKED_INT32_ARRAY, Variant::PACKED_INT64_ARRAY, false, false },
		{ Variant::VECTOR2, Variant::VECTOR2I, true, true },
		{ Variant::VECTOR2, Variant::VECTOR3, false, false },
		{ Variant::INT, Variant::OBJECT, false, false },
		{ Variant::INT, Variant::VARIANT_MAX, false, false },
		{ Variant::VARIANT_MAX, Variant::VARIANT_MAX, true, true },
		{ Variant::INT, Variant::Type(100), false, false },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(Variant::can_convert(c.from, c.to), c.loose) << c.from << " -> " << c.to;
		EXPECT_EQ(Variant::can_convert_strict(c.from, c.to), c.strict) << c.from << " -> " << c.to;
	}
}

TEST(VariantConversions, StringConvertsLooselyToEverythingButObjects) {
	for (int i = 0; i < Variant::VARIANT_MAX; i++) {
		EXPECT_EQ(Variant::can_convert(Variant::Type(i), Variant::STRING), i != Variant::OBJECT && i != Variant::NIL) << i;
	}
}

TEST(VariantConversions, Integers) {
	EXPECT_EQ(int(Variant(-2.7)), -2);
	EXPECT_EQ(int64_t(Variant(-2.7)), -2);
	EXPECT_EQ(uint64_t(Variant(9223372036854775808.0)), uint64_t(1) << 63);
	EXPECT_EQ(uint8_t(Variant(300)), 44);
	EXPECT_EQ(int8_t(Variant(200)), -56);
	EXPECT_EQ(int(Variant(true)), 1);
	EXPECT_EQ(double(Variant(true)), 1.0);
	EXPECT_EQ(float(Variant(false)), 0.0f);
	EXPECT_EQ(uint32_t(Variant(-1)), 0xFFFFFFFFu);
	// Floats beyond the intermediate integer stick at its ends; NaN is 0.
	EXPECT_EQ(int(Variant(1e20)), INT32_MAX);
	EXPECT_EQ(int64_t(Variant(-1e300)), INT64_MIN);
	EXPECT_EQ(int(Variant(std::nan(""))), 0);
	EXPECT_EQ(uint32_t(Variant(4000000000.0)), 4000000000u);
	EXPECT_EQ(int(Variant(Vector2(1, 2))), 0);
	EXPECT_EQ(double(Variant(Vector2(1, 2))), 0.0);
	EXPECT_EQ(int64_t(Variant(int64_t(1) << 40)), int64_t(1) << 40);
	EXPECT_EQ(int32_t(Variant(int64_t(1) << 40 | 5)), 5);
}

// An integer becomes a 32-bit float in one rounding step. Going through a
// double first rounds 2^60 + 2^36 + 1 to the halfway point 2^60 + 2^36 and
// then, ties to even, down to 2^60.
TEST(VariantConversions, IntegerToSinglePrecisionRoundsOnce) {
	const Variant v(int64_t((int64_t(1) << 60) + (int64_t(1) << 36) + 1));
	EXPECT_EQ(float(v), 1152921642045800448.0f); // 2^60 + 2^37
	EXPECT_EQ(double(v), 1152921573326323712.0); // 2^60 + 2^36, the nearest double
}

TEST(VariantConversions, NumbersFromText) {
	const Variant text(String("42.9"));
	EXPECT_EQ(int8_t(text), 42);
	EXPECT_EQ(uint8_t(text), 42);
	EXPECT_EQ(int16_t(text), 42);
	EXPECT_EQ(uint16_t(text), 42);
	EXPECT_EQ(int32_t(text), 42);
	EXPECT_EQ(uint32_t(text), 42u);
	EXPECT_EQ(int64_t(text), 42);
	EXPECT_EQ(uint64_t(text), 42u);
	EXPECT_FLOAT_EQ(float(text), 42.9f);
	EXPECT_DOUBLE_EQ(double(text), 42.9);
	EXPECT_EQ(int(Variant(String("-7"))), -7);
}

TEST(VariantConversions, StringNameFallbacks) {
	StringName::setup();
	{
		EXPECT_EQ(int(Variant(StringName("12"))), 0);
		EXPECT_EQ(StringName(Variant(String("abc"))), StringName("abc"));
		EXPECT_EQ(StringName(Variant(StringName("xyz"))), StringName("xyz"));
		EXPECT_TRUE(StringName(Variant(12)).is_empty());
		EXPECT_EQ(Color(Variant(StringName("red"))), Color(0, 0, 0, 1));
	}
	StringName::cleanup();
}

TEST(VariantConversions, Vectors) {
	EXPECT_EQ(Vector2i(Variant(Vector2(-1.5f, 2.9f))), Vector2i(-1, 2));
	EXPECT_EQ(Vector3(Variant(Vector2(1, 2))), Vector3(1, 2, 0));
	EXPECT_EQ(Vector2(Variant(Vector4i(1, 2, 3, 4))), Vector2(1, 2));
	EXPECT_EQ(Vector4(Variant(Vector3i(1, 2, 3))), Vector4(1, 2, 3, 0));
	EXPECT_EQ(Vector4i(Variant(Vector2(1.9f, -1.9f))), Vector4i(1, -1, 0, 0));
	EXPECT_EQ(Vector3i(Variant(Vector4i(1, 2, 3, 4))), Vector3i(1, 2, 3));
	EXPECT_EQ(Vector3i(Variant(Vector2i(5, 6))), Vector3i(5, 6, 0));
	// Vector2i from integer vectors passes through floats.
	EXPECT_EQ(Vector2i(Variant(Vector3i(16777217, 1, 0))), Vector2i(16777216, 1));
	// Vector3i copies integer components directly.
	EXPECT_EQ(Vector3i(Variant(Vector3i(16777217, 1, 0))), Vector3i(16777217, 1, 0));
	EXPECT_EQ(Vector2(Variant(5)), Vector2());
	EXPECT_EQ(Vector4i(Variant(String("1"))), Vector4i());
}

TEST(VariantConversions, RectanglesPlanesAndBoxes) {
	EXPECT_EQ(Rect2(Variant(Rect2i(1, 2, 3, 4))), Rect2(1, 2, 3, 4));
	EXPECT_EQ(Rect2i(Variant(Rect2(1.7f, -2.7f, 3.2f, 4.9f))), Rect2i(1, -2, 3, 4));
	EXPECT_EQ(Rect2(Variant(Vector4(1, 2, 3, 4))), Rect2());
	const Plane from_vector = Variant(Vector4(1, 2, 3, 4));
	EXPECT_EQ(from_vector.normal, Vector3());
	EXPECT_EQ(from_vector.d, 0.0f);
	EXPECT_EQ(::AABB(Variant(Rect2(1, 2, 3, 4))), ::AABB());
	const ::AABB box(Vector3(1, 2, 3), Vector3(4, 5, 6));
	EXPECT_EQ(::AABB(Variant(box)), box);
}

TEST(VariantConversions, RotationsAndTransforms) {
	EXPECT_EQ(Quaternion(Variant(Color(1, 0, 0, 1))), Quaternion());
	EXPECT_EQ(Basis(Variant(7)), Basis());
	EXPECT_EQ(Transform3D(Variant(7)), Transform3D());
	EXPECT_EQ(Projection(Variant(7)), Projection());

	Transform3D t;
	t.basis = Basis(1, 2, 3, 4, 5, 6, 7, 8, 9);
	t.origin = Vector3(10, 11, 12);
	const Transform2D t2 = Variant(t);
	EXPECT_EQ(t2.columns[0], Vector2(1, 4));
	EXPECT_EQ(t2.columns[1], Vector2(2, 5));
	EXPECT_EQ(t2.columns[2], Vector2(10, 11));
	const Transform3D back = Variant(t2);
	EXPECT_EQ(back.basis.rows[0], Vector3(1, 2, 0));
	EXPECT_EQ(back.basis.rows[1], Vector3(4, 5, 0));
	EXPECT_EQ(back.basis.rows[2], Vector3(0, 0, 1));
	EXPECT_EQ(back.origin, Vector3(10, 11, 0));

	EXPECT_EQ(Basis(Variant(t)), t.basis);
	EXPECT_EQ(Transform3D(Variant(t.basis)), Transform3D(t.basis, Vector3()));
	const Projection p = Variant(t);
	EXPECT_EQ(Transform3D(Variant(p)), t);
	EXPECT_EQ(p.columns[3], Vector4(10, 11, 12, 1));

	const Quaternion q(0, 0, std::sin(0.25f), std::cos(0.25f));
	const Basis from_q = Variant(q);
	EXPECT_TRUE(from_q.is_equal_approx(Basis(q)));
	EXPECT_TRUE(Quaternion(Variant(Basis(q))).is_equal_approx(q));
	EXPECT_TRUE(Quaternion(Variant(Transform3D(Basis(q), Vector3(1, 1, 1)))).is_equal_approx(q));
	EXPECT_TRUE(Transform3D(Variant(q)).basis.is_equal_approx(Basis(q)));
	EXPECT_TRUE(Projection(Variant(q)) == Projection(Transform3D(Basis(q), Vector3())));
}

TEST(VariantConversions, Colors) {
	EXPECT_EQ(Color(Variant(String("#ff0000"))), Color(1, 0, 0, 1));
	EXPECT_EQ(Color(Variant(int64_t(0xFF0000FF))), Color(1, 0, 0, 1));
	EXPECT_EQ(Color(Variant(int64_t(0x1FF0000FF))), Color(1, 0, 0, 1));
	EXPECT_EQ(Color(Variant(1.0)), Color(0, 0, 0, 1));
	EXPECT_EQ(Color(Variant()), Color(0, 0, 0, 1));
	EXPECT_EQ(Color(Variant(String("red"))), Color::named("red"));

	std::vector<std::string> reports;
	Color unknown;
	reports = reports_of([&] { unknown = Variant(String("not a colour")); });
	EXPECT_EQ(unknown, Color(0, 0, 0, 1));
	ASSERT_EQ(reports.size(), 1u);
	EXPECT_THAT(reports[0], testing::HasSubstr("Invalid color name: not a colour."));
}

TEST(VariantConversions, ResourceIdsAndPackedArrays) {
	EXPECT_EQ(::RID(Variant(::RID::from_id(77))).get_id(), 77u);
	EXPECT_FALSE(::RID(Variant(77)).is_valid());
	EXPECT_TRUE(PackedByteArray(Variant(5)).is_empty());
	const PackedVector3Array array{ Vector3(1, 2, 3) };
	const PackedVector3Array out = Variant(array);
	ASSERT_EQ(out.size(), 1);
	EXPECT_EQ(out[0], Vector3(1, 2, 3));
	// The array comes out sharing the holder's buffer.
	EXPECT_EQ(out.ptr(), array.ptr());
}

TEST(VariantConversions, CallablesSignalsAndDictionaries) {
	StringName::setup();
	{
		const Callable callable(ObjectID(uint64_t(9)), StringName("run"));
		EXPECT_EQ(Callable(Variant(callable)), callable);
		EXPECT_TRUE(Callable(Variant(String("run"))).is_null());
		const Signal signal(ObjectID(uint64_t(9)), StringName("hit"));
		EXPECT_EQ(Signal(Variant(signal)), signal);
		EXPECT_TRUE(Signal(Variant(callable)).is_null());

		// The same dictionary: a change through one is seen through the
		// other.
		Dictionary dict;
		const Variant v(dict);
		Dictionary out = v;
		out[1] = 2;
		EXPECT_EQ(dict.size(), 1);
		EXPECT_TRUE(out.is_same_instance(dict));
		// Any other source gives a new empty dictionary each time.
		Dictionary fresh = Variant(5);
		EXPECT_TRUE(fresh.is_empty());
		EXPECT_FALSE(fresh.is_same_instance(Dictionary(Variant(5))));
	}
	StringName::cleanup();
}

} // namespace
