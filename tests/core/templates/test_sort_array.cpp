#include "core/templates/sort_array.h"

#include "container_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace container_test;

namespace {

const char *const SORT_ARRAY_H = "core/templates/sort_array.h";

// Counts its calls.
struct CountingLess {
	int *calls;
	bool operator()(int p_a, int p_b) const {
		(*calls)++;
		return p_a < p_b;
	}
};

struct AlwaysTrue {
	bool operator()(int, int) const { return true; }
};

// Answers at random: contradicts itself, and differently on each call.
struct CoinFlip {
	std::mt19937 *rng;
	bool operator()(int, int) const { return ((*rng)() & 1) != 0; }
};

// Exactly sized heap copy, so that the sanitizer build sees any access
// outside the array.
template <typename T>
std::unique_ptr<T[]> exact_copy(const std::vector<T> &p_values) {
	std::unique_ptr<T[]> out(new T[p_values.size()]);
	std::copy(p_values.begin(), p_values.end(), out.get());
	return out;
}

template <typename T>
std::vector<T> as_vector(const T *p_array, size_t p_len) {
	return std::vector<T>(p_array, p_array + p_len);
}

// Bit patterns, so that NaNs compare equal when checking that the sort kept
// every element.
template <typename F, typename U>
std::vector<U> sorted_bits(const F *p_array, size_t p_len) {
	std::vector<U> bits(p_len);
	for (size_t i = 0; i < p_len; i++) {
		memcpy(&bits[i], &p_array[i], sizeof(U));
	}
	std::sort(bits.begin(), bits.end());
	return bits;
}

std::vector<int> random_ints(size_t p_len, uint32_t p_seed, int p_range) {
	std::mt19937 rng(p_seed);
	std::vector<int> out(p_len);
	for (int &x : out) {
		x = int(rng() % uint32_t(p_range));
	}
	return out;
}

} // namespace

TEST(SortArray, ZeroOrOneElementIsLeftAlone) {
	int calls = 0;
	SortArray<int, CountingLess> sorter{ CountingLess{ &calls } };
	int one = 3;
	sorter.sort(&one, 1);
	sorter.sort(nullptr, 0);
	EXPECT_EQ(calls, 0);
	EXPECT_EQ(one, 3);
}

TEST(SortArray, SmallRangesAreLeftToTheInsertionPass) {
	int calls = 0;
	SortArray<int, CountingLess> sorter{ CountingLess{ &calls } };
	std::vector<int> values = random_ints(17, 1, 1000);
	std::vector<int> work = values;

	sorter.introsort(0, 16, work.data(), 8);
	EXPECT_EQ(calls, 0);
	EXPECT_EQ(work, values);

	sorter.introsort(0, 17, work.data(), 8); // one partition step
	EXPECT_GT(calls, 0);

	for (size_t len : { size_t(16), size_t(17) }) {
		std::vector<int> v = random_ints(len, 7, 1000);
		std::vector<int> expected = v;
		std::sort(expected.begin(), expected.end());
		sorter.sort(v.data(), int64_t(len));
		EXPECT_EQ(v, expected) << len;
	}
}

TEST(SortArray, DepthLimitFallsBackToHeapSort) {
	SortArray<int> sorter;
	EXPECT_EQ(sorter.bitlog(64) * 2, 12);
	EXPECT_EQ(sorter.bitlog(1), 0);
	EXPECT_EQ(sorter.bitlog(10000), 13);

	// With no depth left the range is heap-sorted at once, completely.
	std::vector<int> v = random_ints(64, 3, 50);
	std::vector<int> expected = v;
	std::sort(expected.begin(), expected.end());
	sorter.introsort(0, 64, v.data(), 0);
	EXPECT_EQ(v, expected);

	for (size_t len : { size_t(2), size_t(3), size_t(17), size_t(100), size_t(101) }) {
		std::vector<int> h = random_ints(len, uint32_t(len), 30);
		std::vector<int> hs = h;
		std::sort(hs.begin(), hs.end());
		sorter.heap_sort(0, int64_t(len), h.data());
		EXPECT_EQ(h, hs) << len;
	}
}

