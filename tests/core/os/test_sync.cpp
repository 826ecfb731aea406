#include "core/os/condition_variable.h"
#include "core/os/mutex.h"
#include "core/os/rw_lock.h"
#include "core/os/semaphore.h"
#include "core/os/spin_lock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs p_function on another thread and waits for it.
bool on_other_thread(const std::function<bool()> &p_function) {
	bool result = false;
	std::thread other([&]() { result = p_function(); });
	other.join();
	return result;
}

// Whether another thread could take the lock right now (it gives it back).
template <typename MutexT>
bool free_for_others(const MutexT &p_mutex) {
	return on_other_thread([&]() {
		if (!p_mutex.try_lock()) {
			return false;
		}
		p_mutex.unlock();
		return true;
	});
}

// Every lock kind behind one exclusive interface.
struct MutexLock {
	Mutex mutex;
	void lock() { mutex.lock(); }
	void unlock() { mutex.unlock(); }
};

struct ExclusiveMutexLock {
	ExclusiveMutex mutex;
	void lock() { mutex.lock(); }
	void unlock() { mutex.unlock(); }
};

struct SpinLockLock {
	SpinLock spin;
	void lock() { spin.lock(); }
	void unlock() { spin.unlock(); }
};

struct WriteLock {
	ReadWriteLock rw;
	void lock() { rw.write_lock(); }
	void unlock() { rw.write_unlock(); }
};

template <typename LockT>
class ExclusiveLockTest : public testing::Test {};

using ExclusiveLockTypes = testing::Types<MutexLock, ExclusiveMutexLock, SpinLockLock, WriteLock>;
TYPED_TEST_SUITE(ExclusiveLockTest, ExclusiveLockTypes);

} // namespace

TYPED_TEST(ExclusiveLockTest, KeepsConcurrentUpdatesApart) {
	// Unguarded read-modify-write updates from several threads lose
	// increments as soon as two holders overlap.
	constexpr int THREADS = 4;
	constexpr int ROUNDS = 20000;
	TypeParam lock;
	int counter = 0;

	std::vector<std::thread> threads;
	for (int t = 0; t < THREADS; t++) {
		threads.emplace_back([&]() {
			for (int i = 0; i < ROUNDS; i++) {
				lock.lock();
				int value = counter;
				value++;
				counter = value;
				lock.unlock();
			}
		});
	}
	for (std::thread &thread : threads) {
		thread.join();
	}
	EXPECT_EQ(counter, THREADS * ROUNDS);
}

TEST(MutexTest, IsRecursiveAndHeldUntilUnlockedAsOften) {
	Mutex mutex;
	mutex.lock();
	EXPECT_TRUE(mutex.try_lock()); // The owner may take it again.
	mutex.unlock();
	EXPECT_FALSE(free_for_others(mutex));
	mutex.unlock();
	EXPECT_TRUE(free_for_others(mutex));
}

TEST(ExclusiveMutexTest, TryLockFailsWhileHeldElsewhere) {
	ExclusiveMutex mutex;
	EXPECT_TRUE(mutex.try_lock());
	EXPECT_FALSE(free_for_others(mutex));
	mutex.unlock();
	EXPECT_TRUE(free_for_others(mutex));
}

TEST(ReadWriteLockTest, ReadersShareTheLock) {
	ReadWriteLock rw;
	rw.read_lock();
	// A second reader gets in while the first holds the lock: if reading were
	// exclusive, this join would never return.
	bool read = false;
	std::thread reader([&]() {
		rw.read_lock();
		read = true;
		rw.read_unlock();
	});
	reader.join();
	rw.read_unlock();
	EXPECT_TRUE(read);

	// Once every reader has left, a writer gets in.
	rw.write_lock();
	rw.write_unlock();
}

// MutexGuard over both lock kinds it holds.

template <typename MutexT>
class MutexGuardTest : public testing::Test {};

using GuardedMutexTypes = testing::Types<Mutex, ExclusiveMutex>;
TYPED_TEST_SUITE(MutexGuardTest, GuardedMutexTypes);

