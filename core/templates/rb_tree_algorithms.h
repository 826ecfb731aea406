#pragma once

// The red-black tree algorithms and the tree walker shared by RBMap and
// RBSet.

#include "core/error/error_macros.h"
#include "core/os/memory.h"

#include <cstdint>
#include <new>

// Colour of an element of the ordered maps and sets. The shared nil node
// stores its colour as a plain 1, so BLACK must stay 1.
enum class RBTreeColor : uint32_t {
	RED = 0,
	BLACK = 1,
};

// The record of an ordered map or set: the root sentinel (null while the
// container is empty), the nil node every tree of the process shares, and
// the count of elements.
template <typename Element>
struct RBTreeData {
	Element *_root = nullptr;
	Element *_nil = nullptr;
	int32_t _size_cache = 0;

	RBTreeData() {
		_nil = reinterpret_cast<Element *>(SharedNilNode::get());
	}
};

// The red-black tree algorithms of RBMap and RBSet, written once for both.
// Tree is the container; it and its Element name this class a friend. Of
// the container this uses:
// - its record _data (an RBTreeData of its elements);
// - the element links _color, _right, _left, _parent and the in-order chain
//   _next, _prev, laid out like SharedNilNode up to _parent;
// - Tree::_less and Tree::_key_of, which order the elements;
// - Tree::_set_color, through which every colour is stored, and
//   Tree::_erase_fix_rb, which runs erase_fix() and then checks the tree.
//
// Nothing here reports errors. The containers keep their checks in their
// own functions, around these calls, so a report names the function of the
// container that made it.
template <typename Tree>
class RBTreeAlgorithms {
	using Element = typename Tree::Element;
	using enum RBTreeColor;

public:
	// The root sentinel is made by the first insertion and freed when the
	// last element goes: an empty container owns no memory. False when no
	// sentinel could be allocated.
	static bool make_root(Tree &p_tree) {
		if (p_tree._data._root) {
			return true;
		}
		void *mem = DefaultAllocator::alloc(sizeof(Element));
		if (!mem) {
			return false;
		}
		Element *root = ::new (mem) Element;
		root->parent = p_tree._data._nil;
		root->left = p_tree._data._nil;
		root->right = p_tree._data._nil;
		root->color = BLACK;
		p_tree._data._root = root;
		return true;
	}

	static void free_root_if_empty(Tree &p_tree) {
		if (p_tree._data._size_cache == 0 && p_tree._data._root) {
			delete_element(p_tree._data._root);
			p_tree._data._root = nullptr;
		}
	}

	static void delete_element(Element *p_element) {
		memdelete_allocator<Element, DefaultAllocator>(p_element);
	}

	// Deletes every element and the root sentinel.
	static void clear(Tree &p_tree) {
		if (!p_tree._data._root) {
			return;
		}
		_delete_subtree(p_tree, p_tree._data._root->left);
		p_tree._data._root->left = p_tree._data._nil;
		p_tree._data._size_cache = 0;
		free_root_if_empty(p_tree);
	}

	// The least element, or null.
	static Element *front(const Tree &p_tree) {
		if (!p_tree._data._root) {
			return nullptr;
		}
		Element *e = p_tree._data._root->left;
		if (e == p_tree._data._nil) {
			return nullptr;
		}
		while (e->left != p_tree._data._nil) {
			e = e->left;
		}
		return e;
	}

	// The element holding a key equivalent to p_key, or null. Needs the root
	// sentinel. r_parent is set to the last element passed on the way down
	// (the root sentinel in an empty tree): where an element for p_key hangs.
	template <typename Key>
	static Element *find(const Tree &p_tree, const Key &p_key, Element *&r_parent) {
		r_parent = p_tree._data._root;
		Element *node = p_tree._data._root->left;
		while (node != p_tree._data._nil) {
			r_parent = node;
			if (Tree::_less(p_key, Tree::_key_of(node))) {
				node = node->left;
			} else if (Tree::_less(Tree::_key_of(node), p_key)) {
				node = node->right;
			} else {
				return node;
			}
		}
		return nullptr;
	}

	template <typename Key>
	static Element *find(const Tree &p_tree, const Key &p_key) {
		Element *parent = nullptr;
		return find(p_tree, p_key, parent);
	}

	// Hangs the new element p_node, holding p_key, from p_parent (as found
	// by find()), chains it in order, counts it and rebalances.
	template <typename Key>
	static void insert(Tree &p_tree, const Key &p_key, Element *p_parent, Element *p_node) {
		Element *root = p_tree._data._root;
		p_node->parent = p_parent;
		p_node->right = p_tree._data._nil;
		p_node->left = p_tree._data._nil;

		if (p_parent == root || Tree::_less(p_key, Tree::_key_of(p_parent))) {
			p_parent->left = p_node;
		} else {
			p_parent->right = p_node;
		}

		p_node->_next = _successor(p_tree, p_node);
		p_node->_prev = _predecessor(p_tree, p_node);
		if (p_node->_next) {
			p_node->_next->_prev = p_node;
		}
		if (p_node->_prev) {
			p_node->_prev->_next = p_node;
		}

		p_tree._data._size_cache++;
		_insert_fix(p_tree, p_node);
	}

