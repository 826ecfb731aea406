#pragma once

#include "core/math/plane.h"
#include "core/math/vector3.h"

class String;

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

	// "(x, y, z), (x, y, z), (x, y, z)".
	operator String() const;

	Face3() {}
	Face3(const Vector3 &p_v1, const Vector3 &p_v2, const Vector3 &p_v3) {
		vertex[0] = p_v1;
		vertex[1] = p_v2;
		vertex[2] = p_v3;
	}
};
