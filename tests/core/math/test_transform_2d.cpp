#include "core/math/transform_2d.h"
#include "core/string/ustring.h"

#include "math_test_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

TEST(Transform2D, ConstructorsAndApplication) {
	const Transform2D t(PI / 2, Vector2(10, 20));
	expect_near(t.xform(Vector2(1, 0)), Vector2(10, 21));
	expect_near(t.basis_xform(Vector2(1, 0)), Vector2(0, 1));
	expect_near(t.xform_inv(Vector2(10, 21)), Vector2(1, 0));
	expect_near(t.basis_xform_inv(Vector2(0, 1)), Vector2(1, 0));

	const Transform2D k(0.3f, Vector2(2, 3), 0.2f, Vector2(5, 6));
	expect_near(k.columns[0], Vector2(std::cos(0.3f) * 2, std::sin(0.3f) * 2));
	expect_near(k.columns[1], Vector2(-std::sin(0.5f) * 3, std::cos(0.5f) * 3));
	EXPECT_TRUE(k.get_origin().is_same(Vector2(5, 6)));
}

TEST(Transform2D, Inverses) {
	const Transform2D rigid(0.7f, Vector2(3, -2));
	expect_near(rigid * rigid.inverse(), Transform2D(), 1e-6f);
	expect_near(rigid.inverse(), rigid.affine_inverse(), 1e-6f);

	// Only the general inverse undoes scale and skew.
	const Transform2D scaled(0.7f, Vector2(2, 3), 0.3f, Vector2(3, -2));
	expect_near(scaled * scaled.affine_inverse(), Transform2D(), 1e-6f);
	expect_near(scaled.affine_inverse().xform(scaled.xform(Vector2(4, 5))), Vector2(4, 5), 1e-5f);
	EXPECT_FALSE((scaled * scaled.inverse()).is_equal_approx(Transform2D()));

	// A singular basis is not checked.
	EXPECT_FALSE(Transform2D(1, 2, 2, 4, 0, 0).affine_inverse().is_finite());
}

TEST(Transform2D, Composition) {
	const Transform2D a(0.5f, Vector2(1, 2));
	const Transform2D b(Vector2(2, 0), Vector2(0, 3), Vector2(4, 5));
	const Vector2 p(0.3f, -0.7f);
	// The right operand applies first.
	expect_near((a * b).xform(p), a.xform(b.xform(p)), 1e-6f);
	Transform2D c = a;
	c *= b;
	EXPECT_TRUE(c.is_same(a * b));
	EXPECT_EQ(b.determinant(), 6.0f);
}

TEST(Transform2D, RotationScaleSkew) {
	const float skews[] = { -1.2f, -0.3f, 0.0f, 0.4f, 1.4f };
	const float rotations[] = { -2.0f, 0.0f, 0.8f, 3.0f };
	for (float r : rotations) {
		for (float k : skews) {
			const Transform2D t(r, Vector2(2, 0.5f), k, Vector2());
			EXPECT_NEAR(t.get_skew(), k, 2e-6f) << r << " " << k;
			EXPECT_NEAR(t.get_rotation(), r, 1e-6f);
			expect_near(t.get_scale(), Vector2(2, 0.5f), 1e-6f);
		}
	}

	// A mirror in x shows as a negative y scale.
	const Transform2D mirrored(-1, 0, 0, 1, 0, 0);
	expect_near(mirrored.get_scale(), Vector2(1, -1));

	// set_rotation removes the skew and keeps the scale.
	Transform2D skewed(0.3f, Vector2(2, 3), 0.5f, Vector2(7, 8));
	skewed.set_rotation(1.0f);
	EXPECT_NEAR(skewed.get_skew(), 0.0f, 1e-6f);
	EXPECT_NEAR(skewed.get_rotation(), 1.0f, 1e-6f);
	expect_near(skewed.get_scale(), Vector2(2, 3), 1e-6f);

	Transform2D s(0.3f, Vector2(2, 3), 0.0f, Vector2());
	s.set_skew(0.4f);
	EXPECT_NEAR(s.get_skew(), 0.4f, 1e-6f);
	expect_near(s.get_scale(), Vector2(2, 3), 1e-6f);
	EXPECT_NEAR(s.get_rotation(), 0.3f, 1e-6f);

	s.set_scale(Vector2(5, 6));
	expect_near(s.get_scale(), Vector2(5, 6), 1e-5f);
}

TEST(Transform2D, RotateScaleTranslate) {
	const Transform2D t(0.0f, Vector2(1, 0));
	// rotated turns the origin as well; rotated_local does not.
	expect_near(t.rotated(PI / 2).get_origin(), Vector2(0, 1));
	expect_near(t.rotated_local(PI / 2).get_origin(), Vector2(1, 0));
	expect_near(t.rotated_local(PI / 2).columns[0], Vector2(0, 1));
	Transform2D r = t;
	r.rotate(PI / 2);
	EXPECT_TRUE(r.is_same(t.rotated(PI / 2)));

	const Transform2D m(1, 2, 3, 4, 5, 6);
	const Transform2D sc = m.scaled(Vector2(10, 100));
	EXPECT_TRUE(sc.columns[0].is_same(Vector2(10, 200)));
	EXPECT_TRUE(sc.columns[1].is_same(Vector2(30, 400)));
	EXPECT_TRUE(sc.columns[2].is_same(Vector2(50, 600)));
	Transform2D sb = m;
	sb.scale_basis(Vector2(10, 100));
	EXPECT_TRUE(sb.columns[2].is_same(Vector2(5, 6)));
	const Transform2D sl = m.scaled_local(Vector2(10, 100));
	EXPECT_TRUE(sl.columns[0].is_same(Vector2(10, 20)));
	EXPECT_TRUE(sl.columns[1].is_same(Vector2(300, 400)));

	EXPECT_TRUE(m.translated(Vector2(1, 1)).get_origin().is_same(Vector2(6, 7)));
	EXPECT_TRUE(m.translated_local(Vector2(1, 1)).get_origin().is_same(Vector2(9, 12)));
	Transform2D tl = m;
	tl.translate_local(1, 1);
	EXPECT_TRUE(tl.get_origin().is_same(Vector2(9, 12)));
	EXPECT_TRUE(m.untranslated().get_origin().is_same(Vector2()));
}

