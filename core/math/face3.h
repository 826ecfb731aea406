#pragma once

// Face3: a triangle in 3D and its geometric queries.

#include "core/math/aabb.h"
#include "core/math/plane.h"
#include "core/math/vector3.h"

class String;
struct Transform3D;

// One triangle in 3D, by its three vertices. The vertex order decides the
// direction of the face's plane. Degenerate faces are allowed and go through
// the formulas like any other.
struct [[nodiscard]] Face3 {
	Vector3 vertex[3];

	// Whether the two edges from vertex 0 are (nearly) parallel.
	bool is_degenerate() const;
	real_t get_area() const;
	// The plane through the vertices; a degenerate face gives the zero
	// normal.
	Plane get_plane(ClockDirection p_dir = CLOCKWISE) const;

	// Hits beyond a small distance along p_dir (p_dir need not be of unit
	// length); r_intersection is written on a hit when given.
	bool intersects_ray(const Vector3 &p_from, const Vector3 &p_dir, Vector3 *r_intersection = nullptr) const;
	// The same within the segment, its end point included.
	bool intersects_segment(const Vector3 &p_from, const Vector3 &p_to, Vector3 *r_intersection = nullptr) const;

	// Cuts the face by the plane into up to three faces, written to p_res
	// with whether each lies over the plane. Returns how many were written;
	// 0 with an error for a degenerate face or a cut that needs more room.
	int split_by_plane(const Plane &p_plane, Face3 *p_res, bool *p_is_point_over) const;

	// Separating-axis test against the box.
	bool intersects_aabb(const AABB &p_aabb) const;

	// The range of the transformed vertices projected onto p_normal.
	void project_range(const Vector3 &p_normal, const Transform3D &p_transform, real_t &r_min, real_t &r_max) const;
	// The face's support set in a world direction, transformed: the whole
	// face when seen nearly flat-on, an edge nearly perpendicular to the
	// direction, or the furthest vertex. At most p_max points.
	void get_support(const Vector3 &p_normal, const Transform3D &p_transform, Vector3 *p_vertices, int *p_count, int p_max) const;

	Vector3 get_closest_point_to(const Vector3 &p_point) const;
	// Drawn from the process-wide random generator.
	Vector3 get_random_point_inside() const;

	// "(x, y, z), (x, y, z), (x, y, z)".
	operator String() const;

	Face3() {}
	Face3(const Vector3 &p_v1, const Vector3 &p_v2, const Vector3 &p_v3) {
		vertex[0] = p_v1;
		vertex[1] = p_v2;
		vertex[2] = p_v3;
	}
};
