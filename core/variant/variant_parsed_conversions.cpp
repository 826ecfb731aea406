#include "core/variant/variant.h"

#include "core/io/ip_address.h"

// The conversions to native types that parse text: a node path from its
// text, and an address from four numbers or from the value's text form.

Variant::operator NodePath() const {
	switch (type) {
		case NODE_PATH:
			return *reinterpret_cast<const NodePath *>(_data._mem);
		case STRING:
			return NodePath(*reinterpret_cast<const String *>(_data._mem));
		default:
			// A name is not parsed: it names one thing, not a path.
			return NodePath();
	}
}

Variant::operator IPAddress() const {
	switch (type) {
		case PACKED_BYTE_ARRAY:
		case PACKED_INT32_ARRAY:
		case PACKED_INT64_ARRAY:
		case PACKED_FLOAT32_ARRAY:
		case PACKED_FLOAT64_ARRAY: {
			const PackedInt32Array parts = operator PackedInt32Array();
			if (parts.size() == 4) {
				return IPAddress(uint32_t(parts[0]), uint32_t(parts[1]), uint32_t(parts[2]), uint32_t(parts[3]));
			}
		} break;
		default:
			break;
	}
	// An Array of four numbers takes this way too: "[1, 2, 3, 4]" is not an
	// address text, so it gives an invalid address.
	return IPAddress(operator String());
}
