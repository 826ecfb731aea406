#include "core/math/vector4.h"
#include "core/math/vector4i.h"
#include "core/string/ustring.h"

#include "math_test_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

const float INFf = std::numeric_limits<float>::infinity();

std::string text(const String &p_string) {
	return std::string(p_string.utf8().get_data());
}

void expect_exact(const Vector4 &p_got, const Vector4 &p_expected) {
	EXPECT_EQ(p_got.x, p_expected.x);
	EXPECT_EQ(p_got.y, p_expected.y);
	EXPECT_EQ(p_got.z, p_expected.z);
	EXPECT_EQ(p_got.w, p_expected.w);
}

TEST(Vector4, AxisIndices) {
	struct Case {
		Vector4 v;
		int min_axis;
		int max_axis;
	};
	const Case cases[] = {
		{ Vector4(1, 1, 2, 3), 1, 3 },
		{ Vector4(3, 2, 2, 2), 3, 0 },
		{ Vector4(3, 3, 1, 3), 2, 0 },
		{ Vector4(1, 2, 3, 3), 0, 2 },
		// A NaN component is never chosen.
		{ Vector4(1, NaNf, 0, 2), 2, 3 },
		{ Vector4(NaNf, NaNf, NaNf, NaNf), 0, 0 },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(c.v.min_axis_index(), c.min_axis) << text(String(c.v));
		EXPECT_EQ(c.v.max_axis_index(), c.max_axis) << text(String(c.v));
	}

	struct CaseI {
		Vector4i v;
		int min_axis;
		int max_axis;
	};
	const CaseI int_cases[] = {
		{ Vector4i(1, 1, 2, 3), 1, 3 },
		{ Vector4i(3, 2, 2, 2), 3, 0 },
		{ Vector4i(3, 3, 1, 3), 2, 0 },
		{ Vector4i(1, 2, 3, 3), 0, 2 },
		{ Vector4i(4, 4, 4, 4), 3, 0 },
	};
	for (const CaseI &c : int_cases) {
		EXPECT_EQ(c.v.min_axis_index(), c.min_axis) << text(String(c.v));
		EXPECT_EQ(c.v.max_axis_index(), c.max_axis) << text(String(c.v));
	}
}

TEST(Vector4, Normalization) {
	expect_exact(Vector4(0, 0, 0, 0).normalized(), Vector4());
	expect_exact(Vector4(1, NaNf, 0, 0).normalized(), Vector4());
	expect_exact(Vector4(0, 0, -INFf, 0).normalized(), Vector4());
	// Finite components whose squares overflow.
	expect_exact(Vector4(1e30f, 0, 0, 1e30f).normalized(), Vector4());
	expect_exact(Vector4(1, 1, 1, 1).normalized(), Vector4(0.5f, 0.5f, 0.5f, 0.5f));
	Vector4 v(0, 0, 0, -3);
	v.normalize();
	expect_exact(v, Vector4(0, 0, 0, -1));

	EXPECT_TRUE(Vector4(0.5f, 0.5f, 0.5f, 0.5f).is_normalized());
	EXPECT_TRUE(Vector4(1.0004f, 0, 0, 0).is_normalized());
	EXPECT_FALSE(Vector4(1.001f, 0, 0, 0).is_normalized());

	const Vector4 p(1, 2, 3, 4);
	expect_exact(p.direction_to(p), Vector4());
	expect_exact(p.direction_to(Vector4(1, 2, 3, 9)), Vector4(0, 0, 0, 1));
	EXPECT_EQ(Vector4(1, 2, 2, 4).length(), 5.0f);
	EXPECT_EQ(Vector4(1, 2, 2, 4).length_squared(), 25.0f);
	EXPECT_EQ(p.distance_to(Vector4(2, 4, 5, 8)), 5.0f);
	EXPECT_EQ(p.distance_squared_to(Vector4(2, 4, 5, 8)), 25.0f);
	EXPECT_EQ(p.dot(Vector4(1, 1, 1, 1)), 10.0f);
}