TEST(SortArray, SortsLargeArraysOfEveryShape) {
	constexpr int N = 10000;
	struct Case {
		const char *name;
		std::vector<int> values;
	};
	std::vector<Case> cases;
	std::vector<int> ascending(N), descending(N), equal(N, 7), organ(N), sawtooth(N);
	for (int i = 0; i < N; i++) {
		ascending[i] = i;
		descending[i] = N - i;
		organ[i] = i < N / 2 ? i : N - i;
		sawtooth[i] = i % 17;
	}
	cases.push_back({ "ascending", ascending });
	cases.push_back({ "descending", descending });
	cases.push_back({ "all equal", equal });
	cases.push_back({ "organ pipe", organ });
	cases.push_back({ "sawtooth", sawtooth });
	cases.push_back({ "random", random_ints(N, 11, 1 << 30) });
	cases.push_back({ "few values", random_ints(N, 12, 3) });

	SortArray<int> sorter;
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		std::unique_ptr<int[]> work = exact_copy(c.values);
		sorter.sort(work.get(), N);
		std::vector<int> expected = c.values;
		std::sort(expected.begin(), expected.end());
		EXPECT_EQ(as_vector(work.get(), N), expected);
	}

	// Every length around the thresholds.
	for (int len = 2; len < 200; len++) {
		std::vector<int> v = random_ints(size_t(len), uint32_t(len) * 31u, len / 2 + 1);
		std::unique_ptr<int[]> work = exact_copy(v);
		sorter.sort(work.get(), len);
		std::sort(v.begin(), v.end());
		ASSERT_EQ(as_vector(work.get(), size_t(len)), v) << len;
	}
}

class SortArrayTracked : public TrackedTest {};

TEST_F(SortArrayTracked, SortsNonTrivialElements) {
	std::vector<int> values = random_ints(300, 5, 100);
	{
		std::vector<Tracked> v(values.begin(), values.end());
		SortArray<Tracked> sorter;
		sorter.sort(v.data(), int64_t(v.size()));
		std::sort(values.begin(), values.end());
		for (size_t i = 0; i < v.size(); i++) {
			ASSERT_EQ(v[i].get(), values[i]) << i;
		}
	}
}

TEST(SortArray, Bisect) {
	const int a[] = { 1, 2, 2, 2, 3 };
	struct Case {
		int value;
		bool before;
		int64_t expected;
	};
	const Case cases[] = {
		{ 2, true, 1 },
		{ 2, false, 4 },
		{ 0, true, 0 },
		{ 0, false, 0 },
		{ 4, true, 5 },
		{ 4, false, 5 },
		{ 1, false, 1 },
		{ 3, true, 4 },
	};
	SortArray<int> sorter;
	for (const Case &c : cases) {
		EXPECT_EQ(sorter.bisect(a, 5, c.value, c.before), c.expected) << c.value << " " << c.before;
	}
	EXPECT_EQ(sorter.bisect(nullptr, 0, 2, true), 0);
	EXPECT_EQ(sorter.bisect(nullptr, 0, 2, false), 0);
}

TEST(SortArray, ValidationReportsAContradictoryComparator) {
	std::vector<int> values(40);
	for (int i = 0; i < 40; i++) {
		values[size_t(i)] = i;
	}
	std::unique_ptr<int[]> work = exact_copy(values);
	SortArray<int, AlwaysTrue, true> sorter;
	std::string out = errors_of([&] { sorter.sort(work.get(), 40); });

	const std::string insert_report = error("bad comparison function; sorting will be broken", "unguarded_linear_insert", SORT_ARRAY_H);
	EXPECT_THAT(out, testing::HasSubstr(insert_report));
	// Nothing but these reports is printed.
	std::string rest = out;
	for (const char *fn : { "unguarded_linear_insert", "partitioner" }) {
		const std::string r = error("bad comparison function; sorting will be broken", fn, SORT_ARRAY_H);
		for (size_t at = rest.find(r); at != std::string::npos; at = rest.find(r)) {
			rest.erase(at, r.size());
		}
	}
	EXPECT_EQ(rest, "");
	EXPECT_EQ((sorted_bits<int, int>(work.get(), 40)), values);

	// The same comparator without validation: silent, and nothing is lost.
	std::unique_ptr<int[]> quiet = exact_copy(values);
	SortArray<int, AlwaysTrue> unchecked;
	EXPECT_EQ(errors_of([&] { unchecked.sort(quiet.get(), 40); }), "");
	EXPECT_EQ((sorted_bits<int, int>(quiet.get(), 40)), values);
}

