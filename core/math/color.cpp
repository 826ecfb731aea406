// Color's out-of-line operations: HSV and OkHSL, HTML and named colours.

#include "core/math/color.h"

#include "core/error/error_macros.h"
#include "core/math/color_names.inc"
#include "core/templates/hash_map.h"

#include <cfloat>

// The smaller / larger of two values; when either is NaN the second wins.
static inline float _min_f(float p_a, float p_b) {
	return p_a < p_b ? p_a : p_b;
}
static inline float _max_f(float p_a, float p_b) {
	return p_a > p_b ? p_a : p_b;
}

// ---- Integer packings ----

// The low bits of round(p_value), two's complement for negative values.
// fmod is exact, so values far beyond the integer range keep their true low
// bits (0 for any value large enough to be a multiple of the modulus);
// NaN and the infinities have no integer value and give 0.
static uint32_t _low_bits(float p_value, float p_modulus) {
	const float rounded = Math::round(p_value);
	if (!Math::is_finite(rounded)) {
		return 0;
	}
	float m = std::fmod(rounded, p_modulus);
	if (m < 0) {
		m += p_modulus;
	}
	return (uint32_t)m;
}

static uint32_t _to_8bit(float p_channel) {
	return _low_bits(p_channel * 255.0f, 256.0f);
}

static uint64_t _to_16bit(float p_channel) {
	return _low_bits(p_channel * 65535.0f, 65536.0f);
}

uint32_t Color::to_argb32() const {
	return (_to_8bit(a) << 24) | (_to_8bit(r) << 16) | (_to_8bit(g) << 8) | _to_8bit(b);
}

uint32_t Color::to_abgr32() const {
	return (_to_8bit(a) << 24) | (_to_8bit(b) << 16) | (_to_8bit(g) << 8) | _to_8bit(r);
}

uint32_t Color::to_rgba32() const {
	return (_to_8bit(r) << 24) | (_to_8bit(g) << 16) | (_to_8bit(b) << 8) | _to_8bit(a);
}

uint64_t Color::to_argb64() const {
	return (_to_16bit(a) << 48) | (_to_16bit(r) << 32) | (_to_16bit(g) << 16) | _to_16bit(b);
}

uint64_t Color::to_abgr64() const {
	return (_to_16bit(a) << 48) | (_to_16bit(b) << 32) | (_to_16bit(g) << 16) | _to_16bit(r);
}

uint64_t Color::to_rgba64() const {
	return (_to_16bit(r) << 48) | (_to_16bit(g) << 32) | (_to_16bit(b) << 16) | _to_16bit(a);
}

Color Color::hex(uint32_t p_hex) {
	const float a = (p_hex & 0xFF) / 255.0f;
	p_hex >>= 8;
	const float b = (p_hex & 0xFF) / 255.0f;
	p_hex >>= 8;
	const float g = (p_hex & 0xFF) / 255.0f;
	p_hex >>= 8;
	const float r = (p_hex & 0xFF) / 255.0f;
	return Color(r, g, b, a);
}

Color Color::hex64(uint64_t p_hex) {
	const float a = (p_hex & 0xFFFF) / 65535.0f;
	p_hex >>= 16;
	const float b = (p_hex & 0xFFFF) / 65535.0f;
	p_hex >>= 16;
	const float g = (p_hex & 0xFFFF) / 65535.0f;
	p_hex >>= 16;
	const float r = (p_hex & 0xFFFF) / 65535.0f;
	return Color(r, g, b, a);
}

Color Color::from_rgba8(int64_t p_r8, int64_t p_g8, int64_t p_b8, int64_t p_a8) {
	return Color((float)p_r8 / 255.0f, (float)p_g8 / 255.0f, (float)p_b8 / 255.0f, (float)p_a8 / 255.0f);
}

Color Color::from_rgbe9995(uint32_t p_rgbe) {
	const float r = p_rgbe & 0x1ff;
	const float g = (p_rgbe >> 9) & 0x1ff;
	const float b = (p_rgbe >> 18) & 0x1ff;
	const int e = (int)(p_rgbe >> 27);
	// 2^(e - 15 - 9), exact for every 5-bit exponent.
	const float scale = std::ldexp(1.0f, e - 15 - 9);
	return Color(r * scale, g * scale, b * scale, 1.0f);
}

