#include "core/templates/hash_map.h"

#include "container_test_support.h"
#include "test_os.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// Reads and, for the maximum-capacity case, forces the table's internals.
struct HashMapTestAccess {
	template <typename M>
	static uint32_t capacity(const M &p_map) { return hash_capacity_primes[p_map._capacity_idx]; }
	template <typename M>
	static uint32_t capacity_idx(const M &p_map) { return p_map._capacity_idx; }
	template <typename M>
	static const void *elements(const M &p_map) { return p_map._elements; }
	template <typename M>
	static const void *hashes(const M &p_map) { return p_map._hashes; }

	// Slot and stored hash of a key that is in the map.
	template <typename M, typename K>
	static uint32_t slot_of(const M &p_map, const K &p_key) {
		uint32_t pos = UINT32_MAX;
		EXPECT_TRUE(p_map._lookup_pos(p_key, pos));
		return pos;
	}
	template <typename M, typename K>
	static uint32_t stored_hash(const M &p_map, const K &p_key) { return p_map._hashes[slot_of(p_map, p_key)]; }

	// The slot arrays, writable, for damaging a map on purpose.
	template <typename M>
	static uint32_t *stored_hashes(M &p_map) { return p_map._hashes; }
	template <typename M>
	static typename M::Element **slot_elements(M &p_map) { return p_map._elements; }

	template <typename M>
	static void force_state(M &p_map, uint32_t p_capacity_idx, uint32_t p_count) {
		p_map._capacity_idx = p_capacity_idx;
		p_map._count = p_count;
	}
};

