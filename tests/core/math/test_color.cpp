#include "core/math/color.h"

#include "core/error/error_macros.h"

#include "math_test_helpers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <string>

using testing::StartsWith;

namespace {

Color rgb8(int p_r, int p_g, int p_b, float p_a = 1.0f) {
	return Color(p_r / 255.0f, p_g / 255.0f, p_b / 255.0f, p_a);
}

void expect_color(const Color &p_got, const Color &p_expected) {
	EXPECT_EQ(p_got.r, p_expected.r);
	EXPECT_EQ(p_got.g, p_expected.g);
	EXPECT_EQ(p_got.b, p_expected.b);
	EXPECT_EQ(p_got.a, p_expected.a);
}

void expect_near(const Color &p_got, const Color &p_expected, float p_tol) {
	EXPECT_NEAR(p_got.r, p_expected.r, p_tol);
	EXPECT_NEAR(p_got.g, p_expected.g, p_tol);
	EXPECT_NEAR(p_got.b, p_expected.b, p_tol);
	EXPECT_NEAR(p_got.a, p_expected.a, p_tol);
}

} // namespace

TEST(Color, HtmlParsing) {
	struct Case {
		const char *text;
		Color expected;
	};
	const Case cases[] = {
		{ "#f00", Color(1, 0, 0, 1) },
		{ "f00", Color(1, 0, 0, 1) },
		{ "#ff0000", Color(1, 0, 0, 1) },
		{ "#ff000080", Color(1, 0, 0, 128 / 255.0f) },
		{ "#F0F", Color(1, 0, 1, 1) },
		{ "#f0f", Color(1, 0, 1, 1) },
		{ "1234", Color(1 / 15.0f, 2 / 15.0f, 3 / 15.0f, 4 / 15.0f) },
		{ "#12aB3c", Color(0x12 / 255.0f, 0xab / 255.0f, 0x3c / 255.0f, 1) },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.text);
		testing::internal::CaptureStderr();
		expect_color(Color::html(c.text), c.expected);
		EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	}

	testing::internal::CaptureStderr();
	expect_color(Color::html(""), Color());
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Color, HtmlErrors) {
	struct Case {
		const char *text;
		const char *message;
	};
	const Case cases[] = {
		{ "#", "Invalid color code: #." },
		{ "#12345", "Invalid color code: #12345." },
		{ "#ff00zz", "Invalid color code: #ff00zz." },
		{ "#f0zf00", "Invalid color code: #f0zf00." },
		{ "#fffz", "Invalid color code: #fffz." },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.text);
		testing::internal::CaptureStderr();
		expect_color(Color::html(c.text), Color());
		const std::string err = testing::internal::GetCapturedStderr();
		EXPECT_THAT(err, StartsWith(std::string("ERROR: ") + c.message + "\n   at: html (core/math/color.cpp:"));
	}
}

TEST(Color, HtmlIsValid) {
	for (const char *text : { "#abc", "abcd", "#AABBCCDD", "aabbcc", "#01234567" }) {
		EXPECT_TRUE(Color::html_is_valid(text)) << text;
	}
	testing::internal::CaptureStderr();
	for (const char *text : { "", "#", "#abcde", "#ggg", "##abc", "abcdefghi", "#abc " }) {
		EXPECT_FALSE(Color::html_is_valid(text)) << text;
	}
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Color, ToHtml) {
	EXPECT_EQ(str(Color(1, 0.5f, 0, 1).to_html()), "ff8000ff");
	EXPECT_EQ(str(Color(1, 0.5f, 0, 1).to_html(false)), "ff8000");
	EXPECT_EQ(str(Color(2, -1, 0, 1).to_html()), "ff0000ff");
	EXPECT_EQ(str(Color(0x12 / 255.0f, 0xab / 255.0f, 0x3c / 255.0f, 0).to_html()), "12ab3c00");
	EXPECT_EQ(str(Color(NAN, INFINITY, -INFINITY, 1).to_html()), "00ff00ff");
	// Round trip through the parser.
	const Color c = Color::html("#c0ffee80");
	EXPECT_EQ(str(c.to_html()), "c0ffee80");
}

