#pragma once

// Vector4i: the 4D integer vector value type.

#include "core/error/error_macros.h"
#include "core/math/math_funcs.h"

class String;
struct Vector4;

// Arithmetic wraps modulo 2^32 as for Vector2i.
struct [[nodiscard]] Vector4i {
	static const int AXIS_COUNT = 4;

	enum Axis {
		AXIS_X,
		AXIS_Y,
		AXIS_Z,
		AXIS_W,
	};

	union {
		struct {
			int32_t x;
			int32_t y;
			int32_t z;
			int32_t w;
		};
		int32_t coord[4] = { 0, 0, 0, 0 };
	};

	constexpr Vector4i() {}
	constexpr Vector4i(int32_t p_x, int32_t p_y, int32_t p_z, int32_t p_w) :
			x(p_x), y(p_y), z(p_z), w(p_w) {}
	// Each component truncated toward zero; NaN and out-of-range components
	// give INT32_MIN.
	explicit Vector4i(const Vector4 &p_vec4);

	int32_t &operator[](int p_axis) {
		CRASH_BAD_INDEX(p_axis, 4);
		return coord[p_axis];
	}
	const int32_t &operator[](int p_axis) const {
		CRASH_BAD_INDEX(p_axis, 4);
		return coord[p_axis];
	}

	// Ties go to the later axis.
	Axis min_axis_index() const;
	// Ties go to the earlier axis.
	Axis max_axis_index() const;

	Vector4i min(const Vector4i &p_v) const { return Vector4i(x < p_v.x ? x : p_v.x, y < p_v.y ? y : p_v.y, z < p_v.z ? z : p_v.z, w < p_v.w ? w : p_v.w); }
	Vector4i max(const Vector4i &p_v) const { return Vector4i(x > p_v.x ? x : p_v.x, y > p_v.y ? y : p_v.y, z > p_v.z ? z : p_v.z, w > p_v.w ? w : p_v.w); }
	Vector4i mini(int32_t p_scalar) const { return min(Vector4i(p_scalar, p_scalar, p_scalar, p_scalar)); }
	Vector4i maxi(int32_t p_scalar) const { return max(Vector4i(p_scalar, p_scalar, p_scalar, p_scalar)); }

	// Squares formed and summed in 64 bits; a sum past the signed 64-bit
	// range (only near INT32_MIN components) wraps instead of overflowing.
	int64_t length_squared() const;
	// Exact up to the rounding of the final conversion to double, also where
	// length_squared wraps.
	double length() const;
	// Of the wrapped difference p_to - this.
	double distance_to(const Vector4i &p_to) const { return (p_to - *this).length(); }
	int64_t distance_squared_to(const Vector4i &p_to) const { return (p_to - *this).length_squared(); }

	Vector4i abs() const { return Vector4i(Math::wrapping_abs(x), Math::wrapping_abs(y), Math::wrapping_abs(z), Math::wrapping_abs(w)); }
	Vector4i sign() const;
	Vector4i clamp(const Vector4i &p_min, const Vector4i &p_max) const;
	Vector4i clampi(int32_t p_min, int32_t p_max) const;
	Vector4i snapped(const Vector4i &p_step) const;
	Vector4i snappedi(int32_t p_step) const;

	Vector4i operator+(const Vector4i &p_v) const { return Vector4i(Math::wrapping_add(x, p_v.x), Math::wrapping_add(y, p_v.y), Math::wrapping_add(z, p_v.z), Math::wrapping_add(w, p_v.w)); }
	Vector4i &operator+=(const Vector4i &p_v) { return *this = *this + p_v; }
	Vector4i operator-(const Vector4i &p_v) const { return Vector4i(Math::wrapping_sub(x, p_v.x), Math::wrapping_sub(y, p_v.y), Math::wrapping_sub(z, p_v.z), Math::wrapping_sub(w, p_v.w)); }
	Vector4i &operator-=(const Vector4i &p_v) { return *this = *this - p_v; }
	Vector4i operator*(const Vector4i &p_v) const { return Vector4i(Math::wrapping_mul(x, p_v.x), Math::wrapping_mul(y, p_v.y), Math::wrapping_mul(z, p_v.z), Math::wrapping_mul(w, p_v.w)); }
	Vector4i &operator*=(const Vector4i &p_v) { return *this = *this * p_v; }
	Vector4i operator*(int32_t p_s) const { return Vector4i(Math::wrapping_mul(x, p_s), Math::wrapping_mul(y, p_s), Math::wrapping_mul(z, p_s), Math::wrapping_mul(w, p_s)); }
	Vector4i &operator*=(int32_t p_s) { return *this = *this * p_s; }
	Vector4i operator/(const Vector4i &p_v) const { return Vector4i(Math::wrapping_div(x, p_v.x), Math::wrapping_div(y, p_v.y), Math::wrapping_div(z, p_v.z), Math::wrapping_div(w, p_v.w)); }
	Vector4i &operator/=(const Vector4i &p_v) { return *this = *this / p_v; }
	Vector4i operator/(int32_t p_s) const { return Vector4i(Math::wrapping_div(x, p_s), Math::wrapping_div(y, p_s), Math::wrapping_div(z, p_s), Math::wrapping_div(w, p_s)); }
	Vector4i &operator/=(int32_t p_s) { return *this = *this / p_s; }
	Vector4i operator%(const Vector4i &p_v) const { return Vector4i(Math::wrapping_rem(x, p_v.x), Math::wrapping_rem(y, p_v.y), Math::wrapping_rem(z, p_v.z), Math::wrapping_rem(w, p_v.w)); }
	Vector4i operator%(int32_t p_s) const { return Vector4i(Math::wrapping_rem(x, p_s), Math::wrapping_rem(y, p_s), Math::wrapping_rem(z, p_s), Math::wrapping_rem(w, p_s)); }
	Vector4i operator-() const { return Vector4i(Math::wrapping_neg(x), Math::wrapping_neg(y), Math::wrapping_neg(z), Math::wrapping_neg(w)); }

	bool operator==(const Vector4i &p_v) const { return x == p_v.x && y == p_v.y && z == p_v.z && w == p_v.w; }
	bool operator!=(const Vector4i &p_v) const { return !(*this == p_v); }
	// Lexicographic: x, then y, z and w.
	bool operator<(const Vector4i &p_v) const {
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
	bool operator>(const Vector4i &p_v) const { return p_v < *this; }
	bool operator<=(const Vector4i &p_v) const { return !(p_v < *this); }
	bool operator>=(const Vector4i &p_v) const { return !(*this < p_v); }

	operator String() const;
	operator Vector4() const;
};

inline Vector4i operator*(int32_t p_scalar, const Vector4i &p_vector) {
	return p_vector * p_scalar;
}
