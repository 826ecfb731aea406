#include "core/templates/cowdata.h"

#include "container_test_support.h"
#include "test_os.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace container_test;

namespace {

const char *const COWDATA_H = "core/templates/cowdata.h";

// Element count whose block the heap can never provide (2^60 bytes), while
// the byte count itself is still representable.
constexpr int64_t HUGE_COUNT = int64_t(1) << 57;

template <typename T>
CowHeader header(const CowData<T> &p_cow) {
	return cow_header(p_cow.ptr());
}

CowData<int> make_ints(int p_count, int p_capacity = -1) {
	CowData<int> cow;
	if (p_capacity >= 0) {
		EXPECT_EQ(cow.reserve(p_capacity, true), OK);
	}
	EXPECT_EQ(cow.resize(p_count), OK);
	for (int i = 0; i < p_count; i++) {
		cow.set(i, i * 10);
	}
	return cow;
}

template <typename T>
std::vector<int> values_of(const CowData<T> &p_cow) {
	std::vector<int> out;
	for (int64_t i = 0; i < p_cow.size(); i++) {
		if constexpr (std::is_same_v<T, Tracked>) {
			out.push_back(p_cow.get(i).get());
		} else {
			out.push_back(int(p_cow.get(i)));
		}
	}
	return out;
}

std::vector<int> tens(int p_count) {
	std::vector<int> out;
	for (int i = 0; i < p_count; i++) {
		out.push_back(i * 10);
	}
	return out;
}

} // namespace

TEST(CowData, NullHandleIsEmptyAndHoldsNothing) {
	CowData<int> cow;
	EXPECT_EQ(cow.size(), 0);
	EXPECT_TRUE(cow.is_empty());
	EXPECT_EQ(cow.ptr(), nullptr);
	EXPECT_EQ(cow.ptrw(), nullptr);
	EXPECT_EQ(cow.resize(0), OK);
	EXPECT_EQ(cow.ptr(), nullptr);
}

TEST(CowData, BlockHeaderLayout) {
	CowData<int> cow = make_ints(3);
	// Elements start 32 bytes into a 16-byte aligned block.
	EXPECT_EQ(reinterpret_cast<uintptr_t>(cow.ptr()) % 16, 0u);
	CowHeader h = header(cow);
	EXPECT_EQ(h.refcount, 1u);
	EXPECT_EQ(h.capacity, 3u);
	EXPECT_EQ(h.size, 3);

	CowData<int> other = cow;
	EXPECT_EQ(header(cow).refcount, 2u);
}

TEST(CowData, ResizeCapacityRules) {
	struct Case {
		int start_capacity; // -1: start from the null handle
		int start_size;
		int new_size;
		uint64_t expected_capacity;
	};
	const Case cases[] = {
		{ -1, 0, 1, 2 }, // a fresh block has at least 2 slots
		{ -1, 0, 7, 7 },
		{ 100, 100, 25, 100 }, // 25 is not below 100 / 4
		{ 100, 100, 24, 36 }, // below a quarter: shrink to half again 24
		{ 4, 4, 1, 4 },
		{ 8, 8, 1, 2 },
		{ 8, 5, 8, 8 }, // growth within the capacity
		{ 8, 5, 9, 12 }, // half again the capacity
		{ 2, 2, 20, 20 }, // or the needed size when that is larger
		{ 10, 10, 11, 15 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << "capacity " << c.start_capacity << ", size " << c.start_size << " -> " << c.new_size);
		CowData<int> cow = make_ints(c.start_size, c.start_capacity);
		ASSERT_EQ(cow.resize(c.new_size), OK);
		cow._validate();
		CowHeader h = header(cow);
		EXPECT_EQ(h.capacity, c.expected_capacity);
		EXPECT_EQ(h.size, c.new_size);
		EXPECT_EQ(h.refcount, 1u);
		int kept = std::min(c.start_size, c.new_size);
		for (int i = 0; i < kept; i++) {
			EXPECT_EQ(cow.get(i), i * 10) << i;
		}
		for (int i = kept; i < c.new_size; i++) {
			EXPECT_EQ(cow.get(i), 0) << i; // zero-filled
		}
	}
}

