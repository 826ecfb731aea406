// The copy-on-write buffer and the Vector built on it.

#include "counted.h"
#include "library_fixture.h"

#include <velmor_cpp/templates/cowdata.h>
#include <velmor_cpp/templates/vector.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace velmor_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using velmor::CowData;
using velmor::Vector;

constexpr const char *COWDATA_FILE = "include/velmor_cpp/templates/cowdata.h";

std::atomic<uint64_t> &refcount(const void *p_ptr) {
	return *reinterpret_cast<std::atomic<uint64_t> *>(const_cast<uint8_t *>(static_cast<const uint8_t *>(p_ptr)) - 16);
}

template <typename T>
std::vector<T> contents(const CowData<T> &p_data) {
	return std::vector<T>(p_data.ptr(), p_data.ptr() + p_data.size());
}

template <typename T>
void fill(CowData<T> &r_data, std::initializer_list<T> p_values) {
	ASSERT_EQ(r_data.resize(static_cast<int64_t>(p_values.size())), velmor::OK);
	int64_t i = 0;
	for (const T &value : p_values) {
		r_data.set(i++, value);
	}
}

using CowDataTest = LoadedLibraryTest;

TEST_F(CowDataTest, BlocksFollowThePowerOfTwoOfTheElementBytes) {
	struct Step {
		int64_t size;
		AllocatorCall::Kind kind; // the one allocator call expected
		size_t bytes;
		bool no_call;
	};
	// One-byte elements: block = 16-byte header + power of two >= size.
	const Step steps[] = {
		{ 5, AllocatorCall::ALLOC, 24, false },
		{ 8, AllocatorCall::ALLOC, 0, true }, // the 8-byte area already holds 8
		{ 9, AllocatorCall::REALLOC, 32, false },
		{ 16, AllocatorCall::ALLOC, 0, true },
		{ 17, AllocatorCall::REALLOC, 48, false },
		{ 9, AllocatorCall::REALLOC, 32, false }, // shrinking follows the power down
		{ 8, AllocatorCall::REALLOC, 24, false },
		{ 1, AllocatorCall::REALLOC, 17, false },
		{ 0, AllocatorCall::FREE, 0, false },
	};
	CowData<uint8_t> data;
	for (const Step &step : steps) {
		SCOPED_TRACE(step.size);
		harness.clear_records();

		ASSERT_EQ(data.resize(step.size), velmor::OK);

		EXPECT_EQ(data.size(), step.size);
		if (step.no_call) {
			EXPECT_TRUE(harness.allocator_calls().empty());
		} else {
			ASSERT_EQ(harness.allocator_calls().size(), 1u);
			EXPECT_EQ(harness.allocator_calls()[0].kind, step.kind);
			EXPECT_EQ(harness.allocator_calls()[0].bytes, step.bytes);
		}
	}
	EXPECT_EQ(data.ptr(), nullptr);
	EXPECT_EQ(harness.live_blocks(), 0u);
}

TEST_F(CowDataTest, ElementBytesRoundUpForWiderElements) {
	CowData<uint32_t> data;
	ASSERT_EQ(data.resize(3), velmor::OK); // 12 bytes -> 16
	ASSERT_EQ(harness.allocator_calls().size(), 1u);
	EXPECT_EQ(harness.allocator_calls()[0].bytes, 32u);
	EXPECT_EQ(refcount(data.ptr()).load(), 1u);
}

TEST_F(CowDataTest, ResizeToZeroOfASharedBufferOnlyDropsThisHandle) {
	CowData<int32_t> a;
	fill(a, { 1, 2, 3 });
	CowData<int32_t> b(a);
	EXPECT_EQ(b.ptr(), a.ptr());
	EXPECT_EQ(refcount(a.ptr()).load(), 2u);

	ASSERT_EQ(b.resize(0), velmor::OK);

	EXPECT_EQ(b.ptr(), nullptr);
	EXPECT_EQ(b.size(), 0);
	EXPECT_THAT(contents(a), ElementsAre(1, 2, 3));
	EXPECT_EQ(refcount(a.ptr()).load(), 1u);
}

