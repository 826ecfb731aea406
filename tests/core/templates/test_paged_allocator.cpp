#include "core/templates/paged_allocator.h"

#include "core/templates/hash_map.h"

#include "container_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <set>
#include <thread>
#include <typeinfo>
#include <vector>

using namespace container_test;

namespace paged_allocator_test {

struct Record {
	uint64_t a = 0;
	uint32_t b = 0;
};

} // namespace paged_allocator_test

namespace {

using paged_allocator_test::Record;

const char *const PAGED_ALLOCATOR_H = "core/templates/paged_allocator.h";

// The allocator's fields in their order.
template <typename T>
struct AllocatorView {
	T **page_pool;
	T ***free_slots;
	uint32_t pages_allocated;
	uint32_t free_count;
	uint32_t page_size_log2;
	uint32_t page_index_mask;
	uint32_t page_size;
};

template <typename T, bool L>
AllocatorView<T> view_of(const PagedAllocator<T, L> &p_allocator) {
	AllocatorView<T> v;
	memcpy(&v, &p_allocator, sizeof(v));
	return v;
}

// Frees by hand what an allocator that reported live objects kept.
template <typename T>
void free_kept_pages(const AllocatorView<T> &p_view) {
	for (uint32_t i = 0; i < p_view.pages_allocated; i++) {
		Memory::free_static(p_view.page_pool[i]);
		Memory::free_static(p_view.free_slots[i]);
	}
	Memory::free_static(p_view.page_pool);
	Memory::free_static(p_view.free_slots);
}

} // namespace

TEST(PagedAllocator, FreshPagesHandOutTheirLastObjectFirst) {
	PagedAllocator<Record> allocator;
	EXPECT_EQ(view_of(allocator).page_pool, nullptr); // No page before the first alloc.

	Record *first = allocator.alloc();
	const AllocatorView<Record> v = view_of(allocator);
	ASSERT_EQ(v.pages_allocated, 1u);
	EXPECT_EQ(v.page_size, 4096u);
	EXPECT_EQ(first, v.page_pool[0] + 4095);
	Record *second = allocator.alloc();
	EXPECT_EQ(second, first - 1);

	allocator.free(first);
	EXPECT_EQ(allocator.alloc(), first); // The most recently freed slot.

	std::vector<Record *> rest;
	for (int i = 2; i < 4096; i++) {
		rest.push_back(allocator.alloc());
	}
	EXPECT_EQ(rest.back(), view_of(allocator).page_pool[0]); // The page's first object comes last.
	EXPECT_EQ(view_of(allocator).pages_allocated, 1u);

	Record *next_page = allocator.alloc();
	ASSERT_EQ(view_of(allocator).pages_allocated, 2u);
	EXPECT_EQ(next_page, view_of(allocator).page_pool[1] + 4095);

	allocator.free(next_page);
	allocator.free(first);
	allocator.free(second);
	for (Record *r : rest) {
		allocator.free(r);
	}
}

TEST(PagedAllocator, ObjectsAreBuiltFromArgumentsAndDestroyedOnFree) {
	Tracked::reset_counters();
	{
		PagedAllocator<Tracked> allocator(16);
		Tracked *a = allocator.alloc(5);
		Tracked *b = allocator.alloc(*a);
		Tracked *c = allocator.alloc();
		EXPECT_EQ(a->get(), 5);
		EXPECT_EQ(b->get(), 5);
		EXPECT_EQ(c->get(), 0);
		EXPECT_EQ(Tracked::alive(), 3);
		allocator.free(b);
		EXPECT_EQ(Tracked::alive(), 2);
		allocator.free(a);
		allocator.free(c);
	}
	EXPECT_EQ(Tracked::alive(), 0);
}

TEST(PagedAllocator, PageSizes) {
	struct Case {
		uint32_t requested;
		uint32_t page_size;
		uint32_t log2;
	};
	const Case cases[] = { { 16, 16, 4 }, { 1, 1, 0 }, { 10, 16, 4 }, { 4096, 4096, 12 } };
	for (const Case &c : cases) {
		SCOPED_TRACE(c.requested);
		PagedAllocator<Record> allocator(c.requested);
		AllocatorView<Record> v = view_of(allocator);
		EXPECT_EQ(v.page_size, c.page_size);
		EXPECT_EQ(v.page_size_log2, c.log2);
		EXPECT_EQ(v.page_index_mask, c.page_size - 1);

		// One more object than a page holds takes a second page.
		std::vector<Record *> objects;
		for (uint32_t i = 0; i <= c.page_size; i++) {
			objects.push_back(allocator.alloc());
		}
		EXPECT_EQ(view_of(allocator).pages_allocated, 2u);
		std::set<Record *> distinct(objects.begin(), objects.end());
		EXPECT_EQ(distinct.size(), objects.size());
		for (Record *r : objects) {
			allocator.free(r);
		}
	}
}

