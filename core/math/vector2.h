#pragma once

// Vector2: the 2D float vector value type.

#include "core/error/error_macros.h"
#include "core/math/math_funcs.h"

class String;
struct Vector2i;

struct [[nodiscard]] Vector2 {
	static const int AXIS_COUNT = 2;

	enum Axis {
		AXIS_X,
		AXIS_Y,
	};

	union {
		struct {
			union {
				real_t x;
				real_t width;
			};
			union {
				real_t y;
				real_t height;
			};
		};
		real_t coord[2] = { 0, 0 };
	};

	constexpr Vector2() {}
	constexpr Vector2(real_t p_x, real_t p_y) :
			x(p_x), y(p_y) {}

	real_t &operator[](int p_axis) {
		CRASH_BAD_INDEX(p_axis, 2);
		return coord[p_axis];
	}
	const real_t &operator[](int p_axis) const {
		CRASH_BAD_INDEX(p_axis, 2);
		return coord[p_axis];
	}

	Axis min_axis_index() const { return x < y ? AXIS_X : AXIS_Y; }
	Axis max_axis_index() const { return x < y ? AXIS_Y : AXIS_X; }

	real_t angle() const;
	static Vector2 from_angle(real_t p_angle);
	real_t angle_to(const Vector2 &p_vector2) const;
	real_t angle_to_point(const Vector2 &p_vector2) const;
	Vector2 rotated(real_t p_by) const;

	real_t length() const;
	real_t length_squared() const;
	void normalize();
	Vector2 normalized() const;
	bool is_normalized() const;
	Vector2 limit_length(real_t p_len = 1.0) const;

	real_t distance_to(const Vector2 &p_vector2) const;
	real_t distance_squared_to(const Vector2 &p_vector2) const;
	Vector2 direction_to(const Vector2 &p_to) const {
		Vector2 ret(p_to.x - x, p_to.y - y);
		ret.normalize();
		return ret;
	}

	real_t dot(const Vector2 &p_other) const;
	real_t cross(const Vector2 &p_other) const;
	Vector2 project(const Vector2 &p_to) const;
	Vector2 slide(const Vector2 &p_normal) const;
	Vector2 bounce(const Vector2 &p_normal) const;
	Vector2 reflect(const Vector2 &p_normal) const;
	Vector2 move_toward(const Vector2 &p_to, real_t p_delta) const;

	Vector2 min(const Vector2 &p_vector2) const { return Vector2(x < p_vector2.x ? x : p_vector2.x, y < p_vector2.y ? y : p_vector2.y); }
	Vector2 max(const Vector2 &p_vector2) const { return Vector2(x > p_vector2.x ? x : p_vector2.x, y > p_vector2.y ? y : p_vector2.y); }

	Vector2 minf(real_t p_scalar) const { return min(Vector2(p_scalar, p_scalar)); }
	Vector2 maxf(real_t p_scalar) const { return max(Vector2(p_scalar, p_scalar)); }

	Vector2 lerp(const Vector2 &p_to, real_t p_weight) const {
		return Vector2(Math::lerp(x, p_to.x, p_weight), Math::lerp(y, p_to.y, p_weight));
	}
	// Turns toward p_to by the angle between the two and blends the lengths;
	// a zero vector on either side falls back to lerp().
	Vector2 slerp(const Vector2 &p_to, real_t p_weight) const;
	// Catmull-Rom through p_pre_a, this, p_b and p_post_b.
	Vector2 cubic_interpolate(const Vector2 &p_b, const Vector2 &p_pre_a, const Vector2 &p_post_b, real_t p_weight) const;
	// The same with the keys at uneven times (p_pre_a_t <= 0 < p_b_t <
	// p_post_b_t); coinciding times fall back to fixed ratios.
	Vector2 cubic_interpolate_in_time(const Vector2 &p_b, const Vector2 &p_pre_a, const Vector2 &p_post_b, real_t p_weight, real_t p_b_t, real_t p_pre_a_t, real_t p_post_b_t) const;
	// Cubic Bezier from this point through two control points to p_end, and
	// its derivative.
	Vector2 bezier_interpolate(const Vector2 &p_control_1, const Vector2 &p_control_2, const Vector2 &p_end, real_t p_t) const;
	Vector2 bezier_derivative(const Vector2 &p_control_1, const Vector2 &p_control_2, const Vector2 &p_end, real_t p_t) const;

