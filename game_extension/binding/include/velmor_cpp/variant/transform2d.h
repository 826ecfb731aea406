#pragma once

// A 2D affine transform: x axis, y axis and origin as three columns, byte for
// byte the engine's layout, computed by the library itself. A point maps to
// x * p.x + y * p.y + origin. Differences from the engine: normalising has
// no finiteness test, and get_skew's arc cosine is not clamped (a dot
// product that rounds past 1 gives NaN, where the engine gives -pi/2).

#include <velmor_cpp/variant/vector2.h>

namespace velmor {

class String;

struct Transform2D {
	Vector2 columns[3] = {
		Vector2(1, 0),
		Vector2(0, 1),
		Vector2(0, 0),
	};

	Transform2D() {}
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
	Transform2D(real_t p_rotation, const Vector2 &p_origin);
	Transform2D(real_t p_rotation, const Vector2 &p_scale, real_t p_skew, const Vector2 &p_origin);

	const Vector2 &operator[](int p_index) const { return columns[p_index]; }
	Vector2 &operator[](int p_index) { return columns[p_index]; }
	const Vector2 &get_origin() const { return columns[2]; }

	// Row 0 and row 1 of the basis dotted with v.
	real_t tdotx(const Vector2 &p_v) const { return columns[0][0] * p_v.x + columns[1][0] * p_v.y; }
	real_t tdoty(const Vector2 &p_v) const { return columns[0][1] * p_v.x + columns[1][1] * p_v.y; }
	Vector2 basis_xform(const Vector2 &p_v) const { return Vector2(tdotx(p_v), tdoty(p_v)); }
	Vector2 xform(const Vector2 &p_v) const { return Vector2(tdotx(p_v), tdoty(p_v)) + columns[2]; }

	// For an orthonormal basis: the basis is transposed.
	void invert();
	Transform2D inverse() const;
	// A singular basis gives infinities or NaN.
	void affine_invert();
	Transform2D affine_inverse() const;

	void rotate(real_t p_angle);
	Transform2D rotated(real_t p_angle) const;
	Transform2D rotated_local(real_t p_angle) const;
	real_t get_rotation() const;
	void set_rotation(real_t p_rotation);
	real_t get_skew() const;
	void set_skew(real_t p_skew);
	Vector2 get_scale() const;
	void set_scale(const Vector2 &p_scale);
	void scale(const Vector2 &p_scale);
	void scale_basis(const Vector2 &p_scale);
	Transform2D scaled(const Vector2 &p_scale) const;
	Transform2D scaled_local(const Vector2 &p_scale) const;
	void translate_local(real_t p_tx, real_t p_ty);
	void translate_local(const Vector2 &p_translation);
	Transform2D translated(const Vector2 &p_offset) const;
	Transform2D translated_local(const Vector2 &p_offset) const;
	Transform2D untranslated() const;
	void orthonormalize();
	Transform2D orthonormalized() const;
	bool is_conformal() const;
	bool is_equal_approx(const Transform2D &p_transform) const;
	bool is_finite() const;
	Transform2D looking_at(const Vector2 &p_target) const;
	real_t determinant() const;
	Transform2D interpolate_with(const Transform2D &p_transform, real_t p_weight) const;

	Transform2D &operator*=(const Transform2D &p_transform);
	Transform2D operator*(const Transform2D &p_transform) const;
	// All six elements; no test for a zero divisor.
	Transform2D &operator*=(real_t p_value);
	Transform2D operator*(real_t p_value) const;
	Transform2D &operator/=(real_t p_value);
	Transform2D operator/(real_t p_value) const;

	// All six elements equal: NaN makes it false.
	bool operator==(const Transform2D &p_transform) const;
	bool operator!=(const Transform2D &p_transform) const;

	// "[X: (x, y), Y: (x, y), O: (x, y)]".
	operator String() const;

private:
	real_t _det_sign() const;
};

static_assert(sizeof(Transform2D) == 24);

} // namespace velmor
