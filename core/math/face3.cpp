// Face3's out-of-line operations.

#include "core/math/face3.h"

#include "core/math/transform_3d.h"
#include "core/string/ustring.h"

#include <algorithm>
#include <utility>

bool Face3::is_degenerate() const {
	const Vector3 normal = (vertex[0] - vertex[1]).cross(vertex[0] - vertex[2]);
	return normal.length_squared() < (real_t)CMP_EPSILON2;
}

real_t Face3::get_area() const {
	return (vertex[0] - vertex[1]).cross(vertex[0] - vertex[2]).length() * 0.5f;
}

Plane Face3::get_plane(ClockDirection p_dir) const {
	return Plane(vertex[0], vertex[1], vertex[2], p_dir);
}

namespace {

// Möller-Trumbore: where the line p_from + t * p_dir meets the face, as the
// distance t in units of p_dir; false when it misses the face or runs
// parallel to it.
bool _line_parameter(const Vector3 *p_vertex, const Vector3 &p_from, const Vector3 &p_dir, real_t &r_t) {
	const Vector3 e1 = p_vertex[1] - p_vertex[0];
	const Vector3 e2 = p_vertex[2] - p_vertex[0];
	const Vector3 h = p_dir.cross(e2);
	const real_t a = e1.dot(h);
	if (Math::is_zero_approx(a)) {
		return false;
	}

	const real_t f = 1.0f / a;
	const Vector3 s = p_from - p_vertex[0];
	const real_t u = f * s.dot(h);
	if ((u < 0.0f) || (u > 1.0f)) {
		return false;
	}

	const Vector3 q = s.cross(e1);
	const real_t v = f * p_dir.dot(q);
	if ((v < 0.0f) || (u + v > 1.0f)) {
		return false;
	}

	r_t = f * e2.dot(q);
	return true;
}

} // namespace

bool Face3::intersects_ray(const Vector3 &p_from, const Vector3 &p_dir, Vector3 *r_intersection) const {
	real_t t;
	// A line that meets the face behind the origin, or too close to it, does
	// not count.
	if (!_line_parameter(vertex, p_from, p_dir, t) || !(t > (real_t)CMP_EPSILON)) {
		return false;
	}
	if (r_intersection) {
		*r_intersection = p_from + p_dir * t;
	}
	return true;
}

bool Face3::intersects_segment(const Vector3 &p_from, const Vector3 &p_to, Vector3 *r_intersection) const {
	const Vector3 rel = p_to - p_from;
	real_t t;
	if (!_line_parameter(vertex, p_from, rel, t) || !(t > (real_t)CMP_EPSILON && t <= 1.0f)) {
		return false;
	}
	if (r_intersection) {
		*r_intersection = p_from + rel * t;
	}
	return true;
}

int Face3::split_by_plane(const Plane &p_plane, Face3 *p_res, bool *p_is_point_over) const {
	ERR_FAIL_COND_V(is_degenerate(), 0);

	Vector3 above[4];
	int above_count = 0;
	Vector3 below[4];
	int below_count = 0;

	for (int i = 0; i < 3; i++) {
		if (p_plane.has_point(vertex[i], (real_t)CMP_EPSILON)) {
			// A vertex on the plane belongs to both sides.
			ERR_FAIL_COND_V(above_count >= 4, 0);
			above[above_count++] = vertex[i];
			ERR_FAIL_COND_V(below_count >= 4, 0);
			below[below_count++] = vertex[i];
		} else {
			if (p_plane.is_point_over(vertex[i])) {
				ERR_FAIL_COND_V(above_count >= 4, 0);
				above[above_count++] = vertex[i];
			} else {
				ERR_FAIL_COND_V(below_count >= 4, 0);
				below[below_count++] = vertex[i];
			}

			Vector3 inters;
			if (p_plane.intersects_segment(vertex[i], vertex[(i + 1) % 3], &inters)) {
				ERR_FAIL_COND_V(above_count >= 4, 0);
				above[above_count++] = inters;
				ERR_FAIL_COND_V(below_count >= 4, 0);
				below[below_count++] = inters;
			}
		}
	}

	int polygons_created = 0;
	ERR_FAIL_COND_V(above_count >= 4 && below_count >= 4, 0);

	if (above_count >= 3) {
		p_res[polygons_created] = Face3(above[0], above[1], above[2]);
		p_is_point_over[polygons_created] = true;
		polygons_created++;
		if (above_count == 4) {
			p_res[polygons_created] = Face3(above[2], above[3], above[0]);
			p_is_point_over[polygons_created] = true;
			polygons_created++;
		}
	}

	if (below_count >= 3) {
		p_res[polygons_created] = Face3(below[0], below[1], below[2]);
		p_is_point_over[polygons_created] = false;
		polygons_created++;
		if (below_count == 4) {
			p_res[polygons_created] = Face3(below[2], below[3], below[0]);
			p_is_point_over[polygons_created] = false;
			polygons_created++;
		}
	}

	return polygons_created;
}

