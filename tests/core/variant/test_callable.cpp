#include "core/variant/callable.h"

#include "core/object/object.h"
#include "core/object/object_test_utils.h"
#include "core/object/ref_counted.h"
#include "core/templates/hashfuncs.h"
#include "core/variant/array.h"
#include "core/variant/variant.h"
#include "variant_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// Reads and forges the reference state of a custom callable.
struct CallableTestAccess {
	static uint32_t refcount(const CallableCustom *p_custom) { return p_custom->ref_count.get(); }
	// Stands in for another thread that is releasing the last reference.
	static void set_refcount(CallableCustom *p_custom, uint32_t p_count) { p_custom->ref_count.set(p_count); }
	static bool referenced(const CallableCustom *p_custom) { return p_custom->referenced; }
};

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A custom kind that provides only what every kind must provide, so every
// other operation answers with the interface's default. Objects with the
// same key compare equal; the key also orders them.
class KeyedCustom : public CallableCustom {
public:
	int key = 0;
	ObjectID target;
	bool *destroyed = nullptr;

	static bool equal(const CallableCustom *p_a, const CallableCustom *p_b) {
		return static_cast<const KeyedCustom *>(p_a)->key == static_cast<const KeyedCustom *>(p_b)->key;
	}
	static bool less(const CallableCustom *p_a, const CallableCustom *p_b) {
		return static_cast<const KeyedCustom *>(p_a)->key < static_cast<const KeyedCustom *>(p_b)->key;
	}

	uint32_t hash() const override { return uint32_t(key) * 7919u; }
	String get_as_text() const override { return String("keyed#") + itos(key); }
	CompareEqualFunc equal_compare_function() const override { return &KeyedCustom::equal; }
	CompareLessFunc less_compare_function() const override { return &KeyedCustom::less; }
	ObjectID get_object() const override { return target; }
	void call(const Variant **, int, Variant &r_return_value, Callable::CallError &) const override { r_return_value = key; }

	explicit KeyedCustom(int p_key, bool *p_destroyed = nullptr) :
			key(p_key), destroyed(p_destroyed) {}
	~KeyedCustom() override {
		if (destroyed) {
			*destroyed = true;
		}
	}
};

// A second kind with the same keys but its own compare functions.
class OtherKindCustom : public KeyedCustom {
public:
	static bool equal(const CallableCustom *p_a, const CallableCustom *p_b) {
		return static_cast<const OtherKindCustom *>(p_a)->key == static_cast<const OtherKindCustom *>(p_b)->key;
	}
	static bool less(const CallableCustom *p_a, const CallableCustom *p_b) {
		return static_cast<const OtherKindCustom *>(p_a)->key > static_cast<const OtherKindCustom *>(p_b)->key;
	}

	CompareEqualFunc equal_compare_function() const override { return &OtherKindCustom::equal; }
	CompareLessFunc less_compare_function() const override { return &OtherKindCustom::less; }

	explicit OtherKindCustom(int p_key) :
			KeyedCustom(p_key) {}
};

// A kind that wraps another Callable, as bound callables do: it reports the
// wrapped one as its base comparator and carries bound arguments.
class WrappingCustom : public KeyedCustom {
public:
	Callable wrapped;
	Vector<Variant> bound;

	const Callable *get_base_comparator() const override { return &wrapped; }
	int get_bound_arguments_count() const override { return bound.size(); }
	void get_bound_arguments(Vector<Variant> &r_arguments) const override { r_arguments = bound; }
	int get_unbound_arguments_count() const override { return 3; }

	WrappingCustom(const Callable &p_wrapped, bool *p_destroyed = nullptr) :
			KeyedCustom(100, p_destroyed), wrapped(p_wrapped) {}
};

// Names stay interned for the whole run, since class records keep theirs;
// each test gets a fresh object table.
class CallableTest : public ObjectTest {
protected:
	// A live object, which also keeps the object table from being empty so
	// that looking up id 0 reports nothing.
	Object *object = nullptr;

	void SetUp() override {
		ObjectTest::SetUp();
		object = memnew(Object);
	}
	void TearDown() override {
		memdelete(object);
		ObjectTest::TearDown();
	}
};

// The hash of a non-custom Callable written out step by step, independent
// of the engine's hashing helpers.
uint32_t reference_hash(uint32_t p_seed, uint64_t p_word) {
	return reference_murmur3(p_seed, { uint32_t(p_word), uint32_t(p_word >> 32) });
}

// ---- Construction ----

