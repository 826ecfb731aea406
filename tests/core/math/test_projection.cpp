#include "core/math/aabb.h"
#include "core/math/plane.h"
#include "core/math/projection.h"
#include "core/math/rect2.h"
#include "core/math/transform_3d.h"
#include "core/string/ustring.h"

#include "math_test_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

struct CapturedErrors {
	CapturedErrors() { testing::internal::CaptureStderr(); }
	std::string text() { return testing::internal::GetCapturedStderr(); }
};

Projection filled(float p_start) {
	Projection p;
	for (int c = 0; c < 4; c++) {
		for (int r = 0; r < 4; r++) {
			p.columns[c][r] = p_start + c * 4 + r;
		}
	}
	return p;
}

TEST(Projection, BasicOperations) {
	EXPECT_EQ(Projection().determinant(), 1.0f);
	Projection z;
	z.set_all_zero();
	EXPECT_EQ(z.determinant(), 0.0f);
	z.set_identity();
	EXPECT_TRUE(z.is_same(Projection()));
	EXPECT_EQ(Projection::create_orthogonal(-1, 1, -2, 2, 0, 4).determinant(), 1.0f * 0.5f * -0.5f);
	// A permutation matrix: one odd swap.
	const Projection swap(Vector4(0, 1, 0, 0), Vector4(1, 0, 0, 0), Vector4(0, 0, 1, 0), Vector4(0, 0, 0, 1));
	EXPECT_EQ(swap.determinant(), -1.0f);

	const Projection m = filled(1);
	const Vector4 v(1, -2, 3, 0.5f);
	const Vector4 x = m.xform(v);
	EXPECT_TRUE(x.is_same(m * v));
	EXPECT_EQ(x.x, 1 * 1 - 2 * 5 + 3 * 9 + 0.5f * 13);
	// The transposed product equals the product by the transposed matrix.
	Projection t;
	for (int c = 0; c < 4; c++) {
		for (int r = 0; r < 4; r++) {
			t.columns[c][r] = m.columns[r][c];
		}
	}
	EXPECT_TRUE(m.xform_transposed(v).is_same(t.xform(v)));
}

TEST(Projection, CreatePerspective) {
	const Projection p = Projection::create_perspective(90, 1, 1, 3);
	EXPECT_NEAR(p.columns[0][0], 1.0f, 1e-6f);
	EXPECT_NEAR(p.columns[1][1], 1.0f, 1e-6f);
	EXPECT_EQ(p.columns[2][2], -2.0f);
	EXPECT_EQ(p.columns[3][2], -3.0f);
	EXPECT_EQ(p.columns[2][3], -1.0f);
	EXPECT_EQ(p.columns[3][3], 0.0f);
	EXPECT_EQ(p.columns[0][1], 0.0f);

	// Degenerate input: the identity, without a message.
	CapturedErrors errors;
	EXPECT_TRUE(Projection::create_perspective(60, 1, 2, 2).is_same(Projection()));
	EXPECT_TRUE(Projection::create_perspective(60, 0, 1, 2).is_same(Projection()));
	EXPECT_TRUE(Projection::create_perspective(0, 1, 1, 2).is_same(Projection()));
	EXPECT_EQ(errors.text(), "");

	// With flip_fov the angle is horizontal.
	const Projection f = Projection::create_perspective(90, 2, 1, 3, true);
	const float vertical = 2.0f * std::atan(0.5f) * 57.29578f;
	EXPECT_NEAR(vertical, 53.13f, 0.01f);
	expect_near(f, Projection::create_perspective(vertical, 2, 1, 3), 1e-5f);
	// get_fov reads the horizontal angle back.
	EXPECT_NEAR(f.get_fov(), 90.0f, 1e-4f);

	Projection keep = filled(1);
	keep.set_perspective(60, 1, 1, 1);
	EXPECT_TRUE(keep.is_same(filled(1)));
}

