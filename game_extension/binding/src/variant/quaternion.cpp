#include <velmor_cpp/variant/quaternion.h>

#include <velmor_cpp/variant/basis.h>
#include <velmor_cpp/variant/string.h>

namespace velmor {

Quaternion::Quaternion(const Vector3 &p_axis, real_t p_angle) {
	const real_t d = p_axis.length();
	if (d == 0) {
		x = y = z = w = 0;
		return;
	}
	const real_t sin_angle = std::sin(p_angle * 0.5f);
	const real_t cos_angle = std::cos(p_angle * 0.5f);
	const real_t s = sin_angle / d;
	x = p_axis.x * s;
	y = p_axis.y * s;
	z = p_axis.z * s;
	w = cos_angle;
}

Quaternion Quaternion::from_euler(const Vector3 &p_euler) {
	const real_t half_a1 = p_euler.y * 0.5f;
	const real_t half_a2 = p_euler.x * 0.5f;
	const real_t half_a3 = p_euler.z * 0.5f;

	// Y * X * Z, so the Z rotation applies first.
	const real_t cos_a1 = std::cos(half_a1);
	const real_t sin_a1 = std::sin(half_a1);
	const real_t cos_a2 = std::cos(half_a2);
	const real_t sin_a2 = std::sin(half_a2);
	const real_t cos_a3 = std::cos(half_a3);
	const real_t sin_a3 = std::sin(half_a3);

	return Quaternion(
			sin_a1 * cos_a2 * sin_a3 + cos_a1 * sin_a2 * cos_a3,
			sin_a1 * cos_a2 * cos_a3 - cos_a1 * sin_a2 * sin_a3,
			-sin_a1 * sin_a2 * cos_a3 + cos_a1 * cos_a2 * sin_a3,
			sin_a1 * sin_a2 * sin_a3 + cos_a1 * cos_a2 * cos_a3);
}

Vector3 Quaternion::get_euler(int p_order) const {
	return Basis(*this).get_euler(p_order);
}

bool Quaternion::is_equal_approx(const Quaternion &p_q) const {
	return Math::is_equal_approx(x, p_q.x) && Math::is_equal_approx(y, p_q.y) && Math::is_equal_approx(z, p_q.z) && Math::is_equal_approx(w, p_q.w);
}

bool Quaternion::is_finite() const {
	return Math::is_finite(x) && Math::is_finite(y) && Math::is_finite(z) && Math::is_finite(w);
}

real_t Quaternion::length() const {
	return std::sqrt(length_squared());
}

void Quaternion::normalize() {
	*this = *this / length();
}

Quaternion Quaternion::normalized() const {
	return *this / length();
}

bool Quaternion::is_normalized() const {
	return Math::is_equal_approx(length_squared(), 1.0f, Math::UNIT_EPSILON);
}

Quaternion Quaternion::inverse() const {
	return Quaternion(-x, -y, -z, w);
}

Vector3 Quaternion::get_axis() const {
	if (std::fabs(static_cast<double>(w)) > 1 - static_cast<double>(Math::CMP_EPSILON)) {
		return Vector3(x, y, z);
	}
	const real_t r = 1.0f / std::sqrt(1 - w * w);
	return Vector3(x * r, y * r, z * r);
}

real_t Quaternion::get_angle() const {
	return 2 * std::acos(w);
}

real_t Quaternion::angle_to(const Quaternion &p_to) const {
	const real_t d = dot(p_to);
	return std::acos(d * d * 2 - 1);
}

Quaternion Quaternion::log() const {
	const Vector3 axis = get_axis();
	const real_t angle = get_angle();
	return Quaternion(axis.x * angle, axis.y * angle, axis.z * angle, 0);
}

Quaternion Quaternion::exp() const {
	Vector3 v(x, y, z);
	const real_t theta = v.length();
	v = v.normalized();
	if (theta < Math::CMP_EPSILON || !v.is_normalized()) {
		return Quaternion(0, 0, 0, 1);
	}
	return Quaternion(v, theta);
}

Quaternion Quaternion::slerp(const Quaternion &p_to, real_t p_weight) const {
	Quaternion to1;
	real_t cosom = dot(p_to);

	// q and -q are the same rotation: take the shorter way round.
	if (cosom < 0) {
		cosom = -cosom;
		to1 = -p_to;
	} else {
		to1 = p_to;
	}

	real_t scale0;
	real_t scale1;
	if ((1 - cosom) > Math::CMP_EPSILON) {
		const real_t omega = std::acos(cosom);
		const real_t sinom = std::sin(omega);
		scale0 = static_cast<real_t>(std::sin((1.0 - static_cast<double>(p_weight)) * static_cast<double>(omega)) / static_cast<double>(sinom));
		scale1 = std::sin(p_weight * omega) / sinom;
	} else {
		// Too close for the sine ratios to be stable.
		scale0 = 1 - p_weight;
		scale1 = p_weight;
	}
	return Quaternion(
			scale0 * x + scale1 * to1.x,
			scale0 * y + scale1 * to1.y,
			scale0 * z + scale1 * to1.z,
			scale0 * w + scale1 * to1.w);
}

Quaternion Quaternion::slerpni(const Quaternion &p_to, real_t p_weight) const {
	const real_t d = dot(p_to);
	if (std::fabs(d) > 0.9999f) {
		return *this;
	}

	const real_t theta = std::acos(d);
	const real_t sin_t = 1 / std::sin(theta);
	const real_t new_factor = std::sin(p_weight * theta) * sin_t;
	const real_t inv_factor = std::sin((1 - p_weight) * theta) * sin_t;

	return Quaternion(
			inv_factor * x + new_factor * p_to.x,
			inv_factor * y + new_factor * p_to.y,
			inv_factor * z + new_factor * p_to.z,
			inv_factor * w + new_factor * p_to.w);
}

namespace {

// The four keys of a spherical cubic blend as pure rotations, each flipped
// onto the hemisphere of its neighbour.
struct CubicKeys {
	Quaternion from;
	Quaternion pre;
	Quaternion to;
	Quaternion post;

