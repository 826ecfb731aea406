// Basis's out-of-line operations: orthonormalisation, Euler angles,
// quaternions, interpolation.

#include "core/math/basis.h"

#include "core/string/ustring.h"

#include <cmath>
#include <utility>

#define cofac(row1, col1, row2, col2) \
	(rows[row1][col1] * rows[row2][col2] - rows[row1][col2] * rows[row2][col1])

void Basis::invert() {
	const real_t co[3] = {
		cofac(1, 1, 2, 2), cofac(1, 2, 2, 0), cofac(1, 0, 2, 1)
	};
	const real_t det = rows[0][0] * co[0] +
			rows[0][1] * co[1] +
			rows[0][2] * co[2];
	// No test for a zero determinant: a singular basis gives infinities or NaN.
	const real_t s = 1.0f / det;

	*this = Basis(co[0] * s, cofac(0, 2, 2, 1) * s, cofac(0, 1, 1, 2) * s,
			co[1] * s, cofac(0, 0, 2, 2) * s, cofac(0, 2, 1, 0) * s,
			co[2] * s, cofac(0, 1, 2, 0) * s, cofac(0, 0, 1, 1) * s);
}

#undef cofac

void Basis::transpose() {
	std::swap(rows[0][1], rows[1][0]);
	std::swap(rows[0][2], rows[2][0]);
	std::swap(rows[1][2], rows[2][1]);
}

Basis Basis::inverse() const {
	Basis inv = *this;
	inv.invert();
	return inv;
}

Basis Basis::transposed() const {
	Basis tr = *this;
	tr.transpose();
	return tr;
}

real_t Basis::determinant() const {
	return rows[0][0] * (rows[1][1] * rows[2][2] - rows[2][1] * rows[1][2]) -
			rows[1][0] * (rows[0][1] * rows[2][2] - rows[2][1] * rows[0][2]) +
			rows[2][0] * (rows[0][1] * rows[1][2] - rows[1][1] * rows[0][2]);
}

real_t Basis::_det_sign() const {
	const real_t det = determinant();
	return det > 0 ? 1.0f : (det < 0 ? -1.0f : 0.0f);
}

void Basis::orthonormalize() {
	Vector3 x = get_column(0);
	Vector3 y = get_column(1);
	Vector3 z = get_column(2);

	x.normalize();
	y = y - x * x.dot(y);
	y.normalize();
	z = z - x * x.dot(z) - y * y.dot(z);
	z.normalize();

	set_column(0, x);
	set_column(1, y);
	set_column(2, z);
}

Basis Basis::orthonormalized() const {
	Basis c = *this;
	c.orthonormalize();
	return c;
}

void Basis::orthogonalize() {
	const Vector3 s = get_scale();
	orthonormalize();
	scale_local(s);
}

Basis Basis::orthogonalized() const {
	Basis c = *this;
	c.orthogonalize();
	return c;
}

Basis Basis::diagonalize() {
	const int ite_max = 1024;

	real_t off_matrix_norm_2 = rows[0][1] * rows[0][1] + rows[0][2] * rows[0][2] + rows[1][2] * rows[1][2];

	Basis acc_rot;
	if (off_matrix_norm_2 <= (real_t)1e-10) {
		return acc_rot;
	}

	int ite = 0;
	while (off_matrix_norm_2 > (real_t)1e-10 && ite++ < ite_max) {
		const real_t el01_2 = rows[0][1] * rows[0][1];
		const real_t el02_2 = rows[0][2] * rows[0][2];
		const real_t el12_2 = rows[1][2] * rows[1][2];
		// The off-diagonal element of the largest magnitude.
		int i, j;
		if (el01_2 > el02_2) {
			if (el12_2 > el01_2) {
				i = 1;
				j = 2;
			} else {
				i = 0;
				j = 1;
			}
		} else {
			if (el12_2 > el02_2) {
				i = 1;
				j = 2;
			} else {
				i = 0;
				j = 2;
			}
		}

		real_t angle_cos, angle_sin;
		if (Math::is_equal_approx(rows[j][j], rows[i][i])) {
			angle_cos = angle_sin = (real_t)Math_SQRT12;
		} else {
			const real_t angle = 0.5f * Math::atan(2 * rows[i][j] / (rows[j][j] - rows[i][i]));
			angle_cos = Math::cos(angle);
			angle_sin = Math::sin(angle);
		}

		Basis rot;
		rot.rows[i][i] = rot.rows[j][j] = angle_cos;
		rot.rows[i][j] = -angle_sin;
		rot.rows[j][i] = angle_sin;

		off_matrix_norm_2 -= rows[i][j] * rows[i][j];

		*this = rot * *this * rot.transposed();
		acc_rot = rot * acc_rot;
	}
	return acc_rot;
}

