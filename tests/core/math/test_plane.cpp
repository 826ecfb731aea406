#include "core/math/plane.h"

#include "core/string/ustring.h"

#include "math_test_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

void expect_vec(const Vector3 &p_got, const Vector3 &p_expected) {
	EXPECT_EQ(p_got.x, p_expected.x);
	EXPECT_EQ(p_got.y, p_expected.y);
	EXPECT_EQ(p_got.z, p_expected.z);
}

} // namespace

TEST(Plane, Normalize) {
	Plane zero(Vector3(0, 0, 0), 5);
	zero.normalize();
	expect_vec(zero.normal, Vector3());
	EXPECT_EQ(zero.d, 0.0f);

	const Plane p = Plane(Vector3(0, 3, 4), 10).normalized();
	expect_vec(p.normal, Vector3(0, 0.6f, 0.8f));
	EXPECT_EQ(p.d, 2.0f);
}

TEST(Plane, PerpendicularUnit) {
	expect_vec(Plane(Vector3(1, 0, 0), 0).get_perpendicular_unit(), Vector3(0, 1, 0));
	expect_vec(Plane(Vector3(0, 0, 1), 0).get_perpendicular_unit(), Vector3(1, 0, 0));
	// Nearly along x: built from (0, 1, 0).
	const Vector3 n(0.995f, 0.0999f, 0);
	const Vector3 p = Plane(n, 0).get_perpendicular_unit();
	const Vector3 raw = Vector3(0, 1, 0) - n * n.y;
	expect_vec(p, raw / raw.length());
	EXPECT_NEAR(p.dot(n), 0.0f, 1e-6f);
	expect_vec(Plane(Vector3(0, 0, 0), 0).get_perpendicular_unit(), Vector3(1, 0, 0));
	expect_vec(Plane(Vector3(NAN, 0, 0), 0).get_perpendicular_unit(), Vector3());
	expect_vec(Plane(Vector3(INFINITY, 0, 0), 0).get_perpendicular_unit(), Vector3());
}

TEST(Plane, IntersectThree) {
	const Plane px(Vector3(1, 0, 0), 1), py(Vector3(0, 1, 0), 2), pz(Vector3(0, 0, 1), 3);
	Vector3 out(9, 9, 9);
	EXPECT_TRUE(px.intersect_3(py, pz, &out));
	expect_vec(out, Vector3(1, 2, 3));
	EXPECT_TRUE(px.intersect_3(py, pz));

	out = Vector3(9, 9, 9);
	EXPECT_FALSE(px.intersect_3(Plane(Vector3(1, 0, 0), 5), pz, &out));
	expect_vec(out, Vector3(9, 9, 9));
}

TEST(Plane, RayAndSegment) {
	const Plane z0(Vector3(0, 0, 1), 0);
	Vector3 out(9, 9, 9);
	EXPECT_TRUE(z0.intersects_ray(Vector3(0, 0, 5), Vector3(0, 0, -1), &out));
	expect_vec(out, Vector3(0, 0, 0));
	out = Vector3(9, 9, 9);
	EXPECT_FALSE(z0.intersects_ray(Vector3(0, 0, 5), Vector3(0, 0, 1), &out));
	EXPECT_FALSE(z0.intersects_ray(Vector3(0, 0, 5), Vector3(1, 0, 0), &out));
	expect_vec(out, Vector3(9, 9, 9));
	// An origin on the plane hits at the origin.
	EXPECT_TRUE(z0.intersects_ray(Vector3(1, 2, 0), Vector3(0, 0, 1), &out));
	expect_vec(out, Vector3(1, 2, 0));

	EXPECT_TRUE(z0.intersects_segment(Vector3(0, 0, 1), Vector3(0, 0, -1), &out));
	expect_vec(out, Vector3(0, 0, 0));
	out = Vector3(9, 9, 9);
	EXPECT_FALSE(z0.intersects_segment(Vector3(0, 0, 2), Vector3(0, 0, 1), &out));
	EXPECT_FALSE(z0.intersects_segment(Vector3(0, 0, 1), Vector3(1, 0, 1), &out));
	expect_vec(out, Vector3(9, 9, 9));
	// An end point on the plane hits.
	EXPECT_TRUE(z0.intersects_segment(Vector3(3, 0, 2), Vector3(3, 0, 0), &out));
	expect_vec(out, Vector3(3, 0, 0));
	EXPECT_TRUE(z0.intersects_segment(Vector3(3, 0, 0), Vector3(3, 0, 2), &out));
	expect_vec(out, Vector3(3, 0, 0));
}

