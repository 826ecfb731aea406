#include <velmor_cpp/variant/vector4.h>

#include <velmor_cpp/variant/string.h>

namespace velmor {

int Vector4::min_axis_index() const {
	int min_index = 0;
	real_t min_value = x;
	for (int i = 1; i < 4; i++) {
		if (operator[](i) <= min_value) {
			min_index = i;
			min_value = operator[](i);
		}
	}
	return min_index;
}

int Vector4::max_axis_index() const {
	int max_index = 0;
	real_t max_value = x;
	for (int i = 1; i < 4; i++) {
		if (operator[](i) > max_value) {
			max_index = i;
			max_value = operator[](i);
		}
	}
	return max_index;
}

bool Vector4::is_equal_approx(const Vector4 &p_other) const {
	return Math::is_equal_approx(x, p_other.x) && Math::is_equal_approx(y, p_other.y) && Math::is_equal_approx(z, p_other.z) && Math::is_equal_approx(w, p_other.w);
}

bool Vector4::is_zero_approx() const {
	return Math::is_zero_approx(x) && Math::is_zero_approx(y) && Math::is_zero_approx(z) && Math::is_zero_approx(w);
}

bool Vector4::is_finite() const {
	return Math::is_finite(x) && Math::is_finite(y) && Math::is_finite(z) && Math::is_finite(w);
}

real_t Vector4::length() const {
	return std::sqrt(length_squared());
}

void Vector4::normalize() {
	const real_t length_sq = length_squared();
	if (length_sq == 0) {
		x = y = z = w = 0;
		return;
	}
	const real_t len = std::sqrt(length_sq);
	x /= len;
	y /= len;
	z /= len;
	w /= len;
}

Vector4 Vector4::normalized() const {
	Vector4 v = *this;
	v.normalize();
	return v;
}

bool Vector4::is_normalized() const {
	return Math::is_equal_approx(length_squared(), 1.0f, Math::UNIT_EPSILON);
}

real_t Vector4::distance_to(const Vector4 &p_to) const {
	return (p_to - *this).length();
}

real_t Vector4::distance_squared_to(const Vector4 &p_to) const {
	return (p_to - *this).length_squared();
}

Vector4 Vector4::direction_to(const Vector4 &p_to) const {
	return (p_to - *this).normalized();
}

Vector4 Vector4::abs() const {
	return Vector4(std::fabs(x), std::fabs(y), std::fabs(z), std::fabs(w));
}

Vector4 Vector4::sign() const {
	return Vector4(Math::sign(x), Math::sign(y), Math::sign(z), Math::sign(w));
}

Vector4 Vector4::floor() const {
	return Vector4(std::floor(x), std::floor(y), std::floor(z), std::floor(w));
}

Vector4 Vector4::ceil() const {
	return Vector4(std::ceil(x), std::ceil(y), std::ceil(z), std::ceil(w));
}

Vector4 Vector4::round() const {
	return Vector4(Math::round_half_away(x), Math::round_half_away(y), Math::round_half_away(z), Math::round_half_away(w));
}

Vector4 Vector4::lerp(const Vector4 &p_to, real_t p_weight) const {
	return Vector4(
			x + (p_to.x - x) * p_weight,
			y + (p_to.y - y) * p_weight,
			z + (p_to.z - z) * p_weight,
			w + (p_to.w - w) * p_weight);
}

Vector4 Vector4::cubic_interpolate(const Vector4 &p_b, const Vector4 &p_pre_a, const Vector4 &p_post_b, real_t p_weight) const {
	Vector4 res;
	for (int i = 0; i < 4; i++) {
		res[i] = Math::cubic_interpolate((*this)[i], p_b[i], p_pre_a[i], p_post_b[i], p_weight);
	}
	return res;
}

Vector4 Vector4::cubic_interpolate_in_time(const Vector4 &p_b, const Vector4 &p_pre_a, const Vector4 &p_post_b, real_t p_weight, real_t p_b_t, real_t p_pre_a_t, real_t p_post_b_t) const {
	Vector4 res;
	for (int i = 0; i < 4; i++) {
		res[i] = Math::cubic_interpolate_in_time((*this)[i], p_b[i], p_pre_a[i], p_post_b[i], p_weight, p_b_t, p_pre_a_t, p_post_b_t);
	}
	return res;
}

Vector4 Vector4::posmod(real_t p_mod) const {
	return Vector4(Math::fposmod(x, p_mod), Math::fposmod(y, p_mod), Math::fposmod(z, p_mod), Math::fposmod(w, p_mod));
}

Vector4 Vector4::posmodv(const Vector4 &p_modv) const {
	return Vector4(Math::fposmod(x, p_modv.x), Math::fposmod(y, p_modv.y), Math::fposmod(z, p_modv.z), Math::fposmod(w, p_modv.w));
}

void Vector4::snap(const Vector4 &p_step) {
	for (int i = 0; i < 4; i++) {
		(*this)[i] = static_cast<real_t>(Math::snapped((*this)[i], p_step[i]));
	}
}

void Vector4::snapf(real_t p_step) {
	snap(Vector4(p_step, p_step, p_step, p_step));
}

Vector4 Vector4::snapped(const Vector4 &p_step) const {
	Vector4 v = *this;
	v.snap(p_step);
	return v;
}

Vector4 Vector4::snappedf(real_t p_step) const {
	Vector4 v = *this;
	v.snapf(p_step);
	return v;
}

Vector4 Vector4::inverse() const {
	return Vector4(1.0f / x, 1.0f / y, 1.0f / z, 1.0f / w);
}

Vector4 Vector4::clamp(const Vector4 &p_min, const Vector4 &p_max) const {
	Vector4 res;
	for (int i = 0; i < 4; i++) {
		const real_t c = (*this)[i];
		res[i] = p_min[i] > c ? p_min[i] : (p_max[i] < c ? p_max[i] : c);
	}
	return res;
}

Vector4 Vector4::clampf(real_t p_min, real_t p_max) const {
	return clamp(Vector4(p_min, p_min, p_min, p_min), Vector4(p_max, p_max, p_max, p_max));
}

Vector4::operator String() const {
	return "(" + String::num_real(x, true) + ", " + String::num_real(y, true) + ", " + String::num_real(z, true) + ", " + String::num_real(w, true) + ")";
}

Vector4::operator Vector4i() const {
	return Vector4i(Math::truncate_to_int32(x), Math::truncate_to_int32(y), Math::truncate_to_int32(z), Math::truncate_to_int32(w));
}

} // namespace velmor
