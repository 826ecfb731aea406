#pragma once

// ReadWriteLock: any number of readers, or one writer.

#ifndef _WIN32
#include <shared_mutex>
#endif

// Reader/writer lock: any number of readers, or one writer. Not recursive:
// a thread must never take it while it holds it. On Windows a slim
// reader/writer lock; a zero-filled one is ready.
//
// Ownership: a plain member of the object whose state it guards; never
// copied or moved.
// Threads: any thread; debug builds stop a thread that takes it while it
// holds it (for reading or writing), or releases it without holding it.
class ReadWriteLock {
#ifdef _WIN32
	// SRWLOCK.
	mutable void *_srw_lock = nullptr;
#else
	mutable std::shared_mutex _mutex;
#endif

public:
	void read_lock() const;
	void read_unlock() const;
	void write_lock() const;
	void write_unlock() const;

	ReadWriteLock() = default;
	ReadWriteLock(const ReadWriteLock &) = delete;
	ReadWriteLock &operator=(const ReadWriteLock &) = delete;
};
