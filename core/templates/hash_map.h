#pragma once

// HashMap: the engine's insertion-ordered hash map, whose elements never
// move.

#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/string/print_string.h"
#include "core/templates/hashfuncs.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

template <typename TKey, typename TValue>
struct HashMapElement;
template <typename T>
class HashMapDefaultAllocator;

// Associative container that remembers insertion order.
//
// An open-addressing table with Robin Hood probing holds, per slot, the key's
// 32-bit hash and a pointer to the element; the elements form a doubly linked
// list in insertion order. The table's capacity walks the prime ladder of
// hashfuncs.h and grows before an insertion would pass 75% load; it never
// shrinks.
//
// Ownership: a plain value owning its elements, each one made by the
// Allocator and freed by erase, clear or the destructor. Copies copy
// every element.
// Invalidates: erase invalidates pointers to the erased element only;
// growth moves the table, never an element, so pointers and references to
// keys and values (and iterators at them) stay good until their element
// goes.
// Fails: get() and the read-only [] stop the program for a missing key;
// get_or_null answers null and find the end iterator. An insertion refused
// at the largest capacity is reported and answers the end iterator (the
// writable [] stops instead). Out of memory stops the program.
// Threads: no locking: any number of readers, or one writer. The owner
// serialises writers; a breach is a data race, which the thread-sanitizer
// build reports in the tests it runs.
template <typename TKey, typename TValue,
		typename Hasher = DefaultHasher,
		typename Comparator = DefaultEqual<TKey>,
		typename Allocator = HashMapDefaultAllocator<HashMapElement<TKey, TValue>>>
class HashMap {
	friend struct HashMapTestAccess;

public:
	typedef HashMapElement<TKey, TValue> Element;

private:
	// The capacity index of a new map (23 slots), and the smallest one growth
	// goes to.
	static constexpr uint32_t MIN_CAPACITY_INDEX = 2;

	Element **_elements = nullptr;
	uint32_t *_hashes = nullptr;
	Element *_head = nullptr;
	Element *_tail = nullptr;
	uint32_t _capacity_idx = MIN_CAPACITY_INDEX;
	uint32_t _count = 0;

