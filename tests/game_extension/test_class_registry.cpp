// The library's class registry: registration of classes, methods,
// signals, constants, properties and virtual methods with the engine, the
// engine's virtual-method lookups, and unregistration level by level.

#include "class_fixture.h"

#include <velmor_cpp/binding_init_object.h>
#include <velmor_cpp/classes/class_db_singleton.h>
#include <velmor_cpp/core/interface_state.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace velmor_test {
namespace {

using ::testing::ElementsAre;
using velmor::ClassDB;
using velmor::StringName;
using velmor::Variant;

using ClassRegistryTest = ClassTest;

// The records cross as raw bytes: each field at its place.
TEST(WireRecordTest, RecordsHaveTheEnginesLayout) {
	EXPECT_EQ(sizeof(VLExtensionPropertyInfo), 48u);
	EXPECT_EQ(offsetof(VLExtensionPropertyInfo, name), 8u);
	EXPECT_EQ(offsetof(VLExtensionPropertyInfo, class_name), 16u);
	EXPECT_EQ(offsetof(VLExtensionPropertyInfo, hint), 24u);
	EXPECT_EQ(offsetof(VLExtensionPropertyInfo, hint_string), 32u);
	EXPECT_EQ(offsetof(VLExtensionPropertyInfo, usage), 40u);

	EXPECT_EQ(sizeof(VLExtensionClassMethodInfo), 88u);
	EXPECT_EQ(offsetof(VLExtensionClassMethodInfo, method_userdata), 8u);
	EXPECT_EQ(offsetof(VLExtensionClassMethodInfo, call_func), 16u);
	EXPECT_EQ(offsetof(VLExtensionClassMethodInfo, ptrcall_func), 24u);
	EXPECT_EQ(offsetof(VLExtensionClassMethodInfo, method_flags), 32u);
	EXPECT_EQ(offsetof(VLExtensionClassMethodInfo, has_return_value), 36u);
	EXPECT_EQ(offsetof(VLExtensionClassMethodInfo, return_value_info), 40u);
	EXPECT_EQ(offsetof(VLExtensionClassMethodInfo, return_value_metadata), 48u);
	EXPECT_EQ(offsetof(VLExtensionClassMethodInfo, argument_count), 52u);
	EXPECT_EQ(offsetof(VLExtensionClassMethodInfo, arguments_info), 56u);
	EXPECT_EQ(offsetof(VLExtensionClassMethodInfo, arguments_metadata), 64u);
	EXPECT_EQ(offsetof(VLExtensionClassMethodInfo, default_argument_count), 72u);
	EXPECT_EQ(offsetof(VLExtensionClassMethodInfo, default_arguments), 80u);

	EXPECT_EQ(sizeof(VLExtensionClassVirtualMethodInfo), 88u);
	EXPECT_EQ(offsetof(VLExtensionClassVirtualMethodInfo, method_flags), 8u);
	EXPECT_EQ(offsetof(VLExtensionClassVirtualMethodInfo, return_value), 16u);
	EXPECT_EQ(offsetof(VLExtensionClassVirtualMethodInfo, return_value_metadata), 64u);
	EXPECT_EQ(offsetof(VLExtensionClassVirtualMethodInfo, argument_count), 68u);
	EXPECT_EQ(offsetof(VLExtensionClassVirtualMethodInfo, arguments), 72u);
	EXPECT_EQ(offsetof(VLExtensionClassVirtualMethodInfo, arguments_metadata), 80u);

	EXPECT_EQ(sizeof(VLExtensionClassCreationInfo4), 160u);
	EXPECT_EQ(offsetof(VLExtensionClassCreationInfo4, is_abstract), 1u);
	EXPECT_EQ(offsetof(VLExtensionClassCreationInfo4, is_exposed), 2u);
	EXPECT_EQ(offsetof(VLExtensionClassCreationInfo4, is_runtime), 3u);
	EXPECT_EQ(offsetof(VLExtensionClassCreationInfo4, icon_path), 8u);
	EXPECT_EQ(offsetof(VLExtensionClassCreationInfo4, set_func), 16u);
	EXPECT_EQ(offsetof(VLExtensionClassCreationInfo4, validate_property_func), 64u);
	EXPECT_EQ(offsetof(VLExtensionClassCreationInfo4, to_string_func), 80u);
	EXPECT_EQ(offsetof(VLExtensionClassCreationInfo4, reference_func), 88u);
	EXPECT_EQ(offsetof(VLExtensionClassCreationInfo4, create_instance_func), 104u);
	EXPECT_EQ(offsetof(VLExtensionClassCreationInfo4, free_instance_func), 112u);
	EXPECT_EQ(offsetof(VLExtensionClassCreationInfo4, get_virtual_func), 128u);
	EXPECT_EQ(offsetof(VLExtensionClassCreationInfo4, call_virtual_with_data_func), 144u);
	EXPECT_EQ(offsetof(VLExtensionClassCreationInfo4, class_userdata), 152u);
}

TEST_F(ClassRegistryTest, RegistrationHandsTheEngineTheClassAndItsCallbacks) {
	ExtensionClassCopy *probe = extension_class("Probe");
	ASSERT_NE(probe, nullptr);
	EXPECT_EQ(probe->parent, "RefCounted");
	const VLExtensionClassCreationInfo4 &creation = probe->creation;
	EXPECT_EQ(creation.is_virtual, 0);
	EXPECT_EQ(creation.is_abstract, 0);
	EXPECT_EQ(creation.is_exposed, 1);
	EXPECT_EQ(creation.is_runtime, 0);
	EXPECT_EQ(creation.class_userdata, &Probe::get_class_static());
	EXPECT_EQ(creation.get_virtual_func, &ClassDB::get_virtual_func);
	EXPECT_EQ(creation.create_instance_func, &Probe::_create_instance_callback);
	EXPECT_EQ(creation.reference_func, nullptr);
	EXPECT_EQ(creation.unreference_func, nullptr);
	EXPECT_EQ(creation.get_virtual_call_data_func, nullptr);
	EXPECT_EQ(creation.call_virtual_with_data_func, nullptr);
	for (const void *callback : { (const void *)creation.set_func, (const void *)creation.get_func, (const void *)creation.get_property_list_func, (const void *)creation.free_property_list_func, (const void *)creation.validate_property_func, (const void *)creation.notification_func, (const void *)creation.to_string_func, (const void *)creation.free_instance_func, (const void *)creation.recreate_instance_func }) {
		EXPECT_NE(callback, nullptr);
	}

	const ClassDB::ClassRecord *record = ClassDB::classes.getptr(Probe::get_class_static());
	ASSERT_NE(record, nullptr);
	EXPECT_EQ(record->level, INITIALIZATION_LEVEL_SCENE);
	EXPECT_EQ(record->parent, nullptr);
	EXPECT_NE(ClassDB::binding_callbacks.getptr(Probe::get_class_static()), nullptr);

	// A class derived from a registered class links to its record.
	ClassDB::register_class<ProbeChild>(true, false, true);
	EXPECT_EQ(ClassDB::classes.getptr(ProbeChild::get_class_static())->parent, ClassDB::classes.getptr(Probe::get_class_static()));
	const ExtensionClassCopy *child = extension_class("ProbeChild");
	EXPECT_EQ(child->parent, "Probe");
	EXPECT_EQ(child->creation.is_virtual, 1);
	EXPECT_EQ(child->creation.is_exposed, 0);
	EXPECT_EQ(child->creation.is_runtime, 1);
}

TEST_F(ClassRegistryTest, RefusedBindsAreReportedAndDeleted) {
	velmor::MethodBind *first = bind_probe_method(velmor::D_METHOD("take_two", "first", "second"), &Probe::take_two);
	ASSERT_NE(first, nullptr);
	harness.clear_records();
	const size_t blocks = harness.live_blocks();

	struct Case {
		velmor::MethodBind *(*make)();
		velmor::MethodDecl decl;
		const char *message;
	};
	const Case cases[] = {
		{ [] { return velmor::create_method_bind(&Unlisted::nothing); }, velmor::D_METHOD("nothing"), "Class 'Unlisted' doesn't exist." },
		{ [] { return velmor::create_method_bind(&Probe::take_int); }, velmor::D_METHOD("take_two", "value"), "Binding duplicate method: Probe::take_two()." },
		{ [] { return velmor::create_method_bind(&Probe::take_two); }, velmor::D_METHOD("three", "a", "b", "c"), "Method 'Probe::three()' definition has more arguments than the actual method." },
	};
	for (const Case &c : cases) {
		harness.clear_records();
		EXPECT_EQ(ClassDB::bind_methodfi(velmor::METHOD_FLAGS_DEFAULT, c.make(), c.decl, nullptr, 0), nullptr);
		ASSERT_EQ(library_reports().size(), 1u) << c.message;
		EXPECT_EQ(library_reports()[0].description, "Method/function failed. Returning: nullptr");
		EXPECT_EQ(library_reports()[0].message, c.message);
		EXPECT_EQ(library_reports()[0].function, "bind_methodfi");
		EXPECT_EQ(harness.live_blocks(), blocks) << "the refused bind is freed";
	}
	// The first bind of the name stays registered, once.
	EXPECT_EQ(*ClassDB::classes.getptr(Probe::get_class_static())->method_map.getptr(StringName("take_two")), first);
	EXPECT_EQ(extension_class("Probe")->methods.size(), 1u);

	// A name bound as virtual is refused too.
	ClassDB::bind_virtual_method(Probe::get_class_static(), StringName("_hook"), nullptr, 1);
	harness.clear_records();
	EXPECT_EQ(bind_probe_method(velmor::D_METHOD("_hook"), &Probe::nothing), nullptr);
	EXPECT_EQ(library_reports()[0].message, "Method 'Probe::_hook()' already bound as virtual.");
}

TEST_F(ClassRegistryTest, FewerArgumentNamesLeaveTheRestEmpty) {
	ASSERT_NE(bind_probe_method(velmor::D_METHOD("take_two", "first"), &Probe::take_two), nullptr);
	const MethodCopy *method = extension_class("Probe")->method("take_two");
	ASSERT_EQ(method->arguments.size(), 2u);
	EXPECT_EQ(method->arguments[0].name, "first");
	EXPECT_EQ(method->arguments[1].name, "");
}

void hook_a(VLExtensionClassInstancePtr, const VLExtensionConstTypePtr *, VLExtensionTypePtr) {}
void hook_b(VLExtensionClassInstancePtr, const VLExtensionConstTypePtr *, VLExtensionTypePtr) {}

TEST_F(ClassRegistryTest, VirtualLookupsFollowTheChainByNameAndHash) {
	ClassDB::register_class<ProbeChild>();
	ClassDB::bind_virtual_method(Probe::get_class_static(), StringName("_step"), hook_a, 10);
	ClassDB::bind_virtual_method(ProbeChild::get_class_static(), StringName("_step"), hook_b, 20);
	ClassDB::bind_virtual_method(Probe::get_class_static(), StringName("_only_base"), hook_a, 5);

	const StringName step("_step");
	const StringName only_base("_only_base");
	const StringName missing("_missing");
	void *child = const_cast<StringName *>(&ProbeChild::get_class_static());
	EXPECT_EQ(ClassDB::get_virtual_func(child, step._native_ptr(), 20), &hook_b);
	// Another hash: the parent's entry when it matches there.
	EXPECT_EQ(ClassDB::get_virtual_func(child, step._native_ptr(), 10), &hook_a);
	EXPECT_EQ(ClassDB::get_virtual_func(child, step._native_ptr(), 30), nullptr);
	EXPECT_EQ(ClassDB::get_virtual_func(child, only_base._native_ptr(), 5), &hook_a);
	EXPECT_EQ(ClassDB::get_virtual_func(child, missing._native_ptr(), 5), nullptr);
	EXPECT_TRUE(library_reports().empty());

	const StringName unknown("Nowhere");
	EXPECT_EQ(ClassDB::get_virtual_func(const_cast<StringName *>(&unknown), step._native_ptr(), 20), nullptr);
	ASSERT_EQ(library_reports().size(), 1u);
	EXPECT_EQ(library_reports()[0].description, "Condition \"type_it == classes.end()\" is true. Returning: nullptr");
	EXPECT_EQ(library_reports()[0].message, "Class 'Nowhere' doesn't exist.");

	// A second virtual of a name, or one that is a bound method, is refused.
	harness.clear_records();
	ClassDB::bind_virtual_method(Probe::get_class_static(), StringName("_step"), hook_b, 11);
	bind_probe_method(velmor::D_METHOD("nothing"), &Probe::nothing);
	ClassDB::bind_virtual_method(Probe::get_class_static(), StringName("nothing"), hook_b, 11);
	ASSERT_EQ(library_reports().size(), 2u);
	EXPECT_EQ(library_reports()[0].message, "Virtual 'Probe::_step()' method already registered.");
	EXPECT_EQ(library_reports()[1].message, "Method 'Probe::nothing()' already registered as non-virtual.");
	EXPECT_EQ(ClassDB::get_virtual_func(child, step._native_ptr(), 11), nullptr);
}

TEST_F(ClassRegistryTest, SignalsAreCheckedAlongTheChainAndConstantsOnlyOnTheClass) {
	ClassDB::register_class<ProbeChild>();
	velmor::MethodInfo changed(StringName("changed"));
	changed.arguments.push_back(velmor::PropertyInfo(Variant::INT, StringName("amount")));
	ClassDB::add_signal(Probe::get_class_static(), changed);
	ASSERT_EQ(extension_class("Probe")->signals.size(), 1u);
	EXPECT_EQ(extension_class("Probe")->signals[0].arguments[0].name, "amount");
	EXPECT_TRUE(library_reports().empty());

	ClassDB::add_signal(ProbeChild::get_class_static(), changed);
	ASSERT_EQ(library_reports().size(), 1u);
	EXPECT_EQ(library_reports()[0].message, "Class 'ProbeChild' already has signal 'changed'.");
	EXPECT_TRUE(extension_class("ProbeChild")->signals.empty());

	harness.clear_records();
	ClassDB::bind_integer_constant(Probe::get_class_static(), StringName("Mode"), StringName("FAST"), 1);
	ClassDB::bind_integer_constant(ProbeChild::get_class_static(), StringName(), StringName("FAST"), 2, true);
	EXPECT_TRUE(library_reports().empty());
	ASSERT_EQ(extension_class("ProbeChild")->constants.size(), 1u);
	EXPECT_EQ(extension_class("ProbeChild")->constants[0].value, 2);
	EXPECT_TRUE(extension_class("ProbeChild")->constants[0].is_bitfield);
	EXPECT_EQ(extension_class("Probe")->constants[0].enum_name, "Mode");
	ClassDB::bind_integer_constant(Probe::get_class_static(), StringName("Other"), StringName("FAST"), 3);
	ASSERT_EQ(library_reports().size(), 1u);
	EXPECT_EQ(library_reports()[0].message, "Constant 'Probe::FAST' already registered.");

	harness.clear_records();
	ClassDB::add_signal(StringName("Nowhere"), changed);
	ClassDB::bind_integer_constant(StringName("Nowhere"), StringName(), StringName("X"), 1);
	ASSERT_EQ(library_reports().size(), 2u);
	for (const Report &report : library_reports()) {
		EXPECT_EQ(report.description, "Condition \"type_it == classes.end()\" is true.");
		EXPECT_EQ(report.message, "Class 'Nowhere' doesn't exist.");
	}
}

TEST_F(ClassRegistryTest, PropertiesNeedAccessorsOfTheRightShape) {
	bind_probe_method(velmor::D_METHOD("take_int", "value"), &Probe::take_int);
	bind_probe_method(velmor::D_METHOD("take_two", "index", "value"), &Probe::take_two);
	bind_probe_method(velmor::D_METHOD("minus_one"), &Probe::minus_one);
	bind_probe_method(velmor::D_METHOD("half", "index"), &Probe::half);
	harness.clear_records();

	const StringName probe = Probe::get_class_static();
	struct Case {
		const char *property;
		const char *setter;
		const char *getter;
		int32_t index;
		const char *message; // null when accepted
	};
	const Case cases[] = {
		{ "plain", "take_int", "minus_one", -1, nullptr },
		{ "slot", "take_two", "half", 0, nullptr },
		{ "read_only", "", "minus_one", -1, nullptr },
		{ "plain", "take_int", "minus_one", -1, "Property 'plain' already exists in class 'Probe'." },
		{ "indexed_one", "take_int", "half", 0, "Setter method 'Probe::take_int()' must take a single argument." },
		{ "indexed_getter", "take_two", "minus_one", 2, "Getter method 'Probe::minus_one()' must not take any argument." },
		{ "wide", "take_two", "minus_one", -1, "Setter method 'Probe::take_two()' must take a single argument." },
		{ "no_setter", "missing", "minus_one", -1, "Setter method 'Probe::missing()' not found for property 'Probe::no_setter'." },
		{ "no_getter", "take_int", "", -1, "Getter method must be specified for 'Probe::no_getter'." },
		{ "bad_getter", "take_int", "missing", -1, "Getter method 'Probe::missing()' not found for property 'Probe::bad_getter'." },
	};
	size_t accepted = 0;
	for (const Case &c : cases) {
		harness.clear_records();
		ClassDB::add_property(probe, velmor::PropertyInfo(Variant::INT, StringName(c.property)), StringName(c.setter), StringName(c.getter), c.index);
		if (c.message == nullptr) {
			EXPECT_TRUE(library_reports().empty()) << c.property;
			accepted++;
		} else {
			ASSERT_EQ(library_reports().size(), 1u) << c.property;
			EXPECT_EQ(library_reports()[0].message, c.message);
		}
	}
	const std::vector<PropertyRegistrationCopy> &properties = extension_class("Probe")->properties;
	ASSERT_EQ(properties.size(), accepted);
	EXPECT_EQ(properties[0].index, -1);
	EXPECT_EQ(properties[1].index, 0);
	EXPECT_EQ(properties[1].setter, "take_two");
	EXPECT_EQ(properties[1].info.name, "slot");

	harness.clear_records();
	ClassDB::add_property(StringName("Nowhere"), velmor::PropertyInfo(Variant::INT, StringName("x")), StringName(), StringName("g"));
	ClassDB::add_property_group(StringName("Nowhere"), velmor::String("Look"), velmor::String("look_"));
	ASSERT_EQ(library_reports().size(), 2u);
	EXPECT_EQ(library_reports()[0].message, "Trying to add property 'x' to non-existing class 'Nowhere'.");
	EXPECT_EQ(library_reports()[1].message, "Trying to add property 'look_Look' to non-existing class 'Nowhere'.");
	ClassDB::add_property_group(probe, velmor::String("Look"), velmor::String("look_"));
	ClassDB::add_property_subgroup(probe, velmor::String("Tint"), velmor::String("tint_"));
	EXPECT_THAT(extension_class("Probe")->groups, ElementsAre("group:Look:look_", "subgroup:Tint:tint_"));
}

TEST_F(ClassRegistryTest, VirtualMethodDeclarationsReachTheEngine) {
	velmor::MethodInfo method(Variant::FLOAT, StringName("_score"));
	method.flags = velmor::METHOD_FLAG_VIRTUAL | velmor::METHOD_FLAG_CONST;
	method.return_val_metadata = 10;
	method.arguments.push_back(velmor::PropertyInfo(Variant::INT, StringName("raw_a")));
	method.arguments.push_back(velmor::PropertyInfo(Variant::OBJECT, StringName("raw_b"), velmor::PROPERTY_HINT_RESOURCE_TYPE, velmor::String("Texture2D")));
	method.arguments_metadata.push_back(3);
	velmor::LocalVector<StringName> names;
	names.push_back(StringName("count"));
	names.push_back(StringName("texture"));

	ClassDB::add_virtual_method(Probe::get_class_static(), method, names);
	EXPECT_TRUE(library_reports().size() == 1u);
	EXPECT_EQ(library_reports()[0].kind, "WARNING");
	EXPECT_EQ(library_reports()[0].description, "Mismatch argument metadata count for virtual method: Probe::_score");

	ASSERT_EQ(extension_class("Probe")->virtual_methods.size(), 1u);
	const VirtualMethodCopy &copy = extension_class("Probe")->virtual_methods[0];
	EXPECT_EQ(copy.name, "_score");
	EXPECT_EQ(copy.flags, uint32_t(velmor::METHOD_FLAG_VIRTUAL | velmor::METHOD_FLAG_CONST));
	EXPECT_EQ(copy.return_value.type, uint32_t(Variant::FLOAT));
	EXPECT_EQ(copy.return_metadata, 10);
	ASSERT_EQ(copy.arguments.size(), 2u);
	EXPECT_EQ(copy.arguments[0].name, "count");
	EXPECT_EQ(copy.arguments[1].name, "texture");
	EXPECT_EQ(copy.arguments[1].class_name, "Texture2D");
	EXPECT_THAT(copy.arguments_metadata, ElementsAre(3, 0));

	// Names that do not match the arguments leave the declared ones.
	harness.clear_records();
	names.remove_at(1);
	method.arguments_metadata.push_back(0);
	ClassDB::add_virtual_method(Probe::get_class_static(), method, names);
	ASSERT_EQ(library_reports().size(), 1u);
	EXPECT_EQ(library_reports()[0].description, "Mismatch argument name count for virtual method: Probe::_score");
	EXPECT_EQ(extension_class("Probe")->virtual_methods[1].arguments[0].name, "raw_a");
}

TEST_F(ClassRegistryTest, GetMethodSearchesTheChain) {
	ClassDB::register_class<ProbeChild>();
	velmor::MethodBind *bind = bind_probe_method(velmor::D_METHOD("nothing"), &Probe::nothing);
	EXPECT_EQ(ClassDB::get_method(ProbeChild::get_class_static(), StringName("nothing")), bind);
	EXPECT_EQ(ClassDB::get_method(ProbeChild::get_class_static(), StringName("other")), nullptr);
	EXPECT_TRUE(library_reports().empty());
	EXPECT_EQ(ClassDB::get_method(StringName("Nowhere"), StringName("nothing")), nullptr);
	ASSERT_EQ(library_reports().size(), 1u);
	EXPECT_EQ(library_reports()[0].message, "Class 'Nowhere' not found.");
}

// The records live only for the call: the engine's side copies them, so
// freeing them at once (under the address sanitizer) harms nothing.
TEST_F(ClassRegistryTest, RecordsFreedRightAfterTheCallWereCopied) {
	void *memory = std::malloc(sizeof(VLExtensionClassMethodInfo) + 2 * sizeof(VLExtensionPropertyInfo) + sizeof(int32_t) * 2);
	VLExtensionClassMethodInfo *method = static_cast<VLExtensionClassMethodInfo *>(memory);
	VLExtensionPropertyInfo *properties = reinterpret_cast<VLExtensionPropertyInfo *>(method + 1);
	int32_t *metadata = reinterpret_cast<int32_t *>(properties + 2);
	StringName *name = new StringName("heap_method");
	StringName *argument = new StringName("heap_argument");
	StringName *empty = new StringName();
	velmor::String *hint = new velmor::String();
	std::memset(memory, 0, sizeof(VLExtensionClassMethodInfo));
	method->name = name->_native_ptr();
	method->has_return_value = 1;
	properties[0] = { Variant::INT, empty->_native_ptr(), empty->_native_ptr(), 0, hint->_native_ptr(), 6 };
	properties[1] = { Variant::BOOL, argument->_native_ptr(), empty->_native_ptr(), 0, hint->_native_ptr(), 6 };
	metadata[0] = 3;
	metadata[1] = 0;
	method->return_value_info = &properties[0];
	method->return_value_metadata = metadata[0];
	method->argument_count = 1;
	method->arguments_info = &properties[1];
	method->arguments_metadata = &metadata[1];

	reinterpret_cast<VLExtensionInterfaceClassdbRegisterExtensionClassMethod>(harness.get_proc_address("classdb_register_extension_class_method"))(this, Probe::get_class_static()._native_ptr(), method);
	std::free(memory);
	delete name;
	delete argument;
	delete empty;
	delete hint;

	const MethodCopy *copy = extension_class("Probe")->method("heap_method");
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(copy->arguments[0].name, "heap_argument");
	EXPECT_EQ(copy->arguments[0].type, uint32_t(Variant::BOOL));
	EXPECT_EQ(copy->return_metadata, 3);
}

TEST_F(ClassRegistryTest, DeinitializingALevelUnregistersItsClassesNewestFirst) {
	ClassDB::register_class<ProbeChild>();
	bind_probe_method(velmor::D_METHOD("nothing"), &Probe::nothing);
	const size_t blocks_with_binds = harness.live_blocks();
	// A class registered at another level stays.
	velmor::internal::current_level = INITIALIZATION_LEVEL_SERVERS;
	ClassDB::register_class<Unlisted>();
	harness.clear_records();

	velmor::binding_deinitialize_level(nullptr, INITIALIZATION_LEVEL_SCENE);
	EXPECT_THAT(unregistered_class_names(), ElementsAre("ProbeChild", "Probe"));
	EXPECT_FALSE(ClassDB::classes.has(Probe::get_class_static()));
	EXPECT_EQ(ClassDB::registration_order.size(), 1u);
	EXPECT_TRUE(ClassDB::registration_order[0] == Unlisted::get_class_static());
	EXPECT_LT(harness.live_blocks(), blocks_with_binds);
	// Binding callbacks stay for good.
	EXPECT_NE(ClassDB::binding_callbacks.getptr(Probe::get_class_static()), nullptr);

	velmor::binding_deinitialize_level(nullptr, INITIALIZATION_LEVEL_SERVERS);
	EXPECT_THAT(unregistered_class_names(), ElementsAre("ProbeChild", "Probe", "Unlisted"));
	EXPECT_TRUE(ClassDB::registration_order.is_empty());
	EXPECT_TRUE(library_reports().empty());
}

TEST_F(ClassRegistryTest, DeinitializingTheCoreLevelFreesTheSingletonsBindings) {
	velmor::ClassDBSingleton *singleton = velmor::ClassDBSingleton::get_singleton();
	ASSERT_NE(singleton, nullptr);
	EXPECT_EQ(velmor::ClassDBSingleton::get_singleton(), singleton);
	ASSERT_EQ(ClassDB::singleton_objects.size(), 1u);
	void *engine_singleton = singleton->_get_owner();
	EXPECT_EQ(instance_binding(engine_singleton, this), singleton);

	velmor::binding_deinitialize_level(nullptr, INITIALIZATION_LEVEL_SCENE);
	velmor::binding_deinitialize_level(nullptr, INITIALIZATION_LEVEL_SERVERS);
	harness.clear_records();
	const size_t unregistered = unregistered_class_names().size();
	velmor::binding_deinitialize_level(nullptr, INITIALIZATION_LEVEL_CORE);
	EXPECT_EQ(unregistered_class_names().size(), unregistered);
	EXPECT_EQ(object_call_count("object_free_instance_binding"), 1u);
	EXPECT_EQ(instance_binding(engine_singleton, this), nullptr);
	// The wrapper's destructor took its entry out of the table.
	EXPECT_EQ(ClassDB::singleton_objects.size(), 0u);
	velmor::ClassDBSingleton::singleton = nullptr;
}

} // namespace
} // namespace velmor_test
