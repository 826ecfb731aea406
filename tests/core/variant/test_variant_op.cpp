#include "core/variant/variant.h"

#include "core/object/object.h"
#include "core/variant/variant_op.h"
#include "variant_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class VariantOperators : public VariantOperatorTest {};

TEST_F(VariantOperators, OutOfRangeCodesLeaveTheResultAlone) {
	Variant ret = 7;
	bool valid = true;
	const auto reports = reports_of([&] { Variant::evaluate(Variant::Operator(25), Variant(1), Variant(2), ret, valid); });
	ASSERT_EQ(reports.size(), 1u);
	EXPECT_NE(reports[0].find("p_op"), std::string::npos);
	EXPECT_NE(reports[0].find("Variant::OP_MAX"), std::string::npos);
	EXPECT_EQ(int64_t(ret), 7);
	EXPECT_TRUE(valid);

	EXPECT_EQ(Variant::get_operator_return_type(Variant::OP_MAX, Variant::INT, Variant::INT), Variant::NIL);
	EXPECT_EQ(Variant::get_validated_operator_evaluator(Variant::OP_ADD, Variant::VARIANT_MAX, Variant::INT), nullptr);
	const auto lookup = reports_of([] { Variant::get_ptr_operator_evaluator(Variant::OP_ADD, Variant::INT, Variant::Type(-1)); });
	ASSERT_EQ(lookup.size(), 1u);
	EXPECT_NE(lookup[0].find("p_type_b"), std::string::npos);

	// Each lookup checks the operator, then the left type, then the right
	// type, and reports only the first bad one.
	struct Case {
		Variant::Operator op;
		Variant::Type a, b;
		const char *index_name;
	};
	const Case cases[] = {
		{ Variant::OP_MAX, Variant::VARIANT_MAX, Variant::VARIANT_MAX, "Index p_operator = 25 " },
		{ Variant::OP_ADD, Variant::VARIANT_MAX, Variant::VARIANT_MAX, "Index p_type_a = 39 " },
		{ Variant::OP_ADD, Variant::INT, Variant::VARIANT_MAX, "Index p_type_b = 39 " },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.index_name);
		const std::function<void()> lookups[] = {
			[&] { EXPECT_EQ(Variant::get_operator_return_type(c.op, c.a, c.b), Variant::NIL); },
			[&] { EXPECT_EQ(Variant::get_validated_operator_evaluator(c.op, c.a, c.b), nullptr); },
			[&] { EXPECT_EQ(Variant::get_ptr_operator_evaluator(c.op, c.a, c.b), nullptr); },
		};
		for (const auto &lookup_fn : lookups) {
			const auto lookup_reports = reports_of(lookup_fn);
			ASSERT_EQ(lookup_reports.size(), 1u);
			EXPECT_NE(lookup_reports[0].find(c.index_name), std::string::npos) << lookup_reports[0];
			EXPECT_NE(lookup_reports[0].find(c.op == Variant::OP_MAX ? "Variant::OP_MAX" : "Variant::VARIANT_MAX"), std::string::npos) << lookup_reports[0];
		}
	}
}

TEST_F(VariantOperators, OperatorNames) {
	EXPECT_EQ(utf8(Variant::get_operator_name(Variant::OP_IN)), "in");
	EXPECT_EQ(utf8(Variant::get_operator_name(Variant::OP_NEGATE)), "unary-");
	EXPECT_EQ(utf8(Variant::get_operator_name(Variant::OP_POWER)), "**");
	String name = "x";
	const auto reports = reports_of([&] { name = Variant::get_operator_name(Variant::OP_MAX); });
	EXPECT_TRUE(name.is_empty());
	ASSERT_EQ(reports.size(), 1u);
	EXPECT_NE(reports[0].find("OP_MAX"), std::string::npos);
	EXPECT_EQ(reports[0].find("Variant::OP_MAX"), std::string::npos);
}

