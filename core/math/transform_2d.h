#pragma once

// Transform2D: the 2D affine transform value type.

#include "core/math/rect2.h"
#include "core/math/vector2.h"

class String;

// A 2D affine transform: a 2×2 basis whose columns are the X and Y axes, and
// an origin. A point v maps to columns[0] · v.x + columns[1] · v.y +
// columns[2]. In a product A · B the transform B applies first. Nothing is
// validated: singular bases invert to infinities or NaN.
struct [[nodiscard]] Transform2D {
	Vector2 columns[3] = {
		Vector2(1, 0),
		Vector2(0, 1),
		Vector2(0, 0)
	};

	const Vector2 &operator[](int p_idx) const { return columns[p_idx]; }
	Vector2 &operator[](int p_idx) { return columns[p_idx]; }

	// Row 0 and row 1 of the basis dotted with v.
	real_t tdotx(const Vector2 &p_v) const { return columns[0][0] * p_v.x + columns[1][0] * p_v.y; }
	real_t tdoty(const Vector2 &p_v) const { return columns[0][1] * p_v.x + columns[1][1] * p_v.y; }

	// ---- Inversion ----

	// For an orthonormal basis only: the basis is transposed.
	void invert();
	Transform2D inverse() const;
	void affine_invert();
	Transform2D affine_inverse() const;

	// ---- Rotation, skew and scale ----

	void rotate(real_t p_angle);
	Transform2D rotated(real_t p_angle) const;
	Transform2D rotated_local(real_t p_angle) const;
	real_t get_rotation() const;
	// Keeps the scale and removes any skew.
	void set_rotation(real_t p_rotation);
	real_t get_skew() const;
	void set_skew(real_t p_angle);
	// A mirror shows as a negative Y scale.
	Vector2 get_scale() const;
	void set_scale(const Vector2 &p_scale);

	void scale(const Vector2 &p_scale);
	Transform2D scaled(const Vector2 &p_scale) const;
	void scale_basis(const Vector2 &p_scale);
	Transform2D scaled_local(const Vector2 &p_scale) const;

	// ---- Translation ----

	void translate_local(real_t p_tx, real_t p_ty);
	void translate_local(const Vector2 &p_translation);
	Transform2D translated(const Vector2 &p_offset) const;
	Transform2D translated_local(const Vector2 &p_offset) const;
	Transform2D untranslated() const;

	const Vector2 &get_origin() const { return columns[2]; }
	void set_origin(const Vector2 &p_origin) { columns[2] = p_origin; }

	// ---- Other ----

	void orthonormalize();
	Transform2D orthonormalized() const;
	// A rotation with uniform scale, possibly mirrored.
	bool is_conformal() const;
	bool is_equal_approx(const Transform2D &p_transform) const;
	// Exact equality in which NaN equals NaN.
	bool is_same(const Transform2D &p_transform) const;
	bool is_finite() const;

	// Keeps the origin, with unit scale, no skew and the X axis pointing at
	// p_target.
	Transform2D looking_at(const Vector2 &p_target) const;

	real_t determinant() const;

	// Blends rotation, skew and scale separately (angles along the shorter
	// arc) and the origin linearly.
	Transform2D interpolate_with(const Transform2D &p_transform, real_t p_weight) const;

	Vector2 basis_xform(const Vector2 &p_vec) const {
		return Vector2(tdotx(p_vec), tdoty(p_vec));
	}
	// The transposed basis applied to a direction.
	Vector2 basis_xform_inv(const Vector2 &p_vec) const {
		return Vector2(columns[0].dot(p_vec), columns[1].dot(p_vec));
	}
	Vector2 xform(const Vector2 &p_vec) const {
		return Vector2(tdotx(p_vec), tdoty(p_vec)) + columns[2];
	}
	// The inverse for an orthonormal basis.
	Vector2 xform_inv(const Vector2 &p_vec) const {
		const Vector2 v = p_vec - columns[2];
		return Vector2(columns[0].dot(v), columns[1].dot(v));
	}

	// The smallest axis-aligned rectangle holding the four mapped corners.
	Rect2 xform(const Rect2 &p_rect) const;
	// The same with the inverse for an orthonormal basis.
	Rect2 xform_inv(const Rect2 &p_rect) const;

	void operator*=(const Transform2D &p_transform);
	Transform2D operator*(const Transform2D &p_transform) const;

	bool operator==(const Transform2D &p_transform) const;
	bool operator!=(const Transform2D &p_transform) const { return !(*this == p_transform); }

	// "[X: (x, y), Y: (x, y), O: (x, y)]".
	operator String() const;

	Transform2D(real_t p_xx, real_t p_xy, real_t p_yx, real_t p_yy, real_t p_ox, real_t p_oy) {
		columns[0] = Vector2(p_xx, p_xy);
		columns[1] = Vector2(p_yx, p_yy);
		columns[2] = Vector2(p_ox, p_oy);
	}
	Transform2D(const Vector2 &p_x, const Vector2 &p_y, const Vector2 &p_origin) {
		columns[0] = p_x;
		columns[1] = p_y;
		columns[2] = p_origin;
	}
	Transform2D(real_t p_rotation, const Vector2 &p_position);
	Transform2D(real_t p_rotation, const Vector2 &p_scale, real_t p_skew, const Vector2 &p_position);
	Transform2D() {}

private:
	real_t _det_sign() const;
};
