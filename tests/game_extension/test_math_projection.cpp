// The library's Projection: the builders and inversion as the engine's, the
// getters that work from the normalised clip planes, and the reports with
// their fixed lines.

#include "value_fixture.h"

#include <velmor_cpp/variant/projection.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velmor_test {
namespace {

using velmor::Projection;
using velmor::Vector2;
using velmor::Vector3;
using velmor::Vector4;

const float NAN_F = std::numeric_limits<float>::quiet_NaN();

Projection zero_matrix() {
	Projection p;
	p.set_zero();
	return p;
}

using ProjectionTest = ValueTest;

TEST(LibraryProjection, PerspectiveGettersFromTheClipPlanes) {
	Projection p;
	p.set_perspective(90, 1, 0.1f, 100, false);
	EXPECT_NEAR(p.get_z_near(), 0.1f, 1e-6f);
	EXPECT_NEAR(p.get_z_far(), 100, 1e-3f);
	EXPECT_NEAR(p.get_fov(), 90, 1e-4f);
	EXPECT_NEAR(p.get_aspect(), 1, 1e-6f);
	EXPECT_FALSE(p.is_orthogonal());
	EXPECT_NEAR(p.get_lod_multiplier(), 2 / p.columns[0][0], 1e-5f);
	EXPECT_NEAR(p.get_lod_multiplier(), 2, 1e-5f);
	EXPECT_TRUE(p.get_viewport_half_extents().is_equal_approx(Vector2(0.1f, 0.1f)));
	EXPECT_TRUE(p.get_far_plane_half_extents().is_equal_approx(Vector2(100, 100)));

	Projection wide;
	wide.set_perspective(60, 2, 1, 10, false);
	EXPECT_NEAR(wide.get_aspect(), 2, 1e-5f);
	EXPECT_NEAR(wide.get_fov(), 2 * std::atan(2 * std::tan(30 * 3.14159265 / 180)) * 180 / 3.14159265, 1e-3f);
	Projection flipped;
	flipped.set_perspective(60, 2, 1, 10, true);
	EXPECT_NEAR(flipped.get_fov(), 60, 1e-3f);

	// Degenerate input leaves the matrix as it was.
	Projection unchanged;
	unchanged.set_perspective(90, 0, 0.1f, 100);
	unchanged.set_perspective(90, 1, 5, 5);
	unchanged.set_perspective(0, 1, 0.1f, 100);
	EXPECT_EQ(unchanged, Projection());

	p.adjust_perspective_znear(1);
	EXPECT_NEAR(p.get_z_near(), 1, 1e-5f);
	EXPECT_NEAR(p.get_z_far(), 100, 1e-2f);
	EXPECT_EQ(Projection::create_perspective(90, 1, 0.1f, 100).perspective_znear_adjusted(1), p);
}

TEST(LibraryProjection, OrthographicGettersFromTheClipPlanes) {
	Projection p;
	p.set_orthogonal(-2, 2, -1, 1, 0, 10);
	EXPECT_TRUE(p.is_orthogonal());
	EXPECT_EQ(p.get_fov(), 0);
	EXPECT_EQ(p.get_viewport_half_extents(), Vector2(2, 1));
	// The half extent, half of the engine's 2 / m00.
	EXPECT_EQ(p.get_lod_multiplier(), 2);
	EXPECT_NEAR(p.get_z_far(), 10, 1e-5f);
	EXPECT_EQ(Projection::create_orthogonal_aspect(4, 2, 0, 10), Projection::create_orthogonal(-4, 4, -2, 2, 0, 10));
}

TEST(LibraryProjection, ZeroAndIdentityMatrices) {
	EXPECT_EQ(Projection().get_pixels_per_meter(100), 100);
	EXPECT_EQ(zero_matrix().get_viewport_half_extents(), Vector2(0, 0));
	EXPECT_TRUE(std::isnan(zero_matrix().get_aspect()));
	// Defined for every input: a NaN quotient gives INT32_MIN.
	EXPECT_EQ(zero_matrix().get_pixels_per_meter(100), INT32_MIN);
	Projection huge;
	huge.columns[0][0] = 3e38f;
	EXPECT_EQ(huge.get_pixels_per_meter(100), INT32_MIN);
}

TEST(LibraryProjection, ConstructionAndProducts) {
	const Projection p(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
	EXPECT_EQ(p.columns[0], Vector4(1, 2, 3, 4));
	EXPECT_EQ(p.columns[3], Vector4(13, 14, 15, 16));
	EXPECT_EQ(Projection(Vector4(1, 0, 0, 0), Vector4(0, 2, 0, 0), Vector4(0, 0, 3, 0), Vector4(0, 0, 0, 4)).xform(Vector4(1, 1, 1, 1)), Vector4(1, 2, 3, 4));
	EXPECT_EQ(p * Vector4(1, 0, 0, 0), Vector4(1, 2, 3, 4));
	EXPECT_EQ(p.xform_inv(Vector4(1, 0, 0, 0)), Vector4(1, 5, 9, 13));
	EXPECT_EQ(p * Projection(), p);
	EXPECT_EQ(Projection() * p, p);
	const Projection scale = Projection::create_fit_aabb(velmor::AABB(Vector3(-1, -1, -1), Vector3(2, 2, 2)));
	EXPECT_EQ(scale, Projection());
	EXPECT_EQ((p * p).columns[0][0], 1 * 1 + 5 * 2 + 9 * 3 + 13 * 4);

	const velmor::Transform3D transform(velmor::Basis(1, 2, 3, 4, 5, 6, 7, 8, 9), Vector3(10, 11, 12));
	const Projection from_transform(transform);
	EXPECT_EQ(from_transform.columns[0], Vector4(1, 4, 7, 0));
	EXPECT_EQ(from_transform.columns[3], Vector4(10, 11, 12, 1));
	EXPECT_EQ(velmor::Transform3D(from_transform), transform);
	EXPECT_EQ(p.flipped_y().columns[1], Vector4(-5, -6, -7, -8));
	EXPECT_EQ(p.jitter_offseted(Vector2(1, 2)).columns[3], Vector4(14, 16, 15, 16));
	EXPECT_FLOAT_EQ(Projection::create_depth_correction(true).columns[1][1], -1);
	EXPECT_FLOAT_EQ(Projection().determinant(), 1);
	EXPECT_FLOAT_EQ(p.determinant(), 0);
}

TEST_F(ProjectionTest, InversionAndEndpoints) {
	Projection p;
	p.set_perspective(70, 1.5f, 0.5f, 50);
	const Projection product = p * p.inverse();
	for (int c = 0; c < 4; c++) {
		EXPECT_TRUE(product.columns[c].is_equal_approx(Projection().columns[c])) << c;
	}

	Vector3 corners[8];
	const velmor::Transform3D moved(velmor::Basis(), Vector3(10, 0, 0));
	ASSERT_TRUE(Projection().get_endpoints(moved, corners));
	for (const Vector3 &corner : corners) {
		EXPECT_FLOAT_EQ(std::fabs(corner.x - 10), 1);
		EXPECT_FLOAT_EQ(std::fabs(corner.y), 1);
		EXPECT_FLOAT_EQ(std::fabs(corner.z), 1);
	}
	// Far (z = -1 for the identity's planes) before near.
	EXPECT_NE(corners[0].z, corners[4].z);

	const velmor::Vector<velmor::Plane> planes = p.get_projection_planes(velmor::Transform3D());
	ASSERT_EQ(planes.size(), 6);
	EXPECT_TRUE(planes[Projection::PLANE_NEAR].normal.is_equal_approx(Vector3(0, 0, 1)));
	EXPECT_NEAR(planes[Projection::PLANE_NEAR].d, -0.5f, 1e-5f);
	EXPECT_EQ(p.get_projection_plane(static_cast<Projection::Planes>(6)), velmor::Plane(0, 0, 0, 0));
	const velmor::Vector<velmor::Plane> shifted = p.get_projection_planes(moved);
	EXPECT_NEAR(shifted[Projection::PLANE_NEAR].d, -0.5f, 1e-5f);
	EXPECT_TRUE(shifted[Projection::PLANE_LEFT].normal.is_equal_approx(planes[Projection::PLANE_LEFT].normal));
}

TEST_F(ProjectionTest, RefusedFrustumsKeepTheMatrixAndNameTheirLine) {
	struct Case {
		float left, right, bottom, top, near_plane, far_plane;
		const char *condition;
		int line;
	};
	const Case cases[] = {
		{ 1, -1, -1, 1, 0.1f, 10, "Condition \"p_right <= p_left\" is true.", 367 },
		{ -1, 1, 1, 1, 0.1f, 10, "Condition \"p_top <= p_bottom\" is true.", 368 },
		{ -1, 1, -1, 1, 10, 10, "Condition \"p_far <= p_near\" is true.", 369 },
	};
	for (const Case &c : cases) {
		harness.clear_records();
		Projection p(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
		const Projection before = p;
		p.set_frustum(c.left, c.right, c.bottom, c.top, c.near_plane, c.far_plane);
		EXPECT_EQ(p, before);
		EXPECT_EQ(Projection::create_frustum(c.left, c.right, c.bottom, c.top, c.near_plane, c.far_plane), Projection());
		const std::vector<Report> reports = library_reports();
		ASSERT_EQ(reports.size(), 2u);
		EXPECT_EQ(reports[0].function, "set_frustum");
		EXPECT_EQ(reports[0].file, "src/variant/projection.cpp");
		EXPECT_EQ(reports[0].line, c.line);
		EXPECT_EQ(reports[0].description, c.condition);
	}

	// The size form refuses the same way.
	harness.clear_records();
	Projection sized;
	sized.set_frustum(1, 1, Vector2(), 1, 1);
	EXPECT_EQ(sized, Projection());
	ASSERT_EQ(library_reports().size(), 1u);
	EXPECT_EQ(library_reports()[0].line, 369);

	Projection accepted;
	accepted.set_frustum(-1, 1, -1, 1, 1, 10);
	EXPECT_EQ(accepted.columns[2][3], -1);
	EXPECT_NEAR(accepted.get_z_near(), 1, 1e-5f);
}

TEST_F(ProjectionTest, ZeroPivotsAreReportedAndLeaveTheMatrix) {
	struct Case {
		Vector4 diagonal;
		const char *condition;
		int line;
	};
	const Case cases[] = {
		{ Vector4(0, 0, 0, 0), "Condition \"0.0 == r0[0]\" is true.", 665 },
		{ Vector4(1, 0, 1, 1), "Condition \"0.0 == r1[1]\" is true.", 715 },
		{ Vector4(1, 1, 0, 1), "Condition \"0.0 == r2[2]\" is true.", 749 },
		{ Vector4(1, 1, 1, 0), "Condition \"0.0 == r3[3]\" is true.", 760 },
	};
	for (const Case &c : cases) {
		harness.clear_records();
		Projection p = zero_matrix();
		for (int i = 0; i < 4; i++) {
			p.columns[i][i] = c.diagonal[i];
		}
		const Projection before = p;
		p.invert();
		EXPECT_EQ(p, before);
		const std::vector<Report> reports = library_reports();
		ASSERT_EQ(reports.size(), 1u);
		EXPECT_EQ(reports[0].function, "invert");
		EXPECT_EQ(reports[0].line, c.line);
		EXPECT_EQ(reports[0].description, c.condition);
	}
}

TEST_F(ProjectionTest, EndpointsOfPlanesThatDoNotMeet) {
	Vector3 corners[8];
	const Vector3 untouched(7, 7, 7);
	for (Vector3 &corner : corners) {
		corner = untouched;
	}
	EXPECT_FALSE(zero_matrix().get_endpoints(velmor::Transform3D(), corners));
	EXPECT_EQ(corners[0], untouched);
	const std::vector<Report> reports = library_reports();
	ASSERT_EQ(reports.size(), 1u);
	EXPECT_EQ(reports[0].function, "get_endpoints");
	EXPECT_EQ(reports[0].line, 504);
	EXPECT_EQ(reports[0].description, "Condition \"!res\" is true. Returning: false");
}

TEST_F(ProjectionTest, TextFormPrintsTheColumns) {
	EXPECT_EQ(text(velmor::String(Projection())), "[X: (1.0, 0.0, 0.0, 0.0), Y: (0.0, 1.0, 0.0, 0.0), Z: (0.0, 0.0, 1.0, 0.0), W: (0.0, 0.0, 0.0, 1.0)]");
}

TEST(LibraryProjection, HeadMountedAndStereoBuilders) {
	Projection left_eye = Projection::create_for_hmd(1, 1, 0.064f, 0.12f, 0.05f, 1.5f, 0.1f, 100);
	Projection right_eye = Projection::create_for_hmd(2, 1, 0.064f, 0.12f, 0.05f, 1.5f, 0.1f, 100);
	// The eyes mirror each other.
	EXPECT_FLOAT_EQ(left_eye.columns[2][0], -right_eye.columns[2][0]);
	EXPECT_EQ(Projection::create_for_hmd(3, 1, 0.064f, 0.12f, 0.05f, 1.5f, 0.1f, 100), Projection());

	const Projection mono = Projection::create_perspective_hmd(90, 1, 0.1f, 100, false, 0, 0.064f, 1);
	Projection plain;
	plain.set_perspective(90, 1, 0.1f, 100);
	for (int c = 0; c < 4; c++) {
		EXPECT_TRUE(mono.columns[c].is_equal_approx(plain.columns[c])) << c;
	}
	const Projection left_stereo = Projection::create_perspective_hmd(90, 1, 0.1f, 100, false, 1, 0.064f, 1);
	EXPECT_NEAR(left_stereo.columns[3][0], 0.032f * left_stereo.columns[0][0], 1e-6f);
	EXPECT_FALSE(std::isnan(Projection::create_frustum_aspect(2, 1, Vector2(0.5f, 0), 1, 10).get_fov()));
}

} // namespace
} // namespace velmor_test
