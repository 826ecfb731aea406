#pragma once

// The wrapper of the engine's Texture2D class, the class a texture argument of a bound method must have.
//
// Made by its binding callbacks around an engine object; freed by the
// engine through them. Threads: as its engine object.

#include <velmor_cpp/classes/texture.h>

namespace velmor {

class Texture2D : public Texture {
	VELMOR_ENGINE_CLASS(Texture2D, Texture, "Texture2D")
};

} // namespace velmor
