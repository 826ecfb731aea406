#include "core/variant/array.h"

#include "core/os/memory.h"
#include "core/templates/safe_refcount.h"
#include "core/templates/vector.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/variant.h"

// The shared record behind Array handles.
struct ArrayPrivate {
	AtomicNumber<uint32_t> refcount{ 1 };
	Vector<Variant> array;
	// The read-only slot; null while the Array is writable.
	Variant *read_only = nullptr;
	ContainerTypeValidate typed;
};

void Array::_ref(const Array &p_from) const {
	ArrayPrivate *fp = p_from._p;
	ERR_FAIL_NULL(fp);
	if (fp == _p) {
		return;
	}
	const bool success = fp->refcount.conditional_increment() != 0;
	ERR_FAIL_COND(!success);
	_unref();
	_p = fp;
}

void Array::_unref() const {
	if (!_p) {
		return;
	}
	if (_p->refcount.decrement() == 0) {
		if (_p->read_only) {
			memdelete(_p->read_only);
		}
		memdelete(_p);
	}
	_p = nullptr;
}

int Array::size() const {
	return _p->array.size();
}

bool Array::is_empty() const {
	return _p->array.is_empty();
}

const Variant &Array::get(int p_idx) const {
	return _p->array[p_idx];
}

const Variant &Array::operator[](int p_idx) const {
	return _p->array[p_idx];
}

void Array::push_back(const Variant &p_value) {
	_p->array.push_back(p_value);
}

uintptr_t Array::id() const {
	return reinterpret_cast<uintptr_t>(_p);
}

bool Array::is_same_instance(const Array &p_other) const {
	return _p == p_other._p;
}

void Array::operator=(const Array &p_array) {
	if (this == &p_array) {
		return;
	}
	_ref(p_array);
}

Array::Array(const Array &p_from) {
	_ref(p_from);
}

Array::Array() {
	_p = memnew(ArrayPrivate);
}

Array::~Array() {
	_unref();
}