TEST(Vector4, PerComponentOperations) {
	const Vector4 a = Vector4(-0.0f, -1, 2, -3).abs();
	expect_exact(a, Vector4(0, 1, 2, 3));
	EXPECT_FALSE(std::signbit(a.x));
	expect_exact(Vector4(-0.0f, NaNf, 5, -2).sign(), Vector4(0, 0, 1, -1));
	expect_exact(Vector4(1.5f, -1.5f, 2.5f, -0.2f).floor(), Vector4(1, -2, 2, -1));
	expect_exact(Vector4(1.5f, -1.5f, 2.5f, -0.2f).ceil(), Vector4(2, -1, 3, -0.0f));
	expect_exact(Vector4(1.5f, -1.5f, 2.4f, -0.2f).round(), Vector4(2, -2, 2, -0.0f));
	expect_exact(Vector4(2, -4, 0.5f, 1).inverse(), Vector4(0.5f, -0.25f, 2, 1));
	EXPECT_EQ(Vector4(0, 1, 1, 1).inverse().x, INFf);

	expect_exact(Vector4(-1, 4, 1, -4).posmod(3), Vector4(2, 1, 1, 2));
	const Vector4 pm = Vector4(-3, 0, 1, -4).posmod(3);
	expect_exact(pm, Vector4(0, 0, 1, 2));
	EXPECT_FALSE(std::signbit(pm.x));
	expect_exact(Vector4(1, -4, 5, 5).posmodv(Vector4(-3, -3, 3, 2)), Vector4(-2, -1, 2, 1));

	expect_exact(Vector4(0.74f, -0.26f, 3, 1).snappedf(0.5f), Vector4(0.5f, -0.5f, 3, 1));
	expect_exact(Vector4(0.74f, 0.74f, 7, 7).snapped(Vector4(0, 1, 5, 0)), Vector4(0.74f, 1, 5, 7));
	Vector4 s(1.26f, 2, 3, 4);
	s.snapf(0.25f);
	expect_exact(s, Vector4(1.25f, 2, 3, 4));

	expect_exact(Vector4(-5, 5, 0.5f, 2).clamp(Vector4(0, 0, 0, 3), Vector4(1, 1, 1, 1)), Vector4(0, 1, 0.5f, 3));
	expect_exact(Vector4(-5, 5, 0.5f, NaNf).clampf(0, 1).min(Vector4(1, 1, 1, 1)), Vector4(0, 1, 0.5f, 1));
	expect_exact(Vector4(1, 5, -1, 2).minf(2), Vector4(1, 2, -1, 2));
	expect_exact(Vector4(1, 5, -1, 2).maxf(2), Vector4(2, 5, 2, 2));
	expect_exact(Vector4(0, 10, -2, 4).lerp(Vector4(10, 0, 2, 4), 0.25f), Vector4(2.5f, 7.5f, -1, 4));
}

TEST(Vector4, CubicInterpolation) {
	const Vector4 pre(-1, 5, 2, 0), from(0, 1, 3, 1), to(2, -1, 4, 8), post(3, 0, 9, 2);
	expect_exact(from.cubic_interpolate(to, pre, post, 0), from);
	expect_exact(from.cubic_interpolate(to, pre, post, 1), to);
	// A straight line stays straight.
	const Vector4 mid = Vector4(1, 1, 1, 1).cubic_interpolate(Vector4(2, 2, 2, 2), Vector4(0, 0, 0, 0), Vector4(3, 3, 3, 3), 0.5f);
	expect_exact(mid, Vector4(1.5f, 1.5f, 1.5f, 1.5f));

	// Evenly spaced times give the plain Catmull-Rom curve.
	const Vector4 timed = from.cubic_interpolate_in_time(to, pre, post, 0.3f, 1, -1, 2);
	EXPECT_TRUE(timed.is_equal_approx(from.cubic_interpolate(to, pre, post, 0.3f))) << text(String(timed));

	// All three times 0: a1 = pre, a2 and the last ratio 0.5, a3 = post,
	// b1 = a1, b2 = a3, so the result is the midpoint of pre and post.
	const Vector4 fallback = from.cubic_interpolate_in_time(to, pre, post, 0.7f, 0, 0, 0);
	expect_exact(fallback, (pre + post) * 0.5f);
}

