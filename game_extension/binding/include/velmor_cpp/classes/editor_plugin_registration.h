#pragma once

// The library's classes that serve as editor plugins: a list kept in the
// order of addition, each name once, told to the engine as it is added and
// removed, and withdrawn as a whole when the library leaves the editor
// level. This library adds none, so only the withdrawal step runs.
//
// All operations are static; the list is process-wide, empty at load and
// released at unload. Threads: no lock; adding, removing and the withdrawal
// (run by the deinitialize callback on the engine's thread) must not run
// concurrently.

#include <velmor_cpp/core/interface_state.h>
#include <velmor_cpp/templates/vector.h>
#include <velmor_cpp/variant/string_name.h>

namespace velmor {

class EditorPlugins {
public:
	static inline Vector<StringName> plugin_classes;

	// Adds the name and tells the engine; a name already listed is reported
	// and changes nothing.
	static void add_plugin_class(const StringName &p_class_name);
	// Removes the name and tells the engine; a name not listed is reported
	// and changes nothing.
	static void remove_plugin_class(const StringName &p_class_name);
};

// Run by the deinitialize callback when a level is left for the last time,
// before the class registry's own deinitialization: at the editor level it
// tells the engine to remove every listed name, in list order, then empties
// the list. Any other level does nothing.
void editor_plugins_deinitialize(int32_t p_level);

} // namespace velmor
