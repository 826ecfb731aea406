#include "core/math/basis.h"
#include "core/math/vector3.h"
#include "core/math/vector3i.h"
#include "core/string/ustring.h"

#include "math_test_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

const float INFf = std::numeric_limits<float>::infinity();

void expect_exact(const Vector3 &p_got, const Vector3 &p_expected) {
	EXPECT_EQ(p_got.x, p_expected.x);
	EXPECT_EQ(p_got.y, p_expected.y);
	EXPECT_EQ(p_got.z, p_expected.z);
}

TEST(Vector3, Normalization) {
	expect_exact(Vector3().normalized(), Vector3(0, 0, 0));
	expect_exact(Vector3(1, NaNf, 0).normalized(), Vector3(0, 0, 0));
	expect_exact(Vector3(0, 0, -INFf).normalized(), Vector3(0, 0, 0));
	expect_exact(Vector3(0, 3, 4).normalized(), Vector3(0, 0.6f, 0.8f));
	EXPECT_TRUE(Vector3(0, 0, 1.0004f).is_normalized());
	EXPECT_FALSE(Vector3(0, 0, 1.001f).is_normalized());
	EXPECT_EQ(Vector3(2, 3, 6).length(), 7.0f);
	EXPECT_EQ(Vector3(1, 2, 3).dot(Vector3(4, 5, 6)), 32.0f);
	expect_exact(Vector3(1, 0, 0).cross(Vector3(0, 1, 0)), Vector3(0, 0, 1));
}

TEST(Vector3, SnapLimitMove) {
	expect_exact(Vector3(0.00004f, 0.00006f, -0.00004f).snappedf(0.0001f), Vector3(0, 0.0001f, 0));
	expect_exact(Vector3(1.6f, 7, -7.5f).snapped(Vector3(0, 5, 5)), Vector3(1.6f, 5, -5));
	Vector3 v(1.6f, 2.4f, 0);
	v.snapf(1);
	expect_exact(v, Vector3(2, 2, 0));
	v.snap(Vector3(0, 0.5f, 0));
	expect_exact(v, Vector3(2, 2, 0));

	expect_exact(Vector3().limit_length(1), Vector3());
	expect_exact(Vector3(0, 3, 4).limit_length(1), Vector3(0, 0.6f, 0.8f));
	expect_exact(Vector3(0, 3, 4).limit_length(10), Vector3(0, 3, 4));

	expect_exact(Vector3().move_toward(Vector3(0, 3, 4), 10), Vector3(0, 3, 4));
	expect_exact(Vector3().move_toward(Vector3(0, 3, 4), 1), Vector3(0, 0.6f, 0.8f));
	expect_exact(Vector3(1, 1, 1).move_toward(Vector3(1, 1, 1.000001f), 0), Vector3(1, 1, 1.000001f));
}

TEST(Vector3, OctahedronEncoding) {
	struct Case {
		Vector3 normal;
		Vector2 oct;
	};
	const Case cases[] = {
		{ Vector3(0, 0, 1), Vector2(0.5f, 0.5f) },
		{ Vector3(0, 0, -1), Vector2(1, 1) },
		{ Vector3(1, 0, 0), Vector2(1, 0.5f) },
	};
	for (const Case &c : cases) {
		Vector2 oct = c.normal.octahedron_encode();
		EXPECT_EQ(oct.x, c.oct.x);
		EXPECT_EQ(oct.y, c.oct.y);
		expect_exact(Vector3::octahedron_decode(c.oct), c.normal);
	}
	const Vector3 samples[] = { Vector3(1, 2, 3), Vector3(-1, 0.5f, -2), Vector3(0.3f, -0.7f, 0.1f), Vector3(-2, -2, -1) };
	for (const Vector3 &s : samples) {
		Vector3 n = s.normalized();
		expect_near(Vector3::octahedron_decode(n.octahedron_encode()), n, 1e-5f);
	}
	Vector2 zero = Vector3().octahedron_encode();
	EXPECT_TRUE(std::isnan(zero.x));
}

TEST(Vector3, OctahedronTangentEncoding) {
	Vector2 t = Vector3(1, 0, 0).octahedron_tangent_encode(-1);
	EXPECT_EQ(t.x, 1.0f);
	EXPECT_FLOAT_EQ(t.y, 0.25f);
	float sign = 0;
	expect_near(Vector3::octahedron_tangent_decode(t, &sign), Vector3(1, 0, 0), 1e-4f);
	EXPECT_EQ(sign, -1.0f);

	// A y of 0 after encoding is lifted, so the remapped y never sits on 0.5.
	Vector2 low = Vector3(0, -1, 0).octahedron_tangent_encode(1);
	EXPECT_GT(low.y, 0.5f);
	(void)Vector3::octahedron_tangent_decode(low, &sign);
	EXPECT_EQ(sign, 1.0f);
	Vector2 low_neg = Vector3(0, -1, 0).octahedron_tangent_encode(NaNf);
	EXPECT_LT(low_neg.y, 0.5f);
	(void)Vector3::octahedron_tangent_decode(low_neg, &sign);
	EXPECT_EQ(sign, -1.0f);
}

