#include "core/templates/sort_array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

struct Greater {
	bool operator()(int p_a, int p_b) const { return p_a > p_b; }
};

} // namespace

TEST(SortArrayPartial, SelectsAndSortsTheFirstElements) {
	std::mt19937 rng(7);
	const int64_t lengths[] = { 1, 2, 5, 17, 100, 1000 };
	for (const int64_t len : lengths) {
		std::vector<int> base(len);
		for (int &v : base) {
			v = int(rng() % 50); // many duplicates
		}
		std::vector<int> sorted = base;
		std::sort(sorted.begin(), sorted.end());
		for (const int64_t middle : { int64_t(0), int64_t(1), len / 2, len - 1, len }) {
			if (middle < 0) {
				continue;
			}
			std::vector<int> a = base;
			SortArray<int>().partial_sort(0, middle, len, a.data());
			EXPECT_TRUE(std::equal(a.begin(), a.begin() + middle, sorted.begin())) << len << " " << middle;
			// Nothing lost or duplicated.
			std::vector<int> all = a;
			std::sort(all.begin(), all.end());
			EXPECT_EQ(all, sorted) << len << " " << middle;
		}
	}
}

TEST(SortArrayPartial, CustomComparatorAndSubrange) {
	int a[] = { 9, 3, 7, 1, 8, 2, 6, 4, 5, 0 };
	// Only [2, 9) takes part: the three largest of it, largest first.
	SortArray<int, Greater>().partial_sort(2, 5, 9, a);
	EXPECT_EQ(a[0], 9);
	EXPECT_EQ(a[1], 3);
	EXPECT_EQ(a[2], 8);
	EXPECT_EQ(a[3], 7);
	EXPECT_EQ(a[4], 6);
	EXPECT_EQ(a[9], 0);
	std::vector<int> rest(a + 5, a + 9);
	std::sort(rest.begin(), rest.end());
	EXPECT_EQ(rest, (std::vector<int>{ 1, 2, 4, 5 }));
}
