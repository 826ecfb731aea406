#pragma once

// The wrapper of the engine's Node2D class; an engine object of a class derived from Node2D that the library does not wrap gets this wrapper.
//
// Made by its binding callbacks around an engine object; freed by the
// engine through them. Threads: as its engine object.

#include <velmor_cpp/classes/canvas_item.h>

namespace velmor {

class Node2D : public CanvasItem {
	VELMOR_ENGINE_CLASS(Node2D, CanvasItem, "Node2D")
};

} // namespace velmor