TEST(Vector3, AnyPerpendicular) {
	const Vector3 samples[] = { Vector3(0, 0, 2), Vector3(1, 2, 3), Vector3(5, 0.1f, -1) };
	for (const Vector3 &s : samples) {
		Vector3 p = s.get_any_perpendicular();
		EXPECT_NEAR(p.dot(s), 0, 1e-5f);
		EXPECT_TRUE(p.is_normalized());
	}
	testing::internal::CaptureStderr();
	expect_exact(Vector3(0.000001f, 0, 0).get_any_perpendicular(), Vector3());
	std::string err = testing::internal::GetCapturedStderr();
	EXPECT_NE(err.find("ERROR: The Vector3 must not be zero.\n"), std::string::npos) << err;
	EXPECT_NE(err.find("at: get_any_perpendicular (core/math/vector3.cpp:"), std::string::npos) << err;
}

TEST(Vector3, Comparisons) {
	EXPECT_TRUE(Vector3(100000, 0, 1).is_equal_approx(Vector3(100000.9f, 0, 1)));
	EXPECT_FALSE(Vector3(1, 0, 0).is_equal_approx(Vector3(1, 0, 0.00002f)));
	EXPECT_TRUE(Vector3(NaNf, 1, 2).is_same(Vector3(NaNf, 1, 2)));
	EXPECT_FALSE(Vector3(NaNf, 1, 2).is_equal_approx(Vector3(NaNf, 1, 2)));
	EXPECT_TRUE(Vector3(0.000009f, 0, -0.000009f).is_zero_approx());
	EXPECT_FALSE(Vector3(0, 0, 0.00001f).is_zero_approx());
	EXPECT_TRUE(Vector3(std::numeric_limits<float>::max(), 0, 0).is_finite());
	EXPECT_FALSE(Vector3(0, 0, NaNf).is_finite());
}

TEST(Vector3, ConversionsAndText) {
	EXPECT_EQ(Vector3i(Vector3(2.9f, -2.9f, NaNf)), Vector3i(2, -2, INT32_MIN));
	EXPECT_EQ(Vector3i(Vector3(3e9f, -3e9f, 0.5f)), Vector3i(INT32_MIN, INT32_MIN, 0));
	expect_exact(Vector3(Vector3i(-1, 0, 7)), Vector3(-1, 0, 7));
	// The truncating conversion is explicit, so scalar products resolve.
	expect_exact(2 * Vector3(1, 2, 3), Vector3(2, 4, 6));
	EXPECT_EQ(String(Vector3(1, 2, 3)), String("(1.0, 2.0, 3.0)"));
	EXPECT_EQ(String(Vector3(0.5f, -3.25f, 100)), String("(0.5, -3.25, 100.0)"));
	EXPECT_EQ(String(Vector3i(-1, 0, 7)), String("(-1, 0, 7)"));
}

TEST(Vector3, AnglesAndInterpolation) {
	EXPECT_NEAR(Vector3(1, 0, 0).angle_to(Vector3(0, 3, 0)), Math_PI / 2, 1e-6);
	EXPECT_NEAR(Vector3(1, 0, 0).angle_to(Vector3(-1, 0, 0)), Math_PI, 1e-6);
	EXPECT_NEAR(Vector3(1, 0, 0).signed_angle_to(Vector3(0, 1, 0), Vector3(0, 0, 1)), Math_PI / 2, 1e-6);
	EXPECT_NEAR(Vector3(1, 0, 0).signed_angle_to(Vector3(0, 1, 0), Vector3(0, 0, -1)), -Math_PI / 2, 1e-6);

	const Vector3 from(0, 1, 0), to(2, -1, 4), pre(-1, 5, 2), post(3, 0, 9);
	expect_exact(from.cubic_interpolate(to, pre, post, 0), from);
	expect_exact(from.cubic_interpolate(to, pre, post, 1), to);
	EXPECT_TRUE(from.cubic_interpolate_in_time(to, pre, post, 0.3f, 1, -1, 2).is_equal_approx(from.cubic_interpolate(to, pre, post, 0.3f)));
	// All three times 0: the midpoint of pre and post.
	expect_exact(from.cubic_interpolate_in_time(to, pre, post, 0.7f, 0, 0, 0), (pre + post) * 0.5f);

	const Vector3 c1(0, 1, 0), c2(1, 1, 2), end(1, 0, 2);
	expect_exact(Vector3().bezier_interpolate(c1, c2, end, 1), end);
	expect_exact(Vector3().bezier_interpolate(c1, c2, end, 0.5f), Vector3(0.5f, 0.75f, 1));
	expect_exact(Vector3().bezier_derivative(c1, c2, end, 0), Vector3(0, 3, 0));
	expect_exact(Vector3().bezier_derivative(c1, c2, end, 1), Vector3(0, -3, 0));

	expect_exact(Vector3(-1, 5, 2).minf(2), Vector3(-1, 2, 2));
	expect_exact(Vector3(-1, 5, 2).maxf(2), Vector3(2, 5, 2));
	EXPECT_EQ(Vector3i(-1, 5, 2).mini(2), Vector3i(-1, 2, 2));
	EXPECT_EQ(Vector3i(-1, 5, 2).maxi(2), Vector3i(2, 5, 2));
	EXPECT_EQ(Vector3i(1, 1, 1).distance_to(Vector3i(3, 4, 7)), 7.0);
	EXPECT_EQ(Vector3i(1, 1, 1).distance_squared_to(Vector3i(3, 4, 7)), 49);
}

