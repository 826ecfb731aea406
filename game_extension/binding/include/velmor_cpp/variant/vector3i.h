#pragma once

// Plain data of the library: three 32-bit integers, the engine's layout.

#include <cstdint>

namespace velmor {

struct Vector3i {
	int32_t x = 0;
	int32_t y = 0;
	int32_t z = 0;

	constexpr Vector3i() {}
	constexpr Vector3i(int32_t p_x, int32_t p_y, int32_t p_z) :
			x(p_x), y(p_y), z(p_z) {}

	bool operator==(const Vector3i &p_other) const { return x == p_other.x && y == p_other.y && z == p_other.z; }
	bool operator!=(const Vector3i &p_other) const { return !(*this == p_other); }
};

static_assert(sizeof(Vector3i) == 12);

} // namespace velmor
