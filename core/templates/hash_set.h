#pragma once

// HashSet: a set of unique keys in one dense array.

#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/string/print_string.h"
#include "core/templates/hashfuncs.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// Set of unique keys.
//
// The keys live in one dense array, in insertion order as long as nothing is
// erased; an open-addressing table with Robin Hood probing holds, per slot,
// the key's 32-bit hash and its index in that array, and each key knows its
// slot. Iterating walks the array; erasing moves the last key into the hole.
// Capacity walks the prime ladder of hashfuncs.h and grows before an insertion
// would pass 75% load; it never shrinks. The key array grows by reallocation,
// so key types must stay valid when their bytes move.
//
// Ownership: a plain value owning its keys. Copies copy every key.
// Invalidates: an insertion may move every key (growth reallocates the key
// array) and erase moves the last key into the hole: iterators and key
// pointers taken before either are stale.
// Fails: an insertion refused at the largest capacity is reported and
// answers the end iterator. Out of memory stops the program.
// Threads: no locking: any number of readers, or one writer.
template <typename TKey,
		typename Hasher = DefaultHasher,
		typename Comparator = DefaultEqual<TKey>>
class HashSet {
	friend struct HashSetTestAccess;

	// The capacity index of a new set (23 slots), and the smallest one growth
	// goes to.
	static constexpr uint32_t MIN_CAPACITY_INDEX = 2;

	TKey *_keys = nullptr;
	uint32_t *_slot_key_index = nullptr;
	uint32_t *_key_slot = nullptr;
	uint32_t *_hashes = nullptr;
	uint32_t _capacity_idx = MIN_CAPACITY_INDEX;
	uint32_t _count = 0;

	static uint32_t _hash(const TKey &p_key) {
		return hash_non_empty(Hasher::hash(p_key));
	}

	uint32_t _home(uint32_t p_hash) const {
		return fast_remainder(p_hash, hash_capacity_reciprocals[_capacity_idx], hash_capacity_primes[_capacity_idx]);
	}

	uint32_t _next(uint32_t p_pos) const {
		return fast_remainder(p_pos + 1, hash_capacity_reciprocals[_capacity_idx], hash_capacity_primes[_capacity_idx]);
	}

	void _allocate_arrays() {
		const size_t capacity = hash_capacity_primes[_capacity_idx];
		TKey *keys = static_cast<TKey *>(Memory::alloc_static(sizeof(TKey) * capacity, false));
		CRASH_COND_MSG(keys == nullptr, "Out of memory");
		uint32_t *hashes = static_cast<uint32_t *>(Memory::calloc_static(sizeof(uint32_t) * capacity, false));
		uint32_t *slot_key_index = static_cast<uint32_t *>(Memory::alloc_static(sizeof(uint32_t) * capacity, false));
		uint32_t *key_slot = static_cast<uint32_t *>(Memory::alloc_static(sizeof(uint32_t) * capacity, false));
		CRASH_COND_MSG(hashes == nullptr || slot_key_index == nullptr || key_slot == nullptr, "Out of memory");
		_keys = keys;
		_hashes = hashes;
		_slot_key_index = slot_key_index;
		_key_slot = key_slot;
	}

	void _free_arrays() {
		Memory::free_static(_keys, false);
		Memory::free_static(_slot_key_index, false);
		Memory::free_static(_key_slot, false);
		Memory::free_static(_hashes, false);
		_keys = nullptr;
		_slot_key_index = nullptr;
		_key_slot = nullptr;
		_hashes = nullptr;
	}

	// Key index of p_key, or false.
	bool _lookup_pos(const TKey &p_key, uint32_t &r_key_index) const {
		if (_keys == nullptr || _count == 0) {
			return false;
		}
		const uint32_t hash = _hash(p_key);
		uint32_t pos = _home(hash);
		uint32_t distance = 0;
		while (_hashes[pos] != HASH_EMPTY) {
			if (_hashes[pos] == hash && Comparator::compare(_keys[_slot_key_index[pos]], p_key)) {
				r_key_index = _slot_key_index[pos];
				return true;
			}
			if (probe_distance(pos, _hashes[pos], _capacity_idx) < distance) {
				return false;
			}
			pos = _next(pos);
			distance++;
		}
		return false;
	}

	// Robin Hood placement of key index p_key_index with hash p_hash.
	void _insert_with_hash(uint32_t p_hash, uint32_t p_key_index) {
		uint32_t hash = p_hash;
		uint32_t key_index = p_key_index;
		uint32_t pos = _home(hash);
		uint32_t distance = 0;
		while (_hashes[pos] != HASH_EMPTY) {
			const uint32_t existing = probe_distance(pos, _hashes[pos], _capacity_idx);
			if (existing < distance) {
				_key_slot[key_index] = pos;
				std::swap(hash, _hashes[pos]);
				std::swap(key_index, _slot_key_index[pos]);
				distance = existing;
			}
			pos = _next(pos);
			distance++;
		}
		_hashes[pos] = hash;
		_slot_key_index[pos] = key_index;
		_key_slot[key_index] = pos;
	}

