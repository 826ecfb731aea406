#pragma once

// The wrapper of the engine's Texture class, the base of Texture2D.
//
// Made by its binding callbacks around an engine object; freed by the
// engine through them. Threads: as its engine object.

#include <velmor_cpp/classes/resource.h>

namespace velmor {

class Texture : public Resource {
	VELMOR_ENGINE_CLASS(Texture, Resource, "Texture")
};

} // namespace velmor
