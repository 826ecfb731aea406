// Memory of the library: the runtime's allocator behind Memory, the 16-byte
// header of padded blocks, memnew, memdelete and memnew_arr.

#include "library_fixture.h"

#include <velmor_cpp/core/memory.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace velmor_test {
namespace {

using velmor::Memory;

using MemoryTest = LoadedLibraryTest;

// Reports the library made itself (the harness also records the runtime's).
std::vector<Report> library_reports(const InterfaceHarness &p_harness) {
	std::vector<Report> reports;
	for (const Report &report : p_harness.reports()) {
		if (report.file.rfind("core/os/", 0) != 0) {
			reports.push_back(report);
		}
	}
	return reports;
}

TEST_F(MemoryTest, AllocRequestsTheHeaderOnlyWhenPadded) {
	struct Case {
		size_t bytes;
		bool pad;
		size_t requested;
	};
	for (const Case &c : { Case{ 0, true, 16 }, Case{ 1, true, 17 }, Case{ 100, true, 116 }, Case{ 0, false, 0 }, Case{ 100, false, 100 } }) {
		SCOPED_TRACE(std::to_string(c.bytes) + (c.pad ? " padded" : " unpadded"));
		harness.clear_records();

		uint8_t *address = static_cast<uint8_t *>(Memory::alloc_static(c.bytes, c.pad));

		ASSERT_EQ(harness.allocator_calls().size(), 1u);
		const AllocatorCall call = harness.allocator_calls()[0];
		EXPECT_EQ(call.kind, AllocatorCall::ALLOC);
		EXPECT_EQ(call.bytes, c.requested);
		EXPECT_EQ(address, static_cast<uint8_t *>(call.result) + (c.pad ? 16 : 0));

		Memory::free_static(address, c.pad);
		ASSERT_EQ(harness.allocator_calls().size(), 2u);
		EXPECT_EQ(harness.allocator_calls()[1].block, call.result);
		EXPECT_EQ(harness.live_blocks(), 0u);
	}
}

TEST_F(MemoryTest, FailedAllocationIsReportedAndYieldsNull) {
	for (bool pad : { true, false }) {
		harness.clear_records();
		harness.fail_allocations(1);

		EXPECT_EQ(Memory::alloc_static(32, pad), nullptr);

		const std::vector<Report> reports = library_reports(harness);
		ASSERT_EQ(reports.size(), 1u);
		EXPECT_EQ(reports[0].description, "Parameter \"mem\" is null.");
		EXPECT_EQ(reports[0].function, "alloc_static");
		EXPECT_EQ(reports[0].file, "src/core/memory.cpp");
	}
}

TEST_F(MemoryTest, HeaderThatWouldWrapTheSizeIsRefused) {
	EXPECT_EQ(Memory::alloc_static(SIZE_MAX - 8, true), nullptr);

	EXPECT_TRUE(harness.allocator_calls().empty());
	ASSERT_EQ(library_reports(harness).size(), 1u);
	EXPECT_EQ(library_reports(harness)[0].function, "alloc_static");
}

TEST_F(MemoryTest, ReallocOfNullAllocatesEvenForZeroBytes) {
	for (bool pad : { true, false }) {
		harness.clear_records();

		void *address = Memory::realloc_static(nullptr, 0, pad);

		ASSERT_EQ(harness.allocator_calls().size(), 1u);
		EXPECT_EQ(harness.allocator_calls()[0].kind, AllocatorCall::ALLOC);
		EXPECT_EQ(harness.allocator_calls()[0].bytes, pad ? 16u : 0u);
		ASSERT_NE(address, nullptr);
		Memory::free_static(address, pad);
	}
}

TEST_F(MemoryTest, ReallocToZeroFreesTheWholeBlock) {
	uint8_t *address = static_cast<uint8_t *>(Memory::alloc_static(40, true));
	void *block = address - 16;
	harness.clear_records();

	EXPECT_EQ(Memory::realloc_static(address, 0, true), nullptr);

	ASSERT_EQ(harness.allocator_calls().size(), 1u);
	EXPECT_EQ(harness.allocator_calls()[0].kind, AllocatorCall::FREE);
	EXPECT_EQ(harness.allocator_calls()[0].block, block);
	EXPECT_EQ(harness.live_blocks(), 0u);
}

TEST_F(MemoryTest, PaddedReallocKeepsTheHeaderAndTheContents) {
	uint8_t *address = static_cast<uint8_t *>(Memory::alloc_static(4, true));
	std::memcpy(address - 16, "header-bytes-16!", 16);
	std::memcpy(address, "abcd", 4);
	harness.clear_records();

	uint8_t *grown = static_cast<uint8_t *>(Memory::realloc_static(address, 1000, true));

	ASSERT_EQ(harness.allocator_calls().size(), 1u);
	const AllocatorCall call = harness.allocator_calls()[0];
	EXPECT_EQ(call.kind, AllocatorCall::REALLOC);
	EXPECT_EQ(call.block, address - 16);
	EXPECT_EQ(call.bytes, 1016u);
	EXPECT_EQ(grown, static_cast<uint8_t *>(call.result) + 16);
	EXPECT_EQ(std::memcmp(grown - 16, "header-bytes-16!", 16), 0);
	EXPECT_EQ(std::memcmp(grown, "abcd", 4), 0);
	Memory::free_static(grown, true);
}

TEST_F(MemoryTest, FailedPaddedReallocIsReportedAndKeepsTheBlock) {
	uint8_t *address = static_cast<uint8_t *>(Memory::alloc_static(8, true));
	harness.clear_records();
	harness.fail_allocations(1);

	EXPECT_EQ(Memory::realloc_static(address, 64, true), nullptr);

	const std::vector<Report> reports = library_reports(harness);
	ASSERT_EQ(reports.size(), 1u);
	EXPECT_EQ(reports[0].description, "Parameter \"mem\" is null.");
	EXPECT_EQ(reports[0].function, "realloc_static");
	EXPECT_TRUE(harness.is_live(address - 16));
	Memory::free_static(address, true);
}

TEST_F(MemoryTest, FailedUnpaddedReallocIsPassedOnWithoutAReport) {
	void *address = Memory::alloc_static(8);
	harness.clear_records();
	harness.fail_allocations(1);

	EXPECT_EQ(Memory::realloc_static(address, 64), nullptr);

	EXPECT_TRUE(library_reports(harness).empty());
	EXPECT_TRUE(harness.is_live(address));
	Memory::free_static(address);
}

struct Tracked {
	static int constructed;
	static int destroyed;
	int value;
	explicit Tracked(int p_value) :
			value(p_value) { constructed++; }
	~Tracked() { destroyed++; }
};
int Tracked::constructed = 0;
int Tracked::destroyed = 0;

TEST_F(MemoryTest, MemnewAndMemdeleteUseTheRuntimeAllocatorWithoutHeader) {
	Tracked::constructed = Tracked::destroyed = 0;

	Tracked *object = memnew(Tracked(7));

	ASSERT_NE(object, nullptr);
	EXPECT_EQ(object->value, 7);
	EXPECT_EQ(Tracked::constructed, 1);
	ASSERT_EQ(harness.allocator_calls().size(), 1u);
	EXPECT_EQ(harness.allocator_calls()[0].bytes, sizeof(Tracked));
	EXPECT_EQ(harness.allocator_calls()[0].result, object);

	velmor::memdelete(object);

	EXPECT_EQ(Tracked::destroyed, 1);
	ASSERT_EQ(harness.allocator_calls().size(), 2u);
	EXPECT_EQ(harness.allocator_calls()[1].block, static_cast<void *>(object));
	EXPECT_EQ(harness.live_blocks(), 0u);
}

TEST_F(MemoryTest, MemnewWithoutMemoryYieldsNullAndConstructsNothing) {
	Tracked::constructed = 0;
	harness.fail_allocations(1);

	EXPECT_EQ(memnew(Tracked(1)), nullptr);
	EXPECT_EQ(Tracked::constructed, 0);
}

TEST_F(MemoryTest, MemnewArrStoresTheCountInFrontOfTheFirstElement) {
	uint32_t *elements = memnew_arr(uint32_t, 3);

	ASSERT_NE(elements, nullptr);
	ASSERT_EQ(harness.allocator_calls().size(), 1u);
	EXPECT_EQ(harness.allocator_calls()[0].bytes, 3 * sizeof(uint32_t) + 16);
	EXPECT_EQ(static_cast<void *>(elements), static_cast<uint8_t *>(harness.allocator_calls()[0].result) + 16);
	uint64_t count = 0;
	std::memcpy(&count, reinterpret_cast<uint8_t *>(elements) - 8, sizeof(count));
	EXPECT_EQ(count, 3u);

	velmor::memdelete_arr(elements);
	EXPECT_EQ(harness.allocator_calls().back().block, harness.allocator_calls()[0].result);
	EXPECT_EQ(harness.live_blocks(), 0u);
}

TEST_F(MemoryTest, MemnewArrFailuresAreReported) {
	harness.fail_allocations(1);
	EXPECT_EQ(memnew_arr(uint64_t, 3), nullptr);

	// A count whose byte size does not fit never reaches the allocator.
	const size_t calls = harness.allocator_calls().size();
	EXPECT_EQ(memnew_arr(uint64_t, SIZE_MAX / 4), nullptr);
	EXPECT_EQ(harness.allocator_calls().size(), calls);

	const std::vector<Report> reports = library_reports(harness);
	ASSERT_EQ(reports.size(), 3u);
	EXPECT_EQ(reports[0].function, "alloc_static");
	for (size_t i = 1; i < 3; i++) {
		EXPECT_EQ(reports[i].description, "Parameter \"mem\" is null.");
		EXPECT_EQ(reports[i].function, "memnew_arr_template");
		EXPECT_EQ(reports[i].file, "include/velmor_cpp/core/memory.h");
	}
}

} // namespace
} // namespace velmor_test
