#pragma once

// Rect2i: the integer axis-aligned rectangle value type.

#include "core/error/error_macros.h"
#include "core/math/vector2i.h"

class String;
struct Rect2;

// Integer axis-aligned rectangle (pixel regions, tiles, windows). Arithmetic
// wraps modulo 2^32 as for Vector2i; no operation checks for a negative size.
struct [[nodiscard]] Rect2i {
	Point2i position;
	Size2i size;

	const Point2i &get_position() const { return position; }
	void set_position(const Point2i &p_position) { position = p_position; }
	const Size2i &get_size() const { return size; }
	void set_size(const Size2i &p_size) { size = p_size; }

	Point2i get_end() const { return position + size; }
	void set_end(const Vector2i &p_end) { size = p_end - position; }

	// Wraps: one negative size component gives a negative area.
	int get_area() const { return Math::wrapping_mul(size.width, size.height); }
	// Halving rounds toward zero.
	Vector2i get_center() const { return position + (size / 2); }
	bool has_area() const { return size.x > 0 && size.y > 0; }

	// Overlap of the interiors; rectangles that only touch do not intersect.
	bool intersects(const Rect2i &p_rect) const {
		const Point2i end = get_end();
		const Point2i rect_end = p_rect.get_end();
		return position.x < rect_end.x && p_rect.position.x < end.x &&
				position.y < rect_end.y && p_rect.position.y < end.y;
	}

	// Touching edges count as enclosed.
	bool encloses(const Rect2i &p_rect) const {
		const Point2i end = get_end();
		const Point2i rect_end = p_rect.get_end();
		return (p_rect.position.x >= position.x) && (p_rect.position.y >= position.y) &&
				(rect_end.x <= end.x) && (rect_end.y <= end.y);
	}

	// The overlap, or the all-zero rectangle when the interiors do not meet.
	Rect2i intersection(const Rect2i &p_rect) const {
		if (!intersects(p_rect)) {
			return Rect2i();
		}
		Rect2i new_rect;
		new_rect.position = p_rect.position.max(position);
		new_rect.size = p_rect.get_end().min(get_end()) - new_rect.position;
		return new_rect;
	}

	Rect2i merge(const Rect2i &p_rect) const {
		Rect2i new_rect;
		new_rect.position = p_rect.position.min(position);
		new_rect.size = p_rect.get_end().max(get_end()) - new_rect.position;
		return new_rect;
	}

	// The start edges belong to the rectangle, the end edges do not. The end
	// is computed with wrapping arithmetic.
	bool has_point(const Point2i &p_point) const {
		const Point2i end = get_end();
		return p_point.x >= position.x && p_point.y >= position.y &&
				p_point.x < end.x && p_point.y < end.y;
	}

	Rect2i grow(int p_amount) const {
		Rect2i g = *this;
		g.position -= Vector2i(p_amount, p_amount);
		g.size += Vector2i(p_amount, p_amount) * 2;
		return g;
	}
	// Side 0 is the left edge, 1 the top, 2 the right and 3 the bottom; any
	// other side leaves the rectangle unchanged.
	Rect2i grow_side(int p_side, int p_amount) const {
		switch (p_side) {
			case 0:
				return grow_individual(p_amount, 0, 0, 0);
			case 1:
				return grow_individual(0, p_amount, 0, 0);
			case 2:
				return grow_individual(0, 0, p_amount, 0);
			case 3:
				return grow_individual(0, 0, 0, p_amount);
			default:
				return *this;
		}
	}
	Rect2i grow_individual(int p_left, int p_top, int p_right, int p_bottom) const {
		Rect2i g = *this;
		g.position -= Vector2i(p_left, p_top);
		g.size += Vector2i(p_left, p_top) + Vector2i(p_right, p_bottom);
		return g;
	}

	Rect2i expand(const Vector2i &p_vector) const {
		Rect2i r = *this;
		r.expand_to(p_vector);
		return r;
	}
	void expand_to(const Point2i &p_vector) {
		const Point2i begin = position.min(p_vector);
		const Point2i end = get_end().max(p_vector);
		position = begin;
		size = end - begin;
	}

	Rect2i abs() const {
		return Rect2i(position + size.min(Vector2i()), size.abs());
	}

	bool operator==(const Rect2i &p_rect) const { return position == p_rect.position && size == p_rect.size; }
	bool operator!=(const Rect2i &p_rect) const { return position != p_rect.position || size != p_rect.size; }

	// "[P: (x, y), S: (w, h)]".
	operator String() const;
	operator Rect2() const;

	constexpr Rect2i() {}
	constexpr Rect2i(int32_t p_x, int32_t p_y, int32_t p_width, int32_t p_height) :
			position(Point2i(p_x, p_y)),
			size(Size2i(p_width, p_height)) {}
	constexpr Rect2i(const Point2i &p_pos, const Size2i &p_size) :
			position(p_pos),
			size(p_size) {}
};
