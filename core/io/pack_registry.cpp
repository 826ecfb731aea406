#include "core/io/pack_registry.h"

#include "core/io/dir_access.h"
#include "core/io/file_access.h"

PackRegistry *PackRegistry::singleton = nullptr;

Ref<FileAccess> PackRegistry::try_open_path(const String &p_path) {
	(void)p_path;
	return Ref<FileAccess>();
}

bool PackRegistry::has_path(const String &p_path) {
	(void)p_path;
	return false;
}

Ref<DirAccess> PackRegistry::try_open_directory(const String &p_path) {
	(void)p_path;
	return Ref<DirAccess>();
}

bool PackRegistry::has_directory(const String &p_path) {
	return try_open_directory(p_path).is_valid();
}

PackRegistry::PackRegistry() {
	singleton = this;
}

PackRegistry::~PackRegistry() {
	if (singleton == this) {
		singleton = nullptr;
	}
}
