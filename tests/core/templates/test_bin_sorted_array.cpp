#include "core/templates/bin_sorted_array.h"

#include "container_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace container_test;
using testing::ElementsAre;
using testing::Pair;

namespace {

const char *const BIN_SORTED_ARRAY_H = "core/templates/bin_sorted_array.h";

struct Inst {
	uint32_t id;
	uint32_t payload;
};

// Records every index announcement and keeps each element's last announced
// index, as an owner keeping back-references would.
class Bins : public BinSortedArray<Inst> {
public:
	std::vector<std::pair<uint32_t, uint64_t>> calls;
	std::map<uint32_t, uint64_t> index_of;

protected:
	void _index_changed(Inst &p_element, uint64_t p_new_index) override {
		calls.emplace_back(p_element.id, p_new_index);
		index_of[p_element.id] = p_new_index;
	}
};

class BinSortedArrayTest : public testing::Test {
protected:
	PagedArrayPool<Inst> pool;
	Bins bins;
	std::map<uint32_t, uint32_t> bin_of; // The model: each element's bin.

	void SetUp() override { bins.set_page_pool(&pool); }
	void TearDown() override { bins.reset(); }

	uint64_t insert(uint32_t p_id, uint32_t p_bin) {
		Inst inst{ p_id, p_id * 3 };
		bin_of[p_id] = p_bin;
		return bins.insert(inst, p_bin);
	}

	uint64_t move(uint32_t p_id, uint32_t p_bin) {
		bin_of[p_id] = p_bin;
		return bins.move(bins.index_of[p_id], p_bin);
	}

	void remove(uint32_t p_id) {
		bins.remove_at(bins.index_of[p_id]);
		bin_of.erase(p_id);
		bins.index_of.erase(p_id);
	}

	// Bins cover the array without gaps from the top bin down to bin 0, each
	// holds exactly its elements, and every announced index is current.
	std::string check() {
		const uint32_t count = bins.get_bin_count();
		if (bins.size() != bin_of.size()) {
			return "wrong size";
		}
		if (bins.size() == 0) {
			return count == 0 ? "" : "bins in an empty array";
		}
		uint64_t next_start = 0;
		for (uint32_t b = count; b-- > 0;) {
			if (bins.get_bin_start(b) != next_start) {
				return "bin " + std::to_string(b) + " does not start where the one above ends";
			}
			const uint32_t size = bins.get_bin_size(b);
			for (uint64_t i = next_start; i < next_start + size; i++) {
				const Inst &inst = bins[i];
				if (bin_of[inst.id] != b) {
					return "element " + std::to_string(inst.id) + " in bin " + std::to_string(b);
				}
				if (bins.index_of[inst.id] != i || inst.payload != inst.id * 3) {
					return "element " + std::to_string(inst.id) + " announced at a stale index";
				}
			}
			next_start += size;
		}
		if (next_start != bins.size()) {
			return "bins do not reach the end";
		}
		if (bins.get_bin_size(count - 1) == 0 && count > 1) {
			return "an empty top bin";
		}
		return "";
	}
};

} // namespace

TEST_F(BinSortedArrayTest, NewAndEmptiedArraysHaveNoBins) {
	EXPECT_EQ(bins.get_bin_count(), 0u);
	uint32_t start = 0;
	uint32_t size = 1;
	EXPECT_EQ(errors_of([&] { start = bins.get_bin_start(0); }),
			error("Condition \"p_bin >= get_bin_count()\" is true. Returning: ~0U", "get_bin_start", BIN_SORTED_ARRAY_H));
	EXPECT_EQ(start, ~0U);
	EXPECT_EQ(errors_of([&] { size = bins.get_bin_size(0); }),
			error("Condition \"p_bin >= get_bin_count()\" is true. Returning: 0", "get_bin_size", BIN_SORTED_ARRAY_H));
	EXPECT_EQ(size, 0u);

	insert(1, 0);
	EXPECT_EQ(bins.get_bin_count(), 1u);
	remove(1);
	// Removing the last element leaves bin 0 alone, with nothing in it.
	EXPECT_EQ(bins.get_bin_count(), 0u);
	insert(2, 0);
	EXPECT_EQ(bins.get_bin_count(), 1u);
	EXPECT_EQ(bins.get_bin_size(0), 1u);
	EXPECT_EQ(check(), "");
}

