#include "core/variant/dictionary.h"

#include "core/io/resource.h"
#include "core/os/memory.h"
#include "core/templates/hash_map.h"
#include "core/templates/hashfuncs.h"
#include "core/templates/safe_refcount.h"
#include "core/templates/vector.h"
#include "core/variant/array.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/variant.h"

namespace {

// Nested containers deeper than this stop equality, hashing and deep copies.
constexpr int MAX_RECURSION = 100;

typedef HashMap<Variant, Variant, VariantHasher, VariantStringAwareComparator> VariantMap;
typedef VariantMap::Element Entry;

} // namespace

// The shared record behind Dictionary handles.
struct DictionaryPrivate {
	AtomicNumber<uint32_t> refcount{ 1 };
	// The read-only slot; null while the Dictionary is writable.
	Variant *read_only = nullptr;
	VariantMap variant_map;
	ContainerTypeValidate typed_key;
	ContainerTypeValidate typed_value;
	// What operator[] hands out for a key the key rule refuses.
	Variant *typed_fallback = nullptr;
};

namespace {

// The value a new entry or a reset slot gets when the values are typed
// p_type: the type's own default, never Nil for a typed slot (an OBJECT slot
// holds an object value without an object).
Variant default_of(Variant::Type p_type) {
	return VariantInternal::make_default(p_type);
}

Variant &reset_slot(Variant *&r_slot, Variant::Type p_type) {
	if (r_slot == nullptr) {
		r_slot = memnew(Variant);
	}
	*r_slot = default_of(p_type);
	return *r_slot;
}

// ---- Sorting by relinking the entry list ----

// Whether key a belongs before key b: "<" is defined for the pair and holds.
bool key_before(const Variant &p_a, const Variant &p_b) {
	Variant result;
	bool valid = false;
	Variant::evaluate(Variant::OP_LESS, p_a, p_b, result, valid);
	return valid && result.booleanize();
}

// Merges two sorted runs (each ended by a null next). On equal keys the
// first run's entry comes first, which keeps the sort stable.
Entry *merge_runs(Entry *p_first, Entry *p_second, Entry *&r_tail) {
	Entry *head = nullptr;
	Entry *tail = nullptr;
	while (p_first && p_second) {
		Entry *taken;
		if (key_before(p_second->key, p_first->key)) {
			taken = p_second;
			p_second = p_second->next;
		} else {
			taken = p_first;
			p_first = p_first->next;
		}
		taken->prev = tail;
		if (tail) {
			tail->next = taken;
		} else {
			head = taken;
		}
		tail = taken;
	}
	Entry *rest = p_first ? p_first : p_second;
	if (rest) {
		rest->prev = tail;
		if (tail) {
			tail->next = rest;
		} else {
			head = rest;
		}
		while (rest->next) {
			rest = rest->next;
		}
		tail = rest;
	}
	if (tail) {
		tail->next = nullptr;
	}
	r_tail = tail;
	return head;
}

// Sorts the run that starts at p_head (ended by a null next); the first
// half gets the larger share.
Entry *merge_sort_entries(Entry *p_head, Entry *&r_tail) {
	if (p_head->next == nullptr) {
		r_tail = p_head;
		return p_head;
	}
	Entry *slow = p_head;
	Entry *fast = p_head->next;
	while (fast && fast->next) {
		slow = slow->next;
		fast = fast->next->next;
	}
	Entry *second = slow->next;
	slow->next = nullptr;
	second->prev = nullptr;

	Entry *first_tail = nullptr;
	Entry *second_tail = nullptr;
	Entry *first = merge_sort_entries(p_head, first_tail);
	second = merge_sort_entries(second, second_tail);
	return merge_runs(first, second, r_tail);
}

// ---- Assignment between typed dictionaries ----

// Whether a container under p_target may take the elements of one under
// p_source without looking at them.
bool takes_as_is(const ContainerTypeValidate &p_target, const ContainerTypeValidate &p_source) {
	return p_target == p_source || p_target.type == Variant::NIL || (p_source.type == Variant::OBJECT && p_target.can_reference(p_source));
}

// What stopped the conversion of keys or values for assign.
enum class AssignStop {
	NONE,
	// One element did not fit; `index` names it.
	ELEMENT,
	// One element's construction failed; `index` names it.
	ELEMENT_CONSTRUCTION,
	// The two element types cannot meet, one side being an object type.
	OBJECT_TYPES,
	// The two element types cannot meet.
	TYPES,
};

// Brings r_items (copies of the source's keys or values) under p_target's
// rule, deciding by the two rules once for all items.
AssignStop convert_for_assign(const ContainerTypeValidate &p_target, const ContainerTypeValidate &p_source, Vector<Variant> &r_items, int &r_index, Callable::CallError &r_ce) {
	Variant *items = r_items.ptrw();
	const int count = r_items.size();
	if (takes_as_is(p_target, p_source)) {
		return AssignStop::NONE;
	}
	if ((p_source.type == Variant::NIL && p_target.type == Variant::OBJECT) || (p_source.type == Variant::OBJECT && p_source.can_reference(p_target))) {
		for (int i = 0; i < count; i++) {
			if (items[i].get_type() == Variant::NIL) {
				continue;
			}
			if (items[i].get_type() != Variant::OBJECT || !p_target.validate_object(items[i], "assign")) {
				r_index = i;
				return AssignStop::ELEMENT;
			}
		}
		return AssignStop::NONE;
	}
	if (p_target.type == Variant::OBJECT || p_source.type == Variant::OBJECT) {
		return AssignStop::OBJECT_TYPES;
	}
	const bool untyped_source = p_source.type == Variant::NIL;
	if (!untyped_source && !Variant::can_convert_strict(p_source.type, p_target.type)) {
		return AssignStop::TYPES;
	}
	for (int i = 0; i < count; i++) {
		if (untyped_source) {
			if (items[i].get_type() == p_target.type) {
				continue;
			}
			if (!Variant::can_convert_strict(items[i].get_type(), p_target.type)) {
				r_index = i;
				return AssignStop::ELEMENT;
			}
		}
		Variant converted;
		const Variant *args[1] = { &items[i] };
		Variant::construct(p_target.type, converted, args, 1, r_ce);
		if (r_ce.error != Callable::CallError::CALL_OK) {
			r_index = i;
			return AssignStop::ELEMENT_CONSTRUCTION;
		}
		items[i] = converted;
	}
	return AssignStop::NONE;
}

} // namespace

