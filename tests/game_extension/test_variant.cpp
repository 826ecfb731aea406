// The library's Variant: what it decides itself (releasing before
// overwriting, comparisons across types, objects, moves) and what it passes
// through to the engine.

#include "value_fixture.h"

#include <velmor_cpp/classes/wrapped.h>
#include <velmor_cpp/variant/value_type_bindings.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <utility>

namespace velmor_test {
namespace {

using velmor::Variant;

bool all_zero(const void *p_bytes, size_t p_size) {
	const uint8_t *bytes = static_cast<const uint8_t *>(p_bytes);
	for (size_t i = 0; i < p_size; i++) {
		if (bytes[i] != 0) {
			return false;
		}
	}
	return true;
}

// One value of every type, nil included.
std::vector<Variant> one_of_each_type() {
	velmor::Array array;
	array.push_back(Variant(1));
	velmor::Dictionary dictionary;
	dictionary[Variant("key")] = Variant(2);
	velmor::PackedVector4Array vectors;
	vectors.push_back(velmor::Vector4(1, 2, 3, 4));
	velmor::PackedStringArray strings;
	strings.push_back(velmor::String("s"));
	return {
		Variant(),
		Variant(true),
		Variant(int64_t(7)),
		Variant(2.5),
		Variant("text"),
		Variant(velmor::Vector2(1, 2)),
		Variant(velmor::Vector2i(1, 2)),
		Variant(velmor::Rect2(1, 2, 3, 4)),
		Variant(velmor::Rect2i(1, 2, 3, 4)),
		Variant(velmor::Vector3(1, 2, 3)),
		Variant(velmor::Vector3i(1, 2, 3)),
		Variant(velmor::Transform2D(1, 2, 3, 4, 5, 6)),
		Variant(velmor::Vector4(1, 2, 3, 4)),
		Variant(velmor::Vector4i(1, 2, 3, 4)),
		Variant(velmor::Plane(0, 1, 0, 2)),
		Variant(velmor::Quaternion(0, 0, 0, 1)),
		Variant(velmor::AABB(velmor::Vector3(1, 2, 3), velmor::Vector3(4, 5, 6))),
		Variant(velmor::Basis(1, 2, 3, 4, 5, 6, 7, 8, 9)),
		Variant(velmor::Transform3D(velmor::Basis(), velmor::Vector3(1, 2, 3))),
		Variant(velmor::Projection()),
		Variant(velmor::Color(1, 0, 0, 1)),
		Variant(velmor::StringName("name")),
		Variant(velmor::NodePath("a/b")),
		Variant(velmor::RID()),
		Variant(static_cast<const velmor::Wrapped *>(nullptr)),
		Variant(velmor::Callable()),
		Variant(velmor::Signal()),
		Variant(dictionary),
		Variant(array),
		Variant(velmor::PackedByteArray()),
		Variant(velmor::PackedInt32Array()),
		Variant(velmor::PackedInt64Array()),
		Variant(velmor::PackedFloat32Array()),
		Variant(velmor::PackedFloat64Array()),
		Variant(strings),
		Variant(velmor::PackedVector2Array()),
		Variant(velmor::PackedVector3Array()),
		Variant(velmor::PackedColorArray()),
		Variant(vectors),
	};
}

using VariantTest = ValueTest;

TEST_F(VariantTest, OneValueOfEachTypeHasThatType) {
	const std::vector<Variant> values = one_of_each_type();
	ASSERT_EQ(values.size(), size_t(Variant::VARIANT_MAX));
	for (uint32_t type = 0; type < Variant::VARIANT_MAX; type++) {
		EXPECT_EQ(values[type].get_type(), type);
	}
}

TEST_F(VariantTest, AssignedToItselfKeepsItsValue) {
	std::vector<Variant> values = one_of_each_type();
	variant_call_counts = VariantCallCounts();
	for (Variant &value : values) {
		const velmor::String before = value.stringify();
		const Variant::Type type = value.get_type();
		Variant &same = value;
		value = same;
		EXPECT_EQ(value.get_type(), type) << text(before);
		EXPECT_EQ(text(value.stringify()), text(before));
	}
	EXPECT_EQ(variant_call_counts.destroy, 0);

	velmor::String string("kept");
	velmor::String &same_string = string;
	string = same_string;
	EXPECT_EQ(text(string), "kept");
	velmor::Array array;
	array.push_back(Variant(5));
	velmor::Array &same_array = array;
	array = same_array;
	EXPECT_EQ(array.size(), 1);
	EXPECT_EQ(int64_t(array[0]), 5);
}

TEST_F(VariantTest, ClearingDestroysOnlyTypesThatOwnResources) {
	const std::set<uint32_t> owning = {
		Variant::STRING, Variant::TRANSFORM2D, Variant::AABB, Variant::BASIS, Variant::TRANSFORM3D, Variant::PROJECTION,
		Variant::STRING_NAME, Variant::NODE_PATH, Variant::OBJECT, Variant::CALLABLE, Variant::SIGNAL, Variant::DICTIONARY,
		Variant::ARRAY, Variant::PACKED_BYTE_ARRAY, Variant::PACKED_INT32_ARRAY, Variant::PACKED_INT64_ARRAY,
		Variant::PACKED_FLOAT32_ARRAY, Variant::PACKED_FLOAT64_ARRAY, Variant::PACKED_STRING_ARRAY,
		Variant::PACKED_VECTOR2_ARRAY, Variant::PACKED_VECTOR3_ARRAY, Variant::PACKED_COLOR_ARRAY, Variant::PACKED_VECTOR4_ARRAY
	};
	std::vector<Variant> values = one_of_each_type();
	for (uint32_t type = 0; type < Variant::VARIANT_MAX; type++) {
		EXPECT_EQ(velmor::internal::variant_owns_resources[type], owning.count(type) == 1) << type;
		variant_call_counts = VariantCallCounts();
		values[type].clear();
		EXPECT_EQ(variant_call_counts.destroy, owning.count(type) == 1 ? 1 : 0) << type;
		EXPECT_EQ(variant_call_counts.new_nil, 1) << type;
		EXPECT_EQ(values[type].get_type(), Variant::NIL);
	}
}

TEST_F(VariantTest, OverwritingReleasesTheOldValueFirst) {
	Variant value(velmor::String("old"));
	const Variant vector(velmor::Vector3(1, 2, 3));
	variant_call_counts = VariantCallCounts();
	value = vector;
	EXPECT_EQ(variant_call_counts.destroy, 1);
	EXPECT_EQ(variant_call_counts.new_nil, 1);

	// A plain value is overwritten without a destroy.
	variant_call_counts = VariantCallCounts();
	const Variant other(int64_t(9));
	value = other;
	EXPECT_EQ(variant_call_counts.destroy, 0);
	EXPECT_EQ(int64_t(value), 9);
}

TEST_F(VariantTest, ValuesOfDifferentTypesCompareByTypeWithoutTheEngine) {
	struct Case {
		Variant a;
		Variant b;
		bool equal;
		bool less;
		int evaluations;
	};
	const Case cases[] = {
		{ Variant(1), Variant(1.0), false, true, 0 },
		{ Variant(1.0), Variant(1), false, false, 0 },
		{ Variant("a"), Variant(velmor::StringName("a")), false, true, 0 },
		{ Variant(), Variant(false), false, true, 0 },
		{ Variant(1), Variant(1), true, false, 1 },
		{ Variant(2), Variant(3), false, true, 1 },
		{ Variant("b"), Variant("a"), false, false, 1 },
	};
	for (const Case &c : cases) {
		variant_call_counts = VariantCallCounts();
		EXPECT_EQ(c.a == c.b, c.equal) << text(c.a.stringify()) << " == " << text(c.b.stringify());
		EXPECT_EQ(c.a != c.b, !c.equal);
		EXPECT_EQ(c.a < c.b, c.less);
		EXPECT_EQ(variant_call_counts.evaluate, 3 * c.evaluations);
	}
}

// The library's Variant-from-object entry, wrapped to see what crosses.
const void *object_argument = nullptr;
VLExtensionObjectPtr object_pointed_to = reinterpret_cast<VLExtensionObjectPtr>(1);
VLExtensionVariantFromTypeConstructorFunc engine_object_to_variant = nullptr;

void record_object_argument(VLExtensionUninitializedVariantPtr r_dest, VLExtensionTypePtr p_value) {
	object_argument = p_value;
	if (p_value != nullptr) {
		object_pointed_to = *static_cast<VLExtensionObjectPtr *>(p_value);
	}
	engine_object_to_variant(r_dest, p_value);
}

TEST_F(VariantTest, NullObjectCrossesAsAPointerToANullPointer) {
	VLExtensionVariantFromTypeConstructorFunc &entry = velmor::internal::variant_from_value[Variant::OBJECT];
	engine_object_to_variant = entry;
	entry = record_object_argument;
	const Variant value(static_cast<const velmor::Wrapped *>(nullptr));
	entry = engine_object_to_variant;

	EXPECT_NE(object_argument, nullptr);
	EXPECT_EQ(object_pointed_to, nullptr);
	EXPECT_EQ(value.get_type(), Variant::OBJECT);
	EXPECT_EQ(static_cast<velmor::Wrapped *>(value), nullptr);
	const velmor::ObjectID no_id = value;
	EXPECT_EQ(uint64_t(no_id), 0u);
}

TEST_F(VariantTest, MovedFromValuesAreEmpty) {
	velmor::String string("moved");
	velmor::String string_target(std::move(string));
	EXPECT_TRUE(all_zero(string._native_ptr(), 8));
	EXPECT_EQ(text(string_target), "moved");

	velmor::Callable callable;
	velmor::Callable callable_target(std::move(callable));
	EXPECT_TRUE(all_zero(callable._native_ptr(), 16));

	velmor::PackedInt32Array packed;
	packed.push_back(3);
	velmor::PackedInt32Array packed_target(std::move(packed));
	EXPECT_TRUE(all_zero(packed._native_ptr(), 16));
	EXPECT_EQ(packed_target.size(), 1);

	Variant variant(velmor::String("value"));
	Variant variant_target(std::move(variant));
	EXPECT_TRUE(all_zero(variant._native_ptr(), 24));
	EXPECT_EQ(variant.get_type(), Variant::NIL);
	EXPECT_EQ(text(variant_target.stringify()), "value");

	// Move assignment exchanges: the old value is released with the source.
	velmor::String assigned("old");
	velmor::String source("new");
	assigned = std::move(source);
	EXPECT_EQ(text(assigned), "new");
	EXPECT_EQ(text(source), "old");
}

TEST_F(VariantTest, NumbersConvertThroughTheWideValueAndNarrowAfterwards) {
	const Variant big(int64_t(0x1'0000'012C));
	EXPECT_EQ(int64_t(big), 0x1'0000'012C);
	EXPECT_EQ(int32_t(big), 300);
	EXPECT_EQ(uint8_t(big), 44);
	EXPECT_EQ(int8_t(Variant(int64_t(-129))), 127);
	EXPECT_EQ(uint16_t(Variant(int64_t(-1))), 65535);
	EXPECT_EQ(float(Variant(0.1)), 0.1f);
	EXPECT_EQ(double(Variant(0.1)), 0.1);
	EXPECT_TRUE(bool(Variant(true)));
	EXPECT_FALSE(bool(Variant(false)));
	EXPECT_EQ(text(velmor::String(Variant("converted"))), "converted");
	const velmor::Vector3 vector = Variant(velmor::Vector3(1, 2, 3));
	EXPECT_EQ(vector, velmor::Vector3(1, 2, 3));
	const velmor::Basis basis = Variant(velmor::Basis(1, 2, 3, 4, 5, 6, 7, 8, 9));
	EXPECT_EQ(basis, velmor::Basis(1, 2, 3, 4, 5, 6, 7, 8, 9));
}

TEST_F(VariantTest, ObjectIdsCrossAsIntegers) {
	const Variant id(velmor::ObjectID(77));
	EXPECT_EQ(id.get_type(), Variant::INT);
	const velmor::ObjectID from_int = id;
	EXPECT_EQ(uint64_t(from_int), 77u);
	const velmor::ObjectID from_text = Variant("77");
	EXPECT_EQ(uint64_t(from_text), 0u);
}

TEST_F(VariantTest, ResultsThatAreAlsoOperandsStayIntactUntilEvaluated) {
	Variant a(2);
	const Variant b(3);
	bool valid = false;
	Variant::evaluate(Variant::OP_ADD, a, b, a, valid);
	EXPECT_TRUE(valid);
	EXPECT_EQ(int64_t(a), 5);

	// An old result that owns resources is released.
	Variant result(velmor::String("old result"));
	Variant::evaluate(Variant::OP_MULTIPLY, b, b, result, valid);
	EXPECT_EQ(int64_t(result), 9);

	Variant::evaluate(Variant::OP_ADD, Variant(1), Variant("x"), result, valid);
	EXPECT_FALSE(valid);

	bool in_valid = false;
	velmor::Array container;
	container.push_back(Variant(4));
	EXPECT_TRUE(Variant(4).in(Variant(container), &in_valid));
	EXPECT_TRUE(in_valid);
	EXPECT_FALSE(Variant(5).in(Variant(container)));
}

TEST_F(VariantTest, EngineQueriesPassThrough) {
	EXPECT_EQ(text(Variant::get_type_name(Variant::VECTOR2)), "Vector2");
	EXPECT_TRUE(Variant::can_convert(Variant::INT, Variant::FLOAT));
	EXPECT_FALSE(Variant::can_convert_strict(Variant::STRING, Variant::INT));
	EXPECT_TRUE(Variant(1).booleanize());
	EXPECT_FALSE(Variant(0).booleanize());
	EXPECT_EQ(Variant("a").hash(), Variant("a").hash());
	EXPECT_TRUE(Variant(2).hash_compare(Variant(2)));
	EXPECT_EQ(text(Variant(velmor::Vector2(1, 2)).stringify()), "(1.0, 2.0)");

	velmor::Array inner;
	inner.push_back(Variant(1));
	velmor::Array outer;
	outer.push_back(Variant(inner));
	const Variant deep = Variant(outer).duplicate(true);
	velmor::Array(deep)[0].operator velmor::Array().push_back(Variant(2));
	EXPECT_EQ(inner.size(), 1);
}

// Stand-ins for interface functions the engine core does not serve: they
// show what the library passes and answer through the core's own values.
struct PassThrough {
	static inline std::string method;
	static inline int64_t argument_count = -1;
	static inline uint32_t static_type = 0;

