#include "core/object/class_db.h"

#include "core/io/resource.h"
#include "core/object/ref_counted.h"
#include "object_test_utils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

namespace {

// Counts the post-initialisation notifications it receives.
class InstLamp : public Object {
	VLCLASS(InstLamp, Object);

protected:
	void _notification(int p_what) {
		if (p_what == NOTIFICATION_POSTINITIALIZE) {
			postinitialized++;
		}
	}

public:
	int postinitialized = 0;
};

class InstOnlyInitialized : public Object {
	VLCLASS(InstOnlyInitialized, Object);
};

class InstAbstract : public Object {
	VLCLASS(InstAbstract, Object);
};

class InstCounted : public RefCounted {
	VLCLASS(InstCounted, RefCounted);

protected:
	void _notification(int p_what) {
		if (p_what == NOTIFICATION_POSTINITIALIZE) {
			postinitialized++;
		}
	}

public:
	int postinitialized = 0;
};

class InstSwitchable : public Object {
	VLCLASS(InstSwitchable, Object);
};

class InstServing : public Object {
	VLCLASS(InstServing, Object);
};

class InstVirtual : public Object {
	VLCLASS(InstVirtual, Object);
};

// Binds once; registering again must not bind again.
class InstBinding : public Object {
	VLCLASS(InstBinding, Object);

protected:
	static void _bind_methods() { bound++; }

public:
	static inline int bound = 0;
};

// Made by a creation hook that a module installs.
class InstCustom : public Object {
	VLCLASS(InstCustom, Object);

public:
	static inline Object *(*installed)(bool) = nullptr;
	static Object *create(bool p_notify) { return installed ? installed(p_notify) : nullptr; }
};

// Resource classes declaring file extensions, and classes that inherit the
// declaration of their nearest declaring ancestor.
class InstShape : public Resource {
	VLCLASS(InstShape, Resource);

public:
	static void _register_custom_data() { ClassDB::add_resource_base_extension(String("ishape"), String(get_class_static())); }
};

class InstBoxShape : public InstShape {
	VLCLASS(InstBoxShape, InstShape);
};

class InstStyle : public Resource {
	VLCLASS(InstStyle, Resource);

public:
	static void _register_custom_data() { ClassDB::add_resource_base_extension(String("istyle"), String(get_class_static())); }
};

class InstStyleFlat : public InstStyle {
	VLCLASS(InstStyleFlat, InstStyle);
};

class InstStyleLine : public InstStyle {
	VLCLASS(InstStyleLine, InstStyle);
};

class InstPlainResource : public Resource {
	VLCLASS(InstPlainResource, Resource);
};

class ClassInstantiation : public testing::Test {
protected:
	void SetUp() override {
		object_test_setup();
		ClassDB::register_class<InstLamp>();
		InstOnlyInitialized::initialize_class();
		ClassDB::register_abstract_class<InstAbstract>();
		ClassDB::register_class<InstCounted>();
		ClassDB::register_class<InstSwitchable>();
		ClassDB::register_class<InstServing>();
		ClassDB::register_class<InstVirtual>(true);
		ClassDB::register_custom_instance_class<InstCustom>();
	}
};

TEST_F(ClassInstantiation, RefusalsNameTheReason) {
	ClassDB::set_class_enabled("InstSwitchable", false);
	ReportCapture capture;
	EXPECT_EQ(ClassDB::instantiate("InstOnlyInitialized"), nullptr);
	EXPECT_EQ(ClassDB::instantiate_unexposed("InstOnlyInitialized"), nullptr);
	EXPECT_EQ(ClassDB::instantiate("InstAbstract"), nullptr);
	EXPECT_EQ(ClassDB::instantiate("InstSwitchable"), nullptr);
	EXPECT_EQ(ClassDB::instantiate("InstNowhere"), nullptr);
	ClassDB::set_class_enabled("InstSwitchable", true);

	EXPECT_THAT(capture.errors, ElementsAre("E:_instantiate_internal|Class 'InstOnlyInitialized' isn't exposed.",
										"E:_instantiate_internal|Class 'InstOnlyInitialized' or its base class cannot be instantiated.",
										"E:_instantiate_internal|Class 'InstAbstract' or its base class cannot be instantiated.",
										"E:_instantiate_internal|Class 'InstSwitchable' is disabled.",
										"E:_instantiate_internal|Cannot get class 'InstNowhere'."));
	EXPECT_THAT(capture.conditions, ElementsAre("Condition \"!ti->exposed\" is true. Returning: nullptr",
											"Parameter \"ti->creation_func\" is null.",
											"Parameter \"ti->creation_func\" is null.",
											"Condition \"ti->disabled\" is true. Returning: nullptr",
											"Parameter \"ti\" is null."));
}

TEST_F(ClassInstantiation, CompatibilityNamesAreServedByTheirNewClass) {
	TestClassRecords records;
	ClassDB::add_compatibility_class("InstRetiredName", "InstServing");
	ClassDB::add_compatibility_class("InstSwitchable", "InstServing");
	ClassDB::set_class_enabled("InstSwitchable", false);

	ReportCapture capture;
	Object *retired = ClassDB::instantiate("InstRetiredName");
	Object *switched = ClassDB::instantiate("InstSwitchable");
	ClassDB::set_class_enabled("InstSwitchable", true);
	Object *own = ClassDB::instantiate("InstSwitchable");
	EXPECT_THAT(capture.errors, IsEmpty());

	ASSERT_NE(retired, nullptr);
	ASSERT_NE(switched, nullptr);
	ASSERT_NE(own, nullptr);
	EXPECT_EQ(retired->get_class(), "InstServing");
	EXPECT_EQ(switched->get_class(), "InstServing") << "a disabled class falls back to its mapped class";
	EXPECT_EQ(own->get_class(), "InstSwitchable") << "an instantiable class is served by itself";
	memdelete(retired);
	memdelete(switched);
	memdelete(own);

	EXPECT_EQ(ClassDB::get_compatibility_class("InstRetiredName"), StringName("InstServing"));
	EXPECT_EQ(ClassDB::get_compatibility_class("InstLamp"), StringName());
	EXPECT_EQ(ClassDB::get_compatibility_remapped_class("InstRetiredName"), StringName("InstServing"));
	EXPECT_EQ(ClassDB::get_compatibility_remapped_class("InstSwitchable"), StringName("InstSwitchable")) << "registered names stay";
	ClassDB::compatibility_classes.erase("InstRetiredName");
	ClassDB::compatibility_classes.erase("InstSwitchable");
}

TEST_F(ClassInstantiation, VariantsDifferInNotificationAndInitialReference) {
	struct Case {
		const char *label;
		Object *(*make)(const StringName &);
		int postinitialized;
		bool reference_taken;
	};
	const Case cases[] = {
		{ "instantiate", &ClassDB::instantiate, 1, false },
		{ "instantiate_no_postinitialize", &ClassDB::instantiate_no_postinitialize, 0, false },
		{ "instantiate_referenced", &ClassDB::instantiate_referenced, 0, true },
		{ "instantiate_unexposed", &ClassDB::instantiate_unexposed, 1, false },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.label);
		InstCounted *object = Object::cast_to<InstCounted>(c.make("InstCounted"));
		ASSERT_NE(object, nullptr);
		EXPECT_EQ(object->postinitialized, c.postinitialized);
		EXPECT_EQ(object->get_reference_count(), 1);
		{
			// A first handle claims an unclaimed initial reference; once the
			// reference was taken it adds one of its own.
			Ref<InstCounted> handle(object);
			EXPECT_EQ(object->get_reference_count(), c.reference_taken ? 2 : 1);
		}
		if (c.reference_taken) {
			EXPECT_EQ(object->get_reference_count(), 1);
			ASSERT_TRUE(object->unreference());
			memdelete(object);
		}
	}
}

