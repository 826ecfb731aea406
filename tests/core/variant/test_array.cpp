#include "core/variant/array.h"

#include "../object/object_test_utils.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/variant.h"
#include "test_array_objects.h"
#include "variant_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class ArrayTest : public ArrayTestFixture {};

Array typed_array(Variant::Type p_type, const StringName &p_class = StringName(), const Variant &p_script = Variant()) {
	Array a;
	a.set_typed(p_type, p_class, p_script);
	return a;
}

const char *const READ_ONLY = "|Condition \"_p->read_only\" is true.|Array is in read-only state.";

// ---- Handles and records ----

TEST_F(ArrayTest, HandlesShareOneRecord) {
	Array a;
	Array b = a;
	b.push_back(1);
	EXPECT_EQ(a.size(), 1);
	EXPECT_TRUE(a.is_same_instance(b));
	EXPECT_EQ(a.id(), b.id());

	Array c;
	EXPECT_FALSE(a.is_same_instance(c));
	EXPECT_NE(a.id(), c.id());
	c = b;
	EXPECT_TRUE(c.is_same_instance(a));
	c = c;
	EXPECT_TRUE(c.is_same_instance(a));

	// A record lives while any handle does.
	Array *first = new Array{ 1, 2 };
	Array second = *first;
	delete first;
	EXPECT_THAT(texts(second), ElementsAre("1", "2"));
}

TEST_F(ArrayTest, DuplicateSharesTheBufferUntilEitherSideWrites) {
	Array a{ 1, 2 };
	Array b = a.duplicate();
	EXPECT_FALSE(a.is_same_instance(b));
	EXPECT_EQ(a.span().ptr(), b.span().ptr());

	b.push_back(3);
	EXPECT_THAT(texts(a), ElementsAre("1", "2"));
	EXPECT_THAT(texts(b), ElementsAre("1", "2", "3"));

	Array c = a.duplicate();
	a[0] = 10;
	EXPECT_THAT(texts(a), ElementsAre("10", "2"));
	EXPECT_THAT(texts(c), ElementsAre("1", "2"));
}

TEST_F(ArrayTest, InitializerListAndSpan) {
	const Array empty;
	EXPECT_TRUE(empty.is_empty());
	EXPECT_EQ(empty.span().ptr(), nullptr);
	EXPECT_EQ(empty.span().size(), 0u);
	EXPECT_TRUE(empty.begin() == empty.end());

	const Array a{ 1, "two", Vector2(3, 4) };
	EXPECT_EQ(a.size(), 3);
	EXPECT_FALSE(a.is_empty());
	EXPECT_EQ(a.span().size(), 3u);
	EXPECT_EQ(&a.span()[1], &a.get(1));
	EXPECT_EQ(a[2], Variant(Vector2(3, 4)));
	EXPECT_EQ(utf8(vformat("%s-%s-%s", a[0], a[1], a[2])), "1-two-(3.0, 4.0)");
	EXPECT_EQ(utf8(stringify_variants(a.span())), "1 two (3.0, 4.0)");
}

TEST_F(ArrayTest, IterationWritesThroughOnlyWhenWritable) {
	Array a{ 1, 2, 3 };
	const Array shared = a.duplicate();
	for (Variant &v : a) {
		v = int(v) * 10;
	}
	EXPECT_THAT(texts(a), ElementsAre("10", "20", "30"));
	// Writable iteration unshared the buffer first.
	EXPECT_THAT(texts(shared), ElementsAre("1", "2", "3"));

	Array::Iterator it = a.end();
	--it;
	EXPECT_EQ(*it, Variant(30));
	EXPECT_EQ(it->get_type(), Variant::INT);

	a.make_read_only();
	// Writable iteration unshares the buffer even on a read-only Array.
	const Array shared_read_only = a.duplicate();
	EXPECT_EQ(a.span().ptr(), shared_read_only.span().ptr());
	a.begin();
	EXPECT_NE(a.span().ptr(), shared_read_only.span().ptr());
	for (Variant &v : a) {
		v = "lost";
	}
	Array::Iterator first = a.begin();
	*first = 5;
	first->clear();
	EXPECT_THAT(texts(a), ElementsAre("10", "20", "30"));
}