	[[no_unique_address]] Allocator _element_alloc;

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
		const uint32_t capacity = hash_capacity_primes[_capacity_idx];
		uint32_t *hashes = static_cast<uint32_t *>(Memory::calloc_static(sizeof(uint32_t) * capacity, false));
		Element **elements = static_cast<Element **>(Memory::alloc_static(sizeof(Element *) * capacity, false));
		CRASH_COND_MSG(hashes == nullptr || elements == nullptr, "Out of memory");
		_hashes = hashes;
		_elements = elements;
	}

	bool _lookup_pos(const TKey &p_key, uint32_t &r_pos) const {
		if (_elements == nullptr || _count == 0) {
			return false;
		}
		const uint32_t hash = _hash(p_key);
		uint32_t pos = _home(hash);
		uint32_t distance = 0;
		while (_hashes[pos] != HASH_EMPTY) {
			if (probe_distance(pos, _hashes[pos], _capacity_idx) < distance) {
				return false;
			}
			if (_hashes[pos] == hash && Comparator::compare(_elements[pos]->key, p_key)) {
				r_pos = pos;
				return true;
			}
			pos = _next(pos);
			distance++;
		}
		return false;
	}

	// Robin Hood placement: an entry that has travelled further than the
	// slot's occupant takes the slot, and the occupant moves on.
	void _insert_with_hash(uint32_t p_hash, Element *p_elem) {
		uint32_t hash = p_hash;
		Element *elem = p_elem;
		uint32_t pos = _home(hash);
		uint32_t distance = 0;
		while (_hashes[pos] != HASH_EMPTY) {
			const uint32_t existing = probe_distance(pos, _hashes[pos], _capacity_idx);
			if (existing < distance) {
				std::swap(hash, _hashes[pos]);
				std::swap(elem, _elements[pos]);
				distance = existing;
			}
			pos = _next(pos);
			distance++;
		}
		_hashes[pos] = hash;
		_elements[pos] = elem;
		_count++;
	}

	void _grow_to(uint32_t p_new_capacity_idx) {
		const uint32_t old_capacity = hash_capacity_primes[_capacity_idx];
		Element **old_elements = _elements;
		uint32_t *old_hashes = _hashes;

		_capacity_idx = p_new_capacity_idx > MIN_CAPACITY_INDEX ? p_new_capacity_idx : MIN_CAPACITY_INDEX;
		_allocate_arrays();
		_count = 0;

		// Stored hashes are reused: no key is hashed again, no element moves.
		for (uint32_t i = 0; i < old_capacity; i++) {
			if (old_hashes[i] != HASH_EMPTY) {
				_insert_with_hash(old_hashes[i], old_elements[i]);
			}
		}

		Memory::free_static(old_elements, false);
		Memory::free_static(old_hashes, false);
	}

	// Inserts a new key, or overwrites the value of an existing one (keeping
	// its place in the order). Null when the table cannot grow any further.
	Element *_insert(const TKey &p_key, const TValue &p_value, bool p_front_insert = false) {
		const uint32_t hash = _hash(p_key);

		if (_elements == nullptr) {
			_allocate_arrays();
		} else if (_count != 0) {
			uint32_t pos = 0;
			if (_lookup_pos(p_key, pos)) {
				_elements[pos]->value = p_value;
				return _elements[pos];
			}
		}

		const uint32_t capacity = hash_capacity_primes[_capacity_idx];
		if (float(_count + 1) > float(capacity) * 0.75f) {
			ERR_FAIL_COND_V_MSG(_capacity_idx + 1 == HASH_TABLE_SIZE_MAX, nullptr, "Hash table maximum capacity reached, aborting insertion.");
			_grow_to(_capacity_idx + 1);
		}

		Element *elem = _element_alloc.alloc(p_key, p_value);

		if (_tail == nullptr) {
			_head = elem;
			_tail = elem;
		} else if (p_front_insert) {
			_head->prev = elem;
			elem->next = _head;
			_head = elem;
		} else {
			_tail->next = elem;
			elem->prev = _tail;
			_tail = elem;
		}

		_insert_with_hash(hash, elem);
		return elem;
	}

