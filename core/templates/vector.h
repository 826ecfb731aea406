#pragma once

// Vector: the engine's copy-on-write value array.

#include "core/error/error_list.h"
#include "core/error/error_macros.h"
#include "core/templates/cowdata.h"
#include "core/templates/sort_array.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <type_traits>
#include <utility>

// The engine's value array: a copy-on-write buffer with the operations the
// engine and scripts use on arrays. Copies share one block until one of them
// writes, so vectors are passed and returned by value.
//
// Reading never copies the block. Writes go through write[i], ptrw() or the
// editing operations, each of which gives this vector a private block first
// when the current one is shared.
//
// Ownership: copies share one block until one of them writes (CowData).
// Invalidates: ptrw(), write[], and every editing or resizing call may give
// this vector a new block: pointers taken before are stale.
// Fails: the [] and get() stop the program out of range; the editing calls
// report an out-of-range index or a failed allocation and change nothing.
// Threads: copies may live on different threads; one vector is one
// thread's.
template <typename T>
class Vector {
	template <typename TV>
	friend class Vector;

public:
	typedef int64_t Size;

	// Writable element access: v.write[i]. The proxy has no state; it sits at
	// the start of its vector and reaches it through its own address.
	class WriteProxy {
	public:
		T &operator[](Size p_index) {
			CRASH_BAD_INDEX(p_index, ((Vector<T> *)(this))->_cowdata.size());
			return ((Vector<T> *)(this))->_cowdata.ptrw()[p_index];
		}
	};

	WriteProxy write;

private:
	CowData<T> _cowdata;

	// Resizes for callers that assign every new element right afterwards:
	// elements that need no construction are left as they are.
	Error _resize_for_assignment(Size p_size) {
		if constexpr (std::is_trivially_default_constructible_v<T>) {
			return _cowdata.template resize<false>(p_size);
		} else {
			return _cowdata.resize(p_size);
		}
	}

public:
	// Checks the buffer's block header (CowData::_validate). Empty unless the
	// build checks invariants.
	void _validate() const { _cowdata._validate(); }

	Size size() const { return _cowdata.size(); }
	bool is_empty() const { return _cowdata.is_empty(); }
	const T *ptr() const { return _cowdata.ptr(); }
	T *ptrw() { return _cowdata.ptrw(); }

	const T &get(Size p_index) const { return _cowdata.get(p_index); }
	const T &operator[](Size p_index) const { return _cowdata.get(p_index); }
	void set(Size p_index, const T &p_elem) { _cowdata.set(p_index, p_elem); }

	// The new element is taken by value, so an element of this vector can be
	// passed. Answers true when the allocation failed (nothing is added).
	bool push_back(T p_elem) {
		return _cowdata.insert(_cowdata.size(), std::move(p_elem)) != OK;
	}
	bool append(T p_elem) {
		return push_back(std::move(p_elem));
	}

	Error insert(Size p_pos, T p_val) {
		return _cowdata.insert(p_pos, std::move(p_val));
	}

	void remove_at(Size p_index) {
		_cowdata.remove_at(p_index);
	}

	// Removes the first element equal to p_val; true when one was removed.
	bool erase(const T &p_val) {
		const Size idx = find(p_val);
		if (idx == -1) {
			return false;
		}
		remove_at(idx);
		return true;
	}

	void append_array(const Vector<T> &p_other);

	void fill(const T &p_val) {
		T *p = ptrw();
		const Size s = size();
		for (Size i = 0; i < s; i++) {
			p[i] = p_val;
		}
	}

	void reverse() {
		T *p = ptrw();
		const Size s = size();
		for (Size i = 0; i < s / 2; i++) {
			std::swap(p[i], p[s - 1 - i]);
		}
	}

	Error resize(Size p_size) {
		return _cowdata.resize(p_size);
	}

	Error reserve(Size p_size) {
		ERR_FAIL_COND_V(p_size < 0, ERR_INVALID_PARAMETER);
		return _cowdata.reserve(p_size);
	}

	Error reserve_exact(Size p_size) {
		ERR_FAIL_COND_V(p_size < 0, ERR_INVALID_PARAMETER);
		return _cowdata.reserve(p_size, true);
	}

	void clear() {
		_cowdata.clear();
	}

	// Searches. A negative p_from counts from the end; equality is the
	// element type's ==, so a floating-point NaN is never found.
	Size find(const T &p_val, Size p_from = 0) const;
	Size rfind(const T &p_val, Size p_from = -1) const;
	Size count(const T &p_val) const;

	bool has(const T &p_val) const {
		return find(p_val, 0) != -1;
	}

	// Insertion point of p_val in a vector sorted by <.
	Size bsearch(const T &p_val, bool p_before = true) const {
		SortArray<T> sorter;
		return sorter.bisect(ptr(), size(), p_val, p_before);
	}