TYPED_TEST(MutexGuardTest, HoldsForItsScopeAndCanReleaseForAWhile) {
	TypeParam mutex;
	{
		MutexGuard<TypeParam> guard(mutex);
		EXPECT_TRUE(guard.is_held());
		EXPECT_FALSE(free_for_others(mutex));

		guard.unlock();
		EXPECT_FALSE(guard.is_held());
		EXPECT_TRUE(free_for_others(mutex));

		guard.lock();
		EXPECT_TRUE(guard.is_held());
		EXPECT_FALSE(free_for_others(mutex));
	}
	EXPECT_TRUE(free_for_others(mutex));

	// A guard released when it goes away leaves the lock alone.
	{
		MutexGuard<TypeParam> guard(mutex);
		guard.unlock();
		EXPECT_TRUE(mutex.try_lock());
	}
	EXPECT_FALSE(free_for_others(mutex)); // Still ours, not unlocked twice.
	mutex.unlock();
}

namespace {

void relock_held_guard() {
	ExclusiveMutex mutex;
	MutexGuard<ExclusiveMutex> guard(mutex);
	guard.lock();
}

void unlock_released_guard() {
	Mutex mutex;
	MutexGuard<Mutex> guard(mutex);
	guard.unlock();
	guard.unlock();
}

void lock_guard_without_mutex() {
	MutexGuard<Mutex> guard;
	guard.lock();
}

void unlock_guard_without_mutex() {
	MutexGuard<ExclusiveMutex> guard;
	guard.unlock();
}

void wait_with_released_guard() {
	ExclusiveMutex mutex;
	CondVar condition;
	MutexGuard<ExclusiveMutex> guard(mutex);
	guard.unlock();
	condition.wait(guard);
}

} // namespace

TEST(MutexGuardDeathTest, MisuseStopsTheProgram) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_DEATH(relock_held_guard(), "This guard already holds its mutex\\.");
	EXPECT_DEATH(unlock_released_guard(), "This guard does not hold its mutex\\.");
	EXPECT_DEATH(lock_guard_without_mutex(), "This guard has no mutex to lock\\.");
	EXPECT_DEATH(unlock_guard_without_mutex(), "This guard has no mutex to unlock\\.");
	EXPECT_DEATH(wait_with_released_guard(), "This guard does not hold its mutex\\.");
}

// The lock rules, checked in builds that check invariants: a thread never
// takes a non-recursive lock it holds (it would wait for itself), and only a
// thread that holds a lock releases it. The checks stop the program before
// the breach reaches the system lock.
TEST(LockRulesDeathTest, BreachesStopTheProgram) {
#ifndef VL_INVARIANTS_ENABLED
	GTEST_SKIP() << "this build does not check invariants";
#else
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	const char *const taken_twice = "FATAL: Invariant \"!this_thread_holds(this)\" is broken.";
	const char *const released_unheld = "FATAL: Invariant \"this_thread_holds(this)\" is broken.";
	struct Case {
		const char *breach;
		void (*act)();
		const char *broken;
	};
	const Case cases[] = {
		{ "an ExclusiveMutex locked twice", [] { ExclusiveMutex m; m.lock(); m.lock(); }, taken_twice },
		{ "an ExclusiveMutex tried while held", [] { ExclusiveMutex m; m.lock(); (void)m.try_lock(); }, taken_twice },
		{ "a SpinLock locked twice", [] { SpinLock s; s.lock(); s.lock(); }, taken_twice },
		{ "a ReadWriteLock read twice", [] { ReadWriteLock rw; rw.read_lock(); rw.read_lock(); }, taken_twice },
		{ "a ReadWriteLock written while read", [] { ReadWriteLock rw; rw.read_lock(); rw.write_lock(); }, taken_twice },
		{ "a ReadWriteLock read while written", [] { ReadWriteLock rw; rw.write_lock(); rw.read_lock(); }, taken_twice },
		{ "a Mutex unlocked more often than locked", [] { Mutex m; m.lock(); m.unlock(); m.unlock(); }, released_unheld },
		{ "an ExclusiveMutex unlocked unheld", [] { ExclusiveMutex m; m.unlock(); }, released_unheld },
		{ "a SpinLock unlocked unheld", [] { SpinLock s; s.unlock(); }, released_unheld },
		{ "a ReadWriteLock unlocked unheld", [] { ReadWriteLock rw; rw.write_unlock(); }, released_unheld },
		{ "a lock unlocked by a thread that does not hold it",
				[] {
					ExclusiveMutex m;
					m.lock();
					std::thread other([&m] { m.unlock(); });
					other.join();
				},
				released_unheld },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.breach);
		EXPECT_DEATH(c.act(), testing::HasSubstr(c.broken));
	}
	// Recursive locking of a Mutex is its promise, not a breach.
	Mutex recursive;
	recursive.lock();
	recursive.lock();
	recursive.unlock();
	recursive.unlock();