Basis Basis::from_scale(const Vector3 &p_scale) {
	return Basis(p_scale.x, 0, 0, 0, p_scale.y, 0, 0, 0, p_scale.z);
}

void Basis::set_diagonal(const Vector3 &p_diag) {
	*this = from_scale(p_diag);
}

void Basis::set_axis_angle(const Vector3 &p_axis, real_t p_angle) {
	const Vector3 axis_sq(p_axis.x * p_axis.x, p_axis.y * p_axis.y, p_axis.z * p_axis.z);
	const real_t cosine = Math::cos(p_angle);
	rows[0][0] = axis_sq.x + cosine * (1.0f - axis_sq.x);
	rows[1][1] = axis_sq.y + cosine * (1.0f - axis_sq.y);
	rows[2][2] = axis_sq.z + cosine * (1.0f - axis_sq.z);

	const real_t sine = Math::sin(p_angle);
	const real_t t = 1 - cosine;

	real_t xyzt = p_axis.x * p_axis.y * t;
	real_t zyxs = p_axis.z * sine;
	rows[0][1] = xyzt - zyxs;
	rows[1][0] = xyzt + zyxs;

	xyzt = p_axis.x * p_axis.z * t;
	zyxs = p_axis.y * sine;
	rows[0][2] = xyzt + zyxs;
	rows[2][0] = xyzt - zyxs;

	xyzt = p_axis.y * p_axis.z * t;
	zyxs = p_axis.x * sine;
	rows[1][2] = xyzt - zyxs;
	rows[2][1] = xyzt + zyxs;
}

void Basis::set_quaternion(const Quaternion &p_quaternion) {
	// Dividing by the squared length makes a non-unit quaternion still give
	// a pure rotation.
	const real_t d = p_quaternion.length_squared();
	const real_t s = 2.0f / d;
	const real_t xs = p_quaternion.x * s, ys = p_quaternion.y * s, zs = p_quaternion.z * s;
	const real_t wx = p_quaternion.w * xs, wy = p_quaternion.w * ys, wz = p_quaternion.w * zs;
	const real_t xx = p_quaternion.x * xs, xy = p_quaternion.x * ys, xz = p_quaternion.x * zs;
	const real_t yy = p_quaternion.y * ys, yz = p_quaternion.y * zs, zz = p_quaternion.z * zs;
	*this = Basis(1.0f - (yy + zz), xy - wz, xz + wy,
			xy + wz, 1.0f - (xx + zz), yz - wx,
			xz - wy, yz + wx, 1.0f - (xx + yy));
}

void Basis::set_euler(const Vector3 &p_euler, EulerOrder p_order) {
	real_t c = Math::cos(p_euler.x);
	real_t s = Math::sin(p_euler.x);
	const Basis xmat(1, 0, 0, 0, c, -s, 0, s, c);

	c = Math::cos(p_euler.y);
	s = Math::sin(p_euler.y);
	const Basis ymat(c, 0, s, 0, 1, 0, -s, 0, c);

	c = Math::cos(p_euler.z);
	s = Math::sin(p_euler.z);
	const Basis zmat(c, -s, 0, s, c, 0, 0, 0, 1);

	switch (p_order) {
		case EulerOrder::XYZ:
			*this = xmat * (ymat * zmat);
			break;
		case EulerOrder::XZY:
			*this = xmat * zmat * ymat;
			break;
		case EulerOrder::YXZ:
			*this = ymat * xmat * zmat;
			break;
		case EulerOrder::YZX:
			*this = ymat * zmat * xmat;
			break;
		case EulerOrder::ZXY:
			*this = zmat * xmat * ymat;
			break;
		case EulerOrder::ZYX:
			*this = zmat * ymat * xmat;
			break;
		default:
			ERR_FAIL_MSG("Invalid Euler order parameter.");
	}
}

