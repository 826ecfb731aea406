#include "core/templates/rb_set.h"

#include "container_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <tuple>
#include <vector>

using namespace container_test;
using testing::ElementsAre;

namespace {

// The leading links every element shares with the nil node, and the set's
// record (root sentinel, nil, count).
struct Links {
	uint32_t color;
	Links *right;
	Links *left;
	Links *parent;
};

struct SetView {
	Links *root;
	Links *nil;
	int32_t size_cache;
};

template <typename S>
SetView view_of(const S &p_set) {
	static_assert(sizeof(S) == sizeof(SetView));
	SetView v;
	memcpy(&v, &p_set, sizeof(v));
	return v;
}

bool nil_intact() {
	const Links *nil = reinterpret_cast<const Links *>(SharedNilNode::get());
	return nil->color == 1 && nil->right == nil && nil->left == nil && nil->parent == nil;
}

template <typename T, typename C>
std::vector<T> values(const RBSet<T, C> &p_set) {
	std::vector<T> out;
	const typename RBSet<T, C>::Element *prev = nullptr;
	for (const auto *e = p_set.front(); e; e = e->next()) {
		EXPECT_EQ(e->prev(), prev);
		out.push_back(e->get());
		prev = e;
	}
	EXPECT_EQ(int32_t(out.size()), p_set.size());
	return out;
}

RBSet<int> make_set(const std::vector<int> &p_values) {
	RBSet<int> s;
	for (int v : p_values) {
		s.insert(v);
	}
	return s;
}

// A grid cell, ordered field by field; the default cell is all -1.
struct Cell {
	int16_t x = -1;
	int16_t y = -1;
	int16_t z = -1;
	int16_t w = -1;

	bool operator<(const Cell &p_other) const {
		return std::tie(x, y, z, w) < std::tie(p_other.x, p_other.y, p_other.z, p_other.w);
	}
	bool operator==(const Cell &p_other) const {
		return x == p_other.x && y == p_other.y && z == p_other.z && w == p_other.w;
	}
};

// Orders by key alone, so distinct tags can be equivalent.
struct Tagged {
	int key;
	int tag;
};
struct ByKey {
	bool operator()(const Tagged &p_a, const Tagged &p_b) const { return p_a.key < p_b.key; }
};

} // namespace

TEST(RBSet, InsertFindAndIterateInOrder) {
	RBSet<int> s = make_set({ 8, 3, 10, 1, 6, 14, 4, 7, 13 });
	EXPECT_THAT(values(s), ElementsAre(1, 3, 4, 6, 7, 8, 10, 13, 14));
	EXPECT_EQ(s.front()->get(), 1);
	EXPECT_TRUE(s.has(6));
	EXPECT_FALSE(s.has(5));
	EXPECT_EQ(s.find(5), nullptr);
	EXPECT_EQ(s.find(7)->prev()->get(), 6);

	std::vector<int> ranged;
	for (int v : s) {
		ranged.push_back(v);
	}
	EXPECT_THAT(ranged, ElementsAre(1, 3, 4, 6, 7, 8, 10, 13, 14));
	EXPECT_TRUE(nil_intact());
}

TEST(RBSet, AnEquivalentValueDoesNotReplaceTheStoredOne) {
	RBSet<Tagged, ByKey> s;
	RBSet<Tagged, ByKey>::Element *first = s.insert({ 5, 1 });
	s.insert({ 2, 1 });
	EXPECT_EQ(s.insert({ 5, 2 }), first);
	EXPECT_EQ(first->get().tag, 1);
	EXPECT_EQ(s.size(), 2);
	EXPECT_EQ(s.find({ 5, 99 }), first);
}

TEST(RBSet, ErasingTheOnlyValueLeavesTheSetRootless) {
	RBSet<int> s;
	s.erase(3); // Absent on a rootless set: no root sentinel is made.
	EXPECT_EQ(view_of(s).root, nullptr);

	s.insert(3);
	s.erase(4); // Absent: nothing changes.
	EXPECT_THAT(values(s), ElementsAre(3));

	s.erase(3);
	EXPECT_EQ(view_of(s).root, nullptr);
	EXPECT_EQ(s.front(), nullptr);
	EXPECT_TRUE(s.is_empty());
	for (int v : { -1, 0, 3 }) {
		EXPECT_FALSE(s.has(v));
	}
	EXPECT_TRUE(nil_intact());
}