bool Face3::intersects_aabb(const AABB &p_aabb) const {
	// The face's plane must cross the box.
	if (!p_aabb.intersects_plane(get_plane())) {
		return false;
	}

	// The box axes.
	for (int i = 0; i < 3; i++) {
		real_t minv = vertex[0][i];
		real_t maxv = vertex[0][i];
		for (int j = 1; j < 3; j++) {
			if (vertex[j][i] < minv) {
				minv = vertex[j][i];
			}
			if (vertex[j][i] > maxv) {
				maxv = vertex[j][i];
			}
		}
		if (p_aabb.position[i] > maxv || minv > p_aabb.position[i] + p_aabb.size[i]) {
			return false;
		}
	}

	// The cross products of box edges and face edges.
	const Vector3 face_edges[3] = {
		vertex[0] - vertex[1],
		vertex[1] - vertex[2],
		vertex[2] - vertex[0],
	};
	const Vector3 half = p_aabb.size * 0.5f;
	const Vector3 center = p_aabb.position + half;
	for (int i = 0; i < 12; i++) {
		Vector3 from, to;
		p_aabb.get_edge(i, from, to);
		const Vector3 e1 = from - to;
		for (int j = 0; j < 3; j++) {
			Vector3 axis = e1.cross(face_edges[j]);
			if (axis.length_squared() < 0.0001f) {
				// Nearly parallel edges give no usable axis.
				continue;
			}
			axis.normalize();

			const real_t c = axis.dot(center);
			const real_t r = Math::abs(axis.x) * half.x + Math::abs(axis.y) * half.y + Math::abs(axis.z) * half.z;

			real_t minf = 0, maxf = 0;
			for (int k = 0; k < 3; k++) {
				const real_t d = axis.dot(vertex[k]);
				if (k == 0 || d > maxf) {
					maxf = d;
				}
				if (k == 0 || d < minf) {
					minf = d;
				}
			}
			if (c + r < minf || c - r > maxf) {
				return false;
			}
		}
	}
	return true;
}

void Face3::project_range(const Vector3 &p_normal, const Transform3D &p_transform, real_t &r_min, real_t &r_max) const {
	for (int i = 0; i < 3; i++) {
		const Vector3 v = p_transform.xform(vertex[i]);
		const real_t d = p_normal.dot(v);
		if (i == 0 || d > r_max) {
			r_max = d;
		}
		if (i == 0 || d < r_min) {
			r_min = d;
		}
	}
}

