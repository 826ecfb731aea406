// Projection's out-of-line operations: the camera matrices and their queries.

#include "core/math/projection.h"

#include "core/math/aabb.h"
#include "core/math/plane.h"
#include "core/math/rect2.h"
#include "core/math/transform_3d.h"
#include "core/string/ustring.h"

#include <cmath>
#include <utility>

// Degrees to radians as a float, and radians to degrees as a float and as a
// double: results must match bit for bit, so each operation names its own.
static const float DEG_TO_RAD_F = 0.017453292f;
static const double DEG_TO_RAD_D = 0.017453292519943295;
static const float RAD_TO_DEG_F = 57.295776f;
static const double RAD_TO_DEG_D = 57.29577951308232;

real_t Projection::determinant() const {
	const Vector4 *m = columns;
	return m[0][3] * m[1][2] * m[2][1] * m[3][0] - m[0][2] * m[1][3] * m[2][1] * m[3][0] -
			m[0][3] * m[1][1] * m[2][2] * m[3][0] + m[0][1] * m[1][3] * m[2][2] * m[3][0] +
			m[0][2] * m[1][1] * m[2][3] * m[3][0] - m[0][1] * m[1][2] * m[2][3] * m[3][0] -
			m[0][3] * m[1][2] * m[2][0] * m[3][1] + m[0][2] * m[1][3] * m[2][0] * m[3][1] +
			m[0][3] * m[1][0] * m[2][2] * m[3][1] - m[0][0] * m[1][3] * m[2][2] * m[3][1] -
			m[0][2] * m[1][0] * m[2][3] * m[3][1] + m[0][0] * m[1][2] * m[2][3] * m[3][1] +
			m[0][3] * m[1][1] * m[2][0] * m[3][2] - m[0][1] * m[1][3] * m[2][0] * m[3][2] -
			m[0][3] * m[1][0] * m[2][1] * m[3][2] + m[0][0] * m[1][3] * m[2][1] * m[3][2] +
			m[0][1] * m[1][0] * m[2][3] * m[3][2] - m[0][0] * m[1][1] * m[2][3] * m[3][2] -
			m[0][2] * m[1][1] * m[2][0] * m[3][3] + m[0][1] * m[1][2] * m[2][0] * m[3][3] +
			m[0][2] * m[1][0] * m[2][1] * m[3][3] - m[0][0] * m[1][2] * m[2][1] * m[3][3] -
			m[0][1] * m[1][0] * m[2][2] * m[3][3] + m[0][0] * m[1][1] * m[2][2] * m[3][3];
}

void Projection::set_identity() {
	for (int i = 0; i < 4; i++) {
		for (int j = 0; j < 4; j++) {
			columns[i][j] = (i == j) ? 1 : 0;
		}
	}
}

void Projection::set_all_zero() {
	for (int i = 0; i < 4; i++) {
		for (int j = 0; j < 4; j++) {
			columns[i][j] = 0;
		}
	}
}

Vector4 Projection::xform(const Vector4 &p_vec4) const {
	return (columns[0] * p_vec4.x + columns[1] * p_vec4.y + columns[2] * p_vec4.z) + columns[3] * p_vec4.w;
}

Vector4 Projection::xform_transposed(const Vector4 &p_vec4) const {
	return Vector4(columns[0].dot(p_vec4), columns[1].dot(p_vec4), columns[2].dot(p_vec4), columns[3].dot(p_vec4));
}

void Projection::adjust_near_plane(real_t p_new_near) {
	const real_t zfar = get_z_far();
	const real_t znear = p_new_near;
	const real_t delta_z = zfar - znear;
	columns[2][2] = -(zfar + znear) / delta_z;
	columns[3][2] = znear * -2 * zfar / delta_z;
}

void Projection::set_light_bias() {
	columns[0] = Vector4(0.5f, 0.0f, 0.0f, 0.0f);
	columns[1] = Vector4(0.0f, 0.5f, 0.0f, 0.0f);
	columns[2] = Vector4(0.0f, 0.0f, 0.5f, 0.0f);
	columns[3] = Vector4(0.5f, 0.5f, 0.5f, 1.0f);
}

