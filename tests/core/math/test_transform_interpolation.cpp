#include "core/math/transform_interpolation.h"

#include "math_test_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

typedef TransformInterpolation TI;

const Vector3 AXIS = Vector3(1, 2, 3).normalized();

TEST(TransformInterpolation, Mirrored2DJumpsAxes) {
	const Transform2D prev(0.3f, Vector2(1, 2));
	const Transform2D curr(Vector2(-1, 0), Vector2(0, 1), Vector2(11, 22));
	ASSERT_LT(curr.determinant(), 0);
	for (float f : { 0.0f, 0.5f, 1.0f }) {
		Transform2D out;
		TI::interpolate_transform_2d(prev, curr, out, f);
		EXPECT_TRUE(out.columns[0].is_same(curr.columns[0]));
		EXPECT_TRUE(out.columns[1].is_same(curr.columns[1]));
		EXPECT_TRUE(out.columns[2].is_same(prev.columns[2].lerp(curr.columns[2], f)));
	}
	// Same handedness: the full blend.
	const Transform2D other(1.1f, Vector2(3, 4));
	Transform2D out;
	TI::interpolate_transform_2d(prev, other, out, 0.5f);
	EXPECT_TRUE(out.is_same(prev.interpolate_with(other, 0.5f)));
}

TEST(TransformInterpolation, MethodSelection) {
	struct Case {
		const char *name;
		Basis prev, curr;
		TI::InterpolationMethod method;
	};
	const Case cases[] = {
		{ "two rotations", Basis(AXIS, 0.2f), Basis(AXIS, 1.2f), TI::METHOD_SLERP },
		{ "scaled then unit", Basis(AXIS, 0.2f).scaled(Vector3(2, 2, 2)), Basis(AXIS, 1.2f), TI::METHOD_SCALED_SLERP },
		{ "unit then scaled", Basis(AXIS, 0.2f), Basis(AXIS, 1.2f).scaled(Vector3(2, 2, 2)), TI::METHOD_SCALED_SLERP },
		{ "identical rotations", Basis(AXIS, 0.7f), Basis(AXIS, 0.7f), TI::METHOD_LERP },
		{ "short column", Basis::from_scale(Vector3(1, 0.001f, 1)), Basis(AXIS, 1.2f), TI::METHOD_LERP },
		{ "sheared", Basis(1, 0.2f, 0, 0, 1, 0, 0, 0, 1), Basis(AXIS, 1.2f), TI::METHOD_LERP },
		{ "mirrored", Basis::from_scale(Vector3(-1, 1, 1)), Basis(AXIS, 1.2f), TI::METHOD_LERP },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(TI::find_interpolation_method(c.prev, c.curr), c.method) << c.name;
	}
}

TEST(TransformInterpolation, SlerpOfRotations) {
	const Transform3D prev(Basis(AXIS, 0.2f), Vector3(0, 0, 0));
	const Transform3D curr(Basis(AXIS, 1.2f), Vector3(2, 4, 6));
	Transform3D out;
	TI::interpolate_transform_3d(prev, curr, out, 0.0f);
	expect_near(out.basis, prev.basis, 1e-6f);
	TI::interpolate_transform_3d(prev, curr, out, 1.0f);
	expect_near(out.basis, curr.basis, 1e-6f);
	TI::interpolate_transform_3d(prev, curr, out, 0.5f);
	expect_near(out.basis, Basis(AXIS, 0.7f), 1e-6f);
	EXPECT_TRUE(out.origin.is_same(Vector3(1, 2, 3)));

	TI::interpolate_transform_3d_via_method(prev, curr, out, 0.5f, TI::METHOD_LERP);
	expect_near(out.basis, prev.basis.lerp(curr.basis, 0.5f), 1e-6f);
	Basis b;
	TI::interpolate_basis(prev.basis, curr.basis, b, 0.5f);
	expect_near(b, Basis(AXIS, 0.7f), 1e-6f);
	expect_near(TI::slerp_basis_rotations(prev.basis, curr.basis, 0.5f), Basis(AXIS, 0.7f), 1e-6f);
}

TEST(TransformInterpolation, ScaledSlerpBlendsLengths) {
	const Basis prev = Basis(AXIS, 0.2f).scaled_local(Vector3(2, 2, 2));
	const Basis curr(AXIS, 1.2f);
	Basis out;
	TI::interpolate_basis(prev, curr, out, 0.5f);
	expect_near(out.get_scale(), Vector3(1.5f, 1.5f, 1.5f), 1e-5f);
	expect_near(out.orthonormalized(), Basis(AXIS, 0.7f), 1e-5f);
	TI::interpolate_basis_scaled_slerp(prev, curr, out, 0.0f);
	expect_near(out, prev, 1e-5f);
}

