#pragma once

#include "core/error/error_macros.h"
#include "core/os/memory.h"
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
// C is a stateless comparator: C()(a, b) answers whether a is less than b.
// Keys are equivalent when neither is less.
template <typename K, typename V, typename C = Comparator<K>>
class RBMap {
	enum Color : uint32_t {
		RED = 0,
		BLACK = 1,
	};

public:
	class Element {
	private:
		friend class RBMap<K, V, C>;

		// The leading fields match SharedNilNode, so that node can stand in
		// for an Element of any key and value type.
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
		Element *E = nullptr;

	public:
		KeyValue<K, V> &operator*() const { return E->key_value(); }
		KeyValue<K, V> *operator->() const { return &E->key_value(); }
		Iterator &operator++() {
			E = E->next();
			return *this;
		}
		Iterator &operator--() {
			E = E->prev();
			return *this;
		}
		bool operator==(const Iterator &p_it) const { return E == p_it.E; }
		bool operator!=(const Iterator &p_it) const { return E != p_it.E; }

		Iterator(Element *p_E) :
				E(p_E) {}
	};

	class ConstIterator {
		const Element *E = nullptr;

	public:
		const KeyValue<K, V> &operator*() const { return E->key_value(); }
		const KeyValue<K, V> *operator->() const { return &E->key_value(); }
		ConstIterator &operator++() {
			E = E->next();
			return *this;
		}
		ConstIterator &operator--() {
			E = E->prev();
			return *this;
		}
		bool operator==(const ConstIterator &p_it) const { return E == p_it.E; }
		bool operator!=(const ConstIterator &p_it) const { return E != p_it.E; }

		ConstIterator(const Element *p_E) :
				E(p_E) {}
	};

	Iterator begin() { return Iterator(front()); }
	Iterator end() { return Iterator(nullptr); }
	ConstIterator begin() const { return ConstIterator(front()); }
	ConstIterator end() const { return ConstIterator(nullptr); }

private:
	struct _Data {
		Element *_root = nullptr;
		Element *_nil = nullptr;
		int32_t size_cache = 0;

		_Data() {
			_nil = reinterpret_cast<Element *>(SharedNilNode::get());
		}
	};

	_Data _data;

	static bool _less(const K &p_a, const K &p_b) {
		return C()(p_a, p_b);
	}

	// Null when the allocator could not supply the block (it has reported
	// the failure).
	static Element *_new_element(const K &p_key, const V &p_value) {
		void *mem = DefaultAllocator::alloc(sizeof(Element));
		return mem ? ::new (mem) Element(p_key, p_value) : nullptr;
	}

	static void _delete_element(Element *p_element) {
		memdelete_allocator<Element, DefaultAllocator>(p_element);
	}

	void _create_root() {
		void *mem = DefaultAllocator::alloc(sizeof(Element));
		if (!mem) {
			return;
		}
		_data._root = ::new (mem) Element;
		_data._root->parent = _data._nil;
		_data._root->left = _data._nil;
		_data._root->right = _data._nil;
		_data._root->color = BLACK;
	}

	void _free_root() {
		if (_data._root) {
			_delete_element(_data._root);
			_data._root = nullptr;
		}
	}

	// Never stores into the nil node: it is shared by every tree of the
	// process and stays black.
	void _set_color(Element *p_node, Color p_color) {
		ERR_FAIL_COND(p_node == _data._nil && p_color == RED);
		if (p_node != _data._nil) {
			p_node->color = p_color;
		}
	}

	void _rotate_left(Element *p_node) {
		Element *r = p_node->right;
		p_node->right = r->left;
		if (r->left != _data._nil) {
			r->left->parent = p_node;
		}
		r->parent = p_node->parent;
		if (p_node == p_node->parent->left) {
			p_node->parent->left = r;
		} else {
			p_node->parent->right = r;
		}

		r->left = p_node;
		p_node->parent = r;
	}

	void _rotate_right(Element *p_node) {
		Element *l = p_node->left;
		p_node->left = l->right;
		if (l->right != _data._nil) {
			l->right->parent = p_node;
		}
		l->parent = p_node->parent;
		if (p_node == p_node->parent->right) {
			p_node->parent->right = l;
		} else {
			p_node->parent->left = l;
		}

		l->right = p_node;
		p_node->parent = l;
	}