void Projection::set_depth_correction(bool p_flip_y, bool p_reverse_z, bool p_remap_z) {
	const real_t z_scale = p_remap_z ? 0.5f : 1.0f;
	columns[0] = Vector4(1.0f, 0.0f, 0.0f, 0.0f);
	columns[1] = Vector4(0.0f, p_flip_y ? -1.0f : 1.0f, 0.0f, 0.0f);
	columns[2] = Vector4(0.0f, 0.0f, p_reverse_z ? -z_scale : z_scale, 0.0f);
	columns[3] = Vector4(0.0f, 0.0f, p_remap_z ? 0.5f : 0.0f, 1.0f);
}

void Projection::set_light_atlas_rect(const Rect2 &p_rect) {
	columns[0] = Vector4(p_rect.size.width, 0.0f, 0.0f, 0.0f);
	columns[1] = Vector4(0.0f, p_rect.size.height, 0.0f, 0.0f);
	columns[2] = Vector4(0.0f, 0.0f, 1.0f, 0.0f);
	columns[3] = Vector4(p_rect.position.x, p_rect.position.y, 0.0f, 1.0f);
}

real_t Projection::get_fovy(real_t p_fovx, real_t p_aspect) {
	const float rad = p_fovx * DEG_TO_RAD_F;
	return (real_t)(std::atan((double)p_aspect * std::tan((double)rad * 0.5)) * 2.0 * RAD_TO_DEG_D);
}

void Projection::set_perspective(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov) {
	if (p_flip_fov) {
		p_fovy_degrees = get_fovy(p_fovy_degrees, 1.0f / p_aspect);
	}

	const real_t radians = (real_t)((double)p_fovy_degrees * 0.5 * DEG_TO_RAD_D);
	const real_t delta_z = p_z_far - p_z_near;
	const real_t sine = Math::sin(radians);

	// Degenerate input leaves the matrix as it was.
	if ((delta_z == 0) || (sine == 0) || (p_aspect == 0)) {
		return;
	}
	const real_t cotangent = Math::cos(radians) / sine;

	set_identity();
	columns[0][0] = cotangent / p_aspect;
	columns[1][1] = cotangent;
	columns[2][2] = -(p_z_far + p_z_near) / delta_z;
	columns[2][3] = -1;
	columns[3][2] = p_z_near * -2 * p_z_far / delta_z;
	columns[3][3] = 0;
}

void Projection::set_perspective(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov, int p_eye, real_t p_intraocular_dist, real_t p_convergence_dist) {
	if (p_flip_fov) {
		p_fovy_degrees = get_fovy(p_fovy_degrees, 1.0f / p_aspect);
	}

	const real_t ymax = (real_t)((double)p_z_near * std::tan((double)p_fovy_degrees * 0.5 * DEG_TO_RAD_D));
	const real_t xmax = ymax * p_aspect;
	const real_t frustumshift = (real_t)(((double)p_intraocular_dist * 0.5) * (double)p_z_near / (double)p_convergence_dist);

	real_t left, right, model_translation;
	switch (p_eye) {
		case 1: { // Left eye.
			left = -xmax + frustumshift;
			right = xmax + frustumshift;
			model_translation = p_intraocular_dist * 0.5f;
		} break;
		case 2: { // Right eye.
			left = -xmax - frustumshift;
			right = xmax - frustumshift;
			model_translation = p_intraocular_dist * -0.5f;
		} break;
		default: { // Mono.
			left = -xmax;
			right = xmax;
			model_translation = 0.0f;
		} break;
	}

	set_frustum(left, right, -ymax, ymax, p_z_near, p_z_far);

	// Move the eye sideways; this runs even when the frustum was refused.
	Projection cm;
	cm.set_identity();
	cm.columns[3][0] = model_translation;
	*this = *this * cm;
}

