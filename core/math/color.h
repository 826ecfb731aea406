#pragma once

// Color: the RGBA colour value type and its conversions.

#include "core/math/math_funcs.h"
#include "core/string/ustring.h"

#include <cstdint>

// An RGBA colour of four 32-bit floats. Channels are not kept inside [0, 1]:
// overbright and negative values pass through every operation that does not
// say otherwise. The default colour is opaque black.
struct [[nodiscard]] Color {
	float r = 0.0f;
	float g = 0.0f;
	float b = 0.0f;
	float a = 1.0f;

	// ---- Integer packings ----
	// Each channel is rounded (halves away from zero) and cut to its low 8
	// (or 16) bits, without clamping: 1.1 packs as 281 & 0xff = 25.

	uint32_t to_rgba32() const;
	uint32_t to_argb32() const;
	uint32_t to_abgr32() const;
	uint64_t to_rgba64() const;
	uint64_t to_argb64() const;
	uint64_t to_abgr64() const;

	// ---- HSV ----

	float get_h() const;
	float get_s() const;
	float get_v() const;
	void set_hsv(float p_h, float p_s, float p_v, float p_alpha = 1.0f);

	// ---- Okhsl (perceptual hue, saturation, lightness) ----
	// The getters give values in [0, 1]; black gives 0 for all three.

	float get_ok_hsl_h() const;
	float get_ok_hsl_s() const;
	float get_ok_hsl_l() const;
	void set_ok_hsl(float p_h, float p_s, float p_l, float p_alpha = 1.0f);

	// ---- Comparisons ----

	bool is_equal_approx(const Color &p_color) const;
	// Exact equality in which NaN equals NaN.
	bool is_same(const Color &p_color) const;

	// ---- Channel operations ----

	Color clamp(const Color &p_min = Color(0, 0, 0, 0), const Color &p_max = Color(1, 1, 1, 1)) const;
	void invert();
	Color inverted() const;

	Color lerp(const Color &p_to, float p_weight) const {
		Color res = *this;
		res.r = Math::lerp(res.r, p_to.r, p_weight);
		res.g = Math::lerp(res.g, p_to.g, p_weight);
		res.b = Math::lerp(res.b, p_to.b, p_weight);
		res.a = Math::lerp(res.a, p_to.a, p_weight);
		return res;
	}

	Color lightened(float p_amount) const {
		Color res = *this;
		res.r = res.r + (1.0f - res.r) * p_amount;
		res.g = res.g + (1.0f - res.g) * p_amount;
		res.b = res.b + (1.0f - res.b) * p_amount;
		return res;
	}

	Color darkened(float p_amount) const {
		Color res = *this;
		res.r = res.r * (1.0f - p_amount);
		res.g = res.g * (1.0f - p_amount);
		res.b = res.b * (1.0f - p_amount);
		return res;
	}

	// p_over composited on top of this colour.
	Color blend(const Color &p_over) const {
		Color res;
		const float sa = 1.0f - p_over.a;
		res.a = a * sa + p_over.a;
		if (res.a == 0) {
			return Color(0, 0, 0, 0);
		}
		res.r = (r * a * sa + p_over.r * p_over.a) / res.a;
		res.g = (g * a * sa + p_over.g * p_over.a) / res.a;
		res.b = (b * a * sa + p_over.b * p_over.a) / res.a;
		return res;
	}

	float get_luminance() const {
		return 0.2126f * r + 0.7152f * g + 0.0722f * b;
	}

	Color srgb_to_linear() const {
		return Color(
				r < 0.04045f ? r * 0.07739938f : (float)Math::pow((r + 0.055f) * 0.9478672985781991, 2.4),
				g < 0.04045f ? g * 0.07739938f : (float)Math::pow((g + 0.055f) * 0.9478672985781991, 2.4),
				b < 0.04045f ? b * 0.07739938f : (float)Math::pow((b + 0.055f) * 0.9478672985781991, 2.4),
				a);
	}

