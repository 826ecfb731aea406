// Quaternion's out-of-line operations.

#include "core/math/quaternion.h"

#include "core/math/basis.h"
#include "core/string/ustring.h"

real_t Quaternion::length() const {
	return Math::sqrt(length_squared());
}

void Quaternion::normalize() {
	*this /= length();
}

Quaternion Quaternion::normalized() const {
	return *this / length();
}

bool Quaternion::is_normalized() const {
	return Math::is_equal_approx(length_squared(), (real_t)1, (real_t)UNIT_EPSILON);
}

real_t Quaternion::angle_to(const Quaternion &p_to) const {
	const real_t d = dot(p_to);
	const real_t v = d * d * 2 - 1;
	// Rounding can push the cosine of equal rotations just above 1.
	if (v > 1) {
		return 0;
	}
	return Math::acos(v);
}

Vector3 Quaternion::get_euler(EulerOrder p_order) const {
	return Basis(*this).get_euler(p_order);
}

void Quaternion::operator*=(const Quaternion &p_q) {
	*this = *this * p_q;
}

Quaternion Quaternion::operator*(const Quaternion &p_q) const {
	return Quaternion(
			w * p_q.x + x * p_q.w + y * p_q.z - z * p_q.y,
			w * p_q.y + y * p_q.w + z * p_q.x - x * p_q.z,
			w * p_q.z + z * p_q.w + x * p_q.y - y * p_q.x,
			w * p_q.w - x * p_q.x - y * p_q.y - z * p_q.z);
}

bool Quaternion::is_equal_approx(const Quaternion &p_q) const {
	return Math::is_equal_approx(x, p_q.x) && Math::is_equal_approx(y, p_q.y) && Math::is_equal_approx(z, p_q.z) && Math::is_equal_approx(w, p_q.w);
}

bool Quaternion::is_same(const Quaternion &p_q) const {
	return Math::is_same(x, p_q.x) && Math::is_same(y, p_q.y) && Math::is_same(z, p_q.z) && Math::is_same(w, p_q.w);
}

bool Quaternion::is_finite() const {
	return Math::is_finite(x) && Math::is_finite(y) && Math::is_finite(z) && Math::is_finite(w);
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
	if ((double)theta < CMP_EPSILON || !v.is_normalized()) {
		return Quaternion(0, 0, 0, 1);
	}
	return Quaternion(v, theta);
}

