#pragma once

// AHashMap: an insertion-ordered hash map that keeps its pairs in one dense
// array.

#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/string/print_string.h"
#include "core/templates/hashfuncs.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

template <typename TKey, typename TValue>
struct AHashMapPair;

// Associative container built for fast iteration and small memory.
//
// The pairs live in one dense array, in insertion order as long as nothing is
// erased, and can be addressed by index; a power-of-two table of small
// records (hash, pair index) with Robin Hood probing finds them. No per-pair
// allocation and no linked list: erasing moves the last pair into the hole.
// The pair array holds three quarters of the table's capacity, so the table
// never passes 75% load. Pairs move bytewise when the array grows and when
// the last pair fills a hole, so key and value types must stay valid when
// their bytes move.
//
// Ownership: a plain value owning its pairs. Copies copy every pair.
// Invalidates: an insertion may move every pair (growth reallocates the pair
// array) and erase moves the last pair into the erased index: pointers,
// iterators and indices taken before either are stale.
// Fails: get(), the read-only [] and get_by_index stop the program for a
// missing key or index; get_or_null answers null, find the end iterator,
// replace_key reports and answers false. Out of memory stops the program.
// Threads: no locking: any number of readers, or one writer.
template <typename TKey, typename TValue,
		typename Hasher = DefaultHasher,
		typename Comparator = DefaultEqual<TKey>>
class AHashMap {
	friend struct AHashMapTestAccess;

public:
	typedef AHashMapPair<TKey, TValue> Pair;

private:
	// The largest table: a capacity of 2^31 slots keeps the mask arithmetic in
	// 32 bits.
	static constexpr uint32_t MAX_CAPACITY = uint32_t(1) << 31;

	struct Metadata {
		uint32_t hash;
		uint32_t element_idx;
	};

	// The capacity of a new map is 16.
	static constexpr uint32_t INITIAL_CAPACITY_MASK = 15;

	Pair *_elements = nullptr;
	Metadata *_metadata = nullptr;
	uint32_t _capacity_mask = INITIAL_CAPACITY_MASK;
	uint32_t _size = 0;

	static uint32_t _hash(const TKey &p_key) {
		return hash_non_empty(Hasher::hash(p_key));
	}

	// Three quarters of the capacity.
	uint32_t _get_pair_capacity() const {
		return (_capacity_mask ^ ((_capacity_mask + 1) >> 2)) + 1;
	}

	uint32_t _probe_distance(uint32_t p_pos, uint32_t p_hash) const {
		return (p_pos + (_capacity_mask + 1) - (p_hash & _capacity_mask)) & _capacity_mask;
	}

	// Table mask for a capacity of at least p_capacity (a power of two, at
	// least 4). p_capacity must not exceed MAX_CAPACITY.
	static uint32_t _mask_for(uint32_t p_capacity) {
		uint32_t capacity = 4;
		while (capacity < p_capacity) {
			capacity <<= 1;
		}
		return capacity - 1;
	}

	void _allocate_arrays() {
		Pair *elements = static_cast<Pair *>(Memory::alloc_static(sizeof(Pair) * size_t(_get_pair_capacity()), false));
		CRASH_COND_MSG(elements == nullptr, "Out of memory");
		Metadata *metadata = static_cast<Metadata *>(Memory::calloc_static(sizeof(Metadata) * (size_t(_capacity_mask) + 1), false));
		CRASH_COND_MSG(metadata == nullptr, "Out of memory");
		_elements = elements;
		_metadata = metadata;
	}

	void _destroy_pairs() {
		if constexpr (!std::is_trivially_destructible_v<Pair>) {
			for (uint32_t i = 0; i < _size; i++) {
				_elements[i].~Pair();
			}
		}
	}

