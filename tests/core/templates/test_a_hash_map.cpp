#include "core/templates/a_hash_map.h"

#include "container_test_support.h"
#include "test_os.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Reads the table's internals.
struct AHashMapTestAccess {
	template <typename M>
	static const void *elements(const M &p_map) { return p_map._elements; }
	template <typename M>
	static const void *metadata(const M &p_map) { return p_map._metadata; }
	template <typename M>
	static uint32_t pair_capacity(const M &p_map) { return p_map._get_pair_capacity(); }
	// The records, writable, for damaging a map on purpose.
	template <typename M>
	static auto *records(M &p_map) { return p_map._metadata; }
	// (hash, pair index) of every slot.
	template <typename M>
	static std::vector<std::pair<uint32_t, uint32_t>> slots(const M &p_map) {
		std::vector<std::pair<uint32_t, uint32_t>> out;
		for (uint32_t i = 0; p_map._metadata && i <= p_map._capacity_mask; i++) {
			out.push_back({ p_map._metadata[i].hash, p_map._metadata[i].hash ? p_map._metadata[i].element_idx : 0 });
		}
		return out;
	}
};

namespace {

using container_test::errors_of;
using container_test::report;
using container_test::Tracked;
using container_test::TrackedTest;

class AHashMapTracked : public TrackedTest {};

const char *const A_HASH_MAP_H = "core/templates/a_hash_map.h";

struct SlotKey {
	int id = 0;
	uint32_t hash = 0;
	bool operator==(const SlotKey &p_other) const { return id == p_other.id; }
};

struct SlotKeyHasher {
	static uint32_t hash(const SlotKey &p_key) { return p_key.hash; }
};

struct CollidingHasher {
	static uint32_t hash(int p_key) { return uint32_t(p_key % 9); }
};

struct TrackedHasher {
	static uint32_t hash(const Tracked &p_key) { return DefaultHasher::hash(p_key.get()); }
};

typedef AHashMap<SlotKey, int, SlotKeyHasher> SlotMap;

template <typename M>
std::vector<std::pair<int, int>> pairs_of(const M &p_map) {
	std::vector<std::pair<int, int>> out;
	for (const auto &pair : p_map) {
		out.push_back({ pair.key, pair.value });
	}
	return out;
}

std::vector<int> ids_of(const SlotMap &p_map) {
	std::vector<int> out;
	for (const auto &pair : p_map) {
		out.push_back(pair.key.id);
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

void print_fatal_reports() {
	static ErrorHandlerRecord record;
	record.errfunc = [](void *, const char *, const char *, int, const char *p_error, const char *p_message, bool, ErrorHandlerType) {
		fprintf(stderr, "%s / %s\n", p_error, p_message);
	};
	static TestOS os;
	static LoggingReadyScope ready;
	add_error_handler(&record);
}

TEST(AHashMap, NewMapAllocatesNothing) {
	AHashMap<int, int> map;
	EXPECT_TRUE(map.is_empty());
	EXPECT_EQ(map.size(), 0u);
	EXPECT_EQ(map.get_capacity(), 16u);
	EXPECT_FALSE(map.has(1));
	EXPECT_EQ(map.get_or_null(1), nullptr);
	EXPECT_TRUE(map.find(1) == map.end());
	EXPECT_FALSE(map.erase(1));
	EXPECT_FALSE(map.erase_by_index(0));
	map.clear();
	EXPECT_TRUE(map.begin() == map.end());
	EXPECT_EQ(AHashMapTestAccess::elements(map), nullptr);
	EXPECT_EQ(AHashMapTestAccess::metadata(map), nullptr);
}

TEST(AHashMap, DoublesWhenThePairArrayIsFull) {
	struct Step {
		int count;
		uint32_t capacity;
		uint32_t pair_capacity;
	};
	const Step steps[] = { { 1, 16, 12 }, { 12, 16, 12 }, { 13, 32, 24 }, { 24, 32, 24 }, { 25, 64, 48 }, { 49, 128, 96 } };
	AHashMap<int, int> map;
	int inserted = 0;
	for (const Step &s : steps) {
		while (inserted < s.count) {
			map.insert(inserted * 17, inserted);
			inserted++;
		}
		SCOPED_TRACE(s.count);
		EXPECT_EQ(map.get_capacity(), s.capacity);
		EXPECT_EQ(AHashMapTestAccess::pair_capacity(map), s.pair_capacity);
		map._validate();
	}
	std::vector<std::pair<int, int>> expected;
	for (int i = 0; i < inserted; i++) {
		expected.push_back({ i * 17, i });
	}
	EXPECT_EQ(pairs_of(map), expected);
}

TEST(AHashMap, InsertLookupAndIndexing) {
	AHashMap<int, int> map;
	map.insert(1, 10);
	map.insert(2, 20);
	AHashMap<int, int>::Iterator it = map.insert(1, 11); // overwrite in place
	EXPECT_EQ(it->key, 1);
	EXPECT_EQ(it->value, 11);
	it = map.append_new(3, 30);
	EXPECT_EQ(it->key, 3);
	map[4] += 5;
	EXPECT_EQ(pairs_of(map), (std::vector<std::pair<int, int>>{ { 1, 11 }, { 2, 20 }, { 3, 30 }, { 4, 5 } }));

	const AHashMap<int, int> &cmap = map;
	EXPECT_EQ(cmap.get(2), 20);
	EXPECT_EQ(cmap[3], 30);
	EXPECT_EQ(*cmap.get_or_null(4), 5);
	EXPECT_EQ(cmap.get_or_null(5), nullptr);
	EXPECT_EQ(cmap.find(2)->value, 20);
	EXPECT_TRUE(cmap.find(9) == cmap.end());
	EXPECT_EQ(cmap.get_by_index(2).key, 3);
	map.get_by_index(2).value = 33;
	map.get(1) = 12;
	EXPECT_EQ(map[3], 33);
	EXPECT_EQ(map[1], 12);
}

TEST(AHashMap, SubscriptAppendsIntoAFreshOrGrowingMap) {
	// The pairs are allocated or moved by the append itself.
	AHashMap<int, int> map;
	for (int i = 0; i < 40; i++) {
		map[i] = i * 2;
	}
	ASSERT_EQ(map.size(), 40u);
	for (int i = 0; i < 40; i++) {
		EXPECT_EQ(map.get(i), i * 2);
	}
}

TEST(AHashMap, Reserve) {
	TestOS os;
	struct Case {
		int before;
		uint32_t request;
		uint32_t capacity;
		bool allocated;
	};
	const Case cases[] = {
		{ 0, 5, 8, false },
		{ 0, 3, 4, false },
		{ 0, 0, 4, false },
		{ 0, 16, 16, false },
		{ 0, 17, 32, false },
		{ 5, 100, 128, true },
		{ 5, 4, 16, true }, // never shrinks once allocated
		{ 20, 32, 32, true },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << c.before << " pairs, reserve " << c.request);
		AHashMap<int, int> map;
		std::vector<std::pair<int, int>> expected;
		for (int i = 0; i < c.before; i++) {
			map.insert(i, -i);
			expected.push_back({ i, -i });
		}
		map.reserve(c.request);
		EXPECT_EQ(map.get_capacity(), c.capacity);
		EXPECT_EQ(AHashMapTestAccess::elements(map) != nullptr, c.allocated);
		EXPECT_EQ(pairs_of(map), expected);
		map._validate();
	}

	// reserve(5): room for 6 pairs; the 7th grows the table.
	AHashMap<int, int> map;
	map.reserve(5);
	for (int i = 0; i < 6; i++) {
		map.insert(i, i);
	}
	EXPECT_EQ(map.get_capacity(), 8u);
	map.insert(6, 6);
	EXPECT_EQ(map.get_capacity(), 16u);
	map._validate();

	EXPECT_EQ(errors_of([&] { map.reserve(3); }), "");
	os.set_stdout_verbose(true);
	EXPECT_EQ(errors_of([&] { map.reserve(3); }),
			report("WARNING", "reserve() called with a capacity smaller than the current size. This is likely a mistake.", "reserve", A_HASH_MAP_H));
	EXPECT_EQ(errors_of([&] { map.reserve(7); }), "");
	EXPECT_EQ(map.get_capacity(), 16u);

	// A table beyond 2^31 slots cannot be addressed with a 32-bit mask.
	EXPECT_EQ(errors_of([&] { map.reserve(0x80000001u); }),
			container_test::error("Condition \"p_new_capacity > MAX_CAPACITY\" is true.", "reserve", A_HASH_MAP_H));
	EXPECT_EQ(map.get_capacity(), 16u);
	AHashMap<int, int> fresh;
	fresh.reserve(UINT32_MAX);
	EXPECT_EQ(fresh.get_capacity(), 16u);
	fresh.reserve(0x80000000u);
	EXPECT_EQ(fresh.get_capacity(), 0x80000000u);
	EXPECT_EQ(AHashMapTestAccess::elements(fresh), nullptr);
}

TEST(AHashMap, EraseMovesTheLastPairIntoTheHole) {
	struct Case {
		const char *name;
		std::vector<int> erased;
		bool by_index; // erase_by_index with the pair's current index
		std::vector<int> remaining;
	};
	// Every key's home is the last slot, so the probe chain wraps.
	const Case cases[] = {
		{ "last", { 5 }, false, { 0, 1, 2, 3, 4 } },
		{ "first", { 0 }, false, { 5, 1, 2, 3, 4 } },
		{ "middle", { 2 }, false, { 0, 1, 5, 3, 4 } },
		{ "two", { 1, 3 }, false, { 0, 5, 2, 4 } },
		{ "all", { 3, 0, 5, 1, 4, 2 }, false, {} },
		{ "by index, first", { 0 }, true, { 5, 1, 2, 3, 4 } },
		{ "by index, last", { 5 }, true, { 0, 1, 2, 3, 4 } },
		{ "by index, several", { 4, 0, 2 }, true, { 5, 1, 3 } },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		SlotMap map;
		for (int i = 0; i < 6; i++) {
			map.insert(SlotKey{ i, 15 }, i * 10);
		}
		for (int e : c.erased) {
			if (c.by_index) {
				const std::vector<int> ids = ids_of(map);
				const uint32_t index = uint32_t(std::find(ids.begin(), ids.end(), e) - ids.begin());
				ASSERT_TRUE(map.erase_by_index(index));
			} else {
				ASSERT_TRUE(map.erase(SlotKey{ e, 15 }));
			}
			ASSERT_FALSE(map.erase(SlotKey{ e, 15 }));
			map._validate();
		}
		EXPECT_EQ(ids_of(map), c.remaining);
		for (int r : c.remaining) {
			ASSERT_NE(map.get_or_null(SlotKey{ r, 15 }), nullptr);
			EXPECT_EQ(map.get(SlotKey{ r, 15 }), r * 10);
		}
		EXPECT_FALSE(map.has(SlotKey{ 99, 15 }));
		EXPECT_FALSE(map.erase_by_index(map.size()));
	}
}

TEST(AHashMap, ReplaceKeyKeepsIndexValueAndPlace) {
	TestOS os;
	SlotMap map;
	for (int i = 0; i < 5; i++) {
		map.insert(SlotKey{ i, uint32_t(3 + i % 2) }, i * 10);
	}
	// The old key given as the pair's own key.
	EXPECT_TRUE(map.replace_key(map.get_by_index(1).key, SlotKey{ 10, 7 }));
	EXPECT_EQ(ids_of(map), (std::vector<int>{ 0, 10, 2, 3, 4 }));
	EXPECT_EQ(map.get(SlotKey{ 10, 7 }), 10);
	EXPECT_FALSE(map.has(SlotKey{ 1, 4 }));
	map._validate();

	// Replacing a key by itself changes nothing.
	const std::vector<std::pair<uint32_t, uint32_t>> slots = AHashMapTestAccess::slots(map);
	EXPECT_TRUE(map.replace_key(SlotKey{ 2, 3 }, SlotKey{ 2, 3 }));
	EXPECT_EQ(AHashMapTestAccess::slots(map), slots);

	std::vector<std::string> reports = reports_of([&] { EXPECT_FALSE(map.replace_key(SlotKey{ 0, 3 }, SlotKey{ 3, 4 })); });
	EXPECT_EQ(reports, (std::vector<std::string>{ std::string("replace_key|") + A_HASH_MAP_H + "|Condition \"_lookup_idx(p_new_key, element_idx, meta_idx)\" is true. Returning: false|" }));
	reports = reports_of([&] { EXPECT_FALSE(map.replace_key(SlotKey{ 42, 3 }, SlotKey{ 43, 4 })); });
	EXPECT_EQ(reports, (std::vector<std::string>{ std::string("replace_key|") + A_HASH_MAP_H + "|Condition \"!_lookup_idx(p_old_key, element_idx, meta_idx)\" is true. Returning: false|" }));
	EXPECT_EQ(AHashMapTestAccess::slots(map), slots);
	EXPECT_EQ(ids_of(map), (std::vector<int>{ 0, 10, 2, 3, 4 }));
}

TEST(AHashMap, ConstructionFromPairs) {
	AHashMap<int, int> map = { { 1, 10 }, { 2, 20 }, { 1, 30 } };
	EXPECT_EQ(pairs_of(map), (std::vector<std::pair<int, int>>{ { 1, 30 }, { 2, 20 } }));
	EXPECT_EQ(map.get_capacity(), 4u);
	map._validate();

	AHashMap<int, int> larger = { { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 }, { 5, 5 }, { 6, 6 }, { 7, 7 }, { 8, 8 }, { 9, 9 } };
	EXPECT_EQ(larger.get_capacity(), 16u);
	EXPECT_EQ(larger.size(), 9u);
	EXPECT_EQ(larger.get_by_index(8).key, 9);
}

TEST(AHashMap, AKeyHashingToZeroIsStoredAsOne) {
	SlotMap map;
	map.insert(SlotKey{ 1, 0 }, 10);
	map.insert(SlotKey{ 2, 1 }, 20);
	const std::vector<std::pair<uint32_t, uint32_t>> slots = AHashMapTestAccess::slots(map);
	EXPECT_EQ(slots[0].first, 0u);
	EXPECT_EQ(slots[1], std::make_pair(1u, 0u));
	EXPECT_EQ(slots[2], std::make_pair(1u, 1u));
	EXPECT_EQ(map.get(SlotKey{ 1, 0 }), 10);
	EXPECT_TRUE(map.erase(SlotKey{ 1, 0 }));
	EXPECT_FALSE(map.has(SlotKey{ 1, 0 }));
	EXPECT_EQ(map.get(SlotKey{ 2, 1 }), 20);
	map._validate();
}

TEST(AHashMap, ClearKeepsTheArraysResetFreesThem) {
	AHashMap<int, int> map;
	for (int i = 0; i < 20; i++) {
		map.insert(i, i);
	}
	const void *elements = AHashMapTestAccess::elements(map);
	const void *metadata = AHashMapTestAccess::metadata(map);
	map.clear();
	EXPECT_TRUE(map.is_empty());
	EXPECT_FALSE(map.has(3));
	EXPECT_EQ(map.get_capacity(), 32u);
	for (int i = 0; i < 20; i++) {
		map.insert(i + 50, i);
	}
	EXPECT_EQ(AHashMapTestAccess::elements(map), elements);
	EXPECT_EQ(AHashMapTestAccess::metadata(map), metadata);
	map._validate();

	map.reset();
	EXPECT_TRUE(map.is_empty());
	EXPECT_EQ(map.get_capacity(), 16u);
	EXPECT_EQ(AHashMapTestAccess::elements(map), nullptr);
	EXPECT_EQ(AHashMapTestAccess::metadata(map), nullptr);
	map.reserve(4);
	map.reset();
	EXPECT_EQ(map.get_capacity(), 16u);
	map.insert(1, 1);
	EXPECT_EQ(map.get(1), 1);
}

TEST(AHashMap, CopiesHaveTheSameSlotsAndOrder) {
	AHashMap<int, int> empty;
	empty.reserve(100);
	AHashMap<int, int> empty_copy(empty);
	EXPECT_EQ(empty_copy.get_capacity(), 128u);
	EXPECT_EQ(AHashMapTestAccess::elements(empty_copy), nullptr);

	AHashMap<int, int> source;
	for (int i = 0; i < 30; i++) {
		source.insert(i * 5, i);
	}
	source.erase(10);
	AHashMap<int, int> copy(source);
	EXPECT_EQ(AHashMapTestAccess::slots(copy), AHashMapTestAccess::slots(source));
	EXPECT_EQ(pairs_of(copy), pairs_of(source));
	copy.get(0) = -1;
	EXPECT_EQ(source.get(0), 0);

	AHashMap<int, int> assigned;
	assigned.insert(1000, 1);
	assigned = source;
	EXPECT_EQ(AHashMapTestAccess::slots(assigned), AHashMapTestAccess::slots(source));
	EXPECT_EQ(pairs_of(assigned), pairs_of(source));
	EXPECT_FALSE(assigned.has(1000));
	AHashMap<int, int> &alias = assigned;
	assigned = alias;
	EXPECT_EQ(pairs_of(assigned), pairs_of(source));
	assigned._validate();
	assigned = empty;
	EXPECT_EQ(AHashMapTestAccess::elements(assigned), nullptr);
	EXPECT_EQ(assigned.get_capacity(), 128u);
}

TEST_F(AHashMapTracked, InsertingAValueOfTheMapWhileItGrows) {
	AHashMap<int, Tracked> map;
	for (int i = 0; i < 12; i++) {
		map.insert(i, Tracked(i * 10));
	}
	// The 13th pair reallocates the pair array that holds the argument.
	map.insert(100, map.get(3));
	EXPECT_EQ(map.get_capacity(), 32u);
	EXPECT_EQ(map.get(100).get(), 30);
	for (int i = 12; i < 23; i++) {
		map.insert(i, Tracked(i));
	}
	map.append_new(200, map.get_by_index(0).value);
	EXPECT_EQ(map.get_capacity(), 64u);
	EXPECT_EQ(map.get(200).get(), 0);
	map._validate();
}

TEST_F(AHashMapTracked, BuildsAndDestroysEachPairOnce) {
	{
		AHashMap<Tracked, Tracked, TrackedHasher> map;
		for (int i = 0; i < 30; i++) {
			map.insert(Tracked(i), Tracked(-i));
		}
		EXPECT_EQ(Tracked::alive(), 60);
		EXPECT_TRUE(map.erase(Tracked(0)));
		EXPECT_EQ(Tracked::alive(), 58);
		EXPECT_EQ(map.get_by_index(0).key.get(), 29);
		EXPECT_EQ(map.get_by_index(0).value.get(), -29);
		EXPECT_TRUE(map.replace_key(Tracked(29), Tracked(100)));
		EXPECT_EQ(Tracked::alive(), 58);
		EXPECT_EQ(map.get(Tracked(100)).get(), -29);
		AHashMap<Tracked, Tracked, TrackedHasher> copy(map);
		EXPECT_EQ(Tracked::alive(), 116);
		copy.clear();
		EXPECT_EQ(Tracked::alive(), 58);
		copy = map;
		copy.reset();
		EXPECT_EQ(Tracked::alive(), 58);
	}
	EXPECT_EQ(Tracked::alive(), 0);
}

TEST(AHashMap, MatchesAReferenceUnderRandomOperations) {
	AHashMap<int, int, CollidingHasher> map;
	std::vector<std::pair<int, int>> reference; // in pair order
	uint32_t x = 4242;
	auto next = [&x]() {
		x = x * 1103515245 + 12345;
		return (x >> 8) % 300;
	};
	auto remove_at = [&reference](size_t p_index) {
		reference[p_index] = reference.back();
		reference.pop_back();
	};
	for (int step = 0; step < 8000; step++) {
		const int key = int(next());
		const uint32_t op = next() % 12;
		auto found = std::find_if(reference.begin(), reference.end(), [key](const std::pair<int, int> &p) { return p.first == key; });
		const bool present = found != reference.end();
		if (op < 5) {
			map.insert(key, step);
			if (present) {
				found->second = step;
			} else {
				reference.push_back({ key, step });
			}
		} else if (op < 8) {
			ASSERT_EQ(map.erase(key), present);
			if (present) {
				remove_at(size_t(found - reference.begin()));
			}
		} else if (op < 9) {
			const uint32_t index = uint32_t(next());
			ASSERT_EQ(map.erase_by_index(index), index < reference.size());
			if (index < reference.size()) {
				remove_at(index);
			}
		} else if (op < 10) {
			const int new_key = int(next());
			auto taken = std::find_if(reference.begin(), reference.end(), [new_key](const std::pair<int, int> &p) { return p.first == new_key; });
			if (present && (taken == reference.end() || new_key == key)) {
				ASSERT_TRUE(map.replace_key(key, new_key));
				found->first = new_key;
			}
		} else {
			const int *value = map.get_or_null(key);
			ASSERT_EQ(value != nullptr, present);
			if (value) {
				ASSERT_EQ(*value, found->second);
			}
		}
		if (step % 500 == 0) {
			map._validate();
		}
	}
	map._validate();
	EXPECT_EQ(pairs_of(map), reference);
}

TEST(AHashMapDeathTest, BadLookupsStopTheProgram) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	AHashMap<int, int> map;
	map.insert(1, 1);
	map.insert(2, 2);
	map.insert(3, 3);
	const AHashMap<int, int> &cmap = map;
	EXPECT_DEATH(
			{
				print_fatal_reports();
				map.get(5);
			},
			"FATAL: Condition \"!exists\" is true. / AHashMap key not found.");
	EXPECT_DEATH(
			{
				print_fatal_reports();
				(void)cmap[5];
			},
			"FATAL: Condition \"!exists\" is true. / \n");
	EXPECT_DEATH(map.get_by_index(3), "FATAL: Index p_index = 3 is out of bounds ._size = 3.");
	EXPECT_DEATH(cmap.get_by_index(UINT32_MAX), "FATAL: Index p_index = 4294967295 is out of bounds ._size = 3.");
	AHashMap<int, int> empty;
	EXPECT_DEATH(empty.get_by_index(0), "FATAL: Index p_index = 0 is out of bounds ._size = 0.");
}

// Far beyond any address space once multiplied by the largest pair count.
struct Bulky {
	char bytes[1 << 18];
};

TEST(AHashMapDeathTest, AFailedAllocationStopsTheProgram) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	static const Bulky bulky = {};
	AHashMap<int, Bulky> map;
	map.reserve(0x80000000u);
	EXPECT_DEATH(map.insert(1, bulky), "Out of memory");
}

