#include "core/math/aabb.h"
#include "core/string/ustring.h"

#include "math_test_helpers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>

using testing::HasSubstr;

namespace {

std::string text(const String &p_string) {
	return std::string(p_string.utf8().get_data());
}

void expect_exact(const Vector3 &p_got, const Vector3 &p_expected) {
	EXPECT_EQ(p_got.x, p_expected.x);
	EXPECT_EQ(p_got.y, p_expected.y);
	EXPECT_EQ(p_got.z, p_expected.z);
}

void expect_box(const AABB &p_got, const AABB &p_expected) {
	EXPECT_TRUE(p_got.is_same(p_expected)) << text(String(p_got)) << " != " << text(String(p_expected));
}

const AABB unit(Vector3(0, 0, 0), Vector3(1, 1, 1));

TEST(AABB, TouchingBoxes) {
	// Sharing the face x = 1.
	const AABB next(Vector3(1, 0, 0), Vector3(1, 1, 1));
	EXPECT_FALSE(unit.intersects(next));
	EXPECT_FALSE(next.intersects(unit));
	expect_box(unit.intersection(next), AABB(Vector3(1, 0, 0), Vector3(0, 1, 1)));
	// Sharing an edge and a corner only.
	EXPECT_FALSE(unit.intersects(AABB(Vector3(1, 1, 0), Vector3(1, 1, 1))));
	expect_box(unit.intersection(AABB(Vector3(1, 1, 1), Vector3(1, 1, 1))), AABB(Vector3(1, 1, 1), Vector3(0, 0, 0)));
	// Any gap gives the all-zero box.
	expect_box(unit.intersection(AABB(Vector3(0, 0, 1.5f), Vector3(1, 1, 1))), AABB());

	const AABB overlap(Vector3(0.5f, -1, 0.25f), Vector3(1, 3, 0.5f));
	EXPECT_TRUE(unit.intersects(overlap));
	expect_box(unit.intersection(overlap), AABB(Vector3(0.5f, 0, 0.25f), Vector3(0.5f, 1, 0.5f)));

	// The boundary belongs to the box for points and enclosed boxes.
	EXPECT_TRUE(unit.has_point(Vector3(1, 0.5f, 0)));
	EXPECT_TRUE(unit.has_point(Vector3(1, 1, 1)));
	EXPECT_FALSE(unit.has_point(Vector3(1.0001f, 0.5f, 0.5f)));
	EXPECT_FALSE(unit.has_point(Vector3(0.5f, 0.5f, -0.0001f)));
	EXPECT_TRUE(unit.encloses(unit));
	EXPECT_TRUE(unit.encloses(AABB(Vector3(0, 0.5f, 0), Vector3(1, 0.5f, 0.5f))));
	EXPECT_FALSE(unit.encloses(AABB(Vector3(0, 0.5f, 0), Vector3(1, 0.6f, 0.5f))));
}

TEST(AABB, MergeExpandGrowAbs) {
	expect_box(AABB(Vector3(5, 5, 5), Vector3(1, 1, 1)).merge(AABB()), AABB(Vector3(0, 0, 0), Vector3(6, 6, 6)));
	AABB m = unit;
	m.merge_with(AABB(Vector3(-1, 2, 0.5f), Vector3(1, 1, 0.25f)));
	expect_box(m, AABB(Vector3(-1, 0, 0), Vector3(2, 3, 1)));

	expect_box(unit.expand(Vector3(2, -1, 0.5f)), AABB(Vector3(0, -1, 0), Vector3(2, 2, 1)));
	expect_box(unit.expand(Vector3(0.5f, 0.5f, 0.5f)), unit);

	expect_box(unit.grow(-1), AABB(Vector3(1, 1, 1), Vector3(-1, -1, -1)));
	expect_box(unit.grow(0.5f), AABB(Vector3(-0.5f, -0.5f, -0.5f), Vector3(2, 2, 2)));

	expect_box(AABB(Vector3(1, 1, 1), Vector3(-2, 3, -4)).abs(), AABB(Vector3(-1, 1, -3), Vector3(2, 3, 4)));
	EXPECT_EQ(AABB(Vector3(), Vector3(2, 3, -4)).get_volume(), -24.0f);
	expect_exact(AABB(Vector3(1, 2, 3), Vector3(2, 4, 6)).get_center(), Vector3(2, 4, 6));
	EXPECT_TRUE(unit.has_volume());
	EXPECT_FALSE(AABB(Vector3(), Vector3(1, 0, 1)).has_volume());
	EXPECT_TRUE(AABB(Vector3(), Vector3(0, 0, 1)).has_surface());
	EXPECT_FALSE(AABB().has_surface());
}

TEST(AABB, Axes) {
	struct Case {
		Vector3 size;
		int longest;
		int shortest;
	};
	const Case cases[] = {
		{ Vector3(1, 1, 1), 0, 0 },
		{ Vector3(1, 2, 2), 1, 0 },
		{ Vector3(2, 1, 2), 0, 1 },
		{ Vector3(2, 2, 1), 0, 2 },
		{ Vector3(1, 2, 3), 2, 0 },
		{ Vector3(3, 2, 1), 0, 2 },
		{ Vector3(2, 3, 1), 1, 2 },
	};
	const Vector3 axes[3] = { Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1) };
	for (const Case &c : cases) {
		const AABB box(Vector3(), c.size);
		SCOPED_TRACE(text(String(box)));
		EXPECT_EQ(box.get_longest_axis_index(), c.longest);
		EXPECT_EQ(box.get_shortest_axis_index(), c.shortest);
		expect_exact(box.get_longest_axis(), axes[c.longest]);
		expect_exact(box.get_shortest_axis(), axes[c.shortest]);
		EXPECT_EQ(box.get_longest_axis_size(), c.size[c.longest]);
		EXPECT_EQ(box.get_shortest_axis_size(), c.size[c.shortest]);
	}
}

