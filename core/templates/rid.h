#pragma once

// RID: the opaque handle of a server-side object.

#include "core/templates/hashfuncs.h"

#include <cstdint>

// Handle of a server-side object: the object's slot index in its pool (low
// 32 bits) and the slot's validator (high 32 bits). 0 is the null handle,
// which no pool hands out. A handle carries no type.
class RID {
	uint64_t _id = 0;

public:
	bool is_valid() const { return _id != 0; }
	bool is_null() const { return _id == 0; }
	uint64_t get_id() const { return _id; }

	static RID from_id(uint64_t p_id) {
		RID rid;
		rid._id = p_id;
		return rid;
	}

	bool operator==(const RID &p_rid) const { return _id == p_rid._id; }
	bool operator!=(const RID &p_rid) const { return _id != p_rid._id; }
	bool operator<(const RID &p_rid) const { return _id < p_rid._id; }
	bool operator<=(const RID &p_rid) const { return _id <= p_rid._id; }
	bool operator>(const RID &p_rid) const { return _id > p_rid._id; }
	bool operator>=(const RID &p_rid) const { return _id >= p_rid._id; }

	RID() = default;
};

inline uint32_t DefaultHasher::hash(const RID &p_rid) {
	return hash_mix64(p_rid.get_id());
}
