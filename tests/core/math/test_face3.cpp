#include "core/math/face3.h"
#include "core/math/transform_3d.h"
#include "core/string/ustring.h"

#include "math_test_helpers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const Face3 FACE(Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(1, 0, 0));

TEST(Face3, DegenerateAreaAndPlane) {
	EXPECT_FALSE(FACE.is_degenerate());
	EXPECT_EQ(FACE.get_area(), 0.5f);
	const Plane cw = FACE.get_plane(CLOCKWISE);
	EXPECT_TRUE(cw.normal.is_same(Vector3(0, 0, 1)));
	EXPECT_EQ(cw.d, 0.0f);
	EXPECT_TRUE(FACE.get_plane(COUNTERCLOCKWISE).normal.is_same(Vector3(0, 0, -1)));

	const Face3 twice(Vector3(1, 2, 3), Vector3(1, 2, 3), Vector3(4, 5, 6));
	EXPECT_TRUE(twice.is_degenerate());
	EXPECT_EQ(twice.get_area(), 0.0f);
	const Plane p = twice.get_plane();
	EXPECT_TRUE(p.normal.is_same(Vector3()));
	EXPECT_EQ(p.d, 0.0f);
	EXPECT_TRUE(Face3(Vector3(), Vector3(1, 0, 0), Vector3(2, 0, 0)).is_degenerate());
}

TEST(Face3, RayAndSegment) {
	Vector3 hit(9, 9, 9);
	EXPECT_TRUE(FACE.intersects_ray(Vector3(0.2f, 0.2f, 2), Vector3(0, 0, -0.5f), &hit));
	EXPECT_TRUE(hit.is_same(Vector3(0.2f, 0.2f, 0)));
	EXPECT_TRUE(FACE.intersects_ray(Vector3(0.2f, 0.2f, 2), Vector3(0, 0, -1)));

	struct Case {
		const char *name;
		Vector3 from, dir;
	};
	const Case misses[] = {
		{ "pointing away", Vector3(0.2f, 0.2f, 1), Vector3(0, 0, 1) },
		{ "starting on the plane", Vector3(0.2f, 0.2f, 0), Vector3(0, 0, 1) },
		{ "starting on the face", Vector3(0.2f, 0.2f, 0), Vector3(0, 0, -1) },
		{ "parallel", Vector3(-1, 0.2f, 0), Vector3(1, 0, 0) },
		{ "beside the face", Vector3(0.8f, 0.8f, 1), Vector3(0, 0, -1) },
		{ "closer than the limit", Vector3(0.2f, 0.2f, 0.000005f), Vector3(0, 0, -1) },
	};
	for (const Case &c : misses) {
		hit = Vector3(9, 9, 9);
		EXPECT_FALSE(FACE.intersects_ray(c.from, c.dir, &hit)) << c.name;
		EXPECT_TRUE(hit.is_same(Vector3(9, 9, 9))) << c.name;
	}

	// The segment's end point counts; stopping short does not.
	EXPECT_TRUE(FACE.intersects_segment(Vector3(0.2f, 0.2f, 1), Vector3(0.2f, 0.2f, 0), &hit));
	EXPECT_TRUE(hit.is_same(Vector3(0.2f, 0.2f, 0)));
	EXPECT_FALSE(FACE.intersects_segment(Vector3(0.2f, 0.2f, 1), Vector3(0.2f, 0.2f, 0.1f), &hit));
	EXPECT_TRUE(FACE.intersects_segment(Vector3(0.2f, 0.2f, -1), Vector3(0.2f, 0.2f, 1)));
}

struct CapturedErrors {
	CapturedErrors() { testing::internal::CaptureStderr(); }
	std::string text() { return testing::internal::GetCapturedStderr(); }
};

