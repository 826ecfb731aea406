#include <velmor_cpp/variant/basis.h>

#include <velmor_cpp/core/error_macros.h>
#include <velmor_cpp/variant/string.h>

#include <utility>

// The reports of this file name fixed lines: the runtime's log readers key on
// them, whatever this file's layout.

namespace velmor {

namespace {

constexpr int GET_EULER_REPORT_LINE = 656;
constexpr int SET_EULER_REPORT_LINE = 697;
constexpr int LOOKING_AT_REPORT_LINE = 1062;

} // namespace

Basis::Basis(const Quaternion &p_quaternion) {
	// Dividing by the squared length makes a non-unit quaternion still give
	// a pure rotation.
	const real_t d = p_quaternion.length_squared();
	const real_t s = 2.0f / d;
	const real_t xs = p_quaternion.x * s, ys = p_quaternion.y * s, zs = p_quaternion.z * s;
	const real_t wx = p_quaternion.w * xs, wy = p_quaternion.w * ys, wz = p_quaternion.w * zs;
	const real_t xx = p_quaternion.x * xs, xy = p_quaternion.x * ys, xz = p_quaternion.x * zs;
	const real_t yy = p_quaternion.y * ys, yz = p_quaternion.y * zs, zz = p_quaternion.z * zs;
	rows[0] = Vector3(1.0f - (yy + zz), xy - wz, xz + wy);
	rows[1] = Vector3(xy + wz, 1.0f - (xx + zz), yz - wx);
	rows[2] = Vector3(xz - wy, yz + wx, 1.0f - (xx + yy));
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

Basis Basis::from_scale(const Vector3 &p_scale) {
	return Basis(p_scale.x, 0, 0, 0, p_scale.y, 0, 0, 0, p_scale.z);
}

void Basis::set_diagonal(const Vector3 &p_diagonal) {
	*this = from_scale(p_diagonal);
}

void Basis::set_axis_angle(const Vector3 &p_axis, real_t p_angle) {
	const Vector3 axis_sq(p_axis.x * p_axis.x, p_axis.y * p_axis.y, p_axis.z * p_axis.z);
	const real_t cosine = std::cos(p_angle);
	rows[0][0] = axis_sq.x + cosine * (1.0f - axis_sq.x);
	rows[1][1] = axis_sq.y + cosine * (1.0f - axis_sq.y);
	rows[2][2] = axis_sq.z + cosine * (1.0f - axis_sq.z);

	const real_t sine = std::sin(p_angle);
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

void Basis::set_axis_angle_scaled(const Vector3 &p_axis, real_t p_angle, const Vector3 &p_scale) {
	set_axis_angle(p_axis, p_angle);
	scale_local(p_scale);
}

void Basis::set_quaternion_scaled(const Quaternion &p_quaternion, const Vector3 &p_scale) {
	*this = Basis(p_quaternion);
	scale_local(p_scale);
}

void Basis::set_euler(const Vector3 &p_euler, int p_order) {
	real_t c = std::cos(p_euler.x);
	real_t s = std::sin(p_euler.x);
	const Basis xmat(1, 0, 0, 0, c, -s, 0, s, c);

	c = std::cos(p_euler.y);
	s = std::sin(p_euler.y);
	const Basis ymat(c, 0, s, 0, 1, 0, -s, 0, c);

	c = std::cos(p_euler.z);
	s = std::sin(p_euler.z);
	const Basis zmat(c, -s, 0, s, c, 0, 0, 0, 1);

	switch (p_order) {
		case EULER_ORDER_XYZ:
			*this = xmat * (ymat * zmat);
			break;
		case EULER_ORDER_XZY:
			*this = xmat * zmat * ymat;
			break;
		case EULER_ORDER_YXZ:
			*this = ymat * xmat * zmat;
			break;
		case EULER_ORDER_YZX:
			*this = ymat * zmat * xmat;
			break;
		case EULER_ORDER_ZXY:
			*this = zmat * xmat * ymat;
			break;
		case EULER_ORDER_ZYX:
			*this = zmat * ymat * xmat;
			break;
		default:
			err_print_error("set_euler", __FILE__, SET_EULER_REPORT_LINE, "Method/function failed.", "Invalid Euler order parameter.");
			return;
	}
}

void Basis::set_euler_scaled(const Vector3 &p_euler, const Vector3 &p_scale, int p_order) {
	// A refused order leaves the identity as the rotation.
	Basis rotation;
	rotation.set_euler(p_euler, p_order);
	*this = rotation;
	scale_local(p_scale);
}

#define VELMOR_COFAC(m_row1, m_col1, m_row2, m_col2) \
	(rows[m_row1][m_col1] * rows[m_row2][m_col2] - rows[m_row1][m_col2] * rows[m_row2][m_col1])

void Basis::invert() {
	const real_t co[3] = {
		VELMOR_COFAC(1, 1, 2, 2), VELMOR_COFAC(1, 2, 2, 0), VELMOR_COFAC(1, 0, 2, 1)
	};
	const real_t det = rows[0][0] * co[0] + rows[0][1] * co[1] + rows[0][2] * co[2];
	// No test for a zero determinant: a singular basis gives infinities or NaN.
	const real_t s = 1.0f / det;

	*this = Basis(co[0] * s, VELMOR_COFAC(0, 2, 2, 1) * s, VELMOR_COFAC(0, 1, 1, 2) * s,
			co[1] * s, VELMOR_COFAC(0, 0, 2, 2) * s, VELMOR_COFAC(0, 2, 1, 0) * s,
			co[2] * s, VELMOR_COFAC(0, 1, 2, 0) * s, VELMOR_COFAC(0, 0, 1, 1) * s);
}

#undef VELMOR_COFAC

Basis Basis::inverse() const {
	Basis inv = *this;
	inv.invert();
	return inv;
}

void Basis::transpose() {
	std::swap(rows[0][1], rows[1][0]);
	std::swap(rows[0][2], rows[2][0]);
	std::swap(rows[1][2], rows[2][1]);
}

Basis Basis::transposed() const {
	Basis tr = *this;
	tr.transpose();
	return tr;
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

	set_columns(x, y, z);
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

bool Basis::is_diagonal() const {
	return Math::is_zero_approx(rows[0][1]) && Math::is_zero_approx(rows[0][2]) &&
			Math::is_zero_approx(rows[1][0]) && Math::is_zero_approx(rows[1][2]) &&
			Math::is_zero_approx(rows[2][0]) && Math::is_zero_approx(rows[2][1]);
}

bool Basis::is_rotation() const {
	return is_conformal() && Math::is_equal_approx(determinant(), 1.0f, Math::UNIT_EPSILON);
}

bool Basis::is_equal_approx(const Basis &p_basis) const {
	return rows[0].is_equal_approx(p_basis.rows[0]) && rows[1].is_equal_approx(p_basis.rows[1]) && rows[2].is_equal_approx(p_basis.rows[2]);
}

bool Basis::is_finite() const {
	return rows[0].is_finite() && rows[1].is_finite() && rows[2].is_finite();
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
	// The full product with the diagonal matrix: its zero elements take part
	// in the sums.
	*this = *this * from_scale(p_scale);
}

Basis Basis::scaled_local(const Vector3 &p_scale) const {
	Basis m = *this;
	m.scale_local(p_scale);
	return m;
}

void Basis::scale_along_axes(const Vector3 &p_scale) {
	*this = scaled_along_axes(p_scale);
}

Basis Basis::scaled_along_axes(const Vector3 &p_scale) const {
	Basis m = *this;
	Vector3 s = p_scale - Vector3(1, 1, 1);
	const bool sign = std::signbit(s.x + s.y + s.z);
	const Basis b = orthonormalized();
	s = b.xform_inv(s);
	Vector3 dots;
	for (int i = 0; i < 3; i++) {
		for (int j = 0; j < 3; j++) {
			dots[j] += s[i] * std::fabs(m.get_column(i).normalized().dot(b.get_column(j)));
		}
	}
	if (sign != std::signbit(dots.x + dots.y + dots.z)) {
		dots = -dots;
	}
	m.scale_local(Vector3(1, 1, 1) + dots);
	return m;
}

Vector3 Basis::get_column_lengths() const {
	return Vector3(get_column(0).length(), get_column(1).length(), get_column(2).length());
}

Vector3 Basis::get_scale() const {
	// A mirror shows as negative scale on every axis.
	return get_column_lengths() * _det_sign();
}

Vector3 Basis::get_row_lengths_signed() const {
	return Vector3(rows[0].length(), rows[1].length(), rows[2].length()) * _det_sign();
}

real_t Basis::get_average_row_length() const {
	return (rows[0].length() + rows[1].length() + rows[2].length()) / 3.0f;
}

Vector3 Basis::split_rotation_scale(Basis &r_rotation) const {
	const Vector3 s = get_scale();
	const Basis inv_scale(1.0f / s.x, 0, 0, 0, 1.0f / s.y, 0, 0, 0, 1.0f / s.z);
	r_rotation = (*this) * inv_scale;
	return s.abs();
}

void Basis::rotate(const Vector3 &p_axis, real_t p_angle) {
	*this = rotated(p_axis, p_angle);
}

Basis Basis::rotated(const Vector3 &p_axis, real_t p_angle) const {
	return Basis(p_axis, p_angle) * (*this);
}

void Basis::rotate(const Quaternion &p_quaternion) {
	*this = rotated(p_quaternion);
}

Basis Basis::rotated(const Quaternion &p_quaternion) const {
	return Basis(p_quaternion) * (*this);
}

void Basis::rotate(const Vector3 &p_euler, int p_order) {
	*this = rotated(p_euler, p_order);
}

Basis Basis::rotated(const Vector3 &p_euler, int p_order) const {
	Basis rotation;
	rotation.set_euler(p_euler, p_order);
	return rotation * (*this);
}

void Basis::rotate_local(const Vector3 &p_axis, real_t p_angle) {
	*this = rotated_local(p_axis, p_angle);
}

Basis Basis::rotated_local(const Vector3 &p_axis, real_t p_angle) const {
	return (*this) * Basis(p_axis, p_angle);
}

void Basis::rotate_toward_direction(const Vector3 &p_start_direction, const Vector3 &p_end_direction) {
	const Vector3 axis = p_start_direction.cross(p_end_direction).normalized();
	if (axis == Vector3()) {
		// Parallel or opposite directions define no axis.
		return;
	}
	real_t d = p_start_direction.dot(p_end_direction);
	d = d < -1 ? -1 : (d > 1 ? 1 : d);
	rotate(axis, std::acos(d));
}

Vector3 Basis::get_euler(int p_order) const {
	// Past this the middle angle is taken as +-pi/2: 1 - 2^-22 as a float.
	const real_t limit = 0.99999976f;
	const real_t half_pi = Math::HALF_PI_F;

	Vector3 euler;
	switch (p_order) {
		case EULER_ORDER_XYZ: {
			const real_t sy = rows[0][2];
			if (sy < limit) {
				if (sy > -limit) {
					// A pure Y rotation keeps its full range past +-pi/2.
					if (rows[1][0] == 0 && rows[0][1] == 0 && rows[1][2] == 0 && rows[2][1] == 0 && rows[1][1] == 1) {
						euler.x = 0;
						euler.y = static_cast<real_t>(std::atan2(static_cast<double>(rows[0][2]), static_cast<double>(rows[0][0])));
						euler.z = 0;
					} else {
						euler.x = std::atan2(-rows[1][2], rows[2][2]);
						euler.y = std::asin(sy);
						euler.z = std::atan2(-rows[0][1], rows[0][0]);
					}
				} else {
					euler.x = std::atan2(rows[2][1], rows[1][1]);
					euler.y = -half_pi;
					euler.z = 0.0f;
				}
			} else {
				euler.x = std::atan2(rows[2][1], rows[1][1]);
				euler.y = half_pi;
				euler.z = 0.0f;
			}
		} break;
		case EULER_ORDER_XZY: {
			const real_t sz = rows[0][1];
			if (sz < limit) {
				if (sz > -limit) {
					euler.x = std::atan2(rows[2][1], rows[1][1]);
					euler.y = std::atan2(rows[0][2], rows[0][0]);
					euler.z = std::asin(-sz);
				} else {
					euler.x = -std::atan2(rows[1][2], rows[2][2]);
					euler.y = 0.0f;
					euler.z = half_pi;
				}
			} else {
				euler.x = -std::atan2(rows[1][2], rows[2][2]);
				euler.y = 0.0f;
				euler.z = -half_pi;
			}
		} break;
		case EULER_ORDER_YXZ: {
			// This order is computed in double precision, then rounded.
			const real_t m12 = rows[1][2];
			const auto atan2_d = [](real_t p_y, real_t p_x) {
				return static_cast<real_t>(std::atan2(static_cast<double>(p_y), static_cast<double>(p_x)));
			};
			if (m12 < limit) {
				if (m12 > -limit) {
					// A pure X rotation keeps its full range past +-pi/2.
					if (rows[1][0] == 0 && rows[0][1] == 0 && rows[0][2] == 0 && rows[2][0] == 0 && rows[0][0] == 1) {
						euler.x = atan2_d(-m12, rows[1][1]);
						euler.y = 0;
						euler.z = 0;
					} else {
						euler.x = static_cast<real_t>(std::asin(-static_cast<double>(m12)));
						euler.y = atan2_d(rows[0][2], rows[2][2]);
						euler.z = atan2_d(rows[1][0], rows[1][1]);
					}
				} else {
					euler.x = half_pi;
					euler.y = atan2_d(rows[0][1], rows[0][0]);
					euler.z = 0;
				}
			} else {
				euler.x = -half_pi;
				euler.y = -atan2_d(rows[0][1], rows[0][0]);
				euler.z = 0;
			}
		} break;
		case EULER_ORDER_YZX: {
			const real_t sz = rows[1][0];
			if (sz < limit) {
				if (sz > -limit) {
					euler.x = std::atan2(-rows[1][2], rows[1][1]);
					euler.y = std::atan2(-rows[2][0], rows[0][0]);
					euler.z = std::asin(sz);
				} else {
					euler.x = std::atan2(rows[2][1], rows[2][2]);
					euler.y = 0.0f;
					euler.z = -half_pi;
				}
			} else {
				euler.x = std::atan2(rows[2][1], rows[2][2]);
				euler.y = 0.0f;
				euler.z = half_pi;
			}
		} break;
		case EULER_ORDER_ZXY: {
			const real_t sx = rows[2][1];
			if (sx < limit) {
				if (sx > -limit) {
					euler.x = std::asin(sx);
					euler.y = std::atan2(-rows[2][0], rows[2][2]);
					euler.z = std::atan2(-rows[0][1], rows[1][1]);
				} else {
					euler.x = -half_pi;
					euler.y = std::atan2(rows[0][2], rows[0][0]);
					euler.z = 0;
				}
			} else {
				euler.x = half_pi;
				euler.y = std::atan2(rows[0][2], rows[0][0]);
				euler.z = 0;
			}
		} break;
		case EULER_ORDER_ZYX: {
			const real_t sy = rows[2][0];
			if (sy < limit) {
				if (sy > -limit) {
					euler.x = std::atan2(rows[2][1], rows[2][2]);
					euler.y = std::asin(-sy);
					euler.z = std::atan2(rows[1][0], rows[0][0]);
				} else {
					euler.x = 0;
					euler.y = half_pi;
					euler.z = -std::atan2(rows[0][1], rows[1][1]);
				}
			} else {
				euler.x = 0;
				euler.y = -half_pi;
				euler.z = -std::atan2(rows[0][1], rows[1][1]);
			}
		} break;
		default: {
			err_print_error("get_euler", __FILE__, GET_EULER_REPORT_LINE, "Method/function failed. Returning: Vector3()", "Invalid parameter for get_euler(order)");
			return Vector3();
		}
	}
	return euler;
}

Basis Basis::_rotation_part() const {
	Basis m = orthonormalized();
	if (m.determinant() < 0) {
		// A mirror: negating all nine elements keeps a proper rotation.
		m = m * -1.0f;
	}
	return m;
}

Vector3 Basis::get_rotation_euler(int p_order) const {
	return _rotation_part().get_euler(p_order);
}

Quaternion Basis::get_quaternion() const {
	// Trace method; the basis is taken to be orthonormal.
	const real_t trace = rows[0][0] + rows[1][1] + rows[2][2];
	real_t temp[4];

	if (trace > 0.0f) {
		real_t s = std::sqrt(trace + 1.0f);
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

		real_t s = std::sqrt(rows[i][i] - rows[j][j] - rows[k][k] + 1.0f);
		temp[i] = s * 0.5f;
		s = 0.5f / s;
		temp[3] = (rows[k][j] - rows[j][k]) * s;
		temp[j] = (rows[j][i] + rows[i][j]) * s;
		temp[k] = (rows[k][i] + rows[i][k]) * s;
	}
	return Quaternion(temp[0], temp[1], temp[2], temp[3]);
}

Quaternion Basis::get_rotation_quaternion() const {
	return _rotation_part().get_quaternion();
}

void Basis::get_axis_angle(Vector3 &r_axis, real_t &r_angle) const {
	const real_t epsilon = Math::CMP_EPSILON;
	const real_t epsilon2 = Math::CMP_EPSILON * 3;

	if ((std::fabs(rows[1][0] - rows[0][1]) < epsilon) && (std::fabs(rows[2][0] - rows[0][2]) < epsilon) && (std::fabs(rows[2][1] - rows[1][2]) < epsilon)) {
		// A symmetric matrix: the angle is 0 or pi.
		if (is_diagonal() && std::fabs(rows[0][0] + rows[1][1] + rows[2][2] - 3) < epsilon2) {
			r_axis = Vector3(0, 1, 0);
			r_angle = 0;
			return;
		}
		r_angle = Math::PI_F;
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
				y = Math::SQRT12_F;
				z = Math::SQRT12_F;
			} else {
				x = std::sqrt(xx);
				y = xy / x;
				z = xz / x;
			}
		} else if (yy > zz) {
			if (yy < epsilon) {
				x = Math::SQRT12_F;
				y = 0;
				z = Math::SQRT12_F;
			} else {
				y = std::sqrt(yy);
				x = xy / y;
				z = yz / y;
			}
		} else {
			if (zz < epsilon) {
				x = Math::SQRT12_F;
				y = Math::SQRT12_F;
				z = 0;
			} else {
				z = std::sqrt(zz);
				x = xz / z;
				y = yz / z;
			}
		}
		r_axis = Vector3(x, y, z);
		return;
	}

	real_t s = std::sqrt((rows[2][1] - rows[1][2]) * (rows[2][1] - rows[1][2]) + (rows[0][2] - rows[2][0]) * (rows[0][2] - rows[2][0]) + (rows[1][0] - rows[0][1]) * (rows[1][0] - rows[0][1]));
	if (std::fabs(s) < epsilon) {
		// Guards against a division by zero.
		s = 1;
	}

	r_axis = Vector3(
			static_cast<real_t>(static_cast<double>(rows[2][1] - rows[1][2]) / static_cast<double>(s)),
			static_cast<real_t>(static_cast<double>(rows[0][2] - rows[2][0]) / static_cast<double>(s)),
			static_cast<real_t>(static_cast<double>(rows[1][0] - rows[0][1]) / static_cast<double>(s)));
	// Not clamped: an argument that rounding pushed past 1 gives NaN.
	r_angle = std::acos((rows[0][0] + rows[1][1] + rows[2][2] - 1) / 2);
}

void Basis::get_rotation_axis_angle(Vector3 &r_axis, real_t &r_angle) const {
	_rotation_part().get_axis_angle(r_axis, r_angle);
}

void Basis::get_local_rotation_axis_angle(Vector3 &r_axis, real_t &r_angle) const {
	transposed()._rotation_part().get_axis_angle(r_axis, r_angle);
	r_angle = -r_angle;
}

Basis Basis::lerp(const Basis &p_to, real_t p_weight) const {
	Basis b;
	for (int i = 0; i < 3; i++) {
		b.rows[i] = rows[i] + (p_to.rows[i] - rows[i]) * p_weight;
	}
	return b;
}

Basis Basis::slerp(const Basis &p_to, real_t p_weight) const {
	const Quaternion from = get_quaternion();
	const Quaternion to = p_to.get_quaternion();

	Basis b(from.slerp(to, p_weight));
	for (int i = 0; i < 3; i++) {
		b.rows[i] *= Math::lerp(rows[i].length(), p_to.rows[i].length(), p_weight);
	}
	return b;
}

Basis Basis::diagonalize() {
	const int iterations_max = 1024;

	real_t off_matrix_norm_2 = rows[0][1] * rows[0][1] + rows[0][2] * rows[0][2] + rows[1][2] * rows[1][2];

	Basis acc_rot;
	if (off_matrix_norm_2 <= 1e-10f) {
		return acc_rot;
	}

	int iterations = 0;
	while (off_matrix_norm_2 > 1e-10f && iterations++ < iterations_max) {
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
			angle_cos = angle_sin = Math::SQRT12_F;
		} else {
			const real_t angle = 0.5f * std::atan(2 * rows[i][j] / (rows[j][j] - rows[i][i]));
			angle_cos = std::cos(angle);
			angle_sin = std::sin(angle);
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

void Basis::rotate_sh_coefficients(float *p_values) const {
	// Band 0 is invariant; band 1 turns like a vector; band 2 by the closed
	// form of the five-coefficient rotation.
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

Basis Basis::looking_at(const Vector3 &p_target, const Vector3 &p_up, bool p_use_model_front) {
	Vector3 v_z = p_target.normalized();
	if (!p_use_model_front) {
		v_z = -v_z;
	}
	Vector3 v_x = p_up.cross(v_z);
	if (v_x.is_zero_approx()) {
		err_print_error("looking_at", __FILE__, LOOKING_AT_REPORT_LINE, "Target and up vectors are colinear. This is not advised as it may cause unwanted rotation around local Z axis.", false, true);
		v_x = p_up.get_any_perpendicular();
	}
	v_x.normalize();
	const Vector3 v_y = v_z.cross(v_x);

	Basis basis;
	basis.set_columns(v_x, v_y, v_z);
	return basis;
}

Basis Basis::operator*(const Basis &p_matrix) const {
	return Basis(
			p_matrix.tdotx(rows[0]), p_matrix.tdoty(rows[0]), p_matrix.tdotz(rows[0]),
			p_matrix.tdotx(rows[1]), p_matrix.tdoty(rows[1]), p_matrix.tdotz(rows[1]),
			p_matrix.tdotx(rows[2]), p_matrix.tdoty(rows[2]), p_matrix.tdotz(rows[2]));
}

Basis &Basis::operator*=(const Basis &p_matrix) {
	*this = *this * p_matrix;
	return *this;
}

Basis Basis::operator*(real_t p_value) const {
	Basis ret(*this);
	for (int i = 0; i < 3; i++) {
		ret.rows[i] *= p_value;
	}
	return ret;
}

bool Basis::operator==(const Basis &p_matrix) const {
	for (int i = 0; i < 3; i++) {
		for (int j = 0; j < 3; j++) {
			if (rows[i][j] != p_matrix.rows[i][j]) {
				return false;
			}
		}
	}
	return true;
}

bool Basis::operator!=(const Basis &p_matrix) const {
	return !(*this == p_matrix);
}

Basis::operator String() const {
	return "[X: " + String(get_column(0)) + ", Y: " + String(get_column(1)) + ", Z: " + String(get_column(2)) + "]";
}

} // namespace velmor
