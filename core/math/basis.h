#pragma once

// Basis: the 3x3 rotation, scale and shear matrix value type.

#include "core/math/euler_order.h"
#include "core/math/quaternion.h"
#include "core/math/vector3.h"

class String;

// A 3×3 matrix of rotation, scale and shear, stored as three rows. Its
// columns are the images of the coordinate axes: column 0 is the basis's X
// axis, column 1 its Y axis, column 2 its Z axis. Matrices act on column
// vectors, so in A · B the factor B applies first.
//
// Only indices and enumeration values are validated: a singular basis
// inverts to infinities or NaN, a non-unit axis gives a non-rotation.
struct [[nodiscard]] Basis {
	Vector3 rows[3] = {
		Vector3(1, 0, 0),
		Vector3(0, 1, 0),
		Vector3(0, 0, 1)
	};

	const Vector3 &operator[](int p_row) const { return rows[p_row]; }
	Vector3 &operator[](int p_row) { return rows[p_row]; }

	// ---- Matrix operations ----

	void invert();
	void transpose();
	Basis inverse() const;
	Basis transposed() const;
	real_t determinant() const;

	// Gram-Schmidt on the columns, in the order X, Y, Z.
	void orthonormalize();
	Basis orthonormalized() const;
	// Orthonormalizes but keeps the signed column lengths.
	void orthogonalize();
	Basis orthogonalized() const;

	// Jacobi eigen-decomposition of a symmetric basis: leaves the
	// eigenvalues on the diagonal and returns the accumulated rotation V, so
	// that V · A · Vᵀ is the final diagonal matrix.
	Basis diagonalize();

	// ---- Construction ----

	static Basis from_scale(const Vector3 &p_scale);
	void set_diagonal(const Vector3 &p_diag);
	void set_axis_angle(const Vector3 &p_axis, real_t p_angle);
	void set_quaternion(const Quaternion &p_quaternion);
	void set_euler(const Vector3 &p_euler, EulerOrder p_order = EulerOrder::YXZ);
	static Basis from_euler(const Vector3 &p_euler, EulerOrder p_order = EulerOrder::YXZ) {
		Basis b;
		b.set_euler(p_euler, p_order);
		return b;
	}
	void set_axis_angle_scale(const Vector3 &p_axis, real_t p_angle, const Vector3 &p_scale);
	void set_quaternion_scale(const Quaternion &p_quaternion, const Vector3 &p_scale);
	void set_euler_scale(const Vector3 &p_euler, const Vector3 &p_scale, EulerOrder p_order = EulerOrder::YXZ);

	// The orientation whose -Z axis (or +Z with p_use_model_front) points
	// along p_target, with Y as close to p_up as possible.
	static Basis looking_at(const Vector3 &p_target, const Vector3 &p_up = Vector3(0, 1, 0), bool p_use_model_front = false);

	// ---- Rotation ----

	void rotate(const Vector3 &p_axis, real_t p_angle);
	Basis rotated(const Vector3 &p_axis, real_t p_angle) const;
	void rotate_local(const Vector3 &p_axis, real_t p_angle);
	Basis rotated_local(const Vector3 &p_axis, real_t p_angle) const;
	void rotate(const Vector3 &p_euler, EulerOrder p_order = EulerOrder::YXZ);
	Basis rotated(const Vector3 &p_euler, EulerOrder p_order = EulerOrder::YXZ) const;
	void rotate(const Quaternion &p_quaternion);
	Basis rotated(const Quaternion &p_quaternion) const;
	// Turns the unit direction p_start_direction into p_end_direction;
	// parallel or opposite directions leave the basis unchanged.
	void rotate_from_to(const Vector3 &p_start_direction, const Vector3 &p_end_direction);

	// ---- Decomposition ----

	Vector3 get_euler(EulerOrder p_order = EulerOrder::YXZ) const;
	Vector3 get_rotation_euler(EulerOrder p_order = EulerOrder::YXZ) const;
	Quaternion get_quaternion() const;
	Quaternion get_rotation_quaternion() const;
	void get_axis_angle(Vector3 &r_axis, real_t &r_angle) const;
	void get_rotation_axis_angle(Vector3 &r_axis, real_t &r_angle) const;
	void get_rotation_axis_angle_local(Vector3 &r_axis, real_t &r_angle) const;

	// ---- Scale ----

	void scale(const Vector3 &p_scale);
	Basis scaled(const Vector3 &p_scale) const;
	void scale_local(const Vector3 &p_scale);
	Basis scaled_local(const Vector3 &p_scale) const;
	void scale_orthogonal(const Vector3 &p_scale);
	Basis scaled_orthogonal(const Vector3 &p_scale) const;
	// Column lengths signed by the determinant; (0, 0, 0) when singular.
	Vector3 get_scale() const;
	Vector3 get_scale_abs() const;
	Vector3 get_scale_global() const;
	real_t get_uniform_scale() const;
	Vector3 decompose_rotation_scale(Basis &r_rotation) const;

