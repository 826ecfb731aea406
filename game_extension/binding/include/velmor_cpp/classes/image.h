#pragma once

// The wrapper of the engine's Image class: no methods of its own, only the
// class of Texture2D's get_image result.
//
// Made by its binding callbacks around an engine object; freed by the
// engine through them. Threads: as its engine object.

#include <velmor_cpp/classes/resource.h>

namespace velmor {

class Image : public Resource {
	VELMOR_ENGINE_CLASS(Image, Resource, "Image")
};

} // namespace velmor
