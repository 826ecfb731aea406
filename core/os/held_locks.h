#pragma once

// Debug bookkeeping of the locks the calling thread holds. The lock types
// use it to check their rules in builds that check invariants: a
// non-recursive lock is never taken by a thread that already holds it (that
// thread would wait for itself), and a lock is released only by a thread
// that holds it. Release builds have none of it and the locks stay plain.
//
// Each thread keeps its own short list, so the bookkeeping needs no lock of
// its own and costs a few compares per lock operation. Keeping a list per
// thread instead of an owner field in each lock leaves every lock its size
// (SpinLock stays one byte).

#include "core/error/error_macros.h"

#ifdef VL_INVARIANTS_ENABLED

// Whether the calling thread holds p_lock (at any level, for recursive
// locks).
bool this_thread_holds(const void *p_lock);
// After the calling thread took p_lock (once per level for recursive locks).
void this_thread_took(const void *p_lock);
// Before the calling thread releases p_lock: forgets one level of it.
void this_thread_let_go(const void *p_lock);

// Before the calling thread takes a non-recursive lock: it must not hold it.
#define VL_LOCK_NOT_HELD(m_lock) VL_INVARIANT(!this_thread_holds(m_lock))
// After the calling thread took a lock (each level of a recursive one).
#define VL_LOCK_TAKEN(m_lock) this_thread_took(m_lock)
// Before the calling thread releases a lock: it must hold it.
#define VL_LOCK_RELEASING(m_lock)                   \
	do {                                            \
		VL_INVARIANT(this_thread_holds(m_lock));    \
		this_thread_let_go(m_lock);                 \
	} while (0)

#else

#define VL_LOCK_NOT_HELD(m_lock) ((void)0)
#define VL_LOCK_TAKEN(m_lock) ((void)0)
#define VL_LOCK_RELEASING(m_lock) ((void)0)

#endif
