#include "core/object/class_db.h"

#include "core/object/ref_counted.h"
#include "object_test_utils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

class CallTarget : public Object {
	VLCLASS(CallTarget, Object);

public:
	int add(int p_a, int p_b) { return p_a + p_b; }

protected:
	static void _bind_methods() { ClassDB::bind_method("add", &CallTarget::add); }
};

// Answers every call with the code it is set to.
class AnsweringScript : public ScriptInstance {
public:
	Callable::CallError::Error answer = Callable::CallError::CALL_OK;
	bool has_method(const StringName &) const override { return true; }
	Variant call_method(const StringName &, const Variant **, int, Callable::CallError &r_error) override {
		r_error.error = answer;
		return "script";
	}
	void deliver_notification(int, bool) override {}
};

class ObjectCalls : public testing::Test {
protected:
	void SetUp() override {
		object_test_setup();
		CallTarget::initialize_class();
		WeakRef::initialize_class();
	}
};

Variant call(Object *p_object, const char *p_method, std::vector<Variant> p_arguments, Callable::CallError &r_error) {
	std::vector<const Variant *> pointers;
	for (const Variant &argument : p_arguments) {
		pointers.push_back(&argument);
	}
	return p_object->callp(p_method, pointers.data(), int(pointers.size()), r_error);
}

TEST_F(ObjectCalls, BoundMethodsByName) {
	CallTarget target;
	Callable::CallError error;
	EXPECT_EQ(int(call(&target, "add", { 2, 3 }, error)), 5);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	call(&target, "add", { 2 }, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS);
	EXPECT_EQ(call(&target, "nowhere", {}, error), Variant());
	EXPECT_EQ(error.error, Callable::CallError::CALL_ERROR_INVALID_METHOD);
}

TEST_F(ObjectCalls, TheScriptAnswersFirstUnlessItLacksTheMethod) {
	struct Case {
		Callable::CallError::Error script_code;
		const char *method;
		Variant result;
		Callable::CallError::Error code;
	};
	const Case cases[] = {
		{ Callable::CallError::CALL_OK, "add", "script", Callable::CallError::CALL_OK },
		{ Callable::CallError::CALL_ERROR_INVALID_ARGUMENT, "add", "script", Callable::CallError::CALL_ERROR_INVALID_ARGUMENT },
		{ Callable::CallError::CALL_ERROR_TOO_MANY_ARGUMENTS, "add", "script", Callable::CallError::CALL_ERROR_TOO_MANY_ARGUMENTS },
		{ Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS, "add", "script", Callable::CallError::CALL_ERROR_TOO_FEW_ARGUMENTS },
		{ Callable::CallError::CALL_ERROR_METHOD_NOT_CONST, "add", "script", Callable::CallError::CALL_ERROR_METHOD_NOT_CONST },
		{ Callable::CallError::CALL_ERROR_INVALID_METHOD, "add", 3, Callable::CallError::CALL_OK },
		{ Callable::CallError::CALL_ERROR_INVALID_METHOD, "nowhere", "script", Callable::CallError::CALL_ERROR_INVALID_METHOD },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(std::string(c.method) + " with script code " + std::to_string(int(c.script_code)));
		CallTarget *target = memnew(CallTarget);
		AnsweringScript *script = memnew(AnsweringScript);
		script->answer = c.script_code;
		ObjectTestAccess::set_script_instance(target, script);
		Callable::CallError error;
		EXPECT_EQ(call(target, c.method, { 1, 2 }, error), c.result);
		EXPECT_EQ(error.error, c.code);
		memdelete(target);
	}
}

TEST_F(ObjectCalls, ReferenceCountingIsCallableByName) {
	Ref<RefCounted> counted;
	counted.instantiate();
	Callable::CallError error;
	EXPECT_EQ(int(call(counted.ptr(), "get_reference_count", {}, error)), 1);
	EXPECT_TRUE(bool(call(counted.ptr(), "reference", {}, error)));
	EXPECT_EQ(counted->get_reference_count(), 2);
	EXPECT_FALSE(bool(call(counted.ptr(), "unreference", {}, error)));
	EXPECT_EQ(counted->get_reference_count(), 1);
	MethodInfo info;
	ASSERT_TRUE(ClassDB::get_method_info("WeakRef", "get_reference_count", &info));
	EXPECT_EQ(info.flags, uint32_t(METHOD_FLAG_NORMAL | METHOD_FLAG_CONST));
	EXPECT_TRUE(ClassDB::has_method("RefCounted", "init_ref", true));

	Ref<WeakRef> weak;
	weak.instantiate();
	weak->set_ref(counted);
	EXPECT_EQ(call(weak.ptr(), "get_ref", {}, error), Variant(counted.ptr()));
	ASSERT_TRUE(ClassDB::get_method_info("WeakRef", "get_ref", &info, true));
	EXPECT_EQ(info.return_value.usage, uint32_t(PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_NIL_IS_VARIANT));
}

} // namespace

namespace {

// No script language registers global classes yet: names that no class
// holds stay unknown to the class queries.
TEST(ScriptServer, NoGlobalClassesYet) {
	object_test_setup();
	EXPECT_FALSE(ScriptServer::is_global_class("ObjectCallsScriptClass"));
	EXPECT_EQ(ScriptServer::get_global_class_path("ObjectCallsScriptClass"), String());
}

} // namespace
