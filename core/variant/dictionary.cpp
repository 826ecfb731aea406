#include "core/variant/dictionary.h"

#include "core/os/memory.h"
#include "core/templates/hash_map.h"
#include "core/templates/safe_refcount.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/variant.h"

// The shared record behind Dictionary handles.
struct DictionaryPrivate {
	AtomicNumber<uint32_t> refcount{ 1 };
	// The read-only slot; null while the Dictionary is writable.
	Variant *read_only = nullptr;
	HashMap<Variant, Variant, VariantHasher, VariantStringAwareComparator> variant_map;
	ContainerTypeValidate typed_key;
	ContainerTypeValidate typed_value;
	// What operator[] hands out for a key the key rule refuses.
	Variant *typed_fallback = nullptr;
};

void Dictionary::_ref(const Dictionary &p_from) const {
	if (!p_from._p || p_from._p->refcount.conditional_increment() == 0) {
		return;
	}
	if (p_from._p == _p) {
		_p->refcount.decrement();
		return;
	}
	if (_p) {
		_unref();
	}
	_p = p_from._p;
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

int Dictionary::size() const {
	return _p->variant_map.size();
}

bool Dictionary::is_empty() const {
	return _p->variant_map.is_empty();
}

const void *Dictionary::id() const {
	return _p;
}

bool Dictionary::is_same_instance(const Dictionary &p_other) const {
	return _p == p_other._p;
}

void Dictionary::operator=(const Dictionary &p_dictionary) {
	if (this == &p_dictionary) {
		return;
	}
	_ref(p_dictionary);
}

Dictionary::Dictionary(const Dictionary &p_from) {
	_ref(p_from);
}

Dictionary::Dictionary() {
	_p = memnew(DictionaryPrivate);
}

Dictionary::~Dictionary() {
	_unref();
}