void Projection::set_for_hmd(int p_eye, real_t p_aspect, real_t p_intraocular_dist, real_t p_display_width, real_t p_display_to_lens, real_t p_oversample, real_t p_z_near, real_t p_z_far) {
	// The half-height of the display at unit distance from the lens.
	real_t f1 = (real_t)((double)(p_display_width * 0.25f) / (double)p_display_to_lens);
	f1 = f1 * p_oversample / p_aspect;

	// Inner and outer extents of each eye's half of the display.
	real_t f2 = (real_t)((double)(p_intraocular_dist * 0.5f) / (double)p_display_to_lens);
	real_t f3 = (real_t)((double)((p_display_width - p_intraocular_dist) * 0.5f) / (double)p_display_to_lens);

	// Oversampling widens both sides.
	const real_t add = (real_t)((double)(f2 + f3) * ((double)p_oversample - 1.0) * 0.5);
	f2 += add;
	f3 += add;

	switch (p_eye) {
		case 1: { // Left eye.
			set_frustum(-f3 * p_z_near, f2 * p_z_near, -f1 * p_z_near, f1 * p_z_near, p_z_near, p_z_far);
		} break;
		case 2: { // Right eye.
			set_frustum(-f2 * p_z_near, f3 * p_z_near, -f1 * p_z_near, f1 * p_z_near, p_z_near, p_z_far);
		} break;
		default: {
		} break;
	}
}

void Projection::set_orthogonal(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_znear, real_t p_zfar) {
	set_identity();

	columns[0][0] = 2.0f / (p_right - p_left);
	columns[3][0] = -((p_right + p_left) / (p_right - p_left));
	columns[1][1] = 2.0f / (p_top - p_bottom);
	columns[3][1] = -((p_top + p_bottom) / (p_top - p_bottom));
	columns[2][2] = -2.0f / (p_zfar - p_znear);
	columns[3][2] = -((p_zfar + p_znear) / (p_zfar - p_znear));
	columns[3][3] = 1.0f;
}

void Projection::set_orthogonal(real_t p_size, real_t p_aspect, real_t p_znear, real_t p_zfar, bool p_flip_fov) {
	if (!p_flip_fov) {
		p_size *= p_aspect;
	}
	set_orthogonal(-p_size * 0.5f, p_size * 0.5f, -(p_size / p_aspect) * 0.5f, (p_size / p_aspect) * 0.5f, p_znear, p_zfar);
}

void Projection::set_frustum(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_near, real_t p_far) {
	ERR_FAIL_COND(p_right <= p_left);
	ERR_FAIL_COND(p_top <= p_bottom);
	ERR_FAIL_COND(p_far <= p_near);

	const real_t x = 2 * p_near / (p_right - p_left);
	const real_t y = 2 * p_near / (p_top - p_bottom);
	const real_t a = (p_right + p_left) / (p_right - p_left);
	const real_t b = (p_top + p_bottom) / (p_top - p_bottom);
	const real_t c = -(p_far + p_near) / (p_far - p_near);
	const real_t d = p_far * -2 * p_near / (p_far - p_near);

	columns[0] = Vector4(x, 0, 0, 0);
	columns[1] = Vector4(0, y, 0, 0);
	columns[2] = Vector4(a, b, c, -1);
	columns[3] = Vector4(0, 0, d, 0);
}

void Projection::set_frustum(real_t p_size, real_t p_aspect, const Vector2 &p_offset, real_t p_near, real_t p_far, bool p_flip_fov) {
	if (!p_flip_fov) {
		p_size *= p_aspect;
	}
	set_frustum(-p_size * 0.5f + p_offset.x, +p_size * 0.5f + p_offset.x, -(p_size / p_aspect) * 0.5f + p_offset.y, +(p_size / p_aspect) * 0.5f + p_offset.y, p_near, p_far);
}

void Projection::set_fit_aabb(const AABB &p_aabb) {
	const Vector3 min = p_aabb.position;
	const Vector3 max = p_aabb.position + p_aabb.size;

	set_all_zero();
	for (int k = 0; k < 3; k++) {
		const real_t d = max[k] - min[k];
		columns[k][k] = 2 / d;
		columns[3][k] = -(max[k] + min[k]) / d;
	}
	columns[3][3] = 1;
}

void Projection::set_scale(const Vector3 &p_scale) {
	set_identity();
	columns[0][0] = p_scale.x;
	columns[1][1] = p_scale.y;
	columns[2][2] = p_scale.z;
}

void Projection::flip_y() {
	for (int i = 0; i < 4; i++) {
		columns[1][i] = -columns[1][i];
	}
}

void Projection::add_jitter_offset(const Vector2 &p_offset) {
	columns[3][0] += p_offset.x;
	columns[3][1] += p_offset.y;
}

Projection Projection::create_depth_correction(bool p_flip_y) {
	Projection proj;
	proj.set_depth_correction(p_flip_y, true, true);
	return proj;
}