TEST(Projection, Queries) {
	Projection p;
	p.set_perspective(90, 1, 0.05f, 100);
	EXPECT_NEAR(p.get_fov(), 90.0f, 1e-4f);
	EXPECT_NEAR(p.get_z_near(), 0.05f, 1e-6f);
	EXPECT_NEAR(p.get_z_far(), 100.0f, 1e-2f);
	EXPECT_FALSE(p.is_orthogonal());
	EXPECT_NEAR(p.get_aspect(), 1.0f, 1e-6f);
	const Vector2 half = p.get_viewport_half_extents();
	EXPECT_NEAR(half.x, 0.05f, 1e-6f);
	EXPECT_NEAR(half.y, 0.05f, 1e-6f);
	const Vector2 far_half = p.get_far_plane_half_extents();
	EXPECT_NEAR(far_half.x, 100.0f, 1e-2f);
	EXPECT_NEAR(p.get_lod_multiplier(), 2.0f, 1e-6f);
	// 1000 pixels across a near plane 0.1 wide; the quotient truncates.
	EXPECT_NEAR(p.get_pixels_per_meter(1000), 10000, 1);

	p.set_orthogonal(-2, 2, -1, 1, 0, 10);
	EXPECT_TRUE(p.is_orthogonal());
	EXPECT_EQ(p.get_aspect(), 2.0f);

	// An off-centre frustum measures both half-angles.
	const Projection off = Projection::create_frustum(-1, 3, -1, 1, 1, 10);
	EXPECT_NEAR(off.get_fov(), (std::atan(3.0f) + std::atan(1.0f)) * 57.29578f, 1e-4f);
}

TEST(Projection, AdjustNearPlane) {
	Projection p = Projection::create_perspective(90, 1, 1, 3);
	const Projection copy = p.perspective_znear_adjusted(2);
	p.adjust_near_plane(2);
	EXPECT_EQ(p.columns[2][2], -5.0f);
	EXPECT_EQ(p.columns[3][2], -12.0f);
	EXPECT_TRUE(copy.is_same(p));
	EXPECT_NEAR(p.get_z_near(), 2.0f, 1e-6f);
	EXPECT_NEAR(p.get_z_far(), 3.0f, 1e-6f);
}

TEST(Projection, DepthCorrectionAndAtlas) {
	for (bool flip : { false, true }) {
		const Projection d = Projection::create_depth_correction(flip);
		EXPECT_EQ(d.columns[1][1], flip ? -1.0f : 1.0f);
		EXPECT_EQ(d.xform(Vector4(0, 0, -1, 1)).z, 1.0f);
		EXPECT_EQ(d.xform(Vector4(0, 0, 1, 1)).z, 0.0f);
	}
	Projection p = filled(1);
	p.set_depth_correction(false, false, false);
	EXPECT_TRUE(p.is_same(Projection()));
	p.set_depth_correction(true, true, true);
	EXPECT_EQ(p.columns[1][1], -1.0f);
	EXPECT_EQ(p.columns[2][2], -0.5f);
	EXPECT_EQ(p.columns[3][2], 0.5f);

	const Projection atlas = Projection::create_light_atlas_rect(Rect2(0.25f, 0.5f, 0.5f, 0.25f));
	EXPECT_TRUE(atlas.xform(Vector4(1, 1, 0, 1)).is_same(Vector4(0.75f, 0.75f, 0, 1)));

	p.set_light_bias();
	EXPECT_TRUE(p.xform(Vector4(-1, 1, 0, 1)).is_same(Vector4(0, 1, 0.5f, 1)));
	p.set_scale(Vector3(2, 3, 4));
	EXPECT_TRUE(p.xform(Vector4(1, 1, 1, 1)).is_same(Vector4(2, 3, 4, 1)));
}