	Element *_successor(Element *p_node) const {
		Element *node = p_node;

		if (node->right != _data._nil) {
			node = node->right;
			while (node->left != _data._nil) {
				node = node->left;
			}
			return node;
		}
		while (node == node->parent->right) {
			node = node->parent;
		}
		if (node->parent == _data._root) {
			return nullptr;
		}
		return node->parent;
	}

	Element *_predecessor(Element *p_node) const {
		Element *node = p_node;

		if (node->left != _data._nil) {
			node = node->left;
			while (node->right != _data._nil) {
				node = node->right;
			}
			return node;
		}
		// The tree root is the sentinel's left child, so climbing from the
		// least element ends at the sentinel itself.
		while (node == node->parent->left) {
			node = node->parent;
		}
		if (node == _data._root) {
			return nullptr;
		}
		return node->parent;
	}

	Element *_find(const K &p_key) const {
		Element *node = _data._root->left;
		while (node != _data._nil) {
			if (_less(p_key, node->_data.key)) {
				node = node->left;
			} else if (_less(node->_data.key, p_key)) {
				node = node->right;
			} else {
				return node;
			}
		}
		return nullptr;
	}

	void _insert_rb_fix(Element *p_new_node) {
		Element *node = p_new_node;
		Element *nparent = node->parent;
		Element *ngrand_parent = nullptr;

		// The root sentinel is black, so this never climbs past the tree root.
		while (nparent->color == RED) {
			ngrand_parent = nparent->parent;

			if (nparent == ngrand_parent->left) {
				if (ngrand_parent->right->color == RED) {
					_set_color(nparent, BLACK);
					_set_color(ngrand_parent->right, BLACK);
					_set_color(ngrand_parent, RED);
					node = ngrand_parent;
					nparent = node->parent;
				} else {
					if (node == nparent->right) {
						_rotate_left(nparent);
						node = nparent;
						nparent = node->parent;
					}
					_set_color(nparent, BLACK);
					_set_color(ngrand_parent, RED);
					_rotate_right(ngrand_parent);
				}
			} else {
				if (ngrand_parent->left->color == RED) {
					_set_color(nparent, BLACK);
					_set_color(ngrand_parent->left, BLACK);
					_set_color(ngrand_parent, RED);
					node = ngrand_parent;
					nparent = node->parent;
				} else {
					if (node == nparent->left) {
						_rotate_right(nparent);
						node = nparent;
						nparent = node->parent;
					}
					_set_color(nparent, BLACK);
					_set_color(ngrand_parent, RED);
					_rotate_left(ngrand_parent);
				}
			}
		}

		_set_color(_data._root->left, BLACK);
	}

	// Needs the root sentinel. Null only when no element could be allocated.
	Element *_insert(const K &p_key, const V &p_value) {
		Element *new_parent = _data._root;
		Element *node = _data._root->left;

		while (node != _data._nil) {
			new_parent = node;

			if (_less(p_key, node->_data.key)) {
				node = node->left;
			} else if (_less(node->_data.key, p_key)) {
				node = node->right;
			} else {
				node->_data.value = p_value;
				return node; // Equivalent key: the value is replaced in place.
			}
		}

		Element *new_node = _new_element(p_key, p_value);
		if (!new_node) {
			return nullptr;
		}
		new_node->parent = new_parent;
		new_node->right = _data._nil;
		new_node->left = _data._nil;

		if (new_parent == _data._root || _less(p_key, new_parent->_data.key)) {
			new_parent->left = new_node;
		} else {
			new_parent->right = new_node;
		}

		new_node->_next = _successor(new_node);
		new_node->_prev = _predecessor(new_node);
		if (new_node->_next) {
			new_node->_next->_prev = new_node;
		}
		if (new_node->_prev) {
			new_node->_prev->_next = new_node;
		}

		_data.size_cache++;
		_insert_rb_fix(new_node);
		return new_node;
	}

