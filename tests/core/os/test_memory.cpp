#include "core/os/memory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

using testing::HasSubstr;
using testing::StartsWith;

namespace {

struct Counted {
	static int constructed;
	static int destroyed;
	int value = 42;
	Counted() { constructed++; }
	~Counted() { destroyed++; }
};
int Counted::constructed = 0;
int Counted::destroyed = 0;

struct Base {
	static int destroyed;
	virtual ~Base() { destroyed++; }
};
int Base::destroyed = 0;

struct Other {
	virtual ~Other() {}
	char pad[24] = {};
};

// Second base first, so the Base subobject does not start at the block start.
struct Derived : Other, Base {
	static int destroyed;
	char payload[100] = {};
	~Derived() override { destroyed++; }
};
int Derived::destroyed = 0;

} // namespace

TEST(Memory, PaddedBlockOfZeroBytesIsValidWithSizeZero) {
	void *p = Memory::alloc_static(0, true);
	ASSERT_NE(p, nullptr);
	EXPECT_EQ(*Memory::get_size_field(p), 0u);
	EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
	Memory::free_static(p, true);
}

TEST(Memory, PaddedBlockRecordsRequestedSize) {
	for (size_t size : { size_t(1), size_t(17), size_t(4096) }) {
		SCOPED_TRACE(size);
		uint8_t *p = static_cast<uint8_t *>(Memory::alloc_static(size, true));
		ASSERT_NE(p, nullptr);
		EXPECT_EQ(*Memory::get_size_field(p), size);
		memset(p, 0xAB, size); // The whole requested range is usable.
		Memory::free_static(p, true);
	}
}

TEST(Memory, CallocZeroesDataAndElementCount) {
	uint8_t *p = static_cast<uint8_t *>(Memory::calloc_static(64, true));
	ASSERT_NE(p, nullptr);
	EXPECT_EQ(*Memory::get_size_field(p), 64u);
	EXPECT_EQ(*Memory::get_element_count_field(p), 0u);
	for (int i = 0; i < 64; i++) {
		EXPECT_EQ(p[i], 0) << i;
	}
	Memory::free_static(p, true);

	uint8_t *q = static_cast<uint8_t *>(Memory::calloc_static(32, false));
	ASSERT_NE(q, nullptr);
	for (int i = 0; i < 32; i++) {
		EXPECT_EQ(q[i], 0) << i;
	}
	Memory::free_static(q, false);
}

TEST(Memory, ReallocOfNullAllocates) {
	for (bool pad : { false, true }) {
		SCOPED_TRACE(pad);
		void *p = Memory::realloc_static(nullptr, 40, pad);
		ASSERT_NE(p, nullptr);
		if (pad) {
			EXPECT_EQ(*Memory::get_size_field(p), 40u);
		}
		Memory::free_static(p, pad);
	}
}

TEST(Memory, ReallocToZeroFreesSilently) {
	for (bool pad : { false, true }) {
		SCOPED_TRACE(pad);
		void *p = Memory::alloc_static(24, pad);
		ASSERT_NE(p, nullptr);
		testing::internal::CaptureStderr();
		void *r = Memory::realloc_static(p, 0, pad);
		std::string err = testing::internal::GetCapturedStderr();
		EXPECT_EQ(r, nullptr);
		EXPECT_EQ(err, "");
		// The sanitizer build reports a leak if the block was not released.
	}
}

TEST(Memory, PaddedReallocKeepsDataAndElementCount) {
	uint8_t *p = static_cast<uint8_t *>(Memory::alloc_static(8, true));
	ASSERT_NE(p, nullptr);
	*Memory::get_element_count_field(p) = 7;
	memcpy(p, "abcdefg", 8);
	p = static_cast<uint8_t *>(Memory::realloc_static(p, 1000, true));
	ASSERT_NE(p, nullptr);
	EXPECT_EQ(*Memory::get_size_field(p), 1000u);
	EXPECT_EQ(*Memory::get_element_count_field(p), 7u);
	EXPECT_STREQ(reinterpret_cast<char *>(p), "abcdefg");
	Memory::free_static(p, true);
}

