#include "core/templates/fixed_vector.h"
#include "core/templates/span.h"

#include "container_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

using namespace container_test;

namespace {

const char *const FIXED_VECTOR_H = "core/templates/fixed_vector.h";

} // namespace

TEST(FixedVector, PushBackStopsAtTheCapacity) {
	FixedVector<uint32_t, 32> fv;
	for (uint32_t i = 0; i < 32; i++) {
		fv.push_back(i * 3);
	}
	EXPECT_EQ(fv.size(), 32u);
	EXPECT_EQ(errors_of([&] { fv.push_back(99); }), error("Condition \"_size >= CAPACITY\" is true.", "push_back", FIXED_VECTOR_H));
	EXPECT_EQ(fv.size(), 32u);
	for (uint32_t i = 0; i < 32; i++) {
		EXPECT_EQ(fv[i], i * 3);
	}
	fv[5] = 7;
	const FixedVector<uint32_t, 32> &cfv = fv;
	EXPECT_EQ(cfv[5], 7u);
}

TEST(FixedVector, ResizeInitialized) {
	// Storage that starts out dirty, to see the zero fill.
	alignas(FixedVector<float, 32>) uint8_t storage[sizeof(FixedVector<float, 32>)];
	memset(storage, 0xAB, sizeof(storage));
	FixedVector<float, 32> *fv = ::new (storage) FixedVector<float, 32>();

	Error err = OK;
	EXPECT_EQ(errors_of([&] { err = fv->resize_initialized(33); }),
			error("Condition \"p_size > CAPACITY\" is true. Returning: ERR_OUT_OF_MEMORY", "resize_initialized", FIXED_VECTOR_H));
	EXPECT_EQ(err, ERR_OUT_OF_MEMORY);
	EXPECT_EQ(fv->size(), 0u);

	EXPECT_EQ(fv->resize_initialized(32), OK);
	EXPECT_EQ(fv->size(), 32u);
	for (uint32_t i = 0; i < 32; i++) {
		EXPECT_EQ((*fv)[i], 0.0f) << i;
	}
	EXPECT_EQ(fv->resize_initialized(3), OK);
	errors_of([&] { err = fv->resize_initialized(40); });
	EXPECT_EQ(err, ERR_OUT_OF_MEMORY);
	EXPECT_EQ(fv->size(), 3u);
	fv->~FixedVector();
}

class FixedVectorTracked : public TrackedTest {};

TEST_F(FixedVectorTracked, ElementsLiveExactlyWhileTheirSlotsAreInUse) {
	{
		FixedVector<Tracked, 4> fv;
		EXPECT_EQ(Tracked::constructed(), 0); // the storage holds no objects
		fv.push_back(Tracked(1));
		fv.push_back(Tracked(2));
		EXPECT_EQ(fv.resize_initialized(4), OK);
		EXPECT_EQ(Tracked::default_constructed, 2);
		EXPECT_EQ(Tracked::alive(), 4);

		FixedVector<Tracked, 4> copy = fv;
		EXPECT_EQ(Tracked::alive(), 8);
		EXPECT_EQ(copy[1].get(), 2);

		EXPECT_EQ(fv.resize_initialized(1), OK);
		EXPECT_EQ(Tracked::alive(), 5);
		copy = fv;
		EXPECT_EQ(copy.size(), 1u);
		EXPECT_EQ(copy[0].get(), 1);
		EXPECT_EQ(Tracked::alive(), 2);
	}
}

TEST(Span, ViewsPointerAndCount) {
	const int values[] = { 4, 5, 6 };
	Span<int> span(values, 3);
	EXPECT_EQ(span.size(), 3u);
	EXPECT_EQ(span.ptr(), values);
	EXPECT_EQ(span[2], 6);
	EXPECT_TRUE(Span<int>().is_empty());

	FixedVector<int, 8> fv;
	fv.push_back(10);
	fv.push_back(20);
	Span<int> of_fixed = fv;
	EXPECT_EQ(of_fixed.size(), 2u);
	EXPECT_EQ(of_fixed.ptr(), fv.ptr());
	EXPECT_EQ(of_fixed[1], 20);
}

TEST(SpanDeathTest, BadIndicesStopTheProgram) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	const int values[] = { 4, 5, 6 };
	Span<int> span(values, 3);
	EXPECT_DEATH(span[3], "FATAL: Condition .p_idx >= _len. is true.");
	Span<int> empty;
	EXPECT_DEATH(empty[0], "FATAL: Condition .p_idx >= _len. is true.");

	FixedVector<int, 4> fv;
	fv.push_back(1);
	EXPECT_DEATH(fv[1] = 0, "FATAL: Condition .p_index >= _size. is true.");
	const FixedVector<int, 4> &cfv = fv;
	EXPECT_DEATH(cfv[1], "FATAL: Condition .p_index >= _size. is true.");
	EXPECT_DEATH(cfv[1], "at: operator.. .core/templates/fixed_vector.h:");
	EXPECT_DEATH(span[5], "at: operator.. .core/templates/span.h:");
}
