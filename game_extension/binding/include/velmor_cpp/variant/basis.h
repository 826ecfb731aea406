#pragma once

// A 3x3 matrix of rotation, scale and shear stored as three rows, byte for
// byte the engine's layout, computed by the library itself. The columns are
// the axes; a vector maps to (row 0 . v, row 1 . v, row 2 . v). Differences
// from the engine: normalising has no finiteness test, arc cosines are not
// clamped, and scaling in local axes is the full product with the diagonal
// matrix, so an infinite element spreads NaN along its row.

#include <velmor_cpp/variant/quaternion.h>
#include <velmor_cpp/variant/vector3.h>

namespace velmor {

class String;

enum EulerOrder {
	EULER_ORDER_XYZ = 0,
	EULER_ORDER_XZY = 1,
	EULER_ORDER_YXZ = 2,
	EULER_ORDER_YZX = 3,
	EULER_ORDER_ZXY = 4,
	EULER_ORDER_ZYX = 5,
};

struct Basis {
	Vector3 rows[3] = {
		Vector3(1, 0, 0),
		Vector3(0, 1, 0),
		Vector3(0, 0, 1),
	};

	Basis() {}
	Basis(real_t p_xx, real_t p_xy, real_t p_xz, real_t p_yx, real_t p_yy, real_t p_yz, real_t p_zx, real_t p_zy, real_t p_zz) {
		rows[0] = Vector3(p_xx, p_xy, p_xz);
		rows[1] = Vector3(p_yx, p_yy, p_yz);
		rows[2] = Vector3(p_zx, p_zy, p_zz);
	}
	// From the three axes (columns).
	Basis(const Vector3 &p_x_axis, const Vector3 &p_y_axis, const Vector3 &p_z_axis) { set_columns(p_x_axis, p_y_axis, p_z_axis); }
	explicit Basis(const Quaternion &p_quaternion);
	Basis(const Vector3 &p_axis, real_t p_angle) { set_axis_angle(p_axis, p_angle); }

	const Vector3 &operator[](int p_row) const { return rows[p_row]; }
	Vector3 &operator[](int p_row) { return rows[p_row]; }

	Vector3 get_column(int p_index) const { return Vector3(rows[0][p_index], rows[1][p_index], rows[2][p_index]); }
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

	// Column c dotted with v: the transposed application.
	real_t tdotx(const Vector3 &p_v) const { return rows[0][0] * p_v[0] + rows[1][0] * p_v[1] + rows[2][0] * p_v[2]; }
	real_t tdoty(const Vector3 &p_v) const { return rows[0][1] * p_v[0] + rows[1][1] * p_v[1] + rows[2][1] * p_v[2]; }
	real_t tdotz(const Vector3 &p_v) const { return rows[0][2] * p_v[0] + rows[1][2] * p_v[1] + rows[2][2] * p_v[2]; }
	Vector3 xform(const Vector3 &p_vector) const { return Vector3(rows[0].dot(p_vector), rows[1].dot(p_vector), rows[2].dot(p_vector)); }
	Vector3 xform_inv(const Vector3 &p_vector) const { return Vector3(tdotx(p_vector), tdoty(p_vector), tdotz(p_vector)); }

	real_t determinant() const;

	// Construction.
	static Basis from_scale(const Vector3 &p_scale);
	void set_diagonal(const Vector3 &p_diagonal);
	// The axis must be of unit length; it is not tested.
	void set_axis_angle(const Vector3 &p_axis, real_t p_angle);
	void set_axis_angle_scaled(const Vector3 &p_axis, real_t p_angle, const Vector3 &p_scale);
	void set_quaternion_scaled(const Quaternion &p_quaternion, const Vector3 &p_scale);
	// An order outside 0 to 5 is reported and leaves the basis unchanged.
	void set_euler(const Vector3 &p_euler, int p_order = EULER_ORDER_YXZ);
	void set_euler_scaled(const Vector3 &p_euler, const Vector3 &p_scale, int p_order = EULER_ORDER_YXZ);