// ---- HSV ----

float Color::get_h() const {
	float min = _min_f(r, g);
	min = _min_f(min, b);
	float max = _max_f(r, g);
	max = _max_f(max, b);

	const float delta = max - min;
	if (delta == 0.0f) {
		return 0.0f;
	}

	float h;
	if (r == max) {
		h = (g - b) / delta; // Between yellow and magenta.
	} else if (g == max) {
		h = 2 + (b - r) / delta; // Between cyan and yellow.
	} else {
		h = 4 + (r - g) / delta; // Between magenta and cyan.
	}

	h /= 6.0f;
	if (h < 0.0f) {
		h += 1.0f;
	}
	return h;
}

float Color::get_s() const {
	float min = _min_f(r, g);
	min = _min_f(min, b);
	float max = _max_f(r, g);
	max = _max_f(max, b);

	const float delta = max - min;
	return (max != 0.0f) ? (delta / max) : 0.0f;
}

float Color::get_v() const {
	float max = _max_f(r, g);
	max = _max_f(max, b);
	return max;
}

void Color::set_hsv(float p_h, float p_s, float p_v, float p_alpha) {
	a = p_alpha;

	if (p_s == 0.0f) {
		// Achromatic (grey).
		r = g = b = p_v;
		return;
	}

	p_h *= 6.0f;
	p_h = Math::fmod(p_h, 6.0f);
	const float sector = Math::floor(p_h);
	// A NaN hue has no sector; it takes the last case like any other value
	// outside 0-4.
	const int i = Math::is_nan(sector) ? -1 : (int)sector;

	const float f = p_h - sector;
	const float p = p_v * (1.0f - p_s);
	const float q = p_v * (1.0f - p_s * f);
	const float t = p_v * (1.0f - p_s * (1.0f - f));

	switch (i) {
		case 0: // Red is the dominant colour.
			r = p_v;
			g = t;
			b = p;
			break;
		case 1: // Green is the dominant colour.
			r = q;
			g = p_v;
			b = p;
			break;
		case 2:
			r = p;
			g = p_v;
			b = t;
			break;
		case 3: // Blue is the dominant colour.
			r = p;
			g = q;
			b = p_v;
			break;
		case 4:
			r = t;
			g = p;
			b = p_v;
			break;
		default: // Red is the dominant colour again (5, or a negative hue).
			r = p_v;
			g = p;
			b = q;
			break;
	}
}

Color Color::from_hsv(float p_h, float p_s, float p_v, float p_alpha) {
	Color c;
	c.set_hsv(p_h, p_s, p_v, p_alpha);
	return c;
}

// ---- Oklab, Okhsl and Okhsv ----
// The perceptual colour space Oklab and the hue/saturation models built on
// it, computed in single precision.

