#pragma once

// Semaphore: a counting semaphore.

#include "core/os/condition_variable.h"
#include "core/os/mutex.h"

#include <cstdint>

// Counting semaphore: post adds to the count, wait takes one from it and
// blocks while it is zero.
//
// Ownership: a plain member of its owner; never copied or moved.
// Threads: post and wait may run on any thread.
class Semaphore {
	mutable ExclusiveMutex _mutex;
	mutable CondVar _condition;
	mutable uint32_t _count = 0;

public:
	void post(uint32_t p_count = 1) const {
		MutexGuard<ExclusiveMutex> guard(_mutex);
		_count += p_count;
		for (uint32_t i = 0; i < p_count; i++) {
			_condition.notify_one();
		}
	}

	void wait() const {
		MutexGuard<ExclusiveMutex> guard(_mutex);
		while (_count == 0) {
			_condition.wait(guard);
		}
		_count--;
	}

	// Takes one from the count when it is above zero; never blocks.
	bool try_wait() const {
		MutexGuard<ExclusiveMutex> guard(_mutex);
		if (_count == 0) {
			return false;
		}
		_count--;
		return true;
	}

	Semaphore() = default;
	Semaphore(const Semaphore &) = delete;
	Semaphore &operator=(const Semaphore &) = delete;
};
