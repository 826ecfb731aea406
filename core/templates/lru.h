#pragma once

// LruCache: a fixed-capacity cache that drops its least recently used
// entries.

#include "core/error/error_macros.h"
#include "core/templates/hash_map.h"
#include "core/templates/list.h"

#include <cstdint>

// A key-value cache of fixed capacity that forgets its least recently used
// entries when it overflows. The entries sit in a list, most recently used
// first; a hash map finds an entry's list element by key.
//
// Ownership: a plain value owning its entries.
// Threads: no locking, and a lookup moves the entry to the front, so even
// readers write: one cache is one thread's, or its owner serialises every
// call.
template <typename TKey, typename TData, typename Hasher = DefaultHasher, typename Comparator = DefaultEqual<TKey>>
class LruCache {
public:
	struct Pair {
		TKey key;
		TData data;

		Pair() {}
		Pair(const TKey &p_key, const TData &p_data) :
				key(p_key),
				data(p_data) {}
	};

private:
	typedef typename List<Pair>::Element Entry;

	List<Pair> _entries;
	HashMap<TKey, Entry *, Hasher, Comparator> _index;
	uint64_t _capacity;

public:
	// The pair becomes the most recently used entry, replacing one with the
	// same key; least recently used entries beyond the capacity are dropped.
	void insert(const TKey &p_key, const TData &p_value) {
		Entry **old = _index.get_or_null(p_key);
		Entry *n = _entries.push_front(Pair(p_key, p_value));
		CRASH_COND_MSG(!n, "Out of memory");
		if (old) {
			_entries.erase(*old);
		}
		_index[p_key] = n;

		while (_index.size() > _capacity) {
			Entry *d = _entries.back();
			_index.erase(d->get().key);
			_entries.erase(d);
		}
	}

	// Recency is not changed.
	bool has(const TKey &p_key) const {
		return _index.has(p_key);
	}

	// The key must be cached: callers ask has() first. The entry becomes
	// the most recently used.
	const TData &get(const TKey &p_key) {
		Entry **e = _index.get_or_null(p_key);
		CRASH_COND(!e);
		_entries.move_to_front(*e);
		return (*e)->get().data;
	}

	explicit LruCache(uint64_t p_capacity) :
			_capacity(p_capacity) {}
};