public:
	struct Iterator {
		Element *E = nullptr;

		Element &operator*() const { return *E; }
		Element *operator->() const { return E; }
		Iterator &operator++() {
			if (E) {
				E = E->next;
			}
			return *this;
		}
		bool operator==(const Iterator &p_it) const { return E == p_it.E; }
		bool operator!=(const Iterator &p_it) const { return E != p_it.E; }

		Iterator() {}
		Iterator(Element *p_E) :
				E(p_E) {}
	};

	struct ConstIterator {
		const Element *E = nullptr;

		const Element &operator*() const { return *E; }
		const Element *operator->() const { return E; }
		ConstIterator &operator++() {
			if (E) {
				E = E->next;
			}
			return *this;
		}
		bool operator==(const ConstIterator &p_it) const { return E == p_it.E; }
		bool operator!=(const ConstIterator &p_it) const { return E != p_it.E; }

		ConstIterator() {}
		ConstIterator(const Element *p_E) :
				E(p_E) {}
	};

	uint32_t size() const { return _count; }
	bool is_empty() const { return _count == 0; }

	bool has(const TKey &p_key) const {
		uint32_t pos = 0;
		return _lookup_pos(p_key, pos);
	}

	TValue *get_or_null(const TKey &p_key) {
		uint32_t pos = 0;
		if (_lookup_pos(p_key, pos)) {
			return &_elements[pos]->value;
		}
		return nullptr;
	}

	const TValue *get_or_null(const TKey &p_key) const {
		uint32_t pos = 0;
		if (_lookup_pos(p_key, pos)) {
			return &_elements[pos]->value;
		}
		return nullptr;
	}

	TValue &get(const TKey &p_key) {
		uint32_t pos = 0;
		bool exists = _lookup_pos(p_key, pos);
		CRASH_COND_MSG(!exists, "HashMap key not found.");
		return _elements[pos]->value;
	}

	const TValue &get(const TKey &p_key) const {
		uint32_t pos = 0;
		bool exists = _lookup_pos(p_key, pos);
		CRASH_COND_MSG(!exists, "HashMap key not found.");
		return _elements[pos]->value;
	}

	Iterator find(const TKey &p_key) {
		uint32_t pos = 0;
		if (_lookup_pos(p_key, pos)) {
			return Iterator(_elements[pos]);
		}
		return end();
	}

	ConstIterator find(const TKey &p_key) const {
		uint32_t pos = 0;
		if (_lookup_pos(p_key, pos)) {
			return ConstIterator(_elements[pos]);
		}
		return end();
	}

	const TValue &operator[](const TKey &p_key) const {
		uint32_t pos = 0;
		bool exists = _lookup_pos(p_key, pos);
		CRASH_COND(!exists);
		return _elements[pos]->value;
	}

	// Inserts the key with a default-constructed value at the back when it is
	// missing. A refused insertion (the table at its largest capacity) leaves
	// no value to refer to, so it stops the program.
	TValue &operator[](const TKey &p_key) {
		uint32_t pos = 0;
		if (_lookup_pos(p_key, pos)) {
			return _elements[pos]->value;
		}
		Element *elem = _insert(p_key, TValue());
		CRASH_COND(elem == nullptr);
		return elem->value;
	}

	Iterator insert(const TKey &p_key, const TValue &p_value, bool p_front_insert = false) {
		return Iterator(_insert(p_key, p_value, p_front_insert));
	}

	bool erase(const TKey &p_key) {
		uint32_t pos = 0;
		if (!_lookup_pos(p_key, pos)) {
			return false;
		}

		// Backward shift: pull the following displaced entries one slot closer
		// to home so that no probe chain is broken by the hole.
		uint32_t next_pos = _next(pos);
		while (_hashes[next_pos] != HASH_EMPTY && probe_distance(next_pos, _hashes[next_pos], _capacity_idx) != 0) {
			std::swap(_hashes[next_pos], _hashes[pos]);
			std::swap(_elements[next_pos], _elements[pos]);
			pos = next_pos;
			next_pos = _next(next_pos);
		}
		_hashes[pos] = HASH_EMPTY;

		Element *elem = _elements[pos];
		if (_head == elem) {
			_head = elem->next;
		}
		if (_tail == elem) {
			_tail = elem->prev;
		}
		if (elem->prev) {
			elem->prev->next = elem->next;
		}
		if (elem->next) {
			elem->next->prev = elem->prev;
		}

		_element_alloc.free(elem);
		_count--;
		return true;
	}

	// Removes every element; the arrays and the capacity stay.
	void clear() {
		if (_elements == nullptr || _count == 0) {
			return;
		}
		_delete_elements();
		memset(_hashes, 0, sizeof(uint32_t) * hash_capacity_primes[_capacity_idx]);
		_head = nullptr;
		_tail = nullptr;
		_count = 0;
	}

	// Grows the table so that its capacity is at least p_new_capacity. Never
	// shrinks. Before the first insertion only the capacity index changes.
	void reserve(uint32_t p_new_capacity) {
		uint32_t new_idx = _capacity_idx;
		while (hash_capacity_primes[new_idx] < p_new_capacity) {
			ERR_FAIL_COND(new_idx + 1 == (uint32_t)HASH_TABLE_SIZE_MAX);
			new_idx++;
		}

		if (new_idx == _capacity_idx) {
			if (p_new_capacity < _count && is_print_verbose_enabled()) {
				WARN_PRINT("reserve() called with a capacity smaller than the current size. This is likely a mistake.");
			}
			return;
		}

		if (_elements == nullptr) {
			_capacity_idx = new_idx;
			return;
		}
		_grow_to(new_idx);
	}

	// For owners that reorder the elements by relinking their next/prev
	// pointers themselves: the new first and last elements. The table refers
	// to the elements, not to their order, so nothing else changes.
	void set_order_ends(Element *p_head, Element *p_tail) {
		_head = p_head;
		_tail = p_tail;
	}

	// Walks the whole structure and stops the program (VL_INVARIANT) at the
	// first broken promise: the arrays exist together, the load stays within
	// 75%, the insertion-order list links both ways and holds _count
	// elements, every slot's stored hash is its key's, the slots keep Robin
	// Hood order, and the slots hold exactly the listed elements. Empty
	// unless the build checks invariants. O(capacity).
	void _validate() const {
#ifdef VL_INVARIANTS_ENABLED
		VL_INVARIANT((_elements == nullptr) == (_hashes == nullptr));
		if (_elements == nullptr) {
			VL_INVARIANT(_count == 0 && _head == nullptr && _tail == nullptr);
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
			VL_INVARIANT(hash == _hash(_elements[pos]->key));
			// Robin Hood order: a displaced entry follows an occupied slot
			// whose entry is displaced at most one slot less.
			const uint32_t distance = probe_distance(pos, hash, _capacity_idx);
			if (distance > 0) {
				const uint32_t before = pos == 0 ? capacity - 1 : pos - 1;
				VL_INVARIANT(_hashes[before] != HASH_EMPTY);
				VL_INVARIANT(distance <= probe_distance(before, _hashes[before], _capacity_idx) + 1);
			}
		}
		VL_INVARIANT(occupied == _count);

		// The list: each element's prev is the one before it; the walk ends
		// at _tail after _count elements (a cycle would run past _count).
		uint32_t listed = 0;
		const Element *prev = nullptr;
		for (const Element *E = _head; E; E = E->next) {
			VL_INVARIANT(E->prev == prev);
			VL_INVARIANT(listed < _count);
			// Every listed element sits in the slot its key leads to; with
			// as many slots taken as elements listed, the slots hold exactly
			// the list.
			uint32_t pos = 0;
			VL_INVARIANT(_lookup_pos(E->key, pos) && _elements[pos] == E);
			prev = E;
			listed++;
		}
		VL_INVARIANT(_tail == prev);
		VL_INVARIANT(listed == _count);
#endif
	}

	Iterator begin() { return Iterator(_head); }
	Iterator end() { return Iterator(nullptr); }
	ConstIterator begin() const { return ConstIterator(_head); }
	ConstIterator end() const { return ConstIterator(nullptr); }

	void operator=(const HashMap &p_other) {
		if (this == &p_other) {
			return;
		}
		if (_count != 0) {
			clear();
		}
		reserve(hash_capacity_primes[p_other._capacity_idx]);
		if (p_other._elements == nullptr) {
			return;
		}
		for (const Element *E = p_other._head; E; E = E->next) {
			insert(E->key, E->value);
		}
	}

	HashMap(const HashMap &p_other) {
		*this = p_other;
	}

	HashMap() {}

	~HashMap() {
		_delete_elements();
		if (_elements != nullptr) {
			Memory::free_static(_elements, false);
			Memory::free_static(_hashes, false);
		}
	}

