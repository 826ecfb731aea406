#include <velmor_cpp/variant/projection.h>

#include <velmor_cpp/core/error_macros.h>
#include <velmor_cpp/variant/string.h>

#include <utility>

// The reports of this file name fixed lines: the runtime's log readers key on
// them, whatever this file's layout.

namespace velmor {

namespace {

constexpr int FRUSTUM_RIGHT_LEFT_LINE = 367;
constexpr int FRUSTUM_TOP_BOTTOM_LINE = 368;
constexpr int FRUSTUM_FAR_NEAR_LINE = 369;
constexpr int ENDPOINTS_LINE = 504;
constexpr int INVERT_PIVOT_0_LINE = 665;
constexpr int INVERT_PIVOT_1_LINE = 715;
constexpr int INVERT_PIVOT_2_LINE = 749;
constexpr int INVERT_PIVOT_3_LINE = 760;

Vector3 transform_point(const Transform3D &p_transform, const Vector3 &p_point) {
	return p_transform.basis.xform(p_point) + p_transform.origin;
}

// Normals map by the inverse transpose, so that non-uniform scale keeps them
// perpendicular to the plane.
Plane transform_plane(const Transform3D &p_transform, const Plane &p_plane) {
	Basis b = p_transform.basis.inverse();
	b.transpose();
	const Vector3 point = transform_point(p_transform, p_plane.normal * p_plane.d);
	const Vector3 normal = b.xform(p_plane.normal).normalized();
	return Plane(normal, normal.dot(point));
}

// The clip planes the getters work from; mcr is columns[c][r].
struct ClipPlanes {
	const Projection &m;

	real_t e(int p_column, int p_row) const { return m.columns[p_column][p_row]; }

	Plane near_plane() const {
		return Plane(e(0, 3) + e(0, 2), e(1, 3) + e(1, 2), e(2, 3) + e(2, 2), -e(3, 3) - e(3, 2)).normalized();
	}
	Plane far_plane(bool p_for_extents) const {
		const real_t d = p_for_extents ? e(3, 2) - e(3, 3) : e(3, 3) - e(3, 2);
		return Plane(e(0, 3) - e(0, 2), e(1, 3) - e(1, 2), e(2, 3) - e(2, 2), d).normalized();
	}
	Plane right_plane() const {
		return Plane(e(0, 3) - e(0, 0), e(1, 3) - e(1, 0), e(2, 3) - e(2, 0), e(3, 0) - e(3, 3)).normalized();
	}
	Plane top_plane() const {
		return Plane(e(0, 3) - e(0, 1), e(1, 3) - e(1, 1), e(2, 3) - e(2, 1), e(3, 1) - e(3, 3)).normalized();
	}
	Plane left_plane() const {
		return Plane(e(0, 3) + e(0, 0), e(1, 3) + e(1, 0), e(2, 3) + e(2, 0), e(3, 3) + e(3, 0)).normalized();
	}