#endif
}

// CondVar

namespace {

// Waiters that are known to be inside CondVar::wait before anyone notifies:
// each signals while still holding the lock, so once the notifier holds the
// lock every waiter has released it inside wait.
struct Waiters {
	ExclusiveMutex mutex;
	CondVar condition;
	Semaphore waiting;
	int released = 0; // How many waiters may pass.
	int passed = 0;
	std::vector<std::thread> threads;

	void add() {
		threads.emplace_back([this]() {
			MutexGuard<ExclusiveMutex> guard(mutex);
			waiting.post();
			while (released == 0) {
				condition.wait(guard);
			}
			released--;
			passed++;
		});
		waiting.wait();
	}

	void join() {
		for (std::thread &thread : threads) {
			thread.join();
		}
	}
};

} // namespace

TEST(CondVarTest, NotifyOneWakesAWaiter) {
	Waiters waiters;
	waiters.add();
	{
		MutexGuard<ExclusiveMutex> guard(waiters.mutex);
		waiters.released = 1;
		waiters.condition.notify_one();
	}
	waiters.join();
	EXPECT_EQ(waiters.passed, 1);
}

TEST(CondVarTest, NotifyAllWakesEveryWaiter) {
	constexpr int WAITERS = 4;
	Waiters waiters;
	for (int i = 0; i < WAITERS; i++) {
		waiters.add();
	}
	{
		MutexGuard<ExclusiveMutex> guard(waiters.mutex);
		waiters.released = WAITERS;
		waiters.condition.notify_all();
	}
	waiters.join();
	EXPECT_EQ(waiters.passed, WAITERS);
}

// Semaphore

namespace {

struct PostCase {
	const char *name;
	std::vector<uint32_t> posts;
};

void PrintTo(const PostCase &p_case, std::ostream *r_os) {
	*r_os << p_case.name;
}

} // namespace

class SemaphorePostTest : public testing::TestWithParam<PostCase> {};

TEST_P(SemaphorePostTest, ThreePostsPassExactlyThreeWaits) {
	Semaphore semaphore;
	for (uint32_t count : GetParam().posts) {
		semaphore.post(count);
	}
	semaphore.wait();
	EXPECT_TRUE(semaphore.try_wait());
	semaphore.wait();
	EXPECT_FALSE(semaphore.try_wait());
	EXPECT_FALSE(semaphore.try_wait());
}

INSTANTIATE_TEST_SUITE_P(Posts, SemaphorePostTest,
		testing::Values(
				PostCase{ "ThreeSinglePosts", { 1, 1, 1 } },
				PostCase{ "OnePostOfThree", { 3 } },
				PostCase{ "EmptyPostThenThree", { 0, 3 } },
				PostCase{ "TwoThenOne", { 2, 1 } }),
		[](const testing::TestParamInfo<PostCase> &p_info) { return std::string(p_info.param.name); });

TEST(SemaphoreTest, TryWaitOnZeroDoesNotBlock) {
	Semaphore semaphore;
	EXPECT_FALSE(semaphore.try_wait());
	semaphore.post();
	EXPECT_TRUE(semaphore.try_wait());
	EXPECT_FALSE(semaphore.try_wait());
}

TEST(SemaphoreTest, PostWithACountReleasesThatManyBlockedWaiters) {
	constexpr int WAITERS = 3;
	Semaphore semaphore;
	std::vector<std::thread> threads;
	for (int i = 0; i < WAITERS; i++) {
		threads.emplace_back([&]() { semaphore.wait(); });
	}
	// Whether the waiters are already blocked or not, one post of three lets
	// all of them through and leaves nothing over.
	semaphore.post(WAITERS);
	for (std::thread &thread : threads) {
		thread.join();
	}
	EXPECT_FALSE(semaphore.try_wait());
}