	Color linear_to_srgb() const {
		return Color(
				r < 0.0031308f ? 12.92f * r : (float)(1.055 * Math::pow(r, 0.41666666f) - 0.055),
				g < 0.0031308f ? 12.92f * g : (float)(1.055 * Math::pow(g, 0.41666666f) - 0.055),
				b < 0.0031308f ? 12.92f * b : (float)(1.055 * Math::pow(b, 0.41666666f) - 0.055),
				a);
	}

	// ---- Text forms ----

	// Lower-case hexadecimal "rrggbbaa" (or "rrggbb"), no leading "#";
	// channels saturate at 0 and 255.
	String to_html(bool p_alpha = true) const;
	// "(r, g, b, a)", each with at most 4 decimals.
	operator String() const;

	// ---- Construction from other encodings ----

	// Hexadecimal colour code: an optional "#", then 3, 4, 6 or 8 digits.
	static Color html(const String &p_rgba);
	static bool html_is_valid(const String &p_color);
	// A colour of the named-colour table; the name is matched ignoring
	// case, blanks, "-", "_", "'" and ".".
	static Color named(const String &p_name);
	static Color named(const String &p_name, const Color &p_default);
	// A colour code, else a colour name, else p_default; never reports.
	static Color from_string(const String &p_string, const Color &p_default);

	static int get_named_color_count();
	static String get_named_color_name(int p_idx);
	static Color get_named_color(int p_idx);

	// 0xRRGGBBAA.
	static Color hex(uint32_t p_hex);
	// 0xRRRRGGGGBBBBAAAA.
	static Color hex64(uint64_t p_hex);
	static Color from_rgba8(int64_t p_r8, int64_t p_g8, int64_t p_b8, int64_t p_a8 = 255);
	// Three 9-bit mantissas with a shared 5-bit exponent in the top bits.
	static Color from_rgbe9995(uint32_t p_rgbe);

	static Color from_hsv(float p_h, float p_s, float p_v, float p_alpha = 1.0f);
	static Color from_ok_hsl(float p_h, float p_s, float p_l, float p_alpha = 1.0f);
	static Color from_ok_hsv(float p_h, float p_s, float p_v, float p_alpha = 1.0f);

	// ---- Operators ----

	bool operator==(const Color &p_color) const {
		return r == p_color.r && g == p_color.g && b == p_color.b && a == p_color.a;
	}
	bool operator!=(const Color &p_color) const {
		return !(*this == p_color);
	}

	Color operator+(const Color &p_color) const { return Color(r + p_color.r, g + p_color.g, b + p_color.b, a + p_color.a); }
	Color operator-(const Color &p_color) const { return Color(r - p_color.r, g - p_color.g, b - p_color.b, a - p_color.a); }
	Color operator*(const Color &p_color) const { return Color(r * p_color.r, g * p_color.g, b * p_color.b, a * p_color.a); }
	Color operator/(const Color &p_color) const { return Color(r / p_color.r, g / p_color.g, b / p_color.b, a / p_color.a); }
	Color operator*(float p_scalar) const { return Color(r * p_scalar, g * p_scalar, b * p_scalar, a * p_scalar); }
	Color operator/(float p_scalar) const { return Color(r / p_scalar, g / p_scalar, b / p_scalar, a / p_scalar); }
	Color &operator+=(const Color &p_color) { return *this = *this + p_color; }
	Color &operator-=(const Color &p_color) { return *this = *this - p_color; }
	Color &operator*=(const Color &p_color) { return *this = *this * p_color; }
	Color &operator/=(const Color &p_color) { return *this = *this / p_color; }
	Color &operator*=(float p_scalar) { return *this = *this * p_scalar; }
	Color &operator/=(float p_scalar) { return *this = *this / p_scalar; }
	// Negation inverts every channel, alpha included.
	Color operator-() const { return Color(1.0f - r, 1.0f - g, 1.0f - b, 1.0f - a); }

	constexpr Color() {}
	constexpr Color(float p_r, float p_g, float p_b, float p_a = 1.0f) :
			r(p_r), g(p_g), b(p_b), a(p_a) {}
	// The colour with another alpha.
	constexpr Color(const Color &p_c, float p_a) :
			r(p_c.r), g(p_c.g), b(p_c.b), a(p_a) {}
};

inline Color operator*(float p_scalar, const Color &p_color) {
	return p_color * p_scalar;
}