namespace {

struct Lab {
	float L;
	float a;
	float b;
};

struct RGB {
	float r;
	float g;
	float b;
};

// A point of the gamut's boundary: lightness and chroma.
struct LC {
	float L;
	float C;
};

struct ST {
	float S;
	float T;
};

struct Cs {
	float C_0;
	float C_mid;
	float C_max;
};

constexpr float ok_pi = 3.1415927f;
constexpr float ok_tau = 6.2831855f;

float srgb_transfer_function(float p_a) {
	return 0.0031308f >= p_a ? 12.92f * p_a : 1.055f * Math::pow(p_a, 0.41666666f) - 0.055f;
}

float srgb_transfer_function_inv(float p_a) {
	return 0.04045f < p_a ? Math::pow((p_a + 0.055f) / 1.055f, 2.4f) : p_a / 12.92f;
}

Lab linear_srgb_to_oklab(RGB p_c) {
	const float l = 0.41222146f * p_c.r + 0.53633255f * p_c.g + 0.051445995f * p_c.b;
	const float m = 0.2119035f * p_c.r + 0.6806995f * p_c.g + 0.10739696f * p_c.b;
	const float s = 0.08830246f * p_c.r + 0.28171885f * p_c.g + 0.6299787f * p_c.b;

	const float l_ = std::cbrt(l);
	const float m_ = std::cbrt(m);
	const float s_ = std::cbrt(s);

	return {
		0.21045426f * l_ + 0.7936178f * m_ - 0.004072047f * s_,
		1.9779985f * l_ - 2.4285922f * m_ + 0.4505937f * s_,
		0.025904037f * l_ + 0.78277177f * m_ - 0.80867577f * s_,
	};
}

RGB oklab_to_linear_srgb(Lab p_c) {
	const float l_ = p_c.L + 0.39633778f * p_c.a + 0.21580376f * p_c.b;
	const float m_ = p_c.L - 0.105561346f * p_c.a - 0.06385417f * p_c.b;
	const float s_ = p_c.L - 0.08948418f * p_c.a - 1.2914855f * p_c.b;

	const float l = l_ * l_ * l_;
	const float m = m_ * m_ * m_;
	const float s = s_ * s_ * s_;

	return {
		4.0767417f * l - 3.3077116f * m + 0.23096994f * s,
		-1.268438f * l + 2.6097574f * m - 0.34131938f * s,
		-0.0041960864f * l - 0.7034186f * m + 1.7076147f * s,
	};
}

// The toe maps Oklab lightness to a lightness estimate closer to the
// perceived one near black.
constexpr float toe_k1 = 0.206f;
constexpr float toe_k2 = 0.03f;
constexpr float toe_k3 = (1.0f + toe_k1) / (1.0f + toe_k2);

float toe(float p_x) {
	return 0.5f * (toe_k3 * p_x - toe_k1 + Math::sqrt((toe_k3 * p_x - toe_k1) * (toe_k3 * p_x - toe_k1) + 4 * toe_k2 * toe_k3 * p_x));
}

float toe_inv(float p_x) {
	return (p_x * p_x + toe_k1 * p_x) / (toe_k3 * (p_x + toe_k2));
}

// The largest saturation S = C / L inside the sRGB gamut for the unit hue
// direction (a, b): a polynomial estimate refined by one Halley step.
float compute_max_saturation(float p_a, float p_b) {
	// The channel that clips first decides the coefficients.
	float k0, k1, k2, k3, k4, wl, wm, ws;
	if (-1.8817033f * p_a - 0.8093649f * p_b > 1) {
		// Red.
		k0 = 1.1908628f;
		k1 = 1.7657673f;
		k2 = 0.5966264f;
		k3 = 0.755152f;
		k4 = 0.5677124f;
		wl = 4.0767417f;
		wm = -3.3077116f;
		ws = 0.23096994f;
	} else if (1.8144411f * p_a - 1.1944528f * p_b > 1) {
		// Green.
		k0 = 0.73956513f;
		k1 = -0.45954403f;
		k2 = 0.08285427f;
		k3 = 0.1254107f;
		k4 = 0.14503203f;
		wl = -1.268438f;
		wm = 2.6097574f;
		ws = -0.34131938f;
	} else {
		// Blue.
		k0 = 1.3573365f;
		k1 = -0.00915799f;
		k2 = -1.1513021f;
		k3 = -0.50559604f;
		k4 = 0.00692167f;
		wl = -0.0041960864f;
		wm = -0.7034186f;
		ws = 1.7076147f;
	}

	float S = k0 + k1 * p_a + k2 * p_b + k3 * p_a * p_a + k4 * p_a * p_b;

	const float k_l = 0.39633778f * p_a + 0.21580376f * p_b;
	const float k_m = -0.105561346f * p_a - 0.06385417f * p_b;
	const float k_s = -0.08948418f * p_a - 1.2914855f * p_b;

	const float l_ = 1.0f + S * k_l;
	const float m_ = 1.0f + S * k_m;
	const float s_ = 1.0f + S * k_s;

	const float l = l_ * l_ * l_;
	const float m = m_ * m_ * m_;
	const float s = s_ * s_ * s_;

	const float l_dS = 3.0f * k_l * l_ * l_;
	const float m_dS = 3.0f * k_m * m_ * m_;
	const float s_dS = 3.0f * k_s * s_ * s_;

	const float l_dS2 = 6.0f * k_l * k_l * l_;
	const float m_dS2 = 6.0f * k_m * k_m * m_;
	const float s_dS2 = 6.0f * k_s * k_s * s_;

	const float f = wl * l + wm * m + ws * s;
	const float f1 = wl * l_dS + wm * m_dS + ws * s_dS;
	const float f2 = wl * l_dS2 + wm * m_dS2 + ws * s_dS2;

	S = S - f * f1 / (f1 * f1 - 0.5f * f * f2);
	return S;
}

LC find_cusp(float p_a, float p_b) {
	const float S_cusp = compute_max_saturation(p_a, p_b);
	const RGB rgb_at_max = oklab_to_linear_srgb({ 1, S_cusp * p_a, S_cusp * p_b });
	const float L_cusp = std::cbrt(1.0f / _max_f(_max_f(rgb_at_max.r, rgb_at_max.g), rgb_at_max.b));
	const float C_cusp = L_cusp * S_cusp;
	return { L_cusp, C_cusp };
}

// The chroma at which the line of constant lightness L (along the hue
// direction) leaves the gamut.
float find_gamut_intersection(float p_a, float p_b, float p_L, const LC &p_cusp) {
	if (p_L <= p_cusp.L) {
		// Lower half of the gamut triangle: exact.
		return p_L * p_cusp.C / p_cusp.L;
	}

	// Upper half: the triangle's edge, then one Halley step towards the
	// curved boundary of the channel that clips first.
	float t = (p_L - 1.0f) * p_cusp.C / (p_cusp.L - 1.0f);

	const float k_l = 0.39633778f * p_a + 0.21580376f * p_b;
	const float k_m = -0.105561346f * p_a - 0.06385417f * p_b;
	const float k_s = -0.08948418f * p_a - 1.2914855f * p_b;

	const float l_dt = k_l;
	const float m_dt = k_m;
	const float s_dt = k_s;

	const float C = t;
	const float l_ = p_L + C * k_l;
	const float m_ = p_L + C * k_m;
	const float s_ = p_L + C * k_s;

	const float l = l_ * l_ * l_;
	const float m = m_ * m_ * m_;
	const float s = s_ * s_ * s_;

	const float ldt = 3 * l_dt * l_ * l_;
	const float mdt = 3 * m_dt * m_ * m_;
	const float sdt = 3 * s_dt * s_ * s_;

	const float ldt2 = 6 * l_dt * l_dt * l_;
	const float mdt2 = 6 * m_dt * m_dt * m_;
	const float sdt2 = 6 * s_dt * s_dt * s_;

	const float r = 4.0767417f * l - 3.3077116f * m + 0.23096994f * s - 1;
	const float r1 = 4.0767417f * ldt - 3.3077116f * mdt + 0.23096994f * sdt;
	const float r2 = 4.0767417f * ldt2 - 3.3077116f * mdt2 + 0.23096994f * sdt2;

	const float u_r = r1 / (r1 * r1 - 0.5f * r * r2);
	float t_r = -r * u_r;

	const float g = -1.268438f * l + 2.6097574f * m - 0.34131938f * s - 1;
	const float g1 = -1.268438f * ldt + 2.6097574f * mdt - 0.34131938f * sdt;
	const float g2 = -1.268438f * ldt2 + 2.6097574f * mdt2 - 0.34131938f * sdt2;

	const float u_g = g1 / (g1 * g1 - 0.5f * g * g2);
	float t_g = -g * u_g;

	const float b = -0.0041960864f * l - 0.7034186f * m + 1.7076147f * s - 1;
	const float b1 = -0.0041960864f * ldt - 0.7034186f * mdt + 1.7076147f * sdt;
	const float b2 = -0.0041960864f * ldt2 - 0.7034186f * mdt2 + 1.7076147f * sdt2;

	const float u_b = b1 / (b1 * b1 - 0.5f * b * b2);
	float t_b = -b * u_b;

	t_r = u_r >= 0.0f ? t_r : FLT_MAX;
	t_g = u_g >= 0.0f ? t_g : FLT_MAX;
	t_b = u_b >= 0.0f ? t_b : FLT_MAX;

	t += _min_f(t_r, _min_f(t_g, t_b));
	return t;
}

ST to_ST(LC p_cusp) {
	return { p_cusp.C / p_cusp.L, p_cusp.C / (1 - p_cusp.L) };
}

// A smooth approximation of the cusp's S and T, used for the mid chroma.
ST get_ST_mid(float p_a, float p_b) {
	const float S = 0.11516993f + 1.0f / (7.4477897f + 4.1590123f * p_b + p_a * (-2.1955736f + 1.751984f * p_b + p_a * (-2.1370494f - 10.02301f * p_b + p_a * (-4.2489457f + 5.387708f * p_b + 4.69891f * p_a))));
	const float T = 0.11239642f + 1.0f / (1.6132032f - 0.6812438f * p_b + p_a * (0.40370613f + 0.9014812f * p_b + p_a * (-0.27087942f + 0.6122399f * p_b + p_a * (0.00299215f - 0.45399567f * p_b - 0.14661872f * p_a))));
	return { S, T };
}

} // namespace

