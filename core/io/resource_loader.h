#pragma once

#include "core/error/error_list.h"
#include "core/io/resource.h"
#include "core/string/ustring.h"

// Loads resources by path through the format loaders that register
// themselves, with a cache of what was loaded.
//
// No format loader exists yet, so nothing can be loaded: load answers an
// empty reference and ERR_FILE_UNRECOGNIZED for every path, and exists
// answers false.
//
// Static; any thread may load.
class ResourceLoader {
public:
	enum CacheMode {
		CACHE_MODE_IGNORE,
		CACHE_MODE_REUSE,
		CACHE_MODE_REPLACE,
		CACHE_MODE_IGNORE_DEEP,
		CACHE_MODE_REPLACE_DEEP,
	};

	// The resource at p_path, or an empty reference with r_error set.
	static Ref<Resource> load(const String &p_path, const String &p_type_hint = String(), CacheMode p_cache_mode = CACHE_MODE_REUSE, Error *r_error = nullptr);
	// Whether a format loader recognises a resource at p_path (of the type
	// p_type_hint, when given).
	static bool exists(const String &p_path, const String &p_type_hint = String());
};
