#pragma once

// A copy-on-write array: a CowData with appending, searching and removal.

#include <velmor_cpp/templates/cowdata.h>

namespace velmor {

template <typename T>
class Vector {
	CowData<T> _cowdata;

public:
	// True on failure. The element is taken by value so that appending an
	// element of this same vector survives the reallocation.
	bool push_back(T p_elem) {
		Error err = _cowdata.resize(_cowdata.size() + 1);
		if (err != OK) [[unlikely]] {
			err_print_error("push_back", __FILE__, 319, "Condition \"err\" is true. Returning: true");
			return true;
		}
		_cowdata.set(_cowdata.size() - 1, p_elem);
		return false;
	}

	void remove_at(int64_t p_index) { _cowdata.remove_at(p_index); }
	int64_t find(const T &p_value) const { return _cowdata.find(p_value); }

	int64_t size() const { return _cowdata.size(); }
	bool is_empty() const { return _cowdata.is_empty(); }
	Error resize(int64_t p_size) { return _cowdata.resize(p_size); }
	void clear() { _cowdata.resize(0); }

	const T *ptr() const { return _cowdata.ptr(); }
	T *ptrw() { return _cowdata.ptrw(); }
	const T &get(int64_t p_index) const { return _cowdata.get(p_index); }
	void set(int64_t p_index, const T &p_elem) { _cowdata.set(p_index, p_elem); }
	const T &operator[](int64_t p_index) const { return _cowdata.get(p_index); }

	const T *begin() const { return _cowdata.ptr(); }
	const T *end() const { return _cowdata.ptr() + _cowdata.size(); }
};

} // namespace velmor