	bool _lookup_idx(const TKey &p_key, uint32_t &r_element_idx, uint32_t &r_meta_idx) const {
		if (_elements == nullptr) {
			return false;
		}
		const uint32_t hash = _hash(p_key);
		uint32_t pos = hash & _capacity_mask;

		if (_metadata[pos].hash == hash && Comparator::compare(_elements[_metadata[pos].element_idx].key, p_key)) {
			r_element_idx = _metadata[pos].element_idx;
			r_meta_idx = pos;
			return true;
		}
		if (_metadata[pos].hash == HASH_EMPTY) {
			return false;
		}

		uint32_t distance = 1;
		pos = (pos + 1) & _capacity_mask;
		while (true) {
			if (_metadata[pos].hash == hash && Comparator::compare(_elements[_metadata[pos].element_idx].key, p_key)) {
				r_element_idx = _metadata[pos].element_idx;
				r_meta_idx = pos;
				return true;
			}
			if (_metadata[pos].hash == HASH_EMPTY) {
				return false;
			}
			if (_probe_distance(pos, _metadata[pos].hash) < distance) {
				return false;
			}
			pos = (pos + 1) & _capacity_mask;
			distance++;
		}
	}

	// Robin Hood placement of a (hash, pair index) record.
	void _insert_metadata(uint32_t p_hash, uint32_t p_element_idx) {
		uint32_t pos = p_hash & _capacity_mask;
		if (_metadata[pos].hash == HASH_EMPTY) {
			_metadata[pos] = Metadata{ p_hash, p_element_idx };
			return;
		}

		Metadata carried = { p_hash, p_element_idx };
		uint32_t distance = 1;
		pos = (pos + 1) & _capacity_mask;
		while (_metadata[pos].hash != HASH_EMPTY) {
			const uint32_t existing = _probe_distance(pos, _metadata[pos].hash);
			if (existing < distance) {
				std::swap(carried, _metadata[pos]);
				distance = existing + 1;
			} else {
				distance++;
			}
			pos = (pos + 1) & _capacity_mask;
		}
		_metadata[pos] = carried;
	}

	// Takes the record at p_meta_idx out of the table, pulling the following
	// displaced records one slot closer to home.
	void _remove_metadata(uint32_t p_meta_idx) {
		uint32_t pos = p_meta_idx;
		uint32_t next_pos = (pos + 1) & _capacity_mask;
		while (_metadata[next_pos].hash != HASH_EMPTY && _probe_distance(next_pos, _metadata[next_pos].hash) != 0) {
			std::swap(_metadata[pos], _metadata[next_pos]);
			pos = next_pos;
			next_pos = (next_pos + 1) & _capacity_mask;
		}
		_metadata[pos].hash = HASH_EMPTY;
	}

	// The slot of the record of pair p_element_idx, whose key hashes to p_hash.
	uint32_t _find_meta_idx(uint32_t p_hash, uint32_t p_element_idx) const {
		uint32_t pos = p_hash & _capacity_mask;
		while (_metadata[pos].hash != p_hash || _metadata[pos].element_idx != p_element_idx) {
			pos = (pos + 1) & _capacity_mask;
		}
		return pos;
	}

	void _resize_and_rehash(uint32_t p_new_capacity_mask) {
		const Metadata *old_metadata = _metadata;
		const uint32_t old_capacity = _capacity_mask + 1;

		_capacity_mask = p_new_capacity_mask;
		Metadata *metadata = static_cast<Metadata *>(Memory::calloc_static(sizeof(Metadata) * (size_t(_capacity_mask) + 1), false));
		CRASH_COND_MSG(metadata == nullptr, "Out of memory");
		_metadata = metadata;
		// Pairs move bytewise and keep their indices.
		Pair *new_elements = static_cast<Pair *>(Memory::realloc_static(_elements, sizeof(Pair) * size_t(_get_pair_capacity()), false));
		CRASH_COND_MSG(new_elements == nullptr, "Out of memory");
		_elements = new_elements;

		// Stored hashes are reused: no key is hashed again.
		for (uint32_t i = 0; i < old_capacity; i++) {
			if (old_metadata[i].hash != HASH_EMPTY) {
				_insert_metadata(old_metadata[i].hash, old_metadata[i].element_idx);
			}
		}

		Memory::free_static(const_cast<Metadata *>(old_metadata), false);
	}

