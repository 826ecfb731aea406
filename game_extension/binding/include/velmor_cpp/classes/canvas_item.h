#pragma once

// The wrapper of the engine's CanvasItem class, with its enumerations and
// the drawing hook of a library class derived from it (none is).
//
// Made by its binding callbacks around an engine object; freed by the
// engine through them. Threads: as its engine object.

#include <velmor_cpp/classes/multi_mesh.h>
#include <velmor_cpp/classes/node.h>
#include <velmor_cpp/classes/texture2d.h>
#include <velmor_cpp/variant/color.h>
#include <velmor_cpp/variant/rect2.h>
#include <velmor_cpp/variant/transform2d.h>
#include <velmor_cpp/variant/vector2.h>

namespace velmor {

class CanvasItem : public Node {
	VELMOR_ENGINE_CLASS(CanvasItem, Node, "CanvasItem")

	enum TextureFilter {
		TEXTURE_FILTER_PARENT_NODE = 0,
		TEXTURE_FILTER_NEAREST = 1,
		TEXTURE_FILTER_LINEAR = 2,
		TEXTURE_FILTER_NEAREST_WITH_MIPMAPS = 3,
		TEXTURE_FILTER_LINEAR_WITH_MIPMAPS = 4,
		TEXTURE_FILTER_NEAREST_WITH_MIPMAPS_ANISOTROPIC = 5,
		TEXTURE_FILTER_LINEAR_WITH_MIPMAPS_ANISOTROPIC = 6,
		TEXTURE_FILTER_MAX = 7,
	};
	enum TextureRepeat {
		TEXTURE_REPEAT_PARENT_NODE = 0,
		TEXTURE_REPEAT_DISABLED = 1,
		TEXTURE_REPEAT_ENABLED = 2,
		TEXTURE_REPEAT_MIRROR = 3,
		TEXTURE_REPEAT_MAX = 4,
	};
	enum ClipChildrenMode {
		CLIP_CHILDREN_DISABLED = 0,
		CLIP_CHILDREN_ONLY = 1,
		CLIP_CHILDREN_AND_DRAW = 2,
		CLIP_CHILDREN_MAX = 3,
	};

	virtual void _draw() {}

#include <velmor_cpp/classes/methods/canvas_item.gen.inc>
};

} // namespace velmor