	void sort() {
		sort_custom<Comparator<T>>();
	}

	// Sorts with a comparator of type C built from p_args; Validate reports
	// comparators that contradict themselves.
	template <typename C, bool Validate = false, typename... Args>
	void sort_custom(Args &&...p_args) {
		const Size len = size();
		if (len < 2) {
			return;
		}
		T *data = ptrw();
		SortArray<T, C, Validate> sorter{ C(std::forward<Args>(p_args)...) };
		sorter.sort(data, len);
	}

	// Copy of [p_begin, p_end); negative positions count from the end and
	// both are clamped to the vector.
	Vector<T> slice(Size p_begin, Size p_end = INT64_MAX) const;

	// A vector sharing this one's block; nothing is copied until one side
	// writes.
	Vector<T> duplicate() const {
		return *this;
	}

	// The elements' bytes in memory order (native byte order).
	Vector<uint8_t> to_byte_array() const;

	Vector() {}
	Vector(std::initializer_list<T> p_init) :
			_cowdata(p_init) {}
	Vector(const Vector &p_from) :
			_cowdata(p_from._cowdata) {}
	Vector(Vector &&p_from) noexcept :
			_cowdata(std::move(p_from._cowdata)) {}

	Vector &operator=(const Vector &p_from) {
		_cowdata = p_from._cowdata;
		return *this;
	}
	Vector &operator=(Vector &&p_from) noexcept {
		_cowdata = std::move(p_from._cowdata);
		return *this;
	}
};

template <typename T>
typename Vector<T>::Size Vector<T>::find(const T &p_val, Size p_from) const {
	const Size s = size();
	if (s == 0) {
		return -1;
	}
	if (p_from < 0) {
		p_from += s;
		if (p_from < 0) {
			return -1;
		}
	}
	if (p_from >= s) {
		return -1;
	}
	const T *p = ptr();
	for (Size i = p_from; i < s; i++) {
		if (p[i] == p_val) {
			return i;
		}
	}
	return -1;
}

template <typename T>
typename Vector<T>::Size Vector<T>::rfind(const T &p_val, Size p_from) const {
	const Size s = size();
	if (s == 0) {
		return -1;
	}
	if (p_from < 0) {
		p_from += s;
		if (p_from < 0) {
			return -1;
		}
	}
	if (p_from >= s) {
		return -1;
	}
	const T *p = ptr();
	for (Size i = p_from; i >= 0; i--) {
		if (p[i] == p_val) {
			return i;
		}
	}
	return -1;
}

template <typename T>
typename Vector<T>::Size Vector<T>::count(const T &p_val) const {
	const Size s = size();
	const T *p = ptr();
	Size amount = 0;
	for (Size i = 0; i < s; i++) {
		if (p[i] == p_val) {
			amount++;
		}
	}
	return amount;
}

template <typename T>
void Vector<T>::append_array(const Vector<T> &p_other) {
	// Hold the other block for the whole call: appending a vector to itself
	// reads the elements as they were before.
	const Vector<T> other = p_other;
	const Size other_size = other.size();
	if (other_size == 0) {
		return;
	}
	const Size old_size = size();
	// There is no error result to report a failed allocation with, and the
	// copy below must not run past the old size.
	Error err = _resize_for_assignment(old_size + other_size);
	CRASH_COND(err);
	T *p = ptrw();
	for (Size i = 0; i < other_size; i++) {
		p[old_size + i] = other.get(i);
	}
}

template <typename T>
Vector<T> Vector<T>::slice(Size p_begin, Size p_end) const {
	Vector<T> result;

	const Size s = size();
	if (s == 0) {
		return result;
	}

	Size begin = p_begin < -s ? -s : (p_begin > s ? s : p_begin);
	if (begin < 0) {
		begin += s;
	}
	Size end = p_end < -s ? -s : (p_end > s ? s : p_end);
	if (end < 0) {
		end += s;
	}

	ERR_FAIL_COND_V(begin > end, result);

	const Size result_size = end - begin;
	if (result_size == 0) {
		return result;
	}
	Error err = result._resize_for_assignment(result_size);
	CRASH_COND(err);
	T *w = result.ptrw();
	const T *r = ptr();
	for (Size i = 0; i < result_size; i++) {
		w[i] = r[begin + i];
	}
	return result;
}

template <typename T>
Vector<uint8_t> Vector<T>::to_byte_array() const {
	Vector<uint8_t> result;
	if (is_empty()) {
		return result;
	}
	const Size bytes = size() * Size(sizeof(T));
	Error err = result._resize_for_assignment(bytes);
	CRASH_COND(err);
	memcpy(result.ptrw(), static_cast<const void *>(ptr()), size_t(bytes));
	return result;
}
