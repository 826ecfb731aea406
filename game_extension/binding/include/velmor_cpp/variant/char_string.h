#pragma once

// Zero-terminated character strings of 8-bit, 16-bit, 32-bit and wide
// characters, owned in a copy-on-write buffer: the texts the library hands
// to the engine's printers and receives from String's conversions. The size
// counts the terminating zero; a string made empty by construction or
// assignment has no buffer at all, while one converted from a String always
// has one (an empty String gives size 1).
//
// A value type. Threads: copies may live on different threads (the buffer's
// count changes atomically); one string is not synchronized.

#include <velmor_cpp/core/error_list.h>
#include <velmor_cpp/templates/cowdata.h>

#include <cstdint>

namespace velmor {

template <typename T>
class CharStringBase {
	CowData<T> _cowdata;

	// The static empty text of this width.
	static const T _empty[1];

public:
	// What the writable subscript returns: reading gives the element, writing
	// stores one element after making the buffer unique (an index outside
	// 0 to size - 1 is reported and writes nothing).
	class ElementProxy {
		int64_t _index;
		CowData<T> &_cowdata;

	public:
		ElementProxy(int64_t p_index, CowData<T> &p_cowdata) :
				_index(p_index), _cowdata(p_cowdata) {}
		operator T() const { return _cowdata.get(_index); }
		ElementProxy &operator=(T p_value) {
			_cowdata.set(_index, p_value);
			return *this;
		}
	};

	CharStringBase() = default;
	CharStringBase(const T *p_text) { copy_from(p_text); }
	CharStringBase(const CharStringBase &p_other) = default;
	CharStringBase(CharStringBase &&p_other) noexcept = default;
	CharStringBase &operator=(const CharStringBase &p_other) = default;
	CharStringBase &operator=(CharStringBase &&p_other) noexcept = default;
	CharStringBase &operator=(const T *p_text) {
		copy_from(p_text);
		return *this;
	}

	// Replaces the contents with the text and its terminator; a null or
	// empty text leaves the string without buffer.
	void copy_from(const T *p_text);

	int64_t size() const { return _cowdata.size(); }
	int64_t length() const {
		const int64_t s = size();
		return s > 0 ? s - 1 : 0;
	}
	const T *ptr() const { return _cowdata.ptr(); }
	// Writable elements, the buffer made unique first.
	T *ptrw() { return _cowdata.ptrw(); }
	Error resize(int64_t p_size) { return _cowdata.resize(p_size); }

	const T *get_data() const { return size() > 0 ? _cowdata.ptr() : _empty; }
	// The index must lie in 0 to size - 1; outside, the process stops.
	T get(int64_t p_index) const { return _cowdata.get(p_index); }
	// Index size (and 0 without buffer) gives the static zero element; past
	// that the process stops.
	const T &operator[](int64_t p_index) const {
		if (p_index == size()) {
			return _empty[0];
		}
		return _cowdata.get(p_index);
	}
	ElementProxy operator[](int64_t p_index) { return ElementProxy(p_index, _cowdata); }

	// Appends one element before the terminator.
	CharStringBase &operator+=(T p_char);

	// Text order by unsigned units; a proper prefix orders first.
	bool operator<(const CharStringBase &p_other) const;
};

template <typename T>
const T CharStringBase<T>::_empty[1] = { 0 };

typedef CharStringBase<char> CharString;
typedef CharStringBase<char16_t> Char16String;
typedef CharStringBase<char32_t> Char32String;
typedef CharStringBase<wchar_t> CharWideString;

extern template class CharStringBase<char>;
extern template class CharStringBase<char16_t>;
extern template class CharStringBase<char32_t>;
extern template class CharStringBase<wchar_t>;

} // namespace velmor
