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

NodeView *shared_nil() {
	return reinterpret_cast<NodeView *>(SharedNilNode::get());
}

std::string check_nil() {
	const NodeView *nil = shared_nil();
	if (nil->color != BLACK || nil->left != nil || nil->right != nil || nil->parent != nil) {
		return "the shared nil node was written";
	}
	return "";
}

int key_of(const RBMap<int, int>::Element *p_e) {
	return p_e->key();
}
int key_of(const RBSet<int>::Element *p_e) {
	return p_e->get();
}

// Walks a subtree: parent links, colours, equal black heights; collects the
// elements in order. Answers the black height (the nil node counting one).
int walk(const NodeView *p_node, const NodeView *p_parent, int p_depth, int &r_max_depth, std::vector<const NodeView *> &r_inorder, std::string &r_err) {
	const NodeView *nil = shared_nil();
	if (p_node == nil) {
		r_max_depth = std::max(r_max_depth, p_depth);
		return 1;
	}
	if (p_node == nullptr) {
		r_err = "a null child link";
		return 0;
	}
	if (p_node->parent != p_parent) {
		r_err = "a wrong parent link";
	}
	if (p_node->color != RED && p_node->color != BLACK) {
		r_err = "a colour that is neither red nor black";
	}
	if (p_node->color == RED && (p_node->left->color != BLACK || p_node->right->color != BLACK)) {
		r_err = "a red element with a red child";
	}
	int lh = walk(p_node->left, p_node, p_depth + 1, r_max_depth, r_inorder, r_err);
	r_inorder.push_back(p_node);
	int rh = walk(p_node->right, p_node, p_depth + 1, r_max_depth, r_inorder, r_err);
	if (lh != rh) {
		r_err = "unequal black heights";
	}
	return lh + (p_node->color == BLACK ? 1 : 0);
}

// Every invariant of a finished operation; empty when all hold.
template <typename M>
std::string check_tree(const M &p_tree) {
	using E = typename M::Element;
	std::string err = check_nil();
	if (!err.empty()) {
		return err;
	}
	TreeView v = view_of(p_tree);
	if (v.nil != shared_nil()) {
		return "the tree does not use the shared nil node";
	}
	if (!v.root) {
		if (v.size_cache != 0 || p_tree.front() != nullptr) {
			return "a rootless tree that counts elements";
		}
		return "";
	}
	const NodeView *sentinel = v.root;
	if (sentinel->color != BLACK || sentinel->right != v.nil || sentinel->parent != v.nil || sentinel->next || sentinel->prev) {
		return "a damaged root sentinel";
	}
	if (sentinel->left == v.nil) {
		return "a root sentinel left behind by an empty tree";
	}
	if (sentinel->left->color != BLACK) {
		return "a red tree root";
	}
	std::vector<const NodeView *> inorder;
	int max_depth = 0;
	walk(sentinel->left, sentinel, 1, max_depth, inorder, err);
	if (!err.empty()) {
		return err;
	}
	const int n = int(inorder.size());
	if (n != v.size_cache || n != p_tree.size()) {
		return "the count differs from the elements in the tree";
	}
	if (max_depth > 2 * std::log2(double(n) + 1.0) + 1e-9) {
		return "the tree is higher than the red-black bound";
	}
	if (reinterpret_cast<const NodeView *>(p_tree.front()) != inorder[0]) {
		return "front() is not the least element";
	}
	for (int i = 0; i < n; i++) {
		if (inorder[i]->prev != (i > 0 ? inorder[i - 1] : nullptr) || inorder[i]->next != (i + 1 < n ? inorder[i + 1] : nullptr)) {
			return "the next/prev chain differs from the tree order";
		}
		if (i > 0 && !(key_of(reinterpret_cast<const E *>(inorder[i - 1])) < key_of(reinterpret_cast<const E *>(inorder[i])))) {
			return "keys out of order";
		}
	}
	return "";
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
	EXPECT_EQ(check_tree(m), "");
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
	EXPECT_EQ(check_tree(m), "");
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
		EXPECT_EQ(check_tree(m), "");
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
	EXPECT_EQ(check_tree(m), "");

	m.clear();
	EXPECT_EQ(view_of(m).root, nullptr);
	m.clear();
	EXPECT_EQ(check_tree(m), "");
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
	EXPECT_EQ(check_tree(m), "");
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
	EXPECT_EQ(check_tree(target), "");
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
	EXPECT_EQ(check_tree(copy), "");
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
				ASSERT_EQ(check_tree(m), "") << "after inserting " << i + 1;
			}
			for (int i = 0; i < N; i++) {
				m.erase(c.erase_ascending ? i : N - 1 - i);
				ASSERT_EQ(check_tree(m), "") << "after erasing " << i + 1;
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
				ASSERT_EQ(check_tree(m), "") << "step " << step;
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
				ASSERT_EQ(check_tree(s), "") << "step " << step;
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
	EXPECT_EQ(check_nil(), "");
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
