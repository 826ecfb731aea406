#include "core/math/basis.h"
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

const EulerOrder ALL_ORDERS[] = { EULER_ORDER_XYZ, EULER_ORDER_XZY, EULER_ORDER_YXZ, EULER_ORDER_YZX, EULER_ORDER_ZXY, EULER_ORDER_ZYX };

Basis rx(float p_a) { return Basis(Vector3(1, 0, 0), p_a); }
Basis ry(float p_a) { return Basis(Vector3(0, 1, 0), p_a); }
Basis rz(float p_a) { return Basis(Vector3(0, 0, 1), p_a); }

TEST(Basis, EulerOrderValues) {
	EXPECT_EQ(int(EULER_ORDER_XYZ), 0);
	EXPECT_EQ(int(EULER_ORDER_XZY), 1);
	EXPECT_EQ(int(EULER_ORDER_YXZ), 2);
	EXPECT_EQ(int(EULER_ORDER_YZX), 3);
	EXPECT_EQ(int(EULER_ORDER_ZXY), 4);
	EXPECT_EQ(int(EULER_ORDER_ZYX), 5);
}

TEST(Basis, SetEulerComposesInOrder) {
	const Vector3 e(0.1f, 0.2f, 0.3f);
	const Basis x = rx(e.x), y = ry(e.y), z = rz(e.z);
	const Basis expected[] = { x * y * z, x * z * y, y * x * z, y * z * x, z * x * y, z * y * x };
	for (int i = 0; i < 6; i++) {
		SCOPED_TRACE(i);
		expect_near(Basis::from_euler(e, ALL_ORDERS[i]), expected[i], 1e-6f);
	}
}

TEST(Basis, EulerRoundTripAllOrders) {
	// The middle angle of every order stays inside (-π/2, π/2).
	const Vector3 angles[] = { Vector3(0.1f, 0.2f, 0.3f), Vector3(-1.2f, 0.7f, 1.4f), Vector3(0.5f, -1.3f, -0.4f) };
	for (const Vector3 &e : angles) {
		for (EulerOrder order : ALL_ORDERS) {
			SCOPED_TRACE(int(order));
			expect_near(Basis::from_euler(e, order).get_euler(order), e, 1e-5f);
		}
	}
}

TEST(Basis, EulerKeepsFullRangeOfPureRotations) {
	// Not folded into ±π/2.
	expect_near(ry(2.5f).get_euler(EULER_ORDER_XYZ), Vector3(0, 2.5f, 0), 1e-6f);
	expect_near(Basis::from_euler(Vector3(0, 2.5f, 0), EULER_ORDER_XYZ).get_euler(EULER_ORDER_XYZ), Vector3(0, 2.5f, 0), 1e-6f);
	expect_near(rx(2.5f).get_euler(EULER_ORDER_YXZ), Vector3(2.5f, 0, 0), 1e-6f);
}

TEST(Basis, EulerGimbalLock) {
	// m02 at the limit: y is π/2 and z is 0, x taken from atan2(m21, m11).
	const Basis b = rx(0.4f) * ry(PI / 2);
	ASSERT_GE(b.rows[0][2], 0.99999976f);
	const Vector3 e = b.get_euler(EULER_ORDER_XYZ);
	EXPECT_EQ(e.y, 1.5707964f);
	EXPECT_EQ(e.z, 0.0f);
	EXPECT_EQ(e.x, std::atan2(b.rows[2][1], b.rows[1][1]));
	// And it still describes the same rotation.
	expect_near(Basis::from_euler(e, EULER_ORDER_XYZ), b, 1e-6f);

	for (EulerOrder order : ALL_ORDERS) {
		SCOPED_TRACE(int(order));
		for (float mid : { PI / 2, -PI / 2 }) {
			// The middle angle of each order at ±π/2.
			Vector3 e_in(0.3f, 0.3f, 0.3f);
			switch (order) {
				case EULER_ORDER_XYZ:
				case EULER_ORDER_ZYX:
					e_in.y = mid;
					break;
				case EULER_ORDER_XZY:
				case EULER_ORDER_YZX:
					e_in.z = mid;
					break;
				default:
					e_in.x = mid;
					break;
			}
			const Basis locked = Basis::from_euler(e_in, order);
			expect_near(Basis::from_euler(locked.get_euler(order), order), locked, 1e-5f);
		}
	}
}