TEST(Vector4, Comparisons) {
	EXPECT_TRUE(Vector4(100000, 0, 0, 0).is_equal_approx(Vector4(100000.9f, 0, 0, 0)));
	EXPECT_FALSE(Vector4(0, 0, 0, 1).is_equal_approx(Vector4(0, 0, 0, 1.00002f)));
	EXPECT_FALSE(Vector4(NaNf, 1, 2, 3).is_equal_approx(Vector4(NaNf, 1, 2, 3)));
	EXPECT_TRUE(Vector4(NaNf, 1, 2, 3).is_same(Vector4(NaNf, 1, 2, 3)));
	EXPECT_FALSE(Vector4(NaNf, 1, 2, 3).is_same(Vector4(NaNf, 1, 2, 4)));
	EXPECT_TRUE(Vector4(0.000009f, -0.000009f, 0, 0).is_zero_approx());
	EXPECT_FALSE(Vector4(0, 0, 0, 0.00001f).is_zero_approx());
	EXPECT_TRUE(Vector4(3.4028235e38f, 0, 0, 0).is_finite());
	EXPECT_FALSE(Vector4(0, 0, 0, INFf).is_finite());
	EXPECT_FALSE(Vector4(0, 0, NaNf, 0).is_finite());
	EXPECT_TRUE(Vector4(1, 2, 3, 4) < Vector4(1, 2, 3, 5));
	EXPECT_FALSE(Vector4(1, 2, 3, 4) < Vector4(1, 2, 3, 4));
}

TEST(Vector4, TextAndConversions) {
	EXPECT_EQ(text(String(Vector4(1, 2.5f, -3, 0))), "(1.0, 2.5, -3.0, 0.0)");
	EXPECT_EQ(text(String(Vector4i(1, 2, 3, 4))), "(1, 2, 3, 4)");
	EXPECT_EQ(text(String(Vector4i(-1, 0, INT32_MIN, INT32_MAX))), "(-1, 0, -2147483648, 2147483647)");

	const Vector4 f(1.9f, -1.9f, 2147483648.0f, NaNf);
	EXPECT_EQ(Vector4i(f), Vector4i(1, -1, INT32_MIN, INT32_MIN));
	EXPECT_EQ(static_cast<Vector4i>(f), Vector4i(1, -1, INT32_MIN, INT32_MIN));
	const Vector4 back = Vector4i(1, -2, 3, INT32_MIN);
	expect_exact(back, Vector4(1, -2, 3, -2147483648.0f));
	// Both scalar products resolve without ambiguity.
	expect_exact(2 * Vector4(1, 2, 3, 4), Vector4(2, 4, 6, 8));
	EXPECT_EQ(2 * Vector4i(1, 2, 3, 4), Vector4i(2, 4, 6, 8));
}

TEST(Vector4i, ClampSnapAndLength) {
	EXPECT_EQ(Vector4i(-5, 5, 2, 9).clamp(Vector4i(0, 0, 0, 0), Vector4i(3, 3, 3, 3)), Vector4i(0, 3, 2, 3));
	EXPECT_EQ(Vector4i(-5, 5, 2, 9).clampi(0, 3), Vector4i(0, 3, 2, 3));
	EXPECT_EQ(Vector4i(-6, 6, 7, 5).snappedi(4), Vector4i(-4, 8, 8, 4));
	EXPECT_EQ(Vector4i(-6, 6, 7, 5).snapped(Vector4i(4, 0, 5, -4)), Vector4i(-4, 6, 5, 4));
	EXPECT_EQ(Vector4i(-1, 5, 2, -9).mini(0), Vector4i(-1, 0, 0, -9));
	EXPECT_EQ(Vector4i(-1, 5, 2, -9).maxi(0), Vector4i(0, 5, 2, 0));
	EXPECT_EQ(Vector4i(-3, 0, 2, -7).sign(), Vector4i(-1, 0, 1, -1));
	EXPECT_EQ(Vector4i(INT32_MIN, -2, 2, 0).abs(), Vector4i(INT32_MIN, 2, 2, 0));

	EXPECT_EQ(Vector4i(1, 2, 2, 4).length(), 5.0);
	EXPECT_EQ(Vector4i(1, 2, 2, 4).length_squared(), 25);
	EXPECT_EQ(Vector4i(1, 1, 1, 1).distance_to(Vector4i(2, 3, 3, 5)), 5.0);
	EXPECT_EQ(Vector4i(1, 1, 1, 1).distance_squared_to(Vector4i(2, 3, 3, 5)), 25);
	// Squares formed in 64 bits; four of the largest still give their length.
	EXPECT_EQ(Vector4i(65536, 0, 0, 0).length_squared(), INT64_C(4294967296));
	EXPECT_EQ(Vector4i(INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN).length(), 4294967296.0);
}

} // namespace
