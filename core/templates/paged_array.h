#pragma once

// PagedArray: a growable array in pages from a pool that many arrays share.

#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/os/spin_lock.h"

#include <cstdint>
#include <cstring>

template <typename T>
class PagedArrayPool;

// A growable array kept in pages from a shared pool. Appending never moves a
// stored element, emptied pages go back to the pool for other arrays, and
// two arrays on the same pool merge mostly by handing over whole pages.
//
// Elements are plain records: they are copied in and out bytewise and no
// constructor or destructor ever runs for them.
//
// Ownership: a plain member of its owner; its pages come from the pool set
// with set_page_pool and go back to it with reset() or destruction. The
// pool must outlive the array.
// Invalidates: appending never moves a stored element; removals move the
// last element into the hole.
// Threads: one array is one thread's; arrays of one pool may live on
// different threads.
// The members of the array and its pool keep plain names, without the
// underscore of private members: reports print them.
template <typename T>
class PagedArray {
	PagedArrayPool<T> *page_pool = nullptr;

	// The pages in use, in order, and their ids in the pool; both hold
	// max_pages_used entries.
	T **page_table = nullptr;
	uint32_t *page_table_ids = nullptr;
	uint32_t max_pages_used = 0;

	uint32_t page_size_log2 = 0;
	uint32_t page_index_mask = 0;
	uint64_t count = 0;

	uint32_t _pages_in_use() const {
		return count == 0 ? 0 : uint32_t(((count - 1) >> page_size_log2) + 1);
	}

	void _grow_page_table() {
		max_pages_used = max_pages_used == 0 ? 1 : max_pages_used * 2;
		T **new_table = static_cast<T **>(Memory::realloc_static(page_table, sizeof(T *) * max_pages_used));
		uint32_t *new_ids = new_table ? static_cast<uint32_t *>(Memory::realloc_static(page_table_ids, sizeof(uint32_t) * max_pages_used)) : nullptr;
		if (new_table) {
			page_table = new_table;
		}
		if (new_ids) {
			page_table_ids = new_ids;
		}
		// The pages held would be lost with their table.
		CRASH_COND_MSG(!new_ids, "Out of memory");
	}

	static void _copy(T *r_dst, const T *p_src) {
		memcpy(static_cast<void *>(r_dst), static_cast<const void *>(p_src), sizeof(T));
	}

public:
	T &operator[](uint64_t p_index) {
		CRASH_BAD_UNSIGNED_INDEX(p_index, count);
		return page_table[p_index >> page_size_log2][p_index & page_index_mask];
	}

	const T &operator[](uint64_t p_index) const {
		CRASH_BAD_UNSIGNED_INDEX(p_index, count);
		return page_table[p_index >> page_size_log2][p_index & page_index_mask];
	}

	uint64_t size() const {
		return count;
	}

	void push_back(const T &p_value) {
		if ((count & page_index_mask) == 0) [[unlikely]] {
			// The element starts a new page.
			const uint32_t pages_used = _pages_in_use();
			if (max_pages_used < pages_used + 1) {
				ERR_FAIL_NULL(page_pool);
				_grow_page_table();
			}
			const uint32_t page_id = page_pool->acquire_page();
			page_table[pages_used] = page_pool->page_at(page_id);
			page_table_ids[pages_used] = page_id;
		}

		_copy(&page_table[count >> page_size_log2][count & page_index_mask], &p_value);
		count++;
	}

	void pop_back() {
		ERR_FAIL_COND(count == 0);

		if (((count - 1) & page_index_mask) == 0) {
			// The last element is the only one on its page.
			page_pool->release_page(page_table_ids[(count - 1) >> page_size_log2]);
		}
		count--;
	}

	// The last element takes the place of the removed one.
	void remove_at_unordered(uint64_t p_index) {
		ERR_FAIL_UNSIGNED_INDEX(p_index, count);
		_copy(&(*this)[p_index], &(*this)[count - 1]);
		pop_back();
	}

	// Gives all pages back to the pool; the page table stays allocated.
	void clear() {
		const uint32_t pages_used = _pages_in_use();
		for (uint32_t i = 0; i < pages_used; i++) {
			page_pool->release_page(page_table_ids[i]);
		}
		count = 0;
	}

	void reset() {
		clear();
		if (page_table) {
			Memory::free_static(page_table);
			Memory::free_static(page_table_ids);
			page_table = nullptr;
			page_table_ids = nullptr;
			max_pages_used = 0;
		}
	}