// ---- Lifetime ----

void Dictionary::_ref(const Dictionary &p_from) const {
	// p_from may live inside this handle's record (a value of it), which
	// dropping the record destroys: keep what is needed of it first.
	DictionaryPrivate *from = p_from._p;
	if (!from || from->refcount.conditional_increment() == 0) {
		return;
	}
	if (from == _p) {
		_p->refcount.decrement();
		return;
	}
	if (_p) {
		_unref();
	}
	_p = from;
}

void Dictionary::_unref() const {
	ERR_FAIL_NULL(_p);
	if (_p->refcount.decrement() == 0) {
		if (_p->read_only) {
			memdelete(_p->read_only);
		}
		if (_p->typed_fallback) {
			memdelete(_p->typed_fallback);
		}
		memdelete(_p);
	}
	_p = nullptr;
}

void Dictionary::operator=(const Dictionary &p_dictionary) {
	if (this == &p_dictionary) {
		return;
	}
	_ref(p_dictionary);
}

Dictionary::Dictionary(const Dictionary &p_from) {
	_ref(p_from);
	if (!_p) {
		// The other record was being destroyed; share nothing of it.
		_p = memnew(DictionaryPrivate);
	}
}

Dictionary::Dictionary(const Dictionary &p_base, uint32_t p_key_type, const StringName &p_key_class_name, const Variant &p_key_script,
		uint32_t p_value_type, const StringName &p_value_class_name, const Variant &p_value_script) {
	_p = memnew(DictionaryPrivate);
	set_typed(p_key_type, p_key_class_name, p_key_script, p_value_type, p_value_class_name, p_value_script);
	assign(p_base);
}

