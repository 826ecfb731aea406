#pragma once

// The signature hash of a built-in method, written out for the tests apart
// from the generator that fills the library's tables: MurmurHash3 blocks
// over the const, static and vararg flags and whether there is a result,
// the result type when there is one, the argument count and the argument
// types, from the seed 0x7F07C65, then the final mix.

#include <cstdint>
#include <vector>

namespace velmor_test {

// The MurmurHash3 rounds over the 32-bit blocks from the seed 0x7F07C65,
// then the final mix: the engine's signature hashes differ only in their
// blocks.
inline uint32_t murmur_signature(const std::vector<uint32_t> &p_blocks) {
	const auto rotl = [](uint32_t p_x, int p_r) { return (p_x << p_r) | (p_x >> (32 - p_r)); };
	uint32_t h = 0x7F07C65;
	for (uint32_t k : p_blocks) {
		k *= 0xCC9E2D51u;
		k = rotl(k, 15);
		k *= 0x1B873593u;
		h ^= k;
		h = rotl(h, 13);
		h = h * 5 + 0xE6546B64u;
	}
	h ^= h >> 16;
	h *= 0x85EBCA6Bu;
	h ^= h >> 13;
	h *= 0xC2B2AE35u;
	h ^= h >> 16;
	return h;
}

inline uint32_t signature_hash(bool p_is_const, bool p_is_static, bool p_is_vararg, bool p_has_return, uint32_t p_return_type, const std::vector<uint32_t> &p_arguments) {
	std::vector<uint32_t> blocks = { p_is_const, p_is_static, p_is_vararg, p_has_return };
	if (p_has_return) {
		blocks.push_back(p_return_type);
	}
	blocks.push_back(uint32_t(p_arguments.size()));
	blocks.insert(blocks.end(), p_arguments.begin(), p_arguments.end());
	return murmur_signature(blocks);
}

} // namespace velmor_test
