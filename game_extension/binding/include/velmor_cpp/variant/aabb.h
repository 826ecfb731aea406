#pragma once

// Plain data of the library: an axis-aligned box of float position and size,
// the engine's layout.

#include <velmor_cpp/variant/vector3.h>

namespace velmor {

struct AABB {
	Vector3 position;
	Vector3 size;

	constexpr AABB() {}
	constexpr AABB(const Vector3 &p_position, const Vector3 &p_size) :
			position(p_position), size(p_size) {}

	bool operator==(const AABB &p_other) const { return position == p_other.position && size == p_other.size; }
	bool operator!=(const AABB &p_other) const { return !(*this == p_other); }
};

static_assert(sizeof(AABB) == 24);

} // namespace velmor
