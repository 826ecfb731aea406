#include "core/variant/variant.h"

// The constructor lists of the value types, filled at start-up by the
// constructor registration. Until it runs every list is empty, so nothing
// can be built by type and arguments.

void Variant::construct(Type p_type, Variant &r_base, const Variant **p_args, int p_argcount, Callable::CallError &r_error) {
	(void)r_base;
	(void)p_args;
	(void)p_argcount;
	ERR_FAIL_INDEX(p_type, VARIANT_MAX);
	r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
}

int Variant::get_constructor_count(Type p_type) {
	ERR_FAIL_INDEX_V(p_type, VARIANT_MAX, -1);
	return 0;
}
