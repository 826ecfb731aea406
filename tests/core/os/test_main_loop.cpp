#include "core/os/main_loop.h"

#include "core/object/class_db.h"
#include "core/object/method_info.h"
#include "core/object/object_test_utils.h"
#include "core/object/virtual_call_doubles.h"
#include "core/variant/variant_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Reads a main loop's override slots. A pointer to a protected member taken
// through a derived class applies to any MainLoop.
class MainLoopSlots : public MainLoop {
public:
	static uintptr_t initialize(const MainLoop *p_loop) { return p_loop->*(&MainLoopSlots::_vlvirtual__initialize_cache); }
	static uintptr_t physics_process(const MainLoop *p_loop) { return p_loop->*(&MainLoopSlots::_vlvirtual__physics_process_cache); }
	static uintptr_t process(const MainLoop *p_loop) { return p_loop->*(&MainLoopSlots::_vlvirtual__process_cache); }
	static uintptr_t finalize(const MainLoop *p_loop) { return p_loop->*(&MainLoopSlots::_vlvirtual__finalize_cache); }
};

// The implementations of an extension class deriving from MainLoop. The
// step overrides answer `answer` in their result byte.
struct LoopExtension : ExtensionClassDouble {
	static inline uint8_t answer = 0;

	static void step(const char *p_name, const void *const *p_args, void *r_ret) {
		calls.push_back(p_name);
		received.push_back(*static_cast<const double *>(p_args[0]));
		*static_cast<uint8_t *>(r_ret) = answer;
	}
	static void physics_process(void *, const void *const *p_args, void *r_ret) { step("_physics_process", p_args, r_ret); }
	static void process(void *, const void *const *p_args, void *r_ret) { step("_process", p_args, r_ret); }
	static void plain(const char *p_name, const void *const *p_args, void *r_ret) {
		calls.push_back(p_args == nullptr && r_ret == nullptr ? p_name : "arguments or a result?");
	}
	static void initialize(void *, const void *const *p_args, void *r_ret) { plain("_initialize", p_args, r_ret); }
	static void finalize(void *, const void *const *p_args, void *r_ret) { plain("_finalize", p_args, r_ret); }
};

class MainLoopOverrides : public VirtualCallTest<MainLoop> {
protected:
	void SetUp() override {
		set_up_extension("MainLoopExtension", {
				{ "_initialize", reinterpret_cast<void *>(&LoopExtension::initialize) },
				{ "_physics_process", reinterpret_cast<void *>(&LoopExtension::physics_process) },
				{ "_process", reinterpret_cast<void *>(&LoopExtension::process) },
				{ "_finalize", reinterpret_cast<void *>(&LoopExtension::finalize) },
		});
		LoopExtension::answer = 0;
	}
};

// What a script's step override returns, and what the step answers.
TEST_F(MainLoopOverrides, AScriptStepAnswersWithTheTruthOfItsResult) {
	struct Case {
		Variant result;
		bool quit;
	};
	const Case cases[] = {
		{ Variant(), false }, // a function that returns nothing
		{ true, true },
		{ false, false },
		{ 1, true },
		{ 0, false },
		{ 0.5, true },
		{ "quit", true },
		{ "", false },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(utf8(String(c.result)));
		ScriptDouble *script = memnew(ScriptDouble);
		script->functions["_physics_process"] = { 1, c.result };
		script->functions["_process"] = { 1, c.result };
		MainLoop *loop = make(script, false);
		EXPECT_EQ(loop->physics_process(0.25), c.quit);
		EXPECT_EQ(loop->process(0.5), c.quit);
		EXPECT_THAT(script->calls, ElementsAre("_physics_process", "_process"));
		EXPECT_THAT(script->received, ElementsAre(Variant(0.25), Variant(0.5))) << "the step length as a float";
		memdelete(loop);
	}
}

TEST_F(MainLoopOverrides, AScriptThatCannotRunTheOverrideAsksNothing) {
	ScriptDouble *script = memnew(ScriptDouble);
	// Wrong arity: the call fails, and without an extension nothing else
	// is asked.
	script->functions["_process"] = { 2, true };
	script->functions["_initialize"] = { 0, true };
	MainLoop *loop = make(script, false);
	EXPECT_FALSE(loop->process(0.5));
	EXPECT_FALSE(loop->physics_process(0.5)) << "not defined at all";
	loop->initialize();
	EXPECT_THAT(script->calls, ElementsAre("_initialize"));
	EXPECT_EQ(MainLoopSlots::process(loop), 0u) << "no extension: no slot is filled";
	memdelete(loop);
}

