#include <velmor_cpp/variant/vector2.h>

#include <velmor_cpp/variant/string.h>

namespace velmor {

real_t Vector2::angle() const {
	return std::atan2(y, x);
}

Vector2 Vector2::from_angle(real_t p_angle) {
	return Vector2(std::cos(p_angle), std::sin(p_angle));
}

real_t Vector2::length() const {
	return std::sqrt(x * x + y * y);
}

real_t Vector2::length_squared() const {
	return x * x + y * y;
}

void Vector2::normalize() {
	const real_t length_sq = x * x + y * y;
	if (length_sq == 0) {
		x = 0;
		y = 0;
		return;
	}
	const real_t len = std::sqrt(length_sq);
	x /= len;
	y /= len;
}

Vector2 Vector2::normalized() const {
	Vector2 v = *this;
	v.normalize();
	return v;
}

bool Vector2::is_normalized() const {
	return Math::is_equal_approx(length_squared(), 1.0f, Math::UNIT_EPSILON);
}

real_t Vector2::distance_to(const Vector2 &p_to) const {
	return std::sqrt((x - p_to.x) * (x - p_to.x) + (y - p_to.y) * (y - p_to.y));
}

real_t Vector2::distance_squared_to(const Vector2 &p_to) const {
	return (x - p_to.x) * (x - p_to.x) + (y - p_to.y) * (y - p_to.y);
}

real_t Vector2::angle_to(const Vector2 &p_to) const {
	return std::atan2(cross(p_to), dot(p_to));
}

real_t Vector2::angle_to_point(const Vector2 &p_point) const {
	return std::atan2(p_point.y - y, p_point.x - x);
}

real_t Vector2::dot(const Vector2 &p_other) const {
	return x * p_other.x + y * p_other.y;
}

real_t Vector2::cross(const Vector2 &p_other) const {
	return x * p_other.y - y * p_other.x;
}

Vector2 Vector2::sign() const {
	return Vector2(Math::sign(x), Math::sign(y));
}

Vector2 Vector2::floor() const {
	return Vector2(std::floor(x), std::floor(y));
}

Vector2 Vector2::ceil() const {
	return Vector2(std::ceil(x), std::ceil(y));
}

Vector2 Vector2::round() const {
	return Vector2(Math::round_half_away(x), Math::round_half_away(y));
}

Vector2 Vector2::rotated(real_t p_angle) const {
	const real_t sine = std::sin(p_angle);
	const real_t cosine = std::cos(p_angle);
	return Vector2(x * cosine - y * sine, x * sine + y * cosine);
}

Vector2 Vector2::posmod(real_t p_mod) const {
	return Vector2(Math::fposmod(x, p_mod), Math::fposmod(y, p_mod));
}

Vector2 Vector2::posmodv(const Vector2 &p_modv) const {
	return Vector2(Math::fposmod(x, p_modv.x), Math::fposmod(y, p_modv.y));
}

Vector2 Vector2::project(const Vector2 &p_to) const {
	return p_to * (dot(p_to) / p_to.length_squared());
}

Vector2 Vector2::clamp(const Vector2 &p_min, const Vector2 &p_max) const {
	return Vector2(
			p_min.x > x ? p_min.x : (p_max.x < x ? p_max.x : x),
			p_min.y > y ? p_min.y : (p_max.y < y ? p_max.y : y));
}

Vector2 Vector2::clampf(real_t p_min, real_t p_max) const {
	return clamp(Vector2(p_min, p_min), Vector2(p_max, p_max));
}

Vector2 Vector2::snapped(const Vector2 &p_step) const {
	return Vector2(static_cast<real_t>(Math::snapped(x, p_step.x)), static_cast<real_t>(Math::snapped(y, p_step.y)));
}

Vector2 Vector2::snappedf(real_t p_step) const {
	return snapped(Vector2(p_step, p_step));
}

Vector2 Vector2::limit_length(real_t p_length) const {
	const real_t len = length();
	Vector2 v = *this;
	if (len > 0 && p_length < len) {
		v /= len;
		v *= p_length;
	}
	return v;
}

Vector2 Vector2::move_toward(const Vector2 &p_to, real_t p_delta) const {
	const Vector2 difference = p_to - *this;
	const real_t len = difference.length();
	return len <= p_delta || len < Math::CMP_EPSILON ? p_to : *this + difference / len * p_delta;
}

Vector2 Vector2::slide(const Vector2 &p_normal) const {
	return *this - p_normal * dot(p_normal);
}

Vector2 Vector2::bounce(const Vector2 &p_normal) const {
	return -reflect(p_normal);
}

Vector2 Vector2::reflect(const Vector2 &p_normal) const {
	return 2.0f * p_normal * dot(p_normal) - *this;
}

bool Vector2::is_equal_approx(const Vector2 &p_other) const {
	return Math::is_equal_approx(x, p_other.x) && Math::is_equal_approx(y, p_other.y);
}

bool Vector2::is_zero_approx() const {
	return Math::is_zero_approx(x) && Math::is_zero_approx(y);
}

bool Vector2::is_finite() const {
	return Math::is_finite(x) && Math::is_finite(y);
}

Vector2::operator String() const {
	return "(" + String::num_real(x, true) + ", " + String::num_real(y, true) + ")";
}

Vector2::operator Vector2i() const {
	return Vector2i(Math::truncate_to_int32(x), Math::truncate_to_int32(y));
}

} // namespace velmor