Quaternion Quaternion::slerp(const Quaternion &p_to, real_t p_weight) const {
	Quaternion to1;
	real_t cosom = dot(p_to);

	// Take the shorter way round: q and -q are the same rotation.
	if (cosom < 0) {
		cosom = -cosom;
		to1 = -p_to;
	} else {
		to1 = p_to;
	}

	real_t scale0, scale1;
	if ((1 - cosom) > (real_t)CMP_EPSILON) {
		const real_t omega = Math::acos(cosom);
		const real_t sinom = Math::sin(omega);
		scale0 = (real_t)(Math::sin((1.0 - (double)p_weight) * (double)omega) / (double)sinom);
		scale1 = Math::sin(p_weight * omega) / sinom;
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
	const Quaternion &from = *this;
	const real_t d = from.dot(p_to);

	if (Math::abs(d) > (real_t)0.9999) {
		return from;
	}

	const real_t theta = Math::acos(d);
	const real_t sin_t = 1 / Math::sin(theta);
	const real_t new_factor = Math::sin(p_weight * theta) * sin_t;
	const real_t inv_factor = Math::sin((1 - p_weight) * theta) * sin_t;

	return Quaternion(
			inv_factor * from.x + new_factor * p_to.x,
			inv_factor * from.y + new_factor * p_to.y,
			inv_factor * from.z + new_factor * p_to.z,
			inv_factor * from.w + new_factor * p_to.w);
}

namespace {

// The four inputs of a spherical cubic blend, brought into one phase and onto
// the shortest paths between neighbours.
struct CubicQuaternions {
	Quaternion from, pre, to, post;

	CubicQuaternions(const Quaternion &p_from, const Quaternion &p_to, const Quaternion &p_pre, const Quaternion &p_post) {
		from = Basis(p_from).get_rotation_quaternion();
		pre = Basis(p_pre).get_rotation_quaternion();
		to = Basis(p_to).get_rotation_quaternion();
		post = Basis(p_post).get_rotation_quaternion();

		if (std::signbit(from.dot(pre))) {
			pre = -pre;
		}
		const bool flip2 = std::signbit(from.dot(to));
		if (flip2) {
			to = -to;
		}
		if (flip2) {
			if (to.dot(post) <= 0) {
				post = -post;
			}
		} else if (std::signbit(to.dot(post))) {
			post = -post;
		}
	}
};

} // namespace

namespace {

// Blending in the frames of both ends and then between the two results
// cancels the ambiguity of the exponential map. p_blend interpolates one
// component of the logarithms (from, to, pre, post).
template <typename Blend>
Quaternion _spherical_cubic(const CubicQuaternions &c, real_t p_weight, Blend p_blend) {
	const auto blend_logs = [&](const Quaternion &p_from, const Quaternion &p_to, const Quaternion &p_pre, const Quaternion &p_post) {
		return Quaternion(
				p_blend(p_from.x, p_to.x, p_pre.x, p_post.x),
				p_blend(p_from.y, p_to.y, p_pre.y, p_post.y),
				p_blend(p_from.z, p_to.z, p_pre.z, p_post.z),
				0);
	};

	const Quaternion from_inv = c.from.inverse();
	const Quaternion q1 = c.from * blend_logs(Quaternion(), (from_inv * c.to).log(), (from_inv * c.pre).log(), (from_inv * c.post).log()).exp();

	const Quaternion to_inv = c.to.inverse();
	const Quaternion q2 = c.to * blend_logs((to_inv * c.from).log(), Quaternion(0, 0, 0, 0), (to_inv * c.pre).log(), (to_inv * c.post).log()).exp();

	return q1.slerp(q2, p_weight);
}

} // namespace

Quaternion Quaternion::spherical_cubic_interpolate(const Quaternion &p_b, const Quaternion &p_pre_a, const Quaternion &p_post_b, real_t p_weight) const {
	return _spherical_cubic(CubicQuaternions(*this, p_b, p_pre_a, p_post_b), p_weight,
			[&](real_t p_from, real_t p_to, real_t p_pre, real_t p_post) {
				return Math::cubic_interpolate(p_from, p_to, p_pre, p_post, p_weight);
			});
}

Quaternion Quaternion::spherical_cubic_interpolate_in_time(const Quaternion &p_b, const Quaternion &p_pre_a, const Quaternion &p_post_b, real_t p_weight,
		real_t p_b_t, real_t p_pre_a_t, real_t p_post_b_t) const {
	return _spherical_cubic(CubicQuaternions(*this, p_b, p_pre_a, p_post_b), p_weight,
			[&](real_t p_from, real_t p_to, real_t p_pre, real_t p_post) {
				return Math::cubic_interpolate_in_time(p_from, p_to, p_pre, p_post, p_weight, p_b_t, p_pre_a_t, p_post_b_t);
			});
}

Vector3 Quaternion::get_axis() const {
	if (Math::abs((double)w) > 1 - CMP_EPSILON) {
		return Vector3(x, y, z);
	}
	const real_t r = ((real_t)1) / Math::sqrt(1 - w * w);
	return Vector3(x * r, y * r, z * r);
}

real_t Quaternion::get_angle() const {
	if (w < -1) {
		return (real_t)Math_TAU;
	}
	if (w > 1) {
		return 0;
	}
	return 2 * Math::acos(w);
}

Quaternion Quaternion::from_euler(const Vector3 &p_euler) {
	const real_t half_a1 = p_euler.y * 0.5f;
	const real_t half_a2 = p_euler.x * 0.5f;
	const real_t half_a3 = p_euler.z * 0.5f;

	// Y · X · Z, so the Z rotation applies first.
	const real_t cos_a1 = Math::cos(half_a1);
	const real_t sin_a1 = Math::sin(half_a1);
	const real_t cos_a2 = Math::cos(half_a2);
	const real_t sin_a2 = Math::sin(half_a2);
	const real_t cos_a3 = Math::cos(half_a3);
	const real_t sin_a3 = Math::sin(half_a3);

	return Quaternion(
			sin_a1 * cos_a2 * sin_a3 + cos_a1 * sin_a2 * cos_a3,
			sin_a1 * cos_a2 * cos_a3 - cos_a1 * sin_a2 * sin_a3,
			-sin_a1 * sin_a2 * cos_a3 + cos_a1 * cos_a2 * sin_a3,
			sin_a1 * sin_a2 * sin_a3 + cos_a1 * cos_a2 * cos_a3);
}

Quaternion::Quaternion(const Vector3 &p_axis, real_t p_angle) {
	const real_t d = p_axis.length();
	if (d == 0) {
		x = 0;
		y = 0;
		z = 0;
		w = 0;
	} else {
		const real_t sin_angle = Math::sin(p_angle * 0.5f);
		const real_t cos_angle = Math::cos(p_angle * 0.5f);
		const real_t s = sin_angle / d;
		x = p_axis.x * s;
		y = p_axis.y * s;
		z = p_axis.z * s;
		w = cos_angle;
	}
}

Quaternion::Quaternion(const Vector3 &p_arc_from, const Vector3 &p_arc_to) {
	const Vector3 n0 = p_arc_from.normalized();
	const Vector3 n1 = p_arc_to.normalized();
	const real_t d = n0.dot(n1);
	// 1 - 2^-22: the closest float below 1 that still leaves room for the
	// square root below.
	if (Math::abs(d) > (real_t)0.99999976) {
		if (d >= 0) {
			*this = Quaternion(0, 0, 0, 1);
			return;
		}
		// Opposite directions: half a turn about any perpendicular axis.
		const Vector3 axis = n0.cross((Math::abs(n0.x) <= Math::abs(n0.y) && Math::abs(n0.x) <= Math::abs(n0.z)) ? Vector3(1, 0, 0) : Vector3(0, 1, 0)).normalized();
		*this = Quaternion(axis.x, axis.y, axis.z, 0).normalized();
		return;
	}
	const Vector3 c = n0.cross(n1);
	const real_t s = Math::sqrt((1.0f + d) * 2.0f);
	const real_t rs = 1.0f / s;
	*this = Quaternion(c.x * rs, c.y * rs, c.z * rs, s * 0.5f).normalized();
}

Quaternion::operator String() const {
	return "(" + String::num_real(x, false) + ", " + String::num_real(y, false) + ", " + String::num_real(z, false) + ", " + String::num_real(w, false) + ")";
}
