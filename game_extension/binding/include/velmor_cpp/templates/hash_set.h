#pragma once

// Hash set: the keys sit in a dense array in insertion order (an erasure
// moves the last key into the gap), with robin-hood buckets over prime
// bucket counts that map to key positions and back.
//
// The line numbers passed with the reports below are fixed: tools that read
// the runtime's log key on them.

#include <velmor_cpp/core/error_macros.h>
#include <velmor_cpp/core/memory.h>
#include <velmor_cpp/templates/hashfuncs.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace velmor {

template <typename K, typename Hasher = HashMapHasherDefault, typename Comparator = HashMapComparatorDefault<K>>
class HashSet {
public:
	static constexpr uint32_t MIN_CAPACITY_INDEX = 2;
	static constexpr uint32_t EMPTY_HASH = 0;

private:
	K *keys = nullptr;
	uint32_t *hash_to_key = nullptr;
	uint32_t *key_to_hash = nullptr;
	uint32_t *hashes = nullptr;
	uint32_t capacity_index = MIN_CAPACITY_INDEX;
	uint32_t num_elements = 0;

	static uint32_t _hash(const K &p_key) {
		uint32_t hash = Hasher::hash(p_key);
		return hash == EMPTY_HASH ? EMPTY_HASH + 1 : hash;
	}

	static uint32_t _get_probe_length(uint32_t p_pos, uint32_t p_hash, uint32_t p_capacity, uint64_t p_capacity_inv) {
		const uint32_t original_pos = fastmod(p_hash, p_capacity_inv, p_capacity);
		return fastmod(p_pos - original_pos + p_capacity, p_capacity_inv, p_capacity);
	}

	// The bucket holding the key.
	bool _lookup_pos(const K &p_key, uint32_t &r_pos) const {
		if (keys == nullptr || num_elements == 0) {
			return false;
		}

		const uint32_t capacity = hash_table_size_primes[capacity_index];
		const uint64_t capacity_inv = hash_table_size_primes_inv.values[capacity_index];
		const uint32_t hash = _hash(p_key);
		uint32_t pos = fastmod(hash, capacity_inv, capacity);
		uint32_t distance = 0;

		while (true) {
			if (hashes[pos] == EMPTY_HASH) {
				return false;
			}
			if (distance > _get_probe_length(pos, hashes[pos], capacity, capacity_inv)) {
				return false;
			}
			if (hashes[pos] == hash && Comparator::compare(keys[hash_to_key[pos]], p_key)) {
				r_pos = pos;
				return true;
			}
			pos = fastmod(pos + 1, capacity_inv, capacity);
			distance++;
		}
	}

	void _insert_with_hash(uint32_t p_hash, uint32_t p_key_index) {
		const uint32_t capacity = hash_table_size_primes[capacity_index];
		const uint64_t capacity_inv = hash_table_size_primes_inv.values[capacity_index];
		uint32_t hash = p_hash;
		uint32_t key_index = p_key_index;
		uint32_t distance = 0;
		uint32_t pos = fastmod(hash, capacity_inv, capacity);

		while (true) {
			if (hashes[pos] == EMPTY_HASH) {
				hashes[pos] = hash;
				hash_to_key[pos] = key_index;
				key_to_hash[key_index] = pos;
				return;
			}

			const uint32_t existing_probe_len = _get_probe_length(pos, hashes[pos], capacity, capacity_inv);
			if (existing_probe_len < distance) {
				std::swap(hash, hashes[pos]);
				std::swap(key_index, hash_to_key[pos]);
				key_to_hash[hash_to_key[pos]] = pos;
				distance = existing_probe_len;
			}

			pos = fastmod(pos + 1, capacity_inv, capacity);
			distance++;
		}
	}

	struct Arrays {
		K *keys = nullptr;
		uint32_t *hash_to_key = nullptr;
		uint32_t *key_to_hash = nullptr;
		uint32_t *hashes = nullptr;
	};