void Basis::set_axis_angle_scale(const Vector3 &p_axis, real_t p_angle, const Vector3 &p_scale) {
	set_axis_angle(p_axis, p_angle);
	scale_local(p_scale);
}

void Basis::set_quaternion_scale(const Quaternion &p_quaternion, const Vector3 &p_scale) {
	set_quaternion(p_quaternion);
	scale_local(p_scale);
}

void Basis::set_euler_scale(const Vector3 &p_euler, const Vector3 &p_scale, EulerOrder p_order) {
	set_euler(p_euler, p_order);
	scale_local(p_scale);
}

Basis Basis::looking_at(const Vector3 &p_target, const Vector3 &p_up, bool p_use_model_front) {
	Vector3 v_z = p_target.normalized();
	if (!p_use_model_front) {
		v_z = -v_z;
	}
	Vector3 v_x = p_up.cross(v_z);
	if (v_x.is_zero_approx()) {
		WARN_PRINT("Target and up vectors are colinear. This is not advised as it may cause unwanted rotation around local Z axis.");
		v_x = p_up.get_any_perpendicular();
	}
	v_x.normalize();
	const Vector3 v_y = v_z.cross(v_x);

	Basis basis;
	basis.set_columns(v_x, v_y, v_z);
	return basis;
}

void Basis::rotate(const Vector3 &p_axis, real_t p_angle) {
	*this = rotated(p_axis, p_angle);
}

Basis Basis::rotated(const Vector3 &p_axis, real_t p_angle) const {
	return Basis(p_axis, p_angle) * (*this);
}

void Basis::rotate_local(const Vector3 &p_axis, real_t p_angle) {
	*this = rotated_local(p_axis, p_angle);
}

Basis Basis::rotated_local(const Vector3 &p_axis, real_t p_angle) const {
	return (*this) * Basis(p_axis, p_angle);
}

void Basis::rotate(const Vector3 &p_euler, EulerOrder p_order) {
	*this = rotated(p_euler, p_order);
}

Basis Basis::rotated(const Vector3 &p_euler, EulerOrder p_order) const {
	return from_euler(p_euler, p_order) * (*this);
}

void Basis::rotate(const Quaternion &p_quaternion) {
	*this = rotated(p_quaternion);
}

Basis Basis::rotated(const Quaternion &p_quaternion) const {
	return Basis(p_quaternion) * (*this);
}

void Basis::rotate_from_to(const Vector3 &p_start_direction, const Vector3 &p_end_direction) {
	Vector3 axis = p_start_direction.cross(p_end_direction);
	// Parallel or opposite directions define no axis.
	if (!axis.is_finite() || axis.length_squared() == 0) {
		return;
	}
	axis.normalize();
	real_t d = p_start_direction.dot(p_end_direction);
	d = d < -1 ? -1 : (d > 1 ? 1 : d);
	rotate(axis, Math::acos(d));
}