TEST_F(VariantOperators, UndefinedCombinations) {
	bool valid = true;
	// Ordering of bools exists for < and > only.
	EXPECT_TRUE(bool(eval(Variant::OP_LESS, false, true, &valid)));
	EXPECT_TRUE(valid);
	Variant ret = String("held");
	// An undefined combination is reported through the flag alone.
	EXPECT_TRUE(reports_of([&] { Variant::evaluate(Variant::OP_LESS_EQUAL, Variant(false), Variant(true), ret, valid); }).empty());
	EXPECT_FALSE(valid);
	EXPECT_EQ(ret.get_type(), Variant::NIL);
	const auto reports = reports_of([] { EXPECT_EQ(Variant::get_operator_return_type(Variant::OP_LESS_EQUAL, Variant::BOOL, Variant::BOOL), Variant::NIL); });
	EXPECT_TRUE(reports.empty());
	// A unary operator with a non-Nil right operand.
	ret = PackedInt32Array({ 1 });
	Variant::evaluate(Variant::OP_NEGATE, Variant(1), Variant(1), ret, valid);
	EXPECT_FALSE(valid);
	EXPECT_EQ(ret.get_type(), Variant::NIL);
	// A result that shared an Array drops its reference and leaves the
	// Array itself alone.
	Array held;
	held.push_back(1);
	ret = held;
	Variant::evaluate(Variant::OP_XOR, Variant(), Variant(), ret, valid);
	EXPECT_FALSE(valid);
	EXPECT_EQ(ret.get_type(), Variant::NIL);
	EXPECT_EQ(held.size(), 1);
	// No modulo of floats.
	eval(Variant::OP_MODULE, 1.0, 2.0, &valid);
	EXPECT_FALSE(valid);
}

TEST_F(VariantOperators, ResultTypes) {
	struct Case {
		Variant::Operator op;
		Variant::Type a, b, ret;
	};
	const Case cases[] = {
		{ Variant::OP_ADD, Variant::INT, Variant::INT, Variant::INT },
		{ Variant::OP_ADD, Variant::INT, Variant::FLOAT, Variant::FLOAT },
		{ Variant::OP_DIVIDE, Variant::INT, Variant::INT, Variant::INT },
		{ Variant::OP_POWER, Variant::INT, Variant::FLOAT, Variant::FLOAT },
		{ Variant::OP_POWER, Variant::INT, Variant::INT, Variant::INT },
		{ Variant::OP_EQUAL, Variant::INT, Variant::FLOAT, Variant::BOOL },
		{ Variant::OP_NEGATE, Variant::FLOAT, Variant::NIL, Variant::FLOAT },
		{ Variant::OP_BIT_NEGATE, Variant::INT, Variant::NIL, Variant::INT },
		{ Variant::OP_SHIFT_LEFT, Variant::INT, Variant::FLOAT, Variant::NIL },
		{ Variant::OP_MODULE, Variant::FLOAT, Variant::FLOAT, Variant::NIL },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(utf8(Variant::get_operator_name(c.op)));
		EXPECT_EQ(Variant::get_operator_return_type(c.op, c.a, c.b), c.ret);
		EXPECT_EQ(Variant::get_validated_operator_evaluator(c.op, c.a, c.b) != nullptr, c.ret != Variant::NIL);
		EXPECT_EQ(Variant::get_ptr_operator_evaluator(c.op, c.a, c.b) != nullptr, c.ret != Variant::NIL);
	}
}

