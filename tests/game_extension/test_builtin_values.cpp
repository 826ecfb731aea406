// The built-in value classes: methods called through the pointers fetched at
// start-up, a method the engine does not hand out, element access, operators
// and constructors.

#include "engine_classes.h"
#include "value_fixture.h"

#include <velmor_cpp/classes/node.h>
#include <velmor_cpp/classes/wrapped.h>
#include <velmor_cpp/variant/transform2d.h>
#include <velmor_cpp/variant/value_type_bindings.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace velmor_test {
namespace {

using ::testing::HasSubstr;
using velmor::String;
using velmor::Variant;

using BuiltinValueTest = ValueTest;

TEST_F(BuiltinValueTest, MethodsCallTheFetchedEntriesWithTheirDefaults) {
	const String hello("hello world");
	EXPECT_EQ(hello.length(), 11);
	EXPECT_EQ(text(hello.substr(6)), "world");
	EXPECT_EQ(text(hello.substr(0, 5)), "hello");
	EXPECT_EQ(hello.find("o"), 4);
	EXPECT_EQ(hello.find("o", 5), 7);
	EXPECT_TRUE(hello.begins_with("hell"));
	EXPECT_FALSE(hello.begins_with("world"));
	EXPECT_EQ(text(hello.to_upper()), "HELLO WORLD");
	EXPECT_FALSE(hello.is_empty());
	EXPECT_EQ(velmor::StringName("name").length(), 4);

	// Static methods, with their defaults.
	EXPECT_EQ(text(String::num(2.5)), "2.5");
	EXPECT_EQ(text(String::num_int64(255, 16)), "ff");
	EXPECT_EQ(text(String::num_int64(255, 16, true)), "FF");
	EXPECT_EQ(text(String::num_uint64(-1)), "18446744073709551615");
	EXPECT_EQ(text(String::chr(0x4E2D)), "\xE4\xB8\xAD");
	EXPECT_EQ(text(velmor::itos(-5)), "-5");
	EXPECT_EQ(text(velmor::uitos(7)), "7");
	EXPECT_EQ(text(velmor::rtos(0.25)), "0.25");

	velmor::Array array;
	array.push_back(Variant("first"));
	EXPECT_EQ(array.size(), 1);
	EXPECT_EQ(array.resize(3), 0);
	EXPECT_EQ(array.size(), 3);

	velmor::Dictionary dictionary;
	EXPECT_TRUE(dictionary.set(Variant("k"), Variant(1)));
	EXPECT_EQ(dictionary.size(), 1);

	velmor::PackedFloat32Array floats;
	EXPECT_FALSE(floats.push_back(0.1));
	EXPECT_EQ(floats.get(0), double(0.1f));
	EXPECT_EQ(floats.resize(4), 0);
	EXPECT_EQ(floats.size(), 4);
	EXPECT_TRUE(library_reports().empty());
}

TEST_F(BuiltinValueTest, TruthValuesCrossAsOneByte) {
	// A truth-value argument is one byte: num_int64's third argument.
	EXPECT_EQ(text(String::num_int64(10, 16, false)), "a");
	EXPECT_EQ(text(String::num_int64(10, 16, true)), "A");
	// A truth-value result reads as true when its byte is not zero.
	velmor::PackedStringArray strings;
	EXPECT_FALSE(strings.push_back("s"));
	EXPECT_EQ(strings.size(), 1);
}

using MissingMethodTest = HarnessTest;

int method_index(const velmor::internal::BuiltinMethodSignature *p_methods, int p_count, const char *p_name) {
	for (int i = 0; i < p_count; i++) {
		if (std::strcmp(p_methods[i].name, p_name) == 0) {
			return i;
		}
	}
	return -1;
}

TEST_F(MissingMethodTest, StartUpCompletesAndOnlyThatWrapperReports) {
	withhold_builtin_method(Variant::STRING, "to_upper");
	ASSERT_TRUE(load_interface(this));

	// The engine reported the missing method at start-up; the library did
	// not.
	ASSERT_EQ(harness.reports().size(), 1u);
	EXPECT_TRUE(harness.reports()[0].from_engine);
	EXPECT_EQ(harness.reports()[0].description, "Error getting method to_upper, missing or hash mismatch.");
	const int to_upper = method_index(velmor::internal::STRING_METHODS, velmor::internal::STRING_METHOD_COUNT, "to_upper");
	ASSERT_GE(to_upper, 0);
	EXPECT_EQ(velmor::internal::string_bindings.methods[to_upper], nullptr);
	harness.clear_records();

	const String text_value("abc");
	const String upper = text_value.to_upper();
	EXPECT_EQ(text(upper), "");
	ASSERT_EQ(harness.reports().size(), 1u);
	const Report &report = harness.reports()[0];
	EXPECT_FALSE(report.from_engine);
	EXPECT_EQ(report.function, "to_upper");
	EXPECT_EQ(report.description, "Parameter \"method\" is null.");
	EXPECT_THAT(report.message, HasSubstr("String.to_upper"));

	// Every other method still works; StringName's to_upper is its own.
	harness.clear_records();
	EXPECT_EQ(text_value.length(), 3);
	const int name_to_upper = method_index(velmor::internal::STRING_NAME_METHODS, velmor::internal::STRING_NAME_METHOD_COUNT, "to_upper");
	EXPECT_NE(velmor::internal::string_name_bindings.methods[name_to_upper], nullptr);
	EXPECT_TRUE(harness.reports().empty());
}

TEST_F(BuiltinValueTest, ElementsOutsideTheArrayAreReportedAndReadAsZero) {
	velmor::PackedByteArray bytes;
	EXPECT_EQ(bytes.ptr(), nullptr);
	EXPECT_EQ(bytes.ptrw(), nullptr);
	EXPECT_TRUE(library_reports().empty());

	const velmor::PackedByteArray &read_only = bytes;
	EXPECT_EQ(read_only[0], 0);
	ASSERT_EQ(library_reports().size(), 1u);
	EXPECT_EQ(library_reports()[0].description, "Index p_index = 0 is out of bounds (size() = 0).");
	harness.clear_records();

	EXPECT_EQ(bytes.resize(2), 0);
	bytes[1] = 7;
	EXPECT_EQ(read_only[1], 7);
	EXPECT_EQ(bytes[2], 0);
	// A write through the stand-in element changes nothing of the array.
	bytes[2] = 9;
	EXPECT_EQ(bytes.size(), 2);
	EXPECT_EQ(bytes[2], 0);
	ASSERT_EQ(library_reports().size(), 3u);
	EXPECT_EQ(library_reports()[0].description, "Index p_index = 2 is out of bounds (size() = 2).");
	harness.clear_records();

	velmor::Array array;
	array.push_back(Variant(1));
	EXPECT_EQ(array[-1].get_type(), Variant::NIL);
	EXPECT_EQ(library_reports().size(), 1u);
	array[5] = Variant("lost");
	EXPECT_EQ(array.size(), 1);
	EXPECT_EQ(int64_t(array[0]), 1);
	// The next miss drops what was written through the stand-in.
	EXPECT_EQ(array[6].get_type(), Variant::NIL);

	velmor::PackedStringArray strings;
	EXPECT_EQ(text(strings[3]), "");
	velmor::PackedColorArray colors;
	EXPECT_EQ(colors[0], velmor::Color(0, 0, 0, 0));

	const String empty;
	EXPECT_EQ(empty.ptr(), nullptr);
	const String word("ab");
	EXPECT_EQ(word[0], U'a');
	// The terminator's place is an index; one past it is not.
	EXPECT_EQ(word[2], U'\0');
	harness.clear_records();
	EXPECT_EQ(word[3], U'\0');
	ASSERT_EQ(library_reports().size(), 1u);
	EXPECT_EQ(library_reports()[0].description, "Index p_index = 3 is out of bounds (size() = 3).");
}

TEST_F(BuiltinValueTest, WritableElementAccessUnsharesTheEngineStorage) {
	velmor::PackedInt32Array original;
	original.push_back(1);
	velmor::PackedInt32Array copy = original;
	copy[0] = 2;
	EXPECT_EQ(original[0], 1);
	EXPECT_EQ(copy[0], 2);
	EXPECT_EQ(*original.ptr(), 1);
}

TEST_F(BuiltinValueTest, OperatorsEvaluateThroughTheFetchedEvaluators) {
	const String a("a");
	const String b("b");
	EXPECT_TRUE(a < b);
	EXPECT_TRUE(a <= a);
	EXPECT_FALSE(a > b);
	EXPECT_TRUE(b >= a);
	EXPECT_TRUE(a == String("a"));
	EXPECT_TRUE(a != b);
	EXPECT_EQ(text(a + b), "ab");
	EXPECT_TRUE(a == velmor::StringName("a"));
	EXPECT_TRUE(velmor::StringName("a") == a);
	EXPECT_EQ(text(velmor::StringName("x") + a), "xa");
	EXPECT_TRUE(!String());
	EXPECT_FALSE(!a);

	velmor::Array values;
	values.push_back(Variant(1));
	EXPECT_EQ(text(String("%d items") % values), "1 items");

	velmor::Array left;
	left.push_back(Variant(1));
	velmor::Array right;
	right.push_back(Variant(2));
	EXPECT_TRUE(left < right);
	EXPECT_EQ((left + right).size(), 2);
	EXPECT_FALSE(left == right);

	velmor::PackedInt32Array first;
	first.push_back(1);
	velmor::PackedInt32Array second;
	second.push_back(2);
	const velmor::PackedInt32Array joined = first + second;
	EXPECT_EQ(joined.size(), 2);
	EXPECT_EQ(joined[1], 2);
	EXPECT_TRUE(joined != first);

	velmor::PackedVector2Array points;
	points.push_back(velmor::Vector2(1, 0));
	// The transform on the right applies inversely.
	const velmor::PackedVector2Array moved = points * velmor::Transform2D(0, velmor::Vector2(5, 5));
	EXPECT_EQ(moved[0], velmor::Vector2(-4, -5));

	EXPECT_TRUE(velmor::RID() == velmor::RID());
	EXPECT_FALSE(velmor::RID() < velmor::RID());
	EXPECT_EQ(velmor::RID().get_id(), 0);
}

TEST_F(BuiltinValueTest, ConstructorsConvertBetweenTheTextTypesAndContainers) {
	const velmor::StringName name(String("name"));
	EXPECT_EQ(text(String(name)), "name");
	EXPECT_EQ(text(String(velmor::NodePath("a/b:c"))), "a/b:c");

	velmor::PackedInt32Array packed;
	packed.push_back(4);
	const velmor::Array array(packed);
	EXPECT_EQ(array.size(), 1);
	EXPECT_EQ(int64_t(array[0]), 4);
	const velmor::PackedInt32Array back(array);
	EXPECT_EQ(back.size(), 1);

	const velmor::Array typed(velmor::Array(), Variant::INT, velmor::StringName(), Variant());
	EXPECT_EQ(typed.size(), 0);
	const velmor::Dictionary typed_dictionary(velmor::Dictionary(), Variant::STRING, velmor::StringName(), Variant(), Variant::INT, velmor::StringName(), Variant());
	EXPECT_EQ(typed_dictionary.size(), 0);
}

TEST_F(BuiltinValueTest, TypingAContainerReachesTheEngine) {
	velmor::Array array;
	array.set_typed(Variant::INT, velmor::StringName(), Variant());
	array.push_back(Variant("not an integer"));
	array.push_back(Variant(3));
	EXPECT_EQ(array.size(), 1);
	EXPECT_FALSE(engine_reports().empty());

	velmor::Dictionary dictionary;
	dictionary.set_typed(Variant::STRING, velmor::StringName(), Variant(), Variant::INT, velmor::StringName(), Variant());
	EXPECT_FALSE(dictionary.set(Variant(1), Variant(2)));
	EXPECT_TRUE(dictionary.set(Variant("key"), Variant(2)));
	EXPECT_EQ(dictionary.size(), 1);
}

// The Callable constructor's arguments as the engine receives them.
const void *callable_object_argument = reinterpret_cast<const void *>(1);
VLExtensionPtrConstructor engine_callable_constructor = nullptr;

void record_callable_construction(VLExtensionUninitializedTypePtr r_base, const VLExtensionConstTypePtr *p_args) {
	callable_object_argument = p_args[0];
	engine_callable_constructor(r_base, p_args);
}

TEST_F(BuiltinValueTest, CallableWithoutObjectPassesANullArgument) {
	VLExtensionPtrConstructor &entry = velmor::internal::callable_bindings.constructors[2];
	engine_callable_constructor = entry;
	entry = record_callable_construction;
	const velmor::Callable callable(nullptr, velmor::StringName("method"));
	entry = engine_callable_constructor;
	EXPECT_EQ(callable_object_argument, nullptr);
	// The engine refuses a callable without object and leaves it empty.
	EXPECT_TRUE(!callable);
	ASSERT_EQ(engine_reports().size(), 1u);
	EXPECT_THAT(engine_reports()[0].message, HasSubstr("must be non-null"));
}

TEST_F(BuiltinValueTest, TextFormsOfVector2AndTransform2D) {
	EXPECT_EQ(text(String(velmor::Transform2D())), "[X: (1.0, 0.0), Y: (0.0, 1.0), O: (0.0, 0.0)]");
	EXPECT_EQ(text(String(velmor::Vector2(1.5, -2))), "(1.5, -2.0)");
	EXPECT_EQ(text(String(velmor::Transform2D(1, 2, 3, 4, 0.5, -0.25))), "[X: (1.0, 2.0), Y: (3.0, 4.0), O: (0.5, -0.25)]");
}

// The engine's answer for the library's binding of an object, recorded.
struct BindingQuery {
	VLExtensionObjectPtr object;
	void *token;
	const VLExtensionInstanceBindingCallbacks *callbacks;
};
std::vector<BindingQuery> binding_queries;
velmor::Wrapped *held_binding = nullptr;

void *answer_binding(VLExtensionObjectPtr p_object, void *p_token, const VLExtensionInstanceBindingCallbacks *p_callbacks) {
	binding_queries.push_back({ p_object, p_token, p_callbacks });
	return held_binding;
}

TEST_F(BuiltinValueTest, ObjectsTurnIntoTheBindingTheLibraryHolds) {
	harness.set_function("object_get_instance_binding", answer_binding);
	reset_library_state();
	ASSERT_TRUE(load_interface(this));
	binding_queries.clear();

	// No engine object: no question to the engine.
	EXPECT_EQ(velmor::get_object_instance_binding(nullptr), nullptr);
	EXPECT_TRUE(binding_queries.empty());

	void *engine_object = new_engine_object("Node");
	velmor::Wrapped wrapper(engine_object);
	held_binding = &wrapper;
	EXPECT_EQ(velmor::get_object_instance_binding(engine_object), &wrapper);
	held_binding = nullptr;
	// An object without a binding yet is asked for one made through the
	// callbacks of its class (which this engine stand-in refuses).
	EXPECT_EQ(velmor::get_object_instance_binding(engine_object), nullptr);
	ASSERT_EQ(binding_queries.size(), 3u);
	EXPECT_EQ(binding_queries[0].object, engine_object);
	EXPECT_EQ(binding_queries[0].token, this);
	EXPECT_EQ(binding_queries[0].callbacks, nullptr);
	EXPECT_EQ(binding_queries[1].callbacks, nullptr);
	EXPECT_EQ(binding_queries[2].callbacks, velmor::Node::_get_binding_callbacks());
	EXPECT_EQ(*wrapper._get_owner_address(), engine_object);
}

} // namespace
} // namespace velmor_test
