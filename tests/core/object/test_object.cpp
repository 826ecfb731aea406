#include "core/object/object.h"

#include "core/object/class_db.h"
#include "core/object/ref_counted.h"
#include "object_test_utils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using testing::ElementsAre;

namespace {

std::vector<std::string> trace;

// A chain of three classes: the middle one declares no hooks.
class TraceBase : public Object {
	VLCLASS(TraceBase, Object);

protected:
	void _notification(int p_what) { trace.push_back("base:" + std::to_string(p_what)); }
	bool _property_can_revert(const StringName &) const {
		trace.push_back("base:can_revert");
		return false;
	}

public:
	static inline int bind_calls = 0;
	static void _bind_methods() { bind_calls++; }
};

class TraceMiddle : public TraceBase {
	VLCLASS(TraceMiddle, TraceBase);
};

class TraceLeaf : public TraceMiddle {
	VLCLASS(TraceLeaf, TraceMiddle);

protected:
	void _notification(int p_what) {
		trace.push_back("leaf:" + std::to_string(p_what));
		if (p_what == NOTIFICATION_PREDELETE && refuse_free) {
			cancel_free();
		}
	}
	bool _property_can_revert(const StringName &) const {
		trace.push_back("leaf:can_revert");
		return answer_revert;
	}

public:
	bool refuse_free = false;
	bool answer_revert = false;
	static inline int bind_calls = 0;
	static void _bind_methods() { bind_calls++; }

