#pragma once

// PagedAllocator: a pool of objects of one type carved from pages.

#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/os/spin_lock.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <typeinfo>
#include <utility>

// Process-wide switch: pools report the objects still in use when they go
// away. On from start-up.
inline bool leak_reporting_enabled = true;

// Hands out objects of one type from pages of many objects each and takes
// them back onto a free stack, so frequently made and dropped small records
// cost no allocator call. The most recently freed slot is the next one
// handed out. Objects never move; pages go back to the engine allocator only
// with reset() or destruction.
//
// The free stack is paged like the objects: entry k lives at
// free_slots[k >> page_size_log2][k & page_index_mask], so it can hold every
// object of every page.
//
// With with_lock set, the page and stack bookkeeping is serialised by a spin
// lock; construction and destruction of the objects run outside it.
//
// Ownership: a plain member of its owner. Objects come from alloc() and go
// back with free(); reset() frees every page, live objects or not, and
// destruction reports objects still in use and leaves their pages. Objects
// never move.
// Threads: with with_lock, alloc and free may run on any thread; without,
// one allocator is one thread's.
// The members keep plain names, without the underscore of private members:
// reports print them.
template <typename T, bool with_lock = false>
class PagedAllocator {
	static_assert(alignof(T) <= alignof(std::max_align_t), "pages are only aligned like any engine allocator block");

	T **page_pool = nullptr;
	T ***free_slots = nullptr;
	uint32_t pages_allocated = 0;
	uint32_t free_count = 0;
	uint32_t page_size_log2 = 0;
	uint32_t page_index_mask = 0;
	uint32_t page_size = 0;
	SpinLock spin_lock;

	// Holds the lock for a scope when the allocator has one in use.
	class LockScope {
		const PagedAllocator &allocator;

	public:
		explicit LockScope(const PagedAllocator &p_allocator) :
				allocator(p_allocator) {
			if constexpr (with_lock) {
				allocator.spin_lock.lock();
			}
		}
		~LockScope() {
			if constexpr (with_lock) {
				allocator.spin_lock.unlock();
			}
		}
	};

	// False when the engine allocator could not supply a block (it has
	// reported it); the allocator is then as before.
	bool _add_page() {
		const uint32_t page = pages_allocated;
		T **new_pool = static_cast<T **>(Memory::realloc_static(page_pool, sizeof(T *) * (size_t(page) + 1)));
		if (!new_pool) {
			return false;
		}
		page_pool = new_pool;
		T ***new_slots = static_cast<T ***>(Memory::realloc_static(free_slots, sizeof(T **) * (size_t(page) + 1)));
		if (!new_slots) {
			return false;
		}
		free_slots = new_slots;

		T *objects = static_cast<T *>(Memory::alloc_static(sizeof(T) * page_size));
		if (!objects) {
			return false;
		}
		T **slots = static_cast<T **>(Memory::alloc_static(sizeof(T *) * page_size));
		if (!slots) {
			Memory::free_static(objects);
			return false;
		}
		page_pool[page] = objects;
		free_slots[page] = slots;
		pages_allocated++;

		// The stack was empty: the new page's objects fill its first block.
		for (uint32_t i = 0; i < page_size; i++) {
			free_slots[0][i] = &objects[i];
		}
		free_count = page_size;
		return true;
	}

	void _free_pages() {
		for (uint32_t i = 0; i < pages_allocated; i++) {
			Memory::free_static(page_pool[i]);
			Memory::free_static(free_slots[i]);
		}
		if (page_pool) {
			Memory::free_static(page_pool);
		}
		if (free_slots) {
			Memory::free_static(free_slots);
		}
		page_pool = nullptr;
		free_slots = nullptr;
		pages_allocated = 0;
		free_count = 0;
	}

public:
	// A new object built from p_args, or null when no page could be added
	// (the engine allocator has reported it).
	template <typename... Args>
	T *alloc(Args &&...p_args) {
		T *slot = nullptr;
		{
			LockScope lock(*this);
			if (free_count == 0) [[unlikely]] {
				if (!_add_page()) {
					return nullptr;
				}
			}
			free_count--;
			slot = free_slots[free_count >> page_size_log2][free_count & page_index_mask];
		}
		return memnew_placement(slot, T(std::forward<Args>(p_args)...));
	}

	void free(T *p_mem) {
		p_mem->~T();
		LockScope lock(*this);
		free_slots[free_count >> page_size_log2][free_count & page_index_mask] = p_mem;
		free_count++;
	}

	// Only before the first page exists. A size that is not a power of two
	// is rounded up to one.
	void configure(uint32_t p_page_size) {
		LockScope lock(*this);
		ERR_FAIL_COND(page_pool != nullptr);

		uint32_t log2 = 0;
		while (log2 < 31 && (uint32_t(1) << log2) < p_page_size) {
			log2++;
		}
		page_size_log2 = log2;
		page_size = uint32_t(1) << log2;
		page_index_mask = page_size - 1;
	}

	// Frees every page without looking at live objects: for owners that know
	// none is in use.
	void reset() {
		LockScope lock(*this);
		_free_pages();
	}

	explicit PagedAllocator(uint32_t p_page_size = 4096) {
		configure(p_page_size);
	}

	PagedAllocator(const PagedAllocator &) = delete;
	PagedAllocator &operator=(const PagedAllocator &) = delete;

	// Live objects keep their pages: freeing them would leave their owners
	// pointing into freed memory.
	~PagedAllocator() {
		LockScope lock(*this);
		if (uint64_t(free_count) < uint64_t(pages_allocated) * page_size) {
			if (leak_reporting_enabled) {
				static const char *prefix = "Pages in use exist at exit in PagedAllocator: ";
				const char *type_name = typeid(T).name();
				const size_t len = strlen(prefix) + strlen(type_name);
				char stack_buf[256];
				char *buf = stack_buf;
				size_t cap = sizeof(stack_buf);
				if (len >= cap) {
					char *heap_buf = static_cast<char *>(Memory::alloc_static(len + 1));
					if (heap_buf) {
						buf = heap_buf;
						cap = len + 1;
					}
				}
				snprintf(buf, cap, "%s%s", prefix, type_name);
				err_print_error(FUNCTION_STR, __FILE__, __LINE__, buf);
				if (buf != stack_buf) {
					Memory::free_static(buf);
				}
			}
			return;
		}
		_free_pages();
	}
};