	void _grow_to(uint32_t p_new_capacity_idx) {
		const uint32_t *old_hashes = _hashes;
		const uint32_t *old_key_slot = _key_slot;

		_capacity_idx = p_new_capacity_idx > MIN_CAPACITY_INDEX ? p_new_capacity_idx : MIN_CAPACITY_INDEX;
		const size_t capacity = hash_capacity_primes[_capacity_idx];

		uint32_t *hashes = static_cast<uint32_t *>(Memory::calloc_static(sizeof(uint32_t) * capacity, false));
		uint32_t *key_slot = static_cast<uint32_t *>(Memory::alloc_static(sizeof(uint32_t) * capacity, false));
		CRASH_COND_MSG(hashes == nullptr || key_slot == nullptr, "Out of memory");
		_hashes = hashes;
		_key_slot = key_slot;
		// Keys move bytewise; their indices stay.
		TKey *new_keys = static_cast<TKey *>(Memory::realloc_static(_keys, sizeof(TKey) * capacity, false));
		CRASH_COND_MSG(new_keys == nullptr, "Out of memory");
		_keys = new_keys;
		uint32_t *new_slot_key_index = static_cast<uint32_t *>(Memory::realloc_static(_slot_key_index, sizeof(uint32_t) * capacity, false));
		CRASH_COND_MSG(new_slot_key_index == nullptr, "Out of memory");
		_slot_key_index = new_slot_key_index;

		// Stored hashes are reused: no key is hashed again.
		for (uint32_t i = 0; i < _count; i++) {
			_insert_with_hash(old_hashes[old_key_slot[i]], i);
		}

		Memory::free_static(const_cast<uint32_t *>(old_hashes), false);
		Memory::free_static(const_cast<uint32_t *>(old_key_slot), false);
	}

	// Key index of p_key (added when missing), or -1 when the table cannot
	// grow any further.
	int32_t _insert(const TKey &p_key) {
		if (_keys == nullptr) {
			_allocate_arrays();
		}

		uint32_t key_index = 0;
		if (_count != 0 && _lookup_pos(p_key, key_index)) {
			return int32_t(key_index);
		}

		const uint32_t capacity = hash_capacity_primes[_capacity_idx];
		if (float(_count + 1) > float(capacity) * 0.75f) {
			ERR_FAIL_COND_V_MSG(_capacity_idx + 1 == HASH_TABLE_SIZE_MAX, -1, "Hash table maximum capacity reached, aborting insertion.");
			// p_key may be one of this set's keys, which growth moves: keep a
			// copy until the new key is in place.
			TKey key_copy(p_key);
			_grow_to(_capacity_idx + 1);
			return _append(key_copy);
		}
		return _append(p_key);
	}

	int32_t _append(const TKey &p_key) {
		::new (&_keys[_count]) TKey(p_key);
		_insert_with_hash(_hash(p_key), _count);
		_count++;
		return int32_t(_count - 1);
	}

	void _copy_from(const HashSet &p_other) {
		_capacity_idx = p_other._capacity_idx;
		_count = p_other._count;
		if (_count == 0) {
			return;
		}
		_allocate_arrays();
		const size_t capacity = hash_capacity_primes[_capacity_idx];
		for (uint32_t i = 0; i < _count; i++) {
			::new (&_keys[i]) TKey(p_other._keys[i]);
			_key_slot[i] = p_other._key_slot[i];
		}
		memcpy(_hashes, p_other._hashes, sizeof(uint32_t) * capacity);
		memcpy(_slot_key_index, p_other._slot_key_index, sizeof(uint32_t) * capacity);
	}

public:
	// A position in the key array; the end iterator has position size().
	struct Iterator {
		const TKey *keys = nullptr;
		uint32_t num_keys = 0;
		int32_t index = 0;

		const TKey &operator*() const { return keys[index]; }
		const TKey *operator->() const { return &keys[index]; }
		Iterator &operator++() {
			index++;
			if (index >= int32_t(num_keys)) {
				index = int32_t(num_keys);
			}
			return *this;
		}
		bool operator==(const Iterator &p_it) const { return keys == p_it.keys && index == p_it.index; }
		bool operator!=(const Iterator &p_it) const { return !(*this == p_it); }

		Iterator() {}
		Iterator(const TKey *p_keys, uint32_t p_num_keys, int32_t p_index) :
				keys(p_keys), num_keys(p_num_keys), index(p_index) {}
	};

	uint32_t size() const { return _count; }
	bool is_empty() const { return _count == 0; }

	bool has(const TKey &p_key) const {
		uint32_t key_index = 0;
		return _lookup_pos(p_key, key_index);
	}

	Iterator find(const TKey &p_key) const {
		uint32_t key_index = 0;
		if (_lookup_pos(p_key, key_index)) {
			return Iterator(_keys, _count, int32_t(key_index));
		}
		return end();
	}

	// An iterator to the key, new or existing. When the table cannot grow any
	// further the key is not added and the result is the end iterator.
	Iterator insert(const TKey &p_key) {
		const int32_t key_index = _insert(p_key);
		if (key_index < 0) {
			return end();
		}
		return Iterator(_keys, _count, key_index);
	}