	// The corner of p_plane at the right and top planes; (0, 0) when the
	// three do not meet.
	Vector2 corner(const Plane &p_plane) const {
		Vector3 r;
		p_plane.intersect_3(right_plane(), top_plane(), &r);
		return Vector2(r.x, r.y);
	}
};

real_t radians_to_degrees(real_t p_radians) {
	return p_radians * 180.0f / Math::PI_F;
}

} // namespace

Projection::Projection(const Vector4 &p_x, const Vector4 &p_y, const Vector4 &p_z, const Vector4 &p_w) {
	columns[0] = p_x;
	columns[1] = p_y;
	columns[2] = p_z;
	columns[3] = p_w;
}

Projection::Projection(real_t p_xx, real_t p_xy, real_t p_xz, real_t p_xw, real_t p_yx, real_t p_yy, real_t p_yz, real_t p_yw, real_t p_zx, real_t p_zy, real_t p_zz, real_t p_zw, real_t p_wx, real_t p_wy, real_t p_wz, real_t p_ww) {
	columns[0] = Vector4(p_xx, p_xy, p_xz, p_xw);
	columns[1] = Vector4(p_yx, p_yy, p_yz, p_yw);
	columns[2] = Vector4(p_zx, p_zy, p_zz, p_zw);
	columns[3] = Vector4(p_wx, p_wy, p_wz, p_ww);
}

Projection::Projection(const Transform3D &p_transform) {
	const Basis &b = p_transform.basis;
	columns[0] = Vector4(b.rows[0][0], b.rows[1][0], b.rows[2][0], 0);
	columns[1] = Vector4(b.rows[0][1], b.rows[1][1], b.rows[2][1], 0);
	columns[2] = Vector4(b.rows[0][2], b.rows[1][2], b.rows[2][2], 0);
	columns[3] = Vector4(p_transform.origin.x, p_transform.origin.y, p_transform.origin.z, 1);
}

void Projection::set_identity() {
	*this = Projection();
}

void Projection::set_zero() {
	for (Vector4 &column : columns) {
		column = Vector4();
	}
}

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

Vector4 Projection::xform(const Vector4 &p_vector) const {
	return (columns[0] * p_vector.x + columns[1] * p_vector.y + columns[2] * p_vector.z) + columns[3] * p_vector.w;
}

Vector4 Projection::xform_inv(const Vector4 &p_vector) const {
	return Vector4(columns[0].dot(p_vector), columns[1].dot(p_vector), columns[2].dot(p_vector), columns[3].dot(p_vector));
}

void Projection::set_perspective(real_t p_fovy_degrees, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov) {
	if (p_flip_fov) {
		const double half_angle = static_cast<double>(p_fovy_degrees) * Math::PI_D / 180.0 * 0.5;
		p_fovy_degrees = static_cast<real_t>(2.0 * std::atan(std::tan(half_angle) / static_cast<double>(p_aspect)) * 180.0 / Math::PI_D);
	}

	const real_t radians = static_cast<real_t>(static_cast<double>(p_fovy_degrees) * 0.5 * Math::PI_D / 180.0);
	const real_t delta_z = p_z_far - p_z_near;
	const real_t sine = std::sin(radians);

	// Degenerate input leaves the matrix as it was.
	if (delta_z == 0 || sine == 0 || p_aspect == 0) {
		return;
	}
	const real_t cotangent = std::cos(radians) / sine;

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
		const double half_angle = static_cast<double>(p_fovy_degrees) * Math::PI_D / 180.0 * 0.5;
		p_fovy_degrees = static_cast<real_t>(2.0 * std::atan(std::tan(half_angle) / static_cast<double>(p_aspect)) * 180.0 / Math::PI_D);
	}

	const real_t ymax = static_cast<real_t>(static_cast<double>(p_z_near) * std::tan(static_cast<double>(p_fovy_degrees) * 0.5 * Math::PI_D / 180.0));
	const real_t xmax = ymax * p_aspect;
	const real_t frustum_shift = static_cast<real_t>((static_cast<double>(p_intraocular_dist) * 0.5) * static_cast<double>(p_z_near) / static_cast<double>(p_convergence_dist));

