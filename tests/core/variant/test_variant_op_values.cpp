#include "core/variant/variant.h"

#include "core/object/object.h"
#include "core/variant/variant_op.h"
#include "variant_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// What the operators on texts, containers and transforms compute.

namespace {

// Answers one property, "speed", through its read hook.
class InProbe : public Object {
	VLCLASS(InProbe, Object);

protected:
	bool _get(const StringName &p_name, Variant &r_value) const {
		if (p_name == StringName("speed")) {
			r_value = 4;
			return true;
		}
		return false;
	}
};

class VariantOperatorValues : public VariantOperatorTest {};

Array array_of(std::initializer_list<Variant> p_values) {
	Array array;
	for (const Variant &value : p_values) {
		array.push_back(value);
	}
	return array;
}

TEST_F(VariantOperatorValues, ConcatenationOfTexts) {
	struct Case {
		Variant a, b;
		const char *text;
	};
	const Case cases[] = {
		{ Variant(String("ab")), Variant(String("cd")), "abcd" },
		{ Variant(String("ab")), Variant(StringName("cd")), "abcd" },
		{ Variant(StringName("ab")), Variant(String("cd")), "abcd" },
		{ Variant(StringName("ab")), Variant(StringName("cd")), "abcd" },
		{ Variant(StringName()), Variant(String("x")), "x" },
	};
	for (const Case &c : cases) {
		bool valid = false;
		const Variant ret = eval(Variant::OP_ADD, c.a, c.b, &valid);
		EXPECT_TRUE(valid);
		// Two names give a String, not a name.
		EXPECT_EQ(ret.get_type(), Variant::STRING);
		EXPECT_EQ(utf8(ret), c.text);
	}
}

TEST_F(VariantOperatorValues, FormattingTakesOneValueOrAnArraysElements) {
	struct Case {
		Variant format, values;
		const char *text;
	};
	const Case cases[] = {
		{ Variant(String("%s")), Variant(5), "5" },
		{ Variant(String("%s")), Variant(array_of({ 5 })), "5" },
		{ Variant(String("%s")), Variant(array_of({ Variant(array_of({ 5 })) })), "[5]" },
		{ Variant(StringName("<%s|%d>")), Variant(array_of({ String("a"), 7 })), "<a|7>" },
		{ Variant(String("%s")), Variant(), "<null>" },
		{ Variant(String("n=%d")), Variant(PackedInt32Array({ 1 })), nullptr },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(utf8(c.format) + " % " + utf8(c.values.stringify()));
		bool valid = false;
		const Variant ret = eval(Variant::OP_MODULE, c.format, c.values, &valid);
		ASSERT_EQ(ret.get_type(), Variant::STRING);
		if (c.text) {
			EXPECT_TRUE(valid);
			EXPECT_EQ(utf8(ret), c.text);
		} else {
			// A packed array is one value, not a list: %d refuses it.
			EXPECT_FALSE(valid);
		}
	}
}

TEST_F(VariantOperatorValues, FormattingFailuresInEachForm) {
	const Variant format = String("%s and %s");
	const Variant values = array_of({ 1 });

	bool valid = true;
	Variant description;
	const auto full_reports = reports_of([&] { description = eval(Variant::OP_MODULE, format, values, &valid); });
	EXPECT_FALSE(valid);
	EXPECT_TRUE(full_reports.empty());
	ASSERT_EQ(description.get_type(), Variant::STRING);
	EXPECT_FALSE(String(description).is_empty());
	EXPECT_NE(utf8(description), utf8(format));

	// The validated form keeps the format and reports the description.
	Variant validated = String();
	const auto reports = reports_of([&] {
		Variant::get_validated_operator_evaluator(Variant::OP_MODULE, Variant::STRING, Variant::ARRAY)(&format, &values, &validated);
	});
	EXPECT_EQ(utf8(validated), "%s and %s");
	ASSERT_EQ(reports.size(), 1u);
	EXPECT_EQ(reports[0], "validated_evaluate|Method/function failed.|String formatting error: " + utf8(description) + ".");

	// The pointer form stores the description, silently.
	const String bare_format = format;
	const Array bare_values = values;
	String bare;
	const auto bare_reports = reports_of([&] {
		Variant::get_ptr_operator_evaluator(Variant::OP_MODULE, Variant::STRING, Variant::ARRAY)(&bare_format, &bare_values, &bare);
	});
	EXPECT_TRUE(bare_reports.empty());
	EXPECT_EQ(utf8(bare), utf8(description));
}

TEST_F(VariantOperatorValues, FormattingAFreedObjectGivesANullObject) {
	Object *object = memnew(Object);
	const Variant value(object);
	memdelete(object);
	const Variant format = String("%s");
	const Variant expected = eval(Variant::OP_MODULE, format, Variant(static_cast<Object *>(nullptr)));
	bool valid = false;
	EXPECT_EQ(utf8(eval(Variant::OP_MODULE, format, value, &valid)), utf8(expected));
	EXPECT_TRUE(valid);
	Variant validated = String();
	Variant::get_validated_operator_evaluator(Variant::OP_MODULE, Variant::STRING, Variant::OBJECT)(&format, &value, &validated);
	EXPECT_EQ(utf8(validated), utf8(expected));
}

TEST_F(VariantOperatorValues, TextInText) {
	struct Case {
		Variant needle, haystack;
		bool found;
	};
	const Case cases[] = {
		{ Variant(String("b")), Variant(String("abc")), true },
		{ Variant(String()), Variant(String("abc")), false },
		{ Variant(StringName("bc")), Variant(String("abc")), true },
		{ Variant(String("ab")), Variant(StringName("abc")), true },
		{ Variant(StringName("cd")), Variant(StringName("abc")), false },
		{ Variant(String("abcd")), Variant(String("abc")), false },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(utf8(c.needle) + " in " + utf8(c.haystack));
		bool valid = false;
		EXPECT_EQ(bool(eval(Variant::OP_IN, c.needle, c.haystack, &valid)), c.found);
		EXPECT_TRUE(valid);
		EXPECT_EQ(c.haystack.in(c.needle), c.found);
	}
}

TEST_F(VariantOperatorValues, NameInObjectAsksForTheProperty) {
	Object::initialize_class();
	InProbe *probe = memnew(InProbe);
	const Variant object(probe);
	bool valid = false;
	EXPECT_TRUE(bool(eval(Variant::OP_IN, String("speed"), object, &valid)));
	EXPECT_TRUE(valid);
	EXPECT_TRUE(bool(eval(Variant::OP_IN, StringName("speed"), object)));
	EXPECT_FALSE(bool(eval(Variant::OP_IN, String("height"), object, &valid)));
	EXPECT_TRUE(valid);
	const String name = "speed";
	Object *raw = probe;
	bool bare = false;
	Variant::get_ptr_operator_evaluator(Variant::OP_IN, Variant::STRING, Variant::OBJECT)(&name, &raw, &bare);
	EXPECT_TRUE(bare);

	memdelete(probe);
	const Variant ret = eval(Variant::OP_IN, String("speed"), object, &valid);
	EXPECT_FALSE(valid);
	EXPECT_EQ(utf8(ret), "Invalid base object for 'in'");

	const Variant needle = String("speed");
	Variant validated = true;
	const auto reports = reports_of([&] {
		Variant::get_validated_operator_evaluator(Variant::OP_IN, Variant::STRING, Variant::OBJECT)(&needle, &object, &validated);
	});
	EXPECT_FALSE(bool(validated));
	ASSERT_EQ(reports.size(), 1u);
	EXPECT_EQ(reports[0], "validated_evaluate|Method/function failed.|Invalid base object for 'in'.");
}

TEST_F(VariantOperatorValues, ValuesInPackedArrays) {
	const double nan = std::numeric_limits<double>::quiet_NaN();
	struct Case {
		Variant value, array;
		bool found;
	};
	const Case cases[] = {
		// Converted to the element type first.
		{ Variant(3.7), Variant(PackedByteArray({ 3 })), true },
		{ Variant(259), Variant(PackedByteArray({ 3 })), true },
		{ Variant(-1.5), Variant(PackedByteArray({ 255 })), true },
		{ Variant(int64_t(0x100000005)), Variant(PackedInt32Array({ 5 })), true },
		{ Variant(1e10), Variant(PackedInt32Array({ INT32_MIN })), true },
		{ Variant(nan), Variant(PackedInt64Array({ INT64_MIN })), true },
		{ Variant(-2.9), Variant(PackedInt64Array({ -2 })), true },
		{ Variant(1), Variant(PackedFloat32Array({ 1.0f })), true },
		{ Variant(0.1), Variant(PackedFloat32Array({ 0.1f })), true },
		{ Variant(0.1), Variant(PackedFloat64Array({ double(0.1f) })), false },
		{ Variant(nan), Variant(PackedFloat64Array({ nan })), false },
		{ Variant(0), Variant(PackedFloat64Array()), false },
		{ Variant(StringName("b")), Variant(PackedStringArray({ "a", "b" })), true },
		{ Variant(String("c")), Variant(PackedStringArray({ "a", "b" })), false },
		{ Variant(Vector2(1, 2)), Variant(PackedVector2Array({ Vector2(0, 0), Vector2(1, 2) })), true },
		{ Variant(Vector3(1, 2, 3)), Variant(PackedVector3Array({ Vector3(1, 2, 4) })), false },
		{ Variant(Vector4(0, 0, 0, -0.0f)), Variant(PackedVector4Array({ Vector4() })), true },
		{ Variant(Color(1, 0, 0)), Variant(PackedColorArray({ Color(1, 0, 0, 1) })), true },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(utf8(c.value.stringify()) + " in " + utf8(c.array.stringify()));
		bool valid = false;
		EXPECT_EQ(bool(eval(Variant::OP_IN, c.value, c.array, &valid)), c.found);
		EXPECT_TRUE(valid);
	}
	// Only the float vectors are searched.
	bool valid = true;
	eval(Variant::OP_IN, Variant(Vector2i(1, 2)), Variant(PackedVector2Array({ Vector2(1, 2) })), &valid);
	EXPECT_FALSE(valid);
}

TEST_F(VariantOperatorValues, ValuesInArraysAndDictionaries) {
	Object *object = memnew(Object);
	const Array array = array_of({ 1, String("name"), Variant(object), Variant(array_of({ 2 })) });
	struct Case {
		Variant value;
		bool found;
	};
	const Case cases[] = {
		{ Variant(1), true },
		// Elements of another type are not equal, except texts.
		{ Variant(1.0), false },
		{ Variant(StringName("name")), true },
		{ Variant(object), true },
		{ Variant(array_of({ 2 })), true },
		{ Variant(), false },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(utf8(c.value.stringify()));
		bool valid = false;
		EXPECT_EQ(bool(eval(Variant::OP_IN, c.value, array, &valid)), c.found);
		EXPECT_TRUE(valid);
		EXPECT_EQ(Variant(array).in(c.value), c.found);
	}
	EXPECT_FALSE(Variant(Array()).in(Variant()));

	// A typed Array checks the value by its element rule first, and
	// refuses (with a report) what it cannot hold.
	Array floats;
	floats.set_typed(Variant::FLOAT, StringName(), Variant());
	floats.push_back(1.0);
	EXPECT_TRUE(bool(eval(Variant::OP_IN, 1.0, floats)));
	bool refused = true;
	const auto reports = reports_of([&] { refused = eval(Variant::OP_IN, String("x"), floats); });
	EXPECT_FALSE(refused);
	ASSERT_FALSE(reports.empty());
	EXPECT_NE(reports[0].find("Attempted to find a variable of type 'String'"), std::string::npos) << reports[0];

	Dictionary dictionary;
	dictionary[Variant(String("key"))] = 1;
	dictionary[Variant(7)] = Variant();
	EXPECT_TRUE(bool(eval(Variant::OP_IN, String("key"), dictionary)));
	EXPECT_TRUE(bool(eval(Variant::OP_IN, 7, dictionary)));
	EXPECT_FALSE(bool(eval(Variant::OP_IN, 1, dictionary)));

	// The pointer form wraps the bare left value.
	const int64_t seven = 7;
	bool bare = false;
	Variant::get_ptr_operator_evaluator(Variant::OP_IN, Variant::INT, Variant::DICTIONARY)(&seven, &dictionary, &bare);
	EXPECT_TRUE(bare);
	Variant::get_ptr_operator_evaluator(Variant::OP_IN, Variant::OBJECT, Variant::ARRAY)(&object, &array, &bare);
	EXPECT_TRUE(bare);
	memdelete(object);
}

TEST_F(VariantOperatorValues, ArrayConcatenation) {
	const Array left = array_of({ 1 });
	const Array right = array_of({ 2, 3 });
	const Variant ret = eval(Variant::OP_ADD, left, right);
	ASSERT_EQ(ret.get_type(), Variant::ARRAY);
	const Array sum = ret;
	EXPECT_TRUE(sum == array_of({ 1, 2, 3 }));
	EXPECT_FALSE(sum.is_same_instance(left));
	EXPECT_EQ(left.size(), 1);
	EXPECT_EQ(right.size(), 2);

	// Elements are value copies: a contained Array is shared, not
	// duplicated.
	const Array inner = array_of({ 7 });
	const Array nested = eval(Variant::OP_ADD, array_of({ Variant(inner) }), Array());
	ASSERT_EQ(nested.size(), 1);
	EXPECT_TRUE(Array(nested[0]).is_same_instance(inner));

	Array ints;
	ints.set_typed(Variant::INT, StringName(), Variant());
	ints.push_back(4);
	Array other_ints;
	other_ints.set_typed(Variant::INT, StringName(), Variant());
	Array floats;
	floats.set_typed(Variant::FLOAT, StringName(), Variant());
	struct Case {
		Array a, b;
		bool typed;
	};
	const Case cases[] = {
		{ ints, other_ints, true },
		{ ints, right, false },
		{ right, ints, false },
		{ ints, floats, false },
	};
	for (const Case &c : cases) {
		const Array result = eval(Variant::OP_ADD, c.a, c.b);
		EXPECT_EQ(result.is_typed(), c.typed);
		EXPECT_EQ(result.size(), c.a.size() + c.b.size());
		if (c.typed) {
			EXPECT_EQ(result.get_typed_builtin(), uint32_t(Variant::INT));
		}
	}

	// The validated form replaces whatever the result held.
	const Variant a = left, b = right;
	Variant validated = 5;
	Variant::get_validated_operator_evaluator(Variant::OP_ADD, Variant::ARRAY, Variant::ARRAY)(&a, &b, &validated);
	ASSERT_EQ(validated.get_type(), Variant::ARRAY);
	EXPECT_EQ(Array(validated).size(), 3);
}

TEST_F(VariantOperatorValues, PackedConcatenationLeavesTheOperandsAlone) {
	const PackedInt32Array left({ 1, 2 });
	const PackedInt32Array right({ 3 });
	const Variant ret = eval(Variant::OP_ADD, left, right);
	EXPECT_TRUE(ret.hash_compare(Variant(PackedInt32Array({ 1, 2, 3 }))));
	EXPECT_EQ(left.size(), 2);
	EXPECT_EQ(right.size(), 1);
	const Variant strings = eval(Variant::OP_ADD, PackedStringArray({ "a" }), PackedStringArray());
	EXPECT_TRUE(strings.hash_compare(Variant(PackedStringArray({ "a" }))));
}

TEST_F(VariantOperatorValues, ContainerEqualityAndOrdering) {
	// Array equality compares elements of one type only.
	EXPECT_FALSE(bool(eval(Variant::OP_EQUAL, array_of({ 1 }), array_of({ 1.0 }))));
	EXPECT_TRUE(bool(eval(Variant::OP_EQUAL, 1, 1.0)));
	EXPECT_TRUE(bool(eval(Variant::OP_EQUAL, array_of({ array_of({ 1 }) }), array_of({ array_of({ 1 }) }))));
	EXPECT_TRUE(bool(eval(Variant::OP_NOT_EQUAL, array_of({ 1 }), array_of({ 1, 2 }))));

	Dictionary a, b;
	a[Variant(1)] = String("x");
	b[Variant(1)] = String("x");
	EXPECT_TRUE(bool(eval(Variant::OP_EQUAL, a, b)));
	b[Variant(2)] = 0;
	EXPECT_TRUE(bool(eval(Variant::OP_NOT_EQUAL, a, b)));

	Object *object = memnew(Object);
	EXPECT_TRUE(bool(eval(Variant::OP_EQUAL, Callable(object, StringName("m")), Callable(object, StringName("m")))));
	EXPECT_FALSE(bool(eval(Variant::OP_EQUAL, Callable(object, StringName("m")), Callable(object, StringName("n")))));
	EXPECT_TRUE(bool(eval(Variant::OP_EQUAL, Signal(object, StringName("s")), Signal(object, StringName("s")))));
	EXPECT_TRUE(bool(eval(Variant::OP_NOT_EQUAL, Signal(object, StringName("s")), Signal())));
	memdelete(object);

	struct Case {
		Array a, b;
		bool less, less_equal, greater, greater_equal;
	};
	const Case cases[] = {
		{ array_of({ 1, 2 }), array_of({ 1, 3 }), true, true, false, false },
		{ array_of({ 1 }), array_of({ 1, 0 }), true, true, false, false },
		{ array_of({ 2 }), array_of({ 2 }), false, true, false, true },
		{ array_of({ 5 }), array_of({ 1, 9 }), false, false, true, true },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(utf8(Variant(c.a).stringify()) + " vs " + utf8(Variant(c.b).stringify()));
		EXPECT_EQ(bool(eval(Variant::OP_LESS, c.a, c.b)), c.less);
		EXPECT_EQ(bool(eval(Variant::OP_LESS_EQUAL, c.a, c.b)), c.less_equal);
		EXPECT_EQ(bool(eval(Variant::OP_GREATER, c.a, c.b)), c.greater);
		EXPECT_EQ(bool(eval(Variant::OP_GREATER_EQUAL, c.a, c.b)), c.greater_equal);
	}
}

TEST_F(VariantOperatorValues, EmptyContainersAreFalse) {
	for (const Variant &empty : { Variant(Array()), Variant(Dictionary()), Variant(Callable()), Variant(Signal()) }) {
		SCOPED_TRACE(utf8(Variant::get_type_name(empty.get_type())));
		EXPECT_TRUE(bool(eval(Variant::OP_NOT, empty, Variant())));
	}
	EXPECT_FALSE(bool(eval(Variant::OP_NOT, array_of({ 0 }), Variant())));
	const Array empty;
	const Array full = array_of({ 0 });
	bool bare = false;
	Variant::get_ptr_operator_evaluator(Variant::OP_NOT, Variant::ARRAY, Variant::NIL)(&empty, nullptr, &bare);
	EXPECT_TRUE(bare);
	Variant::get_ptr_operator_evaluator(Variant::OP_NOT, Variant::ARRAY, Variant::NIL)(&full, nullptr, &bare);
	EXPECT_FALSE(bare);
}

TEST_F(VariantOperatorValues, NamesOrderByIdentity) {
	const StringName names[] = { StringName(), StringName("zeta"), StringName("alpha"), StringName("mid") };
	for (const StringName &a : names) {
		EXPECT_FALSE(bool(eval(Variant::OP_LESS, a, a)));
		EXPECT_TRUE(bool(eval(Variant::OP_LESS_EQUAL, a, a)));
		EXPECT_TRUE(bool(eval(Variant::OP_GREATER_EQUAL, a, a)));
		for (const StringName &b : names) {
			if (a == b) {
				continue;
			}
			// A strict total order, consistent across the four operators.
			const bool less = eval(Variant::OP_LESS, a, b);
			EXPECT_NE(less, bool(eval(Variant::OP_LESS, b, a)));
			EXPECT_EQ(bool(eval(Variant::OP_GREATER, b, a)), less);
			EXPECT_EQ(bool(eval(Variant::OP_LESS_EQUAL, a, b)), less);
			EXPECT_EQ(bool(eval(Variant::OP_GREATER_EQUAL, a, b)), !less);
		}
	}
	// The empty name comes first.
	EXPECT_TRUE(bool(eval(Variant::OP_LESS, StringName(), StringName("a"))));
}

TEST_F(VariantOperatorValues, TransformProducts) {
	const Transform2D moved(1, 0, 0, 1, 5, 0);
	const Transform2D doubled(2, 0, 0, 2, 0, 0);
	const Transform3D shifted(Basis(), Vector3(1, 2, 3));
	const Transform3D scaled(Basis(2, 0, 0, 0, 2, 0, 0, 0, 2), Vector3());
	const Basis quarter_turn(Vector3(0, 0, 1), float(Math_PI / 2));
	struct Case {
		Variant a, b, ret;
	};
	const Case cases[] = {
		{ Variant(moved), Variant(Vector2(1, 1)), Variant(Vector2(6, 1)) },
		{ Variant(Vector2(1, 1)), Variant(moved), Variant(Vector2(-4, 1)) },
		// The inverse form transposes the basis; it is not the true inverse.
		{ Variant(Vector2(2, 2)), Variant(doubled), Variant(Vector2(4, 4)) },
		{ Variant(doubled), Variant(Rect2(1, 1, 2, 3)), Variant(Rect2(2, 2, 4, 6)) },
		{ Variant(Rect2(6, 1, 2, 3)), Variant(moved), Variant(Rect2(1, 1, 2, 3)) },
		{ Variant(moved), Variant(PackedVector2Array({ Vector2(), Vector2(1, 1) })), Variant(PackedVector2Array({ Vector2(5, 0), Vector2(6, 1) })) },
		{ Variant(PackedVector2Array({ Vector2(5, 0) })), Variant(moved), Variant(PackedVector2Array({ Vector2() })) },
		{ Variant(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9)), Variant(Vector3(1, 0, 0)), Variant(Vector3(1, 4, 7)) },
		{ Variant(Vector3(1, 0, 0)), Variant(Basis(1, 2, 3, 4, 5, 6, 7, 8, 9)), Variant(Vector3(1, 2, 3)) },
		{ Variant(shifted), Variant(Vector3(1, 1, 1)), Variant(Vector3(2, 3, 4)) },
		{ Variant(Vector3(2, 3, 4)), Variant(shifted), Variant(Vector3(1, 1, 1)) },
		{ Variant(shifted), Variant(Plane(0, 1, 0, 1)), Variant(Plane(0, 1, 0, 3)) },
		{ Variant(Plane(0, 1, 0, 3)), Variant(shifted), Variant(Plane(0, 1, 0, 1)) },
		{ Variant(scaled), Variant(::AABB(Vector3(1, 1, 1), Vector3(1, 2, 3))), Variant(::AABB(Vector3(2, 2, 2), Vector3(2, 4, 6))) },
		{ Variant(::AABB(Vector3(2, 3, 4), Vector3(1, 1, 1))), Variant(shifted), Variant(::AABB(Vector3(1, 1, 1), Vector3(1, 1, 1))) },
		{ Variant(shifted), Variant(PackedVector3Array({ Vector3() })), Variant(PackedVector3Array({ Vector3(1, 2, 3) })) },
		{ Variant(PackedVector3Array({ Vector3(1, 2, 3) })), Variant(shifted), Variant(PackedVector3Array({ Vector3() })) },
		// The quaternion is not normalised first.
		{ Variant(Quaternion(2, 0, 0, 0)), Variant(Vector3(0, 1, 0)), Variant(Vector3(0, -7, 0)) },
		{ Variant(Vector3(1, 2, 3)), Variant(Quaternion(0, 0, 0, 1)), Variant(Vector3(1, 2, 3)) },
		{ Variant(Projection(Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), Vector4(0, 0, 1, 0), Vector4(1, 2, 3, 1))), Variant(Vector4(1, 1, 1, 1)), Variant(Vector4(2, 3, 4, 1)) },
		{ Variant(Vector4(1, 1, 1, 1)), Variant(Projection(Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), Vector4(0, 0, 1, 0), Vector4(1, 2, 3, 1))), Variant(Vector4(1, 1, 1, 7)) },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(utf8(c.a.stringify()) + " * " + utf8(c.b.stringify()));
		bool valid = false;
		const Variant ret = eval(Variant::OP_MULTIPLY, c.a, c.b, &valid);
		EXPECT_TRUE(valid);
		EXPECT_TRUE(ret.hash_compare(c.ret)) << utf8(ret.stringify());
	}

	// A quarter turn about z: the inverse form turns back.
	const Variant turned = eval(Variant::OP_MULTIPLY, quarter_turn, Vector3(1, 0, 0));
	EXPECT_TRUE(Vector3(turned).is_equal_approx(Vector3(0, 1, 0)));
	EXPECT_TRUE(Vector3(eval(Variant::OP_MULTIPLY, turned, quarter_turn)).is_equal_approx(Vector3(1, 0, 0)));
}

TEST_F(VariantOperatorValues, PlaneThroughADegenerateBasisHasAZeroNormal) {
	const Transform3D flat(Basis(0, 0, 0, 0, 0, 0, 0, 0, 0), Vector3());
	const Plane plane = eval(Variant::OP_MULTIPLY, flat, Plane(0, 1, 0, 1));
	EXPECT_EQ(plane.normal, Vector3());
	EXPECT_EQ(plane.d, 0.0f);
}

} //namespace
