#include "core/templates/safe_refcount.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

TEST(AtomicNumber, OperationsAnswerTheNewValue) {
	AtomicNumber<int32_t> n;
	EXPECT_EQ(n.get(), 0);
	EXPECT_EQ(n.increment(), 1);
	EXPECT_EQ(n.increment(), 2);
	EXPECT_EQ(n.decrement(), 1);
	EXPECT_EQ(n.add(10), 11);
	EXPECT_EQ(n.sub(4), 7);
	n.set(-3);
	EXPECT_EQ(n.get(), -3);

	AtomicNumber<uint64_t> wide(uint64_t(1) << 40);
	EXPECT_EQ(wide.increment(), (uint64_t(1) << 40) + 1);
	EXPECT_EQ(wide.add(uint64_t(1) << 33), (uint64_t(1) << 40) + (uint64_t(1) << 33) + 1);
}

TEST(AtomicNumber, ConditionalIncrementNeverRaisesZero) {
	AtomicNumber<uint32_t> zero;
	EXPECT_EQ(zero.conditional_increment(), 0u);
	EXPECT_EQ(zero.get(), 0u);

	AtomicNumber<uint32_t> five(5);
	EXPECT_EQ(five.conditional_increment(), 6u);
	EXPECT_EQ(five.get(), 6u);
}

TEST(AtomicFlag, SetClearIsSet) {
	AtomicFlag flag;
	EXPECT_FALSE(flag.is_set());
	flag.set();
	EXPECT_TRUE(flag.is_set());
	flag.clear();
	EXPECT_FALSE(flag.is_set());
	EXPECT_TRUE(AtomicFlag(true).is_set());
}

TEST(AtomicRefCount, LastUnrefAnswersTrueOnceAndZeroStaysZero) {
	AtomicRefCount rc;
	rc.init();
	EXPECT_EQ(rc.get(), 1u);
	EXPECT_TRUE(rc.ref());
	EXPECT_EQ(rc.get(), 2u);
	EXPECT_FALSE(rc.unref());
	EXPECT_TRUE(rc.unref());
	EXPECT_EQ(rc.get(), 0u);
	// Released: cannot be revived.
	EXPECT_FALSE(rc.ref());
	EXPECT_EQ(rc.get(), 0u);
}

TEST(AtomicNumber, ConcurrentUpdatesAreNotLost) {
	constexpr int THREADS = 8;
	constexpr int ROUNDS = 20000;
	AtomicNumber<int64_t> counter;
	AtomicNumber<uint32_t> conditional(1);
	std::vector<std::thread> threads;
	for (int t = 0; t < THREADS; t++) {
		threads.emplace_back([&counter, &conditional] {
			for (int i = 0; i < ROUNDS; i++) {
				counter.increment();
				counter.add(3);
				counter.sub(2);
				conditional.conditional_increment();
			}
		});
	}
	for (std::thread &t : threads) {
		t.join();
	}
	EXPECT_EQ(counter.get(), int64_t(THREADS) * ROUNDS * 2);
	EXPECT_EQ(conditional.get(), uint32_t(THREADS * ROUNDS + 1));
}

TEST(AtomicRefCount, ConcurrentRefAndUnrefReleaseExactlyOnce) {
	constexpr int THREADS = 8;
	constexpr int ROUNDS = 20000;
	AtomicRefCount rc;
	rc.init();
	std::atomic<int> releases{ 0 };
	std::vector<std::thread> threads;
	for (int t = 0; t < THREADS; t++) {
		threads.emplace_back([&rc, &releases] {
			for (int i = 0; i < ROUNDS; i++) {
				if (rc.ref() && rc.unref()) {
					releases++;
				}
			}
		});
	}
	for (std::thread &t : threads) {
		t.join();
	}
	EXPECT_EQ(releases.load(), 0);
	EXPECT_EQ(rc.get(), 1u);
	EXPECT_TRUE(rc.unref());
}