// A comparator that is not a strict weak order must never make a scan leave
// the array, with or without validation. The sanitizer build checks the
// bounds (the arrays are exactly sized); both builds check that the result
// is a permutation of the input.
TEST(SortArray, NaNsNeverMakeTheSortLeaveTheArray) {
	const float nan = std::numeric_limits<float>::quiet_NaN();
	SortArray<float> sorter;
	SortArray<float, Comparator<float>, true> validating;
	const std::string insert_report = error("bad comparison function; sorting will be broken", "unguarded_linear_insert", SORT_ARRAY_H);

	// Sorts with and without validation and answers what the validating
	// sort printed.
	auto check_sort = [&](const std::vector<float> &p_values) {
		const size_t len = p_values.size();
		const std::vector<uint32_t> expected = sorted_bits<float, uint32_t>(p_values.data(), len);
		std::unique_ptr<float[]> work = exact_copy(p_values);
		EXPECT_EQ(errors_of([&] { sorter.sort(work.get(), int64_t(len)); }), "");
		EXPECT_EQ((sorted_bits<float, uint32_t>(work.get(), len)), expected);

		std::unique_ptr<float[]> checked = exact_copy(p_values);
		std::string out = errors_of([&] { validating.sort(checked.get(), int64_t(len)); });
		EXPECT_EQ((sorted_bits<float, uint32_t>(checked.get(), len)), expected);
		return out;
	};

	// The NaN in the middle becomes the first pivot, the partition swaps
	// the zeros behind it, and the insertion pass then finds no element at
	// position 0 that stops a zero from scanning further down.
	for (size_t len : { size_t(33), size_t(65), size_t(1001) }) {
		SCOPED_TRACE(testing::Message() << "length " << len);
		std::vector<float> values(len, 2.0f);
		values[0] = 5.0f;
		for (size_t i = 1; i < len / 2; i++) {
			values[i] = 0.0f;
		}
		values[len / 2] = nan;
		values[len - 1] = 1.0f;
		std::string out = check_sort(values);
		EXPECT_THAT(out, testing::HasSubstr(insert_report));
	}

	// A few NaNs at random places in random data.
	std::mt19937 rng(1);
	int failed_trial = -1;
	testing::internal::CaptureStderr(); // the validating sorts' reports
	for (int trial = 0; trial < 4000 && failed_trial < 0; trial++) {
		const size_t len = 17 + rng() % 60;
		std::vector<float> values(len);
		for (float &x : values) {
			x = float(rng() % 100);
		}
		const uint32_t nans = 1 + rng() % 3;
		for (uint32_t k = 0; k < nans; k++) {
			values[rng() % len] = nan;
		}
		const std::vector<uint32_t> expected = sorted_bits<float, uint32_t>(values.data(), len);
		std::unique_ptr<float[]> work = exact_copy(values);
		sorter.sort(work.get(), int64_t(len));
		std::unique_ptr<float[]> checked = exact_copy(values);
		validating.sort(checked.get(), int64_t(len));
		if (sorted_bits<float, uint32_t>(work.get(), len) != expected || sorted_bits<float, uint32_t>(checked.get(), len) != expected) {
			failed_trial = trial;
		}
	}
	testing::internal::GetCapturedStderr();
	EXPECT_EQ(failed_trial, -1);

	// Doubles, all NaN but one.
	std::vector<double> doubles(50, std::numeric_limits<double>::quiet_NaN());
	doubles[49] = -1.0;
	std::unique_ptr<double[]> work = exact_copy(doubles);
	SortArray<double>().sort(work.get(), 50);
	EXPECT_EQ((sorted_bits<double, uint64_t>(work.get(), 50)), (sorted_bits<double, uint64_t>(doubles.data(), 50)));
}

TEST(SortArray, RandomAnswersNeverMakeTheSortLeaveTheArray) {
	for (uint32_t seed = 0; seed < 30; seed++) {
		for (size_t len : { size_t(17), size_t(64), size_t(500) }) {
			SCOPED_TRACE(testing::Message() << "seed " << seed << ", length " << len);
			std::vector<int> values = random_ints(len, seed, 1000);
			std::mt19937 rng(seed);

			std::unique_ptr<int[]> work = exact_copy(values);
			SortArray<int, CoinFlip> sorter{ CoinFlip{ &rng } };
			sorter.sort(work.get(), int64_t(len));
			std::vector<int> expected = values;
			std::sort(expected.begin(), expected.end());
			ASSERT_EQ((sorted_bits<int, int>(work.get(), len)), expected);

			std::unique_ptr<int[]> checked = exact_copy(values);
			SortArray<int, CoinFlip, true> validating{ CoinFlip{ &rng } };
			errors_of([&] { validating.sort(checked.get(), int64_t(len)); });
			ASSERT_EQ((sorted_bits<int, int>(checked.get(), len)), expected);
		}
	}
}
