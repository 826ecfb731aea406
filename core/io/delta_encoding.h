#pragma once

// Deltas turn one version of a file's bytes (the old data) into another
// (the new data) without carrying the unchanged parts again. A delta is the
// magic "VLDL", a version byte, and one Zstandard frame of the whole new
// data compressed with the old data as its prefix, so that every run shared
// with the old data becomes a back-reference into it. The frame records the
// new data's size and closes with a checksum. The old data is not stored:
// whoever decodes must hold exactly the same old bytes.
//
// The pack system's patched files decode deltas that packs carry; the
// encoder produces that format. Both are stateless and may run on any
// thread: each call makes and frees its own Zstandard context.

#include "core/error/error_list.h"
#include "core/templates/span.h"
#include "core/templates/vector.h"

#include <cstdint>

inline constexpr uint8_t DELTA_MAGIC[4] = { 'V', 'L', 'D', 'L' };
inline constexpr uint8_t DELTA_VERSION_NUMBER = 1;
inline constexpr int DELTA_HEADER_SIZE = 5;

// Encodes p_new_data against p_old_data into r_delta (resized) at
// p_compression_level, on Zstandard's level scale. OK or FAILED.
Error encode_delta(Span<uint8_t> p_old_data, Span<uint8_t> p_new_data, Vector<uint8_t> &r_delta, int p_compression_level);

// Rebuilds the new data from p_old_data and p_delta into r_new_data
// (resized). OK; ERR_INVALID_DATA for a delta shorter than its header;
// ERR_FILE_CORRUPT for a wrong magic or a result of another size than the
// frame recorded; ERR_FILE_UNRECOGNIZED for another version; FAILED when the
// frame does not decode, also against old data other than the delta was
// made from (the frame's checksum fails). After a failure r_new_data holds
// nothing useful.
Error decode_delta(Span<uint8_t> p_old_data, Span<uint8_t> p_delta, Vector<uint8_t> &r_new_data);