Projection Projection::create_light_atlas_rect(const Rect2 &p_rect) {
	Projection proj;
	proj.set_light_atlas_rect(p_rect);
	return proj;
}

Projection Projection::create_perspective(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov) {
	Projection proj;
	proj.set_perspective(p_fovy_degrees, p_aspect, p_z_near, p_z_far, p_flip_fov);
	return proj;
}

Projection Projection::create_perspective_hmd(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov, int p_eye, real_t p_intraocular_dist, real_t p_convergence_dist) {
	Projection proj;
	proj.set_perspective(p_fovy_degrees, p_aspect, p_z_near, p_z_far, p_flip_fov, p_eye, p_intraocular_dist, p_convergence_dist);
	return proj;
}

Projection Projection::create_for_hmd(int p_eye, real_t p_aspect, real_t p_intraocular_dist, real_t p_display_width, real_t p_display_to_lens, real_t p_oversample, real_t p_z_near, real_t p_z_far) {
	Projection proj;
	proj.set_for_hmd(p_eye, p_aspect, p_intraocular_dist, p_display_width, p_display_to_lens, p_oversample, p_z_near, p_z_far);
	return proj;
}

Projection Projection::create_orthogonal(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_znear, real_t p_zfar) {
	Projection proj;
	proj.set_orthogonal(p_left, p_right, p_bottom, p_top, p_znear, p_zfar);
	return proj;
}

Projection Projection::create_orthogonal_aspect(real_t p_size, real_t p_aspect, real_t p_znear, real_t p_zfar, bool p_flip_fov) {
	Projection proj;
	proj.set_orthogonal(p_size, p_aspect, p_znear, p_zfar, p_flip_fov);
	return proj;
}

Projection Projection::create_frustum(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_near, real_t p_far) {
	Projection proj;
	proj.set_frustum(p_left, p_right, p_bottom, p_top, p_near, p_far);
	return proj;
}

Projection Projection::create_frustum_aspect(real_t p_size, real_t p_aspect, const Vector2 &p_offset, real_t p_near, real_t p_far, bool p_flip_fov) {
	Projection proj;
	proj.set_frustum(p_size, p_aspect, p_offset, p_near, p_far, p_flip_fov);
	return proj;
}

Projection Projection::create_fit_aabb(const AABB &p_aabb) {
	Projection proj;
	proj.set_fit_aabb(p_aabb);
	return proj;
}

Projection Projection::flipped_y() const {
	Projection proj = *this;
	proj.flip_y();
	return proj;
}

Projection Projection::jitter_offseted(const Vector2 &p_offset) const {
	Projection proj = *this;
	proj.add_jitter_offset(p_offset);
	return proj;
}

Projection Projection::perspective_znear_adjusted(real_t p_new_znear) const {
	Projection proj = *this;
	proj.adjust_near_plane(p_new_znear);
	return proj;
}

Projection Projection::inverse() const {
	Projection cm = *this;
	cm.invert();
	return cm;
}

real_t Projection::get_z_far() const {
	return (columns[3][3] - columns[3][2]) / (columns[2][3] - columns[2][2]);
}

real_t Projection::get_z_near() const {
	return (columns[3][3] + columns[3][2]) / (columns[2][3] + columns[2][2]);
}

real_t Projection::get_aspect() const {
	return columns[1][1] / columns[0][0];
}

real_t Projection::get_fov() const {
	if (columns[2][0] == 0) {
		return Math::atan2(1.0f, columns[0][0]) * 2 * RAD_TO_DEG_F;
	}
	// An off-centre frustum: the two half-angles differ.
	return (Math::atan2(columns[2][0] + 1, columns[0][0]) - Math::atan2(columns[2][0] - 1, columns[0][0])) * RAD_TO_DEG_F;
}

bool Projection::is_orthogonal() const {
	return columns[2][3] == 0.0f;
}

Vector2 Projection::get_viewport_half_extents() const {
	// The clip-space w of a point on the near plane.
	const real_t w = -get_z_near() * columns[2][3] + columns[3][3];
	return Vector2(w / columns[0][0], w / columns[1][1]);
}

Vector2 Projection::get_far_plane_half_extents() const {
	const real_t w = -get_z_far() * columns[2][3] + columns[3][3];
	return Vector2(w / columns[0][0], w / columns[1][1]);
}