TEST(CowData, AppendingFollowsTheCapacityLadder) {
	CowData<int> cow;
	std::vector<std::pair<int64_t, uint64_t>> changes; // (size, new capacity)
	uint64_t last_capacity = 0;
	for (int i = 0; i < 62; i++) {
		ASSERT_EQ(cow.insert(cow.size(), i), OK);
		cow._validate();
		uint64_t capacity = header(cow).capacity;
		if (capacity != last_capacity) {
			changes.emplace_back(cow.size(), capacity);
			last_capacity = capacity;
		}
	}
	const std::vector<std::pair<int64_t, uint64_t>> expected = {
		{ 1, 2 }, { 3, 3 }, { 4, 5 }, { 6, 8 }, { 9, 12 }, { 13, 18 }, { 19, 27 }, { 28, 41 }, { 42, 62 }
	};
	EXPECT_EQ(changes, expected);
	for (int i = 0; i < 62; i++) {
		EXPECT_EQ(cow.get(i), i);
	}
}

TEST(CowData, ResizeToZeroGivesTheBlockUp) {
	CowData<int> cow = make_ints(5);
	CowData<int> other = cow;
	ASSERT_EQ(cow.resize(0), OK);
	EXPECT_EQ(cow.ptr(), nullptr);
	EXPECT_EQ(cow.size(), 0);
	EXPECT_EQ(header(other).refcount, 1u);
	EXPECT_EQ(values_of(other), tens(5));
}

TEST(CowData, NegativeResizeIsRefused) {
	CowData<int> cow = make_ints(3);
	const int *before = cow.ptr();
	Error err = OK;
	std::string out = errors_of([&] { err = cow.resize(-1); });
	EXPECT_EQ(err, ERR_INVALID_PARAMETER);
	EXPECT_EQ(out, error("Condition \"p_size < 0\" is true. Returning: ERR_INVALID_PARAMETER", "resize", COWDATA_H));
	EXPECT_EQ(cow.ptr(), before);
	EXPECT_EQ(values_of(cow), tens(3));
}

TEST(CowData, ResizeOfASharedBlock) {
	// Same size: nothing is copied and the block stays shared.
	{
		CowData<int> a = make_ints(4);
		CowData<int> b = a;
		ASSERT_EQ(a.resize(4), OK);
		EXPECT_EQ(a.ptr(), b.ptr());
		EXPECT_EQ(header(a).refcount, 2u);
	}
	// Shrinking below a quarter: a private block of half again the new size.
	{
		CowData<int> a = make_ints(50, 100);
		CowData<int> b = a;
		ASSERT_EQ(a.resize(24), OK);
		EXPECT_NE(a.ptr(), b.ptr());
		EXPECT_EQ(header(a).capacity, 36u);
		EXPECT_EQ(header(a).refcount, 1u);
		EXPECT_EQ(values_of(a), tens(24));
		EXPECT_EQ(header(b).capacity, 100u);
		EXPECT_EQ(header(b).refcount, 1u);
		EXPECT_EQ(values_of(b), tens(50));
	}
	// Shrinking a little keeps the capacity.
	{
		CowData<int> a = make_ints(50, 100);
		CowData<int> b = a;
		ASSERT_EQ(a.resize(30), OK);
		EXPECT_EQ(header(a).capacity, 100u);
		EXPECT_EQ(values_of(a), tens(30));
		EXPECT_EQ(values_of(b), tens(50));
	}
	// Growing within the capacity copies with the same capacity; beyond it
	// with the grown one.
	{
		CowData<int> a = make_ints(5, 8);
		CowData<int> b = a;
		ASSERT_EQ(a.resize(7), OK);
		EXPECT_EQ(header(a).capacity, 8u);
		EXPECT_EQ(a.size(), 7);
		EXPECT_EQ(b.size(), 5);
		CowData<int> c = a;
		ASSERT_EQ(a.resize(9), OK);
		EXPECT_EQ(header(a).capacity, 12u);
		EXPECT_EQ(c.size(), 7);
	}
}

