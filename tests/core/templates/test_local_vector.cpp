#include "core/templates/local_vector.h"

#include "container_test_support.h"
#include "test_os.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace container_test;

namespace {

const char *const LOCAL_VECTOR_H = "core/templates/local_vector.h";

template <typename T, bool E>
std::vector<T> items(const LocalVector<T, E> &p_vector) {
	return std::vector<T>(p_vector.begin(), p_vector.end());
}

template <bool E>
std::vector<int> tracked_values(const LocalVector<Tracked, E> &p_vector) {
	std::vector<int> out;
	for (const Tracked &t : p_vector) {
		out.push_back(t.get());
	}
	return out;
}

LocalVector<int> make(std::initializer_list<int> p_values) {
	LocalVector<int> v;
	for (int x : p_values) {
		v.push_back(x);
	}
	return v;
}

// An element type too large for any heap: reserving a handful of them fails.
struct Huge {
	uint8_t bytes[size_t(1) << 28];
};

} // namespace

TEST(LocalVector, Layout) {
	EXPECT_EQ(sizeof(LocalVector<int>), 8u + sizeof(void *));
	LocalVector<int> v;
	EXPECT_EQ(v.size(), 0u);
	EXPECT_EQ(v.get_capacity(), 0u);
	EXPECT_EQ(v.ptr(), nullptr);
}

TEST(LocalVector, AppendingFollowsTheCapacityLadder) {
	LocalVector<int> v;
	std::vector<uint32_t> capacities;
	for (int i = 0; i < 62; i++) {
		v.push_back(i);
		if (capacities.empty() || capacities.back() != v.get_capacity()) {
			capacities.push_back(v.get_capacity());
		}
	}
	EXPECT_EQ(capacities, (std::vector<uint32_t>{ 2, 3, 5, 8, 12, 18, 27, 41, 62 }));
	for (int i = 0; i < 62; i++) {
		EXPECT_EQ(v[uint32_t(i)], i);
	}
}

TEST(LocalVector, ReserveRules) {
	struct Case {
		bool exact;
		uint32_t start_capacity;
		uint32_t request;
		uint32_t expected;
	};
	const Case cases[] = {
		{ false, 0, 10, 10 },
		{ false, 4, 5, 6 }, // half again 4
		{ false, 0, 1, 2 }, // at least 2
		{ false, 10, 11, 15 },
		{ false, 2, 20, 20 },
		{ false, 8, 8, 8 },
		{ true, 0, 5, 5 },
		{ true, 0, 1, 1 },
		{ true, 4, 5, 5 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << (c.exact ? "exact " : "") << c.start_capacity << " -> " << c.request);
		uint32_t got = 0;
		if (c.exact) {
			LocalVector<int, true> v;
			v.reserve(c.start_capacity);
			ASSERT_EQ(v.get_capacity(), c.start_capacity);
			v.reserve(c.request);
			got = v.get_capacity();
		} else {
			LocalVector<int> v;
			v.reserve(c.start_capacity);
			if (c.start_capacity != 0) {
				ASSERT_EQ(v.get_capacity(), c.start_capacity);
			}
			v.reserve(c.request);
			got = v.get_capacity();
		}
		EXPECT_EQ(got, c.expected);
	}
}

TEST(LocalVector, ReserveBelowTheSizeWarnsOnlyWhenVerbose) {
	TestOS os;
	LocalVector<int> v = make({ 1, 2, 3, 4 });
	v.reserve(8);
	const int *buffer = v.ptr();
	EXPECT_EQ(errors_of([&] { v.reserve(6); }), ""); // between size and capacity
	EXPECT_EQ(errors_of([&] { v.reserve(2); }), ""); // below the size, not verbose
	os.set_stdout_verbose(true);
	EXPECT_EQ(errors_of([&] { v.reserve(2); }),
			report("WARNING", "reserve() called with a capacity smaller than the current size. This is likely a mistake.", "reserve", LOCAL_VECTOR_H));
	EXPECT_EQ(errors_of([&] { v.reserve(5); }), "");
	EXPECT_EQ(v.get_capacity(), 8u);
	EXPECT_EQ(v.ptr(), buffer);
	EXPECT_EQ(items(v), (std::vector<int>{ 1, 2, 3, 4 }));
}

class LocalVectorTracked : public TrackedTest {};

