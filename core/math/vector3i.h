#pragma once

// Vector3i: the 3D integer vector value type.

#include "core/error/error_macros.h"
#include "core/math/math_funcs.h"

class String;
struct Vector3;

// Arithmetic wraps modulo 2^32 as for Vector2i.
struct [[nodiscard]] Vector3i {
	static const int AXIS_COUNT = 3;

	enum Axis {
		AXIS_X,
		AXIS_Y,
		AXIS_Z,
	};

	union {
		struct {
			int32_t x;
			int32_t y;
			int32_t z;
		};
		int32_t coord[3] = { 0, 0, 0 };
	};

	constexpr Vector3i() {}
	constexpr Vector3i(int32_t p_x, int32_t p_y, int32_t p_z) :
			x(p_x), y(p_y), z(p_z) {}

	const int32_t &operator[](int p_axis) const {
		CRASH_BAD_INDEX(p_axis, 3);
		return coord[p_axis];
	}
	int32_t &operator[](int p_axis) {
		CRASH_BAD_INDEX(p_axis, 3);
		return coord[p_axis];
	}

	// Ties go to the later axis.
	Axis min_axis_index() const;
	// Ties go to the earlier axis.
	Axis max_axis_index() const;

	Vector3i min(const Vector3i &p_v) const { return Vector3i(x < p_v.x ? x : p_v.x, y < p_v.y ? y : p_v.y, z < p_v.z ? z : p_v.z); }
	Vector3i max(const Vector3i &p_v) const { return Vector3i(x > p_v.x ? x : p_v.x, y > p_v.y ? y : p_v.y, z > p_v.z ? z : p_v.z); }
	Vector3i mini(int32_t p_scalar) const { return min(Vector3i(p_scalar, p_scalar, p_scalar)); }
	Vector3i maxi(int32_t p_scalar) const { return max(Vector3i(p_scalar, p_scalar, p_scalar)); }

	// Squares formed and summed in 64 bits; a sum past the signed 64-bit
	// range (only near INT32_MIN components) wraps instead of overflowing.
	int64_t length_squared() const { return (int64_t)_unsigned_length_squared(); }
	// Three squares always fit unsigned, so the length stays exact there.
	double length() const { return Math::sqrt((double)_unsigned_length_squared()); }
	// Of the wrapped difference p_to - this.
	double distance_to(const Vector3i &p_to) const { return (p_to - *this).length(); }
	int64_t distance_squared_to(const Vector3i &p_to) const { return (p_to - *this).length_squared(); }

	Vector3i abs() const { return Vector3i(Math::wrapping_abs(x), Math::wrapping_abs(y), Math::wrapping_abs(z)); }
	Vector3i sign() const { return Vector3i(x > 0 ? 1 : (x < 0 ? -1 : 0), y > 0 ? 1 : (y < 0 ? -1 : 0), z > 0 ? 1 : (z < 0 ? -1 : 0)); }
	Vector3i clamp(const Vector3i &p_min, const Vector3i &p_max) const;
	Vector3i clampi(int32_t p_min, int32_t p_max) const;
	Vector3i snapped(const Vector3i &p_step) const;
	Vector3i snappedi(int32_t p_step) const;

	Vector3i operator+(const Vector3i &p_v) const { return Vector3i(Math::wrapping_add(x, p_v.x), Math::wrapping_add(y, p_v.y), Math::wrapping_add(z, p_v.z)); }
	Vector3i &operator+=(const Vector3i &p_v) { return *this = *this + p_v; }
	Vector3i operator-(const Vector3i &p_v) const { return Vector3i(Math::wrapping_sub(x, p_v.x), Math::wrapping_sub(y, p_v.y), Math::wrapping_sub(z, p_v.z)); }
	Vector3i &operator-=(const Vector3i &p_v) { return *this = *this - p_v; }
	Vector3i operator*(const Vector3i &p_v) const { return Vector3i(Math::wrapping_mul(x, p_v.x), Math::wrapping_mul(y, p_v.y), Math::wrapping_mul(z, p_v.z)); }
	Vector3i &operator*=(const Vector3i &p_v) { return *this = *this * p_v; }
	Vector3i operator*(int32_t p_s) const { return Vector3i(Math::wrapping_mul(x, p_s), Math::wrapping_mul(y, p_s), Math::wrapping_mul(z, p_s)); }
	Vector3i &operator*=(int32_t p_s) { return *this = *this * p_s; }
	Vector3i operator/(const Vector3i &p_v) const { return Vector3i(Math::wrapping_div(x, p_v.x), Math::wrapping_div(y, p_v.y), Math::wrapping_div(z, p_v.z)); }
	Vector3i &operator/=(const Vector3i &p_v) { return *this = *this / p_v; }
	Vector3i operator/(int32_t p_s) const { return Vector3i(Math::wrapping_div(x, p_s), Math::wrapping_div(y, p_s), Math::wrapping_div(z, p_s)); }
	Vector3i &operator/=(int32_t p_s) { return *this = *this / p_s; }
	Vector3i operator%(const Vector3i &p_v) const { return Vector3i(Math::wrapping_rem(x, p_v.x), Math::wrapping_rem(y, p_v.y), Math::wrapping_rem(z, p_v.z)); }
	Vector3i operator%(int32_t p_s) const { return Vector3i(Math::wrapping_rem(x, p_s), Math::wrapping_rem(y, p_s), Math::wrapping_rem(z, p_s)); }
	Vector3i operator-() const { return Vector3i(Math::wrapping_neg(x), Math::wrapping_neg(y), Math::wrapping_neg(z)); }

	bool operator==(const Vector3i &p_v) const { return x == p_v.x && y == p_v.y && z == p_v.z; }
	bool operator!=(const Vector3i &p_v) const { return !(*this == p_v); }
	// Lexicographic: x, then y, then z.
	bool operator<(const Vector3i &p_v) const {
		if (x == p_v.x) {
			if (y == p_v.y) {
				return z < p_v.z;
			}
			return y < p_v.y;
		}
		return x < p_v.x;
	}
	bool operator>(const Vector3i &p_v) const { return p_v < *this; }
	bool operator<=(const Vector3i &p_v) const { return !(p_v < *this); }
	bool operator>=(const Vector3i &p_v) const { return !(*this < p_v); }

	operator String() const;
	operator Vector3() const;

private:
	uint64_t _unsigned_length_squared() const { return (uint64_t)((int64_t)x * x) + (uint64_t)((int64_t)y * y) + (uint64_t)((int64_t)z * z); }
};

inline Vector3i operator*(int32_t p_scalar, const Vector3i &p_vector) {
	return p_vector * p_scalar;
}
