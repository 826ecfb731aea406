// AABB's out-of-line operations.

#include "core/math/aabb.h"

#include "core/math/segment_box_clip.h"
#include "core/string/ustring.h"

real_t AABB::get_volume() const {
	return size.x * size.y * size.z;
}

bool AABB::is_equal_approx(const AABB &p_aabb) const {
	return position.is_equal_approx(p_aabb.position) && size.is_equal_approx(p_aabb.size);
}

bool AABB::is_same(const AABB &p_aabb) const {
	return position.is_same(p_aabb.position) && size.is_same(p_aabb.size);
}

bool AABB::is_finite() const {
	return position.is_finite() && size.is_finite();
}

void AABB::merge_with(const AABB &p_aabb) {
	const Vector3 beg_1 = position;
	const Vector3 beg_2 = p_aabb.position;
	const Vector3 end_1 = size + beg_1;
	const Vector3 end_2 = p_aabb.size + beg_2;

	const Vector3 min = beg_1.min(beg_2);
	const Vector3 max = end_1.max(end_2);

	position = min;
	size = max - min;
}

AABB AABB::merge(const AABB &p_with) const {
	AABB aabb = *this;
	aabb.merge_with(p_with);
	return aabb;
}

AABB AABB::intersection(const AABB &p_aabb) const {
	const Vector3 src_min = position;
	const Vector3 src_max = position + size;
	const Vector3 dst_min = p_aabb.position;
	const Vector3 dst_max = p_aabb.position + p_aabb.size;

	// Inclusive: boxes that only touch give a flat box.
	for (int i = 0; i < 3; i++) {
		if (src_min[i] > dst_max[i] || src_max[i] < dst_min[i]) {
			return AABB();
		}
	}

	const Vector3 min = src_min.max(dst_min);
	const Vector3 max = src_max.min(dst_max);
	return AABB(min, max - min);
}

bool AABB::find_intersects_ray(const Vector3 &p_from, const Vector3 &p_dir, bool &r_inside, Vector3 *r_intersection_point, Vector3 *r_normal) const {
	// Finite sentinels instead of infinities keep the arithmetic below free
	// of NaN from infinity times zero.
	const Vector3 end = position + size;
	real_t tmin = -1e20f;
	real_t tmax = 1e20f;
	int axis = 0;

	for (int i = 0; i < 3; i++) {
		if (p_dir[i] == 0) {
			// Parallel to this slab: only an origin inside it can hit.
			if ((p_from[i] < position[i]) || (p_from[i] > end[i])) {
				return false;
			}
		} else {
			real_t t1 = (position[i] - p_from[i]) / p_dir[i];
			real_t t2 = (end[i] - p_from[i]) / p_dir[i];
			if (t1 > t2) {
				const real_t tmp = t1;
				t1 = t2;
				t2 = tmp;
			}
			if (t1 >= tmin) {
				tmin = t1;
				axis = i;
			}
			if (t2 < tmax) {
				if (t2 < 0) {
					return false;
				}
				tmax = t2;
			}
			if (tmin > tmax) {
				return false;
			}
		}
	}

	r_inside = tmin < 0;

	if (r_intersection_point) {
		*r_intersection_point = p_from + p_dir * tmin;
		// Exactly on the hit face, whatever the rounding of the product.
		(*r_intersection_point)[axis] = (p_dir[axis] >= 0) ? position[axis] : end[axis];
	}
	if (r_normal) {
		*r_normal = Vector3();
		(*r_normal)[axis] = (p_dir[axis] >= 0) ? -1 : 1;
	}
	return true;
}

bool AABB::find_intersects_segment(const Vector3 &p_from, const Vector3 &p_to, Vector3 *r_intersection_point, Vector3 *r_normal) const {
	real_t enter;
	int axis;
	real_t sign;
	if (!clip_segment_to_box<3>(p_from, p_to, position, size, enter, axis, sign)) {
		return false;
	}
	if (r_normal) {
		Vector3 normal;
		normal[axis] = sign;
		*r_normal = normal;
	}
	if (r_intersection_point) {
		*r_intersection_point = p_from + (p_to - p_from) * enter;
	}
	return true;
}

