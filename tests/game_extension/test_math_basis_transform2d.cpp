// The library's Basis and Transform2D: the engine's operations, the
// library's differences (local scaling as a full product, exact comparisons,
// unclamped arc cosines) and the reports with their fixed lines.

#include "value_fixture.h"

#include <velmor_cpp/variant/basis.h>
#include <velmor_cpp/variant/transform2d.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velmor_test {
namespace {

using velmor::Basis;
using velmor::Quaternion;
using velmor::Transform2D;
using velmor::Vector2;
using velmor::Vector3;

const float NAN_F = std::numeric_limits<float>::quiet_NaN();
const float INF_F = std::numeric_limits<float>::infinity();
const float HALF_PI = 1.5707964f;
const float PI = 3.1415927f;

using BasisTest = ValueTest;

TEST_F(BasisTest, AnOrderOutsideTheSixIsReportedFromItsFixedLine) {
	EXPECT_EQ(Basis().get_euler(6), Vector3(0, 0, 0));
	Basis rotated;
	rotated.set_euler(Vector3(0.1f, 0.2f, 0.3f), velmor::EULER_ORDER_XYZ);
	const Basis before = rotated;
	rotated.set_euler(Vector3(1, 1, 1), 6);
	EXPECT_EQ(rotated, before);

	Basis scaled;
	scaled.set_euler_scaled(Vector3(1, 1, 1), Vector3(2, 3, 4), -1);
	EXPECT_EQ(scaled, Basis::from_scale(Vector3(2, 3, 4)));

	const std::vector<Report> reports = library_reports();
	ASSERT_EQ(reports.size(), 3u);
	EXPECT_EQ(reports[0].function, "get_euler");
	EXPECT_EQ(reports[0].file, "src/variant/basis.cpp");
	EXPECT_EQ(reports[0].line, 656);
	EXPECT_EQ(reports[0].description, "Method/function failed. Returning: Vector3()");
	EXPECT_EQ(reports[0].message, "Invalid parameter for get_euler(order)");
	EXPECT_EQ(reports[1].function, "set_euler");
	EXPECT_EQ(reports[1].line, 697);
	EXPECT_EQ(reports[1].description, "Method/function failed.");
	EXPECT_EQ(reports[1].message, "Invalid Euler order parameter.");
	EXPECT_EQ(reports[2].line, 697);
}

TEST(LibraryBasis, EulerAnglesOfEveryOrderRoundTrip) {
	const Vector3 angles(0.3f, -0.4f, 0.5f);
	for (int order = velmor::EULER_ORDER_XYZ; order <= velmor::EULER_ORDER_ZYX; order++) {
		Basis b;
		b.set_euler(angles, order);
		EXPECT_TRUE(b.get_euler(order).is_equal_approx(angles)) << "order " << order;
		EXPECT_TRUE(b.is_rotation()) << "order " << order;
	}
	// The shortcuts of pure rotations keep their full range.
	const Vector3 shortcut = Basis(Vector3(0, 1, 0), 0.5f).get_euler(velmor::EULER_ORDER_XYZ);
	EXPECT_EQ(shortcut.x, 0);
	EXPECT_NEAR(shortcut.y, 0.5f, 1e-7f);
	EXPECT_EQ(shortcut.z, 0);
	const Basis pure_y(Vector3(0, 1, 0), 2.5f);
	EXPECT_NEAR(pure_y.get_euler(velmor::EULER_ORDER_XYZ).y, 2.5f, 1e-6f);
	const Basis pure_x(Vector3(1, 0, 0), 2.5f);
	EXPECT_NEAR(pure_x.get_euler(velmor::EULER_ORDER_YXZ).x, 2.5f, 1e-6f);
	// At the pole the middle angle is pi/2 and the others come from one atan2.
	const Basis pole(0.5f, 0, 1, 0.3f, 0.7f, 0, 0, 0.4f, 0);
	const Vector3 at_pole = pole.get_euler(velmor::EULER_ORDER_XYZ);
	EXPECT_EQ(at_pole.y, HALF_PI);
	EXPECT_EQ(at_pole.x, std::atan2(0.4f, 0.7f));
	EXPECT_EQ(at_pole.z, 0);
}

TEST(LibraryBasis, LocalScalingIsTheFullProduct) {
	Basis identity;
	identity.scale_local(Vector3(2, 3, 4));
	EXPECT_EQ(identity, Basis::from_scale(Vector3(2, 3, 4)));

	Basis infinite;
	infinite.rows[0][0] = INF_F;
	infinite.scale_local(Vector3(2, 3, 4));
	EXPECT_EQ(infinite.rows[0][0], INF_F);
	EXPECT_TRUE(std::isnan(infinite.rows[0][1]));
	EXPECT_TRUE(std::isnan(infinite.rows[0][2]));
	EXPECT_EQ(infinite.rows[1][1], 3);

	EXPECT_EQ(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9).scaled_local(Vector3(1, 10, 100)), Basis(1, 20, 300, 4, 50, 600, 7, 80, 900));
	EXPECT_EQ(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9).scaled(Vector3(1, 10, 100)), Basis(1, 2, 3, 40, 50, 60, 700, 800, 900));
}