// The three chromas that Okhsl's saturation scale is built from, for a
// lightness L and a unit hue direction (a, b): C_0 near grey, C_mid at the
// scale's middle and C_max at the gamut's edge.
static Cs get_Cs(float p_L, float p_a, float p_b) {
	const LC cusp = find_cusp(p_a, p_b);

	const float C_max = find_gamut_intersection(p_a, p_b, p_L, cusp);
	const ST ST_max = to_ST(cusp);

	// Scales C_mid so that the mapping stays inside the gamut.
	const float k = C_max / _min_f((p_L * ST_max.S), (1 - p_L) * ST_max.T);

	float C_mid;
	{
		const ST ST_mid = get_ST_mid(p_a, p_b);
		// A soft minimum of the two triangle edges.
		const float C_a = p_L * ST_mid.S;
		const float C_b = (1.0f - p_L) * ST_mid.T;
		C_mid = 0.9f * k * Math::sqrt(Math::sqrt(1.0f / (1.0f / (C_a * C_a * C_a * C_a) + 1.0f / (C_b * C_b * C_b * C_b))));
	}

	float C_0;
	{
		// Fixed S and T, kept away from the gamut's edge.
		const float C_a = p_L * 0.4f;
		const float C_b = (1.0f - p_L) * 0.8f;
		C_0 = Math::sqrt(1.0f / (1.0f / (C_a * C_a) + 1.0f / (C_b * C_b)));
	}

	return { C_0, C_mid, C_max };
}

