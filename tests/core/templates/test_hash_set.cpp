#include "core/templates/hash_set.h"

#include "container_test_support.h"
#include "test_os.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Reads and, for the maximum-capacity case, forces the table's internals.
struct HashSetTestAccess {
	template <typename S>
	static uint32_t capacity(const S &p_set) { return hash_capacity_primes[p_set._capacity_idx]; }
	template <typename S>
	static uint32_t capacity_idx(const S &p_set) { return p_set._capacity_idx; }
	template <typename S>
	static std::vector<const void *> arrays(const S &p_set) {
		return { p_set._keys, p_set._slot_key_index, p_set._key_slot, p_set._hashes };
	}
	template <typename S>
	static std::vector<uint32_t> hashes(const S &p_set) {
		return std::vector<uint32_t>(p_set._hashes, p_set._hashes + hash_capacity_primes[p_set._capacity_idx]);
	}
	template <typename S>
	static uint32_t slot_of_index(const S &p_set, uint32_t p_key_index) { return p_set._key_slot[p_key_index]; }

	// The slot arrays, writable, for damaging a set on purpose.
	template <typename S>
	static uint32_t *stored_hashes(S &p_set) { return p_set._hashes; }
	template <typename S>
	static uint32_t *slot_key_index(S &p_set) { return p_set._slot_key_index; }
	template <typename S>
	static uint32_t *key_slot(S &p_set) { return p_set._key_slot; }

	template <typename S>
	static void force_state(S &p_set, uint32_t p_capacity_idx, uint32_t p_count) {
		p_set._capacity_idx = p_capacity_idx;
		p_set._count = p_count;
	}
};

