#include "core/os/main_loop.h"

#include "core/object/method_info.h"

// Each overridable operation asks the object's script first and then its
// native extension class; the extension's answer is looked up once per
// object. Without either, the base does nothing and never asks to quit.

void MainLoop::initialize() {
	_vlvirtual__initialize_call();
}

void MainLoop::physics_step_begin() {
}

bool MainLoop::physics_process(double p_time) {
	bool quit = false;
	_vlvirtual__physics_process_call(p_time, quit);
	return quit;
}

void MainLoop::physics_step_end() {
}

bool MainLoop::process(double p_time) {
	bool quit = false;
	_vlvirtual__process_call(p_time, quit);
	return quit;
}

void MainLoop::finalize() {
	_vlvirtual__finalize_call();
	// The script goes with the loop it drove, whether or not it had
	// "_finalize"; its instance must not outlive the shut-down that
	// follows.
	if (get_script_instance() != nullptr) {
		set_script(Variant());
	}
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
