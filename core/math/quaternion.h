#pragma once

// Quaternion: the rotation quaternion value type.

#include "core/math/euler_order.h"
#include "core/math/math_funcs.h"
#include "core/math/vector3.h"

class String;

// A rotation quaternion: (x, y, z) is the vector part, w the scalar part.
// (0, 0, 0, 1) is the identity; the rotation by θ about the unit axis n is
// (n · sin(θ/2), cos(θ/2)). No operation checks that its inputs are unit
// length; degenerate inputs flow through the formulas.
struct [[nodiscard]] Quaternion {
	union {
		struct {
			real_t x;
			real_t y;
			real_t z;
			real_t w;
		};
		real_t components[4] = { 0, 0, 0, 1.0 };
	};

	real_t &operator[](int p_idx) {
		CRASH_BAD_INDEX(p_idx, 4);
		return components[p_idx];
	}
	const real_t &operator[](int p_idx) const {
		CRASH_BAD_INDEX(p_idx, 4);
		return components[p_idx];
	}

	real_t length_squared() const { return dot(*this); }
	real_t length() const;
	// No zero check: the zero quaternion becomes NaN.
	void normalize();
	Quaternion normalized() const;
	bool is_normalized() const;
	// The conjugate; the inverse rotation of a unit quaternion.
	Quaternion inverse() const { return Quaternion(-x, -y, -z, w); }
	Quaternion log() const;
	Quaternion exp() const;
	real_t dot(const Quaternion &p_q) const { return x * p_q.x + y * p_q.y + z * p_q.z + w * p_q.w; }
	real_t angle_to(const Quaternion &p_to) const;

	Vector3 get_euler(EulerOrder p_order = EulerOrder::YXZ) const;
	static Quaternion from_euler(const Vector3 &p_euler);

	// Shortest-path spherical blend; nearly equal rotations blend linearly.
	Quaternion slerp(const Quaternion &p_to, real_t p_weight) const;
	// Spherical blend without the shortest-path flip.
	Quaternion slerpni(const Quaternion &p_to, real_t p_weight) const;
	Quaternion spherical_cubic_interpolate(const Quaternion &p_b, const Quaternion &p_pre_a, const Quaternion &p_post_b, real_t p_weight) const;
	Quaternion spherical_cubic_interpolate_in_time(const Quaternion &p_b, const Quaternion &p_pre_a, const Quaternion &p_post_b, real_t p_weight, real_t p_b_t, real_t p_pre_a_t, real_t p_post_b_t) const;

	Vector3 get_axis() const;
	real_t get_angle() const;

	bool is_equal_approx(const Quaternion &p_q) const;
	// Exact equality in which NaN equals NaN.
	bool is_same(const Quaternion &p_q) const;
	bool is_finite() const;

	// Rotates a vector by this (unit) quaternion.
	Vector3 xform(const Vector3 &p_v) const {
		const Vector3 xyz(x, y, z);
		const Vector3 uv = xyz.cross(p_v);
		return p_v + ((uv * w) + xyz.cross(uv)) * ((real_t)2);
	}
	Vector3 xform_inv(const Vector3 &p_v) const { return inverse().xform(p_v); }

	// Hamilton product: p_q is applied first.
	void operator*=(const Quaternion &p_q);
	Quaternion operator*(const Quaternion &p_q) const;

	void operator+=(const Quaternion &p_q) {
		x += p_q.x;
		y += p_q.y;
		z += p_q.z;
		w += p_q.w;
	}
	void operator-=(const Quaternion &p_q) {
		x -= p_q.x;
		y -= p_q.y;
		z -= p_q.z;
		w -= p_q.w;
	}
	void operator*=(real_t p_s) {
		x *= p_s;
		y *= p_s;
		z *= p_s;
		w *= p_s;
	}
	void operator/=(real_t p_s) { *this *= (real_t)1.0 / p_s; }
	Quaternion operator+(const Quaternion &p_q) const { return Quaternion(x + p_q.x, y + p_q.y, z + p_q.z, w + p_q.w); }
	Quaternion operator-(const Quaternion &p_q) const { return Quaternion(x - p_q.x, y - p_q.y, z - p_q.z, w - p_q.w); }
	Quaternion operator-() const { return Quaternion(-x, -y, -z, -w); }
	Quaternion operator*(real_t p_s) const { return Quaternion(x * p_s, y * p_s, z * p_s, w * p_s); }
	Quaternion operator/(real_t p_s) const { return *this * ((real_t)1.0 / p_s); }

	bool operator==(const Quaternion &p_q) const { return x == p_q.x && y == p_q.y && z == p_q.z && w == p_q.w; }
	bool operator!=(const Quaternion &p_q) const { return !(*this == p_q); }

	// "(x, y, z, w)"; integral components print without ".0".
	operator String() const;

	constexpr Quaternion() {}
	constexpr Quaternion(real_t p_x, real_t p_y, real_t p_z, real_t p_w) :
			x(p_x), y(p_y), z(p_z), w(p_w) {}
	// The rotation by p_angle about p_axis, which need not be of unit length.
	// A zero axis gives the all-zero quaternion, not the identity.
	Quaternion(const Vector3 &p_axis, real_t p_angle);
	// The shortest rotation that turns the direction p_arc_from into
	// p_arc_to; opposite directions turn about a perpendicular axis.
	Quaternion(const Vector3 &p_arc_from, const Vector3 &p_arc_to);
};

inline Quaternion operator*(real_t p_real, const Quaternion &p_quaternion) {
	return p_quaternion * p_real;
}
