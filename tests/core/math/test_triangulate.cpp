#include "core/math/triangulate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

Vector<Vector2> contour(std::initializer_list<Vector2> p_points) {
	Vector<Vector2> c;
	for (const Vector2 &p : p_points) {
		c.push_back(p);
	}
	return c;
}

std::vector<int32_t> to_std(const Vector<int32_t> &p_v) {
	return std::vector<int32_t>(p_v.ptr(), p_v.ptr() + p_v.size());
}

TEST(Triangulate, SignedAreaAndPointInTriangle) {
	EXPECT_EQ(Triangulate::signed_area(contour({ Vector2(0, 0), Vector2(2, 0), Vector2(2, 2), Vector2(0, 2) })), 4.0f);
	EXPECT_EQ(Triangulate::signed_area(contour({ Vector2(0, 0), Vector2(0, 2), Vector2(2, 2), Vector2(2, 0) })), -4.0f);
	EXPECT_EQ(Triangulate::signed_area(Vector<Vector2>()), 0.0f);

	// Counter-clockwise triangle (0,0), (4,0), (0,4).
	EXPECT_TRUE(Triangulate::point_in_triangle(0, 0, 4, 0, 0, 4, 1, 1, true));
	// On an edge: inside only when edges are included.
	EXPECT_TRUE(Triangulate::point_in_triangle(0, 0, 4, 0, 0, 4, 2, 0, false));
	EXPECT_FALSE(Triangulate::point_in_triangle(0, 0, 4, 0, 0, 4, 2, 0, true));
	EXPECT_FALSE(Triangulate::point_in_triangle(0, 0, 4, 0, 0, 4, 3, 3, false));
}

TEST(Triangulate, Results) {
	struct Case {
		const char *name;
		Vector<Vector2> points;
		bool ok;
		std::vector<int32_t> indices;
	};
	const Case cases[] = {
		{ "ccw triangle", contour({ Vector2(0, 0), Vector2(1, 0), Vector2(0, 1) }), true, { 2, 0, 1 } },
		{ "cw triangle", contour({ Vector2(0, 0), Vector2(0, 1), Vector2(1, 0) }), true, { 0, 2, 1 } },
		{ "square", contour({ Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1) }), true, { 3, 0, 1, 1, 2, 3 } },
		{ "extra corner on an edge", contour({ Vector2(0, 0), Vector2(1, 0), Vector2(2, 0), Vector2(2, 2), Vector2(0, 2) }), true, { 4, 0, 1, 1, 2, 3, 3, 4, 1 } },
		{ "self-intersecting", contour({ Vector2(0, 0), Vector2(1, 1), Vector2(1, 0), Vector2(0, 1) }), false, { 3, 2, 1 } },
		{ "three collinear", contour({ Vector2(0, 0), Vector2(1, 0), Vector2(2, 0) }), true, { 0, 2, 1 } },
		{ "four collinear", contour({ Vector2(0, 0), Vector2(1, 0), Vector2(2, 0), Vector2(3, 0) }), true, { 0, 3, 2, 2, 1, 0 } },
		{ "two points", contour({ Vector2(0, 0), Vector2(1, 0) }), false, {} },
		{ "empty", Vector<Vector2>(), false, {} },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		Vector<int32_t> result;
		EXPECT_EQ(Triangulate::triangulate(c.points, result), c.ok);
		EXPECT_EQ(to_std(result), c.indices);
	}
}

TEST(Triangulate, AppendsToResult) {
	Vector<int32_t> result;
	result.push_back(99);
	EXPECT_TRUE(Triangulate::triangulate(contour({ Vector2(0, 0), Vector2(1, 0), Vector2(0, 1) }), result));
	EXPECT_EQ(to_std(result), (std::vector<int32_t>{ 99, 2, 0, 1 }));
	EXPECT_FALSE(Triangulate::triangulate(contour({ Vector2(0, 0) }), result));
	EXPECT_EQ(result.size(), 4);
}

// Every triangle of a simple polygon's triangulation is counter-clockwise,
// whatever the polygon's winding, and together they cover its area.
void expect_covers(const Vector<Vector2> &p_polygon) {
	Vector<int32_t> result;
	ASSERT_TRUE(Triangulate::triangulate(p_polygon, result));
	const int64_t n = p_polygon.size();
	ASSERT_EQ(result.size(), 3 * (n - 2));
	const float area = std::fabs(Triangulate::signed_area(p_polygon));
	float sum = 0;
	for (int64_t i = 0; i < result.size(); i += 3) {
		const Vector2 a = p_polygon[result[i]], b = p_polygon[result[i + 1]], c = p_polygon[result[i + 2]];
		const float tri = 0.5f * (b - a).cross(c - a);
		EXPECT_GT(tri, 0.0f) << "triangle " << i / 3 << " is not counter-clockwise";
		sum += tri;
	}
	EXPECT_NEAR(sum, area, 1e-4f);
}

TEST(Triangulate, ConcavePolygons) {
	// An L shape, counter-clockwise.
	const Vector<Vector2> l_shape = contour({ Vector2(0, 0), Vector2(3, 0), Vector2(3, 1), Vector2(1, 1), Vector2(1, 3), Vector2(0, 3) });
	expect_covers(l_shape);
	// The same shape clockwise.
	Vector<Vector2> reversed = l_shape;
	reversed.reverse();
	expect_covers(reversed);
	// A star with five deep notches.
	Vector<Vector2> star;
	for (int i = 0; i < 10; i++) {
		const float r = (i % 2) ? 1.0f : 3.0f;
		const float a = (float)Math_TAU * i / 10;
		star.push_back(Vector2(r * std::cos(a), r * std::sin(a)));
	}
	expect_covers(star);
	// A comb: notches that leave no ear near the middle at first.
	expect_covers(contour({ Vector2(0, 0), Vector2(5, 0), Vector2(5, 3), Vector2(4, 3), Vector2(4, 1), Vector2(3, 1), Vector2(3, 3), Vector2(2, 3), Vector2(2, 1), Vector2(1, 1), Vector2(1, 3), Vector2(0, 3) }));
}

} // namespace
