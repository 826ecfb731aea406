#pragma once

// Key hashers for testing the hash containers: one that counts how often a
// key is hashed, and ones that force collisions or the reserved hash 0.

#include <velmor_cpp/templates/hashfuncs.h>

#include <cstdint>

namespace velmor_test {

struct CountingHasher {
	static inline int calls = 0;
	static uint32_t hash(uint32_t p_key) {
		calls++;
		return velmor::HashMapHasherDefault::hash(p_key);
	}
};

// Every key lands in the same few buckets.
struct CollidingHasher {
	static uint32_t hash(uint32_t p_key) { return 7 + (p_key % 3); }
};

// Every key hashes to 0, the value that marks an empty bucket.
struct ZeroHasher {
	static uint32_t hash(uint32_t) { return 0; }
};

} // namespace velmor_test
