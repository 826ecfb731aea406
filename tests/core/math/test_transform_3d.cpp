#include "core/math/transform_3d.h"
#include "core/string/ustring.h"

#include "math_test_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

const Vector3 AXIS = Vector3(1, 2, 3).normalized();

TEST(Transform3D, Inverses) {
	const Transform3D rigid(Basis(AXIS, 0.9f), Vector3(1, -2, 3));
	expect_near(rigid.inverse(), rigid.affine_inverse(), 1e-6f);
	expect_near(rigid * rigid.inverse(), Transform3D(), 1e-6f);

	const Transform3D scaled(Basis(AXIS, 0.9f).scaled_local(Vector3(2, 3, 4)), Vector3(1, -2, 3));
	expect_near(scaled * scaled.affine_inverse(), Transform3D(), 1e-5f);
	EXPECT_FALSE((scaled * scaled.inverse()).is_equal_approx(Transform3D()));

	const Vector3 p(0.5f, 0.25f, -2);
	expect_near(rigid.xform_inv(rigid.xform(p)), p, 1e-5f);

	Transform3D singular(Basis(1, 2, 3, 2, 4, 6, 0, 0, 1), Vector3());
	singular.affine_invert();
	EXPECT_FALSE(singular.is_finite());
}

TEST(Transform3D, RotationMovesOriginOnlyGlobally) {
	const Transform3D t(Basis(), Vector3(1, 0, 0));
	const Vector3 z(0, 0, 1);
	const Transform3D global = t.rotated(z, PI / 2);
	expect_near(global.origin, Vector3(0, 1, 0));
	expect_near(global.basis.get_column(0), Vector3(0, 1, 0));
	const Transform3D local = t.rotated_local(z, PI / 2);
	EXPECT_TRUE(local.origin.is_same(Vector3(1, 0, 0)));
	expect_near(local.basis.get_column(0), Vector3(0, 1, 0));
	Transform3D rb = t;
	rb.rotate_basis(z, PI / 2);
	EXPECT_TRUE(rb.origin.is_same(Vector3(1, 0, 0)));
	Transform3D r = t;
	r.rotate(z, PI / 2);
	EXPECT_TRUE(r.is_same(global));

	// rotated_local is post-multiplication.
	const Transform3D b(Basis(AXIS, 0.4f), Vector3(3, 2, 1));
	expect_near(b.rotated_local(z, 0.3f), b * Transform3D(Basis(z, 0.3f)), 1e-6f);
	expect_near(b.rotated(z, 0.3f), Transform3D(Basis(z, 0.3f)) * b, 1e-6f);
}

TEST(Transform3D, ScaleAndTranslate) {
	const Transform3D t(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9), Vector3(1, 2, 3));
	const Transform3D s = t.scaled(Vector3(10, 100, 1000));
	EXPECT_TRUE(s.basis.is_same(t.basis.scaled(Vector3(10, 100, 1000))));
	EXPECT_TRUE(s.origin.is_same(Vector3(10, 200, 3000)));
	EXPECT_TRUE(t.scaled_local(Vector3(10, 100, 1000)).origin.is_same(t.origin));
	Transform3D sb = t;
	sb.scale_basis(Vector3(10, 100, 1000));
	EXPECT_TRUE(sb.origin.is_same(t.origin));
	EXPECT_TRUE(sb.basis.is_same(s.basis));

	EXPECT_TRUE(t.translated(Vector3(1, 1, 1)).origin.is_same(Vector3(2, 3, 4)));
	// The local form moves along the rotated and scaled axes.
	EXPECT_TRUE(t.translated_local(Vector3(1, 0, 0)).origin.is_same(Vector3(2, 6, 10)));
	Transform3D tl = t;
	tl.translate_local(1, 0, 0);
	EXPECT_TRUE(tl.origin.is_same(Vector3(2, 6, 10)));
}

TEST(Transform3D, LookAt) {
	const Transform3D t(Basis(), Vector3(1, 1, 1));
	const Transform3D l = t.looking_at(Vector3(1, 1, -4));
	expect_near(l.basis.get_column(2), Vector3(0, 0, 1));
	EXPECT_TRUE(l.origin.is_same(Vector3(1, 1, 1)));
	Transform3D s;
	s.set_look_at(Vector3(0, 0, 5), Vector3(5, 0, 5), Vector3(0, 1, 0), true);
	EXPECT_TRUE(s.origin.is_same(Vector3(0, 0, 5)));
	expect_near(s.basis.get_column(2), Vector3(1, 0, 0));
}