TEST(LibraryBasis, OrthonormalisingKeepsNaN) {
	Basis with_nan;
	with_nan.rows[1][0] = NAN_F;
	const Basis result = with_nan.orthonormalized();
	EXPECT_TRUE(std::isnan(result.rows[0][0]));
	EXPECT_TRUE(std::isnan(result.get_column(1).x));

	const Basis skewed = Basis(Vector3(2, 0, 0), Vector3(1, 3, 0), Vector3(0, 0, 4));
	EXPECT_TRUE(skewed.orthonormalized().is_orthonormal());
	const Basis orthogonal = skewed.orthogonalized();
	EXPECT_TRUE(orthogonal.is_orthogonal());
	EXPECT_TRUE(orthogonal.get_scale().is_equal_approx(skewed.get_scale()));
}

TEST(LibraryBasis, AxisAngleOfTheIdentityAndOfAHalfTurn) {
	Vector3 axis;
	float angle = -1;
	Basis().get_axis_angle(axis, angle);
	EXPECT_EQ(axis, Vector3(0, 1, 0));
	EXPECT_EQ(angle, 0);

	Basis(Vector3(1, 0, 0), PI).get_axis_angle(axis, angle);
	EXPECT_TRUE(axis.is_equal_approx(Vector3(1, 0, 0)));
	EXPECT_EQ(angle, PI);

	Basis(Vector3(0, 0, 1), 1.0f).get_axis_angle(axis, angle);
	EXPECT_TRUE(axis.is_equal_approx(Vector3(0, 0, 1)));
	EXPECT_NEAR(angle, 1.0f, 1e-6f);

	Basis(Vector3(0, 0, 1), 1.0f).scaled(Vector3(2, 2, 2)).get_rotation_axis_angle(axis, angle);
	EXPECT_NEAR(angle, 1.0f, 1e-6f);
	Basis(Vector3(0, 0, 1), 1.0f).get_local_rotation_axis_angle(axis, angle);
	EXPECT_NEAR(angle, -1.0f, 1e-6f);
}

TEST(LibraryBasis, ComparisonsAreExactAndNaNNeverEqual) {
	Basis a(1, 2, 3, 4, 5, 6, 7, 8, 9);
	Basis b = a;
	EXPECT_TRUE(a == b);
	EXPECT_FALSE(a != b);
	b.rows[2][1] = NAN_F;
	a.rows[2][1] = NAN_F;
	EXPECT_FALSE(a == b);
	EXPECT_TRUE(a != b);
	EXPECT_FALSE(Basis() == Basis(1, 0, 0, 0, 1, 0, 0, 0, 1.0000001f));
}

TEST(LibraryBasis, DiagonalisingADiagonalBasisChangesNothing) {
	Basis diagonal = Basis::from_scale(Vector3(1, 2, 3));
	EXPECT_EQ(diagonal.diagonalize(), Basis());
	EXPECT_EQ(diagonal, Basis::from_scale(Vector3(1, 2, 3)));

	Basis symmetric(2, 1, 0, 1, 2, 0, 0, 0, 3);
	const Basis rotation = symmetric.diagonalize();
	EXPECT_TRUE(symmetric.is_diagonal());
	EXPECT_TRUE(rotation.is_rotation());
}