TEST(AABB, RayTest) {
	struct Case {
		Vector3 from, dir;
		bool hit;
		bool inside;
		Vector3 point, normal;
	};
	const Case cases[] = {
		{ Vector3(-1, 0.5f, 0.5f), Vector3(1, 0, 0), true, false, Vector3(0, 0.5f, 0.5f), Vector3(-1, 0, 0) },
		{ Vector3(0.5f, 3, 0.5f), Vector3(0, -2, 0), true, false, Vector3(0.5f, 1, 0.5f), Vector3(0, 1, 0) },
		// Pointing away.
		{ Vector3(-1, 0.5f, 0.5f), Vector3(-1, 0, 0), false, false, Vector3(), Vector3() },
		// Parallel to a slab, outside it.
		{ Vector3(-1, 2, 0.5f), Vector3(1, 0, 0), false, false, Vector3(), Vector3() },
		// Parallel, origin exactly on the slab boundary: not rejected.
		{ Vector3(-1, 1, 0.5f), Vector3(1, 0, 0), true, false, Vector3(0, 1, 0.5f), Vector3(-1, 0, 0) },
		// From inside: the point is on the face behind the origin.
		{ Vector3(0.5f, 0.25f, 0.5f), Vector3(0, 1, 0), true, true, Vector3(0.5f, 0, 0.5f), Vector3(0, -1, 0) },
		// Entering through the edge x = 0, y = 0: ties go to the later axis.
		{ Vector3(-1, -1, 0.5f), Vector3(1, 1, 0), true, false, Vector3(0, 0, 0.5f), Vector3(0, -1, 0) },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(text(String(c.from)) + " along " + text(String(c.dir)));
		bool inside = !c.inside;
		Vector3 point(9, 9, 9), normal(9, 9, 9);
		EXPECT_EQ(unit.find_intersects_ray(c.from, c.dir, inside, &point, &normal), c.hit);
		if (c.hit) {
			EXPECT_EQ(inside, c.inside);
			expect_exact(point, c.point);
			expect_exact(normal, c.normal);
		}
		bool inside_only;
		EXPECT_EQ(unit.find_intersects_ray(c.from, c.dir, inside_only), c.hit);
	}
}

TEST(AABB, SegmentTest) {
	struct Case {
		Vector3 from, to;
		bool hit;
		Vector3 point, normal;
	};
	const Case cases[] = {
		{ Vector3(-1, 0.5f, 0.5f), Vector3(2, 0.5f, 0.5f), true, Vector3(0, 0.5f, 0.5f), Vector3(-1, 0, 0) },
		{ Vector3(0.5f, 0.5f, 3), Vector3(0.5f, 0.5f, -1), true, Vector3(0.5f, 0.5f, 1), Vector3(0, 0, 1) },
		// Starts inside.
		{ Vector3(0.5f, 0.5f, 0.5f), Vector3(5, 5, 5), true, Vector3(0.5f, 0.5f, 0.5f), Vector3(0, 0, 0) },
		// Stops short.
		{ Vector3(-3, 0.5f, 0.5f), Vector3(-1, 0.5f, 0.5f), false, Vector3(), Vector3() },
		// Beside the box.
		{ Vector3(-1, 2, 0.5f), Vector3(2, 2, 0.5f), false, Vector3(), Vector3() },
		// Through the edge x = 0, y = 0: ties keep the earlier axis.
		{ Vector3(-1, -1, 0.5f), Vector3(1, 1, 0.5f), true, Vector3(0, 0, 0.5f), Vector3(-1, 0, 0) },
		// Ends exactly on the face.
		{ Vector3(-1, 0.5f, 0.5f), Vector3(0, 0.5f, 0.5f), true, Vector3(0, 0.5f, 0.5f), Vector3(-1, 0, 0) },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(text(String(c.from)) + " -> " + text(String(c.to)));
		Vector3 point(9, 9, 9), normal(9, 9, 9);
		EXPECT_EQ(unit.find_intersects_segment(c.from, c.to, &point, &normal), c.hit);
		if (c.hit) {
			expect_exact(point, c.point);
			expect_exact(normal, c.normal);
		}
		EXPECT_EQ(unit.find_intersects_segment(c.from, c.to), c.hit);
	}
}

