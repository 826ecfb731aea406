#pragma once

// LocalVector: a growable array owned by one object, never shared.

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
//
// Ownership: a plain value owning its buffer; copies copy the elements.
// Invalidates: growth (push_back, insert, resize, reserve) may move the
// buffer and removals shift the later elements: pointers taken before are
// stale.
// Fails: [] stops the program out of range; the removals and insert report
// a bad index and change nothing. Out of memory stops the program.
// Threads: no locking: one vector is one thread's, or its owner serialises
// writers.
// The members keep plain names, without the underscore of private members:
// reports print them ("... is out of bounds (count = 3).").
template <typename T, bool exact_capacity = false>
class LocalVector {
	uint32_t count = 0;
	uint32_t capacity = 0;
	T *data = nullptr;

public:
	uint32_t size() const { return count; }
	bool is_empty() const { return count == 0; }
	uint32_t get_capacity() const { return capacity; }

	T *ptr() { return data; }
	const T *ptr() const { return data; }

	T *begin() { return data; }
	T *end() { return data + count; }
	const T *begin() const { return data; }
	const T *end() const { return data + count; }

	T &operator[](uint32_t p_index) {
		CRASH_BAD_UNSIGNED_INDEX(p_index, count);
		return data[p_index];
	}

	const T &operator[](uint32_t p_index) const {
		CRASH_BAD_UNSIGNED_INDEX(p_index, count);
		return data[p_index];
	}

	void reserve(uint32_t p_size) {
		if (p_size > capacity) {
			if constexpr (exact_capacity) {
				capacity = p_size;
			} else {
				uint32_t grown = capacity + ((capacity + 1) >> 1);
				if (grown < p_size) {
					grown = p_size;
				}
				capacity = grown < 2 ? 2 : grown;
			}
			data = static_cast<T *>(Memory::realloc_static(data, size_t(capacity) * sizeof(T), false));
			CRASH_COND_MSG(!data, "Out of memory");
		} else if (p_size < count) {
			if (is_print_verbose_enabled()) {
				WARN_PRINT("reserve() called with a capacity smaller than the current size. This is likely a mistake.");
			}
		}
	}

	void resize(uint32_t p_size) {
		if (p_size < count) {
			if constexpr (!std::is_trivially_destructible_v<T>) {
				for (uint32_t i = p_size; i < count; i++) {
					data[i].~T();
				}
			}
			count = p_size;
		} else if (p_size > count) {
			reserve(p_size);
			if constexpr (!std::is_trivially_constructible_v<T>) {
				for (uint32_t i = count; i < p_size; i++) {
					::new (data + i) T();
				}
			}
			count = p_size;
		}
	}

	// The element is taken by value, so an element of this vector can be
	// passed: the copy exists before the buffer can move.
	void push_back(T p_elem) {
		if (count == capacity) {
			reserve(count + 1);
		}
		::new (data + count) T(std::move(p_elem));
		count++;
	}

	// Inserts before the element at p_pos; p_pos == size() appends.
	void insert(uint32_t p_pos, T p_val) {
		ERR_FAIL_UNSIGNED_INDEX(p_pos, count + 1);
		if (p_pos == count) {
			push_back(std::move(p_val));
			return;
		}
		resize(count + 1);
		for (uint32_t i = count - 1; i > p_pos; i--) {
			data[i] = std::move(data[i - 1]);
		}
		data[p_pos] = std::move(p_val);
	}

	// Removes the element and closes the gap, keeping the order.
	void remove_at(uint32_t p_index) {
		ERR_FAIL_UNSIGNED_INDEX(p_index, count);
		count--;
		if constexpr (std::is_trivially_copyable_v<T>) {
			memmove(static_cast<void *>(data + p_index), static_cast<const void *>(data + p_index + 1), size_t(count - p_index) * sizeof(T));
		} else {
			for (uint32_t i = p_index; i < count; i++) {
				data[i] = std::move(data[i + 1]);
			}
		}
		if constexpr (!std::is_trivially_destructible_v<T>) {
			data[count].~T();
		}
	}

	// Removes the element by moving the last one into its place.
	void remove_at_unordered(uint32_t p_index) {
		ERR_FAIL_UNSIGNED_INDEX(p_index, count);
		count--;
		if (p_index < count) {
			data[p_index] = std::move(data[count]);
		}
		if constexpr (!std::is_trivially_destructible_v<T>) {
			data[count].~T();
		}
	}

	// Lowest index of an element equal to p_val, or -1.
	int64_t find(const T &p_val) const {
		for (uint32_t i = 0; i < count; i++) {
			if (data[i] == p_val) {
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
		if (data) {
			Memory::free_static(data, false);
			data = nullptr;
			capacity = 0;
		}
	}

	LocalVector() {}

	LocalVector(std::initializer_list<T> p_init) {
		reserve(uint32_t(p_init.size()));
		for (const T &element : p_init) {
			::new (data + count) T(element);
			count++;
		}
	}

	LocalVector(const LocalVector &p_from) {
		reserve(p_from.count);
		for (uint32_t i = 0; i < p_from.count; i++) {
			::new (data + i) T(p_from.data[i]);
		}
		count = p_from.count;
	}

	LocalVector(LocalVector &&p_from) noexcept {
		count = p_from.count;
		capacity = p_from.capacity;
		data = p_from.data;
		p_from.count = 0;
		p_from.capacity = 0;
		p_from.data = nullptr;
	}

	LocalVector &operator=(const LocalVector &p_from) {
		resize(p_from.count);
		for (uint32_t i = 0; i < p_from.count; i++) {
			data[i] = p_from.data[i];
		}
		return *this;
	}

	LocalVector &operator=(LocalVector &&p_from) noexcept {
		if (this != &p_from) {
			reset();
			count = p_from.count;
			capacity = p_from.capacity;
			data = p_from.data;
			p_from.count = 0;
			p_from.capacity = 0;
			p_from.data = nullptr;
		}
		return *this;
	}

	~LocalVector() {
		if (data) {
			reset();
		}
	}
};