private:
	void _delete_elements() {
		Element *E = _tail;
		while (E) {
			Element *prev = E->prev;
			_element_alloc.free(E);
			E = prev;
		}
	}
};

// One key-value pair of a HashMap. Elements are allocated one by one and
// never move while they are in the map, so references to keys and values stay
// valid across growth. `next`/`prev` give the insertion order.
template <typename TKey, typename TValue>
struct HashMapElement {
	HashMapElement *next = nullptr;
	HashMapElement *prev = nullptr;
	const TKey key;
	TValue value;

	HashMapElement(const TKey &p_key, const TValue &p_value) :
			key(p_key), value(p_value) {}
};

// Element allocation through the engine allocator (an unpadded block per
// element). Any allocator offering alloc(args...) and free(ptr), such as a
// PagedAllocator of elements, can take its place.
template <typename T>
class HashMapDefaultAllocator {
public:
	template <typename... Args>
	T *alloc(Args &&...p_args) {
		void *mem = Memory::alloc_static(sizeof(T), false);
		// Placement into a null block would be undefined; there is no way to
		// go on without the element.
		CRASH_COND_MSG(mem == nullptr, "Out of memory");
		return memnew_placement(mem, T(std::forward<Args>(p_args)...));
	}
	void free(T *p_elem) { memdelete(p_elem); }
};