	static std::string name_of(VLExtensionConstStringNamePtr p_name) {
		velmor::String text_form = velmor::String(*static_cast<const velmor::StringName *>(p_name));
		return text(text_form);
	}

	static void call(VLExtensionVariantPtr, VLExtensionConstStringNamePtr p_method, const VLExtensionConstVariantPtr *p_args, VLExtensionInt p_count, VLExtensionUninitializedVariantPtr r_return, VLExtensionCallError *r_error) {
		method = name_of(p_method);
		argument_count = p_count;
		engine_function<VLExtensionInterfaceVariantNewCopy>("variant_new_copy")(r_return, p_args[0]);
		r_error->error = VLEXTENSION_CALL_OK;
	}

	static void call_static(VLExtensionVariantType p_type, VLExtensionConstStringNamePtr p_method, const VLExtensionConstVariantPtr *, VLExtensionInt p_count, VLExtensionUninitializedVariantPtr r_return, VLExtensionCallError *r_error) {
		static_type = p_type;
		method = name_of(p_method);
		argument_count = p_count;
		engine_function<VLExtensionInterfaceVariantNewNil>("variant_new_nil")(r_return);
		r_error->error = VLEXTENSION_CALL_ERROR_INVALID_METHOD;
	}

	// Answers the key itself; valid only for a non-nil key.
	static void get(VLExtensionConstVariantPtr, VLExtensionConstVariantPtr p_key, VLExtensionUninitializedVariantPtr r_ret, VLExtensionBool *r_valid) {
		engine_function<VLExtensionInterfaceVariantNewCopy>("variant_new_copy")(r_ret, p_key);
		*r_valid = static_cast<const Variant *>(p_key)->get_type() != Variant::NIL;
	}

