#include "core/templates/rid_owner.h"

#include "core/string/print_string.h"
#include "core/variant/variant.h"

String RID_AllocBase::_element_limit_message(const char *p_description) {
	if (p_description == nullptr) {
		return "Element limit reached.";
	}
	return vformat("Element limit for RID of type '%s' reached.", String(p_description));
}

void RID_AllocBase::_print_leak_line(uint32_t p_count, const char *p_description) {
	// A plain printed line, not a report: no location follows it.
	print_error(vformat("ERROR: %d RID allocations of type '%s' were leaked at exit.", int64_t(p_count), String(p_description)));
}
