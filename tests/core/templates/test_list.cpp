#include "core/templates/list.h"

#include "container_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

using namespace container_test;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

const char *const LIST_H = "core/templates/list.h";

// An allocation policy that counts its live blocks.
struct CountingAllocator {
	static inline int live = 0;
	static inline int total = 0;
	static void *alloc(size_t p_bytes) {
		live++;
		total++;
		return Memory::alloc_static(p_bytes);
	}
	static void free(void *p_ptr) {
		live--;
		Memory::free_static(p_ptr);
	}
};

// The list object is a single pointer to its record (first, last, count).
template <typename L>
void *record_of(const L &p_list) {
	static_assert(sizeof(L) == sizeof(void *));
	void *r = nullptr;
	memcpy(&r, &p_list, sizeof(r));
	return r;
}

struct RecordView {
	void *first;
	void *last;
	int32_t size_cache;
};

// Values front to back, checking on the way that the prev links mirror the
// next links and that the count matches.
template <typename T, typename A>
std::vector<T> values(const List<T, A> &p_list) {
	std::vector<T> out;
	const typename List<T, A>::Element *prev = nullptr;
	for (const auto *E = p_list.front(); E; E = E->next()) {
		EXPECT_EQ(E->prev(), prev);
		out.push_back(E->get());
		prev = E;
	}
	EXPECT_EQ(p_list.back(), prev);
	EXPECT_EQ(int32_t(out.size()), p_list.size());
	EXPECT_EQ(record_of(p_list) == nullptr, out.empty());
	return out;
}

List<int> make_list(std::initializer_list<int> p_values) {
	List<int> l;
	for (int v : p_values) {
		l.push_back(v);
	}
	return l;
}

List<int>::Element *element_at(List<int> &p_list, int p_index) {
	List<int>::Element *E = p_list.front();
	for (int i = 0; i < p_index; i++) {
		E = E->next();
	}
	return E;
}

} // namespace

TEST(List, EmptyListHasNoRecordAndTheLastEraseFreesIt) {
	CountingAllocator::live = 0;
	{
		List<int, CountingAllocator> l;
		EXPECT_EQ(l.size(), 0);
		EXPECT_TRUE(l.is_empty());
		EXPECT_EQ(l.front(), nullptr);
		EXPECT_EQ(l.back(), nullptr);
		EXPECT_EQ(record_of(l), nullptr);
		EXPECT_EQ(CountingAllocator::live, 0);

		auto *E = l.push_back(7);
		EXPECT_NE(record_of(l), nullptr);
		EXPECT_EQ(CountingAllocator::live, 2); // The record and the element.
		EXPECT_TRUE(l.erase(E));
		EXPECT_EQ(record_of(l), nullptr);
		EXPECT_EQ(l.size(), 0);
		EXPECT_EQ(CountingAllocator::live, 0);

		l.push_back(1);
		l.push_front(2);
		l.clear();
		EXPECT_EQ(record_of(l), nullptr);
		EXPECT_EQ(CountingAllocator::live, 0);

		l.push_back(3);
		l.push_back(4);
	}
	EXPECT_EQ(CountingAllocator::live, 0);
}

TEST(List, InsertionsLinkInTheRightPlace) {
	List<int> l;
	auto *five = l.push_back(5);
	l.push_front(3);
	l.push_back(9);
	EXPECT_THAT(values(l), ElementsAre(3, 5, 9));

	l.insert_before(five, 4);
	EXPECT_THAT(values(l), ElementsAre(3, 4, 5, 9));
	l.insert_before(l.front(), 1); // Before the first: becomes the first.
	EXPECT_THAT(values(l), ElementsAre(1, 3, 4, 5, 9));
	l.insert_before(nullptr, 10); // A null element appends.
	EXPECT_THAT(values(l), ElementsAre(1, 3, 4, 5, 9, 10));
	EXPECT_EQ(l.back()->get(), 10);

	List<int> empty;
	empty.insert_before(nullptr, 1);
	EXPECT_THAT(values(empty), ElementsAre(1));
	List<int> front_only;
	front_only.push_front(2);
	EXPECT_THAT(values(front_only), ElementsAre(2));
}

