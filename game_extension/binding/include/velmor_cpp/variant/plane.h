#pragma once

// A plane of the points p with normal . p = d, byte for byte the engine's
// layout, computed by the library itself.

#include <velmor_cpp/variant/vector3.h>

namespace velmor {

class String;
class Variant;

struct Plane {
	Vector3 normal;
	real_t d = 0;

	constexpr Plane() {}
	constexpr Plane(real_t p_a, real_t p_b, real_t p_c, real_t p_d) :
			normal(p_a, p_b, p_c), d(p_d) {}
	constexpr Plane(const Vector3 &p_normal, real_t p_d = 0.0f) :
			normal(p_normal), d(p_d) {}

	void set_normal(const Vector3 &p_normal) { normal = p_normal; }
	// The zero plane when the normal has zero length; no finiteness test.
	void normalize();
	Plane normalized() const;
	// The normalised component of (1, 0, 0), or of (0, 1, 0) for a normal
	// close to the x axis, perpendicular to the normal.
	Vector3 get_perpendicular_normal() const;

	// The common point of three planes; false (r_result untouched) when
	// their normals are nearly coplanar.
	bool intersect_3(const Plane &p_plane_1, const Plane &p_plane_2, Vector3 *r_result = nullptr) const;
	bool intersects_ray(const Vector3 &p_from, const Vector3 &p_dir, Vector3 *r_intersection) const;
	bool intersects_segment(const Vector3 &p_begin, const Vector3 &p_end, Vector3 *r_intersection) const;
	// The same, giving the point or nil.
	Variant intersect_3_variant(const Plane &p_plane_1, const Plane &p_plane_2) const;
	Variant intersects_ray_variant(const Vector3 &p_from, const Vector3 &p_dir) const;
	Variant intersects_segment_variant(const Vector3 &p_begin, const Vector3 &p_end) const;

	bool is_equal_approx(const Plane &p_plane) const;
	bool is_equal_approx_either_side(const Plane &p_plane) const;
	bool is_finite() const;

	Plane operator-() const { return Plane(-normal, -d); }
	bool operator==(const Plane &p_plane) const { return normal == p_plane.normal && d == p_plane.d; }
	bool operator!=(const Plane &p_plane) const { return !(*this == p_plane); }

	// "[N: (x, y, z), D: d]", d without a trailing ".0".
	operator String() const;
};

static_assert(sizeof(Plane) == 16);

} // namespace velmor
