#include "core/os/mutex.h"

#include "core/os/condition_variable.h"
#include "core/os/held_locks.h"

#include <new>

#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// The headers keep the native objects as opaque storage; it must match.
static_assert(sizeof(void *[5]) == sizeof(CRITICAL_SECTION) && alignof(void *) >= alignof(CRITICAL_SECTION), "Mutex storage must fit a CRITICAL_SECTION");
static_assert(sizeof(void *) == sizeof(SRWLOCK) && alignof(void *) >= alignof(SRWLOCK), "ExclusiveMutex storage must fit an SRWLOCK");
static_assert(sizeof(void *) == sizeof(CONDITION_VARIABLE) && alignof(void *) >= alignof(CONDITION_VARIABLE), "CondVar storage must fit a CONDITION_VARIABLE");

static CRITICAL_SECTION *_section(void *const *p_storage) {
	return reinterpret_cast<CRITICAL_SECTION *>(const_cast<void **>(p_storage));
}

static SRWLOCK *_srw(void *const *p_storage) {
	return reinterpret_cast<SRWLOCK *>(const_cast<void **>(p_storage));
}

// Mutex

Mutex::Mutex() {
	InitializeCriticalSection(_section(section));
}

Mutex::~Mutex() {
	DeleteCriticalSection(_section(section));
}

void Mutex::lock() const {
	EnterCriticalSection(_section(section));
	VL_LOCK_TAKEN(this);
}

bool Mutex::try_lock() const {
	if (TryEnterCriticalSection(_section(section)) == 0) {
		return false;
	}
	VL_LOCK_TAKEN(this);
	return true;
}

void Mutex::unlock() const {
	VL_LOCK_RELEASING(this);
	LeaveCriticalSection(_section(section));
}

// ExclusiveMutex

void ExclusiveMutex::lock() const {
	VL_LOCK_NOT_HELD(this);
	AcquireSRWLockExclusive(_srw(&srw_lock));
	VL_LOCK_TAKEN(this);
}

bool ExclusiveMutex::try_lock() const {
	VL_LOCK_NOT_HELD(this);
	if (TryAcquireSRWLockExclusive(_srw(&srw_lock)) == 0) {
		return false;
	}
	VL_LOCK_TAKEN(this);
	return true;
}

void ExclusiveMutex::unlock() const {
	VL_LOCK_RELEASING(this);
	ReleaseSRWLockExclusive(_srw(&srw_lock));
}

// CondVar

static CONDITION_VARIABLE *_condition(void *const *p_storage) {
	return reinterpret_cast<CONDITION_VARIABLE *>(const_cast<void **>(p_storage));
}

void CondVar::wait(MutexGuard<ExclusiveMutex> &p_guard) const {
	CRASH_COND_MSG(p_guard.mutex == nullptr, "This guard has no mutex to wait with.");
	CRASH_COND_MSG(!p_guard.held, "This guard does not hold its mutex.");
	SleepConditionVariableSRW(_condition(&condition), _srw(&p_guard.mutex->srw_lock), INFINITE, 0);
}

void CondVar::notify_one() const {
	WakeConditionVariable(_condition(&condition));
}

void CondVar::notify_all() const {
	WakeAllConditionVariable(_condition(&condition));
}

#else

// Mutex

Mutex::Mutex() {}

Mutex::~Mutex() {}

void Mutex::lock() const {
	mutex.lock();
	VL_LOCK_TAKEN(this);
}

bool Mutex::try_lock() const {
	if (!mutex.try_lock()) {
		return false;
	}
	VL_LOCK_TAKEN(this);
	return true;
}

void Mutex::unlock() const {
	VL_LOCK_RELEASING(this);
	mutex.unlock();
}

// ExclusiveMutex

void ExclusiveMutex::lock() const {
	VL_LOCK_NOT_HELD(this);
	mutex.lock();
	VL_LOCK_TAKEN(this);
}

bool ExclusiveMutex::try_lock() const {
	VL_LOCK_NOT_HELD(this);
	if (!mutex.try_lock()) {
		return false;
	}
	VL_LOCK_TAKEN(this);
	return true;
}

void ExclusiveMutex::unlock() const {
	VL_LOCK_RELEASING(this);
	mutex.unlock();
}

// CondVar

void CondVar::wait(MutexGuard<ExclusiveMutex> &p_guard) const {
	CRASH_COND_MSG(p_guard.mutex == nullptr, "This guard has no mutex to wait with.");
	CRASH_COND_MSG(!p_guard.held, "This guard does not hold its mutex.");
	// The guard keeps ownership: the standard wait only borrows the lock.
	std::unique_lock<std::mutex> borrowed(p_guard.mutex->mutex, std::adopt_lock);
	condition.wait(borrowed);
	borrowed.release();
}

void CondVar::notify_one() const {
	condition.notify_one();
}

void CondVar::notify_all() const {
	condition.notify_all();
}

#endif

// The process-wide lock. Constructed on first use and never destroyed, so it
// stays usable while other static objects report errors during exit.
static Mutex &_global_mutex() {
	alignas(Mutex) static unsigned char storage[sizeof(Mutex)];
	static Mutex *mutex = ::new (storage) Mutex;
	return *mutex;
}

// Make sure the lock exists before main() runs, when only one thread exists.
static struct GlobalLockInit {
	GlobalLockInit() { _global_mutex(); }
} global_lock_init;

void global_lock() {
	_global_mutex().lock();
}

void global_unlock() {
	_global_mutex().unlock();
}
