#include "core/io/packed_data_container.h"

#include "core/io/marshalls.h"
#include "core/object/class_db.h"

#include <climits>
#include <cmath>

void PackedDataContainer::_bind_methods() {
	ClassDB::bind_method("_set_data", &PackedDataContainer::_set_data);
	ClassDB::bind_method("_get_data", &PackedDataContainer::_get_data);
	ClassDB::bind_method("_iter_init", &PackedDataContainer::_iter_init);
	ClassDB::bind_method("_iter_get", &PackedDataContainer::_iter_get);
	ClassDB::bind_method("_iter_next", &PackedDataContainer::_iter_next);
	ClassDB::bind_method("pack", &PackedDataContainer::pack);
	ClassDB::bind_method("size", &PackedDataContainer::size);

	ClassDB::add_property(get_class_static(), PropertyInfo(Variant::PACKED_BYTE_ARRAY, "__data__", PROPERTY_HINT_NONE, "", PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_INTERNAL), "_set_data", "_get_data");
}

void PackedDataContainerRef::_bind_methods() {
	ClassDB::bind_method("size", &PackedDataContainerRef::size);
	ClassDB::bind_method("_iter_init", &PackedDataContainerRef::_iter_init);
	ClassDB::bind_method("_iter_get", &PackedDataContainerRef::_iter_get);
	ClassDB::bind_method("_iter_next", &PackedDataContainerRef::_iter_next);
}

// ---- Reading ----

bool PackedDataContainer::_table_fits(uint64_t p_ofs, uint32_t p_type, uint32_t p_count) const {
	const uint64_t entry_size = p_type == TYPE_DICT ? 12 : 4;
	const uint64_t node_end = p_ofs + 8 + uint64_t(p_count) * entry_size;
	ERR_FAIL_COND_V_MSG(node_end > uint64_t(_data.size()), false, "The packed data is damaged: a container node runs past the end of the buffer.");
	return true;
}

int PackedDataContainer::_size(uint64_t p_ofs) const {
	const Vector<uint8_t> &data = _data;
	ERR_FAIL_COND_V(p_ofs + 4 > (uint32_t)data.size(), 0);
	const uint8_t *rd = data.ptr();
	ERR_FAIL_NULL_V(rd, 0);

	const uint32_t type = decode_uint32(rd + p_ofs);
	if (type != TYPE_ARRAY && type != TYPE_DICT) {
		return -1;
	}
	// The count is read only where the node's header lies in the buffer.
	ERR_FAIL_COND_V(p_ofs + 8 > (uint32_t)data.size(), 0);
	const uint32_t count = decode_uint32(rd + p_ofs + 4);
	if (!_table_fits(p_ofs, type, count)) {
		return 0;
	}
	return int(count);
}

uint32_t PackedDataContainer::_type_at_ofs(uint64_t p_ofs) const {
	const Vector<uint8_t> &data = _data;
	ERR_FAIL_COND_V(p_ofs + 4 > (uint32_t)data.size(), 0);
	const uint8_t *rd = data.ptr();
	ERR_FAIL_NULL_V(rd, 0);
	return decode_uint32(rd + p_ofs);
}

Variant PackedDataContainer::_get_at_ofs(uint64_t p_ofs, const uint8_t *p_buf, bool &r_err) const {
	const Vector<uint8_t> &data = _data;
	ERR_FAIL_COND_V(p_ofs + 4 > (uint32_t)data.size(), Variant());

	const uint32_t type = decode_uint32(p_buf + p_ofs);
	if (type == TYPE_ARRAY || type == TYPE_DICT) {
		Ref<PackedDataContainerRef> pdcr;
		pdcr.instantiate();
		pdcr->_offset = uint32_t(p_ofs);
		pdcr->_container = Ref<PackedDataContainer>(const_cast<PackedDataContainer *>(this));
		return pdcr;
	}

	// Leaves are outside data once the buffer was stored: never objects.
	Variant v;
	const Error err = decode_variant(v, p_buf + p_ofs, _data_length - int(p_ofs), nullptr, false);
	if (err != OK) {
		r_err = true;
	}
	ERR_FAIL_COND_V_MSG(err != OK, Variant(), "Error when trying to decode Variant.");
	return v;
}

