#pragma once

// Vector4: the 4D float vector value type.

#include "core/error/error_macros.h"
#include "core/math/math_funcs.h"

class String;
struct Vector4i;

struct [[nodiscard]] Vector4 {
	static const int AXIS_COUNT = 4;

	enum Axis {
		AXIS_X,
		AXIS_Y,
		AXIS_Z,
		AXIS_W,
	};

	union {
		struct {
			real_t x;
			real_t y;
			real_t z;
			real_t w;
		};
		real_t coord[4] = { 0, 0, 0, 0 };
	};

	constexpr Vector4() {}
	constexpr Vector4(real_t p_x, real_t p_y, real_t p_z, real_t p_w) :
			x(p_x), y(p_y), z(p_z), w(p_w) {}

	real_t &operator[](int p_axis) {
		CRASH_BAD_INDEX(p_axis, 4);
		return coord[p_axis];
	}
	const real_t &operator[](int p_axis) const {
		CRASH_BAD_INDEX(p_axis, 4);
		return coord[p_axis];
	}

	// Ties go to the later axis for the minimum and the earlier for the
	// maximum; a NaN component is never chosen.
	Axis min_axis_index() const;
	Axis max_axis_index() const;

	Vector4 min(const Vector4 &p_v) const { return Vector4(x < p_v.x ? x : p_v.x, y < p_v.y ? y : p_v.y, z < p_v.z ? z : p_v.z, w < p_v.w ? w : p_v.w); }
	Vector4 max(const Vector4 &p_v) const { return Vector4(x > p_v.x ? x : p_v.x, y > p_v.y ? y : p_v.y, z > p_v.z ? z : p_v.z, w > p_v.w ? w : p_v.w); }
	Vector4 minf(real_t p_scalar) const { return min(Vector4(p_scalar, p_scalar, p_scalar, p_scalar)); }
	Vector4 maxf(real_t p_scalar) const { return max(Vector4(p_scalar, p_scalar, p_scalar, p_scalar)); }

	bool is_equal_approx(const Vector4 &p_vec4) const;
	// Exact equality in which NaN equals NaN.
	bool is_same(const Vector4 &p_vec4) const;
	bool is_zero_approx() const;
	bool is_finite() const;

	real_t length_squared() const { return dot(*this); }
	real_t length() const;
	// A vector with an infinite or NaN component, or whose squared length is
	// 0 (also by overflow), becomes the zero vector.
	void normalize();
	Vector4 normalized() const;
	bool is_normalized() const;

	real_t distance_to(const Vector4 &p_to) const;
	real_t distance_squared_to(const Vector4 &p_to) const;
	Vector4 direction_to(const Vector4 &p_to) const;

	real_t dot(const Vector4 &p_vec4) const { return x * p_vec4.x + y * p_vec4.y + z * p_vec4.z + w * p_vec4.w; }

	Vector4 abs() const;
	Vector4 sign() const;
	Vector4 floor() const;
	Vector4 ceil() const;
	Vector4 round() const;
	Vector4 lerp(const Vector4 &p_to, real_t p_weight) const;
	Vector4 cubic_interpolate(const Vector4 &p_b, const Vector4 &p_pre_a, const Vector4 &p_post_b, real_t p_weight) const;
	Vector4 cubic_interpolate_in_time(const Vector4 &p_b, const Vector4 &p_pre_a, const Vector4 &p_post_b, real_t p_weight, real_t p_b_t, real_t p_pre_a_t, real_t p_post_b_t) const;

	Vector4 posmod(real_t p_mod) const;
	Vector4 posmodv(const Vector4 &p_modv) const;
	void snap(const Vector4 &p_step);
	void snapf(real_t p_step);
	Vector4 snapped(const Vector4 &p_step) const;
	Vector4 snappedf(real_t p_step) const;
	Vector4 clamp(const Vector4 &p_min, const Vector4 &p_max) const;
	Vector4 clampf(real_t p_min, real_t p_max) const;

	// A zero component gives an infinity.
	Vector4 inverse() const;

	Vector4 operator+(const Vector4 &p_v) const { return Vector4(x + p_v.x, y + p_v.y, z + p_v.z, w + p_v.w); }
	void operator+=(const Vector4 &p_v) { *this = *this + p_v; }
	Vector4 operator-(const Vector4 &p_v) const { return Vector4(x - p_v.x, y - p_v.y, z - p_v.z, w - p_v.w); }
	void operator-=(const Vector4 &p_v) { *this = *this - p_v; }
	Vector4 operator*(const Vector4 &p_v) const { return Vector4(x * p_v.x, y * p_v.y, z * p_v.z, w * p_v.w); }
	void operator*=(const Vector4 &p_v) { *this = *this * p_v; }
	Vector4 operator/(const Vector4 &p_v) const { return Vector4(x / p_v.x, y / p_v.y, z / p_v.z, w / p_v.w); }
	void operator/=(const Vector4 &p_v) { *this = *this / p_v; }
	Vector4 operator*(real_t p_s) const { return Vector4(x * p_s, y * p_s, z * p_s, w * p_s); }
	void operator*=(real_t p_s) { *this = *this * p_s; }
	Vector4 operator/(real_t p_s) const { return Vector4(x / p_s, y / p_s, z / p_s, w / p_s); }
	void operator/=(real_t p_s) { *this = *this / p_s; }
	Vector4 operator-() const { return Vector4(-x, -y, -z, -w); }

	bool operator==(const Vector4 &p_v) const { return x == p_v.x && y == p_v.y && z == p_v.z && w == p_v.w; }
	bool operator!=(const Vector4 &p_v) const { return x != p_v.x || y != p_v.y || z != p_v.z || w != p_v.w; }
	// Lexicographic: x, then y, z and w.
	bool operator<(const Vector4 &p_v) const {
		if (x != p_v.x) {
			return x < p_v.x;
		}
		if (y != p_v.y) {
			return y < p_v.y;
		}
		if (z != p_v.z) {
			return z < p_v.z;
		}
		return w < p_v.w;
	}
	bool operator>(const Vector4 &p_v) const { return p_v < *this; }
	bool operator<=(const Vector4 &p_v) const { return *this < p_v || *this == p_v; }
	bool operator>=(const Vector4 &p_v) const { return p_v < *this || *this == p_v; }

	operator String() const;
	// Truncation toward zero; NaN and out-of-range components give INT32_MIN.
	explicit operator Vector4i() const;
};

inline Vector4 operator*(real_t p_scalar, const Vector4 &p_vec) {
	return p_vec * p_scalar;
}