	static void _free_arrays(const Arrays &p_arrays) {
		if (p_arrays.keys != nullptr) {
			Memory::free_static(p_arrays.keys);
		}
		if (p_arrays.hash_to_key != nullptr) {
			Memory::free_static(p_arrays.hash_to_key);
		}
		if (p_arrays.key_to_hash != nullptr) {
			Memory::free_static(p_arrays.key_to_hash);
		}
		if (p_arrays.hashes != nullptr) {
			Memory::free_static(p_arrays.hashes);
		}
	}

	static bool _allocate_arrays(uint32_t p_capacity_index, Arrays &r_arrays) {
		const uint32_t capacity = hash_table_size_primes[p_capacity_index];
		r_arrays.keys = static_cast<K *>(Memory::alloc_static(sizeof(K) * capacity));
		r_arrays.hash_to_key = static_cast<uint32_t *>(Memory::alloc_static(sizeof(uint32_t) * capacity));
		r_arrays.key_to_hash = static_cast<uint32_t *>(Memory::alloc_static(sizeof(uint32_t) * capacity));
		r_arrays.hashes = static_cast<uint32_t *>(Memory::alloc_static(sizeof(uint32_t) * capacity));
		if (r_arrays.keys == nullptr || r_arrays.hash_to_key == nullptr || r_arrays.key_to_hash == nullptr || r_arrays.hashes == nullptr) {
			_free_arrays(r_arrays);
			r_arrays = Arrays();
			return false;
		}
		std::memset(r_arrays.hashes, 0, sizeof(uint32_t) * capacity);
		return true;
	}

	bool _resize_and_rehash(uint32_t p_new_capacity_index) {
		const uint32_t new_capacity_index = p_new_capacity_index < MIN_CAPACITY_INDEX ? MIN_CAPACITY_INDEX : p_new_capacity_index;

		Arrays fresh;
		if (!_allocate_arrays(new_capacity_index, fresh)) {
			return false;
		}

		Arrays old = { keys, hash_to_key, key_to_hash, hashes };
		for (uint32_t i = 0; i < num_elements; i++) {
			new (fresh.keys + i) K(std::move(old.keys[i]));
			if constexpr (!std::is_trivially_destructible_v<K>) {
				old.keys[i].~K();
			}
		}

		keys = fresh.keys;
		hash_to_key = fresh.hash_to_key;
		key_to_hash = fresh.key_to_hash;
		hashes = fresh.hashes;
		capacity_index = new_capacity_index;

		for (uint32_t i = 0; i < num_elements; i++) {
			_insert_with_hash(old.hashes[old.key_to_hash[i]], i);
		}

		_free_arrays(old);
		return true;
	}

	// The key's position, or -1 when the insertion is refused.
	int32_t _insert(const K &p_key) {
		if (keys == nullptr) {
			Arrays fresh;
			if (!_allocate_arrays(capacity_index, fresh)) {
				return -1;
			}
			keys = fresh.keys;
			hash_to_key = fresh.hash_to_key;
			key_to_hash = fresh.key_to_hash;
			hashes = fresh.hashes;
		}

		uint32_t pos = 0;
		if (_lookup_pos(p_key, pos)) {
			return static_cast<int32_t>(hash_to_key[pos]);
		}

		const uint32_t capacity = hash_table_size_primes[capacity_index];
		if (uint64_t(num_elements + 1) * 4 > uint64_t(capacity) * 3) {
			if (capacity_index + 1 == HASH_TABLE_SIZE_MAX) [[unlikely]] {
				err_print_error("_insert", __FILE__, 192, "Condition \"capacity_index + 1 == HASH_TABLE_SIZE_MAX\" is true. Returning: -1", "Hash table maximum capacity reached, aborting insertion.");
				return -1;
			}
			if (!_resize_and_rehash(capacity_index + 1)) {
				return -1;
			}
		}

		const uint32_t key_index = num_elements;
		new (keys + key_index) K(p_key);
		_insert_with_hash(_hash(p_key), key_index);
		num_elements++;
		return static_cast<int32_t>(key_index);
	}