TEST(AABB, PlaneTest) {
	// Through the middle.
	EXPECT_TRUE(unit.intersects_plane(Plane(Vector3(0, 1, 0), 0.5f)));
	// Touching from below (all corners at distance <= 0): no.
	EXPECT_FALSE(unit.intersects_plane(Plane(Vector3(0, 1, 0), 1)));
	// Touching from above: yes, the corners on the plane count as under.
	EXPECT_TRUE(unit.intersects_plane(Plane(Vector3(0, 1, 0), 0)));
	// Entirely on one side.
	EXPECT_FALSE(unit.intersects_plane(Plane(Vector3(0, 1, 0), -2)));
	EXPECT_FALSE(unit.intersects_plane(Plane(Vector3(0, 1, 0), 2)));
	// A NaN distance counts as under everywhere.
	EXPECT_FALSE(unit.intersects_plane(Plane(Vector3(0, 1, 0), NaNf)));
}

TEST(AABB, EdgesAndCorners) {
	const AABB box(Vector3(1, 2, 3), Vector3(1, 1, 1));
	const Vector3 p(1, 2, 3), e(2, 3, 4);
	const Vector3 expected[12][2] = {
		{ Vector3(e.x, p.y, p.z), Vector3(p.x, p.y, p.z) },
		{ Vector3(e.x, p.y, e.z), Vector3(e.x, p.y, p.z) },
		{ Vector3(p.x, p.y, e.z), Vector3(e.x, p.y, e.z) },
		{ Vector3(p.x, p.y, p.z), Vector3(p.x, p.y, e.z) },
		{ Vector3(p.x, e.y, p.z), Vector3(e.x, e.y, p.z) },
		{ Vector3(e.x, e.y, p.z), Vector3(e.x, e.y, e.z) },
		{ Vector3(e.x, e.y, e.z), Vector3(p.x, e.y, e.z) },
		{ Vector3(p.x, e.y, e.z), Vector3(p.x, e.y, p.z) },
		{ Vector3(p.x, p.y, e.z), Vector3(p.x, e.y, e.z) },
		{ Vector3(p.x, p.y, p.z), Vector3(p.x, e.y, p.z) },
		{ Vector3(e.x, p.y, p.z), Vector3(e.x, e.y, p.z) },
		{ Vector3(e.x, p.y, e.z), Vector3(e.x, e.y, e.z) },
	};
	for (int i = 0; i < 12; i++) {
		SCOPED_TRACE(i);
		Vector3 from, to;
		box.get_edge(i, from, to);
		expect_exact(from, expected[i][0]);
		expect_exact(to, expected[i][1]);
	}
	for (int bad : { 12, -1 }) {
		Vector3 from(7, 7, 7), to(8, 8, 8);
		testing::internal::CaptureStderr();
		box.get_edge(bad, from, to);
		const std::string err = testing::internal::GetCapturedStderr();
		EXPECT_THAT(err, HasSubstr("Index p_edge = " + std::to_string(bad) + " is out of bounds (12 = 12)."));
		expect_exact(from, Vector3(7, 7, 7));
		expect_exact(to, Vector3(8, 8, 8));
	}

	for (int i = 0; i < 8; i++) {
		const Vector3 corner = box.get_endpoint(i);
		expect_exact(corner, Vector3((i & 4) ? e.x : p.x, (i & 2) ? e.y : p.y, (i & 1) ? e.z : p.z));
	}
	testing::internal::CaptureStderr();
	expect_exact(box.get_endpoint(8), Vector3());
	EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("Method/function failed. Returning: Vector3()"));

	expect_exact(box.get_support(Vector3(1, -1, 0)), Vector3(2, 2, 3));
	expect_exact(box.get_support(Vector3(-0.0f, 5, 1)), Vector3(1, 3, 4));
}

TEST(AABB, ComparisonsAndText) {
	const AABB box(Vector3(1, 2, 3), Vector3(4, 5, 6));
	EXPECT_EQ(text(String(box)), "[P: (1.0, 2.0, 3.0), S: (4.0, 5.0, 6.0)]");
	EXPECT_TRUE(box.is_equal_approx(AABB(Vector3(1.000001f, 2, 3), Vector3(4, 5, 6.00001f))));
	EXPECT_FALSE(box.is_equal_approx(AABB(Vector3(1.001f, 2, 3), Vector3(4, 5, 6))));
	const AABB with_nan(Vector3(NaNf, 0, 0), Vector3(1, 1, 1));
	EXPECT_TRUE(with_nan.is_same(with_nan));
	EXPECT_FALSE(with_nan.is_equal_approx(with_nan));
	EXPECT_FALSE(with_nan == with_nan);
	EXPECT_TRUE(box.is_finite());
	EXPECT_FALSE(with_nan.is_finite());
	EXPECT_FALSE(AABB(Vector3(), Vector3(0, std::numeric_limits<float>::infinity(), 0)).is_finite());
}

} // namespace
