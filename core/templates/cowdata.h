#pragma once

// CowData: the shared copy-on-write buffer behind Vector and the strings.

#include "core/error/error_list.h"
#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/string/print_string.h"
#include "core/templates/safe_refcount.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

// Element types whose default value is all zero bytes. New elements of such
// types are brought to life with one zero fill instead of a constructor
// call per element. Plain numbers, pointers and records of them qualify by
// default; handle types whose null state is all zeros (strings, references,
// nested buffers) opt in with a specialisation next to their definition.
template <typename T>
struct is_zero_constructible : std::is_trivially_default_constructible<T> {};

template <typename T>
inline constexpr bool is_zero_constructible_v = is_zero_constructible<T>::value;

// Shared copy-on-write storage: one pointer to element 0 of a heap block
// whose 32-byte header holds the reference count, the capacity and the size.
// Copies share the block; the first write through a handle whose block is
// shared gives that handle a private copy.
//
// Elements are relocated as raw bytes (block reallocation, memory moves
// inside the block), so element types must stay valid when moved in memory.
// Between blocks they are copied with their copy constructor.
//
// Ownership: copies share one heap block through its reference count; the
// handle that drops the last reference frees it.
// Invalidates: ptrw(), set, resize, reserve, insert and remove_at give a
// handle whose block is shared a private copy first, and resizing may move
// the block: element pointers taken before any of them are stale.
// Fails: allocation failures are reported and answer ERR_OUT_OF_MEMORY; get
// out of range and a failed private copy for ptrw() stop the program.
// Threads: copies may live on different threads (the count is atomic); one
// handle is one thread's.
template <typename T>
class CowData {
public:
	typedef int64_t Size;
	typedef uint64_t USize;

private:
	// Block layout, in bytes from the block start.
	static constexpr USize REF_COUNT_OFFSET = 0;
	static constexpr USize CAPACITY_OFFSET = 8;
	static constexpr USize SIZE_OFFSET = 16;
	static constexpr USize DATA_OFFSET = 32;

	T *_ptr = nullptr;

	static uint8_t *_block_of(T *p_ptr) {
		return reinterpret_cast<uint8_t *>(p_ptr) - DATA_OFFSET;
	}
	static AtomicNumber<uint64_t> *_refcount_of(T *p_ptr) {
		return reinterpret_cast<AtomicNumber<uint64_t> *>(_block_of(p_ptr) + REF_COUNT_OFFSET);
	}
	static USize *_capacity_of(T *p_ptr) {
		return reinterpret_cast<USize *>(_block_of(p_ptr) + CAPACITY_OFFSET);
	}
	static Size *_size_of(T *p_ptr) {
		return reinterpret_cast<Size *>(_block_of(p_ptr) + SIZE_OFFSET);
	}

	USize _get_capacity() const {
		return _ptr ? *_capacity_of(_ptr) : 0;
	}
	bool _is_shared() const {
		return _refcount_of(_ptr)->get() != 1;
	}

	// Half again: x + ceil(x / 2).
	static USize _grow(USize p_x) {
		return p_x + ((p_x + 1) >> 1);
	}
	// Capacity for a needed size grown past the current capacity.
	static USize _grown_capacity(USize p_capacity, USize p_needed) {
		USize c = _grow(p_capacity);
		if (c < p_needed) {
			c = p_needed;
		}
		return c < 2 ? 2 : c;
	}

	// Byte size of a block for a capacity, or false when it does not fit.
	static bool _block_bytes(USize p_capacity, size_t &r_bytes) {
		size_t elements = 0;
		if (__builtin_mul_overflow(p_capacity, sizeof(T), &elements)) {
			return false;
		}
		return !__builtin_add_overflow(elements, size_t(DATA_OFFSET), &r_bytes);
	}

	// Element helpers. Ranges are given as first and count.

	static void _construct(T *p_dst, Size p_count) {
		if (p_count <= 0) {
			return;
		}
		if constexpr (is_zero_constructible_v<T>) {
			memset(static_cast<void *>(p_dst), 0, size_t(p_count) * sizeof(T));
		} else {
			for (Size i = 0; i < p_count; i++) {
				::new (p_dst + i) T();
			}
		}
	}

	static void _copy_construct(T *p_dst, const T *p_src, Size p_count) {
		if (p_count <= 0) {
			return;
		}
		if constexpr (std::is_trivially_copyable_v<T>) {
			memcpy(static_cast<void *>(p_dst), static_cast<const void *>(p_src), size_t(p_count) * sizeof(T));
		} else {
			for (Size i = 0; i < p_count; i++) {
				::new (p_dst + i) T(p_src[i]);
			}
		}
	}

