#pragma once

// The engine's 64-bit identity of an object, as the library passes it around.
// A plain value; 0 names no object.

#include <cstdint>

namespace velmor {

class ObjectID {
	uint64_t _id = 0;

public:
	ObjectID() = default;
	explicit ObjectID(uint64_t p_id) :
			_id(p_id) {}

	bool is_valid() const { return _id != 0; }
	bool is_null() const { return _id == 0; }
	operator uint64_t() const { return _id; }

	bool operator==(const ObjectID &p_other) const { return _id == p_other._id; }
	bool operator!=(const ObjectID &p_other) const { return _id != p_other._id; }
};

} // namespace velmor