TEST_F(CallableTest, ConstructorsRefuseEmptyNamesBeforeNullObjects) {
	struct Case {
		const char *label;
		bool with_object;
		const char *method;
		const char *message;
	};
	const Case cases[] = {
		{ "null object, empty name", false, "", "Method argument to Callable constructor must be a non-empty string." },
		{ "live object, empty name", true, "", "Method argument to Callable constructor must be a non-empty string." },
		{ "null object, named", false, "run", "Object argument to Callable constructor must be non-null." },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.label);
		Callable made;
		const auto reports = reports_of([&] { made = Callable(c.with_object ? object : nullptr, StringName(c.method)); });
		EXPECT_THAT(reports, ElementsAre(std::string("Callable|Method/function failed.|") + c.message));
		EXPECT_TRUE(made.is_null());
	}

	Callable from_id;
	EXPECT_THAT(reports_of([&] { from_id = Callable(ObjectID(uint64_t(42)), StringName()); }),
			ElementsAre("Callable|Method/function failed.|Method argument to Callable constructor must be a non-empty string."));
	EXPECT_TRUE(from_id.is_null());
}

TEST_F(CallableTest, StandardFormKeepsTheIdNotThePointer) {
	const Callable from_object(object, "run");
	EXPECT_TRUE(from_object.is_standard());
	EXPECT_EQ(from_object.get_object_id(), object->get_instance_id());
	EXPECT_EQ(from_object.get_object(), object);
	EXPECT_EQ(from_object.get_method(), StringName("run"));

	// The id is taken as it is, even one that names no object.
	const ObjectID stale(uint64_t(0x123456789abcdef0));
	const Callable from_id(stale, "run");
	EXPECT_TRUE(from_id.is_standard());
	EXPECT_EQ(from_id.get_object_id(), stale);
}

TEST_F(CallableTest, NullFormAnswersEmptyQueries) {
	const Callable null;
	EXPECT_TRUE(null.is_null());
	EXPECT_FALSE(null.is_custom());
	EXPECT_FALSE(null.is_standard());
	EXPECT_EQ(null.get_object(), nullptr);
	EXPECT_TRUE(null.get_object_id().is_null());
	EXPECT_EQ(null.get_method(), StringName());
	EXPECT_EQ(null.get_base_comparator(), &null);
	EXPECT_EQ(utf8(String(null)), "null::null");
}

TEST_F(CallableTest, CreateByValueType) {
	Callable made;
	EXPECT_THAT(reports_of([&] { made = Callable::create(Variant(object), StringName()); }),
			ElementsAre("create|Condition \"p_method == StringName()\" is true. Returning: Callable()|Method argument to Callable::create method must be a non-empty string."));
	EXPECT_TRUE(made.is_null());

	// NIL: a standard Callable on id 0, which nothing can call.
	const Callable on_nil = Callable::create(Variant(), "fire");
	EXPECT_TRUE(on_nil.is_standard());
	EXPECT_TRUE(on_nil.get_object_id().is_null());
	EXPECT_EQ(on_nil.get_object(), nullptr);
	EXPECT_EQ(utf8(String(on_nil)), "null::fire");

	const Callable on_object = Callable::create(Variant(object), "fire");
	EXPECT_TRUE(on_object.is_standard());
	EXPECT_EQ(on_object.get_object(), object);
	EXPECT_EQ(on_object, Callable(object, "fire"));

	// Methods of built-in values cannot be wrapped: refused, not faked.
	std::vector<std::string> reports = reports_of([&] { made = Callable::create(Variant(5), "abs"); });
	ASSERT_EQ(reports.size(), 1u);
	EXPECT_THAT(reports[0], testing::HasSubstr("built-in method callables are not available"));
	EXPECT_TRUE(made.is_null());
}

// ---- Custom callables: adoption, sharing, release ----

TEST_F(CallableTest, CustomObjectIsAdoptedOnceAndSharedByCopies) {
	bool destroyed = false;
	KeyedCustom *custom = memnew(KeyedCustom(7, &destroyed));
	{
		const Callable first(custom);
		EXPECT_TRUE(first.is_custom());
		EXPECT_TRUE(CallableTestAccess::referenced(custom));
		EXPECT_EQ(CallableTestAccess::refcount(custom), 1u);

		// Adopting the same fresh object again would release it twice.
		Callable second;
		EXPECT_THAT(reports_of([&] { second = Callable(custom); }),
				ElementsAre("Callable|Method/function failed.|Callable custom is already referenced."));
		EXPECT_TRUE(second.is_null());
		EXPECT_EQ(CallableTestAccess::refcount(custom), 1u);
		EXPECT_EQ(first.get_custom(), custom);
		EXPECT_EQ(utf8(String(first)), "keyed#7");

		{
			const Callable copy(first);
			const Variant held(first);
			EXPECT_EQ(copy.get_custom(), custom);
			EXPECT_EQ(CallableTestAccess::refcount(custom), 3u);
		}
		EXPECT_EQ(CallableTestAccess::refcount(custom), 1u);
		EXPECT_FALSE(destroyed);
	}
	EXPECT_TRUE(destroyed);
}