Dictionary::Dictionary(std::initializer_list<std::pair<Variant, Variant>> p_init) {
	_p = memnew(DictionaryPrivate);
	for (const std::pair<Variant, Variant> &E : p_init) {
		operator[](E.first) = E.second;
	}
}

Dictionary::Dictionary() {
	_p = memnew(DictionaryPrivate);
}

Dictionary::~Dictionary() {
	_unref();
}

const void *Dictionary::id() const {
	return _p;
}

bool Dictionary::is_same_instance(const Dictionary &p_other) const {
	return _p == p_other._p;
}

// ---- Size and iteration ----

const Variant &Dictionary::ConstIterator::key() const {
	return static_cast<const Entry *>(element)->key;
}

const Variant &Dictionary::ConstIterator::value() const {
	return static_cast<const Entry *>(element)->value;
}

Dictionary::ConstIterator &Dictionary::ConstIterator::operator++() {
	if (element) {
		element = static_cast<const Entry *>(element)->next;
	}
	return *this;
}

Dictionary::ConstIterator Dictionary::begin() const {
	return ConstIterator(_p->variant_map.begin().E);
}

Dictionary::ConstIterator Dictionary::end() const {
	return ConstIterator(nullptr);
}

int Dictionary::size() const {
	return _p->variant_map.size();
}

bool Dictionary::is_empty() const {
	return _p->variant_map.is_empty();
}

LocalVector<Variant> Dictionary::get_key_list() const {
	LocalVector<Variant> keys;
	keys.reserve(_p->variant_map.size());
	for (const Entry &E : _p->variant_map) {
		keys.push_back(E.key);
	}
	return keys;
}

Variant Dictionary::get_key_at_index(int p_index) const {
	int index = 0;
	for (const Entry &E : _p->variant_map) {
		if (index == p_index) {
			return E.key;
		}
		index++;
	}
	return Variant();
}

Variant Dictionary::get_value_at_index(int p_index) const {
	int index = 0;
	for (const Entry &E : _p->variant_map) {
		if (index == p_index) {
			return E.value;
		}
		index++;
	}
	return Variant();
}

const Variant *Dictionary::next(const Variant *p_key) const {
	if (p_key == nullptr) {
		const Entry *first = _p->variant_map.begin().E;
		return first ? &first->key : nullptr;
	}
	Variant key = *p_key;
	ERR_FAIL_COND_V(!_p->typed_key.validate(key, "next"), nullptr);
	const Entry *E = _p->variant_map.find(key).E;
	if (E && E->next) {
		return &E->next->key;
	}
	return nullptr;
}

Array Dictionary::keys() const {
	Array result;
	if (_p->typed_key.type != Variant::NIL) {
		result.set_typed(get_key_type());
	}
	if (_p->variant_map.is_empty()) {
		return result;
	}
	result.resize(_p->variant_map.size());
	int i = 0;
	for (const Entry &E : _p->variant_map) {
		result.set(i, E.key);
		i++;
	}
	return result;
}

Array Dictionary::values() const {
	Array result;
	if (_p->typed_value.type != Variant::NIL) {
		result.set_typed(get_value_type());
	}
	if (_p->variant_map.is_empty()) {
		return result;
	}
	result.resize(_p->variant_map.size());
	int i = 0;
	for (const Entry &E : _p->variant_map) {
		result.set(i, E.value);
		i++;
	}
	return result;
}

// ---- Lookup ----

