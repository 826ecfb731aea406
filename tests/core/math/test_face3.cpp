#include "core/math/face3.h"
#include "core/string/ustring.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string str(const String &p_s) {
	return p_s.utf8().get_data();
}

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

TEST(Face3, Text) {
	EXPECT_EQ(str(String(FACE)), "(0.0, 0.0, 0.0), (0.0, 1.0, 0.0), (1.0, 0.0, 0.0)");
}

} // namespace