TEST(Projection, Orthogonal) {
	const Projection aspect = Projection::create_orthogonal_aspect(10, 2, 0, 1);
	EXPECT_TRUE(aspect.is_same(Projection::create_orthogonal(-10, 10, -5, 5, 0, 1)));
	EXPECT_TRUE(std::signbit(aspect.columns[3][0]));
	EXPECT_TRUE(std::signbit(aspect.columns[3][1]));
	EXPECT_TRUE(Projection::create_orthogonal_aspect(10, 2, 0, 1, true).is_same(Projection::create_orthogonal(-5, 5, -2.5f, 2.5f, 0, 1)));
	// Equal bounds are not checked.
	EXPECT_TRUE(std::isinf(Projection::create_orthogonal(1, 1, 0, 1, 0, 1).columns[0][0]));

	// Maps the box corners to the unit cube without flipping z.
	const Projection fit = Projection::create_fit_aabb(AABB(Vector3(1, 2, 3), Vector3(2, 4, 8)));
	expect_near(fit.xform(Vector4(1, 2, 3, 1)), Vector4(-1, -1, -1, 1));
	expect_near(fit.xform(Vector4(3, 6, 11, 1)), Vector4(1, 1, 1, 1));
}

TEST(Projection, Frustum) {
	CapturedErrors errors;
	EXPECT_TRUE(Projection::create_frustum(1, 1, -1, 1, 1, 2).is_same(Projection()));
	std::string text = errors.text();
	EXPECT_NE(text.find("Condition \"p_right <= p_left\" is true."), std::string::npos) << text;
	EXPECT_NE(text.find("set_frustum (core/math/projection.cpp:"), std::string::npos) << text;

	struct Case {
		float l, r, b, t, n, f;
		const char *message;
	};
	const Case cases[] = {
		{ -1, 1, 1, 1, 1, 2, "Condition \"p_top <= p_bottom\" is true." },
		{ -1, 1, -1, 1, 2, 2, "Condition \"p_far <= p_near\" is true." },
		{ -1, 1, -1, 1, 3, 2, "Condition \"p_far <= p_near\" is true." },
	};
	for (const Case &c : cases) {
		CapturedErrors e;
		Projection p = filled(2);
		p.set_frustum(c.l, c.r, c.b, c.t, c.n, c.f);
		text = e.text();
		EXPECT_TRUE(p.is_same(filled(2)));
		EXPECT_NE(text.find(c.message), std::string::npos) << text;
	}

	// A symmetric frustum is the perspective of the same angle.
	expect_near(Projection::create_frustum(-1, 1, -1, 1, 1, 3), Projection::create_perspective(90, 1, 1, 3), 1e-6f);
	// Centred on an offset: without flip the vertical extent is size.
	expect_near(Projection::create_frustum_aspect(2, 2, Vector2(1, 0), 1, 3), Projection::create_frustum(-1, 3, -1, 1, 1, 3));
	expect_near(Projection::create_frustum_aspect(2, 2, Vector2(0, 0), 1, 3, true), Projection::create_frustum(-1, 1, -0.5f, 0.5f, 1, 3));
}