TEST_F(LocalVectorTracked, ResizeConstructsAndDestroysRecordsButKeepsTheBuffer) {
	LocalVector<Tracked> v;
	v.resize(5);
	EXPECT_EQ(Tracked::default_constructed, 5);
	const uint32_t capacity = v.get_capacity();
	for (uint32_t i = 0; i < 5; i++) {
		v[i] = Tracked(int(i));
	}
	v.resize(2);
	EXPECT_EQ(Tracked::alive(), 2);
	EXPECT_EQ(v.get_capacity(), capacity);
	EXPECT_EQ(tracked_values(v), (std::vector<int>{ 0, 1 }));
	v.resize(2);
	EXPECT_EQ(Tracked::alive(), 2);
}

TEST_F(LocalVectorTracked, GrowthMovesBytesOnly) {
	LocalVector<Tracked> v;
	for (int i = 0; i < 30; i++) {
		v.push_back(Tracked(i));
	}
	// Each element was moved in from its argument once; no reallocation
	// ran element code.
	EXPECT_EQ(Tracked::copy_constructed, 0);
	EXPECT_EQ(Tracked::move_constructed, 30);
	EXPECT_EQ(Tracked::assigned(), 0);
	EXPECT_EQ(Tracked::alive(), 30);
}

TEST(LocalVector, PlainElementsAreNotConstructed) {
	LocalVector<uint32_t> v;
	v.resize(4);
	for (uint32_t i = 0; i < 4; i++) {
		v[i] = 0xDEADBEEF;
	}
	v.resize(1);
	v.resize(4); // the old contents show through: no construction ran
	EXPECT_EQ(v[3], 0xDEADBEEFu);
}

TEST_F(LocalVectorTracked, Insert) {
	LocalVector<Tracked> v;
	for (int x : { 1, 2, 3 }) {
		v.push_back(Tracked(x));
	}
	v.insert(3, Tracked(4)); // at the count: an append
	v.insert(0, Tracked(0));
	v.insert(2, Tracked(9));
	EXPECT_EQ(tracked_values(v), (std::vector<int>{ 0, 1, 9, 2, 3, 4 }));

	EXPECT_EQ(errors_of([&] { v.insert(7, Tracked(5)); }), error("Index p_pos = 7 is out of bounds (count + 1 = 7).", "insert", LOCAL_VECTOR_H));
	EXPECT_EQ(tracked_values(v), (std::vector<int>{ 0, 1, 9, 2, 3, 4 }));

	// Elements of the vector itself, also when the buffer must grow.
	LocalVector<Tracked> w;
	w.push_back(Tracked(1));
	w.push_back(Tracked(2));
	ASSERT_EQ(w.get_capacity(), 2u);
	w.push_back(w[0]);
	w.insert(0, w[2]);
	w.insert(4, w[1]);
	EXPECT_EQ(tracked_values(w), (std::vector<int>{ 1, 1, 2, 1, 1 }));
}

TEST_F(LocalVectorTracked, RemoveAt) {
	LocalVector<Tracked> v;
	for (int x : { 10, 20, 30, 40 }) {
		v.push_back(Tracked(x));
	}
	v.remove_at(1);
	EXPECT_EQ(tracked_values(v), (std::vector<int>{ 10, 30, 40 }));
	EXPECT_EQ(errors_of([&] { v.remove_at(3); }), error("Index p_index = 3 is out of bounds (count = 3).", "remove_at", LOCAL_VECTOR_H));
	EXPECT_EQ(errors_of([&] { v.remove_at_unordered(3); }), error("Index p_index = 3 is out of bounds (count = 3).", "remove_at_unordered", LOCAL_VECTOR_H));
	EXPECT_EQ(tracked_values(v), (std::vector<int>{ 10, 30, 40 }));

	// Unordered: the last element takes the removed one's place.
	v.remove_at_unordered(0);
	EXPECT_EQ(tracked_values(v), (std::vector<int>{ 40, 30 }));

	// Removing the last element only drops it: no assignment at all.
	const int assigned = Tracked::assigned();
	v.remove_at_unordered(1);
	EXPECT_EQ(Tracked::assigned(), assigned);
	EXPECT_EQ(tracked_values(v), (std::vector<int>{ 40 }));
	EXPECT_EQ(Tracked::alive(), 1);
}

TEST(LocalVector, RemoveAtOfPlainValues) {
	LocalVector<int> v = make({ 1, 2, 3, 4, 5 });
	v.remove_at(0);
	v.remove_at(3);
	EXPECT_EQ(items(v), (std::vector<int>{ 2, 3, 4 }));
	v.remove_at_unordered(0);
	EXPECT_EQ(items(v), (std::vector<int>{ 4, 3 }));
}

