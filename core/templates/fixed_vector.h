#pragma once

// FixedVector: an array of compile-time capacity stored inside the object.

#include "core/error/error_list.h"
#include "core/error/error_macros.h"
#include "core/templates/span.h"

#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

// An array whose capacity is fixed at compile time, with its elements inside
// the object itself: it never touches the heap. Elements [0, size) are
// constructed; the rest of the storage holds no objects. Going past the
// capacity is reported and refused.
//
// Ownership: a plain value with its elements inside; it never allocates.
// Threads: no locking: any number of readers, or one writer.
template <typename T, uint32_t CAPACITY>
class FixedVector {
	static_assert(CAPACITY > 0, "A fixed vector holds at least one element");

	alignas(T) uint8_t _data[CAPACITY * sizeof(T)];
	uint32_t _size = 0;

	T *_elements() { return reinterpret_cast<T *>(_data); }
	const T *_elements() const { return reinterpret_cast<const T *>(_data); }

	void _destroy_from(uint32_t p_from) {
		if constexpr (!std::is_trivially_destructible_v<T>) {
			for (uint32_t i = p_from; i < _size; i++) {
				_elements()[i].~T();
			}
		}
	}

	void _copy_from(const FixedVector &p_from) {
		for (uint32_t i = 0; i < p_from._size; i++) {
			::new (_elements() + i) T(p_from._elements()[i]);
		}
		_size = p_from._size;
	}

public:
	uint32_t size() const { return _size; }
	bool is_empty() const { return _size == 0; }

	T *ptr() { return _elements(); }
	const T *ptr() const { return _elements(); }

	operator Span<T>() const { return Span<T>(_elements(), _size); }

	T &operator[](uint32_t p_index) {
		CRASH_COND(p_index >= _size);
		return _elements()[p_index];
	}

	const T &operator[](uint32_t p_index) const {
		CRASH_COND(p_index >= _size);
		return _elements()[p_index];
	}

	void push_back(const T &p_elem) {
		ERR_FAIL_COND(_size >= CAPACITY);
		::new (_elements() + _size) T(p_elem);
		_size++;
	}

	// New elements are value-initialised: zero bytes for plain types.
	Error resize_initialized(uint32_t p_size) {
		ERR_FAIL_COND_V(p_size > CAPACITY, ERR_OUT_OF_MEMORY);
		if (p_size < _size) {
			_destroy_from(p_size);
		} else {
			for (uint32_t i = _size; i < p_size; i++) {
				::new (_elements() + i) T();
			}
		}
		_size = p_size;
		return OK;
	}

	FixedVector() {}

	FixedVector(const FixedVector &p_from) {
		_copy_from(p_from);
	}

	FixedVector &operator=(const FixedVector &p_from) {
		if (this != &p_from) {
			_destroy_from(0);
			_size = 0;
			_copy_from(p_from);
		}
		return *this;
	}

	~FixedVector() {
		_destroy_from(0);
	}
};