TEST(Basis, EulerInvalidOrder) {
	CapturedErrors errors;
	const Vector3 e = rx(0.5f).get_euler((EulerOrder)6);
	std::string text = errors.text();
	EXPECT_TRUE(e.is_same(Vector3()));
	EXPECT_NE(text.find("Invalid parameter for get_euler(order)"), std::string::npos) << text;

	CapturedErrors errors2;
	Basis b = rx(0.5f);
	const Basis before = b;
	b.set_euler(Vector3(1, 2, 3), (EulerOrder)6);
	text = errors2.text();
	EXPECT_TRUE(b.is_same(before));
	EXPECT_NE(text.find("Invalid Euler order parameter."), std::string::npos) << text;

	// Forms built on set_euler rotate by the identity.
	CapturedErrors errors3;
	EXPECT_TRUE(before.rotated(Vector3(1, 2, 3), (EulerOrder)6).is_same(before));
	errors3.text();
}

TEST(Basis, AxisAngleAndQuaternion) {
	// Right-handed: about +Z by π/2 maps +X to +Y.
	expect_near(rz(PI / 2).xform(Vector3(1, 0, 0)), Vector3(0, 1, 0));
	const Quaternion q(Vector3(0.6f, 0, 0.8f), 1.1f);
	expect_near(Basis(q), Basis(Vector3(0.6f, 0, 0.8f), 1.1f), 1e-6f);
	// A non-unit quaternion still gives a rotation.
	expect_near(Basis(q * 3.0f), Basis(q), 1e-6f);
	EXPECT_TRUE(Basis(Quaternion(0, 0, 0, 0)).rows[0].x != Basis(Quaternion(0, 0, 0, 0)).rows[0].x);

	EXPECT_TRUE(Basis().get_quaternion().is_same(Quaternion(0, 0, 0, 1)));
	// Each branch of the trace method.
	const Quaternion samples[] = {
		Quaternion(Vector3(1, 0, 0), 3.0f),
		Quaternion(Vector3(0, 1, 0), 3.0f),
		Quaternion(Vector3(0, 0, 1), 3.0f),
		Quaternion(Vector3(0.6f, 0, 0.8f), 1.1f),
	};
	for (const Quaternion &s : samples) {
		Quaternion back = Basis(s).get_quaternion();
		if (back.dot(s) < 0) {
			back = -back;
		}
		EXPECT_TRUE(back.is_equal_approx(s)) << str(String(back)) << " " << str(String(s));
	}
	// diag(-1, -1, 1): half a turn about Z.
	EXPECT_TRUE(Basis(-1, 0, 0, 0, -1, 0, 0, 0, 1).get_quaternion().is_same(Quaternion(0, 0, 1, 0)));
}

TEST(Basis, RotationPart) {
	// Scale and mirroring are removed before reading the rotation.
	const Basis r = Basis::from_euler(Vector3(0.3f, -0.5f, 0.9f), EULER_ORDER_ZXY);
	const Basis scaled = r.scaled_local(Vector3(2, 3, 4));
	const Basis mirrored = r.scaled_local(Vector3(-2, -3, -4));
	for (const Basis &b : { scaled, mirrored }) {
		expect_near(b.get_rotation_euler(EULER_ORDER_ZXY), Vector3(0.3f, -0.5f, 0.9f), 1e-5f);
		Quaternion q = b.get_rotation_quaternion();
		EXPECT_TRUE(q.is_normalized());
		expect_near(Basis(q), r, 1e-5f);
	}
	// Without the orthonormalization the scaled basis reads wrong.
	EXPECT_FALSE(scaled.get_quaternion().is_normalized());
}

