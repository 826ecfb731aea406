#include "core/string/shortest_real.h"

#include <cstdint>
#include <cstring>

// Digit generation after Grisu2 (F. Loitsch, "Printing Floating-Point
// Numbers Quickly and Accurately with Integers", 2010). The value and the
// midpoints to its two neighbours are scaled by a cached power of ten into
// 64-bit fixed point; digits are cut from the scaled upper boundary until
// the rest lies within the boundaries, and the last digit is then moved
// toward the value while it stays inside. The boundaries are narrowed by
// one unit each to cover the rounding of the scaling, so the text always
// reads back as the input value.

namespace {

// f * 2^e.
struct DiyFp {
	uint64_t f = 0;
	int e = 0;
};

DiyFp normalize(DiyFp p_v) {
	while (!(p_v.f & (uint64_t(1) << 63))) {
		p_v.f <<= 1;
		p_v.e--;
	}
	return p_v;
}

typedef unsigned __int128 uint128;

// The upper 64 bits of the 128-bit product, rounded.
DiyFp multiply(const DiyFp &p_a, const DiyFp &p_b) {
	const uint128 product = uint128(p_a.f) * p_b.f + (uint128(1) << 63);
	return DiyFp{ uint64_t(product >> 64), p_a.e + p_b.e + 64 };
}

// Normalised 64-bit significands and binary exponents of 10^j for
// j = -300, -292, ..., 324, rounded to nearest.
const DiyFp CACHED_POWERS[79] = {
	{ 0xAB70FE17C79AC6CAULL, -1060 }, // 1e-300
	{ 0xFF77B1FCBEBCDC4FULL, -1034 }, // 1e-292
	{ 0xBE5691EF416BD60CULL, -1007 }, // 1e-284
	{ 0x8DD01FAD907FFC3CULL, -980 }, // 1e-276
	{ 0xD3515C2831559A83ULL, -954 }, // 1e-268
	{ 0x9D71AC8FADA6C9B5ULL, -927 }, // 1e-260
	{ 0xEA9C227723EE8BCBULL, -901 }, // 1e-252
	{ 0xAECC49914078536DULL, -874 }, // 1e-244
	{ 0x823C12795DB6CE57ULL, -847 }, // 1e-236
	{ 0xC21094364DFB5637ULL, -821 }, // 1e-228
	{ 0x9096EA6F3848984FULL, -794 }, // 1e-220
	{ 0xD77485CB25823AC7ULL, -768 }, // 1e-212
	{ 0xA086CFCD97BF97F4ULL, -741 }, // 1e-204
	{ 0xEF340A98172AACE5ULL, -715 }, // 1e-196
	{ 0xB23867FB2A35B28EULL, -688 }, // 1e-188
	{ 0x84C8D4DFD2C63F3BULL, -661 }, // 1e-180
	{ 0xC5DD44271AD3CDBAULL, -635 }, // 1e-172
	{ 0x936B9FCEBB25C996ULL, -608 }, // 1e-164
	{ 0xDBAC6C247D62A584ULL, -582 }, // 1e-156
	{ 0xA3AB66580D5FDAF6ULL, -555 }, // 1e-148
	{ 0xF3E2F893DEC3F126ULL, -529 }, // 1e-140
	{ 0xB5B5ADA8AAFF80B8ULL, -502 }, // 1e-132
	{ 0x87625F056C7C4A8BULL, -475 }, // 1e-124
	{ 0xC9BCFF6034C13053ULL, -449 }, // 1e-116
	{ 0x964E858C91BA2655ULL, -422 }, // 1e-108
	{ 0xDFF9772470297EBDULL, -396 }, // 1e-100
	{ 0xA6DFBD9FB8E5B88FULL, -369 }, // 1e-92
	{ 0xF8A95FCF88747D94ULL, -343 }, // 1e-84
	{ 0xB94470938FA89BCFULL, -316 }, // 1e-76
	{ 0x8A08F0F8BF0F156BULL, -289 }, // 1e-68
	{ 0xCDB02555653131B6ULL, -263 }, // 1e-60
	{ 0x993FE2C6D07B7FACULL, -236 }, // 1e-52
	{ 0xE45C10C42A2B3B06ULL, -210 }, // 1e-44
	{ 0xAA242499697392D3ULL, -183 }, // 1e-36
	{ 0xFD87B5F28300CA0EULL, -157 }, // 1e-28
	{ 0xBCE5086492111AEBULL, -130 }, // 1e-20
	{ 0x8CBCCC096F5088CCULL, -103 }, // 1e-12
	{ 0xD1B71758E219652CULL, -77 }, // 1e-4
	{ 0x9C40000000000000ULL, -50 }, // 1e4
	{ 0xE8D4A51000000000ULL, -24 }, // 1e12
	{ 0xAD78EBC5AC620000ULL, 3 }, // 1e20
	{ 0x813F3978F8940984ULL, 30 }, // 1e28
	{ 0xC097CE7BC90715B3ULL, 56 }, // 1e36
	{ 0x8F7E32CE7BEA5C70ULL, 83 }, // 1e44
	{ 0xD5D238A4ABE98068ULL, 109 }, // 1e52
	{ 0x9F4F2726179A2245ULL, 136 }, // 1e60
	{ 0xED63A231D4C4FB27ULL, 162 }, // 1e68
	{ 0xB0DE65388CC8ADA8ULL, 189 }, // 1e76
	{ 0x83C7088E1AAB65DBULL, 216 }, // 1e84
	{ 0xC45D1DF942711D9AULL, 242 }, // 1e92
	{ 0x924D692CA61BE758ULL, 269 }, // 1e100
	{ 0xDA01EE641A708DEAULL, 295 }, // 1e108
	{ 0xA26DA3999AEF774AULL, 322 }, // 1e116
	{ 0xF209787BB47D6B85ULL, 348 }, // 1e124
	{ 0xB454E4A179DD1877ULL, 375 }, // 1e132
	{ 0x865B86925B9BC5C2ULL, 402 }, // 1e140
	{ 0xC83553C5C8965D3DULL, 428 }, // 1e148
	{ 0x952AB45CFA97A0B3ULL, 455 }, // 1e156
	{ 0xDE469FBD99A05FE3ULL, 481 }, // 1e164
	{ 0xA59BC234DB398C25ULL, 508 }, // 1e172
	{ 0xF6C69A72A3989F5CULL, 534 }, // 1e180
	{ 0xB7DCBF5354E9BECEULL, 561 }, // 1e188
	{ 0x88FCF317F22241E2ULL, 588 }, // 1e196
	{ 0xCC20CE9BD35C78A5ULL, 614 }, // 1e204
	{ 0x98165AF37B2153DFULL, 641 }, // 1e212
	{ 0xE2A0B5DC971F303AULL, 667 }, // 1e220
	{ 0xA8D9D1535CE3B396ULL, 694 }, // 1e228
	{ 0xFB9B7CD9A4A7443CULL, 720 }, // 1e236
	{ 0xBB764C4CA7A44410ULL, 747 }, // 1e244
	{ 0x8BAB8EEFB6409C1AULL, 774 }, // 1e252
	{ 0xD01FEF10A657842CULL, 800 }, // 1e260
	{ 0x9B10A4E5E9913129ULL, 827 }, // 1e268
	{ 0xE7109BFBA19C0C9DULL, 853 }, // 1e276
	{ 0xAC2820D9623BF429ULL, 880 }, // 1e284
	{ 0x80444B5E7AA7CF85ULL, 907 }, // 1e292
	{ 0xBF21E44003ACDD2DULL, 933 }, // 1e300
	{ 0x8E679C2F5E44FF8FULL, 960 }, // 1e308
	{ 0xD433179D9C8CB841ULL, 986 }, // 1e316
	{ 0x9E19DB92B4E31BA9ULL, 1013 }, // 1e324
};

constexpr int CACHED_POWER_MIN_EXPONENT = -300;
constexpr int CACHED_POWER_STEP = 8;

// A power 10^j that brings a value with the normalised binary exponent p_e
// into the window -60..-32; r_k receives -j.
DiyFp cached_power(int p_e, int &r_k) {
	const int f = -61 - p_e;
	// ceil(f * log10(2)) in integers: 78913 / 2^18 approximates log10(2).
	int k = (f * 78913) / (1 << 18);
	if (f > 0) {
		k++;
	}
	const int index = (k - CACHED_POWER_MIN_EXPONENT + CACHED_POWER_STEP - 1) / CACHED_POWER_STEP;
	r_k = -(CACHED_POWER_MIN_EXPONENT + index * CACHED_POWER_STEP);
	return CACHED_POWERS[index];
}

constexpr uint32_t POW10_32[10] = { 1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000 };

int count_decimal_digits(uint32_t p_n) {
	int digits = 1;
	while (digits < 10 && p_n >= POW10_32[digits]) {
		digits++;
	}
	return digits;
}

// Moves the last digit down (toward the value) while the text stays inside
// the boundaries and gets closer to the value. p_rest is the distance of the
// text below the upper boundary, p_ten_kappa one unit of the last digit and
// p_wp_w the distance of the value below the upper boundary, all in the same
// scale; p_delta is the width of the interval.
void round_toward_value(char *p_digits, int p_len, uint64_t p_delta, uint64_t p_rest, uint64_t p_ten_kappa, uint64_t p_wp_w) {
	while (p_rest < p_wp_w && p_delta - p_rest >= p_ten_kappa &&
			(p_rest + p_ten_kappa < p_wp_w || p_wp_w - p_rest > p_rest + p_ten_kappa - p_wp_w)) {
		p_digits[p_len - 1]--;
		p_rest += p_ten_kappa;
	}
}

// Writes the digits (at most 17 for a double) and returns their count; r_k
// is adjusted so that the value is digits * 10^r_k.
int generate_digits(const DiyFp &p_w, const DiyFp &p_mp, uint64_t p_delta, char *r_digits, int &r_k) {
	const int shift = -p_mp.e;
	const uint64_t one = uint64_t(1) << shift;
	uint64_t wp_w = p_mp.f - p_w.f;
	uint32_t p1 = uint32_t(p_mp.f >> shift);
	uint64_t p2 = p_mp.f & (one - 1);
	int len = 0;

	// Integer part: at most ten digits.
	int kappa = count_decimal_digits(p1);
	while (kappa > 0) {
		const uint32_t div = POW10_32[kappa - 1];
		const uint32_t d = p1 / div;
		p1 %= div;
		if (d || len) {
			r_digits[len++] = char('0' + d);
		}
		kappa--;
		const uint64_t rest = (uint64_t(p1) << shift) + p2;
		if (rest <= p_delta) {
			r_k += kappa;
			round_toward_value(r_digits, len, p_delta, rest, uint64_t(POW10_32[kappa]) << shift, wp_w);
			return len;
		}
	}

	// Fraction: the interval and the value's distance grow with each digit.
	// Both stay below ten units of "one" (at most 2^60), so nothing
	// overflows.
	for (;;) {
		p2 *= 10;
		p_delta *= 10;
		wp_w *= 10;
		const char d = char(p2 >> shift);
		if (d || len) {
			r_digits[len++] = char('0' + d);
		}
		p2 &= one - 1;
		kappa--;
		if (p2 < p_delta) {
			r_k += kappa;
			round_toward_value(r_digits, len, p_delta, p2, one, wp_w);
			return len;
		}
	}
}

// p_f * 2^p_e with p_f > 0; p_lower_closer when the neighbour below is half
// as far as the one above (a power-of-two significand above the smallest
// normal exponent).
int grisu2(uint64_t p_f, int p_e, bool p_lower_closer, char *r_digits, int &r_k) {
	const DiyFp v{ p_f, p_e };
	const DiyFp mp = normalize(DiyFp{ (v.f << 1) + 1, v.e - 1 });
	DiyFp mm = p_lower_closer ? DiyFp{ (v.f << 2) - 1, v.e - 2 } : DiyFp{ (v.f << 1) - 1, v.e - 1 };
	mm.f <<= mm.e - mp.e;
	mm.e = mp.e;
	const DiyFp w = normalize(v);

	const DiyFp c = cached_power(mp.e, r_k);
	const DiyFp sw = multiply(w, c);
	DiyFp smp = multiply(mp, c);
	DiyFp smm = multiply(mm, c);
	smm.f++;
	smp.f--;
	return generate_digits(sw, smp, smp.f - smm.f, r_digits, r_k);
}

char *write_exponent(char *p_out, int p_exp) {
	*p_out++ = p_exp < 0 ? '-' : '+';
	if (p_exp < 0) {
		p_exp = -p_exp;
	}
	if (p_exp >= 100) {
		*p_out++ = char('0' + p_exp / 100);
		p_exp %= 100;
	}
	*p_out++ = char('0' + p_exp / 10);
	*p_out++ = char('0' + p_exp % 10);
	return p_out;
}

// k digits, value = digits * 10^(n - k).
char *layout(char *p_out, const char *p_digits, int p_k, int p_n) {
	if (p_k <= p_n && p_n <= 15) {
		memcpy(p_out, p_digits, p_k);
		p_out += p_k;
		for (int i = p_k; i < p_n; i++) {
			*p_out++ = '0';
		}
		return p_out;
	}
	if (0 < p_n && p_n <= 15) {
		memcpy(p_out, p_digits, p_n);
		p_out += p_n;
		*p_out++ = '.';
		memcpy(p_out, p_digits + p_n, p_k - p_n);
		return p_out + (p_k - p_n);
	}
	if (-4 < p_n && p_n <= 0) {
		*p_out++ = '0';
		*p_out++ = '.';
		for (int i = 0; i < -p_n; i++) {
			*p_out++ = '0';
		}
		memcpy(p_out, p_digits, p_k);
		return p_out + p_k;
	}
	*p_out++ = p_digits[0];
	if (p_k > 1) {
		*p_out++ = '.';
		memcpy(p_out, p_digits + 1, p_k - 1);
		p_out += p_k - 1;
	}
	*p_out++ = 'e';
	return write_exponent(p_out, p_n - 1);
}

// Shared by both precisions: the significand and exponent fields of the
// value's bits, with the hidden bit and the exponent bias of the format.
char *write_real(char *p_buffer, bool p_negative, uint64_t p_mantissa, int p_biased_exp, int p_mantissa_bits, int p_exp_bias) {
	char *out = p_buffer;
	if (p_negative) {
		*out++ = '-';
	}
	if (p_mantissa == 0 && p_biased_exp == 0) {
		*out++ = '0';
		return out;
	}
	uint64_t f;
	int e;
	if (p_biased_exp == 0) {
		// Subnormal: no hidden bit, the exponent of the smallest normal.
		f = p_mantissa;
		e = 1 - p_exp_bias - p_mantissa_bits;
	} else {
		f = p_mantissa | (uint64_t(1) << p_mantissa_bits);
		e = p_biased_exp - p_exp_bias - p_mantissa_bits;
	}
	const bool lower_closer = p_mantissa == 0 && p_biased_exp > 1;

	char digits[20];
	int k = 0;
	const int len = grisu2(f, e, lower_closer, digits, k);
	return layout(out, digits, len, len + k);
}

} // namespace

char *write_shortest_real(char *p_buffer, double p_value) {
	uint64_t bits;
	memcpy(&bits, &p_value, sizeof(bits));
	return write_real(p_buffer, bits >> 63, bits & ((uint64_t(1) << 52) - 1), int((bits >> 52) & 0x7FF), 52, 1023);
}

char *write_shortest_real(char *p_buffer, float p_value) {
	uint32_t bits;
	memcpy(&bits, &p_value, sizeof(bits));
	return write_real(p_buffer, bits >> 31, bits & ((uint32_t(1) << 23) - 1), int((bits >> 23) & 0xFF), 23, 127);
}
