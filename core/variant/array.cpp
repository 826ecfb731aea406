#include "core/variant/array.h"

#include "core/io/resource.h"
#include "core/os/memory.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/safe_refcount.h"
#include "core/templates/vector.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/variant.h"

#include <utility>

// The shared record behind Array handles.
struct ArrayPrivate {
	AtomicNumber<uint32_t> refcount{ 1 };
	Vector<Variant> array;
	// The read-only slot; null while the Array is writable.
	Variant *read_only = nullptr;
	ContainerTypeValidate typed;
};

namespace {

// Nested containers deeper than this are not walked any further, so that a
// container holding itself still compares, hashes and copies.
constexpr int MAX_RECURSION = 100;

// A new value of the given type as a typed Array's new slots hold it. Shared
// kinds (containers, packed arrays) get a record or holder of their own.
Variant typed_default(Variant::Type p_type) {
	// Object-typed slots stay NIL: a null object needs no OBJECT value.
	if (p_type == Variant::OBJECT) {
		return Variant();
	}
	return VariantInternal::make_default(p_type);
}

} //namespace

// ---- Lifetime ----

void Array::_ref(const Array &p_from) const {
	ArrayPrivate *_fp = p_from._p;
	ERR_FAIL_NULL(_fp);
	if (_fp == _p) {
		return;
	}
	// A record whose count already reached 0 is being destroyed by its last
	// holder and must not be revived.
	const bool success = _fp->refcount.conditional_increment() != 0;
	ERR_FAIL_COND(!success);
	_unref();
	_p = _fp;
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

void Array::operator=(const Array &p_array) {
	if (this == &p_array) {
		return;
	}
	_ref(p_array);
}

Array::Array(const Array &p_from) {
	_ref(p_from);
	if (!_p) {
		// The other record was being destroyed; a live handle always has a
		// record, so start an empty one of our own.
		_p = memnew(ArrayPrivate);
	}
}

Array::Array(const Array &p_from, uint32_t p_type, const StringName &p_class_name, const Variant &p_script) {
	_p = memnew(ArrayPrivate);
	set_typed(p_type, p_class_name, p_script);
	assign(p_from);
}

Array::Array(std::initializer_list<Variant> p_init) {
	_p = memnew(ArrayPrivate);
	_p->array = Vector<Variant>(p_init);
}

Array::Array() {
	_p = memnew(ArrayPrivate);
}

Array::~Array() {
	_unref();
}

// ---- Iteration ----

Variant &Array::Iterator::operator*() const {
	if (read_only) [[unlikely]] {
		*read_only = *element_ptr;
		return *read_only;
	}
	return *element_ptr;
}

Variant *Array::Iterator::operator->() const {
	if (read_only) [[unlikely]] {
		*read_only = *element_ptr;
		return read_only;
	}
	return element_ptr;
}

Array::Iterator &Array::Iterator::operator++() {
	element_ptr++;
	return *this;
}

Array::Iterator &Array::Iterator::operator--() {
	element_ptr--;
	return *this;
}

Array::Iterator Array::begin() {
	return Iterator(_p->array.ptrw(), _p->read_only);
}

Array::Iterator Array::end() {
	return Iterator(_p->array.ptrw() + _p->array.size(), _p->read_only);
}

Array::ConstIterator Array::begin() const {
	return ConstIterator(_p->array.ptr());
}

Array::ConstIterator Array::end() const {
	return ConstIterator(_p->array.ptr() + _p->array.size());
}

Span<Variant> Array::span() const {
	return Span<Variant>(_p->array.ptr(), uint64_t(_p->array.size()));
}

// ---- Size and access ----

int Array::size() const {
	return int(_p->array.size());
}

bool Array::is_empty() const {
	return _p->array.is_empty();
}

Variant &Array::operator[](int p_idx) {
	if (_p->read_only) [[unlikely]] {
		*_p->read_only = _p->array[p_idx];
		return *_p->read_only;
	}
	return _p->array.write[p_idx];
}

const Variant &Array::operator[](int p_idx) const {
	return _p->array[p_idx];
}

const Variant &Array::get(int p_idx) const {
	return _p->array[p_idx];
}

void Array::set(int p_idx, const Variant &p_value) {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	Variant value = p_value;
	ERR_FAIL_COND(!_p->typed.validate(value, "set"));
	_p->array.write[p_idx] = std::move(value);
}

// ---- Editing ----

void Array::push_back(const Variant &p_value) {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	Variant value = p_value;
	ERR_FAIL_COND(!_p->typed.validate(value, "push_back"));
	_p->array.push_back(std::move(value));
}

void Array::push_front(const Variant &p_value) {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	Variant value = p_value;
	ERR_FAIL_COND(!_p->typed.validate(value, "push_front"));
	_p->array.insert(0, std::move(value));
}

Error Array::insert(int p_pos, const Variant &p_value) {
	ERR_FAIL_COND_V_MSG(_p->read_only, ERR_LOCKED, "Array is in read-only state.");
	Variant value = p_value;
	ERR_FAIL_COND_V(!_p->typed.validate(value, "insert"), ERR_INVALID_PARAMETER);

	if (p_pos < 0) {
		// Counted from the end.
		p_pos += size();
	}
	ERR_FAIL_INDEX_V_MSG(p_pos, _p->array.size() + 1, ERR_INVALID_PARAMETER, vformat("The calculated index %d is out of bounds (the array has %d elements). Leaving the array untouched.", p_pos, _p->array.size()));

	return _p->array.insert(p_pos, std::move(value));
}

void Array::remove_at(int p_pos) {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	if (p_pos < 0) {
		// Counted from the end.
		p_pos += size();
	}
	ERR_FAIL_INDEX_MSG(p_pos, _p->array.size(), vformat("The calculated index %d is out of bounds (the array has %d elements). Leaving the array untouched.", p_pos, _p->array.size()));
	_p->array.remove_at(p_pos);
}

void Array::erase(const Variant &p_value) {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	Variant value = p_value;
	ERR_FAIL_COND(!_p->typed.validate(value, "erase"));
	// Element equality never matches values of different types, so a
	// StringName does not erase the equal String.
	_p->array.erase(value);
}

Variant Array::pop_back() {
	ERR_FAIL_COND_V_MSG(_p->read_only, Variant(), "Array is in read-only state.");
	if (_p->array.is_empty()) {
		return Variant();
	}
	const int64_t last = _p->array.size() - 1;
	const Variant ret = _p->array.get(last);
	_p->array.remove_at(last);
	return ret;
}

Variant Array::pop_front() {
	ERR_FAIL_COND_V_MSG(_p->read_only, Variant(), "Array is in read-only state.");
	if (_p->array.is_empty()) {
		return Variant();
	}
	const Variant ret = _p->array.get(0);
	_p->array.remove_at(0);
	return ret;
}

Variant Array::pop_at(int p_pos) {
	ERR_FAIL_COND_V_MSG(_p->read_only, Variant(), "Array is in read-only state.");
	if (_p->array.is_empty()) {
		return Variant();
	}
	if (p_pos < 0) {
		// Counted from the end.
		p_pos += size();
	}
	ERR_FAIL_INDEX_V_MSG(p_pos, _p->array.size(), Variant(), vformat("The calculated index %s is out of bounds (the array has %s elements). Leaving the array untouched and returning `null`.", p_pos, _p->array.size()));

	const Variant ret = _p->array.get(p_pos);
	_p->array.remove_at(p_pos);
	return ret;
}

Error Array::resize(int p_new_size) {
	ERR_FAIL_COND_V_MSG(_p->read_only, ERR_LOCKED, "Array is in read-only state.");
	const Variant::Type type = _p->typed.type;
	const int old_size = size();
	const Error err = _p->array.resize(p_new_size);
	if (err != OK) {
		return err;
	}
	// A typed Array's new slots hold its type's default; objects stay null.
	if (type != Variant::NIL && type != Variant::OBJECT && p_new_size > old_size) {
		Variant *write = _p->array.ptrw();
		for (int i = old_size; i < p_new_size; i++) {
			write[i] = typed_default(type);
		}
	}
	return OK;
}

Error Array::reserve(int p_new_size) {
	ERR_FAIL_COND_V_MSG(_p->read_only, ERR_LOCKED, "Array is in read-only state.");
	// The vector refuses a negative capacity itself, with its own report.
	return _p->array.reserve(p_new_size);
}

void Array::clear() {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	_p->array.clear();
}

void Array::fill(const Variant &p_value) {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	Variant value = p_value;
	ERR_FAIL_COND(!_p->typed.validate(value, "fill"));
	if (_p->array.is_empty()) {
		return;
	}
	_p->array.fill(value);
}

void Array::append_array(const Array &p_array) {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");

	if (!is_typed() || _p->typed.can_reference(p_array._p->typed)) {
		_p->array.append_array(p_array._p->array);
		return;
	}

	// Every element must pass before any is appended.
	Vector<Variant> validated_array = p_array._p->array;
	Variant *write = validated_array.ptrw();
	const int64_t count = validated_array.size();
	for (int64_t i = 0; i < count; i++) {
		ERR_FAIL_COND(!_p->typed.validate(write[i], "append_array"));
	}
	_p->array.append_array(validated_array);
}

// ---- Assignment ----

void Array::assign(const Array &p_array) {
	const ContainerTypeValidate &typed = _p->typed;
	const ContainerTypeValidate &source_typed = p_array._p->typed;

	if (typed == source_typed || typed.type == Variant::NIL || (source_typed.type == Variant::OBJECT && typed.type == Variant::OBJECT && typed.can_reference(source_typed))) {
		// Every element is admitted as it is: share the buffer.
		_p->array = p_array._p->array;
		return;
	}

	const Variant *source = p_array._p->array.ptr();
	const int size = p_array.size();

	if ((source_typed.type == Variant::NIL && typed.type == Variant::OBJECT) || (source_typed.type == Variant::OBJECT && source_typed.can_reference(typed))) {
		// Narrowing objects: check each element, then share the buffer.
		for (int i = 0; i < size; i++) {
			const Variant &element = source[i];
			if (element.get_type() != Variant::NIL && (element.get_type() != Variant::OBJECT || !typed.validate_object(element, "assign"))) {
				ERR_FAIL_MSG(vformat(R"(Unable to convert array index %d from "%s" to "%s".)", i, Variant::get_type_name(element.get_type()), Variant::get_type_name(typed.type)));
			}
		}
		_p->array = p_array._p->array;
		return;
	}
	if (typed.type == Variant::OBJECT || source_typed.type == Variant::OBJECT) {
		ERR_FAIL_MSG(vformat(R"(Cannot assign contents of "Array[%s]" to "Array[%s]".)", Variant::get_type_name(source_typed.type), Variant::get_type_name(typed.type)));
	}

	// A change of element type: build the converted elements aside, so that
	// a failure leaves this Array as it was.
	Vector<Variant> array;
	array.resize(size);
	Variant *data = array.ptrw();

	if (source_typed.type == Variant::NIL) {
		for (int i = 0; i < size; i++) {
			const Variant &element = source[i];
			if (element.get_type() == typed.type) {
				data[i] = element;
				continue;
			}
			if (!Variant::can_convert_strict(element.get_type(), typed.type)) {
				ERR_FAIL_MSG(vformat(R"(Unable to convert array index %d from "%s" to "%s".)", i, Variant::get_type_name(element.get_type()), Variant::get_type_name(typed.type)));
			}
			Callable::CallError ce;
			const Variant *args[] = { &element };
			Variant::construct(typed.type, data[i], args, 1, ce);
			ERR_FAIL_COND_MSG(ce.error, vformat(R"(Unable to convert array index %d from "%s" to "%s".)", i, Variant::get_type_name(element.get_type()), Variant::get_type_name(typed.type)));
		}
	} else if (Variant::can_convert_strict(source_typed.type, typed.type)) {
		for (int i = 0; i < size; i++) {
			const Variant &element = source[i];
			Callable::CallError ce;
			const Variant *args[] = { &element };
			Variant::construct(typed.type, data[i], args, 1, ce);
			ERR_FAIL_COND_MSG(ce.error, vformat(R"(Unable to convert array index %d from "%s" to "%s".)", i, Variant::get_type_name(element.get_type()), Variant::get_type_name(typed.type)));
		}
	} else {
		ERR_FAIL_MSG(vformat(R"(Cannot assign contents of "Array[%s]" to "Array[%s]".)", Variant::get_type_name(source_typed.type), Variant::get_type_name(typed.type)));
	}

	_p->array = array;
}

// ---- Comparison and hashing ----

bool Array::operator==(const Array &p_array) const {
	return recursive_equal(p_array, 0);
}

bool Array::operator!=(const Array &p_array) const {
	return !recursive_equal(p_array, 0);
}

bool Array::recursive_equal(const Array &p_array, int p_recursion_count) const {
	if (_p == p_array._p) {
		return true;
	}
	const Vector<Variant> &a1 = _p->array;
	const Vector<Variant> &a2 = p_array._p->array;
	const int64_t size = a1.size();
	if (size != a2.size()) {
		return false;
	}
	if (p_recursion_count > MAX_RECURSION) [[unlikely]] {
		ERR_PRINT("Max recursion reached");
		return true;
	}
	p_recursion_count++;
	const Variant *r1 = a1.ptr();
	const Variant *r2 = a2.ptr();
	for (int64_t i = 0; i < size; i++) {
		if (!r1[i].hash_compare(r2[i], p_recursion_count, false)) {
			return false;
		}
	}
	return true;
}

bool Array::operator<(const Array &p_array) const {
	const int64_t a_len = _p->array.size();
	const int64_t b_len = p_array._p->array.size();
	const int64_t min_cmp = a_len < b_len ? a_len : b_len;
	const Variant *a = _p->array.ptr();
	const Variant *b = p_array._p->array.ptr();
	for (int64_t i = 0; i < min_cmp; i++) {
		if (a[i] < b[i]) {
			return true;
		} else if (b[i] < a[i]) {
			return false;
		}
	}
	return a_len < b_len;
}

bool Array::operator<=(const Array &p_array) const {
	return !p_array.operator<(*this);
}

bool Array::operator>(const Array &p_array) const {
	return p_array.operator<(*this);
}

bool Array::operator>=(const Array &p_array) const {
	return !operator<(p_array);
}

uint32_t Array::hash() const {
	return recursive_hash(0);
}

uint32_t Array::recursive_hash(int p_recursion_count) const {
	if (p_recursion_count > MAX_RECURSION) [[unlikely]] {
		ERR_PRINT("Max recursion reached");
		return 0;
	}
	uint32_t h = hash_murmur3_word(uint32_t(Variant::ARRAY), MURMUR3_DEFAULT_SEED);
	p_recursion_count++;
	const Variant *elements = _p->array.ptr();
	const int64_t count = _p->array.size();
	for (int64_t i = 0; i < count; i++) {
		h = hash_murmur3_word(elements[i].recursive_hash(p_recursion_count), h);
	}
	return hash_murmur3_finish(h);
}

// ---- Copying ----

Array Array::duplicate(bool p_deep) const {
	return recursive_duplicate(p_deep, 0, 0);
}

Array Array::duplicate_deep(int p_deep_subresources_mode) const {
	return recursive_duplicate(true, p_deep_subresources_mode, 0);
}

Array Array::recursive_duplicate(bool p_deep, int p_deep_subresources_mode, int p_recursion_count) const {
	// The copy keeps the element rule but is always writable.
	Array new_arr;
	new_arr._p->typed = _p->typed;

	if (p_recursion_count > MAX_RECURSION) [[unlikely]] {
		ERR_PRINT("Max recursion reached");
		return new_arr;
	}

	if (!p_deep) {
		new_arr._p->array = _p->array;
		return new_arr;
	}

	const int64_t count = _p->array.size();
	// Every slot is overwritten below, so the typed defaults are not built.
	new_arr._p->array.resize(count);
	Variant *write = new_arr._p->array.ptrw();
	const Variant *read = _p->array.ptr();
	for (int64_t i = 0; i < count; i++) {
		write[i] = read[i].recursive_duplicate(true, p_deep_subresources_mode, p_recursion_count + 1);
	}

	if (p_recursion_count == 0) {
		// The outermost copy ends the resource copies made on the way.
		Resource::end_value_copy();
	}
	return new_arr;
}

// ---- Typed arrays ----

void Array::set_typed(const ContainerType &p_element_type) {
	set_typed(uint32_t(p_element_type.builtin_type), p_element_type.class_name, Variant(p_element_type.script));
}

void Array::set_typed(uint32_t p_type, const StringName &p_class_name, const Variant &p_script) {
	ERR_FAIL_COND_MSG(_p->read_only, "Array is in read-only state.");
	ERR_FAIL_COND_MSG(_p->array.size() > 0, "Type can only be set when array is empty.");
	ERR_FAIL_COND_MSG(_p->refcount.get() > 1, "Type can only be set when array has no more than one user.");
	ERR_FAIL_COND_MSG(_p->typed.type != Variant::NIL, "Type can only be set once.");
	ERR_FAIL_COND_MSG(p_class_name != StringName() && p_type != Variant::OBJECT, "Class names can only be set for type OBJECT");
	const Ref<Script> script = p_script;
	ERR_FAIL_COND_MSG(script.is_valid() && p_class_name == StringName(), "Script class can only be set together with base class name");

	_p->typed.type = Variant::Type(p_type);
	_p->typed.class_name = p_class_name;
	_p->typed.script = script;
	_p->typed.where = "TypedArray";
}

bool Array::is_typed() const {
	return _p->typed.type != Variant::NIL;
}

bool Array::is_same_typed(const Array &p_other) const {
	return _p->typed == p_other._p->typed;
}

ContainerType Array::get_element_type() const {
	ContainerType type;
	type.builtin_type = _p->typed.type;
	type.class_name = _p->typed.class_name;
	type.script = _p->typed.script;
	return type;
}

uint32_t Array::get_typed_builtin() const {
	return uint32_t(_p->typed.type);
}

StringName Array::get_typed_class_name() const {
	return _p->typed.class_name;
}

Variant Array::get_typed_script() const {
	return Variant(static_cast<const Object *>(_p->typed.script.ptr()));
}

const ContainerTypeValidate &Array::get_validator() const {
	return _p->typed;
}

// ---- Read-only state ----

void Array::make_read_only() {
	if (_p->read_only == nullptr) {
		_p->read_only = memnew(Variant);
	}
}

bool Array::is_read_only() const {
	return _p->read_only != nullptr;
}

// ---- Identity ----

uintptr_t Array::id() const {
	return reinterpret_cast<uintptr_t>(_p);
}

bool Array::is_same_instance(const Array &p_other) const {
	return _p == p_other._p;
}
