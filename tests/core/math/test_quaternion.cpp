#include "core/math/basis.h"
#include "core/math/quaternion.h"
#include "core/string/ustring.h"

#include "math_test_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

TEST(Quaternion, ProductAndRotation) {
	// Rotation by b first, then a: two quarter turns about Z make a half turn.
	const Quaternion qz(Vector3(0, 0, 1), (float)Math_PI / 2);
	expect_near(qz * qz, Quaternion(0, 0, 1, 0));
	// About +Z by π/2 maps +X to +Y, and the inverse back.
	expect_near(qz.xform(Vector3(1, 0, 0)), Vector3(0, 1, 0));
	expect_near(qz.xform_inv(Vector3(0, 1, 0)), Vector3(1, 0, 0));
	// Non-commutative: X then Y differs from Y then X.
	const Quaternion qx(Vector3(1, 0, 0), 0.5f);
	const Quaternion qy(Vector3(0, 1, 0), 0.5f);
	const Vector3 v(0.3f, -0.2f, 0.9f);
	expect_near((qx * qy).xform(v), qx.xform(qy.xform(v)), 1e-6f);
	EXPECT_FALSE((qx * qy).is_equal_approx(qy * qx));
	// The product agrees with the basis product.
	expect_near(Basis(qx * qy).xform(v), (Basis(qx) * Basis(qy)).xform(v), 1e-6f);
}

TEST(Quaternion, AxisAngleConstructor) {
	const Quaternion zero_axis(Vector3(0, 0, 0), 1.0f);
	EXPECT_TRUE(zero_axis.is_same(Quaternion(0, 0, 0, 0)));
	// The axis need not be of unit length.
	expect_near(Quaternion(Vector3(0, 2, 0), (float)Math_PI), Quaternion(0, 1, 0, 0), 1e-7f);
	expect_near(Quaternion(Vector3(0, 0, 3), 1.0f), Quaternion(0, 0, std::sin(0.5f), std::cos(0.5f)));
}

TEST(Quaternion, ArcConstructor) {
	expect_near(Quaternion(Vector3(1, 0, 0), Vector3(0, 2, 0)).xform(Vector3(1, 0, 0)), Vector3(0, 1, 0));
	EXPECT_TRUE(Quaternion(Vector3(0, 0, 1), Vector3(0, 0, 5)).is_same(Quaternion(0, 0, 0, 1)));
	// Opposite directions: half a turn about a perpendicular axis.
	const Quaternion half(Vector3(1, 0, 0), Vector3(-1, 0, 0));
	EXPECT_EQ(half.w, 0.0f);
	EXPECT_NEAR(half.length(), 1.0f, 1e-6f);
	expect_near(half.xform(Vector3(1, 0, 0)), Vector3(-1, 0, 0));
}

TEST(Quaternion, LengthAndNormalization) {
	EXPECT_EQ(Quaternion(1, 2, 2, 4).length(), 5.0f);
	expect_near(Quaternion(1, 2, 2, 4).normalized(), Quaternion(0.2f, 0.4f, 0.4f, 0.8f));
	Quaternion zero(0, 0, 0, 0);
	zero.normalize();
	EXPECT_TRUE(std::isnan(zero.x));

	struct Case {
		float length_squared;
		bool normalized;
	};
	const Case cases[] = { { 1.0f, true }, { 1.0009f, true }, { 0.9991f, true }, { 1.0011f, false }, { 0.998f, false } };
	for (const Case &c : cases) {
		EXPECT_EQ(Quaternion(0, 0, 0, std::sqrt(c.length_squared)).is_normalized(), c.normalized) << c.length_squared;
	}
}

TEST(Quaternion, Comparisons) {
	EXPECT_TRUE(Quaternion(1, 2, 3, 4).is_equal_approx(Quaternion(1, 2, 3, 4.00001f)));
	EXPECT_FALSE(Quaternion(0, 0, 0, 1).is_equal_approx(Quaternion(0, 0, 0.00002f, 1)));
	EXPECT_TRUE(Quaternion(NaNf, 0, 0, 1).is_same(Quaternion(NaNf, 0, 0, 1)));
	EXPECT_FALSE(Quaternion(NaNf, 0, 0, 1).is_equal_approx(Quaternion(NaNf, 0, 0, 1)));
	EXPECT_FALSE(Quaternion(NaNf, 0, 0, 1) == Quaternion(NaNf, 0, 0, 1));
	EXPECT_TRUE(Quaternion(0, 0, 0, 1).is_finite());
	EXPECT_FALSE(Quaternion(0, INFINITY, 0, 1).is_finite());
	EXPECT_FALSE(Quaternion(0, 0, 0, NaNf).is_finite());
}

TEST(Quaternion, AxisAndAngle) {
	expect_near(Quaternion(0, 0, 0, 1).get_axis(), Vector3(0, 0, 0));
	EXPECT_EQ(Quaternion(0, 0, 0, 1).get_angle(), 0.0f);
	// w just above 1 after rounding, and below -1.
	EXPECT_EQ(Quaternion(0, 0, 0, 1.0000001f).get_angle(), 0.0f);
	EXPECT_EQ(Quaternion(0, 0, 0, -1.0000001f).get_angle(), (float)Math_TAU);
	const Quaternion q(Vector3(0, 0.6f, 0.8f), 1.2f);
	expect_near(q.get_axis(), Vector3(0, 0.6f, 0.8f), 1e-6f);
	EXPECT_NEAR(q.get_angle(), 1.2f, 1e-6f);
}

