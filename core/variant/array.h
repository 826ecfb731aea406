#pragma once

#include "core/templates/span.h"
#include "core/error/error_list.h"

#include <cstdint>
#include <initializer_list>

class Variant;
class StringName;
struct ArrayPrivate;
struct ContainerType;
struct ContainerTypeValidate;

// The engine's dynamic list of values: a handle to a shared,
// reference-counted record. Copying a handle shares the record, so every
// copy sees every change; duplicate gives a record of its own (sharing the
// element buffer copy-on-write until either side writes).
//
// A record may carry an element-type rule (a typed array) and may be made
// read-only for good, after which editing operations are refused.
class Array {
	mutable ArrayPrivate *_p = nullptr;

	void _ref(const Array &p_from) const;
	void _unref() const;

public:
	// A writable iterator. On a read-only Array, dereferencing copies the
	// element into the read-only slot and yields the slot, so writes never
	// reach the elements.
	struct Iterator {
		Variant &operator*() const;
		Variant *operator->() const;
		Iterator &operator++();
		Iterator &operator--();
		bool operator==(const Iterator &p_other) const { return element_ptr == p_other.element_ptr; }
		bool operator!=(const Iterator &p_other) const { return element_ptr != p_other.element_ptr; }

		Iterator(Variant *p_element_ptr, Variant *p_read_only = nullptr) :
				element_ptr(p_element_ptr), read_only(p_read_only) {}

	private:
		Variant *element_ptr = nullptr;
		Variant *read_only = nullptr;
	};

	struct ConstIterator {
		const Variant &operator*() const { return *element_ptr; }
		const Variant *operator->() const { return element_ptr; }
		// Defined beside Variant, which they need complete.
		ConstIterator &operator++();
		ConstIterator &operator--();
		bool operator==(const ConstIterator &p_other) const { return element_ptr == p_other.element_ptr; }
		bool operator!=(const ConstIterator &p_other) const { return element_ptr != p_other.element_ptr; }

		ConstIterator(const Variant *p_element_ptr) :
				element_ptr(p_element_ptr) {}

	private:
		const Variant *element_ptr = nullptr;
	};

	Iterator begin();
	Iterator end();
	ConstIterator begin() const;
	ConstIterator end() const;

	// Read-only view of the elements (null and 0 when empty).
	Span<Variant> span() const;

	// ---- Size and access ----
	int size() const;
	bool is_empty() const;
	Variant &operator[](int p_idx);
	const Variant &operator[](int p_idx) const;
	const Variant &get(int p_idx) const;
	void set(int p_idx, const Variant &p_value);

	// ---- Editing ----
	void push_back(const Variant &p_value);
	void push_front(const Variant &p_value);
	Error insert(int p_pos, const Variant &p_value);
	void remove_at(int p_pos);
	void erase(const Variant &p_value);
	Variant pop_back();
	Variant pop_front();
	Variant pop_at(int p_pos);
	Error resize(int p_new_size);
	Error reserve(int p_new_size);
	void clear();
	void fill(const Variant &p_value);
	void append_array(const Array &p_array);
	// Replaces the elements by p_array's under this Array's rule.
	void assign(const Array &p_array);

	// ---- Comparison, hashing and copying ----
	bool operator==(const Array &p_array) const;
	bool operator!=(const Array &p_array) const;
	bool recursive_equal(const Array &p_array, int p_recursion_count) const;
	bool operator<(const Array &p_array) const;
	bool operator<=(const Array &p_array) const;
	bool operator>(const Array &p_array) const;
	bool operator>=(const Array &p_array) const;
	uint32_t hash() const;
	uint32_t recursive_hash(int p_recursion_count) const;

	Array duplicate(bool p_deep = false) const;
	// A deep copy; p_deep_subresources_mode (Resource::DeepDuplicateMode) is
	// handed to the elements' copies.
	Array duplicate_deep(int p_deep_subresources_mode = 1) const;
	Array recursive_duplicate(bool p_deep, int p_deep_subresources_mode, int p_recursion_count) const;

	// ---- Typed arrays ----
	void set_typed(const ContainerType &p_element_type);
	void set_typed(uint32_t p_type, const StringName &p_class_name, const Variant &p_script);
	bool is_typed() const;
	bool is_same_typed(const Array &p_other) const;
	ContainerType get_element_type() const;
	uint32_t get_typed_builtin() const;
	StringName get_typed_class_name() const;
	Variant get_typed_script() const;
	const ContainerTypeValidate &get_validator() const;

	// ---- Read-only state ----
	void make_read_only();
	bool is_read_only() const;

	// ---- Identity ----
	// The record's address: equal exactly for handles sharing one record.
	uintptr_t id() const;
	bool is_same_instance(const Array &p_other) const;

	// ---- Lifetime ----
	void operator=(const Array &p_array);
	Array(const Array &p_from);
	// A typed copy: a new record typed as given, then assign(p_from).
	Array(const Array &p_from, uint32_t p_type, const StringName &p_class_name, const Variant &p_script);
	Array(std::initializer_list<Variant> p_init);
	Array();
	~Array();
};