TEST(Transform3D, InterpolateWith) {
	const Transform3D a(Basis(AXIS, 0.2f), Vector3(0, 0, 0));
	const Transform3D b(Basis(AXIS, 1.0f).scaled_local(Vector3(3, 3, 3)), Vector3(10, 20, 30));
	expect_near(a.interpolate_with(b, 0.0f), a, 1e-6f);
	expect_near(a.interpolate_with(b, 1.0f), b, 1e-5f);
	const Transform3D mid = a.interpolate_with(b, 0.5f);
	expect_near(mid.basis.get_scale(), Vector3(2, 2, 2), 1e-5f);
	expect_near(mid.origin, Vector3(5, 10, 15));
	expect_near(mid.basis.orthonormalized().get_column(0), Basis(AXIS, 0.6f).get_column(0), 1e-5f);
	// Non-uniform scale does not shear the in-between rotations.
	const Transform3D c(Basis(AXIS, 1.0f).scaled_local(Vector3(1, 4, 1)), Vector3());
	EXPECT_TRUE(a.interpolate_with(c, 0.5f).basis.is_orthogonal());
}

TEST(Transform3D, OrthonormalizeAndCompare) {
	const Transform3D t(Basis(2, 1, 0, 0, 3, 0, 0, 0, 4), Vector3(1, 2, 3));
	EXPECT_TRUE(t.orthonormalized().basis.is_orthonormal());
	EXPECT_TRUE(t.orthonormalized().origin.is_same(t.origin));
	EXPECT_TRUE(t.orthogonalized().basis.is_orthogonal());

	Transform3D nan;
	nan.origin.z = NaNf;
	EXPECT_TRUE(nan.is_same(nan));
	EXPECT_FALSE(nan.is_equal_approx(nan));
	EXPECT_FALSE(nan.is_finite());
	EXPECT_TRUE(Transform3D().is_equal_approx(Transform3D(Basis(), Vector3(0.000001f, 0, 0))));
}

TEST(Transform3D, Composition) {
	const Transform3D a(Basis(AXIS, 0.5f), Vector3(1, 2, 3));
	const Transform3D b(Basis::from_scale(Vector3(2, 1, 1)), Vector3(-1, 0, 4));
	const Vector3 p(0.3f, -0.7f, 2);
	expect_near((a * b).xform(p), a.xform(b.xform(p)), 1e-5f);
	Transform3D c = a;
	c *= b;
	EXPECT_TRUE(c.is_same(a * b));
}

TEST(Transform3D, PlaneTransform) {
	const Transform3D t(Basis(Vector3(0, 0, 1), PI / 2).scaled_local(Vector3(1, 3, 1)), Vector3(0, 0, 2));
	const Plane p(Vector3(1, 0, 0), 2);
	const Plane q = t.xform(p);
	// Points of the plane stay on the transformed plane.
	const Vector3 samples[] = { Vector3(2, 0, 0), Vector3(2, 5, 1), Vector3(2, -3, 7) };
	for (const Vector3 &s : samples) {
		EXPECT_NEAR(q.distance_to(t.xform(s)), 0.0f, 1e-5f);
	}
	EXPECT_NEAR(q.normal.length(), 1.0f, 1e-6f);
	expect_near(q.normal, Vector3(0, 1, 0), 1e-6f);
}

TEST(Transform3D, BoxTransform) {
	const Transform3D t(Basis(Vector3(0, 0, 1), PI / 2).scaled_local(Vector3(1, 2, 1)), Vector3(10, 0, 0));
	const AABB box(Vector3(1, 2, 3), Vector3(3, 4, 5));
	const AABB moved = t.xform(box);
	// The box of the eight mapped corners.
	Vector3 lo = t.xform(box.get_endpoint(0)), hi = lo;
	for (int i = 1; i < 8; i++) {
		lo = lo.min(t.xform(box.get_endpoint(i)));
		hi = hi.max(t.xform(box.get_endpoint(i)));
	}
	expect_near(moved.position, lo, 1e-5f);
	expect_near(moved.size, hi - lo, 1e-5f);

	const Transform3D rigid(Basis(AXIS, 0.3f), Vector3(1, 2, 3));
	const AABB back = rigid.xform_inv(rigid.xform(box));
	// Rotating back a rotated box can only grow it.
	EXPECT_TRUE(back.encloses(AABB(box.position + Vector3(0.001f, 0.001f, 0.001f), box.size - Vector3(0.002f, 0.002f, 0.002f))));
	const AABB exact = Transform3D(Basis(), Vector3(1, 2, 3)).xform_inv(AABB(Vector3(2, 4, 6), Vector3(1, 1, 1)));
	expect_near(exact.position, Vector3(1, 2, 3));
	expect_near(exact.size, Vector3(1, 1, 1));
}

TEST(Transform3D, Text) {
	EXPECT_EQ(str(String(Transform3D())), "[X: (1.0, 0.0, 0.0), Y: (0.0, 1.0, 0.0), Z: (0.0, 0.0, 1.0), O: (0.0, 0.0, 0.0)]");
}

} // namespace