int Projection::get_pixels_per_meter(int p_for_pixel_width) const {
	const real_t w = -get_z_near() * columns[2][3] + columns[3][3];
	const real_t width = 2 * w / columns[0][0];
	return Math::truncate_to_int32((double)((real_t)p_for_pixel_width / width));
}

real_t Projection::get_lod_multiplier() const {
	return 2 / columns[0][0];
}

Plane Projection::get_projection_plane(Planes p_plane) const {
	if ((unsigned int)p_plane > PLANE_BOTTOM) {
		return Plane(0, 0, 0, 0);
	}

	// Row 3 plus or minus one other row, per plane.
	static const int rows[6] = { 2, 2, 0, 1, 0, 1 };
	static const real_t signs[6] = { 1, -1, 1, -1, -1, 1 };
	const int r = rows[p_plane];
	const real_t s = signs[p_plane];

	Plane new_plane(
			columns[0][3] + s * columns[0][r],
			columns[1][3] + s * columns[1][r],
			columns[2][3] + s * columns[2][r],
			columns[3][3] + s * columns[3][r]);
	new_plane.normal = -new_plane.normal;
	new_plane.normalize();
	return new_plane;
}

Vector<Plane> Projection::get_projection_planes(const Transform3D &p_transform) const {
	Vector<Plane> planes;
	planes.resize(6);
	for (int i = 0; i < 6; i++) {
		planes.set(i, p_transform.xform(get_projection_plane((Planes)i)));
	}
	return planes;
}

bool Projection::get_endpoints(const Transform3D &p_transform, Vector3 *p_8points) const {
	const Vector<Plane> planes = get_projection_planes(Transform3D());
	const Planes intersections[8][3] = {
		{ PLANE_FAR, PLANE_LEFT, PLANE_TOP },
		{ PLANE_FAR, PLANE_LEFT, PLANE_BOTTOM },
		{ PLANE_FAR, PLANE_RIGHT, PLANE_TOP },
		{ PLANE_FAR, PLANE_RIGHT, PLANE_BOTTOM },
		{ PLANE_NEAR, PLANE_LEFT, PLANE_TOP },
		{ PLANE_NEAR, PLANE_LEFT, PLANE_BOTTOM },
		{ PLANE_NEAR, PLANE_RIGHT, PLANE_TOP },
		{ PLANE_NEAR, PLANE_RIGHT, PLANE_BOTTOM },
	};

	for (int i = 0; i < 8; i++) {
		Vector3 point;
		const Plane a = planes[intersections[i][0]];
		const Plane b = planes[intersections[i][1]];
		const Plane c = planes[intersections[i][2]];
		const bool res = a.intersect_3(b, c, &point);
		ERR_FAIL_COND_V(!res, false);
		p_8points[i] = p_transform.xform(point);
	}
	return true;
}