	static void get_indexed(VLExtensionConstVariantPtr, VLExtensionInt p_index, VLExtensionUninitializedVariantPtr r_ret, VLExtensionBool *r_valid, VLExtensionBool *r_oob) {
		engine_function<VLExtensionInterfaceVariantNewNil>("variant_new_nil")(r_ret);
		*r_valid = 1;
		*r_oob = p_index > 2;
	}

	static VLExtensionBool iter_init(VLExtensionConstVariantPtr, VLExtensionUninitializedVariantPtr r_iter, VLExtensionBool *r_valid) {
		const Variant start(int64_t(0));
		engine_function<VLExtensionInterfaceVariantNewCopy>("variant_new_copy")(r_iter, start._native_ptr());
		*r_valid = 1;
		return 1;
	}
};

TEST_F(VariantTest, CallsAndAccessorsPassTheirArgumentsAndFlagsThrough) {
	harness.set_function("variant_call", PassThrough::call);
	harness.set_function("variant_call_static", PassThrough::call_static);
	harness.set_function("variant_get", PassThrough::get);
	harness.set_function("variant_get_indexed", PassThrough::get_indexed);
	harness.set_function("variant_iter_init", PassThrough::iter_init);
	reset_library_state();
	ASSERT_TRUE(load_interface(this));

	Variant base(1);
	const Variant argument("echo");
	const Variant *arguments[1] = { &argument };
	Variant result(velmor::String("released"));
	VLExtensionCallError error = {};
	base.call(velmor::StringName("method"), arguments, 1, result, error);
	EXPECT_EQ(PassThrough::method, "method");
	EXPECT_EQ(PassThrough::argument_count, 1);
	EXPECT_EQ(text(result.stringify()), "echo");

	Variant::call_static(Variant::STRING, velmor::StringName("nothing"), nullptr, 0, result, error);
	EXPECT_EQ(PassThrough::static_type, uint32_t(Variant::STRING));
	EXPECT_EQ(error.error, uint32_t(VLEXTENSION_CALL_ERROR_INVALID_METHOD));
	EXPECT_EQ(result.get_type(), Variant::NIL);

	bool valid = false;
	EXPECT_EQ(int64_t(base.get(Variant(8), &valid)), 8);
	EXPECT_TRUE(valid);
	base.get(Variant(), &valid);
	EXPECT_FALSE(valid);
	EXPECT_EQ(base.get(Variant(3)).get_type(), Variant::INT);

	bool out_of_bounds = false;
	base.get_indexed(5, valid, out_of_bounds);
	EXPECT_TRUE(valid);
	EXPECT_TRUE(out_of_bounds);

	Variant iterator(velmor::String("an old iterator is released"));
	EXPECT_TRUE(base.iter_init(iterator, valid));
	EXPECT_EQ(int64_t(iterator), 0);
}

} // namespace
} // namespace velmor_test
