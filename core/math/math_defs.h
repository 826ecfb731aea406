#pragma once

// Shared definitions of the math value types.

// The engine builds with single-precision math values.
typedef float real_t;

// Tolerance of the approximate comparisons: values closer than this (or
// closer than this fraction of the receiver's magnitude) count as equal.
#define CMP_EPSILON 0.00001
#define CMP_EPSILON2 (CMP_EPSILON * CMP_EPSILON)

// Tolerance of the unit-length tests.
#define UNIT_EPSILON 0.001

#define Math_SQRT12 0.7071067811865475244008443621048490
#define Math_SQRT2 1.4142135623730950488016887242
#define Math_LN2 0.6931471805599453094172321215
#define Math_TAU 6.2831853071795864769252867666
#define Math_PI 3.1415926535897932384626433833
#define Math_E 2.7182818284590452353602874714

// The winding taken when a plane is built from three points.
enum ClockDirection {
	CLOCKWISE,
	COUNTERCLOCKWISE,
};