// Each kind of damage stops the walker at the promise it breaks. The damage
// is done inside the death statement, so this process's map stays whole.
TEST(AHashMapDeathTest, ValidateStopsAtTheBrokenPromise) {
#ifndef VL_INVARIANTS_ENABLED
	GTEST_SKIP() << "this build does not check invariants";
#else
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	struct Case {
		const char *damage;
		void (*harm)(SlotMap &);
		const char *broken;
	};
	// Keys 1 and 2 (pairs 0 and 1) share home slot 5 and sit in slots 5 and
	// 6; key 3 (pair 2) has home 6 and is displaced to slot 7.
	const Case cases[] = {
		{ "a stored hash that is not the key's",
				[](SlotMap &p_map) { AHashMapTestAccess::records(p_map)[5].hash = 6; },
				"hash == _hash(_elements[element_idx].key)" },
		{ "a record naming a pair past the pairs",
				[](SlotMap &p_map) { AHashMapTestAccess::records(p_map)[6].element_idx = 3; },
				"element_idx < _size" },
		{ "two records for one pair, none for another",
				[](SlotMap &p_map) { AHashMapTestAccess::records(p_map)[6].element_idx = 0; },
				"_lookup_idx(_elements[i].key, element_idx, meta_idx) && element_idx == i" },
		{ "a gap in a probe chain",
				[](SlotMap &p_map) { AHashMapTestAccess::records(p_map)[6].hash = HASH_EMPTY; },
				"_metadata[before].hash != HASH_EMPTY" },
		{ "records out of Robin Hood order",
				[](SlotMap &p_map) { std::swap(AHashMapTestAccess::records(p_map)[6], AHashMapTestAccess::records(p_map)[7]); },
				"distance <= _probe_distance(before, _metadata[before].hash) + 1" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.damage);
		SlotMap map;
		map.insert(SlotKey{ 1, 5 }, 1);
		map.insert(SlotKey{ 2, 5 }, 2);
		map.insert(SlotKey{ 3, 6 }, 3);
		ASSERT_EQ(AHashMapTestAccess::slots(map)[7], std::make_pair(6u, 2u));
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