void Face3::get_support(const Vector3 &p_normal, const Transform3D &p_transform, Vector3 *p_vertices, int *p_count, int p_max) const {
	if (p_max <= 0) {
		return;
	}

	const Vector3 n = p_transform.basis.xform_inv(p_normal);

	// Seen nearly flat-on: the whole face.
	if ((double)get_plane().normal.dot(n) > 0.98) {
		*p_count = std::min(3, p_max);
		for (int i = 0; i < *p_count; i++) {
			p_vertices[i] = p_transform.xform(vertex[i]);
		}
		return;
	}

	// The furthest vertex, the lowest index on ties.
	real_t max_d = -1e10;
	int closest = -1;
	for (int i = 0; i < 3; i++) {
		const real_t d = n.dot(vertex[i]);
		if (i == 0 || d > max_d) {
			max_d = d;
			closest = i;
		}
	}

	// An edge through that vertex nearly perpendicular to the direction.
	for (int i = 0; i < 3; i++) {
		if (i != closest && (i + 1) != closest) {
			continue;
		}
		const Vector3 edge = (vertex[i] - vertex[(i + 1) % 3]).normalized();
		if ((double)Math::abs(edge.dot(n)) < 0.05) {
			*p_count = std::min(2, p_max);
			p_vertices[0] = p_transform.xform(vertex[i]);
			if (*p_count == 2) {
				p_vertices[1] = p_transform.xform(vertex[(i + 1) % 3]);
			}
			return;
		}
	}

	*p_count = 1;
	p_vertices[0] = p_transform.xform(vertex[closest]);
}

namespace {

// Limits to [0, 1]; NaN stays NaN.
real_t clamp_unit(real_t p_value) {
	return p_value < 0 ? 0 : (p_value > 1 ? 1 : p_value);
}

} // namespace

Vector3 Face3::get_closest_point_to(const Vector3 &p_point) const {
	// Minimises |V0 + e0 · s + e1 · t - p| over the triangle, region by
	// region of the (s, t) plane.
	const Vector3 edge0 = vertex[1] - vertex[0];
	const Vector3 edge1 = vertex[2] - vertex[0];
	const Vector3 v0 = vertex[0] - p_point;

	const real_t a = edge0.dot(edge0);
	const real_t b = edge0.dot(edge1);
	const real_t c = edge1.dot(edge1);
	const real_t d = edge0.dot(v0);
	const real_t e = edge1.dot(v0);

	const real_t det = a * c - b * b;
	real_t s = b * e - c * d;
	real_t t = b * d - a * e;

	if (s + t < det) {
		if (s < 0.0f) {
			if (t < 0.0f) {
				if (d < 0.0f) {
					s = clamp_unit(-d / a);
					t = 0.0f;
				} else {
					s = 0.0f;
					t = clamp_unit(-e / c);
				}
			} else {
				s = 0.0f;
				t = clamp_unit(-e / c);
			}
		} else if (t < 0.0f) {
			s = clamp_unit(-d / a);
			t = 0.0f;
		} else {
			const real_t inv_det = 1.0f / det;
			s *= inv_det;
			t *= inv_det;
		}
	} else {
		if (s < 0.0f) {
			if (c + e > b + d) {
				const real_t numer = c + e - b - d;
				const real_t denom = a - 2 * b + c;
				s = clamp_unit(numer / denom);
				t = 1 - s;
			} else {
				t = clamp_unit(-e / c);
				s = 0.0f;
			}
		} else if (t < 0.0f) {
			if (a + d > b + e) {
				const real_t numer = c + e - b - d;
				const real_t denom = a - 2 * b + c;
				s = clamp_unit(numer / denom);
				t = 1 - s;
			} else {
				s = clamp_unit(-d / a);
				t = 0.0f;
			}
		} else {
			const real_t numer = c + e - b - d;
			const real_t denom = a - 2 * b + c;
			s = clamp_unit(numer / denom);
			t = 1.0f - s;
		}
	}

	return vertex[0] + s * edge0 + t * edge1;
}

Vector3 Face3::get_random_point_inside() const {
	real_t a = (real_t)Math::random(0.0, 1.0);
	real_t b = (real_t)Math::random(0.0, 1.0);
	if (a > b) {
		std::swap(a, b);
	}
	return vertex[0] * a + vertex[1] * (b - a) + vertex[2] * (1.0f - b);
}

Face3::operator String() const {
	return String(vertex[0]) + ", " + String(vertex[1]) + ", " + String(vertex[2]);
}
