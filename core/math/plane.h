#pragma once

// Plane: the 3D plane value type.

#include "core/math/vector3.h"

class String;

// The points p with normal · p = d. The normal need not be of unit length
// (most operations assume it is); a zero normal is representable.
struct [[nodiscard]] Plane {
	Vector3 normal;
	real_t d = 0;

	void set_normal(const Vector3 &p_normal) { normal = p_normal; }
	const Vector3 &get_normal() const { return normal; }

	void normalize();
	Plane normalized() const;

	// ---- Plane-point operations ----

	Vector3 get_center() const { return normal * d; }
	// A unit vector perpendicular to the normal, or zero when none can be
	// built (zero or non-finite normal).
	Vector3 get_perpendicular_unit() const;

	bool is_point_over(const Vector3 &p_point) const { return normal.dot(p_point) > d; }
	real_t distance_to(const Vector3 &p_point) const { return normal.dot(p_point) - d; }
	bool has_point(const Vector3 &p_point, real_t p_tolerance = (real_t)CMP_EPSILON) const {
		const real_t dist = Math::abs(normal.dot(p_point) - d);
		return dist <= p_tolerance;
	}
	Vector3 project(const Vector3 &p_point) const { return p_point - normal * distance_to(p_point); }

	// ---- Intersections ----
	// Each reports whether there is a single meeting point and writes it
	// only then.

	// The point shared by this plane and two others.
	bool intersect_3(const Plane &p_plane1, const Plane &p_plane2, Vector3 *r_result = nullptr) const;
	// Where a ray from p_from along p_dir meets the plane; the plane must not
	// lie behind the origin.
	bool intersects_ray(const Vector3 &p_from, const Vector3 &p_dir, Vector3 *p_intersection) const;
	bool intersects_segment(const Vector3 &p_begin, const Vector3 &p_end, Vector3 *p_intersection) const;

	// ---- Comparisons ----

	// Also true against the same plane with the opposite orientation.
	bool is_equal_approx_either_side(const Plane &p_plane) const;
	bool is_equal_approx(const Plane &p_plane) const;
	// Exact equality in which NaN equals NaN.
	bool is_same(const Plane &p_plane) const;
	bool is_finite() const;

	bool operator==(const Plane &p_plane) const { return normal == p_plane.normal && d == p_plane.d; }
	bool operator!=(const Plane &p_plane) const { return !(*this == p_plane); }
	Plane operator-() const { return Plane(-normal, -d); }

	// "[N: (x, y, z), D: d]".
	operator String() const;

	Plane() {}
	Plane(real_t p_a, real_t p_b, real_t p_c, real_t p_d) :
			normal(p_a, p_b, p_c),
			d(p_d) {}
	Plane(const Vector3 &p_normal, real_t p_d = 0.0) :
			normal(p_normal),
			d(p_d) {}
	// The plane through p_point with the given normal.
	Plane(const Vector3 &p_point, const Vector3 &p_normal) :
			normal(p_normal),
			d(p_normal.dot(p_point)) {}
	// The plane through three points, oriented by their winding.
	Plane(const Vector3 &p_point1, const Vector3 &p_point2, const Vector3 &p_point3, ClockDirection p_dir = CLOCKWISE) {
		if (p_dir == CLOCKWISE) {
			normal = (p_point1 - p_point3).cross(p_point1 - p_point2);
		} else {
			normal = (p_point1 - p_point2).cross(p_point1 - p_point3);
		}
		normal.normalize();
		d = normal.dot(p_point1);
	}
};
