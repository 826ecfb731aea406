#include "zentharo_fast_init.h"

using namespace velmor;

void game_level_initializer(ModuleInitializationLevel p_level) {
	if (p_level != MODULE_INITIALIZATION_LEVEL_SCENE) {
		return;
	}
	// The five game classes register here, at the scene level, once the
	// class registry and the game classes are part of the library.
}

void game_level_terminator(ModuleInitializationLevel p_level) {
	(void)p_level;
}

// The library's only export.
extern "C" VLEXTENSION_EXPORT VLExtensionBool zentharo_fast_init(VLExtensionInterfaceGetProcAddress p_get_proc_address, VLExtensionClassLibraryPtr p_library, VLExtensionInitialization *r_initialization) {
	BindingInitObject init_object(p_get_proc_address, p_library, r_initialization);
	init_object.set_initializer(game_level_initializer);
	init_object.set_terminator(game_level_terminator);
	init_object.set_minimum_level(MODULE_INITIALIZATION_LEVEL_SCENE);
	return init_object.init();
}
