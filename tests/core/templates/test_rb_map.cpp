#include "core/templates/rb_map.h"
#include "core/templates/rb_set.h"

#include "container_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace container_test;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// The tree as laid out in memory: every element starts with the links the
// shared nil node has (colour, right, left, parent), then the in-order
// chain; the map or set object is its record (root sentinel, nil, count).
struct NodeView {
	uint32_t color;
	NodeView *right;
	NodeView *left;
	NodeView *parent;
	NodeView *next;
	NodeView *prev;
};

struct TreeView {
	NodeView *root;
	NodeView *nil;
	int32_t size_cache;
};

constexpr uint32_t RED = 0;
constexpr uint32_t BLACK = 1;

template <typename M>
TreeView view_of(const M &p_tree) {
	static_assert(sizeof(M) == sizeof(TreeView));
	TreeView v;
	memcpy(&v, &p_tree, sizeof(v));
	return v;
}

// Makes the record count one element more than the tree holds.
template <typename M>
void miscount(M &p_tree) {
	TreeView v = view_of(p_tree);
	v.size_cache++;
	memcpy(static_cast<void *>(&p_tree), &v, sizeof(v));
}

NodeView *shared_nil() {
	return reinterpret_cast<NodeView *>(SharedNilNode::get());
}

std::vector<int> keys(const RBMap<int, int> &p_map) {
	std::vector<int> out;
	for (const KeyValue<int, int> &kv : p_map) {
		out.push_back(kv.key);
	}
	return out;
}

// Keys in the order the chain gives them backwards from the greatest.
std::vector<int> keys_backwards(const RBMap<int, int> &p_map) {
	std::vector<int> out;
	const RBMap<int, int>::Element *e = p_map.front();
	while (e && e->next()) {
		e = e->next();
	}
	for (; e; e = e->prev()) {
		out.push_back(e->key());
	}
	return out;
}

RBMap<int, int> make_map(const std::vector<int> &p_keys) {
	RBMap<int, int> m;
	for (int k : p_keys) {
		m.insert(k, k * 10);
	}
	return m;
}

struct Greater {
	bool operator()(int p_a, int p_b) const { return p_a > p_b; }
};

} // namespace

TEST(RBMap, InsertFindAndIterateInKeyOrder) {
	RBMap<int, int> m = make_map({ 50, 20, 80, 10, 30, 70, 90, 60, -5 });
	m._validate();
	EXPECT_EQ(m.size(), 9);
	EXPECT_FALSE(m.is_empty());
	EXPECT_THAT(keys(m), ElementsAre(-5, 10, 20, 30, 50, 60, 70, 80, 90));
	EXPECT_THAT(keys_backwards(m), ElementsAre(90, 80, 70, 60, 50, 30, 20, 10, -5));
	EXPECT_EQ(m.front()->key(), -5);

	ASSERT_NE(m.find(30), nullptr);
	EXPECT_EQ(m.find(30)->value(), 300);
	EXPECT_EQ(m.find(30)->key_value().value, 300);
	EXPECT_EQ(m.find(31), nullptr);
	EXPECT_TRUE(m.has(90));
	EXPECT_FALSE(m.has(100));
	const RBMap<int, int> &cm = m;
	EXPECT_EQ(cm[70], 700);
	EXPECT_EQ(cm.find(10)->next()->key(), 20);
	EXPECT_EQ(cm.find(10)->prev()->key(), -5);

	for (KeyValue<int, int> &kv : m) {
		kv.value = -kv.key;
	}
	EXPECT_EQ(cm[50], -50);

	RBMap<int, int, Greater> reversed;
	for (int k : { 2, 9, 4, 7 }) {
		reversed.insert(k, 0);
	}
	std::vector<int> order;
	for (const auto &kv : reversed) {
		order.push_back(kv.key);
	}
	EXPECT_THAT(order, ElementsAre(9, 7, 4, 2));
}

TEST(RBMap, InsertingAPresentKeyReplacesTheValueInPlace) {
	RBMap<int, int> m = make_map({ 5, 3, 8, 1, 4 });
	RBMap<int, int>::Element *e = m.find(3);
	EXPECT_EQ(m.insert(3, 33), e);
	EXPECT_EQ(e->value(), 33);
	EXPECT_EQ(m.size(), 5);
	EXPECT_THAT(keys(m), ElementsAre(1, 3, 4, 5, 8));
	m._validate();
}

