#pragma once

#include "core/io/resource.h"
#include "core/templates/hash_map.h"
#include "core/templates/vector.h"
#include "core/variant/variant.h"

#include <cstdint>

// An Array or Dictionary, with everything nested in it, packed into one byte
// buffer that is read element by element on demand, never unpacked as a
// whole. The buffer is the resource's only stored property ("__data__"), so
// its layout is a file format:
//
// - every word is an unsigned 32-bit little-endian integer and every offset
//   an absolute byte position in the buffer, which has no header; the root
//   node sits at offset 0 and is always a container node;
// - array node: 0xFFFFFFFE, the element count n, then n element offsets;
// - dictionary node: 0xFFFFFFFF, the entry count n, then n entries of (key
//   hash, key offset, value offset), ordered by hash;
// - value node: the value in the binary Variant encoding, without full
//   objects. Equal Strings share one node; nothing else is shared.
//
// A loaded buffer is outside data: every offset, count and table is checked
// against the buffer before it is read, and values are decoded with objects
// off.
//
// Made with memnew (or Ref::instantiate) and held through Ref; freed with
// its last reference, which nested-node references also hold. Threads: one
// container is one thread's while it is packed or given new data; reads may
// run on several threads at once.
class PackedDataContainer : public Resource {
	VLCLASS(PackedDataContainer, Resource);

	friend class PackedDataContainerRef;

	// The first word of a container node; value nodes start with a type
	// header, which never takes these values.
	static constexpr uint32_t TYPE_DICT = 0xFFFFFFFF;
	static constexpr uint32_t TYPE_ARRAY = 0xFFFFFFFE;

	Vector<uint8_t> _data;
	int _data_length = 0;

	// Whether the container node at p_ofs with p_count entries lies wholly
	// inside the buffer; reported when it does not.
	bool _table_fits(uint64_t p_ofs, uint32_t p_type, uint32_t p_count) const;

	// Offsets are taken as 64-bit values so that no sum wraps around.
	int _size(uint64_t p_ofs) const;
	uint32_t _type_at_ofs(uint64_t p_ofs) const;
	Variant _get_at_ofs(uint64_t p_ofs, const uint8_t *p_buf, bool &r_err) const;
	Variant _key_at_ofs(uint64_t p_ofs, const Variant &p_key, bool &r_err) const;

	Variant _iter_init_ofs(const Array &p_iter, uint32_t p_offset);
	Variant _iter_next_ofs(const Array &p_iter, uint32_t p_offset);
	Variant _iter_get_ofs(const Variant &p_iter, uint32_t p_offset);

	// Appends the node of p_value to r_buffer and returns its offset.
	uint32_t _pack_value(const Variant &p_value, Vector<uint8_t> &r_buffer, HashMap<String, uint32_t> &r_string_cache, int p_depth, Error &r_error);

protected:
	static void _bind_methods();

public:
	// Replaces the buffer with the packed form of an Array or Dictionary; any
	// other value is refused and the buffer stays.
	Error pack(const Variant &p_data);
	// The root's element count.
	int size() const;

	// The stored property: the buffer as it stands.
	void _set_data(const Vector<uint8_t> &p_data);
	Vector<uint8_t> _get_data() const;

	// The for-loop protocol of scripts over the root: the iterator is a
	// one-element Array that the caller owns.
	Variant _iter_init(const Array &p_iter);
	Variant _iter_next(const Array &p_iter);
	Variant _iter_get(const Variant &p_iter);

	// Indexing by a key: an element of the root array or the value of a
	// root dictionary entry. A key that is not found falls back to the
	// object's own keyed read (properties by name).
	Variant get_keyed(const Variant &p_key, bool *r_valid = nullptr) const override;

	PackedDataContainer() {}
};

// A nested array or dictionary inside a container's buffer: what reading a
// container node yields. It offers the container's reads at its own node.
//
// Made only by the container's reads and held through Ref; it keeps its
// container alive. Threads: as the container.
class PackedDataContainerRef : public RefCounted {
	VLCLASS(PackedDataContainerRef, RefCounted);

	friend class PackedDataContainer;

	uint32_t _offset = 0;
	Ref<PackedDataContainer> _container;

protected:
	static void _bind_methods();

public:
	int size() const;
	Variant _iter_init(const Array &p_iter);
	Variant _iter_next(const Array &p_iter);
	Variant _iter_get(const Variant &p_iter);

	// Indexing by a key at this node; no fallback.
	Variant get_keyed(const Variant &p_key, bool *r_valid = nullptr) const override;

	PackedDataContainerRef() {}
};