TEST_F(CallableTest, ReferenceOnADyingCustomObjectGivesNull) {
	KeyedCustom *custom = memnew(KeyedCustom(1));
	Callable owner(custom);
	// Another thread has just released the last reference.
	CallableTestAccess::set_refcount(custom, 0);

	const Callable copy(owner);
	EXPECT_TRUE(copy.is_null());
	Callable assigned(object, "run");
	assigned = owner;
	EXPECT_TRUE(assigned.is_null());
	EXPECT_EQ(CallableTestAccess::refcount(custom), 0u);

	// A count that the increment would wrap to 0 refuses the reference too.
	CallableTestAccess::set_refcount(custom, UINT32_MAX);
	const Callable wrapped(owner);
	EXPECT_TRUE(wrapped.is_null());

	CallableTestAccess::set_refcount(custom, 1);
}

TEST_F(CallableTest, AssignmentTakesTheNewValueBeforeReleasingTheOld) {
	bool a_destroyed = false;
	bool b_destroyed = false;
	KeyedCustom *a = memnew(KeyedCustom(1, &a_destroyed));
	KeyedCustom *b = memnew(KeyedCustom(2, &b_destroyed));
	Callable ca(a);
	const Callable cb(b);

	// The same custom object on both sides: nothing changes.
	Callable ca_copy(ca);
	ca_copy = ca;
	EXPECT_EQ(CallableTestAccess::refcount(a), 2u);
	ca_copy = ca_copy;
	EXPECT_EQ(CallableTestAccess::refcount(a), 2u);

	// Custom to custom, then custom to standard: the last owner destroys.
	ca_copy = cb;
	EXPECT_EQ(CallableTestAccess::refcount(a), 1u);
	EXPECT_EQ(CallableTestAccess::refcount(b), 2u);
	ca = Callable(object, "run");
	EXPECT_TRUE(a_destroyed);
	EXPECT_TRUE(ca.is_standard());
	EXPECT_EQ(ca.get_method(), StringName("run"));

	// Standard to custom.
	ca = cb;
	EXPECT_EQ(ca.get_custom(), b);
	EXPECT_EQ(CallableTestAccess::refcount(b), 3u);
	EXPECT_FALSE(b_destroyed);

	// A source that lives inside the custom object being released.
	bool wrapper_destroyed = false;
	Callable outer(memnew(WrappingCustom(Callable(object, "inner"), &wrapper_destroyed)));
	outer = *outer.get_base_comparator();
	EXPECT_TRUE(wrapper_destroyed);
	EXPECT_EQ(outer, Callable(object, "inner"));
}

// ---- Queries ----

TEST_F(CallableTest, InterfaceDefaultsOfAMinimalKind) {
	KeyedCustom *custom = memnew(KeyedCustom(9));
	const Callable callable(custom);

	StringName method("not empty");
	EXPECT_THAT(reports_of([&] { method = custom->get_method(); }),
			ElementsAre("get_method|Method/function failed. Returning: StringName()|Can't get method on CallableCustom \"keyed#9\"."));
	EXPECT_EQ(method, StringName());
	EXPECT_EQ(reports_of([&] { method = callable.get_method(); }).size(), 1u);

	Callable::CallError error;
	error.error = Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS;
	error.argument = 4;
	error.expected = 5;
	EXPECT_EQ(custom->rpc(1, nullptr, 0, error), ERR_UNCONFIGURED);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_INVALID_METHOD);
	EXPECT_EQ(error.argument, 0);
	EXPECT_EQ(error.expected, 0);

	bool valid = true;
	EXPECT_EQ(custom->get_argument_count(valid), 0);
	EXPECT_FALSE(valid);

	Vector<Variant> bound;
	bound.push_back(1);
	callable.get_bound_arguments(bound);
	EXPECT_TRUE(bound.is_empty());
	EXPECT_EQ(callable.get_bound_arguments_count(), 0);
	EXPECT_EQ(callable.get_unbound_arguments_count(), 0);
	EXPECT_TRUE(callable.get_bound_arguments().is_empty());
	EXPECT_EQ(callable.get_base_comparator(), &callable);
}