namespace {

using container_test::errors_of;
using container_test::report;
using container_test::Tracked;
using container_test::TrackedTest;

class HashMapTracked : public TrackedTest {};

const char *const HASH_MAP_H = "core/templates/hash_map.h";

// A key that brings its own hash, so tests can put keys in chosen slots.
struct SlotKey {
	int id = 0;
	uint32_t hash = 0;
	bool operator==(const SlotKey &p_other) const { return id == p_other.id; }
};

struct SlotKeyHasher {
	static uint32_t hash(const SlotKey &p_key) { return p_key.hash; }
};

// Many integer keys on few home slots.
struct CollidingHasher {
	static uint32_t hash(int p_key) { return uint32_t(p_key % 7); }
};

struct TrackedHasher {
	static uint32_t hash(const Tracked &p_key) { return DefaultHasher::hash(p_key.get()); }
};

typedef HashMap<SlotKey, int, SlotKeyHasher> SlotMap;

template <typename M>
std::vector<int> keys_of(const M &p_map) {
	std::vector<int> out;
	for (const auto &E : p_map) {
		out.push_back(E.key);
	}
	return out;
}

std::vector<int> slot_keys_of(const SlotMap &p_map) {
	std::vector<int> out;
	for (const auto &E : p_map) {
		out.push_back(E.key.id);
	}
	return out;
}

// Reports raised while p_fn runs, as "function|file|condition|message", with
// logging ready so that the condition text reaches the handlers.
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

// In a death test: the condition and the message of the fatal report, on
// standard error.
void print_fatal_reports() {
	static ErrorHandlerRecord record;
	record.errfunc = [](void *, const char *, const char *, int, const char *p_error, const char *p_message, bool, ErrorHandlerType) {
		fprintf(stderr, "%s / %s\n", p_error, p_message);
	};
	static TestOS os;
	static LoggingReadyScope ready;
	add_error_handler(&record);
}

TEST(HashMap, NewMapAllocatesNothing) {
	HashMap<int, int> map;
	EXPECT_EQ(map.size(), 0u);
	EXPECT_TRUE(map.is_empty());
	EXPECT_FALSE(map.has(1));
	EXPECT_EQ(map.get_or_null(1), nullptr);
	EXPECT_TRUE(map.find(1) == map.end());
	EXPECT_FALSE(map.erase(1));
	map.clear();
	EXPECT_TRUE(map.begin() == map.end());
	EXPECT_EQ(HashMapTestAccess::elements(map), nullptr);
	EXPECT_EQ(HashMapTestAccess::hashes(map), nullptr);
	EXPECT_EQ(HashMapTestAccess::capacity(map), 23u);
}

TEST(HashMap, GrowsThroughTheLadderBeforePassingThreeQuarters) {
	struct Step {
		int count;
		uint32_t capacity;
	};
	// The 18th key grows 23 to 47 before it is placed, and so on.
	const Step steps[] = { { 1, 23 }, { 17, 23 }, { 18, 47 }, { 35, 47 }, { 36, 97 }, { 72, 97 }, { 73, 193 }, { 144, 193 }, { 145, 389 } };
	HashMap<int, int> map;
	int inserted = 0;
	for (const Step &s : steps) {
		while (inserted < s.count) {
			map.insert(inserted * 31, inserted);
			inserted++;
		}
		SCOPED_TRACE(s.count);
		EXPECT_EQ(HashMapTestAccess::capacity(map), s.capacity);
		map._validate();
	}
	for (int i = 0; i < inserted; i++) {
		ASSERT_EQ(map.get(i * 31), i);
	}
}

TEST(HashMap, InsertOrderAndOverwrite) {
	HashMap<int, int> map;
	for (int i = 0; i < 17; i++) {
		map.insert(i, i * 10);
	}
	HashMapElement<int, int> *seven = &*map.find(7);
	const void *table = HashMapTestAccess::elements(map);

	// An existing key: value replaced in place, front flag ignored, no growth.
	HashMap<int, int>::Iterator it = map.insert(7, 700, true);
	EXPECT_EQ(&*it, seven);
	EXPECT_EQ(it->value, 700);
	EXPECT_EQ(map.size(), 17u);
	EXPECT_EQ(HashMapTestAccess::elements(map), table);
	EXPECT_EQ(keys_of(map), (std::vector<int>{ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 }));

	// A new key with the front flag goes before all others.
	it = map.insert(-1, -10, true);
	EXPECT_EQ(it->key, -1);
	EXPECT_EQ(map.begin()->key, -1);
	EXPECT_EQ(HashMapTestAccess::capacity(map), 47u);
	map.insert(99, 990);
	EXPECT_EQ(keys_of(map), (std::vector<int>{ -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 99 }));

	HashMap<int, int> front_only;
	front_only.insert(1, 1, true);
	front_only.insert(2, 2, true);
	front_only.insert(3, 3);
	EXPECT_EQ(keys_of(front_only), (std::vector<int>{ 2, 1, 3 }));
	front_only._validate();
}

TEST(HashMap, LookupsOnPresentKeys) {
	HashMap<int, int> map;
	map.insert(5, 50);
	map.insert(6, 60);
	const HashMap<int, int> &cmap = map;
	EXPECT_TRUE(map.has(5));
	EXPECT_EQ(*map.get_or_null(6), 60);
	EXPECT_EQ(*cmap.get_or_null(6), 60);
	EXPECT_EQ(cmap.get_or_null(7), nullptr);
	EXPECT_EQ(map.get(5), 50);
	EXPECT_EQ(cmap.get(5), 50);
	EXPECT_EQ(cmap[6], 60);
	EXPECT_EQ(cmap.find(6)->value, 60);
	EXPECT_TRUE(cmap.find(7) == cmap.end());
	map.get(5) = 55;
	EXPECT_EQ(map[5], 55);

	// The writable [] appends a default value for a missing key.
	map[9]++;
	EXPECT_EQ(map.get(9), 1);
	EXPECT_EQ(keys_of(map), (std::vector<int>{ 5, 6, 9 }));
}

TEST(HashMap, EraseClosesTheGapAndKeepsTheOrder) {
	// All keys share one home slot, so each erase shifts a probe chain back.
	struct Case {
		const char *name;
		std::vector<int> erased;
		std::vector<int> remaining;
	};
	const Case cases[] = {
		{ "first", { 0 }, { 1, 2, 3, 4, 5 } },
		{ "middle", { 2 }, { 0, 1, 3, 4, 5 } },
		{ "last", { 5 }, { 0, 1, 2, 3, 4 } },
		{ "several", { 3, 0, 5 }, { 1, 2, 4 } },
		{ "all", { 4, 2, 0, 1, 3, 5 }, {} },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		SlotMap map;
		for (int i = 0; i < 6; i++) {
			map.insert(SlotKey{ i, 1000 }, i * 10);
		}
		for (int e : c.erased) {
			ASSERT_TRUE(map.erase(SlotKey{ e, 1000 }));
			ASSERT_FALSE(map.erase(SlotKey{ e, 1000 }));
			map._validate();
		}
		EXPECT_EQ(slot_keys_of(map), c.remaining);
		EXPECT_EQ(map.size(), c.remaining.size());
		for (int r : c.remaining) {
			ASSERT_TRUE(map.has(SlotKey{ r, 1000 }));
			EXPECT_EQ(map.get(SlotKey{ r, 1000 }), r * 10);
		}
		// A key with the same hash that was never inserted is missing.
		EXPECT_FALSE(map.has(SlotKey{ 77, 1000 }));
	}
}

TEST(HashMap, ProbesWrapFromTheLastSlotToTheFirst) {
	SlotMap map;
	map.insert(SlotKey{ 1, 22 }, 1); // home: the last of 23 slots
	map.insert(SlotKey{ 2, 22 }, 2);
	map.insert(SlotKey{ 3, 45 }, 3); // home 22 as well
	EXPECT_EQ(HashMapTestAccess::slot_of(map, SlotKey{ 1, 22 }), 22u);
	EXPECT_EQ(HashMapTestAccess::slot_of(map, SlotKey{ 2, 22 }), 0u);
	EXPECT_EQ(HashMapTestAccess::slot_of(map, SlotKey{ 3, 45 }), 1u);
	map._validate();

	ASSERT_TRUE(map.erase(SlotKey{ 1, 22 }));
	EXPECT_EQ(HashMapTestAccess::slot_of(map, SlotKey{ 2, 22 }), 22u);
	EXPECT_EQ(HashMapTestAccess::slot_of(map, SlotKey{ 3, 45 }), 0u);
	EXPECT_EQ(map.get(SlotKey{ 3, 45 }), 3);
	map._validate();
}

TEST(HashMap, AKeyHashingToZeroIsStoredAsOne) {
	SlotMap map;
	map.insert(SlotKey{ 1, 0 }, 10);
	map.insert(SlotKey{ 2, 1 }, 20);
	EXPECT_EQ(HashMapTestAccess::stored_hash(map, SlotKey{ 1, 0 }), 1u);
	EXPECT_EQ(map.get(SlotKey{ 1, 0 }), 10);
	EXPECT_EQ(map.get(SlotKey{ 2, 1 }), 20);
	map._validate();
	EXPECT_TRUE(map.erase(SlotKey{ 1, 0 }));
	EXPECT_FALSE(map.has(SlotKey{ 1, 0 }));
	EXPECT_EQ(map.get(SlotKey{ 2, 1 }), 20);
}

TEST(HashMap, ClearKeepsTheArraysAndTheCapacity) {
	HashMap<int, int> map;
	for (int i = 0; i < 30; i++) {
		map.insert(i, i);
	}
	const void *elements = HashMapTestAccess::elements(map);
	const void *hashes = HashMapTestAccess::hashes(map);
	map.clear();
	EXPECT_EQ(map.size(), 0u);
	EXPECT_TRUE(map.begin() == map.end());
	EXPECT_FALSE(map.has(3));
	EXPECT_EQ(HashMapTestAccess::capacity(map), 47u);
	map._validate();

	for (int i = 0; i < 30; i++) {
		map.insert(i + 100, i);
	}
	EXPECT_EQ(HashMapTestAccess::elements(map), elements);
	EXPECT_EQ(HashMapTestAccess::hashes(map), hashes);
	EXPECT_EQ(map.size(), 30u);
	map._validate();
}

TEST(HashMap, Reserve) {
	TestOS os;
	struct Case {
		int before; // keys inserted first
		uint32_t request;
		uint32_t capacity; // afterwards
		bool allocated;
	};
	const Case cases[] = {
		{ 0, 100, 193, false },
		{ 0, 23, 23, false },
		{ 0, 24, 47, false },
		{ 0, 0, 23, false },
		{ 10, 100, 193, true },
		{ 10, 5, 23, true }, // never shrinks
		{ 40, 97, 97, true },
		{ 40, 50, 97, true },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << c.before << " keys, reserve " << c.request);
		HashMap<int, int> map;
		for (int i = 0; i < c.before; i++) {
			map.insert(i, i);
		}
		map.reserve(c.request);
		EXPECT_EQ(HashMapTestAccess::capacity(map), c.capacity);
		EXPECT_EQ(HashMapTestAccess::elements(map) != nullptr, c.allocated);
		std::vector<int> expected;
		for (int i = 0; i < c.before; i++) {
			expected.push_back(i);
		}
		EXPECT_EQ(keys_of(map), expected);
		map._validate();
	}