	static void _destroy(T *p_ptr, Size p_count) {
		if constexpr (!std::is_trivially_destructible_v<T>) {
			for (Size i = 0; i < p_count; i++) {
				p_ptr[i].~T();
			}
		}
	}

	// Drops one reference of a block; the last one destroys the elements
	// and frees the block.
	static void _release(T *p_ptr) {
		if (p_ptr == nullptr) {
			return;
		}
		if (_refcount_of(p_ptr)->decrement() != 0) {
			return;
		}
		_destroy(p_ptr, *_size_of(p_ptr));
		Memory::free_static(_block_of(p_ptr), false);
	}

	// Whether a value lives inside this handle's block.
	bool _holds(const T *p_value) const {
		if (_ptr == nullptr) {
			return false;
		}
		const T *end = _ptr + *_size_of(_ptr);
		return !std::less<const T *>()(p_value, _ptr) && std::less<const T *>()(p_value, end);
	}

	Error _alloc_exact(USize p_capacity);
	Error _realloc_exact(USize p_capacity);
	Error copy_with_gap(USize p_capacity, Size p_head, Size p_gap, Size p_tail);
	Error _copy_on_write();
	void _ref(const CowData &p_from);
	void unref();

	template <typename V>
	Error _insert_unchecked(Size p_pos, V &&p_val);

public:
	Size size() const {
		return _ptr ? *_size_of(_ptr) : 0;
	}

	bool is_empty() const {
		return size() == 0;
	}

	const T *ptr() const {
		return _ptr;
	}

	const T &get(Size p_index) const {
		CRASH_BAD_INDEX(p_index, size());
		return _ptr[p_index];
	}

	T *ptrw() {
		CRASH_COND(_copy_on_write());
		return _ptr;
	}

	void set(Size p_index, const T &p_elem) {
		ERR_FAIL_INDEX(p_index, size());
		CRASH_COND(_copy_on_write());
		_ptr[p_index] = p_elem;
	}

	// p_initialize false sets the size without constructing the new
	// elements; only for element types that need no construction, and only
	// for callers that write every new element right afterwards.
	template <bool p_initialize = true>
	Error resize(Size p_size);

	// Growing mode follows the growth rule; exact mode allocates exactly the
	// requested capacity. Neither ever shrinks or changes the size.
	Error reserve(Size p_min_capacity, bool p_exact = false);

	Error insert(Size p_pos, const T &p_val);
	Error insert(Size p_pos, T &&p_val);

	void remove_at(Size p_index);

	void clear() {
		unref();
	}

	// Checks the block header and stops the program (VL_INVARIANT) when it is
	// damaged: the elements are aligned, the block has a live reference, a
	// capacity, and a size within it. Empty unless the build checks
	// invariants.
	void _validate() const {
#ifdef VL_INVARIANTS_ENABLED
		if (_ptr == nullptr) {
			return;
		}
		VL_INVARIANT(reinterpret_cast<uintptr_t>(_ptr) % alignof(T) == 0);
		VL_INVARIANT(_refcount_of(_ptr)->get() >= 1);
		VL_INVARIANT(*_capacity_of(_ptr) >= 1);
		VL_INVARIANT(*_size_of(_ptr) >= 0 && USize(*_size_of(_ptr)) <= *_capacity_of(_ptr));
#endif
	}

	CowData() {}

	CowData(const CowData &p_from) {
		_ref(p_from);
	}

	CowData(CowData &&p_from) noexcept {
		_ptr = p_from._ptr;
		p_from._ptr = nullptr;
	}

	CowData(std::initializer_list<T> p_init);

	CowData &operator=(const CowData &p_from) {
		_ref(p_from);
		return *this;
	}

	CowData &operator=(CowData &&p_from) noexcept {
		if (this != &p_from) {
			T *taken = p_from._ptr;
			p_from._ptr = nullptr;
			unref();
			_ptr = taken;
		}
		return *this;
	}

	~CowData() {
		unref();
	}
};

template <typename T>
Error CowData<T>::_alloc_exact(USize p_capacity) {
	// The block is as aligned as the system heap makes it (16 bytes), and
	// the elements start 32 bytes in. (Checked here, where T is complete:
	// a type may hold a CowData of itself.)
	static_assert(alignof(T) <= 16, "CowData elements are at most 16-byte aligned");

	void *mem_new = nullptr;
	size_t bytes = 0;
	if (_block_bytes(p_capacity, bytes)) {
		mem_new = Memory::alloc_static(bytes, false);
	}
	ERR_FAIL_NULL_V(mem_new, ERR_OUT_OF_MEMORY);

	uint8_t *block = static_cast<uint8_t *>(mem_new);
	::new (block + REF_COUNT_OFFSET) AtomicNumber<uint64_t>(1);
	*reinterpret_cast<USize *>(block + CAPACITY_OFFSET) = p_capacity;
	*reinterpret_cast<Size *>(block + SIZE_OFFSET) = 0;
	_ptr = reinterpret_cast<T *>(block + DATA_OFFSET);
	return OK;
}

