#pragma once

// The library's growable array: owned by one holder, never shared. Capacity
// doubles on push_back and is rounded up to powers of two by reserve and
// resize; it never shrinks. Running out of memory stops the process.
//
// The line numbers passed with the reports below are fixed: tools that read
// the runtime's log key on them.

#include <velmor_cpp/core/error_macros.h>
#include <velmor_cpp/core/memory.h>

#include <cstdint>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

namespace velmor {

template <typename T>
class LocalVector {
	uint32_t count = 0;
	uint32_t capacity = 0;
	T *data = nullptr;

	static uint64_t _next_power_of_2(uint64_t p_value) {
		if (p_value <= 1) {
			return p_value;
		}
		return uint64_t(1) << (64 - __builtin_clzll(p_value - 1));
	}

	// Reallocates the data to p_capacity elements; stops the process when
	// that fails or the capacity cannot be represented.
	void _set_capacity(uint64_t p_capacity, const char *p_function, int p_line) {
		if (p_capacity <= UINT32_MAX) {
			data = static_cast<T *>(Memory::realloc_static(data, static_cast<size_t>(p_capacity) * sizeof(T)));
		} else {
			data = nullptr;
		}
		if (data == nullptr) [[unlikely]] {
			err_print_error(p_function, __FILE__, p_line, "FATAL: Condition \"!data\" is true.", "Out of memory");
			err_stop_process();
		}
		capacity = static_cast<uint32_t>(p_capacity);
	}

public:
	LocalVector() = default;
	LocalVector(std::initializer_list<T> p_init) {
		reserve(static_cast<uint32_t>(p_init.size()));
		for (const T &element : p_init) {
			push_back(element);
		}
	}
	LocalVector(const LocalVector &p_from) {
		reserve(p_from.count);
		for (uint32_t i = 0; i < p_from.count; i++) {
			push_back(p_from.data[i]);
		}
	}
	LocalVector(LocalVector &&p_from) noexcept :
			count(p_from.count),
			capacity(p_from.capacity),
			data(p_from.data) {
		p_from.count = 0;
		p_from.capacity = 0;
		p_from.data = nullptr;
	}
	~LocalVector() { reset(); }

	LocalVector &operator=(const LocalVector &p_from) {
		if (this != &p_from) {
			resize(0);
			reserve(p_from.count);
			for (uint32_t i = 0; i < p_from.count; i++) {
				push_back(p_from.data[i]);
			}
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

	void push_back(T p_elem) {
		if (count == capacity) {
			_set_capacity(capacity == 0 ? 1 : uint64_t(capacity) * 2, "push_back", 66);
		}
		new (data + count) T(std::move(p_elem));
		count++;
	}

	void remove_at(uint32_t p_index) {
		if (p_index >= count) [[unlikely]] {
			err_print_index_error("remove_at", __FILE__, 77, p_index, count, "p_index", "count");
			return;
		}
		count--;
		for (uint32_t i = p_index; i < count; i++) {
			data[i] = std::move(data[i + 1]);
		}
		if constexpr (!std::is_trivially_destructible_v<T>) {
			data[count].~T();
		}
	}

	void reserve(uint32_t p_size) {
		const uint64_t wanted = _next_power_of_2(p_size);
		if (wanted > capacity) {
			_set_capacity(wanted, "reserve", 147);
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
			if (p_size > capacity) {
				_set_capacity(_next_power_of_2(p_size), "resize", 164);
			}
			for (uint32_t i = count; i < p_size; i++) {
				// Value-initialization: plain types come out zero-filled.
				new (data + i) T();
			}
			count = p_size;
		}
	}

	// Destroys the elements and frees the data.
	void reset() {
		resize(0);
		if (data != nullptr) {
			Memory::free_static(data);
			data = nullptr;
		}
		capacity = 0;
	}

	void clear() { resize(0); }

	T &operator[](uint32_t p_index) {
		if (p_index >= count) [[unlikely]] {
			err_print_index_error("operator[]", __FILE__, 175, p_index, count, "p_index", "count", "", false, true);
			err_stop_process();
		}
		return data[p_index];
	}
	const T &operator[](uint32_t p_index) const {
		if (p_index >= count) [[unlikely]] {
			err_print_index_error("operator[]", __FILE__, 179, p_index, count, "p_index", "count", "", false, true);
			err_stop_process();
		}
		return data[p_index];
	}

	int64_t find(const T &p_value) const {
		for (uint32_t i = 0; i < count; i++) {
			if (data[i] == p_value) {
				return i;
			}
		}
		return -1;
	}

	uint32_t size() const { return count; }
	uint32_t get_capacity() const { return capacity; }
	bool is_empty() const { return count == 0; }
	const T *ptr() const { return data; }
	T *ptr() { return data; }

	T *begin() { return data; }
	T *end() { return data + count; }
	const T *begin() const { return data; }
	const T *end() const { return data + count; }
};

} // namespace velmor
