// Transform2D's out-of-line operations.

#include "core/math/transform_2d.h"

#include "core/string/ustring.h"

#include <utility>

namespace {

// π/2 as the float the angle queries compare and offset with.
const real_t HALF_PI = 1.5707964f;

} // namespace

void Transform2D::invert() {
	std::swap(columns[0][1], columns[1][0]);
	columns[2] = basis_xform(-columns[2]);
}

Transform2D Transform2D::inverse() const {
	Transform2D inv = *this;
	inv.invert();
	return inv;
}

void Transform2D::affine_invert() {
	// No test for a zero determinant: a singular basis gives infinities.
	const real_t det = determinant();
	const real_t idet = 1.0f / det;

	std::swap(columns[0][0], columns[1][1]);
	columns[0] *= Vector2(idet, -idet);
	columns[1] *= Vector2(-idet, idet);

	columns[2] = basis_xform(-columns[2]);
}

Transform2D Transform2D::affine_inverse() const {
	Transform2D inv = *this;
	inv.affine_invert();
	return inv;
}

void Transform2D::rotate(real_t p_angle) {
	*this = Transform2D(p_angle, Vector2()) * (*this);
}

Transform2D Transform2D::rotated(real_t p_angle) const {
	Transform2D copy = *this;
	copy.rotate(p_angle);
	return copy;
}

Transform2D Transform2D::rotated_local(real_t p_angle) const {
	const real_t c = Math::cos(p_angle);
	const real_t s = Math::sin(p_angle);
	Transform2D copy = *this;
	copy.columns[0] = columns[0] * c + columns[1] * s;
	copy.columns[1] = -columns[0] * s + columns[1] * c;
	return copy;
}

real_t Transform2D::get_rotation() const {
	return Math::atan2(columns[0].y, columns[0].x);
}

void Transform2D::set_rotation(real_t p_rotation) {
	const Vector2 scale = get_scale();
	const real_t cr = Math::cos(p_rotation);
	const real_t sr = Math::sin(p_rotation);
	columns[0][0] = cr;
	columns[0][1] = sr;
	columns[1][0] = -sr;
	columns[1][1] = cr;
	set_scale(scale);
}

real_t Transform2D::_det_sign() const {
	const real_t det = determinant();
	return det > 0 ? 1.0f : (det < 0 ? -1.0f : 0.0f);
}

real_t Transform2D::get_skew() const {
	const real_t det_sign = _det_sign();
	const real_t p = columns[0].normalized().dot(columns[1].normalized() * det_sign);
	if (p < -1) {
		return HALF_PI;
	}
	if (p > 1) {
		return -HALF_PI;
	}
	return Math::acos(p) - HALF_PI;
}

void Transform2D::set_skew(real_t p_angle) {
	const real_t det_sign = _det_sign();
	columns[1] = det_sign * columns[0].rotated(HALF_PI + p_angle).normalized() * columns[1].length();
}

Vector2 Transform2D::get_scale() const {
	return Vector2(columns[0].length(), _det_sign() * columns[1].length());
}

void Transform2D::set_scale(const Vector2 &p_scale) {
	columns[0].normalize();
	columns[1].normalize();
	columns[0] *= p_scale.x;
	columns[1] *= p_scale.y;
}

void Transform2D::scale(const Vector2 &p_scale) {
	scale_basis(p_scale);
	columns[2] *= p_scale;
}

Transform2D Transform2D::scaled(const Vector2 &p_scale) const {
	Transform2D copy = *this;
	copy.scale(p_scale);
	return copy;
}

void Transform2D::scale_basis(const Vector2 &p_scale) {
	columns[0][0] *= p_scale.x;
	columns[0][1] *= p_scale.y;
	columns[1][0] *= p_scale.x;
	columns[1][1] *= p_scale.y;
}

Transform2D Transform2D::scaled_local(const Vector2 &p_scale) const {
	return Transform2D(columns[0] * p_scale.x, columns[1] * p_scale.y, columns[2]);
}

void Transform2D::translate_local(real_t p_tx, real_t p_ty) {
	translate_local(Vector2(p_tx, p_ty));
}

void Transform2D::translate_local(const Vector2 &p_translation) {
	columns[2] += basis_xform(p_translation);
}

Transform2D Transform2D::translated(const Vector2 &p_offset) const {
	return Transform2D(columns[0], columns[1], columns[2] + p_offset);
}

Transform2D Transform2D::translated_local(const Vector2 &p_offset) const {
	return Transform2D(columns[0], columns[1], columns[2] + basis_xform(p_offset));
}

Transform2D Transform2D::untranslated() const {
	return Transform2D(columns[0], columns[1], Vector2());
}

void Transform2D::orthonormalize() {
	Vector2 x = columns[0];
	Vector2 y = columns[1];

	x.normalize();
	y = y - x * x.dot(y);
	y.normalize();

	columns[0] = x;
	columns[1] = y;
}

Transform2D Transform2D::orthonormalized() const {
	Transform2D ortho = *this;
	ortho.orthonormalize();
	return ortho;
}

