#pragma once

// A 2D vector of floats, byte for byte the engine's layout, computed by the
// library itself. Normalising has no finiteness test (a NaN or infinite
// component gives NaN, where the engine gives the zero vector), and round()
// rounds halves as floor(x + 0.5), so 0.49999997 rounds to 1.

#include <velmor_cpp/core/math_funcs.h>
#include <velmor_cpp/variant/vector2i.h>

namespace velmor {

class String;

struct Vector2 {
	real_t x = 0;
	real_t y = 0;

	constexpr Vector2() {}
	constexpr Vector2(real_t p_x, real_t p_y) :
			x(p_x), y(p_y) {}

	real_t &operator[](int p_axis) { return p_axis == 0 ? x : y; }
	const real_t &operator[](int p_axis) const { return p_axis == 0 ? x : y; }

	real_t angle() const;
	static Vector2 from_angle(real_t p_angle);
	real_t length() const;
	real_t length_squared() const;
	void normalize();
	Vector2 normalized() const;
	bool is_normalized() const;
	real_t distance_to(const Vector2 &p_to) const;
	real_t distance_squared_to(const Vector2 &p_to) const;
	real_t angle_to(const Vector2 &p_to) const;
	real_t angle_to_point(const Vector2 &p_point) const;
	real_t dot(const Vector2 &p_other) const;
	real_t cross(const Vector2 &p_other) const;
	Vector2 sign() const;
	Vector2 floor() const;
	Vector2 ceil() const;
	Vector2 round() const;
	Vector2 rotated(real_t p_angle) const;
	Vector2 posmod(real_t p_mod) const;
	Vector2 posmodv(const Vector2 &p_modv) const;
	Vector2 project(const Vector2 &p_to) const;
	Vector2 clamp(const Vector2 &p_min, const Vector2 &p_max) const;
	Vector2 clampf(real_t p_min, real_t p_max) const;
	Vector2 snapped(const Vector2 &p_step) const;
	Vector2 snappedf(real_t p_step) const;
	Vector2 limit_length(real_t p_length = 1.0f) const;
	Vector2 move_toward(const Vector2 &p_to, real_t p_delta) const;
	Vector2 slide(const Vector2 &p_normal) const;
	Vector2 bounce(const Vector2 &p_normal) const;
	Vector2 reflect(const Vector2 &p_normal) const;
	bool is_equal_approx(const Vector2 &p_other) const;
	bool is_zero_approx() const;
	bool is_finite() const;

	Vector2 operator+(const Vector2 &p_v) const { return Vector2(x + p_v.x, y + p_v.y); }
	Vector2 operator-(const Vector2 &p_v) const { return Vector2(x - p_v.x, y - p_v.y); }
	Vector2 operator*(const Vector2 &p_v) const { return Vector2(x * p_v.x, y * p_v.y); }
	Vector2 operator/(const Vector2 &p_v) const { return Vector2(x / p_v.x, y / p_v.y); }
	Vector2 operator*(real_t p_scalar) const { return Vector2(x * p_scalar, y * p_scalar); }
	Vector2 operator/(real_t p_scalar) const { return Vector2(x / p_scalar, y / p_scalar); }
	Vector2 operator-() const { return Vector2(-x, -y); }
	Vector2 &operator+=(const Vector2 &p_v) { return *this = *this + p_v; }
	Vector2 &operator-=(const Vector2 &p_v) { return *this = *this - p_v; }
	Vector2 &operator*=(const Vector2 &p_v) { return *this = *this * p_v; }
	Vector2 &operator/=(const Vector2 &p_v) { return *this = *this / p_v; }
	Vector2 &operator*=(real_t p_scalar) { return *this = *this * p_scalar; }
	Vector2 &operator/=(real_t p_scalar) { return *this = *this / p_scalar; }

	bool operator==(const Vector2 &p_v) const { return x == p_v.x && y == p_v.y; }
	bool operator!=(const Vector2 &p_v) const { return !(*this == p_v); }

	// "(x, y)", whole numbers with ".0".
	operator String() const;
	// Truncation toward zero; NaN and coordinates outside the 32-bit range
	// give INT32_MIN.
	explicit operator Vector2i() const;
};

inline Vector2 operator*(real_t p_scalar, const Vector2 &p_vector) {
	return p_vector * p_scalar;
}

static_assert(sizeof(Vector2) == 8);

} // namespace velmor
