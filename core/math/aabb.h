#pragma once

// AABB: the axis-aligned 3D box value type.

#include "core/error/error_macros.h"
#include "core/math/plane.h"
#include "core/math/vector3.h"

class String;

// Axis-aligned box: position is the minimum corner ("begin"), position +
// size the maximum ("end"). No operation reorders the two when a size
// component is negative; abs() gives the same box with a positive size.
// The default box is all zeros.
struct [[nodiscard]] AABB {
	Vector3 position;
	Vector3 size;

	real_t get_volume() const;
	bool has_volume() const { return size.x > 0.0f && size.y > 0.0f && size.z > 0.0f; }
	bool has_surface() const { return size.x > 0.0f || size.y > 0.0f || size.z > 0.0f; }

	const Vector3 &get_position() const { return position; }
	void set_position(const Vector3 &p_pos) { position = p_pos; }
	const Vector3 &get_size() const { return size; }
	void set_size(const Vector3 &p_size) { size = p_size; }

	Vector3 get_end() const { return position + size; }
	void set_end(const Vector3 &p_end) { size = p_end - position; }
	Vector3 get_center() const { return position + (size * 0.5f); }

	bool operator==(const AABB &p_rval) const { return position == p_rval.position && size == p_rval.size; }
	bool operator!=(const AABB &p_rval) const { return position != p_rval.position || size != p_rval.size; }

	bool is_equal_approx(const AABB &p_aabb) const;
	// Exact equality in which NaN equals NaN.
	bool is_same(const AABB &p_aabb) const;
	bool is_finite() const;

	// Strict: boxes that only touch do not intersect.
	bool intersects(const AABB &p_aabb) const;
	// Touching faces count as enclosed.
	bool encloses(const AABB &p_aabb) const;
	// The boundary belongs to the box.
	bool has_point(const Vector3 &p_point) const;

	// Grows to the smallest box holding both; an all-zero box is not
	// special, merging with it pulls the origin in.
	void merge_with(const AABB &p_aabb);
	AABB merge(const AABB &p_with) const;
	// The overlapping box; boxes that only touch give a box with a zero size
	// component, boxes apart the all-zero box.
	AABB intersection(const AABB &p_aabb) const;

	// Slab test of a ray. r_inside is always written: whether the origin
	// lies in the box (the reported point is then the face behind it).
	bool find_intersects_ray(const Vector3 &p_from, const Vector3 &p_dir, bool &r_inside, Vector3 *r_intersection_point = nullptr, Vector3 *r_normal = nullptr) const;
	// Whether the segment touches the closed box; a segment that starts
	// inside reports its start point and the zero normal.
	bool find_intersects_segment(const Vector3 &p_from, const Vector3 &p_to, Vector3 *r_intersection_point = nullptr, Vector3 *r_normal = nullptr) const;
	// True when the plane has corners strictly over it and corners on or
	// under it.
	bool intersects_plane(const Plane &p_plane) const;

	// Ties go to the earlier axis (x, then y, then z).
	Vector3 get_longest_axis() const;
	int get_longest_axis_index() const;
	real_t get_longest_axis_size() const;
	Vector3 get_shortest_axis() const;
	int get_shortest_axis_index() const;
	real_t get_shortest_axis_size() const;

	AABB grow(real_t p_by) const;
	void grow_by(real_t p_amount);

	// Writes the two end points of edge p_edge (0-11): 0-3 around the bottom
	// face, 4-7 around the top face, 8-11 the vertical edges.
	void get_edge(int p_edge, Vector3 &r_from, Vector3 &r_to) const;
	// Corner p_point: bit 2 selects end.x, bit 1 end.y, bit 0 end.z.
	Vector3 get_endpoint(int p_point) const;

	AABB expand(const Vector3 &p_vector) const;
	void expand_to(const Vector3 &p_vector);

	AABB abs() const {
		return AABB(position + size.min(Vector3()), size.abs());
	}

	// The corner furthest along p_direction; the begin side on ties.
	Vector3 get_support(const Vector3 &p_direction) const;

	// "[P: (x, y, z), S: (x, y, z)]".
	operator String() const;

