// RandomPCG's out-of-line draws.

#include "core/math/random_pcg.h"

#include "core/error/error_macros.h"
#include "core/math/math_funcs.h"
#include "core/os/os.h"

// ---- PCG32 ----

uint32_t pcg32_boundedrand_r(pcg32_random_t *p_rng, uint32_t p_bound) {
	// 2^32 mod bound: the outputs below it would favour the low residues.
	const uint32_t threshold = (0u - p_bound) % p_bound;
	for (;;) {
		const uint32_t r = pcg32_random_r(p_rng);
		if (r >= threshold) {
			return r % p_bound;
		}
	}
}

// ---- RandomPCG ----

void RandomPCG::seed(uint64_t p_seed) {
	_current_seed = p_seed;
	pcg32_srandom_r(&_pcg, _current_seed, _current_inc);
}

void RandomPCG::randomize() {
	uint64_t seconds = 0;
	uint64_t ticks = 0;
	const OS *os = OS::get_singleton();
	if (os) {
		// Truncated to whole seconds; a clock that answers something
		// outside the 64-bit range contributes nothing.
		const double unix_time = os->get_unix_time();
		if (unix_time >= 0 && unix_time < 18446744073709551616.0) {
			seconds = (uint64_t)unix_time;
		}
		ticks = os->get_ticks_usec();
	}
	seed((seconds + ticks) * _pcg.state + 1442695040888963407ULL);
}

float RandomPCG::randf() {
	const uint32_t proto_exp_offset = rand();
	if (proto_exp_offset == 0) [[unlikely]] {
		return 0.0f;
	}
	// The forced low bit rules out ties when the 32 bits round to a float.
	const uint32_t significand = rand() | 0x80000001U;
	return std::ldexp((float)significand, -32 - __builtin_clz(proto_exp_offset));
}

double RandomPCG::randd() {
	const uint32_t proto_exp_offset = rand();
	if (proto_exp_offset == 0) [[unlikely]] {
		return 0.0;
	}
	uint64_t significand = ((uint64_t)rand()) << 32;
	significand |= rand();
	significand |= 0x8000000000000001ULL;
	return std::ldexp((double)significand, -64 - __builtin_clz(proto_exp_offset));
}

float RandomPCG::randfn(float p_mean, float p_deviation) {
	float temp = randf();
	if ((double)temp < CMP_EPSILON) {
		temp = (float)((double)temp + CMP_EPSILON); // Keeps the logarithm finite.
	}
	const float c = Math::cos(randf() * 6.2831855f);
	const double radius = std::sqrt(-2.0 * (double)Math::log(temp));
	return (float)((double)p_mean + (double)p_deviation * (radius * (double)c));
}

double RandomPCG::random(double p_from, double p_to) {
	return randd() * (p_to - p_from) + p_from;
}

float RandomPCG::random(float p_from, float p_to) {
	return randf() * (p_to - p_from) + p_from;
}

int RandomPCG::random(int p_from, int p_to) {
	if (p_from == p_to) {
		return p_from;
	}
	const int lo = p_from < p_to ? p_from : p_to;
	const int hi = p_from < p_to ? p_to : p_from;
	// Unsigned arithmetic: the span and the sums wrap instead of overflowing.
	const uint32_t span = (uint32_t)hi - (uint32_t)lo;
	if (span == UINT32_MAX) {
		return (int)(rand() + (uint32_t)lo);
	}
	return (int)(pcg32_boundedrand_r(&_pcg, span + 1) + (uint32_t)lo);
}

int64_t RandomPCG::rand_weighted(const Vector<float> &p_weights) {
	ERR_FAIL_COND_V_MSG(p_weights.is_empty(), -1, "Weights array is empty.");
	const int64_t weights_size = p_weights.size();
	const float *weights = p_weights.ptr();

	float weights_sum = 0.0f;
	for (int64_t i = 0; i < weights_size; ++i) {
		weights_sum += weights[i];
	}

	float remaining_distance = randf() * weights_sum;
	for (int64_t i = 0; i < weights_size; ++i) {
		remaining_distance -= weights[i];
		if (remaining_distance < 0) {
			return i;
		}
	}

	// Rounding (or weights that are zero, negative or NaN) left nothing
	// chosen: take the last index that can be drawn at all.
	for (int64_t i = weights_size - 1; i >= 0; --i) {
		if (weights[i] > 0) {
			return i;
		}
	}
	return -1;
}