TEST(Face3, SplitByPlane) {
	const Plane y0(Vector3(0, 1, 0), 0);
	Face3 out[3];
	bool over[3];

	const Face3 above(Vector3(0, 1, 0), Vector3(1, 2, 0), Vector3(0, 3, 1));
	ASSERT_EQ(above.split_by_plane(y0, out, over), 1);
	EXPECT_TRUE(over[0]);
	EXPECT_TRUE(out[0].vertex[1].is_same(Vector3(1, 2, 0)));

	// One vertex over, two under: one face over, two under.
	const Face3 cut(Vector3(0, 1, 0), Vector3(1, -1, 0), Vector3(-1, -1, 0));
	ASSERT_EQ(cut.split_by_plane(y0, out, over), 3);
	EXPECT_TRUE(over[0]);
	EXPECT_FALSE(over[1]);
	EXPECT_FALSE(over[2]);
	const float area = out[0].get_area() + out[1].get_area() + out[2].get_area();
	EXPECT_NEAR(area, cut.get_area(), 1e-6f);
	for (int i = 0; i < 3; i++) {
		for (int j = 0; j < 3; j++) {
			const float y = out[i].vertex[j].y;
			EXPECT_TRUE(over[i] ? y >= -1e-6f : y <= 1e-6f);
		}
	}

	// In the plane: the same triangle on both sides.
	const Face3 flat(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, 1));
	ASSERT_EQ(flat.split_by_plane(y0, out, over), 2);
	EXPECT_TRUE(over[0]);
	EXPECT_FALSE(over[1]);
	EXPECT_TRUE(out[0].vertex[2].is_same(flat.vertex[2]));
	EXPECT_TRUE(out[1].vertex[2].is_same(flat.vertex[2]));

	struct Case {
		const char *name;
		Face3 face;
		const char *message;
	};
	const Case failures[] = {
		{ "degenerate", Face3(Vector3(0, 1, 0), Vector3(0, 1, 0), Vector3(1, -1, 0)), "Condition \"is_degenerate()\" is true. Returning: 0" },
		{ "vertex on the plane between the sides", Face3(Vector3(0, 0, 0), Vector3(1, 1, 0), Vector3(1, -1, 0)), "Condition \"above_count >= 4 && below_count >= 4\" is true. Returning: 0" },
	};
	for (const Case &c : failures) {
		CapturedErrors errors;
		EXPECT_EQ(c.face.split_by_plane(y0, out, over), 0) << c.name;
		const std::string text = errors.text();
		EXPECT_NE(text.find(c.message), std::string::npos) << c.name << ": " << text;
	}
}

TEST(Face3, IntersectsAabb) {
	const AABB box(Vector3(0, 0, 0), Vector3(1, 1, 1));
	EXPECT_TRUE(Face3(Vector3(-1, 0.5f, -1), Vector3(3, 0.5f, -1), Vector3(-1, 0.5f, 3)).intersects_aabb(box));
	// Apart along an axis.
	EXPECT_FALSE(Face3(Vector3(2, 0, 0), Vector3(3, 0, 0), Vector3(2, 1, 0)).intersects_aabb(box));
	// The ranges overlap the box on every axis but the plane misses it.
	EXPECT_FALSE(Face3(Vector3(1.2f, 2, 0.5f), Vector3(2, 1.2f, 0.5f), Vector3(1.6f, 1.6f, 1.5f)).intersects_aabb(box));
	// The plane crosses the box and the ranges overlap, but an edge axis
	// separates: the face passes beside a corner.
	EXPECT_FALSE(Face3(Vector3(0.5f, 1.8f, 0.5f), Vector3(1.8f, 0.5f, 0.5f), Vector3(1.8f, 1.8f, 0.5f)).intersects_aabb(box));
	EXPECT_TRUE(Face3(Vector3(0.3f, 1.6f, 0.5f), Vector3(1.6f, 0.3f, 0.5f), Vector3(1.6f, 1.6f, 0.5f)).intersects_aabb(box));
}