	// x / y; a zero y gives an infinity or NaN.
	real_t aspect() const { return width / height; }
	// A quarter turn: (y, -x).
	Vector2 orthogonal() const { return Vector2(y, -x); }

	Vector2 abs() const { return Vector2(Math::abs(x), Math::abs(y)); }
	Vector2 sign() const;
	Vector2 floor() const;
	Vector2 ceil() const;
	Vector2 round() const;
	Vector2 posmod(real_t p_mod) const;
	Vector2 posmodv(const Vector2 &p_modv) const;
	Vector2 snapped(const Vector2 &p_step) const;
	Vector2 snappedf(real_t p_step) const;
	Vector2 clamp(const Vector2 &p_min, const Vector2 &p_max) const;
	Vector2 clampf(real_t p_min, real_t p_max) const;

	bool is_equal_approx(const Vector2 &p_v) const;
	bool is_same(const Vector2 &p_v) const;
	bool is_zero_approx() const;
	bool is_finite() const;

	Vector2 operator+(const Vector2 &p_v) const { return Vector2(x + p_v.x, y + p_v.y); }
	void operator+=(const Vector2 &p_v) {
		x += p_v.x;
		y += p_v.y;
	}
	Vector2 operator-(const Vector2 &p_v) const { return Vector2(x - p_v.x, y - p_v.y); }
	void operator-=(const Vector2 &p_v) {
		x -= p_v.x;
		y -= p_v.y;
	}
	Vector2 operator*(const Vector2 &p_v) const { return Vector2(x * p_v.x, y * p_v.y); }
	void operator*=(const Vector2 &p_v) {
		x *= p_v.x;
		y *= p_v.y;
	}
	Vector2 operator/(const Vector2 &p_v) const { return Vector2(x / p_v.x, y / p_v.y); }
	void operator/=(const Vector2 &p_v) {
		x /= p_v.x;
		y /= p_v.y;
	}
	Vector2 operator*(real_t p_rvalue) const { return Vector2(x * p_rvalue, y * p_rvalue); }
	void operator*=(real_t p_rvalue) {
		x *= p_rvalue;
		y *= p_rvalue;
	}
	Vector2 operator/(real_t p_rvalue) const { return Vector2(x / p_rvalue, y / p_rvalue); }
	void operator/=(real_t p_rvalue) {
		x /= p_rvalue;
		y /= p_rvalue;
	}
	Vector2 operator-() const { return Vector2(-x, -y); }

	bool operator==(const Vector2 &p_vec2) const { return x == p_vec2.x && y == p_vec2.y; }
	bool operator!=(const Vector2 &p_vec2) const { return x != p_vec2.x || y != p_vec2.y; }
	// Lexicographic: x first, then y.
	bool operator<(const Vector2 &p_vec2) const { return x == p_vec2.x ? (y < p_vec2.y) : (x < p_vec2.x); }
	bool operator>(const Vector2 &p_vec2) const { return x == p_vec2.x ? (y > p_vec2.y) : (x > p_vec2.x); }
	bool operator<=(const Vector2 &p_vec2) const { return x == p_vec2.x ? (y <= p_vec2.y) : (x < p_vec2.x); }
	bool operator>=(const Vector2 &p_vec2) const { return x == p_vec2.x ? (y >= p_vec2.y) : (x > p_vec2.x); }

	operator String() const;
	// Explicit: it truncates, and an implicit form would make mixed scalar
	// products such as 2 * Vector2 ambiguous.
	explicit operator Vector2i() const;
};

inline Vector2 operator*(real_t p_scalar, const Vector2 &p_vec) {
	return p_vec * p_scalar;
}

typedef Vector2 Size2;
typedef Vector2 Point2;
