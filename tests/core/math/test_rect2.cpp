#include "core/math/rect2.h"
#include "core/math/rect2i.h"
#include "core/math/transform_2d.h"
#include "core/string/ustring.h"

#include "math_test_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

std::string text(const String &p_string) {
	return std::string(p_string.utf8().get_data());
}

void expect_exact(const Vector2 &p_got, const Vector2 &p_expected) {
	EXPECT_EQ(p_got.x, p_expected.x);
	EXPECT_EQ(p_got.y, p_expected.y);
}

TEST(Rect2, IntersectsSegment) {
	const Rect2 unit(0, 0, 1, 1);
	struct Case {
		Vector2 from, to;
		bool hit;
		Vector2 pos, normal;
	};
	const Case cases[] = {
		{ Vector2(-1, 0.5f), Vector2(2, 0.5f), true, Vector2(0, 0.5f), Vector2(-1, 0) },
		{ Vector2(2, 0.5f), Vector2(-1, 0.5f), true, Vector2(1, 0.5f), Vector2(1, 0) },
		{ Vector2(0.5f, -1), Vector2(0.5f, 3), true, Vector2(0.5f, 0), Vector2(0, -1) },
		{ Vector2(0.5f, 3), Vector2(0.5f, -1), true, Vector2(0.5f, 1), Vector2(0, 1) },
		// Starts inside: the start point and the zero normal.
		{ Vector2(0.25f, 0.5f), Vector2(3, 3), true, Vector2(0.25f, 0.5f), Vector2(0, 0) },
		// Zero length, inside.
		{ Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), true, Vector2(0.5f, 0.5f), Vector2(0, 0) },
		// On the line y = 2, outside.
		{ Vector2(-1, 2), Vector2(2, 2), false, Vector2(), Vector2() },
		// Stops short of the rectangle.
		{ Vector2(-2, 0.5f), Vector2(-1, 0.5f), false, Vector2(), Vector2() },
		// Passes the corner diagonally outside.
		{ Vector2(-1, 3.5f), Vector2(3.5f, -1), false, Vector2(), Vector2() },
		// Grazes the edge x = 1 from outside.
		{ Vector2(1, -1), Vector2(1, 2), true, Vector2(1, 0), Vector2(0, -1) },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(text(String(c.from)) + " -> " + text(String(c.to)));
		Vector2 pos(9, 9), normal(9, 9);
		EXPECT_EQ(unit.intersects_segment(c.from, c.to, &pos, &normal), c.hit);
		if (c.hit) {
			expect_exact(pos, c.pos);
			expect_exact(normal, c.normal);
		}
		EXPECT_EQ(unit.intersects_segment(c.from, c.to), c.hit);
	}
}