	// Doubles the table when the pair array is full.
	void _grow() {
		const uint32_t capacity_mask = _capacity_mask;
		// A table of MAX_CAPACITY slots cannot double within 32 bits.
		CRASH_COND_MSG(capacity_mask + 1 >= MAX_CAPACITY, "Out of memory");
		_resize_and_rehash(_mask_for(capacity_mask * 2));
	}

	// Appends a pair without looking its key up; answers its index.
	uint32_t _append(const TKey &p_key, const TValue &p_value) {
		if (_elements == nullptr) {
			_allocate_arrays();
		}
		const uint32_t hash = _hash(p_key);
		if (_size > _get_pair_capacity() - 1) {
			// The arguments may be pairs of this map, which growth moves: keep
			// copies until the new pair is in place.
			TKey key_copy(p_key);
			TValue value_copy(p_value);
			_grow();
			::new (&_elements[_size]) Pair{ key_copy, value_copy };
		} else {
			::new (&_elements[_size]) Pair{ p_key, p_value };
		}
		_insert_metadata(hash, _size);
		_size++;
		return _size - 1;
	}

	void _erase_at(uint32_t p_element_idx, uint32_t p_meta_idx) {
		_remove_metadata(p_meta_idx);

		_elements[p_element_idx].~Pair();
		_size--;

		if (p_element_idx < _size) {
			// The last pair fills the hole; its record follows it.
			memcpy(static_cast<void *>(&_elements[p_element_idx]), static_cast<const void *>(&_elements[_size]), sizeof(Pair));
			const uint32_t moved_meta_idx = _find_meta_idx(_hash(_elements[p_element_idx].key), _size);
			_metadata[moved_meta_idx].element_idx = p_element_idx;
		}
	}

	void _copy_from(const AHashMap &p_other) {
		_capacity_mask = p_other._capacity_mask;
		_size = p_other._size;
		if (_size == 0) {
			return;
		}
		_allocate_arrays();
		// Every pair keeps its slot.
		memcpy(_metadata, p_other._metadata, sizeof(Metadata) * (size_t(_capacity_mask) + 1));
		for (uint32_t i = 0; i < _size; i++) {
			::new (&_elements[i]) Pair(p_other._elements[i]);
		}
	}

	void _release() {
		if (_elements != nullptr) {
			_destroy_pairs();
			Memory::free_static(_elements, false);
			Memory::free_static(_metadata, false);
			_elements = nullptr;
			_metadata = nullptr;
		}
		_size = 0;
	}

public:
	// A pair of the array, with the bounds of the live pairs.
	template <typename TPair>
	struct IteratorBase {
		TPair *pair = nullptr;
		TPair *begin = nullptr;
		TPair *end = nullptr;

		TPair &operator*() const { return *pair; }
		TPair *operator->() const { return pair; }
		IteratorBase &operator++() {
			if (pair != end) {
				pair++;
			}
			return *this;
		}
		bool operator==(const IteratorBase &p_it) const { return pair == p_it.pair; }
		bool operator!=(const IteratorBase &p_it) const { return pair != p_it.pair; }

		IteratorBase() {}
		IteratorBase(TPair *p_pair, TPair *p_begin, TPair *p_end) :
				pair(p_pair), begin(p_begin), end(p_end) {}
	};

	typedef IteratorBase<Pair> Iterator;
	typedef IteratorBase<const Pair> ConstIterator;

	uint32_t size() const { return _size; }
	bool is_empty() const { return _size == 0; }

	// Slots of the table (a power of two); three quarters of it fit before
	// the table grows.
	uint32_t get_capacity() const { return _capacity_mask + 1; }

	bool has(const TKey &p_key) const {
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		return _lookup_idx(p_key, element_idx, meta_idx);
	}

	TValue *get_or_null(const TKey &p_key) {
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		if (_lookup_idx(p_key, element_idx, meta_idx)) {
			return &_elements[element_idx].value;
		}
		return nullptr;
	}

	const TValue *get_or_null(const TKey &p_key) const {
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		if (_lookup_idx(p_key, element_idx, meta_idx)) {
			return &_elements[element_idx].value;
		}
		return nullptr;
	}

	TValue &get(const TKey &p_key) {
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		bool exists = _lookup_idx(p_key, element_idx, meta_idx);
		CRASH_COND_MSG(!exists, "AHashMap key not found.");
		return _elements[element_idx].value;
	}

