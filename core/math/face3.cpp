#include "core/math/face3.h"

#include "core/string/ustring.h"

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

bool Face3::intersects_ray(const Vector3 &p_from, const Vector3 &p_dir, Vector3 *r_intersection) const {
	// Möller-Trumbore: barycentric u, v and the distance t along p_dir.
	const Vector3 e1 = vertex[1] - vertex[0];
	const Vector3 e2 = vertex[2] - vertex[0];
	const Vector3 h = p_dir.cross(e2);
	const real_t a = e1.dot(h);
	if (Math::is_zero_approx(a)) {
		// Parallel to the face.
		return false;
	}

	const real_t f = 1.0f / a;
	const Vector3 s = p_from - vertex[0];
	const real_t u = f * s.dot(h);
	if ((u < 0.0f) || (u > 1.0f)) {
		return false;
	}

	const Vector3 q = s.cross(e1);
	const real_t v = f * p_dir.dot(q);
	if ((v < 0.0f) || (u + v > 1.0f)) {
		return false;
	}

	const real_t t = f * e2.dot(q);
	if (t > (real_t)CMP_EPSILON) {
		if (r_intersection) {
			*r_intersection = p_from + p_dir * t;
		}
		return true;
	}
	// The line meets the face, but behind the origin or too close to it.
	return false;
}

bool Face3::intersects_segment(const Vector3 &p_from, const Vector3 &p_to, Vector3 *r_intersection) const {
	const Vector3 rel = p_to - p_from;
	const Vector3 e1 = vertex[1] - vertex[0];
	const Vector3 e2 = vertex[2] - vertex[0];
	const Vector3 h = rel.cross(e2);
	const real_t a = e1.dot(h);
	if (Math::is_zero_approx(a)) {
		return false;
	}

	const real_t f = 1.0f / a;
	const Vector3 s = p_from - vertex[0];
	const real_t u = f * s.dot(h);
	if ((u < 0.0f) || (u > 1.0f)) {
		return false;
	}

	const Vector3 q = s.cross(e1);
	const real_t v = f * rel.dot(q);
	if ((v < 0.0f) || (u + v > 1.0f)) {
		return false;
	}

	const real_t t = f * e2.dot(q);
	if (t > (real_t)CMP_EPSILON && t <= 1.0f) {
		if (r_intersection) {
			*r_intersection = p_from + rel * t;
		}
		return true;
	}
	return false;
}

Face3::operator String() const {
	return String(vertex[0]) + ", " + String(vertex[1]) + ", " + String(vertex[2]);
}
