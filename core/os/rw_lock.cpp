#include "core/os/rw_lock.h"

#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

static_assert(sizeof(void *) == sizeof(SRWLOCK) && alignof(void *) >= alignof(SRWLOCK), "ReadWriteLock storage must fit an SRWLOCK");

static SRWLOCK *_srw(void *const *p_storage) {
	return reinterpret_cast<SRWLOCK *>(const_cast<void **>(p_storage));
}

void ReadWriteLock::read_lock() const {
	AcquireSRWLockShared(_srw(&srw_lock));
}

void ReadWriteLock::read_unlock() const {
	ReleaseSRWLockShared(_srw(&srw_lock));
}

void ReadWriteLock::write_lock() const {
	AcquireSRWLockExclusive(_srw(&srw_lock));
}

void ReadWriteLock::write_unlock() const {
	ReleaseSRWLockExclusive(_srw(&srw_lock));
}

#else

void ReadWriteLock::read_lock() const {
	mutex.lock_shared();
}

void ReadWriteLock::read_unlock() const {
	mutex.unlock_shared();
}

void ReadWriteLock::write_lock() const {
	mutex.lock();
}

void ReadWriteLock::write_unlock() const {
	mutex.unlock();
}

#endif
