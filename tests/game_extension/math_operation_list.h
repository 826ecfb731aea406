#pragma once

// The operations that the library's math and the engine core's math must
// compute alike, written once over the types of either side: M provides the
// math types and the few operations whose names differ between the two.
// Included by exactly one translation unit of each side, which cannot
// include the other side's headers.

#include "math_operation.h"

#include <cmath>
#include <vector>

namespace velmor_test {

template <typename M>
struct MathOperationList {
	typedef typename M::Vector2 Vector2;
	typedef typename M::Vector3 Vector3;
	typedef typename M::Vector4 Vector4;
	typedef typename M::Quaternion Quaternion;
	typedef typename M::Plane Plane;
	typedef typename M::Basis Basis;
	typedef typename M::Transform2D Transform2D;
	typedef typename M::Projection Projection;


	static Vector2 v2(const float *p) { return Vector2(p[0], p[1]); }
	static Vector3 v3(const float *p) { return Vector3(p[0], p[1], p[2]); }
	static Vector4 v4(const float *p) { return Vector4(p[0], p[1], p[2], p[3]); }
	static Basis basis_of(const float *p) { return Basis(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]); }
	static Transform2D transform_of(const float *p) { return Transform2D(p[0], p[1], p[2], p[3], p[4], p[5]); }
	static Quaternion quaternion_of(const float *p) { return Quaternion::from_euler(v3(p)); }

	static void put(float *r, const Vector2 &v) { r[0] = v.x, r[1] = v.y; }
	static void put(float *r, const Vector3 &v) { r[0] = v.x, r[1] = v.y, r[2] = v.z; }
	static void put(float *r, const Vector4 &v) { r[0] = v.x, r[1] = v.y, r[2] = v.z, r[3] = v.w; }
	static void put(float *r, const Quaternion &q) { r[0] = q.x, r[1] = q.y, r[2] = q.z, r[3] = q.w; }
	static void put(float *r, const Plane &p) { r[0] = p.normal.x, r[1] = p.normal.y, r[2] = p.normal.z, r[3] = p.d; }
	static void put(float *r, const Basis &b) {
		for (int i = 0; i < 9; i++) {
			r[i] = b.rows[i / 3][i % 3];
		}
	}
	static void put(float *r, const Transform2D &t) { put(r, t.columns[0]), put(r + 2, t.columns[1]), put(r + 4, t.columns[2]); }
	static void put(float *r, const Projection &p) {
		for (int i = 0; i < 16; i++) {
			r[i] = p.columns[i / 4][i % 4];
		}
	}

	template <int ORDER>
	static void set_euler(const float *p, float *r) {
		Basis b;
		b.set_euler(v3(p), M::euler_order(ORDER));
		put(r, b);
	}

	template <int ORDER>
	static void get_euler(const float *p, float *r) {
		Basis b;
		b.set_euler(v3(p), M::euler_order(ORDER));
		put(r, b.get_euler(M::euler_order(ORDER)));
	}

	template <int PLANE>
	static void projection_plane(const float *p, float *r) {
		Projection m;
		for (int i = 0; i < 16; i++) {
			m.columns[i / 4][i % 4] = p[i];
		}
		put(r, m.get_projection_plane(M::plane(PLANE)));
	}

	// The frustum bounds from six free inputs: left < right, bottom < top,
	// near < far, all near > 0.
	static void frustum_bounds(const float *p, float *r_bounds) {
		r_bounds[0] = -0.5f - std::fabs(p[0]);
		r_bounds[1] = 0.5f + std::fabs(p[1]);
		r_bounds[2] = -0.5f - std::fabs(p[2]);
		r_bounds[3] = 0.5f + std::fabs(p[3]);
		r_bounds[4] = 0.1f + std::fabs(p[4]);
		r_bounds[5] = r_bounds[4] + 1 + std::fabs(p[5]);
	}


