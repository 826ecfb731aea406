#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Deterministic inputs for the codec tests, each shaped to reach another
// path of a compressor.
enum class SampleKind {
	ZEROS, // one long run
	NOISE, // no repeats at all
	TEXT, // short repeats at short distances
	FAR_REPEATS, // a noise block repeated 20000 and 70000 bytes later
};

inline const char *sample_kind_name(SampleKind p_kind) {
	switch (p_kind) {
		case SampleKind::ZEROS:
			return "zeros";
		case SampleKind::NOISE:
			return "noise";
		case SampleKind::TEXT:
			return "text";
		case SampleKind::FAR_REPEATS:
			return "far repeats";
	}
	return "?";
}

// A 32-bit xorshift stream: the same bytes on every platform.
inline std::vector<uint8_t> noise_bytes(size_t p_size, uint32_t p_seed) {
	std::vector<uint8_t> out(p_size);
	uint32_t x = p_seed | 1;
	for (size_t i = 0; i < p_size; i++) {
		x ^= x << 13;
		x ^= x >> 17;
		x ^= x << 5;
		out[i] = uint8_t(x >> 24);
	}
	return out;
}

inline std::vector<uint8_t> sample_bytes(SampleKind p_kind, size_t p_size) {
	switch (p_kind) {
		case SampleKind::ZEROS:
			return std::vector<uint8_t>(p_size, 0);
		case SampleKind::NOISE:
			return noise_bytes(p_size, 0x9E3779B9u);
		case SampleKind::TEXT: {
			std::string text;
			for (int i = 0; text.size() < p_size; i++) {
				text += "frame " + std::to_string(i % 97) + " draws node " + std::to_string(i % 13) + "\n";
			}
			return std::vector<uint8_t>(text.begin(), text.begin() + std::ptrdiff_t(p_size));
		}
		case SampleKind::FAR_REPEATS: {
			std::vector<uint8_t> out = noise_bytes(p_size, 12345);
			const std::vector<uint8_t> block = noise_bytes(300, 777);
			for (size_t at : { size_t(100), size_t(20100), size_t(70100) }) {
				for (size_t i = 0; i < block.size() && at + i < p_size; i++) {
					out[at + i] = block[i];
				}
			}
			return out;
		}
	}
	return {};
}