TEST(Color, IntegerPackings) {
	const Color red(1, 0, 0, 1);
	EXPECT_EQ(red.to_argb32(), 0xFFFF0000u);
	EXPECT_EQ(red.to_rgba32(), 0xFF0000FFu);
	EXPECT_EQ(red.to_abgr32(), 0xFF0000FFu);
	const Color c(0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 0x44 / 255.0f);
	EXPECT_EQ(c.to_rgba32(), 0x11223344u);
	EXPECT_EQ(c.to_argb32(), 0x44112233u);
	EXPECT_EQ(c.to_abgr32(), 0x44332211u);
	const Color w(0x1111 / 65535.0f, 0x2222 / 65535.0f, 0x3333 / 65535.0f, 0x4444 / 65535.0f);
	EXPECT_EQ(w.to_rgba64(), 0x1111222233334444u);
	EXPECT_EQ(w.to_argb64(), 0x4444111122223333u);
	EXPECT_EQ(w.to_abgr64(), 0x4444333322221111u);

	// No clamping: the rounded value is cut to its low bits.
	EXPECT_EQ(Color(1.1f, 0, 0, 0).to_rgba32(), 25u << 24); // 280.5 rounds to 281.
	EXPECT_EQ(Color(0, 0, 0, -1.0f / 255.0f).to_rgba32(), 0xFFu); // -1 wraps to 255.
	EXPECT_EQ(Color(2, 0, 0, 0).to_rgba64(), 0xFFFEull << 48); // 131070.
	EXPECT_EQ(Color(0.5f, 0, 0, 0).to_rgba32(), 128u << 24); // 127.5 rounds up.
	// Values without a meaningful integer give 0 in their field.
	EXPECT_EQ(Color(NAN, INFINITY, 1e30f, 1).to_rgba32(), 0xFFu);
	EXPECT_EQ(Color(NAN, -INFINITY, -1e30f, 1).to_rgba64(), 0xFFFFu);

	expect_color(Color::hex(0x11223344), Color(0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 0x44 / 255.0f));
	expect_color(Color::hex64(0x1111222233334444), w);
	expect_color(Color::from_rgba8(255, 128, 0, 300), Color(1, 128 / 255.0f, 0, 300 / 255.0f));
	expect_color(Color::from_rgba8(-255, 0, 0), Color(-1, 0, 0, 1));
	// Round trips.
	EXPECT_EQ(Color::hex(0xDEADBEEF).to_rgba32(), 0xDEADBEEFu);
	EXPECT_EQ(Color::hex64(0x0123456789ABCDEF).to_rgba64(), 0x0123456789ABCDEFu);
}

TEST(Color, SharedExponent) {
	// Exponent 15 gives the scale 2^-9.
	const uint32_t v = (15u << 27) | (256u << 18) | (128u << 9) | 511u;
	expect_color(Color::from_rgbe9995(v), Color(511 / 512.0f, 0.25f, 0.5f, 1));
	expect_color(Color::from_rgbe9995(0), Color(0, 0, 0, 1));
	expect_color(Color::from_rgbe9995((31u << 27) | 1u), Color(128.0f, 0, 0, 1));
}

TEST(Color, TextForm) {
	EXPECT_EQ(str(Color(1, 0.5f, 0.25f, 1)), "(1.0, 0.5, 0.25, 1.0)");
	EXPECT_EQ(str(Color(0.123456f, -2, 0, 0)), "(0.1235, -2.0, 0.0, 0.0)");
	EXPECT_EQ(str(Color(NAN, INFINITY, -INFINITY, 1)), "(nan, inf, -inf, 1.0)");
}

