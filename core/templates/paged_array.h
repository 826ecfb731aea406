#pragma once

#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/os/spin_lock.h"

#include <cstdint>
#include <cstring>

// Pages of elements shared by the paged arrays of one element type. Pages
// move between the pool and the arrays and are only returned to the engine
// allocator when the pool goes away; the most recently released page is the
// next one handed out. Only the pool is shared between threads, so only it
// locks, and only for the few instructions that touch its stack.
template <typename T>
class PagedArrayPool {
	T **_pages = nullptr;
	uint32_t _pages_allocated = 0;

	uint32_t *_free_page_ids = nullptr; // A stack as long as pages.
	uint32_t _pages_available = 0;

	uint32_t _page_size = 0;
	SpinLock _spin_lock;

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
		_spin_lock.lock();
		if (_pages_available == 0) [[unlikely]] {
			const uint32_t page_id = _pages_allocated;
			T **new_pages = static_cast<T **>(Memory::realloc_static(_pages, sizeof(T *) * (size_t(page_id) + 1)));
			uint32_t *new_ids = new_pages ? static_cast<uint32_t *>(Memory::realloc_static(_free_page_ids, sizeof(uint32_t) * (size_t(page_id) + 1))) : nullptr;
			T *page = new_ids ? static_cast<T *>(Memory::alloc_static(sizeof(T) * _page_size)) : nullptr;
			if (new_pages) {
				_pages = new_pages;
			}
			if (new_ids) {
				_free_page_ids = new_ids;
			}
			// No page id can be handed out without the page behind it.
			CRASH_COND_MSG(!page, "Out of memory");
			_pages[page_id] = page;
			_pages_allocated++;
			_free_page_ids[0] = page_id;
			_pages_available = 1;
		}
		_pages_available--;
		const uint32_t page = _free_page_ids[_pages_available];
		_spin_lock.unlock();
		return page;
	}

	T *page_at(uint32_t p_page_id) const {
		return _pages[p_page_id];
	}

	void release_page(uint32_t p_page_id) {
		_spin_lock.lock();
		_free_page_ids[_pages_available] = p_page_id;
		_pages_available++;
		_spin_lock.unlock();
	}

	uint32_t get_page_size() const { return _page_size; }
	uint32_t get_page_size_log2() const { return _log2(_page_size); }
	uint32_t get_page_index_mask() const { return _page_size - 1; }

	PagedArrayPool() :
			_page_size(4096) {}

	// The arrays on a pool must be reset or destroyed before it.
	~PagedArrayPool() {
		ERR_FAIL_COND_MSG(_pages_available < _pages_allocated, "Pages in use exist at exit in PagedArrayPool");

		for (uint32_t i = 0; i < _pages_allocated; i++) {
			Memory::free_static(_pages[i]);
		}
		if (_pages) {
			Memory::free_static(_pages);
			Memory::free_static(_free_page_ids);
		}
	}

	PagedArrayPool(const PagedArrayPool &) = delete;
	PagedArrayPool &operator=(const PagedArrayPool &) = delete;
};

// A growable array kept in pages from a shared pool. Appending never moves a
// stored element, emptied pages go back to the pool for other arrays, and
// two arrays on the same pool merge mostly by handing over whole pages.
//
// Elements are plain records: they are copied in and out bytewise and no
// constructor or destructor ever runs for them.
template <typename T>
class PagedArray {
	PagedArrayPool<T> *_page_pool = nullptr;

	// The pages in use, in order, and their ids in the pool; both hold
	// _max_pages_used entries.
	T **_page_table = nullptr;
	uint32_t *_page_table_ids = nullptr;
	uint32_t _max_pages_used = 0;

	uint32_t _page_size_log2 = 0;
	uint32_t _page_index_mask = 0;
	uint64_t _count = 0;

	uint32_t _pages_in_use() const {
		return _count == 0 ? 0 : uint32_t(((_count - 1) >> _page_size_log2) + 1);
	}

	void _grow_page_table() {
		_max_pages_used = _max_pages_used == 0 ? 1 : _max_pages_used * 2;
		T **new_table = static_cast<T **>(Memory::realloc_static(_page_table, sizeof(T *) * _max_pages_used));
		uint32_t *new_ids = new_table ? static_cast<uint32_t *>(Memory::realloc_static(_page_table_ids, sizeof(uint32_t) * _max_pages_used)) : nullptr;
		if (new_table) {
			_page_table = new_table;
		}
		if (new_ids) {
			_page_table_ids = new_ids;
		}
		// The pages held would be lost with their table.
		CRASH_COND_MSG(!new_ids, "Out of memory");
	}

	static void _copy(T *r_dst, const T *p_src) {
		memcpy(static_cast<void *>(r_dst), static_cast<const void *>(p_src), sizeof(T));
	}

public:
	T &operator[](uint64_t p_index) {
		CRASH_BAD_UNSIGNED_INDEX(p_index, _count);
		return _page_table[p_index >> _page_size_log2][p_index & _page_index_mask];
	}

