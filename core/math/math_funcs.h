#pragma once

// Math: the scalar helpers of the math value types and the geometry code.

#include "core/math/math_defs.h"

#include <cmath>
#include <cstdint>
#include <limits>

class RandomPCG;

// Scalar helpers shared by the math value types and the geometry code.
// The small formulas are inline; the ones with tables or rules of their own
// live in math_funcs.cpp.
namespace Math {

inline constexpr double INF = std::numeric_limits<double>::infinity();
inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

inline double sin(double p_x) { return std::sin(p_x); }
inline float sin(float p_x) { return std::sin(p_x); }
inline double cos(double p_x) { return std::cos(p_x); }
inline float cos(float p_x) { return std::cos(p_x); }
inline double tan(double p_x) { return std::tan(p_x); }
inline float tan(float p_x) { return std::tan(p_x); }
inline double asin(double p_x) { return std::asin(p_x); }
inline float asin(float p_x) { return std::asin(p_x); }
inline double acos(double p_x) { return std::acos(p_x); }
inline float acos(float p_x) { return std::acos(p_x); }
inline double atan(double p_x) { return std::atan(p_x); }
inline float atan(float p_x) { return std::atan(p_x); }
inline double atan2(double p_y, double p_x) { return std::atan2(p_y, p_x); }
inline float atan2(float p_y, float p_x) { return std::atan2(p_y, p_x); }
inline double sqrt(double p_x) { return std::sqrt(p_x); }
inline float sqrt(float p_x) { return std::sqrt(p_x); }
inline double pow(double p_x, double p_y) { return std::pow(p_x, p_y); }
inline float pow(float p_x, float p_y) { return std::pow(p_x, p_y); }
inline double log(double p_x) { return std::log(p_x); }
inline float log(float p_x) { return std::log(p_x); }
inline double exp(double p_x) { return std::exp(p_x); }
inline float exp(float p_x) { return std::exp(p_x); }
inline double fmod(double p_x, double p_y) { return std::fmod(p_x, p_y); }
inline float fmod(float p_x, float p_y) { return std::fmod(p_x, p_y); }
inline double floor(double p_x) { return std::floor(p_x); }
inline float floor(float p_x) { return std::floor(p_x); }
inline double ceil(double p_x) { return std::ceil(p_x); }
inline float ceil(float p_x) { return std::ceil(p_x); }
// Halves round away from zero.
inline double round(double p_x) { return std::round(p_x); }
inline float round(float p_x) { return std::round(p_x); }

// Clears the sign bit, so -0 becomes +0.
inline double abs(double p_x) { return std::fabs(p_x); }
inline float abs(float p_x) { return std::fabs(p_x); }

// 1 above zero, -1 below, 0 for both zeros and NaN.
inline double sign(double p_x) { return p_x > 0 ? 1.0 : (p_x < 0 ? -1.0 : 0.0); }
inline float sign(float p_x) { return p_x > 0 ? 1.0f : (p_x < 0 ? -1.0f : 0.0f); }

inline bool is_nan(double p_x) { return std::isnan(p_x); }
inline bool is_nan(float p_x) { return std::isnan(p_x); }
inline bool is_inf(double p_x) { return std::isinf(p_x); }
inline bool is_inf(float p_x) { return std::isinf(p_x); }
// Neither NaN nor an infinity.
inline bool is_finite(double p_x) { return std::isfinite(p_x); }
inline bool is_finite(float p_x) { return std::isfinite(p_x); }

// Equal, or closer than CMP_EPSILON scaled by the magnitude of p_a (but never
// a tolerance below CMP_EPSILON itself). Infinities only match themselves.
inline bool is_equal_approx(double p_a, double p_b) {
	if (p_a == p_b) {
		return true;
	}
	double tolerance = CMP_EPSILON * abs(p_a);
	if (tolerance < CMP_EPSILON) {
		tolerance = CMP_EPSILON;
	}
	return abs(p_a - p_b) < tolerance;
}
inline bool is_equal_approx(float p_a, float p_b) {
	if (p_a == p_b) {
		return true;
	}
	float tolerance = (float)CMP_EPSILON * abs(p_a);
	if (tolerance < (float)CMP_EPSILON) {
		tolerance = (float)CMP_EPSILON;
	}
	return abs(p_a - p_b) < tolerance;
}
inline bool is_equal_approx(double p_a, double p_b, double p_tolerance) {
	return p_a == p_b || abs(p_a - p_b) < p_tolerance;
}
inline bool is_equal_approx(float p_a, float p_b, float p_tolerance) {
	return p_a == p_b || abs(p_a - p_b) < p_tolerance;
}
inline bool is_zero_approx(double p_x) { return abs(p_x) < CMP_EPSILON; }
inline bool is_zero_approx(float p_x) { return abs(p_x) < (float)CMP_EPSILON; }

// Exact equality in which NaN equals NaN.
inline bool is_same(double p_a, double p_b) { return p_a == p_b || (is_nan(p_a) && is_nan(p_b)); }
inline bool is_same(float p_a, float p_b) { return p_a == p_b || (is_nan(p_a) && is_nan(p_b)); }

inline double deg_to_rad(double p_y) { return p_y * (Math_PI / 180.0); }
inline float deg_to_rad(float p_y) { return p_y * (float)(Math_PI / 180.0); }
inline double rad_to_deg(double p_y) { return p_y * (180.0 / Math_PI); }
inline float rad_to_deg(float p_y) { return p_y * (float)(180.0 / Math_PI); }

inline double lerp(double p_from, double p_to, double p_weight) { return p_from + (p_to - p_from) * p_weight; }
inline float lerp(float p_from, float p_to, float p_weight) { return p_from + (p_to - p_from) * p_weight; }

// Catmull-Rom through p_pre, p_from, p_to, p_post at p_weight between p_from
// and p_to.
inline double cubic_interpolate(double p_from, double p_to, double p_pre, double p_post, double p_weight) {
	return 0.5 *
			((p_from * 2.0) +
					(-p_pre + p_to) * p_weight +
					(2.0 * p_pre - 5.0 * p_from + 4.0 * p_to - p_post) * (p_weight * p_weight) +
					(-p_pre + 3.0 * p_from - 3.0 * p_to + p_post) * (p_weight * p_weight * p_weight));
}
inline float cubic_interpolate(float p_from, float p_to, float p_pre, float p_post, float p_weight) {
	return 0.5f *
			((p_from * 2.0f) +
					(-p_pre + p_to) * p_weight +
					(2.0f * p_pre - 5.0f * p_from + 4.0f * p_to - p_post) * (p_weight * p_weight) +
					(-p_pre + 3.0f * p_from - 3.0f * p_to + p_post) * (p_weight * p_weight * p_weight));
}

// The same curve when the four keys sit at uneven times (p_pre_t <= 0,
// p_to_t > 0, p_post_t > p_to_t); the exact-zero tests fall back to fixed
// ratios so that coinciding times never divide by zero.
template <typename T>
inline T cubic_interpolate_in_time(T p_from, T p_to, T p_pre, T p_post, T p_weight, T p_to_t, T p_pre_t, T p_post_t) {
	T t = lerp((T)0.0, p_to_t, p_weight);
	T a1 = lerp(p_pre, p_from, p_pre_t == 0 ? (T)0.0 : (t - p_pre_t) / -p_pre_t);
	T a2 = lerp(p_from, p_to, p_to_t == 0 ? (T)0.5 : t / p_to_t);
	T a3 = lerp(p_to, p_post, p_post_t - p_to_t == 0 ? (T)1.0 : (t - p_to_t) / (p_post_t - p_to_t));
	T b1 = lerp(a1, a2, p_to_t - p_pre_t == 0 ? (T)0.0 : (t - p_pre_t) / (p_to_t - p_pre_t));
	T b2 = lerp(a2, a3, p_post_t == 0 ? (T)1.0 : t / p_post_t);
	return lerp(b1, b2, p_to_t == 0 ? (T)0.5 : t / p_to_t);
}

// Cubic Bezier from p_start through two control points to p_end, and its
// derivative.
inline double bezier_interpolate(double p_start, double p_control_1, double p_control_2, double p_end, double p_t) {
	const double omt = 1.0 - p_t;
	const double omt2 = omt * omt;
	const double omt3 = omt2 * omt;
	const double t2 = p_t * p_t;
	const double t3 = t2 * p_t;
	return p_start * omt3 + p_control_1 * 3.0 * omt2 * p_t + p_control_2 * 3.0 * omt * t2 + p_end * t3;
}
inline float bezier_interpolate(float p_start, float p_control_1, float p_control_2, float p_end, float p_t) {
	const float omt = 1.0f - p_t;
	const float omt2 = omt * omt;
	const float omt3 = omt2 * omt;
	const float t2 = p_t * p_t;
	const float t3 = t2 * p_t;
	return p_start * omt3 + p_control_1 * 3.0f * omt2 * p_t + p_control_2 * 3.0f * omt * t2 + p_end * t3;
}
inline double bezier_derivative(double p_start, double p_control_1, double p_control_2, double p_end, double p_t) {
	const double omt = 1.0 - p_t;
	const double omt2 = omt * omt;
	const double t2 = p_t * p_t;
	return (p_control_1 - p_start) * 3.0 * omt2 + (p_control_2 - p_control_1) * 6.0 * omt * p_t + (p_end - p_control_2) * 3.0 * t2;
}
inline float bezier_derivative(float p_start, float p_control_1, float p_control_2, float p_end, float p_t) {
	const float omt = 1.0f - p_t;
	const float omt2 = omt * omt;
	const float t2 = p_t * p_t;
	return (p_control_1 - p_start) * 3.0f * omt2 + (p_control_2 - p_control_1) * 6.0f * omt * p_t + (p_end - p_control_2) * 3.0f * t2;
}

// Interpolates along the shorter way around the circle.
inline double lerp_angle(double p_from, double p_to, double p_weight) {
	double difference = fmod(p_to - p_from, Math_TAU);
	double distance = fmod(2.0 * difference, Math_TAU) - difference;
	return p_from + distance * p_weight;
}
inline float lerp_angle(float p_from, float p_to, float p_weight) {
	float difference = fmod(p_to - p_from, (float)Math_TAU);
	float distance = fmod(2.0f * difference, (float)Math_TAU) - difference;
	return p_from + distance * p_weight;
}

// Remainder with the sign of the modulus; -0 comes back as +0. A zero
// modulus gives NaN.
inline double fposmod(double p_x, double p_y) {
	double value = fmod(p_x, p_y);
	if ((value < 0 && p_y > 0) || (value > 0 && p_y < 0)) {
		value += p_y;
	}
	value += 0.0;
	return value;
}
inline float fposmod(float p_x, float p_y) {
	float value = fmod(p_x, p_y);
	if ((value < 0 && p_y > 0) || (value > 0 && p_y < 0)) {
		value += p_y;
	}
	value += 0.0f;
	return value;
}

// Truncation toward zero into a 32-bit integer. NaN and values outside the
// 32-bit range give INT32_MIN instead of undefined behaviour.
inline int32_t truncate_to_int32(double p_x) {
	if (!(p_x > -2147483649.0 && p_x < 2147483648.0)) {
		return INT32_MIN;
	}
	return (int32_t)p_x;
}

// Integer arithmetic of the integer vector types wraps modulo 2^32 (two's
// complement) instead of overflowing; division by zero gives 0, and the one
// quotient that does not fit (INT32_MIN / -1) wraps to INT32_MIN.
inline int32_t wrapping_add(int32_t p_a, int32_t p_b) { return (int32_t)((uint32_t)p_a + (uint32_t)p_b); }
inline int32_t wrapping_sub(int32_t p_a, int32_t p_b) { return (int32_t)((uint32_t)p_a - (uint32_t)p_b); }
inline int32_t wrapping_mul(int32_t p_a, int32_t p_b) { return (int32_t)((uint32_t)p_a * (uint32_t)p_b); }
inline int32_t wrapping_neg(int32_t p_a) { return (int32_t)(0u - (uint32_t)p_a); }
inline int32_t wrapping_div(int32_t p_a, int32_t p_b) {
	if (p_b == 0) {
		return 0;
	}
	if (p_b == -1) {
		return wrapping_neg(p_a);
	}
	return p_a / p_b;
}
inline int32_t wrapping_rem(int32_t p_a, int32_t p_b) {
	if (p_b == 0 || p_b == -1) {
		return 0;
	}
	return p_a % p_b;
}
inline int32_t wrapping_abs(int32_t p_a) { return p_a < 0 ? wrapping_neg(p_a) : p_a; }

// Rounds p_value to the nearest multiple of p_step (halves upward); a zero
// step leaves the value as it is.
inline double snapped(double p_value, double p_step) {
	if (p_step != 0) {
		p_value = floor(p_value / p_step + 0.5) * p_step;
	}
	return p_value;
}

// ---- Random numbers ----
// Every draw below except rand_from_seed() comes from one process-wide
// generator, seeded with RandomPCG::DEFAULT_SEED before any other code runs.
// It takes no lock: concurrent draws from several threads race on its state.

extern RandomPCG global_generator;

// The first output of a generator seeded with *p_seed; *p_seed comes back
// unchanged, so the same seed always gives the same value.
uint32_t rand_from_seed(uint64_t *p_seed);
void seed(uint64_t p_seed);
// Reseeds from the clock and the current state.
void randomize();
uint32_t rand();
// Normally distributed (Box-Muller on two double draws).
double randfn(double p_mean, double p_deviation);
double random(double p_from, double p_to);
float random(float p_from, float p_to);
// Both bounds included, in either order.
int random(int p_from, int p_to);

// Number of decimals that the fractional part of p_step shows, 0 to 9.
int step_decimals(double p_step);
// As step_decimals, but 16 for steps below 1e-13 (also every negative step).
int step_decimals_for_range(double p_step);
// Easing curve over x in [0, 1]: a positive curve is ease-in (above 1) or
// ease-out (below 1), a negative one ease-in-out; 0 or NaN gives 0.
double ease(double p_x, double p_c);
// The first prime of a fixed, roughly doubling table that is greater than
// p_val; 0 (with an error) past the table's end.
uint32_t larger_prime(uint32_t p_val);

} // namespace Math