static RGB okhsl_to_srgb(float p_h, float p_s, float p_l) {
	if (p_l == 1.0f) {
		return { 1.0f, 1.0f, 1.0f };
	} else if (p_l == 0.0f) {
		return { 0.0f, 0.0f, 0.0f };
	}

	const float a_ = Math::cos(ok_tau * p_h);
	const float b_ = Math::sin(ok_tau * p_h);
	const float L = toe_inv(p_l);

	const Cs cs = get_Cs(L, a_, b_);
	const float C_0 = cs.C_0;
	const float C_mid = cs.C_mid;
	const float C_max = cs.C_max;

	// The saturation scale runs through C_0, C_mid and C_max, split at 0.8.
	const float mid = 0.8f;
	const float mid_inv = 1.25f;

	float C, t, k_0, k_1, k_2;
	if (p_s < mid) {
		t = mid_inv * p_s;
		k_1 = mid * C_0;
		k_2 = (1.0f - k_1 / C_mid);
		C = t * k_1 / (1.0f - k_2 * t);
	} else {
		t = (p_s - mid) / (1 - mid);
		k_0 = C_mid;
		k_1 = (1.0f - mid) * C_mid * C_mid * mid_inv * mid_inv / C_0;
		k_2 = (1.0f - (k_1) / (C_max - C_mid));
		C = k_0 + t * k_1 / (1.0f - k_2 * t);
	}

	const RGB rgb = oklab_to_linear_srgb({ L, C * a_, C * b_ });
	return {
		srgb_transfer_function(rgb.r),
		srgb_transfer_function(rgb.g),
		srgb_transfer_function(rgb.b),
	};
}

