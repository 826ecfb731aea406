#include "core/templates/vector.h"

#include "container_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace container_test;

namespace {

const char *const VECTOR_H = "core/templates/vector.h";
const char *const COWDATA_H = "core/templates/cowdata.h";

template <typename T>
std::vector<T> items(const Vector<T> &p_vector) {
	return std::vector<T>(p_vector.ptr(), p_vector.ptr() + p_vector.size());
}

std::vector<int> tracked_values(const Vector<Tracked> &p_vector) {
	std::vector<int> out;
	for (int64_t i = 0; i < p_vector.size(); i++) {
		out.push_back(p_vector[i].get());
	}
	return out;
}

} // namespace

TEST(Vector, FindAndRfind) {
	const Vector<int> v{ 5, 7, 5, 9 };
	struct Case {
		int value;
		int64_t from;
		int64_t find;
		int64_t rfind;
	};
	const Case cases[] = {
		{ 5, 0, 0, 0 },
		{ 5, 1, 2, 0 },
		{ 5, 3, -1, 2 },
		{ 5, -1, -1, 2 }, // -1: the last element only / the whole vector backwards
		{ 9, -1, 3, 3 },
		{ 5, -2, 2, 2 },
		{ 5, -4, 0, 0 },
		{ 5, -5, -1, -1 }, // -size - 1
		{ 5, 4, -1, -1 }, // at the size, even though 5 is present
		{ 9, 100, -1, -1 },
		{ 8, 0, -1, -1 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << "value " << c.value << " from " << c.from);
		EXPECT_EQ(v.find(c.value, c.from), c.find);
		EXPECT_EQ(v.rfind(c.value, c.from), c.rfind);
	}
	EXPECT_EQ(v.find(9), 3);
	EXPECT_EQ(v.rfind(5), 2);

	const Vector<int> empty;
	EXPECT_EQ(empty.find(1), -1);
	EXPECT_EQ(empty.find(1, -1), -1);
	EXPECT_EQ(empty.rfind(1), -1);
	EXPECT_FALSE(empty.has(1));
	EXPECT_EQ(empty.count(1), 0);
	EXPECT_TRUE(v.has(7));
	EXPECT_FALSE(v.has(8));
	EXPECT_EQ(v.count(5), 2);
}

TEST(Vector, NaNIsNeverFound) {
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const Vector<float> v{ 1.0f, nan, 2.0f, nan };
	EXPECT_EQ(v.find(nan), -1);
	EXPECT_EQ(v.rfind(nan), -1);
	EXPECT_EQ(v.count(nan), 0);
	EXPECT_FALSE(v.has(nan));
	EXPECT_EQ(v.find(2.0f), 2);
}

TEST(Vector, Slice) {
	const Vector<char> v{ 'a', 'b', 'c', 'd' };
	struct Case {
		int64_t begin;
		int64_t end;
		std::string expected;
	};
	const Case cases[] = {
		{ 1, 3, "bc" },
		{ -2, 4, "cd" },
		{ 0, 100, "abcd" },
		{ -100, 2, "ab" },
		{ 2, 2, "" },
		{ 0, -1, "abc" },
		{ -1, INT64_MAX, "d" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << "slice(" << c.begin << ", " << c.end << ")");
		Vector<char> result;
		EXPECT_EQ(errors_of([&] { result = v.slice(c.begin, c.end); }), "");
		EXPECT_EQ(std::string(result.ptr(), result.ptr() + result.size()), c.expected);
	}
	EXPECT_EQ(items(v.slice(2)), (std::vector<char>{ 'c', 'd' }));

	Vector<char> result{ 'x' };
	EXPECT_EQ(errors_of([&] { result = v.slice(3, 1); }), error("Condition \"begin > end\" is true. Returning: result", "slice", VECTOR_H));
	EXPECT_TRUE(result.is_empty());

	const Vector<char> empty;
	EXPECT_EQ(errors_of([&] { result = empty.slice(3, 1); }), "");
	EXPECT_TRUE(result.is_empty());
}

class VectorTracked : public TrackedTest {};

TEST_F(VectorTracked, SliceCopiesTheRangeIntoAFreshBlock) {
	Vector<Tracked> v;
	for (int i = 0; i < 5; i++) {
		v.push_back(Tracked(i));
	}
	Vector<Tracked> s = v.slice(1, 4);
	EXPECT_EQ(tracked_values(s), (std::vector<int>{ 1, 2, 3 }));
	EXPECT_NE(s.ptr(), v.ptr());
	EXPECT_EQ(cow_header(v.ptr()).refcount, 1u);
}

TEST_F(VectorTracked, AppendArray) {
	Vector<Tracked> v;
	v.push_back(Tracked(1));
	v.push_back(Tracked(2));
	v.append_array(v);
	EXPECT_EQ(tracked_values(v), (std::vector<int>{ 1, 2, 1, 2 }));

	Vector<Tracked> other;
	other.push_back(Tracked(3));
	Vector<Tracked> keep = v;
	v.append_array(other);
	EXPECT_EQ(tracked_values(v), (std::vector<int>{ 1, 2, 1, 2, 3 }));
	EXPECT_EQ(tracked_values(keep), (std::vector<int>{ 1, 2, 1, 2 }));
	EXPECT_EQ(tracked_values(other), (std::vector<int>{ 3 }));

	const Tracked *before = v.ptr();
	v.append_array(Vector<Tracked>());
	EXPECT_EQ(v.ptr(), before);
}