TEST(RBMap, ErasingAnElementWithTwoChildrenMovesNoOtherElement) {
	std::vector<int> order(31);
	for (int i = 0; i < 31; i++) {
		order[i] = (i * 17) % 31; // A fixed scrambled insertion order.
	}
	const RBMap<int, int> probe = make_map(order);
	std::vector<int> two_children;
	for (const auto &kv : probe) {
		const NodeView *n = reinterpret_cast<const NodeView *>(probe.find(kv.key));
		if (n->left != shared_nil() && n->right != shared_nil()) {
			two_children.push_back(kv.key);
		}
	}
	ASSERT_GE(two_children.size(), 5u);

	for (int victim : two_children) {
		SCOPED_TRACE(victim);
		RBMap<int, int> m = make_map(order);
		std::map<int, const void *> addresses;
		for (const auto &kv : m) {
			addresses[kv.key] = m.find(kv.key);
		}
		const RBMap<int, int>::Element *successor = m.find(victim)->next();

		m.erase(victim);
		m._validate();
		EXPECT_EQ(m.find(victim), nullptr);
		EXPECT_EQ(m.size(), 30);
		addresses.erase(victim);
		for (const auto &[key, address] : addresses) {
			EXPECT_EQ(m.find(key), address) << "key " << key;
			EXPECT_EQ(m.find(key)->value(), key * 10);
		}
		EXPECT_EQ(m.find(successor->key()), successor);
	}
}

TEST(RBMap, ErasingTheOnlyEntryLeavesTheMapRootless) {
	RBMap<int, int> m;
	EXPECT_EQ(view_of(m).root, nullptr);
	EXPECT_EQ(view_of(m).nil, shared_nil());

	// Lookups and erasures of missing keys never create the root sentinel.
	m.erase(4);
	EXPECT_EQ(m.find(4), nullptr);
	EXPECT_FALSE(m.has(4));
	EXPECT_EQ(m.front(), nullptr);
	EXPECT_EQ(view_of(m).root, nullptr);

	m.insert(4, 40);
	EXPECT_NE(view_of(m).root, nullptr);
	m.erase(7); // Missing: nothing changes.
	EXPECT_THAT(keys(m), ElementsAre(4));

	m.erase(4);
	EXPECT_EQ(view_of(m).root, nullptr);
	EXPECT_EQ(m.front(), nullptr);
	EXPECT_EQ(m.find(4), nullptr);
	EXPECT_EQ(m.size(), 0);
	EXPECT_TRUE(m.is_empty());

	m.insert(6, 60);
	EXPECT_NE(view_of(m).root, nullptr);
	EXPECT_THAT(keys(m), ElementsAre(6));
	m._validate();

	m.clear();
	EXPECT_EQ(view_of(m).root, nullptr);
	m.clear();
	m._validate();
}

TEST(RBMap, WritableSubscriptInsertsADefaultValueOnlyWhenMissing) {
	RBMap<int, int> m;
	m[3] += 5; // Missing: inserted as 0.
	EXPECT_EQ(m.size(), 1);
	EXPECT_EQ(m.find(3)->value(), 5);

	RBMap<int, int>::Element *e = m.find(3);
	m[3] += 1;
	EXPECT_EQ(m.size(), 1);
	EXPECT_EQ(m.find(3), e);
	EXPECT_EQ(e->value(), 6);

	int &ref = m[1];
	EXPECT_EQ(ref, 0);
	EXPECT_EQ(m.size(), 2);
	EXPECT_THAT(keys(m), ElementsAre(1, 3));
	m._validate();
}

TEST(RBMapDeathTest, ReadOnlySubscriptNeedsThePresentKey) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	const RBMap<int, int> rootless;
	EXPECT_DEATH(rootless[1], "FATAL: Condition \"!_data._root\" is true.");
	const RBMap<int, int> m = make_map({ 1, 2 });
	EXPECT_DEATH(m[3], "FATAL: Condition \"!e\" is true.");
}