// Hue, saturation and lightness in that order.
static Lab srgb_to_okhsl(RGB p_rgb) {
	const Lab lab = linear_srgb_to_oklab({
			srgb_transfer_function_inv(p_rgb.r),
			srgb_transfer_function_inv(p_rgb.g),
			srgb_transfer_function_inv(p_rgb.b),
	});

	const float C = Math::sqrt(lab.a * lab.a + lab.b * lab.b);
	const float a_ = lab.a / C;
	const float b_ = lab.b / C;

	const float L = lab.L;
	const float h = 0.5f + 0.5f * Math::atan2(-lab.b, -lab.a) / ok_pi;

	const Cs cs = get_Cs(L, a_, b_);
	const float C_0 = cs.C_0;
	const float C_mid = cs.C_mid;
	const float C_max = cs.C_max;

	const float mid = 0.8f;
	const float mid_inv = 1.25f;

	float s;
	if (C < C_mid) {
		const float k_1 = mid * C_0;
		const float k_2 = (1.0f - k_1 / C_mid);
		const float t = C / (k_1 + k_2 * C);
		s = t * mid;
	} else {
		const float k_0 = C_mid;
		const float k_1 = (1.0f - mid) * C_mid * C_mid * mid_inv * mid_inv / C_0;
		const float k_2 = (1.0f - (k_1) / (C_max - C_mid));
		const float t = (C - k_0) / (k_1 + k_2 * (C - k_0));
		s = mid + (1.0f - mid) * t;
	}

	const float l = toe(L);
	return { h, s, l };
}

static RGB okhsv_to_srgb(float p_h, float p_s, float p_v) {
	const float a_ = Math::cos(ok_tau * p_h);
	const float b_ = Math::sin(ok_tau * p_h);

	const LC cusp = find_cusp(a_, b_);
	const ST ST_max = to_ST(cusp);
	const float S_max = ST_max.S;
	const float T_max = ST_max.T;
	const float S_0 = 0.5f;
	const float k = 1 - S_0 / S_max;

	// L and C as if the gamut were a perfect triangle.
	const float L_v = 1 - p_s * S_0 / (S_0 + T_max - T_max * k * p_s);
	const float C_v = p_s * T_max * S_0 / (S_0 + T_max - T_max * k * p_s);

	float L = p_v * L_v;
	float C = p_v * C_v;

	// Then the toe and the curved top of the gamut are compensated.
	const float L_vt = toe_inv(L_v);
	const float C_vt = C_v * L_vt / L_v;

	const float L_new = toe_inv(L);
	C = C * L_new / L;
	L = L_new;

	const RGB rgb_scale = oklab_to_linear_srgb({ L_vt, a_ * C_vt, b_ * C_vt });
	const float scale_L = std::cbrt(1.0f / _max_f(_max_f(rgb_scale.r, rgb_scale.g), _max_f(rgb_scale.b, 0.0f)));

	L = L * scale_L;
	C = C * scale_L;

	const RGB rgb = oklab_to_linear_srgb({ L, C * a_, C * b_ });
	return {
		srgb_transfer_function(rgb.r),
		srgb_transfer_function(rgb.g),
		srgb_transfer_function(rgb.b),
	};
}

static float _clamp01(float p_value) {
	return p_value < 0.0f ? 0.0f : (1.0f < p_value ? 1.0f : p_value);
}

// Okhsl results are fractions: NaN (from the undefined hue of a grey) and
// negative values become 0, values above 1 become 1.
static float _fraction(float p_value) {
	if (Math::is_nan(p_value) || p_value < 0.0f) {
		return 0.0f;
	}
	return p_value > 1.0f ? 1.0f : p_value;
}

void Color::set_ok_hsl(float p_h, float p_s, float p_l, float p_alpha) {
	const RGB c = okhsl_to_srgb(p_h, p_s, p_l);
	r = _clamp01(c.r);
	g = _clamp01(c.g);
	b = _clamp01(c.b);
	a = _clamp01(p_alpha);
}

Color Color::from_ok_hsl(float p_h, float p_s, float p_l, float p_alpha) {
	Color c;
	c.set_ok_hsl(p_h, p_s, p_l, p_alpha);
	return c;
}

float Color::get_ok_hsl_h() const {
	if (r == 0.0f && g == 0.0f && b == 0.0f) {
		return 0.0f;
	}
	return _fraction(srgb_to_okhsl({ r, g, b }).L);
}

float Color::get_ok_hsl_s() const {
	if (r == 0.0f && g == 0.0f && b == 0.0f) {
		return 0.0f;
	}
	return _fraction(srgb_to_okhsl({ r, g, b }).a);
}

float Color::get_ok_hsl_l() const {
	if (r == 0.0f && g == 0.0f && b == 0.0f) {
		return 0.0f;
	}
	return _fraction(srgb_to_okhsl({ r, g, b }).b);
}

