#include "core/math/vector2.h"
#include "core/math/vector2i.h"
#include "core/string/ustring.h"

#include "math_test_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

const float INFf = std::numeric_limits<float>::infinity();

void expect_exact(const Vector2 &p_got, const Vector2 &p_expected) {
	EXPECT_EQ(p_got.x, p_expected.x);
	EXPECT_EQ(p_got.y, p_expected.y);
}

TEST(Vector2, Normalization) {
	expect_exact(Vector2(0, 0).normalized(), Vector2(0, 0));
	expect_exact(Vector2(NaNf, 1).normalized(), Vector2(0, 0));
	expect_exact(Vector2(INFf, 0).normalized(), Vector2(0, 0));
	// Finite, but the squares overflow.
	expect_exact(Vector2(1e30f, 1e30f).normalized(), Vector2(0, 0));
	expect_exact(Vector2(3, 4).normalized(), Vector2(0.6f, 0.8f));
	Vector2 v(0, -5);
	v.normalize();
	expect_exact(v, Vector2(0, -1));

	EXPECT_TRUE(Vector2(1.0004f, 0).is_normalized());
	EXPECT_FALSE(Vector2(1.001f, 0).is_normalized());
	EXPECT_TRUE(Vector2(0.6f, 0.8f).is_normalized());
}

TEST(Vector2, LengthAndDistance) {
	EXPECT_EQ(Vector2(3, 4).length(), 5.0f);
	EXPECT_EQ(Vector2(3, 4).length_squared(), 25.0f);
	EXPECT_EQ(Vector2(1, 1).distance_to(Vector2(4, 5)), 5.0f);
	EXPECT_EQ(Vector2(1, 1).distance_squared_to(Vector2(4, 5)), 25.0f);
	EXPECT_EQ(Vector2(1, 2).dot(Vector2(3, 4)), 11.0f);
	EXPECT_EQ(Vector2(1, 2).cross(Vector2(3, 4)), -2.0f);
}

TEST(Vector2, LimitLengthAndMoveToward) {
	expect_exact(Vector2(0, 0).limit_length(1), Vector2(0, 0));
	expect_exact(Vector2(3, 4).limit_length(1), Vector2(0.6f, 0.8f));
	expect_exact(Vector2(3, 4).limit_length(10), Vector2(3, 4));

	expect_exact(Vector2(0, 0).move_toward(Vector2(3, 4), 10), Vector2(3, 4));
	expect_exact(Vector2(0, 0).move_toward(Vector2(3, 4), 1), Vector2(0.6f, 0.8f));
	// A target closer than the tolerance is returned as is, even for delta 0.
	expect_exact(Vector2(1, 1).move_toward(Vector2(1.000001f, 1), 0), Vector2(1.000001f, 1));
}

TEST(Vector2, ProjectSlideReflectBounce) {
	expect_exact(Vector2(2, 3).project(Vector2(2, 0)), Vector2(2, 0));
	Vector2 p = Vector2(2, 3).project(Vector2(0, 0));
	EXPECT_TRUE(std::isnan(p.x) && std::isnan(p.y));
	expect_exact(Vector2(2, 3).slide(Vector2(0, 1)), Vector2(2, 0));
	expect_exact(Vector2(2, 3).reflect(Vector2(0, 1)), Vector2(-2, 3));
	expect_exact(Vector2(2, 3).bounce(Vector2(0, 1)), Vector2(2, -3));
}

TEST(Vector2, Angles) {
	const float pi = (float)Math_PI;
	EXPECT_NEAR(Vector2(0, 1).angle(), pi / 2, 1e-6f);
	Vector2 from = Vector2::from_angle(pi / 2);
	EXPECT_NEAR(from.x, 0, 1e-6f);
	EXPECT_NEAR(from.y, 1, 1e-6f);
	EXPECT_NEAR(Vector2(1, 0).angle_to(Vector2(0, -1)), -pi / 2, 1e-6f);
	EXPECT_NEAR(Vector2(1, 1).angle_to_point(Vector2(1, 3)), pi / 2, 1e-6f);
	Vector2 r = Vector2(1, 0).rotated(pi / 2);
	EXPECT_NEAR(r.x, 0, 1e-6f);
	EXPECT_NEAR(r.y, 1, 1e-6f);
}

