#include "core/variant/array.h"

#include "../object/object_test_utils.h"
#include "core/templates/hashfuncs.h"
#include "core/variant/container_type_validate.h"
#include "core/variant/variant.h"
#include "test_array_objects.h"
#include "variant_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class ArrayCopy : public ArrayTestFixture {};

Array typed_array(Variant::Type p_type, const StringName &p_class = StringName(), std::initializer_list<Variant> p_elements = {}) {
	Array a;
	a.set_typed(p_type, p_class, Variant());
	for (const Variant &v : p_elements) {
		a.push_back(v);
	}
	return a;
}

bool shares_buffer(const Array &p_a, const Array &p_b) {
	return p_a.span().ptr() == p_b.span().ptr();
}

const char *const UNABLE = "assign|Method/function failed.|Unable to convert array index ";
const char *const UNABLE_CONSTRUCT = "assign|Condition \"ce.error\" is true.|Unable to convert array index ";

// ---- assign ----

TEST_F(ArrayCopy, AssignSharesTheBufferWhenTheRulesAllowIt) {
	const Array source{ 1, "two", 3.0 };
	Array untyped{ "old" };
	untyped.assign(source);
	EXPECT_THAT(texts(untyped), ElementsAre("1", "two", "3.0"));
	EXPECT_TRUE(shares_buffer(untyped, source));
	EXPECT_FALSE(untyped.is_same_instance(source));

	const Array ints = typed_array(Variant::INT, StringName(), { 1, 2 });
	Array other_ints = typed_array(Variant::INT);
	other_ints.assign(ints);
	EXPECT_TRUE(shares_buffer(other_ints, ints));

	// Subclass into base class: no check at all.
	const Array derived = typed_array(Variant::OBJECT, "ArrayTestDerived", { new_object<ArrayTestDerived>() });
	Array bases = typed_array(Variant::OBJECT, "ArrayTestBase");
	EXPECT_THAT(reports_of([&] { bases.assign(derived); }), IsEmpty());
	EXPECT_TRUE(shares_buffer(bases, derived));

	// assign ignores the read-only state.
	Array ro{ 9 };
	ro.make_read_only();
	ro.assign(source);
	EXPECT_THAT(texts(ro), ElementsAre("1", "two", "3.0"));
	EXPECT_TRUE(ro.is_read_only());
}

TEST_F(ArrayCopy, AssignNarrowingObjectsChecksEachElementThenShares) {
	Array of_derived = typed_array(Variant::OBJECT, "ArrayTestDerived", { new_object<ArrayTestDerived>() });
	const Array kept = of_derived.duplicate();

	const Array good = typed_array(Variant::OBJECT, "ArrayTestBase", { new_object<ArrayTestDerived>(), Variant(), new_object<ArrayTestDerived>() });
	EXPECT_THAT(reports_of([&] { of_derived.assign(good); }), IsEmpty());
	EXPECT_TRUE(shares_buffer(of_derived, good));

	of_derived.assign(kept);
	const Array bad = typed_array(Variant::OBJECT, "ArrayTestBase", { new_object<ArrayTestDerived>(), new_object<ArrayTestBase>() });
	EXPECT_THAT(reports_of([&] { of_derived.assign(bad); }),
			ElementsAre("_internal_validate_object|Method/function failed. Returning: false|Attempted to assign an object of type 'ArrayTestBase' into a TypedArray, which does not inherit from 'ArrayTestDerived'.",
					std::string(UNABLE) + "1 from \"Object\" to \"Object\"."));
	EXPECT_TRUE(shares_buffer(of_derived, kept));

	// Untyped into objects: non-objects fail without a class report.
	const Array mixed{ new_object<ArrayTestDerived>(), 5 };
	EXPECT_THAT(reports_of([&] { of_derived.assign(mixed); }), ElementsAre(std::string(UNABLE) + "1 from \"int\" to \"Object\"."));
	EXPECT_TRUE(shares_buffer(of_derived, kept));

	Array any_object = typed_array(Variant::OBJECT);
	const Array objects{ new_object<ArrayTestOther>(), Variant() };
	any_object.assign(objects);
	EXPECT_TRUE(shares_buffer(any_object, objects));
}