TEST(Plane, Comparisons) {
	const Plane p(Vector3(0, 1, 0), 5);
	const Plane flipped(Vector3(0, -1, 0), -5);
	EXPECT_TRUE(p.is_equal_approx_either_side(flipped));
	EXPECT_FALSE(p.is_equal_approx(flipped));
	EXPECT_TRUE(Plane().is_equal_approx(-Plane()));
	EXPECT_TRUE(p.is_equal_approx(Plane(Vector3(0, 1.000001f, 0), 5.00004f)));
	EXPECT_FALSE(p.is_equal_approx(Plane(Vector3(0, 1, 0), 5.0001f)));
	EXPECT_FALSE(p.is_equal_approx_either_side(Plane(Vector3(0, -1, 0), 5)));

	const Plane n1(Vector3(0, 1, 0), NAN), n2(Vector3(0, 1, 0), NAN);
	EXPECT_TRUE(n1.is_same(n2));
	EXPECT_FALSE(n1.is_equal_approx(n2));
	EXPECT_FALSE(n1 == n2);
	EXPECT_FALSE(p.is_same(Plane(Vector3(0, 1, 0), 5.00001f)));

	EXPECT_TRUE(p.is_finite());
	EXPECT_FALSE(n1.is_finite());
	EXPECT_FALSE(Plane(Vector3(0, 1, 0), INFINITY).is_finite());
	EXPECT_FALSE(Plane(Vector3(0, INFINITY, 0), 1).is_finite());
	EXPECT_TRUE(Plane(Vector3(0, 1, 0), 3.4028235e38f).is_finite());
}

TEST(Plane, PointQueriesAndConstruction) {
	const Plane p(Vector3(0, 1, 0), 2);
	EXPECT_TRUE(p.is_point_over(Vector3(0, 3, 0)));
	EXPECT_FALSE(p.is_point_over(Vector3(0, 2, 0)));
	EXPECT_EQ(p.distance_to(Vector3(7, -1, 7)), -3.0f);
	expect_vec(p.get_center(), Vector3(0, 2, 0));
	expect_vec(p.project(Vector3(1, 5, 1)), Vector3(1, 2, 1));
	EXPECT_TRUE(p.has_point(Vector3(4, 2.000001f, 4)));
	EXPECT_FALSE(p.has_point(Vector3(4, 2.001f, 4)));

	const Plane q(Vector3(0, 0, 4), Vector3(0, 0, 1));
	EXPECT_EQ(q.d, 4.0f);

	const Plane cw(Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(1, 0, 0), CLOCKWISE);
	expect_vec(cw.normal, Vector3(0, 0, 1));
	const Plane ccw(Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(1, 0, 0), COUNTERCLOCKWISE);
	expect_vec(ccw.normal, Vector3(0, 0, -1));
}

TEST(Plane, TextForm) {
	EXPECT_EQ(str(Plane(Vector3(0, 1, 0), 5)), "[N: (0.0, 1.0, 0.0), D: 5]");
	EXPECT_EQ(str(Plane(Vector3(0, 1, 0), 2.5f)), "[N: (0.0, 1.0, 0.0), D: 2.5]");
	EXPECT_EQ(str(Plane(Vector3(0, 1, 0), -0.25f)), "[N: (0.0, 1.0, 0.0), D: -0.25]");
}
