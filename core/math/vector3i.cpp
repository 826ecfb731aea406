// Vector3i's out-of-line operations.

#include "core/math/vector3i.h"

#include "core/math/vector3.h"
#include "core/string/ustring.h"

Vector3i::Axis Vector3i::min_axis_index() const {
	return x < y ? (x < z ? AXIS_X : AXIS_Z) : (y < z ? AXIS_Y : AXIS_Z);
}

Vector3i::Axis Vector3i::max_axis_index() const {
	return x < y ? (y < z ? AXIS_Z : AXIS_Y) : (x < z ? AXIS_Z : AXIS_X);
}

Vector3i Vector3i::clamp(const Vector3i &p_min, const Vector3i &p_max) const {
	return Vector3i(
			x < p_min.x ? p_min.x : (x > p_max.x ? p_max.x : x),
			y < p_min.y ? p_min.y : (y > p_max.y ? p_max.y : y),
			z < p_min.z ? p_min.z : (z > p_max.z ? p_max.z : z));
}

Vector3i Vector3i::clampi(int32_t p_min, int32_t p_max) const {
	return clamp(Vector3i(p_min, p_min, p_min), Vector3i(p_max, p_max, p_max));
}

Vector3i Vector3i::snapped(const Vector3i &p_step) const {
	return Vector3i(
			Math::truncate_to_int32(Math::snapped(x, p_step.x)),
			Math::truncate_to_int32(Math::snapped(y, p_step.y)),
			Math::truncate_to_int32(Math::snapped(z, p_step.z)));
}

Vector3i Vector3i::snappedi(int32_t p_step) const {
	return snapped(Vector3i(p_step, p_step, p_step));
}

Vector3i::operator String() const {
	return "(" + itos(x) + ", " + itos(y) + ", " + itos(z) + ")";
}

Vector3i::operator Vector3() const {
	return Vector3((real_t)x, (real_t)y, (real_t)z);
}
