// Vector2i's out-of-line operations.

#include "core/math/vector2i.h"

#include "core/math/vector2.h"
#include "core/string/ustring.h"

int64_t Vector2i::length_squared() const {
	// Only (INT32_MIN, INT32_MIN) sums past the signed range; it wraps
	// instead of overflowing.
	return (int64_t)((uint64_t)((int64_t)x * (int64_t)x) + (uint64_t)((int64_t)y * (int64_t)y));
}

double Vector2i::length() const {
	// The sum of two squares reaches 2^63 only for (INT32_MIN, INT32_MIN);
	// summed unsigned it stays exact there as well.
	uint64_t sum = (uint64_t)((int64_t)x * (int64_t)x) + (uint64_t)((int64_t)y * (int64_t)y);
	return Math::sqrt((double)sum);
}

double Vector2i::distance_to(const Vector2i &p_to) const {
	return (p_to - *this).length();
}

Vector2i Vector2i::clamp(const Vector2i &p_min, const Vector2i &p_max) const {
	return Vector2i(
			x < p_min.x ? p_min.x : (x > p_max.x ? p_max.x : x),
			y < p_min.y ? p_min.y : (y > p_max.y ? p_max.y : y));
}

Vector2i Vector2i::clampi(int32_t p_min, int32_t p_max) const {
	return clamp(Vector2i(p_min, p_min), Vector2i(p_max, p_max));
}

Vector2i Vector2i::snapped(const Vector2i &p_step) const {
	return Vector2i(
			Math::truncate_to_int32(Math::snapped(x, p_step.x)),
			Math::truncate_to_int32(Math::snapped(y, p_step.y)));
}

Vector2i Vector2i::snappedi(int32_t p_step) const {
	return snapped(Vector2i(p_step, p_step));
}

Vector2i::operator String() const {
	return "(" + itos(x) + ", " + itos(y) + ")";
}

Vector2i::operator Vector2() const {
	return Vector2((real_t)x, (real_t)y);
}