	// Moves all of p_array's elements here, leaving it empty. Its pages are
	// handed over whole; only this array's partial last page is copied, into
	// the gap of the last page taken over, so the order is not kept.
	void merge_unordered(PagedArray<T> &p_array) {
		ERR_FAIL_COND(page_pool != p_array.page_pool);
		if (&p_array == this) {
			return; // Its elements are here already.
		}

		const uint32_t page_size = page_index_mask + 1;

		uint32_t remainder = uint32_t(count & page_index_mask);
		T *remainder_page = nullptr;
		uint32_t remainder_page_id = 0;
		if (remainder > 0) {
			const uint32_t last_page = _pages_in_use() - 1;
			remainder_page = page_table[last_page];
			remainder_page_id = page_table_ids[last_page];
		}
		count -= remainder;

		uint32_t src_page_index = 0;
		while (p_array.count > 0) {
			const uint32_t page_count = _pages_in_use();
			if (page_count + 1 > max_pages_used) {
				_grow_page_table();
			}
			page_table[page_count] = p_array.page_table[src_page_index];
			page_table_ids[page_count] = p_array.page_table_ids[src_page_index];

			const uint64_t take = p_array.count < page_size ? p_array.count : page_size;
			p_array.count -= take;
			count += take;
			src_page_index++;
		}

		if (remainder_page) {
			const uint32_t gap_start = uint32_t(count & page_index_mask);
			if (gap_start > 0) {
				// Fill the gap of the last page taken over from the end of the
				// remainder page.
				const uint32_t to_copy = page_size - gap_start < remainder ? page_size - gap_start : remainder;
				T *dst_page = page_table[_pages_in_use() - 1];
				for (uint32_t i = 0; i < to_copy; i++) {
					_copy(&dst_page[gap_start + i], &remainder_page[remainder - to_copy + i]);
				}
				remainder -= to_copy;
				count += to_copy;
				if (remainder == 0) {
					page_pool->release_page(remainder_page_id);
				}
			}

			if (remainder > 0) {
				const uint32_t page_count = _pages_in_use();
				if (page_count + 1 > max_pages_used) {
					_grow_page_table();
				}
				page_table[page_count] = remainder_page;
				page_table_ids[page_count] = remainder_page_id;
				count += remainder;
			}
		}
	}

	// Only before the array has ever held a page.
	void set_page_pool(PagedArrayPool<T> *p_page_pool) {
		ERR_FAIL_COND(max_pages_used > 0);

		page_pool = p_page_pool;
		page_index_mask = p_page_pool->get_page_index_mask();
		page_size_log2 = p_page_pool->get_page_size_log2();
	}

	PagedArray() {}

	PagedArray(const PagedArray &) = delete;
	PagedArray &operator=(const PagedArray &) = delete;

	~PagedArray() {
		reset();
	}
};

// Pages of elements shared by the paged arrays of one element type. Pages
// move between the pool and the arrays and are only returned to the engine
// allocator when the pool goes away; the most recently released page is the
// next one handed out. Only the pool is shared between threads, so only it
// locks, and only for the few instructions that touch its stack.
//
// Ownership: a plain object that must outlive every array using it; pages
// go back to the engine allocator when it is destroyed.
// Threads: any thread (its spin lock guards the page stack).
template <typename T>
class PagedArrayPool {
	T **pages = nullptr;
	uint32_t pages_allocated = 0;

	uint32_t *free_page_ids = nullptr; // A stack as long as pages.
	uint32_t pages_available = 0;

	uint32_t page_size = 0;
	SpinLock spin_lock;

	static uint32_t _log2(uint32_t p_value) {
		for (uint32_t e = 0; e < 32; e++) {
			if ((uint32_t(1) << e) == p_value) {
				return e;
			}
		}
		return ~uint32_t(0);
	}

public:
	uint32_t acquire_page() {
		spin_lock.lock();
		if (pages_available == 0) [[unlikely]] {
			const uint32_t page_id = pages_allocated;
			T **new_pages = static_cast<T **>(Memory::realloc_static(pages, sizeof(T *) * (size_t(page_id) + 1)));
			uint32_t *new_ids = new_pages ? static_cast<uint32_t *>(Memory::realloc_static(free_page_ids, sizeof(uint32_t) * (size_t(page_id) + 1))) : nullptr;
			T *page = new_ids ? static_cast<T *>(Memory::alloc_static(sizeof(T) * page_size)) : nullptr;
			if (new_pages) {
				pages = new_pages;
			}
			if (new_ids) {
				free_page_ids = new_ids;
			}
			// No page id can be handed out without the page behind it.
			CRASH_COND_MSG(!page, "Out of memory");
			pages[page_id] = page;
			pages_allocated++;
			free_page_ids[0] = page_id;
			pages_available = 1;
		}
		pages_available--;
		const uint32_t page = free_page_ids[pages_available];
		spin_lock.unlock();
		return page;
	}

	T *page_at(uint32_t p_page_id) const {
		return pages[p_page_id];
	}

	void release_page(uint32_t p_page_id) {
		spin_lock.lock();
		free_page_ids[pages_available] = p_page_id;
		pages_available++;
		spin_lock.unlock();
	}

	uint32_t get_page_size() const { return page_size; }
	uint32_t get_page_size_log2() const { return _log2(page_size); }
	uint32_t get_page_index_mask() const { return page_size - 1; }

	PagedArrayPool() :
			page_size(4096) {}

	// The arrays on a pool must be reset or destroyed before it.
	~PagedArrayPool() {
		ERR_FAIL_COND_MSG(pages_available < pages_allocated, "Pages in use exist at exit in PagedArrayPool");

		for (uint32_t i = 0; i < pages_allocated; i++) {
			Memory::free_static(pages[i]);
		}
		if (pages) {
			Memory::free_static(pages);
			Memory::free_static(free_page_ids);
		}
	}

	PagedArrayPool(const PagedArrayPool &) = delete;
	PagedArrayPool &operator=(const PagedArrayPool &) = delete;
};
