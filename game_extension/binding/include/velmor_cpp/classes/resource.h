#pragma once

// The wrapper of the engine's Resource class, with its enumeration and the
// hooks of a library class derived from it (none is; the defaults do
// nothing and give the empty RID).
//
// Made by its binding callbacks around an engine object; freed by the
// engine through them. Threads: as its engine object.

#include <velmor_cpp/classes/ref.h>
#include <velmor_cpp/classes/ref_counted.h>
#include <velmor_cpp/variant/rid.h>

namespace velmor {

class Node;

class Resource : public RefCounted {
	VELMOR_ENGINE_CLASS(Resource, RefCounted, "Resource")

	enum DeepDuplicateMode {
		DEEP_DUPLICATE_NONE = 0,
		DEEP_DUPLICATE_INTERNAL = 1,
		DEEP_DUPLICATE_ALL = 2,
	};

	virtual void _setup_local_to_scene() {}
	virtual RID _get_rid() const { return RID(); }
	virtual void _reset_state() {}
	virtual void _set_path_cache(const String &p_path) const { (void)p_path; }

#include <velmor_cpp/classes/methods/resource.gen.inc>
};

} // namespace velmor