namespace {

using container_test::errors_of;
using container_test::report;
using container_test::Tracked;
using container_test::TrackedTest;

class HashSetTracked : public TrackedTest {};

const char *const HASH_SET_H = "core/templates/hash_set.h";

struct SlotKey {
	int id = 0;
	uint32_t hash = 0;
	bool operator==(const SlotKey &p_other) const { return id == p_other.id; }
};

struct SlotKeyHasher {
	static uint32_t hash(const SlotKey &p_key) { return p_key.hash; }
};

struct CollidingHasher {
	static uint32_t hash(int p_key) { return uint32_t(p_key % 5); }
};

struct TrackedHasher {
	static uint32_t hash(const Tracked &p_key) { return DefaultHasher::hash(p_key.get()); }
};

typedef HashSet<SlotKey, SlotKeyHasher> SlotSet;

template <typename H>
std::vector<int> keys_of(const HashSet<int, H> &p_set) {
	std::vector<int> out;
	for (int k : p_set) {
		out.push_back(k);
	}
	return out;
}

std::vector<int> ids_of(const SlotSet &p_set) {
	std::vector<int> out;
	for (const SlotKey &k : p_set) {
		out.push_back(k.id);
	}
	return out;
}

std::vector<int> range(int p_from, int p_to) {
	std::vector<int> out;
	for (int i = p_from; i < p_to; i++) {
		out.push_back(i);
	}
	return out;
}

std::vector<std::string> reports_of(const std::function<void()> &p_fn) {
	std::vector<std::string> out;
	ErrorHandlerRecord record;
	record.userdata = &out;
	record.errfunc = [](void *p_userdata, const char *p_function, const char *p_file, int, const char *p_error, const char *p_message, bool, ErrorHandlerType) {
		static_cast<std::vector<std::string> *>(p_userdata)->push_back(std::string(p_function) + "|" + p_file + "|" + p_error + "|" + p_message);
	};
	{
		LoggingReadyScope ready;
		add_error_handler(&record);
		p_fn();
		remove_error_handler(&record);
	}
	return out;
}

TEST(HashSet, NewSetAllocatesNothing) {
	HashSet<int> set;
	EXPECT_TRUE(set.is_empty());
	EXPECT_EQ(set.size(), 0u);
	EXPECT_FALSE(set.has(0));
	EXPECT_TRUE(set.find(0) == set.end());
	EXPECT_FALSE(set.erase(0));
	set.clear();
	EXPECT_TRUE(set.begin() == set.end());
	EXPECT_EQ(HashSetTestAccess::arrays(set), (std::vector<const void *>{ nullptr, nullptr, nullptr, nullptr }));
	EXPECT_EQ(HashSetTestAccess::capacity(set), 23u);
}

TEST(HashSet, InsertingTwiceKeepsOneKey) {
	HashSet<int> set;
	HashSet<int>::Iterator first = set.insert(42);
	set.insert(7);
	HashSet<int>::Iterator second = set.insert(42);
	EXPECT_EQ(set.size(), 2u);
	EXPECT_EQ(*first, 42);
	EXPECT_EQ(*second, 42);
	EXPECT_EQ(&*first, &*second);
	EXPECT_EQ(*set.find(7), 7);
	EXPECT_EQ(keys_of(set), (std::vector<int>{ 42, 7 }));
}

TEST(HashSet, GrowthKeepsTheKeysInPlace) {
	HashSet<int> set;
	const int counts[] = { 17, 18, 35, 36, 72, 73 };
	const uint32_t capacities[] = { 23, 47, 47, 97, 97, 193 };
	int inserted = 0;
	for (int i = 0; i < 6; i++) {
		while (inserted < counts[i]) {
			set.insert(inserted * 13);
			inserted++;
		}
		SCOPED_TRACE(counts[i]);
		EXPECT_EQ(HashSetTestAccess::capacity(set), capacities[i]);
		set._validate();
		std::vector<int> expected;
		for (int k = 0; k < inserted; k++) {
			expected.push_back(k * 13);
		}
		EXPECT_EQ(keys_of(set), expected);
	}
}

TEST(HashSet, EraseMovesTheLastKeyIntoTheHole) {
	struct Case {
		const char *name;
		std::vector<int> erased;
		std::vector<int> remaining;
	};
	// Every key shares one home slot, so erasing shifts the probe chain back.
	const Case cases[] = {
		{ "last inserted", { 5 }, { 0, 1, 2, 3, 4 } },
		{ "first", { 0 }, { 5, 1, 2, 3, 4 } },
		{ "middle", { 2 }, { 0, 1, 5, 3, 4 } },
		{ "two", { 1, 3 }, { 0, 5, 2, 4 } },
		{ "all", { 3, 0, 5, 1, 4, 2 }, {} },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		SlotSet set;
		for (int i = 0; i < 6; i++) {
			set.insert(SlotKey{ i, 21 }); // the chain wraps past the last slot
		}
		for (int e : c.erased) {
			ASSERT_TRUE(set.erase(SlotKey{ e, 21 }));
			ASSERT_FALSE(set.erase(SlotKey{ e, 21 }));
			set._validate();
		}
		EXPECT_EQ(ids_of(set), c.remaining);
		for (int r : c.remaining) {
			ASSERT_TRUE(set.has(SlotKey{ r, 21 }));
		}
		EXPECT_FALSE(set.has(SlotKey{ 99, 21 }));
	}
}

TEST(HashSet, AKeyHashingToZeroIsStoredAsOne) {
	SlotSet set;
	set.insert(SlotKey{ 1, 0 });
	set.insert(SlotKey{ 2, 1 });
	EXPECT_EQ(HashSetTestAccess::hashes(set)[1], 1u); // home of hash 1
	EXPECT_EQ(HashSetTestAccess::hashes(set)[2], 1u); // displaced one slot
	EXPECT_EQ(HashSetTestAccess::hashes(set)[0], 0u);
	EXPECT_TRUE(set.has(SlotKey{ 1, 0 }));
	set._validate();
	EXPECT_TRUE(set.erase(SlotKey{ 1, 0 }));
	EXPECT_FALSE(set.has(SlotKey{ 1, 0 }));
	EXPECT_TRUE(set.has(SlotKey{ 2, 1 }));
	set._validate();
}

TEST(HashSet, CopiesHaveTheSameSlotsAndOrder) {
	HashSet<int> source;
	for (int i = 0; i < 30; i++) {
		source.insert(i * 3);
	}
	source.erase(9);
	source.erase(30);

	HashSet<int> copy(source);
	EXPECT_EQ(keys_of(copy), keys_of(source));
	EXPECT_EQ(HashSetTestAccess::hashes(copy), HashSetTestAccess::hashes(source));
	copy._validate();

	HashSet<int> assigned;
	assigned.insert(1000);
	assigned = source;
	EXPECT_EQ(keys_of(assigned), keys_of(source));
	EXPECT_FALSE(assigned.has(1000));
	assigned._validate();

	HashSet<int> &alias = assigned;
	assigned = alias;
	EXPECT_EQ(keys_of(assigned), keys_of(source));

	// A copy of an empty set has no arrays, whatever its source had.
	HashSet<int> emptied(source);
	emptied.clear();
	HashSet<int> empty_copy(emptied);
	EXPECT_EQ(HashSetTestAccess::arrays(empty_copy), (std::vector<const void *>{ nullptr, nullptr, nullptr, nullptr }));
	EXPECT_EQ(HashSetTestAccess::capacity(empty_copy), 47u);
	assigned = emptied;
	EXPECT_EQ(HashSetTestAccess::arrays(assigned), (std::vector<const void *>{ nullptr, nullptr, nullptr, nullptr }));
	assigned.insert(5);
	EXPECT_EQ(keys_of(assigned), (std::vector<int>{ 5 }));
	assigned._validate();
}

TEST(HashSet, ClearKeepsTheArraysAndTheCapacity) {
	HashSet<int> set;
	for (int i = 0; i < 30; i++) {
		set.insert(i);
	}
	const std::vector<const void *> arrays = HashSetTestAccess::arrays(set);
	set.clear();
	EXPECT_TRUE(set.is_empty());
	EXPECT_FALSE(set.has(1));
	EXPECT_EQ(HashSetTestAccess::capacity(set), 47u);
	for (int i = 0; i < 30; i++) {
		set.insert(i);
	}
	EXPECT_EQ(HashSetTestAccess::arrays(set), arrays);
	EXPECT_EQ(keys_of(set), range(0, 30));
	set._validate();
}

TEST(HashSet, Reserve) {
	TestOS os;
	struct Case {
		int before;
		uint32_t request;
		uint32_t capacity;
		bool allocated;
	};
	const Case cases[] = {
		{ 0, 100, 193, false },
		{ 0, 23, 23, false },
		{ 0, 0, 23, false },
		{ 10, 100, 193, true },
		{ 10, 5, 23, true },
		{ 40, 60, 97, true },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << c.before << " keys, reserve " << c.request);
		HashSet<int> set;
		for (int i = 0; i < c.before; i++) {
			set.insert(i);
		}
		set.reserve(c.request);
		EXPECT_EQ(HashSetTestAccess::capacity(set), c.capacity);
		EXPECT_EQ(HashSetTestAccess::arrays(set)[0] != nullptr, c.allocated);
		EXPECT_EQ(keys_of(set), range(0, c.before));
		set._validate();
	}