Variant &Dictionary::operator[](const Variant &p_key) {
	Variant key = p_key;
	if (!_p->typed_key.validate(key, "use `operator[]`")) {
		return reset_slot(_p->typed_fallback, _p->typed_value.type);
	}
	if (_p->read_only) {
		// Writes through the slot never reach the entries.
		const Variant *found = _p->variant_map.get_or_null(key);
		if (found) {
			*_p->read_only = *found;
			return *_p->read_only;
		}
		return reset_slot(_p->read_only, _p->typed_value.type);
	}
	Variant *found = _p->variant_map.get_or_null(key);
	if (found) {
		return *found;
	}
	Entry *E = _p->variant_map.insert(key, default_of(_p->typed_value.type)).E;
	if (E == nullptr) {
		// The table is at its largest size (reported by the map): hand out
		// the scratch slot rather than a missing entry.
		return reset_slot(_p->typed_fallback, _p->typed_value.type);
	}
	return E->value;
}

const Variant &Dictionary::operator[](const Variant &p_key) const {
	static Variant empty;
	Variant key = p_key;
	if (!_p->typed_key.validate(key, "use `operator[]`")) {
		return reset_slot(_p->typed_fallback, _p->typed_value.type);
	}
	const Variant *value = _p->variant_map.get_or_null(key);
	ERR_FAIL_COND_V_MSG(!value, empty, vformat(R"(Bug: Dictionary::operator[] used when there was no value for the given key "%s". Please report.)", key));
	return *value;
}

// Lookups on untyped keys use the caller's key as it is: the rule would
// accept it unchanged, and a copy costs a reference count for shared keys.

const Variant *Dictionary::getptr(const Variant &p_key) const {
	if (_p->typed_key.type == Variant::NIL) {
		return _p->variant_map.get_or_null(p_key);
	}
	Variant key = p_key;
	if (!_p->typed_key.validate(key, "getptr")) {
		return nullptr;
	}
	return _p->variant_map.get_or_null(key);
}

Variant *Dictionary::getptr(const Variant &p_key) {
	Variant *found = nullptr;
	if (_p->typed_key.type == Variant::NIL) {
		found = _p->variant_map.get_or_null(p_key);
	} else {
		Variant key = p_key;
		if (!_p->typed_key.validate(key, "getptr")) {
			return nullptr;
		}
		found = _p->variant_map.get_or_null(key);
	}
	if (found == nullptr || !_p->read_only) {
		return found;
	}
	*_p->read_only = *found;
	return _p->read_only;
}

Variant Dictionary::get_valid(const Variant &p_key) const {
	Variant key = p_key;
	ERR_FAIL_COND_V(!_p->typed_key.validate(key, "get_valid"), Variant());
	const Variant *found = _p->variant_map.get_or_null(key);
	return found ? *found : Variant();
}

Variant Dictionary::get(const Variant &p_key, const Variant &p_default) const {
	Variant key = p_key;
	ERR_FAIL_COND_V(!_p->typed_key.validate(key, "get"), p_default);
	const Variant *result = getptr(key);
	return result ? *result : p_default;
}

Variant Dictionary::get_or_add(const Variant &p_key, const Variant &p_default) {
	Variant key = p_key;
	ERR_FAIL_COND_V(!_p->typed_key.validate(key, "get"), p_default);
	const Variant *result = getptr(key);
	if (result) {
		return *result;
	}
	Variant value = p_default;
	ERR_FAIL_COND_V(!_p->typed_value.validate(value, "add"), value);
	// On a read-only Dictionary this only writes the read-only slot.
	operator[](key) = value;
	return value;
}

bool Dictionary::has(const Variant &p_key) const {
	if (_p->typed_key.type == Variant::NIL) {
		return _p->variant_map.has(p_key);
	}
	Variant key = p_key;
	ERR_FAIL_COND_V(!_p->typed_key.validate(key, "use 'has'"), false);
	return _p->variant_map.has(key);
}