TEST(RBMap, CopiesHoldTheSameEntriesAndShareNothing) {
	const RBMap<int, int> rootless;
	RBMap<int, int> copy_of_rootless(rootless);
	EXPECT_EQ(view_of(copy_of_rootless).root, nullptr);

	RBMap<int, int> source = make_map({ 4, 2, 6, 1, 3, 5, 7 });
	RBMap<int, int> target = make_map({ 100, 200 });
	target = source; // The previous entries are discarded.
	EXPECT_THAT(keys(target), ElementsAre(1, 2, 3, 4, 5, 6, 7));
	EXPECT_EQ(target.find(6)->value(), 60);
	target._validate();
	EXPECT_NE(view_of(target).root, view_of(source).root);

	target.erase(4);
	target[1] = -1;
	EXPECT_THAT(keys(source), ElementsAre(1, 2, 3, 4, 5, 6, 7));
	EXPECT_EQ(source.find(1)->value(), 10);

	target = target;
	EXPECT_THAT(keys(target), ElementsAre(1, 2, 3, 5, 6, 7));

	target = rootless;
	EXPECT_EQ(view_of(target).root, nullptr);
	EXPECT_EQ(target.size(), 0);

	RBMap<int, int> copy(source);
	EXPECT_THAT(keys(copy), ElementsAre(1, 2, 3, 4, 5, 6, 7));
	copy._validate();
}

TEST(RBMap, MonotoneInsertionAndErasureStayBalanced) {
	struct Case {
		bool insert_ascending;
		bool erase_ascending;
	};
	const Case cases[] = { { true, true }, { true, false }, { false, true }, { false, false } };
	constexpr int N = 300;
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << "insert " << (c.insert_ascending ? "up" : "down") << ", erase " << (c.erase_ascending ? "up" : "down"));
		std::string errors = errors_of([&] {
			RBMap<int, int> m;
			for (int i = 0; i < N; i++) {
				m.insert(c.insert_ascending ? i : N - 1 - i, i);
				m._validate();
			}
			for (int i = 0; i < N; i++) {
				m.erase(c.erase_ascending ? i : N - 1 - i);
				m._validate();
			}
			EXPECT_EQ(view_of(m).root, nullptr);
		});
		EXPECT_EQ(errors, "");
	}
}

// Random operations on two maps and two sets at once, each checked against
// the standard containers and for every invariant after every step.
TEST(RBMap, RandomOperationsOnMapsAndSetsKeepEveryInvariant) {
	std::mt19937 rng(1234);
	RBMap<int, int> maps[2];
	RBSet<int> sets[2];
	std::map<int, int> ref_maps[2];
	std::set<int> ref_sets[2];

	std::string errors = errors_of([&] {
		for (int step = 0; step < 6000; step++) {
			const int which = int(rng() % 2);
			const int key = int(rng() % 160);
			const int op = int(rng() % 10);
			if (step % 2 == 0) {
				RBMap<int, int> &m = maps[which];
				if (op < 5) {
					m.insert(key, step);
					ref_maps[which][key] = step;
				} else if (op < 6) {
					m[key] = step;
					ref_maps[which][key] = step;
				} else if (op < 9) {
					m.erase(key);
					ref_maps[which].erase(key);
				} else if (rng() % 8 == 0) {
					m = maps[1 - which];
					ref_maps[which] = ref_maps[1 - which];
				}
				m._validate();
			} else {
				RBSet<int> &s = sets[which];
				if (op < 5) {
					s.insert(key);
					ref_sets[which].insert(key);
				} else if (op < 9) {
					s.erase(key);
					ref_sets[which].erase(key);
				} else if (rng() % 8 == 0) {
					s.clear();
					ref_sets[which].clear();
				}
				s._validate();
			}
		}
	});
	EXPECT_EQ(errors, "");

	for (int i = 0; i < 2; i++) {
		std::vector<std::pair<int, int>> got;
		for (const auto &kv : maps[i]) {
			got.emplace_back(kv.key, kv.value);
		}
		EXPECT_THAT(got, ElementsAreArray(ref_maps[i].begin(), ref_maps[i].end()));
		std::vector<int> got_set;
		for (int v : sets[i]) {
			got_set.push_back(v);
		}
		EXPECT_THAT(got_set, ElementsAreArray(ref_sets[i].begin(), ref_sets[i].end()));
	}
	// The walker checks the shared nil node first, whatever the tree.
	sets[0]._validate();
}

