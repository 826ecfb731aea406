#pragma once

// SelfList: an intrusive list whose links live inside the listed objects.

#include "core/error/error_macros.h"

template <typename T>
class SelfList;

// An intrusive doubly linked list: the links live in the objects
// themselves (a SelfList member), so putting an object on a list or taking
// it off takes constant time and allocates nothing. The list does not own
// its elements.
//
// Ownership: the list owns nothing: each element's owner embeds its
// SelfList link, which takes itself off the list when destroyed.
// Threads: no locking: one list and its elements are one thread's.
template <typename T>
class SelfListRoot {
	SelfList<T> *_head = nullptr;
	SelfList<T> *_tail = nullptr;

public:
	// At the head.
	void add(SelfList<T> *p_elem) {
		ERR_FAIL_COND(p_elem->_root);

		p_elem->_root = this;
		p_elem->_next_elem = _head;
		p_elem->_prev_elem = nullptr;

		if (_head) {
			_head->_prev_elem = p_elem;
		} else {
			_tail = p_elem;
		}
		_head = p_elem;
	}

	void add_last(SelfList<T> *p_elem) {
		ERR_FAIL_COND(p_elem->_root);

		p_elem->_root = this;
		p_elem->_next_elem = nullptr;
		p_elem->_prev_elem = _tail;

		if (_tail) {
			_tail->_next_elem = p_elem;
		} else {
			_head = p_elem;
		}
		_tail = p_elem;
	}

	void remove(SelfList<T> *p_elem) {
		ERR_FAIL_COND(p_elem->_root != this);

		if (p_elem->_next_elem) {
			p_elem->_next_elem->_prev_elem = p_elem->_prev_elem;
		}
		if (p_elem->_prev_elem) {
			p_elem->_prev_elem->_next_elem = p_elem->_next_elem;
		}
		if (_head == p_elem) {
			_head = p_elem->_next_elem;
		}
		if (_tail == p_elem) {
			_tail = p_elem->_prev_elem;
		}

		p_elem->_next_elem = nullptr;
		p_elem->_prev_elem = nullptr;
		p_elem->_root = nullptr;
	}

	SelfList<T> *head() { return _head; }
	const SelfList<T> *head() const { return _head; }

	// Takes every element off, from the head.
	void clear() {
		while (_head) {
			remove(_head);
		}
	}

	SelfListRoot() {}
	SelfListRoot(const SelfListRoot &) = delete;
	SelfListRoot &operator=(const SelfListRoot &) = delete;

	// Elements still on the list would keep pointing at it after it is gone.
	~SelfListRoot() {
		clear();
	}
};

// The link record an owner embeds to be put on a SelfListRoot. An element is
// on at most one list at a time and takes itself off when destroyed.
template <typename T>
class SelfList {
	friend class SelfListRoot<T>;

	SelfListRoot<T> *_root = nullptr;
	T *_owner = nullptr;
	SelfList<T> *_next_elem = nullptr;
	SelfList<T> *_prev_elem = nullptr;

public:
	using List = SelfListRoot<T>;

	bool in_list() const { return _root; }
	SelfList<T> *next() { return _next_elem; }
	const SelfList<T> *next() const { return _next_elem; }
	SelfList<T> *prev() { return _prev_elem; }
	const SelfList<T> *prev() const { return _prev_elem; }
	T *owner() { return _owner; }
	const T *owner() const { return _owner; }

	explicit SelfList(T *p_owner) :
			_owner(p_owner) {}

	SelfList(const SelfList &) = delete;
	SelfList &operator=(const SelfList &) = delete;

	~SelfList() {
		if (_root) {
			_root->remove(this);
		}
	}
};
