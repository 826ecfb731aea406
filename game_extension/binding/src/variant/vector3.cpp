#include <velmor_cpp/variant/vector3.h>

#include <velmor_cpp/variant/basis.h>
#include <velmor_cpp/variant/string.h>

namespace velmor {

void Vector3::rotate(const Vector3 &p_axis, real_t p_angle) {
	Basis rotation;
	rotation.set_axis_angle(p_axis, p_angle);
	*this = rotation.xform(*this);
}

Vector3 Vector3::rotated(const Vector3 &p_axis, real_t p_angle) const {
	Vector3 v = *this;
	v.rotate(p_axis, p_angle);
	return v;
}

void Vector3::snap(const Vector3 &p_step) {
	x = static_cast<real_t>(Math::snapped(x, p_step.x));
	y = static_cast<real_t>(Math::snapped(y, p_step.y));
	z = static_cast<real_t>(Math::snapped(z, p_step.z));
}

void Vector3::snapf(real_t p_step) {
	snap(Vector3(p_step, p_step, p_step));
}

Vector3 Vector3::snapped(const Vector3 &p_step) const {
	Vector3 v = *this;
	v.snap(p_step);
	return v;
}

Vector3 Vector3::snappedf(real_t p_step) const {
	Vector3 v = *this;
	v.snapf(p_step);
	return v;
}

Vector3 Vector3::limit_length(real_t p_length) const {
	const real_t len = length();
	Vector3 v = *this;
	if (len > 0 && p_length < len) {
		v /= len;
		v *= p_length;
	}
	return v;
}

Vector3 Vector3::move_toward(const Vector3 &p_to, real_t p_delta) const {
	const Vector3 difference = p_to - *this;
	const real_t len = difference.length();
	return len <= p_delta || len < Math::CMP_EPSILON ? p_to : *this + difference / len * p_delta;
}

// Octahedral mapping of unit normals into the unit square: the upper half of
// the octahedron maps straight down, the lower half folds over the corners.
Vector2 Vector3::octahedron_encode() const {
	Vector3 n = *this;
	n /= std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z);
	Vector2 o;
	if (n.z >= 0.0f) {
		o.x = n.x;
		o.y = n.y;
	} else {
		o.x = (1.0f - std::fabs(n.y)) * (n.x >= 0.0f ? 1.0f : -1.0f);
		o.y = (1.0f - std::fabs(n.x)) * (n.y >= 0.0f ? 1.0f : -1.0f);
	}
	o.x = o.x * 0.5f + 0.5f;
	o.y = o.y * 0.5f + 0.5f;
	return o;
}

Vector3 Vector3::octahedron_decode(const Vector2 &p_oct) {
	const Vector2 f(p_oct.x * 2.0f - 1.0f, p_oct.y * 2.0f - 1.0f);
	Vector3 n(f.x, f.y, 1.0f - std::fabs(f.x) - std::fabs(f.y));
	real_t t = -n.z;
	t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
	n.x += n.x >= 0 ? -t : t;
	n.y += n.y >= 0 ? -t : t;
	return n.normalized();
}

Vector2 Vector3::octahedron_tangent_encode(float p_sign) const {
	// Keeps y away from 0 so that the sign can always be read back.
	const real_t bias = 1.0f / 32767.0f;
	Vector2 res = octahedron_encode();
	res.y = res.y > bias ? res.y : bias;
	res.y = res.y * 0.5f + 0.5f;
	res.y = p_sign >= 0.0f ? res.y : 1 - res.y;
	return res;
}

Vector3 Vector3::octahedron_tangent_decode(const Vector2 &p_oct, float *r_sign) {
	Vector2 compressed = p_oct;
	compressed.y = compressed.y * 2 - 1;
	*r_sign = compressed.y >= 0.0f ? 1.0f : -1.0f;
	compressed.y = std::fabs(compressed.y);
	return octahedron_decode(compressed);
}

Basis Vector3::outer(const Vector3 &p_with) const {
	Basis basis;
	basis.rows[0] = Vector3(x * p_with.x, x * p_with.y, x * p_with.z);
	basis.rows[1] = Vector3(y * p_with.x, y * p_with.y, y * p_with.z);
	basis.rows[2] = Vector3(z * p_with.x, z * p_with.y, z * p_with.z);
	return basis;
}

Vector3 Vector3::clamp(const Vector3 &p_min, const Vector3 &p_max) const {
	return Vector3(
			p_min.x > x ? p_min.x : (p_max.x < x ? p_max.x : x),
			p_min.y > y ? p_min.y : (p_max.y < y ? p_max.y : y),
			p_min.z > z ? p_min.z : (p_max.z < z ? p_max.z : z));
}

Vector3 Vector3::clampf(real_t p_min, real_t p_max) const {
	return clamp(Vector3(p_min, p_min, p_min), Vector3(p_max, p_max, p_max));
}

bool Vector3::is_equal_approx(const Vector3 &p_other) const {
	return Math::is_equal_approx(x, p_other.x) && Math::is_equal_approx(y, p_other.y) && Math::is_equal_approx(z, p_other.z);
}

bool Vector3::is_zero_approx() const {
	return Math::is_zero_approx(x) && Math::is_zero_approx(y) && Math::is_zero_approx(z);
}

bool Vector3::is_finite() const {
	return Math::is_finite(x) && Math::is_finite(y) && Math::is_finite(z);
}

Vector3::operator String() const {
	return "(" + String::num_real(x, true) + ", " + String::num_real(y, true) + ", " + String::num_real(z, true) + ")";
}

Vector3::operator Vector3i() const {
	return Vector3i(Math::truncate_to_int32(x), Math::truncate_to_int32(y), Math::truncate_to_int32(z));
}

} // namespace velmor
