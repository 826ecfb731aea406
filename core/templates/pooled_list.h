#pragma once

// PooledList: records addressed by stable ids that are reused after freeing.

#include "core/error/error_macros.h"
#include "core/templates/local_vector.h"

#include <cstdint>

// A pool of records addressed by stable 32-bit ids: a record's id is its
// index in one buffer. Freed ids are handed out again, most recently freed
// first, before the buffer grows. Records are neither constructed nor
// cleared when handed out again: the taker initialises them.
//
// The buffer may move when it grows, so users keep ids, not pointers.
//
// Ownership: a plain value owning its buffer.
// Invalidates: growth may move the buffer: keep ids, not pointers.
// Threads: no locking: one list is one thread's, or its owner serialises
// writers.
// The members keep plain names, without the underscore of private members:
// reports print them.
template <typename T>
class PooledList {
	LocalVector<T> list;
	LocalVector<uint32_t> free_ids;
	uint32_t _used_size = 0;

	// Whether each id is handed out, so that freeing an id twice is refused
	// instead of putting it on the free list twice (it would then go to two
	// owners).
	LocalVector<uint8_t> id_in_use;

public:
	T *acquire(uint32_t &r_id) {
		_used_size++;

		if (free_ids.size()) {
			const uint32_t new_size = free_ids.size() - 1;
			r_id = free_ids[new_size];
			free_ids.resize(new_size);
			id_in_use[r_id] = 1;
			return &list[r_id];
		}

		r_id = list.size();
		list.resize(r_id + 1);
		id_in_use.push_back(1);
		return &list[r_id];
	}

	void free(uint32_t p_id) {
		ERR_FAIL_UNSIGNED_INDEX(p_id, list.size());
		// Checked before the id goes on the free list.
		ERR_FAIL_COND_MSG(!_used_size, "_used_size has become out of sync, have you double freed an item?");
		ERR_FAIL_COND_MSG(!id_in_use[p_id], "_used_size has become out of sync, have you double freed an item?");

		id_in_use[p_id] = 0;
		free_ids.push_back(p_id);
		_used_size--;
	}

	T &operator[](uint32_t p_index) {
		return list[p_index];
	}

	const T &operator[](uint32_t p_index) const {
		return list[p_index];
	}

	// Records handed out and not freed.
	uint32_t used_size() const {
		return _used_size;
	}

	// Records ever created, handed out or free.
	uint32_t reserved_size() const {
		return list.size();
	}
};
