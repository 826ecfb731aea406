#pragma once

// Atomic counters, flags and reference counts.

#include <atomic>
#include <cstdint>
#include <type_traits>

// Atomic counters and flags. Read-modify-write operations are single locked
// operations with full ordering; plain reads and writes are single atomic
// accesses. None of these types is copyable: they live inside the objects
// whose state they count.

// Ownership: each of these is a member of the object whose state it counts
// and lives as long as that object.
// Threads: every operation may run on any thread.
template <typename T>
class AtomicNumber {
	static_assert(std::is_integral_v<T>, "AtomicNumber holds an integer");

	std::atomic<T> _value;

public:
	T get() const {
		return _value.load(std::memory_order_acquire);
	}

	void set(T p_value) {
		_value.store(p_value, std::memory_order_release);
	}

	// The increments, decrements, additions and subtractions answer the new value.
	T increment() {
		return _value.fetch_add(1) + 1;
	}

	T decrement() {
		return _value.fetch_sub(1) - 1;
	}

	T add(T p_value) {
		return _value.fetch_add(p_value) + p_value;
	}

	T sub(T p_value) {
		return _value.fetch_sub(p_value) - p_value;
	}

	// Increments unless the value is 0, and answers the new value (0 when
	// nothing changed). A count that has reached 0 is never raised again,
	// so an object being released on one thread cannot be revived by
	// another.
	T conditional_increment() {
		T current = _value.load(std::memory_order_acquire);
		while (true) {
			if (current == 0) {
				return 0;
			}
			// On failure the exchange reloads the current value.
			if (_value.compare_exchange_weak(current, current + 1)) {
				return current + 1;
			}
		}
	}

	explicit AtomicNumber(T p_value = 0) :
			_value(p_value) {}
	AtomicNumber(const AtomicNumber &) = delete;
	AtomicNumber &operator=(const AtomicNumber &) = delete;
};

// The copy-on-write buffers keep a 64-bit count in their block header and
// rely on it being a plain lock-free word there.
static_assert(sizeof(AtomicNumber<uint64_t>) == sizeof(uint64_t));
static_assert(std::atomic<uint64_t>::is_always_lock_free);
static_assert(std::atomic<uint32_t>::is_always_lock_free);

class AtomicFlag {
	std::atomic<bool> _flag;

public:
	void set() {
		_flag.store(true, std::memory_order_release);
	}

	void clear() {
		_flag.store(false, std::memory_order_release);
	}

	bool is_set() const {
		return _flag.load(std::memory_order_acquire);
	}

	explicit AtomicFlag(bool p_value = false) :
			_flag(p_value) {}
	AtomicFlag(const AtomicFlag &) = delete;
	AtomicFlag &operator=(const AtomicFlag &) = delete;
};

// Reference count of a shared object: starts at 0, set to 1 by init() when
// the object gets its first owner.
class AtomicRefCount {
	AtomicNumber<uint32_t> _count;

public:
	// Takes a reference; false when the count was already 0 (the object is
	// on its way out and must not be used).
	bool ref() {
		return _count.conditional_increment() != 0;
	}

	// Drops a reference; true exactly once, for the release that leaves 0.
	bool unref() {
		return _count.decrement() == 0;
	}

	uint32_t get() const {
		return _count.get();
	}

	void init() {
		_count.set(1);
	}

	AtomicRefCount() = default;
	AtomicRefCount(const AtomicRefCount &) = delete;
	AtomicRefCount &operator=(const AtomicRefCount &) = delete;
};