	// First half of an erasure: takes an element out of the tree and
	// rebalances. That element is p_node when it has at most one child;
	// otherwise it is p_node's in-order successor (read from the chain),
	// which the caller then moves into p_node's place with take_place().
	// Returns the element taken out.
	static Element *unlink(Tree &p_tree, Element *p_node) {
		Element *nil = p_tree._data._nil;
		Element *rp = ((p_node->left == nil) || (p_node->right == nil)) ? p_node : p_node->_next;
		Element *node = (rp->left == nil) ? rp->right : rp->left;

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
			p_tree._set_color(node, BLACK);
		} else if (rp->color == BLACK && rp->parent != p_tree._data._root) {
			p_tree._erase_fix_rb(sibling);
		}
		return rp;
	}

	// Puts p_element where p_node is in the tree, with its links and colour,
	// so that no element but the erased one changes address.
	static void take_place(const Tree &p_tree, Element *p_element, Element *p_node) {
		p_element->left = p_node->left;
		p_element->right = p_node->right;
		p_element->parent = p_node->parent;
		p_element->color = p_node->color;
		if (p_node->left != p_tree._data._nil) {
			p_node->left->parent = p_element;
		}
		if (p_node->right != p_tree._data._nil) {
			p_node->right->parent = p_element;
		}

		if (p_node == p_node->parent->left) {
			p_node->parent->left = p_element;
		} else {
			p_node->parent->right = p_element;
		}
	}

	static void unchain(Element *p_node) {
		if (p_node->_next) {
			p_node->_next->_prev = p_node->_prev;
		}
		if (p_node->_prev) {
			p_node->_prev->_next = p_node->_next;
		}
	}

	// Restores the balance after a black element left the tree. p_node: the
	// sibling of the position that lost it.
	static void erase_fix(Tree &p_tree, Element *p_node) {
		Element *root = p_tree._data._root->left;
		Element *node = p_tree._data._nil;
		Element *sibling = p_node;
		Element *parent = sibling->parent;

		while (node != root) {
			if (sibling->color == RED) {
				p_tree._set_color(sibling, BLACK);
				p_tree._set_color(parent, RED);
				if (sibling == parent->right) {
					sibling = sibling->left;
					_rotate_left(p_tree, parent);
				} else {
					sibling = sibling->right;
					_rotate_right(p_tree, parent);
				}
			}
			if ((sibling->left->color == BLACK) && (sibling->right->color == BLACK)) {
				p_tree._set_color(sibling, RED);
				if (parent->color == RED) {
					p_tree._set_color(parent, BLACK);
					break;
				}
				// No red element found yet: climb.
				node = parent;
				parent = node->parent;
				sibling = (node == parent->left) ? parent->right : parent->left;
			} else {
				if (sibling == parent->right) {
					if (sibling->right->color == BLACK) {
						p_tree._set_color(sibling->left, BLACK);
						p_tree._set_color(sibling, RED);
						_rotate_right(p_tree, sibling);
						sibling = sibling->parent;
					}
					p_tree._set_color(sibling, parent->color);
					p_tree._set_color(parent, BLACK);
					p_tree._set_color(sibling->right, BLACK);
					_rotate_left(p_tree, parent);
					break;
				} else {
					if (sibling->left->color == BLACK) {
						p_tree._set_color(sibling->right, BLACK);
						p_tree._set_color(sibling, RED);
						_rotate_left(p_tree, sibling);
						sibling = sibling->parent;
					}
					p_tree._set_color(sibling, parent->color);
					p_tree._set_color(parent, BLACK);
					p_tree._set_color(sibling->left, BLACK);
					_rotate_right(p_tree, parent);
					break;
				}
			}
		}
	}

	// Walks the whole tree and stops the program (VL_INVARIANT) at the first
	// broken promise: the shared nil node is black and links to itself, the
	// root sentinel exists exactly while elements do, parent links match
	// child links, colours are red or black, no red element has a red child,
	// every path has the same number of black elements, the in-order chain
	// follows the tree order, keys ascend strictly, and the count is right.
	// Empty unless the build checks invariants. O(n).
	static void validate(const Tree &p_tree) {
#ifdef VL_INVARIANTS_ENABLED
		const Element *nil = p_tree._data._nil;
		VL_INVARIANT(nil == reinterpret_cast<const Element *>(SharedNilNode::get()));
		VL_INVARIANT(nil->color == BLACK && nil->left == nil && nil->right == nil && nil->parent == nil);
		const Element *root = p_tree._data._root;
		if (root == nullptr) {
			VL_INVARIANT(p_tree._data._size_cache == 0);
			return;
		}
		VL_INVARIANT(root->color == BLACK && root->right == nil && root->parent == nil && root->_next == nullptr && root->_prev == nullptr);
		// The last erasure frees the sentinel, so a sentinel means elements.
		VL_INVARIANT(root->left != nil);
		VL_INVARIANT(root->left->color == BLACK);
		const Element *last = nullptr;
		int32_t visited = 0;
		_validate_subtree(p_tree, root->left, root, 1, last, visited);
		VL_INVARIANT(last->_next == nullptr);
		VL_INVARIANT(visited == p_tree._data._size_cache);
#endif
	}

