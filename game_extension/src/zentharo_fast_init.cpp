#include "zentharo_fast_init.h"

#include "entity_core.h"
#include "glow_batch.h"
#include "npc_batch.h"
#include "trail_core.h"
#include "zentharo_fast.h"

#include <velmor_cpp/core/class_db.h>

using namespace velmor;

// The five game classes exist from the scene level on, registered in this
// order; each binds its methods as it is registered. Every other level has
// nothing of the game's to do.
void game_level_initializer(ModuleInitializationLevel p_level) {
	if (p_level != MODULE_INITIALIZATION_LEVEL_SCENE) {
		return;
	}
	ClassDB::register_class<zentharo::EntityCore>();
	ClassDB::register_class<zentharo::ZentharoFast>();
	ClassDB::register_class<zentharo::GlowBatch>();
	ClassDB::register_class<zentharo::NpcBatch>();
	ClassDB::register_class<zentharo::TrailCore>();
}

// The binding layer unregisters the classes level by level itself.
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