TEST(Rect2, InlineQueries) {
	const Rect2 r(1, 2, 3, 4);
	EXPECT_EQ(r.get_area(), 12.0f);
	expect_exact(r.get_center(), Vector2(2.5f, 4));
	expect_exact(r.get_end(), Vector2(4, 6));
	EXPECT_TRUE(r.has_area());
	EXPECT_FALSE(Rect2(0, 0, 0, 5).has_area());

	// The start edges are inside, the end edges outside.
	EXPECT_TRUE(r.has_point(Vector2(1, 2)));
	EXPECT_TRUE(r.has_point(Vector2(3.9f, 5.9f)));
	EXPECT_FALSE(r.has_point(Vector2(4, 3)));
	EXPECT_FALSE(r.has_point(Vector2(2, 6)));
	EXPECT_FALSE(r.has_point(Vector2(0.9f, 3)));

	// Touching rectangles intersect only with the borders included.
	const Rect2 right(4, 2, 1, 1);
	EXPECT_FALSE(r.intersects(right));
	EXPECT_TRUE(r.intersects(right, true));
	EXPECT_FALSE(r.intersects(Rect2(4.5f, 2, 1, 1), true));
	EXPECT_TRUE(r.intersects(Rect2(3, 5, 5, 5)));

	EXPECT_TRUE(r.encloses(r));
	EXPECT_TRUE(r.encloses(Rect2(2, 3, 2, 3)));
	EXPECT_FALSE(r.encloses(Rect2(2, 3, 2, 3.5f)));

	EXPECT_EQ(r.intersection(Rect2(3, 5, 5, 5)), Rect2(3, 5, 1, 1));
	EXPECT_EQ(r.intersection(right), Rect2());
	EXPECT_EQ(r.merge(Rect2(-1, 5, 1, 10)), Rect2(-1, 2, 5, 13));
	EXPECT_EQ(r.expand(Vector2(0, 10)), Rect2(0, 2, 4, 8));
	EXPECT_EQ(r.expand(Vector2(2, 3)), r);
	EXPECT_EQ(r.grow(1), Rect2(0, 1, 5, 6));
	EXPECT_EQ(r.grow_individual(1, 2, 3, 4), Rect2(0, 0, 7, 10));
	EXPECT_EQ(r.grow_side(0, 1), Rect2(0, 2, 4, 4));
	EXPECT_EQ(r.grow_side(1, 1), Rect2(1, 1, 3, 5));
	EXPECT_EQ(r.grow_side(2, 1), Rect2(1, 2, 4, 4));
	EXPECT_EQ(r.grow_side(3, 1), Rect2(1, 2, 3, 5));
	EXPECT_EQ(r.grow_side(4, 1), r);
	EXPECT_EQ(Rect2(1, 1, -2, 3).abs(), Rect2(-1, 1, 2, 3));
	expect_exact(r.get_support(Vector2(1, -1)), Vector2(4, 2));
	expect_exact(r.get_support(Vector2(0, 1)), Vector2(1, 6));
}

TEST(Rect2, ComparisonsAndFiniteness) {
	const Rect2 r(1, 2, 3, 4);
	EXPECT_TRUE(r.is_equal_approx(Rect2(1.000001f, 2, 3, 4.000001f)));
	EXPECT_FALSE(r.is_equal_approx(Rect2(1, 2, 3, 4.001f)));
	EXPECT_TRUE(Rect2(NaNf, 0, 1, 1).is_same(Rect2(NaNf, 0, 1, 1)));
	EXPECT_FALSE(Rect2(NaNf, 0, 1, 1).is_equal_approx(Rect2(NaNf, 0, 1, 1)));
	EXPECT_FALSE(Rect2(0, 0, 1, 1).is_same(Rect2(0, 0, 1, -1)));
	EXPECT_TRUE(r.is_finite());
	EXPECT_FALSE(Rect2(0, 0, std::numeric_limits<float>::infinity(), 1).is_finite());
	EXPECT_FALSE(Rect2(0, NaNf, 1, 1).is_finite());
}

TEST(Rect2, TextAndConversions) {
	EXPECT_EQ(text(String(Rect2(1, 2.5f, 3, 4))), "[P: (1.0, 2.5), S: (3.0, 4.0)]");
	EXPECT_EQ(text(String(Rect2i(1, -2, 3, 4))), "[P: (1, -2), S: (3, 4)]");
	// Position and size truncated separately; the end is not recomputed.
	EXPECT_EQ(Rect2i(Rect2(Vector2(1.9f, -1.9f), Vector2(2.5f, 2.5f))), Rect2i(1, -1, 2, 2));
	EXPECT_EQ(Rect2i(Rect2(NaNf, 0, 3e9f, 1)), Rect2i(INT32_MIN, 0, INT32_MIN, 1));
	const Rect2 back = Rect2i(1, -2, 3, 4);
	EXPECT_EQ(back, Rect2(1, -2, 3, 4));
}

TEST(Rect2, IntersectsTransformed) {
	const Rect2 unit(0, 0, 1, 1);
	EXPECT_TRUE(unit.intersects_transformed(Transform2D(), unit));
	// Sharing an edge only.
	EXPECT_FALSE(unit.intersects_transformed(Transform2D(0, Vector2(1, 0)), unit));
	EXPECT_TRUE(unit.intersects_transformed(Transform2D(0, Vector2(0.5f, 0.5f)), unit));
	// A diamond whose corner would overlap the box on both own axes but
	// which lies beyond the diagonal.
	EXPECT_FALSE(unit.intersects_transformed(Transform2D((float)Math_PI / 4, Vector2(1.8f, 1.8f)) , Rect2(-0.5f, -0.5f, 1, 1)));
	EXPECT_TRUE(unit.intersects_transformed(Transform2D((float)Math_PI / 4, Vector2(1.2f, 1.2f)), Rect2(-0.5f, -0.5f, 1, 1)));
}