TEST_F(CallableTest, CustomQueriesGoThroughTheKind) {
	Object *target = memnew(Object);
	WrappingCustom *custom = memnew(WrappingCustom(Callable(target, "inner")));
	custom->target = target->get_instance_id();
	custom->bound.push_back(1);
	custom->bound.push_back("two");
	const Callable callable(custom);

	EXPECT_EQ(callable.get_object_id(), target->get_instance_id());
	EXPECT_EQ(callable.get_object(), target);
	EXPECT_TRUE(custom->is_valid());
	EXPECT_EQ(callable.get_base_comparator(), &custom->wrapped);
	EXPECT_EQ(callable.get_bound_arguments_count(), 2);
	EXPECT_EQ(callable.get_unbound_arguments_count(), 3);
	const Array bound = callable.get_bound_arguments();
	ASSERT_EQ(bound.size(), 2);
	EXPECT_EQ(bound[0], Variant(1));
	EXPECT_EQ(bound[1], Variant("two"));

	// The default validity follows the target object.
	memdelete(target);
	EXPECT_FALSE(custom->is_valid());
	EXPECT_EQ(callable.get_object(), nullptr);
}

TEST_F(CallableTest, NonCustomFormsHaveNoCustomPartsAndSayWhy) {
	const Callable standard(object, "run");
	CallableCustom *custom = reinterpret_cast<CallableCustom *>(1);
	EXPECT_THAT(reports_of([&] { custom = standard.get_custom(); }),
			ElementsAre("get_custom|Condition \"!is_custom()\" is true. Returning: nullptr|Can't get custom on non-CallableCustom \"Object::run\"."));
	EXPECT_EQ(custom, nullptr);

	Vector<Variant> bound;
	bound.push_back(1);
	standard.get_bound_arguments(bound);
	EXPECT_TRUE(bound.is_empty());
	EXPECT_EQ(standard.get_bound_arguments_count(), 0);
	EXPECT_EQ(standard.get_unbound_arguments_count(), 0);
	EXPECT_TRUE(standard.get_bound_arguments().is_empty());
	EXPECT_EQ(standard.get_base_comparator(), &standard);
}

TEST_F(CallableTest, FreedObjectLeavesAnUncallableButStableValue) {
	Object *target = memnew(Object);
	const Callable callable(target, "take_damage");
	const Callable copy(callable);
	const uint32_t hash_before = callable.hash();
	EXPECT_EQ(utf8(String(callable)), "Object::take_damage");

	memdelete(target);
	// The slot is reused by a new object: the stale id must still find nothing.
	Object *successor = memnew(Object);
	EXPECT_EQ(callable.get_object(), nullptr);
	EXPECT_EQ(utf8(String(callable)), "null::take_damage");
	EXPECT_EQ(callable.hash(), hash_before);
	EXPECT_EQ(callable, copy);
	EXPECT_TRUE(callable.is_standard());
	memdelete(successor);
}

// ---- Hash, equality and ordering ----

TEST_F(CallableTest, HashMixesNameHashAndBothIdHalves) {
	const uint64_t id = 0x0000000500000003;
	EXPECT_EQ(Callable(ObjectID(id), "run").hash(), reference_hash(String("run").hash(), id));
	EXPECT_EQ(Callable().hash(), reference_hash(String().hash(), 0));
	// Swapping the halves must change the hash.
	EXPECT_NE(Callable(ObjectID(uint64_t(3) << 32), "run").hash(), Callable(ObjectID(uint64_t(3)), "run").hash());
	// A custom Callable is hashed by its kind alone.
	EXPECT_EQ(Callable(memnew(KeyedCustom(2))).hash(), 2u * 7919u);
}