TEST(Basis, GetAxisAngle) {
	Vector3 axis;
	float angle = -1;
	Basis().get_axis_angle(axis, angle);
	EXPECT_TRUE(axis.is_same(Vector3(0, 1, 0)));
	EXPECT_EQ(angle, 0.0f);

	Basis(1, 0, 0, 0, -1, 0, 0, 0, -1).get_axis_angle(axis, angle);
	EXPECT_TRUE(axis.is_same(Vector3(1, 0, 0)));
	EXPECT_EQ(angle, 3.1415927f);
	Basis(-1, 0, 0, 0, 1, 0, 0, 0, -1).get_axis_angle(axis, angle);
	EXPECT_TRUE(axis.is_same(Vector3(0, 1, 0)));
	Basis(-1, 0, 0, 0, -1, 0, 0, 0, 1).get_axis_angle(axis, angle);
	EXPECT_TRUE(axis.is_same(Vector3(0, 0, 1)));

	const Vector3 n = Vector3(1, 2, 3).normalized();
	Basis(n, 0.8f).get_axis_angle(axis, angle);
	expect_near(axis, n, 1e-5f);
	EXPECT_NEAR(angle, 0.8f, 1e-5f);

	// Rotation part: scale and mirroring are removed first.
	Basis(n, 0.8f).scaled_local(Vector3(2, 3, 4)).get_rotation_axis_angle(axis, angle);
	expect_near(axis, n, 1e-5f);
	EXPECT_NEAR(angle, 0.8f, 1e-5f);
	// The transposed rotation turns about -n; the negated angle then
	// describes the inverse of the original rotation.
	Basis(n, 0.8f).get_rotation_axis_angle_local(axis, angle);
	expect_near(axis, -n, 1e-5f);
	EXPECT_NEAR(angle, -0.8f, 1e-5f);
}

TEST(Basis, InverseAndTranspose) {
	const Basis b(2, 1, 0, 0, 3, 1, 1, 0, 4);
	expect_near(b * b.inverse(), Basis(), 1e-6f);
	expect_near(b.inverse() * b, Basis(), 1e-6f);
	EXPECT_EQ(b.determinant(), 25.0f);
	const Basis t = b.transposed();
	for (int r = 0; r < 3; r++) {
		for (int c = 0; c < 3; c++) {
			EXPECT_EQ(t.rows[r][c], b.rows[c][r]);
		}
	}
	// A singular basis is not checked: it inverts to non-finite entries.
	EXPECT_FALSE(Basis(1, 2, 3, 2, 4, 6, 0, 0, 1).inverse().is_finite());
}

TEST(Basis, ApplicationAndColumns) {
	const Basis b(1, 2, 3, 4, 5, 6, 7, 8, 9);
	EXPECT_TRUE(b.xform(Vector3(1, 0, 0)).is_same(Vector3(1, 4, 7)));
	EXPECT_TRUE(b.get_column(1).is_same(Vector3(2, 5, 8)));
	EXPECT_TRUE(b.xform_inv(Vector3(1, 0, 0)).is_same(Vector3(1, 2, 3)));
	EXPECT_EQ(b.tdotz(Vector3(1, 1, 1)), 18.0f);
	EXPECT_TRUE(Basis(Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(7, 8, 9)).is_same(b.transposed()));
	// The product applies the right factor first.
	const Basis r = rz(0.3f), s = Basis::from_scale(Vector3(2, 1, 1));
	expect_near((r * s).xform(Vector3(1, 0, 0)), r.xform(s.xform(Vector3(1, 0, 0))));
}

