#pragma once

// Plain data of the library: four float channels, the engine's layout. The
// default is opaque black.

#include <velmor_cpp/core/math_funcs.h>

namespace velmor {

struct Color {
	real_t r = 0;
	real_t g = 0;
	real_t b = 0;
	real_t a = 1;

	constexpr Color() {}
	constexpr Color(real_t p_r, real_t p_g, real_t p_b, real_t p_a = 1) :
			r(p_r), g(p_g), b(p_b), a(p_a) {}

	bool operator==(const Color &p_other) const { return r == p_other.r && g == p_other.g && b == p_other.b && a == p_other.a; }
	bool operator!=(const Color &p_other) const { return !(*this == p_other); }
};

static_assert(sizeof(Color) == 16);

} // namespace velmor
