#pragma once

// Blending of transforms between physics ticks.

#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"

// Blending of a transform between its value at the previous physics tick
// and at the current one, for drawing between ticks. The 3D blends pick per
// pair of bases between an element-wise blend and a rotation-preserving
// slerp, with tolerances loose enough that bases carrying float noise still
// take the slerp path, and they keep blended axes from collapsing to zero.
//
// Every operation takes the previous value, the current value and a
// fraction: 0 gives the previous value, 1 the current one.
class TransformInterpolation {
public:
	enum InterpolationMethod {
		// Element-wise blend, then the near-zero-row guard.
		METHOD_LERP,
		// Slerp of the two rotations; the result is a pure rotation.
		METHOD_SLERP,
		// Slerp of the orthonormalized rotations, linear blend of the
		// column lengths.
		METHOD_SCALED_SLERP,
	};

	// When one of the two is mirrored the axes jump to the current ones and
	// only the origin is blended.
	static void interpolate_transform_2d(const Transform2D &p_prev, const Transform2D &p_curr, Transform2D &r_result, real_t p_fraction);

	static void interpolate_transform_3d(const Transform3D &p_prev, const Transform3D &p_curr, Transform3D &r_result, real_t p_fraction);
	static void interpolate_transform_3d_via_method(const Transform3D &p_prev, const Transform3D &p_curr, Transform3D &r_result, real_t p_fraction, InterpolationMethod p_method);
	static void interpolate_basis(const Basis &p_prev, const Basis &p_curr, Basis &r_result, real_t p_fraction);
	static void interpolate_basis_via_method(const Basis &p_prev, const Basis &p_curr, Basis &r_result, real_t p_fraction, InterpolationMethod p_method);
	static void interpolate_basis_scaled_slerp(Basis p_prev, Basis p_curr, Basis &r_result, real_t p_fraction);
	static void interpolate_basis_linear(const Basis &p_prev, const Basis &p_curr, Basis &r_result, real_t p_fraction);

	static Basis slerp_basis_rotations(const Basis &p_prev, const Basis &p_curr, real_t p_fraction);
	static InterpolationMethod find_interpolation_method(const Basis &p_a, const Basis &p_b);
	// May normalize its copy of the basis; r_quat receives the rotation
	// unless the method is METHOD_LERP.
	static InterpolationMethod classify_basis(Basis p_basis, bool p_force_normalize, Quaternion &r_quat);

	// Trace method, without any orthonormality test.
	static Quaternion rotation_of_basis(const Basis &p_basis);
	// Shortest-path slerp without normalization checks.
	static Quaternion slerp_rotations(const Quaternion &p_from, const Quaternion &p_to, real_t p_fraction);
	// Gram-Schmidt on the columns; returns their lengths before
	// normalization (a zero column stays zero with length 0).
	static Vector3 orthonormalize_columns(Basis &r_basis);
	static bool is_orthonormal_within(const Basis &p_basis, real_t p_tolerance);
	static bool axes_are_perpendicular(const Basis &p_basis);
	// Normalizes in place and returns the length before.
	static real_t normalize_with_length(Vector3 &r_vec);
	// A cheap fingerprint of a transform, to tell whether it changed.
	static real_t transform_checksum(const Transform3D &p_transform);
};
