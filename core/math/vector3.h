#pragma once

// Vector3: the 3D float vector value type.

#include "core/error/error_macros.h"
#include "core/math/math_funcs.h"
#include "core/math/vector2.h"

class String;
struct Basis;
struct Vector3i;

struct [[nodiscard]] Vector3 {
	static const int AXIS_COUNT = 3;

	enum Axis {
		AXIS_X,
		AXIS_Y,
		AXIS_Z,
	};

	union {
		struct {
			real_t x;
			real_t y;
			real_t z;
		};
		real_t coord[3] = { 0, 0, 0 };
	};

	constexpr Vector3() {}
	constexpr Vector3(real_t p_x, real_t p_y, real_t p_z) :
			x(p_x), y(p_y), z(p_z) {}

	const real_t &operator[](int p_axis) const {
		CRASH_BAD_INDEX(p_axis, 3);
		return coord[p_axis];
	}
	real_t &operator[](int p_axis) {
		CRASH_BAD_INDEX(p_axis, 3);
		return coord[p_axis];
	}

	// Ties go to the later axis for the minimum and the earlier for the maximum.
	Axis min_axis_index() const { return x < y ? (x < z ? AXIS_X : AXIS_Z) : (y < z ? AXIS_Y : AXIS_Z); }
	Axis max_axis_index() const { return x < y ? (y < z ? AXIS_Z : AXIS_Y) : (x < z ? AXIS_Z : AXIS_X); }

	Vector3 min(const Vector3 &p_v) const { return Vector3(x < p_v.x ? x : p_v.x, y < p_v.y ? y : p_v.y, z < p_v.z ? z : p_v.z); }
	Vector3 max(const Vector3 &p_v) const { return Vector3(x > p_v.x ? x : p_v.x, y > p_v.y ? y : p_v.y, z > p_v.z ? z : p_v.z); }

	real_t length() const { return Math::sqrt(x * x + y * y + z * z); }
	real_t length_squared() const { return x * x + y * y + z * z; }

	// A vector with an infinite or NaN component, or whose squared length is
	// 0 (also by overflow), becomes the zero vector.
	void normalize() {
		if (!is_finite()) {
			x = y = z = 0;
			return;
		}
		real_t lengthsq = length_squared();
		if (lengthsq == 0) {
			x = y = z = 0;
		} else {
			real_t length = Math::sqrt(lengthsq);
			x /= length;
			y /= length;
			z /= length;
		}
	}
	Vector3 normalized() const {
		Vector3 v = *this;
		v.normalize();
		return v;
	}
	bool is_normalized() const { return Math::is_equal_approx(length_squared(), (real_t)1, (real_t)UNIT_EPSILON); }
	Vector3 inverse() const { return Vector3(1 / x, 1 / y, 1 / z); }
	Vector3 limit_length(real_t p_len = 1.0) const;

	void zero() { x = y = z = 0; }

	void snap(const Vector3 &p_step);
	void snapf(real_t p_step);
	Vector3 snapped(const Vector3 &p_step) const;
	Vector3 snappedf(real_t p_step) const;

	Vector3 minf(real_t p_scalar) const { return min(Vector3(p_scalar, p_scalar, p_scalar)); }
	Vector3 maxf(real_t p_scalar) const { return max(Vector3(p_scalar, p_scalar, p_scalar)); }

	Vector3 lerp(const Vector3 &p_to, real_t p_weight) const {
		return Vector3(x + (p_to.x - x) * p_weight, y + (p_to.y - y) * p_weight, z + (p_to.z - z) * p_weight);
	}
	// Turns toward p_to about their common normal and blends the lengths;
	// a zero or parallel vector falls back to lerp().
	Vector3 slerp(const Vector3 &p_to, real_t p_weight) const;
	// Catmull-Rom through p_pre_a, this, p_b and p_post_b.
	Vector3 cubic_interpolate(const Vector3 &p_b, const Vector3 &p_pre_a, const Vector3 &p_post_b, real_t p_weight) const;
	// The same with the keys at uneven times; coinciding times fall back to
	// fixed ratios.
	Vector3 cubic_interpolate_in_time(const Vector3 &p_b, const Vector3 &p_pre_a, const Vector3 &p_post_b, real_t p_weight, real_t p_b_t, real_t p_pre_a_t, real_t p_post_b_t) const;
	Vector3 bezier_interpolate(const Vector3 &p_control_1, const Vector3 &p_control_2, const Vector3 &p_end, real_t p_t) const;
	Vector3 bezier_derivative(const Vector3 &p_control_1, const Vector3 &p_control_2, const Vector3 &p_end, real_t p_t) const;

	// Unsigned angle in [0, pi].
	real_t angle_to(const Vector3 &p_to) const { return Math::atan2(cross(p_to).length(), dot(p_to)); }
	// The same, negative when the turn is clockwise seen along p_axis.
	real_t signed_angle_to(const Vector3 &p_to, const Vector3 &p_axis) const {
		const Vector3 cross_to = cross(p_to);
		const real_t unsigned_angle = Math::atan2(cross_to.length(), dot(p_to));
		const real_t sign = cross_to.dot(p_axis);
		return (sign < 0) ? -unsigned_angle : unsigned_angle;
	}
	Vector3 move_toward(const Vector3 &p_to, real_t p_delta) const;

	// Rotation about a unit axis (not checked) by p_angle, right-handed.
	void rotate(const Vector3 &p_axis, real_t p_angle);
	Vector3 rotated(const Vector3 &p_axis, real_t p_angle) const;
	// The basis whose row i, column j is this[i] * p_with[j].
	Basis outer(const Vector3 &p_with) const;