	// p_node: the sibling of the position that lost a black element.
	void _erase_fix_rb(Element *p_node) {
		Element *root = _data._root->left;
		Element *node = _data._nil;
		Element *sibling = p_node;
		Element *parent = sibling->parent;

		while (node != root) {
			if (sibling->color == RED) {
				_set_color(sibling, BLACK);
				_set_color(parent, RED);
				if (sibling == parent->right) {
					sibling = sibling->left;
					_rotate_left(parent);
				} else {
					sibling = sibling->right;
					_rotate_right(parent);
				}
			}
			if ((sibling->left->color == BLACK) && (sibling->right->color == BLACK)) {
				_set_color(sibling, RED);
				if (parent->color == RED) {
					_set_color(parent, BLACK);
					break;
				}
				// No red element found yet: climb.
				node = parent;
				parent = node->parent;
				sibling = (node == parent->left) ? parent->right : parent->left;
			} else {
				if (sibling == parent->right) {
					if (sibling->right->color == BLACK) {
						_set_color(sibling->left, BLACK);
						_set_color(sibling, RED);
						_rotate_right(sibling);
						sibling = sibling->parent;
					}
					_set_color(sibling, parent->color);
					_set_color(parent, BLACK);
					_set_color(sibling->right, BLACK);
					_rotate_left(parent);
					break;
				} else {
					if (sibling->left->color == BLACK) {
						_set_color(sibling->right, BLACK);
						_set_color(sibling, RED);
						_rotate_left(sibling);
						sibling = sibling->parent;
					}
					_set_color(sibling, parent->color);
					_set_color(parent, BLACK);
					_set_color(sibling->left, BLACK);
					_rotate_right(parent);
					break;
				}
			}
		}

		ERR_FAIL_COND(_data._nil->color != BLACK);
	}

	void _erase(Element *p_node) {
		// rp leaves its place in the tree: the node itself, or its in-order
		// successor (read from the chain) when it has two children.
		Element *rp = ((p_node->left == _data._nil) || (p_node->right == _data._nil)) ? p_node : p_node->_next;
		Element *node = (rp->left == _data._nil) ? rp->right : rp->left;

		Element *sibling = nullptr;
		if (rp == rp->parent->left) {
			rp->parent->left = node;
			sibling = rp->parent->right;
		} else {
			rp->parent->right = node;
			sibling = rp->parent->left;
		}

		if (node->color == RED) {
			node->parent = rp->parent;
			_set_color(node, BLACK);
		} else if (rp->color == BLACK && rp->parent != _data._root) {
			_erase_fix_rb(sibling);
		}

		if (rp != p_node) {
			ERR_FAIL_COND(rp == _data._nil);

			rp->left = p_node->left;
			rp->right = p_node->right;
			rp->parent = p_node->parent;
			rp->color = p_node->color;
			if (p_node->left != _data._nil) {
				p_node->left->parent = rp;
			}
			if (p_node->right != _data._nil) {
				p_node->right->parent = rp;
			}

			if (p_node == p_node->parent->left) {
				p_node->parent->left = rp;
			} else {
				p_node->parent->right = rp;
			}
		}

		if (p_node->_next) {
			p_node->_next->_prev = p_node->_prev;
		}
		if (p_node->_prev) {
			p_node->_prev->_next = p_node->_next;
		}

		_delete_element(p_node);
		_data.size_cache--;
		ERR_FAIL_COND(_data._nil->color == RED);
	}

	void _delete_subtree(Element *p_element) {
		if (p_element == _data._nil) {
			return;
		}
		_delete_subtree(p_element->left);
		_delete_subtree(p_element->right);
		_delete_element(p_element);
	}

	void _copy_from(const RBMap &p_map) {
		clear();
		if (!p_map._data._root || p_map._data.size_cache == 0) {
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
		return _find(p_key);
	}

	Element *find(const K &p_key) {
		if (!_data._root) {
			return nullptr;
		}
		return _find(p_key);
	}

	bool has(const K &p_key) const {
		return find(p_key) != nullptr;
	}

	// The element now holding the key; an equivalent key already present
	// gets the new value and keeps its element. Null only when no memory
	// could be had (the map is then unchanged).
	Element *insert(const K &p_key, const V &p_value) {
		if (!_data._root) {
			_create_root();
			if (!_data._root) {
				return nullptr;
			}
		}
		Element *e = _insert(p_key, p_value);
		if (_data.size_cache == 0) {
			_free_root(); // The first insertion failed: stay rootless.
		}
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
		if (_data.size_cache == 0 && _data._root) {
			_free_root();
		}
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
		if (!_data._root) {
			return nullptr;
		}
		const Element *e = _data._root->left;
		if (e == _data._nil) {
			return nullptr;
		}
		while (e->left != _data._nil) {
			e = e->left;
		}
		return e;
	}

	Element *front() {
		return const_cast<Element *>(static_cast<const RBMap *>(this)->front());
	}

	inline bool is_empty() const {
		return _data.size_cache == 0;
	}
	inline int32_t size() const {
		return _data.size_cache;
	}

	void clear() {
		if (!_data._root) {
			return;
		}
		_delete_subtree(_data._root->left);
		_data._root->left = _data._nil;
		_data.size_cache = 0;
		_free_root();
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
