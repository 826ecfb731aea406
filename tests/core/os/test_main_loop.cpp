#include "core/os/main_loop.h"

#include "core/object/class_db.h"
#include "core/object/method_info.h"
#include "core/object/object_test_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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
