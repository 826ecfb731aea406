#pragma once

// FastLZ blocks: a byte-oriented LZ77 format of literal runs and
// back-references, levels 1 and 2. The first byte of a block carries the
// level in its top three bits (0 for level 1, 1 for level 2); its low five
// bits open the first instruction, which is always a literal run.
//
// Instructions (ctrl is one byte, k = ctrl >> 5):
// - k == 0: a literal run of ctrl + 1 bytes (1 to 32) that follow.
// - k in 1..6: a match of k + 2 bytes (3 to 8).
// - k == 7: a longer match. Level 1 adds one byte: 9 + b bytes (9 to 264).
//   Level 2 adds bytes while they are 255: 9 + their sum.
// A match then gives the low byte of its distance; distance - 1 is
// ((ctrl & 31) << 8) | low byte, at most 8192 back. In level 2 the
// combination 31 / 255 instead announces two more bytes (big-endian) d,
// for a distance of d + 8192, up to 73727. A match may overlap the bytes it
// produces (a distance of 1 repeats one byte).
//
// The compressor picks level 1 for inputs below 64 KiB and level 2 above:
// the far distances only pay off on large inputs. It never writes more than
// length + length / 32 + 1 bytes. Any valid block of either level decodes,
// whoever wrote it; damaged blocks are refused, never read or written out
// of bounds.

#include <cstdint>

// Compresses p_length bytes (0 to 2^31 - 1) into p_output, which must hold
// the bound above. Returns the block's size.
int fastlz_compress(const void *p_input, int p_length, void *p_output);
// The same with the level given (1 or 2); any other level gives 0.
int fastlz_compress_level(int p_level, const void *p_input, int p_length, void *p_output);

// Decodes one block of p_length bytes into at most p_maxout bytes. Returns
// the decoded size, or 0 when the block is damaged, of an unknown level or
// would decode to more than p_maxout bytes.
int fastlz_decompress(const void *p_input, int p_length, void *p_output, int p_maxout);
