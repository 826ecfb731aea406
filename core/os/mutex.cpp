// The locks on their native forms (Win32 or the standard library), and the
// process-wide lock.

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

static CRITICAL_SECTION *_critical_section_of(void *const *p_storage) {
	return reinterpret_cast<CRITICAL_SECTION *>(const_cast<void **>(p_storage));
}

static SRWLOCK *_srw_lock_of(void *const *p_storage) {
	return reinterpret_cast<SRWLOCK *>(const_cast<void **>(p_storage));
}

// Mutex

Mutex::Mutex() {
	InitializeCriticalSection(_critical_section_of(_section));
}

Mutex::~Mutex() {
	DeleteCriticalSection(_critical_section_of(_section));
}

void Mutex::lock() const {
	EnterCriticalSection(_critical_section_of(_section));
	VL_LOCK_TAKEN(this);
}

bool Mutex::try_lock() const {
	if (TryEnterCriticalSection(_critical_section_of(_section)) == 0) {
		return false;
	}
	VL_LOCK_TAKEN(this);
	return true;
}

void Mutex::unlock() const {
	VL_LOCK_RELEASING(this);
	LeaveCriticalSection(_critical_section_of(_section));
}

// ExclusiveMutex

void ExclusiveMutex::lock() const {
	VL_LOCK_NOT_HELD(this);
	AcquireSRWLockExclusive(_srw_lock_of(&_srw_lock));
	VL_LOCK_TAKEN(this);
}

bool ExclusiveMutex::try_lock() const {
	VL_LOCK_NOT_HELD(this);
	if (TryAcquireSRWLockExclusive(_srw_lock_of(&_srw_lock)) == 0) {
		return false;
	}
	VL_LOCK_TAKEN(this);
	return true;
}

void ExclusiveMutex::unlock() const {
	VL_LOCK_RELEASING(this);
	ReleaseSRWLockExclusive(_srw_lock_of(&_srw_lock));
}

// CondVar

static CONDITION_VARIABLE *_condition_variable_of(void *const *p_storage) {
	return reinterpret_cast<CONDITION_VARIABLE *>(const_cast<void **>(p_storage));
}

void CondVar::wait(MutexGuard<ExclusiveMutex> &p_guard) const {
	CRASH_COND_MSG(p_guard.mutex == nullptr, "This guard has no mutex to wait with.");
	CRASH_COND_MSG(!p_guard.held, "This guard does not hold its mutex.");
	SleepConditionVariableSRW(_condition_variable_of(&_condition), _srw_lock_of(&p_guard.mutex->_srw_lock), INFINITE, 0);
}

void CondVar::notify_one() const {
	WakeConditionVariable(_condition_variable_of(&_condition));
}

void CondVar::notify_all() const {
	WakeAllConditionVariable(_condition_variable_of(&_condition));
}

#else

// Mutex

Mutex::Mutex() {}

Mutex::~Mutex() {}

void Mutex::lock() const {
	_mutex.lock();
	VL_LOCK_TAKEN(this);
}

bool Mutex::try_lock() const {
	if (!_mutex.try_lock()) {
		return false;
	}
	VL_LOCK_TAKEN(this);
	return true;
}

void Mutex::unlock() const {
	VL_LOCK_RELEASING(this);
	_mutex.unlock();
}

// ExclusiveMutex

void ExclusiveMutex::lock() const {
	VL_LOCK_NOT_HELD(this);
	_mutex.lock();
	VL_LOCK_TAKEN(this);
}

bool ExclusiveMutex::try_lock() const {
	VL_LOCK_NOT_HELD(this);
	if (!_mutex.try_lock()) {
		return false;
	}
	VL_LOCK_TAKEN(this);
	return true;
}

void ExclusiveMutex::unlock() const {
	VL_LOCK_RELEASING(this);
	_mutex.unlock();
}

// CondVar

void CondVar::wait(MutexGuard<ExclusiveMutex> &p_guard) const {
	CRASH_COND_MSG(p_guard.mutex == nullptr, "This guard has no mutex to wait with.");
	CRASH_COND_MSG(!p_guard.held, "This guard does not hold its mutex.");
	// The guard keeps ownership: the standard wait only borrows the lock.
	std::unique_lock<std::mutex> borrowed(p_guard.mutex->_mutex, std::adopt_lock);
	_condition.wait(borrowed);
	borrowed.release();
}

void CondVar::notify_one() const {
	_condition.notify_one();
}

void CondVar::notify_all() const {
	_condition.notify_all();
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
