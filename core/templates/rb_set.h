#pragma once

#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/templates/sort_array.h"

#include <cstdint>
#include <new>

// Ordered set: the ordered map's red-black tree with the value alone (see
// rb_map.h for the design). Elements are chained in ascending order, keep
// their addresses until erased, and a stored value is never overwritten:
// inserting an equivalent value returns the element already there.
//
// C is a stateless comparator: C()(a, b) answers whether a is less than b.
// Values are equivalent when neither is less.
template <typename T, typename C = Comparator<T>>
class RBSet {
	enum Color : uint32_t {
		RED = 0,
		BLACK = 1,
	};

public:
	class Element {
	private:
		friend class RBSet<T, C>;

		// The leading fields match SharedNilNode, so that node can stand in
		// for an Element of any value type.
		Color color = RED;
		Element *right = nullptr;
		Element *left = nullptr;
		Element *parent = nullptr;
		Element *_next = nullptr;
		Element *_prev = nullptr;
		T value;

	public:
		const Element *next() const { return _next; }
		Element *next() { return _next; }
		const Element *prev() const { return _prev; }
		Element *prev() { return _prev; }
		const T &get() const { return value; }

		Element(const T &p_value) :
				value(p_value) {}
		Element() :
				value() {}
	};

	class ConstIterator {
		const Element *E = nullptr;

	public:
		const T &operator*() const { return E->get(); }
		const T *operator->() const { return &E->get(); }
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

	static bool _less(const T &p_a, const T &p_b) {
		return C()(p_a, p_b);
	}

	// Null when the allocator could not supply the block (it has reported
	// the failure).
	static Element *_new_element(const T &p_value) {
		void *mem = DefaultAllocator::alloc(sizeof(Element));
		return mem ? ::new (mem) Element(p_value) : nullptr;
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

	Element *_find(const T &p_value) const {
		Element *node = _data._root->left;
		while (node != _data._nil) {
			if (_less(p_value, node->value)) {
				node = node->left;
			} else if (_less(node->value, p_value)) {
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
	Element *_insert(const T &p_value) {
		Element *new_parent = _data._root;
		Element *node = _data._root->left;

		while (node != _data._nil) {
			new_parent = node;

			if (_less(p_value, node->value)) {
				node = node->left;
			} else if (_less(node->value, p_value)) {
				node = node->right;
			} else {
				return node; // Equivalent value: the stored one stays.
			}
		}

		Element *new_node = _new_element(p_value);
		if (!new_node) {
			return nullptr;
		}
		new_node->parent = new_parent;
		new_node->right = _data._nil;
		new_node->left = _data._nil;

		if (new_parent == _data._root || _less(p_value, new_parent->value)) {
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

	void _copy_from(const RBSet &p_set) {
		clear();
		if (!p_set._data._root || p_set._data.size_cache == 0) {
			return;
		}
		for (const Element *I = p_set.front(); I; I = I->next()) {
			insert(I->get());
		}
	}

public:
	const Element *find(const T &p_value) const {
		if (!_data._root) {
			return nullptr;
		}
		return _find(p_value);
	}

	Element *find(const T &p_value) {
		if (!_data._root) {
			return nullptr;
		}
		return _find(p_value);
	}

	bool has(const T &p_value) const {
		return find(p_value) != nullptr;
	}

	// The element now holding an equivalent value: the one already stored,
	// unchanged, or a new one. Null only when no memory could be had (the
	// set is then unchanged).
	Element *insert(const T &p_value) {
		if (!_data._root) {
			_create_root();
			if (!_data._root) {
				return nullptr;
			}
		}
		Element *e = _insert(p_value);
		if (_data.size_cache == 0) {
			_free_root(); // The first insertion failed: stay rootless.
		}
		return e;
	}

	void erase(const T &p_value) {
		if (!_data._root) {
			return;
		}
		Element *e = find(p_value);
		if (!e) {
			return;
		}
		_erase(e);
		if (_data.size_cache == 0 && _data._root) {
			_free_root();
		}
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
		return const_cast<Element *>(static_cast<const RBSet *>(this)->front());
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

	void operator=(const RBSet &p_set) {
		if (this == &p_set) {
			return; // Clearing first would lose the values to copy.
		}
		_copy_from(p_set);
	}

	RBSet(const RBSet &p_set) {
		_copy_from(p_set);
	}

	RBSet() {}

	~RBSet() {
		clear();
	}
};
