#include "core/io/resource_loader.h"

Ref<Resource> ResourceLoader::load(const String &, const String &, CacheMode, Error *r_error) {
	if (r_error != nullptr) {
		*r_error = ERR_FILE_UNRECOGNIZED;
	}
	return Ref<Resource>();
}

bool ResourceLoader::exists(const String &, const String &) {
	return false;
}
