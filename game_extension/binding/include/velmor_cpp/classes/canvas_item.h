#pragma once

// The wrapper of the engine's CanvasItem class.
//
// Made by its binding callbacks around an engine object; freed by the
// engine through them. Threads: as its engine object.

#include <velmor_cpp/classes/node.h>

namespace velmor {

class CanvasItem : public Node {
	VELMOR_ENGINE_CLASS(CanvasItem, Node, "CanvasItem")
};

} // namespace velmor
