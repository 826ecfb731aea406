#pragma once

#include "core/math/random_pcg.h"
#include "core/object/ref_counted.h"

// The script-visible random number generator: one RandomPCG behind bound
// methods and the two properties "seed" and "state". A new generator is
// reseeded from the clock, so two made at different microseconds differ;
// set_seed makes a sequence repeatable. Seeds and states are 64-bit
// unsigned values that scripts see as their 64-bit integers, bit for bit.
// Not cryptographic.
//
// Made with memnew or by name through the class database; freed by its last
// reference. Threads: one generator is one thread's at a time.
class RandomNumberGenerator : public RefCounted {
	VLCLASS(RandomNumberGenerator, RefCounted);

	RandomPCG _randbase;

protected:
	static void _bind_methods();

public:
	void set_seed(uint64_t p_seed) { _randbase.seed(p_seed); }
	uint64_t get_seed() { return _randbase.get_seed(); }
	// The state word alone; the seed reported by get_seed stays.
	void set_state(uint64_t p_state) { _randbase.set_state(p_state); }
	uint64_t get_state() const { return _randbase.get_state(); }
	void randomize() { _randbase.randomize(); }

	// 0 to 4294967295.
	uint32_t randi() { return _randbase.rand(); }
	// Uniform in [0, 1].
	float randf() { return _randbase.randf(); }
	float randfn(float p_mean = 0.0, float p_deviation = 1.0) { return _randbase.randfn(p_mean, p_deviation); }
	float randf_range(float p_from, float p_to) { return _randbase.random(p_from, p_to); }
	// Both bounds included, in either order.
	int randi_range(int p_from, int p_to) { return _randbase.random(p_from, p_to); }
	// -1 when no weight is positive; an empty array is reported.
	int64_t rand_weighted(const Vector<float> &p_weights) { return _randbase.rand_weighted(p_weights); }

	RandomNumberGenerator() { _randbase.randomize(); }
};
