// Rect2's out-of-line operations.

#include "core/math/rect2.h"

#include "core/math/rect2i.h"
#include "core/math/segment_box_clip.h"
#include "core/math/transform_2d.h"
#include "core/string/ustring.h"

bool Rect2::is_equal_approx(const Rect2 &p_rect) const {
	return position.is_equal_approx(p_rect.position) && size.is_equal_approx(p_rect.size);
}

bool Rect2::is_same(const Rect2 &p_rect) const {
	return position.is_same(p_rect.position) && size.is_same(p_rect.size);
}

bool Rect2::is_finite() const {
	return position.is_finite() && size.is_finite();
}

bool Rect2::intersects_segment(const Point2 &p_from, const Point2 &p_to, Point2 *r_pos, Point2 *r_normal) const {
	real_t enter;
	int axis;
	real_t sign;
	if (!clip_segment_to_box<2>(p_from, p_to, position, size, enter, axis, sign)) {
		return false;
	}
	if (r_normal) {
		Vector2 normal;
		normal[axis] = sign;
		*r_normal = normal;
	}
	if (r_pos) {
		*r_pos = p_from + (p_to - p_from) * enter;
	}
	return true;
}

bool Rect2::intersects_transformed(const Transform2D &p_xform, const Rect2 &p_rect) const {
	// The corners of p_rect in this rectangle's space.
	const Vector2 xf_points[4] = {
		p_xform.xform(p_rect.position),
		p_xform.xform(Vector2(p_rect.position.x + p_rect.size.x, p_rect.position.y)),
		p_xform.xform(Vector2(p_rect.position.x, p_rect.position.y + p_rect.size.y)),
		p_xform.xform(Vector2(p_rect.position.x + p_rect.size.x, p_rect.position.y + p_rect.size.y)),
	};

	// Separation along this rectangle's own axes (strict: touching edges do
	// not count).
	const Vector2 end = position + size;
	bool found = false;
	for (const Vector2 &p : xf_points) {
		found = found || p.y > position.y;
	}
	if (!found) {
		return false;
	}
	found = false;
	for (const Vector2 &p : xf_points) {
		found = found || p.y < end.y;
	}
	if (!found) {
		return false;
	}
	found = false;
	for (const Vector2 &p : xf_points) {
		found = found || p.x > position.x;
	}
	if (!found) {
		return false;
	}
	found = false;
	for (const Vector2 &p : xf_points) {
		found = found || p.x < end.x;
	}
	if (!found) {
		return false;
	}

	// Separation along the transformed rectangle's axes.
	const Vector2 own_points[4] = {
		position,
		Vector2(end.x, position.y),
		Vector2(position.x, end.y),
		end,
	};
	for (int axis_index = 0; axis_index < 2; axis_index++) {
		const Vector2 axis = p_xform.columns[axis_index];
		real_t min_a = own_points[0].dot(axis);
		real_t max_a = min_a;
		real_t min_b = xf_points[0].dot(axis);
		real_t max_b = min_b;
		for (int i = 1; i < 4; i++) {
			const real_t da = own_points[i].dot(axis);
			min_a = da < min_a ? da : min_a;
			max_a = da > max_a ? da : max_a;
			const real_t db = xf_points[i].dot(axis);
			min_b = db < min_b ? db : min_b;
			max_b = db > max_b ? db : max_b;
		}
		if (min_a > max_b || min_b > max_a) {
			return false;
		}
	}
	return true;
}

Rect2::operator String() const {
	return "[P: " + String(position) + ", S: " + String(size) + "]";
}

Rect2::operator Rect2i() const {
	return Rect2i(Vector2i(position), Vector2i(size));
}
