#pragma once

// A resource id of the engine's servers as the library holds it: 8 opaque
// bytes. The type has no destructor.
//
// A value type. Threads: any.

#include <velmor_cpp/variant/builtin_value.h>

namespace velmor {

class RID {
	VELMOR_BUILTIN_VALUE_MEMBERS(RID, 8)

public:
	bool operator==(const RID &p_other) const;
	bool operator!=(const RID &p_other) const;
	bool operator<(const RID &p_other) const;
	bool operator<=(const RID &p_other) const;
	bool operator>(const RID &p_other) const;
	bool operator>=(const RID &p_other) const;
	bool operator!() const;

#include <velmor_cpp/variant/methods/rid.gen.inc>
};

} // namespace velmor