	HashSet<int> set;
	set.reserve(100);
	set.insert(1);
	EXPECT_EQ(HashSetTestAccess::capacity(set), 193u);

	EXPECT_EQ(errors_of([&] { set.reserve(1610612742u); }),
			container_test::error("Condition \"new_capacity_idx + 1 == (uint32_t)HASH_TABLE_SIZE_MAX\" is true.", "reserve", HASH_SET_H));
	EXPECT_EQ(HashSetTestAccess::capacity(set), 193u);
	EXPECT_TRUE(set.has(1));

	for (int i = 2; i <= 10; i++) {
		set.insert(i);
	}
	EXPECT_EQ(errors_of([&] { set.reserve(5); }), "");
	os.set_stdout_verbose(true);
	EXPECT_EQ(errors_of([&] { set.reserve(5); }),
			report("WARNING", "reserve() called with a capacity smaller than the current size. This is likely a mistake.", "reserve", HASH_SET_H));
	EXPECT_EQ(errors_of([&] { set.reserve(10); }), "");
	EXPECT_EQ(set.size(), 10u);
}

TEST(HashSet, NaNKeysNeverMatchEvenWhenTheArgumentMovesWithGrowth) {
	// A NaN never equals itself, so every insertion of one adds a key. The
	// 18th insertion reallocates the key array that its argument lives in.
	HashSet<double> set;
	const double nan = std::nan("");
	for (int i = 0; i < 17; i++) {
		set.insert(nan);
	}
	EXPECT_EQ(HashSetTestAccess::capacity(set), 23u);
	HashSet<double>::Iterator it = set.insert(*set.begin());
	EXPECT_EQ(set.size(), 18u);
	EXPECT_EQ(HashSetTestAccess::capacity(set), 47u);
	EXPECT_TRUE(std::isnan(*it));
	EXPECT_FALSE(set.has(nan));
	EXPECT_FALSE(set.erase(nan));
	set._validate();
}

TEST(HashSet, InsertionAtTheLargestCapacityIsRefused) {
	TestOS os;
	SlotSet set;
	set.insert(SlotKey{ 1, 3 });
	HashSetTestAccess::force_state(set, 28, 1208000000);
	SlotSet::Iterator it;
	std::vector<std::string> reports = reports_of([&] { it = set.insert(SlotKey{ 2, 5 }); });
	EXPECT_EQ(reports, (std::vector<std::string>{ std::string("_insert|") + HASH_SET_H + "|Condition \"_capacity_idx + 1 == HASH_TABLE_SIZE_MAX\" is true. Returning: -1|Hash table maximum capacity reached, aborting insertion." }));
	// The refused insertion answers the end iterator, never a position that
	// names no key.
	EXPECT_TRUE(it == set.end());
	HashSetTestAccess::force_state(set, 2, 1);
	EXPECT_EQ(ids_of(set), (std::vector<int>{ 1 }));
	set._validate();
}

