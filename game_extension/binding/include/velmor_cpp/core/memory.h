#pragma once

// Memory of the library. Everything the library keeps for its objects and
// buffers comes from the runtime's allocator; a block may carry a 16-byte
// header in front of the address handed out ("padded"), which belongs to the
// caller: copy-on-write buffers keep their reference count and size there,
// arrays from memnew_arr their element count in its second word.

#include <velmor_cpp/core/error_macros.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

namespace velmor {

class Memory {
public:
	static constexpr size_t PAD_SIZE = 16;
	// Offset of the element count of a memnew_arr array from its first element.
	static constexpr size_t ELEMENT_COUNT_OFFSET = 8;

	static void *alloc_static(size_t p_bytes, bool p_pad_align = false);
	static void *realloc_static(void *p_memory, size_t p_bytes, bool p_pad_align = false);
	static void free_static(void *p_ptr, bool p_pad_align = false);

	static uint64_t *get_element_count_ptr(void *p_first_element) {
		return reinterpret_cast<uint64_t *>(static_cast<uint8_t *>(p_first_element) - ELEMENT_COUNT_OFFSET);
	}
};

} // namespace velmor

// Object allocation through the runtime's allocator. The description is
// always empty and ignored. Declared noexcept so that a failed allocation
// makes the new-expression yield null instead of constructing at null.
void *operator new(size_t p_size, const char *p_description) noexcept;
// Only reached when a constructor throws.
void operator delete(void *p_mem, const char *p_description) noexcept;

// Allocation through a caller-supplied function. Nothing in the library uses
// it; it is defined here, inline, so that it takes no symbol in the
// library's binary and a program that links the library's code beside the
// runtime's own (the tests do) does not see two definitions.
inline void *operator new(size_t p_size, void *(*p_allocfunc)(size_t p_size)) noexcept {
	return p_allocfunc(p_size);
}
inline void operator delete(void *p_mem, void *(*p_allocfunc)(size_t p_size)) noexcept {
	(void)p_allocfunc;
	::velmor::Memory::free_static(p_mem, false);
}

#define memnew(m_class) (new ("") m_class)

namespace velmor {

template <typename T>
void memdelete(T *p_class) {
	if constexpr (!std::is_trivially_destructible_v<T>) {
		p_class->~T();
	}
	Memory::free_static(p_class, false);
}

// An array whose element count sits in front of its first element. The
// elements are not constructed here; the caller fills every one.
template <typename T>
T *memnew_arr_template(size_t p_elements) {
	if (p_elements > (SIZE_MAX - Memory::PAD_SIZE) / sizeof(T)) {
		// The byte count does not fit: the same outcome as an allocator that
		// has no memory, rather than a block smaller than the count says.
		err_print_error(__FUNCTION__, __FILE__, __LINE__, "Parameter \"mem\" is null.");
		return nullptr;
	}
	void *mem = Memory::alloc_static(p_elements * sizeof(T), true);
	ERR_FAIL_NULL_V(mem, nullptr);
	*Memory::get_element_count_ptr(mem) = p_elements;
	return static_cast<T *>(mem);
}

template <typename T>
void memdelete_arr(T *p_class) {
	if constexpr (!std::is_trivially_destructible_v<T>) {
		uint64_t elements = *Memory::get_element_count_ptr(p_class);
		for (uint64_t i = 0; i < elements; i++) {
			p_class[i].~T();
		}
	}
	Memory::free_static(p_class, true);
}

} // namespace velmor

#define memnew_arr(m_class, m_count) ::velmor::memnew_arr_template<m_class>(m_count)