TEST(TransformInterpolation, LinearGuardsCollapsedRows) {
	Basis out;
	TI::interpolate_basis_linear(Basis(), Basis(0, 0, 0, 0, 1, 0, 0, 0, 1), out, 1.0f);
	EXPECT_TRUE(out.rows[0].is_same(Vector3(0.0001f, 0, 0)));
	EXPECT_TRUE(out.rows[1].is_same(Vector3(0, 1, 0)));
	// A blend through zero in the middle is guarded too.
	TI::interpolate_basis_linear(Basis(), Basis::from_scale(Vector3(1, -1, 1)), out, 0.5f);
	EXPECT_TRUE(out.rows[1].is_same(Vector3(0, 0.0001f, 0)));
}

TEST(TransformInterpolation, QuaternionHelpers) {
	const Quaternion q(AXIS, 0.8f);
	for (float f : { 0.0f, 0.3f, 1.0f }) {
		const Quaternion r = TI::slerp_rotations(q, -q, f);
		EXPECT_TRUE(r.is_equal_approx(q)) << f;
	}
	const Quaternion a(AXIS, 0.2f), b(AXIS, 1.0f);
	EXPECT_TRUE(TI::slerp_rotations(a, b, 0.5f).is_equal_approx(Quaternion(AXIS, 0.6f)));

	EXPECT_TRUE(TI::rotation_of_basis(Basis::from_scale(Vector3(-1, -1, 1))).is_same(Quaternion(0, 0, 1, 0)));
	EXPECT_TRUE(TI::rotation_of_basis(Basis(AXIS, 0.8f)).is_equal_approx(q));
}

TEST(TransformInterpolation, BasisHelpers) {
	Basis b(2, 1, 0, 0, 3, 0, 0, 0, 4);
	const Vector3 lengths = TI::orthonormalize_columns(b);
	expect_near(lengths, Vector3(2, std::sqrt(10.0f - 1.0f), 4), 1e-6f);
	EXPECT_TRUE(b.is_orthonormal());
	Basis zero(0, 0, 0, 0, 1, 0, 0, 0, 1);
	EXPECT_EQ(TI::orthonormalize_columns(zero).x, 0.0f);
	EXPECT_TRUE(zero.get_column(0).is_same(Vector3()));

	Vector3 v(0, 3, 4);
	EXPECT_EQ(TI::normalize_with_length(v), 5.0f);
	EXPECT_TRUE(v.is_same(Vector3(0, 0.6f, 0.8f)));
	Vector3 z;
	EXPECT_EQ(TI::normalize_with_length(z), 0.0f);

	EXPECT_TRUE(TI::is_orthonormal_within(Basis(AXIS, 1.0f), 0.01f));
	EXPECT_TRUE(TI::is_orthonormal_within(Basis::from_scale(Vector3(1.004f, 1, 1)), 0.01f));
	EXPECT_FALSE(TI::is_orthonormal_within(Basis::from_scale(Vector3(1.1f, 1, 1)), 0.01f));

	EXPECT_TRUE(TI::axes_are_perpendicular(Basis(AXIS, 1.0f)));
	EXPECT_FALSE(TI::axes_are_perpendicular(Basis::from_scale(Vector3(-1, 1, 1))));
	EXPECT_FALSE(TI::axes_are_perpendicular(Basis(1, 0.3f, 0, 0, 1, 0, 0, 0, 1)));
	EXPECT_FALSE(TI::axes_are_perpendicular(Basis::from_scale(Vector3(0.01f, 0.01f, 1))));

	Quaternion q;
	EXPECT_EQ(TI::classify_basis(Basis(AXIS, 0.5f), false, q), TI::METHOD_SLERP);
	EXPECT_TRUE(q.is_equal_approx(Quaternion(AXIS, 0.5f)));
	EXPECT_EQ(TI::classify_basis(Basis(AXIS, 0.5f), true, q), TI::METHOD_SCALED_SLERP);
}

TEST(TransformInterpolation, Checksum) {
	const Transform3D t(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9), Vector3(10, 20, 30));
	EXPECT_EQ(TI::transform_checksum(t), 60.0f - 6.0f + 15.0f - 24.0f);
}

} // namespace
