#pragma once

#include "core/os/condition_variable.h"
#include "core/os/mutex.h"

#include <cstdint>

// Counting semaphore: post adds to the count, wait takes one from it and
// blocks while it is zero.
class Semaphore {
	mutable ExclusiveMutex mutex;
	mutable CondVar condition;
	mutable uint32_t count = 0;

public:
	void post(uint32_t p_count = 1) const {
		MutexGuard<ExclusiveMutex> guard(mutex);
		count += p_count;
		for (uint32_t i = 0; i < p_count; i++) {
			condition.notify_one();
		}
	}

	void wait() const {
		MutexGuard<ExclusiveMutex> guard(mutex);
		while (count == 0) {
			condition.wait(guard);
		}
		count--;
	}

	// Takes one from the count when it is above zero; never blocks.
	bool try_wait() const {
		MutexGuard<ExclusiveMutex> guard(mutex);
		if (count == 0) {
			return false;
		}
		count--;
		return true;
	}

	Semaphore() = default;
	Semaphore(const Semaphore &) = delete;
	Semaphore &operator=(const Semaphore &) = delete;
};
