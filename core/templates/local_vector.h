#pragma once

#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/string/print_string.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

// Unshared growable array: one buffer owned by one object, with no reference
// count, no header and no locking. Copying a local vector copies its
// elements.
//
// The buffer grows by reallocation, which moves the elements bytewise, so
// element types must stay valid when moved in memory. Elements whose
// default construction does nothing are never constructed when slots come
// into use, and types without a destructor are never destroyed. clear() and
// the removals keep the buffer; only reset() and destruction free it.
//
// With exact_capacity set, growth allocates exactly the requested number of
// slots instead of half again the capacity.
template <typename T, bool exact_capacity = false>
class LocalVector {
	uint32_t _count = 0;
	uint32_t _capacity = 0;
	T *_data = nullptr;

public:
	uint32_t size() const { return _count; }
	bool is_empty() const { return _count == 0; }
	uint32_t get_capacity() const { return _capacity; }

	T *ptr() { return _data; }
	const T *ptr() const { return _data; }

	T *begin() { return _data; }
	T *end() { return _data + _count; }
	const T *begin() const { return _data; }
	const T *end() const { return _data + _count; }

	T &operator[](uint32_t p_index) {
		CRASH_BAD_UNSIGNED_INDEX(p_index, _count);
		return _data[p_index];
	}

	const T &operator[](uint32_t p_index) const {
		CRASH_BAD_UNSIGNED_INDEX(p_index, _count);
		return _data[p_index];
	}

	void reserve(uint32_t p_size) {
		if (p_size > _capacity) {
			if constexpr (exact_capacity) {
				_capacity = p_size;
			} else {
				uint32_t grown = _capacity + ((_capacity + 1) >> 1);
				if (grown < p_size) {
					grown = p_size;
				}
				_capacity = grown < 2 ? 2 : grown;
			}
			_data = static_cast<T *>(Memory::realloc_static(_data, size_t(_capacity) * sizeof(T), false));
			CRASH_COND_MSG(!_data, "Out of memory");
		} else if (p_size < _count) {
			if (is_print_verbose_enabled()) {
				WARN_PRINT("reserve() called with a capacity smaller than the current size. This is likely a mistake.");
			}
		}
	}

	void resize(uint32_t p_size) {
		if (p_size < _count) {
			if constexpr (!std::is_trivially_destructible_v<T>) {
				for (uint32_t i = p_size; i < _count; i++) {
					_data[i].~T();
				}
			}
			_count = p_size;
		} else if (p_size > _count) {
			reserve(p_size);
			if constexpr (!std::is_trivially_constructible_v<T>) {
				for (uint32_t i = _count; i < p_size; i++) {
					::new (_data + i) T();
				}
			}
			_count = p_size;
		}
	}

	// The element is taken by value, so an element of this vector can be
	// passed: the copy exists before the buffer can move.
	void push_back(T p_elem) {
		if (_count == _capacity) {
			reserve(_count + 1);
		}
		::new (_data + _count) T(std::move(p_elem));
		_count++;
	}

	// Inserts before the element at p_pos; p_pos == size() appends.
	void insert(uint32_t p_pos, T p_val) {
		ERR_FAIL_UNSIGNED_INDEX(p_pos, _count + 1);
		if (p_pos == _count) {
			push_back(std::move(p_val));
			return;
		}
		resize(_count + 1);
		for (uint32_t i = _count - 1; i > p_pos; i--) {
			_data[i] = std::move(_data[i - 1]);
		}
		_data[p_pos] = std::move(p_val);
	}

	// Removes the element and closes the gap, keeping the order.
	void remove_at(uint32_t p_index) {
		ERR_FAIL_UNSIGNED_INDEX(p_index, _count);
		_count--;
		if constexpr (std::is_trivially_copyable_v<T>) {
			memmove(static_cast<void *>(_data + p_index), static_cast<const void *>(_data + p_index + 1), size_t(_count - p_index) * sizeof(T));
		} else {
			for (uint32_t i = p_index; i < _count; i++) {
				_data[i] = std::move(_data[i + 1]);
			}
		}
		if constexpr (!std::is_trivially_destructible_v<T>) {
			_data[_count].~T();
		}
	}

	// Removes the element by moving the last one into its place.
	void remove_at_unordered(uint32_t p_index) {
		ERR_FAIL_UNSIGNED_INDEX(p_index, _count);
		_count--;
		if (p_index < _count) {
			_data[p_index] = std::move(_data[_count]);
		}
		if constexpr (!std::is_trivially_destructible_v<T>) {
			_data[_count].~T();
		}
	}

	// Lowest index of an element equal to p_val, or -1.
	int64_t find(const T &p_val) const {
		for (uint32_t i = 0; i < _count; i++) {
			if (_data[i] == p_val) {
				return i;
			}
		}
		return -1;
	}

	void erase(const T &p_val) {
		const int64_t idx = find(p_val);
		if (idx >= 0) {
			remove_at(uint32_t(idx));
		}
	}

	void erase_unordered(const T &p_val) {
		const int64_t idx = find(p_val);
		if (idx >= 0) {
			remove_at_unordered(uint32_t(idx));
		}
	}

	// Destroys every element; the buffer stays for the next fill.
	void clear() {
		resize(0);
	}

	// Destroys every element and frees the buffer.
	void reset() {
		clear();
		if (_data) {
			Memory::free_static(_data, false);
			_data = nullptr;
			_capacity = 0;
		}
	}

	LocalVector() {}

	LocalVector(std::initializer_list<T> p_init) {
		reserve(uint32_t(p_init.size()));
		for (const T &element : p_init) {
			::new (_data + _count) T(element);
			_count++;
		}
	}

	LocalVector(const LocalVector &p_from) {
		reserve(p_from._count);
		for (uint32_t i = 0; i < p_from._count; i++) {
			::new (_data + i) T(p_from._data[i]);
		}
		_count = p_from._count;
	}

	LocalVector(LocalVector &&p_from) noexcept {
		_count = p_from._count;
		_capacity = p_from._capacity;
		_data = p_from._data;
		p_from._count = 0;
		p_from._capacity = 0;
		p_from._data = nullptr;
	}

	LocalVector &operator=(const LocalVector &p_from) {
		resize(p_from._count);
		for (uint32_t i = 0; i < p_from._count; i++) {
			_data[i] = p_from._data[i];
		}
		return *this;
	}

	LocalVector &operator=(LocalVector &&p_from) noexcept {
		if (this != &p_from) {
			reset();
			_count = p_from._count;
			_capacity = p_from._capacity;
			_data = p_from._data;
			p_from._count = 0;
			p_from._capacity = 0;
			p_from._data = nullptr;
		}
		return *this;
	}

	~LocalVector() {
		if (_data) {
			reset();
		}
	}
};