	// The first insertion after a reserve allocates the reserved size.
	HashMap<int, int> map;
	map.reserve(100);
	EXPECT_EQ(HashMapTestAccess::capacity_idx(map), 5u);
	map.insert(1, 1);
	EXPECT_EQ(HashMapTestAccess::capacity(map), 193u);
	map._validate();
}

TEST(HashMap, ReserveBeyondTheLargestPrimeChangesNothing) {
	TestOS os;
	HashMap<int, int> map;
	std::vector<std::string> reports = reports_of([&] { map.reserve(1610612742u); });
	EXPECT_EQ(reports, (std::vector<std::string>{ std::string("reserve|") + HASH_MAP_H + "|Condition \"new_idx + 1 == (uint32_t)HASH_TABLE_SIZE_MAX\" is true.|" }));
	EXPECT_EQ(HashMapTestAccess::capacity(map), 23u);

	map.insert(1, 1);
	EXPECT_EQ(errors_of([&] { map.reserve(UINT32_MAX); }), container_test::error("Condition \"new_idx + 1 == (uint32_t)HASH_TABLE_SIZE_MAX\" is true.", "reserve", HASH_MAP_H));
	EXPECT_EQ(HashMapTestAccess::capacity(map), 23u);
	EXPECT_EQ(map.get(1), 1);

	HashMap<int, int> largest;
	largest.reserve(1610612741u); // the largest prime itself is fine
	EXPECT_EQ(HashMapTestAccess::capacity_idx(largest), 28u);
	EXPECT_EQ(HashMapTestAccess::elements(largest), nullptr);
}