TEST_F(ArrayTest, WritableIndexOnReadOnlyArrayHandsOutTheSlot) {
	Array a{ 1, 2 };
	a.make_read_only();
	EXPECT_TRUE(a.is_read_only());
	Variant &slot = a[0];
	EXPECT_EQ(slot, Variant(1));
	slot = 100;
	EXPECT_EQ(a.get(0), Variant(1));
	// Every writable access refills the one slot.
	Variant &again = a[1];
	EXPECT_EQ(&again, &slot);
	EXPECT_EQ(again, Variant(2));

	// The state belongs to the record.
	Array other = a;
	EXPECT_TRUE(other.is_read_only());
	a.make_read_only();
	EXPECT_TRUE(a.is_read_only());
}

// ---- Editing ----

TEST_F(ArrayTest, PushPopAndSet) {
	Array a;
	a.push_back(2);
	a.push_front(1);
	a.push_back(3);
	a.set(1, "b");
	EXPECT_THAT(texts(a), ElementsAre("1", "b", "3"));
	EXPECT_EQ(a.pop_front(), Variant(1));
	EXPECT_EQ(a.pop_back(), Variant(3));
	EXPECT_EQ(a.pop_back(), Variant("b"));
	EXPECT_TRUE(a.is_empty());
}

TEST_F(ArrayTest, PopsOfAnEmptyArrayGiveNilSilently) {
	const std::function<Variant(Array &)> pops[] = {
		[](Array &p_a) { return p_a.pop_back(); },
		[](Array &p_a) { return p_a.pop_front(); },
		[](Array &p_a) { return p_a.pop_at(0); },
		[](Array &p_a) { return p_a.pop_at(-5); },
	};
	for (const auto &pop : pops) {
		Array a;
		Variant result = 1;
		EXPECT_THAT(reports_of([&] { result = pop(a); }), IsEmpty());
		EXPECT_EQ(result.get_type(), Variant::NIL);
	}
}

TEST_F(ArrayTest, PopAtCountsFromTheEnd) {
	Array a{ 1, 2, 3, 4 };
	EXPECT_EQ(a.pop_at(1), Variant(2));
	EXPECT_EQ(a.pop_at(-1), Variant(4));
	EXPECT_THAT(texts(a), ElementsAre("1", "3"));

	Variant result = 1;
	EXPECT_THAT(reports_of([&] { result = a.pop_at(2); }),
			ElementsAre("pop_at|Index p_pos = 2 is out of bounds (_p->array.size() = 2).|The calculated index 2 is out of bounds (the array has 2 elements). Leaving the array untouched and returning `null`."));
	EXPECT_EQ(result.get_type(), Variant::NIL);
	EXPECT_THAT(reports_of([&] { a.pop_at(-3); }),
			ElementsAre("pop_at|Index p_pos = -1 is out of bounds (_p->array.size() = 2).|The calculated index -1 is out of bounds (the array has 2 elements). Leaving the array untouched and returning `null`."));
	EXPECT_THAT(texts(a), ElementsAre("1", "3"));
}

TEST_F(ArrayTest, InsertPositions) {
	Array a{ 1, 2, 3 };
	EXPECT_EQ(a.insert(3, "end"), OK);
	EXPECT_EQ(a.insert(-1, "before last"), OK);
	EXPECT_EQ(a.insert(0, "first"), OK);
	EXPECT_EQ(a.insert(-6, "from the end"), OK);
	EXPECT_THAT(texts(a), ElementsAre("from the end", "first", "1", "2", "3", "before last", "end"));

	Array b{ 1, 2, 3 };
	Error err = OK;
	EXPECT_THAT(reports_of([&] { err = b.insert(4, 0); }),
			ElementsAre("insert|Index p_pos = 4 is out of bounds (_p->array.size() + 1 = 4).|The calculated index 4 is out of bounds (the array has 3 elements). Leaving the array untouched."));
	EXPECT_EQ(err, ERR_INVALID_PARAMETER);
	EXPECT_THAT(reports_of([&] { err = b.insert(-5, 0); }),
			ElementsAre("insert|Index p_pos = -2 is out of bounds (_p->array.size() + 1 = 4).|The calculated index -2 is out of bounds (the array has 3 elements). Leaving the array untouched."));
	EXPECT_EQ(err, ERR_INVALID_PARAMETER);
	EXPECT_THAT(texts(b), ElementsAre("1", "2", "3"));
}