TEST_F(CowDataTest, NegativeSizeIsRefused) {
	CowData<int32_t> data;
	fill(data, { 4, 5 });
	harness.clear_records();

	EXPECT_EQ(data.resize(-1), velmor::ERR_INVALID_PARAMETER);
	EXPECT_EQ(velmor::ERR_INVALID_PARAMETER, 31);

	EXPECT_THAT(contents(data), ElementsAre(4, 5));
	ASSERT_EQ(harness.reports().size(), 1u);
	EXPECT_EQ(harness.reports()[0].description, "Condition \"p_size < 0\" is true. Returning: ERR_INVALID_PARAMETER");
	EXPECT_EQ(harness.reports()[0].function, "resize");
	EXPECT_EQ(harness.reports()[0].file, COWDATA_FILE);
	EXPECT_EQ(harness.reports()[0].line, 349);
}

TEST_F(CowDataTest, SizeWhoseBytesDoNotFitIsRefused) {
	CowData<uint64_t> data;

	EXPECT_EQ(data.resize(INT64_MAX / 4), velmor::ERR_OUT_OF_MEMORY);

	EXPECT_EQ(data.size(), 0);
	EXPECT_TRUE(harness.allocator_calls().empty());
	ASSERT_EQ(harness.reports().size(), 1u);
	EXPECT_EQ(harness.reports()[0].description, "Condition \"!_get_alloc_size_checked(p_size, &alloc_size)\" is true. Returning: ERR_OUT_OF_MEMORY");
	EXPECT_EQ(harness.reports()[0].line, 368);
}

TEST_F(CowDataTest, CopyOfABlockBeingReleasedStaysEmpty) {
	CowData<int32_t> a;
	fill(a, { 1 });
	refcount(a.ptr()).store(0);

	CowData<int32_t> b(a);
	CowData<int32_t> c;
	c = a;

	EXPECT_EQ(b.ptr(), nullptr);
	EXPECT_EQ(c.ptr(), nullptr);
	refcount(a.ptr()).store(1);
}

TEST_F(CowDataTest, WritersCopyASharedBufferFirst) {
	CowData<int32_t> original;
	fill(original, { 1, 2, 3, 4 });

	struct Writer {
		const char *name;
		void (*write)(CowData<int32_t> &);
		std::vector<int32_t> expected;
	};
	const Writer writers[] = {
		{ "set", [](CowData<int32_t> &r_data) { r_data.set(0, 9); }, { 9, 2, 3, 4 } },
		{ "ptrw", [](CowData<int32_t> &r_data) { r_data.ptrw()[1] = 9; }, { 1, 9, 3, 4 } },
		{ "resize", [](CowData<int32_t> &r_data) { r_data.resize(2); }, { 1, 2 } },
		{ "remove_at", [](CowData<int32_t> &r_data) { r_data.remove_at(1); }, { 1, 3, 4 } },
	};
	for (const Writer &writer : writers) {
		SCOPED_TRACE(writer.name);
		CowData<int32_t> copy(original);

		writer.write(copy);

		EXPECT_NE(copy.ptr(), original.ptr());
		EXPECT_EQ(contents(copy), writer.expected);
		EXPECT_THAT(contents(original), ElementsAre(1, 2, 3, 4));
		EXPECT_EQ(refcount(original.ptr()).load(), 1u);
		EXPECT_EQ(refcount(copy.ptr()).load(), 1u);
	}
}

TEST_F(CowDataTest, FailedCopyOnWriteLeavesTheSharedBlockAlone) {
	CowData<int32_t> a;
	fill(a, { 1, 2, 3 });
	CowData<int32_t> b(a);
	harness.clear_records();

	harness.fail_allocations(1);
	b.set(0, 7);
	harness.fail_allocations(1);
	b.remove_at(0);
	harness.fail_allocations(1);
	EXPECT_EQ(b.resize(5), velmor::ERR_OUT_OF_MEMORY);

	EXPECT_EQ(b.ptr(), a.ptr());
	EXPECT_THAT(contents(a), ElementsAre(1, 2, 3));
	EXPECT_EQ(refcount(a.ptr()).load(), 2u);
	int copy_reports = 0;
	for (const Report &report : harness.reports()) {
		if (report.function == "_copy_on_write") {
			copy_reports++;
			EXPECT_EQ(report.description, "Parameter \"mem_new\" is null.");
			EXPECT_EQ(report.line, 320);
		}
	}
	EXPECT_EQ(copy_reports, 3);
}