TEST(Memory, FreeOfNullReportsOnce) {
	for (bool pad : { false, true }) {
		SCOPED_TRACE(pad);
		testing::internal::CaptureStderr();
		Memory::free_static(nullptr, pad);
		std::string err = testing::internal::GetCapturedStderr();
		EXPECT_THAT(err, StartsWith("ERROR: Parameter \"p_ptr\" is null.\n   at: free_static (core/os/memory.cpp:"));
		EXPECT_EQ(err.find("ERROR", 1), std::string::npos) << err;
	}
}

TEST(Memory, AllocationsTooLargeToExpressFailCleanly) {
	// A padded request that would wrap around when the prefix is added must
	// not hand out a small block.
	testing::internal::CaptureStderr();
	void *p = Memory::alloc_static(SIZE_MAX - 4, true);
	std::string err = testing::internal::GetCapturedStderr();
	EXPECT_EQ(p, nullptr);
	EXPECT_THAT(err, StartsWith("ERROR: Parameter \"mem\" is null.\n   at: alloc_static (core/os/memory.cpp:"));

	// A padded resize that cannot be expressed keeps the old block.
	uint8_t *q = static_cast<uint8_t *>(Memory::alloc_static(4, true));
	ASSERT_NE(q, nullptr);
	memcpy(q, "xyz", 4);
	testing::internal::CaptureStderr();
	void *r = Memory::realloc_static(q, SIZE_MAX - 4, true);
	err = testing::internal::GetCapturedStderr();
	EXPECT_EQ(r, nullptr);
	EXPECT_THAT(err, StartsWith("ERROR: Parameter \"mem\" is null.\n   at: realloc_static (core/os/memory.cpp:"));
	EXPECT_STREQ(reinterpret_cast<char *>(q), "xyz");
	Memory::free_static(q, true);
}

TEST(Memory, FailedUnpaddedResizeReportsConditionAndKeepsBlock) {
	uint8_t *q = static_cast<uint8_t *>(Memory::alloc_static(4, false));
	ASSERT_NE(q, nullptr);
	testing::internal::CaptureStderr();
	void *r = Memory::realloc_static(q, SIZE_MAX - 64, false);
	std::string err = testing::internal::GetCapturedStderr();
	EXPECT_EQ(r, nullptr);
	// (The sanitizer build may add its own warning line first.)
	EXPECT_THAT(err, HasSubstr("ERROR: Condition \"mem == nullptr && p_bytes > 0\" is true. Returning: nullptr\n   at: realloc_static (core/os/memory.cpp:"));
	Memory::free_static(q, false);
}

TEST(Memory, MemnewArrStoresSizeAndCount) {
	EXPECT_EQ(memnew_arr(int32_t, 0), nullptr);

	int32_t *arr = memnew_arr(int32_t, 5);
	ASSERT_NE(arr, nullptr);
	EXPECT_EQ(*Memory::get_size_field(arr), 20u);
	EXPECT_EQ(*Memory::get_element_count_field(arr), 5u);
	EXPECT_EQ(memarr_len(arr), 5u);
	for (int i = 0; i < 5; i++) {
		arr[i] = i;
	}
	memdelete_arr(arr);
}

TEST(Memory, MemnewArrConstructsAndMemdeleteArrDestroys) {
	Counted::constructed = 0;
	Counted::destroyed = 0;
	Counted *arr = memnew_arr(Counted, 3);
	ASSERT_NE(arr, nullptr);
	EXPECT_EQ(Counted::constructed, 3);
	EXPECT_EQ(arr[2].value, 42);
	memdelete_arr(arr);
	EXPECT_EQ(Counted::destroyed, 3);
}

TEST(Memory, MemnewArrWithOverflowingCountFails) {
	Counted::constructed = 0;
	testing::internal::CaptureStderr();
	Counted *arr = memnew_arr(Counted, SIZE_MAX / 2);
	std::string err = testing::internal::GetCapturedStderr();
	EXPECT_EQ(arr, nullptr);
	EXPECT_EQ(Counted::constructed, 0);
	EXPECT_THAT(err, StartsWith("ERROR: Parameter \"mem\" is null.\n   at: memnew_arr_template (core/os/memory.h:"));
}

TEST(Memory, MemnewAndMemdelete) {
	Counted::constructed = 0;
	Counted::destroyed = 0;
	Counted *c = memnew(Counted);
	ASSERT_NE(c, nullptr);
	EXPECT_EQ(Counted::constructed, 1);
	memdelete(c);
	EXPECT_EQ(Counted::destroyed, 1);

	// Deleting through a base pointer runs the whole destructor chain and
	// frees the block the object was allocated in.
	Base::destroyed = 0;
	Derived::destroyed = 0;
	Base *b = memnew(Derived);
	memdelete(b);
	EXPECT_EQ(Derived::destroyed, 1);
	EXPECT_EQ(Base::destroyed, 1);
}