	// Inversion. A singular basis gives infinities or NaN.
	void invert();
	Basis inverse() const;
	void transpose();
	Basis transposed() const;

	// Orthonormalisation (Gram-Schmidt on the columns).
	void orthonormalize();
	Basis orthonormalized() const;
	void orthogonalize();
	Basis orthogonalized() const;

	// Tests.
	bool is_orthogonal() const;
	bool is_orthonormal() const;
	bool is_conformal() const;
	bool is_diagonal() const;
	bool is_rotation() const;
	bool is_equal_approx(const Basis &p_basis) const;
	bool is_finite() const;

	// Scale.
	void scale(const Vector3 &p_scale);
	Basis scaled(const Vector3 &p_scale) const;
	void scale_local(const Vector3 &p_scale);
	Basis scaled_local(const Vector3 &p_scale) const;
	void scale_along_axes(const Vector3 &p_scale);
	Basis scaled_along_axes(const Vector3 &p_scale) const;
	Vector3 get_scale() const;
	Vector3 get_column_lengths() const;
	Vector3 get_row_lengths_signed() const;
	real_t get_average_row_length() const;
	Vector3 split_rotation_scale(Basis &r_rotation) const;

	// Rotation.
	void rotate(const Vector3 &p_axis, real_t p_angle);
	Basis rotated(const Vector3 &p_axis, real_t p_angle) const;
	void rotate(const Quaternion &p_quaternion);
	Basis rotated(const Quaternion &p_quaternion) const;
	void rotate(const Vector3 &p_euler, int p_order);
	Basis rotated(const Vector3 &p_euler, int p_order) const;
	void rotate_local(const Vector3 &p_axis, real_t p_angle);
	Basis rotated_local(const Vector3 &p_axis, real_t p_angle) const;
	void rotate_toward_direction(const Vector3 &p_start_direction, const Vector3 &p_end_direction);

	// Euler angles; an order outside 0 to 5 is reported and gives (0, 0, 0).
	Vector3 get_euler(int p_order = EULER_ORDER_YXZ) const;
	Vector3 get_rotation_euler(int p_order = EULER_ORDER_YXZ) const;

	// Quaternion and axis-angle.
	Quaternion get_quaternion() const;
	Quaternion get_rotation_quaternion() const;
	void get_axis_angle(Vector3 &r_axis, real_t &r_angle) const;
	void get_rotation_axis_angle(Vector3 &r_axis, real_t &r_angle) const;
	void get_local_rotation_axis_angle(Vector3 &r_axis, real_t &r_angle) const;

	// Interpolation and other.
	Basis lerp(const Basis &p_to, real_t p_weight) const;
	Basis slerp(const Basis &p_to, real_t p_weight) const;
	// Jacobi eigen-decomposition of a symmetric basis: leaves the eigenvalues
	// on the diagonal and returns the accumulated rotation.
	Basis diagonalize();
	// Rotates nine spherical-harmonic coefficients (bands 0 to 2) in place.
	void rotate_sh_coefficients(float *p_values) const;
	static Basis looking_at(const Vector3 &p_target, const Vector3 &p_up = Vector3(0, 1, 0), bool p_use_model_front = false);

	Basis operator*(const Basis &p_matrix) const;
	Basis &operator*=(const Basis &p_matrix);
	Basis operator*(real_t p_value) const;

	// Every element equal by floating-point comparison: NaN makes it false.
	bool operator==(const Basis &p_matrix) const;
	bool operator!=(const Basis &p_matrix) const;

	// "[X: column 0, Y: column 1, Z: column 2]".
	operator String() const;

private:
	real_t _det_sign() const;
	// The orthonormalised basis, negated when it mirrors.
	Basis _rotation_part() const;
};

static_assert(sizeof(Basis) == 36);

} // namespace velmor