Vector3 Basis::get_euler(EulerOrder p_order) const {
	// Past this the middle angle is taken as ±π/2 (gimbal lock). It is
	// 1 - 2^-22 as a float: neither 1 nor 1 - CMP_EPSILON.
	const real_t limit = 0.99999976f;
	const real_t half_pi = (real_t)(Math_PI / 2.0);

	Vector3 euler;
	switch (p_order) {
		case EulerOrder::XYZ: {
			const real_t sy = rows[0][2];
			if (sy < limit) {
				if (sy > -limit) {
					// A pure Y rotation keeps its full range past ±π/2.
					if (rows[1][0] == 0 && rows[0][1] == 0 && rows[1][2] == 0 && rows[2][1] == 0 && rows[1][1] == 1) {
						euler.x = 0;
						euler.y = Math::atan2(rows[0][2], rows[0][0]);
						euler.z = 0;
					} else {
						euler.x = Math::atan2(-rows[1][2], rows[2][2]);
						euler.y = Math::asin(sy);
						euler.z = Math::atan2(-rows[0][1], rows[0][0]);
					}
				} else {
					euler.x = Math::atan2(rows[2][1], rows[1][1]);
					euler.y = -half_pi;
					euler.z = 0.0f;
				}
			} else {
				euler.x = Math::atan2(rows[2][1], rows[1][1]);
				euler.y = half_pi;
				euler.z = 0.0f;
			}
		} break;
		case EulerOrder::XZY: {
			const real_t sz = rows[0][1];
			if (sz < limit) {
				if (sz > -limit) {
					euler.x = Math::atan2(rows[2][1], rows[1][1]);
					euler.y = Math::atan2(rows[0][2], rows[0][0]);
					euler.z = Math::asin(-sz);
				} else {
					euler.x = -Math::atan2(rows[1][2], rows[2][2]);
					euler.y = 0.0f;
					euler.z = half_pi;
				}
			} else {
				euler.x = -Math::atan2(rows[1][2], rows[2][2]);
				euler.y = 0.0f;
				euler.z = -half_pi;
			}
		} break;
		case EulerOrder::YXZ: {
			const real_t m12 = rows[1][2];
			if (m12 < limit) {
				if (m12 > -limit) {
					// A pure X rotation keeps its full range past ±π/2.
					if (rows[1][0] == 0 && rows[0][1] == 0 && rows[0][2] == 0 && rows[2][0] == 0 && rows[0][0] == 1) {
						euler.x = Math::atan2(-m12, rows[1][1]);
						euler.y = 0;
						euler.z = 0;
					} else {
						euler.x = Math::asin(-m12);
						euler.y = Math::atan2(rows[0][2], rows[2][2]);
						euler.z = Math::atan2(rows[1][0], rows[1][1]);
					}
				} else {
					euler.x = half_pi;
					euler.y = Math::atan2(rows[0][1], rows[0][0]);
					euler.z = 0;
				}
			} else {
				euler.x = -half_pi;
				euler.y = -Math::atan2(rows[0][1], rows[0][0]);
				euler.z = 0;
			}
		} break;
		case EulerOrder::YZX: {
			const real_t sz = rows[1][0];
			if (sz < limit) {
				if (sz > -limit) {
					euler.x = Math::atan2(-rows[1][2], rows[1][1]);
					euler.y = Math::atan2(-rows[2][0], rows[0][0]);
					euler.z = Math::asin(sz);
				} else {
					euler.x = Math::atan2(rows[2][1], rows[2][2]);
					euler.y = 0.0f;
					euler.z = -half_pi;
				}
			} else {
				euler.x = Math::atan2(rows[2][1], rows[2][2]);
				euler.y = 0.0f;
				euler.z = half_pi;
			}
		} break;
		case EulerOrder::ZXY: {
			const real_t sx = rows[2][1];
			if (sx < limit) {
				if (sx > -limit) {
					euler.x = Math::asin(sx);
					euler.y = Math::atan2(-rows[2][0], rows[2][2]);
					euler.z = Math::atan2(-rows[0][1], rows[1][1]);
				} else {
					euler.x = -half_pi;
					euler.y = Math::atan2(rows[0][2], rows[0][0]);
					euler.z = 0;
				}
			} else {
				euler.x = half_pi;
				euler.y = Math::atan2(rows[0][2], rows[0][0]);
				euler.z = 0;
			}
		} break;
		case EulerOrder::ZYX: {
			const real_t sy = rows[2][0];
			if (sy < limit) {
				if (sy > -limit) {
					euler.x = Math::atan2(rows[2][1], rows[2][2]);
					euler.y = Math::asin(-sy);
					euler.z = Math::atan2(rows[1][0], rows[0][0]);
				} else {
					euler.x = 0;
					euler.y = half_pi;
					euler.z = -Math::atan2(rows[0][1], rows[1][1]);
				}
			} else {
				euler.x = 0;
				euler.y = -half_pi;
				euler.z = -Math::atan2(rows[0][1], rows[1][1]);
			}
		} break;
		default: {
			ERR_FAIL_V_MSG(Vector3(), "Invalid parameter for get_euler(order)");
		}
	}
	return euler;
}

