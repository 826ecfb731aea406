#pragma once

// Plain data of the library: a rectangle of float position and size, the
// engine's layout.

#include <velmor_cpp/variant/vector2.h>

namespace velmor {

struct Rect2 {
	Vector2 position;
	Vector2 size;

	constexpr Rect2() {}
	constexpr Rect2(const Vector2 &p_position, const Vector2 &p_size) :
			position(p_position), size(p_size) {}
	constexpr Rect2(real_t p_x, real_t p_y, real_t p_width, real_t p_height) :
			position(p_x, p_y), size(p_width, p_height) {}

	bool operator==(const Rect2 &p_other) const { return position == p_other.position && size == p_other.size; }
	bool operator!=(const Rect2 &p_other) const { return !(*this == p_other); }
};

static_assert(sizeof(Rect2) == 16);

} // namespace velmor
