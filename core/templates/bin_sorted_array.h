#pragma once

// BinSortedArray: elements kept grouped by bin number in one paged array.

#include "core/error/error_macros.h"
#include "core/templates/local_vector.h"
#include "core/templates/paged_array.h"

#include <cstdint>
#include <cstring>

// Elements grouped into numbered bins, each bin one contiguous run of
// indices, so that a bin is visited as one index range and an element
// changes bin with one swap per bin crossed instead of a re-sort.
//
// Bin 0 sits at the end of the array and higher bins come before it: the
// top bin starts at index 0, and bin b spans the indices after
// last_in_bin[b + 1] up to last_in_bin[b]. Equal neighbouring entries make
// an empty bin; only the top bin is ever removed, and bin 0 always exists.
//
// Every change of an element's index is announced through _index_changed,
// so that owners can keep back-references current.
//
// Ownership: a plain member of its owner; the elements live in a
// PagedArray on the pool given with set_page_pool.
// Invalidates: inserting, moving and removing elements change other
// elements' indices (_index_changed announces each change).
// Threads: one array is one thread's.
// The members keep plain names, without the underscore of private members:
// reports print them.
template <typename T>
class BinSortedArray {
	PagedArray<T> array;
	LocalVector<uint64_t> last_in_bin;

	// Exchanges two elements bytewise and announces both new indices.
	void _swap(uint64_t p_a, uint64_t p_b) {
		T &a = array[p_a];
		T &b = array[p_b];
		unsigned char tmp[sizeof(T)];
		memcpy(tmp, static_cast<const void *>(&a), sizeof(T));
		memcpy(static_cast<void *>(&a), static_cast<const void *>(&b), sizeof(T));
		memcpy(static_cast<void *>(&b), tmp, sizeof(T));
		_index_changed(a, p_a);
		_index_changed(b, p_b);
	}

protected:
	virtual void _index_changed([[maybe_unused]] T &p_element, [[maybe_unused]] uint64_t p_new_index) {}

public:
	virtual ~BinSortedArray() {
		reset();
	}

	// The element's index after the move, or all ones when there is no
	// element at p_idx.
	uint64_t move(uint64_t p_idx, uint32_t p_bin) {
		ERR_FAIL_UNSIGNED_INDEX_V(p_idx, array.size(), ~uint64_t(0));

		uint32_t current_bin = last_in_bin.size() - 1;
		while (p_idx > last_in_bin[current_bin]) {
			current_bin--;
		}

		if (current_bin == p_bin) {
			return p_idx;
		}

		uint64_t current_idx = p_idx;
		if (p_bin > current_bin) {
			while (current_bin < p_bin) {
				// Take over the first slot of the current bin as the last
				// slot of the bin above (a new top bin starts at index 0).
				uint64_t swap_idx = 0;
				if (current_bin == last_in_bin.size() - 1) {
					last_in_bin.push_back(0);
				} else {
					last_in_bin[current_bin + 1]++;
					swap_idx = last_in_bin[current_bin + 1];
				}

				if (current_idx != swap_idx) {
					_swap(current_idx, swap_idx);
					current_idx = swap_idx;
				}
				current_bin++;
			}
		} else {
			while (current_bin > p_bin) {
				// Give up the last slot of the current bin to the bin below.
				const uint64_t swap_idx = last_in_bin[current_bin];

				if (current_idx != swap_idx) {
					_swap(current_idx, swap_idx);
				}

				if (current_bin == last_in_bin.size() - 1 && last_in_bin[current_bin] == 0) {
					last_in_bin.resize(last_in_bin.size() - 1); // The top bin is empty now.
				} else {
					last_in_bin[current_bin]--;
				}

				current_idx = swap_idx;
				current_bin--;
			}
		}

		return current_idx;
	}

	// The element's index, or all ones when it could not be stored (the
	// paged array has reported why).
	uint64_t insert(T &p_element, uint32_t p_bin) {
		const uint64_t old_size = array.size();
		array.push_back(p_element);
		if (array.size() == old_size) {
			return ~uint64_t(0);
		}
		uint64_t new_idx = array.size() - 1;
		_index_changed(p_element, new_idx);
		last_in_bin[0] = new_idx;
		if (p_bin != 0) {
			new_idx = move(new_idx, p_bin);
		}
		return new_idx;
	}

	void remove_at(uint64_t p_idx) {
		ERR_FAIL_UNSIGNED_INDEX(p_idx, array.size());
		const uint64_t new_idx = move(p_idx, 0);
		const uint64_t swap_idx = array.size() - 1;

		if (new_idx != swap_idx) {
			_swap(new_idx, swap_idx);
		}

		if (last_in_bin[0] > 0) {
			last_in_bin[0]--;
		}

		array.pop_back();
	}

	void set_page_pool(PagedArrayPool<T> *p_page_pool) {
		array.set_page_pool(p_page_pool);
	}

	T &operator[](uint64_t p_index) {
		return array[p_index];
	}

	const T &operator[](uint64_t p_index) const {
		return array[p_index];
	}

	uint64_t size() const {
		return array.size();
	}

	uint32_t get_bin_count() const {
		if (array.size() == 0) {
			return 0; // last_in_bin still holds bin 0.
		}
		return last_in_bin.size();
	}

	uint32_t get_bin_start(uint32_t p_bin) const {
		ERR_FAIL_COND_V(p_bin >= get_bin_count(), ~0U);
		if (p_bin == last_in_bin.size() - 1) {
			return 0;
		}
		return uint32_t(last_in_bin[p_bin + 1] + 1);
	}

	uint32_t get_bin_size(uint32_t p_bin) const {
		ERR_FAIL_COND_V(p_bin >= get_bin_count(), 0);
		return uint32_t(last_in_bin[p_bin] - get_bin_start(p_bin) + 1);
	}

	void reset() {
		array.reset();
		last_in_bin.clear();
		last_in_bin.push_back(0);
	}

	BinSortedArray() {
		last_in_bin.push_back(0);
	}
};