TEST(Color, NamedColorTable) {
	EXPECT_EQ(Color::get_named_color_count(), 146);
	EXPECT_EQ(str(Color::get_named_color_name(0)), "ALICE_BLUE");
	expect_color(Color::get_named_color(0), rgb8(240, 248, 255));
	EXPECT_EQ(str(Color::get_named_color_name(145)), "YELLOW_GREEN");
	expect_color(Color::get_named_color(145), rgb8(154, 205, 50));
	EXPECT_EQ(str(Color::get_named_color_name(134)), "TRANSPARENT");
	expect_color(Color::get_named_color(134), Color(1, 1, 1, 0));

	// Names ascend once their underscores are left out, and no two collide.
	std::string previous;
	for (int i = 0; i < Color::get_named_color_count(); i++) {
		std::string key;
		for (char ch : str(Color::get_named_color_name(i))) {
			if (ch != '_') {
				key += ch;
			}
		}
		EXPECT_LT(previous, key) << i;
		previous = key;
		const Color c = Color::get_named_color(i);
		EXPECT_EQ(c.a, i == 134 ? 0.0f : 1.0f);
		// Every channel is a byte value over 255.
		for (float ch : { c.r, c.g, c.b }) {
			EXPECT_EQ(ch, std::round(ch * 255.0f) / 255.0f) << i;
		}
		// The lookup by name finds the same entry.
		expect_color(Color::named(Color::get_named_color_name(i)), c);
	}

	struct Entry {
		const char *name;
		int r, g, b;
	};
	const Entry entries[] = {
		{ "GRAY", 190, 190, 190 },
		{ "DARK_GRAY", 169, 169, 169 },
		{ "WEB_GRAY", 128, 128, 128 },
		{ "GREEN", 0, 255, 0 },
		{ "WEB_GREEN", 0, 128, 0 },
		{ "MAROON", 176, 48, 96 },
		{ "WEB_MAROON", 128, 0, 0 },
		{ "PURPLE", 160, 32, 240 },
		{ "WEB_PURPLE", 128, 0, 128 },
		{ "LIGHT_GOLDENROD", 250, 250, 210 },
		{ "NAVY_BLUE", 0, 0, 128 },
		{ "AQUA", 0, 255, 255 },
		{ "CYAN", 0, 255, 255 },
		{ "FUCHSIA", 255, 0, 255 },
		{ "MAGENTA", 255, 0, 255 },
		{ "LIME", 0, 255, 0 },
		{ "REBECCA_PURPLE", 102, 51, 153 },
		{ "SEA_GREEN", 46, 139, 87 },
		{ "SEASHELL", 255, 245, 238 },
	};
	for (const Entry &e : entries) {
		expect_color(Color::named(e.name), rgb8(e.r, e.g, e.b));
	}
	expect_color(Color::named("BLACK"), Color(0.0f, 0.0f, 0.0f, 1.0f));
	expect_color(Color::named("WHITE"), Color(1.0f, 1.0f, 1.0f, 1.0f));

	testing::internal::CaptureStderr();
	EXPECT_EQ(str(Color::get_named_color_name(146)), "");
	expect_color(Color::get_named_color(-1), Color());
	const std::string err = testing::internal::GetCapturedStderr();
	EXPECT_THAT(err, StartsWith("ERROR: Index p_idx = 146 is out of bounds (get_named_color_count() = 146).\n   at: get_named_color_name (core/math/color.cpp:"));
	EXPECT_THAT(err, testing::HasSubstr("ERROR: Index p_idx = -1 is out of bounds (get_named_color_count() = 146).\n   at: get_named_color (core/math/color.cpp:"));
}

