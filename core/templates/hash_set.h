#pragma once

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
// so key types must stay valid when their bytes move. No locking.
template <typename TKey,
		typename Hasher = DefaultHasher,
		typename Comparator = DefaultEqual<TKey>>
class HashSet {
	friend struct HashSetTestAccess;

	// The capacity index of a new set (23 slots), and the smallest one growth
	// goes to.
	static constexpr uint32_t MIN_CAPACITY_INDEX = 2;

	TKey *keys = nullptr;
	uint32_t *slot_key_index = nullptr;
	uint32_t *key_slot = nullptr;
	uint32_t *hashes = nullptr;
	uint32_t _capacity_idx = MIN_CAPACITY_INDEX;
	uint32_t count = 0;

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
		keys = static_cast<TKey *>(Memory::alloc_static(sizeof(TKey) * capacity, false));
		CRASH_COND_MSG(keys == nullptr, "Out of memory");
		hashes = static_cast<uint32_t *>(Memory::calloc_static(sizeof(uint32_t) * capacity, false));
		slot_key_index = static_cast<uint32_t *>(Memory::alloc_static(sizeof(uint32_t) * capacity, false));
		key_slot = static_cast<uint32_t *>(Memory::alloc_static(sizeof(uint32_t) * capacity, false));
		CRASH_COND_MSG(hashes == nullptr || slot_key_index == nullptr || key_slot == nullptr, "Out of memory");
	}

	void _free_arrays() {
		Memory::free_static(keys, false);
		Memory::free_static(slot_key_index, false);
		Memory::free_static(key_slot, false);
		Memory::free_static(hashes, false);
		keys = nullptr;
		slot_key_index = nullptr;
		key_slot = nullptr;
		hashes = nullptr;
	}

	// Key index of p_key, or false.
	bool _lookup_pos(const TKey &p_key, uint32_t &r_key_index) const {
		if (keys == nullptr || count == 0) {
			return false;
		}
		const uint32_t hash = _hash(p_key);
		uint32_t pos = _home(hash);
		uint32_t distance = 0;
		while (hashes[pos] != HASH_EMPTY) {
			if (hashes[pos] == hash && Comparator::compare(keys[slot_key_index[pos]], p_key)) {
				r_key_index = slot_key_index[pos];
				return true;
			}
			if (probe_distance(pos, hashes[pos], _capacity_idx) < distance) {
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
		while (hashes[pos] != HASH_EMPTY) {
			const uint32_t existing = probe_distance(pos, hashes[pos], _capacity_idx);
			if (existing < distance) {
				key_slot[key_index] = pos;
				std::swap(hash, hashes[pos]);
				std::swap(key_index, slot_key_index[pos]);
				distance = existing;
			}
			pos = _next(pos);
			distance++;
		}
		hashes[pos] = hash;
		slot_key_index[pos] = key_index;
		key_slot[key_index] = pos;
	}

	void _grow_to(uint32_t p_new_capacity_idx) {
		const uint32_t *old_hashes = hashes;
		const uint32_t *old_key_slot = key_slot;

		_capacity_idx = p_new_capacity_idx > MIN_CAPACITY_INDEX ? p_new_capacity_idx : MIN_CAPACITY_INDEX;
		const size_t capacity = hash_capacity_primes[_capacity_idx];

		hashes = static_cast<uint32_t *>(Memory::calloc_static(sizeof(uint32_t) * capacity, false));
		key_slot = static_cast<uint32_t *>(Memory::alloc_static(sizeof(uint32_t) * capacity, false));
		CRASH_COND_MSG(hashes == nullptr || key_slot == nullptr, "Out of memory");
		// Keys move bytewise; their indices stay.
		TKey *new_keys = static_cast<TKey *>(Memory::realloc_static(keys, sizeof(TKey) * capacity, false));
		CRASH_COND_MSG(new_keys == nullptr, "Out of memory");
		keys = new_keys;
		uint32_t *new_slot_key_index = static_cast<uint32_t *>(Memory::realloc_static(slot_key_index, sizeof(uint32_t) * capacity, false));
		CRASH_COND_MSG(new_slot_key_index == nullptr, "Out of memory");
		slot_key_index = new_slot_key_index;

		// Stored hashes are reused: no key is hashed again.
		for (uint32_t i = 0; i < count; i++) {
			_insert_with_hash(old_hashes[old_key_slot[i]], i);
		}

		Memory::free_static(const_cast<uint32_t *>(old_hashes), false);
		Memory::free_static(const_cast<uint32_t *>(old_key_slot), false);
	}

	// Key index of p_key (added when missing), or -1 when the table cannot
	// grow any further.
	int32_t _insert(const TKey &p_key) {
		if (keys == nullptr) {
			_allocate_arrays();
		}

		uint32_t key_index = 0;
		if (count != 0 && _lookup_pos(p_key, key_index)) {
			return int32_t(key_index);
		}

		const uint32_t capacity = hash_capacity_primes[_capacity_idx];
		if (float(count + 1) > float(capacity) * 0.75f) {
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
		::new (&keys[count]) TKey(p_key);
		_insert_with_hash(_hash(p_key), count);
		count++;
		return int32_t(count - 1);
	}

	void _copy_from(const HashSet &p_other) {
		_capacity_idx = p_other._capacity_idx;
		count = p_other.count;
		if (count == 0) {
			return;
		}
		_allocate_arrays();
		const size_t capacity = hash_capacity_primes[_capacity_idx];
		for (uint32_t i = 0; i < count; i++) {
			::new (&keys[i]) TKey(p_other.keys[i]);
			key_slot[i] = p_other.key_slot[i];
		}
		memcpy(hashes, p_other.hashes, sizeof(uint32_t) * capacity);
		memcpy(slot_key_index, p_other.slot_key_index, sizeof(uint32_t) * capacity);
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

	uint32_t size() const { return count; }
	bool is_empty() const { return count == 0; }

	bool has(const TKey &p_key) const {
		uint32_t key_index = 0;
		return _lookup_pos(p_key, key_index);
	}

	Iterator find(const TKey &p_key) const {
		uint32_t key_index = 0;
		if (_lookup_pos(p_key, key_index)) {
			return Iterator(keys, count, int32_t(key_index));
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
		return Iterator(keys, count, key_index);
	}

	// Removes the key. The last key moves into its place in the key array.
	bool erase(const TKey &p_key) {
		uint32_t key_index = 0;
		if (!_lookup_pos(p_key, key_index)) {
			return false;
		}

		uint32_t pos = key_slot[key_index];
		uint32_t next_pos = _next(pos);
		while (hashes[next_pos] != HASH_EMPTY && probe_distance(next_pos, hashes[next_pos], _capacity_idx) != 0) {
			std::swap(key_slot[slot_key_index[pos]], key_slot[slot_key_index[next_pos]]);
			std::swap(hashes[pos], hashes[next_pos]);
			std::swap(slot_key_index[pos], slot_key_index[next_pos]);
			pos = next_pos;
			next_pos = _next(next_pos);
		}
		hashes[pos] = HASH_EMPTY;

		keys[key_index].~TKey();
		count--;
		if (key_index < count) {
			::new (&keys[key_index]) TKey(keys[count]);
			keys[count].~TKey();
			key_slot[key_index] = key_slot[count];
			slot_key_index[key_slot[key_index]] = key_index;
		}
		return true;
	}

	// Removes every key; the arrays and the capacity stay.
	void clear() {
		if (keys == nullptr || count == 0) {
			return;
		}
		memset(hashes, 0, sizeof(uint32_t) * hash_capacity_primes[_capacity_idx]);
		if constexpr (!std::is_trivially_destructible_v<TKey>) {
			for (uint32_t i = 0; i < count; i++) {
				keys[i].~TKey();
			}
		}
		count = 0;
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
			if (p_new_capacity < count && is_print_verbose_enabled()) {
				WARN_PRINT("reserve() called with a capacity smaller than the current size. This is likely a mistake.");
			}
			return;
		}

		if (keys == nullptr) {
			_capacity_idx = new_capacity_idx;
			return;
		}
		_grow_to(new_capacity_idx);
	}

	Iterator begin() const { return Iterator(keys, count, 0); }
	Iterator end() const { return Iterator(keys, count, int32_t(count)); }

	void operator=(const HashSet &p_other) {
		if (this == &p_other) {
			return;
		}
		if (keys != nullptr) {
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
		if (keys != nullptr) {
			_free_arrays();
		}
	}
};
