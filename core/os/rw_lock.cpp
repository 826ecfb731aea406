// ReadWriteLock on its native form (a Win32 slim lock or the standard shared
// mutex).

#include "core/os/rw_lock.h"

#include "core/os/held_locks.h"

#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

static_assert(sizeof(void *) == sizeof(SRWLOCK) && alignof(void *) >= alignof(SRWLOCK), "ReadWriteLock storage must fit an SRWLOCK");

static SRWLOCK *_srw_lock_of(void *const *p_storage) {
	return reinterpret_cast<SRWLOCK *>(const_cast<void **>(p_storage));
}

void ReadWriteLock::read_lock() const {
	VL_LOCK_NOT_HELD(this);
	AcquireSRWLockShared(_srw_lock_of(&_srw_lock));
	VL_LOCK_TAKEN(this);
}

void ReadWriteLock::read_unlock() const {
	VL_LOCK_RELEASING(this);
	ReleaseSRWLockShared(_srw_lock_of(&_srw_lock));
}

void ReadWriteLock::write_lock() const {
	VL_LOCK_NOT_HELD(this);
	AcquireSRWLockExclusive(_srw_lock_of(&_srw_lock));
	VL_LOCK_TAKEN(this);
}

void ReadWriteLock::write_unlock() const {
	VL_LOCK_RELEASING(this);
	ReleaseSRWLockExclusive(_srw_lock_of(&_srw_lock));
}

#else

void ReadWriteLock::read_lock() const {
	VL_LOCK_NOT_HELD(this);
	_mutex.lock_shared();
	VL_LOCK_TAKEN(this);
}

void ReadWriteLock::read_unlock() const {
	VL_LOCK_RELEASING(this);
	_mutex.unlock_shared();
}

void ReadWriteLock::write_lock() const {
	VL_LOCK_NOT_HELD(this);
	_mutex.lock();
	VL_LOCK_TAKEN(this);
}

void ReadWriteLock::write_unlock() const {
	VL_LOCK_RELEASING(this);
	_mutex.unlock();
}

#endif