TEST(Vector2, RoundingAndSign) {
	Vector2 s = Vector2(-0.0f, NaNf).sign();
	expect_exact(s, Vector2(0, 0));
	expect_exact(Vector2(-3, 2).sign(), Vector2(-1, 1));
	expect_exact(Vector2(-1.5f, 2.5f).round(), Vector2(-2, 3));
	expect_exact(Vector2(-1.5f, 2.5f).floor(), Vector2(-2, 2));
	expect_exact(Vector2(-1.5f, 2.5f).ceil(), Vector2(-1, 3));
	expect_exact(Vector2(-1.5f, 2.5f).abs(), Vector2(1.5f, 2.5f));
}

TEST(Vector2, PositiveModulo) {
	expect_exact(Vector2(-1, 4).posmod(3), Vector2(2, 1));
	expect_exact(Vector2(1, -4).posmod(-3), Vector2(-2, -1));
	Vector2 zeros = Vector2(-3, 0).posmod(3);
	expect_exact(zeros, Vector2(0, 0));
	EXPECT_FALSE(std::signbit(zeros.x));
	EXPECT_FALSE(std::signbit(zeros.y));
	expect_exact(Vector2(-1, 5).posmodv(Vector2(3, 4)), Vector2(2, 1));
	EXPECT_TRUE(std::isnan(Vector2(1, 1).posmod(0).x));
}

TEST(Vector2, SnapAndClamp) {
	expect_exact(Vector2(0.74f, -0.26f).snappedf(0.5f), Vector2(0.5f, -0.5f));
	expect_exact(Vector2(0.74f, 1.6f).snapped(Vector2(0, 1)), Vector2(0.74f, 2));
	expect_exact(Vector2(-5, 5).clamp(Vector2(0, 0), Vector2(3, 3)), Vector2(0, 3));
	expect_exact(Vector2(-5, 5).clampf(-1, 1), Vector2(-1, 1));
	// Inverted bounds: below lo gives lo, anything else gives hi.
	expect_exact(Vector2(-5, 2).clampf(1, -1), Vector2(1, -1));
}

TEST(Vector2, Comparisons) {
	EXPECT_TRUE(Vector2(100000, 0).is_equal_approx(Vector2(100000.9f, 0)));
	EXPECT_FALSE(Vector2(1, 0).is_equal_approx(Vector2(1.00002f, 0)));
	EXPECT_TRUE(Vector2(1, 0).is_equal_approx(Vector2(1.000005f, 0.000009f)));
	EXPECT_TRUE(Vector2(NaNf, 1).is_same(Vector2(NaNf, 1)));
	EXPECT_FALSE(Vector2(NaNf, 1).is_equal_approx(Vector2(NaNf, 1)));
	EXPECT_FALSE(Vector2(0.0f, 1).is_same(Vector2(0.0f, 1.0000001f)));
	EXPECT_TRUE(Vector2(0.000009f, -0.000009f).is_zero_approx());
	EXPECT_FALSE(Vector2(0.00001f, 0).is_zero_approx());
	EXPECT_TRUE(Vector2(std::numeric_limits<float>::max(), 0).is_finite());
	EXPECT_FALSE(Vector2(INFf, 0).is_finite());
	EXPECT_FALSE(Vector2(0, NaNf).is_finite());
}

TEST(Vector2, ConversionToVector2i) {
	struct Case {
		Vector2 from;
		Vector2i expected;
	};
	const Case cases[] = {
		{ Vector2(2.9f, -2.9f), Vector2i(2, -2) },
		{ Vector2(2147483648.0f, NaNf), Vector2i(INT32_MIN, INT32_MIN) },
		{ Vector2(-INFf, -2147483648.0f), Vector2i(INT32_MIN, INT32_MIN) },
		{ Vector2(2147483520.0f, -0.5f), Vector2i(2147483520, 0) },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(Vector2i(c.from), c.expected) << std::string(String(c.from).utf8().get_data());
	}
	Vector2 back = Vector2i(-3, 16777217);
	expect_exact(back, Vector2(-3, 16777216));
	// The truncating conversion is explicit, so scalar products resolve.
	expect_exact(2 * Vector2(1, 2), Vector2(2, 4));
	expect_exact(0.5f * Vector2(1, 2), Vector2(0.5f, 1));
}