TEST(Transform2D, Orthonormalize) {
	const Transform2D t(Vector2(2, 0), Vector2(1, 3), Vector2(4, 4));
	const Transform2D o = t.orthonormalized();
	expect_near(o.columns[0], Vector2(1, 0));
	expect_near(o.columns[1], Vector2(0, 1));
	EXPECT_TRUE(o.get_origin().is_same(Vector2(4, 4)));
	const Transform2D z = Transform2D(Vector2(0, 0), Vector2(0, 2), Vector2()).orthonormalized();
	EXPECT_TRUE(z.columns[0].is_same(Vector2()));
}

TEST(Transform2D, Conformal) {
	struct Case {
		const char *name;
		Transform2D t;
		bool conformal;
	};
	const Case cases[] = {
		{ "uniform scale", Transform2D(0.7f, Vector2(2, 2), 0, Vector2(1, 1)), true },
		{ "mirrored", Transform2D(0.7f, Vector2(2, -2), 0, Vector2()), true },
		{ "non-uniform", Transform2D(0.7f, Vector2(2, 3), 0, Vector2()), false },
		{ "skewed", Transform2D(0.7f, Vector2(2, 2), 0.2f, Vector2()), false },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(c.t.is_conformal(), c.conformal) << c.name;
	}
}

TEST(Transform2D, Comparisons) {
	Transform2D nan;
	nan.columns[2].x = NaNf;
	EXPECT_TRUE(nan.is_same(nan));
	EXPECT_FALSE(nan.is_equal_approx(nan));
	EXPECT_FALSE(nan == nan);
	EXPECT_FALSE(nan.is_finite());
	EXPECT_TRUE(Transform2D().is_equal_approx(Transform2D(1.000001f, 0, 0, 1, 0, 0)));
}

TEST(Transform2D, LookingAt) {
	const Transform2D id;
	EXPECT_NEAR(id.looking_at(Vector2(5, 0)).get_rotation(), 0.0f, 1e-6f);
	const Transform2D up = id.looking_at(Vector2(0, 3));
	EXPECT_NEAR(up.get_rotation(), PI / 2, 1e-6f);
	EXPECT_TRUE(up.get_origin().is_same(Vector2()));

	// Rotated, scaled and moved: the result keeps the origin, with unit axes
	// and its X axis pointing at the target.
	const Transform2D t(0.4f, Vector2(2, 3), 0.0f, Vector2(1, 1));
	const Transform2D l = t.looking_at(Vector2(-3, 5));
	EXPECT_TRUE(l.get_origin().is_same(Vector2(1, 1)));
	expect_near(l.columns[0], Vector2(-4, 4).normalized(), 1e-5f);
	expect_near(l.get_scale(), Vector2(1, 1), 1e-5f);
}

TEST(Transform2D, InterpolateWith) {
	const Transform2D a(0.2f, Vector2(1, 1), 0.0f, Vector2(0, 0));
	const Transform2D b(1.0f, Vector2(3, 5), 0.4f, Vector2(10, 20));
	expect_near(a.interpolate_with(b, 0.0f), a, 1e-6f);
	expect_near(a.interpolate_with(b, 1.0f), b, 1e-5f);
	const Transform2D mid = a.interpolate_with(b, 0.5f);
	EXPECT_NEAR(mid.get_rotation(), 0.6f, 1e-6f);
	EXPECT_NEAR(mid.get_skew(), 0.2f, 1e-6f);
	expect_near(mid.get_scale(), Vector2(2, 3), 1e-6f);
	expect_near(mid.get_origin(), Vector2(5, 10));

	// The shorter arc: from 3.1 to -3.1 passes through π, not through 0.
	const Transform2D c(3.1f, Vector2());
	const Transform2D d(-3.1f, Vector2());
	EXPECT_NEAR(std::fabs(c.interpolate_with(d, 0.5f).get_rotation()), PI, 1e-5f);
}

TEST(Transform2D, RectTransform) {
	// A quarter turn and a move: the box of the four mapped corners.
	const Transform2D t(PI / 2, Vector2(10, 0));
	const Rect2 r = t.xform(Rect2(1, 2, 3, 4));
	expect_near(r.position, Vector2(4, 1), 1e-5f);
	expect_near(r.size, Vector2(4, 3), 1e-5f);
	const Rect2 back = t.xform_inv(r);
	expect_near(back.position, Vector2(1, 2), 1e-5f);
	expect_near(back.size, Vector2(3, 4), 1e-5f);
	// A rotation by 45 degrees grows the box.
	const Rect2 diamond = Transform2D(PI / 4, Vector2()).xform(Rect2(0, 0, 1, 1));
	expect_near(diamond.size, Vector2(std::sqrt(2.0f), std::sqrt(2.0f)), 1e-5f);
}

TEST(Transform2D, Text) {
	EXPECT_EQ(str(String(Transform2D())), "[X: (1.0, 0.0), Y: (0.0, 1.0), O: (0.0, 0.0)]");
	EXPECT_EQ(str(String(Transform2D(1, 2, 3, 4, 5.5f, 6))), "[X: (1.0, 2.0), Y: (3.0, 4.0), O: (5.5, 6.0)]");
}

} // namespace
