#pragma once

#include <cstdint>

// The identity of a live object: bits 0-23 hold its slot in the object
// table, bits 24-62 the slot's validator and bit 63 whether the object is
// reference-counted. 0 names no object. Identifiers outlive their objects:
// a stale one simply resolves to null.
class ObjectID {
	uint64_t id = 0;

public:
	bool is_ref_counted() const { return (id & (uint64_t(1) << 63)) != 0; }
	bool is_valid() const { return id != 0; }
	bool is_null() const { return id == 0; }

	operator uint64_t() const { return id; }

	bool operator==(const ObjectID &p_id) const { return id == p_id.id; }
	bool operator!=(const ObjectID &p_id) const { return id != p_id.id; }
	bool operator<(const ObjectID &p_id) const { return id < p_id.id; }

	ObjectID() = default;
	explicit ObjectID(uint64_t p_id) :
			id(p_id) {}
	explicit ObjectID(int64_t p_id) :
			id(uint64_t(p_id)) {}
};
