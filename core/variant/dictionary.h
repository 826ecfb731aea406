#pragma once

#include "core/error/error_list.h"
#include "core/templates/local_vector.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

class Array;
class Variant;
class StringName;
struct DictionaryPrivate;
struct ContainerType;
struct ContainerTypeValidate;

// The engine's map from values to values: a handle to a shared,
// reference-counted record whose entries keep the order in which their keys
// were first inserted. Copying a handle shares the record.
//
// A record may carry a key rule and a value rule (a typed dictionary) and
// may be made read-only for good.
class Dictionary {
	mutable DictionaryPrivate *_p = nullptr;

	void _ref(const Dictionary &p_from) const;
	void _unref() const;

public:
	// One entry in insertion order.
	struct ConstIterator {
		const Variant &key() const;
		const Variant &value() const;
		const ConstIterator &operator*() const { return *this; }
		ConstIterator &operator++();
		bool operator==(const ConstIterator &p_other) const { return element == p_other.element; }
		bool operator!=(const ConstIterator &p_other) const { return element != p_other.element; }

		explicit ConstIterator(const void *p_element) :
				element(p_element) {}

	private:
		const void *element = nullptr;
	};

	ConstIterator begin() const;
	ConstIterator end() const;

	// A snapshot of every key in insertion order.
	LocalVector<Variant> get_key_list() const;
	Variant get_key_at_index(int p_index) const;
	Variant get_value_at_index(int p_index) const;

	// ---- Lookup ----
	Variant &operator[](const Variant &p_key);
	const Variant &operator[](const Variant &p_key) const;
	const Variant *getptr(const Variant &p_key) const;
	Variant *getptr(const Variant &p_key);
	Variant get_valid(const Variant &p_key) const;
	Variant get(const Variant &p_key, const Variant &p_default) const;
	Variant get_or_add(const Variant &p_key, const Variant &p_default);
	bool set(const Variant &p_key, const Variant &p_value);

	int size() const;
	bool is_empty() const;
	void clear();
	void reserve(int p_new_capacity);
	void merge(const Dictionary &p_dictionary, bool p_overwrite = false);
	Dictionary merged(const Dictionary &p_dictionary, bool p_overwrite = false) const;

	bool has(const Variant &p_key) const;
	bool has_all(const Array &p_keys) const;
	Variant find_key(const Variant &p_value) const;
	bool erase(const Variant &p_key);

	// The key after p_key in insertion order; the first key for null.
	const Variant *next(const Variant *p_key = nullptr) const;

	Array keys() const;
	Array values() const;

	// ---- Assignment and copying ----
	void assign(const Dictionary &p_dictionary);
	Dictionary duplicate(bool p_deep = false) const;
	Dictionary duplicate_deep(int p_deep_subresources_mode = 1) const;
	Dictionary recursive_duplicate(bool p_deep, int p_deep_subresources_mode, int p_recursion_count) const;

	// ---- Comparison, hashing and sorting ----
	bool operator==(const Dictionary &p_dictionary) const;
	bool operator!=(const Dictionary &p_dictionary) const;
	bool recursive_equal(const Dictionary &p_dictionary, int p_recursion_count) const;
	uint32_t hash() const;
	uint32_t recursive_hash(int p_recursion_count) const;
	void sort();

	// ---- Typed dictionaries ----
	void set_typed(const ContainerType &p_key_type, const ContainerType &p_value_type);
	void set_typed(uint32_t p_key_type, const StringName &p_key_class_name, const Variant &p_key_script,
			uint32_t p_value_type, const StringName &p_value_class_name, const Variant &p_value_script);
	bool is_typed() const;
	bool is_typed_key() const;
	bool is_typed_value() const;
	bool is_same_typed(const Dictionary &p_other) const;
	bool is_same_typed_key(const Dictionary &p_other) const;
	bool is_same_typed_value(const Dictionary &p_other) const;
	ContainerType get_key_type() const;
	ContainerType get_value_type() const;
	uint32_t get_typed_key_builtin() const;
	uint32_t get_typed_value_builtin() const;
	StringName get_typed_key_class_name() const;
	StringName get_typed_value_class_name() const;
	Variant get_typed_key_script() const;
	Variant get_typed_value_script() const;
	const ContainerTypeValidate &get_key_validator() const;
	const ContainerTypeValidate &get_value_validator() const;

	// ---- Read-only state ----
	void make_read_only();
	bool is_read_only() const;

	// ---- Identity ----
	const void *id() const;
	bool is_same_instance(const Dictionary &p_other) const;

	// ---- Lifetime ----
	void operator=(const Dictionary &p_dictionary);
	Dictionary(const Dictionary &p_from);
	Dictionary(const Dictionary &p_base, uint32_t p_key_type, const StringName &p_key_class_name, const Variant &p_key_script,
			uint32_t p_value_type, const StringName &p_value_class_name, const Variant &p_value_script);
	Dictionary(std::initializer_list<std::pair<Variant, Variant>> p_init);
	Dictionary();
	~Dictionary();
};
