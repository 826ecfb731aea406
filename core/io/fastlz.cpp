// FastLZ block compression and decompression, levels 1 and 2.

#include "core/io/fastlz.h"

#include <cstring>

namespace {

constexpr int MIN_MATCH = 3;
// Below this a far reference (4 bytes of code) would not be shorter than
// the literals it replaces.
constexpr int64_t FAR_MIN_MATCH = 5;
constexpr int64_t LEVEL1_MAX_MATCH = 264;
// Distances reachable with 13 bits: level 1 uses all 8192 values; level 2
// keeps the last one as the marker of a far reference.
constexpr int64_t LEVEL1_MAX_DISTANCE = 8192;
constexpr int64_t NEAR_MAX_DISTANCE = 8191;
constexpr int64_t FAR_BASE = 8192;
constexpr int64_t FAR_MAX_DISTANCE = 65535 + FAR_BASE;
constexpr int MAX_LITERAL_RUN = 32;

// 8192 slots of 4 bytes keep the table on the stack.
constexpr int HASH_LOG = 13;
constexpr uint32_t HASH_SIZE = 1u << HASH_LOG;

inline uint32_t read3(const uint8_t *p_at) {
	return uint32_t(p_at[0]) | (uint32_t(p_at[1]) << 8) | (uint32_t(p_at[2]) << 16);
}

inline uint32_t hash3(const uint8_t *p_at) {
	return (read3(p_at) * 2654435761u) >> (32 - HASH_LOG);
}

uint8_t *emit_literals(uint8_t *p_out, const uint8_t *p_src, int64_t p_count) {
	while (p_count > 0) {
		const int64_t run = p_count < MAX_LITERAL_RUN ? p_count : MAX_LITERAL_RUN;
		*p_out++ = uint8_t(run - 1);
		memcpy(p_out, p_src, size_t(run));
		p_out += run;
		p_src += run;
		p_count -= run;
	}
	return p_out;
}

// The length part of a match: the count in the top bits of ctrl, then the
// extension bytes of a long match.
uint8_t *emit_match_head(int p_level, uint8_t *p_out, int64_t p_length, uint32_t p_ctrl_low) {
	if (p_length <= 8) {
		*p_out++ = uint8_t(((p_length - 2) << 5) | p_ctrl_low);
		return p_out;
	}
	*p_out++ = uint8_t((7 << 5) | p_ctrl_low);
	int64_t rest = p_length - 9;
	if (p_level == 2) {
		while (rest >= 255) {
			*p_out++ = 255;
			rest -= 255;
		}
	}
	*p_out++ = uint8_t(rest);
	return p_out;
}

uint8_t *emit_match(int p_level, uint8_t *p_out, int64_t p_length, int64_t p_distance) {
	if (p_level == 2 && p_distance > NEAR_MAX_DISTANCE) {
		const uint32_t far = uint32_t(p_distance - FAR_BASE);
		p_out = emit_match_head(p_level, p_out, p_length, 31);
		*p_out++ = 255;
		*p_out++ = uint8_t(far >> 8);
		*p_out++ = uint8_t(far & 255);
		return p_out;
	}
	const uint32_t offset = uint32_t(p_distance - 1);
	p_out = emit_match_head(p_level, p_out, p_length, offset >> 8);
	*p_out++ = uint8_t(offset & 255);
	return p_out;
}

} // namespace

