#pragma once

// SortArray: in-place introsort, partial sorts and binary search over plain
// arrays.

#include "core/error/error_macros.h"

#include <cstdint>

// The default order: the element type's operator<.
template <typename T>
struct Comparator {
	bool operator()(const T &p_a, const T &p_b) const {
		return p_a < p_b;
	}
};

// In-place introsort and binary search over a plain array. Quicksort with
// median-of-three pivots partitions down to ranges of INTROSORT_THRESHOLD
// elements, ranges that partition too deep are heap-sorted, and one
// insertion pass over the whole array finishes the job. Not stable.
//
// Validate switches on reports of comparators that contradict themselves.
// Whatever the switch, every scan stays inside the array: a comparator that
// is not a strict weak order (NaN among floats, a script callback) only
// leaves the result unordered; no element is lost, duplicated or written
// outside the array.
template <typename T, typename C = Comparator<T>, bool Validate = false>
class SortArray {
	static constexpr int64_t INTROSORT_THRESHOLD = 16;

public:
	C compare;

	// Position of the median of the values at three positions.
	int64_t median_of_3(int64_t p_a, int64_t p_b, int64_t p_c, const T *p_array) const {
		const T &a = p_array[p_a];
		const T &b = p_array[p_b];
		const T &c = p_array[p_c];
		if (compare(a, b)) {
			if (compare(b, c)) {
				return p_b;
			} else if (compare(a, c)) {
				return p_c;
			} else {
				return p_a;
			}
		} else if (compare(a, c)) {
			return p_a;
		} else if (compare(b, c)) {
			return p_c;
		} else {
			return p_b;
		}
	}

	// ⌊log2(p_n)⌋ for p_n >= 1, by halving.
	static int64_t bitlog(int64_t p_n) {
		int64_t k = 0;
		while (p_n != 1) {
			p_n >>= 1;
			k++;
		}
		return k;
	}

	// Heap operations on [p_first, p_first + len), a max-heap by the
	// comparator (parents are not before their children).

	void push_heap(int64_t p_first, int64_t p_hole_idx, int64_t p_top_index, T p_value, T *p_array) const {
		int64_t parent = (p_hole_idx - 1) / 2;
		while (p_hole_idx > p_top_index && compare(p_array[p_first + parent], p_value)) {
			p_array[p_first + p_hole_idx] = p_array[p_first + parent];
			p_hole_idx = parent;
			parent = (p_hole_idx - 1) / 2;
		}
		p_array[p_first + p_hole_idx] = p_value;
	}

	// Moves the hole down to a leaf along the greater children, then lifts
	// the value into place from there.
	void adjust_heap(int64_t p_first, int64_t p_hole_idx, int64_t p_len, T p_value, T *p_array) const {
		const int64_t top_index = p_hole_idx;
		int64_t second_child = 2 * p_hole_idx + 2;

		while (second_child < p_len) {
			if (compare(p_array[p_first + second_child], p_array[p_first + (second_child - 1)])) {
				second_child--;
			}
			p_array[p_first + p_hole_idx] = p_array[p_first + second_child];
			p_hole_idx = second_child;
			second_child = 2 * (second_child + 1);
		}

		if (second_child == p_len) {
			// A lone left child at the bottom.
			p_array[p_first + p_hole_idx] = p_array[p_first + (second_child - 1)];
			p_hole_idx = second_child - 1;
		}
		push_heap(p_first, p_hole_idx, top_index, p_value, p_array);
	}

	void make_heap(int64_t p_first, int64_t p_last, T *p_array) const {
		const int64_t len = p_last - p_first;
		if (len < 2) {
			return;
		}
		int64_t parent = (len - 2) / 2;
		while (true) {
			adjust_heap(p_first, parent, len, p_array[p_first + parent], p_array);
			if (parent == 0) {
				return;
			}
			parent--;
		}
	}

	void sort_heap(int64_t p_first, int64_t p_last, T *p_array) const {
		while (p_last - p_first > 1) {
			p_last--;
			T value = p_array[p_last];
			p_array[p_last] = p_array[p_first];
			adjust_heap(p_first, 0, p_last - p_first, value, p_array);
		}
	}

	// Heap sort of [p_first, p_last): the depth-limit fallback.
	void heap_sort(int64_t p_first, int64_t p_last, T *p_array) const {
		make_heap(p_first, p_last, p_array);
		sort_heap(p_first, p_last, p_array);
	}

	// Hoare partition around the element at p_pivot, tracked by position.
	// Both scans stop at the pivot and at the ends of the range.
	int64_t partitioner(int64_t p_first, int64_t p_last, int64_t p_pivot, T *p_array) const {
		const int64_t unmodified_first = p_first;
		const int64_t unmodified_last = p_last;

		while (true) {
			while (p_first != p_pivot && compare(p_array[p_first], p_array[p_pivot])) {
				if (p_first == unmodified_last - 1) {
					if constexpr (Validate) {
						ERR_PRINT("bad comparison function; sorting will be broken");
					}
					break;
				}
				p_first++;
			}
			p_last--;
			while (p_last != p_pivot && compare(p_array[p_pivot], p_array[p_last])) {
				if (p_last == unmodified_first) {
					if constexpr (Validate) {
						ERR_PRINT("bad comparison function; sorting will be broken");
					}
					break;
				}
				p_last--;
			}

			if (!(p_first < p_last)) {
				return p_first;
			}

			T tmp = p_array[p_first];
			p_array[p_first] = p_array[p_last];
			p_array[p_last] = tmp;
			if (p_pivot == p_first) {
				p_pivot = p_last;
			} else if (p_pivot == p_last) {
				p_pivot = p_first;
			}
			p_first++;
		}
	}

