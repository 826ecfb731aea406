// The doubly linked list with its shared record.

#include "counted.h"
#include "library_fixture.h"

#include <velmor_cpp/templates/list.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace velmor_test {
namespace {

using ::testing::ElementsAre;
using velmor::List;

std::vector<int> contents(List<int> &p_list) {
	std::vector<int> values;
	for (int value : p_list) {
		values.push_back(value);
	}
	return values;
}

using ListTest = LoadedLibraryTest;

TEST_F(ListTest, KeepsOrderThroughPushesAndErasures) {
	List<int> list;
	list.push_back(2);
	list.push_back(3);
	list.push_front(1);
	List<int>::Element *four = list.push_back(4);
	EXPECT_THAT(contents(list), ElementsAre(1, 2, 3, 4));
	EXPECT_EQ(list.size(), 4);

	EXPECT_TRUE(list.erase(list.front()->next()));
	EXPECT_TRUE(list.erase(four));
	EXPECT_THAT(contents(list), ElementsAre(1, 3));
	EXPECT_EQ(list.back()->get(), 3);

	list.pop_front();
	list.pop_back();
	EXPECT_TRUE(list.is_empty());
	EXPECT_EQ(list.front(), nullptr);
	// The shared record goes with the last element.
	EXPECT_EQ(harness.live_blocks(), 0u);
	EXPECT_TRUE(harness.reports().empty());
}

TEST_F(ListTest, NodesAndRecordComeFromTheRuntimeAllocator) {
	Counted::reset_counts();
	{
		List<Counted> list;
		list.push_back(Counted(1));
		list.push_back(Counted(2));
		EXPECT_EQ(harness.live_blocks(), 3u); // record + two nodes
	}
	EXPECT_EQ(Counted::alive(), 0);
	EXPECT_EQ(harness.live_blocks(), 0u);
}

TEST_F(ListTest, ErasingAnElementOfAnotherListIsRefused) {
	List<int> mine;
	List<int> other;
	mine.push_back(1);
	List<int>::Element *foreign = other.push_back(2);

	EXPECT_FALSE(mine.erase(foreign));
	List<int> empty;
	EXPECT_FALSE(empty.erase(foreign));

	EXPECT_THAT(contents(mine), ElementsAre(1));
	EXPECT_THAT(contents(other), ElementsAre(2));
	ASSERT_EQ(harness.reports().size(), 2u);
	for (const Report &report : harness.reports()) {
		EXPECT_EQ(report.description, "Condition \"p_I->data != this\" is true. Returning: false");
		EXPECT_EQ(report.function, "erase");
		EXPECT_EQ(report.file, "include/velmor_cpp/templates/list.h");
		EXPECT_EQ(report.line, 232);
	}
}

TEST_F(ListTest, FindEraseByValueAndCopy) {
	List<int> list;
	for (int value : { 5, 6, 5, 7 }) {
		list.push_back(value);
	}
	EXPECT_EQ(list.find(8), nullptr);
	EXPECT_TRUE(list.erase(5)); // the first one
	EXPECT_FALSE(list.erase(8));

	List<int> copy(list);
	list.clear();

	EXPECT_THAT(contents(copy), ElementsAre(6, 5, 7));
	EXPECT_TRUE(list.is_empty());
}

TEST_F(ListTest, PushWithoutMemoryAddsNothing) {
	List<int> list;
	harness.fail_allocations(1);
	EXPECT_EQ(list.push_back(1), nullptr);
	EXPECT_TRUE(list.is_empty());

	list.push_back(1);
	harness.fail_allocations(1);
	EXPECT_EQ(list.push_front(0), nullptr);
	EXPECT_THAT(contents(list), ElementsAre(1));
}

} // namespace
} // namespace velmor_test
