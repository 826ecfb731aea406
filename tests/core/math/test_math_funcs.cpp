#include "core/math/math_funcs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MathFuncs, StepDecimals) {
	struct Case {
		double step;
		int expected;
	};
	const Case cases[] = {
		{ 0.0, 0 },
		{ 1.0, 0 },
		{ 2.0, 0 },
		{ 0.5, 1 },
		{ 0.25, 1 },
		{ 0.1, 1 },
		{ 0.05, 2 },
		{ 0.001, 3 },
		{ 0.0001, 4 },
		{ -0.001, 3 },
		{ 1.001, 3 },
		{ 0.000000001, 9 },
		{ 1e-12, 0 },
		{ 1e20, 0 }, // beyond the 32-bit range
		{ Math::NaN, 0 },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(Math::step_decimals(c.step), c.expected) << c.step;
	}
}

TEST(MathFuncs, StepDecimalsForRange) {
	EXPECT_EQ(Math::step_decimals_for_range(1e-14), 16);
	EXPECT_EQ(Math::step_decimals_for_range(-1.0), 16);
	EXPECT_EQ(Math::step_decimals_for_range(0.0), 16);
	EXPECT_EQ(Math::step_decimals_for_range(0.01), 2);
	EXPECT_EQ(Math::step_decimals_for_range(1.0), 0);
}

TEST(MathFuncs, Ease) {
	struct Case {
		double x, curve, expected;
	};
	const Case cases[] = {
		{ 0.5, 1, 0.5 },
		{ 0.25, 2, 0.0625 },
		{ 2, 2, 1 },
		{ -1, 2, 0 },
		{ 0.3, 0, 0 },
		{ 0.3, Math::NaN, 0 },
		{ 0.25, -2, 0.125 },
		{ 0.75, -2, 0.875 },
		{ 0.5, 0.5, 0.75 }, // 1 - (1 - 0.5)^2
	};
	for (const Case &c : cases) {
		EXPECT_DOUBLE_EQ(Math::ease(c.x, c.curve), c.expected) << c.x << " " << c.curve;
	}
}

TEST(MathFuncs, Snapped) {
	EXPECT_EQ(Math::snapped(7, 5), 5);
	EXPECT_EQ(Math::snapped(7.5, 5), 10);
	EXPECT_EQ(Math::snapped(-7.5, 5), -5);
	EXPECT_EQ(Math::snapped(3.3, 0), 3.3);
	EXPECT_TRUE(Math::is_nan(Math::snapped(3.3, Math::NaN)));
}

TEST(MathFuncs, LargerPrime) {
	EXPECT_EQ(Math::larger_prime(0), 5u);
	EXPECT_EQ(Math::larger_prime(4), 5u);
	EXPECT_EQ(Math::larger_prime(5), 13u);
	EXPECT_EQ(Math::larger_prime(1000), 1543u);
	EXPECT_EQ(Math::larger_prime(1610612740u), 1610612741u);
}

TEST(MathFuncs, LargerPrimePastTableFails) {
	for (uint32_t value : { 1610612741u, 0xFFFFFFFFu }) {
		testing::internal::CaptureStderr();
		EXPECT_EQ(Math::larger_prime(value), 0u);
		std::string err = testing::internal::GetCapturedStderr();
		EXPECT_NE(err.find("ERROR: Condition \"primes[idx] == 0\" is true. Returning: 0\n"), std::string::npos) << err;
		EXPECT_NE(err.find("at: larger_prime (core/math/math_funcs.cpp:"), std::string::npos) << err;
	}
}

TEST(MathFuncs, ApproximateComparison) {
	EXPECT_TRUE(Math::is_equal_approx(1.0, 1.0));
	EXPECT_TRUE(Math::is_equal_approx(1.0, 1.000009));
	EXPECT_FALSE(Math::is_equal_approx(1.0, 1.00002));
	// The tolerance scales with the first argument.
	EXPECT_TRUE(Math::is_equal_approx(100000.0, 100000.9));
	EXPECT_TRUE(Math::is_equal_approx(100000.0f, 100000.9f));
	EXPECT_FALSE(Math::is_equal_approx(1.0f, 1.00002f));
	EXPECT_TRUE(Math::is_equal_approx(Math::INF, Math::INF));
	EXPECT_FALSE(Math::is_equal_approx(Math::NaN, Math::NaN));
	EXPECT_TRUE(Math::is_zero_approx(0.000009));
	EXPECT_FALSE(Math::is_zero_approx(0.00001));
	EXPECT_TRUE(Math::is_same(Math::NaN, Math::NaN));
	EXPECT_FALSE(Math::is_same(1.0f, 1.00001f));
}

TEST(MathFuncs, PositiveModulo) {
	EXPECT_EQ(Math::fposmod(-1.0, 3.0), 2.0);
	EXPECT_EQ(Math::fposmod(4.0f, 3.0f), 1.0f);
	EXPECT_EQ(Math::fposmod(1.0, -3.0), -2.0);
	EXPECT_EQ(Math::fposmod(-4.0f, -3.0f), -1.0f);
	double zero = Math::fposmod(-3.0, 3.0);
	EXPECT_EQ(zero, 0.0);
	EXPECT_FALSE(std::signbit(zero));
	EXPECT_TRUE(Math::is_nan(Math::fposmod(1.0, 0.0)));
}

TEST(MathFuncs, TruncateToInt32) {
	struct Case {
		double value;
		int32_t expected;
	};
	const Case cases[] = {
		{ 2.9, 2 },
		{ -2.9, -2 },
		{ 2147483647.0, 2147483647 },
		{ 2147483647.9, 2147483647 },
		{ 2147483648.0, INT32_MIN },
		{ -2147483648.0, INT32_MIN },
		{ -2147483648.9, INT32_MIN },
		{ -2147483649.0, INT32_MIN },
		{ Math::NaN, INT32_MIN },
		{ Math::INF, INT32_MIN },
		{ -Math::INF, INT32_MIN },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(Math::truncate_to_int32(c.value), c.expected) << c.value;
	}
}

TEST(MathFuncs, Interpolation) {
	EXPECT_EQ(Math::lerp(2.0, 4.0, 0.25), 2.5);
	EXPECT_EQ(Math::cubic_interpolate(1.0, 2.0, 0.0, 3.0, 0.0), 1.0);
	EXPECT_EQ(Math::cubic_interpolate(1.0, 2.0, 0.0, 3.0, 1.0), 2.0);
	EXPECT_EQ(Math::cubic_interpolate(1.0f, 2.0f, 0.0f, 3.0f, 0.5f), 1.5f);
	// Evenly spaced keys give the plain Catmull-Rom value at the middle.
	EXPECT_EQ(Math::cubic_interpolate_in_time(1.0, 2.0, 0.0, 3.0, 0.5, 1.0, -1.0, 2.0), 1.5);
	// All times zero: the fallback ratios pick pre and post, then blend halfway.
	EXPECT_EQ(Math::cubic_interpolate_in_time(1.0, 2.0, 10.0, 20.0, 0.3, 0.0, 0.0, 0.0), 15.0);
	// The short way from just below a full turn to just above zero.
	EXPECT_NEAR(Math::lerp_angle(6.0, 0.2, 0.5), 6.0 + (0.2 + Math_TAU - 6.0) * 0.5, 1e-12);
	EXPECT_NEAR(Math::lerp_angle(0.5f, -0.5f, 0.5f), 0.0f, 1e-6f);
}

} // namespace
