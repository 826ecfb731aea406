// The library's growable array.

#include "counted.h"
#include "library_fixture.h"

#include <velmor_cpp/templates/local_vector.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace velmor_test {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using velmor::LocalVector;

template <typename T>
std::vector<T> contents(const LocalVector<T> &p_vector) {
	return std::vector<T>(p_vector.begin(), p_vector.end());
}

using LocalVectorTest = LoadedLibraryTest;

TEST_F(LocalVectorTest, PushBackDoublesTheCapacityFromOne) {
	LocalVector<uint32_t> vector;
	std::vector<uint32_t> capacities;
	std::vector<size_t> requested;
	for (uint32_t i = 0; i < 9; i++) {
		harness.clear_records();
		vector.push_back(i);
		capacities.push_back(vector.get_capacity());
		for (const AllocatorCall &call : harness.allocator_calls()) {
			requested.push_back(call.bytes);
		}
	}

	EXPECT_THAT(capacities, ElementsAre(1, 2, 4, 4, 8, 8, 8, 8, 16));
	// No header: exactly capacity x element size.
	EXPECT_THAT(requested, ElementsAre(4, 8, 16, 32, 64));
	EXPECT_THAT(contents(vector), ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8));
}

TEST_F(LocalVectorTest, ReserveRoundsUpAndNeverShrinks) {
	LocalVector<uint32_t> vector;

	vector.reserve(5);
	EXPECT_EQ(vector.get_capacity(), 8u);
	EXPECT_EQ(vector.size(), 0u);

	harness.clear_records();
	vector.reserve(3);
	vector.reserve(8);
	EXPECT_EQ(vector.get_capacity(), 8u);
	EXPECT_TRUE(harness.allocator_calls().empty());
	EXPECT_TRUE(harness.reports().empty());
}

TEST_F(LocalVectorTest, ResizeZeroFillsPlainElements) {
	LocalVector<uint64_t> vector;
	vector.push_back(7);

	vector.resize(5);

	EXPECT_EQ(vector.get_capacity(), 8u);
	EXPECT_THAT(contents(vector), ElementsAre(7, 0, 0, 0, 0));

	vector.resize(2);
	EXPECT_EQ(vector.get_capacity(), 8u);
	EXPECT_THAT(contents(vector), ElementsAre(7, 0));
}

TEST_F(LocalVectorTest, ElementsWithConstructorsLiveExactlyWhileCounted) {
	Counted::reset_counts();
	{
		LocalVector<Counted> vector;
		vector.resize(3);
		EXPECT_EQ(Counted::alive(), 3);
		vector.push_back(Counted(4));
		EXPECT_EQ(Counted::alive(), 4);

		vector.resize(1);
		EXPECT_EQ(Counted::alive(), 1);
	}
	EXPECT_EQ(Counted::alive(), 0);
	EXPECT_EQ(harness.live_blocks(), 0u);
}

TEST_F(LocalVectorTest, RemoveAtKeepsTheOrderAndDestroysTheLastSlot) {
	Counted::reset_counts();
	LocalVector<Counted> vector;
	for (int i = 0; i < 4; i++) {
		vector.push_back(Counted(i));
	}
	const int alive = Counted::alive();

	vector.remove_at(1);

	EXPECT_EQ(Counted::alive(), alive - 1);
	ASSERT_EQ(vector.size(), 3u);
	EXPECT_EQ(vector[0].value, 0);
	EXPECT_EQ(vector[1].value, 2);
	EXPECT_EQ(vector[2].value, 3);
}

TEST_F(LocalVectorTest, RemoveAtOutOfRangeIsReportedAndChangesNothing) {
	LocalVector<uint32_t> vector;
	vector.push_back(1);
	vector.push_back(2);
	harness.clear_records();

	vector.remove_at(2);

	EXPECT_THAT(contents(vector), ElementsAre(1, 2));
	ASSERT_EQ(harness.reports().size(), 1u);
	EXPECT_EQ(harness.reports()[0].description, "Index p_index = 2 is out of bounds (count = 2).");
	EXPECT_EQ(harness.reports()[0].function, "remove_at");
	EXPECT_EQ(harness.reports()[0].file, "include/velmor_cpp/templates/local_vector.h");
	EXPECT_EQ(harness.reports()[0].line, 77);
}

TEST_F(LocalVectorTest, PushBackOfItsOwnElementSurvivesTheReallocation) {
	LocalVector<uint64_t> vector;
	vector.push_back(42);
	for (int i = 0; i < 8; i++) {
		vector.push_back(vector[vector.size() - 1]);
	}
	EXPECT_THAT(contents(vector), ::testing::Each(42u));
}

using LocalVectorDeathTest = LoadedLibraryTest;

TEST_F(LocalVectorDeathTest, AccessOutOfRangeStopsTheProcess) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	LocalVector<uint32_t> vector;
	vector.push_back(1);
	const LocalVector<uint32_t> &read_only = vector;

	EXPECT_DEATH(vector[1] = 5, AllOf(HasSubstr("FATAL: Index p_index = 1 is out of bounds (count = 1)."), HasSubstr("at: operator[] (include/velmor_cpp/templates/local_vector.h:175)")));
	EXPECT_DEATH((void)read_only[1], AllOf(HasSubstr("FATAL: Index p_index = 1 is out of bounds (count = 1)."), HasSubstr("at: operator[] (include/velmor_cpp/templates/local_vector.h:179)")));
}

TEST_F(LocalVectorDeathTest, RunningOutOfMemoryStopsTheProcess) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	struct Case {
		const char *where;
		void (*act)(LocalVector<uint32_t> &);
	};
	const Case cases[] = {
		{ "at: push_back (include/velmor_cpp/templates/local_vector.h:66)", [](LocalVector<uint32_t> &r_vector) { r_vector.push_back(1); } },
		{ "at: reserve (include/velmor_cpp/templates/local_vector.h:147)", [](LocalVector<uint32_t> &r_vector) { r_vector.reserve(4); } },
		{ "at: resize (include/velmor_cpp/templates/local_vector.h:164)", [](LocalVector<uint32_t> &r_vector) { r_vector.resize(4); } },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.where);
		LocalVector<uint32_t> vector;
		EXPECT_DEATH(
				{
					harness.fail_allocations(1);
					c.act(vector);
				},
				AllOf(HasSubstr("ERROR: Out of memory"), HasSubstr(c.where), HasSubstr("FATAL: Condition \"!data\" is true.")));
	}
}

} // namespace
} // namespace velmor_test
