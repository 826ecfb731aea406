#include <velmor_cpp/core/memory.h>

#include <velmor_cpp/core/interface_state.h>

namespace velmor {

// A byte count so large that the header would wrap it around is refused like
// an allocator without memory, instead of handing out a tiny block.
static bool fits_with_pad(size_t p_bytes, bool p_pad_align) {
	return !p_pad_align || p_bytes <= SIZE_MAX - Memory::PAD_SIZE;
}

void *Memory::alloc_static(size_t p_bytes, bool p_pad_align) {
	uint8_t *mem = nullptr;
	if (fits_with_pad(p_bytes, p_pad_align)) {
		mem = static_cast<uint8_t *>(internal::mem_alloc(p_bytes + (p_pad_align ? PAD_SIZE : 0)));
	}
	ERR_FAIL_NULL_V(mem, nullptr);
	return p_pad_align ? mem + PAD_SIZE : mem;
}

void *Memory::realloc_static(void *p_memory, size_t p_bytes, bool p_pad_align) {
	if (p_memory == nullptr) {
		return alloc_static(p_bytes, p_pad_align);
	}

	uint8_t *mem = static_cast<uint8_t *>(p_memory);
	if (p_bytes == 0) {
		internal::mem_free(p_pad_align ? mem - PAD_SIZE : mem);
		return nullptr;
	}

	if (p_pad_align) {
		mem = fits_with_pad(p_bytes, true) ? static_cast<uint8_t *>(internal::mem_realloc(mem - PAD_SIZE, p_bytes + PAD_SIZE)) : nullptr;
		ERR_FAIL_NULL_V(mem, nullptr);
		return mem + PAD_SIZE;
	}

	// Unpadded callers check the result themselves.
	return internal::mem_realloc(mem, p_bytes);
}

void Memory::free_static(void *p_ptr, bool p_pad_align) {
	uint8_t *mem = static_cast<uint8_t *>(p_ptr);
	internal::mem_free(p_pad_align ? mem - PAD_SIZE : mem);
}

} // namespace velmor

void *operator new(size_t p_size, const char *p_description) noexcept {
	(void)p_description;
	return velmor::Memory::alloc_static(p_size, false);
}

void operator delete(void *p_mem, const char *p_description) noexcept {
	(void)p_description;
	velmor::Memory::free_static(p_mem, false);
}
