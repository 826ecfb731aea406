#pragma once

// Plain data of the library: a pair of 32-bit integers, the engine's layout.
// Travels to and from the engine; the library computes nothing with it.

#include <cstdint>

namespace velmor {

struct Vector2i {
	int32_t x = 0;
	int32_t y = 0;

	constexpr Vector2i() {}
	constexpr Vector2i(int32_t p_x, int32_t p_y) :
			x(p_x), y(p_y) {}

	bool operator==(const Vector2i &p_other) const { return x == p_other.x && y == p_other.y; }
	bool operator!=(const Vector2i &p_other) const { return !(*this == p_other); }
};

static_assert(sizeof(Vector2i) == 8);

} // namespace velmor