	void _init_from(const HashSet &p_other) {
		for (uint32_t i = 0; i < p_other.num_elements; i++) {
			_insert(p_other.keys[i]);
		}
	}

public:
	// Walks the keys in their array order; the end position has index -1.
	class Iterator {
		friend class HashSet;
		const HashSet *set = nullptr;
		int32_t index = -1;

	public:
		Iterator() = default;
		Iterator(const HashSet *p_set, int32_t p_index) :
				set(p_set),
				index(p_index) {}
		const K &operator*() const { return set->keys[index]; }
		const K *operator->() const { return &set->keys[index]; }
		Iterator &operator++() {
			index++;
			if (index >= static_cast<int32_t>(set->num_elements)) {
				index = -1;
			}
			return *this;
		}
		int32_t get_index() const { return index; }
		bool operator==(const Iterator &p_other) const { return index == p_other.index; }
		bool operator!=(const Iterator &p_other) const { return index != p_other.index; }
		explicit operator bool() const { return index != -1; }
	};

	HashSet() = default;
	HashSet(const HashSet &p_other) { _init_from(p_other); }
	HashSet &operator=(const HashSet &p_other) {
		if (this != &p_other) {
			clear();
			_init_from(p_other);
		}
		return *this;
	}
	~HashSet() {
		clear();
		_free_arrays({ keys, hash_to_key, key_to_hash, hashes });
	}

	uint32_t size() const { return num_elements; }
	bool is_empty() const { return num_elements == 0; }
	uint32_t get_capacity() const { return hash_table_size_primes[capacity_index]; }

	void clear() {
		if (keys == nullptr || num_elements == 0) {
			return;
		}
		std::memset(hashes, 0, sizeof(uint32_t) * hash_table_size_primes[capacity_index]);
		if constexpr (!std::is_trivially_destructible_v<K>) {
			for (uint32_t i = 0; i < num_elements; i++) {
				keys[i].~K();
			}
		}
		num_elements = 0;
	}

	// A present key yields its position; a refused insertion yields the end
	// position (index -1).
	Iterator insert(const K &p_key) {
		return Iterator(this, _insert(p_key));
	}

	bool has(const K &p_key) const {
		uint32_t pos = 0;
		return _lookup_pos(p_key, pos);
	}

	Iterator find(const K &p_key) const {
		uint32_t pos = 0;
		if (!_lookup_pos(p_key, pos)) {
			return end();
		}
		return Iterator(this, static_cast<int32_t>(hash_to_key[pos]));
	}

	bool erase(const K &p_key) {
		uint32_t pos = 0;
		if (!_lookup_pos(p_key, pos)) {
			return false;
		}

		const uint32_t capacity = hash_table_size_primes[capacity_index];
		const uint64_t capacity_inv = hash_table_size_primes_inv.values[capacity_index];
		const uint32_t key_pos = hash_to_key[pos];

		uint32_t next_pos = fastmod(pos + 1, capacity_inv, capacity);
		while (hashes[next_pos] != EMPTY_HASH && _get_probe_length(next_pos, hashes[next_pos], capacity, capacity_inv) != 0) {
			hashes[pos] = hashes[next_pos];
			hash_to_key[pos] = hash_to_key[next_pos];
			key_to_hash[hash_to_key[pos]] = pos;
			pos = next_pos;
			next_pos = fastmod(pos + 1, capacity_inv, capacity);
		}
		hashes[pos] = EMPTY_HASH;

		const uint32_t last = num_elements - 1;
		if (key_pos < last) {
			keys[key_pos] = std::move(keys[last]);
			key_to_hash[key_pos] = key_to_hash[last];
			hash_to_key[key_to_hash[key_pos]] = key_pos;
		}
		if constexpr (!std::is_trivially_destructible_v<K>) {
			keys[last].~K();
		}
		num_elements--;
		return true;
	}

	Iterator begin() const { return num_elements > 0 ? Iterator(this, 0) : end(); }
	Iterator end() const { return Iterator(this, -1); }
};

} // namespace velmor
