#pragma once

// Resource: the base class of shareable, savable data.

#include "core/object/ref_counted.h"
#include "core/string/ustring.h"

// A shareable piece of data that can be saved, loaded and referenced by path.
//
// Loading, saving, paths and duplication arrive with the resource subsystem;
// until then a resource has no path and is never duplicated by the deep
// copies of containers (which share it, as they share every object).
//
// Ownership: reference counted: made with memnew into a Ref and freed by
// the last Ref.
// Threads: one resource is one thread's unless its owner serialises the
// calls; references may be taken and dropped on any thread.
class Resource : public RefCounted {
	VLCLASS(Resource, RefCounted);

public:
	// How deep copies of containers treat the resources they hold. The
	// numbers are published to scripts.
	enum DeepDuplicateMode : int32_t {
		DEEP_DUPLICATE_NONE,
		DEEP_DUPLICATE_INTERNAL,
		DEEP_DUPLICATE_ALL,
		RESOURCE_DEEP_DUPLICATE_MAX
	};

	// The path the resource was loaded from or saved to; empty while the
	// resource is not tied to a file.
	String get_path() const { return String(); }

	// Declares the file extension "res" for Resource. Every resource class
	// that declares no extension of its own runs it again when it
	// registers, which changes nothing (the first declaration of an
	// extension stays).
	static void register_base_extension();
	static void _register_custom_data() { register_base_extension(); }

	// Ends the deep copy of a value: releases the calling thread's table of
	// resources copied during it. Resources are not duplicated yet, so no
	// table is ever made and there is nothing to release.
	static void end_value_copy() {}

	Resource() { _add_ancestry(AncestralClass::RESOURCE); }
};
