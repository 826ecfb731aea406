#pragma once

// RBMap: an ordered map on a red-black tree.

#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/templates/rb_tree_algorithms.h"
#include "core/templates/sort_array.h"

#include <cstdint>
#include <new>

// One entry of an ordered map: the key, then the value.
template <typename K, typename V>
struct KeyValue {
	const K key;
	V value;

	KeyValue(const K &p_key, const V &p_value) :
			key(p_key),
			value(p_value) {}
	KeyValue() :
			key(),
			value() {}
};

// Ordered map: a red-black tree whose elements are also chained in key
// order, so that stepping to the next or previous entry (and finding an
// erased entry's successor) is one pointer read.
//
// Every entry is one separately allocated Element that keeps its address
// until it is erased or the map is cleared; erasing an entry never moves
// another one: when an element with two children goes, its in-order
// successor element takes its place in the tree.
//
// Two sentinels: the map's own root sentinel, created with the first
// insertion and freed with the last erasure (the tree hangs from its left
// link), and the nil node that every ordered map and set of the process
// shares. Missing children point at the nil node, never at null. The nil
// node is only ever read, so distinct maps need no locking between them.
//
// The tree algorithms live in rb_tree_algorithms.h, shared with RBSet; the
// consistency checks stay in this class, so that their reports name it.
//
// C is a stateless comparator: C()(a, b) answers whether a is less than b.
// Keys are equivalent when neither is less.
//
// Ownership: a plain value owning its elements, each a block made by an
// insertion and freed by erase, clear or the destructor. Copies copy every
// entry.
// Invalidates: erase invalidates the erased element only; no insertion or
// erasure moves another element.
// Fails: the read-only [] stops the program for a missing key; find answers
// null. insert answers null when memory runs out (the allocator reports it)
// and leaves the map unchanged.
// Threads: no locking: any number of readers, or one writer. Distinct maps
// need no lock between them (the shared nil node is only read).
template <typename K, typename V, typename C = Comparator<K>>
class RBMap {
	using Color = RBTreeColor;
	using enum RBTreeColor;

public:
	class Element {
	private:
		friend class RBMap<K, V, C>;
		friend class RBTreeAlgorithms<RBMap<K, V, C>>;

		// The leading fields match SharedNilNode, so that node can stand in
		// for an Element of any key and value type. They keep its field names, without
		// the underscore of private members: reports print them.
		Color color = RED;
		Element *right = nullptr;
		Element *left = nullptr;
		Element *parent = nullptr;
		Element *_next = nullptr;
		Element *_prev = nullptr;
		KeyValue<K, V> _data;

	public:
		KeyValue<K, V> &key_value() { return _data; }
		const KeyValue<K, V> &key_value() const { return _data; }
		const Element *next() const { return _next; }
		Element *next() { return _next; }
		const Element *prev() const { return _prev; }
		Element *prev() { return _prev; }
		const K &key() const { return _data.key; }
		V &value() { return _data.value; }
		const V &value() const { return _data.value; }

		Element(const K &p_key, const V &p_value) :
				_data(p_key, p_value) {}
		Element() {}
	};

	class Iterator {
		Element *_element = nullptr;

	public:
		KeyValue<K, V> &operator*() const { return _element->key_value(); }
		KeyValue<K, V> *operator->() const { return &_element->key_value(); }
		Iterator &operator++() {
			_element = _element->next();
			return *this;
		}
		Iterator &operator--() {
			_element = _element->prev();
			return *this;
		}
		bool operator==(const Iterator &p_it) const { return _element == p_it._element; }
		bool operator!=(const Iterator &p_it) const { return _element != p_it._element; }

		Iterator(Element *p_E) :
				_element(p_E) {}
	};

	class ConstIterator {
		const Element *_element = nullptr;

	public:
		const KeyValue<K, V> &operator*() const { return _element->key_value(); }
		const KeyValue<K, V> *operator->() const { return &_element->key_value(); }
		ConstIterator &operator++() {
			_element = _element->next();
			return *this;
		}
		ConstIterator &operator--() {
			_element = _element->prev();
			return *this;
		}
		bool operator==(const ConstIterator &p_it) const { return _element == p_it._element; }
		bool operator!=(const ConstIterator &p_it) const { return _element != p_it._element; }

		ConstIterator(const Element *p_E) :
				_element(p_E) {}
	};

	Iterator begin() { return Iterator(front()); }
	Iterator end() { return Iterator(nullptr); }
	ConstIterator begin() const { return ConstIterator(front()); }
	ConstIterator end() const { return ConstIterator(nullptr); }

private:
	friend class RBTreeAlgorithms<RBMap<K, V, C>>;
	using _Algorithms = RBTreeAlgorithms<RBMap<K, V, C>>;