bool Dictionary::has_all(const Array &p_keys) const {
	for (int i = 0; i < p_keys.size(); i++) {
		Variant key = p_keys[i];
		ERR_FAIL_COND_V(!_p->typed_key.validate(key, "use 'has_all'"), false);
		if (!_p->variant_map.has(key)) {
			return false;
		}
	}
	return true;
}

Variant Dictionary::find_key(const Variant &p_value) const {
	Variant value = p_value;
	ERR_FAIL_COND_V(!_p->typed_value.validate(value, "find_key"), Variant());
	for (const Entry &E : _p->variant_map) {
		if (E.value.hash_compare(value, 0, true)) {
			return E.key;
		}
	}
	return Variant();
}

// ---- Editing ----

bool Dictionary::set(const Variant &p_key, const Variant &p_value) {
	ERR_FAIL_COND_V_MSG(_p->read_only, false, "Dictionary is in read-only state.");
	Variant key = p_key;
	ERR_FAIL_COND_V(!_p->typed_key.validate(key, "set"), false);
	Variant value = p_value;
	ERR_FAIL_COND_V(!_p->typed_value.validate(value, "set"), false);
	return _p->variant_map.insert(key, value).E != nullptr;
}

bool Dictionary::erase(const Variant &p_key) {
	Variant key = p_key;
	ERR_FAIL_COND_V(!_p->typed_key.validate(key, "erase"), false);
	ERR_FAIL_COND_V_MSG(_p->read_only, false, "Dictionary is in read-only state.");
	return _p->variant_map.erase(key);
}

void Dictionary::clear() {
	ERR_FAIL_COND_MSG(_p->read_only, "Dictionary is in read-only state.");
	_p->variant_map.clear();
}

void Dictionary::reserve(int p_new_capacity) {
	ERR_FAIL_COND_MSG(_p->read_only, "Dictionary is in read-only state.");
	ERR_FAIL_COND_MSG(p_new_capacity < 0, "New capacity must be non-negative.");
	_p->variant_map.reserve(uint32_t(p_new_capacity));
}

void Dictionary::merge(const Dictionary &p_dictionary, bool p_overwrite) {
	ERR_FAIL_COND_MSG(_p->read_only, "Dictionary is in read-only state.");
	// The other Dictionary may be held only by an entry that this merge
	// overwrites; this handle keeps it alive while it is walked.
	const Dictionary source = p_dictionary;
	for (const Entry &E : source._p->variant_map) {
		Variant key = E.key;
		Variant value = E.value;
		ERR_FAIL_COND(!_p->typed_key.validate(key, "merge"));
		ERR_FAIL_COND(!_p->typed_value.validate(value, "merge"));
		if (p_overwrite || !has(key)) {
			operator[](key) = value;
		}
	}
}

Dictionary Dictionary::merged(const Dictionary &p_dictionary, bool p_overwrite) const {
	Dictionary result = duplicate();
	result.merge(p_dictionary, p_overwrite);
	return result;
}

// ---- Assignment and copying ----