Variant PackedDataContainer::_key_at_ofs(uint64_t p_ofs, const Variant &p_key, bool &r_err) const {
	const Vector<uint8_t> &data = _data;
	ERR_FAIL_COND_V(p_ofs + 4 > (uint32_t)data.size(), Variant());
	const uint8_t *rd = data.ptr();
	if (!rd) {
		r_err = true;
		ERR_FAIL_NULL_V(rd, Variant());
	}

	const uint32_t type = decode_uint32(rd + p_ofs);
	if (type != TYPE_ARRAY && type != TYPE_DICT) {
		r_err = true;
		return Variant();
	}
	if (p_ofs + 8 > (uint32_t)data.size()) {
		r_err = true;
		ERR_FAIL_COND_V(p_ofs + 8 > (uint32_t)data.size(), Variant());
	}
	const uint32_t count = decode_uint32(rd + p_ofs + 4);
	if (!_table_fits(p_ofs, type, count)) {
		r_err = true;
		return Variant();
	}

	if (type == TYPE_ARRAY) {
		if (p_key.get_type() != Variant::INT && p_key.get_type() != Variant::FLOAT) {
			r_err = true;
			return Variant();
		}
		// A float index is truncated toward zero. Indices are compared as
		// 64-bit values, so a large key never wraps around onto an element.
		int64_t idx;
		if (p_key.get_type() == Variant::FLOAT) {
			const double d = std::trunc(p_key.operator double());
			idx = (d >= 0.0 && d < double(count)) ? int64_t(d) : -1;
		} else {
			idx = p_key.operator int64_t();
		}
		if (idx < 0 || idx >= int64_t(count)) {
			r_err = true;
			return Variant();
		}
		const uint32_t ofs = decode_uint32(rd + p_ofs + 8 + 4 * idx);
		return _get_at_ofs(ofs, rd, r_err);
	}

	// A dictionary: entries are sorted by hash, so the run of matching
	// hashes is scanned and the search stops after it. Stored keys are
	// decoded only where the hash matches.
	const uint32_t hash = p_key.hash();
	bool found_hash = false;
	for (uint32_t i = 0; i < count; i++) {
		const uint8_t *entry = rd + p_ofs + 8 + 12 * uint64_t(i);
		const uint32_t entry_hash = decode_uint32(entry);
		if (entry_hash != hash) {
			if (found_hash) {
				break;
			}
			continue;
		}
		found_hash = true;

		bool err = false;
		const Variant key = _get_at_ofs(decode_uint32(entry + 4), rd, err);
		if (err) {
			r_err = true;
			return Variant();
		}
		// Values of different types never match (a StringName key does not
		// find a String one).
		if (key.hash_compare(p_key)) {
			return _get_at_ofs(decode_uint32(entry + 8), rd, r_err);
		}
	}

	r_err = true;
	return Variant();
}

Variant PackedDataContainer::get_keyed(const Variant &p_key, bool *r_valid) const {
	bool err = false;
	const Variant ret = _key_at_ofs(0, p_key, err);
	if (r_valid) {
		*r_valid = !err;
	}
	if (err) {
		return Object::get_keyed(p_key, r_valid);
	}
	return ret;
}

int PackedDataContainer::size() const {
	return _size(0);
}

// ---- Iteration ----

Variant PackedDataContainer::_iter_init_ofs(const Array &p_iter, uint32_t p_offset) {
	Array ref = p_iter;
	if (_size(p_offset) == 0 || ref.size() != 1) {
		return false;
	}
	ref[0] = 0;
	return true;
}

Variant PackedDataContainer::_iter_next_ofs(const Array &p_iter, uint32_t p_offset) {
	Array ref = p_iter;
	const int size = _size(p_offset);
	if (ref.size() != 1) {
		return false;
	}
	const int64_t pos = ref[0];
	if (pos < 0 || pos >= size) {
		return false;
	}
	ref[0] = pos + 1;
	return pos + 1 != size;
}

