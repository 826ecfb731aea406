// The scalar helpers with tables or rules of their own.

#include "core/math/math_funcs.h"

#include "core/error/error_macros.h"
#include "core/math/random_pcg.h"
#include "core/templates/hashfuncs.h"

namespace Math {

// Constant-initialised: ready before any static initialiser can draw.
constinit RandomPCG global_generator(RandomPCG::DEFAULT_SEED, RandomPCG::DEFAULT_INC);

uint32_t rand_from_seed(uint64_t *p_seed) {
	RandomPCG rng = RandomPCG(*p_seed, RandomPCG::DEFAULT_INC);
	const uint32_t r = rng.rand();
	*p_seed = rng.get_seed();
	return r;
}

void seed(uint64_t p_seed) {
	global_generator.seed(p_seed);
}

void randomize() {
	global_generator.randomize();
}

uint32_t rand() {
	return global_generator.rand();
}

double randfn(double p_mean, double p_deviation) {
	double temp = global_generator.randd();
	if (temp < CMP_EPSILON) {
		temp += CMP_EPSILON; // Keeps the logarithm finite.
	}
	return p_mean + Math::sqrt(-2.0 * Math::log(temp)) * Math::cos(6.283185307179586 * global_generator.randd()) * p_deviation;
}

double random(double p_from, double p_to) {
	return global_generator.random(p_from, p_to);
}

float random(float p_from, float p_to) {
	return global_generator.random(p_from, p_to);
}

int random(int p_from, int p_to) {
	return global_generator.random(p_from, p_to);
}

int step_decimals(double p_step) {
	static const int maxn = 10;
	static const double sd[maxn] = {
		0.9999, // Just below each power of ten, so float error in the fraction still counts.
		0.09999,
		0.009999,
		0.0009999,
		0.00009999,
		0.000009999,
		0.0000009999,
		0.00000009999,
		0.000000009999,
		0.0000000009999
	};

	double abs = Math::abs(p_step);
	// Only the fraction matters; a value beyond the 32-bit range keeps no
	// fraction worth counting and gives 0.
	double decs = abs - (double)truncate_to_int32(abs);
	for (int i = 0; i < maxn; i++) {
		if (decs >= sd[i]) {
			return i;
		}
	}
	return 0;
}

int step_decimals_for_range(double p_step) {
	if (p_step < 0.0000000000001) {
		return 16; // Max precision of float.
	}
	return step_decimals(p_step);
}

double ease(double p_x, double p_c) {
	if (p_x < 0) {
		p_x = 0;
	} else if (p_x > 1.0) {
		p_x = 1.0;
	}
	if (p_c > 0) {
		if (p_c < 1.0) {
			return 1.0 - pow(1.0 - p_x, 1.0 / p_c);
		} else {
			return pow(p_x, p_c);
		}
	} else if (p_c < 0) {
		// Ease in and out.
		if (p_x < 0.5) {
			return pow(p_x * 2.0, -p_c) * 0.5;
		} else {
			return (1.0 - pow(1.0 - (p_x - 0.5) * 2.0, -p_c)) * 0.5 + 0.5;
		}
	}
	return 0; // No ease (raw).
}

uint32_t larger_prime(uint32_t p_val) {
	// The hash tables grow along the same ladder of primes. Past its last
	// step there is no larger prime to offer.
	for (int idx = 0; idx < HASH_TABLE_SIZE_MAX; idx++) {
		if (hash_capacity_primes[idx] > p_val) {
			return hash_capacity_primes[idx];
		}
	}
	err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"primes[idx] == 0\" is true. Returning: 0");
	return 0;
}

} // namespace Math