TEST(CowData, PtrwUnsharesOnce) {
	CowData<int> a = make_ints(3, 10);
	CowData<int> b = a;
	const int *shared = a.ptr();
	int *w = a.ptrw();
	EXPECT_NE(w, shared);
	EXPECT_EQ(header(a).capacity, 10u);
	EXPECT_EQ(header(a).size, 3);
	EXPECT_EQ(header(a).refcount, 1u);
	EXPECT_EQ(header(b).refcount, 1u);
	w[0] = 99;
	EXPECT_EQ(b.get(0), 0);
	// Now unshared: no further copy.
	EXPECT_EQ(a.ptrw(), w);
}

TEST(CowData, InsertPositions) {
	CowData<int> cow = make_ints(3);
	ASSERT_EQ(cow.insert(3, 30), OK); // at the size: appends
	EXPECT_EQ(values_of(cow), tens(4));

	Error err = OK;
	std::string out = errors_of([&] { err = cow.insert(5, 1); });
	EXPECT_EQ(err, ERR_INVALID_PARAMETER);
	EXPECT_EQ(out, error("Index p_pos = 5 is out of bounds (new_size = 5).", "insert", COWDATA_H));
	out = errors_of([&] { err = cow.insert(-1, 1); });
	EXPECT_EQ(err, ERR_INVALID_PARAMETER);
	EXPECT_EQ(out, error("Index p_pos = -1 is out of bounds (new_size = 5).", "insert", COWDATA_H));
	EXPECT_EQ(values_of(cow), tens(4));

	CowData<int> empty;
	out = errors_of([&] { err = empty.insert(1, 1); });
	EXPECT_EQ(err, ERR_INVALID_PARAMETER);
	EXPECT_EQ(out, error("Index p_pos = 1 is out of bounds (new_size = 1).", "insert", COWDATA_H));
	EXPECT_EQ(empty.ptr(), nullptr);
	ASSERT_EQ(empty.insert(0, 7), OK);
	EXPECT_EQ(header(empty).capacity, 2u);
	EXPECT_EQ(header(empty).size, 1);
	EXPECT_EQ(empty.get(0), 7);

	ASSERT_EQ(cow.insert(0, -10), OK);
	ASSERT_EQ(cow.insert(2, 5), OK);
	EXPECT_EQ(values_of(cow), (std::vector<int>{ -10, 0, 5, 10, 20, 30 }));
}

TEST(CowData, InsertIntoASharedBlock) {
	CowData<int> a = make_ints(5);
	CowData<int> b = a;
	ASSERT_EQ(a.insert(2, 7), OK);
	EXPECT_EQ(values_of(a), (std::vector<int>{ 0, 10, 7, 20, 30, 40 }));
	EXPECT_EQ(header(a).capacity, 8u); // grown from 5
	EXPECT_EQ(header(a).refcount, 1u);
	EXPECT_EQ(values_of(b), tens(5));
	EXPECT_EQ(header(b).refcount, 1u);
}

class CowDataTracked : public TrackedTest {};

TEST_F(CowDataTracked, InsertOfAnOwnElementReadsItBeforeTheBlockMoves) {
	CowData<Tracked> cow;
	ASSERT_EQ(cow.resize(2), OK);
	cow.set(0, Tracked(1));
	cow.set(1, Tracked(2));
	ASSERT_EQ(header(cow).capacity, 2u); // full: the next insert reallocates
	ASSERT_EQ(cow.insert(0, cow.get(1)), OK);
	ASSERT_EQ(cow.insert(3, cow.get(0)), OK);
	EXPECT_EQ(values_of(cow), (std::vector<int>{ 2, 1, 2, 2 }));
}

TEST_F(CowDataTracked, RelocationRunsNoElementCode) {
	CowData<Tracked> cow;
	for (int i = 0; i < 20; i++) {
		ASSERT_EQ(cow.insert(cow.size(), Tracked(i)), OK);
	}
	// Each insert moved its argument in; growing and shifting moved bytes only.
	EXPECT_EQ(Tracked::copy_constructed, 0);
	EXPECT_EQ(Tracked::move_constructed, 20);
	EXPECT_EQ(Tracked::assigned(), 0);
	EXPECT_EQ(Tracked::alive(), 20);

	Tracked::reset_counters();
	ASSERT_EQ(cow.insert(0, Tracked(-1)), OK);
	cow.remove_at(5);
	EXPECT_EQ(Tracked::copy_constructed, 0);
	EXPECT_EQ(Tracked::move_constructed, 1);
	EXPECT_EQ(Tracked::assigned(), 0);
	EXPECT_EQ(Tracked::destroyed_values, (std::vector<int>{ -1 /* moved-from argument */, 4 }));
	Tracked::reset_counters();
	cow.clear();
	EXPECT_EQ(Tracked::destroyed, 20);
	Tracked::reset_counters();
}

