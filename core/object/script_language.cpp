#include "core/object/script_language.h"

// No script language can be registered yet, so the languages are never
// started and there is nobody to tell about threads.
static bool languages_started = false;

static thread_local bool thread_started = false;

void ScriptRegistry::enter_thread() {
	if (thread_started || !languages_started) {
		return;
	}
	// Each registered language prepares its per-thread state here.
	thread_started = true;
}

void ScriptRegistry::exit_thread() {
	if (!thread_started || !languages_started) {
		return;
	}
	// Each registered language drops its per-thread state here.
	thread_started = false;
}

bool ScriptRegistry::is_thread_started() {
	return thread_started;
}

bool ScriptServer::is_global_class(const StringName &) {
	return false;
}

String ScriptServer::get_global_class_path(const String &) {
	return String();
}