TEST_F(ArrayCopy, AssignBetweenObjectAndBuiltinTypesIsRefused) {
	Array objects = typed_array(Variant::OBJECT, StringName(), { Variant() });
	EXPECT_THAT(reports_of([&] { objects.assign(typed_array(Variant::INT, StringName(), { 1 })); }),
			ElementsAre("assign|Method/function failed.|Cannot assign contents of \"Array[int]\" to \"Array[Object]\"."));
	EXPECT_EQ(objects.size(), 1);

	Array ints = typed_array(Variant::INT, StringName(), { 7 });
	EXPECT_THAT(reports_of([&] { ints.assign(typed_array(Variant::OBJECT, "ArrayTestBase")); }),
			ElementsAre("assign|Method/function failed.|Cannot assign contents of \"Array[Object]\" to \"Array[int]\"."));
	EXPECT_THAT(reports_of([&] { ints.assign(typed_array(Variant::STRING, StringName(), { "x" })); }),
			ElementsAre("assign|Method/function failed.|Cannot assign contents of \"Array[String]\" to \"Array[int]\"."));
	EXPECT_THAT(texts(ints), ElementsAre("7"));
}

// Conversions through the constructor table cannot succeed until it is
// filled: exact elements are copied, the first element needing a conversion
// stops the assignment.
TEST_F(ArrayCopy, AssignFromUntypedCopiesExactElements) {
	Array ints = typed_array(Variant::INT, StringName(), { 7 });
	const Array exact{ 1, 2 };
	ints.assign(exact);
	EXPECT_THAT(texts(ints), ElementsAre("1", "2"));
	EXPECT_FALSE(shares_buffer(ints, exact));
	EXPECT_EQ(ints.get_typed_builtin(), uint32_t(Variant::INT));

	EXPECT_THAT(reports_of([&] { ints.assign(Array{ 3, 2.5, "s" }); }), ElementsAre(std::string(UNABLE_CONSTRUCT) + "1 from \"float\" to \"int\"."));
	EXPECT_THAT(reports_of([&] { ints.assign(Array{ 3, "s", 2.5 }); }), ElementsAre(std::string(UNABLE) + "1 from \"String\" to \"int\"."));
	EXPECT_THAT(reports_of([&] { ints.assign(Array{ Variant() }); }), ElementsAre(std::string(UNABLE) + "0 from \"Nil\" to \"int\"."));
	EXPECT_THAT(texts(ints), ElementsAre("1", "2"));

	// Between typed arrays the source type decides for all elements at once.
	Array floats = typed_array(Variant::FLOAT, StringName(), { 0.5 });
	EXPECT_THAT(reports_of([&] { floats.assign(typed_array(Variant::INT, StringName(), { 4, 5 })); }),
			ElementsAre(std::string(UNABLE_CONSTRUCT) + "0 from \"int\" to \"float\"."));
	EXPECT_THAT(texts(floats), ElementsAre("0.5"));
	floats.assign(typed_array(Variant::INT));
	EXPECT_TRUE(floats.is_empty());
}

// ---- Equality, ordering, hashing ----

TEST_F(ArrayCopy, EqualityIsElementWise) {
	const Array a{ 1, "x", Vector2(1, 2) };
	const Array b{ 1, "x", Vector2(1, 2) };
	EXPECT_TRUE(a == b);
	EXPECT_FALSE(a != b);
	EXPECT_EQ(a.hash(), b.hash());

	EXPECT_FALSE(a == (Array{ 1, "x" }));
	EXPECT_FALSE(a == (Array{ 1, StringName("x"), Vector2(1, 2) }));
	EXPECT_FALSE(a == (Array{ 1.0, "x", Vector2(1, 2) }));
	EXPECT_TRUE(a != (Array{ 1, "x", Vector2(1, 3) }));

	// Deep equality does not care about typing or the read-only state.
	Array typed = typed_array(Variant::INT, StringName(), { 1, 2 });
	typed.make_read_only();
	EXPECT_TRUE(typed == (Array{ 1, 2 }));
	EXPECT_EQ(typed.hash(), (Array{ 1, 2 }).hash());

	// NaNs in float elements are unequal under the non-semantic comparison.
	const double nan = std::numeric_limits<double>::quiet_NaN();
	const Array with_nan{ nan };
	EXPECT_FALSE(with_nan == (Array{ nan }));
	EXPECT_TRUE(with_nan == with_nan);
}