	// ---- Predicates ----

	bool is_orthogonal() const;
	bool is_orthonormal() const;
	bool is_conformal() const;
	bool is_rotation() const;
	bool is_diagonal() const;
	bool is_equal_approx(const Basis &p_basis) const;
	// Exact equality in which NaN equals NaN.
	bool is_same(const Basis &p_basis) const;
	bool is_finite() const;

	// ---- Application ----

	Vector3 get_column(int p_index) const {
		return Vector3(rows[0][p_index], rows[1][p_index], rows[2][p_index]);
	}
	void set_column(int p_index, const Vector3 &p_value) {
		rows[0][p_index] = p_value.x;
		rows[1][p_index] = p_value.y;
		rows[2][p_index] = p_value.z;
	}
	void set_columns(const Vector3 &p_x, const Vector3 &p_y, const Vector3 &p_z) {
		set_column(0, p_x);
		set_column(1, p_y);
		set_column(2, p_z);
	}
	Vector3 get_main_diagonal() const { return Vector3(rows[0].x, rows[1].y, rows[2].z); }

	// Column c dotted with v: the components of the transposed application.
	real_t tdotx(const Vector3 &p_v) const { return rows[0][0] * p_v[0] + rows[1][0] * p_v[1] + rows[2][0] * p_v[2]; }
	real_t tdoty(const Vector3 &p_v) const { return rows[0][1] * p_v[0] + rows[1][1] * p_v[1] + rows[2][1] * p_v[2]; }
	real_t tdotz(const Vector3 &p_v) const { return rows[0][2] * p_v[0] + rows[1][2] * p_v[1] + rows[2][2] * p_v[2]; }

	Vector3 xform(const Vector3 &p_vector) const {
		return Vector3(rows[0].dot(p_vector), rows[1].dot(p_vector), rows[2].dot(p_vector));
	}
	// The transposed application: the inverse rotation for a rotation basis.
	Vector3 xform_inv(const Vector3 &p_vector) const {
		return Vector3(tdotx(p_vector), tdoty(p_vector), tdotz(p_vector));
	}

	// ---- Interpolation ----

	Basis lerp(const Basis &p_to, real_t p_weight) const;
	Basis slerp(const Basis &p_to, real_t p_weight) const;
	// Rotates nine second-order spherical-harmonic coefficients in place.
	void rotate_spherical_harmonics(float *p_values) const;

	// ---- Operators ----

	void operator*=(const Basis &p_matrix);
	Basis operator*(const Basis &p_matrix) const;
	void operator+=(const Basis &p_matrix);
	Basis operator+(const Basis &p_matrix) const;
	void operator-=(const Basis &p_matrix);
	Basis operator-(const Basis &p_matrix) const;
	void operator*=(real_t p_val);
	Basis operator*(real_t p_val) const;
	void operator/=(real_t p_val);
	Basis operator/(real_t p_val) const;

	bool operator==(const Basis &p_matrix) const;
	bool operator!=(const Basis &p_matrix) const { return !(*this == p_matrix); }

	// "[X: column 0, Y: column 1, Z: column 2]": the columns, not the rows.
	operator String() const;

	// ---- Constructors ----

	Basis(real_t p_xx, real_t p_xy, real_t p_xz, real_t p_yx, real_t p_yy, real_t p_yz, real_t p_zx, real_t p_zy, real_t p_zz) {
		rows[0] = Vector3(p_xx, p_xy, p_xz);
		rows[1] = Vector3(p_yx, p_yy, p_yz);
		rows[2] = Vector3(p_zx, p_zy, p_zz);
	}
	Basis(const Quaternion &p_quaternion) { set_quaternion(p_quaternion); }
	Basis(const Quaternion &p_quaternion, const Vector3 &p_scale) { set_quaternion_scale(p_quaternion, p_scale); }
	Basis(const Vector3 &p_axis, real_t p_angle) { set_axis_angle(p_axis, p_angle); }
	Basis(const Vector3 &p_axis, real_t p_angle, const Vector3 &p_scale) { set_axis_angle_scale(p_axis, p_angle, p_scale); }
	// From the three axes (columns).
	Basis(const Vector3 &p_x_axis, const Vector3 &p_y_axis, const Vector3 &p_z_axis) { set_columns(p_x_axis, p_y_axis, p_z_axis); }
	Basis() {}

private:
	real_t _det_sign() const;
	// The orthonormalized basis, negated when it mirrors.
	Basis _get_rotation_part() const;
};

inline Basis operator*(real_t p_val, const Basis &p_matrix) {
	return p_matrix * p_val;
}
