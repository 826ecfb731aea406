#pragma once

// Comparisons shared by the math value tests: component-wise with a
// tolerance, each mismatch reported on its own line.

#include "core/math/basis.h"
#include "core/math/projection.h"
#include "core/math/quaternion.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/math/vector2.h"
#include "core/math/vector3.h"
#include "core/math/vector4.h"
#include "core/string/ustring.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

inline const float NaNf = std::numeric_limits<float>::quiet_NaN();
inline const float PI = (float)Math_PI;

inline std::string str(const String &p_s) {
	return p_s.utf8().get_data();
}

inline void expect_near(const Vector2 &p_got, const Vector2 &p_expected, float p_tolerance = 1e-6f) {
	EXPECT_NEAR(p_got.x, p_expected.x, p_tolerance);
	EXPECT_NEAR(p_got.y, p_expected.y, p_tolerance);
}

inline void expect_near(const Vector3 &p_got, const Vector3 &p_expected, float p_tolerance = 1e-6f) {
	EXPECT_NEAR(p_got.x, p_expected.x, p_tolerance);
	EXPECT_NEAR(p_got.y, p_expected.y, p_tolerance);
	EXPECT_NEAR(p_got.z, p_expected.z, p_tolerance);
}

inline void expect_near(const Vector4 &p_got, const Vector4 &p_expected, float p_tolerance = 1e-6f) {
	EXPECT_NEAR(p_got.x, p_expected.x, p_tolerance);
	EXPECT_NEAR(p_got.y, p_expected.y, p_tolerance);
	EXPECT_NEAR(p_got.z, p_expected.z, p_tolerance);
	EXPECT_NEAR(p_got.w, p_expected.w, p_tolerance);
}

inline void expect_near(const Quaternion &p_got, const Quaternion &p_expected, float p_tolerance = 1e-6f) {
	EXPECT_NEAR(p_got.x, p_expected.x, p_tolerance);
	EXPECT_NEAR(p_got.y, p_expected.y, p_tolerance);
	EXPECT_NEAR(p_got.z, p_expected.z, p_tolerance);
	EXPECT_NEAR(p_got.w, p_expected.w, p_tolerance);
}

inline void expect_near(const Basis &p_got, const Basis &p_expected, float p_tolerance = 1e-6f) {
	for (int r = 0; r < 3; r++) {
		SCOPED_TRACE(r);
		expect_near(p_got.rows[r], p_expected.rows[r], p_tolerance);
	}
}

inline void expect_near(const Transform2D &p_got, const Transform2D &p_expected, float p_tolerance = 1e-6f) {
	for (int c = 0; c < 3; c++) {
		SCOPED_TRACE(c);
		expect_near(p_got.columns[c], p_expected.columns[c], p_tolerance);
	}
}

inline void expect_near(const Transform3D &p_got, const Transform3D &p_expected, float p_tolerance = 1e-6f) {
	expect_near(p_got.basis, p_expected.basis, p_tolerance);
	expect_near(p_got.origin, p_expected.origin, p_tolerance);
}

inline void expect_near(const Projection &p_got, const Projection &p_expected, float p_tolerance = 1e-6f) {
	for (int c = 0; c < 4; c++) {
		SCOPED_TRACE(c);
		expect_near(p_got.columns[c], p_expected.columns[c], p_tolerance);
	}
}
