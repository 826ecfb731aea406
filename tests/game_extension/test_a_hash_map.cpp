// The array hash map of the class registry.

#include "counted.h"
#include "library_fixture.h"
#include "test_hashers.h"

#include <velmor_cpp/templates/a_hash_map.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace velmor_test {
namespace {

using ::testing::ElementsAre;
using velmor::AHashMap;

template <typename M>
std::vector<uint32_t> keys_in_order(const M &p_map) {
	std::vector<uint32_t> keys;
	for (const auto &element : p_map) {
		keys.push_back(element.key);
	}
	return keys;
}

using AHashMapTest = LoadedLibraryTest;

TEST_F(AHashMapTest, ElementsHoldThreeQuartersOfTheBuckets) {
	typedef AHashMap<uint32_t, uint32_t> Map;
	Map map;
	EXPECT_EQ(map.get_capacity(), 0u);

	std::vector<uint32_t> bucket_counts;
	for (uint32_t key = 0; key < 13; key++) {
		map.insert(key, key * 10);
		bucket_counts.push_back(map.get_capacity());
	}

	EXPECT_THAT(bucket_counts, ElementsAre(4, 4, 4, 8, 8, 8, 16, 16, 16, 16, 16, 16, 32));
	for (uint32_t key = 0; key < 13; key++) {
		ASSERT_NE(map.getptr(key), nullptr);
		EXPECT_EQ(*map.getptr(key), key * 10);
	}
	EXPECT_THAT(keys_in_order(map), ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12));
}

TEST_F(AHashMapTest, ElementArrayIsReallocatedToTheElementCapacity) {
	typedef AHashMap<uint32_t, uint64_t> Map;
	Map map;
	std::vector<size_t> element_counts;
	for (uint32_t key = 0; key < 13; key++) {
		harness.clear_records();
		map.insert(key, key);
		for (const AllocatorCall &call : harness.allocator_calls()) {
			// The element array comes from realloc (its first block too:
			// a reallocation of nothing).
			if (call.kind == AllocatorCall::REALLOC || (call.kind == AllocatorCall::ALLOC && call.bytes == 3 * sizeof(Map::Element))) {
				element_counts.push_back(call.bytes / sizeof(Map::Element));
			}
		}
	}
	EXPECT_THAT(element_counts, ElementsAre(3, 6, 12, 24));
}

TEST_F(AHashMapTest, ErasureMovesTheLastElementIntoTheGap) {
	AHashMap<uint32_t, int> map;
	for (uint32_t key : { 10u, 20u, 30u, 40u }) {
		map.insert(key, int(key));
	}

	EXPECT_TRUE(map.erase(20));
	EXPECT_FALSE(map.erase(20));

	EXPECT_THAT(keys_in_order(map), ElementsAre(10, 40, 30));
	EXPECT_EQ(*map.getptr(40), 40);
	EXPECT_EQ(map[50], 0);
	EXPECT_THAT(keys_in_order(map), ElementsAre(10, 40, 30, 50));
}

template <typename Hasher>
void check_against_reference() {
	std::mt19937 random(7);
	AHashMap<uint32_t, Counted, Hasher> map;
	std::map<uint32_t, int> reference;
	for (int step = 0; step < 3000; step++) {
		const uint32_t key = random() % 120;
		if (random() % 3 != 2) {
			map.insert(key, Counted(step));
			reference[key] = step;
		} else {
			EXPECT_EQ(map.erase(key), reference.erase(key) == 1);
		}
	}
	ASSERT_EQ(map.size(), reference.size());
	for (uint32_t key = 0; key < 120; key++) {
		const Counted *value = map.getptr(key);
		if (reference.count(key)) {
			ASSERT_NE(value, nullptr) << key;
			EXPECT_EQ(value->value, reference[key]);
		} else {
			EXPECT_EQ(value, nullptr) << key;
		}
	}
	EXPECT_EQ(Counted::alive(), int(reference.size()));
}

TEST_F(AHashMapTest, MatchesAReferenceMapUnderInsertionAndErasure) {
	for (int hasher = 0; hasher < 3; hasher++) {
		SCOPED_TRACE(hasher);
		Counted::reset_counts();
		switch (hasher) {
			case 0:
				check_against_reference<velmor::HashMapHasherDefault>();
				break;
			case 1:
				check_against_reference<CollidingHasher>();
				break;
			case 2:
				check_against_reference<ZeroHasher>();
				break;
		}
		EXPECT_EQ(Counted::alive(), 0);
	}
	EXPECT_EQ(harness.live_blocks(), 0u);
	EXPECT_TRUE(harness.reports().empty());
}

} // namespace
} // namespace velmor_test
