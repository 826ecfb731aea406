#pragma once

// The library's copy-on-write buffer. The handle is one pointer to element 0
// of a padded block from the runtime's allocator; the 16 bytes in front hold
// the reference count (atomic) and the element count. There is no capacity
// field: a buffer of n elements always has an element area of the next power
// of two at or above n x sizeof(T) bytes. Resizing to 0 releases the block,
// so a buffer that exists holds at least one element.
//
// The line numbers passed with the reports below are fixed: tools that read
// the runtime's log key on them.

#include <velmor_cpp/core/error_list.h>
#include <velmor_cpp/core/error_macros.h>
#include <velmor_cpp/core/memory.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace velmor {

template <typename T>
class Vector;

template <typename T>
class CowData {
	template <typename TV>
	friend class Vector;

	static_assert(sizeof(std::atomic<uint64_t>) == 8 && std::atomic<uint64_t>::is_always_lock_free);

	static constexpr size_t REFCOUNT_OFFSET = 16;
	static constexpr size_t SIZE_OFFSET = 8;

	T *_ptr = nullptr;

	// The header lies in front of element 0, inside the same block. The
	// address is computed as an integer: the compiler cannot see that the
	// block starts before the pointer it was given.
	static std::atomic<uint64_t> *_refcount_of(T *p_ptr) {
		return reinterpret_cast<std::atomic<uint64_t> *>(reinterpret_cast<uintptr_t>(p_ptr) - REFCOUNT_OFFSET);
	}
	static int64_t *_size_of(T *p_ptr) {
		return reinterpret_cast<int64_t *>(reinterpret_cast<uintptr_t>(p_ptr) - SIZE_OFFSET);
	}

	static size_t _next_power_of_2(size_t p_value) {
		if (p_value <= 1) {
			return p_value;
		}
		return size_t(1) << (64 - __builtin_clzll(static_cast<unsigned long long>(p_value - 1)));
	}

	// The element area of a buffer of p_elements (no area for none); false
	// when it does not fit in 64 bits.
	static bool _get_alloc_size_checked(size_t p_elements, size_t *r_size) {
		size_t bytes = 0;
		if (__builtin_mul_overflow(p_elements, sizeof(T), &bytes) || bytes > (size_t(1) << 63)) {
			*r_size = 0;
			return false;
		}
		*r_size = _next_power_of_2(bytes);
		return true;
	}

	static size_t _get_alloc_size(size_t p_elements) {
		return _next_power_of_2(p_elements * sizeof(T));
	}

	// Makes the buffer exclusive to this handle. False, with the buffer still
	// shared, when the copy could not be allocated.
	bool _copy_on_write() {
		if (_ptr == nullptr || _refcount_of(_ptr)->load(std::memory_order_acquire) <= 1) {
			return true;
		}

		const int64_t current_size = *_size_of(_ptr);
		void *mem_new = Memory::alloc_static(_get_alloc_size(static_cast<size_t>(current_size)), true);
		if (mem_new == nullptr) {
			err_print_error("_copy_on_write", __FILE__, 320, "Parameter \"mem_new\" is null.");
			return false;
		}

		T *new_ptr = static_cast<T *>(mem_new);
		new (_refcount_of(new_ptr)) std::atomic<uint64_t>(1);
		*_size_of(new_ptr) = current_size;
		if constexpr (std::is_trivially_copyable_v<T>) {
			std::memcpy(static_cast<void *>(new_ptr), _ptr, static_cast<size_t>(current_size) * sizeof(T));
		} else {
			for (int64_t i = 0; i < current_size; i++) {
				new (new_ptr + i) T(_ptr[i]);
			}
		}

		_unref();
		_ptr = new_ptr;
		return true;
	}

	void _unref() {
		if (_ptr == nullptr) {
			return;
		}
		if (_refcount_of(_ptr)->fetch_sub(1, std::memory_order_acq_rel) == 1) {
			if constexpr (!std::is_trivially_destructible_v<T>) {
				const int64_t current_size = *_size_of(_ptr);
				for (int64_t i = 0; i < current_size; i++) {
					_ptr[i].~T();
				}
			}
			Memory::free_static(_ptr, true);
		}
		_ptr = nullptr;
	}

	// Shares p_from's block, unless its last holder is already releasing it
	// (count 0): then this handle stays empty.
	void _ref(const CowData &p_from) {
		if (_ptr == p_from._ptr) {
			return;
		}
		_unref();
		if (p_from._ptr == nullptr) {
			return;
		}
		std::atomic<uint64_t> *refcount = _refcount_of(p_from._ptr);
		uint64_t count = refcount->load(std::memory_order_acquire);
		while (count != 0) {
			if (refcount->compare_exchange_weak(count, count + 1, std::memory_order_acq_rel)) {
				_ptr = p_from._ptr;
				return;
			}
		}
	}