TEST_F(ArrayCopy, Ordering) {
	struct Case {
		Array a;
		Array b;
		bool less;
	} cases[] = {
		{ Array(), Array{ 0 }, true },
		{ Array{ 0 }, Array(), false },
		{ Array(), Array(), false },
		{ Array{ 1, 2 }, Array{ 1, 3 }, true },
		{ Array{ 1, 3 }, Array{ 1, 2 }, false },
		{ Array{ 1, 2 }, Array{ 1 }, false },
		{ Array{ 1 }, Array{ 1, 2 }, true },
		{ Array{ 2 }, Array{ 1, 5 }, false },
		// Type codes first: an int is below any String.
		{ Array{ 9 }, Array{ "0" }, true },
	};
	for (const Case &c : cases) {
		EXPECT_EQ(c.a < c.b, c.less);
		EXPECT_EQ(c.b > c.a, c.less);
		EXPECT_EQ(c.a >= c.b, !c.less);
		EXPECT_EQ(c.b <= c.a, !c.less);
	}
	EXPECT_TRUE((Array{ 1 }) <= (Array{ 1 }));
	EXPECT_TRUE((Array{ 1 }) >= (Array{ 1 }));
}

TEST_F(ArrayCopy, HashSeedsAndMixing) {
	EXPECT_EQ(Array().hash(), 0xF4627479u);
	EXPECT_EQ(hash_murmur3_word(28, 0x07F07C65), 0x4516F40Eu);

	const Array a{ 1, "x" };
	uint32_t h = 0x4516F40E;
	h = hash_murmur3_word(Variant(1).hash(), h);
	h = hash_murmur3_word(Variant("x").hash(), h);
	EXPECT_EQ(a.hash(), hash_murmur3_finish(h));
	EXPECT_NE(a.hash(), (Array{ "x", 1 }).hash());

	// The mixing and finishing steps written out, so that a fault in the
	// shared helpers shows here too.
	const uint32_t expected = reference_murmur3(0x4516F40E, { Variant(1).hash(), Variant("x").hash() });
	EXPECT_EQ(a.hash(), expected);
}

TEST_F(ArrayCopy, RecursionLimit) {
	const Array a{ 1 };
	const Array b{ 2 };
	// Above the limit different arrays of one size count as equal.
	EXPECT_THAT(reports_of([&] { EXPECT_TRUE(a.recursive_equal(b, 101)); }), ElementsAre("recursive_equal|Max recursion reached|"));
	EXPECT_THAT(reports_of([&] { EXPECT_TRUE(Array().recursive_equal(Array(), 101)); }), ElementsAre("recursive_equal|Max recursion reached|"));
	EXPECT_THAT(reports_of([&] { EXPECT_FALSE(a.recursive_equal(b, 100)); }), IsEmpty());
	// Sizes and identity are decided before the limit.
	EXPECT_THAT(reports_of([&] {
		EXPECT_FALSE(a.recursive_equal(Array(), 101));
		EXPECT_TRUE(a.recursive_equal(a, 500));
	}),
			IsEmpty());

	EXPECT_THAT(reports_of([&] { EXPECT_EQ(a.recursive_hash(101), 0u); }), ElementsAre("recursive_hash|Max recursion reached|"));
	EXPECT_THAT(reports_of([&] { EXPECT_EQ(a.recursive_hash(100), a.hash()); }), IsEmpty());

	const Array typed = typed_array(Variant::INT, StringName(), { 1, 2 });
	Array copy;
	EXPECT_THAT(reports_of([&] { copy = typed.recursive_duplicate(true, 0, 101); }), ElementsAre("recursive_duplicate|Max recursion reached|"));
	EXPECT_TRUE(copy.is_empty());
	EXPECT_TRUE(copy.is_same_typed(typed));
	EXPECT_THAT(reports_of([&] { copy = typed.recursive_duplicate(false, 0, 101); }), ElementsAre("recursive_duplicate|Max recursion reached|"));
	EXPECT_TRUE(copy.is_empty());
}

// A chain of p_depth Arrays, each holding the next; the innermost holds p_leaf.
Array nested(int p_depth, const Variant &p_leaf) {
	Array inner{ p_leaf };
	for (int i = 1; i < p_depth; i++) {
		inner = Array{ inner };
	}
	return inner;
}

