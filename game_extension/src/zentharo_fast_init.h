#pragma once

#include <velmor_cpp/binding_init_object.h>

// The game's level callbacks, set by the entry point.
void game_level_initializer(velmor::ModuleInitializationLevel p_level);
void game_level_terminator(velmor::ModuleInitializationLevel p_level);

extern "C" VLEXTENSION_EXPORT VLExtensionBool zentharo_fast_init(VLExtensionInterfaceGetProcAddress p_get_proc_address, VLExtensionClassLibraryPtr p_library, VLExtensionInitialization *r_initialization);
