#include "core/templates/pooled_list.h"

#include "container_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using namespace container_test;
using testing::ElementsAre;

namespace {

const char *const POOLED_LIST_H = "core/templates/pooled_list.h";
const char *const DOUBLE_FREE = "_used_size has become out of sync, have you double freed an item?";

struct Node {
	int bounds;
	uint32_t parent;
};

template <typename T>
std::vector<uint32_t> acquire_ids(PooledList<T> &r_pool, int p_count) {
	std::vector<uint32_t> ids;
	for (int i = 0; i < p_count; i++) {
		uint32_t id = 0xDEAD;
		T *record = r_pool.acquire(id);
		EXPECT_EQ(record, &r_pool[id]);
		ids.push_back(id);
	}
	return ids;
}

} // namespace

TEST(PooledList, FreedIdsAreReusedLastInFirstOut) {
	PooledList<Node> pool;
	EXPECT_THAT(acquire_ids(pool, 3), ElementsAre(0, 1, 2));
	pool.free(1);
	pool.free(0);
	EXPECT_EQ(pool.used_size(), 1u);
	EXPECT_THAT(acquire_ids(pool, 3), ElementsAre(0, 1, 3));
	EXPECT_EQ(pool.used_size(), 4u);
	EXPECT_EQ(pool.reserved_size(), 4u);
}

TEST(PooledList, ARecordKeepsItsContentsWhenHandedOutAgain) {
	PooledList<Node> pool;
	uint32_t id = 0;
	pool.acquire(id)->bounds = 42;
	pool[id].parent = 7;
	pool.free(id);
	uint32_t again = 99;
	Node *n = pool.acquire(again);
	EXPECT_EQ(again, id);
	EXPECT_EQ(n->bounds, 42);
	EXPECT_EQ(n->parent, 7u);
}

TEST(PooledList, AnIdBeyondTheListIsRefused) {
	PooledList<Node> pool;
	acquire_ids(pool, 3);
	EXPECT_EQ(errors_of([&] { pool.free(3); }), error("Index p_id = 3 is out of bounds (list.size() = 3).", "free", POOLED_LIST_H));
	EXPECT_EQ(pool.used_size(), 3u);
	// Nothing went on the free list: the next id is a new one.
	EXPECT_THAT(acquire_ids(pool, 1), ElementsAre(3));
}

TEST(PooledList, ADoubleFreeIsRefused) {
	struct Case {
		const char *name;
		int acquired;
		uint32_t freed_twice;
		std::vector<uint32_t> next_ids; // The double-freed id comes back once.
	};
	const Case cases[] = {
		{ "the pool's only record", 1, 0, { 0, 1 } },
		{ "with other records in use", 3, 1, { 1, 3 } },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		PooledList<Node> pool;
		acquire_ids(pool, c.acquired);
		pool.free(c.freed_twice);
		const uint32_t used = pool.used_size();

		EXPECT_EQ(errors_of([&] { pool.free(c.freed_twice); }), error(DOUBLE_FREE, "free", POOLED_LIST_H));
		EXPECT_EQ(pool.used_size(), used);
		EXPECT_EQ(acquire_ids(pool, 2), c.next_ids);
	}

	PooledList<Node> empty_use;
	acquire_ids(empty_use, 2);
	empty_use.free(0);
	empty_use.free(1);
	EXPECT_EQ(errors_of([&] { empty_use.free(1); }), error(DOUBLE_FREE, "free", POOLED_LIST_H));
	EXPECT_EQ(empty_use.used_size(), 0u);
}

TEST(PooledListDeathTest, IndexingBeyondTheListStopsTheProgram) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	PooledList<Node> pool;
	acquire_ids(pool, 3);
	EXPECT_DEATH(pool[3], "FATAL: Index p_index = 3 is out of bounds .count = 3..");
}

class PooledListTracked : public TrackedTest {};

TEST_F(PooledListTracked, RecordsAreConstructedOnlyWhenCreated) {
	{
		PooledList<Tracked> pool;
		acquire_ids(pool, 3);
		EXPECT_EQ(Tracked::default_constructed, 3);
		pool[1] = Tracked(11);
		pool.free(1);
		EXPECT_EQ(Tracked::alive(), 3);
		uint32_t id = 0;
		Tracked *t = pool.acquire(id);
		EXPECT_EQ(id, 1u);
		EXPECT_EQ(t->get(), 11);
		EXPECT_EQ(Tracked::default_constructed, 3);
	}
	EXPECT_EQ(Tracked::alive(), 0);
}
