#include "core/templates/paged_array.h"

#include "container_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

using namespace container_test;
using testing::ElementsAre;

namespace {

const char *const PAGED_ARRAY_H = "core/templates/paged_array.h";
constexpr uint64_t PAGE = 4096;

// The array's fields in their order: pool, page table, page ids, table
// capacity, page shift and mask, element count.
struct ArrayView {
	void *page_pool;
	void **page_table;
	uint32_t *page_table_ids;
	uint32_t max_pages_used;
	uint32_t page_size_log2;
	uint32_t page_index_mask;
	uint64_t count;
};

template <typename T>
ArrayView view_of(const PagedArray<T> &p_array) {
	static_assert(sizeof(PagedArray<T>) == sizeof(ArrayView));
	ArrayView v;
	memcpy(&v, &p_array, sizeof(v));
	return v;
}

// The pool's fields in their order.
struct PoolView {
	void **pages;
	uint32_t pages_allocated;
	uint32_t *free_page_ids;
	uint32_t pages_available;
	uint32_t page_size;
};

// A record with some padding-free structure, copied bytewise.
struct Item {
	uint32_t id;
	uint16_t flags;
	uint16_t layer;
};

void fill(PagedArray<uint64_t> &r_array, uint64_t p_count, uint64_t p_first = 0) {
	for (uint64_t i = 0; i < p_count; i++) {
		r_array.push_back(p_first + i);
	}
}

std::vector<uint64_t> contents(const PagedArray<uint64_t> &p_array) {
	std::vector<uint64_t> out;
	for (uint64_t i = 0; i < p_array.size(); i++) {
		out.push_back(p_array[i]);
	}
	return out;
}

std::vector<uint64_t> range(uint64_t p_first, uint64_t p_count) {
	std::vector<uint64_t> out;
	for (uint64_t i = 0; i < p_count; i++) {
		out.push_back(p_first + i);
	}
	return out;
}

} // namespace

TEST(PagedArray, PagesAreTakenAndGivenBackAtPageBoundaries) {
	PagedArrayPool<uint64_t> pool;
	EXPECT_EQ(pool.get_page_size(), PAGE);
	EXPECT_EQ(pool.get_page_size_log2(), 12u);
	EXPECT_EQ(pool.get_page_index_mask(), PAGE - 1);

	PagedArray<uint64_t> a;
	a.set_page_pool(&pool);
	fill(a, PAGE);
	const uint64_t *first_page = &a[0];
	EXPECT_EQ(&a[PAGE - 1], first_page + PAGE - 1); // One page so far.

	a.push_back(PAGE);
	const uint64_t *second_page = &a[PAGE];
	EXPECT_EQ(a.size(), PAGE + 1);
	EXPECT_EQ(a[PAGE], PAGE);
	EXPECT_EQ(a[1234], 1234u);

	// Appending never moved a stored element.
	EXPECT_EQ(&a[0], first_page);

	a.pop_back(); // Empties the second page: it goes back to the pool...
	PagedArray<uint64_t> b;
	b.set_page_pool(&pool);
	b.push_back(7);
	EXPECT_EQ(&b[0], second_page); // ...and is the next one handed out.
	EXPECT_EQ(&a[0], first_page);
	EXPECT_EQ(a.size(), PAGE);
}

TEST(PagedArray, PageTableDoublesAsPagesAreAdded) {
	PagedArrayPool<uint64_t> pool;
	PagedArray<uint64_t> a;
	a.set_page_pool(&pool);
	EXPECT_EQ(view_of(a).max_pages_used, 0u);

	struct Step {
		uint64_t size;
		uint32_t capacity;
	};
	const Step steps[] = {
		{ 1, 1 },
		{ PAGE, 1 },
		{ PAGE + 1, 2 },
		{ 2 * PAGE + 1, 4 },
		{ 3 * PAGE + 1, 4 },
		{ 4 * PAGE + 1, 8 },
	};
	for (const Step &s : steps) {
		SCOPED_TRACE(s.size);
		while (a.size() < s.size) {
			a.push_back(a.size());
		}
		EXPECT_EQ(view_of(a).max_pages_used, s.capacity);
	}
	EXPECT_EQ(contents(a), range(0, 4 * PAGE + 1));

	a.clear(); // The table stays.
	EXPECT_EQ(a.size(), 0u);
	EXPECT_EQ(view_of(a).max_pages_used, 8u);
	EXPECT_NE(view_of(a).page_table, nullptr);
	a.reset();
	EXPECT_EQ(view_of(a).max_pages_used, 0u);
	EXPECT_EQ(view_of(a).page_table, nullptr);
	EXPECT_EQ(view_of(a).page_table_ids, nullptr);
}

TEST(PagedArray, RefillingAfterClearTakesTheLastReleasedPageFirst) {
	PagedArrayPool<uint64_t> pool;
	PagedArray<uint64_t> a;
	a.set_page_pool(&pool);
	fill(a, 2 * PAGE + 1);
	const uint64_t *pages[3] = { &a[0], &a[PAGE], &a[2 * PAGE] };

	a.clear(); // Releases pages 0, 1, 2 in that order.
	fill(a, 2 * PAGE + 1, 100);
	EXPECT_EQ(&a[0], pages[2]);
	EXPECT_EQ(&a[PAGE], pages[1]);
	EXPECT_EQ(&a[2 * PAGE], pages[0]);
	EXPECT_EQ(contents(a), range(100, 2 * PAGE + 1));
}