TEST(Basis, Orthonormalize) {
	Basis b(2, 1, 0, 0, 3, 0, 0, 1, 4);
	b.orthonormalize();
	EXPECT_TRUE(b.is_orthonormal());
	// The X axis only loses its length.
	expect_near(b.get_column(0), Vector3(1, 0, 0));
	// A zero column stays zero.
	Basis z(0, 0, 1, 0, 1, 0, 0, 0, 1);
	z.orthonormalize();
	EXPECT_TRUE(z.get_column(0).is_same(Vector3()));

	const Basis sheared = Basis(1, 0.5f, 0, 0, 2, 0, 0, 0, 3);
	const Basis og = sheared.orthogonalized();
	EXPECT_TRUE(og.is_orthogonal());
	expect_near(og.get_scale(), sheared.get_scale(), 1e-6f);
}

TEST(Basis, Scale) {
	const Basis b = rz(0.5f).scaled_local(Vector3(2, 3, 4));
	expect_near(b.get_scale(), Vector3(2, 3, 4), 1e-6f);
	expect_near(b.get_scale_abs(), Vector3(2, 3, 4), 1e-6f);
	// A mirror shows as negative scale on every axis.
	const Basis mirrored = rz(0.5f).scaled_local(Vector3(-2, 3, 4));
	expect_near(mirrored.get_scale(), Vector3(-2, -3, -4), 1e-6f);
	EXPECT_TRUE(Basis(1, 2, 3, 2, 4, 6, 0, 0, 1).get_scale().is_same(Vector3(0, 0, 0)));

	expect_near(Basis::from_scale(Vector3(2, 3, 4)).get_scale_global(), Vector3(2, 3, 4));
	EXPECT_EQ(Basis::from_scale(Vector3(1, 2, 3)).get_uniform_scale(), 2.0f);

	// scaled multiplies rows, scaled_local columns.
	const Basis m(1, 2, 3, 4, 5, 6, 7, 8, 9);
	EXPECT_TRUE(m.scaled(Vector3(1, 10, 100)).rows[1].is_same(Vector3(40, 50, 60)));
	EXPECT_TRUE(m.scaled_local(Vector3(1, 10, 100)).rows[1].is_same(Vector3(4, 50, 600)));

	Basis rot;
	const Vector3 s = mirrored.decompose_rotation_scale(rot);
	expect_near(s, Vector3(2, 3, 4), 1e-6f);
	expect_near(rot.scaled_local(mirrored.get_scale()), mirrored, 1e-6f);
	// A singular basis has zero scale: nothing is validated and the
	// rotation comes out non-finite in every entry.
	Basis bad_rot;
	EXPECT_TRUE(Basis(1, 2, 3, 2, 4, 6, 0, 0, 1).decompose_rotation_scale(bad_rot).is_same(Vector3()));
	for (int r = 0; r < 3; r++) {
		for (int c = 0; c < 3; c++) {
			EXPECT_FALSE(std::isfinite(bad_rot.rows[r][c]));
		}
	}
}

TEST(Basis, ScaleOrthogonal) {
	// Without rotation it is the local scale.
	const Basis diag = Basis::from_scale(Vector3(2, 1, 3));
	expect_near(diag.scaled_orthogonal(Vector3(2, 3, 0.5f)), diag.scaled_local(Vector3(2, 3, 0.5f)), 1e-6f);
	// The scale is given along the parent's axes and lands on the own axis
	// that lies along it: after a quarter turn about Z, the parent's X is the
	// basis's Y (the sign of the growth is kept).
	const Basis r = rz(PI / 2);
	expect_near(r.scaled_orthogonal(Vector3(2, 1, 1)), r.scaled_local(Vector3(1, 2, 1)), 1e-6f);
	Basis in_place = r;
	in_place.scale_orthogonal(Vector3(1, 0.5f, 1));
	expect_near(in_place.get_scale(), Vector3(0.5f, 1, 1), 1e-6f);
}

