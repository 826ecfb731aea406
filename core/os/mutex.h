#pragma once

// The locks Mutex and ExclusiveMutex, their guard, and the process-wide lock.

#include "core/error/error_macros.h"

#include <type_traits>

#ifndef _WIN32
#include <mutex>
#endif

// Locks are plain members of the objects they guard and are never copied.
//
// On Windows the native lock objects are kept as opaque storage of the same
// size (checked where the system headers are included, in mutex.cpp), so
// engine headers never pull in the Win32 headers and their macros.

// Recursive lock: the owning thread may lock again and must unlock as often.
// On Windows a critical section; elsewhere the standard recursive mutex.
//
// Ownership: a plain member of the object whose state it guards (that
// object's comment says what); never copied or moved.
// Threads: any thread; the holder may lock again and must unlock as often.
// Debug builds stop a thread that unlocks a lock it does not hold.
class Mutex {
#ifdef _WIN32
	// CRITICAL_SECTION.
	mutable void *_section[5];
#else
	mutable std::recursive_mutex _mutex;
#endif

public:
	void lock() const;
	// True when the lock was taken (or was already held by this thread).
	bool try_lock() const;
	void unlock() const;

	Mutex();
	~Mutex();
	Mutex(const Mutex &) = delete;
	Mutex &operator=(const Mutex &) = delete;
};

// Non-recursive lock: a thread must never take it while it holds it. On
// Windows a slim reader/writer lock used exclusively. A zero-filled one is
// ready: it needs no creation or deletion.
//
// Ownership: a plain member of the object whose state it guards; never
// copied or moved.
// Threads: any thread; debug builds stop a thread that takes it while it
// holds it, or releases it without holding it.
class ExclusiveMutex {
	friend class CondVar;

#ifdef _WIN32
	// SRWLOCK.
	mutable void *_srw_lock = nullptr;
#else
	mutable std::mutex _mutex;
#endif

public:
	void lock() const;
	bool try_lock() const;
	void unlock() const;

	constexpr ExclusiveMutex() = default;
	ExclusiveMutex(const ExclusiveMutex &) = delete;
	ExclusiveMutex &operator=(const ExclusiveMutex &) = delete;
};

// Holds one Mutex or ExclusiveMutex: locks it on construction and unlocks it
// on destruction. The lock can be released for a while and taken again
// (for example to run a callback unlocked). The guard checks its own use:
// taking the lock while it already holds it, releasing it while not holding
// it, or using a guard that has no mutex stops the program.
//
// Ownership: a local of the function that holds the lock.
// Threads: one guard is one thread's: the thread that took the lock
// releases it.
// The members keep plain names, without the underscore of private members:
// reports print them.
template <typename MutexT>
class MutexGuard {
	static_assert(std::is_same_v<MutexT, Mutex> || std::is_same_v<MutexT, ExclusiveMutex>, "A MutexGuard holds a Mutex or an ExclusiveMutex.");

	friend class CondVar;

	const MutexT *mutex = nullptr;
	bool held = false;

public:
	void lock() {
		CRASH_COND_MSG(mutex == nullptr, "This guard has no mutex to lock.");
		CRASH_COND_MSG(held, "This guard already holds its mutex.");
		mutex->lock();
		held = true;
	}

	void unlock() {
		CRASH_COND_MSG(mutex == nullptr, "This guard has no mutex to unlock.");
		CRASH_COND_MSG(!held, "This guard does not hold its mutex.");
		mutex->unlock();
		held = false;
	}

	bool is_held() const { return held; }

	// A guard without a mutex: every lock or unlock on it stops the program.
	MutexGuard() = default;
	explicit MutexGuard(const MutexT &p_mutex) :
			mutex(&p_mutex) {
		lock();
	}
	~MutexGuard() {
		if (held) {
			mutex->unlock();
		}
	}
	MutexGuard(const MutexGuard &) = delete;
	MutexGuard &operator=(const MutexGuard &) = delete;
};

// The one process-wide recursive lock: it guards the error and print handler
// lists, extension class registration and a few platform checks.
void global_lock();
void global_unlock();