	// Removes the key. The last key moves into its place in the key array.
	bool erase(const TKey &p_key) {
		uint32_t key_index = 0;
		if (!_lookup_pos(p_key, key_index)) {
			return false;
		}

		uint32_t pos = _key_slot[key_index];
		uint32_t next_pos = _next(pos);
		while (_hashes[next_pos] != HASH_EMPTY && probe_distance(next_pos, _hashes[next_pos], _capacity_idx) != 0) {
			std::swap(_key_slot[_slot_key_index[pos]], _key_slot[_slot_key_index[next_pos]]);
			std::swap(_hashes[pos], _hashes[next_pos]);
			std::swap(_slot_key_index[pos], _slot_key_index[next_pos]);
			pos = next_pos;
			next_pos = _next(next_pos);
		}
		_hashes[pos] = HASH_EMPTY;

		_keys[key_index].~TKey();
		_count--;
		if (key_index < _count) {
			::new (&_keys[key_index]) TKey(_keys[_count]);
			_keys[_count].~TKey();
			_key_slot[key_index] = _key_slot[_count];
			_slot_key_index[_key_slot[key_index]] = key_index;
		}
		return true;
	}

	// Removes every key; the arrays and the capacity stay.
	void clear() {
		if (_keys == nullptr || _count == 0) {
			return;
		}
		memset(_hashes, 0, sizeof(uint32_t) * hash_capacity_primes[_capacity_idx]);
		if constexpr (!std::is_trivially_destructible_v<TKey>) {
			for (uint32_t i = 0; i < _count; i++) {
				_keys[i].~TKey();
			}
		}
		_count = 0;
	}

	// Grows the table so that its capacity is at least p_new_capacity. Never
	// shrinks. Before the first insertion only the capacity index changes.
	void reserve(uint32_t p_new_capacity) {
		uint32_t new_capacity_idx = _capacity_idx;
		while (hash_capacity_primes[new_capacity_idx] < p_new_capacity) {
			ERR_FAIL_COND(new_capacity_idx + 1 == (uint32_t)HASH_TABLE_SIZE_MAX);
			new_capacity_idx++;
		}

		if (new_capacity_idx == _capacity_idx) {
			if (p_new_capacity < _count && is_print_verbose_enabled()) {
				WARN_PRINT("reserve() called with a capacity smaller than the current size. This is likely a mistake.");
			}
			return;
		}

		if (_keys == nullptr) {
			_capacity_idx = new_capacity_idx;
			return;
		}
		_grow_to(new_capacity_idx);
	}

	// Walks the whole structure and stops the program (VL_INVARIANT) at the
	// first broken promise: the four arrays exist together, the load stays
	// within 75%, every slot's stored hash is its key's, the slots keep Robin
	// Hood order, and slots and keys point at each other one to one. Empty
	// unless the build checks invariants. O(capacity).
	void _validate() const {
#ifdef VL_INVARIANTS_ENABLED
		const bool none = _keys == nullptr;
		VL_INVARIANT(none == (_hashes == nullptr) && none == (_key_slot == nullptr) && none == (_slot_key_index == nullptr));
		if (none) {
			VL_INVARIANT(_count == 0);
			return;
		}
		const uint32_t capacity = hash_capacity_primes[_capacity_idx];
		VL_INVARIANT(float(_count) <= float(capacity) * 0.75f);

		uint32_t occupied = 0;
		for (uint32_t pos = 0; pos < capacity; pos++) {
			const uint32_t hash = _hashes[pos];
			if (hash == HASH_EMPTY) {
				continue;
			}
			occupied++;
			// Each taken slot names a live key that names it back; with as
			// many slots taken as keys, the pairing is one to one.
			const uint32_t key_index = _slot_key_index[pos];
			VL_INVARIANT(key_index < _count);
			VL_INVARIANT(_key_slot[key_index] == pos);
			VL_INVARIANT(hash == _hash(_keys[key_index]));
			const uint32_t distance = probe_distance(pos, hash, _capacity_idx);
			if (distance > 0) {
				const uint32_t before = pos == 0 ? capacity - 1 : pos - 1;
				VL_INVARIANT(_hashes[before] != HASH_EMPTY);
				VL_INVARIANT(distance <= probe_distance(before, _hashes[before], _capacity_idx) + 1);
			}
		}
		VL_INVARIANT(occupied == _count);
#endif
	}

	Iterator begin() const { return Iterator(_keys, _count, 0); }
	Iterator end() const { return Iterator(_keys, _count, int32_t(_count)); }

	void operator=(const HashSet &p_other) {
		if (this == &p_other) {
			return;
		}
		if (_keys != nullptr) {
			clear();
			_free_arrays();
		}
		_copy_from(p_other);
	}

	HashSet(const HashSet &p_other) {
		_copy_from(p_other);
	}

	HashSet() {}

	~HashSet() {
		clear();
		if (_keys != nullptr) {
			_free_arrays();
		}
	}
};