TEST(HashMap, ReserveBelowTheSizeWarnsOnlyWhenVerbose) {
	TestOS os;
	HashMap<int, int> map;
	for (int i = 0; i < 10; i++) {
		map.insert(i, i);
	}
	EXPECT_EQ(errors_of([&] { map.reserve(5); }), "");
	os.set_stdout_verbose(true);
	EXPECT_EQ(errors_of([&] { map.reserve(5); }),
			report("WARNING", "reserve() called with a capacity smaller than the current size. This is likely a mistake.", "reserve", HASH_MAP_H));
	EXPECT_EQ(errors_of([&] { map.reserve(12); }), ""); // not below the size
	EXPECT_EQ(HashMapTestAccess::capacity(map), 23u);
	EXPECT_EQ(map.size(), 10u);
}

TEST(HashMap, ValuesStayInPlaceWhileTheTableGrows) {
	HashMap<int, std::string> map;
	map.insert(0, "zero");
	std::string &zero = map.get(0);
	const HashMapElement<int, std::string> *element = &*map.find(0);
	for (int i = 1; i < 1000; i++) {
		map.insert(i, std::to_string(i));
	}
	EXPECT_EQ(HashMapTestAccess::capacity(map), 1543u);
	EXPECT_EQ(&map.get(0), &zero);
	EXPECT_EQ(&*map.find(0), element);
	zero = "still here";
	EXPECT_EQ(map.get(0), "still here");
	EXPECT_EQ(map.get(999), "999");
}

TEST(HashMap, AssignmentCopiesThePairsInOrder) {
	HashMap<int, std::string> source;
	for (int i = 0; i < 40; i++) {
		source.insert(i * 7, std::to_string(i), i % 3 == 0);
	}
	const std::vector<int> order = keys_of(source);

	HashMap<int, std::string> &alias = source;
	source = alias;
	EXPECT_EQ(keys_of(source), order);
	source._validate();

	HashMap<int, std::string> copy;
	copy.insert(1000, "old");
	copy = source;
	EXPECT_EQ(keys_of(copy), order);
	EXPECT_FALSE(copy.has(1000));
	EXPECT_EQ(HashMapTestAccess::capacity(copy), HashMapTestAccess::capacity(source));
	for (int k : order) {
		EXPECT_EQ(copy.get(k), source.get(k));
	}
	copy._validate();

	HashMap<int, std::string> constructed(source);
	EXPECT_EQ(keys_of(constructed), order);
	constructed.get(0) = "changed";
	EXPECT_EQ(source.get(0), "0"); // deep copy

	// An unallocated source hands over its reserved capacity only.
	HashMap<int, std::string> reserved;
	reserved.reserve(300);
	copy = reserved;
	EXPECT_TRUE(copy.is_empty());
	EXPECT_EQ(HashMapTestAccess::capacity(copy), 389u);
}