TEST(Projection, StereoAndHmd) {
	// The stereo form for eye 0 is the mono perspective.
	expect_near(Projection::create_perspective_hmd(70, 1.5f, 0.1f, 50, false, 0, 0.065f, 2), Projection::create_perspective(70, 1.5f, 0.1f, 50), 1e-5f);
	// The two eyes mirror each other and shift sideways.
	const Projection left = Projection::create_perspective_hmd(70, 1.5f, 0.1f, 50, false, 1, 0.065f, 2);
	const Projection right = Projection::create_perspective_hmd(70, 1.5f, 0.1f, 50, false, 2, 0.065f, 2);
	EXPECT_NEAR(left.columns[2][0], -right.columns[2][0], 1e-7f);
	EXPECT_GT(left.columns[2][0], 0.0f);
	EXPECT_NEAR(left.columns[3][0], -right.columns[3][0], 1e-7f);
	EXPECT_NEAR(left.columns[3][0], left.columns[0][0] * 0.0325f, 1e-6f);

	Projection keep = filled(3);
	keep.set_for_hmd(0, 1, 0.065f, 0.14f, 0.04f, 1.5f, 0.1f, 50);
	EXPECT_TRUE(keep.is_same(filled(3)));
	EXPECT_TRUE(Projection::create_for_hmd(0, 1, 0.065f, 0.14f, 0.04f, 1.5f, 0.1f, 50).is_same(Projection()));
	const Projection l = Projection::create_for_hmd(1, 1, 0.065f, 0.14f, 0.04f, 1, 0.1f, 50);
	const Projection r = Projection::create_for_hmd(2, 1, 0.065f, 0.14f, 0.04f, 1, 0.1f, 50);
	EXPECT_NEAR(l.columns[2][0], -r.columns[2][0], 1e-6f);
	EXPECT_FALSE(l.is_orthogonal());
}

TEST(Projection, FlipAndJitter) {
	const Projection p = filled(1);
	const Projection f = p.flipped_y();
	EXPECT_TRUE(f.columns[1].is_same(-p.columns[1]));
	EXPECT_TRUE(f.columns[0].is_same(p.columns[0]));
	const Projection j = p.jitter_offseted(Vector2(0.5f, -0.5f));
	EXPECT_EQ(j.columns[3][0], p.columns[3][0] + 0.5f);
	EXPECT_EQ(j.columns[3][1], p.columns[3][1] - 0.5f);
	EXPECT_EQ(j.columns[3][2], p.columns[3][2]);
}

