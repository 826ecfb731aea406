#pragma once

// A 4x4 projection matrix as four columns of Vector4, byte for byte the
// engine's layout, computed by the library itself; [c][r] is column c, row r.
// The builders and inversion behave as the engine's. The getters of the near
// and far distances, field of view, aspect and extents extract, normalise
// and intersect the matrix's clip planes instead of reading elements, so for
// off-centre and orthographic matrices some of them answer differently from
// the engine (see each).

#include <velmor_cpp/templates/vector.h>
#include <velmor_cpp/variant/aabb.h>
#include <velmor_cpp/variant/plane.h>
#include <velmor_cpp/variant/rect2.h>
#include <velmor_cpp/variant/transform3d.h>
#include <velmor_cpp/variant/vector4.h>

namespace velmor {

class String;

struct Projection {
	enum Planes {
		PLANE_NEAR,
		PLANE_FAR,
		PLANE_LEFT,
		PLANE_TOP,
		PLANE_RIGHT,
		PLANE_BOTTOM,
	};

	Vector4 columns[4] = {
		Vector4(1, 0, 0, 0),
		Vector4(0, 1, 0, 0),
		Vector4(0, 0, 1, 0),
		Vector4(0, 0, 0, 1),
	};

	Projection() {}
	Projection(const Vector4 &p_x, const Vector4 &p_y, const Vector4 &p_z, const Vector4 &p_w);
	// Column by column: the first four values are columns[0].
	Projection(real_t p_xx, real_t p_xy, real_t p_xz, real_t p_xw, real_t p_yx, real_t p_yy, real_t p_yz, real_t p_yw, real_t p_zx, real_t p_zy, real_t p_zz, real_t p_zw, real_t p_wx, real_t p_wy, real_t p_wz, real_t p_ww);
	explicit Projection(const Transform3D &p_transform);

	const Vector4 &operator[](int p_column) const { return columns[p_column]; }
	Vector4 &operator[](int p_column) { return columns[p_column]; }

	void set_identity();
	void set_zero();
	real_t determinant() const;
	Vector4 xform(const Vector4 &p_vector) const;
	Vector4 xform_inv(const Vector4 &p_vector) const;

	// Builders. A degenerate perspective (z far = z near, aspect 0 or a zero
	// sine of half the field of view) leaves the matrix unchanged; a refused
	// frustum is reported and leaves it unchanged too.
	void set_perspective(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov = false);
	void set_perspective(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov, int p_eye, real_t p_intraocular_dist, real_t p_convergence_dist);
	void set_orthogonal(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_z_near, real_t p_z_far);
	void set_orthogonal(real_t p_size, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov = false);
	void set_frustum(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_near, real_t p_far);
	void set_frustum(real_t p_size, real_t p_aspect, const Vector2 &p_offset, real_t p_near, real_t p_far, bool p_flip_fov = false);
	void set_for_hmd(int p_eye, real_t p_aspect, real_t p_intraocular_dist, real_t p_display_width, real_t p_display_to_lens, real_t p_oversample, real_t p_z_near, real_t p_z_far);
	void set_depth_correction(bool p_flip_y = true, bool p_reverse_z = true, bool p_remap_z = true);
	void set_light_bias();
	void set_light_atlas_rect(const Rect2 &p_rect);
	void set_fit_aabb(const AABB &p_aabb);
	void set_scale(const Vector3 &p_scale);
	void add_jitter_offset(const Vector2 &p_offset);
	void flip_y();
	void adjust_perspective_znear(real_t p_new_znear);

	static Projection create_depth_correction(bool p_flip_y);
	static Projection create_light_atlas_rect(const Rect2 &p_rect);
	static Projection create_perspective(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov = false);
	static Projection create_perspective_hmd(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov, int p_eye, real_t p_intraocular_dist, real_t p_convergence_dist);
	static Projection create_for_hmd(int p_eye, real_t p_aspect, real_t p_intraocular_dist, real_t p_display_width, real_t p_display_to_lens, real_t p_oversample, real_t p_z_near, real_t p_z_far);
	static Projection create_orthogonal(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_z_near, real_t p_z_far);
	static Projection create_orthogonal_aspect(real_t p_size, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov = false);
	static Projection create_frustum(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_near, real_t p_far);
	static Projection create_frustum_aspect(real_t p_size, real_t p_aspect, const Vector2 &p_offset, real_t p_near, real_t p_far, bool p_flip_fov = false);
	static Projection create_fit_aabb(const AABB &p_aabb);
	Projection flipped_y() const;
	Projection jitter_offseted(const Vector2 &p_offset) const;
	Projection perspective_znear_adjusted(real_t p_new_znear) const;

	// Planes, numbered as Planes; another number gives the zero plane.
	Plane get_projection_plane(Planes p_plane) const;
	// The six planes, each mapped through the transform.
	Vector<Plane> get_projection_planes(const Transform3D &p_transform) const;
	// The eight corners, mapped through the transform; false after a plane
	// triple without intersection (the corners from there on unwritten).
	bool get_endpoints(const Transform3D &p_transform, Vector3 *p_8points) const;

	// Inversion by Gauss-Jordan elimination with partial pivoting; a zero
	// pivot is reported and leaves the matrix unchanged.
	void invert();
	Projection inverse() const;

	// The getters, from the normalised clip planes.
	real_t get_z_far() const;
	real_t get_z_near() const;
	// The near plane's corner at the right and top planes: for an off-centre
	// frustum the right and top edges, not half the width and height.
	Vector2 get_viewport_half_extents() const;
	Vector2 get_far_plane_half_extents() const;
	real_t get_aspect() const;
	// In degrees; 0 for an orthographic matrix.
	real_t get_fov() const;
	bool is_orthogonal() const;
	int32_t get_pixels_per_meter(int32_t p_for_pixel_width) const;
	// For an orthographic matrix the half extent, half of the engine's answer.
	real_t get_lod_multiplier() const;

	Projection operator*(const Projection &p_matrix) const;
	Vector4 operator*(const Vector4 &p_vector) const;

	bool operator==(const Projection &p_matrix) const;
	bool operator!=(const Projection &p_matrix) const { return !(*this == p_matrix); }

	operator Transform3D() const;
	// "[X: column 0, Y: column 1, Z: column 2, W: column 3]".
	operator String() const;
};

static_assert(sizeof(Projection) == 64);

} // namespace velmor