Basis Basis::_get_rotation_part() const {
	Basis m = orthonormalized();
	if (m.determinant() < 0) {
		// A mirror: negating all nine entries keeps a proper rotation.
		m = m * -1.0f;
	}
	return m;
}

Vector3 Basis::get_rotation_euler(EulerOrder p_order) const {
	return _get_rotation_part().get_euler(p_order);
}

Quaternion Basis::get_quaternion() const {
	// Trace method; the basis is taken to be orthonormal.
	const real_t trace = rows[0][0] + rows[1][1] + rows[2][2];
	real_t temp[4];

	if (trace > 0.0f) {
		real_t s = Math::sqrt(trace + 1.0f);
		temp[3] = s * 0.5f;
		s = 0.5f / s;
		temp[0] = (rows[2][1] - rows[1][2]) * s;
		temp[1] = (rows[0][2] - rows[2][0]) * s;
		temp[2] = (rows[1][0] - rows[0][1]) * s;
	} else {
		const int i = rows[0][0] < rows[1][1]
				? (rows[1][1] < rows[2][2] ? 2 : 1)
				: (rows[0][0] < rows[2][2] ? 2 : 0);
		const int j = (i + 1) % 3;
		const int k = (i + 2) % 3;

		real_t s = Math::sqrt(rows[i][i] - rows[j][j] - rows[k][k] + 1.0f);
		temp[i] = s * 0.5f;
		s = 0.5f / s;
		temp[3] = (rows[k][j] - rows[j][k]) * s;
		temp[j] = (rows[j][i] + rows[i][j]) * s;
		temp[k] = (rows[k][i] + rows[i][k]) * s;
	}
	return Quaternion(temp[0], temp[1], temp[2], temp[3]);
}

Quaternion Basis::get_rotation_quaternion() const {
	return _get_rotation_part().get_quaternion();
}

void Basis::get_axis_angle(Vector3 &r_axis, real_t &r_angle) const {
	const real_t epsilon = (real_t)CMP_EPSILON;
	const real_t epsilon2 = (real_t)(CMP_EPSILON * 3);

	if ((Math::abs(rows[1][0] - rows[0][1]) < epsilon) && (Math::abs(rows[2][0] - rows[0][2]) < epsilon) && (Math::abs(rows[2][1] - rows[1][2]) < epsilon)) {
		// A symmetric matrix: the angle is 0 or π.
		if (is_diagonal() && Math::abs(rows[0][0] + rows[1][1] + rows[2][2] - 3) < epsilon2) {
			r_axis = Vector3(0, 1, 0);
			r_angle = 0;
			return;
		}
		// The angle is π.
		r_angle = (real_t)Math_PI;
		const real_t xx = (rows[0][0] + 1) / 2;
		const real_t yy = (rows[1][1] + 1) / 2;
		const real_t zz = (rows[2][2] + 1) / 2;
		const real_t xy = (rows[0][1] + rows[1][0]) / 4;
		const real_t xz = (rows[0][2] + rows[2][0]) / 4;
		const real_t yz = (rows[1][2] + rows[2][1]) / 4;
		real_t x, y, z;

		if ((xx > yy) && (xx > zz)) {
			if (xx < epsilon) {
				x = 0;
				y = (real_t)Math_SQRT12;
				z = (real_t)Math_SQRT12;
			} else {
				x = Math::sqrt(xx);
				y = xy / x;
				z = xz / x;
			}
		} else if (yy > zz) {
			if (yy < epsilon) {
				x = (real_t)Math_SQRT12;
				y = 0;
				z = (real_t)Math_SQRT12;
			} else {
				y = Math::sqrt(yy);
				x = xy / y;
				z = yz / y;
			}
		} else {
			if (zz < epsilon) {
				x = (real_t)Math_SQRT12;
				y = (real_t)Math_SQRT12;
				z = 0;
			} else {
				z = Math::sqrt(zz);
				x = xz / z;
				y = yz / z;
			}
		}
		r_axis = Vector3(x, y, z);
		return;
	}

	real_t s = Math::sqrt((rows[2][1] - rows[1][2]) * (rows[2][1] - rows[1][2]) + (rows[0][2] - rows[2][0]) * (rows[0][2] - rows[2][0]) + (rows[1][0] - rows[0][1]) * (rows[1][0] - rows[0][1]));
	if (Math::abs(s) < epsilon) {
		// Guards against a division by zero.
		s = 1;
	}

	r_axis = Vector3(
			(real_t)((double)(rows[2][1] - rows[1][2]) / (double)s),
			(real_t)((double)(rows[0][2] - rows[2][0]) / (double)s),
			(real_t)((double)(rows[1][0] - rows[0][1]) / (double)s));
	const real_t half = (rows[0][0] + rows[1][1] + rows[2][2] - 1) / 2;
	if (half < -1) {
		r_angle = (real_t)Math_PI;
	} else if (half > 1) {
		r_angle = 0;
	} else {
		r_angle = Math::acos(half);
	}
}

