#include "core/os/main_loop.h"

#include "core/object/method_info.h"

// The four operations answer for a main loop without overrides. The script
// and extension overrides ("_initialize", "_physics_process", "_process",
// "_finalize", cached in the override slots) are dispatched here once the
// overridable-method call-out of the object model exists; finalize then
// also detaches the object's script.

void MainLoop::initialize() {
}

void MainLoop::physics_step_begin() {
}

bool MainLoop::physics_process(double p_time) {
	(void)p_time;
	return false;
}

void MainLoop::physics_step_end() {
}

bool MainLoop::process(double p_time) {
	(void)p_time;
	return false;
}

void MainLoop::finalize() {
}

void MainLoop::_bind_methods() {
	VLType *type = get_vltype_static();
	static const struct {
		const char *name;
		int64_t value;
	} notifications[] = {
		{ "NOTIFICATION_OS_MEMORY_WARNING", NOTIFICATION_OS_MEMORY_WARNING },
		{ "NOTIFICATION_TRANSLATION_CHANGED", NOTIFICATION_TRANSLATION_CHANGED },
		{ "NOTIFICATION_WM_ABOUT", NOTIFICATION_WM_ABOUT },
		{ "NOTIFICATION_CRASH", NOTIFICATION_CRASH },
		{ "NOTIFICATION_OS_IME_UPDATE", NOTIFICATION_OS_IME_UPDATE },
		{ "NOTIFICATION_APPLICATION_RESUMED", NOTIFICATION_APPLICATION_RESUMED },
		{ "NOTIFICATION_APPLICATION_PAUSED", NOTIFICATION_APPLICATION_PAUSED },
		{ "NOTIFICATION_APPLICATION_FOCUS_IN", NOTIFICATION_APPLICATION_FOCUS_IN },
		{ "NOTIFICATION_APPLICATION_FOCUS_OUT", NOTIFICATION_APPLICATION_FOCUS_OUT },
		{ "NOTIFICATION_TEXT_SERVER_CHANGED", NOTIFICATION_TEXT_SERVER_CHANGED },
		{ "NOTIFICATION_APPLICATION_PIP_MODE_ENTERED", NOTIFICATION_APPLICATION_PIP_MODE_ENTERED },
		{ "NOTIFICATION_APPLICATION_PIP_MODE_EXITED", NOTIFICATION_APPLICATION_PIP_MODE_EXITED },
	};
	for (const auto &notification : notifications) {
		type->bind_integer_constant(StringName(), notification.name, notification.value);
	}
	// Declared for scripts; nothing in the engine emits it.
	type->add_signal(MethodInfo("on_request_permissions_result", { PropertyInfo(Variant::STRING, "permission"), PropertyInfo(Variant::BOOL, "granted") }));
}