TEST_F(MainLoopOverrides, TheExtensionAnswersWhatTheScriptDoesNotDefine) {
	ScriptDouble *script = memnew(ScriptDouble);
	script->functions["_initialize"] = { 0, Variant() };
	MainLoop *loop = make(script, true);

	loop->initialize();
	EXPECT_THAT(script->calls, ElementsAre("_initialize"));
	EXPECT_THAT(LoopExtension::calls, IsEmpty()) << "the script's override stands";

	LoopExtension::answer = 1;
	EXPECT_TRUE(loop->process(0.125));
	LoopExtension::answer = 0;
	EXPECT_FALSE(loop->physics_process(0.0625));
	EXPECT_THAT(LoopExtension::calls, ElementsAre("_process", "_physics_process"));
	EXPECT_THAT(LoopExtension::received, ElementsAre(Variant(0.125), Variant(0.0625)));
	EXPECT_EQ(MainLoopSlots::process(loop), reinterpret_cast<uintptr_t>(&LoopExtension::process));
	EXPECT_EQ(MainLoopSlots::physics_process(loop), reinterpret_cast<uintptr_t>(&LoopExtension::physics_process));
	EXPECT_EQ(MainLoopSlots::initialize(loop), 0u) << "never asked: the script answered";

	// Any non-zero byte is true.
	LoopExtension::answer = 0x80;
	EXPECT_TRUE(loop->process(0.125));
	memdelete(loop);
}

TEST_F(MainLoopOverrides, TheExtensionIsAskedByNameAndSignature) {
	MainLoop *loop = make(nullptr, true);
	loop->initialize();
	loop->physics_process(1.0);
	loop->process(1.0);

	// The descriptions the extension's implementations are filed under:
	// the step overrides take one float and return a bool, the others
	// take and return nothing.
	MethodInfo step;
	step.flags = METHOD_FLAG_VIRTUAL;
	step.return_value = PropertyInfo(Variant::BOOL);
	step.arguments.push_back(PropertyInfo(Variant::FLOAT));
	MethodInfo plain;
	plain.flags = METHOD_FLAG_VIRTUAL;
	const std::string step_hash = std::to_string(step.get_signature_hash());
	const std::string plain_hash = std::to_string(plain.get_signature_hash());
	EXPECT_THAT(LoopExtension::lookups, ElementsAre("_initialize#" + plain_hash, "_physics_process#" + step_hash, "_process#" + step_hash));
	EXPECT_THAT(LoopExtension::calls, ElementsAre("_initialize", "_physics_process", "_process"));
	memdelete(loop);
}

TEST_F(MainLoopOverrides, AnExtensionWithoutProcessIsAskedOnce) {
	LoopExtension::implementations.erase("_process");
	LoopExtension::answer = 1;
	MainLoop *loop = make(nullptr, true);
	for (int frame = 0; frame < 3; frame++) {
		EXPECT_FALSE(loop->process(0.016));
	}
	EXPECT_EQ(MainLoopSlots::process(loop), VLVIRTUAL_NONE);
	EXPECT_EQ(LoopExtension::lookups.size(), 1u) << "the marker answers later calls";
	EXPECT_THAT(LoopExtension::calls, IsEmpty());

	// The other slots are resolved on their own.
	EXPECT_EQ(MainLoopSlots::physics_process(loop), 0u);
	EXPECT_TRUE(loop->physics_process(0.016));
	memdelete(loop);
}

TEST_F(MainLoopOverrides, CallDataGoesThroughTheExtensionsCallback) {
	extension.get_virtual2 = nullptr;
	extension.get_virtual_call_data2 = &LoopExtension::lookup_hashed;
	extension.call_virtual_with_data = &LoopExtension::call_with_data;
	LoopExtension::answer = 1;
	MainLoop *loop = make(nullptr, true);
	EXPECT_TRUE(loop->physics_process(0.5));
	loop->finalize();
	EXPECT_THAT(LoopExtension::calls, ElementsAre("data:_physics_process", "_physics_process", "data:_finalize", "_finalize"));
	memdelete(loop);
}

TEST_F(MainLoopOverrides, FinalizeDetachesTheScript) {
	struct Case {
		const char *name;
		bool script_finalize;
		bool extension;
		std::vector<std::string> script_calls;
		std::vector<std::string> extension_calls;
	};
	const Case cases[] = {
		{ "the script's override, then detached", true, true, { "_finalize" }, {} },
		{ "no override anywhere, still detached", false, false, {}, {} },
		{ "the extension's override, then detached", false, true, {}, { "_finalize" } },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		LoopExtension::calls.clear();
		bool destroyed = false;
		std::vector<std::string> script_calls;
		ScriptDouble *script = memnew(ScriptDouble);
		script->destroyed = &destroyed;
		script->outliving_calls = &script_calls;
		if (c.script_finalize) {
			script->functions["_finalize"] = { 0, Variant() };
		}
		MainLoop *loop = make(script, c.extension);
		loop->finalize();
		EXPECT_EQ(script_calls, c.script_calls);
		EXPECT_TRUE(destroyed);
		EXPECT_EQ(loop->get_script_instance(), nullptr);
		EXPECT_EQ(LoopExtension::calls, c.extension_calls);
		memdelete(loop);
	}

	// Without a script, finalize only runs the extension's override.
	LoopExtension::calls.clear();
	MainLoop *loop = make(nullptr, true);
	loop->finalize();
	EXPECT_THAT(LoopExtension::calls, ElementsAre("_finalize"));
	memdelete(loop);
}

