#pragma once

// Triangulate: ear-clipping triangulation of simple polygons.

#include "core/math/vector2.h"
#include "core/templates/vector.h"

#include <cstdint>

// Ear-clipping triangulation of simple polygons given in either winding.
// Collinear corners are handled by a second, relaxed sweep; polygons that
// are not simple make it fail instead of loop.
class Triangulate {
public:
	// Appends three contour indices per triangle to r_result (which is not
	// cleared). Returns false for fewer than three corners, or when no ear
	// can be found; triangles found before a failure stay in r_result.
	static bool triangulate(const Vector<Vector2> &p_contour, Vector<int32_t> &r_result);

	// Positive when the corners turn counter-clockwise in a y-up frame.
	static real_t signed_area(const Vector<Vector2> &p_contour);

	// With p_exclude_edges, points on an edge do not count as inside.
	static bool point_in_triangle(real_t p_ax, real_t p_ay, real_t p_bx, real_t p_by, real_t p_cx, real_t p_cy, real_t p_px, real_t p_py, bool p_exclude_edges);

	// Whether the corner at position p_v of p_indices (between p_u and p_w)
	// can be cut off: convex enough, with none of the first p_n remaining
	// corners inside the triangle.
	static bool is_ear(const Vector<Vector2> &p_contour, int32_t p_u, int32_t p_v, int32_t p_w, int32_t p_n, const int32_t *p_indices, bool p_relaxed);
};
