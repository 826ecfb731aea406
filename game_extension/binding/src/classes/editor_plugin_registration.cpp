#include <velmor_cpp/classes/editor_plugin_registration.h>

#include <velmor_cpp/core/error_macros.h>
#include <velmor_cpp/variant/string.h>

namespace velmor {

namespace {

// The reports name this file and the lines the engine's own build gives
// them, so that they read the same wherever the library was built.
constexpr const char *SOURCE = "src/classes/editor_plugin_registration.cpp";

} // namespace

void EditorPlugins::add_plugin_class(const StringName &p_class_name) {
	if (plugin_classes.find(p_class_name) != -1) {
		err_print_error("add_plugin_class", SOURCE, 40, "Condition \"plugin_classes.find(p_class_name) != -1\" is true.", String("Editor plugin already registered: ") + String(p_class_name));
		return;
	}
	// A failed append is reported by the vector; the engine is told all the
	// same.
	plugin_classes.push_back(p_class_name);
	internal::editor_add_plugin(p_class_name._native_ptr());
}

void EditorPlugins::remove_plugin_class(const StringName &p_class_name) {
	const int64_t index = plugin_classes.find(p_class_name);
	if (index == -1) {
		err_print_error("remove_plugin_class", SOURCE, 47, "Condition \"index == -1\" is true.", String("Editor plugin is not registered: ") + String(p_class_name));
		return;
	}
	plugin_classes.remove_at(index);
	internal::editor_remove_plugin(p_class_name._native_ptr());
}

void editor_plugins_deinitialize(int32_t p_level) {
	if (p_level != INITIALIZATION_LEVEL_EDITOR) {
		return;
	}
	for (const StringName &name : EditorPlugins::plugin_classes) {
		internal::editor_remove_plugin(name._native_ptr());
	}
	EditorPlugins::plugin_classes.clear();
}

} // namespace velmor