template <typename T>
Error CowData<T>::_realloc_exact(USize p_capacity) {
	void *mem_new = nullptr;
	size_t bytes = 0;
	if (_block_bytes(p_capacity, bytes)) {
		mem_new = Memory::realloc_static(_block_of(_ptr), bytes, false);
	}
	ERR_FAIL_NULL_V(mem_new, ERR_OUT_OF_MEMORY);

	uint8_t *block = static_cast<uint8_t *>(mem_new);
	*reinterpret_cast<USize *>(block + CAPACITY_OFFSET) = p_capacity;
	_ptr = reinterpret_cast<T *>(block + DATA_OFFSET);
	return OK;
}

// Builds a fresh block: the first p_head elements, p_gap unconstructed slots
// for the caller to fill at once, then the last p_tail elements. The old
// block loses this handle's reference.
template <typename T>
Error CowData<T>::copy_with_gap(USize p_capacity, Size p_head, Size p_gap, Size p_tail) {
	T *old = _ptr;
	_ptr = nullptr;

	Error err = _alloc_exact(p_capacity);
	if (err != OK) {
		_ptr = old;
		return err;
	}

	if (old) {
		const Size old_size = *_size_of(old);
		_copy_construct(_ptr, old, p_head);
		_copy_construct(_ptr + p_head + p_gap, old + old_size - p_tail, p_tail);
		*_size_of(_ptr) = p_head + p_gap + p_tail;
		_release(old);
	} else {
		*_size_of(_ptr) = p_gap;
	}
	return OK;
}

template <typename T>
Error CowData<T>::_copy_on_write() {
	if (_ptr == nullptr || !_is_shared()) {
		return OK;
	}
	return copy_with_gap(_get_capacity(), size(), 0, 0);
}

template <typename T>
void CowData<T>::unref() {
	T *old = _ptr;
	_ptr = nullptr;
	_release(old);
}

template <typename T>
void CowData<T>::_ref(const CowData &p_from) {
	T *from = p_from._ptr;
	if (_ptr == from) {
		return;
	}
	// The new reference is taken before the old one is dropped: p_from may
	// live inside the block this handle is about to release.
	T *taken = nullptr;
	if (from && _refcount_of(from)->conditional_increment() != 0) {
		taken = from;
	}
	unref();
	_ptr = taken;
}

template <typename T>
template <bool p_initialize>
Error CowData<T>::resize(Size p_size) {
	static_assert(p_initialize || std::is_trivially_default_constructible_v<T>, "Only elements that need no construction can be left uninitialised");

	ERR_FAIL_COND_V(p_size < 0, ERR_INVALID_PARAMETER);

	if (_ptr == nullptr) {
		if (p_size == 0) {
			return OK;
		}
		Error err = _alloc_exact(USize(p_size) < 2 ? 2 : USize(p_size));
		if (err != OK) {
			return err;
		}
		if constexpr (p_initialize) {
			_construct(_ptr, p_size);
		}
		*_size_of(_ptr) = p_size;
		return OK;
	}

	const Size cur_size = size();
	if (p_size == cur_size) {
		return OK;
	}

	const USize capacity = _get_capacity();

	if (p_size < cur_size) {
		if (p_size == 0) {
			unref();
			return OK;
		}
		const bool shrink = USize(p_size) < (capacity >> 2);
		if (_is_shared()) {
			return copy_with_gap(shrink ? _grow(USize(p_size)) : capacity, p_size, 0, 0);
		}
		_destroy(_ptr + p_size, cur_size - p_size);
		if (shrink && _grow(USize(p_size)) < capacity) {
			Error err = _realloc_exact(_grow(USize(p_size)));
			CRASH_COND(err);
		}
		*_size_of(_ptr) = p_size;
		return OK;
	}

	if (_is_shared()) {
		const USize new_capacity = capacity >= USize(p_size) ? capacity : _grown_capacity(capacity, USize(p_size));
		Error err = copy_with_gap(new_capacity, cur_size, 0, 0);
		if (err != OK) {
			return err;
		}
	} else if (capacity < USize(p_size)) {
		Error err = _realloc_exact(_grown_capacity(capacity, USize(p_size)));
		if (err != OK) {
			return err;
		}
	}

	if constexpr (p_initialize) {
		_construct(_ptr + cur_size, p_size - cur_size);
	}
	*_size_of(_ptr) = p_size;
	return OK;
}