TEST(Color, NamedLookup) {
	for (const char *name : { "alice blue", "Alice-Blue", "ALICE_BLUE", "aliceblue", "a.l.i.c.e blue" }) {
		expect_color(Color::named(name), rgb8(240, 248, 255));
	}

	testing::internal::CaptureStderr();
	// The apostrophe goes, the "s" stays: no such name.
	expect_color(Color::named("Alice's Blue"), Color());
	std::string err = testing::internal::GetCapturedStderr();
	EXPECT_THAT(err, StartsWith("ERROR: Invalid color name: Alice's Blue.\n   at: named (core/math/color.cpp:"));

	testing::internal::CaptureStderr();
	expect_color(Color::named("nope", Color(0.1f, 0.2f, 0.3f, 0.4f)), Color(0.1f, 0.2f, 0.3f, 0.4f));
	expect_color(Color::named("web green", Color()), rgb8(0, 128, 0));
	const Color fallback(0.5f, 0.5f, 0.5f, 0.5f);
	expect_color(Color::from_string("#00ff00", fallback), Color(0, 1, 0, 1));
	expect_color(Color::from_string("web green", fallback), rgb8(0, 128, 0));
	expect_color(Color::from_string("neither", fallback), fallback);
	expect_color(Color::from_string("", fallback), fallback);
	// "add" is a valid colour code before it could be a name.
	expect_color(Color::from_string("add", fallback), Color(10 / 15.0f, 13 / 15.0f, 13 / 15.0f, 1));
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Color, Hsv) {
	const Color greys[] = { Color(0, 0, 0), Color(0.5f, 0.5f, 0.5f), Color(1, 1, 1) };
	for (const Color &c : greys) {
		EXPECT_EQ(c.get_h(), 0.0f);
		EXPECT_EQ(c.get_s(), 0.0f);
		EXPECT_EQ(c.get_v(), c.r);
	}
	expect_color(Color::from_hsv(0.3f, 0, 0.25f, 0.5f), Color(0.25f, 0.25f, 0.25f, 0.5f));

	struct Case {
		Color rgb;
		float h;
	};
	const Case cases[] = {
		{ Color(1, 0, 0), 0.0f },
		{ Color(1, 1, 0), 1.0f / 6.0f },
		{ Color(0, 1, 0), 2.0f / 6.0f },
		{ Color(0, 1, 1), 3.0f / 6.0f },
		{ Color(0, 0, 1), 4.0f / 6.0f },
		{ Color(1, 0, 1), 5.0f / 6.0f },
		{ Color(1, 0.5f, 0), 1.0f / 12.0f },
		{ Color(1, 0, 0.5f), 11.0f / 12.0f },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(str(c.rgb));
		EXPECT_FLOAT_EQ(c.rgb.get_h(), c.h);
		EXPECT_EQ(c.rgb.get_s(), 1.0f);
		EXPECT_EQ(c.rgb.get_v(), 1.0f);
		expect_near(Color::from_hsv(c.rgb.get_h(), c.rgb.get_s(), c.rgb.get_v()), c.rgb, 1e-6f);
	}

	// Round trips of ordinary colours.
	const Color samples[] = { Color(0.2f, 0.4f, 0.6f, 0.8f), Color(0.9f, 0.1f, 0.3f), Color(0.05f, 0.7f, 0.2f) };
	for (const Color &c : samples) {
		expect_near(Color::from_hsv(c.get_h(), c.get_s(), c.get_v(), c.a), c, 1e-6f);
	}
	EXPECT_FLOAT_EQ(Color(0.2f, 0.4f, 0.6f).get_s(), (0.6f - 0.2f) / 0.6f);

	// A negative hue stays in a negative sector and takes the last case;
	// a hue of 1 wraps to red.
	expect_near(Color::from_hsv(-0.1f, 1, 1), Color(1, 0, 0.6f), 1e-6f);
	expect_near(Color::from_hsv(1.0f, 1, 1), Color(1, 0, 0), 1e-6f);
	// A NaN hue is not undefined behaviour.
	const Color n = Color::from_hsv(NAN, 1, 1);
	EXPECT_EQ(n.r, 1.0f);

	Color c;
	c.set_hsv(2.0f / 6.0f, 1, 0.5f, 0.25f);
	expect_near(c, Color(0, 0.5f, 0, 0.25f), 1e-6f);
}

