#pragma once

// The wrapper of the engine's Node class, with its enumerations and the
// hooks through which a library class derived from it would answer the
// engine's overridable Node virtuals (none does; the defaults do nothing).
//
// Made by its binding callbacks around an engine object; freed by the
// engine through them. Threads: as its engine object.

#include <velmor_cpp/classes/object.h>
#include <velmor_cpp/variant/packed_arrays.h>
#include <velmor_cpp/variant/rid.h>

namespace velmor {

class Node : public Object {
	VELMOR_ENGINE_CLASS(Node, Object, "Node")

	enum ProcessMode {
		PROCESS_MODE_INHERIT = 0,
		PROCESS_MODE_PAUSABLE = 1,
		PROCESS_MODE_WHEN_PAUSED = 2,
		PROCESS_MODE_ALWAYS = 3,
		PROCESS_MODE_DISABLED = 4,
	};
	enum ProcessThreadGroup {
		PROCESS_THREAD_GROUP_INHERIT = 0,
		PROCESS_THREAD_GROUP_MAIN_THREAD = 1,
		PROCESS_THREAD_GROUP_SUB_THREAD = 2,
	};
	// Flags.
	enum ProcessThreadMessages {
		FLAG_PROCESS_THREAD_MESSAGES = 1,
		FLAG_PROCESS_THREAD_MESSAGES_PHYSICS = 2,
		FLAG_PROCESS_THREAD_MESSAGES_ALL = 3,
	};
	enum PhysicsInterpolationMode {
		PHYSICS_INTERPOLATION_MODE_INHERIT = 0,
		PHYSICS_INTERPOLATION_MODE_ON = 1,
		PHYSICS_INTERPOLATION_MODE_OFF = 2,
	};
	enum InternalMode {
		INTERNAL_MODE_DISABLED = 0,
		INTERNAL_MODE_FRONT = 1,
		INTERNAL_MODE_BACK = 2,
	};
	enum AutoTranslateMode {
		AUTO_TRANSLATE_MODE_INHERIT = 0,
		AUTO_TRANSLATE_MODE_ALWAYS = 1,
		AUTO_TRANSLATE_MODE_DISABLED = 2,
	};

	virtual void _process(double p_delta) { (void)p_delta; }
	virtual void _physics_process(double p_delta) { (void)p_delta; }
	virtual void _enter_tree() {}
	virtual void _exit_tree() {}
	virtual void _ready() {}
	virtual PackedStringArray _get_configuration_warnings() const { return PackedStringArray(); }
	virtual PackedStringArray _get_accessibility_configuration_warnings() const { return PackedStringArray(); }
	virtual RID _get_focused_accessibility_element() const { return RID(); }

#include <velmor_cpp/classes/methods/node.gen.inc>
};

} // namespace velmor