void Basis::get_rotation_axis_angle(Vector3 &r_axis, real_t &r_angle) const {
	_get_rotation_part().get_axis_angle(r_axis, r_angle);
}

void Basis::get_rotation_axis_angle_local(Vector3 &r_axis, real_t &r_angle) const {
	transposed()._get_rotation_part().get_axis_angle(r_axis, r_angle);
	r_angle = -r_angle;
}

void Basis::scale(const Vector3 &p_scale) {
	rows[0] *= p_scale.x;
	rows[1] *= p_scale.y;
	rows[2] *= p_scale.z;
}

Basis Basis::scaled(const Vector3 &p_scale) const {
	Basis m = *this;
	m.scale(p_scale);
	return m;
}

void Basis::scale_local(const Vector3 &p_scale) {
	rows[0] *= p_scale;
	rows[1] *= p_scale;
	rows[2] *= p_scale;
}

Basis Basis::scaled_local(const Vector3 &p_scale) const {
	Basis m = *this;
	m.scale_local(p_scale);
	return m;
}

void Basis::scale_orthogonal(const Vector3 &p_scale) {
	*this = scaled_orthogonal(p_scale);
}

Basis Basis::scaled_orthogonal(const Vector3 &p_scale) const {
	Basis m = *this;
	Vector3 s = p_scale - Vector3(1, 1, 1);
	const bool sign = std::signbit(s.x + s.y + s.z);
	const Basis b = orthonormalized();
	s = b.xform_inv(s);
	Vector3 dots;
	for (int i = 0; i < 3; i++) {
		for (int j = 0; j < 3; j++) {
			dots[j] += s[i] * Math::abs(m.get_column(i).normalized().dot(b.get_column(j)));
		}
	}
	if (sign != std::signbit(dots.x + dots.y + dots.z)) {
		dots = -dots;
	}
	m.scale_local(Vector3(1, 1, 1) + dots);
	return m;
}

Vector3 Basis::get_scale_abs() const {
	return Vector3(
			Vector3(rows[0][0], rows[1][0], rows[2][0]).length(),
			Vector3(rows[0][1], rows[1][1], rows[2][1]).length(),
			Vector3(rows[0][2], rows[1][2], rows[2][2]).length());
}

Vector3 Basis::get_scale_global() const {
	return _det_sign() * Vector3(rows[0].length(), rows[1].length(), rows[2].length());
}

Vector3 Basis::get_scale() const {
	// A mirror shows as negative scale on every axis: the sign of the
	// determinant cannot be attributed to one axis.
	return _det_sign() * get_scale_abs();
}

real_t Basis::get_uniform_scale() const {
	return (rows[0].length() + rows[1].length() + rows[2].length()) / 3.0f;
}

Vector3 Basis::decompose_rotation_scale(Basis &r_rotation) const {
	const Vector3 scale = get_scale();
	const Basis inv_scale(1.0f / scale.x, 0, 0, 0, 1.0f / scale.y, 0, 0, 0, 1.0f / scale.z);
	r_rotation = (*this) * inv_scale;
	return scale.abs();
}

