#pragma once

// List: a doubly linked list whose elements keep their addresses.

#include "core/error/error_macros.h"
#include "core/os/memory.h"

#include <cstdint>

// Doubly linked list. Every element is a separate block that keeps its
// address while it is in the list, so code may hold element pointers and
// later move or erase them in constant time.
//
// The list object is a single pointer: an empty list allocates nothing. The
// bookkeeping record (ends and count) is created by the first insertion and
// freed by the erase that removes the last element. Each element points
// back at the record of the list that owns it, which lets operations refuse
// elements of other lists.
//
// Ownership: a plain value owning its elements, each a block made by an
// insertion and freed by erase, clear or the destructor.
// Invalidates: erase invalidates the erased element only; moving elements
// within the list keeps every address.
// Fails: an element of another list is reported and refused, or stops the
// program where the call cannot go on without it.
// Threads: no locking: any number of readers, or one writer.
// The Element members keep plain names, without the underscore of private
// members: reports print them.
template <typename T, typename A = DefaultAllocator>
class List {
	struct _Data;

public:
	class Element {
		friend class List<T, A>;

		T value;
		Element *next_ptr = nullptr;
		Element *prev_ptr = nullptr;
		_Data *data = nullptr;

	public:
		Element *next() { return next_ptr; }
		const Element *next() const { return next_ptr; }
		Element *prev() { return prev_ptr; }
		const Element *prev() const { return prev_ptr; }

		T &get() { return value; }
		const T &get() const { return value; }

		Element() {}
	};

	class Iterator {
		Element *_element = nullptr;

	public:
		T &operator*() const { return _element->get(); }
		T *operator->() const { return &_element->get(); }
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

	Iterator begin() { return Iterator(front()); }
	Iterator end() { return Iterator(nullptr); }
	ConstIterator begin() const { return ConstIterator(front()); }
	ConstIterator end() const { return ConstIterator(nullptr); }

private:
	struct _Data {
		Element *first = nullptr;
		Element *last = nullptr;
		int32_t size_cache = 0;

		// Lives on the record so that an element is checked against the
		// record it claims to belong to.
		bool erase(Element *p_I) {
			ERR_FAIL_COND_V(p_I->data != this, false);

			if (first == p_I) {
				first = p_I->next_ptr;
			}
			if (last == p_I) {
				last = p_I->prev_ptr;
			}
			if (p_I->prev_ptr) {
				p_I->prev_ptr->next_ptr = p_I->next_ptr;
			}
			if (p_I->next_ptr) {
				p_I->next_ptr->prev_ptr = p_I->prev_ptr;
			}

			memdelete_allocator<Element, A>(p_I);
			size_cache--;
			return true;
		}
	};

	_Data *_data = nullptr;

	// False only when the allocator could not supply the record (it has
	// reported the failure).
	bool _ensure_data() {
		if (!_data) {
			void *mem = A::alloc(sizeof(_Data));
			if (!mem) {
				return false;
			}
			_data = ::new (mem) _Data;
		}
		return true;
	}

	void _free_data_if_empty() {
		if (_data && _data->size_cache == 0) {
			memdelete_allocator<_Data, A>(_data);
			_data = nullptr;
		}
	}

	// A new unlinked element holding a copy of p_value, or null when the
	// allocator failed (the list record, if just created, is dropped again).
	Element *_new_element(const T &p_value) {
		if (!_ensure_data()) {
			return nullptr;
		}
		void *mem = A::alloc(sizeof(Element));
		if (!mem) {
			_free_data_if_empty();
			return nullptr;
		}
		Element *n = ::new (mem) Element;
		n->value = p_value;
		n->data = _data;
		return n;
	}

public:
	const Element *front() const { return _data ? _data->first : nullptr; }
	Element *front() { return _data ? _data->first : nullptr; }
	const Element *back() const { return _data ? _data->last : nullptr; }
	Element *back() { return _data ? _data->last : nullptr; }

	int32_t size() const { return _data ? _data->size_cache : 0; }
	bool is_empty() const { return !_data || !_data->size_cache; }

