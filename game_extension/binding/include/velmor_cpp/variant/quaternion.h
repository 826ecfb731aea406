#pragma once

// A rotation as a unit quaternion (x, y, z, w), byte for byte the engine's
// layout, computed by the library itself. The default is the identity
// (0, 0, 0, 1). The arc cosines here are not clamped: an argument that
// rounding pushed past 1 gives NaN, where the engine gives 0 (get_angle of
// w = 1.0000001, for example).

#include <velmor_cpp/variant/vector3.h>

namespace velmor {

class String;

struct Quaternion {
	real_t x = 0;
	real_t y = 0;
	real_t z = 0;
	real_t w = 1;

	constexpr Quaternion() {}
	constexpr Quaternion(real_t p_x, real_t p_y, real_t p_z, real_t p_w) :
			x(p_x), y(p_y), z(p_z), w(p_w) {}
	// The rotation about the axis by the angle; an axis of zero length gives
	// (0, 0, 0, 0).
	Quaternion(const Vector3 &p_axis, real_t p_angle);

	real_t &operator[](int p_index) { return p_index == 0 ? x : (p_index == 1 ? y : (p_index == 2 ? z : w)); }
	const real_t &operator[](int p_index) const { return p_index == 0 ? x : (p_index == 1 ? y : (p_index == 2 ? z : w)); }

	real_t dot(const Quaternion &p_q) const { return x * p_q.x + y * p_q.y + z * p_q.z + w * p_q.w; }
	real_t length_squared() const { return dot(*this); }

	// From Euler angles in YXZ order.
	static Quaternion from_euler(const Vector3 &p_euler);
	Vector3 get_euler(int p_order = 2) const;
	bool is_equal_approx(const Quaternion &p_q) const;
	bool is_finite() const;
	real_t length() const;
	// Multiplies by 1 / length: a zero quaternion gives NaN or infinities.
	void normalize();
	Quaternion normalized() const;
	bool is_normalized() const;
	Quaternion inverse() const;
	Vector3 get_axis() const;
	real_t get_angle() const;
	real_t angle_to(const Quaternion &p_to) const;
	Quaternion log() const;
	Quaternion exp() const;
	Quaternion slerp(const Quaternion &p_to, real_t p_weight) const;
	Quaternion slerpni(const Quaternion &p_to, real_t p_weight) const;
	Quaternion spherical_cubic_interpolate(const Quaternion &p_b, const Quaternion &p_pre_a, const Quaternion &p_post_b, real_t p_weight) const;
	Quaternion spherical_cubic_interpolate_in_time(const Quaternion &p_b, const Quaternion &p_pre_a, const Quaternion &p_post_b, real_t p_weight, real_t p_b_t, real_t p_pre_a_t, real_t p_post_b_t) const;

	// The Hamilton product this * q.
	Quaternion operator*(const Quaternion &p_q) const;
	Quaternion &operator*=(const Quaternion &p_q);

	Quaternion operator+(const Quaternion &p_q) const { return Quaternion(x + p_q.x, y + p_q.y, z + p_q.z, w + p_q.w); }
	Quaternion operator-(const Quaternion &p_q) const { return Quaternion(x - p_q.x, y - p_q.y, z - p_q.z, w - p_q.w); }
	Quaternion operator-() const { return Quaternion(-x, -y, -z, -w); }
	Quaternion operator*(real_t p_s) const { return Quaternion(x * p_s, y * p_s, z * p_s, w * p_s); }
	Quaternion operator/(real_t p_s) const { return *this * (1.0f / p_s); }

	bool operator==(const Quaternion &p_q) const { return x == p_q.x && y == p_q.y && z == p_q.z && w == p_q.w; }
	bool operator!=(const Quaternion &p_q) const { return !(*this == p_q); }

	// "(x, y, z, w)", whole numbers without ".0".
	operator String() const;
};

inline Quaternion operator*(real_t p_s, const Quaternion &p_q) {
	return p_q * p_s;
}

static_assert(sizeof(Quaternion) == 16);

} // namespace velmor
