#include "core/templates/self_list.h"

#include "container_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace container_test;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

const char *const SELF_LIST_H = "core/templates/self_list.h";

struct Owner {
	int id;
	SelfList<Owner> link;

	explicit Owner(int p_id) :
			id(p_id),
			link(this) {}
};

// Owner ids head to tail, checking that the prev links mirror the next
// links and that every element knows its list.
std::vector<int> ids(const SelfList<Owner>::List &p_list) {
	std::vector<int> out;
	const SelfList<Owner> *prev = nullptr;
	for (const SelfList<Owner> *e = p_list.head(); e; e = e->next()) {
		EXPECT_EQ(e->prev(), prev);
		EXPECT_TRUE(e->in_list());
		out.push_back(e->owner()->id);
		prev = e;
	}
	return out;
}

bool unlinked(const Owner &p_owner) {
	return !p_owner.link.in_list() && !p_owner.link.next() && !p_owner.link.prev();
}

} // namespace

TEST(SelfList, AddPutsAtTheHeadAndAddLastAtTheTail) {
	Owner one(1), two(2), three(3);
	SelfList<Owner>::List front;
	front.add(&one.link);
	front.add(&two.link);
	front.add(&three.link);
	EXPECT_THAT(ids(front), ElementsAre(3, 2, 1));
	front.clear();
	EXPECT_EQ(front.head(), nullptr);
	EXPECT_TRUE(unlinked(one) && unlinked(two) && unlinked(three));

	SelfListRoot<Owner> back;
	back.add_last(&one.link);
	back.add_last(&two.link);
	back.add_last(&three.link);
	EXPECT_THAT(ids(back), ElementsAre(1, 2, 3));
	EXPECT_EQ(back.head()->owner(), &one);
	back.clear();
}

TEST(SelfList, RemoveRelinksTheNeighbours) {
	struct Case {
		int removed;
		std::vector<int> left;
	};
	const Case cases[] = {
		{ 1, { 2, 3 } }, // The head.
		{ 2, { 1, 3 } },
		{ 3, { 1, 2 } }, // The tail.
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.removed);
		Owner owners[3] = { Owner(1), Owner(2), Owner(3) };
		SelfListRoot<Owner> list;
		for (Owner &o : owners) {
			list.add_last(&o.link);
		}
		list.remove(&owners[c.removed - 1].link);
		EXPECT_THAT(ids(list), ElementsAreArray(c.left));
		EXPECT_TRUE(unlinked(owners[c.removed - 1]));

		// Head and tail still right: adding at both ends lands there.
		Owner first(0), last(9);
		list.add(&first.link);
		list.add_last(&last.link);
		std::vector<int> expected = { 0 };
		expected.insert(expected.end(), c.left.begin(), c.left.end());
		expected.push_back(9);
		EXPECT_THAT(ids(list), ElementsAreArray(expected));
		list.clear();
	}

	Owner only(7);
	SelfListRoot<Owner> list;
	list.add(&only.link);
	list.remove(&only.link);
	EXPECT_EQ(list.head(), nullptr);
	list.add_last(&only.link); // Empty again: the tail was cleared too.
	EXPECT_THAT(ids(list), ElementsAre(7));
}

TEST(SelfList, ElementsOfOtherListsAreRefused) {
	Owner a(1), b(2), loose(3);
	SelfListRoot<Owner> first, second;
	first.add(&a.link);
	second.add(&b.link);

	EXPECT_EQ(errors_of([&] { second.add(&a.link); }), error("Condition \"p_elem->_root\" is true.", "add", SELF_LIST_H));
	EXPECT_EQ(errors_of([&] { second.add_last(&a.link); }), error("Condition \"p_elem->_root\" is true.", "add_last", SELF_LIST_H));
	EXPECT_EQ(errors_of([&] { first.add(&a.link); }), error("Condition \"p_elem->_root\" is true.", "add", SELF_LIST_H));
	EXPECT_EQ(errors_of([&] { second.remove(&a.link); }), error("Condition \"p_elem->_root != this\" is true.", "remove", SELF_LIST_H));
	EXPECT_EQ(errors_of([&] { second.remove(&loose.link); }), error("Condition \"p_elem->_root != this\" is true.", "remove", SELF_LIST_H));

	EXPECT_THAT(ids(first), ElementsAre(1));
	EXPECT_THAT(ids(second), ElementsAre(2));
	EXPECT_TRUE(unlinked(loose));
}

TEST(SelfList, DestroyedOwnersTakeThemselvesOff) {
	SelfListRoot<Owner> list;
	Owner keep_head(1), keep_tail(4);
	list.add_last(&keep_head.link);
	{
		auto middle = std::make_unique<Owner>(2);
		auto tail = std::make_unique<Owner>(3);
		list.add_last(&middle->link);
		list.add_last(&tail->link);
		tail.reset();
		EXPECT_THAT(ids(list), ElementsAre(1, 2));
		list.add_last(&keep_tail.link);
	}
	EXPECT_THAT(ids(list), ElementsAre(1, 4));
	list.clear();
}

TEST(SelfList, AListGoingAwayLetsGoOfItsElements) {
	Owner a(1), b(2);
	{
		SelfListRoot<Owner> list;
		list.add(&a.link);
		list.add(&b.link);
	}
	EXPECT_TRUE(unlinked(a));
	EXPECT_TRUE(unlinked(b));
	SelfListRoot<Owner> other;
	other.add(&a.link); // Free to join another list.
	EXPECT_THAT(ids(other), ElementsAre(1));
}