TEST_F(HashMapTracked, BuildsAndDestroysEachPairOnce) {
	{
		HashMap<Tracked, Tracked, TrackedHasher> map;
		for (int i = 0; i < 50; i++) {
			map.insert(Tracked(i), Tracked(i * 2));
		}
		EXPECT_EQ(Tracked::alive(), 100);
		const int assigned_before = Tracked::assigned();
		map.insert(Tracked(3), Tracked(33)); // overwrite: assignment, no new pair
		EXPECT_EQ(Tracked::assigned(), assigned_before + 1);
		EXPECT_EQ(Tracked::alive(), 100);
		EXPECT_EQ(map.get(Tracked(3)).get(), 33);

		EXPECT_TRUE(map.erase(Tracked(10)));
		EXPECT_EQ(Tracked::alive(), 98);
		map[Tracked(100)];
		EXPECT_EQ(Tracked::alive(), 100);
		EXPECT_EQ(map.get(Tracked(100)).get(), 0);

		HashMap<Tracked, Tracked, TrackedHasher> copy(map);
		EXPECT_EQ(Tracked::alive(), 200);
		copy.clear();
		EXPECT_EQ(Tracked::alive(), 100);
	}
	EXPECT_EQ(Tracked::alive(), 0);
}

// An element allocator that counts, standing in for a pooled allocator.
struct CountingAllocator {
	static inline int allocated = 0;
	static inline int freed = 0;

	template <typename... Args>
	HashMapElement<int, int> *alloc(Args &&...p_args) {
		allocated++;
		return new HashMapElement<int, int>(std::forward<Args>(p_args)...);
	}
	void free(HashMapElement<int, int> *p_elem) {
		freed++;
		delete p_elem;
	}
};

TEST(HashMap, ElementsComeFromTheElementAllocator) {
	CountingAllocator::allocated = 0;
	CountingAllocator::freed = 0;
	{
		HashMap<int, int, DefaultHasher, DefaultEqual<int>, CountingAllocator> map;
		for (int i = 0; i < 30; i++) {
			map.insert(i, i);
		}
		map.insert(5, 50);
		EXPECT_EQ(CountingAllocator::allocated, 30);
		map.erase(5);
		EXPECT_EQ(CountingAllocator::freed, 1);
		map.clear();
		EXPECT_EQ(CountingAllocator::freed, 30);
		map.insert(1, 1);
	}
	EXPECT_EQ(CountingAllocator::allocated, 31);
	EXPECT_EQ(CountingAllocator::freed, 31);
}

TEST(HashMap, InsertionAtTheLargestCapacityIsRefused) {
	TestOS os;
	SlotMap map;
	map.insert(SlotKey{ 1, 3 }, 1);
	// Pretend the table holds as many keys as the largest capacity allows; the
	// new key's home slot lies inside the real arrays.
	HashMapTestAccess::force_state(map, 28, 1208000000);
	SlotMap::Iterator it;
	std::vector<std::string> reports = reports_of([&] { it = map.insert(SlotKey{ 2, 5 }, 2); });
	EXPECT_EQ(reports, (std::vector<std::string>{ std::string("_insert|") + HASH_MAP_H + "|Condition \"_capacity_idx + 1 == HASH_TABLE_SIZE_MAX\" is true. Returning: nullptr|Hash table maximum capacity reached, aborting insertion." }));
	EXPECT_TRUE(it == map.end());
	HashMapTestAccess::force_state(map, 2, 1);
	EXPECT_EQ(slot_keys_of(map), (std::vector<int>{ 1 }));
	EXPECT_FALSE(map.has(SlotKey{ 2, 5 }));
	map._validate();
}

TEST(HashMap, MatchesAReferenceUnderRandomOperations) {
	HashMap<int, int, CollidingHasher> map;
	std::vector<std::pair<int, int>> reference; // in iteration order
	uint32_t x = 12345;
	auto next = [&x]() {
		x = x * 1103515245 + 12345;
		return (x >> 8) % 400;
	};
	for (int step = 0; step < 6000; step++) {
		const int key = int(next());
		const uint32_t op = next() % 10;
		auto found = std::find_if(reference.begin(), reference.end(), [key](const std::pair<int, int> &p) { return p.first == key; });
		if (op < 5) {
			const bool front = op == 0;
			map.insert(key, step, front);
			if (found != reference.end()) {
				found->second = step;
			} else if (front) {
				reference.insert(reference.begin(), { key, step });
			} else {
				reference.push_back({ key, step });
			}
		} else if (op < 9) {
			ASSERT_EQ(map.erase(key), found != reference.end());
			if (found != reference.end()) {
				reference.erase(found);
			}
		} else {
			const int *value = map.get_or_null(key);
			ASSERT_EQ(value != nullptr, found != reference.end());
			if (value) {
				ASSERT_EQ(*value, found->second);
			}
		}
		if (step % 500 == 0) {
			map._validate();
		}
	}
	map._validate();
	std::vector<std::pair<int, int>> actual;
	for (const auto &E : map) {
		actual.push_back({ E.key, E.value });
	}
	EXPECT_EQ(actual, reference);
}

