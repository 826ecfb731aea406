#pragma once

// CondVar: waiting for a condition under an ExclusiveMutex.

#include "core/os/mutex.h"

#ifndef _WIN32
#include <condition_variable>
#endif

// Condition variable used with an ExclusiveMutex that the caller holds
// through a MutexGuard. Waits have no time-out and may wake spuriously:
// callers re-check their condition in a loop. On Windows a system condition
// variable; a zero-filled one is ready.
//
// Ownership: a plain member beside the ExclusiveMutex it is used with;
// never copied or moved.
// Threads: any thread waits or notifies; waiting threads hold the mutex
// through their guard.
class CondVar {
#ifdef _WIN32
	// CONDITION_VARIABLE.
	mutable void *_condition = nullptr;
#else
	mutable std::condition_variable _condition;
#endif

public:
	// Releases the guard's lock while waiting and holds it again on return.
	// A guard that has no mutex or does not hold it stops the program.
	void wait(MutexGuard<ExclusiveMutex> &p_guard) const;
	void notify_one() const;
	void notify_all() const;

	CondVar() = default;
	CondVar(const CondVar &) = delete;
	CondVar &operator=(const CondVar &) = delete;
};
