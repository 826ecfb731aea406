// The hash set with its dense key array.

#include "library_fixture.h"
#include "test_hashers.h"

#include <velmor_cpp/templates/hash_set.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

namespace velmor_test {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;
using velmor::HashSet;

template <typename S>
std::vector<uint64_t> keys_in_order(const S &p_set) {
	std::vector<uint64_t> keys;
	for (auto it = p_set.begin(); it != p_set.end(); ++it) {
		keys.push_back(*it);
	}
	return keys;
}

using HashSetTest = LoadedLibraryTest;

TEST_F(HashSetTest, InsertionYieldsTheKeysPosition) {
	HashSet<uint64_t> set;

	EXPECT_EQ(set.insert(40).get_index(), 0);
	EXPECT_EQ(set.insert(10).get_index(), 1);
	EXPECT_EQ(set.insert(30).get_index(), 2);
	EXPECT_EQ(set.insert(10).get_index(), 1); // present: its position
	EXPECT_EQ(set.size(), 3u);
	EXPECT_THAT(keys_in_order(set), ElementsAre(40, 10, 30));
}

TEST_F(HashSetTest, ErasureMovesTheLastKeyIntoTheGap) {
	HashSet<uint64_t> set;
	for (uint64_t key : { 1, 2, 3, 4 }) {
		set.insert(key);
	}

	EXPECT_TRUE(set.erase(2));
	EXPECT_FALSE(set.erase(2));

	EXPECT_THAT(keys_in_order(set), ElementsAre(1, 4, 3));
	EXPECT_EQ(set.find(4).get_index(), 1);
	EXPECT_TRUE(set.has(3));
	EXPECT_FALSE(set.has(2));
}

TEST_F(HashSetTest, GrowingNeverHashesAKeyAgain) {
	HashSet<uint32_t, CountingHasher> set;
	for (uint32_t key = 0; key < 17; key++) {
		set.insert(key);
	}
	EXPECT_EQ(set.get_capacity(), 23u);

	CountingHasher::calls = 0;
	set.insert(1000);
	EXPECT_EQ(set.get_capacity(), 47u);
	EXPECT_EQ(CountingHasher::calls, 2);
	for (uint32_t key = 0; key < 17; key++) {
		EXPECT_TRUE(set.has(key)) << key;
	}
}

template <typename Hasher>
void check_against_reference() {
	std::mt19937 random(99);
	HashSet<uint32_t, Hasher> set;
	std::set<uint32_t> reference;
	for (int step = 0; step < 3000; step++) {
		const uint32_t key = random() % 150;
		if (random() % 3 != 2) {
			set.insert(key);
			reference.insert(key);
		} else {
			EXPECT_EQ(set.erase(key), reference.erase(key) == 1);
		}
	}
	ASSERT_EQ(set.size(), reference.size());
	for (uint32_t key = 0; key < 150; key++) {
		EXPECT_EQ(set.has(key), reference.count(key) == 1) << key;
	}
	std::vector<uint32_t> keys;
	for (uint32_t key : set) {
		keys.push_back(key);
	}
	EXPECT_THAT(keys, UnorderedElementsAreArray(reference.begin(), reference.end()));
}

TEST_F(HashSetTest, MatchesAReferenceSetUnderInsertionAndErasure) {
	{
		SCOPED_TRACE("default hasher");
		check_against_reference<velmor::HashMapHasherDefault>();
	}
	{
		SCOPED_TRACE("colliding hasher");
		check_against_reference<CollidingHasher>();
	}
	{
		SCOPED_TRACE("zero hasher");
		check_against_reference<ZeroHasher>();
	}
	EXPECT_TRUE(harness.reports().empty());
	EXPECT_EQ(harness.live_blocks(), 0u);
}

TEST_F(HashSetTest, InsertionWithoutMemoryYieldsTheEndPosition) {
	HashSet<uint64_t> set;
	harness.fail_allocations(1);

	EXPECT_EQ(set.insert(5).get_index(), -1);
	EXPECT_EQ(set.insert(5).get_index(), 0);
	EXPECT_EQ(harness.live_blocks(), 4u);
}

} // namespace
} // namespace velmor_test