TEST(LibraryBasis, QuaternionsInverseAndInterpolation) {
	const Quaternion q(Vector3(0, 1, 0), 0.7f);
	EXPECT_TRUE(Basis(q).get_quaternion().is_equal_approx(q));
	EXPECT_TRUE(Basis(q).scaled(Vector3(3, 3, 3)).get_rotation_quaternion().is_equal_approx(q));
	// A mirror is a rotation negated.
	const Basis mirrored = Basis(q) * Basis::from_scale(Vector3(-1, -1, -1));
	EXPECT_TRUE(mirrored.get_rotation_quaternion().is_equal_approx(q));

	const Basis m(2, 0, 0, 0, 4, 0, 0, 0, 8);
	EXPECT_EQ(m.inverse(), Basis(0.5f, 0, 0, 0, 0.25f, 0, 0, 0, 0.125f));
	EXPECT_EQ(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9).transposed(), Basis(1, 4, 7, 2, 5, 8, 3, 6, 9));
	EXPECT_TRUE(std::isinf(Basis(0, 0, 0, 0, 1, 0, 0, 0, 1).inverse().rows[0][0]) || std::isnan(Basis(0, 0, 0, 0, 1, 0, 0, 0, 1).inverse().rows[0][0]));

	const Basis half = Basis().slerp(Basis(Vector3(0, 0, 1), 1.0f), 0.5f);
	EXPECT_TRUE(half.get_quaternion().is_equal_approx(Quaternion(Vector3(0, 0, 1), 0.5f)));
	// The row lengths are interpolated apart from the rotation.
	EXPECT_TRUE(Basis().slerp(Basis::from_scale(Vector3(3, 3, 3)), 0.5f).is_equal_approx(Basis::from_scale(Vector3(2, 2, 2))));
	EXPECT_NEAR(Basis::from_scale(Vector3(1, 2, 3)).get_average_row_length(), 2.0f, 1e-6f);
	EXPECT_EQ(Basis().lerp(Basis::from_scale(Vector3(3, 3, 3)), 0.5f), Basis::from_scale(Vector3(2, 2, 2)));
}

TEST(LibraryBasis, ScaleQueriesCarryTheDeterminantsSign) {
	const Basis mirrored = Basis::from_scale(Vector3(2, 3, -4));
	EXPECT_EQ(mirrored.get_scale(), Vector3(-2, -3, -4));
	EXPECT_EQ(mirrored.get_column_lengths(), Vector3(2, 3, 4));
	EXPECT_EQ(mirrored.get_row_lengths_signed(), Vector3(-2, -3, -4));
	Basis rotation;
	EXPECT_EQ(Basis::from_scale(Vector3(2, 3, 4)).split_rotation_scale(rotation), Vector3(2, 3, 4));
	EXPECT_EQ(rotation, Basis());
	EXPECT_TRUE(Basis::from_scale(Vector3(2, 2, 2)).scaled_along_axes(Vector3(2, 2, 2)).is_equal_approx(Basis::from_scale(Vector3(4, 4, 4))));
}

TEST(LibraryBasis, RotatingTowardADirection) {
	Basis b;
	b.rotate_toward_direction(Vector3(1, 0, 0), Vector3(0, 1, 0));
	EXPECT_TRUE(b.xform(Vector3(1, 0, 0)).is_equal_approx(Vector3(0, 1, 0)));
	Basis unchanged = Basis::from_scale(Vector3(2, 2, 2));
	unchanged.rotate_toward_direction(Vector3(1, 0, 0), Vector3(-1, 0, 0));
	EXPECT_EQ(unchanged, Basis::from_scale(Vector3(2, 2, 2)));

	EXPECT_TRUE(Basis().rotated(Vector3(0, 0, 1), HALF_PI).xform(Vector3(1, 0, 0)).is_equal_approx(Vector3(0, 1, 0)));
	EXPECT_TRUE(Basis().rotated(Quaternion(Vector3(0, 0, 1), HALF_PI)).xform(Vector3(1, 0, 0)).is_equal_approx(Vector3(0, 1, 0)));
	EXPECT_TRUE(Basis().rotated(Vector3(0, 0, HALF_PI), velmor::EULER_ORDER_XYZ).xform(Vector3(1, 0, 0)).is_equal_approx(Vector3(0, 1, 0)));
	const Basis scaled = Basis::from_scale(Vector3(2, 1, 1));
	EXPECT_TRUE(scaled.rotated_local(Vector3(0, 0, 1), HALF_PI).xform(Vector3(1, 0, 0)).is_equal_approx(Vector3(0, 1, 0)));
}