TEST_F(ClassInstantiation, FlagQueries) {
	EXPECT_TRUE(ClassDB::can_instantiate("InstLamp"));
	EXPECT_FALSE(ClassDB::can_instantiate("InstAbstract"));
	EXPECT_FALSE(ClassDB::can_instantiate("InstOnlyInitialized"));
	EXPECT_TRUE(ClassDB::is_abstract("InstAbstract"));
	EXPECT_FALSE(ClassDB::is_abstract("InstLamp"));
	EXPECT_TRUE(ClassDB::is_virtual("InstVirtual"));
	EXPECT_FALSE(ClassDB::is_virtual("InstLamp"));
	EXPECT_TRUE(ClassDB::is_class_exposed("InstAbstract"));
	EXPECT_FALSE(ClassDB::is_class_exposed("InstOnlyInitialized"));
	EXPECT_FALSE(ClassDB::is_class_reloadable("InstLamp"));
	EXPECT_FALSE(ClassDB::is_class_runtime("InstLamp"));

	ClassDB::set_class_enabled("InstVirtual", false);
	EXPECT_FALSE(ClassDB::is_class_enabled("InstVirtual"));
	EXPECT_FALSE(ClassDB::is_virtual("InstVirtual")) << "the instantiable test comes first";
	ClassDB::set_class_enabled("InstVirtual", true);
	EXPECT_TRUE(ClassDB::is_class_enabled("InstVirtual"));

	ReportCapture capture;
	EXPECT_FALSE(ClassDB::can_instantiate("InstNowhere"));
	EXPECT_FALSE(ClassDB::is_abstract("InstNowhere"));
	EXPECT_FALSE(ClassDB::is_virtual("InstNowhere"));
	EXPECT_FALSE(ClassDB::is_class_enabled("InstNowhere"));
	EXPECT_FALSE(ClassDB::is_class_exposed("InstNowhere"));
	ClassDB::set_class_enabled("InstNowhere", true);
	EXPECT_THAT(capture.errors, ElementsAre("E:can_instantiate|Cannot get class 'InstNowhere'.",
										"E:is_abstract|Cannot get class 'InstNowhere'.",
										"E:is_virtual|Cannot get class 'InstNowhere'.",
										"E:is_class_enabled|Cannot get class 'InstNowhere'.",
										"E:is_class_exposed|Cannot get class 'InstNowhere'.",
										"E:set_class_enabled|Request for nonexistent class 'InstNowhere'."));
	EXPECT_THAT(capture.conditions, ElementsAre("Method/function failed. Returning: false",
											"Method/function failed. Returning: false",
											"Method/function failed. Returning: false",
											"Parameter \"ti\" is null.",
											"Parameter \"ti\" is null.",
											"Condition \"!classes.has(p_class)\" is true."));
}