template <typename T>
Error CowData<T>::reserve(Size p_min_capacity, bool p_exact) {
	ERR_FAIL_COND_V(p_min_capacity < 0, ERR_INVALID_PARAMETER);

	if (_ptr == nullptr) {
		if (p_min_capacity == 0) {
			return OK;
		}
		if (p_exact) {
			return _alloc_exact(USize(p_min_capacity));
		}
		return _alloc_exact(USize(p_min_capacity) < 2 ? 2 : USize(p_min_capacity));
	}

	const USize capacity = _get_capacity();
	if (capacity < USize(p_min_capacity)) {
		const USize new_capacity = p_exact ? USize(p_min_capacity) : _grown_capacity(capacity, USize(p_min_capacity));
		if (_is_shared()) {
			return copy_with_gap(new_capacity, size(), 0, 0);
		}
		return _realloc_exact(new_capacity);
	}

	if (p_min_capacity < size() && is_print_verbose_enabled()) {
		WARN_PRINT("reserve() called with a capacity smaller than the current size. This is likely a mistake.");
	}
	return OK;
}

template <typename T>
template <typename V>
Error CowData<T>::_insert_unchecked(Size p_pos, V &&p_val) {
	if (_ptr == nullptr) {
		Error err = _alloc_exact(2);
		if (err != OK) {
			return err;
		}
		*_size_of(_ptr) = 1;
		::new (_ptr) T(std::forward<V>(p_val));
		return OK;
	}

	const Size cur_size = size();
	const Size new_size = cur_size + 1;
	const USize capacity = _get_capacity();

	if (_is_shared()) {
		const USize new_capacity = capacity >= USize(new_size) ? capacity : _grown_capacity(capacity, USize(new_size));
		Error err = copy_with_gap(new_capacity, p_pos, 1, cur_size - p_pos);
		if (err != OK) {
			return err;
		}
	} else {
		if (capacity < USize(new_size)) {
			Error err = _realloc_exact(_grown_capacity(capacity, 0));
			if (err != OK) {
				return err;
			}
		}
		memmove(static_cast<void *>(_ptr + p_pos + 1), static_cast<const void *>(_ptr + p_pos), size_t(cur_size - p_pos) * sizeof(T));
		*_size_of(_ptr) = new_size;
	}
	::new (_ptr + p_pos) T(std::forward<V>(p_val));
	return OK;
}

template <typename T>
Error CowData<T>::insert(Size p_pos, const T &p_val) {
	const Size new_size = size() + 1;
	ERR_FAIL_INDEX_V(p_pos, new_size, ERR_INVALID_PARAMETER);
	if (_holds(&p_val)) {
		// The block may move or be released before the value is read.
		T copy(p_val);
		return _insert_unchecked(p_pos, std::move(copy));
	}
	return _insert_unchecked(p_pos, p_val);
}

template <typename T>
Error CowData<T>::insert(Size p_pos, T &&p_val) {
	const Size new_size = size() + 1;
	ERR_FAIL_INDEX_V(p_pos, new_size, ERR_INVALID_PARAMETER);
	if (_holds(&p_val)) {
		T copy(std::move(p_val));
		return _insert_unchecked(p_pos, std::move(copy));
	}
	return _insert_unchecked(p_pos, std::move(p_val));
}

template <typename T>
void CowData<T>::remove_at(Size p_index) {
	const Size prev_size = size();
	ERR_FAIL_INDEX(p_index, prev_size);

	if (prev_size == 1) {
		unref();
		return;
	}

	const Size new_size = prev_size - 1;
	const USize capacity = _get_capacity();
	const bool shrink = USize(new_size) < (capacity >> 2);

	if (_is_shared()) {
		Error err = copy_with_gap(shrink ? _grow(USize(new_size)) : capacity, p_index, 0, new_size - p_index);
		CRASH_COND(err);
		return;
	}

	_destroy(_ptr + p_index, 1);
	memmove(static_cast<void *>(_ptr + p_index), static_cast<const void *>(_ptr + p_index + 1), size_t(new_size - p_index) * sizeof(T));
	if (shrink && _grow(USize(new_size)) < capacity) {
		Error err = _realloc_exact(_grow(USize(new_size)));
		CRASH_COND(err);
	}
	*_size_of(_ptr) = new_size;
}

template <typename T>
CowData<T>::CowData(std::initializer_list<T> p_init) {
	if (p_init.size() == 0) {
		return; // An empty buffer holds no block.
	}
	CRASH_COND(_alloc_exact(p_init.size()));
	_copy_construct(_ptr, p_init.begin(), Size(p_init.size()));
	*_size_of(_ptr) = Size(p_init.size());
}
