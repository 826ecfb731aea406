#pragma once

// Scalar helpers of the library's native math. Reals are 32-bit floats; the
// few steps that the engine computes in double precision say so. Everything
// here is a pure function of its arguments.

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace velmor {

typedef float real_t;

namespace Math {

// Degrees and radians convert with pi itself (x * pi / 180), not with a
// precomputed factor: 3.1415927 in float expressions, the double below in
// double ones.
inline constexpr float PI_F = 3.1415927f;
inline constexpr double PI_D = 3.141592653589793;
inline constexpr float TAU_F = 6.2831855f;
inline constexpr float HALF_PI_F = 1.5707964f;
inline constexpr float SQRT12_F = 0.70710677f;

inline constexpr float CMP_EPSILON = 0.00001f;
inline constexpr float UNIT_EPSILON = 0.001f;

// Equal, or closer than 1e-5 scaled by |p_a| (never a tolerance below 1e-5).
inline bool is_equal_approx(float p_a, float p_b) {
	if (p_a == p_b) {
		return true;
	}
	float tolerance = CMP_EPSILON * std::fabs(p_a);
	if (tolerance < CMP_EPSILON) {
		tolerance = CMP_EPSILON;
	}
	return std::fabs(p_a - p_b) < tolerance;
}

inline bool is_equal_approx(float p_a, float p_b, float p_tolerance) {
	return p_a == p_b || std::fabs(p_a - p_b) < p_tolerance;
}

inline bool is_zero_approx(float p_x) {
	return std::fabs(p_x) < CMP_EPSILON;
}

// A magnitude not above the largest float: NaN and infinities fail.
inline bool is_finite(float p_x) {
	return std::fabs(p_x) <= FLT_MAX;
}

// 1, -1 or 0 (0 for both zeros and NaN).
inline float sign(float p_x) {
	return p_x > 0 ? 1.0f : (p_x < 0 ? -1.0f : 0.0f);
}

// Remainder with the sign of the modulus; -0 comes back as +0.
inline float fposmod(float p_x, float p_y) {
	float value = std::fmod(p_x, p_y);
	if ((value < 0 && p_y > 0) || (value > 0 && p_y < 0)) {
		value += p_y;
	}
	value += 0.0f;
	return value;
}

// The nearest multiple of the step, computed in double; a zero step leaves
// the value alone.
inline double snapped(double p_value, double p_step) {
	if (p_step != 0) {
		p_value = std::floor(p_value / p_step + 0.5) * p_step;
	}
	return p_value;
}

inline float lerp(float p_from, float p_to, float p_weight) {
	return p_from + (p_to - p_from) * p_weight;
}

// Interpolates along the shorter way around the circle.
inline float lerp_angle(float p_from, float p_to, float p_weight) {
	const float difference = std::fmod(p_to - p_from, TAU_F);
	const float distance = std::fmod(2.0f * difference, TAU_F) - difference;
	return p_from + distance * p_weight;
}

// Catmull-Rom through p_pre, p_from, p_to, p_post.
inline float cubic_interpolate(float p_from, float p_to, float p_pre, float p_post, float p_weight) {
	return 0.5f *
			((p_from * 2.0f) +
					(-p_pre + p_to) * p_weight +
					(2.0f * p_pre - 5.0f * p_from + 4.0f * p_to - p_post) * (p_weight * p_weight) +
					(-p_pre + 3.0f * p_from - 3.0f * p_to + p_post) * (p_weight * p_weight * p_weight));
}

// The same curve with the keys at times p_pre_t (<= 0), 0, p_to_t and
// p_post_t; coinciding times fall back to fixed ratios instead of dividing
// by zero.
inline float cubic_interpolate_in_time(float p_from, float p_to, float p_pre, float p_post, float p_weight, float p_to_t, float p_pre_t, float p_post_t) {
	const float t = lerp(0.0f, p_to_t, p_weight);
	const float a1 = lerp(p_pre, p_from, p_pre_t == 0 ? 0.0f : (t - p_pre_t) / -p_pre_t);
	const float a2 = lerp(p_from, p_to, p_to_t == 0 ? 0.5f : t / p_to_t);
	const float a3 = lerp(p_to, p_post, p_post_t - p_to_t == 0 ? 1.0f : (t - p_to_t) / (p_post_t - p_to_t));
	const float b1 = lerp(a1, a2, p_to_t - p_pre_t == 0 ? 0.0f : (t - p_pre_t) / (p_to_t - p_pre_t));
	const float b2 = lerp(a2, a3, p_post_t == 0 ? 1.0f : t / p_post_t);
	return lerp(b1, b2, p_to_t == 0 ? 0.5f : t / p_to_t);
}

// Halves away from zero as floor(x + 0.5) and -floor(0.5 - x), the
// addition rounded to float first: 0.49999997 rounds to 1.
inline float round_half_away(float p_x) {
	if (p_x >= 0) {
		const float shifted = p_x + 0.5f;
		return std::floor(shifted);
	}
	const float shifted = 0.5f - p_x;
	return -std::floor(shifted);
}

// Truncation toward zero that is defined for every input: NaN and values
// outside the target range give the type's minimum, as the engine's
// conversions do.
inline int32_t truncate_to_int32(double p_x) {
	if (!(p_x > -2147483649.0 && p_x < 2147483648.0)) {
		return INT32_MIN;
	}
	return static_cast<int32_t>(p_x);
}

inline int64_t truncate_to_int64(double p_x) {
	if (!(p_x >= -9223372036854775808.0 && p_x < 9223372036854775808.0)) {
		return INT64_MIN;
	}
	return static_cast<int64_t>(p_x);
}

} // namespace Math

} // namespace velmor
