#include "core/templates/rid_owner.h"

#include "core/os/thread.h"
#include "core/string/print_string.h"
#include "core/templates/container_test_support.h"
#include "core/variant/variant_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <set>
#include <string>
#include <vector>

// Reaches the pool's sizing and the process-wide id counter.
class RIDAllocTestAccess {
public:
	static void set_counter(uint64_t p_value) { RID_AllocBase::_base_id.store(p_value); }
	template <typename T, bool TS>
	static uint32_t elements_per_chunk(const RID_Alloc<T, TS> &p_pool) { return p_pool._elements_per_chunk; }
	template <typename T, bool TS>
	static uint32_t max_chunks(const RID_Alloc<T, TS> &p_pool) { return p_pool._max_chunks; }
};

// Named outside the anonymous namespace so that its run-time type name is
// the plain nested form the leak line shows.
struct LeakTestDevice {
	struct Texture {
		static inline int destroyed = 0;
		int value = 0;
		~Texture() { destroyed++; }
	};
};

namespace {

using container_test::Tracked;
using container_test::TrackedTest;

uint32_t index_of(const RID &p_rid) {
	return uint32_t(p_rid.get_id() & 0xFFFFFFFF);
}

uint32_t validator_of(const RID &p_rid) {
	return uint32_t(p_rid.get_id() >> 32);
}

// Lines that print_error wrote while p_fn ran.
std::vector<std::string> printed_errors_of(const std::function<void()> &p_fn) {
	std::vector<std::string> out;
	PrintHandlerList handler;
	handler.userdata = &out;
	handler.printfunc = [](void *p_userdata, const String &p_text, bool p_error, bool) {
		if (p_error) {
			static_cast<std::vector<std::string> *>(p_userdata)->push_back(p_text.utf8().get_data());
		}
	};
	LoggingReadyScope ready;
	add_print_handler(&handler);
	testing::internal::CaptureStderr();
	p_fn();
	testing::internal::GetCapturedStderr();
	remove_print_handler(&handler);
	return out;
}

const char *const FREE_INVALID = "free|Method/function failed.|Attempted to free an uninitialized or invalid RID";
const char *const FREE_FAILED = "free|Method/function failed.|";
const char *const USE_UNINITIALIZED = "get_or_null|Method/function failed. Returning: nullptr|Attempting to use an uninitialized RID";
const char *const MEM_NULL = "initialize_rid|Parameter \"mem\" is null.|";

TEST(RIDAlloc, HandsOutIndicesInOrderAndReusesTheLastFreed) {
	RIDAllocTestAccess::set_counter(1);
	RID_Alloc<int> pool;
	const RID first = pool.create_rid(10);
	EXPECT_EQ(first.get_id(), 0x0000000300000000u);

	std::vector<RID> rids = { first };
	for (int i = 1; i < 4; i++) {
		rids.push_back(pool.create_rid(10 + i));
		EXPECT_EQ(index_of(rids[i]), uint32_t(i));
		EXPECT_EQ(validator_of(rids[i]), validator_of(rids[i - 1]) + 1);
	}
	EXPECT_EQ(pool.get_rid_count(), 4u);

	pool.free(rids[1]);
	const RID reused = pool.create_rid(99);
	EXPECT_EQ(index_of(reused), 1u);
	EXPECT_GT(validator_of(reused), validator_of(rids[3]));
	EXPECT_EQ(*pool.get_or_null(reused), 99);
	for (const RID &rid : { rids[0], rids[2], rids[3], reused }) {
		pool.free(rid);
	}
}

TEST(RIDAlloc, StaleHandlesResolveToNothing) {
	RID_Alloc<int> pool;
	const RID old = pool.create_rid(1);
	pool.free(old);

	std::vector<std::string> reports = reports_of([&] {
		EXPECT_EQ(pool.get_or_null(old), nullptr);
		EXPECT_FALSE(pool.owns(old));
	});
	EXPECT_TRUE(reports.empty());
	EXPECT_EQ(reports_of([&] { pool.free(old); }), std::vector<std::string>({ FREE_INVALID }));

	const RID reused = pool.create_rid(2);
	ASSERT_EQ(index_of(reused), index_of(old));
	reports = reports_of([&] {
		EXPECT_EQ(pool.get_or_null(old), nullptr);
		EXPECT_FALSE(pool.owns(old));
	});
	EXPECT_TRUE(reports.empty());
	ASSERT_NE(pool.get_or_null(reused), nullptr);
	EXPECT_EQ(*pool.get_or_null(reused), 2);
	// A stale handle to a live slot names the slot but not its element.
	EXPECT_EQ(reports_of([&] { pool.free(old); }), std::vector<std::string>({ FREE_FAILED }));
	EXPECT_EQ(pool.get_rid_count(), 1u);
	pool.free(reused);
}

TEST(RIDAlloc, NullHandle) {
	struct Case {
		const char *name;
		int slot_zero; // -1 no chunk, 0 free, 1 reserved, 2 live
		const char *free_report;
	};
	const Case cases[] = {
		{ "pool without chunks", -1, FREE_FAILED },
		{ "slot 0 free", 0, FREE_INVALID },
		{ "slot 0 reserved", 1, FREE_INVALID },
		{ "slot 0 live", 2, FREE_FAILED },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		RID_Alloc<int> pool;
		RID held;
		if (c.slot_zero == 0) {
			pool.free(pool.create_rid(1));
		} else if (c.slot_zero == 1) {
			held = pool.allocate_rid();
		} else if (c.slot_zero == 2) {
			held = pool.create_rid(1);
		}
		std::vector<std::string> reports = reports_of([&] {
			EXPECT_EQ(pool.get_or_null(RID()), nullptr);
			EXPECT_FALSE(pool.owns(RID()));
		});
		EXPECT_TRUE(reports.empty());
		EXPECT_EQ(reports_of([&] { pool.free(RID()); }), std::vector<std::string>({ c.free_report }));
		if (c.slot_zero == 1) {
			pool.initialize_rid(held, 1);
		}
		if (held.is_valid()) {
			pool.free(held);
		}
		EXPECT_EQ(pool.get_rid_count(), 0u);
	}
}

TEST_F(TrackedTest, RIDAllocReservedHandleBeforeInitialisation) {
	RID_Alloc<Tracked> *pool = memnew(RID_Alloc<Tracked>);
	const RID live = pool->create_rid(Tracked(5));
	const RID reserved = pool->allocate_rid();

	EXPECT_EQ(reports_of([&] { EXPECT_EQ(pool->get_or_null(reserved), nullptr); }), std::vector<std::string>({ USE_UNINITIALIZED }));
	EXPECT_TRUE(pool->owns(reserved));
	EXPECT_EQ(reports_of([&] { pool->free(reserved); }), std::vector<std::string>({ FREE_INVALID }));
	EXPECT_EQ(pool->get_rid_count(), 2u);

	const LocalVector<RID> owned = pool->collect_owned();
	ASSERT_EQ(owned.size(), 2u);
	EXPECT_EQ(owned[0], live);
	EXPECT_EQ(owned[1].get_id(), reserved.get_id() | (uint64_t(1) << 63));
	// The listed form of a reserved handle reports when looked up.
	EXPECT_EQ(reports_of([&] { EXPECT_EQ(pool->get_or_null(owned[1]), nullptr); }), std::vector<std::string>({ USE_UNINITIALIZED }));

	const int destroyed_before = Tracked::destroyed;
	const std::vector<std::string> leaked = printed_errors_of([&] { memdelete(pool); });
	// The reserved slot is counted, but only the live element is destroyed.
	ASSERT_EQ(leaked.size(), 1u);
	EXPECT_EQ(leaked[0], std::string("ERROR: 2 RID allocations of type '") + typeid(Tracked).name() + "' were leaked at exit.");
	EXPECT_EQ(Tracked::destroyed - destroyed_before, 1);
}

TEST(RIDAlloc, InitialisationReports) {
	RID_Alloc<int> pool;
	const RID live = pool.create_rid(7);
	EXPECT_EQ(reports_of([&] { pool.initialize_rid(live, 8); }),
			std::vector<std::string>({ "get_or_null|Method/function failed. Returning: nullptr|Initializing already initialized RID", MEM_NULL }));
	EXPECT_EQ(*pool.get_or_null(live), 7);

	const RID reserved = pool.allocate_rid();
	const RID wrong = RID::from_id(reserved.get_id() + (uint64_t(1) << 32));
	EXPECT_EQ(reports_of([&] { pool.initialize_rid(wrong, 1); }),
			std::vector<std::string>({ "get_or_null|Method/function failed. Returning: nullptr|Attempting to initialize the wrong RID", MEM_NULL }));
	EXPECT_EQ(reports_of([&] { pool.initialize_rid(RID(), 1); }), std::vector<std::string>({ MEM_NULL }));
	EXPECT_EQ(reports_of([&] { pool.initialize_rid(RID::from_id((uint64_t(5) << 32) | 123456), 1); }), std::vector<std::string>({ MEM_NULL }));

	pool.initialize_rid(reserved);
	EXPECT_EQ(*pool.get_or_null(reserved), 0);
	pool.free(live);
	pool.free(reserved);
}

TEST(RIDAlloc, ThreadSafeElementLimit) {
	struct Huge {
		uint8_t bytes[32768];
	};
	struct Case {
		const char *description;
		const char *limit_report;
	};
	const Case cases[] = {
		{ nullptr, "_allocate_rid|Method/function failed. Returning: RID()|Element limit reached." },
		{ "Huge", "_allocate_rid|Method/function failed. Returning: RID()|Element limit for RID of type 'Huge' reached." },
	};
	for (const Case &c : cases) {
		RID_Alloc<Huge, true> pool(65536, 1);
		pool.set_type_description(c.description);
		EXPECT_EQ(RIDAllocTestAccess::elements_per_chunk(pool), 2u);
		EXPECT_EQ(RIDAllocTestAccess::max_chunks(pool), 1u);
		const RID a = pool.create_rid();
		const RID b = pool.create_rid();
		RID c3;
		EXPECT_EQ(reports_of([&] { c3 = pool.create_rid(); }), std::vector<std::string>({ c.limit_report, MEM_NULL }));
		EXPECT_FALSE(c3.is_valid());
		EXPECT_EQ(pool.get_rid_count(), 2u);
		pool.free(a);
		const RID again = pool.create_rid();
		EXPECT_EQ(index_of(again), index_of(a));
		pool.free(b);
		pool.free(again);
	}
}

template <size_t N>
struct alignas(8) Sized {
	uint8_t bytes[N];
};

struct Sizing {
	uint32_t per_chunk;
	uint32_t max_chunks;
};

template <typename T, bool TS>
Sizing sizing_of(uint32_t p_chunk_bytes = 65536, uint32_t p_max_elements = 262144) {
	RID_Alloc<T, TS> pool(p_chunk_bytes, p_max_elements);
	return { RIDAllocTestAccess::elements_per_chunk(pool), RIDAllocTestAccess::max_chunks(pool) };
}

TEST(RIDAlloc, ChunkSizingFollowsTheElementSize) {
	const std::pair<Sizing, Sizing> cases[] = {
		{ sizing_of<void *, true>(), { 8192, 33 } },
		{ sizing_of<Sized<112>, true>(), { 585, 449 } },
		{ sizing_of<Sized<168>, true>(), { 390, 673 } },
		{ sizing_of<Sized<568>, true>(), { 115, 2280 } },
		{ sizing_of<void *, true>(65536, 1048576), { 8192, 129 } },
		// An element larger than the chunk target gets a chunk of its own.
		{ sizing_of<Sized<100>, true>(64, 3), { 1, 4 } },
		// Plain pools have no limit.
		{ sizing_of<Sized<168>, false>(), { 390, 0 } },
	};
	for (const auto &[got, want] : cases) {
		EXPECT_EQ(got.per_chunk, want.per_chunk);
		EXPECT_EQ(got.max_chunks, want.max_chunks);
	}

	// Slots are the element plus its word, rounded to the element's
	// alignment: 176 bytes for 168-byte elements, 16 for 8-byte ones.
	RID_Alloc<Sized<168>> pool;
	const RID a = pool.create_rid();
	const RID b = pool.create_rid();
	EXPECT_EQ(reinterpret_cast<uint8_t *>(pool.get_or_null(b)) - reinterpret_cast<uint8_t *>(pool.get_or_null(a)), 176);
	RID_Alloc<uint64_t> words;
	const RID c = words.create_rid(1);
	const RID d = words.create_rid(2);
	EXPECT_EQ(reinterpret_cast<uint8_t *>(words.get_or_null(d)) - reinterpret_cast<uint8_t *>(words.get_or_null(c)), 16);
	pool.free(a);
	pool.free(b);
	words.free(c);
	words.free(d);
}

TEST(RIDAlloc, PlainPoolGrowsWithoutLimitAndElementsStayInPlace) {
	RID_Alloc<Sized<100>> pool(64, 1);
	std::vector<RID> rids;
	std::vector<Sized<100> *> addresses;
	const std::vector<std::string> reports = reports_of([&] {
		for (int i = 0; i < 300; i++) {
			rids.push_back(pool.create_rid());
			addresses.push_back(pool.get_or_null(rids.back()));
			addresses.back()->bytes[0] = uint8_t(i);
		}
	});
	EXPECT_TRUE(reports.empty());
	for (size_t i = 0; i < rids.size(); i++) {
		ASSERT_EQ(pool.get_or_null(rids[i]), addresses[i]);
		EXPECT_EQ(addresses[i]->bytes[0], uint8_t(i));
	}
	for (const RID &rid : rids) {
		pool.free(rid);
	}
}

TEST(RIDAlloc, ValidatorsWrapAtTheTop) {
	RID_Alloc<int> pool;
	// The next draw is a multiple of 0x7FFFFFFF: validator 1.
	RIDAllocTestAccess::set_counter(uint64_t(0x7FFFFFFF) * 3 - 1);
	const RID low = pool.create_rid(1);
	EXPECT_EQ(validator_of(low), 1u);

	// One below such a multiple: validator 0x7FFFFFFF, whose reserved word
	// looks like a free one.
	RIDAllocTestAccess::set_counter(uint64_t(0x7FFFFFFF) * 5 - 2);
	const RID top = pool.allocate_rid();
	EXPECT_EQ(validator_of(top), 0x7FFFFFFFu);
	EXPECT_TRUE(pool.owns(top));
	std::vector<std::string> reports = reports_of([&] {
		EXPECT_EQ(pool.get_or_null(top), nullptr);
		EXPECT_EQ(pool.collect_owned().size(), 1u);
	});
	EXPECT_TRUE(reports.empty());

	pool.initialize_rid(top, 42);
	ASSERT_NE(pool.get_or_null(top), nullptr);
	EXPECT_EQ(*pool.get_or_null(top), 42);
	EXPECT_EQ(pool.collect_owned().size(), 2u);
	pool.free(top);
	EXPECT_EQ(pool.get_or_null(top), nullptr);
	// The free word's low 31 bits equal this validator, so the freed
	// handle still counts as owned.
	EXPECT_TRUE(pool.owns(top));
	pool.free(low);
	EXPECT_EQ(pool.get_rid_count(), 0u);
}

TEST(RIDAlloc, CopyOwnedToStopsAtTheCallersCapacity) {
	RID_Alloc<int, true> pool;
	std::vector<RID> rids;
	for (int i = 0; i < 5; i++) {
		rids.push_back(pool.create_rid(i));
	}
	pool.free(rids[2]);

	RID out[6];
	EXPECT_EQ(pool.copy_owned_to(out, 6), 4u);
	EXPECT_EQ(std::vector<RID>(out, out + 4), std::vector<RID>({ rids[0], rids[1], rids[3], rids[4] }));

	RID small[3];
	const RID sentinel = RID::from_id(0xABCDEF);
	small[2] = sentinel;
	EXPECT_EQ(pool.copy_owned_to(small, 2), 2u);
	EXPECT_EQ(small[0], rids[0]);
	EXPECT_EQ(small[1], rids[1]);
	EXPECT_EQ(small[2], sentinel);
	EXPECT_EQ(pool.copy_owned_to(small, 0), 0u);

	RID_Alloc<int, true> empty;
	EXPECT_EQ(empty.collect_owned().size(), 0u);
	EXPECT_EQ(empty.copy_owned_to(small, 3), 0u);
	for (const RID &rid : { rids[0], rids[1], rids[3], rids[4] }) {
		pool.free(rid);
	}
}

TEST(RIDAlloc, LeakLineAtDestruction) {
	LeakTestDevice::Texture::destroyed = 0;
	std::vector<std::string> lines = printed_errors_of([] {
		RID_Alloc<LeakTestDevice::Texture, true> pool;
		for (int i = 0; i < 3; i++) {
			pool.create_rid();
		}
		pool.allocate_rid();
	});
	EXPECT_EQ(lines, std::vector<std::string>({ "ERROR: 4 RID allocations of type 'N14LeakTestDevice7TextureE' were leaked at exit." }));
	EXPECT_EQ(LeakTestDevice::Texture::destroyed, 3);

	lines = printed_errors_of([] {
		RID_Alloc<int> pool;
		pool.set_type_description("Mesh");
		pool.create_rid(1);
	});
	EXPECT_EQ(lines, std::vector<std::string>({ "ERROR: 1 RID allocations of type 'Mesh' were leaked at exit." }));

	lines = printed_errors_of([] {
		RID_Alloc<int> pool;
		pool.free(pool.create_rid(1));
	});
	EXPECT_TRUE(lines.empty());

	lines = printed_errors_of([] {
		RID_PointerOwner<int> owner;
		owner.create_rid(nullptr);
	});
	EXPECT_EQ(lines, std::vector<std::string>({ "ERROR: 1 RID allocations of type 'Pi' were leaked at exit." }));
}

TEST(RIDAlloc, PointerOwnerStoresPointersAndNeverDeletesThem) {
	int first = 1;
	int second = 2;
	RID_PointerOwner<int> owner;
	const RID rid = owner.create_rid(&first);
	EXPECT_EQ(owner.get_or_null(rid), &first);
	owner.replace(rid, &second);
	EXPECT_EQ(owner.get_or_null(rid), &second);
	EXPECT_EQ(first, 1);

	const RID reserved = owner.allocate_rid();
	EXPECT_EQ(reports_of([&] { owner.replace(reserved, &first); }), std::vector<std::string>({ USE_UNINITIALIZED, "replace|Parameter \"ptr\" is null.|" }));
	owner.initialize_rid(reserved, &first);
	EXPECT_EQ(owner.get_or_null(reserved), &first);
	EXPECT_EQ(owner.get_rid_count(), 2u);
	EXPECT_EQ(owner.collect_owned().size(), 2u);

	owner.free(rid);
	EXPECT_FALSE(owner.owns(rid));
	EXPECT_EQ(owner.get_or_null(rid), nullptr);
	EXPECT_EQ(reports_of([&] { owner.replace(rid, &first); }), std::vector<std::string>({ "replace|Parameter \"ptr\" is null.|" }));
	owner.free(reserved);
	EXPECT_EQ(second, 2);
}

// Several threads creating, looking up and freeing in one thread-safe pool:
// every live handle is distinct and resolves to its own element.
TEST(RIDAllocThreads, ConcurrentCreateLookUpAndFree) {
	RID_Alloc<uint64_t, true> pool(64, 1 << 20);
	constexpr int THREADS = 4;
	constexpr int ROUNDS = 2000;
	struct Worker {
		RID_Alloc<uint64_t, true> *pool;
		int id;
		std::vector<RID> kept;
		std::atomic<int> *mismatches;
	};
	std::atomic<int> mismatches{ 0 };
	Worker workers[THREADS];
	Thread threads[THREADS];
	for (int t = 0; t < THREADS; t++) {
		workers[t] = { &pool, t, {}, &mismatches };
		threads[t].start([](void *p_data) {
			Worker &w = *static_cast<Worker *>(p_data);
			for (int i = 0; i < ROUNDS; i++) {
				const uint64_t tag = (uint64_t(w.id) << 32) | uint64_t(i);
				const RID rid = w.pool->create_rid(tag);
				const uint64_t *value = w.pool->get_or_null(rid);
				if (value == nullptr || *value != tag || !w.pool->owns(rid)) {
					w.mismatches->fetch_add(1);
				}
				if (i % 2 == 0) {
					w.pool->free(rid);
				} else {
					w.kept.push_back(rid);
				}
			}
		},
				&workers[t]);
	}
	for (Thread &thread : threads) {
		thread.wait_to_finish();
	}
	EXPECT_EQ(mismatches.load(), 0);
	EXPECT_EQ(pool.get_rid_count(), uint32_t(THREADS * ROUNDS / 2));

	std::set<uint64_t> seen;
	for (const Worker &w : workers) {
		for (const RID &rid : w.kept) {
			EXPECT_TRUE(seen.insert(rid.get_id()).second);
			EXPECT_EQ(*pool.get_or_null(rid) >> 32, uint64_t(w.id));
		}
	}
	std::vector<RID> listed(pool.get_rid_count());
	EXPECT_EQ(pool.copy_owned_to(listed.data(), uint32_t(listed.size())), listed.size());
	for (const RID &rid : listed) {
		EXPECT_TRUE(seen.count(rid.get_id()));
		pool.free(rid);
	}
	EXPECT_EQ(pool.get_rid_count(), 0u);
}

} // namespace