void Projection::invert() {
	// Rows of the matrix beside the identity; pivoting swaps row handles.
	real_t wm[4][8];
	for (int i = 0; i < 4; i++) {
		for (int j = 0; j < 4; j++) {
			wm[i][j] = columns[j][i];
			wm[i][j + 4] = (i == j) ? 1.0f : 0.0f;
		}
	}
	real_t *r0 = wm[0];
	real_t *r1 = wm[1];
	real_t *r2 = wm[2];
	real_t *r3 = wm[3];

	// Column 0: the largest pivot goes to the top.
	if (Math::abs(r3[0]) > Math::abs(r2[0])) {
		std::swap(r3, r2);
	}
	if (Math::abs(r2[0]) > Math::abs(r1[0])) {
		std::swap(r2, r1);
	}
	if (Math::abs(r1[0]) > Math::abs(r0[0])) {
		std::swap(r1, r0);
	}
	ERR_FAIL_COND(0.0 == r0[0]);

	// Eliminate column 0.
	real_t m1 = r1[0] / r0[0];
	real_t m2 = r2[0] / r0[0];
	real_t m3 = r3[0] / r0[0];
	for (int j = 1; j < 4; j++) {
		r1[j] -= m1 * r0[j];
		r2[j] -= m2 * r0[j];
		r3[j] -= m3 * r0[j];
	}
	for (int j = 4; j < 8; j++) {
		const real_t s = r0[j];
		if (s != 0.0f) {
			r1[j] -= m1 * s;
			r2[j] -= m2 * s;
			r3[j] -= m3 * s;
		}
	}

	// Column 1.
	if (Math::abs(r3[1]) > Math::abs(r2[1])) {
		std::swap(r3, r2);
	}
	if (Math::abs(r2[1]) > Math::abs(r1[1])) {
		std::swap(r2, r1);
	}
	ERR_FAIL_COND(0.0 == r1[1]);

	m2 = r2[1] / r1[1];
	m3 = r3[1] / r1[1];
	r2[2] -= m2 * r1[2];
	r3[2] -= m3 * r1[2];
	r2[3] -= m2 * r1[3];
	r3[3] -= m3 * r1[3];
	for (int j = 4; j < 8; j++) {
		const real_t s = r1[j];
		if (s != 0.0f) {
			r2[j] -= m2 * s;
			r3[j] -= m3 * s;
		}
	}

	// Column 2.
	if (Math::abs(r3[2]) > Math::abs(r2[2])) {
		std::swap(r3, r2);
	}
	ERR_FAIL_COND(0.0 == r2[2]);

	m3 = r3[2] / r2[2];
	for (int j = 3; j < 8; j++) {
		r3[j] -= m3 * r2[j];
	}

	// Column 3.
	ERR_FAIL_COND(0.0 == r3[3]);

	// Back substitution.
	real_t s = 1.0f / r3[3];
	for (int j = 4; j < 8; j++) {
		r3[j] *= s;
	}

	s = 1.0f / r2[2];
	for (int j = 4; j < 8; j++) {
		r2[j] = s * (r2[j] - r3[j] * r2[3]);
		r1[j] -= r3[j] * r1[3];
		r0[j] -= r3[j] * r0[3];
	}

	s = 1.0f / r1[1];
	for (int j = 4; j < 8; j++) {
		r1[j] = s * (r1[j] - r2[j] * r1[2]);
		r0[j] -= r2[j] * r0[2];
	}

	s = 1.0f / r0[0];
	for (int j = 4; j < 8; j++) {
		r0[j] = s * (r0[j] - r1[j] * r0[1]);
	}

	const real_t *result_rows[4] = { r0, r1, r2, r3 };
	for (int i = 0; i < 4; i++) {
		for (int c = 0; c < 4; c++) {
			columns[c][i] = result_rows[i][4 + c];
		}
	}
}

bool Projection::is_same(const Projection &p_cam) const {
	return columns[0].is_same(p_cam.columns[0]) && columns[1].is_same(p_cam.columns[1]) && columns[2].is_same(p_cam.columns[2]) && columns[3].is_same(p_cam.columns[3]);
}

Projection Projection::operator*(const Projection &p_matrix) const {
	Projection new_matrix;
	for (int j = 0; j < 4; j++) {
		for (int i = 0; i < 4; i++) {
			real_t ab = 0;
			for (int k = 0; k < 4; k++) {
				ab += columns[k][i] * p_matrix.columns[j][k];
			}
			new_matrix.columns[j][i] = ab;
		}
	}
	return new_matrix;
}

Projection::operator String() const {
	return "[X: " + String(columns[0]) +
			", Y: " + String(columns[1]) +
			", Z: " + String(columns[2]) +
			", W: " + String(columns[3]) + "]";
}

Projection::operator Transform3D() const {
	Transform3D tr;
	for (int r = 0; r < 3; r++) {
		for (int c = 0; c < 3; c++) {
			tr.basis.rows[r][c] = columns[c][r];
		}
	}
	tr.origin = Vector3(columns[3][0], columns[3][1], columns[3][2]);
	return tr;
}

Projection::Projection(const Transform3D &p_transform) {
	const Basis &b = p_transform.basis;
	columns[0] = Vector4(b.rows[0][0], b.rows[1][0], b.rows[2][0], 0);
	columns[1] = Vector4(b.rows[0][1], b.rows[1][1], b.rows[2][1], 0);
	columns[2] = Vector4(b.rows[0][2], b.rows[1][2], b.rows[2][2], 0);
	columns[3] = Vector4(p_transform.origin.x, p_transform.origin.y, p_transform.origin.z, 1);
}
