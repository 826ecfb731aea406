#pragma once

// A 3D vector of floats, byte for byte the engine's layout, computed by the
// library itself. Normalising has no finiteness test: a NaN or infinite
// component gives NaN where the engine gives the zero vector.

#include <velmor_cpp/core/error_macros.h>
#include <velmor_cpp/core/math_funcs.h>
#include <velmor_cpp/variant/vector2.h>
#include <velmor_cpp/variant/vector3i.h>

namespace velmor {

class String;
struct Basis;

struct Vector3 {
	real_t x = 0;
	real_t y = 0;
	real_t z = 0;

	constexpr Vector3() {}
	constexpr Vector3(real_t p_x, real_t p_y, real_t p_z) :
			x(p_x), y(p_y), z(p_z) {}

	real_t &operator[](int p_axis) { return p_axis == 0 ? x : (p_axis == 1 ? y : z); }
	const real_t &operator[](int p_axis) const { return p_axis == 0 ? x : (p_axis == 1 ? y : z); }

	real_t length() const { return std::sqrt(x * x + y * y + z * z); }
	real_t length_squared() const { return x * x + y * y + z * z; }
	void normalize() {
		const real_t length_sq = length_squared();
		if (length_sq == 0) {
			x = y = z = 0;
			return;
		}
		const real_t len = std::sqrt(length_sq);
		x /= len;
		y /= len;
		z /= len;
	}
	Vector3 normalized() const {
		Vector3 v = *this;
		v.normalize();
		return v;
	}
	bool is_normalized() const { return Math::is_equal_approx(length_squared(), 1.0f, Math::UNIT_EPSILON); }
	real_t dot(const Vector3 &p_with) const { return x * p_with.x + y * p_with.y + z * p_with.z; }
	Vector3 cross(const Vector3 &p_with) const {
		return Vector3(
				(y * p_with.z) - (z * p_with.y),
				(z * p_with.x) - (x * p_with.z),
				(x * p_with.y) - (y * p_with.x));
	}
	Vector3 abs() const { return Vector3(std::fabs(x), std::fabs(y), std::fabs(z)); }

	void rotate(const Vector3 &p_axis, real_t p_angle);
	Vector3 rotated(const Vector3 &p_axis, real_t p_angle) const;
	void snap(const Vector3 &p_step);
	void snapf(real_t p_step);
	Vector3 snapped(const Vector3 &p_step) const;
	Vector3 snappedf(real_t p_step) const;
	Vector3 limit_length(real_t p_length = 1.0f) const;
	Vector3 move_toward(const Vector3 &p_to, real_t p_delta) const;
	Vector2 octahedron_encode() const;
	static Vector3 octahedron_decode(const Vector2 &p_oct);
	Vector2 octahedron_tangent_encode(float p_sign) const;
	static Vector3 octahedron_tangent_decode(const Vector2 &p_oct, float *r_sign);
	Basis outer(const Vector3 &p_with) const;
	Vector3 clamp(const Vector3 &p_min, const Vector3 &p_max) const;
	Vector3 clampf(real_t p_min, real_t p_max) const;
	bool is_equal_approx(const Vector3 &p_other) const;
	bool is_zero_approx() const;
	bool is_finite() const;

	// A unit vector perpendicular to this one: the cross product with the
	// axis of the smallest component. Reported under a fixed line, which the
	// runtime's log readers key on.
	Vector3 get_any_perpendicular() const {
		if (is_zero_approx()) {
			err_print_error("get_any_perpendicular", __FILE__, 337, "Condition \"is_zero_approx()\" is true. Returning: Vector3(0, 0, 0)", "The Vector3 must not be zero.");
			return Vector3(0, 0, 0);
		}
		const bool x_smallest = std::fabs(x) <= std::fabs(y) && std::fabs(x) <= std::fabs(z);
		return cross(x_smallest ? Vector3(1, 0, 0) : Vector3(0, 1, 0)).normalized();
	}

	Vector3 operator+(const Vector3 &p_v) const { return Vector3(x + p_v.x, y + p_v.y, z + p_v.z); }
	Vector3 operator-(const Vector3 &p_v) const { return Vector3(x - p_v.x, y - p_v.y, z - p_v.z); }
	Vector3 operator*(const Vector3 &p_v) const { return Vector3(x * p_v.x, y * p_v.y, z * p_v.z); }
	Vector3 operator/(const Vector3 &p_v) const { return Vector3(x / p_v.x, y / p_v.y, z / p_v.z); }
	Vector3 operator*(real_t p_scalar) const { return Vector3(x * p_scalar, y * p_scalar, z * p_scalar); }
	Vector3 operator/(real_t p_scalar) const { return Vector3(x / p_scalar, y / p_scalar, z / p_scalar); }
	Vector3 operator-() const { return Vector3(-x, -y, -z); }
	Vector3 &operator+=(const Vector3 &p_v) { return *this = *this + p_v; }
	Vector3 &operator-=(const Vector3 &p_v) { return *this = *this - p_v; }
	Vector3 &operator*=(const Vector3 &p_v) { return *this = *this * p_v; }
	Vector3 &operator/=(const Vector3 &p_v) { return *this = *this / p_v; }
	Vector3 &operator*=(real_t p_scalar) { return *this = *this * p_scalar; }
	Vector3 &operator/=(real_t p_scalar) { return *this = *this / p_scalar; }

	bool operator==(const Vector3 &p_v) const { return x == p_v.x && y == p_v.y && z == p_v.z; }
	bool operator!=(const Vector3 &p_v) const { return !(*this == p_v); }

	// "(x, y, z)", whole numbers with ".0".
	operator String() const;
	// Truncation toward zero; NaN and coordinates outside the 32-bit range
	// give INT32_MIN.
	explicit operator Vector3i() const;
};

inline Vector3 operator*(real_t p_scalar, const Vector3 &p_vector) {
	return p_vector * p_scalar;
}

static_assert(sizeof(Vector3) == 12);

} // namespace velmor
