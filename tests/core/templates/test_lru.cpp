#include "core/templates/lru.h"

#include "container_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace container_test;
using testing::ElementsAre;

namespace {

enum Key {
	A = 1,
	B,
	C,
	D,
};

// Which of a, b, c, d the cache holds.
std::vector<int> held(const LruCache<int, int> &p_cache) {
	std::vector<int> out;
	for (int k : { A, B, C, D }) {
		if (p_cache.has(k)) {
			out.push_back(k);
		}
	}
	return out;
}

} // namespace

TEST(LruCache, TheLeastRecentlyUsedEntryIsDropped) {
	struct Case {
		const char *name;
		std::vector<std::string> steps; // "+k" inserts k, "?k" gets k, "hk" asks has(k).
		std::vector<int> held;
	};
	const Case cases[] = {
		{ "a, b, c", { "+a", "+b", "+c" }, { B, C } },
		{ "a read before c comes", { "+a", "+b", "?a", "+c" }, { A, C } },
		{ "has does not refresh", { "+a", "+b", "ha", "+c" }, { B, C } },
		{ "re-inserting refreshes", { "+a", "+b", "+a", "+c" }, { A, C } },
		{ "re-inserting keeps the count", { "+a", "+b", "+b", "+b" }, { A, B } },
		{ "a longer run", { "+a", "+b", "+c", "?b", "+d", "?b", "+a" }, { A, B } },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		LruCache<int, int> cache(2);
		for (const std::string &s : c.steps) {
			const int key = A + (s[1] - 'a');
			if (s[0] == '+') {
				cache.insert(key, key * 10);
			} else if (s[0] == '?') {
				EXPECT_EQ(cache.get(key), key * 10);
			} else {
				EXPECT_TRUE(cache.has(key));
			}
		}
		EXPECT_EQ(held(cache), c.held);
	}
}

TEST(LruCache, InsertingACachedKeyReplacesItsValue) {
	LruCache<int, int> cache(3);
	cache.insert(A, 1);
	cache.insert(B, 2);
	cache.insert(A, 100);
	EXPECT_EQ(cache.get(A), 100);
	EXPECT_THAT(held(cache), ElementsAre(A, B));
	cache.insert(C, 3);
	cache.insert(D, 4); // B is now the oldest.
	EXPECT_THAT(held(cache), ElementsAre(A, C, D));
	EXPECT_EQ(cache.get(A), 100);

	LruCache<int, int> none(0);
	none.insert(A, 1);
	EXPECT_FALSE(none.has(A));
}

TEST(LruCacheDeathTest, GettingAnAbsentKeyStopsTheProgram) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	LruCache<int, int> cache(2);
	cache.insert(A, 1);
	EXPECT_DEATH(cache.get(B), "FATAL: Condition \"!e\" is true.");
}

class LruCacheTracked : public TrackedTest {};

TEST_F(LruCacheTracked, ReplacedAndDroppedValuesAreReleased) {
	{
		LruCache<int, Tracked> cache(2);
		cache.insert(A, Tracked(1));
		cache.insert(B, Tracked(2));
		EXPECT_EQ(Tracked::alive(), 2);

		Tracked::destroyed_values.clear();
		cache.insert(A, Tracked(10));
		EXPECT_EQ(Tracked::alive(), 2);
		EXPECT_THAT(Tracked::destroyed_values, testing::Contains(1)); // The old value of a.

		Tracked::destroyed_values.clear();
		cache.insert(C, Tracked(3)); // Drops b.
		EXPECT_EQ(Tracked::alive(), 2);
		EXPECT_THAT(Tracked::destroyed_values, testing::Contains(2));
		EXPECT_EQ(cache.get(A).get(), 10);
	}
	EXPECT_EQ(Tracked::alive(), 0);
}