TEST_F(ArrayTest, RemoveAt) {
	Array a{ 1, 2, 3 };
	a.remove_at(-1);
	a.remove_at(0);
	EXPECT_THAT(texts(a), ElementsAre("2"));
	EXPECT_THAT(reports_of([&] { a.remove_at(1); }),
			ElementsAre("remove_at|Index p_pos = 1 is out of bounds (_p->array.size() = 1).|The calculated index 1 is out of bounds (the array has 1 elements). Leaving the array untouched."));
	EXPECT_THAT(reports_of([&] { a.remove_at(-2); }),
			ElementsAre("remove_at|Index p_pos = -1 is out of bounds (_p->array.size() = 1).|The calculated index -1 is out of bounds (the array has 1 elements). Leaving the array untouched."));
	EXPECT_THAT(texts(a), ElementsAre("2"));
	a.remove_at(0);
	EXPECT_TRUE(a.is_empty());
	EXPECT_EQ(a.span().ptr(), nullptr);
}

TEST_F(ArrayTest, EraseRemovesTheFirstEqualValueOfTheSameType) {
	Array a{ "x", 1, "x", 1.0 };
	a.erase(StringName("x"));
	EXPECT_EQ(a.size(), 4);
	a.erase(1.0);
	EXPECT_THAT(texts(a), ElementsAre("x", "1", "x"));
	a.erase("x");
	EXPECT_THAT(texts(a), ElementsAre("1", "x"));
	a.erase("absent");
	EXPECT_EQ(a.size(), 2);

	// Unlike equality between Arrays, erase matches a NaN with a NaN.
	const double nan = std::numeric_limits<double>::quiet_NaN();
	Array with_nan{ 1.0, nan, nan };
	with_nan.erase(nan);
	EXPECT_THAT(texts(with_nan), ElementsAre("1.0", "nan"));
}

TEST_F(ArrayTest, ResizeUntypedFillsNil) {
	Array a{ 1 };
	EXPECT_EQ(a.resize(3), OK);
	EXPECT_EQ(a.size(), 3);
	EXPECT_EQ(a[2].get_type(), Variant::NIL);
	EXPECT_EQ(a.resize(1), OK);
	EXPECT_THAT(texts(a), ElementsAre("1"));

	Error err = OK;
	EXPECT_THAT(reports_of([&] { err = a.resize(-1); }),
			ElementsAre("resize|Condition \"p_size < 0\" is true. Returning: ERR_INVALID_PARAMETER|"));
	EXPECT_EQ(err, ERR_INVALID_PARAMETER);
	EXPECT_EQ(a.size(), 1);
}