	const T &operator[](uint64_t p_index) const {
		CRASH_BAD_UNSIGNED_INDEX(p_index, _count);
		return _page_table[p_index >> _page_size_log2][p_index & _page_index_mask];
	}

	uint64_t size() const {
		return _count;
	}

	void push_back(const T &p_value) {
		if ((_count & _page_index_mask) == 0) [[unlikely]] {
			// The element starts a new page.
			const uint32_t pages_used = _pages_in_use();
			if (_max_pages_used < pages_used + 1) {
				ERR_FAIL_NULL(_page_pool);
				_grow_page_table();
			}
			const uint32_t page_id = _page_pool->acquire_page();
			_page_table[pages_used] = _page_pool->page_at(page_id);
			_page_table_ids[pages_used] = page_id;
		}

		_copy(&_page_table[_count >> _page_size_log2][_count & _page_index_mask], &p_value);
		_count++;
	}

	void pop_back() {
		ERR_FAIL_COND(_count == 0);

		if (((_count - 1) & _page_index_mask) == 0) {
			// The last element is the only one on its page.
			_page_pool->release_page(_page_table_ids[(_count - 1) >> _page_size_log2]);
		}
		_count--;
	}

	// The last element takes the place of the removed one.
	void remove_at_unordered(uint64_t p_index) {
		ERR_FAIL_UNSIGNED_INDEX(p_index, _count);
		_copy(&(*this)[p_index], &(*this)[_count - 1]);
		pop_back();
	}

	// Gives all pages back to the pool; the page table stays allocated.
	void clear() {
		const uint32_t pages_used = _pages_in_use();
		for (uint32_t i = 0; i < pages_used; i++) {
			_page_pool->release_page(_page_table_ids[i]);
		}
		_count = 0;
	}

	void reset() {
		clear();
		if (_page_table) {
			Memory::free_static(_page_table);
			Memory::free_static(_page_table_ids);
			_page_table = nullptr;
			_page_table_ids = nullptr;
			_max_pages_used = 0;
		}
	}

	// Moves all of p_array's elements here, leaving it empty. Its pages are
	// handed over whole; only this array's partial last page is copied, into
	// the gap of the last page taken over, so the order is not kept.
	void merge_unordered(PagedArray<T> &p_array) {
		ERR_FAIL_COND(_page_pool != p_array._page_pool);
		if (&p_array == this) {
			return; // Its elements are here already.
		}

		const uint32_t page_size = _page_index_mask + 1;

		uint32_t remainder = uint32_t(_count & _page_index_mask);
		T *remainder_page = nullptr;
		uint32_t remainder_page_id = 0;
		if (remainder > 0) {
			const uint32_t last_page = _pages_in_use() - 1;
			remainder_page = _page_table[last_page];
			remainder_page_id = _page_table_ids[last_page];
		}
		_count -= remainder;

		uint32_t src_page_index = 0;
		while (p_array._count > 0) {
			const uint32_t page_count = _pages_in_use();
			if (page_count + 1 > _max_pages_used) {
				_grow_page_table();
			}
			_page_table[page_count] = p_array._page_table[src_page_index];
			_page_table_ids[page_count] = p_array._page_table_ids[src_page_index];

			const uint64_t take = p_array._count < page_size ? p_array._count : page_size;
			p_array._count -= take;
			_count += take;
			src_page_index++;
		}

		if (remainder_page) {
			const uint32_t gap_start = uint32_t(_count & _page_index_mask);
			if (gap_start > 0) {
				// Fill the gap of the last page taken over from the end of the
				// remainder page.
				const uint32_t to_copy = page_size - gap_start < remainder ? page_size - gap_start : remainder;
				T *dst_page = _page_table[_pages_in_use() - 1];
				for (uint32_t i = 0; i < to_copy; i++) {
					_copy(&dst_page[gap_start + i], &remainder_page[remainder - to_copy + i]);
				}
				remainder -= to_copy;
				_count += to_copy;
				if (remainder == 0) {
					_page_pool->release_page(remainder_page_id);
				}
			}

			if (remainder > 0) {
				const uint32_t page_count = _pages_in_use();
				if (page_count + 1 > _max_pages_used) {
					_grow_page_table();
				}
				_page_table[page_count] = remainder_page;
				_page_table_ids[page_count] = remainder_page_id;
				_count += remainder;
			}
		}
	}

	// Only before the array has ever held a page.
	void set_page_pool(PagedArrayPool<T> *p_page_pool) {
		ERR_FAIL_COND(_max_pages_used > 0);

		_page_pool = p_page_pool;
		_page_index_mask = p_page_pool->get_page_index_mask();
		_page_size_log2 = p_page_pool->get_page_size_log2();
	}

	PagedArray() {}

	PagedArray(const PagedArray &) = delete;
	PagedArray &operator=(const PagedArray &) = delete;

	~PagedArray() {
		reset();
	}
};