bool AABB::intersects_plane(const Plane &p_plane) const {
	const Vector3 points[8] = {
		Vector3(position.x, position.y, position.z),
		Vector3(position.x, position.y, position.z + size.z),
		Vector3(position.x, position.y + size.y, position.z),
		Vector3(position.x, position.y + size.y, position.z + size.z),
		Vector3(position.x + size.x, position.y, position.z),
		Vector3(position.x + size.x, position.y, position.z + size.z),
		Vector3(position.x + size.x, position.y + size.y, position.z),
		Vector3(position.x + size.x, position.y + size.y, position.z + size.z),
	};

	bool over = false;
	bool under = false;
	for (int i = 0; i < 8; i++) {
		// A corner on the plane (or a NaN distance) counts as under.
		if (p_plane.distance_to(points[i]) > 0) {
			over = true;
		} else {
			under = true;
		}
	}
	return under && over;
}

Vector3 AABB::get_longest_axis() const {
	Vector3 axis(1, 0, 0);
	real_t max_size = size.x;
	if (size.y > max_size) {
		axis = Vector3(0, 1, 0);
		max_size = size.y;
	}
	if (size.z > max_size) {
		axis = Vector3(0, 0, 1);
	}
	return axis;
}

int AABB::get_longest_axis_index() const {
	int axis = 0;
	real_t max_size = size.x;
	if (size.y > max_size) {
		axis = 1;
		max_size = size.y;
	}
	if (size.z > max_size) {
		axis = 2;
	}
	return axis;
}

Vector3 AABB::get_shortest_axis() const {
	Vector3 axis(1, 0, 0);
	real_t min_size = size.x;
	if (size.y < min_size) {
		axis = Vector3(0, 1, 0);
		min_size = size.y;
	}
	if (size.z < min_size) {
		axis = Vector3(0, 0, 1);
	}
	return axis;
}

int AABB::get_shortest_axis_index() const {
	int axis = 0;
	real_t min_size = size.x;
	if (size.y < min_size) {
		axis = 1;
		min_size = size.y;
	}
	if (size.z < min_size) {
		axis = 2;
	}
	return axis;
}

AABB AABB::grow(real_t p_by) const {
	AABB aabb = *this;
	aabb.grow_by(p_by);
	return aabb;
}

void AABB::get_edge(int p_edge, Vector3 &r_from, Vector3 &r_to) const {
	ERR_FAIL_INDEX(p_edge, 12);
	const Vector3 p = position;
	const Vector3 e = position + size;
	switch (p_edge) {
		// Around the bottom face (y = begin).
		case 0:
			r_from = Vector3(e.x, p.y, p.z);
			r_to = Vector3(p.x, p.y, p.z);
			break;
		case 1:
			r_from = Vector3(e.x, p.y, e.z);
			r_to = Vector3(e.x, p.y, p.z);
			break;
		case 2:
			r_from = Vector3(p.x, p.y, e.z);
			r_to = Vector3(e.x, p.y, e.z);
			break;
		case 3:
			r_from = Vector3(p.x, p.y, p.z);
			r_to = Vector3(p.x, p.y, e.z);
			break;
		// Around the top face (y = end).
		case 4:
			r_from = Vector3(p.x, e.y, p.z);
			r_to = Vector3(e.x, e.y, p.z);
			break;
		case 5:
			r_from = Vector3(e.x, e.y, p.z);
			r_to = Vector3(e.x, e.y, e.z);
			break;
		case 6:
			r_from = Vector3(e.x, e.y, e.z);
			r_to = Vector3(p.x, e.y, e.z);
			break;
		case 7:
			r_from = Vector3(p.x, e.y, e.z);
			r_to = Vector3(p.x, e.y, p.z);
			break;
		// The vertical edges.
		case 8:
			r_from = Vector3(p.x, p.y, e.z);
			r_to = Vector3(p.x, e.y, e.z);
			break;
		case 9:
			r_from = Vector3(p.x, p.y, p.z);
			r_to = Vector3(p.x, e.y, p.z);
			break;
		case 10:
			r_from = Vector3(e.x, p.y, p.z);
			r_to = Vector3(e.x, e.y, p.z);
			break;
		case 11:
			r_from = Vector3(e.x, p.y, e.z);
			r_to = Vector3(e.x, e.y, e.z);
			break;
	}
}

AABB::operator String() const {
	return "[P: " + String(position) + ", S: " + String(size) + "]";
}
