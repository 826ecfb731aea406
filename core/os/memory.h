#pragma once

// The engine allocator: Memory, memnew/memdelete and their array forms.

#include "core/error/error_macros.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

// Every heap block of the engine comes from here: a thin layer over the
// system heap that adds an optional 16-byte prefix ("padded" blocks), reports
// failed allocations, and provides the construction forms all engine code
// uses (memnew, memnew_arr, memdelete, memdelete_arr).
//
// A padded block's prefix holds the requested size (uint64) and, for arrays
// made by memnew_arr, the element count (uint64). The pad flag is not stored:
// whoever frees or resizes a block passes the flag it was allocated with.
//
// Ownership: a block belongs to whoever allocated it until that owner frees
// it, with the same pad flag; memnew objects are freed with memdelete,
// memnew_arr arrays with memdelete_arr.
// Fails: a failed allocation is reported and answers null (memnew then
// yields null without running the constructor).
// Threads: every function may run on any thread (the system heap
// serialises itself).
class Memory {
public:
	static constexpr size_t SIZE_OFFSET = 0;
	static constexpr size_t ELEMENT_OFFSET = 8;
	static constexpr size_t DATA_OFFSET = 16;

	static void *alloc_static(size_t p_bytes, bool p_pad_align = false);
	static void *calloc_static(size_t p_bytes, bool p_pad_align = false);
	static void *realloc_static(void *p_memory, size_t p_bytes, bool p_pad_align = false);
	static void free_static(void *p_ptr, bool p_pad_align = false);

	// Aligned blocks for allocation hooks of libraries that need them. The
	// alignment is a power of two; the distance back to the system block is
	// kept in the 4 bytes in front of the returned pointer.
	static void *alloc_aligned(size_t p_bytes, size_t p_alignment);
	static void *realloc_aligned(void *p_memory, size_t p_bytes, size_t p_prev_bytes, size_t p_alignment);
	static void free_aligned(void *p_memory);

	// Nothing is counted: allocations stay a direct call of the system heap.
	static uint64_t get_usage() { return 0; }
	static uint64_t get_peak_usage() { return 0; }
	static uint64_t get_available() { return UINT64_MAX; }

	// Prefix fields of a padded block (pointer as returned to the caller).
	static uint64_t *get_size_field(void *p_memory) {
		return reinterpret_cast<uint64_t *>(static_cast<uint8_t *>(p_memory) - DATA_OFFSET + SIZE_OFFSET);
	}
	static uint64_t *get_element_count_field(void *p_memory) {
		return reinterpret_cast<uint64_t *>(static_cast<uint8_t *>(p_memory) - DATA_OFFSET + ELEMENT_OFFSET);
	}
};

// Allocation policy of the container templates: unpadded blocks.
class DefaultAllocator {
public:
	static void *alloc(size_t p_memory) { return Memory::alloc_static(p_memory, false); }
	static void free(void *p_ptr) { Memory::free_static(p_ptr, false); }
};

// Placement allocation used by memnew: exactly an unpadded alloc_static.
// Both forms are noexcept so that a failed allocation makes the new-expression
// yield null without running the constructor on it.
void *operator new(size_t p_size, const DefaultAllocator &p_tag) noexcept;
// Placement allocation through a policy's allocation function.
void *operator new(size_t p_size, void *(*p_allocfunc)(size_t p_size)) noexcept;

// Only called when a constructor throws, which engine code does not do;
// declared so that every placement new has its matching delete.
void operator delete(void *p_mem, const DefaultAllocator &p_tag);
void operator delete(void *p_mem, void *(*p_allocfunc)(size_t p_size));

// Hooks run around the life of heap objects. For plain types they do
// nothing; the object model adds overloads for its classes (found by
// argument-dependent lookup when memnew/memdelete are instantiated).
inline void postinitialize_handler(void *) {}
inline bool predelete_handler(void *) { return true; }

template <typename T>
inline T *_post_initialize(T *p_obj) {
	postinitialize_handler(p_obj);
	return p_obj;
}

#define memnew(m_class) _post_initialize(::new (DefaultAllocator()) m_class)

#define memnew_allocator(m_class, m_allocator) _post_initialize(::new (m_allocator::alloc) m_class)

#define memnew_placement(m_placement, m_class) _post_initialize(::new (m_placement) m_class)

template <typename T>
void memdelete(T *p_class) {
	if (!predelete_handler(p_class)) {
		return; // The object refused to be deleted.
	}
	void *block = p_class;
	if constexpr (std::is_polymorphic_v<T>) {
		// The most derived object's start is the block's start.
		block = dynamic_cast<void *>(p_class);
	}
	if constexpr (!std::is_trivially_destructible_v<T>) {
		p_class->~T();
	}
	Memory::free_static(block, false);
}

template <typename T, typename A>
void memdelete_allocator(T *p_class) {
	if (!predelete_handler(p_class)) {
		return;
	}
	if constexpr (!std::is_trivially_destructible_v<T>) {
		p_class->~T();
	}
	A::free(p_class);
}

#define memdelete_notnull(m_v) \
	{                          \
		if (m_v) {             \
			memdelete(m_v);    \
		}                      \
	}

#define memnew_arr(m_class, m_count) memnew_arr_template<m_class>(m_count)

// Element count of an array made by memnew_arr.
template <typename T>
size_t memarr_len(const T *p_class) {
	return *Memory::get_element_count_field(const_cast<T *>(p_class));
}

template <typename T>
T *memnew_arr_template(size_t p_elements) {
	if (p_elements == 0) {
		return nullptr;
	}
	size_t len = 0;
	void *mem = nullptr;
	// A count whose byte size does not fit is treated like a failed
	// allocation rather than wrapping around to a small block.
	if (!__builtin_mul_overflow(sizeof(T), p_elements, &len)) {
		mem = Memory::alloc_static(len, true);
	}
	T *failptr = nullptr;
	ERR_FAIL_NULL_V(mem, failptr);

	*Memory::get_element_count_field(mem) = p_elements;
	T *elems = static_cast<T *>(mem);
	if constexpr (!std::is_trivially_default_constructible_v<T>) {
		for (size_t i = 0; i < p_elements; i++) {
			::new (&elems[i]) T;
		}
	}
	return elems;
}

template <typename T>
void memdelete_arr(T *p_class) {
	if constexpr (!std::is_trivially_destructible_v<T>) {
		size_t elem_count = memarr_len(p_class);
		for (size_t i = 0; i < elem_count; i++) {
			p_class[i].~T();
		}
	}
	Memory::free_static(p_class, true);
}

// The one nil node shared by every ordered map and set: black, with all
// three links pointing at itself. Set up during static initialisation and
// never freed.
//
// Ownership: process-wide, made during static initialisation, never freed.
// Threads: only ever read, so any thread may use it without a lock.
struct SharedNilNode {
	uint32_t color = 1;
	SharedNilNode *right = this;
	SharedNilNode *left = this;
	SharedNilNode *parent = this;

	static SharedNilNode *get();
};
