#pragma once

// Doubly linked list whose elements share one record of first, last and
// element count with their list; an element knows its record, so erasing an
// element of another list is caught. The record exists while the list holds
// elements.
//
// The line numbers passed with the reports below are fixed: tools that read
// the runtime's log key on them.

#include <velmor_cpp/core/error_macros.h>
#include <velmor_cpp/core/memory.h>

#include <cstdint>

namespace velmor {

template <typename T>
class List {
	struct _Data;

public:
	class Element {
		friend class List<T>;

		T value;
		Element *next_ptr = nullptr;
		Element *prev_ptr = nullptr;
		_Data *data = nullptr;

	public:
		explicit Element(const T &p_value) :
				value(p_value) {}

		Element *next() { return next_ptr; }
		const Element *next() const { return next_ptr; }
		Element *prev() { return prev_ptr; }
		const Element *prev() const { return prev_ptr; }
		T &get() { return value; }
		const T &get() const { return value; }
	};

	class Iterator {
		Element *e = nullptr;

	public:
		explicit Iterator(Element *p_e) :
				e(p_e) {}
		T &operator*() const { return e->get(); }
		T *operator->() const { return &e->get(); }
		Iterator &operator++() {
			e = e->next();
			return *this;
		}
		bool operator==(const Iterator &p_other) const { return e == p_other.e; }
		bool operator!=(const Iterator &p_other) const { return e != p_other.e; }
	};

private:
	struct _Data {
		Element *first = nullptr;
		Element *last = nullptr;
		int32_t size_cache = 0;

		bool erase(Element *p_I) {
			if (p_I->data != this) [[unlikely]] {
				err_print_error("erase", __FILE__, 232, "Condition \"p_I->data != this\" is true. Returning: false");
				return false;
			}
			if (first == p_I) {
				first = p_I->next_ptr;
			}
			if (last == p_I) {
				last = p_I->prev_ptr;
			}
			if (p_I->prev_ptr != nullptr) {
				p_I->prev_ptr->next_ptr = p_I->next_ptr;
			}
			if (p_I->next_ptr != nullptr) {
				p_I->next_ptr->prev_ptr = p_I->prev_ptr;
			}
			memdelete(p_I);
			size_cache--;
			return true;
		}
	};

	_Data *_data = nullptr;

	// Null when the allocator has no memory.
	bool _ensure_data() {
		if (_data == nullptr) {
			_data = memnew(_Data);
		}
		return _data != nullptr;
	}

public:
	List() = default;
	List(const List &p_other) {
		for (const Element *e = p_other.front(); e != nullptr; e = e->next()) {
			push_back(e->get());
		}
	}
	List &operator=(const List &p_other) {
		if (this != &p_other) {
			clear();
			for (const Element *e = p_other.front(); e != nullptr; e = e->next()) {
				push_back(e->get());
			}
		}
		return *this;
	}
	~List() {
		clear();
		if (_data != nullptr) {
			if (_data->size_cache != 0) [[unlikely]] {
				err_print_error("~List", __FILE__, 791, "Condition \"_data->size_cache\" is true.");
				return;
			}
			memdelete(_data);
		}
	}

	Element *front() { return _data != nullptr ? _data->first : nullptr; }
	const Element *front() const { return _data != nullptr ? _data->first : nullptr; }
	Element *back() { return _data != nullptr ? _data->last : nullptr; }
	const Element *back() const { return _data != nullptr ? _data->last : nullptr; }

	// Null when the allocator has no memory.
	Element *push_back(const T &p_value) {
		if (!_ensure_data()) {
			return nullptr;
		}
		Element *n = memnew(Element(p_value));
		if (n == nullptr) {
			return nullptr;
		}
		n->prev_ptr = _data->last;
		n->data = _data;
		if (_data->last != nullptr) {
			_data->last->next_ptr = n;
		}
		_data->last = n;
		if (_data->first == nullptr) {
			_data->first = n;
		}
		_data->size_cache++;
		return n;
	}

	Element *push_front(const T &p_value) {
		if (!_ensure_data()) {
			return nullptr;
		}
		Element *n = memnew(Element(p_value));
		if (n == nullptr) {
			return nullptr;
		}
		n->next_ptr = _data->first;
		n->data = _data;
		if (_data->first != nullptr) {
			_data->first->prev_ptr = n;
		}
		_data->first = n;
		if (_data->last == nullptr) {
			_data->last = n;
		}
		_data->size_cache++;
		return n;
	}

	void pop_front() {
		if (_data != nullptr && _data->first != nullptr) {
			erase(_data->first);
		}
	}
	void pop_back() {
		if (_data != nullptr && _data->last != nullptr) {
			erase(_data->last);
		}
	}

	// Refuses, with a report, an element that is not one of this list's.
	bool erase(Element *p_I) {
		if (p_I == nullptr) {
			return false;
		}
		if (_data == nullptr) [[unlikely]] {
			// An empty list owns no element at all.
			err_print_error("erase", __FILE__, 232, "Condition \"p_I->data != this\" is true. Returning: false");
			return false;
		}
		const bool erased = _data->erase(p_I);
		if (_data->size_cache == 0) {
			memdelete(_data);
			_data = nullptr;
		}
		return erased;
	}

	bool erase(const T &p_value) {
		Element *e = find(p_value);
		return e != nullptr && erase(e);
	}

	Element *find(const T &p_value) {
		for (Element *e = front(); e != nullptr; e = e->next()) {
			if (e->value == p_value) {
				return e;
			}
		}
		return nullptr;
	}

	void clear() {
		while (front() != nullptr) {
			erase(front());
		}
	}

	int32_t size() const { return _data != nullptr ? _data->size_cache : 0; }
	bool is_empty() const { return _data == nullptr || _data->size_cache == 0; }

	Iterator begin() { return Iterator(front()); }
	Iterator end() { return Iterator(nullptr); }
};

} // namespace velmor