TEST_F(ArrayTest, ResizeTypedFillsTheTypeDefault) {
	const Variant expected[] = {
		Variant(false), Variant(0), Variant(0.0), Variant(String()), Variant(Vector3()), Variant(Rect2i()),
		Variant(Color(0, 0, 0, 1)), Variant(Quaternion(0, 0, 0, 1)), Variant(Transform2D(Vector2(1, 0), Vector2(0, 1), Vector2())),
		Variant(Basis(Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1))), Variant(Transform3D()), Variant(::AABB()),
		Variant(Plane()), Variant(StringName()), Variant(NodePath()), Variant(::RID()), Variant(Callable()), Variant(Signal()),
		Variant(Dictionary()), Variant(Array()), Variant(PackedFloat32Array()), Variant(PackedStringArray()),
		Variant(Projection(Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), Vector4(0, 0, 1, 0), Vector4(0, 0, 0, 1))),
		Variant(Vector2()), Variant(Vector4i()), Variant(Rect2()), Variant(PackedVector4Array()),
	};
	for (const Variant &value : expected) {
		Array a = typed_array(value.get_type());
		EXPECT_EQ(a.resize(3), OK);
		for (int i = 0; i < 3; i++) {
			EXPECT_EQ(a[i].get_type(), value.get_type()) << utf8(Variant::get_type_name(value.get_type()));
		}
		EXPECT_EQ(utf8(a[2].stringify()), utf8(value.stringify()));
	}

	// Shared kinds get a record or holder of their own per slot.
	Array arrays = typed_array(Variant::ARRAY);
	arrays.resize(2);
	EXPECT_FALSE(array_of(arrays[0]).is_same_instance(array_of(arrays[1])));
	Array packed = typed_array(Variant::PACKED_INT32_ARRAY);
	packed.resize(2);
	EXPECT_NE(VariantTestAccess::block(packed[0]), VariantTestAccess::block(packed[1]));
	EXPECT_EQ(VariantTestAccess::holder_refcount(packed[0]), 1u);

	// Objects stay null.
	Array objects = typed_array(Variant::OBJECT);
	objects.resize(3);
	for (int i = 0; i < 3; i++) {
		EXPECT_EQ(objects[i].get_type(), Variant::NIL);
	}

	// Only new slots are filled.
	Array ints = typed_array(Variant::INT);
	ints.push_back(7);
	ints.resize(2);
	EXPECT_THAT(texts(ints), ElementsAre("7", "0"));
}

TEST_F(ArrayTest, ReserveKeepsTheElements) {
	Array a{ 1, 2 };
	EXPECT_EQ(a.reserve(100), OK);
	EXPECT_EQ(a.reserve(0), OK);
	EXPECT_THAT(texts(a), ElementsAre("1", "2"));
	Error err = OK;
	EXPECT_THAT(reports_of([&] { err = a.reserve(-1); }),
			ElementsAre("reserve|Condition \"p_size < 0\" is true. Returning: ERR_INVALID_PARAMETER|"));
	EXPECT_EQ(err, ERR_INVALID_PARAMETER);
}

TEST_F(ArrayTest, ClearFillAndAppend) {
	Array a{ 1, 2, 3 };
	const Array kept = a.duplicate();
	a.fill("z");
	EXPECT_THAT(texts(a), ElementsAre("z", "z", "z"));
	EXPECT_THAT(texts(kept), ElementsAre("1", "2", "3"));
	a.clear();
	EXPECT_TRUE(a.is_empty());
	a.fill(1);
	EXPECT_TRUE(a.is_empty());

	a.append_array(kept);
	a.append_array(a);
	EXPECT_THAT(texts(a), ElementsAre("1", "2", "3", "1", "2", "3"));
}

// ---- Read-only state ----