	void introsort(int64_t p_first, int64_t p_last, T *p_array, int64_t p_max_depth) const {
		while (p_last - p_first > INTROSORT_THRESHOLD) {
			if (p_max_depth == 0) {
				heap_sort(p_first, p_last, p_array);
				return;
			}
			p_max_depth--;

			const int64_t pivot = median_of_3(p_first, p_first + (p_last - p_first) / 2, p_last - 1, p_array);
			const int64_t cut = partitioner(p_first, p_last, pivot, p_array);

			introsort(cut, p_last, p_array, p_max_depth);
			p_last = cut;
		}
	}

	// Inserts p_value into the sorted run ending before p_last. For a
	// consistent comparator the element at position 0 stops the scan; the
	// bound check only matters for one that is not.
	void unguarded_linear_insert(int64_t p_last, T p_value, T *p_array) const {
		int64_t next = p_last - 1;
		while (compare(p_value, p_array[next])) {
			if (next == 0) {
				if constexpr (Validate) {
					ERR_PRINT("bad comparison function; sorting will be broken");
				}
				break;
			}
			p_array[p_last] = p_array[next];
			p_last = next;
			next--;
		}
		p_array[p_last] = p_value;
	}

	void linear_insert(int64_t p_first, int64_t p_last, T *p_array) const {
		T val = p_array[p_last];
		if (compare(val, p_array[p_first])) {
			for (int64_t i = p_last; i > p_first; i--) {
				p_array[i] = p_array[i - 1];
			}
			p_array[p_first] = val;
		} else {
			unguarded_linear_insert(p_last, val, p_array);
		}
	}

	void insertion_sort(int64_t p_first, int64_t p_last, T *p_array) const {
		if (p_first == p_last) {
			return;
		}
		for (int64_t i = p_first + 1; i != p_last; i++) {
			linear_insert(p_first, i, p_array);
		}
	}

	void unguarded_insertion_sort(int64_t p_first, int64_t p_last, T *p_array) const {
		for (int64_t i = p_first; i != p_last; i++) {
			unguarded_linear_insert(i, p_array[i], p_array);
		}
	}

	void final_insertion_sort(int64_t p_first, int64_t p_last, T *p_array) const {
		if (p_last - p_first > INTROSORT_THRESHOLD) {
			insertion_sort(p_first, p_first + INTROSORT_THRESHOLD, p_array);
			unguarded_insertion_sort(p_first + INTROSORT_THRESHOLD, p_last, p_array);
		} else {
			insertion_sort(p_first, p_last, p_array);
		}
	}

	void sort(T *p_array, int64_t p_len) const {
		if (p_len <= 1) {
			return;
		}
		introsort(0, p_len, p_array, bitlog(p_len) * 2);
		final_insertion_sort(0, p_len, p_array);
	}

	// Afterwards [p_first, p_middle) holds, sorted, the p_middle - p_first
	// elements of [p_first, p_last) that come first in comparator order; the
	// order of the rest is unspecified. The selected ones are kept in a heap
	// whose top is the one that comes last, so only p_last - p_middle
	// comparisons against it decide most elements.
	void partial_sort(int64_t p_first, int64_t p_middle, int64_t p_last, T *p_array) const {
		if (p_middle <= p_first) {
			return;
		}
		make_heap(p_first, p_middle, p_array);
		for (int64_t i = p_middle; i < p_last; i++) {
			if (compare(p_array[i], p_array[p_first])) {
				// The element displaces the heap's top.
				T value = p_array[i];
				p_array[i] = p_array[p_first];
				adjust_heap(p_first, 0, p_middle - p_first, value, p_array);
			}
		}
		sort_heap(p_first, p_middle, p_array);
	}

	// Insertion position of p_value in an array sorted by the comparator:
	// before any equal elements with p_before, after them otherwise.
	int64_t bisect(const T *p_array, int64_t p_len, const T &p_value, bool p_before) const {
		int64_t lo = 0;
		int64_t hi = p_len;
		if (p_before) {
			while (lo < hi) {
				const int64_t mid = int64_t((uint64_t(lo) + uint64_t(hi)) >> 1);
				if (compare(p_array[mid], p_value)) {
					lo = mid + 1;
				} else {
					hi = mid;
				}
			}
		} else {
			while (lo < hi) {
				const int64_t mid = int64_t((uint64_t(lo) + uint64_t(hi)) >> 1);
				if (compare(p_value, p_array[mid])) {
					hi = mid;
				} else {
					lo = mid + 1;
				}
			}
		}
		return lo;
	}
};