	AABB() {}
	AABB(const Vector3 &p_pos, const Vector3 &p_size) :
			position(p_pos),
			size(p_size) {}
};

inline bool AABB::intersects(const AABB &p_aabb) const {
	if (position.x >= (p_aabb.position.x + p_aabb.size.x)) {
		return false;
	}
	if ((position.x + size.x) <= p_aabb.position.x) {
		return false;
	}
	if (position.y >= (p_aabb.position.y + p_aabb.size.y)) {
		return false;
	}
	if ((position.y + size.y) <= p_aabb.position.y) {
		return false;
	}
	if (position.z >= (p_aabb.position.z + p_aabb.size.z)) {
		return false;
	}
	if ((position.z + size.z) <= p_aabb.position.z) {
		return false;
	}
	return true;
}

inline bool AABB::encloses(const AABB &p_aabb) const {
	const Vector3 src_min = position;
	const Vector3 src_max = position + size;
	const Vector3 dst_min = p_aabb.position;
	const Vector3 dst_max = p_aabb.position + p_aabb.size;
	return (src_min.x <= dst_min.x) && (src_max.x >= dst_max.x) &&
			(src_min.y <= dst_min.y) && (src_max.y >= dst_max.y) &&
			(src_min.z <= dst_min.z) && (src_max.z >= dst_max.z);
}

inline bool AABB::has_point(const Vector3 &p_point) const {
	if (p_point.x < position.x) {
		return false;
	}
	if (p_point.y < position.y) {
		return false;
	}
	if (p_point.z < position.z) {
		return false;
	}
	if (p_point.x > position.x + size.x) {
		return false;
	}
	if (p_point.y > position.y + size.y) {
		return false;
	}
	if (p_point.z > position.z + size.z) {
		return false;
	}
	return true;
}

inline Vector3 AABB::get_support(const Vector3 &p_direction) const {
	Vector3 support = position;
	if (p_direction.x > 0.0f) {
		support.x += size.x;
	}
	if (p_direction.y > 0.0f) {
		support.y += size.y;
	}
	if (p_direction.z > 0.0f) {
		support.z += size.z;
	}
	return support;
}

inline Vector3 AABB::get_endpoint(int p_point) const {
	switch (p_point) {
		case 0:
			return Vector3(position.x, position.y, position.z);
		case 1:
			return Vector3(position.x, position.y, position.z + size.z);
		case 2:
			return Vector3(position.x, position.y + size.y, position.z);
		case 3:
			return Vector3(position.x, position.y + size.y, position.z + size.z);
		case 4:
			return Vector3(position.x + size.x, position.y, position.z);
		case 5:
			return Vector3(position.x + size.x, position.y, position.z + size.z);
		case 6:
			return Vector3(position.x + size.x, position.y + size.y, position.z);
		case 7:
			return Vector3(position.x + size.x, position.y + size.y, position.z + size.z);
	}
	ERR_FAIL_V(Vector3());
}

inline real_t AABB::get_longest_axis_size() const {
	real_t max_size = size.x;
	if (size.y > max_size) {
		max_size = size.y;
	}
	if (size.z > max_size) {
		max_size = size.z;
	}
	return max_size;
}

inline real_t AABB::get_shortest_axis_size() const {
	real_t min_size = size.x;
	if (size.y < min_size) {
		min_size = size.y;
	}
	if (size.z < min_size) {
		min_size = size.z;
	}
	return min_size;
}

inline void AABB::expand_to(const Vector3 &p_vector) {
	const Vector3 begin = position.min(p_vector);
	const Vector3 end = (position + size).max(p_vector);
	position = begin;
	size = end - begin;
}

inline AABB AABB::expand(const Vector3 &p_vector) const {
	AABB aabb = *this;
	aabb.expand_to(p_vector);
	return aabb;
}

inline void AABB::grow_by(real_t p_amount) {
	position.x -= p_amount;
	position.y -= p_amount;
	position.z -= p_amount;
	size.x += 2.0f * p_amount;
	size.y += 2.0f * p_amount;
	size.z += 2.0f * p_amount;
}
