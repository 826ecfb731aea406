#include <velmor_cpp/binding_init_object.h>

#include <velmor_cpp/core/class_db.h>
#include <velmor_cpp/core/error_macros.h>
#include <velmor_cpp/core/interface_state.h>

namespace velmor {

namespace {

// The level arrives from the runtime as a plain integer; anything outside the
// four levels would index past the counters.
bool check_level(VLExtensionInitializationLevel p_level, const char *p_function, int p_line) {
	if (p_level >= MODULE_INITIALIZATION_LEVEL_MAX) {
		err_print_error(p_function, __FILE__, p_line, "Condition \"static_cast<ModuleInitializationLevel>(p_level) >= MODULE_INITIALIZATION_LEVEL_MAX\" is true.");
		return false;
	}
	if (p_level < 0) {
		err_print_error(p_function, __FILE__, p_line, "Condition \"p_level < 0\" is true.");
		return false;
	}
	return true;
}

bool has_main_loop_callbacks(const BindingInitData *p_data) {
	const VLExtensionMainLoopCallbacks &callbacks = p_data->main_loop_callbacks;
	return callbacks.startup_func != nullptr || callbacks.shutdown_func != nullptr || callbacks.frame_func != nullptr;
}

} // namespace

void binding_initialize_level(void *p_userdata, VLExtensionInitializationLevel p_level) {
	if (!check_level(p_level, "initialize_level", __LINE__)) {
		return;
	}
	internal::current_level = p_level;

	BindingInitData *data = static_cast<BindingInitData *>(p_userdata);
	// The game's initializer runs first, at every level, even one that was
	// already initialized.
	if (data != nullptr && data->initializer != nullptr) {
		data->initializer(static_cast<ModuleInitializationLevel>(p_level));
	}

	// The library's own work for a level happens on its first initialization
	// only.
	if (internal::level_init_count[p_level] == 0) {
		ClassDB::initialize(p_level);
	}
	internal::level_init_count[p_level]++;

	if (p_level == MODULE_INITIALIZATION_LEVEL_CORE) {
		if (data != nullptr && has_main_loop_callbacks(data)) {
			internal::register_main_loop_callbacks(internal::library, &data->main_loop_callbacks);
		}
		return;
	}

	if (p_level == MODULE_INITIALIZATION_LEVEL_EDITOR) {
		internal::editor_register_get_classes_used_callback(internal::library, binding_classes_used_callback);
	}
}

void binding_deinitialize_level(void *p_userdata, VLExtensionInitializationLevel p_level) {
	if (!check_level(p_level, "deinitialize_level", __LINE__)) {
		return;
	}
	internal::current_level = p_level;

	BindingInitData *data = static_cast<BindingInitData *>(p_userdata);
	if (data != nullptr && data->terminator != nullptr) {
		data->terminator(static_cast<ModuleInitializationLevel>(p_level));
	}

	// Only the last deinitialization of a level undoes its work: the class
	// registry unregisters the classes of the level (and the editor plugin
	// list, once it exists, withdraws its plugins first).
	internal::level_init_count[p_level]--;
	if (internal::level_init_count[p_level] == 0) {
		ClassDB::deinitialize(p_level);
	}
}

void binding_classes_used_callback(VLExtensionTypePtr p_packed_string_array) {
	// Filled from the class registry's binding table once the registry and
	// the packed array wrappers exist; until then the library names no class.
	(void)p_packed_string_array;
}

} // namespace velmor