TEST(RBSet, ErasingAValueWithTwoChildrenMovesNoOtherElement) {
	std::vector<int> order;
	for (int i = 0; i < 25; i++) {
		order.push_back((i * 7) % 25);
	}
	int erased = 0;
	for (int victim = 0; victim < 25; victim++) {
		RBSet<int> s = make_set(order);
		const Links *n = reinterpret_cast<const Links *>(s.find(victim));
		const Links *nil = reinterpret_cast<const Links *>(SharedNilNode::get());
		if (n->left == nil || n->right == nil) {
			continue;
		}
		SCOPED_TRACE(victim);
		std::map<int, const void *> addresses;
		for (int v : s) {
			addresses[v] = s.find(v);
		}
		s.erase(victim);
		addresses.erase(victim);
		erased++;
		EXPECT_EQ(s.size(), 24);
		for (const auto &[value, address] : addresses) {
			EXPECT_EQ(s.find(value), address) << value;
		}
		std::vector<int> expected;
		for (int i = 0; i < 25; i++) {
			if (i != victim) {
				expected.push_back(i);
			}
		}
		EXPECT_EQ(values(s), expected);
	}
	EXPECT_GE(erased, 5);
	EXPECT_TRUE(nil_intact());
}

TEST(RBSet, CopiesOfCellSets) {
	RBSet<Cell> cells;
	const Cell input[] = { { 1, 2, 3, 4 }, { 0, 9, 9, 9 }, { 1, 2, 3, 0 }, { 1, -2, 0, 0 }, { 0, 9, 9, 8 } };
	for (const Cell &c : input) {
		cells.insert(c);
	}
	// The root sentinel holds a default cell.
	const RBSet<Cell>::Element *sentinel = reinterpret_cast<const RBSet<Cell>::Element *>(view_of(cells).root);
	EXPECT_EQ(sentinel->get(), Cell());

	RBSet<Cell> copy(cells);
	const std::vector<Cell> expected = { { 0, 9, 9, 8 }, { 0, 9, 9, 9 }, { 1, -2, 0, 0 }, { 1, 2, 3, 0 }, { 1, 2, 3, 4 } };
	EXPECT_EQ(values(copy), expected);
	EXPECT_EQ(values(cells), expected);

	RBSet<Cell> assigned;
	assigned.insert({ 7, 7, 7, 7 });
	assigned = cells;
	EXPECT_EQ(values(assigned), expected);
	assigned = assigned;
	EXPECT_EQ(values(assigned), expected);
	assigned.erase({ 1, 2, 3, 0 });
	EXPECT_EQ(values(cells), expected);

	const RBSet<Cell> rootless;
	RBSet<Cell> copy_of_rootless(rootless);
	EXPECT_EQ(view_of(copy_of_rootless).root, nullptr);
	assigned = rootless;
	EXPECT_EQ(view_of(assigned).root, nullptr);
	EXPECT_TRUE(nil_intact());
}

class RBSetTracked : public TrackedTest {};

TEST_F(RBSetTracked, StoredValuesAreNeverAssigned) {
	{
		RBSet<Tracked> s;
		for (int v : { 5, 1, 9, 3, 7, 5, 1 }) {
			s.insert(Tracked(v));
		}
		// Five values and the root sentinel's default one.
		EXPECT_EQ(Tracked::alive(), 6);
		s.erase(Tracked(5));
		s.erase(Tracked(4));
		RBSet<Tracked> copy = s;
		copy.clear();
		EXPECT_EQ(Tracked::alive(), 5);
		EXPECT_EQ(Tracked::assigned(), 0);
		EXPECT_EQ(s.front()->get().get(), 1);
	}
}