	bool can_revert(const StringName &p_name) const { return property_revert_check_chain(p_name); }
};

class RecordingScript : public ScriptInstance {
public:
	bool *deleted = nullptr;
	bool has_method(const StringName &) const override { return false; }
	Variant call_method(const StringName &, const Variant **, int, Callable::CallError &r_error) override {
		r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
		return Variant();
	}
	void deliver_notification(int p_notification, bool p_reversed) override {
		trace.push_back("script:" + std::to_string(p_notification) + (p_reversed ? "r" : ""));
	}
	~RecordingScript() override {
		if (deleted) {
			*deleted = true;
		}
	}
};

void extension_notification2(void *p_instance, int32_t p_what, uint8_t p_reversed) {
	trace.push_back(std::string(static_cast<const char *>(p_instance)) + ":" + std::to_string(p_what) + (p_reversed ? "r" : ""));
}

void extension_notification(void *p_instance, int32_t p_what) {
	trace.push_back(std::string(static_cast<const char *>(p_instance)) + ":" + std::to_string(p_what));
}

int extension_frees = 0;
void extension_free_instance(void *, void *) {
	extension_frees++;
}

class ObjectLifecycle : public ObjectTest {
protected:
	void SetUp() override {
		ObjectTest::SetUp();
		trace.clear();
		extension_frees = 0;
	}
};

TEST_F(ObjectLifecycle, PostinitializeTravelsForwardAndPredeleteInReverse) {
	TraceLeaf *object = memnew(TraceLeaf);
	ObjectVLExtension extension;
	extension.notification2 = extension_notification2;
	extension.free_instance = extension_free_instance;
	char tag[] = "ext";
	bool script_deleted = false;
	RecordingScript *script = memnew(RecordingScript);
	script->deleted = &script_deleted;

	EXPECT_THAT(trace, ElementsAre("base:0", "leaf:0"));
	trace.clear();
	ObjectTestAccess::set_extension(object, &extension, tag);
	ObjectTestAccess::set_script_instance(object, script);
	object->notification(Object::NOTIFICATION_POSTINITIALIZE);
	EXPECT_THAT(trace, ElementsAre("base:0", "leaf:0", "ext:0", "script:0"));

	trace.clear();
	const ObjectID id = object->get_instance_id();
	memdelete(object);
	EXPECT_THAT(trace, ElementsAre("script:1r", "ext:1r", "leaf:1", "base:1", "script:3r", "ext:3r", "leaf:3", "base:3"));
	EXPECT_TRUE(script_deleted);
	EXPECT_EQ(extension_frees, 1);
	EXPECT_EQ(ObjectDB::get_instance(id), nullptr);
}

TEST_F(ObjectLifecycle, OlderExtensionCallbackGetsNoDirection) {
	Object *object = memnew(Object);
	ObjectVLExtension extension;
	extension.notification = extension_notification;
	char tag[] = "old";
	ObjectTestAccess::set_extension(object, &extension, tag);
	object->notification(7);
	object->notification(8, true);
	EXPECT_THAT(trace, ElementsAre("old:7", "old:8"));
	memdelete(object);
	EXPECT_THAT(trace, ElementsAre("old:7", "old:8", "old:1", "old:3"));
}

TEST_F(ObjectLifecycle, CancelledFreeKeepsEverything) {
	TraceLeaf *object = memnew(TraceLeaf);
	ObjectVLExtension extension;
	extension.free_instance = extension_free_instance;
	char tag[] = "ext";
	bool script_deleted = false;
	RecordingScript *script = memnew(RecordingScript);
	script->deleted = &script_deleted;
	ObjectTestAccess::set_extension(object, &extension, tag);
	ObjectTestAccess::set_script_instance(object, script);
	const ObjectID id = object->get_instance_id();
	VLType *cached = ObjectTestAccess::cached_vltype(object);

	object->refuse_free = true;
	trace.clear();
	memdelete(object);
	EXPECT_THAT(trace, ElementsAre("script:1r", "leaf:1", "base:1"));
	EXPECT_FALSE(script_deleted);
	EXPECT_EQ(extension_frees, 0);
	EXPECT_EQ(object->get_script_instance(), script);
	EXPECT_EQ(object->_get_extension(), &extension);
	EXPECT_EQ(ObjectTestAccess::cached_vltype(object), cached);
	EXPECT_EQ(ObjectDB::get_instance(id), object);

	object->refuse_free = false;
	memdelete(object);
	EXPECT_TRUE(script_deleted);
	EXPECT_EQ(extension_frees, 1);
	EXPECT_EQ(ObjectDB::get_instance(id), nullptr);
}

TEST_F(ObjectLifecycle, FlagsStartClearExceptTranslation) {
	Object *object = memnew(Object);
	EXPECT_FALSE(object->is_blocking_signals());
	EXPECT_TRUE(object->can_translate_messages());
	EXPECT_FALSE(object->is_queued_for_deletion());
	EXPECT_FALSE(object->is_ref_counted());
	object->set_block_signals(true);
	object->set_message_translation(false);
	EXPECT_TRUE(object->is_blocking_signals());
	EXPECT_FALSE(object->can_translate_messages());
	EXPECT_EQ(object->get_translation_domain(), StringName());
	object->set_translation_domain("game");
	EXPECT_EQ(object->get_translation_domain(), StringName("game"));
	memdelete(object);
}

TEST_F(ObjectLifecycle, ClassRegistersOnceAncestorsFirst) {
	TraceLeaf *first = memnew(TraceLeaf);
	TraceLeaf *second = memnew(TraceLeaf);
	EXPECT_EQ(TraceBase::bind_calls, 1) << "the middle class declares no hook, so the base's is not called again";
	EXPECT_EQ(TraceLeaf::bind_calls, 1);
	ASSERT_TRUE(ClassDB::class_exists("TraceLeaf"));
	EXPECT_EQ(ClassDB::get_parent_class("TraceLeaf"), StringName("TraceMiddle"));
	EXPECT_EQ(ClassDB::get_parent_class("TraceMiddle"), StringName("TraceBase"));

	LocalVector<StringName> all;
	ClassDB::get_class_list(all);
	bool base_seen = false;
	for (const auto &E : ClassDB::classes) {
		if (E.key == StringName("TraceBase")) {
			base_seen = true;
		}
		if (E.key == StringName("TraceLeaf")) {
			EXPECT_TRUE(base_seen) << "ancestors register first";
		}
	}
	memdelete(first);
	memdelete(second);
}

TEST_F(ObjectLifecycle, ForwardersVisitOnlyOwnHooksInTheirOrder) {
	TraceLeaf *object = memnew(TraceLeaf);
	trace.clear();
	object->notification(10);
	object->notification(11, true);
	EXPECT_THAT(trace, ElementsAre("base:10", "leaf:10", "leaf:11", "base:11"));

	trace.clear();
	EXPECT_FALSE(object->can_revert("x"));
	EXPECT_THAT(trace, ElementsAre("leaf:can_revert", "base:can_revert"));
	trace.clear();
	object->answer_revert = true;
	EXPECT_TRUE(object->can_revert("x"));
	EXPECT_THAT(trace, ElementsAre("leaf:can_revert")) << "the first true answer stops the walk";
	memdelete(object);
}

TEST_F(ObjectLifecycle, ClassQueries) {
	TraceLeaf *leaf = memnew(TraceLeaf);
	Object *plain = memnew(Object);
	WeakRef *weak = memnew(WeakRef);

	EXPECT_EQ(leaf->get_class(), "TraceLeaf");
	EXPECT_EQ(leaf->get_class_name(), StringName("TraceLeaf"));
	EXPECT_EQ(leaf->get_save_class(), "TraceLeaf");
	EXPECT_EQ(weak->get_class(), "WeakRef");
	EXPECT_EQ(weak->get_save_class(), "WeakRef");
	EXPECT_EQ(plain->get_class(), "Object");

	const Vector<StringName> &hierarchy = weak->get_vltype()->get_name_hierarchy();
	ASSERT_EQ(hierarchy.size(), 3);
	EXPECT_EQ(hierarchy[0], StringName("WeakRef"));
	EXPECT_EQ(hierarchy[1], StringName("RefCounted"));
	EXPECT_EQ(hierarchy[2], StringName("Object"));
	EXPECT_TRUE(weak->is_class(StringName("RefCounted")));
	EXPECT_TRUE(weak->is_class(String("RefCounted")));
	EXPECT_FALSE(weak->is_class(StringName("Node")));
	EXPECT_FALSE(weak->is_class(String("Node")));
	EXPECT_TRUE(leaf->is_class(StringName("TraceMiddle")));

	EXPECT_TRUE(weak->is_class_type_record(WeakRef::get_class_ptr_static()));
	EXPECT_TRUE(weak->is_class_type_record(RefCounted::get_class_ptr_static()));
	EXPECT_TRUE(weak->is_class_type_record(Object::get_class_ptr_static()));
	EXPECT_FALSE(weak->is_class_type_record(TraceBase::get_class_ptr_static()));
	EXPECT_TRUE(plain->is_class_type_record(Object::get_class_ptr_static()));
	EXPECT_FALSE(plain->is_class_type_record(RefCounted::get_class_ptr_static()));

	EXPECT_EQ(Object::cast_to<RefCounted>(weak), weak);
	EXPECT_EQ(Object::cast_to<TraceBase>(weak), nullptr);
	EXPECT_EQ(Object::cast_to<TraceBase>(leaf), leaf);
	EXPECT_EQ(Object::cast_to<RefCounted>(static_cast<Object *>(nullptr)), nullptr);

	EXPECT_EQ(Object::get_vltype_static()->get_super_type_name(), StringName());
	EXPECT_EQ(WeakRef::get_vltype_static()->get_super_type_name(), StringName("RefCounted"));
	EXPECT_EQ(WeakRef::get_vltype_static()->get_super_type(), RefCounted::get_vltype_static());

	memdelete(leaf);
	memdelete(plain);
	memdelete(weak);
}

TEST_F(ObjectLifecycle, ExtensionClassNameComesFromItsRecord) {
	TraceBase::initialize_class();
	ObjectVLExtension extension;
	extension.class_name = "GameThing";
	extension.parent_class_name = "TraceBase";
	extension.create_vltype();
	ASSERT_NE(extension.vltype, nullptr);
	{
		ReportCapture capture;
		VLType *first = extension.vltype;
		extension.create_vltype();
		EXPECT_EQ(extension.vltype, first);
		EXPECT_THAT(capture.errors, ElementsAre("E:create_vltype|Condition \"vltype\" is true."));
	}

	TraceBase *object = memnew(TraceBase);
	char tag[] = "ext";
	ObjectTestAccess::set_extension(object, &extension, tag);
	EXPECT_EQ(object->get_class(), "GameThing");
	EXPECT_EQ(object->get_class_name(), StringName("GameThing"));
	EXPECT_TRUE(object->is_class(StringName("TraceBase")));
	memdelete(object);

	extension.destroy_vltype();
	EXPECT_EQ(extension.vltype, nullptr);
	ReportCapture capture;
	extension.destroy_vltype();
	EXPECT_THAT(capture.errors, ElementsAre("E:destroy_vltype|Condition \"!vltype\" is true."));
}

class Racer : public RefCounted {
	VLCLASS(Racer, RefCounted);
};

TEST_F(ObjectLifecycle, ThreadsBuildOneTypeRecordPerClass) {
	std::vector<VLType *> seen(8, nullptr);
	std::vector<std::thread> threads;
	for (int i = 0; i < 8; i++) {
		threads.emplace_back([&seen, i]() { seen[i] = Racer::get_vltype_static(); });
	}
	for (std::thread &thread : threads) {
		thread.join();
	}
	for (VLType *record : seen) {
		EXPECT_EQ(record, seen[0]);
	}
	EXPECT_EQ(seen[0]->get_super_type(), RefCounted::get_vltype_static());
}

// Instance bindings

int binding_creates = 0;
std::vector<std::string> binding_frees;

void *create_binding(void *p_token, void *) {
	binding_creates++;
	return static_cast<char *>(p_token) + 100;
}

void free_binding(void *p_token, void *, void *p_binding) {
	binding_frees.push_back(p_binding == static_cast<char *>(p_token) + 100 ? "created" : "set");
}

class InstanceBindings : public ObjectTest {
protected:
	char tokens[8] = {};
	InstanceBindingCallbacks callbacks{ create_binding, free_binding, nullptr };