TEST(Basis, Rotations) {
	const Basis b = rx(0.3f);
	expect_near(b.rotated(Vector3(0, 0, 1), 0.5f), rz(0.5f) * b);
	expect_near(b.rotated_local(Vector3(0, 0, 1), 0.5f), b * rz(0.5f));
	const Quaternion q(Vector3(0, 1, 0), 0.2f);
	expect_near(b.rotated(q), Basis(q) * b);
	expect_near(b.rotated(Vector3(0.1f, 0.2f, 0.3f), EULER_ORDER_ZYX), Basis::from_euler(Vector3(0.1f, 0.2f, 0.3f), EULER_ORDER_ZYX) * b);

	Basis ft;
	ft.rotate_from_to(Vector3(1, 0, 0), Vector3(0, 1, 0));
	expect_near(ft, rz(PI / 2));
	// Opposite or parallel directions change nothing.
	Basis same = b;
	same.rotate_from_to(Vector3(1, 0, 0), Vector3(-1, 0, 0));
	EXPECT_TRUE(same.is_same(b));
	same.rotate_from_to(Vector3(0, 1, 0), Vector3(0, 1, 0));
	EXPECT_TRUE(same.is_same(b));
}

TEST(Basis, ScaledConstruction) {
	const Vector3 s(2, 3, 4);
	Basis a;
	a.set_axis_angle_scale(Vector3(0, 1, 0), 0.4f, s);
	expect_near(a, ry(0.4f) * Basis::from_scale(s), 1e-6f);
	Basis q;
	q.set_quaternion_scale(Quaternion(Vector3(0, 1, 0), 0.4f), s);
	expect_near(q, a, 1e-6f);
	Basis e;
	e.set_euler_scale(Vector3(0, 0.4f, 0), s, EULER_ORDER_XYZ);
	expect_near(e, a, 1e-6f);
	Basis d(1, 2, 3, 4, 5, 6, 7, 8, 9);
	d.set_diagonal(s);
	EXPECT_TRUE(d.is_same(Basis::from_scale(s)));
}

TEST(Basis, Predicates) {
	struct Case {
		const char *name;
		Basis b;
		bool orthogonal, orthonormal, conformal, rotation, diagonal;
	};
	const Case cases[] = {
		{ "identity", Basis(), true, true, true, true, true },
		{ "rotation", rz(0.5f), true, true, true, true, false },
		{ "uniform scale", rz(0.5f).scaled(Vector3(2, 2, 2)), true, false, true, false, false },
		{ "mirror", Basis::from_scale(Vector3(-1, 1, 1)), true, true, true, false, true },
		{ "non-uniform", Basis::from_scale(Vector3(1, 2, 3)), true, false, false, false, true },
		{ "shear", Basis(1, 0.5f, 0, 0, 1, 0, 0, 0, 1), false, false, false, false, false },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(c.b.is_orthogonal(), c.orthogonal);
		EXPECT_EQ(c.b.is_orthonormal(), c.orthonormal);
		EXPECT_EQ(c.b.is_conformal(), c.conformal);
		EXPECT_EQ(c.b.is_rotation(), c.rotation);
		EXPECT_EQ(c.b.is_diagonal(), c.diagonal);
	}

	Basis nan;
	nan.rows[1].y = NaNf;
	EXPECT_TRUE(nan.is_same(nan));
	EXPECT_FALSE(nan.is_equal_approx(nan));
	EXPECT_FALSE(nan.is_finite());
	EXPECT_TRUE(Basis().is_equal_approx(Basis(1.000001f, 0, 0, 0, 1, 0, 0, 0, 1)));
}

TEST(Basis, Diagonalize) {
	Basis d = Basis::from_scale(Vector3(1, 2, 3));
	EXPECT_TRUE(d.diagonalize().is_same(Basis()));
	EXPECT_TRUE(d.is_same(Basis::from_scale(Vector3(1, 2, 3))));

	const Basis a(2, 1, 0, 1, 2, 0, 0, 0, 5);
	Basis work = a;
	const Basis v = work.diagonalize();
	EXPECT_TRUE(work.is_diagonal());
	expect_near(v * a * v.transposed(), work, 1e-5f);
	// Eigenvalues 1, 3 and 5 in some order.
	const float sum = work.rows[0][0] + work.rows[1][1] + work.rows[2][2];
	EXPECT_NEAR(sum, 9.0f, 1e-5f);
	EXPECT_NEAR(work.determinant(), 15.0f, 1e-4f);
}

