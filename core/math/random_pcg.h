#pragma once

// RandomPCG: the engine's PCG32 pseudo-random number generator.

#include "core/templates/vector.h"

#include <cstdint>

// The PCG32 generator (XSH RR output): 64-bit state, 64-bit stream
// increment (always odd), 32-bit outputs.
struct pcg32_random_t {
	uint64_t state = 0;
	uint64_t inc = 0;
};

// The next 32-bit output; advances the state.
constexpr uint32_t pcg32_random_r(pcg32_random_t *p_rng) {
	const uint64_t oldstate = p_rng->state;
	p_rng->state = oldstate * 6364136223846793005ULL + p_rng->inc;
	const uint32_t xorshifted = (uint32_t)(((oldstate >> 18u) ^ oldstate) >> 27u);
	const uint32_t rot = (uint32_t)(oldstate >> 59u);
	return (xorshifted >> rot) | (xorshifted << ((0u - rot) & 31));
}

// Seeds with an initial state and a stream selector. Usable in constant
// initialisation, so a process-wide generator is ready before any other
// static initialiser can draw from it.
constexpr void pcg32_srandom_r(pcg32_random_t *p_rng, uint64_t p_initstate, uint64_t p_initseq) {
	p_rng->state = 0U;
	p_rng->inc = (p_initseq << 1u) | 1u;
	pcg32_random_r(p_rng);
	p_rng->state += p_initstate;
	pcg32_random_r(p_rng);
}

// A uniform value in [0, p_bound), by rejection of the outputs below
// 2^32 mod p_bound. p_bound must not be 0.
uint32_t pcg32_boundedrand_r(pcg32_random_t *p_rng, uint32_t p_bound);

// The engine's pseudo-random number source: PCG32 plus the seed it was last
// given, with conversions to bounded integers, uniform floats and doubles,
// normally distributed floats and weighted choices. Not cryptographic.
//
// Ownership: a plain value.
// Threads: every draw advances the state: one generator is one thread's,
// or its owner serialises the draws.
class RandomPCG {
	pcg32_random_t _pcg;
	uint64_t _current_seed = 0; // Only reported; the state decides the sequence.
	uint64_t _current_inc = 0;

public:
	static constexpr uint64_t DEFAULT_SEED = 12047754176567800795U;
	static constexpr uint64_t DEFAULT_INC = 1442695040888963407U;

	constexpr RandomPCG(uint64_t p_seed = DEFAULT_SEED, uint64_t p_inc = DEFAULT_INC) :
			_pcg(),
			_current_seed(p_seed),
			_current_inc(p_inc) {
		pcg32_srandom_r(&_pcg, p_seed, p_inc);
	}

	// Restarts the sequence for p_seed on the increment given at
	// construction.
	void seed(uint64_t p_seed);
	uint64_t get_seed() const { return _current_seed; }
	// Reseeds from the clock (Unix time plus the microsecond tick count of
	// the platform layer) mixed with the current state, so that the
	// previous sequence enters the new seed as well.
	void randomize();

	// The state word alone; the increment and the reported seed stay.
	void set_state(uint64_t p_state) { _pcg.state = p_state; }
	uint64_t get_state() const { return _pcg.state; }

	uint32_t rand() { return pcg32_random_r(&_pcg); }

	// Uniform in [0, 1], 1 included. Each leading zero bit of a first draw
	// halves the range, so small values keep full relative precision.
	float randf();
	double randd();

	// Normally distributed (Box-Muller on two randf() draws).
	float randfn(float p_mean, float p_deviation);

	double random(double p_from, double p_to);
	float random(float p_from, float p_to);
	// Both bounds included, in either order.
	int random(int p_from, int p_to);

	// An index drawn with probability proportional to its weight; -1 when
	// no weight is positive (with an error for an empty array).
	int64_t rand_weighted(const Vector<float> &p_weights);
};