	void SetUp() override {
		ObjectTest::SetUp();
		binding_creates = 0;
		binding_frees.clear();
	}
};

TEST_F(InstanceBindings, LookupWithoutCallbacksAddsNothing) {
	Object *object = memnew(Object);
	EXPECT_EQ(object->get_instance_binding(&tokens[0], nullptr), nullptr);
	EXPECT_EQ(ObjectTestAccess::binding_count(object), 0u);
	EXPECT_FALSE(object->has_instance_binding(&tokens[0]));
	memdelete(object);
}

TEST_F(InstanceBindings, ArrayGrowsAtPowersOfTwo) {
	Object *object = memnew(Object);
	std::vector<const void *> arrays;
	for (int i = 0; i < 5; i++) {
		void *binding = object->get_instance_binding(&tokens[i], &callbacks);
		EXPECT_EQ(binding, &tokens[i] + 100);
		arrays.push_back(ObjectTestAccess::bindings(object));
	}
	EXPECT_EQ(binding_creates, 5);
	EXPECT_EQ(ObjectTestAccess::binding_count(object), 5u);
	// The fourth append fits in the four entries the third one made.
	EXPECT_EQ(arrays[3], arrays[2]);
	// The same token finds its binding again without creating one.
	EXPECT_EQ(object->get_instance_binding(&tokens[2], &callbacks), &tokens[2] + 100);
	EXPECT_EQ(binding_creates, 5);
	memdelete(object);
	EXPECT_EQ(binding_frees.size(), 5u);
}

TEST_F(InstanceBindings, FreeingTheMiddleEntryKeepsTheOthersInOrder) {
	Object *object = memnew(Object);
	for (int i = 0; i < 3; i++) {
		object->get_instance_binding(&tokens[i], &callbacks);
	}
	object->free_instance_binding(&tokens[1]);
	EXPECT_EQ(binding_frees.size(), 1u);
	ASSERT_EQ(ObjectTestAccess::binding_count(object), 2u);
	EXPECT_EQ(ObjectTestAccess::bindings(object)[0].token, &tokens[0]);
	EXPECT_EQ(ObjectTestAccess::bindings(object)[1].token, &tokens[2]);
	EXPECT_FALSE(object->has_instance_binding(&tokens[1]));
	object->free_instance_binding(&tokens[1]); // Gone: nothing happens.
	EXPECT_EQ(binding_frees.size(), 1u);
	memdelete(object);
	EXPECT_EQ(binding_frees.size(), 3u);
}

TEST_F(InstanceBindings, SetBindingTakesTheFirstEntryOnce) {
	Object *object = memnew(Object);
	int first = 0;
	int second = 0;
	object->set_instance_binding(&tokens[0], &first, &callbacks);
	EXPECT_EQ(object->get_instance_binding(&tokens[0], nullptr), &first);
	{
		ReportCapture capture;
		object->set_instance_binding(&tokens[1], &second, &callbacks);
		EXPECT_THAT(capture.errors, ElementsAre("E:set_instance_binding|Condition \"_instance_bindings != nullptr && _instance_bindings[0].binding != nullptr\" is true."));
	}
	EXPECT_EQ(object->get_instance_binding(&tokens[0], nullptr), &first);
	EXPECT_FALSE(object->has_instance_binding(&tokens[1]));
	memdelete(object);
}

} // namespace