bool Basis::is_orthogonal() const {
	const Vector3 x = get_column(0);
	const Vector3 y = get_column(1);
	const Vector3 z = get_column(2);
	return Math::is_zero_approx(x.dot(y)) && Math::is_zero_approx(x.dot(z)) && Math::is_zero_approx(y.dot(z));
}

bool Basis::is_orthonormal() const {
	const Vector3 x = get_column(0);
	const Vector3 y = get_column(1);
	const Vector3 z = get_column(2);
	return Math::is_equal_approx(x.length_squared(), 1.0f) && Math::is_equal_approx(y.length_squared(), 1.0f) && Math::is_equal_approx(z.length_squared(), 1.0f) && Math::is_zero_approx(x.dot(y)) && Math::is_zero_approx(x.dot(z)) && Math::is_zero_approx(y.dot(z));
}

bool Basis::is_conformal() const {
	const Vector3 x = get_column(0);
	const Vector3 y = get_column(1);
	const Vector3 z = get_column(2);
	const real_t x_len_sq = x.length_squared();
	return Math::is_equal_approx(x_len_sq, y.length_squared()) && Math::is_equal_approx(x_len_sq, z.length_squared()) && Math::is_zero_approx(x.dot(y)) && Math::is_zero_approx(x.dot(z)) && Math::is_zero_approx(y.dot(z));
}

bool Basis::is_rotation() const {
	return is_conformal() && Math::is_equal_approx(determinant(), 1.0f, (real_t)UNIT_EPSILON);
}

bool Basis::is_diagonal() const {
	return Math::is_zero_approx(rows[0][1]) && Math::is_zero_approx(rows[0][2]) &&
			Math::is_zero_approx(rows[1][0]) && Math::is_zero_approx(rows[1][2]) &&
			Math::is_zero_approx(rows[2][0]) && Math::is_zero_approx(rows[2][1]);
}

bool Basis::is_equal_approx(const Basis &p_basis) const {
	return rows[0].is_equal_approx(p_basis.rows[0]) && rows[1].is_equal_approx(p_basis.rows[1]) && rows[2].is_equal_approx(p_basis.rows[2]);
}

bool Basis::is_same(const Basis &p_basis) const {
	return rows[0].is_same(p_basis.rows[0]) && rows[1].is_same(p_basis.rows[1]) && rows[2].is_same(p_basis.rows[2]);
}

bool Basis::is_finite() const {
	return rows[0].is_finite() && rows[1].is_finite() && rows[2].is_finite();
}

Basis Basis::lerp(const Basis &p_to, real_t p_weight) const {
	Basis b;
	b.rows[0] = rows[0].lerp(p_to.rows[0], p_weight);
	b.rows[1] = rows[1].lerp(p_to.rows[1], p_weight);
	b.rows[2] = rows[2].lerp(p_to.rows[2], p_weight);
	return b;
}

Basis Basis::slerp(const Basis &p_to, real_t p_weight) const {
	const Quaternion from = get_quaternion();
	const Quaternion to = p_to.get_quaternion();

	Basis b(from.slerp(to, p_weight));
	b.rows[0] *= Math::lerp(rows[0].length(), p_to.rows[0].length(), p_weight);
	b.rows[1] *= Math::lerp(rows[1].length(), p_to.rows[1].length(), p_weight);
	b.rows[2] *= Math::lerp(rows[2].length(), p_to.rows[2].length(), p_weight);
	return b;
}