TEST(List, EraseUnlinksFromAnyPosition) {
	struct Case {
		int index;
		std::vector<int> left;
	};
	const Case cases[] = {
		{ 0, { 2, 3, 4 } },
		{ 1, { 1, 3, 4 } },
		{ 3, { 1, 2, 3 } },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.index);
		List<int> l = make_list({ 1, 2, 3, 4 });
		List<int>::Element *keep = element_at(l, c.index == 0 ? 1 : 0);
		EXPECT_TRUE(l.erase(element_at(l, c.index)));
		EXPECT_THAT(values(l), ElementsAreArray(c.left));
		// Other elements stay where they are.
		EXPECT_EQ(keep, element_at(l, 0));
	}

	List<int> l = make_list({ 1 });
	EXPECT_EQ(errors_of([&] { EXPECT_FALSE(l.erase(nullptr)); }), "");
	List<int> empty;
	EXPECT_EQ(errors_of([&] { EXPECT_FALSE(empty.erase(nullptr)); }), "");
}

TEST(List, ElementsOfAnotherListAreRefused) {
	List<int> a = make_list({ 1, 2, 3 });
	List<int> b = make_list({ 7, 8 });
	List<int> empty;
	List<int>::Element *foreign = element_at(b, 1);

	EXPECT_EQ(errors_of([&] { EXPECT_FALSE(a.erase(foreign)); }),
			error("Condition \"p_I->data != this\" is true. Returning: false", "erase", LIST_H));
	EXPECT_EQ(errors_of([&] { a.move_to_front(foreign); }),
			error("Condition \"p_I->data != _data\" is true.", "move_to_front", LIST_H));
	EXPECT_EQ(errors_of([&] { a.move_to_back(b.front()); }),
			error("Condition \"p_I->data != _data\" is true.", "move_to_back", LIST_H));
	EXPECT_EQ(errors_of([&] { empty.move_to_back(foreign); }),
			error("Condition \"p_I->data != _data\" is true.", "move_to_back", LIST_H));
	// An empty list has no record at all; erase answers false silently.
	EXPECT_EQ(errors_of([&] { EXPECT_FALSE(empty.erase(foreign)); }), "");

	EXPECT_THAT(values(a), ElementsAre(1, 2, 3));
	EXPECT_THAT(values(b), ElementsAre(7, 8));
	EXPECT_EQ(values(empty).size(), 0u);
}

TEST(List, MoveToFrontAndBack) {
	struct Case {
		bool to_front;
		int index;
		std::vector<int> expected;
	};
	const Case cases[] = {
		{ true, 0, { 1, 2, 3, 4 } }, // Already first: nothing changes.
		{ true, 2, { 3, 1, 2, 4 } },
		{ true, 3, { 4, 1, 2, 3 } }, // The last becomes first; back is updated.
		{ false, 3, { 1, 2, 3, 4 } }, // Already last.
		{ false, 1, { 1, 3, 4, 2 } },
		{ false, 0, { 2, 3, 4, 1 } }, // The first becomes last; front is updated.
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << (c.to_front ? "front " : "back ") << c.index);
		List<int> l = make_list({ 1, 2, 3, 4 });
		List<int>::Element *E = element_at(l, c.index);
		if (c.to_front) {
			l.move_to_front(E);
			EXPECT_EQ(l.front(), E);
		} else {
			l.move_to_back(E);
			EXPECT_EQ(l.back(), E);
		}
		EXPECT_THAT(values(l), ElementsAreArray(c.expected));
	}

	List<int> one = make_list({ 5 });
	one.move_to_back(one.front());
	one.move_to_front(one.front());
	EXPECT_THAT(values(one), ElementsAre(5));
}

