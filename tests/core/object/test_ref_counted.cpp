#include "core/object/ref_counted.h"

#include "object_test_utils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using testing::ElementsAre;

namespace {

std::vector<std::string> events;

class Counted : public RefCounted {
	VLCLASS(Counted, RefCounted);

protected:
	void _notification(int p_what) {
		if (p_what == NOTIFICATION_POSTINITIALIZE) {
			events.push_back("postinitialize at " + std::to_string(get_reference_count()));
		} else if (p_what == NOTIFICATION_PREDELETE) {
			events.push_back("predelete");
		}
	}

public:
	~Counted() override { events.push_back("destroyed"); }
};

class CountingScript : public ScriptInstance {
public:
	bool allow_free = true;
	bool has_method(const StringName &) const override { return false; }
	Variant call_method(const StringName &, const Variant **, int, Callable::CallError &r_error) override {
		r_error.error = Callable::CallError::CALL_ERROR_INVALID_METHOD;
		return Variant();
	}
	void deliver_notification(int, bool) override {}
	void on_refcount_incremented() override { events.push_back("script +"); }
	bool on_refcount_decremented() override {
		events.push_back("script -");
		return allow_free;
	}
};

bool binding_allows_free = true;
bool binding_reference(void *, void *, bool p_reference) {
	events.push_back(p_reference ? "binding +" : "binding -");
	return p_reference || binding_allows_free;
}

void extension_reference(void *) {
	events.push_back("extension +");
}

void extension_unreference(void *) {
	events.push_back("extension -");
}

class RefCounting : public ObjectTest {
protected:
	void SetUp() override {
		ObjectTest::SetUp();
		events.clear();
		binding_allows_free = true;
	}
};

TEST_F(RefCounting, HandlesCountAndAnnounceTheCrossings) {
	Counted *object = memnew(Counted);
	events.clear();
	CountingScript *script = memnew(CountingScript);
	ObjectTestAccess::set_script_instance(object, script);

	Ref<Counted> first(object);
	EXPECT_EQ(object->get_reference_count(), 1);
	EXPECT_THAT(events, ElementsAre("script +", "script -")) << "the initial claim passes through 2 and back";
	events.clear();
	{
		Ref<Counted> copy = first;
		EXPECT_EQ(object->get_reference_count(), 2);
		EXPECT_THAT(events, ElementsAre("script +"));
		Ref<Counted> third = copy;
		EXPECT_EQ(object->get_reference_count(), 3);
		EXPECT_THAT(events, ElementsAre("script +")) << "2 to 3 is not announced";
	}
	EXPECT_EQ(object->get_reference_count(), 1);
	EXPECT_THAT(events, ElementsAre("script +", "script -"));
	events.clear();
	first.unref();
	EXPECT_THAT(events, ElementsAre("script -", "predelete", "destroyed"));
	EXPECT_TRUE(first.is_null());
}

TEST_F(RefCounting, InitRefClaimsOnlyOnce) {
	Counted *object = memnew(Counted);
	EXPECT_EQ(object->get_reference_count(), 1);
	EXPECT_TRUE(object->init_ref());
	EXPECT_EQ(object->get_reference_count(), 1);
	EXPECT_TRUE(object->init_ref());
	EXPECT_EQ(object->get_reference_count(), 2);

	// Re-armed, the next claim adds nothing.
	object->rearm_init_ref();
	EXPECT_TRUE(object->init_ref());
	EXPECT_EQ(object->get_reference_count(), 2);

	EXPECT_FALSE(object->unreference());
	EXPECT_TRUE(object->unreference());
	EXPECT_EQ(object->get_reference_count(), 0);
	EXPECT_FALSE(object->reference()) << "a count that reached 0 is never raised";
	EXPECT_EQ(object->get_reference_count(), 0);
	EXPECT_FALSE(object->init_ref());
	memdelete(object);
}

TEST_F(RefCounting, InstantiateClaimsBeforePostinitialize) {
	Ref<Counted> handle;
	handle.instantiate();
	ASSERT_TRUE(handle.is_valid());
	EXPECT_EQ(handle->get_reference_count(), 1);
	EXPECT_THAT(events, ElementsAre("postinitialize at 1"));
	events.clear();
	handle.instantiate(); // The previous object goes.
	EXPECT_THAT(events, ElementsAre("postinitialize at 1", "predelete", "destroyed"));
	events.clear();
	handle = Ref<Counted>();
	EXPECT_THAT(events, ElementsAre("predelete", "destroyed"));
}

TEST_F(RefCounting, BindingAndExtensionAreToldAndMayVeto) {
	Counted *object = memnew(Counted);
	ObjectVLExtension extension;
	extension.reference = extension_reference;
	extension.unreference = extension_unreference;
	int instance = 0;
	ObjectTestAccess::set_extension(object, &extension, &instance);
	char token = 0;
	int wrapper = 0;
	InstanceBindingCallbacks callbacks{ nullptr, nullptr, binding_reference };
	object->set_instance_binding(&token, &wrapper, &callbacks);

	Ref<Counted> handle(object);
	events.clear();
	Ref<Counted> copy = handle;
	EXPECT_THAT(events, ElementsAre("extension +", "binding +"));
	events.clear();
	copy.unref();
	EXPECT_THAT(events, ElementsAre("extension -", "binding -"));

	events.clear();
	binding_allows_free = false;
	handle.unref();
	EXPECT_THAT(events, ElementsAre("extension -", "binding -")) << "the veto keeps the object";
	EXPECT_EQ(object->get_reference_count(), 0);
	EXPECT_FALSE(object->reference());
	ObjectTestAccess::set_extension(object, nullptr, nullptr);
	memdelete(object);
}

TEST_F(RefCounting, ScriptVetoKeepsTheObjectAtZero) {
	Counted *object = memnew(Counted);
	CountingScript *script = memnew(CountingScript);
	script->allow_free = false;
	ObjectTestAccess::set_script_instance(object, script);
	Ref<Counted> handle(object);
	events.clear();
	handle.unref();
	EXPECT_THAT(events, ElementsAre("script -"));
	EXPECT_EQ(ObjectDB::get_instance(object->get_instance_id()), object);
	memdelete(object);
}

TEST_F(RefCounting, HandlesFromValues) {
	Ref<Counted> handle;
	handle.instantiate();
	Counted *object = handle.ptr();
	{
		Variant value = handle;
		EXPECT_EQ(object->get_reference_count(), 2);
		Ref<RefCounted> base(value);
		EXPECT_EQ(base.ptr(), object);
		EXPECT_EQ(object->get_reference_count(), 3);
		Ref<WeakRef> wrong(value);
		EXPECT_TRUE(wrong.is_null()) << "not a WeakRef";
		base = Variant();
		EXPECT_TRUE(base.is_null());
		EXPECT_EQ(object->get_reference_count(), 2);
	}
	EXPECT_EQ(object->get_reference_count(), 1);
}

TEST_F(RefCounting, ConcurrentReferencesBalance) {
	Ref<Counted> handle;
	handle.instantiate();
	std::vector<std::thread> threads;
	for (int t = 0; t < 4; t++) {
		threads.emplace_back([&handle]() {
			for (int i = 0; i < 2000; i++) {
				Ref<Counted> copy = handle;
			}
		});
	}
	for (std::thread &thread : threads) {
		thread.join();
	}
	EXPECT_EQ(handle->get_reference_count(), 1);
}

TEST_F(RefCounting, WeakReferences) {
	Ref<WeakRef> never_set;
	never_set.instantiate();
	EXPECT_EQ(never_set->get_ref().get_type(), Variant::NIL);

	Object *plain = memnew(Object);
	Ref<WeakRef> to_plain;
	to_plain.instantiate();
	to_plain->set_obj(plain);
	EXPECT_EQ(to_plain->get_ref().get_validated_object(), plain);
	memdelete(plain);
	EXPECT_EQ(to_plain->get_ref().get_type(), Variant::NIL) << "a deleted object yields nil";

	Ref<Counted> held;
	held.instantiate();
	Ref<WeakRef> to_held;
	to_held.instantiate();
	to_held->set_ref(held);
	EXPECT_EQ(held->get_reference_count(), 1) << "weak references do not count";
	EXPECT_EQ(to_held->get_ref().get_validated_object(), held.ptr());
	EXPECT_EQ(held->get_reference_count(), 1);
	held.unref();
	EXPECT_EQ(to_held->get_ref().get_type(), Variant::NIL);
}

TEST_F(RefCounting, WeakReferenceToAnUnclaimedObjectHandsOverItsInitialReference) {
	Counted *object = memnew(Counted);
	Ref<WeakRef> weak;
	weak.instantiate();
	weak->set_obj(object);
	events.clear();
	{
		Variant value = weak->get_ref();
		EXPECT_EQ(value.get_validated_object(), object);
		EXPECT_EQ(object->get_reference_count(), 1);
	}
	EXPECT_THAT(events, ElementsAre("predelete", "destroyed"));
	EXPECT_EQ(weak->get_ref().get_type(), Variant::NIL);
}

TEST_F(RefCounting, WeakReferenceToADyingObjectIsAnEmptyObjectValue) {
	Counted *object = memnew(Counted);
	Ref<WeakRef> weak;
	weak.instantiate();
	weak->set_obj(object);
	EXPECT_TRUE(object->init_ref());
	EXPECT_TRUE(object->unreference()); // Count 0: on its way out.
	const Variant value = weak->get_ref();
	EXPECT_EQ(value.get_type(), Variant::OBJECT);
	EXPECT_EQ(value.get_validated_object(), nullptr);
	memdelete(object);
}

} // namespace
