// The engine allocator over the system heap, and the shared nil node.

#include "core/os/memory.h"

#include <cstdlib>
#include <cstring>

void *operator new(size_t p_size, const DefaultAllocator &) noexcept {
	return Memory::alloc_static(p_size, false);
}

void *operator new(size_t p_size, void *(*p_allocfunc)(size_t p_size)) noexcept {
	return p_allocfunc(p_size);
}

void operator delete(void *p_mem, const DefaultAllocator &) {
	Memory::free_static(p_mem, false);
}

void operator delete(void *, void *(*)(size_t)) {
	// Policy allocations are released by the policy's own free.
}

// Size of the system block for a request, or false when it does not fit in
// size_t (a wrapped size would hand out a block smaller than asked for).
static bool _system_size(size_t p_bytes, bool p_pad_align, size_t &r_size) {
	if (!p_pad_align) {
		r_size = p_bytes;
		return true;
	}
	return !__builtin_add_overflow(p_bytes, Memory::DATA_OFFSET, &r_size);
}

void *Memory::alloc_static(size_t p_bytes, bool p_pad_align) {
	size_t size = 0;
	void *mem = nullptr;
	if (_system_size(p_bytes, p_pad_align, size)) {
		mem = malloc(size);
	}
	ERR_FAIL_NULL_V(mem, nullptr);

	if (p_pad_align) {
		uint8_t *s8 = static_cast<uint8_t *>(mem);
		*reinterpret_cast<uint64_t *>(s8 + SIZE_OFFSET) = p_bytes;
		return s8 + DATA_OFFSET;
	}
	return mem;
}

void *Memory::calloc_static(size_t p_bytes, bool p_pad_align) {
	size_t size = 0;
	void *mem = nullptr;
	if (_system_size(p_bytes, p_pad_align, size)) {
		mem = calloc(1, size);
	}
	// Reported as the allocation it stands in for.
	if (mem == nullptr) [[unlikely]] {
		err_print_error("alloc_static", __FILE__, __LINE__, "Parameter \"mem\" is null.");
		return nullptr;
	}

	if (p_pad_align) {
		uint8_t *s8 = static_cast<uint8_t *>(mem);
		*reinterpret_cast<uint64_t *>(s8 + SIZE_OFFSET) = p_bytes;
		return s8 + DATA_OFFSET;
	}
	return mem;
}

void *Memory::realloc_static(void *p_memory, size_t p_bytes, bool p_pad_align) {
	if (p_memory == nullptr) {
		return alloc_static(p_bytes, p_pad_align);
	}

	uint8_t *mem = static_cast<uint8_t *>(p_memory);

	if (p_pad_align) {
		mem -= DATA_OFFSET;
		if (p_bytes == 0) {
			free(mem);
			return nullptr;
		}
		size_t size = 0;
		if (!_system_size(p_bytes, true, size)) {
			mem = nullptr; // Does not fit: fail like the system would, keep the old block.
		} else {
			mem = static_cast<uint8_t *>(realloc(mem, size));
		}
		ERR_FAIL_NULL_V(mem, nullptr);
		*reinterpret_cast<uint64_t *>(mem + SIZE_OFFSET) = p_bytes;
		return mem + DATA_OFFSET;
	}

	if (p_bytes == 0) {
		// Releasing through realloc(p, 0) is implementation-defined; free
		// explicitly so the block is gone on every platform.
		free(mem);
		return nullptr;
	}
	mem = static_cast<uint8_t *>(realloc(mem, p_bytes));
	ERR_FAIL_COND_V(mem == nullptr && p_bytes > 0, nullptr);
	return mem;
}

void Memory::free_static(void *p_ptr, bool p_pad_align) {
	ERR_FAIL_NULL(p_ptr);
	uint8_t *mem = static_cast<uint8_t *>(p_ptr);
	if (p_pad_align) {
		mem -= DATA_OFFSET;
	}
	free(mem);
}

void *Memory::alloc_aligned(size_t p_bytes, size_t p_alignment) {
	size_t size = 0;
	if (__builtin_add_overflow(p_bytes, p_alignment + sizeof(uint32_t) - 1, &size)) {
		return nullptr;
	}
	void *p1 = malloc(size);
	if (p1 == nullptr) {
		return nullptr;
	}
	uintptr_t start = reinterpret_cast<uintptr_t>(p1);
	uintptr_t aligned = (start + sizeof(uint32_t) + p_alignment - 1) & ~uintptr_t(p_alignment - 1);
	uint32_t distance = uint32_t(aligned - start);
	memcpy(reinterpret_cast<uint8_t *>(aligned) - sizeof(uint32_t), &distance, sizeof(uint32_t));
	return reinterpret_cast<void *>(aligned);
}

void *Memory::realloc_aligned(void *p_memory, size_t p_bytes, size_t p_prev_bytes, size_t p_alignment) {
	if (p_memory == nullptr) {
		return alloc_aligned(p_bytes, p_alignment);
	}
	void *ret = alloc_aligned(p_bytes, p_alignment);
	if (ret == nullptr) {
		// Like the system reallocation: on failure the old block stays the
		// caller's, so its contents are not lost.
		return nullptr;
	}
	memcpy(ret, p_memory, p_prev_bytes < p_bytes ? p_prev_bytes : p_bytes);
	free_aligned(p_memory);
	return ret;
}

void Memory::free_aligned(void *p_memory) {
	uint32_t distance = 0;
	memcpy(&distance, static_cast<uint8_t *>(p_memory) - sizeof(uint32_t), sizeof(uint32_t));
	free(static_cast<uint8_t *>(p_memory) - distance);
}

static constinit SharedNilNode shared_nil_node;

SharedNilNode *SharedNilNode::get() {
	return &shared_nil_node;
}
