#pragma once

#include "core/object/ref_counted.h"

#include <type_traits>

// An object argument that a bound method requires. The wrapper only carries
// the pointer (never a reference): a dynamic call hands in the object only
// when it is alive and of class T, and null otherwise, and the method
// itself reports a null argument and returns its fallback value.
//
// A plain value, passed by value; whoever calls keeps the object alive.
template <typename T>
class RequiredParam {
	T *_value = nullptr;

public:
	T *ptr() const { return _value; }
	T *operator->() const { return _value; }
	operator T *() const { return _value; }
	bool is_null() const { return _value == nullptr; }

	RequiredParam() = default;
	RequiredParam(std::nullptr_t) {}
	RequiredParam(T *p_value) :
			_value(p_value) {}
	template <typename U>
	RequiredParam(const Ref<U> &p_ref) :
			_value(p_ref.ptr()) {}
};

// The result of a bound method that is declared never null. It holds what
// the plain form would: a reference (as a Ref) for a reference-counted class,
// the bare pointer otherwise.
//
// A value; copying a reference-counted result takes one more reference.
template <typename T>
class RequiredResult {
	static constexpr bool _is_counted() { return std::is_base_of_v<RefCounted, T>; }
	using Holder = std::conditional_t<std::is_base_of_v<RefCounted, T>, Ref<T>, T *>;

	Holder _value{};

public:
	T *ptr() const {
		if constexpr (_is_counted()) {
			return _value.ptr();
		} else {
			return _value;
		}
	}
	T *operator->() const { return ptr(); }
	bool is_null() const { return ptr() == nullptr; }

	RequiredResult() = default;
	// A new reference-counted object's first handle claims its initial
	// reference, as a Ref made from a pointer does.
	RequiredResult(T *p_value) :
			_value(p_value) {}
	template <typename U>
	RequiredResult(const Ref<U> &p_ref) :
			_value(p_ref) {}
};