TEST(Color, OkHsl) {
	for (float h : { 0.0f, 0.3f, 0.9f }) {
		for (float s : { 0.0f, 0.5f, 1.0f }) {
			expect_color(Color::from_ok_hsl(h, s, 1.0f), Color(1, 1, 1, 1));
			expect_color(Color::from_ok_hsl(h, s, 0.0f), Color(0, 0, 0, 1));
		}
	}
	const Color black;
	EXPECT_EQ(black.get_ok_hsl_h(), 0.0f);
	EXPECT_EQ(black.get_ok_hsl_s(), 0.0f);
	EXPECT_EQ(black.get_ok_hsl_l(), 0.0f);

	// Greys have (next to) no chroma; their hue is numerically arbitrary.
	const Color grey(0.5f, 0.5f, 0.5f);
	EXPECT_NEAR(grey.get_ok_hsl_s(), 0.0f, 1e-5f);
	EXPECT_NEAR(grey.get_ok_hsl_l(), 0.5338, 2e-3);
	EXPECT_NEAR(Color(1, 1, 1).get_ok_hsl_l(), 1.0f, 1e-5);

	// Alpha is clamped, channels stay inside [0, 1].
	EXPECT_EQ(Color::from_ok_hsl(0.2f, 1, 0.5f, 2.0f).a, 1.0f);
	EXPECT_EQ(Color::from_ok_hsl(0.2f, 1, 0.5f, -1.0f).a, 0.0f);

	// Round trips through the perceptual model.
	const Color samples[] = {
		Color(1, 0, 0),
		Color(0, 1, 0),
		Color(0, 0, 1),
		Color(0.2f, 0.4f, 0.6f),
		Color(0.9f, 0.6f, 0.1f),
		Color(0.3f, 0.8f, 0.5f),
		Color(0.6f, 0.2f, 0.7f),
	};
	for (const Color &c : samples) {
		SCOPED_TRACE(str(c));
		const float h = c.get_ok_hsl_h();
		const float s = c.get_ok_hsl_s();
		const float l = c.get_ok_hsl_l();
		for (float v : { h, s, l }) {
			EXPECT_GE(v, 0.0f);
			EXPECT_LE(v, 1.0f);
		}
		expect_near(Color::from_ok_hsl(h, s, l, c.a), c, 2e-3f);
		Color d;
		d.set_ok_hsl(h, s, l, 0.5f);
		expect_near(d, Color(c, 0.5f), 2e-3f);
	}

	// Pure sRGB red sits at the published Oklab hue of about 29 degrees, at
	// full saturation.
	EXPECT_NEAR(Color(1, 0, 0).get_ok_hsl_h(), 0.5 + 0.5 * std::atan2(-0.12585, -0.22486) / Math_PI, 1e-3);
	EXPECT_NEAR(Color(1, 0, 0).get_ok_hsl_s(), 1.0, 2e-3);
	EXPECT_NEAR(Color(1, 0, 0).get_ok_hsl_l(), 0.5681, 2e-3);
}

TEST(Color, OkHsv) {
	// Zero value is black for any hue and saturation.
	for (float h : { 0.0f, 0.5f }) {
		expect_color(Color::from_ok_hsv(h, 1, 0, 1), Color(0, 0, 0, 1));
		expect_color(Color::from_ok_hsv(h, 0, 0, 0.5f), Color(0, 0, 0, 0.5f));
	}
	// No saturation and full value is white.
	expect_near(Color::from_ok_hsv(0.3f, 0, 1), Color(1, 1, 1, 1), 1e-3f);
	// Full saturation and value reach the gamut's edge: at least one channel
	// at 1, at least one at 0.
	for (float h : { 0.1f, 0.4f, 0.7f }) {
		const Color c = Color::from_ok_hsv(h, 1, 1, 3.0f);
		EXPECT_EQ(c.a, 1.0f);
		const float mx = std::max({ c.r, c.g, c.b });
		const float mn = std::min({ c.r, c.g, c.b });
		EXPECT_NEAR(mx, 1.0f, 1e-2f) << h;
		EXPECT_NEAR(mn, 0.0f, 1e-2f) << h;
		// The same hue angle as Okhsl uses.
		EXPECT_NEAR(c.get_ok_hsl_h(), h, 5e-3f) << h;
	}
}

