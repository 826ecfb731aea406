// Vector4i's out-of-line operations.

#include "core/math/vector4i.h"

#include "core/math/vector4.h"
#include "core/string/ustring.h"

Vector4i::Vector4i(const Vector4 &p_vec4) :
		x(Math::truncate_to_int32(p_vec4.x)),
		y(Math::truncate_to_int32(p_vec4.y)),
		z(Math::truncate_to_int32(p_vec4.z)),
		w(Math::truncate_to_int32(p_vec4.w)) {}

int64_t Vector4i::length_squared() const {
	uint64_t sum = 0;
	for (int i = 0; i < 4; i++) {
		sum += (uint64_t)((int64_t)coord[i] * (int64_t)coord[i]);
	}
	return (int64_t)sum;
}

double Vector4i::length() const {
	// Three squares stay below 2^64; the fourth can carry past it.
	uint64_t sum3 = 0;
	for (int i = 0; i < 3; i++) {
		sum3 += (uint64_t)((int64_t)coord[i] * (int64_t)coord[i]);
	}
	const uint64_t square_w = (uint64_t)((int64_t)w * (int64_t)w);
	const uint64_t sum4 = sum3 + square_w;
	if (sum4 < sum3) {
		return Math::sqrt((double)sum3 + (double)square_w);
	}
	return Math::sqrt((double)sum4);
}

Vector4i::Axis Vector4i::min_axis_index() const {
	uint32_t min_index = 0;
	int32_t min_value = x;
	for (uint32_t i = 1; i < 4; i++) {
		if (coord[i] <= min_value) {
			min_index = i;
			min_value = coord[i];
		}
	}
	return Vector4i::Axis(min_index);
}

Vector4i::Axis Vector4i::max_axis_index() const {
	uint32_t max_index = 0;
	int32_t max_value = x;
	for (uint32_t i = 1; i < 4; i++) {
		if (coord[i] > max_value) {
			max_index = i;
			max_value = coord[i];
		}
	}
	return Vector4i::Axis(max_index);
}

Vector4i Vector4i::sign() const {
	Vector4i res;
	for (int i = 0; i < 4; i++) {
		res.coord[i] = coord[i] > 0 ? 1 : (coord[i] < 0 ? -1 : 0);
	}
	return res;
}

Vector4i Vector4i::clamp(const Vector4i &p_min, const Vector4i &p_max) const {
	Vector4i res;
	for (int i = 0; i < 4; i++) {
		const int32_t c = coord[i];
		res.coord[i] = c < p_min.coord[i] ? p_min.coord[i] : (c > p_max.coord[i] ? p_max.coord[i] : c);
	}
	return res;
}

Vector4i Vector4i::clampi(int32_t p_min, int32_t p_max) const {
	return clamp(Vector4i(p_min, p_min, p_min, p_min), Vector4i(p_max, p_max, p_max, p_max));
}

Vector4i Vector4i::snapped(const Vector4i &p_step) const {
	Vector4i res;
	for (int i = 0; i < 4; i++) {
		res.coord[i] = Math::truncate_to_int32(Math::snapped(coord[i], p_step.coord[i]));
	}
	return res;
}

Vector4i Vector4i::snappedi(int32_t p_step) const {
	return snapped(Vector4i(p_step, p_step, p_step, p_step));
}

Vector4i::operator String() const {
	return "(" + itos(x) + ", " + itos(y) + ", " + itos(z) + ", " + itos(w) + ")";
}

Vector4i::operator Vector4() const {
	return Vector4((real_t)x, (real_t)y, (real_t)z, (real_t)w);
}