namespace {

// Property hooks along a chain: the middle class declares none.
class PropertyBase : public Object {
	VLCLASS(PropertyBase, Object);

protected:
	bool _set(const StringName &p_name, const Variant &p_value) {
		trace.push_back("base:set");
		if (p_name == StringName("base_value")) {
			value = p_value;
			return true;
		}
		return false;
	}
	bool _get(const StringName &p_name, Variant &r_value) const {
		trace.push_back("base:get");
		if (p_name == StringName("shared")) {
			r_value = String("from base");
			return true;
		}
		return false;
	}
	void _get_property_list(List<PropertyInfo> *p_list) const { p_list->push_back(PropertyInfo(Variant::INT, "base_value")); }
	void _validate_property(PropertyInfo &p_property) const {
		trace.push_back("base:validate");
		p_property.hint_string = "base";
	}

public:
	Variant value;
};

class PropertyMiddle : public PropertyBase {
	VLCLASS(PropertyMiddle, PropertyBase);
};

class PropertyLeaf : public PropertyMiddle {
	VLCLASS(PropertyLeaf, PropertyMiddle);

protected:
	bool _set(const StringName &, const Variant &) {
		trace.push_back("leaf:set");
		return false;
	}
	bool _get(const StringName &p_name, Variant &r_value) const {
		trace.push_back("leaf:get");
		if (p_name == StringName("shared")) {
			r_value = String("from leaf");
			return true;
		}
		return false;
	}
	void _get_property_list(List<PropertyInfo> *p_list) const { p_list->push_back(PropertyInfo(Variant::STRING, "leaf_value")); }
	void _validate_property(PropertyInfo &p_property) const {
		trace.push_back("leaf:validate saw " + std::string(p_property.hint_string.utf8().get_data()));
		p_property.hint_string = "leaf";
	}

public:
	bool set_value(const StringName &p_name, const Variant &p_value) { return set_property_chain(p_name, p_value); }
	bool get_value(const StringName &p_name, Variant &r_value) const { return get_property_chain(p_name, r_value); }
	void list(List<PropertyInfo> *p_list, bool p_reversed) const { list_properties_chain(p_list, p_reversed); }
	void validate(PropertyInfo &p_property) const { validate_property_chain(p_property); }
};

// A WeakRef seen through Object's slots.
class WeakRefProbe : public WeakRef {
	VLCLASS(WeakRefProbe, WeakRef);

public:
	bool get_value(const StringName &p_name, Variant &r_value) const { return WeakRef::get_property_chain(p_name, r_value); }
	bool can_revert(const StringName &p_name) const { return WeakRef::property_revert_check_chain(p_name); }
	void list(List<PropertyInfo> *p_list, bool p_reversed) const { WeakRef::list_properties_chain(p_list, p_reversed); }
};

std::vector<std::string> entry_names(const List<PropertyInfo> &p_list) {
	std::vector<std::string> out;
	for (const PropertyInfo &info : p_list) {
		out.push_back(std::string(info.name.utf8().get_data()) + (info.usage == PROPERTY_USAGE_CATEGORY ? "*" : ""));
	}
	return out;
}

TEST_F(ObjectLifecycle, PropertyHooksRunInTheirOrders) {
	PropertyLeaf *object = memnew(PropertyLeaf);
	trace.clear();
	EXPECT_TRUE(object->set_value("base_value", 5));
	EXPECT_THAT(trace, ElementsAre("base:set")) << "writes start at the root and stop at the first taker";
	EXPECT_EQ(int(object->value), 5);

	trace.clear();
	EXPECT_FALSE(object->set_value("unknown", 1));
	EXPECT_THAT(trace, ElementsAre("base:set", "leaf:set"));

	trace.clear();
	Variant read;
	EXPECT_TRUE(object->get_value("shared", read));
	EXPECT_EQ(String(read), "from leaf");
	EXPECT_THAT(trace, ElementsAre("leaf:get"));

	trace.clear();
	PropertyInfo info(Variant::INT, "x");
	object->validate(info);
	EXPECT_THAT(trace, ElementsAre("base:validate", "leaf:validate saw base"));
	EXPECT_EQ(info.hint_string, "leaf");

	List<PropertyInfo> list;
	object->list(&list, false);
	EXPECT_THAT(entry_names(list), ElementsAre("PropertyBase*", "base_value", "PropertyMiddle*", "PropertyLeaf*", "leaf_value"));
	list.clear();
	object->list(&list, true);
	EXPECT_THAT(entry_names(list), ElementsAre("PropertyLeaf*", "leaf_value", "PropertyMiddle*", "PropertyBase*", "base_value"));
	memdelete(object);
}

TEST_F(ObjectLifecycle, WeakRefSlotsWithoutHooks) {
	Ref<WeakRefProbe> probe;
	probe.instantiate();
	Variant untouched = 42;
	EXPECT_FALSE(probe->get_value("anything", untouched));
	EXPECT_EQ(int(untouched), 42);
	EXPECT_FALSE(probe->can_revert("anything"));

	List<PropertyInfo> list;
	probe->list(&list, false);
	ASSERT_EQ(list.size(), 2);
	EXPECT_THAT(entry_names(list), ElementsAre("RefCounted*", "WeakRef*"));
	const PropertyInfo &category = list.front()->get();
	EXPECT_EQ(category.type, Variant::NIL);
	EXPECT_EQ(category.hint, PROPERTY_HINT_NONE);
	EXPECT_EQ(category.hint_string, "RefCounted");
	EXPECT_TRUE(category.class_name.is_empty());
	list.clear();
	probe->list(&list, true);
	EXPECT_THAT(entry_names(list), ElementsAre("WeakRef*", "RefCounted*"));
}

} // namespace

namespace {

// The lighter declaration: a marker and hooks, no type record of its own.
class LightOwner : public Object {
	VLCLASS_LIGHT(LightOwner, Object);

protected:
	void _notification(int p_what) { trace.push_back("light:" + std::to_string(p_what)); }
};

TEST_F(ObjectLifecycle, LighterDeclarationKeepsItsParentsRecord) {
	LightOwner *object = memnew(LightOwner);
	EXPECT_THAT(trace, ElementsAre("light:0"));
	EXPECT_EQ(object->get_class(), "Object");
	EXPECT_EQ(object->get_class_name(), StringName("Object"));
	EXPECT_EQ(object->get_vltype(), Object::get_vltype_static());
	Object *as_object = object;
	EXPECT_EQ(Object::cast_to<LightOwner>(as_object), object);
	EXPECT_TRUE(object->is_class_type_record(Object::get_class_ptr_static()));
	Object *plain = memnew(Object);
	EXPECT_EQ(Object::cast_to<LightOwner>(plain), nullptr);
	memdelete(plain);
	memdelete(object);
}

} // namespace