private:
#ifdef VL_INVARIANTS_ENABLED
	// Checks the subtree at p_node in order; answers its black height (the
	// nil node counting one). r_last is the element visited before.
	static int32_t _validate_subtree(const Tree &p_tree, const Element *p_node, const Element *p_parent, int32_t p_depth, const Element *&r_last, int32_t &r_visited) {
		if (p_node == p_tree._data._nil) {
			return 1;
		}
		VL_INVARIANT(p_node != nullptr);
		// No path is longer than the count: a cycle of links ends here.
		VL_INVARIANT(p_depth <= p_tree._data._size_cache);
		VL_INVARIANT(p_node->parent == p_parent);
		VL_INVARIANT(p_node->color == RED || p_node->color == BLACK);
		VL_INVARIANT(p_node->color == BLACK || (p_node->left->color == BLACK && p_node->right->color == BLACK));

		const int32_t left_height = _validate_subtree(p_tree, p_node->left, p_node, p_depth + 1, r_last, r_visited);
		VL_INVARIANT(p_node->_prev == r_last);
		if (r_last != nullptr) {
			VL_INVARIANT(r_last->_next == p_node);
			VL_INVARIANT(Tree::_less(Tree::_key_of(r_last), Tree::_key_of(p_node)));
		}
		r_last = p_node;
		r_visited++;
		const int32_t right_height = _validate_subtree(p_tree, p_node->right, p_node, p_depth + 1, r_last, r_visited);
		VL_INVARIANT(left_height == right_height);
		return left_height + (p_node->color == BLACK ? 1 : 0);
	}
#endif

	static void _delete_subtree(const Tree &p_tree, Element *p_element) {
		if (p_element == p_tree._data._nil) {
			return;
		}
		_delete_subtree(p_tree, p_element->left);
		_delete_subtree(p_tree, p_element->right);
		delete_element(p_element);
	}

	static void _rotate_left(const Tree &p_tree, Element *p_node) {
		Element *r = p_node->right;
		p_node->right = r->left;
		if (r->left != p_tree._data._nil) {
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

	static void _rotate_right(const Tree &p_tree, Element *p_node) {
		Element *l = p_node->left;
		p_node->left = l->right;
		if (l->right != p_tree._data._nil) {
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

	static Element *_successor(const Tree &p_tree, Element *p_node) {
		Element *node = p_node;

		if (node->right != p_tree._data._nil) {
			node = node->right;
			while (node->left != p_tree._data._nil) {
				node = node->left;
			}
			return node;
		}
		while (node == node->parent->right) {
			node = node->parent;
		}
		if (node->parent == p_tree._data._root) {
			return nullptr;
		}
		return node->parent;
	}

	static Element *_predecessor(const Tree &p_tree, Element *p_node) {
		Element *node = p_node;

		if (node->left != p_tree._data._nil) {
			node = node->left;
			while (node->right != p_tree._data._nil) {
				node = node->right;
			}
			return node;
		}
		// The tree root is the sentinel's left child, so climbing from the
		// least element ends at the sentinel itself.
		while (node == node->parent->left) {
			node = node->parent;
		}
		if (node == p_tree._data._root) {
			return nullptr;
		}
		return node->parent;
	}

	static void _insert_fix(Tree &p_tree, Element *p_new_node) {
		Element *node = p_new_node;
		Element *nparent = node->parent;
		Element *ngrand_parent = nullptr;

		// The root sentinel is black, so this never climbs past the tree root.
		while (nparent->color == RED) {
			ngrand_parent = nparent->parent;

			if (nparent == ngrand_parent->left) {
				if (ngrand_parent->right->color == RED) {
					p_tree._set_color(nparent, BLACK);
					p_tree._set_color(ngrand_parent->right, BLACK);
					p_tree._set_color(ngrand_parent, RED);
					node = ngrand_parent;
					nparent = node->parent;
				} else {
					if (node == nparent->right) {
						_rotate_left(p_tree, nparent);
						node = nparent;
						nparent = node->parent;
					}
					p_tree._set_color(nparent, BLACK);
					p_tree._set_color(ngrand_parent, RED);
					_rotate_right(p_tree, ngrand_parent);
				}
			} else {
				if (ngrand_parent->left->color == RED) {
					p_tree._set_color(nparent, BLACK);
					p_tree._set_color(ngrand_parent->left, BLACK);
					p_tree._set_color(ngrand_parent, RED);
					node = ngrand_parent;
					nparent = node->parent;
				} else {
					if (node == nparent->left) {
						_rotate_right(p_tree, nparent);
						node = nparent;
						nparent = node->parent;
					}
					p_tree._set_color(nparent, BLACK);
					p_tree._set_color(ngrand_parent, RED);
					_rotate_left(p_tree, ngrand_parent);
				}
			}
		}

		p_tree._set_color(p_tree._data._root->left, BLACK);
	}
};
