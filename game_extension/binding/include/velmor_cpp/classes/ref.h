#pragma once

// A counted reference to a reference-counted engine object through its
// wrapper: a non-empty Ref holds one reference of the engine object. The
// last reference dropped destroys the engine object (object_destroy), which
// frees the wrapper through its binding callbacks.
//
// A value type. Threads: one value is not synchronized; the count itself is
// the engine's and atomic.

#include <velmor_cpp/core/interface_state.h>

#include <type_traits>

namespace velmor {

template <typename T>
class Ref {
	T *_reference = nullptr;

	void _take_reference(T *p_object) {
		_reference = (p_object != nullptr && p_object->reference()) ? p_object : nullptr;
	}

public:
	Ref() = default;
	// From a plain wrapper pointer: holds it when init_ref says so.
	Ref(T *p_object) {
		if (p_object != nullptr && p_object->init_ref()) {
			_reference = p_object;
		}
	}
	Ref(const Ref &p_other) { _take_reference(p_other._reference); }
	Ref(Ref &&p_other) noexcept :
			_reference(p_other._reference) { p_other._reference = nullptr; }
	~Ref() { unref(); }

	// Holds p_object when a further reference on it can be taken.
	static Ref from_reference(T *p_object) {
		Ref ref;
		ref._take_reference(p_object);
		return ref;
	}

	Ref &operator=(const Ref &p_other) {
		if (p_other._reference != _reference) {
			T *previous = _reference;
			_take_reference(p_other._reference);
			if (previous != nullptr) {
				Ref released;
				released._reference = previous;
			}
		}
		return *this;
	}
	Ref &operator=(Ref &&p_other) noexcept {
		if (this != &p_other) {
			unref();
			_reference = p_other._reference;
			p_other._reference = nullptr;
		}
		return *this;
	}

	// Drops the reference; the last one destroys the engine object.
	void unref() {
		T *previous = _reference;
		_reference = nullptr;
		if (previous != nullptr && previous->unreference()) {
			internal::object_destroy(previous->_get_owner());
		}
	}

	T *ptr() const { return _reference; }
	T *operator->() const { return _reference; }
	bool is_valid() const { return _reference != nullptr; }
	bool is_null() const { return _reference == nullptr; }
	bool operator==(const T *p_object) const { return _reference == p_object; }
	bool operator!=(const T *p_object) const { return _reference != p_object; }
};

} // namespace velmor
