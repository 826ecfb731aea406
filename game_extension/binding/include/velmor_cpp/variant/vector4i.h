#pragma once

// Plain data of the library: four 32-bit integers, the engine's layout.

#include <cstdint>

namespace velmor {

struct Vector4i {
	int32_t x = 0;
	int32_t y = 0;
	int32_t z = 0;
	int32_t w = 0;

	constexpr Vector4i() {}
	constexpr Vector4i(int32_t p_x, int32_t p_y, int32_t p_z, int32_t p_w) :
			x(p_x), y(p_y), z(p_z), w(p_w) {}

	bool operator==(const Vector4i &p_other) const { return x == p_other.x && y == p_other.y && z == p_other.z && w == p_other.w; }
	bool operator!=(const Vector4i &p_other) const { return !(*this == p_other); }
};

static_assert(sizeof(Vector4i) == 16);

} // namespace velmor