TEST_F(VariantOperators, IntegerArithmetic) {
	struct Case {
		Variant::Operator op;
		int64_t a, b, ret;
	};
	const Case cases[] = {
		{ Variant::OP_ADD, INT64_MAX, 1, INT64_MIN },
		{ Variant::OP_SUBTRACT, INT64_MIN, 1, INT64_MAX },
		{ Variant::OP_MULTIPLY, INT64_MAX, 2, -2 },
		{ Variant::OP_DIVIDE, 7, 2, 3 },
		{ Variant::OP_DIVIDE, -7, 2, -3 },
		{ Variant::OP_DIVIDE, INT64_MIN, -1, INT64_MIN },
		{ Variant::OP_MODULE, -7, 3, -1 },
		{ Variant::OP_MODULE, 7, -3, 1 },
		{ Variant::OP_MODULE, INT64_MIN, -1, 0 },
		{ Variant::OP_POWER, 2, 10, 1024 },
		{ Variant::OP_POWER, 2, -1, 0 },
		{ Variant::OP_POWER, 1, -5, 1 },
		{ Variant::OP_POWER, 0, -1, INT64_MIN },
		{ Variant::OP_POWER, 10, 19, INT64_MIN },
		{ Variant::OP_POWER, 10, 30, INT64_MIN },
		{ Variant::OP_SHIFT_LEFT, 1, 64, 1 },
		{ Variant::OP_SHIFT_LEFT, 1, -1, INT64_MIN },
		{ Variant::OP_SHIFT_LEFT, -1, 63, INT64_MIN },
		{ Variant::OP_SHIFT_RIGHT, -8, 1, -4 },
		{ Variant::OP_BIT_AND, 12, 10, 8 },
		{ Variant::OP_BIT_OR, 12, 10, 14 },
		{ Variant::OP_BIT_XOR, 12, 10, 6 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(utf8(Variant::get_operator_name(c.op)) + " " + std::to_string(c.a) + ", " + std::to_string(c.b));
		bool valid = false;
		const Variant ret = eval(c.op, c.a, c.b, &valid);
		EXPECT_TRUE(valid);
		ASSERT_EQ(ret.get_type(), Variant::INT);
		EXPECT_EQ(int64_t(ret), c.ret);

		// The other two forms agree.
		Variant validated = 0;
		const Variant a = c.a, b = c.b;
		Variant::get_validated_operator_evaluator(c.op, Variant::INT, Variant::INT)(&a, &b, &validated);
		EXPECT_EQ(int64_t(validated), c.ret);
		int64_t bare = 0;
		Variant::get_ptr_operator_evaluator(c.op, Variant::INT, Variant::INT)(&c.a, &c.b, &bare);
		EXPECT_EQ(bare, c.ret);
	}
	EXPECT_EQ(int64_t(eval(Variant::OP_NEGATE, INT64_MIN, Variant())), INT64_MIN);
	EXPECT_EQ(int64_t(eval(Variant::OP_NEGATE, 5, Variant())), -5);
	EXPECT_EQ(int64_t(eval(Variant::OP_BIT_NEGATE, 0, Variant())), -1);
	EXPECT_EQ(int64_t(eval(Variant::OP_POSITIVE, -3, Variant())), -3);
}

TEST_F(VariantOperators, ZeroDivisors) {
	for (Variant::Operator op : { Variant::OP_DIVIDE, Variant::OP_MODULE }) {
		bool valid = true;
		const Variant ret = eval(op, 5, 0, &valid);
		EXPECT_FALSE(valid);
		EXPECT_EQ(utf8(ret), op == Variant::OP_DIVIDE ? "Division by zero error" : "Modulo by zero error");
		// The typed forms do not test; they must not trap either.
		const Variant a = 5, b = 0;
		Variant validated = 1;
		Variant::get_validated_operator_evaluator(op, Variant::INT, Variant::INT)(&a, &b, &validated);
		EXPECT_EQ(validated.get_type(), Variant::INT);
	}
	bool valid = false;
	const Variant inf = eval(Variant::OP_DIVIDE, 1.0, 0, &valid);
	EXPECT_TRUE(valid);
	EXPECT_TRUE(std::isinf(double(inf)));
	EXPECT_TRUE(std::isnan(double(eval(Variant::OP_DIVIDE, 0, 0.0, &valid))));
	EXPECT_TRUE(valid);
}

TEST_F(VariantOperators, FloatsAndComparisons) {
	const double nan = std::numeric_limits<double>::quiet_NaN();
	EXPECT_EQ(double(eval(Variant::OP_ADD, 1, 0.5)), 1.5);
	EXPECT_EQ(double(eval(Variant::OP_POWER, 2.0, 0.5)), std::pow(2.0, 0.5));
	EXPECT_TRUE(std::signbit(double(eval(Variant::OP_NEGATE, 0.0, Variant()))));
	EXPECT_FALSE(bool(eval(Variant::OP_EQUAL, nan, nan)));
	EXPECT_TRUE(bool(eval(Variant::OP_NOT_EQUAL, nan, nan)));
	EXPECT_TRUE(bool(eval(Variant::OP_EQUAL, 0.0, -0.0)));
	EXPECT_TRUE(bool(eval(Variant::OP_EQUAL, 1, 1.0)));
	EXPECT_FALSE(bool(eval(Variant::OP_LESS, nan, 1)));
	EXPECT_FALSE(bool(eval(Variant::OP_GREATER_EQUAL, 1, nan)));
	EXPECT_TRUE(bool(eval(Variant::OP_LESS_EQUAL, 2, 2)));
	EXPECT_TRUE(bool(eval(Variant::OP_GREATER, true, false)));
	// Large ints compare exactly with each other.
	EXPECT_TRUE(bool(eval(Variant::OP_LESS, INT64_MAX - 1, INT64_MAX)));
	// Against a float the int is rounded to double first, so 2^53 + 1
	// meets 2^53.
	const int64_t above = 9007199254740993;
	EXPECT_TRUE(bool(eval(Variant::OP_EQUAL, above, 9007199254740992.0)));
	EXPECT_TRUE(bool(eval(Variant::OP_EQUAL, 9007199254740992.0, above)));
	EXPECT_FALSE(bool(eval(Variant::OP_NOT_EQUAL, above, 9007199254740992.0)));
	EXPECT_FALSE(bool(eval(Variant::OP_LESS, 9007199254740992.0, above)));
	// An unguarded float division by zero is positive infinity for a
	// positive dividend.
	EXPECT_EQ(double(eval(Variant::OP_DIVIDE, 1.0, 0)), std::numeric_limits<double>::infinity());
	EXPECT_EQ(double(eval(Variant::OP_DIVIDE, -1, 0.0)), -std::numeric_limits<double>::infinity());
}

TEST_F(VariantOperators, EqualityOfEachType) {
	const float nanf = std::numeric_limits<float>::quiet_NaN();
	struct Case {
		Variant a, b;
		bool equal;
	};
	const Case cases[] = {
		{ Variant(String("a")), Variant(String("a")), true },
		{ Variant(String("a")), Variant(StringName("a")), true },
		{ Variant(StringName("a")), Variant(String("b")), false },
		{ Variant(StringName("a")), Variant(StringName("a")), true },
		{ Variant(Vector2(1, 2)), Variant(Vector2(1, 2)), true },
		{ Variant(Vector2(nanf, 0)), Variant(Vector2(nanf, 0)), false },
		{ Variant(Vector3i(1, 2, 3)), Variant(Vector3i(1, 2, 4)), false },
		{ Variant(Transform3D()), Variant(Transform3D()), true },
		{ Variant(Projection()), Variant(Projection()), true },
		{ Variant(Color(1, 0, 0)), Variant(Color(1, 0, 0, 0.5f)), false },
		{ Variant(NodePath("a/b")), Variant(NodePath("a/b")), true },
		{ Variant(RID::from_id(3)), Variant(RID::from_id(4)), false },
		{ Variant(PackedFloat64Array({ std::nan("") })), Variant(PackedFloat64Array({ std::nan("") })), true },
		{ Variant(PackedFloat32Array({ 0.0f })), Variant(PackedFloat32Array({ -0.0f })), false },
		{ Variant(PackedVector2Array({ Vector2(nanf, 0) })), Variant(PackedVector2Array({ Vector2(nanf, 0) })), false },
		{ Variant(PackedStringArray({ "x" })), Variant(PackedStringArray({ "x" })), true },
		{ Variant(PackedInt32Array()), Variant(PackedInt32Array({ 0 })), false },
		{ Variant(), Variant(), true },
		{ Variant(), Variant(0), false },
		{ Variant(String()), Variant(), false },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(utf8(c.a.stringify()) + " == " + utf8(c.b.stringify()));
		bool valid = false;
		EXPECT_EQ(bool(eval(Variant::OP_EQUAL, c.a, c.b, &valid)), c.equal);
		EXPECT_TRUE(valid);
		EXPECT_EQ(bool(eval(Variant::OP_NOT_EQUAL, c.a, c.b, &valid)), !c.equal);
		EXPECT_TRUE(valid);
		Variant validated = false;
		Variant::get_validated_operator_evaluator(Variant::OP_EQUAL, c.a.get_type(), c.b.get_type())(&c.a, &c.b, &validated);
		EXPECT_EQ(bool(validated), c.equal);
	}
	// Pointer form on bare values.
	const Vector2 a(1, 2), b(1, 2);
	bool bare = false;
	Variant::get_ptr_operator_evaluator(Variant::OP_EQUAL, Variant::VECTOR2, Variant::VECTOR2)(&a, &b, &bare);
	EXPECT_TRUE(bare);
}

TEST_F(VariantOperators, ObjectsAndNil) {
	Object *object = memnew(Object);
	const Variant a(object);
	const Variant b(object);
	EXPECT_TRUE(bool(eval(Variant::OP_EQUAL, a, b)));
	EXPECT_FALSE(bool(eval(Variant::OP_EQUAL, a, Variant())));
	EXPECT_TRUE(bool(eval(Variant::OP_NOT_EQUAL, Variant(), a)));
	EXPECT_TRUE(bool(eval(Variant::OP_AND, a, true)));
	EXPECT_FALSE(bool(eval(Variant::OP_NOT, a, Variant())));
	Object *other = memnew(Object);
	const Variant c(other);
	EXPECT_FALSE(bool(eval(Variant::OP_EQUAL, a, c)));
	memdelete(object);
	memdelete(other);
	// A freed object counts as null, so two values naming different freed
	// objects are equal.
	EXPECT_TRUE(bool(eval(Variant::OP_EQUAL, a, c)));
	EXPECT_FALSE(bool(eval(Variant::OP_NOT_EQUAL, a, c)));
	Variant validated = false;
	Variant::get_validated_operator_evaluator(Variant::OP_EQUAL, Variant::OBJECT, Variant::OBJECT)(&a, &c, &validated);
	EXPECT_TRUE(bool(validated));
	EXPECT_TRUE(bool(eval(Variant::OP_EQUAL, a, Variant())));
	EXPECT_TRUE(bool(eval(Variant::OP_EQUAL, Variant(), a)));
	EXPECT_TRUE(bool(eval(Variant::OP_NOT, a, Variant())));
	EXPECT_FALSE(bool(eval(Variant::OP_OR, a, 0)));
	EXPECT_FALSE(a.to_bool());
	// The pointer form sees the stale pointer as an object.
	Object *stale = object;
	bool bare = true;
	Variant::get_ptr_operator_evaluator(Variant::OP_EQUAL, Variant::OBJECT, Variant::NIL)(&stale, nullptr, &bare);
	EXPECT_FALSE(bare);
}

TEST_F(VariantOperators, LogicAndNot) {
	bool valid = false;
	EXPECT_FALSE(bool(eval(Variant::OP_OR, Variant(), Variant(), &valid)));
	EXPECT_TRUE(valid);
	eval(Variant::OP_AND, Variant(), Variant(), &valid);
	EXPECT_FALSE(valid);
	eval(Variant::OP_XOR, Variant(), Variant(), &valid);
	EXPECT_FALSE(valid);
	EXPECT_TRUE(bool(eval(Variant::OP_XOR, 1, 0.0)));
	EXPECT_TRUE(bool(eval(Variant::OP_AND, std::nan(""), true)));
	EXPECT_FALSE(bool(eval(Variant::OP_AND, -0.0, true)));
	EXPECT_TRUE(bool(eval(Variant::OP_OR, Variant(), 2)));
	eval(Variant::OP_AND, String("x"), true, &valid);
	EXPECT_FALSE(valid);
	int64_t left = 3;
	double right = 0.0;
	bool bare = true;
	Variant::get_ptr_operator_evaluator(Variant::OP_AND, Variant::INT, Variant::FLOAT)(&left, &right, &bare);
	EXPECT_FALSE(bare);

	// Both operands always go through their truth value: NaN is true,
	// any non-zero int is true.
	struct LogicCase {
		Variant::Operator op;
		Variant a, b;
		bool ret;
	};
	const LogicCase logic_cases[] = {
		{ Variant::OP_AND, Variant(0), Variant(std::nan("")), false },
		{ Variant::OP_OR, Variant(std::nan("")), Variant(false), true },
		{ Variant::OP_XOR, Variant(2), Variant(3), false },
		{ Variant::OP_XOR, Variant(false), Variant(-1), true },
	};
	for (const LogicCase &c : logic_cases) {
		SCOPED_TRACE(utf8(c.a.stringify()) + " " + utf8(Variant::get_operator_name(c.op)) + " " + utf8(c.b.stringify()));
		EXPECT_EQ(bool(eval(c.op, c.a, c.b, &valid)), c.ret);
		EXPECT_TRUE(valid);
		Variant validated = !c.ret;
		Variant::get_validated_operator_evaluator(c.op, c.a.get_type(), c.b.get_type())(&c.a, &c.b, &validated);
		EXPECT_EQ(bool(validated), c.ret);
	}

	struct Case {
		Variant value;
		bool not_value;
	};
	const Case cases[] = {
		{ Variant(), true },
		{ Variant(Color(0, 0, 0, 1)), true },
		{ Variant(Color(0, 0, 0, 0)), false },
		{ Variant(std::nan("")), false },
		{ Variant(-0.0), true },
		{ Variant(String()), true },
		{ Variant(Transform2D()), true },
		{ Variant(Vector3(0, 0, 1)), false },
		{ Variant(PackedByteArray()), true },
		{ Variant(Quaternion(0, 0, 0, 1)), true },
		{ Variant(Quaternion(0, 0, 0, 0)), false },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(utf8(c.value.stringify()));
		EXPECT_EQ(bool(eval(Variant::OP_NOT, c.value, Variant(), &valid)), c.not_value);
		EXPECT_TRUE(valid);
		EXPECT_EQ(c.value.to_bool(), !c.not_value);
	}
	const Color black(0, 0, 0, 1);
	Variant::get_ptr_operator_evaluator(Variant::OP_NOT, Variant::COLOR, Variant::NIL)(&black, nullptr, &bare);
	EXPECT_TRUE(bare);
}

TEST_F(VariantOperators, Containment) {
	bool valid = true;
	EXPECT_FALSE(Variant(5).in(Variant(1), &valid));
	EXPECT_FALSE(valid);
	EXPECT_FALSE(Variant(5).in(Variant(1)));
}

TEST_F(VariantOperators, OrderingOfValues) {
	const float nanf = std::numeric_limits<float>::quiet_NaN();
	struct Case {
		Variant a, b;
		bool less, less_equal, greater, greater_equal;
	};
	const Case cases[] = {
		{ Variant(String("a")), Variant(String("ab")), true, true, false, false },
		{ Variant(String("b")), Variant(String("b")), false, true, false, true },
		{ Variant(RID::from_id(1)), Variant(RID::from_id(UINT64_MAX)), true, true, false, false },
		{ Variant(Vector2(1, 5)), Variant(Vector2(2, 0)), true, true, false, false },
		{ Variant(Vector2(1, 2)), Variant(Vector2(1, 2)), false, true, false, true },
		{ Variant(Vector2(1, 5)), Variant(Vector2(1, 6)), true, true, false, false },
		{ Variant(Vector2(nanf, 0)), Variant(Vector2(1, 0)), false, false, false, false },
		{ Variant(Vector3i(1, 2, 3)), Variant(Vector3i(1, 2, 2)), false, false, true, true },
		{ Variant(Vector4(0, 0, 0, 1)), Variant(Vector4(0, 0, 0, 2)), true, true, false, false },
		// A NaN pair is unequal and decides with the strict comparison.
		{ Variant(Vector2(nanf, 0)), Variant(Vector2(nanf, 1)), false, false, false, false },
		{ Variant(Vector4i(-1, 0, 0, 0)), Variant(Vector4i(0, -5, 0, 0)), true, true, false, false },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(utf8(c.a.stringify()) + " vs " + utf8(c.b.stringify()));
		EXPECT_EQ(bool(eval(Variant::OP_LESS, c.a, c.b)), c.less);
		EXPECT_EQ(bool(eval(Variant::OP_LESS_EQUAL, c.a, c.b)), c.less_equal);
		EXPECT_EQ(bool(eval(Variant::OP_GREATER, c.a, c.b)), c.greater);
		EXPECT_EQ(bool(eval(Variant::OP_GREATER_EQUAL, c.a, c.b)), c.greater_equal);
	}
	bool valid = true;
	for (const Variant &v : { Variant(Color()), Variant(Rect2()), Variant(NodePath()), Variant(PackedInt32Array()) }) {
		eval(Variant::OP_LESS, v, v, &valid);
		EXPECT_FALSE(valid);
	}
}

TEST_F(VariantOperators, VectorArithmetic) {
	struct Case {
		Variant::Operator op;
		Variant a, b, ret;
	};
	const Case cases[] = {
		{ Variant::OP_ADD, Variant(Vector2(1, 2)), Variant(Vector2(3, 4)), Variant(Vector2(4, 6)) },
		{ Variant::OP_MULTIPLY, Variant(Vector3(1, 2, 3)), Variant(Vector3(2, 2, 2)), Variant(Vector3(2, 4, 6)) },
		{ Variant::OP_MULTIPLY, Variant(2), Variant(Vector2(1, 2)), Variant(Vector2(2, 4)) },
		{ Variant::OP_MULTIPLY, Variant(Vector3i(1, 2, 3)), Variant(0.5), Variant(Vector3(0.5f, 1, 1.5f)) },
		{ Variant::OP_MULTIPLY, Variant(0.5), Variant(Vector3i(1, 2, 3)), Variant(Vector3(0.5f, 1, 1.5f)) },
		{ Variant::OP_MULTIPLY, Variant(Vector2i(1, -1)), Variant(int64_t(0x100000002)), Variant(Vector2i(2, -2)) },
		{ Variant::OP_ADD, Variant(Vector2i(INT32_MAX, 0)), Variant(Vector2i(1, 0)), Variant(Vector2i(INT32_MIN, 0)) },
		{ Variant::OP_DIVIDE, Variant(Vector2i(-7, 7)), Variant(2), Variant(Vector2i(-3, 3)) },
		// Only the divisor's low 32 bits count.
		{ Variant::OP_DIVIDE, Variant(Vector2i(4, 4)), Variant(int64_t(4294967298)), Variant(Vector2i(2, 2)) },
		{ Variant::OP_MULTIPLY, Variant(Color(1, 1, 1, 1)), Variant(0.5), Variant(Color(0.5f, 0.5f, 0.5f, 0.5f)) },
		{ Variant::OP_DIVIDE, Variant(Vector2i(INT32_MIN, 4)), Variant(Vector2i(-1, 2)), Variant(Vector2i(INT32_MIN, 2)) },
		{ Variant::OP_DIVIDE, Variant(Vector2i(1, 2)), Variant(2.0), Variant(Vector2(0.5f, 1)) },
		{ Variant::OP_MODULE, Variant(Vector3i(-7, 7, 8)), Variant(3), Variant(Vector3i(-1, 1, 2)) },
		{ Variant::OP_DIVIDE, Variant(Vector4(1, 2, 3, 4)), Variant(2), Variant(Vector4(0.5f, 1, 1.5f, 2)) },
		{ Variant::OP_NEGATE, Variant(Vector2i(INT32_MIN, 3)), Variant(), Variant(Vector2i(INT32_MIN, -3)) },
		{ Variant::OP_NEGATE, Variant(Color(0.25f, 0, 1, 1)), Variant(), Variant(Color(0.75f, 1, 0, 0)) },
		{ Variant::OP_NEGATE, Variant(Plane(1, 2, 3, 4)), Variant(), Variant(Plane(-1, -2, -3, -4)) },
		{ Variant::OP_POSITIVE, Variant(Quaternion(1, 2, 3, 4)), Variant(), Variant(Quaternion(1, 2, 3, 4)) },
		{ Variant::OP_DIVIDE, Variant(Color(1, 1, 1, 1)), Variant(2.0), Variant(Color(0.5f, 0.5f, 0.5f, 0.5f)) },
		{ Variant::OP_SUBTRACT, Variant(Quaternion(1, 2, 3, 4)), Variant(Quaternion(1, 1, 1, 1)), Variant(Quaternion(0, 1, 2, 3)) },
		// Float vectors divide without a guard.
		{ Variant::OP_DIVIDE, Variant(Vector2(1, 1)), Variant(0), Variant(Vector2(INFINITY, INFINITY)) },
		{ Variant::OP_DIVIDE, Variant(Vector3(1, -1, 1)), Variant(0.0), Variant(Vector3(INFINITY, -INFINITY, INFINITY)) },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(utf8(c.a.stringify()) + " " + utf8(Variant::get_operator_name(c.op)) + " " + utf8(c.b.stringify()));
		bool valid = false;
		const Variant ret = eval(c.op, c.a, c.b, &valid);
		EXPECT_TRUE(valid);
		EXPECT_EQ(ret.get_type(), c.ret.get_type());
		EXPECT_TRUE(ret.hash_compare(c.ret)) << utf8(ret.stringify());
		EXPECT_EQ(Variant::get_operator_return_type(c.op, c.a.get_type(), c.b.get_type()), c.ret.get_type());
		Variant validated = c.ret;
		validated.zero();
		Variant::get_validated_operator_evaluator(c.op, c.a.get_type(), c.b.get_type())(&c.a, &c.b, &validated);
		EXPECT_TRUE(validated.hash_compare(c.ret));
	}

	// Negation flips the sign of a zero component too, in every form.
	const Vector2 up(0, 1);
	const Variant up_value = up;
	const Variant nil;
	const Vector2 full = eval(Variant::OP_NEGATE, up_value, nil);
	Variant validated = Vector2();
	Variant::get_validated_operator_evaluator(Variant::OP_NEGATE, Variant::VECTOR2, Variant::NIL)(&up_value, &nil, &validated);
	Vector2 bare;
	Variant::get_ptr_operator_evaluator(Variant::OP_NEGATE, Variant::VECTOR2, Variant::NIL)(&up, nullptr, &bare);
	for (const Vector2 &negated : { full, Vector2(validated), bare }) {
		EXPECT_TRUE(std::signbit(negated.x));
		EXPECT_EQ(negated.x, 0.0f);
		EXPECT_EQ(negated.y, -1.0f);
	}
}

TEST_F(VariantOperators, IntegerVectorZeroDivisors) {
	struct Case {
		Variant::Operator op;
		Variant a, b;
		const char *message;
	};
	const Case cases[] = {
		{ Variant::OP_DIVIDE, Variant(Vector2i(1, 1)), Variant(0), "Division by zero error" },
		{ Variant::OP_DIVIDE, Variant(Vector2i(1, 1)), Variant(int64_t(1) << 32), "Division by zero error" },
		{ Variant::OP_DIVIDE, Variant(Vector3i(1, 1, 1)), Variant(Vector3i(1, 0, 1)), "Division by zero error" },
		{ Variant::OP_DIVIDE, Variant(Vector4i()), Variant(-0.0), "Division by zero error" },
		{ Variant::OP_DIVIDE, Variant(Vector2i(3, 3)), Variant(0.0), "Division by zero error" },
		{ Variant::OP_DIVIDE, Variant(Vector2i(1, 2)), Variant(Vector2i(1, 0)), "Division by zero error" },
		{ Variant::OP_MODULE, Variant(Vector2i(1, 1)), Variant(Vector2i(0, 1)), "Modulo by zero error" },
		{ Variant::OP_MODULE, Variant(Vector3i(1, 1, 1)), Variant(0), "Modulo by zero error" },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.message);
		bool valid = true;
		const Variant ret = eval(c.op, c.a, c.b, &valid);
		EXPECT_FALSE(valid);
		EXPECT_EQ(utf8(ret), c.message);
		// The typed forms divide without the test, and must not trap.
		Variant validated = c.a;
		Variant::get_validated_operator_evaluator(c.op, c.a.get_type(), c.b.get_type())(&c.a, &c.b, &validated);
	}
	bool valid = false;
	eval(Variant::OP_DIVIDE, Variant(Vector2i(1, 1)), Variant(std::nan("")), &valid);
	EXPECT_TRUE(valid);
	for (const Variant &absent : { Variant(Color()), Variant(Vector2()) }) {
		eval(Variant::OP_DIVIDE, 1, absent, &valid);
		EXPECT_FALSE(valid);
	}
	eval(Variant::OP_MODULE, Variant(Vector2()), Variant(1.0), &valid);
	EXPECT_FALSE(valid);
	eval(Variant::OP_DIVIDE, Variant(Vector2()), Variant(Color()), &valid);
	EXPECT_FALSE(valid);
}