	static std::vector<MathOperation> list() {
		return {
			{ "vector2_rotated", 3, 2, [](const float *p, float *r) { put(r, v2(p).rotated(p[2])); } },
			{ "vector2_posmod", 3, 2, [](const float *p, float *r) { put(r, v2(p).posmod(p[2])); } },
			{ "vector2_snapped", 4, 2, [](const float *p, float *r) { put(r, v2(p).snapped(v2(p + 2))); } },
			{ "vector2_move_toward", 5, 2, [](const float *p, float *r) { put(r, v2(p).move_toward(v2(p + 2), std::fabs(p[4]))); } },
			{ "vector2_limit_length", 3, 2, [](const float *p, float *r) { put(r, v2(p).limit_length(std::fabs(p[2]))); } },
			{ "vector2_reflect", 4, 2, [](const float *p, float *r) { put(r, v2(p).reflect(v2(p + 2).normalized())); } },
			{ "vector2_angle_to", 4, 1, [](const float *p, float *r) { r[0] = v2(p).angle_to(v2(p + 2)); } },
			{ "vector3_rotated", 7, 3, [](const float *p, float *r) { put(r, v3(p).rotated(v3(p + 3).normalized(), p[6])); } },
			{ "vector3_octahedron_encode", 3, 2, [](const float *p, float *r) { put(r, v3(p).normalized().octahedron_encode()); } },
			{ "vector3_snapped", 6, 3, [](const float *p, float *r) { put(r, v3(p).snapped(v3(p + 3))); } },
			{ "vector4_cubic_interpolate", 17, 4, [](const float *p, float *r) { put(r, v4(p).cubic_interpolate(v4(p + 4), v4(p + 8), v4(p + 12), p[16])); } },
			{ "vector4_cubic_interpolate_in_time", 20, 4, [](const float *p, float *r) {
				 const float b_t = 0.5f + std::fabs(p[17]);
				 put(r, v4(p).cubic_interpolate_in_time(v4(p + 4), v4(p + 8), v4(p + 12), p[16], b_t, -std::fabs(p[18]), b_t + 0.1f + std::fabs(p[19])));
			 } },
			{ "vector4_posmod", 5, 4, [](const float *p, float *r) { put(r, v4(p).posmod(p[4])); } },
			{ "quaternion_from_euler", 3, 4, [](const float *p, float *r) { put(r, Quaternion::from_euler(v3(p))); } },
			{ "quaternion_product", 6, 4, [](const float *p, float *r) { put(r, quaternion_of(p) * quaternion_of(p + 3)); } },
			{ "quaternion_slerp", 7, 4, [](const float *p, float *r) { put(r, quaternion_of(p).slerp(quaternion_of(p + 3), p[6])); } },
			{ "quaternion_slerpni", 7, 4, [](const float *p, float *r) { put(r, quaternion_of(p).slerpni(quaternion_of(p + 3), p[6])); } },
			{ "quaternion_spherical_cubic", 13, 4, [](const float *p, float *r) { put(r, quaternion_of(p).spherical_cubic_interpolate(quaternion_of(p + 3), quaternion_of(p + 6), quaternion_of(p + 9), p[12])); } },
			{ "basis_set_euler_xyz", 3, 9, set_euler<0> },
			{ "basis_set_euler_xzy", 3, 9, set_euler<1> },
			{ "basis_set_euler_yxz", 3, 9, set_euler<2> },
			{ "basis_set_euler_yzx", 3, 9, set_euler<3> },
			{ "basis_set_euler_zxy", 3, 9, set_euler<4> },
			{ "basis_set_euler_zyx", 3, 9, set_euler<5> },
			{ "basis_get_euler_xyz", 3, 3, get_euler<0> },
			{ "basis_get_euler_xzy", 3, 3, get_euler<1> },
			{ "basis_get_euler_yzx", 3, 3, get_euler<3> },
			{ "basis_get_euler_zxy", 3, 3, get_euler<4> },
			{ "basis_get_euler_zyx", 3, 3, get_euler<5> },
			{ "basis_get_quaternion", 3, 4, [](const float *p, float *r) { put(r, Basis(quaternion_of(p)).get_quaternion()); } },
			{ "basis_inverse", 9, 9, [](const float *p, float *r) { put(r, basis_of(p).inverse()); } },
			{ "basis_orthonormalized", 9, 9, [](const float *p, float *r) { put(r, basis_of(p).orthonormalized()); } },
			{ "basis_diagonalize", 6, 18, [](const float *p, float *r) {
				 Basis b(p[0], p[1], p[2], p[1], p[3], p[4], p[2], p[4], p[5]);
				 put(r + 9, b.diagonalize());
				 put(r, b);
			 } },
			{ "basis_spherical_harmonics", 12, 9, [](const float *p, float *r) {
				 for (int i = 0; i < 9; i++) {
					 r[i] = p[3 + i];
				 }
				 M::rotate_sh(Basis(quaternion_of(p)), r);
			 } },
			{ "basis_looking_at", 6, 9, [](const float *p, float *r) { put(r, Basis::looking_at(v3(p), v3(p + 3))); } },
			{ "basis_axis_angle", 3, 4, [](const float *p, float *r) {
				 Vector3 axis;
				 float angle;
				 Basis(quaternion_of(p)).get_axis_angle(axis, angle);
				 put(r, axis);
				 r[3] = angle;
			 } },
			{ "transform2d_affine_inverse", 6, 6, [](const float *p, float *r) { put(r, transform_of(p).affine_inverse()); } },
			{ "transform2d_product", 12, 6, [](const float *p, float *r) { put(r, transform_of(p) * transform_of(p + 6)); } },
			{ "transform2d_interpolate_with", 13, 6, [](const float *p, float *r) { put(r, transform_of(p).interpolate_with(transform_of(p + 6), p[12])); } },
			{ "transform2d_looking_at", 8, 6, [](const float *p, float *r) { put(r, transform_of(p).looking_at(v2(p + 6))); } },
			{ "transform2d_set_rotation", 7, 6, [](const float *p, float *r) {
				 Transform2D t = transform_of(p);
				 t.set_rotation(p[6]);
				 put(r, t);
			 } },
			{ "projection_frustum", 6, 16, [](const float *p, float *r) {
				 float b[6];
				 frustum_bounds(p, b);
				 Projection m;
				 m.set_frustum(b[0], b[1], b[2], b[3], b[4], b[5]);
				 put(r, m);
			 } },
			{ "projection_orthogonal", 6, 16, [](const float *p, float *r) {
				 float b[6];
				 frustum_bounds(p, b);
				 Projection m;
				 m.set_orthogonal(b[0], b[1], b[2], b[3], b[4], b[5]);
				 put(r, m);
			 } },
			{ "projection_invert", 16, 16, [](const float *p, float *r) {
				 Projection m;
				 for (int i = 0; i < 16; i++) {
					 m.columns[i / 4][i % 4] = p[i];
				 }
				 m.invert();
				 put(r, m);
			 } },
			{ "projection_plane_near", 16, 4, projection_plane<0> },
			{ "projection_plane_far", 16, 4, projection_plane<1> },
			{ "projection_plane_left", 16, 4, projection_plane<2> },
			{ "projection_plane_top", 16, 4, projection_plane<3> },
			{ "projection_plane_right", 16, 4, projection_plane<4> },
			{ "projection_plane_bottom", 16, 4, projection_plane<5> },
			{ "projection_for_hmd", 4, 16, [](const float *p, float *r) {
				 Projection m;
				 m.set_for_hmd(1, 0.5f + std::fabs(p[0]), 0.06f, 0.12f + std::fabs(p[1]) * 0.01f, 0.05f, 1 + std::fabs(p[2]), 0.1f, 10 + std::fabs(p[3]));
				 put(r, m);
			 } },
		};
	}
};

} // namespace velmor_test
