// Method binds: what each kind tells the engine about its method, and the
// two calling conventions through which the engine reaches the bound
// function.

#include "class_fixture.h"

#include <velmor_cpp/classes/texture2d.h>
#include <velmor_cpp/core/method_bind.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace velmor_test {
namespace {

using velmor::MethodBind;
using velmor::Variant;

using MethodBindTest = ClassTest;

// Binds made but not registered are deleted by the test itself.
struct BindDeleter {
	void operator()(MethodBind *p_bind) const { velmor::memdelete(p_bind); }
};
typedef std::unique_ptr<MethodBind, BindDeleter> OwnedBind;

TEST_F(MethodBindTest, KindsDescribeTheirResultAndParameters) {
	struct Case {
		const char *what;
		OwnedBind bind;
		bool is_const, returns, is_static;
		int32_t count;
		std::vector<int32_t> types; // result first
		int32_t result_metadata;
		int32_t first_metadata;
	};
	Case cases[] = {
		{ "T<int>", OwnedBind(velmor::create_method_bind(&Probe::take_int)), false, false, false, 1, { 0, 2 }, 0, 3 },
		{ "T<>", OwnedBind(velmor::create_method_bind(&Probe::nothing)), false, false, false, 0, { 0 }, 0, 0 },
		{ "TC<...>", OwnedBind(velmor::create_method_bind(&Probe::look)), true, false, false, 4, { 0, 5, 7, 20, 4 }, 0, 0 },
		{ "TR<long long>", OwnedBind(velmor::create_method_bind(&Probe::wide)), false, true, false, 0, { 2 }, 4, 0 },
		{ "TRC<int>", OwnedBind(velmor::create_method_bind(&Probe::minus_one)), true, true, false, 0, { 2 }, 3, 0 },
		{ "TRC<int, int, double>", OwnedBind(velmor::create_method_bind(&Probe::add)), true, true, false, 2, { 2, 2, 3 }, 3, 3 },
		{ "TRS<double, double>", OwnedBind(velmor::create_static_method_bind(Probe::get_class_static(), &Probe::twice)), false, true, true, 1, { 3, 3 }, 10, 10 },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		const MethodBind &bind = *c.bind;
		EXPECT_EQ(bind.is_const(), c.is_const);
		EXPECT_EQ(bind.has_return(), c.returns);
		EXPECT_EQ(bind.is_static(), c.is_static);
		EXPECT_FALSE(bind.is_vararg());
		EXPECT_EQ(bind.get_hint_flags(), uint32_t(velmor::METHOD_FLAGS_DEFAULT));
		EXPECT_TRUE(bind.get_name() == velmor::StringName());
		EXPECT_TRUE(bind.get_instance_class() == Probe::get_class_static());
		ASSERT_EQ(bind.get_argument_count(), c.count);
		ASSERT_NE(bind.get_argument_types(), nullptr);
		for (int32_t k = 0; k <= c.count; k++) {
			EXPECT_EQ(bind.get_argument_types()[k], c.types[size_t(k)]) << "entry " << k;
		}
		EXPECT_EQ(bind.argument_metadata_of(-1), c.result_metadata);
		EXPECT_EQ(bind.argument_metadata_of(0), c.first_metadata);
		// Past the parameters: the result's type, but no metadata.
		EXPECT_EQ(bind.argument_type_of(c.count), c.types[0]);
		EXPECT_EQ(bind.argument_metadata_of(c.count + 3), 0);
	}
}

TEST_F(MethodBindTest, ArgumentInformationOfEachType) {
	OwnedBind look(velmor::create_method_bind(&Probe::look));
	OwnedBind object(velmor::create_method_bind(&Probe::take_object));
	OwnedBind texture(velmor::create_method_bind(&Probe::take_texture));
	OwnedBind nothing(velmor::create_method_bind(&Probe::take_int));

	struct Case {
		const MethodBind *bind;
		int32_t index;
		int32_t type;
		uint32_t hint;
		const char *hint_string;
		const char *class_name;
	};
	const Case cases[] = {
		{ look.get(), 0, Variant::VECTOR2, 0, "", "" },
		{ look.get(), 3, Variant::STRING, 0, "", "" },
		{ object.get(), 0, Variant::OBJECT, 17, "Object", "Object" },
		{ texture.get(), 0, Variant::OBJECT, 17, "Texture2D", "Texture2D" },
		// The result of a kind without one is the default record.
		{ nothing.get(), -1, Variant::NIL, 0, "", "" },
	};
	for (const Case &c : cases) {
		const velmor::PropertyInfo info = c.bind->argument_info_of(c.index);
		EXPECT_EQ(info.type, c.type);
		EXPECT_EQ(info.hint, c.hint);
		EXPECT_TRUE(info.hint_string == c.hint_string) << c.hint_string;
		EXPECT_TRUE(info.class_name == velmor::StringName(c.class_name)) << c.class_name;
		EXPECT_TRUE(info.name == velmor::StringName());
		EXPECT_EQ(info.usage, uint32_t(velmor::PROPERTY_USAGE_DEFAULT));
	}
}

TEST_F(MethodBindTest, NamedArgumentInformationLeavesMissingNamesEmpty) {
	OwnedBind bind(velmor::create_method_bind(&Probe::look));
	velmor::LocalVector<velmor::StringName> names;
	names.push_back(velmor::StringName("at"));
	names.push_back(velmor::StringName("area"));
	bind->set_argument_names(names);
	EXPECT_TRUE(bind->named_argument_info(1).name == velmor::StringName("area"));
	EXPECT_TRUE(bind->named_argument_info(2).name == velmor::StringName());
	EXPECT_TRUE(bind->named_argument_info(-1).name == velmor::StringName());
}

TEST_F(MethodBindTest, VariantCallFillsParametersFromArgumentsThenDefaults) {
	bind_probe_method(velmor::D_METHOD("take_int", "value"), &Probe::take_int, { Variant(7) });
	bind_probe_method(velmor::D_METHOD("take_two", "first", "second"), &Probe::take_two, { Variant(9) });
	void *instance = nullptr;
	make_probe(&instance);

	struct Case {
		const char *method;
		std::vector<Variant> arguments;
		int first;
		int second;
	};
	const Case cases[] = {
		{ "take_int", {}, 7, 0 },
		{ "take_int", { Variant(3) }, 3, 0 },
		{ "take_two", { Variant(1) }, 1, 9 },
		{ "take_two", { Variant(1), Variant(2) }, 1, 2 },
		// Values past the parameters are not read; the call succeeds.
		{ "take_two", { Variant(1), Variant(2), Variant("extra") }, 1, 2 },
	};
	for (const Case &c : cases) {
		probe_record = ProbeRecord();
		const Variant result = call(c.method, instance, c.arguments);
		EXPECT_EQ(probe_record.calls, 1);
		EXPECT_EQ(probe_record.int_value, c.first);
		EXPECT_EQ(probe_record.second_int, c.second);
		EXPECT_EQ(result.get_type(), Variant::NIL);
	}
}

TEST_F(MethodBindTest, TooFewValuesAreRefusedBeforeAnythingIsConverted) {
	bind_probe_method(velmor::D_METHOD("take_two", "first", "second"), &Probe::take_two, { Variant(9) });
	bind_probe_method(velmor::D_METHOD("add", "a", "b"), &Probe::add);
	void *instance = nullptr;
	make_probe(&instance);

	struct Case {
		const char *method;
		int64_t count;
		int32_t expected;
	};
	// Two parameters with one default need one value; two without need two.
	// A count that is negative once narrowed to 32 bits is too few as well.
	const Case cases[] = {
		{ "take_two", 0, 1 },
		{ "add", 1, 2 },
		{ "add", 0, 2 },
		{ "add", int64_t(0x80000000u), 2 },
	};
	for (const Case &c : cases) {
		probe_record = ProbeRecord();
		VLExtensionCallError error = { 0, 77, 0 };
		harness.clear_records();
		const std::vector<Variant> arguments = { Variant(5) };
		const Variant result = call("Probe", c.method, instance, arguments, error, c.count);
		EXPECT_EQ(error.error, uint32_t(VLEXTENSION_CALL_ERROR_TOO_FEW_ARGUMENTS)) << c.method;
		EXPECT_EQ(error.expected, c.expected);
		EXPECT_EQ(error.argument, 77);
		EXPECT_EQ(result.get_type(), Variant::NIL);
		EXPECT_EQ(probe_record.calls, 0);
		EXPECT_TRUE(harness.builtin_method_fetches().empty());
	}
}

TEST_F(MethodBindTest, ResultsTravelInEachConvention) {
	bind_probe_method(velmor::D_METHOD("minus_one"), &Probe::minus_one);
	bind_probe_method(velmor::D_METHOD("wide"), &Probe::wide);
	bind_probe_method(velmor::D_METHOD("truth"), &Probe::truth);
	bind_probe_method(velmor::D_METHOD("half", "value"), &Probe::half);
	bind_probe_method(velmor::D_METHOD("point", "x", "y"), &Probe::point);
	void *instance = nullptr;
	make_probe(&instance);

	EXPECT_EQ(int64_t(call("minus_one", instance, {})), -1);
	EXPECT_EQ(int64_t(call("wide", instance, {})), (int64_t(1) << 40) + 3);
	EXPECT_TRUE(bool(call("truth", instance, {})));
	EXPECT_EQ(double(call("half", instance, { Variant(5) })), 2.5);
	EXPECT_EQ(velmor::Vector2(call("point", instance, { Variant(3), Variant(4) })), velmor::Vector2(3, 4));

	// A 32-bit result is stored sign-extended over all eight bytes.
	uint8_t int_slot[8];
	std::memset(int_slot, 0x11, sizeof(int_slot));
	ptrcall("minus_one", instance, {}, int_slot);
	for (uint8_t byte : int_slot) {
		EXPECT_EQ(byte, 0xFF);
	}
	uint8_t bool_slot[2] = { 0x7E, 0x55 };
	ptrcall("truth", instance, {}, bool_slot);
	EXPECT_EQ(bool_slot[0], 1);
	EXPECT_EQ(bool_slot[1], 0x55);
	const int64_t five = 5;
	double real = 0;
	ptrcall("half", instance, { &five }, &real);
	EXPECT_EQ(real, 2.5);
	const int64_t x = 3, y = -4;
	float vector[3] = { 0, 0, 99 };
	ptrcall("point", instance, { &x, &y }, vector);
	EXPECT_EQ(vector[0], 3.0f);
	EXPECT_EQ(vector[1], -4.0f);
	EXPECT_EQ(vector[2], 99.0f);
}

TEST_F(MethodBindTest, AResultlessPointerCallLeavesTheResultAlone) {
	bind_probe_method(velmor::D_METHOD("nothing"), &Probe::nothing);
	void *instance = nullptr;
	make_probe(&instance);
	uint8_t result[24];
	std::memset(result, 0xA5, sizeof(result));
	ptrcall("nothing", instance, {}, result);
	EXPECT_EQ(probe_record.calls, 1);
	for (uint8_t byte : result) {
		EXPECT_EQ(byte, 0xA5);
	}
}

TEST_F(MethodBindTest, ABindWithoutParametersIgnoresEveryValue) {
	bind_probe_method(velmor::D_METHOD("nothing"), &Probe::nothing);
	void *instance = nullptr;
	make_probe(&instance);
	VLExtensionCallError error = { 9, 9, 9 };
	const Variant result = call("Probe", "nothing", instance, { Variant(1), Variant("two"), Variant(3.0) }, error);
	EXPECT_EQ(probe_record.calls, 1);
	EXPECT_EQ(error.error, 0u);
	EXPECT_EQ(result.get_type(), Variant::NIL);
}

TEST_F(MethodBindTest, NumbersAndTruthValuesConvertInBothConventions) {
	bind_probe_method(velmor::D_METHOD("take_int", "value"), &Probe::take_int);
	bind_probe_method(velmor::D_METHOD("take_bool", "value"), &Probe::take_bool);
	bind_probe_method(velmor::D_METHOD("take_long", "value"), &Probe::take_long);
	void *instance = nullptr;
	make_probe(&instance);

	// An int takes the low 32 bits of the engine's integer.
	const int64_t wide = (int64_t(1) << 32) + 2;
	call("take_int", instance, { Variant(wide) });
	EXPECT_EQ(probe_record.int_value, 2);
	probe_record = ProbeRecord();
	ptrcall("take_int", instance, { &wide }, nullptr);
	EXPECT_EQ(probe_record.int_value, 2);

	// A value of another type goes through the engine's conversion.
	call("take_int", instance, { Variant(7.9) });
	EXPECT_EQ(probe_record.int_value, 7);

	const uint8_t two = 2;
	ptrcall("take_bool", instance, { &two }, nullptr);
	EXPECT_TRUE(probe_record.bool_value);
	const uint8_t zero = 0;
	ptrcall("take_bool", instance, { &zero }, nullptr);
	EXPECT_FALSE(probe_record.bool_value);

	const int64_t big = -(int64_t(1) << 50);
	ptrcall("take_long", instance, { &big }, nullptr);
	EXPECT_EQ(probe_record.long_value, big);
}

TEST_F(MethodBindTest, EngineValuesAreCopiedForTheCall) {
	bind_probe_method(velmor::D_METHOD("reversed", "values"), &Probe::reversed);
	bind_probe_method(velmor::D_METHOD("look", "at", "area", "tint", "text"), &Probe::look);
	void *instance = nullptr;
	make_probe(&instance);

	velmor::PackedInt64Array values;
	values.push_back(1);
	values.push_back(2);
	const velmor::PackedInt64Array by_value = velmor::PackedInt64Array(call("reversed", instance, { Variant(values) }));
	ASSERT_EQ(by_value.size(), 2);
	EXPECT_EQ(by_value[0], 2);

	// The pointer call assigns over the array already at the result.
	velmor::PackedInt64Array result;
	result.push_back(99);
	ptrcall("reversed", instance, { values._native_ptr() }, result._native_ptr());
	ASSERT_EQ(result.size(), 2);
	EXPECT_EQ(result[1], 1);
	EXPECT_EQ(values.size(), 2);

	const velmor::Vector2 at(1, 0);
	const velmor::Rect2 area(0, 0, 0, 10);
	const velmor::Color tint(0, 0, 0, 0.5f);
	const velmor::String text("label");
	ptrcall("look", instance, { &at, &area, &tint, text._native_ptr() }, nullptr);
	EXPECT_EQ(probe_record.double_value, 11.5);
	EXPECT_EQ(probe_record.text, "label");
	probe_record = ProbeRecord();
	call("look", instance, { Variant(at), Variant(area), Variant(tint), Variant(text) });
	EXPECT_EQ(probe_record.double_value, 11.5);
}

TEST_F(MethodBindTest, ObjectArgumentsBecomeWrappersOfTheirClass) {
	bind_probe_method(velmor::D_METHOD("take_object", "object"), &Probe::take_object);
	void *instance = nullptr;
	make_probe(&instance);
	void *node = new_engine_object("Node");

	alignas(8) uint8_t node_variant[24];
	make_object_variant(node_variant, node);
	call("take_object", instance, { *reinterpret_cast<Variant *>(node_variant) });
	ASSERT_NE(probe_record.object, nullptr);
	EXPECT_EQ(probe_record.object->_get_owner(), node);
	destroy_variant(node_variant);

	// Nil and a null pointer give null.
	call("take_object", instance, { Variant() });
	EXPECT_EQ(probe_record.object, nullptr);
	probe_record = ProbeRecord();
	ptrcall("take_object", instance, { nullptr }, nullptr);
	EXPECT_EQ(probe_record.object, nullptr);
	probe_record = ProbeRecord();
	const VLExtensionObjectPtr no_object = nullptr;
	ptrcall("take_object", instance, { &no_object }, nullptr);
	EXPECT_EQ(probe_record.object, nullptr);
	ptrcall("take_object", instance, { &node }, nullptr);
	ASSERT_NE(probe_record.object, nullptr);
	EXPECT_EQ(probe_record.object->_get_owner(), node);
}

TEST_F(MethodBindTest, TextureArgumentsHoldAReferenceForTheCallOnly) {
	bind_probe_method(velmor::D_METHOD("take_texture", "texture"), &Probe::take_texture);
	void *instance = nullptr;
	make_probe(&instance);
	void *texture = new_engine_object("ImageTexture");
	alignas(8) uint8_t reference[8];
	make_object_reference(reference, texture);
	const int before = reference_count(texture);

	ptrcall("take_texture", instance, { reference }, nullptr);
	ASSERT_NE(probe_record.texture, nullptr);
	EXPECT_EQ(probe_record.texture->_get_owner(), texture);
	EXPECT_EQ(probe_record.texture_references, before + 1);
	EXPECT_EQ(reference_count(texture), before);

	alignas(8) uint8_t value[24];
	make_object_variant(value, texture);
	const int with_variant = reference_count(texture);
	call("take_texture", instance, { *reinterpret_cast<Variant *>(value) });
	EXPECT_EQ(probe_record.texture->_get_owner(), texture);
	// The call's own copies of the value hold references too.
	EXPECT_GT(probe_record.texture_references, with_variant);
	EXPECT_EQ(reference_count(texture), with_variant);
	destroy_variant(value);
	destroy_object_reference(reference);
}

TEST_F(MethodBindTest, AnObjectOfAnotherClassGivesAnEmptyTextureReference) {
	bind_probe_method(velmor::D_METHOD("take_texture", "texture"), &Probe::take_texture);
	void *instance = nullptr;
	make_probe(&instance);
	void *resource = new_engine_object("Resource");
	alignas(8) uint8_t reference[8];
	make_object_reference(reference, resource);
	alignas(8) uint8_t value[24];
	make_object_variant(value, resource);
	const int before = reference_count(resource);

	call("take_texture", instance, { *reinterpret_cast<Variant *>(value) });
	EXPECT_EQ(probe_record.texture, nullptr);
	EXPECT_EQ(reference_count(resource), before);

	// The pointer call applies the same test, on the wrapper alone.
	probe_record = ProbeRecord();
	ptrcall("take_texture", instance, { reference }, nullptr);
	EXPECT_EQ(probe_record.calls, 1);
	EXPECT_EQ(probe_record.texture, nullptr);
	EXPECT_EQ(reference_count(resource), before);
	probe_record = ProbeRecord();
	ptrcall("take_texture", instance, { nullptr }, nullptr);
	EXPECT_EQ(probe_record.texture, nullptr);

	destroy_variant(value);
	destroy_object_reference(reference);
}

TEST_F(MethodBindTest, StaticAndOverriddenFunctionsAreReached) {
	velmor::ClassDB::register_class<ProbeChild>();
	velmor::ClassDB::bind_methodfi(0, velmor::create_static_method_bind(Probe::get_class_static(), &Probe::twice), velmor::D_METHOD("twice", "value"), nullptr, 0);
	bind_probe_method(velmor::D_METHOD("which"), &Probe::which);
	void *child_instance = nullptr;
	void *child = new_engine_object("ProbeChild");
	child_instance = extension_instance(child);

	VLExtensionCallError error = {};
	EXPECT_EQ(double(call("Probe", "twice", nullptr, { Variant(1.25) }, error)), 2.5);
	EXPECT_EQ(extension_class("Probe")->method("twice")->flags, uint32_t(velmor::METHOD_FLAG_STATIC));
	EXPECT_EQ(int64_t(call("which", child_instance, {})), 2);
}

TEST_F(MethodBindTest, TheEngineSeesEachMethodAsRegistered) {
	bind_probe_method(velmor::D_METHOD("add", "a", "b"), &Probe::add, { Variant(0.5) });
	bind_probe_method(velmor::D_METHOD("take_texture", "texture"), &Probe::take_texture);
	bind_probe_method(velmor::D_METHOD("nothing"), &Probe::nothing);

	const MethodCopy *add = extension_class("Probe")->method("add");
	ASSERT_NE(add, nullptr);
	EXPECT_EQ(add->flags, uint32_t(velmor::METHOD_FLAG_NORMAL | velmor::METHOD_FLAG_CONST));
	EXPECT_TRUE(add->has_return);
	EXPECT_EQ(add->return_value.type, uint32_t(Variant::INT));
	EXPECT_EQ(add->return_metadata, 3);
	ASSERT_EQ(add->arguments.size(), 2u);
	EXPECT_EQ(add->arguments[0].name, "a");
	EXPECT_EQ(add->arguments[1].name, "b");
	EXPECT_EQ(add->arguments[1].type, uint32_t(Variant::FLOAT));
	EXPECT_EQ(add->arguments_metadata, (std::vector<int32_t>{ 3, 10 }));
	EXPECT_EQ(add->defaults, (std::vector<std::string>{ "0.5" }));
	EXPECT_NE(add->call, nullptr);
	EXPECT_NE(add->ptrcall, nullptr);

	const MethodCopy *texture = extension_class("Probe")->method("take_texture");
	EXPECT_EQ(texture->flags, uint32_t(velmor::METHOD_FLAG_NORMAL));
	EXPECT_FALSE(texture->has_return);
	EXPECT_EQ(texture->arguments[0].hint, 17u);
	EXPECT_EQ(texture->arguments[0].class_name, "Texture2D");
	EXPECT_EQ(texture->arguments[0].hint_string, "Texture2D");
	EXPECT_TRUE(extension_class("Probe")->method("nothing")->arguments.empty());
}

} // namespace
} // namespace velmor_test
