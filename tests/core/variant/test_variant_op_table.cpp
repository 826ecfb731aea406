#include "core/variant/variant.h"

#include "core/object/object.h"
#include "core/variant/variant_op.h"
#include "variant_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Table-wide checks: how many combinations each operator has, and that the
// three evaluator forms compute the same thing for every one of them.

namespace {

class VariantOperatorTable : public testing::Test {
protected:
	void SetUp() override {
		StringName::setup();
		register_operator_table();
		object = memnew(Object);
	}
	void TearDown() override {
		memdelete(object);
		unregister_operator_table();
		StringName::cleanup();
	}

	Object *object = nullptr;
};

TEST_F(VariantOperatorTable, CombinationsPerOperator) {
	const int expected[Variant::OP_MAX] = { 119, 119, 15, 14, 15, 14, 27, 12, 74, 33, 11, 11, 85, 4, 1, 1, 1, 1, 1, 1, 24, 25, 24, 39, 100 };
	int total = 0;
	for (int op = 0; op < Variant::OP_MAX; op++) {
		int count = 0;
		for (int a = 0; a < Variant::VARIANT_MAX; a++) {
			for (int b = 0; b < Variant::VARIANT_MAX; b++) {
				const Variant::Operator o = Variant::Operator(op);
				const Variant::Type ta = Variant::Type(a), tb = Variant::Type(b);
				const bool registered = Variant::get_operator_return_type(o, ta, tb) != Variant::NIL;
				// A slot is filled in all tables or in none.
				EXPECT_EQ(Variant::get_validated_operator_evaluator(o, ta, tb) != nullptr, registered);
				EXPECT_EQ(Variant::get_ptr_operator_evaluator(o, ta, tb) != nullptr, registered);
				count += registered ? 1 : 0;
			}
		}
		EXPECT_EQ(count, expected[op]) << utf8(Variant::get_operator_name(Variant::Operator(op)));
		total += count;
	}
	EXPECT_EQ(total, 771);
}

TEST_F(VariantOperatorTable, ResultTypesOfTheTextContainerAndTransformFamilies) {
	struct Case {
		Variant::Operator op;
		Variant::Type a, b, ret;
	};
	const Case cases[] = {
		{ Variant::OP_ADD, Variant::STRING_NAME, Variant::STRING_NAME, Variant::STRING },
		{ Variant::OP_ADD, Variant::ARRAY, Variant::ARRAY, Variant::ARRAY },
		{ Variant::OP_ADD, Variant::PACKED_VECTOR4_ARRAY, Variant::PACKED_VECTOR4_ARRAY, Variant::PACKED_VECTOR4_ARRAY },
		{ Variant::OP_MODULE, Variant::STRING_NAME, Variant::NIL, Variant::STRING },
		{ Variant::OP_MODULE, Variant::STRING, Variant::OBJECT, Variant::STRING },
		{ Variant::OP_IN, Variant::NIL, Variant::DICTIONARY, Variant::BOOL },
		{ Variant::OP_IN, Variant::CALLABLE, Variant::ARRAY, Variant::BOOL },
		{ Variant::OP_IN, Variant::STRING_NAME, Variant::OBJECT, Variant::BOOL },
		{ Variant::OP_MULTIPLY, Variant::PACKED_VECTOR2_ARRAY, Variant::TRANSFORM2D, Variant::PACKED_VECTOR2_ARRAY },
		{ Variant::OP_MULTIPLY, Variant::PLANE, Variant::TRANSFORM3D, Variant::PLANE },
		{ Variant::OP_MULTIPLY, Variant::VECTOR4, Variant::PROJECTION, Variant::VECTOR4 },
		{ Variant::OP_LESS, Variant::STRING_NAME, Variant::STRING_NAME, Variant::BOOL },
		{ Variant::OP_GREATER_EQUAL, Variant::ARRAY, Variant::ARRAY, Variant::BOOL },
		{ Variant::OP_EQUAL, Variant::SIGNAL, Variant::SIGNAL, Variant::BOOL },
		// Absent neighbours.
		{ Variant::OP_SUBTRACT, Variant::STRING, Variant::STRING, Variant::NIL },
		{ Variant::OP_SUBTRACT, Variant::ARRAY, Variant::ARRAY, Variant::NIL },
		{ Variant::OP_ADD, Variant::PACKED_BYTE_ARRAY, Variant::PACKED_INT32_ARRAY, Variant::NIL },
		{ Variant::OP_IN, Variant::VECTOR2I, Variant::PACKED_VECTOR2_ARRAY, Variant::NIL },
		{ Variant::OP_IN, Variant::INT, Variant::PACKED_STRING_ARRAY, Variant::NIL },
		{ Variant::OP_IN, Variant::INT, Variant::OBJECT, Variant::NIL },
		{ Variant::OP_LESS, Variant::DICTIONARY, Variant::DICTIONARY, Variant::NIL },
		{ Variant::OP_LESS, Variant::PACKED_INT32_ARRAY, Variant::PACKED_INT32_ARRAY, Variant::NIL },
		{ Variant::OP_MULTIPLY, Variant::VECTOR2, Variant::PROJECTION, Variant::NIL },
		{ Variant::OP_MODULE, Variant::INT, Variant::STRING, Variant::NIL },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(utf8(Variant::get_type_name(c.a)) + " " + utf8(Variant::get_operator_name(c.op)) + " " + utf8(Variant::get_type_name(c.b)));
		EXPECT_EQ(Variant::get_operator_return_type(c.op, c.a, c.b), c.ret);
	}
}

// ---- Bare values for the pointer forms ----

// A heap copy of a bare value and the way back to a Variant.
struct Bare {
	std::shared_ptr<void> storage;
	Variant (*to_variant)(const void *) = nullptr;
	void *ptr() const { return storage.get(); }
	Variant value() const { return to_variant(storage.get()); }
};

template <Variant::Type T>
Bare make_bare(const Variant &p_value) {
	typedef typename BareOf<T>::type B;
	Bare bare;
	if constexpr (T == Variant::NIL) {
		bare.storage = std::make_shared<Variant>();
	} else if constexpr (T == Variant::OBJECT) {
		bare.storage = std::make_shared<Object *>(p_value.get_validated_object());
	} else if constexpr (T == Variant::NODE_PATH) {
		bare.storage = std::make_shared<NodePath>(*VariantInternal::get_node_path(&p_value));
	} else {
		const B value = p_value;
		bare.storage = std::make_shared<B>(value);
	}
	bare.to_variant = &variant_from_bare<T>;
	return bare;
}

template <int T = 0>
Bare bare_of(const Variant &p_value) {
	if constexpr (T < Variant::VARIANT_MAX) {
		if (p_value.get_type() == T) {
			return make_bare<Variant::Type(T)>(p_value);
		}
		return bare_of<T + 1>(p_value);
	} else {
		ADD_FAILURE() << "no bare form";
		return Bare();
	}
}

// Two values of each type, chosen so that at least one pairing of every
// registered combination evaluates successfully.
std::vector<Variant> samples_of(Variant::Type p_type, Object *p_object) {
	Array list_a;
	list_a.push_back(1);
	Array list_b;
	list_b.push_back(2.5);
	list_b.push_back(String("s"));
	Dictionary dict_b;
	dict_b[Variant(1)] = String("a");
	switch (p_type) {
		case Variant::NIL:
			return { Variant() };
		case Variant::BOOL:
			return { true, false };
		case Variant::INT:
			return { 3, -7 };
		case Variant::FLOAT:
			return { 2.5, -0.5 };
		case Variant::STRING:
			return { String("%s"), String("<%s>") };
		case Variant::VECTOR2:
			return { Vector2(1, 2), Vector2(-3, 0.5f) };
		case Variant::VECTOR2I:
			return { Vector2i(1, 2), Vector2i(-3, 4) };
		case Variant::RECT2:
			return { Rect2(1, 2, 3, 4), Rect2(-1, 0, 2, 0.5f) };
		case Variant::RECT2I:
			return { Rect2i(1, 2, 3, 4), Rect2i(-1, 0, 2, 5) };
		case Variant::VECTOR3:
			return { Vector3(1, 2, 3), Vector3(-1, 0.5f, 2) };
		case Variant::VECTOR3I:
			return { Vector3i(1, 2, 3), Vector3i(-1, 5, 2) };
		case Variant::TRANSFORM2D:
			return { Transform2D(0.5f, Vector2(1, 2)), Transform2D(2, 0, 0, 3, 4, 5) };
		case Variant::VECTOR4:
			return { Vector4(1, 2, 3, 4), Vector4(-1, 0.5f, 2, 0) };
		case Variant::VECTOR4I:
			return { Vector4i(1, 2, 3, 4), Vector4i(-1, 5, 2, 7) };
		case Variant::PLANE:
			return { Plane(0, 1, 0, 2), Plane(1, 0, 0, -1) };
		case Variant::QUATERNION:
			return { Quaternion(0, 0.6f, 0, 0.8f), Quaternion(1, 2, 3, 4) };
		case Variant::AABB:
			return { ::AABB(Vector3(1, 2, 3), Vector3(4, 5, 6)), ::AABB(Vector3(-1, 0, 0), Vector3(1, 1, 1)) };
		case Variant::BASIS:
			return { Basis(Vector3(0, 1, 0), 0.5f), Basis(2, 0, 0, 0, 3, 0, 0, 0, 4) };
		case Variant::TRANSFORM3D:
			return { Transform3D(Basis(Vector3(1, 0, 0), 0.25f), Vector3(1, 2, 3)), Transform3D(Basis(2, 0, 0, 0, 2, 0, 0, 0, 2), Vector3()) };
		case Variant::PROJECTION:
			return { Projection(), Projection(Vector4(1, 2, 0, 0), Vector4(0, 1, 0, 0), Vector4(0, 0, 2, 0), Vector4(1, 0, 0, 1)) };
		case Variant::COLOR:
			return { Color(0.2f, 0.4f, 0.6f, 1), Color(1, 0.5f, 0.25f, 0.5f) };
		case Variant::STRING_NAME:
			return { StringName("%s"), StringName("n%s") };
		case Variant::NODE_PATH:
			return { NodePath("a/b"), NodePath("c") };
		case Variant::RID:
			return { RID::from_id(3), RID::from_id(7) };
		case Variant::OBJECT:
			return { Variant(p_object) };
		case Variant::CALLABLE:
			return { Callable(), Callable(p_object, StringName("m")) };
		case Variant::SIGNAL:
			return { Signal(), Signal(p_object, StringName("s")) };
		case Variant::DICTIONARY:
			return { Dictionary(), dict_b };
		case Variant::ARRAY:
			return { list_a, list_b };
		case Variant::PACKED_BYTE_ARRAY:
			return { PackedByteArray({ 3, 4 }), PackedByteArray() };
		case Variant::PACKED_INT32_ARRAY:
			return { PackedInt32Array({ 3, -7 }), PackedInt32Array({ 1 }) };
		case Variant::PACKED_INT64_ARRAY:
			return { PackedInt64Array({ 3, -7 }), PackedInt64Array({ 1 }) };
		case Variant::PACKED_FLOAT32_ARRAY:
			return { PackedFloat32Array({ 2.5f, 3 }), PackedFloat32Array({ -0.5f }) };
		case Variant::PACKED_FLOAT64_ARRAY:
			return { PackedFloat64Array({ 2.5, 3 }), PackedFloat64Array({ -0.5 }) };
		case Variant::PACKED_STRING_ARRAY:
			return { PackedStringArray({ "%s", "x" }), PackedStringArray({ "y" }) };
		case Variant::PACKED_VECTOR2_ARRAY:
			return { PackedVector2Array({ Vector2(1, 2) }), PackedVector2Array({ Vector2(-3, 0.5f), Vector2() }) };
		case Variant::PACKED_VECTOR3_ARRAY:
			return { PackedVector3Array({ Vector3(1, 2, 3) }), PackedVector3Array({ Vector3(-1, 0.5f, 2), Vector3() }) };
		case Variant::PACKED_COLOR_ARRAY:
			return { PackedColorArray({ Color(0.2f, 0.4f, 0.6f, 1) }), PackedColorArray() };
		case Variant::PACKED_VECTOR4_ARRAY:
			return { PackedVector4Array({ Vector4(1, 2, 3, 4) }), PackedVector4Array() };
		default:
			return {};
	}
}

TEST_F(VariantOperatorTable, TheThreeFormsAgreeOnEveryCombination) {
	int combinations = 0;
	for (int op = 0; op < Variant::OP_MAX; op++) {
		for (int a = 0; a < Variant::VARIANT_MAX; a++) {
			for (int b = 0; b < Variant::VARIANT_MAX; b++) {
				const Variant::Operator o = Variant::Operator(op);
				const Variant::Type ta = Variant::Type(a), tb = Variant::Type(b);
				const Variant::Type ret_type = Variant::get_operator_return_type(o, ta, tb);
				if (ret_type == Variant::NIL) {
					continue;
				}
				combinations++;
				SCOPED_TRACE(utf8(Variant::get_type_name(ta)) + " " + utf8(Variant::get_operator_name(o)) + " " + utf8(Variant::get_type_name(tb)));
				const std::vector<Variant> lefts = samples_of(ta, object);
				const std::vector<Variant> rights = samples_of(tb, object);
				const Variant result_holder = samples_of(ret_type, object).back();
				int succeeded = 0;
				for (const Variant &left : lefts) {
					for (const Variant &right : rights) {
						Variant full;
						bool valid = false;
						Variant::evaluate(o, left, right, full, valid);
						if (!valid) {
							continue;
						}
						succeeded++;
						ASSERT_EQ(full.get_type(), ret_type);

						Variant validated = result_holder;
						Variant::get_validated_operator_evaluator(o, ta, tb)(&left, &right, &validated);
						EXPECT_EQ(validated.get_type(), ret_type);
						EXPECT_TRUE(validated.hash_compare(full)) << utf8(validated.stringify()) << " vs " << utf8(full.stringify());

						const Bare bare_left = bare_of(left);
						const Bare bare_right = bare_of(right);
						const Bare bare_ret = bare_of(result_holder);
						Variant::get_ptr_operator_evaluator(o, ta, tb)(bare_left.ptr(), bare_right.ptr(), bare_ret.ptr());
						EXPECT_TRUE(bare_ret.value().hash_compare(full)) << utf8(bare_ret.value().stringify()) << " vs " << utf8(full.stringify());
					}
				}
				EXPECT_GT(succeeded, 0);
			}
		}
	}
	EXPECT_EQ(combinations, 771);
}

} //namespace
