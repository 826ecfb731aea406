#pragma once

// SpinLock: a one-byte lock for very short sections.

#include "core/os/held_locks.h"

#include <atomic>
#include <cstdint>

// One-byte lock for very short sections: 0 is free, 1 is taken. It never
// sleeps and is not recursive. A zero-filled one is ready.
//
// Ownership: a plain member of the object whose state it guards; never
// copied or moved.
// Threads: any thread; debug builds stop a thread that takes it while it
// holds it, or releases it without holding it.
class SpinLock {
	mutable std::atomic<uint8_t> _locked{ 0 };

	static void _pause() {
#if defined(__x86_64__) || defined(__i386__)
		__builtin_ia32_pause();
#endif
	}

public:
	void lock() const {
		VL_LOCK_NOT_HELD(this);
		while (true) {
			uint8_t expected = 0;
			if (_locked.compare_exchange_strong(expected, 1, std::memory_order_acquire, std::memory_order_relaxed)) {
				VL_LOCK_TAKEN(this);
				return;
			}
			// Wait for the holder by reading, not by retrying the exchange:
			// reads leave the cache line shared until the byte is released.
			while (_locked.load(std::memory_order_relaxed) != 0) {
				_pause();
			}
		}
	}

	void unlock() const {
		VL_LOCK_RELEASING(this);
		_locked.store(0, std::memory_order_release);
	}

	constexpr SpinLock() = default;
	SpinLock(const SpinLock &) = delete;
	SpinLock &operator=(const SpinLock &) = delete;
};

static_assert(sizeof(SpinLock) == 1, "SpinLock is one byte");