	Vector2 octahedron_encode() const;
	static Vector3 octahedron_decode(const Vector2 &p_oct);
	Vector2 octahedron_tangent_encode(float p_sign) const;
	static Vector3 octahedron_tangent_decode(const Vector2 &p_oct, float *r_sign);

	Vector3 cross(const Vector3 &p_with) const {
		return Vector3(
				(y * p_with.z) - (z * p_with.y),
				(z * p_with.x) - (x * p_with.z),
				(x * p_with.y) - (y * p_with.x));
	}
	real_t dot(const Vector3 &p_with) const { return x * p_with.x + y * p_with.y + z * p_with.z; }

	Vector3 abs() const { return Vector3(Math::abs(x), Math::abs(y), Math::abs(z)); }
	Vector3 floor() const { return Vector3(Math::floor(x), Math::floor(y), Math::floor(z)); }
	Vector3 sign() const { return Vector3(Math::sign(x), Math::sign(y), Math::sign(z)); }
	Vector3 ceil() const { return Vector3(Math::ceil(x), Math::ceil(y), Math::ceil(z)); }
	Vector3 round() const { return Vector3(Math::round(x), Math::round(y), Math::round(z)); }
	Vector3 clamp(const Vector3 &p_min, const Vector3 &p_max) const;
	Vector3 clampf(real_t p_min, real_t p_max) const;

	real_t distance_to(const Vector3 &p_to) const { return (p_to - *this).length(); }
	real_t distance_squared_to(const Vector3 &p_to) const { return (p_to - *this).length_squared(); }
	Vector3 direction_to(const Vector3 &p_to) const { return (p_to - *this).normalized(); }

	Vector3 posmod(real_t p_mod) const { return Vector3(Math::fposmod(x, p_mod), Math::fposmod(y, p_mod), Math::fposmod(z, p_mod)); }
	Vector3 posmodv(const Vector3 &p_modv) const { return Vector3(Math::fposmod(x, p_modv.x), Math::fposmod(y, p_modv.y), Math::fposmod(z, p_modv.z)); }
	// No guard: projecting onto the zero vector gives NaN.
	Vector3 project(const Vector3 &p_to) const { return p_to * (dot(p_to) / p_to.length_squared()); }
	Vector3 slide(const Vector3 &p_normal) const { return *this - p_normal * dot(p_normal); }
	Vector3 bounce(const Vector3 &p_normal) const { return -reflect(p_normal); }
	Vector3 reflect(const Vector3 &p_normal) const { return p_normal * 2.0f * dot(p_normal) - *this; }

	// A unit vector perpendicular to this one; the zero vector (with an
	// error) when this one is approximately zero.
	Vector3 get_any_perpendicular() const;

	bool is_equal_approx(const Vector3 &p_v) const;
	bool is_same(const Vector3 &p_v) const;
	bool is_zero_approx() const;
	bool is_finite() const;

	Vector3 &operator+=(const Vector3 &p_v) {
		x += p_v.x;
		y += p_v.y;
		z += p_v.z;
		return *this;
	}
	Vector3 operator+(const Vector3 &p_v) const { return Vector3(x + p_v.x, y + p_v.y, z + p_v.z); }
	Vector3 &operator-=(const Vector3 &p_v) {
		x -= p_v.x;
		y -= p_v.y;
		z -= p_v.z;
		return *this;
	}
	Vector3 operator-(const Vector3 &p_v) const { return Vector3(x - p_v.x, y - p_v.y, z - p_v.z); }
	Vector3 &operator*=(const Vector3 &p_v) {
		x *= p_v.x;
		y *= p_v.y;
		z *= p_v.z;
		return *this;
	}
	Vector3 operator*(const Vector3 &p_v) const { return Vector3(x * p_v.x, y * p_v.y, z * p_v.z); }
	Vector3 &operator/=(const Vector3 &p_v) {
		x /= p_v.x;
		y /= p_v.y;
		z /= p_v.z;
		return *this;
	}
	Vector3 operator/(const Vector3 &p_v) const { return Vector3(x / p_v.x, y / p_v.y, z / p_v.z); }
	Vector3 &operator*=(real_t p_scalar) {
		x *= p_scalar;
		y *= p_scalar;
		z *= p_scalar;
		return *this;
	}
	Vector3 operator*(real_t p_scalar) const { return Vector3(x * p_scalar, y * p_scalar, z * p_scalar); }
	Vector3 &operator/=(real_t p_scalar) {
		x /= p_scalar;
		y /= p_scalar;
		z /= p_scalar;
		return *this;
	}
	Vector3 operator/(real_t p_scalar) const { return Vector3(x / p_scalar, y / p_scalar, z / p_scalar); }
	Vector3 operator-() const { return Vector3(-x, -y, -z); }

	bool operator==(const Vector3 &p_v) const { return x == p_v.x && y == p_v.y && z == p_v.z; }
	bool operator!=(const Vector3 &p_v) const { return x != p_v.x || y != p_v.y || z != p_v.z; }
	// Lexicographic: x, then y, then z.
	bool operator<(const Vector3 &p_v) const {
		if (x == p_v.x) {
			if (y == p_v.y) {
				return z < p_v.z;
			}
			return y < p_v.y;
		}
		return x < p_v.x;
	}
	bool operator>(const Vector3 &p_v) const { return p_v < *this; }
	bool operator<=(const Vector3 &p_v) const { return *this < p_v || *this == p_v; }
	bool operator>=(const Vector3 &p_v) const { return p_v < *this || *this == p_v; }

	operator String() const;
	// Explicit: it truncates (see Vector2).
	explicit operator Vector3i() const;
};

inline Vector3 operator*(real_t p_scalar, const Vector3 &p_vec) {
	return p_vec * p_scalar;
}