TEST_F(ArrayTest, ReadOnlyRefusesEveryEdit) {
	Array ro = typed_array(Variant::INT);
	ro.push_back(1);
	ro.push_back(2);
	ro.make_read_only();
	const Array other{ 3 };

	struct Case {
		const char *function;
		std::function<void(Array &)> run;
		const char *condition_suffix;
	} cases[] = {
		{ "set", [](Array &p_a) { p_a.set(0, 5); }, "" },
		{ "push_back", [](Array &p_a) { p_a.push_back(5); }, "" },
		{ "push_front", [](Array &p_a) { p_a.push_front(5); }, "" },
		{ "remove_at", [](Array &p_a) { p_a.remove_at(0); }, "" },
		{ "erase", [](Array &p_a) { p_a.erase(1); }, "" },
		{ "clear", [](Array &p_a) { p_a.clear(); }, "" },
		{ "fill", [](Array &p_a) { p_a.fill(5); }, "" },
		{ "append_array", [&](Array &p_a) { p_a.append_array(other); }, "" },
		{ "set_typed", [](Array &p_a) { p_a.set_typed(Variant::FLOAT, StringName(), Variant()); }, "" },
		{ "insert", [](Array &p_a) { EXPECT_EQ(p_a.insert(0, 5), ERR_LOCKED); }, " Returning: ERR_LOCKED" },
		{ "resize", [](Array &p_a) { EXPECT_EQ(p_a.resize(5), ERR_LOCKED); }, " Returning: ERR_LOCKED" },
		{ "reserve", [](Array &p_a) { EXPECT_EQ(p_a.reserve(-5), ERR_LOCKED); }, " Returning: ERR_LOCKED" },
		{ "pop_back", [](Array &p_a) { EXPECT_EQ(p_a.pop_back().get_type(), Variant::NIL); }, " Returning: Variant()" },
		{ "pop_front", [](Array &p_a) { EXPECT_EQ(p_a.pop_front().get_type(), Variant::NIL); }, " Returning: Variant()" },
		{ "pop_at", [](Array &p_a) { EXPECT_EQ(p_a.pop_at(0).get_type(), Variant::NIL); }, " Returning: Variant()" },
	};
	for (const Case &c : cases) {
		EXPECT_THAT(reports_of([&] { c.run(ro); }),
				ElementsAre(std::string(c.function) + "|Condition \"_p->read_only\" is true." + c.condition_suffix + "|Array is in read-only state."));
		EXPECT_THAT(texts(ro), ElementsAre("1", "2")) << c.function;
	}
	EXPECT_EQ(ro.get_typed_builtin(), uint32_t(Variant::INT));

	// The read-only check comes first: no type report for a wrong value.
	EXPECT_THAT(reports_of([&] { ro.push_back("not an int"); }), ElementsAre(std::string("push_back") + READ_ONLY));

	// Reading still works.
	EXPECT_EQ(ro.get(1), Variant(2));
	EXPECT_EQ(ro.size(), 2);
}

TEST_F(ArrayTest, DuplicateOfAReadOnlyArrayIsWritableAndKeepsTheRule) {
	Array ro = typed_array(Variant::INT);
	ro.push_back(1);
	ro.make_read_only();
	for (Array copy : { ro.duplicate(), ro.duplicate(true) }) {
		EXPECT_FALSE(copy.is_read_only());
		EXPECT_TRUE(copy.is_same_typed(ro));
		EXPECT_THAT(texts(copy), ElementsAre("1"));
		copy.push_back(2);
		EXPECT_EQ(copy.size(), 2);
		EXPECT_THAT(reports_of([&] { copy.push_back("s"); }),
				ElementsAre("_internal_validate|Method/function failed. Returning: false|Attempted to push_back a variable of type 'String' into a TypedArray of type 'int'.",
						"push_back|Condition \"!_p->typed.validate(value, \"push_back\")\" is true.|"));
	}
	EXPECT_EQ(ro.size(), 1);
}

// ---- Typed arrays ----

TEST_F(ArrayTest, TypedStoresReportBothTheRuleAndTheCaller) {
	const std::string rule_fail = "_internal_validate|Method/function failed. Returning: false|Attempted to ";
	struct Case {
		const char *operation;
		std::function<void(Array &)> run;
		const char *caller_report;
	} cases[] = {
		{ "set", [](Array &p_a) { p_a.set(0, Dictionary()); }, "set|Condition \"!_p->typed.validate(value, \"set\")\" is true.|" },
		{ "push_back", [](Array &p_a) { p_a.push_back(Dictionary()); }, "push_back|Condition \"!_p->typed.validate(value, \"push_back\")\" is true.|" },
		{ "push_front", [](Array &p_a) { p_a.push_front(Dictionary()); }, "push_front|Condition \"!_p->typed.validate(value, \"push_front\")\" is true.|" },
		{ "insert", [](Array &p_a) { EXPECT_EQ(p_a.insert(0, Dictionary()), ERR_INVALID_PARAMETER); }, "insert|Condition \"!_p->typed.validate(value, \"insert\")\" is true. Returning: ERR_INVALID_PARAMETER|" },
		{ "fill", [](Array &p_a) { p_a.fill(Dictionary()); }, "fill|Condition \"!_p->typed.validate(value, \"fill\")\" is true.|" },
		{ "erase", [](Array &p_a) { p_a.erase(Dictionary()); }, "erase|Condition \"!_p->typed.validate(value, \"erase\")\" is true.|" },
		{ "append_array", [](Array &p_a) { p_a.append_array(Array{ 5, Dictionary() }); }, "append_array|Condition \"!_p->typed.validate(write[i], \"append_array\")\" is true.|" },
	};
	for (const Case &c : cases) {
		Array a = typed_array(Variant::INT);
		a.push_back(1);
		a.push_back(2);
		EXPECT_THAT(reports_of([&] { c.run(a); }),
				ElementsAre(rule_fail + c.operation + " a variable of type 'Dictionary' into a TypedArray of type 'int'.", c.caller_report));
		EXPECT_THAT(texts(a), ElementsAre("1", "2")) << c.operation;
	}
}

