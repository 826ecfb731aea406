#pragma once

// The wrapper of the engine's MultiMesh class, with its enumerations.
//
// Made by its binding callbacks around an engine object; freed by the
// engine through them. Threads: as its engine object.

#include <velmor_cpp/classes/resource.h>
#include <velmor_cpp/variant/aabb.h>
#include <velmor_cpp/variant/color.h>
#include <velmor_cpp/variant/packed_arrays.h>
#include <velmor_cpp/variant/transform2d.h>
#include <velmor_cpp/variant/transform3d.h>

namespace velmor {

class MultiMesh : public Resource {
	VELMOR_ENGINE_CLASS(MultiMesh, Resource, "MultiMesh")

	enum TransformFormat {
		TRANSFORM_2D = 0,
		TRANSFORM_3D = 1,
	};
	enum PhysicsInterpolationQuality {
		INTERP_QUALITY_FAST = 0,
		INTERP_QUALITY_HIGH = 1,
	};

#include <velmor_cpp/classes/methods/multi_mesh.gen.inc>
};

} // namespace velmor