TEST_F(CowDataTest, FailedAllocationsLeaveTheBufferAsItWas) {
	struct Case {
		const char *name;
		std::vector<int32_t> start;
		int64_t new_size;
		const char *function;
		int line;
	};
	const Case cases[] = {
		{ "fresh block", {}, 3, "resize", 375 },
		{ "growing", { 1, 2, 3, 4 }, 5, "_realloc", 431 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		CowData<int32_t> data;
		if (!c.start.empty()) {
			ASSERT_EQ(data.resize(static_cast<int64_t>(c.start.size())), velmor::OK);
			for (size_t i = 0; i < c.start.size(); i++) {
				data.set(static_cast<int64_t>(i), c.start[i]);
			}
		}
		harness.clear_records();
		harness.fail_allocations(1);

		EXPECT_EQ(data.resize(c.new_size), velmor::ERR_OUT_OF_MEMORY);

		EXPECT_EQ(contents(data), c.start);
		ASSERT_FALSE(harness.reports().empty());
		EXPECT_EQ(harness.reports().back().description, "Parameter \"mem_new\" is null.");
		EXPECT_EQ(harness.reports().back().function, c.function);
		EXPECT_EQ(harness.reports().back().line, c.line);
	}
}

TEST_F(CowDataTest, FailedShrinkKeepsTheOldBlockWithoutDestroyedElements) {
	Counted::reset_counts();
	{
		CowData<Counted> data;
		ASSERT_EQ(data.resize(8), velmor::OK);
		const Counted *block = data.ptr();
		harness.fail_allocations(1);

		EXPECT_EQ(data.resize(2), velmor::ERR_OUT_OF_MEMORY);

		EXPECT_EQ(data.size(), 2);
		EXPECT_EQ(data.ptr(), block);
		EXPECT_EQ(Counted::alive(), 2);
		EXPECT_EQ(harness.reports().back().function, "_realloc");

		// The buffer stays usable.
		ASSERT_EQ(data.resize(3), velmor::OK);
		EXPECT_EQ(Counted::alive(), 3);
	}
	EXPECT_EQ(Counted::alive(), 0);
}

TEST_F(CowDataTest, ElementsWithConstructorsAreConstructedAndDestroyed) {
	Counted::reset_counts();
	{
		CowData<Counted> a;
		ASSERT_EQ(a.resize(4), velmor::OK);
		EXPECT_EQ(Counted::constructed, 4);
		a.set(2, Counted(5));

		CowData<Counted> b(a);
		EXPECT_EQ(Counted::copied, 0);
		b.set(0, Counted(6)); // copies the four, then assigns
		EXPECT_EQ(Counted::copied, 4);
		EXPECT_EQ(b.get(2).value, 5);

		ASSERT_EQ(b.resize(1), velmor::OK);
		EXPECT_EQ(Counted::alive(), 4 + 1);
	}
	EXPECT_EQ(Counted::alive(), 0);
	EXPECT_EQ(harness.live_blocks(), 0u);
}

TEST_F(CowDataTest, RemoveAtKeepsTheOrder) {
	CowData<int32_t> data;
	fill(data, { 1, 2, 3, 4 });

	data.remove_at(1);
	EXPECT_THAT(contents(data), ElementsAre(1, 3, 4));

	// The last index only shrinks.
	data.remove_at(2);
	EXPECT_THAT(contents(data), ElementsAre(1, 3));

	data.remove_at(0);
	data.remove_at(0);
	EXPECT_EQ(data.ptr(), nullptr);
	EXPECT_TRUE(harness.reports().empty());
}

TEST_F(CowDataTest, IndexErrorsOfSetAndRemoveAtChangeNothing) {
	struct Case {
		const char *function;
		int line;
		int64_t index;
		void (*act)(CowData<int32_t> &, int64_t);
	};
	const Case cases[] = {
		{ "remove_at", 234, 3, [](CowData<int32_t> &r_data, int64_t p_index) { r_data.remove_at(p_index); } },
		{ "remove_at", 234, -1, [](CowData<int32_t> &r_data, int64_t p_index) { r_data.remove_at(p_index); } },
		{ "set", 213, 3, [](CowData<int32_t> &r_data, int64_t p_index) { r_data.set(p_index, 0); } },
		{ "set", 213, -1, [](CowData<int32_t> &r_data, int64_t p_index) { r_data.set(p_index, 0); } },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(std::string(c.function) + " " + std::to_string(c.index));
		CowData<int32_t> data;
		fill(data, { 1, 2, 3 });
		CowData<int32_t> other(data);
		harness.clear_records();

		c.act(data, c.index);

		EXPECT_THAT(contents(data), ElementsAre(1, 2, 3));
		EXPECT_EQ(data.ptr(), other.ptr()); // not even copied
		ASSERT_EQ(harness.reports().size(), 1u);
		EXPECT_EQ(harness.reports()[0].description, "Index p_index = " + std::to_string(c.index) + " is out of bounds (size() = 3).");
		EXPECT_EQ(harness.reports()[0].function, c.function);
		EXPECT_EQ(harness.reports()[0].line, c.line);
		EXPECT_EQ(harness.reports()[0].file, COWDATA_FILE);
	}
}

TEST_F(CowDataTest, FindReturnsTheFirstMatch) {
	CowData<int32_t> data;
	EXPECT_EQ(data.find(1), -1);
	fill(data, { 7, 8, 7 });
	EXPECT_EQ(data.find(7), 0);
	EXPECT_EQ(data.find(8), 1);
	EXPECT_EQ(data.find(9), -1);
}

using CowDataDeathTest = LoadedLibraryTest;

TEST_F(CowDataDeathTest, GetOutOfRangeStopsTheProcess) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	CowData<int32_t> data;
	fill(data, { 1, 2, 3 });

	EXPECT_DEATH((void)data.get(3), HasSubstr("FATAL: Index p_index = 3 is out of bounds (size() = 3)."));
	EXPECT_DEATH((void)data.get(-2), HasSubstr("FATAL: Index p_index = -2 is out of bounds (size() = 3)."));
}

