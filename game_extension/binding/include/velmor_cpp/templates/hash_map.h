#pragma once

// Insertion-ordered hash map: open addressing over prime bucket counts with
// robin-hood placement; the elements also form a doubly linked list in
// insertion order, which is the iteration order. Each bucket keeps its
// element's hash, so growing never hashes a key again.
//
// The line numbers passed with the reports below are fixed: tools that read
// the runtime's log key on them.

#include <velmor_cpp/core/error_macros.h>
#include <velmor_cpp/core/memory.h>
#include <velmor_cpp/templates/hashfuncs.h>

#include <cstdint>
#include <cstring>
#include <utility>

namespace velmor {

template <typename K, typename V>
struct HashMapElement {
	HashMapElement *next = nullptr;
	HashMapElement *prev = nullptr;
	KeyValue<K, V> data;

	HashMapElement(const K &p_key, const V &p_value) :
			data(p_key, p_value) {}
};

template <typename K, typename V, typename Hasher = HashMapHasherDefault, typename Comparator = HashMapComparatorDefault<K>>
class HashMap {
public:
	static constexpr uint32_t MIN_CAPACITY_INDEX = 2;
	static constexpr uint32_t EMPTY_HASH = 0;

	typedef HashMapElement<K, V> Element;

private:
	Element **elements = nullptr;
	uint32_t *hashes = nullptr;
	Element *head_element = nullptr;
	Element *tail_element = nullptr;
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

	bool _lookup_pos(const K &p_key, uint32_t &r_pos) const {
		if (elements == nullptr || num_elements == 0) {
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
			if (hashes[pos] == hash && Comparator::compare(elements[pos]->data.key, p_key)) {
				r_pos = pos;
				return true;
			}
			pos = fastmod(pos + 1, capacity_inv, capacity);
			distance++;
		}
	}

	void _insert_with_hash(uint32_t p_hash, Element *p_value) {
		const uint32_t capacity = hash_table_size_primes[capacity_index];
		const uint64_t capacity_inv = hash_table_size_primes_inv.values[capacity_index];
		uint32_t hash = p_hash;
		Element *value = p_value;
		uint32_t distance = 0;
		uint32_t pos = fastmod(hash, capacity_inv, capacity);

		while (true) {
			if (hashes[pos] == EMPTY_HASH) {
				elements[pos] = value;
				hashes[pos] = hash;
				num_elements++;
				return;
			}

			// Robin hood: the element that has travelled further keeps the slot.
			const uint32_t existing_probe_len = _get_probe_length(pos, hashes[pos], capacity, capacity_inv);
			if (existing_probe_len < distance) {
				std::swap(hash, hashes[pos]);
				std::swap(value, elements[pos]);
				distance = existing_probe_len;
			}

			pos = fastmod(pos + 1, capacity_inv, capacity);
			distance++;
		}
	}

	// Allocates zeroed bucket arrays for a capacity index; false when the
	// allocator has no memory.
	static bool _allocate_buckets(uint32_t p_capacity_index, Element **&r_elements, uint32_t *&r_hashes) {
		const uint32_t capacity = hash_table_size_primes[p_capacity_index];
		r_elements = static_cast<Element **>(Memory::alloc_static(sizeof(Element *) * capacity));
		r_hashes = static_cast<uint32_t *>(Memory::alloc_static(sizeof(uint32_t) * capacity));
		if (r_elements == nullptr || r_hashes == nullptr) {
			if (r_elements != nullptr) {
				Memory::free_static(r_elements);
			}
			if (r_hashes != nullptr) {
				Memory::free_static(r_hashes);
			}
			return false;
		}
		std::memset(static_cast<void *>(r_elements), 0, sizeof(Element *) * capacity);
		std::memset(r_hashes, 0, sizeof(uint32_t) * capacity);
		return true;
	}

	bool _resize_and_rehash(uint32_t p_new_capacity_index) {
		const uint32_t old_capacity = hash_table_size_primes[capacity_index];
		const uint32_t new_capacity_index = p_new_capacity_index < MIN_CAPACITY_INDEX ? MIN_CAPACITY_INDEX : p_new_capacity_index;

		Element **new_elements = nullptr;
		uint32_t *new_hashes = nullptr;
		if (!_allocate_buckets(new_capacity_index, new_elements, new_hashes)) {
			return false;
		}

		Element **old_elements = elements;
		uint32_t *old_hashes = hashes;
		elements = new_elements;
		hashes = new_hashes;
		capacity_index = new_capacity_index;
		num_elements = 0;

		for (uint32_t i = 0; i < old_capacity; i++) {
			if (old_hashes[i] != EMPTY_HASH) {
				_insert_with_hash(old_hashes[i], old_elements[i]);
			}
		}

		Memory::free_static(old_elements);
		Memory::free_static(old_hashes);
		return true;
	}