Color Color::from_ok_hsv(float p_h, float p_s, float p_v, float p_alpha) {
	if (p_v == 0.0f) {
		// Zero value is black for every hue; the conversion itself would
		// divide zero lightness by zero and give NaN.
		return Color(0.0f, 0.0f, 0.0f, _clamp01(p_alpha));
	}
	const RGB c = okhsv_to_srgb(p_h, p_s, p_v);
	return Color(_clamp01(c.r), _clamp01(c.g), _clamp01(c.b), _clamp01(p_alpha));
}

// ---- Comparisons and channel operations ----

bool Color::is_equal_approx(const Color &p_color) const {
	return Math::is_equal_approx(r, p_color.r) && Math::is_equal_approx(g, p_color.g) && Math::is_equal_approx(b, p_color.b) && Math::is_equal_approx(a, p_color.a);
}

bool Color::is_same(const Color &p_color) const {
	return Math::is_same(r, p_color.r) && Math::is_same(g, p_color.g) && Math::is_same(b, p_color.b) && Math::is_same(a, p_color.a);
}

static float _clamp_channel(float p_value, float p_min, float p_max) {
	return p_value < p_min ? p_min : (p_max < p_value ? p_max : p_value);
}

Color Color::clamp(const Color &p_min, const Color &p_max) const {
	return Color(
			_clamp_channel(r, p_min.r, p_max.r),
			_clamp_channel(g, p_min.g, p_max.g),
			_clamp_channel(b, p_min.b, p_max.b),
			_clamp_channel(a, p_min.a, p_max.a));
}

void Color::invert() {
	r = 1.0f - r;
	g = 1.0f - g;
	b = 1.0f - b;
}

Color Color::inverted() const {
	Color c = *this;
	c.invert();
	return c;
}

// ---- Text forms ----

static String _to_hex(float p_val) {
	float v = Math::round(p_val * 255.0f);
	// NaN has no byte value; it writes as 00 like any value at or below 0.
	if (!(v > 0.0f)) {
		v = 0.0f;
	} else if (v > 255.0f) {
		v = 255.0f;
	}
	const int byte = (int)v;
	static const char digits[] = "0123456789abcdef";
	String ret;
	ret += (char32_t)digits[byte >> 4];
	ret += (char32_t)digits[byte & 0xF];
	return ret;
}

String Color::to_html(bool p_alpha) const {
	String txt;
	txt += _to_hex(r);
	txt += _to_hex(g);
	txt += _to_hex(b);
	if (p_alpha) {
		txt += _to_hex(a);
	}
	return txt;
}

Color::operator String() const {
	return "(" + String::num(r, 4) + ", " + String::num(g, 4) + ", " + String::num(b, 4) + ", " + String::num(a, 4) + ")";
}

// ---- Parsing ----

static int _hex_digit_value(char32_t p_c) {
	if (p_c >= '0' && p_c <= '9') {
		return int(p_c - '0');
	}
	if (p_c >= 'a' && p_c <= 'f') {
		return int(p_c - 'a') + 10;
	}
	if (p_c >= 'A' && p_c <= 'F') {
		return int(p_c - 'A') + 10;
	}
	return -1;
}

// One channel of a colour code: one digit over 15 or two over 255; -1 when
// a character is not a hexadecimal digit.
static float _parse_col4(const String &p_str, int p_ofs) {
	const int v = _hex_digit_value(p_str[p_ofs]);
	if (v < 0) {
		return -1.0f;
	}
	return v / 15.0f;
}

static float _parse_col8(const String &p_str, int p_ofs) {
	const int hi = _hex_digit_value(p_str[p_ofs]);
	const int lo = _hex_digit_value(p_str[p_ofs + 1]);
	if (hi < 0 || lo < 0) {
		return -1.0f;
	}
	return (hi * 16 + lo) / 255.0f;
}