TEST_F(ClassInstantiation, RegistrationTemplatesWriteTheRecord) {
	const int bound_before = InstBinding::bound;
	ClassDB::register_class<InstBinding>(true);
	ClassDB::register_class<InstBinding>(false);
	EXPECT_EQ(InstBinding::bound, bound_before == 0 ? 1 : bound_before) << "the binding hook runs once";

	const ClassDB::ClassRecord &record = ClassDB::classes.get(StringName("InstBinding"));
	EXPECT_TRUE(record.exposed);
	EXPECT_FALSE(record.is_virtual) << "the last registration decides";
	EXPECT_EQ(record.class_tag, InstBinding::get_class_ptr_static());
	EXPECT_EQ(record.api, ClassDB::API_CORE);
	EXPECT_NE(record.creation_func, nullptr);

	const ClassDB::ClassRecord &abstract = ClassDB::classes.get(StringName("InstAbstract"));
	EXPECT_TRUE(abstract.exposed);
	EXPECT_EQ(abstract.creation_func, nullptr);
	EXPECT_EQ(abstract.class_tag, InstAbstract::get_class_ptr_static());
}

TEST_F(ClassInstantiation, CreatorSendsThePostInitialisationOnlyWhenAsked) {
	InstLamp *quiet = static_cast<InstLamp *>(ClassDB::creator<InstLamp>(false));
	InstLamp *told = static_cast<InstLamp *>(ClassDB::creator<InstLamp>(true));
	EXPECT_EQ(quiet->postinitialized, 0);
	EXPECT_EQ(told->postinitialized, 1);
	EXPECT_EQ(quiet->get_class(), "InstLamp");
	memdelete(quiet);
	memdelete(told);
}

TEST_F(ClassInstantiation, CustomInstanceClassesUseTheInstalledCreator) {
	EXPECT_EQ(ClassDB::instantiate("InstCustom"), nullptr) << "nothing installed: null without a report";
	InstCustom::installed = [](bool p_notify) { return ClassDB::creator<InstLamp>(p_notify); };
	Object *object = ClassDB::instantiate("InstCustom");
	InstCustom::installed = nullptr;
	ASSERT_NE(object, nullptr);
	EXPECT_EQ(object->get_class(), "InstLamp");
	EXPECT_EQ(static_cast<InstLamp *>(object)->postinitialized, 1);
	memdelete(object);
}