TEST_F(BinSortedArrayTest, MovingUpLeavesEmptyBinsBetween) {
	insert(10, 0); // X
	insert(11, 0); // Y
	insert(12, 0); // Z
	bins.calls.clear();

	EXPECT_EQ(move(10, 2), 0u);
	EXPECT_TRUE(bins.calls.empty()); // X was at index 0 already.
	EXPECT_EQ(bins.get_bin_count(), 3u);
	struct Expect {
		uint32_t bin;
		uint32_t start;
		uint32_t size;
	};
	// last_in_bin = [2, 0, 0].
	const Expect layout[] = { { 2, 0, 1 }, { 1, 1, 0 }, { 0, 1, 2 } };
	for (const Expect &e : layout) {
		SCOPED_TRACE(e.bin);
		EXPECT_EQ(bins.get_bin_start(e.bin), e.start);
		EXPECT_EQ(bins.get_bin_size(e.bin), e.size);
	}
	EXPECT_EQ(check(), "");

	// Down again through the empty bin: both bins above 0 disappear.
	EXPECT_EQ(move(10, 0), 0u);
	EXPECT_EQ(bins.get_bin_count(), 1u);
	EXPECT_EQ(bins.get_bin_size(0), 3u);
	EXPECT_EQ(check(), "");
}

TEST_F(BinSortedArrayTest, InsertingIntoANewBinSwapsWithTheFirstElement) {
	insert(1, 0);
	insert(2, 0);
	bins.calls.clear();

	EXPECT_EQ(insert(3, 1), 0u);
	EXPECT_THAT(bins.calls, ElementsAre(Pair(3u, 2u), Pair(1u, 2u), Pair(3u, 0u)));
	EXPECT_EQ(bins[0].id, 3u);
	EXPECT_EQ(bins[2].id, 1u);
	EXPECT_EQ(bins.get_bin_count(), 2u);
	EXPECT_EQ(check(), "");

	// Moving to its own bin returns its index and announces nothing.
	bins.calls.clear();
	EXPECT_EQ(bins.move(0, 1), 0u);
	EXPECT_EQ(bins.move(1, 0), 1u);
	EXPECT_TRUE(bins.calls.empty());
}

TEST_F(BinSortedArrayTest, RemovedElementsGetALastAnnouncement) {
	for (uint32_t id = 0; id < 4; id++) {
		insert(id, id % 2); // Bin 1: ids 1, 3; bin 0: ids 0, 2.
	}
	ASSERT_EQ(check(), "");
	const uint64_t last = bins.size() - 1;
	const uint32_t victim = bins[0].id; // In the top bin.
	bins.calls.clear();
	remove(victim);
	ASSERT_FALSE(bins.calls.empty());
	bool announced_last = false;
	for (const auto &[id, index] : bins.calls) {
		announced_last |= (id == victim && index == last);
	}
	EXPECT_TRUE(announced_last);
	EXPECT_EQ(bins.size(), 3u);
	EXPECT_EQ(check(), "");
}

TEST_F(BinSortedArrayTest, BadIndicesAreReported) {
	insert(1, 0);
	insert(2, 1);
	uint64_t result = 0;
	EXPECT_EQ(errors_of([&] { result = bins.move(2, 0); }),
			error("Index p_idx = 2 is out of bounds (array.size() = 2).", "move", BIN_SORTED_ARRAY_H));
	EXPECT_EQ(result, ~uint64_t(0));
	EXPECT_EQ(errors_of([&] { bins.remove_at(5); }),
			error("Index p_idx = 5 is out of bounds (array.size() = 2).", "remove_at", BIN_SORTED_ARRAY_H));
	EXPECT_EQ(bins.size(), 2u);
	EXPECT_EQ(check(), "");
}

TEST(BinSortedArray, InsertWithoutAPoolStoresNothing) {
	Bins bins;
	Inst inst{ 1, 3 };
	uint64_t result = 0;
	EXPECT_EQ(errors_of([&] { result = bins.insert(inst, 2); }),
			error("Parameter \"page_pool\" is null.", "push_back", "core/templates/paged_array.h"));
	EXPECT_EQ(result, ~uint64_t(0));
	EXPECT_TRUE(bins.calls.empty());
	EXPECT_EQ(bins.size(), 0u);
	EXPECT_EQ(bins.get_bin_count(), 0u);
}

TEST_F(BinSortedArrayTest, RandomOperationsKeepBinsContiguous) {
	std::mt19937 rng(99);
	uint32_t next_id = 0;
	std::vector<uint32_t> live;
	for (int step = 0; step < 3000; step++) {
		const int op = int(rng() % 10);
		if (op < 4 || live.empty()) {
			insert(next_id, rng() % 5);
			live.push_back(next_id++);
		} else if (op < 8) {
			move(live[rng() % live.size()], rng() % 6);
		} else {
			const size_t pick = rng() % live.size();
			remove(live[pick]);
			live.erase(live.begin() + pick);
		}
		ASSERT_EQ(check(), "") << "step " << step;
	}

	bins.reset();
	bin_of.clear();
	EXPECT_EQ(bins.get_bin_count(), 0u);
	insert(1000, 3);
	EXPECT_EQ(bins.get_bin_count(), 4u);
	EXPECT_EQ(check(), "");
}
