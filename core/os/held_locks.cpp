// The per-thread list of held locks behind the debug lock checks.

#include "core/os/held_locks.h"

#ifdef VL_INVARIANTS_ENABLED

#include "core/error/error_macros.h"

#include <cstdint>

namespace {

// More locks than any code path holds at once: past this, a lock is
// leaking.
constexpr uint32_t HELD_LOCKS_MAX = 64;

// Plain data, so the per-thread copy needs no constructor or destructor.
struct HeldLocks {
	const void *locks[HELD_LOCKS_MAX];
	uint32_t count;
};

thread_local HeldLocks held_locks = {};

} // namespace

bool this_thread_holds(const void *p_lock) {
	for (uint32_t i = 0; i < held_locks.count; i++) {
		if (held_locks.locks[i] == p_lock) {
			return true;
		}
	}
	return false;
}

void this_thread_took(const void *p_lock) {
	VL_INVARIANT(held_locks.count < HELD_LOCKS_MAX);
	held_locks.locks[held_locks.count++] = p_lock;
}

void this_thread_let_go(const void *p_lock) {
	// The latest level goes first; order does not matter otherwise.
	for (uint32_t i = held_locks.count; i > 0; i--) {
		if (held_locks.locks[i - 1] == p_lock) {
			held_locks.locks[i - 1] = held_locks.locks[--held_locks.count];
			return;
		}
	}
}

#endif