TEST(Face3, ProjectRangeAndSupport) {
	const Transform3D moved(Basis(), Vector3(0, 0, 5));
	float lo = 0, hi = 0;
	FACE.project_range(Vector3(0, 1, 0), moved, lo, hi);
	EXPECT_EQ(lo, 0.0f);
	EXPECT_EQ(hi, 1.0f);
	FACE.project_range(Vector3(0, 0, 1), moved, lo, hi);
	EXPECT_EQ(lo, 5.0f);
	EXPECT_EQ(hi, 5.0f);

	Vector3 pts[3];
	int count = -1;
	// Flat-on: the whole face, limited by the room given.
	FACE.get_support(Vector3(0, 0, 1), moved, pts, &count, 3);
	EXPECT_EQ(count, 3);
	EXPECT_TRUE(pts[1].is_same(Vector3(0, 1, 5)));
	FACE.get_support(Vector3(0, 0, 1), moved, pts, &count, 1);
	EXPECT_EQ(count, 1);
	// Nearly perpendicular to the edge from vertex 0 to vertex 1 (along y),
	// away from the face normal: that edge's two end points.
	FACE.get_support(Vector3(-1, 0.01f, -0.2f).normalized(), moved, pts, &count, 3);
	ASSERT_EQ(count, 2);
	EXPECT_TRUE(pts[0].is_same(Vector3(0, 0, 5)));
	EXPECT_TRUE(pts[1].is_same(Vector3(0, 1, 5)));
	// Otherwise the furthest vertex.
	FACE.get_support(Vector3(1, -0.5f, 0), moved, pts, &count, 3);
	ASSERT_EQ(count, 1);
	EXPECT_TRUE(pts[0].is_same(Vector3(1, 0, 5)));
	count = -1;
	FACE.get_support(Vector3(1, 0, 0), moved, pts, &count, 0);
	EXPECT_EQ(count, -1);
}

TEST(Face3, ClosestPoint) {
	struct Case {
		const char *name;
		Vector3 point, expected;
	};
	const Case cases[] = {
		{ "on the face", Vector3(0.2f, 0.3f, 0), Vector3(0.2f, 0.3f, 0) },
		{ "above the face", Vector3(0.2f, 0.3f, 4), Vector3(0.2f, 0.3f, 0) },
		{ "beyond vertex 0", Vector3(-1, -1, 0), Vector3(0, 0, 0) },
		{ "beyond vertex 1", Vector3(-0.5f, 3, 1), Vector3(0, 1, 0) },
		{ "beyond vertex 2", Vector3(3, -0.5f, 0), Vector3(1, 0, 0) },
		{ "beside the x = 0 edge", Vector3(-2, 0.5f, 0), Vector3(0, 0.5f, 0) },
		{ "beside the y = 0 edge", Vector3(0.5f, -2, 1), Vector3(0.5f, 0, 0) },
		{ "beside the long edge", Vector3(1, 1, 0), Vector3(0.5f, 0.5f, 0) },
	};
	for (const Case &c : cases) {
		const Vector3 got = FACE.get_closest_point_to(c.point);
		EXPECT_NEAR(got.x, c.expected.x, 1e-6f) << c.name;
		EXPECT_NEAR(got.y, c.expected.y, 1e-6f) << c.name;
		EXPECT_NEAR(got.z, c.expected.z, 1e-6f) << c.name;
	}
}

TEST(Face3, RandomPointInside) {
	const Face3 f(Vector3(0, 0, 0), Vector3(4, 0, 0), Vector3(0, 4, 0));
	for (int i = 0; i < 100; i++) {
		const Vector3 p = f.get_random_point_inside();
		EXPECT_GE(p.x, -1e-6f);
		EXPECT_GE(p.y, -1e-6f);
		EXPECT_LE(p.x + p.y, 4.0f + 1e-5f);
		EXPECT_EQ(p.z, 0.0f);
	}
}

TEST(Face3, Text) {
	EXPECT_EQ(str(String(FACE)), "(0.0, 0.0, 0.0), (0.0, 1.0, 0.0), (1.0, 0.0, 0.0)");
}

} // namespace