using VectorTest = LoadedLibraryTest;

TEST_F(VectorTest, PushBackOnASharedBufferLeavesTheOtherHandleAlone) {
	Vector<int32_t> a;
	EXPECT_FALSE(a.push_back(1));
	EXPECT_FALSE(a.push_back(2));
	Vector<int32_t> b(a);

	EXPECT_FALSE(b.push_back(3));

	EXPECT_THAT(std::vector<int32_t>(a.begin(), a.end()), ElementsAre(1, 2));
	EXPECT_THAT(std::vector<int32_t>(b.begin(), b.end()), ElementsAre(1, 2, 3));
}

TEST_F(VectorTest, PushBackOfItsOwnElementSurvivesTheReallocation) {
	// Every append crosses into a new block; a reference into the old one
	// would be read after it was freed.
	Vector<int64_t> values;
	EXPECT_FALSE(values.push_back(42));
	for (int i = 0; i < 8; i++) {
		EXPECT_FALSE(values.push_back(values[values.size() - 1]));
	}
	EXPECT_EQ(values.size(), 9);
	for (int64_t value : values) {
		EXPECT_EQ(value, 42);
	}
}

TEST_F(VectorTest, FailedPushBackReportsAndReturnsTrue) {
	Vector<int32_t> data;
	EXPECT_FALSE(data.push_back(1));
	harness.clear_records();
	harness.fail_allocations(1);

	EXPECT_TRUE(data.push_back(2));

	EXPECT_EQ(data.size(), 1);
	ASSERT_FALSE(harness.reports().empty());
	const Report &report = harness.reports().back();
	EXPECT_EQ(report.description, "Condition \"err\" is true. Returning: true");
	EXPECT_EQ(report.function, "push_back");
	EXPECT_EQ(report.file, "include/velmor_cpp/templates/vector.h");
	EXPECT_EQ(report.line, 319);
}

} // namespace
} // namespace velmor_test