TEST(Vector2, TextForm) {
	struct Case {
		Vector2 v;
		const char *text;
	};
	const Case cases[] = {
		{ Vector2(1, 2), "(1.0, 2.0)" },
		{ Vector2(0.5f, -3.25f), "(0.5, -3.25)" },
		{ Vector2(100, 0.1f), "(100.0, 0.1)" },
		{ Vector2(12.5f, 0), "(12.5, 0.0)" },
		{ Vector2(-0.0f, NaNf), "(0.0, nan)" },
		{ Vector2(INFf, -INFf), "(inf, -inf)" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(String(c.v), String(c.text));
	}
	EXPECT_EQ(String(Vector2i(3, -4)), String("(3, -4)"));
	EXPECT_EQ(String(Vector2i(INT32_MIN, INT32_MAX)), String("(-2147483648, 2147483647)"));
}

TEST(Vector2, IndexAndArithmetic) {
	Vector2 v(1, 2);
	EXPECT_EQ(v[0], 1);
	EXPECT_EQ(v[1], 2);
	v[1] = 5;
	EXPECT_EQ(v.y, 5);
	expect_exact(Vector2(1, 2) + Vector2(3, 4), Vector2(4, 6));
	expect_exact(Vector2(1, 2) - Vector2(3, 4), Vector2(-2, -2));
	expect_exact(Vector2(1, 2) * 2, Vector2(2, 4));
	expect_exact(2.0f * Vector2(1, 2), Vector2(2, 4));
	expect_exact(Vector2(1, 2) / Vector2(2, 4), Vector2(0.5f, 0.5f));
	expect_exact(Vector2(1, 2).lerp(Vector2(3, 6), 0.5f), Vector2(2, 4));
	EXPECT_TRUE(Vector2(1, 2) < Vector2(1, 3));
	EXPECT_TRUE(Vector2(0, 9) < Vector2(1, 0));
	Size2 size(3, 4);
	EXPECT_EQ(size.width, 3);
	EXPECT_EQ(size.height, 4);
}

TEST(Vector2, Interpolation) {
	const Vector2 a(1, 0), b(0, 2);
	// Turns by the angle between the two and blends the lengths.
	const Vector2 half = a.slerp(b, 0.5f);
	EXPECT_NEAR(half.angle(), Math_PI / 4, 1e-6);
	EXPECT_NEAR(half.length(), 1.5f, 1e-6);
	EXPECT_TRUE(a.slerp(b, 1).is_equal_approx(b));
	// A zero vector on either side falls back to lerp.
	expect_exact(Vector2().slerp(Vector2(4, 2), 0.25f), Vector2(1, 0.5f));
	expect_exact(Vector2(4, 2).slerp(Vector2(), 0.25f), Vector2(3, 1.5f));

	const Vector2 pre(-1, 5), to(2, -1), post(3, 0);
	expect_exact(a.cubic_interpolate(to, pre, post, 0), a);
	expect_exact(a.cubic_interpolate(to, pre, post, 1), to);
	EXPECT_TRUE(a.cubic_interpolate_in_time(to, pre, post, 0.3f, 1, -1, 2).is_equal_approx(a.cubic_interpolate(to, pre, post, 0.3f)));

	// Bezier ends at its end points; the derivative there points along the
	// first and last legs, three times their length.
	const Vector2 c1(0, 1), c2(1, 1), end(1, 0);
	expect_exact(Vector2().bezier_interpolate(c1, c2, end, 0), Vector2());
	expect_exact(Vector2().bezier_interpolate(c1, c2, end, 1), end);
	expect_exact(Vector2().bezier_interpolate(c1, c2, end, 0.5f), Vector2(0.5f, 0.75f));
	expect_exact(Vector2().bezier_derivative(c1, c2, end, 0), Vector2(0, 3));
	expect_exact(Vector2().bezier_derivative(c1, c2, end, 1), Vector2(0, -3));
	expect_exact(Vector2().bezier_derivative(c1, c2, end, 0.5f), Vector2(1.5f, 0));
}

TEST(Vector2, SmallHelpers) {
	EXPECT_EQ(Vector2(3, 2).aspect(), 1.5f);
	EXPECT_EQ(Vector2(3, 0).aspect(), std::numeric_limits<float>::infinity());
	expect_exact(Vector2(3, 2).orthogonal(), Vector2(2, -3));
	expect_exact(Vector2(-1, 5).minf(2), Vector2(-1, 2));
	expect_exact(Vector2(-1, 5).maxf(2), Vector2(2, 5));
	EXPECT_EQ(Vector2i(3, 2).aspect(), 1.5f);
	EXPECT_EQ(Vector2i(-1, 5).mini(2), Vector2i(-1, 2));
	EXPECT_EQ(Vector2i(-1, 5).maxi(2), Vector2i(2, 5));
	EXPECT_EQ(Vector2i(1, 1).distance_squared_to(Vector2i(4, 5)), 25);
	// The one sum of squares past the signed 64-bit range wraps.
	EXPECT_EQ(Vector2i(INT32_MIN, INT32_MIN).length_squared(), INT64_MIN);
	EXPECT_EQ(Vector2i(INT32_MIN, INT32_MIN).length(), std::sqrt(9223372036854775808.0));
}

TEST(Vector2DeathTest, IndexOutOfRange) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	Vector2 v;
	int index = 2;
	EXPECT_DEATH((void)v[index], "");
}

