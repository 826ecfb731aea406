#pragma once

// The wrapper of the engine's Resource class.
//
// Made by its binding callbacks around an engine object; freed by the
// engine through them. Threads: as its engine object.

#include <velmor_cpp/classes/ref_counted.h>

namespace velmor {

class Resource : public RefCounted {
	VELMOR_ENGINE_CLASS(Resource, RefCounted, "Resource")
};

} // namespace velmor