TEST_F(CowDataTracked, CopiesHappenOnlyAtTheFirstWrite) {
	CowData<Tracked> a;
	ASSERT_EQ(a.resize(4), OK);
	EXPECT_EQ(Tracked::default_constructed, 4);
	for (int i = 0; i < 4; i++) {
		a.set(i, Tracked(i));
	}
	Tracked::reset_counters();

	CowData<Tracked> b = a;
	CowData<Tracked> c;
	c = a;
	EXPECT_EQ(Tracked::constructed(), 0);
	EXPECT_EQ(header(a).refcount, 3u);

	b.ptrw();
	EXPECT_EQ(Tracked::copy_constructed, 4);
	b.ptrw();
	EXPECT_EQ(Tracked::copy_constructed, 4);
	EXPECT_EQ(header(a).refcount, 2u);

	// Releasing the last handle destroys each element once, first to last.
	Tracked::reset_counters();
	a.clear();
	EXPECT_EQ(Tracked::destroyed, 0);
	c.clear();
	EXPECT_EQ(Tracked::destroyed_values, (std::vector<int>{ 0, 1, 2, 3 }));
	Tracked::reset_counters();
	b.clear();
	EXPECT_EQ(Tracked::destroyed, 4);
	Tracked::reset_counters();
}

TEST(CowData, NewElementsZeroFilledOrDefaultConstructed) {
	CowData<uint32_t> cow;
	ASSERT_EQ(cow.reserve(16, true), OK);
	ASSERT_EQ(cow.resize(16), OK);
	uint32_t *w = cow.ptrw();
	for (int i = 0; i < 16; i++) {
		w[i] = 0xDEADBEEF;
	}
	ASSERT_EQ(cow.resize(5), OK); // 5 is not below 16 / 4: the slots stay
	ASSERT_EQ(header(cow).capacity, 16u);
	ASSERT_EQ(cow.resize(16), OK);
	for (int i = 5; i < 16; i++) {
		EXPECT_EQ(cow.get(i), 0u) << i;
	}

	// A record whose default is not all zero bytes is default-constructed.
	struct Colour {
		float r = 0, g = 0, b = 0, a = 1;
	};
	CowData<Colour> colours;
	ASSERT_EQ(colours.resize(3), OK);
	for (int i = 0; i < 3; i++) {
		EXPECT_EQ(colours.get(i).a, 1.0f);
		EXPECT_EQ(colours.get(i).r, 0.0f);
	}
}

TEST(CowData, RemoveAt) {
	CowData<int> one = make_ints(1);
	one.remove_at(0);
	EXPECT_EQ(one.ptr(), nullptr);

	CowData<int> cow = make_ints(4);
	for (int64_t bad : { int64_t(-1), int64_t(4) }) {
		std::string out = errors_of([&] { cow.remove_at(bad); });
		EXPECT_EQ(out, error("Index p_index = " + std::to_string(bad) + " is out of bounds (prev_size = 4).", "remove_at", COWDATA_H));
	}
	CowData<int> empty;
	EXPECT_EQ(errors_of([&] { empty.remove_at(0); }), error("Index p_index = 0 is out of bounds (prev_size = 0).", "remove_at", COWDATA_H));
	EXPECT_EQ(values_of(cow), tens(4));

	cow.remove_at(1);
	EXPECT_EQ(values_of(cow), (std::vector<int>{ 0, 20, 30 }));

	// Removing below a quarter of the capacity shrinks to half again the size.
	CowData<int> big = make_ints(25, 100);
	big.remove_at(0);
	EXPECT_EQ(header(big).capacity, 36u);
	EXPECT_EQ(big.size(), 24);
	EXPECT_EQ(big.get(0), 10);
	EXPECT_EQ(big.get(23), 240);

	// A shared block: a private copy without the element.
	CowData<int> a = make_ints(5);
	CowData<int> b = a;
	a.remove_at(4);
	EXPECT_EQ(values_of(a), tens(4));
	EXPECT_EQ(header(a).capacity, 5u);
	EXPECT_EQ(values_of(b), tens(5));
	CowData<int> c = make_ints(25, 100);
	CowData<int> d = c;
	c.remove_at(0);
	EXPECT_EQ(header(c).capacity, 36u);
	EXPECT_EQ(c.get(0), 10);
	EXPECT_EQ(d.size(), 25);
}