	Error _realloc(size_t p_alloc_size) {
		void *mem_new = Memory::realloc_static(_ptr, p_alloc_size, true);
		if (mem_new == nullptr) {
			err_print_error("_realloc", __FILE__, 431, "Parameter \"mem_new\" is null.");
			return ERR_OUT_OF_MEMORY;
		}
		_ptr = static_cast<T *>(mem_new);
		return OK;
	}

public:
	CowData() = default;
	CowData(const CowData &p_from) { _ref(p_from); }
	CowData(CowData &&p_from) noexcept :
			_ptr(p_from._ptr) {
		p_from._ptr = nullptr;
	}
	~CowData() { _unref(); }

	CowData &operator=(const CowData &p_from) {
		_ref(p_from);
		return *this;
	}
	CowData &operator=(CowData &&p_from) noexcept {
		if (this != &p_from) {
			_unref();
			_ptr = p_from._ptr;
			p_from._ptr = nullptr;
		}
		return *this;
	}

	int64_t size() const { return _ptr != nullptr ? *_size_of(_ptr) : 0; }
	bool is_empty() const { return _ptr == nullptr; }

	const T *ptr() const { return _ptr; }

	T *ptrw() {
		if (!_copy_on_write()) {
			// Handing out the shared block would let this writer change what
			// other handles see.
			err_print_error("ptrw", __FILE__, __LINE__, "FATAL: Condition \"!_copy_on_write()\" is true.");
			err_stop_process();
		}
		return _ptr;
	}

	const T &get(int64_t p_index) const {
		if (p_index < 0 || p_index >= size()) [[unlikely]] {
			err_print_index_error("get", __FILE__, 225, p_index, size(), "p_index", "size()", "", false, true);
			err_stop_process();
		}
		return _ptr[p_index];
	}

	void set(int64_t p_index, const T &p_elem) {
		if (p_index < 0 || p_index >= size()) [[unlikely]] {
			err_print_index_error("set", __FILE__, 213, p_index, size(), "p_index", "size()");
			return;
		}
		if (!_copy_on_write()) {
			return;
		}
		_ptr[p_index] = p_elem;
	}

	Error resize(int64_t p_size);

	void remove_at(int64_t p_index) {
		const int64_t len = size();
		if (p_index < 0 || p_index >= len) [[unlikely]] {
			err_print_index_error("remove_at", __FILE__, 234, p_index, len, "p_index", "size()");
			return;
		}
		if (!_copy_on_write()) {
			return;
		}
		for (int64_t i = p_index; i < len - 1; i++) {
			_ptr[i] = std::move(_ptr[i + 1]);
		}
		resize(len - 1);
	}

	int64_t find(const T &p_value) const {
		const int64_t len = size();
		for (int64_t i = 0; i < len; i++) {
			if (_ptr[i] == p_value) {
				return i;
			}
		}
		return -1;
	}
};

template <typename T>
Error CowData<T>::resize(int64_t p_size) {
	if (p_size < 0) [[unlikely]] {
		err_print_error("resize", __FILE__, 349, "Condition \"p_size < 0\" is true. Returning: ERR_INVALID_PARAMETER");
		return ERR_INVALID_PARAMETER;
	}

	const int64_t current_size = size();
	if (p_size == current_size) {
		return OK;
	}
	if (p_size == 0) {
		// Only this handle's reference goes; other holders keep the block.
		_unref();
		return OK;
	}

	if (!_copy_on_write()) {
		return ERR_OUT_OF_MEMORY;
	}

	size_t alloc_size = 0;
	if (!_get_alloc_size_checked(static_cast<size_t>(p_size), &alloc_size)) {
		err_print_error("resize", __FILE__, 368, "Condition \"!_get_alloc_size_checked(p_size, &alloc_size)\" is true. Returning: ERR_OUT_OF_MEMORY");
		return ERR_OUT_OF_MEMORY;
	}
	const size_t current_alloc_size = _ptr != nullptr ? _get_alloc_size(static_cast<size_t>(current_size)) : 0;

	if (p_size > current_size) {
		if (alloc_size != current_alloc_size) {
			if (_ptr == nullptr) {
				void *mem_new = Memory::alloc_static(alloc_size, true);
				if (mem_new == nullptr) {
					err_print_error("resize", __FILE__, 375, "Parameter \"mem_new\" is null.");
					return ERR_OUT_OF_MEMORY;
				}
				_ptr = static_cast<T *>(mem_new);
				new (_refcount_of(_ptr)) std::atomic<uint64_t>(1);
				*_size_of(_ptr) = 0;
			} else if (_realloc(alloc_size) != OK) {
				return ERR_OUT_OF_MEMORY;
			}
		}
		// Plain elements are left as the memory holds them.
		if constexpr (!std::is_trivially_default_constructible_v<T>) {
			for (int64_t i = *_size_of(_ptr); i < p_size; i++) {
				new (_ptr + i) T();
			}
		}
		*_size_of(_ptr) = p_size;
	} else {
		if constexpr (!std::is_trivially_destructible_v<T>) {
			for (int64_t i = p_size; i < current_size; i++) {
				_ptr[i].~T();
			}
		}
		// Counted before the reallocation: should it fail, the old (larger)
		// block stays, holding no destroyed element.
		*_size_of(_ptr) = p_size;
		if (alloc_size != current_alloc_size && _realloc(alloc_size) != OK) {
			return ERR_OUT_OF_MEMORY;
		}
	}
	return OK;
}

} // namespace velmor
