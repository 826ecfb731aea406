// Plane's out-of-line operations.

#include "core/math/plane.h"

#include "core/string/ustring.h"

void Plane::normalize() {
	const real_t l = normal.length();
	if (l == 0) {
		*this = Plane(0, 0, 0, 0);
		return;
	}
	normal /= l;
	d /= l;
}

Plane Plane::normalized() const {
	Plane p = *this;
	p.normalize();
	return p;
}

Vector3 Plane::get_perpendicular_unit() const {
	// Start from the axis least aligned with the normal.
	real_t sd = normal.dot(Vector3(1, 0, 0));
	Vector3 p;
	if (Math::abs(sd) > 0.99f) {
		p = Vector3(0, 1, 0);
		sd = normal.dot(p);
	} else {
		p = Vector3(1, 0, 0);
	}
	p -= normal * sd;
	if (!p.is_finite()) {
		return Vector3();
	}
	const real_t len_sq = p.dot(p);
	if (len_sq == 0) {
		return Vector3();
	}
	return p / Math::sqrt(len_sq);
}

bool Plane::intersect_3(const Plane &p_plane1, const Plane &p_plane2, Vector3 *r_result) const {
	const Plane &p_plane0 = *this;
	const Vector3 normal0 = p_plane0.normal;
	const Vector3 normal1 = p_plane1.normal;
	const Vector3 normal2 = p_plane2.normal;

	const real_t denom = normal0.cross(normal1).dot(normal2);
	if (Math::is_zero_approx(denom)) {
		return false;
	}
	if (r_result) {
		*r_result = ((normal1.cross(normal2) * p_plane0.d) +
							(normal2.cross(normal0) * p_plane1.d) +
							(normal0.cross(normal1) * p_plane2.d)) /
				denom;
	}
	return true;
}

bool Plane::intersects_ray(const Vector3 &p_from, const Vector3 &p_dir, Vector3 *p_intersection) const {
	const Vector3 segment = p_dir;
	const real_t den = normal.dot(segment);
	if (Math::is_zero_approx(den)) {
		return false;
	}
	const real_t dist = (normal.dot(p_from) - d) / den;
	if (dist > (real_t)CMP_EPSILON) {
		// The plane lies behind the ray's origin.
		return false;
	}
	*p_intersection = p_from + segment * -dist;
	return true;
}

bool Plane::intersects_segment(const Vector3 &p_begin, const Vector3 &p_end, Vector3 *p_intersection) const {
	const Vector3 segment = p_begin - p_end;
	const real_t den = normal.dot(segment);
	if (Math::is_zero_approx(den)) {
		return false;
	}
	const real_t dist = (normal.dot(p_begin) - d) / den;
	if (dist < (real_t)-CMP_EPSILON || dist > (1.0f + (real_t)CMP_EPSILON)) {
		return false;
	}
	*p_intersection = p_begin + segment * -dist;
	return true;
}

bool Plane::is_equal_approx_either_side(const Plane &p_plane) const {
	return (normal.is_equal_approx(p_plane.normal) && Math::is_equal_approx(d, p_plane.d)) || (normal.is_equal_approx(-p_plane.normal) && Math::is_equal_approx(d, -p_plane.d));
}

bool Plane::is_equal_approx(const Plane &p_plane) const {
	return normal.is_equal_approx(p_plane.normal) && Math::is_equal_approx(d, p_plane.d);
}

bool Plane::is_same(const Plane &p_plane) const {
	return normal.is_same(p_plane.normal) && Math::is_same(d, p_plane.d);
}

bool Plane::is_finite() const {
	return normal.is_finite() && Math::abs(d) <= 3.4028235e38f;
}

Plane::operator String() const {
	return "[N: " + String(normal) + ", D: " + String::num_real(d, false) + "]";
}