TEST(CowData, SetChecksTheIndexBeforeUnsharing) {
	CowData<int> a = make_ints(3);
	CowData<int> b = a;
	std::string out = errors_of([&] { a.set(3, 1); });
	EXPECT_EQ(out, error("Index p_index = 3 is out of bounds (size() = 3).", "set", COWDATA_H));
	EXPECT_EQ(a.ptr(), b.ptr());
	EXPECT_EQ(header(a).refcount, 2u);

	a.set(1, 7);
	EXPECT_EQ(values_of(a), (std::vector<int>{ 0, 7, 20 }));
	EXPECT_EQ(values_of(b), tens(3));
}

TEST(CowData, ReserveModes) {
	TestOS os; // a request below the size asks whether verbose printing is on
	struct Case {
		int start_capacity; // -1: the null handle
		int start_size;
		int request;
		bool exact;
		uint64_t expected_capacity;
	};
	const Case cases[] = {
		{ -1, 0, 10, false, 10 },
		{ -1, 0, 1, false, 2 },
		{ -1, 0, 1, true, 1 },
		{ 8, 5, 3, false, 8 }, // sufficient: nothing changes
		{ 8, 5, 8, false, 8 },
		{ 8, 5, 9, false, 12 },
		{ 8, 5, 9, true, 9 },
		{ 8, 5, 30, false, 30 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << c.start_capacity << "/" << c.start_size << " reserve " << c.request << (c.exact ? " exact" : ""));
		CowData<int> cow = make_ints(c.start_size, c.start_capacity);
		ASSERT_EQ(cow.reserve(c.request, c.exact), OK);
		ASSERT_NE(cow.ptr(), nullptr);
		EXPECT_EQ(header(cow).capacity, c.expected_capacity);
		EXPECT_EQ(values_of(cow), tens(c.start_size));
	}

	CowData<int> none;
	ASSERT_EQ(none.reserve(0), OK);
	EXPECT_EQ(none.ptr(), nullptr);

	// A shared block is copied only when it must grow.
	CowData<int> a = make_ints(5, 8);
	CowData<int> b = a;
	ASSERT_EQ(a.reserve(6), OK);
	EXPECT_EQ(a.ptr(), b.ptr());
	ASSERT_EQ(a.reserve(20), OK);
	EXPECT_NE(a.ptr(), b.ptr());
	EXPECT_EQ(header(a).capacity, 20u);
	EXPECT_EQ(header(b).capacity, 8u);
	EXPECT_EQ(values_of(a), tens(5));
	EXPECT_EQ(values_of(b), tens(5));

	// A reserved empty block survives until resized to zero.
	CowData<int> reserved;
	ASSERT_EQ(reserved.reserve(10), OK);
	EXPECT_EQ(reserved.size(), 0);
	ASSERT_EQ(reserved.insert(0, 1), OK);
	EXPECT_EQ(header(reserved).capacity, 10u);
}

TEST(CowData, ReserveBelowTheSizeWarnsOnlyWhenVerbose) {
	TestOS os;
	CowData<int> cow = make_ints(5, 8);
	Error err = FAILED;
	EXPECT_EQ(errors_of([&] { err = cow.reserve(3); }), "");
	EXPECT_EQ(err, OK);

	os.set_stdout_verbose(true);
	EXPECT_EQ(errors_of([&] { err = cow.reserve(3); }),
			report("WARNING", "reserve() called with a capacity smaller than the current size. This is likely a mistake.", "reserve", COWDATA_H));
	EXPECT_EQ(err, OK);
	EXPECT_EQ(errors_of([&] { err = cow.reserve(6); }), ""); // between size and capacity
	EXPECT_EQ(header(cow).capacity, 8u);
	EXPECT_EQ(values_of(cow), tens(5));
}

