#pragma once

#include "core/error/error_list.h"

#include <cstdint>

class Variant;

// The engine's binary value encoding, used by stored values in files, the
// network and the debugger.
//
// The encoder and decoder arrive with the serialization subsystem; until
// then both refuse every value with ERR_UNAVAILABLE and a length of 0, so
// callers report a failed encoding instead of writing or reading garbage.

// With a null buffer only measures: r_len receives the bytes needed.
Error encode_variant(const Variant &p_variant, uint8_t *r_buffer, int &r_len, bool p_full_objects = false, int p_depth = 0);
// r_len, when given, receives the bytes used.
Error decode_variant(Variant &r_variant, const uint8_t *p_buffer, int p_len, int *r_len = nullptr, bool p_allow_objects = false, int p_depth = 0);