TEST_F(ArrayTest, TypedObjectArrayChecksClasses) {
	Array a = typed_array(Variant::OBJECT, "ArrayTestBase");
	a.push_back(new_object<ArrayTestDerived>());
	a.push_back(Variant());
	EXPECT_EQ(a.size(), 2);
	EXPECT_THAT(reports_of([&] { a.push_back(new_object<ArrayTestOther>()); }),
			ElementsAre("_internal_validate_object|Method/function failed. Returning: false|Attempted to push_back an object of type 'ArrayTestOther' into a TypedArray, which does not inherit from 'ArrayTestBase'.",
					"push_back|Condition \"!_p->typed.validate(value, \"push_back\")\" is true.|"));
	EXPECT_EQ(a.size(), 2);
}

TEST_F(ArrayTest, AppendArrayOfACompatibleRuleSkipsTheChecks) {
	Array bases = typed_array(Variant::OBJECT, "ArrayTestBase");
	Array derived = typed_array(Variant::OBJECT, "ArrayTestDerived");
	derived.push_back(new_object<ArrayTestDerived>());
	bases.append_array(derived);
	EXPECT_EQ(bases.size(), 1);

	// Untyped elements are checked one by one, and all must pass.
	Array untyped{ new_object<ArrayTestDerived>(), Variant(), new_object<ArrayTestBase>() };
	derived.append_array(untyped);
	EXPECT_EQ(derived.size(), 1);
	untyped.pop_back();
	derived.append_array(untyped);
	EXPECT_EQ(derived.size(), 3);

	Array ints = typed_array(Variant::INT);
	ints.append_array(Array{ 1, 2 });
	EXPECT_THAT(texts(ints), ElementsAre("1", "2"));
}

TEST_F(ArrayTest, SetTypedRefusals) {
	const Ref<ArrayTestScript> script = make_test_script();
	struct Case {
		std::function<Array()> make;
		uint32_t type;
		StringName class_name;
		Variant script;
		const char *report;
	} cases[] = {
		{ [] { return Array{ 1 }; }, Variant::INT, StringName(), Variant(),
				"set_typed|Condition \"_p->array.size() > 0\" is true.|Type can only be set when array is empty." },
		{ [] { return typed_array(Variant::INT); }, Variant::FLOAT, StringName(), Variant(),
				"set_typed|Condition \"_p->typed.type != Variant::NIL\" is true.|Type can only be set once." },
		{ [] { return Array(); }, Variant::INT, "ArrayTestBase", Variant(),
				"set_typed|Condition \"p_class_name != StringName() && p_type != Variant::OBJECT\" is true.|Class names can only be set for type OBJECT" },
		{ [] { return Array(); }, Variant::OBJECT, StringName(), Variant(script),
				"set_typed|Condition \"script.is_valid() && p_class_name == StringName()\" is true.|Script class can only be set together with base class name" },
		// With several conditions failing, the first in check order is reported.
		{ [] { Array a = typed_array(Variant::INT); a.push_back(1); return a; }, Variant::INT, "ArrayTestBase", Variant(),
				"set_typed|Condition \"_p->array.size() > 0\" is true.|Type can only be set when array is empty." },
		{ [] { return typed_array(Variant::INT); }, Variant::INT, "ArrayTestBase", Variant(),
				"set_typed|Condition \"_p->typed.type != Variant::NIL\" is true.|Type can only be set once." },
		{ [] { return Array(); }, Variant::INT, "ArrayTestBase", Variant(script),
				"set_typed|Condition \"p_class_name != StringName() && p_type != Variant::OBJECT\" is true.|Class names can only be set for type OBJECT" },
	};
	for (const Case &c : cases) {
		Array a = c.make();
		const ContainerTypeValidate before = a.get_validator();
		EXPECT_THAT(reports_of([&] { a.set_typed(c.type, c.class_name, c.script); }), ElementsAre(c.report));
		EXPECT_TRUE(a.get_validator() == before);
	}

	Array shared;
	Array second_handle = shared;
	EXPECT_THAT(reports_of([&] { shared.set_typed(Variant::INT, StringName(), Variant()); }),
			ElementsAre("set_typed|Condition \"_p->refcount.get() > 1\" is true.|Type can only be set when array has no more than one user."));
	EXPECT_FALSE(shared.is_typed());

	Array typed_and_shared = typed_array(Variant::INT);
	Array its_second_handle = typed_and_shared;
	EXPECT_THAT(reports_of([&] { typed_and_shared.set_typed(Variant::FLOAT, StringName(), Variant()); }),
			ElementsAre("set_typed|Condition \"_p->refcount.get() > 1\" is true.|Type can only be set when array has no more than one user."));
	EXPECT_EQ(typed_and_shared.get_typed_builtin(), uint32_t(Variant::INT));
}