TEST(CowData, AssignmentAndMoveKeepCountsRight) {
	CowData<int> a = make_ints(3);
	CowData<int> b = a;
	const CowData<int> &alias = a;
	a = alias; // itself
	EXPECT_EQ(header(a).refcount, 2u);
	a = b; // the same block
	EXPECT_EQ(header(a).refcount, 2u);

	CowData<int> c = make_ints(2);
	const int *c_block = c.ptr();
	c = a; // the old block is released (the sanitizer build sees a leak otherwise)
	EXPECT_EQ(header(a).refcount, 3u);
	EXPECT_NE(c.ptr(), c_block);

	CowData<int> moved(std::move(a));
	EXPECT_EQ(a.ptr(), nullptr);
	EXPECT_EQ(header(moved).refcount, 3u);
	CowData<int> target = make_ints(4);
	target = std::move(moved);
	EXPECT_EQ(moved.ptr(), nullptr);
	EXPECT_EQ(header(target).refcount, 3u);
	EXPECT_EQ(values_of(target), tens(3));

	c = CowData<int>();
	EXPECT_EQ(c.ptr(), nullptr);
	EXPECT_EQ(header(b).refcount, 2u);
}

namespace {

struct TreeNode {
	int value = 0;
	CowData<TreeNode> children;
};

} // namespace

TEST(CowData, AssigningFromAnElementOfTheBlockBeingReleased) {
	// The list holds the only reference to its node, and the node the only
	// reference to its children: replacing the list by those children must
	// take them before the node goes away.
	CowData<TreeNode> list;
	ASSERT_EQ(list.resize(1), OK);
	TreeNode &node = list.ptrw()[0];
	ASSERT_EQ(node.children.resize(3), OK);
	node.children.ptrw()[2].value = 7;

	list = list.get(0).children;
	EXPECT_EQ(list.size(), 3);
	EXPECT_EQ(list.get(2).value, 7);
	EXPECT_EQ(header(list).refcount, 1u);
}

TEST(CowData, InitializerListAllocatesExactly) {
	CowData<int> cow{ 1, 2, 3, 4, 5 };
	EXPECT_EQ(header(cow).capacity, 5u);
	EXPECT_EQ(values_of(cow), (std::vector<int>{ 1, 2, 3, 4, 5 }));
	CowData<int> none{};
	EXPECT_EQ(none.ptr(), nullptr);
}

TEST(CowData, FailedAllocationsLeaveTheHandleUnchanged) {
	const std::string alloc_failed = error("Parameter \"mem\" is null.", "alloc_static", "core/os/memory.cpp");
	const std::string realloc_failed = error("Condition \"mem == nullptr && p_bytes > 0\" is true. Returning: nullptr", "realloc_static", "core/os/memory.cpp");
	const std::string alloc_exact = error("Parameter \"mem_new\" is null.", "_alloc_exact", COWDATA_H);
	const std::string realloc_exact = error("Parameter \"mem_new\" is null.", "_realloc_exact", COWDATA_H);

	Error err = OK;
	CowData<uint64_t> none;
	EXPECT_EQ(errors_of([&] { err = none.resize(HUGE_COUNT); }), alloc_failed + alloc_exact);
	EXPECT_EQ(err, ERR_OUT_OF_MEMORY);
	EXPECT_EQ(none.ptr(), nullptr);
	EXPECT_EQ(errors_of([&] { err = none.reserve(HUGE_COUNT); }), alloc_failed + alloc_exact);
	EXPECT_EQ(err, ERR_OUT_OF_MEMORY);

	// A byte size that does not fit at all is refused the same way.
	EXPECT_EQ(errors_of([&] { err = none.resize(INT64_MAX); }), alloc_exact);
	EXPECT_EQ(err, ERR_OUT_OF_MEMORY);

	CowData<uint64_t> own;
	ASSERT_EQ(own.resize(3), OK);
	own.set(2, 42);
	const uint64_t *block = own.ptr();
	EXPECT_EQ(errors_of([&] { err = own.resize(HUGE_COUNT); }), realloc_failed + realloc_exact);
	EXPECT_EQ(err, ERR_OUT_OF_MEMORY);
	EXPECT_EQ(own.ptr(), block);
	EXPECT_EQ(own.size(), 3);
	EXPECT_EQ(own.get(2), 42u);
	EXPECT_EQ(errors_of([&] { err = own.reserve(HUGE_COUNT, true); }), realloc_failed + realloc_exact);
	EXPECT_EQ(header(own).capacity, 3u);

	CowData<uint64_t> shared = own;
	EXPECT_EQ(errors_of([&] { err = own.resize(HUGE_COUNT); }), alloc_failed + alloc_exact);
	EXPECT_EQ(err, ERR_OUT_OF_MEMORY);
	EXPECT_EQ(own.ptr(), block);
	EXPECT_EQ(header(own).refcount, 2u);
	EXPECT_EQ(errors_of([&] { err = own.reserve(HUGE_COUNT); }), alloc_failed + alloc_exact);
	EXPECT_EQ(header(own).refcount, 2u);
	EXPECT_EQ(own.get(2), 42u);
}