TEST_F(ArrayCopy, NestedArraysCompareAndHashByContent) {
	EXPECT_TRUE(nested(3, 1) == nested(3, 1));
	EXPECT_FALSE(nested(3, 1) == nested(3, 2));
	EXPECT_FALSE(nested(3, 1) == nested(4, 1));
	EXPECT_EQ(nested(3, 1).hash(), nested(3, 1).hash());
	EXPECT_NE(nested(3, 1).hash(), nested(3, 2).hash());
	EXPECT_TRUE(nested(3, 1) < nested(3, 2));
	EXPECT_FALSE(nested(3, 2) < nested(3, 1));
}

TEST_F(ArrayCopy, DeepNestingStopsAtTheRecursionLimit) {
	// Shallow chains are compared to the leaves.
	EXPECT_THAT(reports_of([&] { EXPECT_FALSE(nested(20, 1) == nested(20, 2)); }), IsEmpty());

	// Far past the limit the walk gives up once and calls the rest equal.
	const Array a = nested(150, 1);
	const Array b = nested(150, 2);
	EXPECT_THAT(reports_of([&] { EXPECT_TRUE(a == b); }), ElementsAre("recursive_equal|Max recursion reached|"));
	uint32_t h = 0;
	EXPECT_THAT(reports_of([&] { h = a.hash(); }), ElementsAre("recursive_hash|Max recursion reached|"));
	EXPECT_THAT(reports_of([&] { EXPECT_EQ(b.hash(), h); }), ElementsAre("recursive_hash|Max recursion reached|"));

	Array copy;
	EXPECT_THAT(reports_of([&] { copy = a.duplicate(true); }), ElementsAre("recursive_duplicate|Max recursion reached|"));
	// The copy is cut off where the walk stopped: 101 levels, the last empty.
	int depth = 0;
	for (Array level = copy; !level.is_empty(); level = array_of(level.get(0))) {
		EXPECT_FALSE(level.is_same_instance(a));
		depth++;
	}
	EXPECT_EQ(depth, 101);
}

TEST_F(ArrayCopy, ArrayHoldingItselfTerminates) {
	Array a{ 1 };
	a.push_back(a);
	EXPECT_THAT(reports_of([&] { EXPECT_TRUE(a == a); }), IsEmpty());
	EXPECT_THAT(reports_of([&] { a.hash(); }), ElementsAre("recursive_hash|Max recursion reached|"));

	Array copy;
	EXPECT_THAT(reports_of([&] { copy = a.duplicate(true); }), ElementsAre("recursive_duplicate|Max recursion reached|"));
	EXPECT_FALSE(array_of(copy.get(1)).is_same_instance(a));
	EXPECT_EQ(copy.get(0), Variant(1));

	// Break the cycle so that the record can go.
	a.clear();
}

// ---- Copying ----

TEST_F(ArrayCopy, ShallowDuplicateSharesTheElements) {
	const Array inner{ 1 };
	const Array outer{ inner, "s" };
	const Array copy = outer.duplicate();
	EXPECT_FALSE(copy.is_same_instance(outer));
	EXPECT_TRUE(shares_buffer(copy, outer));
	EXPECT_TRUE(array_of(copy[0]).is_same_instance(inner));
}