	// Appends a copy of p_value. Null only when no memory could be had.
	Element *push_back(const T &p_value) {
		Element *n = _new_element(p_value);
		if (!n) {
			return nullptr;
		}
		n->prev_ptr = _data->last;
		if (_data->last) {
			_data->last->next_ptr = n;
		}
		_data->last = n;
		if (!_data->first) {
			_data->first = n;
		}
		_data->size_cache++;
		return n;
	}

	Element *push_front(const T &p_value) {
		Element *n = _new_element(p_value);
		if (!n) {
			return nullptr;
		}
		n->next_ptr = _data->first;
		if (_data->first) {
			_data->first->prev_ptr = n;
		}
		_data->first = n;
		if (!_data->last) {
			_data->last = n;
		}
		_data->size_cache++;
		return n;
	}

	// Inserts before p_element; a null p_element appends.
	Element *insert_before(Element *p_element, const T &p_value) {
		CRASH_COND(p_element && (!_data || p_element->data != _data));

		if (!p_element) {
			return push_back(p_value);
		}

		Element *n = _new_element(p_value);
		if (!n) {
			return nullptr;
		}
		n->prev_ptr = p_element->prev_ptr;
		n->next_ptr = p_element;
		if (p_element->prev_ptr) {
			p_element->prev_ptr->next_ptr = n;
		} else {
			_data->first = n;
		}
		p_element->prev_ptr = n;
		_data->size_cache++;
		return n;
	}

	// Unlinks and deletes p_I; false for a null element, an empty list or an
	// element of another list (reported).
	bool erase(Element *p_I) {
		if (!_data || !p_I) {
			return false;
		}
		bool ret = _data->erase(p_I);
		_free_data_if_empty();
		return ret;
	}

	void clear() {
		while (Element *E = front()) {
			if (!erase(E)) {
				break; // A damaged list; the destructor reports what is left.
			}
		}
	}

	void move_to_back(Element *p_I) {
		ERR_FAIL_COND(p_I->data != _data);
		if (!p_I->next_ptr) {
			return;
		}

		if (_data->first == p_I) {
			_data->first = p_I->next_ptr;
		}
		if (p_I->prev_ptr) {
			p_I->prev_ptr->next_ptr = p_I->next_ptr;
		}
		p_I->next_ptr->prev_ptr = p_I->prev_ptr;

		_data->last->next_ptr = p_I;
		p_I->prev_ptr = _data->last;
		p_I->next_ptr = nullptr;
		_data->last = p_I;
	}

	void move_to_front(Element *p_I) {
		ERR_FAIL_COND(p_I->data != _data);
		if (!p_I->prev_ptr) {
			return;
		}

		if (_data->last == p_I) {
			_data->last = p_I->prev_ptr;
		}
		p_I->prev_ptr->next_ptr = p_I->next_ptr;
		if (p_I->next_ptr) {
			p_I->next_ptr->prev_ptr = p_I->prev_ptr;
		}

		_data->first->prev_ptr = p_I;
		p_I->next_ptr = _data->first;
		p_I->prev_ptr = nullptr;
		_data->first = p_I;
	}

	// Walks from the front: linear time.
	T &get(int32_t p_index) {
		CRASH_BAD_INDEX(p_index, size());
		Element *I = front();
		for (int32_t c = 0; c < p_index; c++) {
			I = I->next_ptr;
		}
		return I->value;
	}

	const T &get(int32_t p_index) const {
		CRASH_BAD_INDEX(p_index, size());
		const Element *I = front();
		for (int32_t c = 0; c < p_index; c++) {
			I = I->next_ptr;
		}
		return I->value;
	}

	void operator=(const List &p_list) {
		if (this == &p_list) {
			return; // Clearing first would lose the values to copy.
		}
		clear();
		for (const Element *it = p_list.front(); it; it = it->next_ptr) {
			push_back(it->value);
		}
	}

	List(const List &p_list) {
		for (const Element *it = p_list.front(); it; it = it->next_ptr) {
			push_back(it->value);
		}
	}

	List() {}

	~List() {
		clear();
		if (_data) {
			// Elements are counted that are no longer linked: the record is
			// left alone rather than freed under them.
			ERR_FAIL_COND(_data->size_cache);
			memdelete_allocator<_Data, A>(_data);
		}
	}
};
