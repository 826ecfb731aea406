// Blending of transforms between physics ticks.

#include "core/math/transform_interpolation.h"

void TransformInterpolation::interpolate_transform_2d(const Transform2D &p_prev, const Transform2D &p_curr, Transform2D &r_result, real_t p_fraction) {
	// A blend between a mirrored and an unmirrored basis would pass through
	// a degenerate one, so the axes jump instead. NaN counts as mirrored.
	const real_t det_prev = p_prev.determinant();
	const real_t det_curr = p_curr.determinant();
	if ((det_prev >= 0) == (det_curr >= 0)) {
		r_result = p_prev.interpolate_with(p_curr, p_fraction);
		return;
	}
	r_result.columns[0] = p_curr.columns[0];
	r_result.columns[1] = p_curr.columns[1];
	r_result.columns[2] = p_prev.columns[2].lerp(p_curr.columns[2], p_fraction);
}

void TransformInterpolation::interpolate_transform_3d(const Transform3D &p_prev, const Transform3D &p_curr, Transform3D &r_result, real_t p_fraction) {
	r_result.origin = p_prev.origin + ((p_curr.origin - p_prev.origin) * p_fraction);
	interpolate_basis_via_method(p_prev.basis, p_curr.basis, r_result.basis, p_fraction, find_interpolation_method(p_prev.basis, p_curr.basis));
}

void TransformInterpolation::interpolate_transform_3d_via_method(const Transform3D &p_prev, const Transform3D &p_curr, Transform3D &r_result, real_t p_fraction, InterpolationMethod p_method) {
	r_result.origin = p_prev.origin + ((p_curr.origin - p_prev.origin) * p_fraction);
	interpolate_basis_via_method(p_prev.basis, p_curr.basis, r_result.basis, p_fraction, p_method);
}

void TransformInterpolation::interpolate_basis(const Basis &p_prev, const Basis &p_curr, Basis &r_result, real_t p_fraction) {
	interpolate_basis_via_method(p_prev, p_curr, r_result, p_fraction, find_interpolation_method(p_prev, p_curr));
}

void TransformInterpolation::interpolate_basis_via_method(const Basis &p_prev, const Basis &p_curr, Basis &r_result, real_t p_fraction, InterpolationMethod p_method) {
	switch (p_method) {
		case METHOD_SLERP: {
			r_result = Basis(slerp_rotations(rotation_of_basis(p_prev), rotation_of_basis(p_curr), p_fraction));
		} break;
		case METHOD_SCALED_SLERP: {
			interpolate_basis_scaled_slerp(p_prev, p_curr, r_result, p_fraction);
		} break;
		default: {
			interpolate_basis_linear(p_prev, p_curr, r_result, p_fraction);
		} break;
	}
}

void TransformInterpolation::interpolate_basis_scaled_slerp(Basis p_prev, Basis p_curr, Basis &r_result, real_t p_fraction) {
	const Vector3 lengths_prev = orthonormalize_columns(p_prev);
	const Vector3 lengths_curr = orthonormalize_columns(p_curr);

	r_result = Basis(slerp_rotations(rotation_of_basis(p_prev), rotation_of_basis(p_curr), p_fraction));

	const Vector3 lengths_lerped = lengths_prev + ((lengths_curr - lengths_prev) * p_fraction);
	for (int n = 0; n < 3; n++) {
		r_result.rows[n] *= lengths_lerped;
	}
}

void TransformInterpolation::interpolate_basis_linear(const Basis &p_prev, const Basis &p_curr, Basis &r_result, real_t p_fraction) {
	r_result = p_prev.lerp(p_curr, p_fraction);

	// A blend that collapses a row would make the basis singular, which
	// breaks later inversions; keep a tiny diagonal element instead.
	for (int n = 0; n < 3; n++) {
		Vector3 &axis = r_result[n];
		if (axis.length_squared() < 9.999999e-9f) {
			axis[n] = 0.0001f;
		}
	}
}

Basis TransformInterpolation::slerp_basis_rotations(const Basis &p_prev, const Basis &p_curr, real_t p_fraction) {
	return Basis(slerp_rotations(rotation_of_basis(p_prev), rotation_of_basis(p_curr), p_fraction));
}

Quaternion TransformInterpolation::rotation_of_basis(const Basis &p_basis) {
	return p_basis.get_quaternion();
}

Quaternion TransformInterpolation::slerp_rotations(const Quaternion &p_from, const Quaternion &p_to, real_t p_fraction) {
	const real_t cos_angle = p_from.dot(p_to);
	const real_t abs_cos = Math::abs(cos_angle);

	real_t scale0, scale1;
	if ((1.0f - abs_cos) > (real_t)CMP_EPSILON) {
		const real_t angle = Math::acos(abs_cos);
		const real_t sin_angle = Math::sin(angle);
		scale0 = Math::sin((1.0f - p_fraction) * angle) / sin_angle;
		scale1 = Math::sin(p_fraction * angle) / sin_angle;
	} else {
		// Nearly equal rotations: a linear blend is stable.
		scale0 = 1.0f - p_fraction;
		scale1 = p_fraction;
	}
	// q and -q are the same rotation: take the shorter way.
	const real_t sign = cos_angle < 0 ? -1.0f : 1.0f;
	return Quaternion(
			scale0 * p_from.x + scale1 * sign * p_to.x,
			scale0 * p_from.y + scale1 * sign * p_to.y,
			scale0 * p_from.z + scale1 * sign * p_to.z,
			scale0 * p_from.w + scale1 * sign * p_to.w);
}