Variant PackedDataContainer::_iter_get_ofs(const Variant &p_iter, uint32_t p_offset) {
	const int size = _size(p_offset);
	const int64_t pos = p_iter;
	if (pos < 0 || pos >= size) {
		return Variant();
	}

	// _size checked the node and its whole table.
	const uint8_t *rd = _data.ptr();
	const uint32_t type = decode_uint32(rd + p_offset);
	bool err = false;
	if (type == TYPE_ARRAY) {
		const uint32_t vpos = decode_uint32(rd + p_offset + 8 + pos * 4);
		return _get_at_ofs(vpos, rd, err);
	}
	// A dictionary yields its keys, in stored order.
	const uint32_t vpos = decode_uint32(rd + p_offset + 8 + pos * 12 + 4);
	return _get_at_ofs(vpos, rd, err);
}

Variant PackedDataContainer::_iter_init(const Array &p_iter) {
	return _iter_init_ofs(p_iter, 0);
}

Variant PackedDataContainer::_iter_next(const Array &p_iter) {
	return _iter_next_ofs(p_iter, 0);
}

Variant PackedDataContainer::_iter_get(const Variant &p_iter) {
	return _iter_get_ofs(p_iter, 0);
}

// ---- Packing ----

// Grows the buffer by p_bytes; offsets are 32-bit and the stored length an
// int, so the buffer stays below 2 GiB (reported and refused otherwise).
static bool _grow_buffer(Vector<uint8_t> &r_buffer, int64_t p_bytes, Error &r_error) {
	if (r_buffer.size() + p_bytes > INT32_MAX) {
		r_error = ERR_OUT_OF_MEMORY;
		ERR_FAIL_V_MSG(false, "The packed data would exceed 2 GiB.");
	}
	if (r_buffer.resize(r_buffer.size() + p_bytes) != OK) {
		r_error = ERR_OUT_OF_MEMORY;
		return false;
	}
	return true;
}