TEST_F(MainLoopOverrides, MadeByClassNameWithEmptySlots) {
	ClassDB::register_class<MainLoop>();
	Object *object = ClassDB::instantiate("MainLoop");
	MainLoop *loop = Object::cast_to<MainLoop>(object);
	ASSERT_NE(loop, nullptr);
	EXPECT_EQ(loop->get_class(), "MainLoop");
	EXPECT_EQ(MainLoopSlots::initialize(loop), 0u);
	EXPECT_EQ(MainLoopSlots::physics_process(loop), 0u);
	EXPECT_EQ(MainLoopSlots::process(loop), 0u);
	EXPECT_EQ(MainLoopSlots::finalize(loop), 0u);

	// No methods are bound: a script overrides by defining the function.
	List<MethodInfo> methods;
	ClassDB::get_method_list("MainLoop", &methods, true);
	EXPECT_TRUE(methods.is_empty());
	memdelete(object);
}

TEST(MainLoop, APlainMainLoopNeverAsksToQuit) {
	object_test_setup();
	MainLoop *loop = memnew(MainLoop);
	loop->initialize();
	for (int frame = 0; frame < 3; frame++) {
		loop->physics_step_begin();
		EXPECT_FALSE(loop->physics_process(1.0 / 60.0));
		loop->physics_step_end();
		EXPECT_FALSE(loop->process(0.016));
	}
	loop->finalize();
	EXPECT_EQ(loop->get_class(), "MainLoop");
	EXPECT_EQ(Object::cast_to<MainLoop>(static_cast<Object *>(loop)), loop);
	memdelete(loop);
}

TEST(MainLoop, RegistersItsNotificationsAndSignal) {
	object_test_setup();
	MainLoop::initialize_class();
	ASSERT_TRUE(ClassDB::class_exists("MainLoop"));
	EXPECT_EQ(ClassDB::get_parent_class("MainLoop"), StringName("Object"));

	const VLType *type = MainLoop::get_vltype_static();
	const char *names[] = {
		"NOTIFICATION_OS_MEMORY_WARNING",
		"NOTIFICATION_TRANSLATION_CHANGED",
		"NOTIFICATION_WM_ABOUT",
		"NOTIFICATION_CRASH",
		"NOTIFICATION_OS_IME_UPDATE",
		"NOTIFICATION_APPLICATION_RESUMED",
		"NOTIFICATION_APPLICATION_PAUSED",
		"NOTIFICATION_APPLICATION_FOCUS_IN",
		"NOTIFICATION_APPLICATION_FOCUS_OUT",
		"NOTIFICATION_TEXT_SERVER_CHANGED",
		"NOTIFICATION_APPLICATION_PIP_MODE_ENTERED",
		"NOTIFICATION_APPLICATION_PIP_MODE_EXITED",
	};
	std::vector<std::string> own;
	for (const auto &E : type->get_constant_map(true)) {
		own.push_back(String(E.key).utf8().get_data());
	}
	ASSERT_EQ(own.size(), 12u);
	for (int i = 0; i < 12; i++) {
		EXPECT_EQ(own[i], names[i]);
		EXPECT_EQ(type->get_constant_map(true)[StringName(names[i])], 2009 + i);
		// Plain constants: in no enumeration.
		EXPECT_EQ(type->find_constant_enum(StringName(names[i]), true), nullptr);
	}

	MethodInfo *const *signal = type->get_signal_map(true).get_or_null(StringName("on_request_permissions_result"));
	ASSERT_NE(signal, nullptr);
	ASSERT_EQ((*signal)->arguments.size(), 2);
	EXPECT_EQ((*signal)->arguments[0].name, "permission");
	EXPECT_EQ((*signal)->arguments[0].type, Variant::STRING);
	EXPECT_EQ((*signal)->arguments[1].name, "granted");
	EXPECT_EQ((*signal)->arguments[1].type, Variant::BOOL);
	EXPECT_EQ(type->get_signal_map(true).size(), 1u);
}

} // namespace
