#pragma once

// Array hash map: the key-value elements are contiguous, in insertion order
// (an erasure moves the last element into the gap); a power-of-two bucket
// array of {hash, element index} entries is searched linearly with
// robin-hood placement. The element array holds three quarters of the bucket
// count.

#include <velmor_cpp/core/error_macros.h>
#include <velmor_cpp/core/memory.h>
#include <velmor_cpp/templates/hashfuncs.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace velmor {

template <typename K, typename V, typename Hasher = HashMapHasherDefault, typename Comparator = HashMapComparatorDefault<K>>
class AHashMap {
public:
	static constexpr uint32_t EMPTY_HASH = 0;
	static constexpr uint32_t MIN_CAPACITY_MASK = 3;

	struct Metadata {
		uint32_t hash;
		uint32_t element_idx;
	};

	typedef KeyValue<K, V> Element;

private:
	Element *elements = nullptr;
	Metadata *map_data = nullptr;
	uint32_t capacity_mask = 0;
	uint32_t num_elements = 0;

	static uint32_t _hash(const K &p_key) {
		uint32_t hash = Hasher::hash(p_key);
		return hash == EMPTY_HASH ? EMPTY_HASH + 1 : hash;
	}

	static uint32_t _element_capacity_for(uint32_t p_mask) {
		return (p_mask ^ ((p_mask + 1) >> 2)) + 1;
	}

	static uint32_t _get_probe_length(uint32_t p_pos, uint32_t p_hash, uint32_t p_mask) {
		return (p_pos - (p_hash & p_mask)) & p_mask;
	}

	bool _lookup_pos_with_hash(const K &p_key, uint32_t p_hash, uint32_t &r_pos) const {
		if (elements == nullptr || num_elements == 0) {
			return false;
		}
		uint32_t pos = p_hash & capacity_mask;
		uint32_t distance = 0;
		while (true) {
			const Metadata &entry = map_data[pos];
			if (entry.hash == EMPTY_HASH) {
				return false;
			}
			if (distance > _get_probe_length(pos, entry.hash, capacity_mask)) {
				return false;
			}
			if (entry.hash == p_hash && Comparator::compare(elements[entry.element_idx].key, p_key)) {
				r_pos = pos;
				return true;
			}
			pos = (pos + 1) & capacity_mask;
			distance++;
		}
	}

	bool _lookup_pos(const K &p_key, uint32_t &r_pos) const {
		if (elements == nullptr || num_elements == 0) {
			return false;
		}
		return _lookup_pos_with_hash(p_key, _hash(p_key), r_pos);
	}

	static void _place(Metadata *p_map_data, uint32_t p_mask, Metadata p_entry) {
		uint32_t pos = p_entry.hash & p_mask;
		uint32_t distance = 0;
		while (true) {
			Metadata &slot = p_map_data[pos];
			if (slot.hash == EMPTY_HASH) {
				slot = p_entry;
				return;
			}
			const uint32_t existing_probe_len = _get_probe_length(pos, slot.hash, p_mask);
			if (existing_probe_len < distance) {
				std::swap(p_entry, slot);
				distance = existing_probe_len;
			}
			pos = (pos + 1) & p_mask;
			distance++;
		}
	}

	bool _grow() {
		uint32_t new_mask = MIN_CAPACITY_MASK;
		if (capacity_mask != 0) {
			// The smallest all-ones value at or above 2 x mask - 1.
			const uint64_t wanted = uint64_t(capacity_mask) * 2 - 1;
			uint64_t all_ones = 1;
			while (all_ones < wanted) {
				all_ones = all_ones * 2 + 1;
			}
			if (all_ones > UINT32_MAX) {
				return false;
			}
			new_mask = all_ones > MIN_CAPACITY_MASK ? static_cast<uint32_t>(all_ones) : MIN_CAPACITY_MASK;
		}

		const uint64_t bucket_count = uint64_t(new_mask) + 1;
		Metadata *new_map_data = static_cast<Metadata *>(Memory::alloc_static(sizeof(Metadata) * bucket_count));
		if (new_map_data == nullptr) {
			return false;
		}
		Element *new_elements = static_cast<Element *>(Memory::realloc_static(elements, sizeof(Element) * _element_capacity_for(new_mask)));
		if (new_elements == nullptr) {
			Memory::free_static(new_map_data);
			return false;
		}
		elements = new_elements;
		std::memset(static_cast<void *>(new_map_data), 0, sizeof(Metadata) * bucket_count);

		if (map_data != nullptr) {
			for (uint32_t i = 0; i <= capacity_mask; i++) {
				if (map_data[i].hash != EMPTY_HASH) {
					_place(new_map_data, new_mask, map_data[i]);
				}
			}
			Memory::free_static(map_data);
		}
		map_data = new_map_data;
		capacity_mask = new_mask;
		return true;
	}