uint32_t PackedDataContainer::_pack_value(const Variant &p_value, Vector<uint8_t> &r_buffer, HashMap<String, uint32_t> &r_string_cache, int p_depth, Error &r_error) {
	// A container that holds itself would nest without end.
	if (p_depth > Variant::MAX_RECURSION_DEPTH) {
		r_error = ERR_OUT_OF_MEMORY;
		ERR_FAIL_V_MSG(0, "Potential infinite recursion detected. Bailing.");
	}
	if (r_error != OK) {
		return 0;
	}

	switch (p_value.get_type()) {
		case Variant::DICTIONARY: {
			const Dictionary d = p_value;
			const uint32_t count = uint32_t(d.size());
			const uint32_t pos = uint32_t(r_buffer.size());
			if (!_grow_buffer(r_buffer, 8 + 12 * int64_t(count), r_error)) {
				return 0;
			}
			encode_uint32(TYPE_DICT, r_buffer.ptrw() + pos);
			encode_uint32(count, r_buffer.ptrw() + pos + 4);

			// By hash, keys of equal hash in the dictionary's own order.
			struct DictKey {
				uint32_t hash;
				uint32_t order;
				Variant key;
				bool operator<(const DictKey &p_other) const {
					return hash != p_other.hash ? hash < p_other.hash : order < p_other.order;
				}
			};
			Vector<DictKey> sorted;
			sorted.resize(count);
			{
				DictKey *w = sorted.ptrw();
				uint32_t i = 0;
				for (const Dictionary::ConstIterator &kv : d) {
					w[i] = { kv.key().hash(), i, kv.key() };
					i++;
				}
			}
			sorted.sort();

			for (uint32_t i = 0; i < count; i++) {
				const DictKey &entry = sorted[i];
				encode_uint32(entry.hash, r_buffer.ptrw() + pos + 8 + 12 * i);
				const uint32_t key_ofs = _pack_value(entry.key, r_buffer, r_string_cache, p_depth + 1, r_error);
				encode_uint32(key_ofs, r_buffer.ptrw() + pos + 8 + 12 * i + 4);
				const uint32_t value_ofs = _pack_value(d[entry.key], r_buffer, r_string_cache, p_depth + 1, r_error);
				encode_uint32(value_ofs, r_buffer.ptrw() + pos + 8 + 12 * i + 8);
			}
			return pos;
		}
		case Variant::ARRAY: {
			const Array a = p_value;
			const uint32_t count = uint32_t(a.size());
			const uint32_t pos = uint32_t(r_buffer.size());
			if (!_grow_buffer(r_buffer, 8 + 4 * int64_t(count), r_error)) {
				return 0;
			}
			encode_uint32(TYPE_ARRAY, r_buffer.ptrw() + pos);
			encode_uint32(count, r_buffer.ptrw() + pos + 4);

			for (uint32_t i = 0; i < count; i++) {
				const uint32_t ofs = _pack_value(a[int(i)], r_buffer, r_string_cache, p_depth + 1, r_error);
				encode_uint32(ofs, r_buffer.ptrw() + pos + 8 + 4 * i);
			}
			return pos;
		}
		case Variant::STRING: {
			// Each distinct String is stored once.
			const String s = p_value;
			const uint32_t *cached = r_string_cache.get_or_null(s);
			if (cached) {
				return *cached;
			}
			r_string_cache[s] = uint32_t(r_buffer.size());
		} break;
		default: {
		} break;
	}

	// A value node. RIDs and objects have no meaning outside the process:
	// they are stored as nil. Every other type is stored in the binary
	// encoding, which reads back (a callable as an empty one).
	Variant value = p_value;
	if (value.get_type() == Variant::RID || value.get_type() == Variant::OBJECT) {
		value = Variant();
	}

	const uint32_t pos = uint32_t(r_buffer.size());
	int len = 0;
	Error err = encode_variant(value, nullptr, len, false);
	if (err == OK) {
		if (!_grow_buffer(r_buffer, len, r_error)) {
			return 0;
		}
		err = encode_variant(value, r_buffer.ptrw() + pos, len, false);
	}
	if (err != OK) {
		r_error = err;
		ERR_FAIL_V_MSG(0, "Error when trying to encode Variant.");
	}
	return pos;
}

Error PackedDataContainer::pack(const Variant &p_data) {
	ERR_FAIL_COND_V_MSG(p_data.get_type() != Variant::ARRAY && p_data.get_type() != Variant::DICTIONARY, ERR_INVALID_DATA, "PackedDataContainer can pack only Array and Dictionary type.");

	Vector<uint8_t> tmpdata;
	HashMap<String, uint32_t> string_cache;
	Error err = OK;
	_pack_value(p_data, tmpdata, string_cache, 0, err);
	if (err != OK) {
		return err;
	}
	_data = tmpdata;
	_data_length = int(_data.size());
	return OK;
}

void PackedDataContainer::_set_data(const Vector<uint8_t> &p_data) {
	_data = p_data;
	_data_length = int(_data.size());
}

Vector<uint8_t> PackedDataContainer::_get_data() const {
	return _data;
}

// ---- Nested nodes ----

int PackedDataContainerRef::size() const {
	return _container->_size(_offset);
}

Variant PackedDataContainerRef::_iter_init(const Array &p_iter) {
	return _container->_iter_init_ofs(p_iter, _offset);
}

Variant PackedDataContainerRef::_iter_next(const Array &p_iter) {
	return _container->_iter_next_ofs(p_iter, _offset);
}

Variant PackedDataContainerRef::_iter_get(const Variant &p_iter) {
	return _container->_iter_get_ofs(p_iter, _offset);
}

Variant PackedDataContainerRef::get_keyed(const Variant &p_key, bool *r_valid) const {
	bool err = false;
	const Variant ret = _container->_key_at_ofs(_offset, p_key, err);
	if (r_valid) {
		*r_valid = !err;
	}
	return ret;
}
