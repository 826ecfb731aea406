#pragma once

// The wrapper of the engine's Sprite2D class.
//
// Made by its binding callbacks around an engine object; freed by the
// engine through them. Threads: as its engine object.

#include <velmor_cpp/classes/node2d.h>
#include <velmor_cpp/classes/texture2d.h>
#include <velmor_cpp/variant/vector2i.h>

namespace velmor {

class Sprite2D : public Node2D {
	VELMOR_ENGINE_CLASS(Sprite2D, Node2D, "Sprite2D")

#include <velmor_cpp/classes/methods/sprite2d.gen.inc>
};

} // namespace velmor