TEST(List, GetWalksFromTheFront) {
	List<int> l = make_list({ 10, 20, 30 });
	EXPECT_EQ(l.get(0), 10);
	EXPECT_EQ(l.get(2), 30);
	l.get(1) = 21;
	const List<int> &cl = l;
	EXPECT_EQ(cl.get(1), 21);

	std::vector<int> seen;
	for (int &v : l) {
		v++;
	}
	for (const int &v : cl) {
		seen.push_back(v);
	}
	EXPECT_THAT(seen, ElementsAre(11, 22, 31));
}

TEST(ListDeathTest, BadIndicesAndForeignPositionsStopTheProgram) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	List<int> l = make_list({ 1, 2, 3 });
	List<int> other = make_list({ 4 });
	List<int> empty;
	EXPECT_DEATH(l.get(3), "FATAL: Index p_index = 3 is out of bounds .size.. = 3.");
	EXPECT_DEATH(l.get(-1), "FATAL: Index p_index = -1 is out of bounds .size.. = 3.");
	EXPECT_DEATH(empty.get(0), "FATAL: Index p_index = 0 is out of bounds .size.. = 0.");
	const char *foreign = "FATAL: Condition \"p_element && .!_data \\|\\| p_element->data != _data.\" is true.";
	EXPECT_DEATH(l.insert_before(other.front(), 9), foreign);
	EXPECT_DEATH(empty.insert_before(other.front(), 9), foreign);
}

TEST(List, CopiesAreIndependent) {
	List<int> source = make_list({ 3, 1, 2 });
	List<int> copy(source);
	EXPECT_THAT(values(copy), ElementsAre(3, 1, 2));
	EXPECT_NE(record_of(copy), record_of(source));

	copy.erase(copy.front());
	copy.front()->get() = 100;
	EXPECT_THAT(values(source), ElementsAre(3, 1, 2));
	EXPECT_THAT(values(copy), ElementsAre(100, 2));

	List<int> target = make_list({ 8, 8, 8, 8 });
	target = source; // Previous values are discarded.
	EXPECT_THAT(values(target), ElementsAre(3, 1, 2));
	target = target;
	EXPECT_THAT(values(target), ElementsAre(3, 1, 2));

	List<int> empty;
	target = empty;
	EXPECT_EQ(record_of(target), nullptr);
	List<int> empty_copy(empty);
	EXPECT_EQ(record_of(empty_copy), nullptr);
}

class ListTracked : public TrackedTest {};

TEST_F(ListTracked, EveryValueIsDestroyedOnce) {
	{
		List<Tracked> l;
		l.push_back(Tracked(1));
		l.push_front(Tracked(0));
		auto *two = l.push_back(Tracked(2));
		l.insert_before(two, Tracked(5));
		EXPECT_EQ(Tracked::alive(), 4);

		Tracked::destroyed_values.clear();
		l.erase(two);
		EXPECT_THAT(Tracked::destroyed_values, ElementsAre(2));
		EXPECT_EQ(Tracked::alive(), 3);

		List<Tracked> copy = l;
		EXPECT_EQ(Tracked::alive(), 6);
		copy = l;
		EXPECT_EQ(Tracked::alive(), 6);
		copy.clear();
		EXPECT_EQ(Tracked::alive(), 3);
	}
	EXPECT_EQ(Tracked::alive(), 0);
}

TEST(List, DestroyingADamagedListReportsAndKeepsTheRecord) {
	alignas(List<int>) unsigned char storage[sizeof(List<int>)];
	List<int> *l = ::new (storage) List<int>;
	l->push_back(1);
	l->push_back(2);
	// One element counted that is not linked.
	RecordView *record = static_cast<RecordView *>(record_of(*l));
	record->size_cache++;

	EXPECT_EQ(errors_of([&] { l->~List(); }), error("Condition \"_data->size_cache\" is true.", "~List", LIST_H));
	// The linked elements are gone; the record was left alone.
	EXPECT_EQ(record->first, nullptr);
	EXPECT_EQ(record->last, nullptr);
	EXPECT_EQ(record->size_cache, 1);
	Memory::free_static(record);
}