TEST_F(ClassInstantiation, ResourceExtensionsBelongToTheDeclaringClass) {
	ClassDB::register_class<InstBoxShape>();
	ClassDB::register_class<InstStyleFlat>();
	ClassDB::register_class<InstStyleLine>();
	ClassDB::register_class<InstPlainResource>();
	EXPECT_EQ(ClassDB::resource_extensions.get(StringName("ishape")), StringName("InstShape"));
	EXPECT_EQ(ClassDB::resource_extensions.get(StringName("istyle")), StringName("InstStyle"));
	EXPECT_EQ(ClassDB::resource_extensions.get(StringName("res")), StringName("Resource"));

	List<String> for_base;
	ClassDB::list_resource_extensions_for_class("InstStyle", &for_base);
	List<String> for_derived;
	ClassDB::list_resource_extensions_for_class("InstStyleLine", &for_derived);
	List<String> for_unknown;
	ClassDB::list_resource_extensions_for_class("InstNowhere", &for_unknown);
	EXPECT_THAT(list_texts(for_base), Contains("istyle"));
	EXPECT_THAT(list_texts(for_base), Contains("res")) << "the base's own bases count";
	EXPECT_THAT(list_texts(for_derived), Contains("istyle"));
	EXPECT_THAT(list_texts(for_derived), Contains("res"));
	EXPECT_THAT(list_texts(for_derived), Not(Contains("ishape")));
	EXPECT_TRUE(for_unknown.is_empty());

	List<String> for_resource;
	ClassDB::list_resource_extensions_for_class("Resource", &for_resource);
	EXPECT_THAT(list_texts(for_resource), Contains("ishape")) << "a base asks for its descendants' extensions too";
	EXPECT_TRUE(ClassDB::has_resource_extension("ishape"));
	EXPECT_FALSE(ClassDB::has_resource_extension("inone"));
}

// Extension classes, described by test records: how their creation
// callbacks serve the variants.
struct ExtensionCalls {
	static inline std::vector<std::string> log;
	static Object *create(void *p_userdata, const char *p_which, uint8_t p_notify) {
		log.push_back(std::string(p_which) + (p_notify ? "+notify" : "") + (p_userdata ? "+data" : ""));
		return ClassDB::creator<InstCounted>(p_notify);
	}
	static Object *create1(void *p_userdata) { return create(p_userdata, "1", 0); }
	static Object *create2(void *p_userdata, uint8_t p_notify) { return create(p_userdata, "2", p_notify); }
	static Object *create3(void *p_userdata, uint8_t p_notify) {
		Object *object = create(p_userdata, "3", p_notify);
		static_cast<RefCounted *>(object)->init_ref(); // The third form hands its object out referenced.
		return object;
	}
};

TEST_F(ClassInstantiation, ExtensionClassesAreCreatedThroughTheirCallbacks) {
	TestClassRecords records;
	records.add("InstExtClass", RefCounted::get_vltype_static());
	ObjectVLExtension extension;
	extension.class_name = "InstExtClass";
	int userdata = 0;
	extension.class_userdata = &userdata;
	ClassDB::ClassRecord &record = records.record("InstExtClass");
	record.vlextension = &extension;
	record.exposed = true;
	EXPECT_TRUE(ClassDB::is_abstract("InstExtClass")) << "neither a creation callback nor a creation function";
	record.creation_func = &ClassDB::creator<InstCounted>; // the nearest ancestor's creator
	EXPECT_FALSE(ClassDB::is_abstract("InstExtClass"));
	EXPECT_FALSE(ClassDB::can_instantiate("InstExtClass")) << "no creation callback";

	// The count the new object comes with, then the count with one handle
	// on it: 11 for an unclaimed initial reference, 12 for a taken one.
	auto make = [](Object *(*p_how)(const StringName &)) {
		RefCounted *object = static_cast<RefCounted *>(p_how("InstExtClass"));
		const int count = object->get_reference_count();
		Ref<RefCounted> handle(object);
		const int with_handle = object->get_reference_count();
		if (with_handle == 2) {
			object->unreference(); // The caller's reference; the handle frees it.
		}
		return count * 10 + with_handle;
	};

	extension.create_instance = &ExtensionCalls::create1;
	EXPECT_TRUE(ClassDB::can_instantiate("InstExtClass"));
	ExtensionCalls::log.clear();
	EXPECT_EQ(make(&ClassDB::instantiate), 11);
	EXPECT_THAT(ExtensionCalls::log, ElementsAre("1+data")) << "the oldest form gets neither flag";

	extension.create_instance2 = &ExtensionCalls::create2;
	ExtensionCalls::log.clear();
	EXPECT_EQ(make(&ClassDB::instantiate), 11);
	EXPECT_EQ(make(&ClassDB::instantiate_referenced), 12) << "the second form's object gets its reference taken";
	EXPECT_THAT(ExtensionCalls::log, ElementsAre("2+notify+data", "2+data"));

	extension.create_instance3 = &ExtensionCalls::create3;
	ExtensionCalls::log.clear();
	EXPECT_EQ(make(&ClassDB::instantiate_referenced), 12) << "the third form is preferred when a reference is wanted";
	EXPECT_EQ(make(&ClassDB::instantiate), 11) << "the second form is preferred otherwise";
	extension.create_instance2 = nullptr;
	EXPECT_EQ(make(&ClassDB::instantiate_no_postinitialize), 11) << "the third form's reference is made available again";
	EXPECT_THAT(ExtensionCalls::log, ElementsAre("3+data", "2+notify+data", "3+data"));

	extension.create_instance3 = nullptr;
	extension.create_instance = nullptr;
	ReportCapture capture;
	EXPECT_EQ(ClassDB::_instantiate_from_vlextension(&extension, true, false), nullptr);
	EXPECT_THAT(capture.errors, ElementsAre("E:_instantiate_from_vlextension|Internal error; ObjectVLExtension of InstExtClass has neither create_instance2 nor create_instance3."));
}