void Dictionary::assign(const Dictionary &p_dictionary) {
	// The source may be held only by one of the entries about to be
	// replaced; this handle keeps it alive until the copy is done.
	const Dictionary source = p_dictionary;
	const ContainerTypeValidate &typed_key = _p->typed_key;
	const ContainerTypeValidate &typed_value = _p->typed_value;
	const ContainerTypeValidate &typed_key_source = source._p->typed_key;
	const ContainerTypeValidate &typed_value_source = source._p->typed_value;

	if (takes_as_is(typed_key, typed_key_source) && takes_as_is(typed_value, typed_value_source)) {
		_p->variant_map = source._p->variant_map;
		return;
	}

	const int size = source._p->variant_map.size();
	Vector<Variant> key_array;
	Vector<Variant> value_array;
	key_array.resize(size);
	value_array.resize(size);
	{
		Variant *keys = key_array.ptrw();
		Variant *values = value_array.ptrw();
		int i = 0;
		for (const Entry &E : source._p->variant_map) {
			keys[i] = E.key;
			values[i] = E.value;
			i++;
		}
	}

	const String key_source_name = Variant::get_type_name(typed_key_source.type);
	const String value_source_name = Variant::get_type_name(typed_value_source.type);
	const String key_target_name = Variant::get_type_name(typed_key.type);
	const String value_target_name = Variant::get_type_name(typed_value.type);

	int index = -1;
	Callable::CallError ce;
	switch (convert_for_assign(typed_key, typed_key_source, key_array, index, ce)) {
		case AssignStop::NONE:
			break;
		case AssignStop::ELEMENT:
			ERR_FAIL_MSG(vformat(R"(Unable to convert key from "%s" to "%s".)", Variant::get_type_name(key_array[index].get_type()), key_target_name));
		case AssignStop::ELEMENT_CONSTRUCTION: {
			ERR_FAIL_COND_MSG(ce.error, vformat(R"(Unable to convert key from "%s" to "%s".)", Variant::get_type_name(key_array[index].get_type()), key_target_name));
		} break;
		case AssignStop::OBJECT_TYPES:
			ERR_FAIL_MSG(vformat(R"(Cannot assign contents of "Dictionary[%s, %s]" to "Dictionary[%s, %s]".)", key_source_name, value_source_name, key_target_name, value_target_name));
		case AssignStop::TYPES:
			ERR_FAIL_MSG(vformat(R"(Cannot assign contents of "Dictionary[%s, %s]" to "Dictionary[%s, %s].)", key_source_name, value_source_name, key_target_name, value_target_name));
	}

	switch (convert_for_assign(typed_value, typed_value_source, value_array, index, ce)) {
		case AssignStop::NONE:
			break;
		case AssignStop::ELEMENT:
			ERR_FAIL_MSG(vformat(R"(Unable to convert value at key "%s" from "%s" to "%s".)", key_array[index], Variant::get_type_name(value_array[index].get_type()), value_target_name));
		case AssignStop::ELEMENT_CONSTRUCTION: {
			ERR_FAIL_COND_MSG(ce.error, vformat(R"(Unable to convert value at key "%s" from "%s" to "%s".)", key_array[index], Variant::get_type_name(value_array[index].get_type()), value_target_name));
		} break;
		case AssignStop::OBJECT_TYPES:
			ERR_FAIL_MSG(vformat(R"(Cannot assign contents of "Dictionary[%s, %s]" to "Dictionary[%s, %s]".)", key_source_name, value_source_name, key_target_name, value_target_name));
		case AssignStop::TYPES:
			ERR_FAIL_MSG(vformat(R"(Cannot assign contents of "Dictionary[%s, %s]" to "Dictionary[%s, %s].)", key_source_name, value_source_name, key_target_name, value_target_name));
	}

	// Converted keys may meet (1 and 1.0 as floats): the later value wins and
	// the entry keeps the earlier place.
	VariantMap variant_map;
	variant_map.reserve(uint32_t(size));
	for (int i = 0; i < size; i++) {
		variant_map.insert(key_array[i], value_array[i]);
	}
	_p->variant_map = variant_map;
}

Dictionary Dictionary::duplicate(bool p_deep) const {
	return recursive_duplicate(p_deep, Resource::DEEP_DUPLICATE_NONE, 0);
}

Dictionary Dictionary::duplicate_deep(int p_deep_subresources_mode) const {
	return recursive_duplicate(true, p_deep_subresources_mode, 0);
}

Dictionary Dictionary::recursive_duplicate(bool p_deep, int p_deep_subresources_mode, int p_recursion_count) const {
	Dictionary n;
	// The copy keeps both rules with their labels; it is writable.
	n._p->typed_key = _p->typed_key;
	n._p->typed_value = _p->typed_value;

	ERR_FAIL_COND_V_MSG(p_recursion_count > MAX_RECURSION, n, "Max recursion reached");

	n.reserve(_p->variant_map.size());
	if (!p_deep) {
		for (const Entry &E : _p->variant_map) {
			n[E.key] = E.value;
		}
		return n;
	}
	for (const Entry &E : _p->variant_map) {
		const Variant value = E.value.recursive_duplicate(true, p_deep_subresources_mode, p_recursion_count + 1);
		const Variant key = E.key.recursive_duplicate(true, p_deep_subresources_mode, p_recursion_count + 1);
		n[key] = value;
	}
	if (p_recursion_count == 0) {
		// The outermost copy ends the resource copies made on the way.
		Resource::end_value_copy();
	}
	return n;
}

// ---- Comparison, hashing and sorting ----

bool Dictionary::operator==(const Dictionary &p_dictionary) const {
	return recursive_equal(p_dictionary, 0);
}

bool Dictionary::operator!=(const Dictionary &p_dictionary) const {
	return !recursive_equal(p_dictionary, 0);
}

bool Dictionary::recursive_equal(const Dictionary &p_dictionary, int p_recursion_count) const {
	if (_p == p_dictionary._p) {
		return true;
	}
	if (_p->variant_map.size() != p_dictionary._p->variant_map.size()) {
		return false;
	}
	ERR_FAIL_COND_V_MSG(p_recursion_count > MAX_RECURSION, true, "Max recursion reached");
	p_recursion_count++;
	for (const Entry &E : _p->variant_map) {
		const Variant *other = p_dictionary._p->variant_map.get_or_null(E.key);
		if (other == nullptr || !E.value.hash_compare(*other, p_recursion_count, false)) {
			return false;
		}
	}
	return true;
}

uint32_t Dictionary::hash() const {
	return recursive_hash(0);
}

uint32_t Dictionary::recursive_hash(int p_recursion_count) const {
	ERR_FAIL_COND_V_MSG(p_recursion_count > MAX_RECURSION, 0, "Max recursion reached");
	uint32_t h = hash_murmur3_word(Variant::DICTIONARY);
	p_recursion_count++;
	for (const Entry &E : _p->variant_map) {
		h = hash_murmur3_word(E.key.recursive_hash(p_recursion_count), h);
		h = hash_murmur3_word(E.value.recursive_hash(p_recursion_count), h);
	}
	return hash_murmur3_finish(h);
}

void Dictionary::sort() {
	ERR_FAIL_COND_MSG(_p->read_only, "Dictionary is in read-only state.");
	if (_p->variant_map.size() < 2) {
		return;
	}
	// Only what follows the leading in-order run needs sorting; it is then
	// merged with that run once.
	Entry *first = _p->variant_map.begin().E;
	Entry *last_in_order = first;
	while (last_in_order->next && !key_before(last_in_order->next->key, last_in_order->key)) {
		last_in_order = last_in_order->next;
	}
	if (last_in_order->next == nullptr) {
		return;
	}
	Entry *rest = last_in_order->next;
	last_in_order->next = nullptr;
	rest->prev = nullptr;
	Entry *rest_tail = nullptr;
	rest = merge_sort_entries(rest, rest_tail);

	Entry *tail = nullptr;
	Entry *head = merge_runs(first, rest, tail);
	head->prev = nullptr;
	_p->variant_map.set_order_ends(head, tail);
}

// ---- Typed dictionaries ----

void Dictionary::set_typed(const ContainerType &p_key_type, const ContainerType &p_value_type) {
	set_typed(p_key_type.builtin_type, p_key_type.class_name, Variant(p_key_type.script), p_value_type.builtin_type, p_value_type.class_name, Variant(p_value_type.script));
}

void Dictionary::set_typed(uint32_t p_key_type, const StringName &p_key_class_name, const Variant &p_key_script,
		uint32_t p_value_type, const StringName &p_value_class_name, const Variant &p_value_script) {
	ERR_FAIL_COND_MSG(_p->read_only, "Dictionary is in read-only state.");
	ERR_FAIL_COND_MSG(_p->variant_map.size() > 0, "Type can only be set when dictionary is empty.");
	ERR_FAIL_COND_MSG(_p->refcount.get() > 1, "Type can only be set when dictionary has no more than one user.");
	ERR_FAIL_COND_MSG(_p->typed_key.type != Variant::NIL || _p->typed_value.type != Variant::NIL, "Type can only be set once.");
	ERR_FAIL_COND_MSG((p_key_class_name != StringName() && p_key_type != Variant::OBJECT) || (p_value_class_name != StringName() && p_value_type != Variant::OBJECT), "Class names can only be set for type OBJECT.");
	Ref<Script> key_script = p_key_script;
	ERR_FAIL_COND_MSG(key_script.is_valid() && p_key_class_name == StringName(), "Script class can only be set together with base class name.");
	Ref<Script> value_script = p_value_script;
	ERR_FAIL_COND_MSG(value_script.is_valid() && p_value_class_name == StringName(), "Script class can only be set together with base class name.");
	// A code past the last type would index the conversion tables later on.
	const uint32_t type_count = Variant::VARIANT_MAX;
	ERR_FAIL_UNSIGNED_INDEX(p_key_type, type_count);
	ERR_FAIL_UNSIGNED_INDEX(p_value_type, type_count);

	_p->typed_key.type = Variant::Type(p_key_type);
	_p->typed_key.class_name = p_key_class_name;
	_p->typed_key.script = key_script;
	_p->typed_key.where = "TypedDictionary.Key";

	_p->typed_value.type = Variant::Type(p_value_type);
	_p->typed_value.class_name = p_value_class_name;
	_p->typed_value.script = value_script;
	_p->typed_value.where = "TypedDictionary.Value";
}

bool Dictionary::is_typed() const {
	return is_typed_key() || is_typed_value();
}

bool Dictionary::is_typed_key() const {
	return _p->typed_key.type != Variant::NIL;
}

bool Dictionary::is_typed_value() const {
	return _p->typed_value.type != Variant::NIL;
}

bool Dictionary::is_same_typed(const Dictionary &p_other) const {
	return is_same_typed_key(p_other) && is_same_typed_value(p_other);
}

bool Dictionary::is_same_typed_key(const Dictionary &p_other) const {
	return _p->typed_key == p_other._p->typed_key;
}

bool Dictionary::is_same_typed_value(const Dictionary &p_other) const {
	return _p->typed_value == p_other._p->typed_value;
}

ContainerType Dictionary::get_key_type() const {
	ContainerType type;
	type.builtin_type = _p->typed_key.type;
	type.class_name = _p->typed_key.class_name;
	type.script = _p->typed_key.script;
	return type;
}

ContainerType Dictionary::get_value_type() const {
	ContainerType type;
	type.builtin_type = _p->typed_value.type;
	type.class_name = _p->typed_value.class_name;
	type.script = _p->typed_value.script;
	return type;
}

uint32_t Dictionary::get_typed_key_builtin() const {
	return _p->typed_key.type;
}

uint32_t Dictionary::get_typed_value_builtin() const {
	return _p->typed_value.type;
}

StringName Dictionary::get_typed_key_class_name() const {
	return _p->typed_key.class_name;
}

StringName Dictionary::get_typed_value_class_name() const {
	return _p->typed_value.class_name;
}

Variant Dictionary::get_typed_key_script() const {
	return Variant(_p->typed_key.script);
}

Variant Dictionary::get_typed_value_script() const {
	return Variant(_p->typed_value.script);
}

const ContainerTypeValidate &Dictionary::get_key_validator() const {
	return _p->typed_key;
}

const ContainerTypeValidate &Dictionary::get_value_validator() const {
	return _p->typed_value;
}

// ---- Read-only state ----

void Dictionary::make_read_only() {
	if (_p->read_only == nullptr) {
		_p->read_only = memnew(Variant);
	}
}

bool Dictionary::is_read_only() const {
	return _p->read_only != nullptr;
}