	// Yields null when the insertion is refused (capacity limit, or no memory).
	Element *_insert(const K &p_key, const V &p_value) {
		if (elements == nullptr) {
			if (!_allocate_buckets(capacity_index, elements, hashes)) {
				elements = nullptr;
				hashes = nullptr;
				return nullptr;
			}
		}

		uint32_t pos = 0;
		if (_lookup_pos(p_key, pos)) {
			elements[pos]->data.value = p_value;
			return elements[pos];
		}

		const uint32_t capacity = hash_table_size_primes[capacity_index];
		if (uint64_t(num_elements + 1) * 4 > uint64_t(capacity) * 3) {
			if (capacity_index + 1 == HASH_TABLE_SIZE_MAX) [[unlikely]] {
				err_print_error("_insert", __FILE__, 221, "Condition \"capacity_index + 1 == HASH_TABLE_SIZE_MAX\" is true. Returning: nullptr", "Hash table maximum capacity reached, aborting insertion.");
				return nullptr;
			}
			if (!_resize_and_rehash(capacity_index + 1)) {
				return nullptr;
			}
		}

		Element *elem = memnew(Element(p_key, p_value));
		if (elem == nullptr) {
			return nullptr;
		}

		if (tail_element == nullptr) {
			head_element = elem;
			tail_element = elem;
		} else {
			tail_element->next = elem;
			elem->prev = tail_element;
			tail_element = elem;
		}

		_insert_with_hash(_hash(p_key), elem);
		return elem;
	}

public:
	class Iterator {
		friend class HashMap;
		Element *e = nullptr;

	public:
		Iterator() = default;
		explicit Iterator(Element *p_e) :
				e(p_e) {}
		KeyValue<K, V> &operator*() const { return e->data; }
		KeyValue<K, V> *operator->() const { return &e->data; }
		Iterator &operator++() {
			e = e->next;
			return *this;
		}
		bool operator==(const Iterator &p_other) const { return e == p_other.e; }
		bool operator!=(const Iterator &p_other) const { return e != p_other.e; }
		explicit operator bool() const { return e != nullptr; }
	};

	HashMap() = default;
	HashMap(const HashMap &p_other) {
		for (const Element *e = p_other.head_element; e != nullptr; e = e->next) {
			insert(e->data.key, e->data.value);
		}
	}
	HashMap &operator=(const HashMap &p_other) {
		if (this != &p_other) {
			clear();
			for (const Element *e = p_other.head_element; e != nullptr; e = e->next) {
				insert(e->data.key, e->data.value);
			}
		}
		return *this;
	}
	~HashMap() {
		clear();
		if (elements != nullptr) {
			Memory::free_static(elements);
			Memory::free_static(hashes);
		}
	}

	uint32_t size() const { return num_elements; }
	bool is_empty() const { return num_elements == 0; }
	uint32_t get_capacity() const { return hash_table_size_primes[capacity_index]; }

	void clear() {
		if (elements == nullptr || num_elements == 0) {
			return;
		}
		const uint32_t capacity = hash_table_size_primes[capacity_index];
		for (uint32_t i = 0; i < capacity; i++) {
			if (hashes[i] == EMPTY_HASH) {
				continue;
			}
			hashes[i] = EMPTY_HASH;
			memdelete(elements[i]);
			elements[i] = nullptr;
		}
		tail_element = nullptr;
		head_element = nullptr;
		num_elements = 0;
	}

	// A present key has its value overwritten. Yields end() when the
	// insertion is refused.
	Iterator insert(const K &p_key, const V &p_value) {
		return Iterator(_insert(p_key, p_value));
	}

	bool has(const K &p_key) const {
		uint32_t pos = 0;
		return _lookup_pos(p_key, pos);
	}

	V *getptr(const K &p_key) {
		uint32_t pos = 0;
		return _lookup_pos(p_key, pos) ? &elements[pos]->data.value : nullptr;
	}
	const V *getptr(const K &p_key) const {
		uint32_t pos = 0;
		return _lookup_pos(p_key, pos) ? &elements[pos]->data.value : nullptr;
	}

	Iterator find(const K &p_key) {
		uint32_t pos = 0;
		return _lookup_pos(p_key, pos) ? Iterator(elements[pos]) : end();
	}

	// A missing key is inserted with a default value.
	V &operator[](const K &p_key) {
		uint32_t pos = 0;
		if (_lookup_pos(p_key, pos)) {
			return elements[pos]->data.value;
		}
		Element *e = _insert(p_key, V());
		if (e == nullptr) [[unlikely]] {
			// There is no element to hand a reference to.
			err_print_error("operator[]", __FILE__, __LINE__, "FATAL: Method/function failed.");
			err_stop_process();
		}
		return e->data.value;
	}

	bool erase(const K &p_key) {
		uint32_t pos = 0;
		if (!_lookup_pos(p_key, pos)) {
			return false;
		}

		const uint32_t capacity = hash_table_size_primes[capacity_index];
		const uint64_t capacity_inv = hash_table_size_primes_inv.values[capacity_index];
		Element *erased = elements[pos];

		// Backward shift: pull the following displaced elements one slot
		// closer to their home bucket.
		uint32_t next_pos = fastmod(pos + 1, capacity_inv, capacity);
		while (hashes[next_pos] != EMPTY_HASH && _get_probe_length(next_pos, hashes[next_pos], capacity, capacity_inv) != 0) {
			hashes[pos] = hashes[next_pos];
			elements[pos] = elements[next_pos];
			pos = next_pos;
			next_pos = fastmod(pos + 1, capacity_inv, capacity);
		}
		hashes[pos] = EMPTY_HASH;
		elements[pos] = nullptr;

		if (erased->prev != nullptr) {
			erased->prev->next = erased->next;
		} else {
			head_element = erased->next;
		}
		if (erased->next != nullptr) {
			erased->next->prev = erased->prev;
		} else {
			tail_element = erased->prev;
		}

		memdelete(erased);
		num_elements--;
		return true;
	}

	Iterator begin() const { return Iterator(head_element); }
	Iterator end() const { return Iterator(); }
};

} // namespace velmor