TEST(Memory, MemnewThroughAllocatorPolicy) {
	Counted::destroyed = 0;
	Counted *c = memnew_allocator(Counted, DefaultAllocator);
	ASSERT_NE(c, nullptr);
	EXPECT_EQ(c->value, 42);
	memdelete_allocator<Counted, DefaultAllocator>(c);
	EXPECT_EQ(Counted::destroyed, 1);
}

namespace {
struct FailingAllocator {
	static void *alloc(size_t) { return nullptr; }
	static void free(void *) {}
};
} // namespace

TEST(Memory, FailedObjectAllocationConstructsNothing) {
	Counted::constructed = 0;
	Counted *c = memnew_allocator(Counted, FailingAllocator);
	EXPECT_EQ(c, nullptr);
	EXPECT_EQ(Counted::constructed, 0);
}

TEST(Memory, AlignedBlocks) {
	struct Case {
		size_t size;
		size_t alignment;
	};
	const Case cases[] = { { 100, 64 }, { 1, 16 }, { 0, 8 }, { 300, 256 }, { 7, 4 } };
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << c.size << "@" << c.alignment);
		uint8_t *p = static_cast<uint8_t *>(Memory::alloc_aligned(c.size, c.alignment));
		ASSERT_NE(p, nullptr);
		EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % c.alignment, 0u);
		uint32_t distance;
		memcpy(&distance, p - 4, 4);
		EXPECT_GE(distance, 4u);
		EXPECT_LE(distance, c.alignment + 3);
		memset(p, 0x5A, c.size);
		Memory::free_aligned(p); // The sanitizer build checks the exact block is freed.
	}
}

TEST(Memory, ReallocAlignedCopiesSmallerOfTheSizes) {
	void *fresh = Memory::realloc_aligned(nullptr, 0, 0, 16);
	ASSERT_NE(fresh, nullptr);
	Memory::free_aligned(fresh);

	uint8_t *p = static_cast<uint8_t *>(Memory::alloc_aligned(8, 32));
	ASSERT_NE(p, nullptr);
	memcpy(p, "1234567", 8);
	uint8_t *q = static_cast<uint8_t *>(Memory::realloc_aligned(p, 64, 8, 32));
	ASSERT_NE(q, nullptr);
	EXPECT_EQ(reinterpret_cast<uintptr_t>(q) % 32, 0u);
	EXPECT_STREQ(reinterpret_cast<char *>(q), "1234567");
	uint8_t *r = static_cast<uint8_t *>(Memory::realloc_aligned(q, 4, 64, 32));
	ASSERT_NE(r, nullptr);
	EXPECT_EQ(memcmp(r, "1234", 4), 0);
	Memory::free_aligned(r);
}

TEST(Memory, FailedAlignedResizeKeepsOldBlock) {
	uint8_t *p = static_cast<uint8_t *>(Memory::alloc_aligned(8, 16));
	ASSERT_NE(p, nullptr);
	memcpy(p, "kept", 5);
	EXPECT_EQ(Memory::realloc_aligned(p, SIZE_MAX - 8, 8, 16), nullptr);
	EXPECT_STREQ(reinterpret_cast<char *>(p), "kept");
	Memory::free_aligned(p);
}

TEST(Memory, UsageIsNeverCounted) {
	void *blocks[10];
	for (void *&b : blocks) {
		b = Memory::alloc_static(1000, true);
	}
	EXPECT_EQ(Memory::get_usage(), 0u);
	EXPECT_EQ(Memory::get_peak_usage(), 0u);
	EXPECT_EQ(Memory::get_available(), UINT64_MAX);
	for (void *b : blocks) {
		Memory::free_static(b, true);
	}
}

TEST(Memory, SharedNilNodeIsBlackAndSelfLinked) {
	SharedNilNode *nil = SharedNilNode::get();
	EXPECT_EQ(nil->color, 1u);
	EXPECT_EQ(nil->right, nil);
	EXPECT_EQ(nil->left, nil);
	EXPECT_EQ(nil->parent, nil);
	EXPECT_EQ(SharedNilNode::get(), nil);
}