TEST(CowDataDeathTest, GetOutOfRangeStopsTheProgram) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	CowData<int> cow = make_ints(3);
	EXPECT_DEATH(cow.get(3), "FATAL: Index p_index = 3 is out of bounds .size.. = 3.");
	EXPECT_DEATH(cow.get(-1), "FATAL: Index p_index = -1 is out of bounds .size.. = 3.");
	CowData<int> empty;
	EXPECT_DEATH(empty.get(0), "FATAL: Index p_index = 0 is out of bounds .size.. = 0.");
}

// Each kind of header damage stops the walker at the promise it breaks. The
// damage is done inside the death statement, so this process's block stays
// whole.
TEST(CowDataDeathTest, ValidateStopsAtADamagedHeader) {
#ifndef VL_INVARIANTS_ENABLED
	GTEST_SKIP() << "this build does not check invariants";
#else
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	struct Case {
		const char *damage;
		size_t offset; // of the field in the block
		int64_t value;
		const char *broken;
	};
	const char *const size_in_capacity = "*_size_of(_ptr) >= 0 && USize(*_size_of(_ptr)) <= *_capacity_of(_ptr)";
	const Case cases[] = {
		{ "no live reference", 0, 0, "_refcount_of(_ptr)->get() >= 1" },
		{ "no capacity", 8, 0, "*_capacity_of(_ptr) >= 1" },
		{ "a size past the capacity", 16, 5, size_in_capacity },
		{ "a negative size", 16, -1, size_in_capacity },
	};
	CowData<int> cow = make_ints(3, 4);
	cow._validate();
	for (const Case &c : cases) {
		SCOPED_TRACE(c.damage);
		EXPECT_DEATH(
				{
					uint8_t *block = reinterpret_cast<uint8_t *>(cow.ptrw()) - 32;
					memcpy(block + c.offset, &c.value, sizeof(c.value));
					cow._validate();
				},
				testing::HasSubstr(std::string("FATAL: Invariant \"") + c.broken + "\" is broken."));
	}
#endif
}

TEST_F(CowDataTracked, HandlesSharedAcrossThreadsFreeTheBlockOnce) {
	CowData<Tracked> source;
	ASSERT_EQ(source.resize(8), OK);
	constexpr int THREADS = 4;
	constexpr int ROUNDS = 5000;
	std::atomic<int> mismatches{ 0 };
	std::vector<std::thread> threads;
	for (int t = 0; t < THREADS; t++) {
		threads.emplace_back([&source, &mismatches] {
			for (int i = 0; i < ROUNDS; i++) {
				CowData<Tracked> copy = source;
				CowData<Tracked> second;
				second = copy;
				if (second.ptr() != source.ptr()) {
					mismatches++;
				}
			}
		});
	}
	for (std::thread &t : threads) {
		t.join();
	}
	EXPECT_EQ(mismatches.load(), 0);
	EXPECT_EQ(header(source).refcount, 1u);
	EXPECT_EQ(Tracked::alive(), 8);
}