	CubicKeys(const Quaternion &p_from, const Quaternion &p_to, const Quaternion &p_pre, const Quaternion &p_post) {
		from = Basis(p_from).get_rotation_quaternion();
		pre = Basis(p_pre).get_rotation_quaternion();
		to = Basis(p_to).get_rotation_quaternion();
		post = Basis(p_post).get_rotation_quaternion();

		if (std::signbit(from.dot(pre))) {
			pre = -pre;
		}
		const bool flip_to = std::signbit(from.dot(to));
		if (flip_to) {
			to = -to;
			if (to.dot(post) <= 0) {
				post = -post;
			}
		} else if (std::signbit(to.dot(post))) {
			post = -post;
		}
	}
};

// Blends the logarithms in the frames of both ends, then slerps between the
// two results. p_blend interpolates one component (from, to, pre, post).
template <typename Blend>
Quaternion spherical_cubic(const CubicKeys &p_keys, real_t p_weight, Blend p_blend) {
	const auto blend_logs = [&](const Quaternion &p_from, const Quaternion &p_to, const Quaternion &p_pre, const Quaternion &p_post) {
		return Quaternion(
				p_blend(p_from.x, p_to.x, p_pre.x, p_post.x),
				p_blend(p_from.y, p_to.y, p_pre.y, p_post.y),
				p_blend(p_from.z, p_to.z, p_pre.z, p_post.z),
				0);
	};

	const Quaternion from_inv = p_keys.from.inverse();
	const Quaternion q1 = p_keys.from * blend_logs(Quaternion(), (from_inv * p_keys.to).log(), (from_inv * p_keys.pre).log(), (from_inv * p_keys.post).log()).exp();

	const Quaternion to_inv = p_keys.to.inverse();
	const Quaternion q2 = p_keys.to * blend_logs((to_inv * p_keys.from).log(), Quaternion(0, 0, 0, 0), (to_inv * p_keys.pre).log(), (to_inv * p_keys.post).log()).exp();

	return q1.slerp(q2, p_weight);
}

} // namespace

Quaternion Quaternion::spherical_cubic_interpolate(const Quaternion &p_b, const Quaternion &p_pre_a, const Quaternion &p_post_b, real_t p_weight) const {
	return spherical_cubic(CubicKeys(*this, p_b, p_pre_a, p_post_b), p_weight,
			[&](real_t p_from, real_t p_to, real_t p_pre, real_t p_post) {
				return Math::cubic_interpolate(p_from, p_to, p_pre, p_post, p_weight);
			});
}

Quaternion Quaternion::spherical_cubic_interpolate_in_time(const Quaternion &p_b, const Quaternion &p_pre_a, const Quaternion &p_post_b, real_t p_weight, real_t p_b_t, real_t p_pre_a_t, real_t p_post_b_t) const {
	return spherical_cubic(CubicKeys(*this, p_b, p_pre_a, p_post_b), p_weight,
			[&](real_t p_from, real_t p_to, real_t p_pre, real_t p_post) {
				return Math::cubic_interpolate_in_time(p_from, p_to, p_pre, p_post, p_weight, p_b_t, p_pre_a_t, p_post_b_t);
			});
}

Quaternion Quaternion::operator*(const Quaternion &p_q) const {
	return Quaternion(
			w * p_q.x + x * p_q.w + y * p_q.z - z * p_q.y,
			w * p_q.y + y * p_q.w + z * p_q.x - x * p_q.z,
			w * p_q.z + z * p_q.w + x * p_q.y - y * p_q.x,
			w * p_q.w - x * p_q.x - y * p_q.y - z * p_q.z);
}

Quaternion &Quaternion::operator*=(const Quaternion &p_q) {
	*this = *this * p_q;
	return *this;
}

Quaternion::operator String() const {
	return "(" + String::num_real(x, false) + ", " + String::num_real(y, false) + ", " + String::num_real(z, false) + ", " + String::num_real(w, false) + ")";
}

} // namespace velmor