TEST_F(CallableTest, EqualityAndOrderingAcrossForms) {
	const ObjectID low(uint64_t(1));
	const ObjectID high(uint64_t(2));
	const StringName a("a");
	const StringName b("b");
	// b's entry may sit below or above a's: the names order by entry.
	const StringName &first_name = a < b ? a : b;
	const StringName &second_name = a < b ? b : a;

	const Callable null;
	const Callable std_zero(ObjectID(), first_name);
	const Callable std_low_first(low, first_name);
	const Callable std_low_second(low, second_name);
	const Callable std_high_first(high, first_name);
	const Callable keyed_1(memnew(KeyedCustom(1)));
	const Callable keyed_1_again(memnew(KeyedCustom(1)));
	const Callable keyed_2(memnew(KeyedCustom(2)));
	const Callable other_1(memnew(OtherKindCustom(1)));

	struct Case {
		const char *label;
		const Callable &left;
		const Callable &right;
		bool equal;
		bool less;
	};
	const Case cases[] = {
		{ "null, null", null, null, true, false },
		{ "null, standard on id 1", null, std_low_first, false, true },
		// Same id 0: the null form's empty name has the lowest identity.
		{ "null, standard on id 0", null, std_zero, false, true },
		{ "standard on id 0, null", std_zero, null, false, false },
		{ "standard on id 0, standard on id 1", std_zero, std_low_first, false, true },
		{ "null, custom", null, keyed_1, false, true },
		{ "custom, null", keyed_1, null, false, false },
		{ "standard, custom", std_low_first, keyed_1, false, true },
		{ "custom, standard", keyed_1, std_low_first, false, false },
		{ "same id, names by entry", std_low_first, std_low_second, false, true },
		{ "names by entry, reversed", std_low_second, std_low_first, false, false },
		{ "id decides before the name", std_low_second, std_high_first, false, true },
		{ "same custom object", keyed_1, keyed_1, true, false },
		{ "same kind, equal keys", keyed_1, keyed_1_again, true, false },
		{ "same kind, lower key", keyed_1, keyed_2, false, true },
		{ "same kind, higher key", keyed_2, keyed_1, false, false },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.label);
		EXPECT_EQ(c.left == c.right, c.equal);
		EXPECT_EQ(c.left != c.right, !c.equal);
		EXPECT_EQ(c.left < c.right, c.less);
	}

	// Different kinds never compare equal, even with equal keys, and
	// exactly one direction orders them.
	EXPECT_FALSE(keyed_1 == other_1);
	EXPECT_FALSE(other_1 == keyed_1);
	EXPECT_NE(keyed_1 < other_1, other_1 < keyed_1);
	EXPECT_EQ(keyed_2 < other_1, keyed_1 < other_1);
}

// ---- Text forms ----

TEST_F(CallableTest, StandardTextNamesTheObjectClass) {
	RefCounted *counted = memnew(RefCounted);
	const Variant keep(counted);
	EXPECT_EQ(utf8(String(Callable(counted, "update"))), "RefCounted::update");
	EXPECT_EQ(utf8(String(Callable(object, "update"))), "Object::update");
}

// ---- Signal ----

TEST_F(CallableTest, SignalFromANullObjectIsEmpty) {
	Signal made(object, "pressed");
	EXPECT_THAT(reports_of([&] { made = Signal(static_cast<const Object *>(nullptr), "pressed"); }),
			ElementsAre("Signal|Parameter \"p_object\" is null.|Object argument to Signal constructor must be non-null."));
	EXPECT_TRUE(made.is_null());
	EXPECT_EQ(made.get_name(), StringName());
	EXPECT_EQ(utf8(String(made)), "null::[signal]");
}

TEST_F(CallableTest, SignalFieldsAndText) {
	Object *emitter = memnew(Object);
	const Signal pressed(emitter, "pressed");
	EXPECT_EQ(pressed.get_object(), emitter);
	EXPECT_EQ(pressed.get_object_id(), emitter->get_instance_id());
	EXPECT_EQ(pressed.get_name(), StringName("pressed"));
	EXPECT_EQ(utf8(String(pressed)), "Object::[signal]pressed");

	// The name is not checked; the id is stored as given.
	const Signal unnamed(emitter, StringName());
	EXPECT_EQ(unnamed.get_name(), StringName());
	EXPECT_FALSE(unnamed.is_null());

	memdelete(emitter);
	EXPECT_EQ(pressed.get_object(), nullptr);
	EXPECT_EQ(utf8(String(pressed)), "null::[signal]pressed");
}

TEST_F(CallableTest, SignalEqualityAndOrdering) {
	const StringName a("a");
	const StringName b("b");
	const StringName &first_name = a < b ? a : b;
	const StringName &second_name = a < b ? b : a;
	const ObjectID low(uint64_t(1));
	const ObjectID high(uint64_t(0x8000000000000001));

	struct Case {
		const char *label;
		Signal left;
		Signal right;
		bool equal;
		bool less;
	};
	const Case cases[] = {
		{ "empty signals", Signal(), Signal(), true, false },
		{ "same id and name", Signal(low, first_name), Signal(low, first_name), true, false },
		{ "names by entry", Signal(low, first_name), Signal(low, second_name), false, true },
		{ "names by entry, reversed", Signal(low, second_name), Signal(low, first_name), false, false },
		{ "id first, unsigned", Signal(low, second_name), Signal(high, first_name), false, true },
		{ "id first, reversed", Signal(high, first_name), Signal(low, second_name), false, false },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.label);
		EXPECT_EQ(c.left == c.right, c.equal);
		EXPECT_EQ(c.left != c.right, !c.equal);
		EXPECT_EQ(c.left < c.right, c.less);
	}
}

} // namespace
