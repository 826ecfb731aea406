#pragma once

// Span: a read-only view of contiguous elements.

#include "core/error/error_macros.h"

#include <cstdint>

// Read-only view of contiguous elements owned by someone else: a pointer
// and a count, passed by value. It is valid only while the owner is neither
// changed nor destroyed.
template <typename T>
class Span {
	const T *_ptr = nullptr;
	uint64_t _len = 0;

public:
	constexpr const T *ptr() const { return _ptr; }
	constexpr uint64_t size() const { return _len; }
	constexpr bool is_empty() const { return _len == 0; }

	const T &operator[](uint64_t p_idx) const {
		CRASH_COND(p_idx >= _len);
		return _ptr[p_idx];
	}

	constexpr Span() = default;
	constexpr Span(const T *p_ptr, uint64_t p_len) :
			_ptr(p_ptr), _len(p_len) {}
};