TEST_F(VariantOperators, MatrixArithmetic) {
	const Basis rotation(Vector3(0, 0, 1), 0.5f);
	const Transform3D moved(rotation, Vector3(1, 2, 3));
	const Transform2D t2(0.25f, Vector2(4, 5));
	struct Case {
		Variant::Operator op;
		Variant a, b, ret;
	};
	const Case cases[] = {
		{ Variant::OP_MULTIPLY, Variant(Basis()), Variant(2), Variant(Basis(2, 0, 0, 0, 2, 0, 0, 0, 2)) },
		{ Variant::OP_DIVIDE, Variant(Transform3D(Basis(), Vector3(2, 4, 6))), Variant(2.0), Variant(Transform3D(Basis(0.5f, 0, 0, 0, 0.5f, 0, 0, 0, 0.5f), Vector3(1, 2, 3))) },
		{ Variant::OP_MULTIPLY, Variant(Transform2D(1, 2, 3, 4, 5, 6)), Variant(2), Variant(Transform2D(2, 4, 6, 8, 10, 12)) },
		{ Variant::OP_DIVIDE, Variant(Quaternion(2, 4, 6, 8)), Variant(2), Variant(Quaternion(1, 2, 3, 4)) },
		{ Variant::OP_MULTIPLY, Variant(rotation), Variant(rotation), Variant(rotation * rotation) },
		{ Variant::OP_MULTIPLY, Variant(moved), Variant(moved), Variant(moved * moved) },
		{ Variant::OP_MULTIPLY, Variant(t2), Variant(t2), Variant(t2 * t2) },
		{ Variant::OP_MULTIPLY, Variant(Quaternion(0, 0, 1, 0)), Variant(Quaternion(0, 0, 1, 0)), Variant(Quaternion(0, 0, 0, -1)) },
		{ Variant::OP_MULTIPLY, Variant(Projection()), Variant(Projection()), Variant(Projection()) },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(utf8(c.a.stringify()) + " " + utf8(Variant::get_operator_name(c.op)) + " " + utf8(c.b.stringify()));
		bool valid = false;
		const Variant ret = eval(c.op, c.a, c.b, &valid);
		EXPECT_TRUE(valid);
		EXPECT_TRUE(ret.hash_compare(c.ret)) << utf8(ret.stringify());
		Variant validated = c.ret;
		validated.zero();
		Variant::get_validated_operator_evaluator(c.op, c.a.get_type(), c.b.get_type())(&c.a, &c.b, &validated);
		EXPECT_TRUE(validated.hash_compare(c.ret));
	}
	// Numbers scale transforms from the right only; Projection not at all.
	bool valid = true;
	for (const Variant &m : { Variant(Basis()), Variant(Transform2D()), Variant(Transform3D()), Variant(Projection()) }) {
		eval(Variant::OP_MULTIPLY, 2, m, &valid);
		EXPECT_FALSE(valid);
	}
	eval(Variant::OP_MULTIPLY, Variant(Projection()), 2, &valid);
	EXPECT_FALSE(valid);
}

} //namespace