real_t TransformInterpolation::normalize_with_length(Vector3 &r_vec) {
	const real_t l2 = r_vec.length_squared();
	if (l2 != 0) {
		const real_t l = Math::sqrt(l2);
		r_vec /= l;
		return l;
	}
	r_vec = Vector3();
	return 0;
}

Vector3 TransformInterpolation::orthonormalize_columns(Basis &r_basis) {
	Vector3 x = r_basis.get_column(0);
	Vector3 y = r_basis.get_column(1);
	Vector3 z = r_basis.get_column(2);

	Vector3 lengths;
	lengths.x = normalize_with_length(x);
	y = (y - x * (x.dot(y)));
	lengths.y = normalize_with_length(y);
	z = (z - x * (x.dot(z)) - y * (y.dot(z)));
	lengths.z = normalize_with_length(z);

	r_basis.set_column(0, x);
	r_basis.set_column(1, y);
	r_basis.set_column(2, z);
	return lengths;
}

bool TransformInterpolation::is_orthonormal_within(const Basis &p_basis, real_t p_tolerance) {
	const Basis identity;
	const Basis m = p_basis * p_basis.transposed();
	for (int r = 0; r < 3; r++) {
		for (int c = 0; c < 3; c++) {
			if (!Math::is_equal_approx(m[r][c], identity[r][c], p_tolerance)) {
				return false;
			}
		}
	}
	return true;
}

TransformInterpolation::InterpolationMethod TransformInterpolation::classify_basis(Basis p_basis, bool p_force_normalize, Quaternion &r_quat) {
	const Vector3 lengths_sq(p_basis.get_column(0).length_squared(), p_basis.get_column(1).length_squared(), p_basis.get_column(2).length_squared());

	InterpolationMethod method = METHOD_SLERP;
	const bool unit = Math::is_equal_approx(lengths_sq.x, 1.0f, (real_t)UNIT_EPSILON) &&
			Math::is_equal_approx(lengths_sq.y, 1.0f, (real_t)UNIT_EPSILON) &&
			Math::is_equal_approx(lengths_sq.z, 1.0f, (real_t)UNIT_EPSILON);
	if (p_force_normalize || !unit) {
		// A column too short to normalize reliably.
		if (lengths_sq.x < (real_t)CMP_EPSILON || lengths_sq.y < (real_t)CMP_EPSILON || lengths_sq.z < (real_t)CMP_EPSILON) {
			return METHOD_LERP;
		}
		for (int c = 0; c < 3; c++) {
			p_basis.set_column(c, p_basis.get_column(c) / Math::sqrt(lengths_sq[c]));
		}
		method = METHOD_SCALED_SLERP;
	}

	// Deliberately looser than the general tests: bases carrying float noise
	// from physics should still slerp.
	if (!Math::is_equal_approx(p_basis.determinant(), 1.0f, 0.01f)) {
		return METHOD_LERP;
	}
	if (!is_orthonormal_within(p_basis, 0.01f)) {
		return METHOD_LERP;
	}

	r_quat = rotation_of_basis(p_basis);
	if (!r_quat.is_normalized()) {
		return METHOD_LERP;
	}
	return method;
}

TransformInterpolation::InterpolationMethod TransformInterpolation::find_interpolation_method(const Basis &p_a, const Basis &p_b) {
	Quaternion q0;
	const InterpolationMethod method_a = classify_basis(p_a, false, q0);
	if (method_a == METHOD_LERP) {
		return method_a;
	}

	// When the first basis needed normalizing, so does the second.
	Quaternion q1;
	const InterpolationMethod method_b = classify_basis(p_b, method_a == METHOD_SCALED_SLERP, q1);
	if (method_b != METHOD_LERP) {
		// Nearly equal rotations: the element-wise blend is exact enough and
		// avoids an unstable slerp.
		if ((1.0f - Math::abs(q0.dot(q1))) <= (real_t)CMP_EPSILON) {
			return METHOD_LERP;
		}
	}
	return method_b;
}

bool TransformInterpolation::axes_are_perpendicular(const Basis &p_basis) {
	const Vector3 axes[3] = { p_basis.get_column(0), p_basis.get_column(1), p_basis.get_column(2) };

	// The cross product of two axes must be long enough and point along the
	// third.
	for (int i = 0; i < 2; i++) {
		Vector3 cross = axes[i].cross(axes[i + 1]);
		const real_t l = cross.length();
		if (l == 0 || l < 0.001f) {
			return false;
		}
		cross /= l;
		const Vector3 &third = axes[(i + 2) % 3];
		if (cross.dot(third) < 0.9995f) {
			return false;
		}
	}
	return true;
}

real_t TransformInterpolation::transform_checksum(const Transform3D &p_transform) {
	const Basis &b = p_transform.basis;
	const Vector3 &o = p_transform.origin;

	real_t checksum = o.x + o.y + o.z;
	checksum -= b.rows[0].x + b.rows[0].y + b.rows[0].z;
	checksum += b.rows[1].x + b.rows[1].y + b.rows[1].z;
	checksum -= b.rows[2].x + b.rows[2].y + b.rows[2].z;
	return checksum;
}