TEST(Vector, AppendArrayOfPlainValues) {
	Vector<int> v{ 1, 2 };
	v.append_array(v);
	v.append_array(Vector<int>{ 3 });
	EXPECT_EQ(items(v), (std::vector<int>{ 1, 2, 1, 2, 3 }));
	Vector<int> empty;
	empty.append_array(v);
	EXPECT_EQ(items(empty), items(v));
}

TEST_F(VectorTracked, EraseRemovesTheFirstOccurrenceOnly) {
	Vector<Tracked> v;
	for (int x : { 4, 6, 4, 8 }) {
		v.push_back(Tracked(x));
	}
	EXPECT_TRUE(v.erase(Tracked(4)));
	EXPECT_EQ(tracked_values(v), (std::vector<int>{ 6, 4, 8 }));

	Vector<Tracked> shared = v;
	const int copies = Tracked::copy_constructed;
	EXPECT_FALSE(v.erase(Tracked(5)));
	EXPECT_EQ(Tracked::copy_constructed, copies);
	EXPECT_EQ(v.ptr(), shared.ptr());
}

TEST(Vector, Reverse) {
	struct Case {
		std::vector<int> input;
		std::vector<int> expected;
	};
	const Case cases[] = {
		{ { 1, 2, 3 }, { 3, 2, 1 } },
		{ { 1, 2, 3, 4 }, { 4, 3, 2, 1 } },
		{ { 1 }, { 1 } },
		{ {}, {} },
	};
	for (const Case &c : cases) {
		Vector<int> v;
		for (int x : c.input) {
			v.push_back(x);
		}
		Vector<int> original = v;
		v.reverse();
		EXPECT_EQ(items(v), c.expected);
		EXPECT_EQ(items(original), c.input);
	}
}

TEST(Vector, FillAssignsEveryElement) {
	Vector<int> v{ 1, 2, 3 };
	Vector<int> shared = v;
	v.fill(v[1]);
	EXPECT_EQ(items(v), (std::vector<int>{ 2, 2, 2 }));
	EXPECT_EQ(items(shared), (std::vector<int>{ 1, 2, 3 }));
	Vector<int> empty;
	empty.fill(5);
	EXPECT_TRUE(empty.is_empty());
}

TEST(Vector, DuplicateCopiesAtTheFirstWrite) {
	Vector<int> v{ 1, 2, 3 };
	Vector<int> d = v.duplicate();
	EXPECT_EQ(d.ptr(), v.ptr());
	d.write[0] = 10;
	EXPECT_NE(d.ptr(), v.ptr());
	EXPECT_EQ(items(v), (std::vector<int>{ 1, 2, 3 }));
	EXPECT_EQ(items(d), (std::vector<int>{ 10, 2, 3 }));
	// A second write goes to the now private block.
	const int *block = d.ptr();
	d.write[1] = 20;
	EXPECT_EQ(d.ptr(), block);
}

TEST(Vector, ToByteArray) {
	const Vector<int32_t> v{ 1, 2 };
	const std::vector<uint8_t> expected = { 1, 0, 0, 0, 2, 0, 0, 0 }; // little-endian targets only
	EXPECT_EQ(items(v.to_byte_array()), expected);
	EXPECT_TRUE(Vector<double>().to_byte_array().is_empty());
}

TEST(Vector, NegativeReserveIsRefused) {
	Vector<int> v{ 1 };
	Error err = OK;
	EXPECT_EQ(errors_of([&] { err = v.reserve(-1); }), error("Condition \"p_size < 0\" is true. Returning: ERR_INVALID_PARAMETER", "reserve", VECTOR_H));
	EXPECT_EQ(err, ERR_INVALID_PARAMETER);
	EXPECT_EQ(errors_of([&] { err = v.reserve_exact(-1); }), error("Condition \"p_size < 0\" is true. Returning: ERR_INVALID_PARAMETER", "reserve_exact", VECTOR_H));
	EXPECT_EQ(err, ERR_INVALID_PARAMETER);
	EXPECT_EQ(items(v), (std::vector<int>{ 1 }));

	EXPECT_EQ(v.reserve(5), OK);
	EXPECT_EQ(cow_header(v.ptr()).capacity, 5u);
	EXPECT_EQ(v.reserve_exact(6), OK);
	EXPECT_EQ(cow_header(v.ptr()).capacity, 6u);
	EXPECT_EQ(v.reserve(7), OK);
	EXPECT_EQ(cow_header(v.ptr()).capacity, 9u);
}

TEST(Vector, SetOutOfRangeOnlyReports) {
	Vector<int> v{ 1, 2, 3 };
	Vector<int> shared = v;
	EXPECT_EQ(errors_of([&] { v.set(3, 9); }), error("Index p_index = 3 is out of bounds (size() = 3).", "set", COWDATA_H));
	EXPECT_EQ(v.ptr(), shared.ptr());
	v.set(2, 9);
	EXPECT_EQ(items(v), (std::vector<int>{ 1, 2, 9 }));
	EXPECT_EQ(items(shared), (std::vector<int>{ 1, 2, 3 }));
}

