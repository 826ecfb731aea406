// The library's native vectors, planes and quaternions: the engine's
// operations, the library's own differences (normalising without a
// finiteness test, unclamped arc cosines, rounding halves up) and the text
// forms.

#include "value_fixture.h"

#include <velmor_cpp/variant/basis.h>
#include <velmor_cpp/variant/plane.h>
#include <velmor_cpp/variant/quaternion.h>
#include <velmor_cpp/variant/rect2i.h>
#include <velmor_cpp/variant/vector2.h>
#include <velmor_cpp/variant/vector3.h>
#include <velmor_cpp/variant/vector4.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace velmor_test {
namespace {

using velmor::Plane;
using velmor::Quaternion;
using velmor::String;
using velmor::Variant;
using velmor::Vector2;
using velmor::Vector3;
using velmor::Vector4;

const float NAN_F = std::numeric_limits<float>::quiet_NaN();
const float INF_F = std::numeric_limits<float>::infinity();

void expect_vector4(const Vector4 &p_actual, const Vector4 &p_expected) {
	for (int i = 0; i < 4; i++) {
		if (std::isnan(p_expected[i])) {
			EXPECT_TRUE(std::isnan(p_actual[i])) << "component " << i;
		} else {
			EXPECT_FLOAT_EQ(p_actual[i], p_expected[i]) << "component " << i;
		}
	}
}

TEST(LibraryVectors, NormalisingHasNoFinitenessTest) {
	struct Case {
		Vector4 in;
		Vector4 out;
	};
	const Case cases[] = {
		{ Vector4(NAN_F, 0, 0, 0), Vector4(NAN_F, NAN_F, NAN_F, NAN_F) },
		{ Vector4(0, 0, 0, 0), Vector4(0, 0, 0, 0) },
		{ Vector4(3, 0, 4, 0), Vector4(0.6f, 0, 0.8f, 0) },
		{ Vector4(INF_F, 0, 0, 0), Vector4(NAN_F, 0, 0, 0) },
	};
	for (const Case &c : cases) {
		expect_vector4(c.in.normalized(), c.out);
	}
	EXPECT_TRUE(std::isnan(Vector2(INF_F, 1).normalized().x));
	EXPECT_TRUE(std::isnan(Vector3(NAN_F, 1, 0).normalized().y));
	EXPECT_EQ(Vector3(0, 0, 0).normalized(), Vector3(0, 0, 0));
	EXPECT_TRUE(std::isnan(Vector4(0, 1, 0, 0).direction_to(Vector4(0, NAN_F, 0, 0)).x));
}

TEST(LibraryVectors, RoundingAddsAHalfBeforeTheFloor) {
	EXPECT_EQ(Vector2(2.5f, -2.5f).round(), Vector2(3, -3));
	EXPECT_EQ(Vector2(0.49999997f, 0).round(), Vector2(1, 0));
	EXPECT_EQ(Vector2(-0.49999997f, 1.4f).round(), Vector2(-1, 1));
	expect_vector4(Vector4(0.49999997f, -1.5f, 7.49f, -0.2f).round(), Vector4(1, -2, 7, 0));
}

TEST(LibraryVectors, AxisIndicesAndSigns) {
	EXPECT_EQ(Vector4(1, 0, 0, 0).min_axis_index(), 3);
	EXPECT_EQ(Vector4(1, 1, 1, 1).max_axis_index(), 0);
	EXPECT_EQ(Vector4(4, 9, 2, 9).max_axis_index(), 1);
	EXPECT_EQ(Vector4(4, 9, 2, 9).min_axis_index(), 2);
	expect_vector4(Vector4(NAN_F, -0.0f, 2, -3).sign(), Vector4(0, 0, 1, -1));
	EXPECT_EQ(Vector2(-4, 0).sign(), Vector2(-1, 0));
}

TEST(LibraryVectors, PositiveModuloAndSnapping) {
	const Vector4 modulo = Vector4(-1, 1, -0.0f, 7).posmod(3);
	expect_vector4(modulo, Vector4(2, 1, 0, 1));
	EXPECT_FALSE(std::signbit(modulo.z));
	expect_vector4(Vector4(5, -5, 5, -5).posmodv(Vector4(3, 3, -3, -3)), Vector4(2, 1, -1, -2));
	EXPECT_EQ(Vector2(-1, 4).posmod(3), Vector2(2, 1));

	expect_vector4(Vector4(1.3f, 0.25f, -1, 2.5f).snapped(Vector4(0, 0.5f, 2, 1)), Vector4(1.3f, 0.5f, 0, 3));
	EXPECT_EQ(Vector2(7, -7).snappedf(5), Vector2(5, -5));
	Vector3 snapped(1.26f, 0, 9);
	snapped.snapf(0.5f);
	EXPECT_EQ(snapped, Vector3(1.5f, 0, 9));
}

TEST(LibraryVectors, ClampingKeepsNaN) {
	const Vector3 clamped = Vector3(-5, NAN_F, 5).clamp(Vector3(0, 0, 0), Vector3(1, 1, 1));
	EXPECT_EQ(clamped.x, 0);
	EXPECT_TRUE(std::isnan(clamped.y));
	EXPECT_EQ(clamped.z, 1);
	EXPECT_EQ(Vector3(2, -2, 0.5f).clampf(-1, 1), Vector3(1, -1, 0.5f));
	EXPECT_EQ(Vector2(3, -3).clamp(Vector2(-1, -1), Vector2(1, 1)), Vector2(1, -1));
	expect_vector4(Vector4(-2, 2, NAN_F, 0).clampf(-1, 1), Vector4(-1, 1, NAN_F, 0));
}

TEST(LibraryVectors, MovementAndReflection) {
	EXPECT_EQ(Vector2(0, 0).move_toward(Vector2(10, 0), 3), Vector2(3, 0));
	EXPECT_EQ(Vector2(0, 0).move_toward(Vector2(1, 0), 3), Vector2(1, 0));
	EXPECT_EQ(Vector3(0, 0, 0).move_toward(Vector3(0, 0, 10), 4), Vector3(0, 0, 4));
	EXPECT_EQ(Vector2(6, 8).limit_length(5), Vector2(3, 4));
	EXPECT_EQ(Vector2(3, 4).limit_length(10), Vector2(3, 4));
	EXPECT_EQ(Vector3(0, 0, 0).limit_length(1), Vector3(0, 0, 0));
	EXPECT_EQ(Vector2(1, -1).reflect(Vector2(0, 1)), Vector2(-1, -1));
	EXPECT_EQ(Vector2(1, -1).bounce(Vector2(0, 1)), Vector2(1, 1));
	EXPECT_EQ(Vector2(1, -1).slide(Vector2(0, 1)), Vector2(1, 0));
	EXPECT_EQ(Vector2(2, 2).project(Vector2(1, 0)), Vector2(2, 0));
	EXPECT_FLOAT_EQ(Vector2(0, 1).angle(), 1.5707964f);
	EXPECT_FLOAT_EQ(Vector2(1, 0).angle_to(Vector2(0, 1)), 1.5707964f);
	EXPECT_FLOAT_EQ(Vector2(1, 1).angle_to_point(Vector2(1, 3)), 1.5707964f);
	EXPECT_FLOAT_EQ(Vector2(1, 0).cross(Vector2(0, 1)), 1);
	EXPECT_TRUE(Vector2(1, 0).rotated(1.5707964f).is_equal_approx(Vector2(0, 1)));
	EXPECT_TRUE(Vector2::from_angle(3.1415927f).is_equal_approx(Vector2(-1, 0)));
	EXPECT_TRUE(Vector3(1, 0, 0).rotated(Vector3(0, 0, 1), 1.5707964f).is_equal_approx(Vector3(0, 1, 0)));
}

TEST(LibraryVectors, ApproximateAndFiniteTests) {
	EXPECT_TRUE(Vector2(1, 100000).is_equal_approx(Vector2(1.000009f, 100000.9f)));
	EXPECT_FALSE(Vector2(1, 0).is_equal_approx(Vector2(1.00002f, 0)));
	EXPECT_TRUE(Vector3(0.000009f, -0.000009f, 0).is_zero_approx());
	EXPECT_FALSE(Vector4(0, 0, 0, 0.00001f).is_zero_approx());
	EXPECT_FALSE(Vector3(INF_F, 0, 0).is_finite());
	EXPECT_FALSE(Vector4(0, NAN_F, 0, 0).is_finite());
	EXPECT_TRUE(Vector2(3.4028235e38f, -3.4028235e38f).is_finite());
	EXPECT_TRUE(Vector2(0, 1.0004f).is_normalized());
	EXPECT_FALSE(Vector2(0, 1.0006f).is_normalized());
}

TEST(LibraryVectors, OctahedralMappingRoundTrips) {
	const Vector3 normals[] = { Vector3(0, 0, 1), Vector3(0, 0, -1), Vector3(1, 0, 0), Vector3(0.6f, -0.8f, 0), Vector3(0.48f, 0.6f, -0.64f) };
	for (const Vector3 &normal : normals) {
		EXPECT_TRUE(Vector3::octahedron_decode(normal.octahedron_encode()).is_equal_approx(normal)) << normal.x << " " << normal.y << " " << normal.z;
		float sign = 0;
		const Vector3 decoded = Vector3::octahedron_tangent_decode(normal.octahedron_tangent_encode(-1), &sign);
		EXPECT_EQ(sign, -1.0f);
		EXPECT_TRUE(decoded.is_equal_approx(normal)) << normal.x << " " << normal.y << " " << normal.z;
	}
}

// Float-to-integer conversions are defined for every input: NaN and values
// outside the 32-bit range give INT32_MIN.
TEST(LibraryVectors, IntegerConversionsAreDefinedForEveryReal) {
	EXPECT_EQ(velmor::Vector2i(Vector2(-2.9f, 2.9f)), velmor::Vector2i(-2, 2));
	EXPECT_EQ(velmor::Vector2i(Vector2(NAN_F, 3e9f)), velmor::Vector2i(INT32_MIN, INT32_MIN));
	EXPECT_EQ(velmor::Vector3i(Vector3(-INF_F, 2147483520.0f, -2147483648.0f)), velmor::Vector3i(INT32_MIN, 2147483520, INT32_MIN));
	EXPECT_EQ(velmor::Vector4i(Vector4(1e20f, -1e20f, 0.5f, -0.5f)), velmor::Vector4i(INT32_MIN, INT32_MIN, 0, 0));
	EXPECT_EQ(velmor::Rect2i(velmor::Rect2(NAN_F, 1.5f, 4e9f, -3.7f)), velmor::Rect2i(INT32_MIN, 1, INT32_MIN, -3));
}

TEST(LibraryPlanes, IntersectionsAndTests) {
	const Plane floor_plane(Vector3(0, 0, 1), 0);
	Vector3 point(9, 9, 9);
	EXPECT_TRUE(floor_plane.intersects_ray(Vector3(0, 0, 5), Vector3(0, 0, -1), &point));
	EXPECT_EQ(point, Vector3(0, 0, 0));
	point = Vector3(9, 9, 9);
	EXPECT_FALSE(floor_plane.intersects_ray(Vector3(0, 0, 5), Vector3(0, 0, 1), &point));
	EXPECT_FALSE(floor_plane.intersects_ray(Vector3(0, 0, 5), Vector3(1, 0, 0), &point));
	EXPECT_EQ(point, Vector3(9, 9, 9));

	EXPECT_TRUE(floor_plane.intersects_segment(Vector3(1, 1, 2), Vector3(1, 1, -2), &point));
	EXPECT_EQ(point, Vector3(1, 1, 0));
	EXPECT_FALSE(floor_plane.intersects_segment(Vector3(1, 1, 2), Vector3(1, 1, 1), &point));

	const Plane x_plane(Vector3(1, 0, 0), 1);
	const Plane y_plane(Vector3(0, 1, 0), 2);
	const Plane z_plane(Vector3(0, 0, 1), 3);
	EXPECT_TRUE(x_plane.intersect_3(y_plane, z_plane, &point));
	EXPECT_EQ(point, Vector3(1, 2, 3));
	EXPECT_TRUE(x_plane.intersect_3(y_plane, z_plane));
	EXPECT_FALSE(x_plane.intersect_3(x_plane, z_plane, &point));

	EXPECT_EQ(Plane(0, 3, 4, 10).normalized(), Plane(0, 0.6f, 0.8f, 2));
	EXPECT_EQ(Plane(0, 0, 0, 5).normalized(), Plane(0, 0, 0, 0));
	EXPECT_TRUE(Plane(0, 1, 0, 2).is_equal_approx_either_side(Plane(0, -1, 0, -2)));
	EXPECT_FALSE(Plane(0, 1, 0, 2).is_equal_approx(Plane(0, -1, 0, -2)));
	EXPECT_FALSE(Plane(0, 1, 0, INF_F).is_finite());

	EXPECT_EQ(Plane(Vector3(1, 0, 0)).get_perpendicular_normal(), Vector3(0, 1, 0));
	EXPECT_EQ(Plane(Vector3(0, 0, 1)).get_perpendicular_normal(), Vector3(1, 0, 0));
	// No finiteness test: a NaN normal gives NaN, not the zero vector.
	EXPECT_TRUE(std::isnan(Plane(Vector3(NAN_F, 0, 0)).get_perpendicular_normal().x));
}

TEST(LibraryQuaternions, ProductsAnglesAndUnclampedArcCosines) {
	const Quaternion q(0.1f, 0.2f, 0.3f, 0.9f);
	EXPECT_EQ(Quaternion(0, 0, 0, 1) * q, q);
	Quaternion product = q;
	product *= Quaternion(0, 0, 0, 1);
	EXPECT_EQ(product, q);
	EXPECT_TRUE((Quaternion(1, 0, 0, 0) * Quaternion(0, 1, 0, 0)).is_equal_approx(Quaternion(0, 0, 1, 0)));

	EXPECT_TRUE(std::isnan(Quaternion(0, 0, 0, 1.0000001f).get_angle()));
	EXPECT_FLOAT_EQ(Quaternion(0, 0, 0, 1).get_angle(), 0);
	// The logarithm carries the NaN angle into its vector part.
	EXPECT_TRUE(std::isnan(Quaternion(0, 0, 0, 1.0000001f).log().x));
	const Quaternion turn(Vector3(0, 0, 1), 1.0f);
	EXPECT_FLOAT_EQ(turn.get_angle(), 1.0f);
	EXPECT_TRUE(turn.get_axis().is_equal_approx(Vector3(0, 0, 1)));
	EXPECT_NEAR(Quaternion().angle_to(turn), 1.0f, 1e-6f);
	// A dot product that rounds past 1 gives NaN.
	const Quaternion long_one(0, 0, 0, 1.0001f);
	EXPECT_TRUE(std::isnan(long_one.angle_to(long_one)));

	EXPECT_EQ(Quaternion(Vector3(0, 0, 0), 1), Quaternion(0, 0, 0, 0));
	EXPECT_EQ(Quaternion(0, 0, 0, 0).exp(), Quaternion(0, 0, 0, 1));
	EXPECT_TRUE(turn.log().exp().is_equal_approx(turn));
	EXPECT_EQ(Quaternion(1, 2, 3, 4).inverse(), Quaternion(-1, -2, -3, 4));
	EXPECT_TRUE(Quaternion(0, 0, 0, 2).normalized().is_equal_approx(Quaternion()));
	EXPECT_TRUE(std::isnan(Quaternion(0, 0, 0, 0).normalized().w));
}

TEST(LibraryQuaternions, InterpolationAndEulerAngles) {
	const Quaternion start;
	const Quaternion end(Vector3(0, 0, 1), 1.5707964f);
	EXPECT_TRUE(start.slerp(end, 0.5f).is_equal_approx(Quaternion(Vector3(0, 0, 1), 0.7853982f)));
	EXPECT_TRUE(start.slerp(-end, 0.5f).is_equal_approx(Quaternion(Vector3(0, 0, 1), 0.7853982f)));
	EXPECT_TRUE(start.slerpni(end, 0.5f).is_equal_approx(Quaternion(Vector3(0, 0, 1), 0.7853982f)));
	EXPECT_EQ(start.slerpni(start, 0.5f), start);
	EXPECT_TRUE(start.spherical_cubic_interpolate(end, start, end, 0.0f).is_equal_approx(start));
	EXPECT_TRUE(start.spherical_cubic_interpolate(end, start, end, 1.0f).is_equal_approx(end));
	EXPECT_TRUE(start.spherical_cubic_interpolate_in_time(end, start, end, 1.0f, 1, -1, 2).is_equal_approx(end));

	const Vector3 euler(0.1f, 0.2f, 0.3f);
	const Quaternion from_euler = Quaternion::from_euler(euler);
	EXPECT_TRUE(from_euler.get_euler().is_equal_approx(euler));
	EXPECT_TRUE(velmor::Basis(from_euler).is_equal_approx([&] {
		velmor::Basis b;
		b.set_euler(euler, velmor::EULER_ORDER_YXZ);
		return b;
	}()));
}

using MathTextTest = ValueTest;

TEST_F(MathTextTest, TextFormsKeepOrDropTheTrailingZero) {
	EXPECT_EQ(text(String(Vector3(1, 2, -3))), "(1.0, 2.0, -3.0)");
	EXPECT_EQ(text(String(Vector4(0.5f, 0, -1, 2))), "(0.5, 0.0, -1.0, 2.0)");
	EXPECT_EQ(text(String(Quaternion(0, 0, 0, 1))), "(0, 0, 0, 1)");
	EXPECT_EQ(text(String(Plane(Vector3(0, 1, 0), 2))), "[N: (0.0, 1.0, 0.0), D: 2]");
	EXPECT_EQ(text(String(velmor::Basis())), "[X: (1.0, 0.0, 0.0), Y: (0.0, 1.0, 0.0), Z: (0.0, 0.0, 1.0)]");
	// The basis prints its columns.
	EXPECT_EQ(text(String(velmor::Basis(1, 2, 3, 4, 5, 6, 7, 8, 9))), "[X: (1.0, 4.0, 7.0), Y: (2.0, 5.0, 8.0), Z: (3.0, 6.0, 9.0)]");
}

TEST_F(MathTextTest, PlaneIntersectionsAsVariants) {
	const Plane x_plane(Vector3(1, 0, 0), 1);
	const Plane y_plane(Vector3(0, 1, 0), 2);
	const Plane z_plane(Vector3(0, 0, 1), 3);
	const Variant hit = x_plane.intersect_3_variant(y_plane, z_plane);
	ASSERT_EQ(hit.get_type(), Variant::VECTOR3);
	const Vector3 point = hit;
	EXPECT_EQ(point, Vector3(1, 2, 3));
	EXPECT_EQ(x_plane.intersect_3_variant(x_plane, z_plane).get_type(), Variant::NIL);
	EXPECT_EQ(z_plane.intersects_ray_variant(Vector3(0, 0, 5), Vector3(0, 0, -1)).get_type(), Variant::VECTOR3);
	EXPECT_EQ(z_plane.intersects_ray_variant(Vector3(0, 0, 5), Vector3(0, 0, 1)).get_type(), Variant::NIL);
	EXPECT_EQ(z_plane.intersects_segment_variant(Vector3(0, 0, 5), Vector3(0, 0, 0)).get_type(), Variant::VECTOR3);
	EXPECT_EQ(z_plane.intersects_segment_variant(Vector3(0, 0, 5), Vector3(0, 0, 4)).get_type(), Variant::NIL);
}

TEST_F(MathTextTest, PerpendicularOfAZeroVectorIsReported) {
	EXPECT_EQ(Vector3(0, 0, 0).get_any_perpendicular(), Vector3(0, 0, 0));
	const std::vector<Report> reports = library_reports();
	ASSERT_EQ(reports.size(), 1u);
	const Report &report = reports[0];
	EXPECT_EQ(report.function, "get_any_perpendicular");
	EXPECT_EQ(report.file, "include/velmor_cpp/variant/vector3.h");
	EXPECT_EQ(report.line, 337);
	EXPECT_EQ(report.description, "Condition \"is_zero_approx()\" is true. Returning: Vector3(0, 0, 0)");
	EXPECT_EQ(report.message, "The Vector3 must not be zero.");
	EXPECT_EQ(Vector3(0, 0, 2).get_any_perpendicular(), Vector3(0, 1, 0));
}

} // namespace
} // namespace velmor_test