TEST(Basis, Interpolation) {
	expect_near(rz(0.2f).slerp(rz(1.0f), 0.5f), rz(0.6f), 1e-6f);
	expect_near(rz(0.2f).slerp(rz(1.0f), 0.0f), rz(0.2f), 1e-6f);
	// Row lengths blend linearly.
	expect_near(Basis().slerp(Basis::from_scale(Vector3(3, 3, 3)), 0.5f), Basis::from_scale(Vector3(2, 2, 2)), 1e-6f);
	const Basis l = Basis().lerp(Basis::from_scale(Vector3(3, 3, 3)), 0.5f);
	EXPECT_TRUE(l.is_same(Basis::from_scale(Vector3(2, 2, 2))));
}

TEST(Basis, SphericalHarmonics) {
	const float coeffs[9] = { 0.5f, 1, 2, 3, 4, 5, 6, 7, 8 };
	float same[9];
	std::copy(coeffs, coeffs + 9, same);
	Basis().rotate_spherical_harmonics(same);
	for (int i = 0; i < 9; i++) {
		EXPECT_NEAR(same[i], coeffs[i], 1e-5f) << i;
	}

	// A rotation and its inverse give the coefficients back; band 0 never
	// changes and each band keeps its energy.
	const Basis r = Basis(Vector3(1, 2, 3).normalized(), 0.9f);
	float c[9];
	std::copy(coeffs, coeffs + 9, c);
	r.rotate_spherical_harmonics(c);
	EXPECT_EQ(c[0], coeffs[0]);
	float band1 = 0, band2 = 0;
	for (int i = 1; i < 4; i++) {
		band1 += c[i] * c[i];
	}
	for (int i = 4; i < 9; i++) {
		band2 += c[i] * c[i];
	}
	EXPECT_NEAR(band1, 14.0f, 1e-4f);
	EXPECT_NEAR(band2, 190.0f, 1e-2f);
	r.transposed().rotate_spherical_harmonics(c);
	for (int i = 0; i < 9; i++) {
		EXPECT_NEAR(c[i], coeffs[i], 1e-4f) << i;
	}
}

TEST(Basis, LookingAt) {
	const Basis b = Basis::looking_at(Vector3(0, 0, -5));
	expect_near(b, Basis());
	const Basis front = Basis::looking_at(Vector3(1, 0, 0), Vector3(0, 1, 0), true);
	expect_near(front.get_column(2), Vector3(1, 0, 0));
	EXPECT_TRUE(front.is_orthonormal());

	CapturedErrors errors;
	const Basis colinear = Basis::looking_at(Vector3(0, 3, 0), Vector3(0, 1, 0));
	const std::string text = errors.text();
	EXPECT_NE(text.find("Target and up vectors are colinear. This is not advised as it may cause unwanted rotation around local Z axis."), std::string::npos) << text;
	size_t first = text.find("colinear");
	EXPECT_EQ(text.find("colinear", first + 1), std::string::npos) << "warned more than once";
	EXPECT_TRUE(colinear.is_orthonormal());
	expect_near(colinear.get_column(2), Vector3(0, -1, 0));
}

TEST(Basis, TextListsColumns) {
	EXPECT_EQ(str(String(Basis())), "[X: (1.0, 0.0, 0.0), Y: (0.0, 1.0, 0.0), Z: (0.0, 0.0, 1.0)]");
	EXPECT_EQ(str(String(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9))), "[X: (1.0, 4.0, 7.0), Y: (2.0, 5.0, 8.0), Z: (3.0, 6.0, 9.0)]");
}

} // namespace