	// The new element, or null when there is no memory for it.
	Element *_insert_new(const K &p_key, const V &p_value, uint32_t p_hash) {
		if (elements == nullptr || num_elements == _element_capacity_for(capacity_mask)) {
			if (!_grow()) {
				return nullptr;
			}
		}
		Element *element = new (elements + num_elements) Element(p_key, p_value);
		_place(map_data, capacity_mask, { p_hash, num_elements });
		num_elements++;
		return element;
	}

public:
	AHashMap() = default;
	AHashMap(const AHashMap &p_other) {
		for (const Element &element : p_other) {
			insert(element.key, element.value);
		}
	}
	AHashMap &operator=(const AHashMap &p_other) {
		if (this != &p_other) {
			clear();
			for (const Element &element : p_other) {
				insert(element.key, element.value);
			}
		}
		return *this;
	}
	~AHashMap() {
		clear();
		if (elements != nullptr) {
			Memory::free_static(elements);
		}
		if (map_data != nullptr) {
			Memory::free_static(map_data);
		}
	}

	uint32_t size() const { return num_elements; }
	bool is_empty() const { return num_elements == 0; }
	uint32_t get_capacity() const { return elements != nullptr ? capacity_mask + 1 : 0; }

	void clear() {
		if (elements == nullptr || num_elements == 0) {
			return;
		}
		if constexpr (!std::is_trivially_destructible_v<Element>) {
			for (uint32_t i = 0; i < num_elements; i++) {
				elements[i].~Element();
			}
		}
		std::memset(static_cast<void *>(map_data), 0, sizeof(Metadata) * (uint64_t(capacity_mask) + 1));
		num_elements = 0;
	}

	// A present key has its value overwritten. Null when there is no memory
	// for a new element.
	Element *insert(const K &p_key, const V &p_value) {
		const uint32_t hash = _hash(p_key);
		uint32_t pos = 0;
		if (_lookup_pos_with_hash(p_key, hash, pos)) {
			Element &element = elements[map_data[pos].element_idx];
			element.value = p_value;
			return &element;
		}
		return _insert_new(p_key, p_value, hash);
	}

	bool has(const K &p_key) const {
		uint32_t pos = 0;
		return _lookup_pos(p_key, pos);
	}

	V *getptr(const K &p_key) {
		uint32_t pos = 0;
		return _lookup_pos(p_key, pos) ? &elements[map_data[pos].element_idx].value : nullptr;
	}
	const V *getptr(const K &p_key) const {
		uint32_t pos = 0;
		return _lookup_pos(p_key, pos) ? &elements[map_data[pos].element_idx].value : nullptr;
	}

	// A missing key is inserted with a default value.
	V &operator[](const K &p_key) {
		const uint32_t hash = _hash(p_key);
		uint32_t pos = 0;
		if (_lookup_pos_with_hash(p_key, hash, pos)) {
			return elements[map_data[pos].element_idx].value;
		}
		Element *element = _insert_new(p_key, V(), hash);
		if (element == nullptr) [[unlikely]] {
			// There is no element to hand a reference to.
			err_print_error("operator[]", __FILE__, __LINE__, "FATAL: Method/function failed.");
			err_stop_process();
		}
		return element->value;
	}

	bool erase(const K &p_key) {
		uint32_t pos = 0;
		if (!_lookup_pos(p_key, pos)) {
			return false;
		}
		const uint32_t element_idx = map_data[pos].element_idx;

		// Backward shift of the displaced entries that follow.
		uint32_t next_pos = (pos + 1) & capacity_mask;
		while (map_data[next_pos].hash != EMPTY_HASH && _get_probe_length(next_pos, map_data[next_pos].hash, capacity_mask) != 0) {
			map_data[pos] = map_data[next_pos];
			pos = next_pos;
			next_pos = (pos + 1) & capacity_mask;
		}
		map_data[pos] = { EMPTY_HASH, 0 };

		const uint32_t last = num_elements - 1;
		elements[element_idx].~Element();
		if (element_idx < last) {
			// The last element moves into the gap; its bucket entry follows.
			uint32_t last_pos = 0;
			_lookup_pos_with_hash(elements[last].key, _hash(elements[last].key), last_pos);
			map_data[last_pos].element_idx = element_idx;
			new (elements + element_idx) Element(elements[last].key, std::move(elements[last].value));
			elements[last].~Element();
		}
		num_elements--;
		return true;
	}

	Element *begin() { return elements; }
	Element *end() { return elements + num_elements; }
	const Element *begin() const { return elements; }
	const Element *end() const { return elements + num_elements; }
};

} // namespace velmor
