#pragma once

// Hash functions and the prime capacity ladder shared by the hash containers.

#include <cstdint>
#include <cstring>

class String;
class CharString;
class StringName;
class RID;

// Hashing building blocks shared by the hash containers (HashMap, HashSet,
// AHashMap) and by any code that needs a 32-bit hash of a value or record.
//
// Every function here is pure: no state, no allocation, no locking, so it is
// safe on any thread.

// Tables of the prime capacity ladder that HashMap and HashSet grow through.
// Containers store an index into these tables, never the capacity itself.
constexpr int HASH_TABLE_SIZE_MAX = 29;

// Each step roughly doubles the previous one.
inline constexpr uint32_t hash_capacity_primes[HASH_TABLE_SIZE_MAX] = {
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

// floor((2^64 - 1) / p) + 1 for each prime p above: with it a 32-bit value is
// reduced modulo p by two multiplications (see fast_remainder).
inline constexpr uint64_t hash_capacity_reciprocals[HASH_TABLE_SIZE_MAX] = {
	0x3333333333333334,
	0x13B13B13B13B13B2,
	0x0B21642C8590B217,
	0x0572620AE4C415CA,
	0x02A3A0FD5C5F02A4,
	0x015390948F40FEAD,
	0x00A87917088E262C,
	0x005538ED06533998,
	0x002A791D5DBD4DD0,
	0x001548EACC5E1E6F,
	0x000AA78F20EBBB3F,
	0x00055538E425E9E1,
	0x0002AA31DC80F3D5,
	0x0001554C72025D46,
	0x0000AAA4E3C04A29,
	0x00005554C71D5ED0,
	0x00002AA9F8E672EB,
	0x00001555538E390A,
	0x00000AAAA871C793,
	0x00000555541C720F,
	0x000002AAAA4E38F1,
	0x00000155554C71C8,
	0x000000AAAAA238E4,
	0x000000555554C71D,
	0x0000002AAAAA071D,
	0x000000155555338F,
	0x0000000AAAAAA872,
	0x0000000555554B72,
	0x00000002AAAAAA88,
};

// A stored hash of 0 marks an empty slot; containers store 1 for a key whose
// hash computes to 0.
constexpr uint32_t HASH_EMPTY = 0;

inline uint32_t hash_non_empty(uint32_t p_hash) {
	return p_hash == HASH_EMPTY ? 1 : p_hash;
}

// p_n mod p_p for a prime of the ladder, given its reciprocal p_c: keep the
// low 64 bits of n * c, then take the high 64 bits of that times p.
inline uint32_t fast_remainder(uint32_t p_n, uint64_t p_c, uint32_t p_p) {
	const uint64_t lowbits = p_c * p_n;
	return static_cast<uint32_t>((static_cast<unsigned __int128>(lowbits) * p_p) >> 64);
}

// How many slots past its home slot an entry with hash p_hash sits when it is
// stored at p_pos, in a table of the capacity at p_capacity_idx.
inline uint32_t probe_distance(uint32_t p_pos, uint32_t p_hash, uint32_t p_capacity_idx) {
	const uint32_t capacity = hash_capacity_primes[p_capacity_idx];
	const uint32_t home = fast_remainder(p_hash, hash_capacity_reciprocals[p_capacity_idx], capacity);
	uint32_t distance = p_pos - home;
	if (p_pos < home) {
		distance += capacity; // The probe wrapped past the end of the table.
	}
	return distance;
}

// Pieces of MurmurHash3_x86_32. Records are hashed by feeding their fields
// word by word from MURMUR3_DEFAULT_SEED and finishing once.
constexpr uint32_t MURMUR3_DEFAULT_SEED = 0x7F07C65;

inline uint32_t hash_rotl32(uint32_t p_x, uint32_t p_r) {
	return (p_x << p_r) | (p_x >> (32 - p_r));
}

// One block step of the hash body.
inline uint32_t hash_murmur3_word(uint32_t p_in, uint32_t p_seed = MURMUR3_DEFAULT_SEED) {
	p_in *= 0xCC9E2D51;
	p_in = hash_rotl32(p_in, 15);
	p_in *= 0x1B873593;

	p_seed ^= p_in;
	p_seed = hash_rotl32(p_seed, 13);
	p_seed = p_seed * 5 + 0xE6546B64;
	return p_seed;
}

// The final avalanche alone; no length is mixed in.
inline uint32_t hash_murmur3_finish(uint32_t p_h) {
	p_h ^= p_h >> 16;
	p_h *= 0x85EBCA6B;
	p_h ^= p_h >> 13;
	p_h *= 0xC2B2AE35;
	p_h ^= p_h >> 16;
	return p_h;
}

// Both zeros hash alike, and so do all NaNs.
inline uint32_t hash_murmur3_one_float(float p_in, uint32_t p_seed = MURMUR3_DEFAULT_SEED) {
	uint32_t bits;
	if (p_in == 0.0f) {
		bits = 0;
	} else if (p_in != p_in) {
		bits = 0x7FC00000;
	} else {
		memcpy(&bits, &p_in, sizeof(bits));
	}
	return hash_murmur3_word(bits, p_seed);
}

inline uint32_t hash_murmur3_one_double(double p_in, uint32_t p_seed = MURMUR3_DEFAULT_SEED) {
	uint64_t bits;
	if (p_in == 0.0) {
		bits = 0;
	} else if (p_in != p_in) {
		bits = 0x7FF8000000000000;
	} else {
		memcpy(&bits, &p_in, sizeof(bits));
	}
	p_seed = hash_murmur3_word(static_cast<uint32_t>(bits), p_seed);
	return hash_murmur3_word(static_cast<uint32_t>(bits >> 32), p_seed);
}

// The whole MurmurHash3_x86_32 over a byte buffer (blocks read little-endian,
// the length mixed in before the finaliser). A negative length reads nothing.
inline uint32_t hash_murmur3_buffer(const void *p_data, int32_t p_length, uint32_t p_seed) {
	const uint8_t *bytes = static_cast<const uint8_t *>(p_data);
	const uint32_t length = p_length > 0 ? static_cast<uint32_t>(p_length) : 0;
	const uint32_t blocks = length / 4;

	uint32_t h = p_seed;
	for (uint32_t i = 0; i < blocks; i++) {
		const uint8_t *b = bytes + i * 4;
		const uint32_t k = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
		h = hash_murmur3_word(k, h);
	}

	const uint8_t *tail = bytes + blocks * 4;
	uint32_t k = 0;
	switch (length & 3) {
		case 3:
			k ^= uint32_t(tail[2]) << 16;
			[[fallthrough]];
		case 2:
			k ^= uint32_t(tail[1]) << 8;
			[[fallthrough]];
		case 1:
			k ^= tail[0];
			k *= 0xCC9E2D51;
			k = hash_rotl32(k, 15);
			k *= 0x1B873593;
			h ^= k;
			break;
		default:
			break;
	}

	h ^= length;
	return hash_murmur3_finish(h);
}

// 64-bit to 32-bit integer hash (Thomas Wang's).
inline uint32_t hash_mix64(uint64_t p_int) {
	uint64_t v = p_int;
	v = (~v) + (v << 18);
	v = v ^ (v >> 31);
	v = v * 21;
	v = v ^ (v >> 11);
	v = v + (v << 6);
	v = v ^ (v >> 22);
	return static_cast<uint32_t>(v);
}

// djb2, xor form, over the bytes of a zero-terminated text. A null pointer
// hashes as the empty text.
inline uint32_t hash_cstring(const char *p_cstr) {
	uint32_t hash = 5381;
	if (p_cstr == nullptr) {
		return hash;
	}
	const unsigned char *chr = reinterpret_cast<const unsigned char *>(p_cstr);
	uint32_t c;
	while ((c = *chr++)) {
		hash = (hash * 33) ^ c;
	}
	return hash;
}

// The hasher the hash containers use unless told otherwise. Integer types
// narrower than 32 bits reach the 32-bit overloads by promotion. `long` is
// 32 bits on Windows and 64 bits elsewhere, so its overloads pick the hash
// by width rather than by name.
struct DefaultHasher {
	static uint32_t hash(int p_int) { return hash_murmur3_finish(static_cast<uint32_t>(p_int)); }
	static uint32_t hash(unsigned int p_int) { return hash_murmur3_finish(p_int); }
	static uint32_t hash(long p_int) { return hash(static_cast<unsigned long>(p_int)); }
	static uint32_t hash(unsigned long p_int) {
		if constexpr (sizeof(unsigned long) == 8) {
			return hash_mix64(p_int);
		} else {
			return hash_murmur3_finish(static_cast<uint32_t>(p_int));
		}
	}
	static uint32_t hash(long long p_int) { return hash_mix64(static_cast<uint64_t>(p_int)); }
	static uint32_t hash(unsigned long long p_int) { return hash_mix64(p_int); }

	// No finaliser: the two words of the double are the whole hash.
	static uint32_t hash(double p_double) { return hash_murmur3_one_double(p_double, MURMUR3_DEFAULT_SEED); }

	// Zero-terminated 8-bit texts hash by content.
	static uint32_t hash(const char *p_cstr) { return hash_cstring(p_cstr); }

	// Text types: defined with the types themselves (core/string/ustring.h).
	static uint32_t hash(const String &p_string);
	static uint32_t hash(const CharString &p_cstring);
	// Names: their stored hash (core/string/string_name.h).
	static uint32_t hash(const StringName &p_name);
	// Resource handles: their 64-bit value (core/templates/rid.h).
	static uint32_t hash(const RID &p_rid);

	// Other pointers hash by address.
	template <typename T>
	static uint32_t hash(const T *p_pointer) {
		return hash_mix64(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p_pointer)));
	}
};

// The key equality the hash containers use unless told otherwise: the key
// type's ==. (A NaN double never matches, not even itself.)
template <typename T>
struct DefaultEqual {
	static bool compare(const T &p_lhs, const T &p_rhs) {
		return p_lhs == p_rhs;
	}
};
