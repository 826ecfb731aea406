// The insertion-ordered hash map.

#include "counted.h"
#include "library_fixture.h"
#include "test_hashers.h"

#include <velmor_cpp/templates/hash_map.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

namespace velmor_test {
namespace {

using ::testing::ElementsAre;
using velmor::HashMap;

template <typename M>
std::vector<uint32_t> keys_in_order(const M &p_map) {
	std::vector<uint32_t> keys;
	for (auto it = p_map.begin(); it != p_map.end(); ++it) {
		keys.push_back(it->key);
	}
	return keys;
}

using HashMapTest = LoadedLibraryTest;

TEST_F(HashMapTest, IndexingAMissingKeyHashesItUpToThreeTimes) {
	HashMap<uint32_t, int, CountingHasher> map;

	CountingHasher::calls = 0;
	map[1] = 10; // empty map: both look-ups are skipped
	EXPECT_EQ(CountingHasher::calls, 1);

	CountingHasher::calls = 0;
	map[2] = 20; // look-up of the indexing, of the insertion, placement
	EXPECT_EQ(CountingHasher::calls, 3);

	CountingHasher::calls = 0;
	EXPECT_EQ(map[1], 10);
	EXPECT_EQ(CountingHasher::calls, 1);
}

TEST_F(HashMapTest, GrowingNeverHashesAKeyAgain) {
	HashMap<uint32_t, int, CountingHasher> map;
	EXPECT_EQ(map.get_capacity(), 23u);
	for (uint32_t key = 0; key < 17; key++) {
		map.insert(key, int(key));
	}
	EXPECT_EQ(map.get_capacity(), 23u);

	// The 18th element would take the load above three quarters.
	CountingHasher::calls = 0;
	map.insert(100, 100);
	EXPECT_EQ(map.get_capacity(), 47u);
	EXPECT_EQ(CountingHasher::calls, 2); // its look-up and its placement only

	for (uint32_t key = 0; key < 17; key++) {
		ASSERT_NE(map.getptr(key), nullptr);
		EXPECT_EQ(*map.getptr(key), int(key));
	}
}

TEST_F(HashMapTest, InsertingAPresentKeyOverwritesInPlace) {
	HashMap<uint32_t, int> map;
	map.insert(5, 1);
	map.insert(6, 2);
	map.insert(5, 3);

	EXPECT_EQ(map.size(), 2u);
	EXPECT_EQ(*map.getptr(5), 3);
	EXPECT_THAT(keys_in_order(map), ElementsAre(5, 6));
	EXPECT_EQ(map[7], 0); // indexing inserts a default value
	EXPECT_THAT(keys_in_order(map), ElementsAre(5, 6, 7));
}

template <typename Hasher>
void check_against_reference(InterfaceHarness &p_harness) {
	std::mt19937 random(1234);
	HashMap<uint32_t, uint32_t, Hasher> map;
	std::map<uint32_t, uint32_t> reference;
	std::vector<uint32_t> order;
	for (int step = 0; step < 3000; step++) {
		const uint32_t key = random() % 200;
		switch (random() % 3) {
			case 0:
			case 1: {
				if (reference.count(key) == 0) {
					order.push_back(key);
				}
				reference[key] = uint32_t(step);
				map.insert(key, uint32_t(step));
			} break;
			case 2: {
				EXPECT_EQ(map.erase(key), reference.erase(key) == 1);
				order.erase(std::remove(order.begin(), order.end(), key), order.end());
			} break;
		}
	}
	ASSERT_EQ(map.size(), reference.size());
	for (uint32_t key = 0; key < 200; key++) {
		const uint32_t *value = map.getptr(key);
		if (reference.count(key)) {
			ASSERT_NE(value, nullptr) << key;
			EXPECT_EQ(*value, reference[key]);
		} else {
			EXPECT_EQ(value, nullptr) << key;
		}
	}
	EXPECT_EQ(keys_in_order(map), order);
	EXPECT_TRUE(p_harness.reports().empty());
}

TEST_F(HashMapTest, MatchesAReferenceMapUnderInsertionAndErasure) {
	{
		SCOPED_TRACE("default hasher");
		check_against_reference<velmor::HashMapHasherDefault>(harness);
	}
	{
		SCOPED_TRACE("colliding hasher");
		check_against_reference<CollidingHasher>(harness);
	}
	{
		SCOPED_TRACE("zero hasher");
		check_against_reference<ZeroHasher>(harness);
	}
}

TEST_F(HashMapTest, ClearingAndDestructionReleaseEverything) {
	Counted::reset_counts();
	{
		HashMap<uint32_t, Counted> map;
		for (uint32_t key = 0; key < 40; key++) {
			map.insert(key, Counted(int(key)));
		}
		map.clear();
		EXPECT_EQ(Counted::alive(), 0);
		EXPECT_EQ(map.size(), 0u);
		EXPECT_EQ(map.begin(), map.end());
		EXPECT_EQ(harness.live_blocks(), 2u); // the two bucket arrays

		map.insert(3, Counted(3));
		EXPECT_THAT(keys_in_order(map), ElementsAre(3));
	}
	EXPECT_EQ(Counted::alive(), 0);
	EXPECT_EQ(harness.live_blocks(), 0u);
}

TEST_F(HashMapTest, CopyKeepsTheInsertionOrder) {
	HashMap<uint32_t, int> map;
	for (uint32_t key : { 9u, 3u, 7u, 1u }) {
		map.insert(key, 0);
	}
	map.erase(3);

	HashMap<uint32_t, int> copy(map);

	EXPECT_THAT(keys_in_order(copy), ElementsAre(9, 7, 1));
}

TEST_F(HashMapTest, InsertionWithoutMemoryIsRefused) {
	HashMap<uint32_t, int> map;
	harness.fail_allocations(1);
	EXPECT_EQ(map.insert(1, 1), map.end());
	EXPECT_EQ(map.size(), 0u);

	map.insert(1, 1);
	harness.fail_allocations(1);
	EXPECT_EQ(map.insert(2, 2), map.end());
	EXPECT_THAT(keys_in_order(map), ElementsAre(1));
}

} // namespace
} // namespace velmor_test