void Basis::rotate_spherical_harmonics(float *p_values) const {
	// Band 0 is invariant; band 1 turns like a vector; band 2 by the
	// closed form of the five-coefficient rotation.
	const float src[9] = {
		p_values[0], p_values[1], p_values[2], p_values[3], p_values[4], p_values[5], p_values[6], p_values[7], p_values[8]
	};

	const float m00 = rows[0][0], m01 = rows[0][1], m02 = rows[0][2];
	const float m10 = rows[1][0], m11 = rows[1][1], m12 = rows[1][2];
	const float m20 = rows[2][0], m21 = rows[2][1], m22 = rows[2][2];

	p_values[1] = m11 * src[1] - m12 * src[2] + m10 * src[3];
	p_values[2] = -m21 * src[1] + m22 * src[2] - m20 * src[3];
	p_values[3] = m01 * src[1] - m02 * src[2] + m00 * src[3];

	const float sqrt3 = 1.7320509f;
	const float b = sqrt3 * src[6] + src[4] + src[7] + src[8];
	const float k = src[7] + 2.0f * src[8] - src[5];

	const float u = m11 + m12;
	const float w = m11 + m10;
	const float h = m10 + m12;
	const float e = m21 + m22;
	const float f = m20 + m22;
	const float p = m21 + m20;
	const float v = -src[5] * (m01 + m02);
	const float a = (m00 + m01) * src[4];
	const float d = -(m00 + m02) * src[7];

	p_values[4] = u * v + w * a + m12 * m02 * b + m10 * m00 * k + h * d;
	p_values[5] = -(e * (-src[5] * u) + p * (src[4] * w) + m22 * m12 * b + m20 * m10 * k + f * (-src[7] * h));
	p_values[6] = 0.8660254f * ((e * e - 0.6666667f) * (-src[5]) + (f * f - 0.6666667f) * (-src[7]) + (p * p - 0.6666667f) * src[4] + (m22 * m22 - 0.33333334f) * b + (m20 * m20 - 0.33333334f) * k);
	p_values[7] = -(e * v + f * d + p * a + m20 * m00 * k + m22 * m02 * b);
	p_values[8] = 0.50000006f * ((m01 + m02) * v + u * (src[5] * u) + m02 * m02 * b - m12 * m12 * b + m00 * m00 * k - m10 * m10 * k + (m00 + m01) * a - w * w * src[4] + (m00 + m02) * d + h * h * src[7]);
}

void Basis::operator*=(const Basis &p_matrix) {
	*this = *this * p_matrix;
}

Basis Basis::operator*(const Basis &p_matrix) const {
	return Basis(
			p_matrix.tdotx(rows[0]), p_matrix.tdoty(rows[0]), p_matrix.tdotz(rows[0]),
			p_matrix.tdotx(rows[1]), p_matrix.tdoty(rows[1]), p_matrix.tdotz(rows[1]),
			p_matrix.tdotx(rows[2]), p_matrix.tdoty(rows[2]), p_matrix.tdotz(rows[2]));
}

void Basis::operator+=(const Basis &p_matrix) {
	rows[0] += p_matrix.rows[0];
	rows[1] += p_matrix.rows[1];
	rows[2] += p_matrix.rows[2];
}

Basis Basis::operator+(const Basis &p_matrix) const {
	Basis ret(*this);
	ret += p_matrix;
	return ret;
}

void Basis::operator-=(const Basis &p_matrix) {
	rows[0] -= p_matrix.rows[0];
	rows[1] -= p_matrix.rows[1];
	rows[2] -= p_matrix.rows[2];
}

Basis Basis::operator-(const Basis &p_matrix) const {
	Basis ret(*this);
	ret -= p_matrix;
	return ret;
}

void Basis::operator*=(real_t p_val) {
	rows[0] *= p_val;
	rows[1] *= p_val;
	rows[2] *= p_val;
}

Basis Basis::operator*(real_t p_val) const {
	Basis ret(*this);
	ret *= p_val;
	return ret;
}

void Basis::operator/=(real_t p_val) {
	rows[0] /= p_val;
	rows[1] /= p_val;
	rows[2] /= p_val;
}

Basis Basis::operator/(real_t p_val) const {
	Basis ret(*this);
	ret /= p_val;
	return ret;
}

bool Basis::operator==(const Basis &p_matrix) const {
	return rows[0] == p_matrix.rows[0] && rows[1] == p_matrix.rows[1] && rows[2] == p_matrix.rows[2];
}

Basis::operator String() const {
	return "[X: " + String(get_column(0)) + ", Y: " + String(get_column(1)) + ", Z: " + String(get_column(2)) + "]";
}