Color Color::html(const String &p_rgba) {
	if (p_rgba.is_empty()) {
		return Color();
	}

	const int ofs = p_rgba[0] == '#' ? 1 : 0;
	const int len = p_rgba.length() - ofs;
	const String color = ofs ? p_rgba.substr(ofs) : p_rgba;

	bool alpha = false;
	bool short_form = false;
	if (len == 3) {
		short_form = true;
	} else if (len == 4) {
		short_form = true;
		alpha = true;
	} else if (len == 6) {
	} else if (len == 8) {
		alpha = true;
	} else {
		ERR_FAIL_V_MSG(Color(), "Invalid color code: " + p_rgba + ".");
	}

	float r, g, b, a = 1.0f;
	if (short_form) {
		r = _parse_col4(color, 0);
		g = _parse_col4(color, 1);
		b = _parse_col4(color, 2);
		if (alpha) {
			a = _parse_col4(color, 3);
		}
	} else {
		r = _parse_col8(color, 0);
		g = _parse_col8(color, 2);
		b = _parse_col8(color, 4);
		if (alpha) {
			a = _parse_col8(color, 6);
		}
	}
	ERR_FAIL_COND_V_MSG(r < 0.0f, Color(), "Invalid color code: " + p_rgba + ".");
	ERR_FAIL_COND_V_MSG(g < 0.0f, Color(), "Invalid color code: " + p_rgba + ".");
	ERR_FAIL_COND_V_MSG(b < 0.0f, Color(), "Invalid color code: " + p_rgba + ".");
	ERR_FAIL_COND_V_MSG(a < 0.0f, Color(), "Invalid color code: " + p_rgba + ".");

	return Color(r, g, b, a);
}

bool Color::html_is_valid(const String &p_color) {
	if (p_color.is_empty()) {
		return false;
	}
	const int ofs = p_color[0] == '#' ? 1 : 0;
	const int len = p_color.length() - ofs;
	if (len != 3 && len != 4 && len != 6 && len != 8) {
		return false;
	}
	for (int i = ofs; i < p_color.length(); i++) {
		if (_hex_digit_value(p_color[i]) < 0) {
			return false;
		}
	}
	return true;
}

// ---- Named colours ----

static constexpr int named_color_count = sizeof(named_colors) / sizeof(NamedColor);
static_assert(named_color_count == 146);

// The lookup key of a name: without blanks, "-", "_", "'" and ".", in
// upper case. Table names are ASCII, so only ASCII letters need folding; any
// other character simply makes the key match no entry.
static String _named_color_key(const String &p_name) {
	String key;
	for (int i = 0; i < p_name.length(); i++) {
		char32_t c = p_name[i];
		if (c == ' ' || c == '-' || c == '_' || c == '\'' || c == '.') {
			continue;
		}
		if (c >= 'a' && c <= 'z') {
			c = c - 'a' + 'A';
		}
		key += c;
	}
	return key;
}

// Filled once, on the first lookup; the initialisation of a function-local
// static is thread-safe, so concurrent first lookups are fine.
static const HashMap<String, int> &_named_color_map() {
	static const HashMap<String, int> map = []() {
		HashMap<String, int> m;
		for (int i = 0; i < named_color_count; i++) {
			m.insert(_named_color_key(named_colors[i].name), i);
		}
		return m;
	}();
	return map;
}

static int _find_named_color(const String &p_name) {
	const HashMap<String, int> &map = _named_color_map();
	const auto E = map.find(_named_color_key(p_name));
	return E != map.end() ? E->value : -1;
}

Color Color::named(const String &p_name) {
	const int idx = _find_named_color(p_name);
	if (idx == -1) {
		ERR_FAIL_V_MSG(Color(), "Invalid color name: " + p_name + ".");
	}
	return named_colors[idx].color;
}

Color Color::named(const String &p_name, const Color &p_default) {
	const int idx = _find_named_color(p_name);
	if (idx == -1) {
		return p_default;
	}
	return named_colors[idx].color;
}

Color Color::from_string(const String &p_string, const Color &p_default) {
	if (html_is_valid(p_string)) {
		return html(p_string);
	}
	return named(p_string, p_default);
}

int Color::get_named_color_count() {
	return named_color_count;
}

String Color::get_named_color_name(int p_idx) {
	ERR_FAIL_INDEX_V(p_idx, get_named_color_count(), "");
	return named_colors[p_idx].name;
}

Color Color::get_named_color(int p_idx) {
	ERR_FAIL_INDEX_V(p_idx, get_named_color_count(), Color());
	return named_colors[p_idx].color;
}