int fastlz_compress_level(int p_level, const void *p_input, int p_length, void *p_output) {
	if ((p_level != 1 && p_level != 2) || p_length < 0) {
		return 0;
	}
	const uint8_t *in = static_cast<const uint8_t *>(p_input);
	uint8_t *const out_start = static_cast<uint8_t *>(p_output);
	uint8_t *out = out_start;
	const int64_t length = p_length;
	const int64_t max_distance = p_level == 1 ? LEVEL1_MAX_DISTANCE : FAR_MAX_DISTANCE;

	// Position + 1 of the latest place each hashed 3-byte sequence was seen;
	// 0 for none.
	uint32_t table[HASH_SIZE] = {};

	int64_t anchor = 0;
	int64_t ip = 0;
	while (ip + MIN_MATCH <= length) {
		const uint32_t h = hash3(in + ip);
		const int64_t ref = int64_t(table[h]) - 1;
		table[h] = uint32_t(ip + 1);
		const int64_t distance = ip - ref;
		if (ref < 0 || distance > max_distance || read3(in + ref) != read3(in + ip)) {
			ip++;
			continue;
		}

		int64_t max_length = length - ip;
		if (p_level == 1 && max_length > LEVEL1_MAX_MATCH) {
			max_length = LEVEL1_MAX_MATCH;
		}
		int64_t match = MIN_MATCH;
		while (match < max_length && in[ref + match] == in[ip + match]) {
			match++;
		}
		if (distance > NEAR_MAX_DISTANCE && p_level == 2 && match < FAR_MIN_MATCH) {
			ip++;
			continue;
		}

		out = emit_literals(out, in + anchor, ip - anchor);
		out = emit_match(p_level, out, match, distance);

		// Positions inside the match become findable too, so that a long
		// repeat (cut at the level-1 maximum) carries on from here.
		const int64_t end = ip + match;
		for (int64_t p = ip + 1; p < end && p + MIN_MATCH <= length; p++) {
			table[hash3(in + p)] = uint32_t(p + 1);
		}
		ip = end;
		anchor = ip;
	}
	out = emit_literals(out, in + anchor, length - anchor);

	// The first instruction is a literal run (nothing precedes position 0
	// to refer to), so its top bits are free to carry the level.
	if (out != out_start) {
		out_start[0] |= uint8_t((p_level - 1) << 5);
	}
	return int(out - out_start);
}

int fastlz_compress(const void *p_input, int p_length, void *p_output) {
	return fastlz_compress_level(p_length < 65536 ? 1 : 2, p_input, p_length, p_output);
}

int fastlz_decompress(const void *p_input, int p_length, void *p_output, int p_maxout) {
	if (p_length <= 0 || p_maxout < 0) {
		return 0;
	}
	const uint8_t *in = static_cast<const uint8_t *>(p_input);
	uint8_t *out = static_cast<uint8_t *>(p_output);
	const int64_t in_end = p_length;
	const int64_t out_end = p_maxout;

	const int level = (in[0] >> 5) + 1;
	if (level != 1 && level != 2) {
		return 0;
	}

	int64_t ip = 1;
	int64_t op = 0;
	uint32_t ctrl = in[0] & 31;
	while (true) {
		if (ctrl < 32) {
			const int64_t run = int64_t(ctrl) + 1;
			if (run > in_end - ip || run > out_end - op) {
				return 0;
			}
			memcpy(out + op, in + ip, size_t(run));
			ip += run;
			op += run;
		} else {
			const uint32_t count = ctrl >> 5;
			int64_t length = int64_t(count) + 2;
			if (count == 7) {
				if (level == 1) {
					if (ip >= in_end) {
						return 0;
					}
					length += in[ip++];
				} else {
					uint8_t code;
					do {
						if (ip >= in_end) {
							return 0;
						}
						code = in[ip++];
						length += code;
						// No valid block asks for more than the output can
						// take; stop counting before the sum grows further.
						if (length > out_end) {
							return 0;
						}
					} while (code == 255);
				}
			}
			if (ip >= in_end) {
				return 0;
			}
			const uint8_t low = in[ip++];
			int64_t distance = ((int64_t(ctrl & 31) << 8) | low) + 1;
			if (level == 2 && low == 255 && (ctrl & 31) == 31) {
				if (in_end - ip < 2) {
					return 0;
				}
				distance = ((int64_t(in[ip]) << 8) | in[ip + 1]) + FAR_BASE;
				ip += 2;
			}
			if (distance > op || length > out_end - op) {
				return 0;
			}
			const uint8_t *from = out + op - distance;
			if (distance >= length) {
				memcpy(out + op, from, size_t(length));
			} else {
				// Byte by byte: the copy reads what it has just written.
				for (int64_t i = 0; i < length; i++) {
					out[op + i] = from[i];
				}
			}
			op += length;
		}
		if (ip >= in_end) {
			break;
		}
		ctrl = in[ip++];
	}
	return int(op);
}