TEST(Vector2i, LengthAndSnapClamp) {
	EXPECT_EQ(Vector2i(3, 4).length(), 5.0);
	EXPECT_EQ(Vector2i(3, 4).length_squared(), 25);
	EXPECT_EQ(Vector2i(INT32_MIN, 0).length_squared(), (int64_t)1 << 62);
	EXPECT_EQ(Vector2i(-6, 6).snappedi(4), Vector2i(-4, 8));
	EXPECT_EQ(Vector2i(7, 7).snapped(Vector2i(0, 5)), Vector2i(7, 5));
	EXPECT_EQ(Vector2i(INT32_MAX, 0).snappedi(2), Vector2i(INT32_MIN, 0)); // result past the 32-bit range
	EXPECT_EQ(Vector2i(-5, 5).clamp(Vector2i(0, 0), Vector2i(3, 3)), Vector2i(0, 3));
	EXPECT_EQ(Vector2i(-5, 2).clampi(-1, 1), Vector2i(-1, 1));
	EXPECT_EQ(Size2i(3, 4).width, 3);
	EXPECT_EQ(Size2i(3, 4).height, 4);
}

TEST(Vector2i, ArithmeticWraps) {
	EXPECT_EQ(Vector2i(INT32_MAX, INT32_MIN) + Vector2i(1, -1), Vector2i(INT32_MIN, INT32_MAX));
	EXPECT_EQ(Vector2i(INT32_MIN, 0) - Vector2i(1, 0), Vector2i(INT32_MAX, 0));
	EXPECT_EQ(Vector2i(65536, 3) * Vector2i(65536, 3), Vector2i(0, 9));
	EXPECT_EQ(-Vector2i(INT32_MIN, 5), Vector2i(INT32_MIN, -5));
	EXPECT_EQ(Vector2i(INT32_MIN, 7) / -1, Vector2i(INT32_MIN, -7));
	EXPECT_EQ(Vector2i(5, 7) / Vector2i(0, 2), Vector2i(0, 3));
	EXPECT_EQ(Vector2i(INT32_MIN, 7) % Vector2i(-1, 0), Vector2i(0, 0));
	EXPECT_EQ(Vector2i(-7, 7) % 3, Vector2i(-1, 1));
	EXPECT_EQ(Vector2i(INT32_MIN, -3).abs(), Vector2i(INT32_MIN, 3));
}

// Queries that scripts reach as built-in methods of Vector2i.
TEST(Vector2i, DistanceTo) {
	EXPECT_EQ(Vector2i(1, 1).distance_to(Vector2i(4, 5)), 5.0);
	EXPECT_EQ(Vector2i(0, 0).distance_to(Vector2i(65536, 0)), 65536.0);
	EXPECT_EQ(Vector2i(7, -3).distance_to(Vector2i(7, -3)), 0.0);
	EXPECT_EQ(Vector2i(INT32_MAX, 0).distance_to(Vector2i(INT32_MIN, 0)), 1.0);
	EXPECT_EQ(Vector2i(INT32_MIN, 0).distance_to(Vector2i(INT32_MAX, 0)), 1.0);
	// The one difference whose squares sum to 2^63 still gives its true length.
	EXPECT_EQ(Vector2i(0, 0).distance_to(Vector2i(INT32_MIN, INT32_MIN)), std::sqrt(9223372036854775808.0));
}

TEST(Vector2i, AxisIndices) {
	struct Case {
		Vector2i v;
		Vector2i::Axis max_axis, min_axis;
	};
	const Case cases[] = {
		{ Vector2i(3, 5), Vector2i::AXIS_Y, Vector2i::AXIS_X },
		{ Vector2i(-7, -2), Vector2i::AXIS_Y, Vector2i::AXIS_X },
		{ Vector2i(5, 3), Vector2i::AXIS_X, Vector2i::AXIS_Y },
		{ Vector2i(4, 4), Vector2i::AXIS_X, Vector2i::AXIS_Y },
		{ Vector2i(0, 0), Vector2i::AXIS_X, Vector2i::AXIS_Y },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(c.v.max_axis_index(), c.max_axis) << c.v.x << "," << c.v.y;
		EXPECT_EQ(c.v.min_axis_index(), c.min_axis) << c.v.x << "," << c.v.y;
	}
	EXPECT_EQ(Vector2i::AXIS_X, 0);
	EXPECT_EQ(Vector2i::AXIS_Y, 1);
}

} // namespace