TEST(Vector3i, AxisIndices) {
	struct Case {
		Vector3i v;
		int min_axis, max_axis;
	};
	const Case cases[] = {
		{ Vector3i(1, 1, 5), 1, 2 },
		{ Vector3i(1, 5, 1), 2, 1 },
		{ Vector3i(1, 1, 1), 2, 0 },
		{ Vector3i(5, 5, 1), 2, 0 },
		{ Vector3i(1, 5, 5), 0, 1 },
		{ Vector3i(3, 2, 1), 2, 0 },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(c.v.min_axis_index(), c.min_axis) << std::string(String(c.v).utf8().get_data());
		EXPECT_EQ(c.v.max_axis_index(), c.max_axis) << std::string(String(c.v).utf8().get_data());
	}
}

TEST(Vector3i, ClampSnapArithmetic) {
	EXPECT_EQ(Vector3i(-5, 5, 1).clamp(Vector3i(0, 0, 0), Vector3i(3, 3, 3)), Vector3i(0, 3, 1));
	EXPECT_EQ(Vector3i(-5, 5, 1).clampi(-1, 1), Vector3i(-1, 1, 1));
	EXPECT_EQ(Vector3i(-6, 6, 7).snappedi(4), Vector3i(-4, 8, 8));
	EXPECT_EQ(Vector3i(-6, 6, 7).snapped(Vector3i(0, 5, 1)), Vector3i(-6, 5, 7));
	EXPECT_EQ(Vector3i(INT32_MAX, 0, 0) + Vector3i(1, 0, 0), Vector3i(INT32_MIN, 0, 0));
	EXPECT_EQ(-Vector3i(INT32_MIN, 1, 0), Vector3i(INT32_MIN, -1, 0));
	EXPECT_EQ(Vector3i(1, 2, 3) / 0, Vector3i(0, 0, 0));
}

TEST(Vector3i, LengthWithLargeComponents) {
	EXPECT_EQ(Vector3i(2, 3, 6).length(), 7.0);
	EXPECT_EQ(Vector3i(2, 3, 6).length_squared(), 49);
	EXPECT_EQ(Vector3i(65536, 0, 0).length_squared(), INT64_C(4294967296));
	// Three squares of 2^62 pass the signed 64-bit range: the length is still
	// exact, and no overflow is undefined.
	EXPECT_EQ(Vector3i(INT32_MIN, INT32_MIN, INT32_MIN).length(), std::sqrt(3.0 * 4611686018427387904.0));
	EXPECT_EQ(Vector3i(INT32_MIN, INT32_MIN, 0).length(), std::sqrt(9223372036854775808.0));
}

TEST(Vector3, RotatedAndOuter) {
	expect_near(Vector3(1, 0, 0).rotated(Vector3(0, 0, 1), (float)Math_PI / 2), Vector3(0, 1, 0));
	Vector3 v(0, 1, 0);
	v.rotate(Vector3(1, 0, 0), (float)Math_PI / 2);
	expect_near(v, Vector3(0, 0, 1));

	// Slerp turns about the common normal and blends the lengths; zero and
	// parallel vectors fall back to lerp.
	const Vector3 half = Vector3(1, 0, 0).slerp(Vector3(0, 2, 0), 0.5f);
	expect_near(half, Vector3(1.5f * (float)Math_SQRT12, 1.5f * (float)Math_SQRT12, 0));
	expect_exact(Vector3().slerp(Vector3(4, 2, 0), 0.25f), Vector3(1, 0.5f, 0));
	expect_exact(Vector3(1, 0, 0).slerp(Vector3(3, 0, 0), 0.5f), Vector3(2, 0, 0));

	const Basis o = Vector3(1, 2, 3).outer(Vector3(4, 5, 6));
	expect_exact(o.rows[0], Vector3(4, 5, 6));
	expect_exact(o.rows[1], Vector3(8, 10, 12));
	expect_exact(o.rows[2], Vector3(12, 15, 18));
}

} // namespace