	RBTreeData<Element> _data;

	static bool _less(const K &p_a, const K &p_b) {
		return C()(p_a, p_b);
	}

	static const K &_key_of(const Element *p_element) {
		return p_element->_data.key;
	}

	// Null when the allocator could not supply the block (it has reported
	// the failure).
	static Element *_new_element(const K &p_key, const V &p_value) {
		void *mem = DefaultAllocator::alloc(sizeof(Element));
		return mem ? ::new (mem) Element(p_key, p_value) : nullptr;
	}

	// Never stores into the nil node: it is shared by every tree of the
	// process and stays black.
	void _set_color(Element *p_node, Color p_color) {
		ERR_FAIL_COND(p_node == _data._nil && p_color == RED);
		if (p_node != _data._nil) {
			p_node->color = p_color;
		}
	}

	// Needs the root sentinel. Null only when no element could be allocated.
	Element *_insert(const K &p_key, const V &p_value) {
		Element *new_parent = nullptr;
		Element *node = _Algorithms::find(*this, p_key, new_parent);
		if (node) {
			node->_data.value = p_value;
			return node; // Equivalent key: the value is replaced in place.
		}

		Element *new_node = _new_element(p_key, p_value);
		if (!new_node) {
			return nullptr;
		}
		_Algorithms::insert(*this, p_key, new_parent, new_node);
		return new_node;
	}

	// p_node: the sibling of the position that lost a black element.
	void _erase_fix_rb(Element *p_node) {
		_Algorithms::erase_fix(*this, p_node);
		ERR_FAIL_COND(_data._nil->color != BLACK);
	}

	void _erase(Element *p_node) {
		Element *rp = _Algorithms::unlink(*this, p_node);
		if (rp != p_node) {
			ERR_FAIL_COND(rp == _data._nil);
			_Algorithms::take_place(*this, rp, p_node);
		}
		_Algorithms::unchain(p_node);

		_Algorithms::delete_element(p_node);
		_data._size_cache--;
		ERR_FAIL_COND(_data._nil->color == RED);
	}

	void _copy_from(const RBMap &p_map) {
		clear();
		if (!p_map._data._root || p_map._data._size_cache == 0) {
			return;
		}
		for (const Element *I = p_map.front(); I; I = I->next()) {
			insert(I->key(), I->value());
		}
	}

public:
	const Element *find(const K &p_key) const {
		if (!_data._root) {
			return nullptr;
		}
		return _Algorithms::find(*this, p_key);
	}

	Element *find(const K &p_key) {
		if (!_data._root) {
			return nullptr;
		}
		return _Algorithms::find(*this, p_key);
	}

	bool has(const K &p_key) const {
		return find(p_key) != nullptr;
	}

	// The element now holding the key; an equivalent key already present
	// gets the new value and keeps its element. Null only when no memory
	// could be had (the map is then unchanged).
	Element *insert(const K &p_key, const V &p_value) {
		if (!_Algorithms::make_root(*this)) {
			return nullptr;
		}
		Element *e = _insert(p_key, p_value);
		_Algorithms::free_root_if_empty(*this); // The first insertion failed: stay rootless.
		return e;
	}

	void erase(const K &p_key) {
		if (!_data._root) {
			return;
		}
		Element *e = find(p_key);
		if (!e) {
			return;
		}
		_erase(e);
		_Algorithms::free_root_if_empty(*this);
	}

	// The key must be present: callers test with has() first.
	const V &operator[](const K &p_key) const {
		CRASH_COND(!_data._root);
		const Element *e = find(p_key);
		CRASH_COND(!e);
		return e->_data.value;
	}

	// Inserts a default value when the key is missing.
	V &operator[](const K &p_key) {
		Element *e = find(p_key);
		if (!e) {
			e = insert(p_key, V());
		}
		CRASH_COND_MSG(!e, "Out of memory");
		return e->_data.value;
	}

	const Element *front() const {
		return _Algorithms::front(*this);
	}

	Element *front() {
		return _Algorithms::front(*this);
	}

	inline bool is_empty() const {
		return _data._size_cache == 0;
	}
	inline int32_t size() const {
		return _data._size_cache;
	}

	void clear() {
		_Algorithms::clear(*this);
	}

	// Walks the whole tree (RBTreeAlgorithms::validate) and stops the
	// program at the first broken promise. Empty unless the build checks
	// invariants.
	void _validate() const {
		_Algorithms::validate(*this);
	}

	void operator=(const RBMap &p_map) {
		if (this == &p_map) {
			return; // Clearing first would lose the entries to copy.
		}
		_copy_from(p_map);
	}

	RBMap(const RBMap &p_map) {
		_copy_from(p_map);
	}

	RBMap() {}

	~RBMap() {
		clear();
	}
};
