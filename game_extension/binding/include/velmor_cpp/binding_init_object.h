#pragma once

// Start-up of the library and its initialization levels. The runtime calls
// the library's entry point once with the interface lookup function, the
// library handle and the extension initialization record; from then on it
// drives the library only through the two level callbacks written into that
// record.

#include <velmor_cpp/core/vlextension_interface.h>

#include <cstdint>

namespace velmor {

enum ModuleInitializationLevel : int32_t {
	MODULE_INITIALIZATION_LEVEL_CORE = INITIALIZATION_LEVEL_CORE,
	MODULE_INITIALIZATION_LEVEL_SERVERS = INITIALIZATION_LEVEL_SERVERS,
	MODULE_INITIALIZATION_LEVEL_SCENE = INITIALIZATION_LEVEL_SCENE,
	MODULE_INITIALIZATION_LEVEL_EDITOR = INITIALIZATION_LEVEL_EDITOR,
	MODULE_INITIALIZATION_LEVEL_MAX,
};

typedef void (*LevelCallback)(ModuleInitializationLevel p_level);

// What the entry point hands to the level callbacks as their userdata. Taken
// zero-filled from the process heap and kept until process exit.
struct BindingInitData {
	int32_t minimum_initialization_level;
	LevelCallback initializer;
	LevelCallback terminator;
	// startup, shutdown, frame: consecutive, so their address is the record
	// that register_main_loop_callbacks takes.
	VLExtensionMainLoopCallbacks main_loop_callbacks;
};

class BindingInitObject {
	VLExtensionInterfaceGetProcAddress get_proc_address;
	VLExtensionClassLibraryPtr library;
	VLExtensionInitialization *initialization;
	BindingInitData *init_data;

public:
	BindingInitObject(VLExtensionInterfaceGetProcAddress p_get_proc_address, VLExtensionClassLibraryPtr p_library, VLExtensionInitialization *r_initialization);

	void set_initializer(LevelCallback p_initializer);
	void set_terminator(LevelCallback p_terminator);
	void set_minimum_level(ModuleInitializationLevel p_level);
	void set_startup_callback(VLExtensionMainLoopStartupCallback p_callback);
	void set_shutdown_callback(VLExtensionMainLoopShutdownCallback p_callback);
	void set_frame_callback(VLExtensionMainLoopFrameCallback p_callback);

	BindingInitData *get_init_data() const { return init_data; }

	// Loads the interface (once per process) and fills the record.
	bool init() const;
};

bool binding_init_object_init(VLExtensionInterfaceGetProcAddress p_get_proc_address, VLExtensionClassLibraryPtr p_library, BindingInitData *p_init_data, VLExtensionInitialization *r_initialization);
bool binding_init(VLExtensionInterfaceGetProcAddress p_get_proc_address, VLExtensionClassLibraryPtr p_library, BindingInitData *p_init_data, VLExtensionInitialization *r_initialization);

// The runtime's level callbacks; p_userdata is the BindingInitData.
void binding_initialize_level(void *p_userdata, VLExtensionInitializationLevel p_level);
void binding_deinitialize_level(void *p_userdata, VLExtensionInitializationLevel p_level);

// Handed to the runtime at the editor level.
void binding_classes_used_callback(VLExtensionTypePtr p_packed_string_array);

} // namespace velmor