TEST_F(ClassInstantiation, UnexposedExtensionClassesMayStillBeInstantiated) {
	TestClassRecords records;
	records.add("InstHiddenExt", RefCounted::get_vltype_static());
	ObjectVLExtension extension;
	extension.class_name = "InstHiddenExt";
	extension.create_instance2 = &ExtensionCalls::create2;
	ClassDB::ClassRecord &record = records.record("InstHiddenExt");
	record.vlextension = &extension;
	record.creation_func = &ClassDB::creator<InstCounted>;

	ReportCapture capture;
	EXPECT_FALSE(ClassDB::can_instantiate("InstHiddenExt"));
	EXPECT_EQ(ClassDB::instantiate("InstHiddenExt"), nullptr);
	EXPECT_THAT(capture.errors, ElementsAre("E:_instantiate_internal|Class 'InstHiddenExt' isn't exposed."));

	extension.instantiable_while_unexposed = true;
	EXPECT_TRUE(ClassDB::can_instantiate("InstHiddenExt"));
	Ref<RefCounted> made(static_cast<RefCounted *>(ClassDB::instantiate("InstHiddenExt")));
	EXPECT_TRUE(made.is_valid());
}

} // namespace

namespace {

TEST_F(ClassInstantiation, ObjectsAreTiedToTheirExtensionInstance) {
	TestClassRecords records;
	records.add("InstTiedBase", Object::get_vltype_static());
	ObjectVLExtension extension;
	extension.class_name = "InstTiedExt";
	extension.parent_class_name = "InstTiedBase";
	extension.create_vltype();
	ClassDB::_add_class(extension.vltype, ClassDB::get_vltype("InstTiedBase"));
	ClassDB::classes.get(StringName("InstTiedExt")).vlextension = &extension;

	InstLamp *lamp = memnew(InstLamp);
	int instance = 0;
	ClassDB::set_object_extension_instance(lamp, "InstTiedExt", &instance);
	EXPECT_EQ(lamp->_get_extension(), &extension);
	EXPECT_EQ(lamp->_get_extension_instance(), &instance);
	EXPECT_EQ(lamp->get_class_name(), StringName("InstTiedExt"));
	EXPECT_TRUE(lamp->is_class(StringName("InstTiedBase")));

	InstLamp *other = memnew(InstLamp);
	ReportCapture capture;
	ClassDB::set_object_extension_instance(other, "InstTiedBase", &instance);
	ClassDB::set_class_enabled("InstTiedExt", false);
	ClassDB::set_object_extension_instance(other, "InstTiedExt", &instance);
	ClassDB::set_object_extension_instance(other, "InstNowhere", &instance);
	ClassDB::set_object_extension_instance(nullptr, "InstTiedExt", &instance);
	EXPECT_THAT(capture.errors, ElementsAre("E:set_object_extension_instance|Class 'InstTiedBase' has no native extension.",
										"E:set_object_extension_instance|Class 'InstTiedExt' is disabled.",
										"E:set_object_extension_instance|Cannot get class 'InstNowhere'.",
										"E:set_object_extension_instance|Parameter \"p_object\" is null."));
	EXPECT_EQ(other->_get_extension(), nullptr) << "left as it was";

	memdelete(lamp);
	memdelete(other);
	ClassDB::classes.erase("InstTiedExt");
}

} // namespace