TEST(PagedArray, MergeHandsOverPagesAndFillsTheGap) {
	struct Case {
		uint64_t own;
		uint64_t other;
	};
	const Case cases[] = {
		{ 5, 10 },
		{ 5, 4094 },
		{ 5, 0 },
		{ 0, 5 },
		{ PAGE, 3 },
		{ PAGE + 2, PAGE },
		{ 3, 2 * PAGE + 100 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << c.other << " into " << c.own);
		// Every page comes back exactly once: a lost page makes the pool
		// report at its end, a page released twice overruns its stack.
		const std::string errors = errors_of([&] {
			PagedArrayPool<uint64_t> pool;
			PagedArray<uint64_t> a;
			PagedArray<uint64_t> b;
			a.set_page_pool(&pool);
			b.set_page_pool(&pool);
			fill(a, c.own);
			fill(b, c.other, 1000000);

			a.merge_unordered(b);
			EXPECT_EQ(b.size(), 0u);
			EXPECT_EQ(a.size(), c.own + c.other);
			std::vector<uint64_t> expected = range(0, c.own);
			const std::vector<uint64_t> merged = range(1000000, c.other);
			expected.insert(expected.end(), merged.begin(), merged.end());
			std::vector<uint64_t> got = contents(a);
			std::sort(got.begin(), got.end());
			EXPECT_EQ(got, expected);

			a.reset();
			b.reset();
		});
		EXPECT_EQ(errors, "");
	}
}

TEST(PagedArray, MergeExactLayouts) {
	PagedArrayPool<uint64_t> pool;
	{
		// 10 into 5: all on the other array's page; the old page goes back.
		PagedArray<uint64_t> a;
		PagedArray<uint64_t> b;
		a.set_page_pool(&pool);
		b.set_page_pool(&pool);
		fill(a, 5);
		fill(b, 10, 100);
		const uint64_t *own_page = &a[0];
		const uint64_t *other_page = &b[0];

		a.merge_unordered(b);
		EXPECT_EQ(&a[0], other_page);
		EXPECT_THAT(contents(a), ElementsAre(100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 0, 1, 2, 3, 4));

		PagedArray<uint64_t> c;
		c.set_page_pool(&pool);
		c.push_back(1);
		EXPECT_EQ(&c[0], own_page);
	}
	{
		// 4094 into 5: two of the five fill the other page, three stay on
		// the old page, now the last page.
		PagedArray<uint64_t> a;
		PagedArray<uint64_t> b;
		a.set_page_pool(&pool);
		b.set_page_pool(&pool);
		fill(a, 5);
		fill(b, 4094, 100);
		const uint64_t *own_page = &a[0];
		const uint64_t *other_page = &b[0];

		a.merge_unordered(b);
		ASSERT_EQ(a.size(), 4099u);
		EXPECT_EQ(&a[0], other_page);
		EXPECT_EQ(a[4093], 100u + 4093);
		EXPECT_EQ(a[4094], 3u);
		EXPECT_EQ(a[4095], 4u);
		EXPECT_EQ(&a[4096], own_page);
		EXPECT_THAT(std::vector<uint64_t>({ a[4096], a[4097], a[4098] }), ElementsAre(0, 1, 2));
	}
	{
		// An empty array merged in: elements and page stay.
		PagedArray<uint64_t> a;
		PagedArray<uint64_t> b;
		a.set_page_pool(&pool);
		b.set_page_pool(&pool);
		fill(a, 7);
		const uint64_t *own_page = &a[0];
		a.merge_unordered(b);
		EXPECT_EQ(&a[0], own_page);
		EXPECT_EQ(contents(a), range(0, 7));

		// An array merged into itself keeps its elements.
		a.merge_unordered(a);
		EXPECT_EQ(contents(a), range(0, 7));
	}
}

TEST(PagedArray, ReportedMisuseChangesNothing) {
	PagedArrayPool<uint64_t> pool;
	PagedArrayPool<uint64_t> other_pool;
	PagedArray<uint64_t> a;

	EXPECT_EQ(errors_of([&] { a.pop_back(); }), error("Condition \"count == 0\" is true.", "pop_back", PAGED_ARRAY_H));
	EXPECT_EQ(errors_of([&] { a.push_back(1); }), error("Parameter \"page_pool\" is null.", "push_back", PAGED_ARRAY_H));
	EXPECT_EQ(a.size(), 0u);

	a.set_page_pool(&pool);
	fill(a, 3);
	a.clear();
	// The array has held pages: its pool can no longer change.
	EXPECT_EQ(errors_of([&] { a.set_page_pool(&other_pool); }), error("Condition \"max_pages_used > 0\" is true.", "set_page_pool", PAGED_ARRAY_H));
	EXPECT_EQ(view_of(a).page_pool, &pool);

	PagedArray<uint64_t> foreign;
	foreign.set_page_pool(&other_pool);
	fill(foreign, 4, 50);
	fill(a, 3);
	EXPECT_EQ(errors_of([&] { a.merge_unordered(foreign); }), error("Condition \"page_pool != p_array.page_pool\" is true.", "merge_unordered", PAGED_ARRAY_H));
	EXPECT_EQ(contents(a), range(0, 3));
	EXPECT_EQ(contents(foreign), range(50, 4));

	EXPECT_EQ(errors_of([&] { a.remove_at_unordered(3); }), error("Index p_index = 3 is out of bounds (count = 3).", "remove_at_unordered", PAGED_ARRAY_H));
	EXPECT_EQ(contents(a), range(0, 3));

	// After a reset the array may move to another pool.
	a.reset();
	EXPECT_EQ(errors_of([&] { a.set_page_pool(&other_pool); }), "");
}

