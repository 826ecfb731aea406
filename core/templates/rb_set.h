#pragma once

// RBSet: an ordered set on the red-black tree of rb_map.h.

#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/templates/rb_tree_algorithms.h"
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
//
// Ownership: a plain value owning its elements, each a block made by an
// insertion and freed by erase, clear or the destructor.
// Invalidates: erase invalidates the erased element only.
// Fails: insert answers null when memory runs out (the allocator reports
// it); find answers null for a missing value.
// Threads: no locking: any number of readers, or one writer. Distinct sets
// need no lock between them.
template <typename T, typename C = Comparator<T>>
class RBSet {
	using Color = RBTreeColor;
	using enum RBTreeColor;

public:
	class Element {
	private:
		friend class RBSet<T, C>;
		friend class RBTreeAlgorithms<RBSet<T, C>>;

		// The leading fields match SharedNilNode, so that node can stand in
		// for an Element of any value type. They keep its field names, without
		// the underscore of private members: reports print them.
		Color color = RED;
		Element *right = nullptr;
		Element *left = nullptr;
		Element *parent = nullptr;
		Element *_next = nullptr;
		Element *_prev = nullptr;
		T _value;

	public:
		const Element *next() const { return _next; }
		Element *next() { return _next; }
		const Element *prev() const { return _prev; }
		Element *prev() { return _prev; }
		const T &get() const { return _value; }

		Element(const T &p_value) :
				_value(p_value) {}
		Element() :
				_value() {}
	};

	class ConstIterator {
		const Element *_element = nullptr;

	public:
		const T &operator*() const { return _element->get(); }
		const T *operator->() const { return &_element->get(); }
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

	ConstIterator begin() const { return ConstIterator(front()); }
	ConstIterator end() const { return ConstIterator(nullptr); }

private:
	friend class RBTreeAlgorithms<RBSet<T, C>>;
	using _Algorithms = RBTreeAlgorithms<RBSet<T, C>>;

	RBTreeData<Element> _data;

	static bool _less(const T &p_a, const T &p_b) {
		return C()(p_a, p_b);
	}

	static const T &_key_of(const Element *p_element) {
		return p_element->_value;
	}

	// Null when the allocator could not supply the block (it has reported
	// the failure).
	static Element *_new_element(const T &p_value) {
		void *mem = DefaultAllocator::alloc(sizeof(Element));
		return mem ? ::new (mem) Element(p_value) : nullptr;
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
	Element *_insert(const T &p_value) {
		Element *new_parent = nullptr;
		Element *node = _Algorithms::find(*this, p_value, new_parent);
		if (node) {
			return node; // Equivalent value: the stored one stays.
		}

		Element *new_node = _new_element(p_value);
		if (!new_node) {
			return nullptr;
		}
		_Algorithms::insert(*this, p_value, new_parent, new_node);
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

	void _copy_from(const RBSet &p_set) {
		clear();
		if (!p_set._data._root || p_set._data._size_cache == 0) {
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
		return _Algorithms::find(*this, p_value);
	}

	Element *find(const T &p_value) {
		if (!_data._root) {
			return nullptr;
		}
		return _Algorithms::find(*this, p_value);
	}

	bool has(const T &p_value) const {
		return find(p_value) != nullptr;
	}

	// The element now holding an equivalent value: the one already stored,
	// unchanged, or a new one. Null only when no memory could be had (the
	// set is then unchanged).
	Element *insert(const T &p_value) {
		if (!_Algorithms::make_root(*this)) {
			return nullptr;
		}
		Element *e = _insert(p_value);
		_Algorithms::free_root_if_empty(*this); // The first insertion failed: stay rootless.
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
		_Algorithms::free_root_if_empty(*this);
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