	real_t left, right, model_translation;
	switch (p_eye) {
		case 1: { // Left eye.
			left = -xmax + frustum_shift;
			right = xmax + frustum_shift;
			model_translation = p_intraocular_dist * 0.5f;
		} break;
		case 2: { // Right eye.
			left = -xmax - frustum_shift;
			right = xmax - frustum_shift;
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
	cm.columns[3][0] = model_translation;
	*this = *this * cm;
}

void Projection::set_orthogonal(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_z_near, real_t p_z_far) {
	set_identity();
	columns[0][0] = 2.0f / (p_right - p_left);
	columns[3][0] = -((p_right + p_left) / (p_right - p_left));
	columns[1][1] = 2.0f / (p_top - p_bottom);
	columns[3][1] = -((p_top + p_bottom) / (p_top - p_bottom));
	columns[2][2] = -2.0f / (p_z_far - p_z_near);
	columns[3][2] = -((p_z_far + p_z_near) / (p_z_far - p_z_near));
	columns[3][3] = 1.0f;
}

void Projection::set_orthogonal(real_t p_size, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov) {
	if (!p_flip_fov) {
		p_size *= p_aspect;
	}
	set_orthogonal(-p_size * 0.5f, p_size * 0.5f, -(p_size / p_aspect) * 0.5f, (p_size / p_aspect) * 0.5f, p_z_near, p_z_far);
}

void Projection::set_frustum(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_near, real_t p_far) {
	if (p_right <= p_left) {
		err_print_error("set_frustum", __FILE__, FRUSTUM_RIGHT_LEFT_LINE, "Condition \"p_right <= p_left\" is true.");
		return;
	}
	if (p_top <= p_bottom) {
		err_print_error("set_frustum", __FILE__, FRUSTUM_TOP_BOTTOM_LINE, "Condition \"p_top <= p_bottom\" is true.");
		return;
	}
	if (p_far <= p_near) {
		err_print_error("set_frustum", __FILE__, FRUSTUM_FAR_NEAR_LINE, "Condition \"p_far <= p_near\" is true.");
		return;
	}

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

void Projection::set_for_hmd(int p_eye, real_t p_aspect, real_t p_intraocular_dist, real_t p_display_width, real_t p_display_to_lens, real_t p_oversample, real_t p_z_near, real_t p_z_far) {
	// The half-height of the display at unit distance from the lens.
	real_t f1 = static_cast<real_t>(static_cast<double>(p_display_width * 0.25f) / static_cast<double>(p_display_to_lens));
	f1 = f1 * p_oversample / p_aspect;

	// Inner and outer extents of each eye's half of the display.
	real_t f2 = static_cast<real_t>(static_cast<double>(p_intraocular_dist * 0.5f) / static_cast<double>(p_display_to_lens));
	real_t f3 = static_cast<real_t>(static_cast<double>((p_display_width - p_intraocular_dist) * 0.5f) / static_cast<double>(p_display_to_lens));

	// Oversampling widens both sides.
	const real_t add = static_cast<real_t>(static_cast<double>(f2 + f3) * (static_cast<double>(p_oversample) - 1.0) * 0.5);
	f2 += add;
	f3 += add;

	switch (p_eye) {
		case 1: { // Left eye.
			set_frustum(-f3 * p_z_near, f2 * p_z_near, -f1 * p_z_near, f1 * p_z_near, p_z_near, p_z_far);
		} break;
		case 2: { // Right eye.
			set_frustum(-f2 * p_z_near, f3 * p_z_near, -f1 * p_z_near, f1 * p_z_near, p_z_near, p_z_far);
		} break;
		default:
			break;
	}
}

void Projection::set_depth_correction(bool p_flip_y, bool p_reverse_z, bool p_remap_z) {
	const real_t z_scale = p_remap_z ? 0.5f : 1.0f;
	columns[0] = Vector4(1.0f, 0.0f, 0.0f, 0.0f);
	columns[1] = Vector4(0.0f, p_flip_y ? -1.0f : 1.0f, 0.0f, 0.0f);
	columns[2] = Vector4(0.0f, 0.0f, p_reverse_z ? -z_scale : z_scale, 0.0f);
	columns[3] = Vector4(0.0f, 0.0f, p_remap_z ? 0.5f : 0.0f, 1.0f);
}

void Projection::set_light_bias() {
	columns[0] = Vector4(0.5f, 0.0f, 0.0f, 0.0f);
	columns[1] = Vector4(0.0f, 0.5f, 0.0f, 0.0f);
	columns[2] = Vector4(0.0f, 0.0f, 0.5f, 0.0f);
	columns[3] = Vector4(0.5f, 0.5f, 0.5f, 1.0f);
}

void Projection::set_light_atlas_rect(const Rect2 &p_rect) {
	columns[0] = Vector4(p_rect.size.x, 0.0f, 0.0f, 0.0f);
	columns[1] = Vector4(0.0f, p_rect.size.y, 0.0f, 0.0f);
	columns[2] = Vector4(0.0f, 0.0f, 1.0f, 0.0f);
	columns[3] = Vector4(p_rect.position.x, p_rect.position.y, 0.0f, 1.0f);
}

void Projection::set_fit_aabb(const AABB &p_aabb) {
	const Vector3 min = p_aabb.position;
	const Vector3 max = p_aabb.position + p_aabb.size;

	set_zero();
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

void Projection::add_jitter_offset(const Vector2 &p_offset) {
	columns[3][0] += p_offset.x;
	columns[3][1] += p_offset.y;
}

void Projection::flip_y() {
	columns[1] = -columns[1];
}

void Projection::adjust_perspective_znear(real_t p_new_znear) {
	const real_t z_far = get_z_far();
	const real_t z_near = p_new_znear;
	const real_t delta_z = z_far - z_near;
	columns[2][2] = -(z_far + z_near) / delta_z;
	columns[3][2] = z_near * -2 * z_far / delta_z;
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

Projection Projection::create_orthogonal(real_t p_left, real_t p_right, real_t p_bottom, real_t p_top, real_t p_z_near, real_t p_z_far) {
	Projection proj;
	proj.set_orthogonal(p_left, p_right, p_bottom, p_top, p_z_near, p_z_far);
	return proj;
}

Projection Projection::create_orthogonal_aspect(real_t p_size, real_t p_aspect, real_t p_z_near, real_t p_z_far, bool p_flip_fov) {
	Projection proj;
	proj.set_orthogonal(p_size, p_aspect, p_z_near, p_z_far, p_flip_fov);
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
	proj.adjust_perspective_znear(p_new_znear);
	return proj;
}

Plane Projection::get_projection_plane(Planes p_plane) const {
	if (static_cast<unsigned int>(p_plane) > PLANE_BOTTOM) {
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
		planes.set(i, transform_plane(p_transform, get_projection_plane(static_cast<Planes>(i))));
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
		const bool res = planes[intersections[i][0]].intersect_3(planes[intersections[i][1]], planes[intersections[i][2]], &point);
		if (!res) {
			err_print_error("get_endpoints", __FILE__, ENDPOINTS_LINE, "Condition \"!res\" is true. Returning: false");
			return false;
		}
		p_8points[i] = transform_point(p_transform, point);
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
	if (std::fabs(r3[0]) > std::fabs(r2[0])) {
		std::swap(r3, r2);
	}
	if (std::fabs(r2[0]) > std::fabs(r1[0])) {
		std::swap(r2, r1);
	}
	if (std::fabs(r1[0]) > std::fabs(r0[0])) {
		std::swap(r1, r0);
	}
	if (0.0 == r0[0]) {
		err_print_error("invert", __FILE__, INVERT_PIVOT_0_LINE, "Condition \"0.0 == r0[0]\" is true.");
		return;
	}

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
	if (std::fabs(r3[1]) > std::fabs(r2[1])) {
		std::swap(r3, r2);
	}
	if (std::fabs(r2[1]) > std::fabs(r1[1])) {
		std::swap(r2, r1);
	}
	if (0.0 == r1[1]) {
		err_print_error("invert", __FILE__, INVERT_PIVOT_1_LINE, "Condition \"0.0 == r1[1]\" is true.");
		return;
	}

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
	if (std::fabs(r3[2]) > std::fabs(r2[2])) {
		std::swap(r3, r2);
	}
	if (0.0 == r2[2]) {
		err_print_error("invert", __FILE__, INVERT_PIVOT_2_LINE, "Condition \"0.0 == r2[2]\" is true.");
		return;
	}

	m3 = r3[2] / r2[2];
	for (int j = 3; j < 8; j++) {
		r3[j] -= m3 * r2[j];
	}

	// Column 3.
	if (0.0 == r3[3]) {
		err_print_error("invert", __FILE__, INVERT_PIVOT_3_LINE, "Condition \"0.0 == r3[3]\" is true.");
		return;
	}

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

Projection Projection::inverse() const {
	Projection cm = *this;
	cm.invert();
	return cm;
}

real_t Projection::get_z_far() const {
	return ClipPlanes{ *this }.far_plane(false).d;
}

real_t Projection::get_z_near() const {
	return ClipPlanes{ *this }.near_plane().d;
}

Vector2 Projection::get_viewport_half_extents() const {
	const ClipPlanes planes{ *this };
	return planes.corner(planes.near_plane());
}

Vector2 Projection::get_far_plane_half_extents() const {
	const ClipPlanes planes{ *this };
	return planes.corner(planes.far_plane(true));
}

real_t Projection::get_aspect() const {
	const Vector2 extents = get_viewport_half_extents();
	return extents.x / extents.y;
}

real_t Projection::get_fov() const {
	const ClipPlanes planes{ *this };
	const Plane right = planes.right_plane();
	if (columns[2][0] == 0 && columns[2][1] == 0) {
		return radians_to_degrees(std::acos(std::fabs(right.normal.x))) * 2;
	}
	// An off-centre frustum: the two half-angles differ.
	const Plane left = planes.left_plane();
	return radians_to_degrees(std::acos(std::fabs(right.normal.x))) + radians_to_degrees(std::acos(std::fabs(left.normal.x)));
}

bool Projection::is_orthogonal() const {
	return columns[3][3] == 1;
}

int32_t Projection::get_pixels_per_meter(int32_t p_for_pixel_width) const {
	// The point (1, 0, -1, 1) in clip space.
	const real_t x = 0 * columns[1][0] + columns[0][0] - columns[2][0] + columns[3][0];
	const real_t w = 0 * columns[1][3] + columns[0][3] - columns[2][3] + columns[3][3];
	const real_t q = x / w;
	return Math::truncate_to_int32((static_cast<double>(q) * 0.5 + 0.5) * static_cast<double>(p_for_pixel_width));
}

real_t Projection::get_lod_multiplier() const {
	const ClipPlanes planes{ *this };
	if (columns[3][3] == 1) {
		return planes.corner(planes.near_plane()).x;
	}
	const real_t z_near = planes.near_plane().d;
	const real_t width = 2 * planes.corner(planes.near_plane()).x;
	return 1 / (z_near / width);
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

Vector4 Projection::operator*(const Vector4 &p_vector) const {
	return (columns[0] * p_vector.x + columns[1] * p_vector.y + columns[2] * p_vector.z) + columns[3] * p_vector.w;
}

bool Projection::operator==(const Projection &p_matrix) const {
	for (int i = 0; i < 4; i++) {
		if (columns[i] != p_matrix.columns[i]) {
			return false;
		}
	}
	return true;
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

Projection::operator String() const {
	return "[X: " + String(columns[0]) + ", Y: " + String(columns[1]) + ", Z: " + String(columns[2]) + ", W: " + String(columns[3]) + "]";
}

} // namespace velmor