TEST(Color, ChannelOperations) {
	EXPECT_TRUE(Color(1, 0.5f, 0, 1).is_equal_approx(Color(1.000005f, 0.5f, 0, 1)));
	EXPECT_FALSE(Color(1, 0.5f, 0, 1).is_equal_approx(Color(1.0001f, 0.5f, 0, 1)));
	EXPECT_TRUE(Color(NAN, 0, 0).is_same(Color(NAN, 0, 0)));
	EXPECT_FALSE(Color(NAN, 0, 0).is_equal_approx(Color(NAN, 0, 0)));
	EXPECT_FALSE(Color(NAN, 0, 0) == Color(NAN, 0, 0));

	expect_color(Color(-1, 0.5f, 2, 3).clamp(), Color(0, 0.5f, 1, 1));
	expect_color(Color(0.1f, 0.5f, 0.9f, 0.5f).clamp(Color(0.2f, 0.2f, 0.2f, 0.2f), Color(0.8f, 0.8f, 0.8f, 0.8f)), Color(0.2f, 0.5f, 0.8f, 0.5f));

	expect_color(Color(0.25f, 0.5f, 1, 0.5f).inverted(), Color(0.75f, 0.5f, 0, 0.5f));
	Color inv(0, 1, 0.5f, 0.25f);
	inv.invert();
	expect_color(inv, Color(1, 0, 0.5f, 0.25f));
	expect_color(-Color(0, 1, 0.5f, 0.25f), Color(1, 0, 0.5f, 0.75f));

	expect_color(Color(0, 0, 0, 0).lerp(Color(1, 0.5f, 1, 1), 0.5f), Color(0.5f, 0.25f, 0.5f, 0.5f));
	expect_color(Color(0.5f, 0, 1, 0.5f).lightened(0.5f), Color(0.75f, 0.5f, 1, 0.5f));
	expect_color(Color(0.5f, 0, 1, 0.5f).darkened(0.5f), Color(0.25f, 0, 0.5f, 0.5f));

	expect_color(Color(1, 0, 0, 1).blend(Color(0, 0, 1, 0.5f)), Color(0.5f, 0, 0.5f, 1));
	expect_color(Color(1, 0, 0, 0).blend(Color(0, 0, 1, 0)), Color(0, 0, 0, 0));
	expect_color(Color(1, 0, 0, 0.5f).blend(Color(0, 1, 0, 1)), Color(0, 1, 0, 1));

	EXPECT_FLOAT_EQ(Color(1, 1, 1).get_luminance(), 1.0f);
	EXPECT_FLOAT_EQ(Color(0, 1, 0).get_luminance(), 0.7152f);

	expect_near(Color(0.5f, 0.02f, 1, 0.3f).srgb_to_linear(), Color(0.21404114f, 0.02f / 12.92f, 1, 0.3f), 1e-6f);
	expect_near(Color(0.21404114f, 0.001f, 1, 0.3f).linear_to_srgb(), Color(0.5f, 0.01292f, 1, 0.3f), 1e-5f);

	expect_color(Color(0.5f, 0.5f, 0.5f, 0.5f) * 2.0f, Color(1, 1, 1, 1));
	expect_color(2.0f * Color(0.5f, 0.5f, 0.5f, 0.5f), Color(1, 1, 1, 1));
	expect_color(Color(1, 1, 1, 1) / 2.0f, Color(0.5f, 0.5f, 0.5f, 0.5f));
	expect_color(Color(1, 1, 1, 1) - Color(0.5f, 0.25f, 0, 1), Color(0.5f, 0.75f, 1, 0));
	expect_color(Color(1, 1, 1, 1) + Color(0.5f, 0.25f, 0, 1), Color(1.5f, 1.25f, 1, 2));
	expect_color(Color(1, 1, 1, 1) * Color(0.5f, 0.25f, 0, 1), Color(0.5f, 0.25f, 0, 1));
}