TEST_F(ArrayTest, TypeQueries) {
	const Array untyped;
	EXPECT_FALSE(untyped.is_typed());
	EXPECT_EQ(untyped.get_typed_builtin(), uint32_t(Variant::NIL));
	EXPECT_EQ(untyped.get_typed_class_name(), StringName());
	EXPECT_EQ(untyped.get_typed_script().get_type(), Variant::OBJECT);
	EXPECT_TRUE(untyped.get_typed_script().is_null());
	EXPECT_STREQ(untyped.get_validator().where, "container");

	const Ref<ArrayTestScript> script = make_test_script();
	const Array typed = typed_array(Variant::OBJECT, "ArrayTestBase", Variant(script));
	EXPECT_TRUE(typed.is_typed());
	EXPECT_STREQ(typed.get_validator().where, "TypedArray");
	EXPECT_EQ(typed.get_typed_builtin(), uint32_t(Variant::OBJECT));
	EXPECT_EQ(typed.get_typed_class_name(), StringName("ArrayTestBase"));
	EXPECT_EQ(typed.get_typed_script().get_validated_object(), script.ptr());

	const ContainerType type = typed.get_element_type();
	EXPECT_EQ(type.builtin_type, Variant::OBJECT);
	EXPECT_EQ(type.class_name, StringName("ArrayTestBase"));
	EXPECT_EQ(type.script.ptr(), script.ptr());

	// The exchange record types another Array the same way.
	Array same;
	same.set_typed(type);
	EXPECT_TRUE(same.is_same_typed(typed));
	EXPECT_FALSE(same.is_same_typed(untyped));
	EXPECT_FALSE(typed_array(Variant::OBJECT, "ArrayTestBase").is_same_typed(typed));

	// A script argument that is no script counts as none.
	Array not_a_script;
	not_a_script.set_typed(Variant::OBJECT, "ArrayTestBase", new_object<ArrayTestOther>());
	EXPECT_TRUE(not_a_script.get_typed_script().is_null());
}

TEST_F(ArrayTest, TypedConstructorAssigns) {
	const Array source{ 1, 2 };
	const Array ints(source, Variant::INT, StringName(), Variant());
	EXPECT_EQ(ints.get_typed_builtin(), uint32_t(Variant::INT));
	EXPECT_THAT(texts(ints), ElementsAre("1", "2"));
	EXPECT_FALSE(ints.is_same_instance(source));

	Array refused;
	EXPECT_THAT(reports_of([&] { refused = Array(Array{ "s" }, Variant::INT, StringName(), Variant()); }),
			ElementsAre("assign|Method/function failed.|Unable to convert array index 0 from \"String\" to \"int\"."));
	EXPECT_TRUE(refused.is_typed());
	EXPECT_TRUE(refused.is_empty());
}

} // namespace