class RBMapTracked : public TrackedTest {};

TEST_F(RBMapTracked, ValuesAndTheRootSentinelAreDestroyedOnce) {
	{
		RBMap<int, Tracked> m;
		EXPECT_EQ(Tracked::alive(), 0); // Construction allocates nothing.
		m.insert(1, Tracked(10));
		// The entry's value and the root sentinel's default value.
		EXPECT_EQ(Tracked::alive(), 2);
		EXPECT_EQ(Tracked::default_constructed, 1);

		Tracked::reset_counters();
		m.insert(1, Tracked(11)); // Present: assigned, not rebuilt.
		EXPECT_EQ(Tracked::copy_assigned, 1);
		EXPECT_EQ(m.find(1)->value().get(), 11);

		m.erase(1);
		EXPECT_EQ(Tracked::alive(), -2); // Counters were reset with 2 alive.
		Tracked::reset_counters();

		for (int i = 0; i < 20; i++) {
			m.insert(i, Tracked(i));
		}
		m.erase(7);
		m.erase(0);
		EXPECT_EQ(Tracked::alive(), 19); // 18 entries and the root sentinel.
		m.clear();
		EXPECT_EQ(Tracked::alive(), 0);

		m[5].get();
		RBMap<int, Tracked> copy = m;
		copy[6] = Tracked(60);
	}
}

// Each kind of damage stops the walker at the promise it breaks. The damage
// is done inside the death statement, so this process's trees (and the
// shared nil node) stay whole.
TEST(RBMapDeathTest, ValidateStopsAtTheBrokenPromise) {
#ifndef VL_INVARIANTS_ENABLED
	GTEST_SKIP() << "this build does not check invariants";
#else
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	typedef RBMap<int, int> Map;
	struct Case {
		const char *damage;
		void (*harm)(Map &);
		const char *broken;
	};
	static const auto node = [](Map &p_map, int p_key) { return reinterpret_cast<NodeView *>(p_map.find(p_key)); };
	// Keys 1 to 4 make black 2 the root, with black 1 and black 3 below it
	// and red 4 right of 3.
	const Case cases[] = {
		{ "the shared nil node written",
				[](Map &p_map) { shared_nil()->left = node(p_map, 1); },
				"nil->color == BLACK && nil->left == nil && nil->right == nil && nil->parent == nil" },
		{ "a red tree root",
				[](Map &p_map) { node(p_map, 2)->color = RED; },
				"root->left->color == BLACK" },
		{ "a colour that is neither red nor black",
				[](Map &p_map) { node(p_map, 1)->color = 7; },
				"p_node->color == RED || p_node->color == BLACK" },
		{ "a red element with a red child",
				[](Map &p_map) { node(p_map, 3)->color = RED; },
				"p_node->color == BLACK || (p_node->left->color == BLACK && p_node->right->color == BLACK)" },
		{ "unequal black heights",
				[](Map &p_map) { node(p_map, 4)->color = BLACK; },
				"left_height == right_height" },
		{ "a wrong parent link",
				[](Map &p_map) { node(p_map, 4)->parent = node(p_map, 1); },
				"p_node->parent == p_parent" },
		{ "a chain that skips an element",
				[](Map &p_map) { node(p_map, 1)->next = node(p_map, 3); },
				"r_last->_next == p_node" },
		{ "a count that is not the number of elements",
				[](Map &p_map) { miscount(p_map); },
				"visited == p_tree._data._size_cache" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.damage);
		Map map = make_map({ 1, 2, 3, 4 });
		ASSERT_EQ(view_of(map).root->left, node(map, 2));
		ASSERT_EQ(node(map, 4)->color, RED);
		map._validate();
		EXPECT_DEATH(
				{
					c.harm(map);
					map._validate();
				},
				testing::HasSubstr(std::string("FATAL: Invariant \"") + c.broken + "\" is broken."));
	}

	// An ordered set runs the same walker.
	RBSet<int> set;
	set.insert(1);
	set._validate();
	EXPECT_DEATH(
			{
				miscount(set);
				set._validate();
			},
			testing::HasSubstr("FATAL: Invariant \"visited == p_tree._data._size_cache\" is broken."));
#endif
}