TEST(LocalVector, FindAndErase) {
	LocalVector<int> v = make({ 5, 6, 5, 7 });
	EXPECT_EQ(v.find(5), 0);
	EXPECT_EQ(v.find(7), 3);
	EXPECT_EQ(v.find(8), -1);

	EXPECT_EQ(errors_of([&] { v.erase(8); }), "");
	EXPECT_EQ(errors_of([&] { v.erase_unordered(8); }), "");
	EXPECT_EQ(items(v), (std::vector<int>{ 5, 6, 5, 7 }));

	v.erase(5);
	EXPECT_EQ(items(v), (std::vector<int>{ 6, 5, 7 }));
	v.erase_unordered(6);
	EXPECT_EQ(items(v), (std::vector<int>{ 7, 5 }));
}

TEST(LocalVector, ClearKeepsTheBufferResetFreesIt) {
	LocalVector<int> v;
	for (int i = 0; i < 20; i++) {
		v.push_back(i);
	}
	const int *buffer = v.ptr();
	const uint32_t capacity = v.get_capacity();
	v.clear();
	EXPECT_EQ(v.size(), 0u);
	for (int i = 0; i < 20; i++) {
		v.push_back(i);
	}
	EXPECT_EQ(v.ptr(), buffer);
	EXPECT_EQ(v.get_capacity(), capacity);

	v.reset();
	EXPECT_EQ(v.ptr(), nullptr);
	EXPECT_EQ(v.get_capacity(), 0u);
	EXPECT_EQ(v.size(), 0u);
	v.push_back(1);
	EXPECT_EQ(v.get_capacity(), 2u);
}

TEST_F(LocalVectorTracked, CopiesAndMoves) {
	LocalVector<Tracked> a;
	for (int x : { 1, 2, 3, 4, 5 }) {
		a.push_back(Tracked(x));
	}
	LocalVector<Tracked> b = a;
	EXPECT_EQ(tracked_values(b), tracked_values(a));
	EXPECT_NE(b.ptr(), a.ptr());

	// Assigning a shorter vector shrinks the count but keeps the buffer.
	LocalVector<Tracked> shorter;
	shorter.push_back(Tracked(9));
	const Tracked *buffer = b.ptr();
	const uint32_t capacity = b.get_capacity();
	b = shorter;
	EXPECT_EQ(tracked_values(b), (std::vector<int>{ 9 }));
	EXPECT_EQ(b.ptr(), buffer);
	EXPECT_EQ(b.get_capacity(), capacity);

	// Assigning a longer one grows by the growth rule.
	shorter = a;
	EXPECT_EQ(tracked_values(shorter), (std::vector<int>{ 1, 2, 3, 4, 5 }));
	shorter = shorter;
	EXPECT_EQ(tracked_values(shorter), (std::vector<int>{ 1, 2, 3, 4, 5 }));

	LocalVector<Tracked> moved(std::move(a));
	EXPECT_EQ(a.ptr(), nullptr);
	EXPECT_EQ(a.size(), 0u);
	EXPECT_EQ(tracked_values(moved), (std::vector<int>{ 1, 2, 3, 4, 5 }));
	b = std::move(moved);
	EXPECT_EQ(tracked_values(b), (std::vector<int>{ 1, 2, 3, 4, 5 }));
	EXPECT_EQ(moved.get_capacity(), 0u);

	LocalVector<Tracked> listed{ Tracked(7), Tracked(8) };
	EXPECT_EQ(tracked_values(listed), (std::vector<int>{ 7, 8 }));
}

TEST(LocalVectorDeathTest, FatalErrors) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	LocalVector<int> v = make({ 1, 2, 3 });
	EXPECT_DEATH(v[3] = 0, "FATAL: Index p_index = 3 is out of bounds .count = 3.");
	const LocalVector<int> &cv = v;
	EXPECT_DEATH(cv[3], "FATAL: Index p_index = 3 is out of bounds .count = 3.");

	LocalVector<Huge> huge;
	EXPECT_DEATH(huge.reserve(uint32_t(1) << 31), "ERROR: Out of memory");
	EXPECT_DEATH(huge.reserve(uint32_t(1) << 31), "at: reserve .core/templates/local_vector.h:");
}
