#include "core/io/marshalls.h"

Error encode_variant(const Variant &p_variant, uint8_t *r_buffer, int &r_len, bool p_full_objects, int p_depth) {
	(void)p_variant;
	(void)r_buffer;
	(void)p_full_objects;
	(void)p_depth;
	r_len = 0;
	return ERR_UNAVAILABLE;
}

Error decode_variant(Variant &r_variant, const uint8_t *p_buffer, int p_len, int *r_len, bool p_allow_objects, int p_depth) {
	(void)r_variant;
	(void)p_buffer;
	(void)p_len;
	(void)p_allow_objects;
	(void)p_depth;
	if (r_len) {
		*r_len = 0;
	}
	return ERR_UNAVAILABLE;
}
