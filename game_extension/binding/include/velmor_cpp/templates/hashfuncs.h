#pragma once

// Hashing shared by the library's hash containers: the key hashes, the prime
// bucket counts and the division-free bucket index.

#include <cstdint>
#include <type_traits>

namespace velmor {

inline uint32_t hash_fmix32(uint32_t p_hash) {
	p_hash ^= p_hash >> 16;
	p_hash *= 0x85ebca6b;
	p_hash ^= p_hash >> 13;
	p_hash *= 0xc2b2ae35;
	p_hash ^= p_hash >> 16;
	return p_hash;
}

inline uint32_t hash_one_uint64(uint64_t p_int) {
	uint64_t v = p_int;
	v = (~v) + (v << 18);
	v = v ^ (v >> 31);
	v = v * 21;
	v = v ^ (v >> 11);
	v = v + (v << 6);
	v = v ^ (v >> 22);
	return static_cast<uint32_t>(v);
}

struct HashMapHasherDefault {
	// Integers up to 32 bits are mixed as 32-bit values, wider ones as 64-bit
	// values (so `long` hashes by its own width on each platform).
	template <typename T, typename = std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>>>
	static uint32_t hash(T p_key) {
		if constexpr (sizeof(T) > sizeof(uint32_t)) {
			return hash_one_uint64(static_cast<uint64_t>(p_key));
		} else {
			return hash_fmix32(static_cast<uint32_t>(p_key));
		}
	}
	// Engine values (StringName keys of the class registry) hash through
	// their own hash method: one engine call per hash.
	template <typename T, typename = std::enable_if_t<std::is_class_v<T>>, typename = void>
	static uint32_t hash(const T &p_key) {
		return static_cast<uint32_t>(p_key.hash());
	}
};

template <typename T>
struct HashMapComparatorDefault {
	static bool compare(const T &p_lhs, const T &p_rhs) {
		return p_lhs == p_rhs;
	}
};

inline constexpr uint32_t HASH_TABLE_SIZE_MAX = 29;

inline constexpr uint32_t hash_table_size_primes[HASH_TABLE_SIZE_MAX] = {
	5,
	13,
	23,
	47,
	97,
	193,
	389,
	769,
	1543,
	3079,
	6151,
	12289,
	24593,
	49157,
	98317,
	196613,
	393241,
	786433,
	1572869,
	3145739,
	6291469,
	12582917,
	25165843,
	50331653,
	100663319,
	201326611,
	402653189,
	805306457,
	1610612741,
};

// The smallest integer above 2^64 / prime, for each prime.
struct HashTablePrimeInverses {
	uint64_t values[HASH_TABLE_SIZE_MAX];

	constexpr HashTablePrimeInverses() :
			values() {
		for (uint32_t i = 0; i < HASH_TABLE_SIZE_MAX; i++) {
			values[i] = UINT64_MAX / hash_table_size_primes[i] + 1;
		}
	}
};

inline constexpr HashTablePrimeInverses hash_table_size_primes_inv;

// p_n modulo p_d, given p_c = the inverse of p_d above.
inline uint32_t fastmod(uint32_t p_n, uint64_t p_c, uint32_t p_d) {
	__extension__ typedef unsigned __int128 uint128_t;
	const uint64_t lowbits = p_c * p_n;
	return static_cast<uint32_t>((static_cast<uint128_t>(lowbits) * p_d) >> 64);
}

template <typename K, typename V>
struct KeyValue {
	const K key;
	V value;

	KeyValue(const K &p_key, const V &p_value) :
			key(p_key),
			value(p_value) {}
};

} // namespace velmor