// Rect2i queries: 32-bit arithmetic that wraps instead of widening.
TEST(Rect2i, Area) {
	struct Case {
		Vector2i size;
		int32_t area;
		bool has_area;
	};
	const Case cases[] = {
		{ Vector2i(3, 4), 12, true },
		{ Vector2i(-3, 4), -12, false },
		{ Vector2i(-3, -4), 12, false },
		{ Vector2i(65536, 65536), 0, true },
		{ Vector2i(65536, 32768), INT32_MIN, true },
		{ Vector2i(65536, 65537), 65536, true },
		{ Vector2i(0, 5), 0, false },
		{ Vector2i(5, 0), 0, false },
		{ Vector2i(5, -1), -5, false },
		{ Vector2i(1, 1), 1, true },
	};
	for (const Case &c : cases) {
		const Rect2i r(Vector2i(7, -7), c.size);
		EXPECT_EQ(r.get_area(), c.area) << text(String(r));
		EXPECT_EQ(r.has_area(), c.has_area) << text(String(r));
	}
}

TEST(Rect2i, HasPoint) {
	struct Case {
		Rect2i rect;
		Vector2i point;
		bool inside;
	};
	const Rect2i r(1, 2, 3, 4);
	const Case cases[] = {
		{ r, Vector2i(1, 2), true },
		{ r, Vector2i(3, 5), true },
		{ r, Vector2i(4, 2), false },
		{ r, Vector2i(1, 6), false },
		{ r, Vector2i(0, 3), false },
		{ Rect2i(0, 0, 0, 5), Vector2i(0, 0), false },
		// The end wraps round to INT32_MAX and so holds the point.
		{ Rect2i(INT32_MIN, 0, -1, 1), Vector2i(0, 0), true },
		// The end wraps round to INT32_MIN: nothing is inside.
		{ Rect2i(INT32_MAX, 0, 1, 1), Vector2i(INT32_MAX, 0), false },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(c.rect.has_point(c.point), c.inside) << text(String(c.rect)) << " " << text(String(c.point));
	}
}

TEST(Rect2i, InlineQueries) {
	const Rect2i r(1, 2, 3, 4);
	EXPECT_EQ(r.get_end(), Vector2i(4, 6));
	EXPECT_EQ(r.get_center(), Vector2i(2, 4));
	EXPECT_EQ(Rect2i(0, 0, -3, -3).get_center(), Vector2i(-1, -1));
	EXPECT_FALSE(r.intersects(Rect2i(4, 2, 1, 1)));
	EXPECT_TRUE(r.intersects(Rect2i(3, 5, 5, 5)));
	EXPECT_TRUE(r.encloses(r));
	EXPECT_FALSE(r.encloses(Rect2i(0, 2, 2, 2)));
	EXPECT_EQ(r.intersection(Rect2i(3, 5, 5, 5)), Rect2i(3, 5, 1, 1));
	EXPECT_EQ(r.intersection(Rect2i(4, 2, 1, 1)), Rect2i());
	EXPECT_EQ(r.merge(Rect2i(-1, 5, 1, 10)), Rect2i(-1, 2, 5, 13));
	EXPECT_EQ(r.expand(Vector2i(0, 10)), Rect2i(0, 2, 4, 8));
	EXPECT_EQ(r.grow(1), Rect2i(0, 1, 5, 6));
	EXPECT_EQ(r.grow_individual(1, 2, 3, 4), Rect2i(0, 0, 7, 10));
	EXPECT_EQ(r.grow_side(1, 2), Rect2i(1, 0, 3, 6));
	EXPECT_EQ(r.grow_side(-1, 2), r);
	EXPECT_EQ(Rect2i(1, 1, -2, 3).abs(), Rect2i(-1, 1, 2, 3));
}

} // namespace