bool Transform2D::is_conformal() const {
	// Non-flipped: a rotation with uniform scale.
	if (Math::is_equal_approx(columns[0][0], columns[1][1]) && Math::is_equal_approx(columns[0][1], -columns[1][0])) {
		return true;
	}
	// Flipped: the same, mirrored.
	if (Math::is_equal_approx(columns[0][0], -columns[1][1]) && Math::is_equal_approx(columns[0][1], columns[1][0])) {
		return true;
	}
	return false;
}

bool Transform2D::is_equal_approx(const Transform2D &p_transform) const {
	return columns[0].is_equal_approx(p_transform.columns[0]) && columns[1].is_equal_approx(p_transform.columns[1]) && columns[2].is_equal_approx(p_transform.columns[2]);
}

bool Transform2D::is_same(const Transform2D &p_transform) const {
	return columns[0].is_same(p_transform.columns[0]) && columns[1].is_same(p_transform.columns[1]) && columns[2].is_same(p_transform.columns[2]);
}

bool Transform2D::is_finite() const {
	return columns[0].is_finite() && columns[1].is_finite() && columns[2].is_finite();
}

Transform2D Transform2D::looking_at(const Vector2 &p_target) const {
	Transform2D return_trans(get_rotation(), get_origin());
	const Vector2 target_position = affine_inverse().xform(p_target) * get_scale();
	return_trans.set_rotation(return_trans.get_rotation() + Math::atan2(target_position.y, target_position.x));
	return return_trans;
}

real_t Transform2D::determinant() const {
	return columns[0].x * columns[1].y - columns[0].y * columns[1].x;
}

Transform2D Transform2D::interpolate_with(const Transform2D &p_transform, real_t p_weight) const {
	return Transform2D(
			Math::lerp_angle(get_rotation(), p_transform.get_rotation(), p_weight),
			get_scale().lerp(p_transform.get_scale(), p_weight),
			Math::lerp_angle(get_skew(), p_transform.get_skew(), p_weight),
			get_origin().lerp(p_transform.get_origin(), p_weight));
}

Rect2 Transform2D::xform(const Rect2 &p_rect) const {
	const Vector2 x = columns[0] * p_rect.size.x;
	const Vector2 y = columns[1] * p_rect.size.y;
	const Vector2 pos = xform(p_rect.position);

	Rect2 new_rect;
	new_rect.position = pos;
	new_rect.expand_to(pos + x);
	new_rect.expand_to(pos + y);
	new_rect.expand_to(pos + x + y);
	return new_rect;
}

Rect2 Transform2D::xform_inv(const Rect2 &p_rect) const {
	const Vector2 ends[4] = {
		xform_inv(p_rect.position),
		xform_inv(Vector2(p_rect.position.x, p_rect.position.y + p_rect.size.y)),
		xform_inv(Vector2(p_rect.position.x + p_rect.size.x, p_rect.position.y + p_rect.size.y)),
		xform_inv(Vector2(p_rect.position.x + p_rect.size.x, p_rect.position.y))
	};

	Rect2 new_rect;
	new_rect.position = ends[0];
	new_rect.expand_to(ends[1]);
	new_rect.expand_to(ends[2]);
	new_rect.expand_to(ends[3]);
	return new_rect;
}

void Transform2D::operator*=(const Transform2D &p_transform) {
	columns[2] = xform(p_transform.columns[2]);

	const real_t x0 = tdotx(p_transform.columns[0]);
	const real_t x1 = tdoty(p_transform.columns[0]);
	const real_t y0 = tdotx(p_transform.columns[1]);
	const real_t y1 = tdoty(p_transform.columns[1]);

	columns[0][0] = x0;
	columns[0][1] = x1;
	columns[1][0] = y0;
	columns[1][1] = y1;
}

Transform2D Transform2D::operator*(const Transform2D &p_transform) const {
	Transform2D t = *this;
	t *= p_transform;
	return t;
}

bool Transform2D::operator==(const Transform2D &p_transform) const {
	return columns[0] == p_transform.columns[0] && columns[1] == p_transform.columns[1] && columns[2] == p_transform.columns[2];
}

Transform2D::operator String() const {
	return "[X: " + String(columns[0]) + ", Y: " + String(columns[1]) + ", O: " + String(columns[2]) + "]";
}

Transform2D::Transform2D(real_t p_rotation, const Vector2 &p_position) {
	const real_t cr = Math::cos(p_rotation);
	const real_t sr = Math::sin(p_rotation);
	columns[0][0] = cr;
	columns[0][1] = sr;
	columns[1][0] = -sr;
	columns[1][1] = cr;
	columns[2] = p_position;
}

Transform2D::Transform2D(real_t p_rotation, const Vector2 &p_scale, real_t p_skew, const Vector2 &p_position) {
	columns[0][0] = Math::cos(p_rotation) * p_scale.x;
	columns[0][1] = Math::sin(p_rotation) * p_scale.x;
	columns[1][0] = -Math::sin(p_rotation + p_skew) * p_scale.y;
	columns[1][1] = Math::cos(p_rotation + p_skew) * p_scale.y;
	columns[2] = p_position;
}
