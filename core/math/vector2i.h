#pragma once

// Vector2i: the 2D integer vector value type.

#include "core/error/error_macros.h"
#include "core/math/math_funcs.h"

class String;
struct Vector2;

struct [[nodiscard]] Vector2i {
	static const int AXIS_COUNT = 2;

	enum Axis {
		AXIS_X,
		AXIS_Y,
	};

	union {
		struct {
			union {
				int32_t x;
				int32_t width;
			};
			union {
				int32_t y;
				int32_t height;
			};
		};
		int32_t coord[2] = { 0, 0 };
	};

	constexpr Vector2i() {}
	constexpr Vector2i(int32_t p_x, int32_t p_y) :
			x(p_x), y(p_y) {}

	int32_t &operator[](int p_axis) {
		CRASH_BAD_INDEX(p_axis, 2);
		return coord[p_axis];
	}
	const int32_t &operator[](int p_axis) const {
		CRASH_BAD_INDEX(p_axis, 2);
		return coord[p_axis];
	}

	// Equal components give AXIS_X here and AXIS_Y in min_axis_index, so the
	// two always name different axes.
	Axis max_axis_index() const { return x < y ? AXIS_Y : AXIS_X; }
	Axis min_axis_index() const { return x < y ? AXIS_X : AXIS_Y; }

	Vector2i min(const Vector2i &p_v) const { return Vector2i(x < p_v.x ? x : p_v.x, y < p_v.y ? y : p_v.y); }
	Vector2i max(const Vector2i &p_v) const { return Vector2i(x > p_v.x ? x : p_v.x, y > p_v.y ? y : p_v.y); }
	Vector2i mini(int32_t p_scalar) const { return min(Vector2i(p_scalar, p_scalar)); }
	Vector2i maxi(int32_t p_scalar) const { return max(Vector2i(p_scalar, p_scalar)); }

	// Squares formed in 64 bits.
	int64_t length_squared() const;
	double length() const;
	// Length of the wrapped difference p_to - this.
	double distance_to(const Vector2i &p_to) const;
	int64_t distance_squared_to(const Vector2i &p_to) const { return (p_to - *this).length_squared(); }
	// x / y in single precision; a zero y gives an infinity or NaN.
	real_t aspect() const { return (real_t)x / (real_t)y; }

	Vector2i abs() const { return Vector2i(Math::wrapping_abs(x), Math::wrapping_abs(y)); }
	Vector2i sign() const { return Vector2i(x > 0 ? 1 : (x < 0 ? -1 : 0), y > 0 ? 1 : (y < 0 ? -1 : 0)); }
	Vector2i clamp(const Vector2i &p_min, const Vector2i &p_max) const;
	Vector2i clampi(int32_t p_min, int32_t p_max) const;
	Vector2i snapped(const Vector2i &p_step) const;
	Vector2i snappedi(int32_t p_step) const;

	Vector2i operator+(const Vector2i &p_v) const { return Vector2i(Math::wrapping_add(x, p_v.x), Math::wrapping_add(y, p_v.y)); }
	void operator+=(const Vector2i &p_v) { *this = *this + p_v; }
	Vector2i operator-(const Vector2i &p_v) const { return Vector2i(Math::wrapping_sub(x, p_v.x), Math::wrapping_sub(y, p_v.y)); }
	void operator-=(const Vector2i &p_v) { *this = *this - p_v; }
	Vector2i operator*(const Vector2i &p_v) const { return Vector2i(Math::wrapping_mul(x, p_v.x), Math::wrapping_mul(y, p_v.y)); }
	void operator*=(const Vector2i &p_v) { *this = *this * p_v; }
	Vector2i operator*(int32_t p_rvalue) const { return Vector2i(Math::wrapping_mul(x, p_rvalue), Math::wrapping_mul(y, p_rvalue)); }
	void operator*=(int32_t p_rvalue) { *this = *this * p_rvalue; }
	Vector2i operator/(const Vector2i &p_v) const { return Vector2i(Math::wrapping_div(x, p_v.x), Math::wrapping_div(y, p_v.y)); }
	void operator/=(const Vector2i &p_v) { *this = *this / p_v; }
	Vector2i operator/(int32_t p_rvalue) const { return Vector2i(Math::wrapping_div(x, p_rvalue), Math::wrapping_div(y, p_rvalue)); }
	void operator/=(int32_t p_rvalue) { *this = *this / p_rvalue; }
	Vector2i operator%(const Vector2i &p_v) const { return Vector2i(Math::wrapping_rem(x, p_v.x), Math::wrapping_rem(y, p_v.y)); }
	void operator%=(const Vector2i &p_v) { *this = *this % p_v; }
	Vector2i operator%(int32_t p_rvalue) const { return Vector2i(Math::wrapping_rem(x, p_rvalue), Math::wrapping_rem(y, p_rvalue)); }
	void operator%=(int32_t p_rvalue) { *this = *this % p_rvalue; }
	Vector2i operator-() const { return Vector2i(Math::wrapping_neg(x), Math::wrapping_neg(y)); }

	bool operator==(const Vector2i &p_v) const { return x == p_v.x && y == p_v.y; }
	bool operator!=(const Vector2i &p_v) const { return x != p_v.x || y != p_v.y; }
	// Lexicographic: x first, then y.
	bool operator<(const Vector2i &p_v) const { return x == p_v.x ? (y < p_v.y) : (x < p_v.x); }
	bool operator>(const Vector2i &p_v) const { return x == p_v.x ? (y > p_v.y) : (x > p_v.x); }
	bool operator<=(const Vector2i &p_v) const { return x == p_v.x ? (y <= p_v.y) : (x < p_v.x); }
	bool operator>=(const Vector2i &p_v) const { return x == p_v.x ? (y >= p_v.y) : (x > p_v.x); }

	operator String() const;
	operator Vector2() const;
};

inline Vector2i operator*(int32_t p_scalar, const Vector2i &p_vector) {
	return p_vector * p_scalar;
}

typedef Vector2i Size2i;
typedef Vector2i Point2i;
