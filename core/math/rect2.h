#pragma once

// Rect2: the axis-aligned 2D rectangle value type.

#include "core/error/error_macros.h"
#include "core/math/vector2.h"

class String;
struct Rect2i;
struct Transform2D;

// Axis-aligned rectangle. The operations assume a non-negative size and do
// not check it (abs() gives the same area with a positive size).
struct [[nodiscard]] Rect2 {
	Point2 position;
	Size2 size;

	const Vector2 &get_position() const { return position; }
	void set_position(const Vector2 &p_pos) { position = p_pos; }
	const Vector2 &get_size() const { return size; }
	void set_size(const Vector2 &p_size) { size = p_size; }

	Vector2 get_end() const { return position + size; }
	void set_end(const Vector2 &p_end) { size = p_end - position; }

	real_t get_area() const { return size.width * size.height; }
	Vector2 get_center() const { return position + (size * 0.5f); }
	bool has_area() const { return size.x > 0.0f && size.y > 0.0f; }

	// Overlap of the interiors; with p_include_borders, rectangles that
	// only touch intersect as well.
	bool intersects(const Rect2 &p_rect, bool p_include_borders = false) const {
		if (p_include_borders) {
			if (position.x > (p_rect.position.x + p_rect.size.width)) {
				return false;
			}
			if ((position.x + size.width) < p_rect.position.x) {
				return false;
			}
			if (position.y > (p_rect.position.y + p_rect.size.height)) {
				return false;
			}
			if ((position.y + size.height) < p_rect.position.y) {
				return false;
			}
		} else {
			if (position.x >= (p_rect.position.x + p_rect.size.width)) {
				return false;
			}
			if ((position.x + size.width) <= p_rect.position.x) {
				return false;
			}
			if (position.y >= (p_rect.position.y + p_rect.size.height)) {
				return false;
			}
			if ((position.y + size.height) <= p_rect.position.y) {
				return false;
			}
		}
		return true;
	}

	// Touching edges count as enclosed.
	bool encloses(const Rect2 &p_rect) const {
		return (p_rect.position.x >= position.x) && (p_rect.position.y >= position.y) &&
				((p_rect.position.x + p_rect.size.x) <= (position.x + size.x)) &&
				((p_rect.position.y + p_rect.size.y) <= (position.y + size.y));
	}

	// The overlap, or the all-zero rectangle when the interiors do not meet.
	Rect2 intersection(const Rect2 &p_rect) const {
		Rect2 new_rect = p_rect;
		if (!intersects(new_rect)) {
			return Rect2();
		}
		new_rect.position = p_rect.position.max(position);
		const Point2 p_rect_end = p_rect.position + p_rect.size;
		const Point2 end = position + size;
		new_rect.size = p_rect_end.min(end) - new_rect.position;
		return new_rect;
	}

	Rect2 merge(const Rect2 &p_rect) const {
		Rect2 new_rect;
		new_rect.position = p_rect.position.min(position);
		new_rect.size = (p_rect.position + p_rect.size).max(position + size);
		new_rect.size = new_rect.size - new_rect.position;
		return new_rect;
	}

	// The start edges belong to the rectangle, the end edges do not.
	bool has_point(const Point2 &p_point) const {
		if (p_point.x < position.x) {
			return false;
		}
		if (p_point.y < position.y) {
			return false;
		}
		if (p_point.x >= (position.x + size.x)) {
			return false;
		}
		if (p_point.y >= (position.y + size.y)) {
			return false;
		}
		return true;
	}

	Rect2 grow(real_t p_amount) const {
		Rect2 g = *this;
		g.grow_by(p_amount);
		return g;
	}
	void grow_by(real_t p_amount) {
		position.x -= p_amount;
		position.y -= p_amount;
		size.width += p_amount * 2;
		size.height += p_amount * 2;
	}
	// Side 0 is the left edge, 1 the top, 2 the right and 3 the bottom; any
	// other side leaves the rectangle unchanged.
	Rect2 grow_side(int p_side, real_t p_amount) const {
		Rect2 g = *this;
		switch (p_side) {
			case 0:
				g = g.grow_individual(p_amount, 0, 0, 0);
				break;
			case 1:
				g = g.grow_individual(0, p_amount, 0, 0);
				break;
			case 2:
				g = g.grow_individual(0, 0, p_amount, 0);
				break;
			case 3:
				g = g.grow_individual(0, 0, 0, p_amount);
				break;
			default:
				break;
		}
		return g;
	}
	Rect2 grow_individual(real_t p_left, real_t p_top, real_t p_right, real_t p_bottom) const {
		Rect2 g = *this;
		g.position.x -= p_left;
		g.position.y -= p_top;
		g.size.width += p_left + p_right;
		g.size.height += p_top + p_bottom;
		return g;
	}

	Rect2 expand(const Vector2 &p_vector) const {
		Rect2 r = *this;
		r.expand_to(p_vector);
		return r;
	}
	void expand_to(const Vector2 &p_vector) {
		Vector2 begin = position;
		Vector2 end = position + size;
		begin = begin.min(p_vector);
		end = end.max(p_vector);
		position = begin;
		size = end - begin;
	}

	Rect2 abs() const {
		return Rect2(position + size.min(Vector2()), size.abs());
	}

	// The corner furthest along p_direction; the start side on ties.
	Vector2 get_support(const Vector2 &p_direction) const {
		Vector2 support = position;
		if (p_direction.x > 0.0f) {
			support.x += size.x;
		}
		if (p_direction.y > 0.0f) {
			support.y += size.y;
		}
		return support;
	}

	// Whether the segment touches the closed rectangle. r_pos receives the
	// entry point and r_normal the normal of the entry edge (both the start
	// point and the zero vector when the segment starts inside).
	bool intersects_segment(const Point2 &p_from, const Point2 &p_to, Point2 *r_pos = nullptr, Point2 *r_normal = nullptr) const;
	// Separating-axis test against p_rect mapped by p_xform; touching edges
	// do not count.
	bool intersects_transformed(const Transform2D &p_xform, const Rect2 &p_rect) const;

	bool is_equal_approx(const Rect2 &p_rect) const;
	// Exact equality in which NaN equals NaN.
	bool is_same(const Rect2 &p_rect) const;
	bool is_finite() const;

	bool operator==(const Rect2 &p_rect) const { return position == p_rect.position && size == p_rect.size; }
	bool operator!=(const Rect2 &p_rect) const { return position != p_rect.position || size != p_rect.size; }

	// "[P: (x, y), S: (w, h)]".
	operator String() const;
	// Position and size each truncated toward zero; the end is not
	// recomputed.
	explicit operator Rect2i() const;

	constexpr Rect2() {}
	constexpr Rect2(real_t p_x, real_t p_y, real_t p_width, real_t p_height) :
			position(Point2(p_x, p_y)),
			size(Size2(p_width, p_height)) {}
	constexpr Rect2(const Point2 &p_pos, const Size2 &p_size) :
			position(p_pos),
			size(p_size) {}
};
