#pragma once

// A 4D vector of floats, byte for byte the engine's layout, computed by the
// library itself. Normalising has no finiteness test, and round() rounds
// halves as floor(x + 0.5) (see Vector2).

#include <velmor_cpp/core/math_funcs.h>
#include <velmor_cpp/variant/vector4i.h>

namespace velmor {

class String;

struct Vector4 {
	real_t x = 0;
	real_t y = 0;
	real_t z = 0;
	real_t w = 0;

	constexpr Vector4() {}
	constexpr Vector4(real_t p_x, real_t p_y, real_t p_z, real_t p_w) :
			x(p_x), y(p_y), z(p_z), w(p_w) {}

	real_t &operator[](int p_axis) { return p_axis == 0 ? x : (p_axis == 1 ? y : (p_axis == 2 ? z : w)); }
	const real_t &operator[](int p_axis) const { return p_axis == 0 ? x : (p_axis == 1 ? y : (p_axis == 2 ? z : w)); }

	real_t dot(const Vector4 &p_other) const { return x * p_other.x + y * p_other.y + z * p_other.z + w * p_other.w; }
	real_t length_squared() const { return dot(*this); }

	// Ties go to the later axis.
	int min_axis_index() const;
	// Ties go to the earlier axis.
	int max_axis_index() const;
	bool is_equal_approx(const Vector4 &p_other) const;
	bool is_zero_approx() const;
	bool is_finite() const;
	real_t length() const;
	void normalize();
	Vector4 normalized() const;
	bool is_normalized() const;
	real_t distance_to(const Vector4 &p_to) const;
	real_t distance_squared_to(const Vector4 &p_to) const;
	Vector4 direction_to(const Vector4 &p_to) const;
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
	Vector4 inverse() const;
	Vector4 clamp(const Vector4 &p_min, const Vector4 &p_max) const;
	Vector4 clampf(real_t p_min, real_t p_max) const;

	Vector4 operator+(const Vector4 &p_v) const { return Vector4(x + p_v.x, y + p_v.y, z + p_v.z, w + p_v.w); }
	Vector4 operator-(const Vector4 &p_v) const { return Vector4(x - p_v.x, y - p_v.y, z - p_v.z, w - p_v.w); }
	Vector4 operator*(const Vector4 &p_v) const { return Vector4(x * p_v.x, y * p_v.y, z * p_v.z, w * p_v.w); }
	Vector4 operator/(const Vector4 &p_v) const { return Vector4(x / p_v.x, y / p_v.y, z / p_v.z, w / p_v.w); }
	Vector4 operator*(real_t p_scalar) const { return Vector4(x * p_scalar, y * p_scalar, z * p_scalar, w * p_scalar); }
	Vector4 operator/(real_t p_scalar) const { return Vector4(x / p_scalar, y / p_scalar, z / p_scalar, w / p_scalar); }
	Vector4 operator-() const { return Vector4(-x, -y, -z, -w); }
	Vector4 &operator+=(const Vector4 &p_v) { return *this = *this + p_v; }
	Vector4 &operator-=(const Vector4 &p_v) { return *this = *this - p_v; }
	Vector4 &operator*=(real_t p_scalar) { return *this = *this * p_scalar; }
	Vector4 &operator/=(real_t p_scalar) { return *this = *this / p_scalar; }

	bool operator==(const Vector4 &p_v) const { return x == p_v.x && y == p_v.y && z == p_v.z && w == p_v.w; }
	bool operator!=(const Vector4 &p_v) const { return !(*this == p_v); }

	// "(x, y, z, w)", whole numbers with ".0".
	operator String() const;
	// Truncation toward zero; NaN and coordinates outside the 32-bit range
	// give INT32_MIN.
	explicit operator Vector4i() const;
};

inline Vector4 operator*(real_t p_scalar, const Vector4 &p_vector) {
	return p_vector * p_scalar;
}

static_assert(sizeof(Vector4) == 16);

} // namespace velmor