TEST(LibraryBasis, SphericalHarmonicsTurnLikeVectorsInBandOne) {
	float coefficients[9] = { 5, 1, 0, 0, 0, 0, 0, 0, 0 };
	Basis().rotate_sh_coefficients(coefficients);
	EXPECT_EQ(coefficients[0], 5);
	EXPECT_EQ(coefficients[1], 1);
	float turned[9] = { 5, 0, 0, 1, 0, 0, 0, 0, 0 };
	Basis(Vector3(0, 0, 1), HALF_PI).rotate_sh_coefficients(turned);
	EXPECT_EQ(turned[0], 5);
	EXPECT_NEAR(turned[1], 1, 1e-6f);
	EXPECT_NEAR(turned[3], 0, 1e-6f);
}

TEST_F(BasisTest, LookingAlongTheUpAxisWarnsAndStaysOrthonormal) {
	const Basis b = Basis::looking_at(Vector3(0, 1, 0), Vector3(0, 1, 0), false);
	EXPECT_TRUE(b.is_orthonormal());
	EXPECT_TRUE(b.get_column(2).is_equal_approx(Vector3(0, -1, 0)));
	const std::vector<Report> reports = library_reports();
	ASSERT_EQ(reports.size(), 1u);
	EXPECT_EQ(reports[0].kind, "WARNING");
	EXPECT_EQ(reports[0].function, "looking_at");
	EXPECT_EQ(reports[0].line, 1062);
	EXPECT_EQ(reports[0].description, "Target and up vectors are colinear. This is not advised as it may cause unwanted rotation around local Z axis.");
	harness.clear_records();

	// A zero up: the warning, then the perpendicular's error, and a zero x.
	const Basis degenerate = Basis::looking_at(Vector3(0, 0, -1), Vector3(0, 0, 0));
	EXPECT_EQ(degenerate.get_column(0), Vector3(0, 0, 0));
	ASSERT_EQ(library_reports().size(), 2u);
	EXPECT_EQ(library_reports()[1].function, "get_any_perpendicular");

	harness.clear_records();
	const Basis forward = Basis::looking_at(Vector3(0, 0, -5));
	EXPECT_TRUE(forward.is_equal_approx(Basis()));
	EXPECT_TRUE(Basis::looking_at(Vector3(0, 0, 5), Vector3(0, 1, 0), true).is_equal_approx(Basis()));
	EXPECT_TRUE(library_reports().empty());
}

TEST(LibraryTransform2D, SkewPastOneIsNaNWhereTheEngineClamps) {
	// Nearly parallel axes (a positive determinant) whose normalised dot
	// product rounds to 1.0000001.
	const Transform2D parallel(Vector2(0.37f, 5.65f), Vector2(0.37f, std::nextafter(5.65f, 10.0f)), Vector2());
	ASSERT_GT(parallel.determinant(), 0);
	EXPECT_TRUE(std::isnan(parallel.get_skew()));
	const Transform2D skewed(0, Vector2(1, 1), 0.3f, Vector2());
	EXPECT_NEAR(skewed.get_skew(), 0.3f, 1e-6f);
	Transform2D set_skew;
	set_skew.set_skew(0.3f);
	EXPECT_NEAR(set_skew.get_skew(), 0.3f, 1e-6f);
}

TEST(LibraryTransform2D, ScalingByARealCoversTheOrigin) {
	const Transform2D t(1, 2, 3, 4, 5, 6);
	EXPECT_EQ(t * 2.0f, Transform2D(2, 4, 6, 8, 10, 12));
	EXPECT_EQ(t / 2.0f, Transform2D(0.5f, 1, 1.5f, 2, 2.5f, 3));
	Transform2D divided = t;
	divided /= 0.0f;
	EXPECT_TRUE(std::isinf(divided.columns[0].x));
	EXPECT_TRUE(std::isinf(divided.columns[2].y));
	Transform2D zero(0, 0, 0, 0, 0, 0);
	zero /= 0.0f;
	EXPECT_TRUE(std::isnan(zero.columns[1].y));
	EXPECT_FALSE(zero == zero);
	EXPECT_TRUE(zero != zero);
}

