#include "core/string/shortest_real.h"
#include "core/string/translation_server.h"
#include "core/string/ustring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

std::string shortest(double p_value) {
	char buf[SHORTEST_REAL_MAX_LENGTH];
	return std::string(buf, write_shortest_real(buf, p_value));
}

std::string shortest(float p_value) {
	char buf[SHORTEST_REAL_MAX_LENGTH];
	return std::string(buf, write_shortest_real(buf, p_value));
}

double from_bits(uint64_t p_bits) {
	double d;
	memcpy(&d, &p_bits, sizeof(d));
	return d;
}

float from_bits32(uint32_t p_bits) {
	float f;
	memcpy(&f, &p_bits, sizeof(f));
	return f;
}

std::string text(const String &p_string) {
	return std::string(p_string.utf8().get_data());
}

} // namespace

// ---- Shortest round-trip text ----

TEST(StringShortestReal, DoubleTable) {
	struct Case {
		double value;
		const char *expected;
	};
	const Case cases[] = {
		{ 0.0, "0" },
		{ -0.0, "-0" },
		{ -2.5, "-2.5" },
		{ 1.5, "1.5" },
		{ 123.0, "123" },
		{ 0.1, "0.1" },
		{ 0.3, "0.3" },
		{ 0.1 + 0.2, "0.30000000000000004" },
		{ 1.0 / 3.0, "0.3333333333333333" },
		{ 0.001, "0.001" },
		{ 0.0001, "0.0001" }, // n = -3: still positional.
		{ 0.00001, "1e-05" },
		{ 1.5e-7, "1.5e-07" },
		{ 1e14, "100000000000000" }, // n = 15: the last positional form.
		{ 1e15, "1e+15" },
		{ 123456789012345.6, "123456789012345.6" },
		{ 1234567890123456.0, "1.234567890123456e+15" }, // n = 16: scientific.
		{ 1e21, "1e+21" },
		{ 1e22, "1e+22" },
		// The double nearest to 1e23 lies so close to the midpoint to its
		// neighbour that the digits, cut from inside the narrowed interval,
		// cannot end at "1e+23"; the text still reads back exactly.
		{ 1e23, "9.999999999999999e+22" },
		{ 1e100, "1e+100" },
		{ 9007199254740993.0, "9.007199254740992e+15" }, // Rounds to 2^53 when read.
		{ 9007199254740991.0, "9.007199254740991e+15" },
		{ 4294967296.0, "4294967296" },
		{ 5e-324, "5e-324" }, // The smallest subnormal.
		{ -5e-324, "-5e-324" },
		{ 2.225073858507201e-308, "2.225073858507201e-308" }, // The largest subnormal.
		{ std::numeric_limits<double>::min(), "2.2250738585072014e-308" },
		{ std::numeric_limits<double>::max(), "1.7976931348623157e+308" },
		{ -std::numeric_limits<double>::max(), "-1.7976931348623157e+308" },
		{ double(0.1f), "0.10000000149011612" }, // Seventeen digits of the widened float.
		{ 2.0, "2" },
		{ 0.5, "0.5" },
		{ 1e-100, "1e-100" },
		{ 1.7e-5, "1.7e-05" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(shortest(c.value), c.expected);
		EXPECT_EQ(strtod(c.expected, nullptr), c.value) << c.expected;
	}
}

TEST(StringShortestReal, FloatTable) {
	struct Case {
		float value;
		const char *expected;
	};
	const Case cases[] = {
		{ 0.0f, "0" },
		{ -0.0f, "-0" },
		{ 0.1f, "0.1" }, // The single-precision value nearest to 0.1.
		{ 0.3f, "0.3" },
		{ 1.0f / 3.0f, "0.33333334" },
		{ 16777216.0f, "16777216" }, // 2^24: the lower neighbour is closer.
		{ 16777218.0f, "16777218" },
		{ 1e10f, "10000000000" },
		{ 1e15f, "1e+15" },
		{ std::numeric_limits<float>::max(), "3.4028235e+38" },
		{ std::numeric_limits<float>::min(), "1.1754944e-38" },
		{ std::numeric_limits<float>::denorm_min(), "1e-45" },
		{ -1.5e-7f, "-1.5e-07" },
		{ 3.14159274f, "3.1415927" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(shortest(c.value), c.expected);
	}
}

// Every finite value reads back as itself, in its own precision, from the
// text; no text exceeds the documented length.
TEST(StringShortestReal, RoundTripsRandomBitPatterns) {
	std::mt19937_64 rng(20261217);
	int checked = 0;
	for (int i = 0; i < 200000; i++) {
		const double d = from_bits(rng());
		if (!std::isfinite(d)) {
			continue;
		}
		checked++;
		char buf[SHORTEST_REAL_MAX_LENGTH + 1];
		char *end = write_shortest_real(buf, d);
		ASSERT_LE(end - buf, SHORTEST_REAL_MAX_LENGTH);
		*end = 0;
		const double back = strtod(buf, nullptr);
		ASSERT_EQ(memcmp(&back, &d, sizeof(d)), 0) << buf;
	}
	EXPECT_GT(checked, 190000);

	std::mt19937 rng32(20261218);
	for (int i = 0; i < 200000; i++) {
		const float f = from_bits32(uint32_t(rng32()));
		if (!std::isfinite(f)) {
			continue;
		}
		char buf[SHORTEST_REAL_MAX_LENGTH + 1];
		char *end = write_shortest_real(buf, f);
		// Sign and fifteen positional digits at most.
		ASSERT_LE(end - buf, 16);
		*end = 0;
		const float back = strtof(buf, nullptr);
		ASSERT_EQ(memcmp(&back, &f, sizeof(f)), 0) << buf;
	}
}

// Powers of ten and their neighbours across the whole range cross every
// cached power and every layout boundary.
TEST(StringShortestReal, RoundTripsPowersOfTenAndNeighbours) {
	for (int e = -323; e <= 308; e++) {
		const double p = std::pow(10.0, e);
		for (const double d : { p, std::nextafter(p, 0.0), std::nextafter(p, INFINITY) }) {
			if (!std::isfinite(d) || d == 0.0) {
				continue;
			}
			const std::string s = shortest(d);
			EXPECT_EQ(strtod(s.c_str(), nullptr), d) << s;
		}
	}
	for (int e = -45; e <= 38; e++) {
		const float p = std::pow(10.0f, float(e));
		for (const float f : { p, std::nextafter(p, 0.0f), std::nextafter(p, INFINITY) }) {
			if (!std::isfinite(f) || f == 0.0f) {
				continue;
			}
			const std::string s = shortest(f);
			EXPECT_EQ(strtof(s.c_str(), nullptr), f) << s;
		}
	}
}

// ---- Number formatting ----

TEST(StringFormat, NumScientific) {
	EXPECT_EQ(text(String::num_scientific(0.1)), "0.1");
	EXPECT_EQ(text(String::num_scientific(0.1f)), "0.1");
	EXPECT_EQ(text(String::num_scientific(double(0.1f))), "0.10000000149011612");
	EXPECT_EQ(text(String::num_scientific(1e15)), "1e+15");
	EXPECT_EQ(text(String::num_scientific(-0.0)), "-0");
	EXPECT_EQ(text(String::num_scientific(std::nan(""))), "nan");
	EXPECT_EQ(text(String::num_scientific(-std::numeric_limits<double>::infinity())), "-inf");
	EXPECT_EQ(text(String::num_scientific(std::numeric_limits<float>::infinity())), "inf");
	EXPECT_EQ(text(String::num_scientific(std::nanf(""))), "nan");
}

// Fixed notation must be exact on every platform: large whole numbers show
// all their digits, tiny values round to zero, 32 decimals are the true
// binary value.
TEST(StringFormat, NumExactFixedNotation) {
	struct Case {
		double value;
		int decimals;
		const char *expected;
	};
	const Case cases[] = {
		{ 1e22, -1, "10000000000000000000000.0" },
		{ 1180591620717411303424.0, -1, "1180591620717411303424.0" }, // 2^70
		{ 1e23, -1, "99999999999999991611392.0" },
		{ 5e-324, 32, "0.0" },
		{ 0.1, 32, "0.10000000000000000555111512312578" },
		{ -1e-7, -1, "-0.0000001" },
		{ 123456.789, 1, "123456.8" },
		{ 0.000123456789, -1, "0.000123456789" },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(text(String::num(c.value, c.decimals)), c.expected) << c.value << " / " << c.decimals;
	}
}

TEST(StringFormat, HumanizeSize) {
	struct Case {
		uint64_t size;
		const char *expected;
	};
	const Case cases[] = {
		{ 0, "0 B" },
		{ 1024, "1024 B" },
		{ 1025, "1.00 KiB" },
		{ 1536, "1.50 KiB" },
		{ 102400, "100.0 KiB" }, // Quotient 100: one decimal.
		{ 1048575, "1023.9 KiB" }, // Cut, not rounded.
		{ 1048576, "1024 KiB" }, // Quotient 1024: no decimals.
		{ 1048577, "1.00 MiB" },
		{ uint64_t(1) << 30, "1024 MiB" },
		{ uint64_t(3) << 30, "3.00 GiB" },
		{ (uint64_t(5) << 40) + (uint64_t(1) << 39), "5.50 TiB" },
		{ uint64_t(1) << 60, "1024 PiB" },
		{ uint64_t(1) << 61, "2.00 EiB" },
		{ UINT64_MAX, "16.00 EiB" }, // EiB always keeps two decimals.
	};
	for (const Case &c : cases) {
		EXPECT_EQ(text(String::humanize_size(c.size)), c.expected) << c.size;
	}
}

// Without a translation server the message comes back as it is, sharing
// its buffer.
TEST(StringFormat, TranslateMessageWithoutServer) {
	const String message = "KiB";
	const String translated = translate_message(message, "context");
	EXPECT_TRUE(translated == "KiB");
	EXPECT_EQ(translated.get_data(), message.get_data());
}
