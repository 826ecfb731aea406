#pragma once

// Plain data of the library: a rectangle of 32-bit integer position and
// size, the engine's layout.

#include <velmor_cpp/variant/rect2.h>
#include <velmor_cpp/variant/vector2i.h>

namespace velmor {

struct Rect2i {
	Vector2i position;
	Vector2i size;

	constexpr Rect2i() {}
	constexpr Rect2i(const Vector2i &p_position, const Vector2i &p_size) :
			position(p_position), size(p_size) {}
	constexpr Rect2i(int32_t p_x, int32_t p_y, int32_t p_width, int32_t p_height) :
			position(p_x, p_y), size(p_width, p_height) {}
	// Each coordinate truncated toward zero; NaN and coordinates outside the
	// 32-bit range give INT32_MIN.
	explicit Rect2i(const Rect2 &p_rect) :
			position(Vector2i(p_rect.position)), size(Vector2i(p_rect.size)) {}

	bool operator==(const Rect2i &p_other) const { return position == p_other.position && size == p_other.size; }
	bool operator!=(const Rect2i &p_other) const { return !(*this == p_other); }
};

static_assert(sizeof(Rect2i) == 16);

} // namespace velmor