TEST(PagedAllocator, ConfigureIsRefusedOncePagesExist) {
	PagedAllocator<Record, true> allocator(16);
	allocator.configure(32); // No page yet: allowed.
	EXPECT_EQ(view_of(allocator).page_size, 32u);

	Record *r = allocator.alloc();
	EXPECT_EQ(errors_of([&] { allocator.configure(64); }), error("Condition \"page_pool != nullptr\" is true.", "configure", PAGED_ALLOCATOR_H));
	EXPECT_EQ(view_of(allocator).page_size, 32u);
	// Still usable: the lock was released on the error path.
	Record *s = allocator.alloc();
	EXPECT_EQ(s, r - 1);
	allocator.free(r);
	allocator.free(s);

	// After a reset there are no pages again.
	allocator.reset();
	EXPECT_EQ(view_of(allocator).page_pool, nullptr);
	EXPECT_EQ(view_of(allocator).free_count, 0u);
	allocator.configure(64);
	EXPECT_EQ(view_of(allocator).page_size, 64u);
	allocator.free(allocator.alloc());
}

TEST(PagedAllocator, ResetFreesPagesWithoutLookingAtObjects) {
	PagedAllocator<Record> allocator(8);
	for (int i = 0; i < 20; i++) {
		allocator.alloc(); // Never freed.
	}
	EXPECT_EQ(view_of(allocator).pages_allocated, 3u);
	allocator.reset();
	EXPECT_EQ(view_of(allocator).pages_allocated, 0u);
	EXPECT_EQ(view_of(allocator).free_count, 0u);
	// Destruction now finds nothing in use and reports nothing.
}

TEST(PagedAllocator, DestructionReportsLiveObjectsAndKeepsThePages) {
	using Allocator = PagedAllocator<Record>;
	EXPECT_STREQ(typeid(Record).name(), "N20paged_allocator_test6RecordE");

	struct Case {
		bool reporting;
		std::string expected;
	};
	const Case cases[] = {
		{ true, error("Pages in use exist at exit in PagedAllocator: N20paged_allocator_test6RecordE", "~PagedAllocator", PAGED_ALLOCATOR_H) },
		{ false, "" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.reporting);
		alignas(Allocator) unsigned char storage[sizeof(Allocator)];
		Allocator *allocator = ::new (storage) Allocator(4);
		allocator->free(allocator->alloc());
		allocator->alloc(); // Still live at destruction.
		allocator->free(allocator->alloc());

		leak_reporting_enabled = c.reporting;
		const std::string errors = errors_of([&] { allocator->~Allocator(); });
		leak_reporting_enabled = true;
		EXPECT_EQ(errors, c.expected);

		// Nothing was freed (the sanitizer build would catch a second free).
		AllocatorView<Record> v;
		memcpy(&v, storage, sizeof(v));
		EXPECT_EQ(v.pages_allocated, 1u);
		free_kept_pages(v);
	}

	// With every object back the pages go silently.
	EXPECT_EQ(errors_of([] {
		Allocator allocator(4);
		Record *objects[9];
		for (Record *&r : objects) {
			r = allocator.alloc();
		}
		for (Record *r : objects) {
			allocator.free(r);
		}
	}),
			"");
}

TEST(PagedAllocator, ThreadsShareALockedAllocator) {
	constexpr int THREADS = 4;
	constexpr int PER_THREAD = 3000;
	PagedAllocator<Record, true> allocator(64);
	std::vector<std::vector<Record *>> kept(THREADS);

	std::vector<std::thread> threads;
	for (int t = 0; t < THREADS; t++) {
		threads.emplace_back([&allocator, &kept, t] {
			std::vector<Record *> &mine = kept[t];
			for (int i = 0; i < PER_THREAD; i++) {
				Record *r = allocator.alloc();
				r->a = uint64_t(t) << 32 | uint64_t(i);
				mine.push_back(r);
				if (i % 3 == 2) {
					allocator.free(mine[mine.size() - 2]);
					mine.erase(mine.end() - 2);
				}
			}
		});
	}
	for (std::thread &t : threads) {
		t.join();
	}

	std::set<Record *> distinct;
	for (int t = 0; t < THREADS; t++) {
		for (Record *r : kept[t]) {
			EXPECT_EQ(r->a >> 32, uint64_t(t)); // Nobody else was given this object.
			distinct.insert(r);
		}
	}
	EXPECT_EQ(distinct.size(), size_t(THREADS) * (PER_THREAD - PER_THREAD / 3));
	for (Record *r : distinct) {
		allocator.free(r);
	}
}

TEST(PagedAllocator, ServesAsTheElementAllocatorOfAHashMap) {
	using Element = HashMapElement<int, int>;
	HashMap<int, int, DefaultHasher, DefaultEqual<int>, PagedAllocator<Element>> map;
	for (int i = 0; i < 100; i++) {
		map.insert(i, i * i);
	}
	for (int i = 0; i < 100; i += 2) {
		map.erase(i);
	}
	EXPECT_EQ(map.size(), 50u);
	EXPECT_EQ(map.get(7), 49);
	map.insert(200, 1);
	EXPECT_EQ(map.get(200), 1);
}