TEST_F(VectorTracked, ElementsOfTheSameVectorCanBeAddedBack) {
	Vector<Tracked> v;
	v.push_back(Tracked(1));
	v.push_back(Tracked(2));
	ASSERT_EQ(cow_header(v.ptr()).capacity, 2u); // full: the next append moves the block
	EXPECT_FALSE(v.push_back(v[0]));
	EXPECT_EQ(v.insert(0, v[2]), OK);
	EXPECT_FALSE(v.append(v[3]));
	EXPECT_EQ(tracked_values(v), (std::vector<int>{ 1, 1, 2, 1, 1 }));
}

TEST(Vector, PushBackGrowsAndInsertChecksPositions) {
	Vector<int> v;
	EXPECT_FALSE(v.push_back(1));
	EXPECT_EQ(cow_header(v.ptr()).capacity, 2u);
	EXPECT_FALSE(v.push_back(2));
	EXPECT_FALSE(v.push_back(3));
	EXPECT_EQ(cow_header(v.ptr()).capacity, 3u);
	Vector<int> shared = v;
	EXPECT_FALSE(v.push_back(4)); // shared and full: copied with room to grow
	EXPECT_EQ(cow_header(v.ptr()).capacity, 5u);
	EXPECT_EQ(shared.size(), 3);

	Error err = OK;
	EXPECT_EQ(errors_of([&] { err = v.insert(6, 0); }), error("Index p_pos = 6 is out of bounds (new_size = 5).", "insert", COWDATA_H));
	EXPECT_EQ(err, ERR_INVALID_PARAMETER);
	EXPECT_EQ(v.insert(4, 5), OK);
	v.remove_at(0);
	EXPECT_EQ(items(v), (std::vector<int>{ 2, 3, 4, 5 }));
	v.clear();
	EXPECT_EQ(v.ptr(), nullptr);
}

TEST(Vector, FailedGrowthIsReported) {
	Vector<uint64_t> v{ 1, 2 };
	Error err = OK;
	std::string out = errors_of([&] { err = v.resize(int64_t(1) << 57); });
	EXPECT_EQ(err, ERR_OUT_OF_MEMORY);
	EXPECT_THAT(out, testing::HasSubstr(error("Parameter \"mem_new\" is null.", "_realloc_exact", COWDATA_H)));
	EXPECT_EQ(items(v), (std::vector<uint64_t>{ 1, 2 }));
}

TEST(Vector, SortAndBsearch) {
	Vector<int> v{ 5, 3, 9, 1, 3 };
	Vector<int> shared = v;
	v.sort();
	EXPECT_EQ(items(v), (std::vector<int>{ 1, 3, 3, 5, 9 }));
	EXPECT_EQ(items(shared), (std::vector<int>{ 5, 3, 9, 1, 3 }));

	struct Greater {
		bool operator()(int p_a, int p_b) const { return p_a > p_b; }
	};
	v.sort_custom<Greater>();
	EXPECT_EQ(items(v), (std::vector<int>{ 9, 5, 3, 3, 1 }));

	// A comparator built from arguments.
	struct ByDistance {
		int centre;
		explicit ByDistance(int p_centre) :
				centre(p_centre) {}
		bool operator()(int p_a, int p_b) const { return std::abs(p_a - centre) < std::abs(p_b - centre); }
	};
	Vector<int> w{ 1, 9, 4, 6 };
	w.sort_custom<ByDistance>(5);
	EXPECT_EQ(w[0] + w[1], 10); // 4 and 6
	EXPECT_EQ(w[3], 9);

	v.sort();
	EXPECT_EQ(v.bsearch(3, true), 1);
	EXPECT_EQ(v.bsearch(3, false), 3);
	EXPECT_EQ(v.bsearch(0), 0);
	EXPECT_EQ(v.bsearch(10), 5);
	EXPECT_EQ(Vector<int>().bsearch(3), 0);

	// Sorting a single shared element changes nothing, so copies nothing.
	Vector<int> one{ 1 };
	Vector<int> one_shared = one;
	one.sort();
	EXPECT_EQ(one.ptr(), one_shared.ptr());
}

TEST(VectorDeathTest, BadIndicesStopTheProgram) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	Vector<int> v{ 1, 2, 3 };
	EXPECT_DEATH(v.write[3] = 0, "FATAL: Index p_index = 3 is out of bounds ...Vector<T> ...this..->_cowdata.size.. = 3.");
	EXPECT_DEATH(v.write[-1] = 0, "FATAL: Index p_index = -1 is out of bounds");
	EXPECT_DEATH(v.write[5] = 0, "at: operator.. .core/templates/vector.h:");
	EXPECT_DEATH(v.get(3), "FATAL: Index p_index = 3 is out of bounds .size.. = 3.");
	EXPECT_DEATH(v[3], "FATAL: Index p_index = 3 is out of bounds .size.. = 3.");
}