TEST_F(ArrayCopy, DeepDuplicateCopiesNestedArraysAndPackedArrays) {
	const Array inner_most{ 1 };
	const Array inner{ inner_most, 2 };
	const Variant object = new_object<ArrayTestOther>();
	const Variant packed(PackedInt32Array{ 1, 2 });
	Array outer;
	outer.push_back(inner);
	outer.push_back(object);
	outer.push_back(packed);
	outer.push_back("text");
	const Dictionary dict{ { "k", inner_most } };
	outer.push_back(dict);

	for (const Array &copy : { outer.duplicate(true), outer.duplicate_deep(0), outer.duplicate_deep(2) }) {
		EXPECT_FALSE(shares_buffer(copy, outer));
		const Array inner_copy = array_of(copy[0]);
		EXPECT_FALSE(inner_copy.is_same_instance(inner));
		EXPECT_FALSE(array_of(inner_copy[0]).is_same_instance(inner_most));
		EXPECT_EQ(array_of(inner_copy[0]).size(), 1);
		EXPECT_EQ(inner_copy[1], Variant(2));
		// Objects stay shared.
		EXPECT_EQ(copy[1].get_validated_object(), object.get_validated_object());
		// A packed array gets a holder of its own over the same buffer.
		EXPECT_NE(VariantTestAccess::block(copy[2]), VariantTestAccess::block(packed));
		EXPECT_EQ(PackedInt32Array(copy[2]).ptr(), PackedInt32Array(packed).ptr());
		EXPECT_EQ(copy[3], Variant("text"));
		// Dictionaries are copied by their own deep copy.
		const Dictionary dict_copy = copy[4];
		EXPECT_FALSE(dict_copy.is_same_instance(dict));
		EXPECT_FALSE(array_of(dict_copy.get_value_at_index(0)).is_same_instance(inner_most));
	}
}

TEST_F(ArrayCopy, DeepDuplicateKeepsTheRuleAndTypedInnerArrays) {
	Array inner = typed_array(Variant::INT, StringName(), { 5 });
	inner.make_read_only();
	Array outer = typed_array(Variant::ARRAY);
	outer.push_back(inner);
	outer.make_read_only();

	const Array copy = outer.duplicate(true);
	EXPECT_FALSE(copy.is_read_only());
	EXPECT_TRUE(copy.is_same_typed(outer));
	EXPECT_STREQ(copy.get_validator().where, "TypedArray");
	const Array inner_copy = array_of(copy[0]);
	EXPECT_FALSE(inner_copy.is_read_only());
	EXPECT_TRUE(inner_copy.is_same_typed(inner));
	EXPECT_THAT(texts(inner_copy), ElementsAre("5"));
}

TEST_F(ArrayCopy, VariantDuplicates) {
	const Array inner{ 1 };
	const Variant value(Array{ inner });

	const Variant shallow = value.duplicate();
	EXPECT_FALSE(array_of(shallow).is_same_instance(array_of(value)));
	EXPECT_TRUE(array_of(array_of(shallow).get(0)).is_same_instance(inner));

	const Variant deep = value.duplicate(true);
	EXPECT_FALSE(array_of(array_of(deep).get(0)).is_same_instance(inner));
	const Variant deep_all = value.duplicate_deep(2);
	EXPECT_FALSE(array_of(array_of(deep_all).get(0)).is_same_instance(inner));

	// Packed arrays: a holder of its own, so writes through one value do not
	// reach the other.
	const Variant packed(PackedByteArray{ 1, 2 });
	const Variant packed_copy = packed.duplicate();
	EXPECT_NE(VariantTestAccess::block(packed_copy), VariantTestAccess::block(packed));
	EXPECT_EQ(VariantTestAccess::holder_refcount(packed_copy), 1u);
	EXPECT_TRUE(packed_copy.hash_compare(packed));

	// Other values are plain copies; objects stay shared.
	const Variant object = new_object<ArrayTestOther>();
	EXPECT_EQ(object.duplicate(true).get_validated_object(), object.get_validated_object());
	EXPECT_EQ(Variant("s").duplicate(true), Variant("s"));
	EXPECT_EQ(Variant(Transform2D()).duplicate(), Variant(Transform2D()));
	EXPECT_EQ(Variant().duplicate(true).get_type(), Variant::NIL);
}

TEST_F(ArrayCopy, VariantDuplicateDeepRefusesUnknownModes) {
	const Variant value(Array{ 1 });
	for (int mode : { -1, 3 }) {
		Variant result = 1;
		EXPECT_THAT(reports_of([&] { result = value.duplicate_deep(mode); }),
				ElementsAre("duplicate_deep|Index p_deep_subresources_mode = " + std::to_string(mode) + " is out of bounds (RESOURCE_DEEP_DUPLICATE_MAX = 3).|"));
		EXPECT_EQ(result.get_type(), Variant::NIL);
	}
	EXPECT_THAT(reports_of([&] { value.duplicate_deep(0); }), IsEmpty());
	// The Array's own deep copy hands the mode on unchecked.
	EXPECT_THAT(reports_of([&] { array_of(value).duplicate_deep(7); }), IsEmpty());
}

} // namespace
