#pragma once

// The wrapper of the engine's Node class.
//
// Made by its binding callbacks around an engine object; freed by the
// engine through them. Threads: as its engine object.

#include <velmor_cpp/classes/object.h>

namespace velmor {

class Node : public Object {
	VELMOR_ENGINE_CLASS(Node, Object, "Node")
};

} // namespace velmor
