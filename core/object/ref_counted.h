#pragma once

#include "core/object/object.h"
#include "core/templates/safe_refcount.h"

#include <atomic>
#include <utility>

// The base of every object whose lifetime is governed by reference counting.
// A new object starts with a count of 1 that stands for an initial
// reference not yet claimed: the first init_ref claims it without counting.
// Crossing between 1 and 2 is announced to the script instance, the
// extension and the instance bindings; at 0 the object is deleted unless one
// of them vetoes it.
class RefCounted : public Object {
	VLCLASS(RefCounted, Object);

	AtomicNumber<uint32_t> refcount{ 1 };
	std::atomic<uint32_t> refcount_init{ 1 };
	AtomicNumber<uint32_t> unref_in_progress{ 0 };

	void _notify_reference();
	bool _notify_unreference(bool p_die);

protected:
	static void _bind_methods();

public:
	bool init_ref();
	// Makes the initial reference available again.
	void rearm_init_ref();
	// True when a reference was taken; false once the count reached 0.
	bool reference();
	// True when the caller must now delete the object.
	bool unreference();
	int get_reference_count() const;

	RefCounted();
	~RefCounted() override {}
};

// A strong handle: a non-empty handle owns one reference of its object.
template <typename T>
class Ref {
	template <typename U>
	friend class Ref;

	T *reference = nullptr;

	static void _release(T *p_object) {
		if (p_object != nullptr && p_object->unreference()) {
			memdelete(p_object);
		}
	}

	void _ref(T *p_object) {
		if (p_object == reference) {
			return;
		}
		T *previous = reference;
		reference = (p_object != nullptr && p_object->reference()) ? p_object : nullptr;
		_release(previous);
	}

	void _ref_pointer(T *p_object) {
		// A new object: its first handle claims the initial reference.
		if (p_object != nullptr && p_object->init_ref()) {
			reference = p_object;
		}
	}

public:
	T *ptr() const { return reference; }
	T *operator->() const { return reference; }
	T *operator*() const { return reference; }

	bool is_valid() const { return reference != nullptr; }
	bool is_null() const { return reference == nullptr; }

	bool operator==(const T *p_ptr) const { return reference == p_ptr; }
	bool operator!=(const T *p_ptr) const { return reference != p_ptr; }
	bool operator==(const Ref &p_r) const { return reference == p_r.reference; }
	bool operator!=(const Ref &p_r) const { return reference != p_r.reference; }
	bool operator<(const Ref &p_r) const { return reference < p_r.reference; }

	void unref() {
		T *previous = reference;
		reference = nullptr;
		_release(previous);
	}

	// A new T, whose initial reference is claimed before it is
	// post-initialised, replaces the held object.
	template <typename... Args>
	void instantiate(Args &&...p_args) {
		T *object = ::new (DefaultAllocator()) T(std::forward<Args>(p_args)...);
		ERR_FAIL_NULL(object);
		object->init_ref();
		postinitialize_handler(object);
		T *previous = reference;
		reference = object;
		_release(previous);
	}

	Ref &operator=(const Ref &p_from) {
		_ref(p_from.reference);
		return *this;
	}

	Ref &operator=(Ref &&p_from) {
		if (this != &p_from) {
			T *previous = reference;
			reference = p_from.reference;
			p_from.reference = nullptr;
			_release(previous);
		}
		return *this;
	}

	// Takes the value's object when it is still alive and of class T;
	// otherwise the handle becomes empty.
	Ref &operator=(const Variant &p_variant) {
		Object *object = p_variant.get_validated_object();
		if (object == reference) {
			return *this;
		}
		T *typed = Object::cast_to<T>(object);
		if (typed != nullptr) {
			_ref(typed);
		} else {
			unref();
		}
		return *this;
	}

	operator Variant() const { return Variant(reference); }

	template <typename U>
	Ref &operator=(const Ref<U> &p_from) {
		_ref(Object::cast_to<T>(p_from.reference));
		return *this;
	}

	Ref() = default;
	Ref(const Ref &p_from) { _ref(p_from.reference); }
	Ref(Ref &&p_from) :
			reference(p_from.reference) { p_from.reference = nullptr; }
	template <typename U>
	Ref(const Ref<U> &p_from) { _ref(Object::cast_to<T>(p_from.reference)); }
	Ref(T *p_object) { _ref_pointer(p_object); }
	Ref(const Variant &p_variant) { *this = p_variant; }

	~Ref() { unref(); }
};

// Remembers an object by its identifier only.
class WeakRef : public RefCounted {
	VLCLASS(WeakRef, RefCounted);

	ObjectID ref;

protected:
	static void _bind_methods();

public:
	void set_obj(Object *p_object);
	void set_ref(const Ref<RefCounted> &p_ref);
	// The object while it lives: nil once it is gone, an object value
	// holding nothing while it is being deleted.
	Variant get_ref() const;

	WeakRef() {}
};