TEST(PagedArray, RemoveAtUnorderedMovesTheLastElementIn) {
	PagedArrayPool<Item> pool;
	PagedArray<Item> a;
	a.set_page_pool(&pool);
	for (uint32_t i = 0; i < PAGE + 1; i++) {
		a.push_back({ i, uint16_t(i & 0xFF), 3 });
	}
	a.remove_at_unordered(1); // The only element of the second page moves in.
	EXPECT_EQ(a.size(), PAGE);
	EXPECT_EQ(a[1].id, PAGE);
	EXPECT_EQ(a[1].flags, PAGE & 0xFF);
	a.remove_at_unordered(PAGE - 1); // The last one itself.
	EXPECT_EQ(a.size(), PAGE - 1);
	EXPECT_EQ(a[PAGE - 2].id, PAGE - 2);
}

TEST(PagedArrayDeathTest, IndexingPastTheCountStopsTheProgram) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	PagedArrayPool<uint64_t> pool;
	PagedArray<uint64_t> a;
	a.set_page_pool(&pool);
	fill(a, 3);
	EXPECT_DEATH(a[3], "FATAL: Index p_index = 3 is out of bounds .count = 3..");
	const PagedArray<uint64_t> empty;
	EXPECT_DEATH(empty[0], "FATAL: Index p_index = 0 is out of bounds .count = 0..");
}

TEST(PagedArrayPool, DestroyingAPoolWithPagesInUseReportsAndKeepsThem) {
	alignas(PagedArrayPool<uint64_t>) unsigned char storage[sizeof(PagedArrayPool<uint64_t>)];
	PagedArrayPool<uint64_t> *pool = ::new (storage) PagedArrayPool<uint64_t>;
	const uint32_t id = pool->acquire_page();
	pool->page_at(id)[PAGE - 1] = 9; // The page is writable to its end.

	EXPECT_EQ(errors_of([&] { pool->~PagedArrayPool(); }), error("Pages in use exist at exit in PagedArrayPool", "~PagedArrayPool", PAGED_ARRAY_H));

	// Nothing was freed: release it here (a second free would be caught by
	// the sanitizer build).
	PoolView v;
	memcpy(&v, storage, sizeof(v));
	ASSERT_EQ(v.pages_allocated, 1u);
	EXPECT_EQ(v.pages_available, 0u);
	Memory::free_static(v.pages[0]);
	Memory::free_static(v.pages);
	Memory::free_static(v.free_page_ids);

	// A pool whose pages are all back frees them silently.
	EXPECT_EQ(errors_of([] {
		PagedArrayPool<uint64_t> p;
		PagedArray<uint64_t> a;
		a.set_page_pool(&p);
		fill(a, 3 * PAGE);
		a.reset();
	}),
			"");
}

// Threads fill arrays of their own from one pool, over and over; pages
// must never go to two arrays at once.
TEST(PagedArrayPool, ThreadsShareOnePool) {
	constexpr int THREADS = 4;
	constexpr uint64_t PER_THREAD = 3 * PAGE + 17;
	PagedArrayPool<uint64_t> pool;
	PagedArray<uint64_t> results[THREADS];
	for (PagedArray<uint64_t> &r : results) {
		r.set_page_pool(&pool);
	}

	std::vector<std::thread> threads;
	for (int t = 0; t < THREADS; t++) {
		threads.emplace_back([&results, t] {
			PagedArray<uint64_t> &mine = results[t];
			for (int round = 0; round < 20; round++) {
				mine.clear();
				fill(mine, PER_THREAD, uint64_t(t) * 1000000);
			}
		});
	}
	for (std::thread &t : threads) {
		t.join();
	}

	PagedArray<uint64_t> all;
	all.set_page_pool(&pool);
	std::vector<uint64_t> expected;
	for (int t = 0; t < THREADS; t++) {
		EXPECT_EQ(contents(results[t]), range(uint64_t(t) * 1000000, PER_THREAD));
		const std::vector<uint64_t> part = range(uint64_t(t) * 1000000, PER_THREAD);
		expected.insert(expected.end(), part.begin(), part.end());
		all.merge_unordered(results[t]);
	}
	std::vector<uint64_t> got = contents(all);
	std::sort(got.begin(), got.end());
	EXPECT_EQ(got, expected);
}