	const TValue &get(const TKey &p_key) const {
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		bool exists = _lookup_idx(p_key, element_idx, meta_idx);
		CRASH_COND_MSG(!exists, "AHashMap key not found.");
		return _elements[element_idx].value;
	}

	const TValue &operator[](const TKey &p_key) const {
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		bool exists = _lookup_idx(p_key, element_idx, meta_idx);
		CRASH_COND(!exists);
		return _elements[element_idx].value;
	}

	// Appends the key with a default-constructed value when it is missing.
	TValue &operator[](const TKey &p_key) {
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		if (_lookup_idx(p_key, element_idx, meta_idx)) {
			return _elements[element_idx].value;
		}
		// Appending may (re)allocate the pairs: index them only afterwards.
		const uint32_t appended = _append(p_key, TValue());
		return _elements[appended].value;
	}

	Iterator find(const TKey &p_key) {
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		if (_lookup_idx(p_key, element_idx, meta_idx)) {
			return Iterator(_elements + element_idx, _elements, _elements + _size);
		}
		return end();
	}

	ConstIterator find(const TKey &p_key) const {
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		if (_lookup_idx(p_key, element_idx, meta_idx)) {
			return ConstIterator(_elements + element_idx, _elements, _elements + _size);
		}
		return end();
	}

	// Overwrites the value of an existing key, else appends the pair.
	Iterator insert(const TKey &p_key, const TValue &p_value) {
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		if (_lookup_idx(p_key, element_idx, meta_idx)) {
			_elements[element_idx].value = p_value;
		} else {
			element_idx = _append(p_key, p_value);
		}
		return Iterator(_elements + element_idx, _elements, _elements + _size);
	}

	// Appends without looking the key up: the caller guarantees that the key
	// is not in the map.
	Iterator append_new(const TKey &p_key, const TValue &p_value) {
		const uint32_t element_idx = _append(p_key, p_value);
		return Iterator(_elements + element_idx, _elements, _elements + _size);
	}

	// Removes the pair. The last pair moves into its index.
	bool erase(const TKey &p_key) {
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		if (!_lookup_idx(p_key, element_idx, meta_idx)) {
			return false;
		}
		_erase_at(element_idx, meta_idx);
		return true;
	}

	bool erase_by_index(uint32_t p_index) {
		if (p_index >= _size) {
			return false;
		}
		_erase_at(p_index, _find_meta_idx(_hash(_elements[p_index].key), p_index));
		return true;
	}

	// Gives the pair of p_old_key the key p_new_key, keeping its index, its
	// value and its place in the iteration.
	bool replace_key(const TKey &p_old_key, const TKey &p_new_key) {
		if (Comparator::compare(p_old_key, p_new_key)) {
			return true;
		}
		uint32_t element_idx = 0;
		uint32_t meta_idx = 0;
		ERR_FAIL_COND_V(_lookup_idx(p_new_key, element_idx, meta_idx), false);
		ERR_FAIL_COND_V(!_lookup_idx(p_old_key, element_idx, meta_idx), false);

		// p_old_key may be the pair's own key: it is not read past this point.
		Pair &pair = _elements[element_idx];
		TKey *key = const_cast<TKey *>(&pair.key);
		key->~TKey();
		::new (key) TKey(p_new_key);

		_remove_metadata(meta_idx);
		_insert_metadata(_hash(pair.key), element_idx);
		return true;
	}

	Pair &get_by_index(uint32_t p_index) {
		CRASH_BAD_UNSIGNED_INDEX(p_index, _size);
		return _elements[p_index];
	}

	const Pair &get_by_index(uint32_t p_index) const {
		CRASH_BAD_UNSIGNED_INDEX(p_index, _size);
		return _elements[p_index];
	}