TEST(Projection, Planes) {
	const Projection p = Projection::create_perspective(90, 1, 1, 3);
	struct Case {
		Projection::Planes plane;
		Vector3 normal;
		float d;
	};
	const float h = (float)Math_SQRT12;
	const Case cases[] = {
		{ Projection::PLANE_NEAR, Vector3(0, 0, 1), -1 },
		{ Projection::PLANE_FAR, Vector3(0, 0, -1), 3 },
		{ Projection::PLANE_LEFT, Vector3(-h, 0, h), 0 },
		{ Projection::PLANE_TOP, Vector3(0, h, h), 0 },
		{ Projection::PLANE_RIGHT, Vector3(h, 0, h), 0 },
		{ Projection::PLANE_BOTTOM, Vector3(0, -h, h), 0 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(int(c.plane));
		const Plane plane = p.get_projection_plane(c.plane);
		expect_near(plane.normal, c.normal, 1e-6f);
		EXPECT_NEAR(plane.d, c.d, 1e-6f);
	}

	CapturedErrors errors;
	EXPECT_TRUE(p.get_projection_plane((Projection::Planes)6).is_same(Plane(0, 0, 0, 0)));
	EXPECT_TRUE(p.get_projection_plane((Projection::Planes)-1).is_same(Plane(0, 0, 0, 0)));
	EXPECT_EQ(errors.text(), "");

	const Transform3D moved(Basis(), Vector3(0, 0, 10));
	const Vector<Plane> planes = p.get_projection_planes(moved);
	ASSERT_EQ(planes.size(), 6);
	EXPECT_NEAR(planes[Projection::PLANE_NEAR].d, 9.0f, 1e-5f);
	EXPECT_NEAR(planes[Projection::PLANE_FAR].d, -7.0f, 1e-5f);

	Vector3 corners[8];
	ASSERT_TRUE(p.get_endpoints(moved, corners));
	expect_near(corners[0], Vector3(-3, 3, 7), 1e-5f);
	expect_near(corners[3], Vector3(3, -3, 7), 1e-5f);
	expect_near(corners[4], Vector3(-1, 1, 9), 1e-5f);
	expect_near(corners[7], Vector3(1, -1, 9), 1e-5f);

	// Parallel planes do not meet.
	CapturedErrors errors2;
	Projection flat;
	flat.set_all_zero();
	EXPECT_FALSE(flat.get_endpoints(Transform3D(), corners));
	const std::string text = errors2.text();
	EXPECT_NE(text.find("Condition \"!res\" is true. Returning: false"), std::string::npos) << text;
}

TEST(Projection, Invert) {
	const Projection samples[] = {
		Projection::create_perspective(70, 1.3f, 0.1f, 100),
		Projection::create_orthogonal(-3, 5, -2, 2, 0.5f, 20),
		Projection::create_frustum(-1, 3, -1, 2, 1, 10),
		// Needs row swaps: a zero on the leading diagonal.
		Projection(Vector4(0, 1, 0, 0), Vector4(1, 0, 0, 0), Vector4(0, 0, 0, 2), Vector4(0, 0, 3, 0)),
	};
	for (const Projection &m : samples) {
		expect_near(m * m.inverse(), Projection(), 1e-5f);
		expect_near(m.inverse() * m, Projection(), 1e-5f);
	}

	struct Case {
		Projection m;
		const char *message;
	};
	Projection zero;
	zero.set_all_zero();
	const Case cases[] = {
		{ zero, "Condition \"0.0 == r0[0]\" is true." },
		{ Projection(Vector4(1, 0, 0, 0), Vector4(0, 0, 0, 0), Vector4(0, 0, 1, 0), Vector4(0, 0, 0, 1)), "Condition \"0.0 == r1[1]\" is true." },
		{ Projection(Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), Vector4(0, 0, 0, 0), Vector4(0, 0, 0, 1)), "Condition \"0.0 == r2[2]\" is true." },
		{ Projection(Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), Vector4(0, 0, 1, 0), Vector4(0, 0, 0, 0)), "Condition \"0.0 == r3[3]\" is true." },
	};
	for (const Case &c : cases) {
		CapturedErrors e;
		Projection m = c.m;
		m.invert();
		const Projection copy = c.m.inverse();
		const std::string text = e.text();
		EXPECT_TRUE(m.is_same(c.m));
		EXPECT_TRUE(copy.is_same(c.m));
		EXPECT_NE(text.find(c.message), std::string::npos) << text;
		EXPECT_NE(text.find("invert (core/math/projection.cpp:"), std::string::npos) << text;
	}
}

TEST(Projection, ProductAndConversions) {
	const Projection a = Projection::create_perspective(70, 1.3f, 0.1f, 100);
	const Projection b = filled(1);
	const Vector4 v(1, 2, -3, 1);
	expect_near((a * b).xform(v), a.xform(b.xform(v)), 1e-3f);

	const Transform3D t(Basis(Vector3(0, 1, 0), 0.5f).scaled_local(Vector3(1, 2, 3)), Vector3(4, 5, 6));
	const Projection pt(t);
	EXPECT_TRUE(pt.columns[3].is_same(Vector4(4, 5, 6, 1)));
	EXPECT_EQ(pt.columns[0][3], 0.0f);
	const Transform3D back = (Transform3D)pt;
	EXPECT_TRUE(back.is_same(t));
	const Vector3 p(1, -2, 0.5f);
	const Vector4 pv = pt.xform(Vector4(p.x, p.y, p.z, 1));
	expect_near(Vector3(pv.x, pv.y, pv.z), t.xform(p), 1e-6f);
}

TEST(Projection, SameAndText) {
	Projection n;
	n.columns[2][1] = NaNf;
	EXPECT_TRUE(n.is_same(n));
	EXPECT_FALSE(n == n);
	EXPECT_EQ(str(String(Projection())), "[X: (1.0, 0.0, 0.0, 0.0), Y: (0.0, 1.0, 0.0, 0.0), Z: (0.0, 0.0, 1.0, 0.0), W: (0.0, 0.0, 0.0, 1.0)]");
}

} // namespace