TEST_F(HashSetTracked, BuildsAndDestroysEachKeyOnce) {
	{
		HashSet<Tracked, TrackedHasher> set;
		for (int i = 0; i < 40; i++) {
			set.insert(Tracked(i));
		}
		EXPECT_EQ(Tracked::alive(), 40);
		set.insert(Tracked(5));
		EXPECT_EQ(Tracked::alive(), 40);
		EXPECT_TRUE(set.erase(Tracked(0))); // the last key moves into the hole
		EXPECT_EQ(Tracked::alive(), 39);
		EXPECT_EQ(set.begin()->get(), 39);
		EXPECT_TRUE(set.erase(Tracked(39)));
		EXPECT_EQ(set.begin()->get(), 38);
		HashSet<Tracked, TrackedHasher> copy(set);
		EXPECT_EQ(Tracked::alive(), 76);
		copy = set;
		EXPECT_EQ(Tracked::alive(), 76);
		set.clear();
		EXPECT_EQ(Tracked::alive(), 38);
	}
	EXPECT_EQ(Tracked::alive(), 0);
}

TEST(HashSet, MatchesAReferenceUnderRandomOperations) {
	HashSet<int, CollidingHasher> set;
	std::vector<int> reference; // in iteration order
	uint32_t x = 777;
	auto next = [&x]() {
		x = x * 1103515245 + 12345;
		return (x >> 8) % 300;
	};
	for (int step = 0; step < 6000; step++) {
		const int key = int(next());
		const uint32_t op = next() % 8;
		auto found = std::find(reference.begin(), reference.end(), key);
		if (op < 4) {
			HashSet<int, CollidingHasher>::Iterator it = set.insert(key);
			ASSERT_EQ(*it, key);
			if (found == reference.end()) {
				reference.push_back(key);
			}
		} else if (op < 7) {
			ASSERT_EQ(set.erase(key), found != reference.end());
			if (found != reference.end()) {
				*found = reference.back();
				reference.pop_back();
			}
		} else {
			ASSERT_EQ(set.has(key), found != reference.end());
		}
		if (step % 500 == 0) {
			set._validate();
		}
	}
	set._validate();
	EXPECT_EQ(keys_of(set), reference);
}

// Far beyond any address space once multiplied by the largest capacity.
struct Bulky {
	char bytes[1 << 18];
	bool operator==(const Bulky &) const { return true; }
};

struct BulkyHasher {
	static uint32_t hash(const Bulky &) { return 1; }
};

TEST(HashSetDeathTest, AFailedAllocationStopsTheProgram) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	static const Bulky bulky = {};
	HashSet<Bulky, BulkyHasher> set;
	set.reserve(1610612741u);
	EXPECT_DEATH(set.insert(bulky), "Out of memory");
}

// Each kind of damage stops the walker at the promise it breaks. The damage
// is done inside the death statement, so this process's set stays whole.
TEST(HashSetDeathTest, ValidateStopsAtTheBrokenPromise) {
#ifndef VL_INVARIANTS_ENABLED
	GTEST_SKIP() << "this build does not check invariants";
#else
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	struct Case {
		const char *damage;
		void (*harm)(SlotSet &);
		const char *broken;
	};
	// Keys 1 and 2 (key indices 0 and 1) share home slot 5 and sit in slots
	// 5 and 6; key 3 (index 2) has home 6 and is displaced to slot 7.
	const Case cases[] = {
		{ "a stored hash that is not the key's",
				[](SlotSet &p_set) { HashSetTestAccess::stored_hashes(p_set)[5] = 6; },
				"hash == _hash(_keys[key_index])" },
		{ "a slot naming a key index past the keys",
				[](SlotSet &p_set) { HashSetTestAccess::slot_key_index(p_set)[6] = 3; },
				"key_index < _count" },
		{ "a key that does not name its slot back",
				[](SlotSet &p_set) { HashSetTestAccess::key_slot(p_set)[1] = 5; },
				"_key_slot[key_index] == pos" },
		{ "a gap in a probe chain",
				[](SlotSet &p_set) { HashSetTestAccess::stored_hashes(p_set)[6] = HASH_EMPTY; },
				"_hashes[before] != HASH_EMPTY" },
		{ "a count that is not the number of keys",
				[](SlotSet &p_set) { HashSetTestAccess::force_state(p_set, 2, 4); },
				"occupied == _count" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.damage);
		SlotSet set;
		set.insert(SlotKey{ 1, 5 });
		set.insert(SlotKey{ 2, 5 });
		set.insert(SlotKey{ 3, 6 });
		ASSERT_EQ(HashSetTestAccess::slot_of_index(set, 2), 7u);
		set._validate();
		EXPECT_DEATH(
				{
					c.harm(set);
					set._validate();
				},
				testing::HasSubstr(std::string("FATAL: Invariant \"") + c.broken + "\" is broken."));
	}
#endif
}

} // namespace