	// Makes the table hold at least p_new_capacity slots. Before the first
	// insertion only the capacity changes (it may get smaller); afterwards the
	// table only grows.
	void reserve(uint32_t p_new_capacity) {
		ERR_FAIL_COND(p_new_capacity > MAX_CAPACITY);
		const uint32_t new_capacity_mask = _mask_for(p_new_capacity);
		if (_elements == nullptr) {
			_capacity_mask = new_capacity_mask;
			return;
		}
		if (_capacity_mask + 1 < p_new_capacity) {
			_resize_and_rehash(new_capacity_mask);
		} else if (p_new_capacity < _size && is_print_verbose_enabled()) {
			WARN_PRINT("reserve() called with a capacity smaller than the current size. This is likely a mistake.");
		}
	}

	// Removes every pair; the arrays stay.
	void clear() {
		if (_elements == nullptr || _size == 0) {
			return;
		}
		memset(_metadata, 0, sizeof(Metadata) * (size_t(_capacity_mask) + 1));
		_destroy_pairs();
		_size = 0;
	}

	// Removes every pair and frees the arrays; the capacity goes back to 16.
	void reset() {
		_release();
		_capacity_mask = INITIAL_CAPACITY_MASK;
	}

	// Walks the whole structure and stops the program (VL_INVARIANT) at the
	// first broken promise: the arrays exist together, the capacity is a
	// power of two of at least 4, the pairs fit three quarters of it, every
	// record's stored hash is its pair's key's, the records keep Robin Hood
	// order, and records and pairs match one to one. Empty unless the build
	// checks invariants. O(capacity).
	void _validate() const {
#ifdef VL_INVARIANTS_ENABLED
		VL_INVARIANT((_elements == nullptr) == (_metadata == nullptr));
		const uint32_t capacity = _capacity_mask + 1;
		VL_INVARIANT((capacity & _capacity_mask) == 0 && capacity >= 4);
		if (_elements == nullptr) {
			VL_INVARIANT(_size == 0);
			return;
		}
		VL_INVARIANT(_size <= _get_pair_capacity());

		uint32_t occupied = 0;
		for (uint32_t pos = 0; pos < capacity; pos++) {
			const uint32_t hash = _metadata[pos].hash;
			if (hash == HASH_EMPTY) {
				continue;
			}
			occupied++;
			const uint32_t element_idx = _metadata[pos].element_idx;
			VL_INVARIANT(element_idx < _size);
			VL_INVARIANT(hash == _hash(_elements[element_idx].key));
			const uint32_t distance = _probe_distance(pos, hash);
			if (distance > 0) {
				const uint32_t before = (pos + _capacity_mask) & _capacity_mask;
				VL_INVARIANT(_metadata[before].hash != HASH_EMPTY);
				VL_INVARIANT(distance <= _probe_distance(before, _metadata[before].hash) + 1);
			}
		}
		VL_INVARIANT(occupied == _size);
		// Each pair's key leads to the record of that pair; with as many
		// records as pairs, the matching is one to one.
		for (uint32_t i = 0; i < _size; i++) {
			uint32_t element_idx = 0;
			uint32_t meta_idx = 0;
			VL_INVARIANT(_lookup_idx(_elements[i].key, element_idx, meta_idx) && element_idx == i);
		}
#endif
	}

	Iterator begin() { return Iterator(_elements, _elements, _elements + _size); }
	Iterator end() { return Iterator(_elements + _size, _elements, _elements + _size); }
	ConstIterator begin() const { return ConstIterator(_elements, _elements, _elements + _size); }
	ConstIterator end() const { return ConstIterator(_elements + _size, _elements, _elements + _size); }

	void operator=(const AHashMap &p_other) {
		if (this == &p_other) {
			return;
		}
		_release();
		_copy_from(p_other);
	}

	AHashMap(const AHashMap &p_other) {
		_copy_from(p_other);
	}

	// A repeated key keeps its first place and takes the later value.
	AHashMap(std::initializer_list<Pair> p_init) {
		reserve(uint32_t(p_init.size()));
		for (const Pair &pair : p_init) {
			insert(pair.key, pair.value);
		}
	}

	AHashMap() {}

	~AHashMap() {
		_release();
	}
};

// One key-value pair of an AHashMap. The key is read-only to users: changing
// it in place would lose the pair in the table (replace_key does it safely).
template <typename TKey, typename TValue>
struct AHashMapPair {
	const TKey key;
	TValue value;
};