TEST(LibraryTransform2D, InversesProductsAndDecomposition) {
	const Transform2D t(0.5f, Vector2(2, 3), 0.0f, Vector2(4, 5));
	EXPECT_TRUE((t * t.affine_inverse()).is_equal_approx(Transform2D()));
	const Transform2D rotation(0.5f, Vector2(4, 5));
	EXPECT_TRUE((rotation * rotation.inverse()).is_equal_approx(Transform2D()));
	EXPECT_NEAR(t.get_rotation(), 0.5f, 1e-6f);
	EXPECT_TRUE(t.get_scale().is_equal_approx(Vector2(2, 3)));
	EXPECT_NEAR(Transform2D(1, 0, 0, -1, 0, 0).get_scale().y, -1, 0);
	EXPECT_EQ(Transform2D(2, 0, 0, 3, 0, 0).determinant(), 6);
	EXPECT_TRUE(std::isinf(Transform2D(0, 0, 0, 0, 1, 1).affine_inverse().columns[0].x) || std::isnan(Transform2D(0, 0, 0, 0, 1, 1).affine_inverse().columns[0].x));

	EXPECT_TRUE(Transform2D().rotated(HALF_PI).xform(Vector2(1, 0)).is_equal_approx(Vector2(0, 1)));
	EXPECT_TRUE(Transform2D(0, Vector2(1, 0)).rotated(HALF_PI).get_origin().is_equal_approx(Vector2(0, 1)));
	EXPECT_TRUE(Transform2D(0, Vector2(1, 0)).rotated_local(HALF_PI).get_origin().is_equal_approx(Vector2(1, 0)));
	EXPECT_EQ(Transform2D(0, Vector2(1, 1)).translated(Vector2(1, 2)).get_origin(), Vector2(2, 3));
	EXPECT_EQ(Transform2D(2, 0, 0, 2, 1, 1).translated_local(Vector2(1, 2)).get_origin(), Vector2(3, 5));
	EXPECT_EQ(Transform2D(2, 0, 0, 2, 1, 1).untranslated(), Transform2D(2, 0, 0, 2, 0, 0));
	EXPECT_EQ(Transform2D(1, 0, 0, 1, 1, 1).scaled(Vector2(2, 3)), Transform2D(2, 0, 0, 3, 2, 3));
	EXPECT_EQ(Transform2D(1, 0, 0, 1, 1, 1).scaled_local(Vector2(2, 3)), Transform2D(2, 0, 0, 3, 1, 1));

	Transform2D with_scale(1.0f, Vector2(2, 3), 0, Vector2());
	with_scale.set_rotation(0.25f);
	EXPECT_NEAR(with_scale.get_rotation(), 0.25f, 1e-6f);
	EXPECT_TRUE(with_scale.get_scale().is_equal_approx(Vector2(2, 3)));
	with_scale.set_scale(Vector2(5, 6));
	EXPECT_TRUE(with_scale.get_scale().is_equal_approx(Vector2(5, 6)));

	EXPECT_TRUE(Transform2D(3, 1, 1, 3, 0, 0).orthonormalized().is_conformal());
	EXPECT_TRUE(Transform2D().looking_at(Vector2(0, 5)).xform(Vector2(1, 0)).is_equal_approx(Vector2(0, 1)));
	const Transform2D halfway = Transform2D().interpolate_with(Transform2D(HALF_PI, Vector2(2, 0)), 0.5f);
	EXPECT_NEAR(halfway.get_rotation(), HALF_PI / 2, 1e-6f);
	EXPECT_TRUE(halfway.get_origin().is_equal_approx(Vector2(1, 0)));
	EXPECT_FALSE(Transform2D(INF_F, 0, 0, 1, 0, 0).is_finite());
}

} // namespace
} // namespace velmor_test