TEST(Quaternion, LogAndExp) {
	const Quaternion samples[] = {
		Quaternion(Vector3(0, 1, 0), 1.0f),
		Quaternion(Vector3(0.6f, 0, 0.8f), 2.5f),
		Quaternion(Vector3(1, 1, 1).normalized(), -0.7f),
	};
	for (const Quaternion &q : samples) {
		const Quaternion l = q.log();
		EXPECT_EQ(l.w, 0.0f);
		expect_near(l.exp(), q, 2e-6f);
	}
	EXPECT_TRUE(Quaternion(0, 0, 0, 0).exp().is_same(Quaternion(0, 0, 0, 1)));
	EXPECT_TRUE(Quaternion(0.000001f, 0, 0, 0).exp().is_same(Quaternion(0, 0, 0, 1)));
	EXPECT_TRUE(Quaternion(INFINITY, 0, 0, 0).exp().is_same(Quaternion(0, 0, 0, 1)));
}

TEST(Quaternion, AngleTo) {
	const Quaternion a(Vector3(0, 1, 0), 0.3f);
	const Quaternion b(Vector3(0, 1, 0), 1.1f);
	EXPECT_NEAR(a.angle_to(b), 0.8f, 1e-5f);
	EXPECT_EQ(a.angle_to(-a), 0.0f);
	EXPECT_EQ(a.angle_to(a), 0.0f);
}

TEST(Quaternion, Euler) {
	const Quaternion q = Quaternion::from_euler(Vector3(0, (float)Math_PI / 2, 0));
	expect_near(q, Quaternion(0, std::sin((float)Math_PI / 4), 0, std::cos((float)Math_PI / 4)));
	// YXZ: the same rotation as the basis built in that order.
	const Vector3 e(0.1f, 0.2f, 0.3f);
	const Vector3 v(1, 2, 3);
	expect_near(Quaternion::from_euler(e).xform(v), Basis::from_euler(e, EULER_ORDER_YXZ).xform(v), 1e-5f);
	expect_near(Quaternion::from_euler(e).get_euler(), e, 1e-6f);
	expect_near(Quaternion::from_euler(e).get_euler(EULER_ORDER_XYZ), Basis::from_euler(e).get_euler(EULER_ORDER_XYZ), 1e-6f);
}

TEST(Quaternion, Slerp) {
	const Quaternion a(Vector3(0, 0, 1), 0.0f);
	const Quaternion b(Vector3(0, 0, 1), 1.0f);
	expect_near(a.slerp(b, 0.0f), a);
	expect_near(a.slerp(b, 1.0f), b, 1e-6f);
	expect_near(a.slerp(b, 0.25f), Quaternion(Vector3(0, 0, 1), 0.25f), 1e-6f);
	// Shortest path: the negated target is the same rotation.
	expect_near(a.slerp(-b, 0.25f), Quaternion(Vector3(0, 0, 1), 0.25f), 1e-6f);

	// With its own negation (dot -1) the receiver blends with itself.
	const Quaternion q(Vector3(0.6f, 0, 0.8f), 0.9f);
	for (float w : { 0.0f, 0.3f, 0.5f, 1.0f }) {
		expect_near(q.slerp(-q, w), q, 1e-6f);
	}

	// Nearly equal rotations take the linear blend: the result is slightly
	// shorter than unit length, which a spherical blend would not give.
	const Quaternion p(0, 0, 0, 1);
	const float angle = std::acos(0.999999f) * 2.0f;
	const Quaternion r(Vector3(1, 0, 0), angle);
	ASSERT_LT(1.0f - p.dot(r), (float)CMP_EPSILON);
	const Quaternion mid = p.slerp(r, 0.5f);
	expect_near(mid, Quaternion(r.x * 0.5f, 0, 0, 0.5f + r.w * 0.5f), 0);
}

TEST(Quaternion, SlerpNoInvert) {
	const Quaternion a(Vector3(0, 1, 0), 0.2f);
	const Quaternion b(Vector3(0, 1, 0), 1.0f);
	expect_near(a.slerpni(b, 0.5f), Quaternion(Vector3(0, 1, 0), 0.6f), 1e-6f);
	// Nearly parallel: the receiver, even at weight 1.
	const Quaternion c(Vector3(0, 1, 0), 0.21f);
	EXPECT_TRUE(a.slerpni(c, 1.0f).is_same(a));
	EXPECT_TRUE(a.slerpni(-a, 1.0f).is_same(a));
	// No shortest-path flip: towards -b it takes the long way round.
	const Quaternion longway = a.slerpni(-b, 0.5f);
	EXPECT_FALSE(longway.is_equal_approx(Quaternion(Vector3(0, 1, 0), 0.6f)));
}

TEST(Quaternion, SphericalCubic) {
	const Vector3 axis(0, 0, 1);
	const Quaternion pre(axis, -0.5f);
	const Quaternion from(axis, 0.0f);
	const Quaternion to(axis, 0.5f);
	const Quaternion post(axis, 1.0f);
	// Evenly spaced keys about one axis blend like the angle itself.
	for (float w : { 0.0f, 0.25f, 0.5f, 1.0f }) {
		expect_near(from.spherical_cubic_interpolate(to, pre, post, w), Quaternion(axis, 0.5f * w), 1e-5f);
		expect_near(from.spherical_cubic_interpolate_in_time(to, pre, post, w, 1, -1, 2), Quaternion(axis, 0.5f * w), 1e-5f);
	}
	// Keys given with the opposite sign are the same rotations.
	expect_near(from.spherical_cubic_interpolate(-to, -pre, post, 0.5f), Quaternion(axis, 0.25f), 1e-5f);
}

TEST(Quaternion, Text) {
	EXPECT_EQ(str(String(Quaternion())), "(0, 0, 0, 1)");
	EXPECT_EQ(str(String(Quaternion(0.5f, -1, 2, 0.25f))), "(0.5, -1, 2, 0.25)");
}

} // namespace