TEST(HashMapDeathTest, MissingKeysStopTheProgram) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	HashMap<int, int> map;
	map.insert(1, 1);
	const HashMap<int, int> &cmap = map;
	EXPECT_DEATH(
			{
				print_fatal_reports();
				map.get(2);
			},
			"FATAL: Condition \"!exists\" is true. / HashMap key not found.");
	EXPECT_DEATH(
			{
				print_fatal_reports();
				cmap.get(2);
			},
			"FATAL: Condition \"!exists\" is true. / HashMap key not found.");
	EXPECT_DEATH(
			{
				print_fatal_reports();
				(void)cmap[2];
			},
			"FATAL: Condition \"!exists\" is true. / \n");
	HashMap<int, int> empty;
	EXPECT_DEATH(empty.get(0), "HashMap key not found.");
}

TEST(HashMapDeathTest, WritableIndexingAtTheLargestCapacityStopsTheProgram) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	SlotMap map;
	map.insert(SlotKey{ 1, 3 }, 1);
	const SlotKey newcomer{ 2, 5 };
	EXPECT_DEATH(
			{
				HashMapTestAccess::force_state(map, 28, 1208000000);
				map[newcomer] = 2;
			},
			"Hash table maximum capacity reached, aborting insertion.");
}

// Each kind of damage stops the walker at the promise it breaks. The damage
// is done inside the death statement, so this process's map stays whole.
TEST(HashMapDeathTest, ValidateStopsAtTheBrokenPromise) {
#ifndef VL_INVARIANTS_ENABLED
	GTEST_SKIP() << "this build does not check invariants";
#else
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	struct Case {
		const char *damage;
		void (*harm)(SlotMap &);
		const char *broken;
	};
	// Keys 1 and 2 share home slot 5 and sit in slots 5 and 6; key 3's home
	// is 6, so it is displaced to slot 7.
	const Case cases[] = {
		{ "a stored hash that is not the key's",
				[](SlotMap &p_map) { HashMapTestAccess::stored_hashes(p_map)[5] = 6; },
				"hash == _hash(_elements[pos]->key)" },
		{ "a gap in a probe chain",
				[](SlotMap &p_map) { HashMapTestAccess::stored_hashes(p_map)[6] = HASH_EMPTY; },
				"_hashes[before] != HASH_EMPTY" },
		{ "entries out of Robin Hood order",
				[](SlotMap &p_map) {
					std::swap(HashMapTestAccess::stored_hashes(p_map)[6], HashMapTestAccess::stored_hashes(p_map)[7]);
					std::swap(HashMapTestAccess::slot_elements(p_map)[6], HashMapTestAccess::slot_elements(p_map)[7]);
				},
				"distance <= probe_distance(before, _hashes[before], _capacity_idx) + 1" },
		{ "a count that is not the number of entries",
				[](SlotMap &p_map) { HashMapTestAccess::force_state(p_map, 2, 4); },
				"occupied == _count" },
		{ "a broken back link in the order",
				[](SlotMap &p_map) { p_map.find(SlotKey{ 2, 5 })->prev = nullptr; },
				"E->prev == prev" },
		{ "an order whose last element is not the tail",
				[](SlotMap &p_map) { p_map.set_order_ends(&*p_map.begin(), &*p_map.find(SlotKey{ 2, 5 })); },
				"_tail == prev" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.damage);
		SlotMap map;
		map.insert(SlotKey{ 1, 5 }, 1);
		map.insert(SlotKey{ 2, 5 }, 2);
		map.insert(SlotKey{ 3, 6 }, 3);
		ASSERT_EQ(HashMapTestAccess::slot_of(map, SlotKey{ 3, 6 }), 7u);
		map._validate();
		EXPECT_DEATH(
				{
					c.harm(map);
					map._validate();
				},
				testing::HasSubstr(std::string("FATAL: Invariant \"") + c.broken + "\" is broken."));
	}
#endif
}

} // namespace
