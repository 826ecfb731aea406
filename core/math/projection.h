#pragma once

// Projection: the 4x4 camera projection matrix value type.

#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"
#include "core/templates/vector.h"

class String;
struct AABB;
struct Plane;
struct Rect2;
struct Transform3D;

// A 4×4 matrix for camera projections, stored as four columns. Element
// (column c, row r) is columns[c][r]. Matrices act on column vectors, so in
// A · B the matrix B applies first. A default Projection is the identity.
//
// The "set" operations overwrite all sixteen elements unless they refuse
// their arguments; each "create" starts from the identity and applies the
// matching set operation. Field-of-view arguments are in degrees.
struct [[nodiscard]] Projection {
	enum Planes {
		PLANE_NEAR,
		PLANE_FAR,
		PLANE_LEFT,
		PLANE_TOP,
		PLANE_RIGHT,
		PLANE_BOTTOM
	};

	Vector4 columns[4] = {
		Vector4(1, 0, 0, 0),
		Vector4(0, 1, 0, 0),
		Vector4(0, 0, 1, 0),
		Vector4(0, 0, 0, 1)
	};

	const Vector4 &operator[](int p_axis) const {
		CRASH_BAD_INDEX(p_axis, 4);
		return columns[p_axis];
	}
	Vector4 &operator[](int p_axis) {
		CRASH_BAD_INDEX(p_axis, 4);
		return columns[p_axis];
	}

	// ---- Basic matrix operations ----

	real_t determinant() const;
	void set_identity();
	void set_all_zero();
	Vector4 xform(const Vector4 &p_vec4) const;
	// The row vector times the matrix: each column dotted with v.
	Vector4 xform_transposed(const Vector4 &p_vec4) const;
	// Moves the near plane of a perspective matrix, keeping its far plane.
	void adjust_near_plane(real_t p_new_near);

	// ---- Setters ----

	void set_light_bias();
	void set_depth_correction(bool p_flip_y = true, bool p_reverse_z = true, bool p_remap_z = true);
	void set_light_atlas_rect(const Rect2 &p_rect);
	void set_perspective(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov = false);
	// One eye of a stereo pair: eye 1 is the left, 2 the right, anything
	// else the mono frustum.
	void set_perspective(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov, int p_eye, real_t p_intraocular_dist, real_t p_convergence_dist);
	// A lens-based head-mounted-display frustum; unchanged unless p_eye is 1
	// or 2.
	void set_for_hmd(int p_eye, real_t p_aspect, real_t p_intraocular_dist, real_t p_display_width, real_t p_display_to_lens, real_t p_oversample, real_t p_z_near, real_t p_z_far);
	void set_orthogonal(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_znear, real_t p_zfar);
	void set_orthogonal(real_t p_size, real_t p_aspect, real_t p_znear, real_t p_zfar, bool p_flip_fov = false);
	// Refuses empty or inverted ranges with an error, leaving the matrix
	// unchanged.
	void set_frustum(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_near, real_t p_far);
	void set_frustum(real_t p_size, real_t p_aspect, const Vector2 &p_offset, real_t p_near, real_t p_far, bool p_flip_fov = false);
	// Maps the box to the cube [-1, 1]³ without flipping z.
	void set_fit_aabb(const AABB &p_aabb);
	void set_scale(const Vector3 &p_scale);
	void flip_y();
	void add_jitter_offset(const Vector2 &p_offset);

	// ---- Creators ----

	static Projection create_depth_correction(bool p_flip_y);
	static Projection create_light_atlas_rect(const Rect2 &p_rect);
	static Projection create_perspective(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov = false);
	static Projection create_perspective_hmd(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov, int p_eye, real_t p_intraocular_dist, real_t p_convergence_dist);
	static Projection create_for_hmd(int p_eye, real_t p_aspect, real_t p_intraocular_dist, real_t p_display_width, real_t p_display_to_lens, real_t p_oversample, real_t p_z_near, real_t p_z_far);
	static Projection create_orthogonal(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_znear, real_t p_zfar);
	static Projection create_orthogonal_aspect(real_t p_size, real_t p_aspect, real_t p_znear, real_t p_zfar, bool p_flip_fov = false);
	static Projection create_frustum(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_near, real_t p_far);
	static Projection create_frustum_aspect(real_t p_size, real_t p_aspect, const Vector2 &p_offset, real_t p_near, real_t p_far, bool p_flip_fov = false);
	static Projection create_fit_aabb(const AABB &p_aabb);

	// The vertical field of view of a horizontal one at an aspect.
	static real_t get_fovy(real_t p_fovx, real_t p_aspect);

	// ---- Derived copies ----

	Projection flipped_y() const;
	Projection jitter_offseted(const Vector2 &p_offset) const;
	Projection perspective_znear_adjusted(real_t p_new_znear) const;
	Projection inverse() const;

	// ---- Queries ----

	real_t get_z_far() const;
	real_t get_z_near() const;
	real_t get_aspect() const;
	real_t get_fov() const;
	bool is_orthogonal() const;
	Vector2 get_viewport_half_extents() const;
	Vector2 get_far_plane_half_extents() const;
	int get_pixels_per_meter(int p_for_pixel_width) const;
	real_t get_lod_multiplier() const;

	// A clip plane with its normal pointing out of the frustum; the zero
	// plane for an index outside Planes.
	Plane get_projection_plane(Planes p_plane) const;
	// The six clip planes in Planes order, transformed by p_transform.
	Vector<Plane> get_projection_planes(const Transform3D &p_transform) const;
	// The eight frustum corners, far ones first, transformed by
	// p_transform. False (with an error) when three planes do not meet.
	bool get_endpoints(const Transform3D &p_transform, Vector3 *p_8points) const;

	// ---- Other ----

	// Gauss-Jordan with partial pivoting; a singular matrix is reported and
	// left unchanged.
	void invert();

	// Exact equality in which NaN equals NaN.
	bool is_same(const Projection &p_cam) const;

	Projection operator*(const Projection &p_matrix) const;
	Vector4 operator*(const Vector4 &p_vec4) const { return xform(p_vec4); }

	bool operator==(const Projection &p_cam) const {
		for (int i = 0; i < 4; i++) {
			if (columns[i] != p_cam.columns[i]) {
				return false;
			}
		}
		return true;
	}
	bool operator!=(const Projection &p_cam) const { return !(*this == p_cam); }

	// "[X: column 0, Y: column 1, Z: column 2, W: column 3]".
	operator String() const;
	// The upper 3×4 part; the last row is dropped.
	operator Transform3D() const;

	Projection() {}
	Projection(const Vector4 &p_x, const Vector4 &p_y, const Vector4 &p_z, const Vector4 &p_w) {
		columns[0] = p_x;
		columns[1] = p_y;
		columns[2] = p_z;
		columns[3] = p_w;
	}
	// The basis columns with w = 0 and the origin with w = 1.
	Projection(const Transform3D &p_transform);
};
