#include "core/config/project_settings.h"

#include "core/io/resource_uid.h"
#include "core/os/os.h"

ProjectSettings *ProjectSettings::singleton = nullptr;

// Every occurrence of the prefix is replaced, not only the leading one, as
// the stored paths of older projects rely on.
String ProjectSettings::globalize_path(const String &p_path) const {
	String path = p_path;
	if (path.begins_with("uid://")) {
		path = ResourceUID::uid_to_path(path);
	} else if (!path.begins_with("res://")) {
		if (path.begins_with("user://")) {
			const String data_dir = OS::get_singleton() ? OS::get_singleton()->get_user_data_dir() : String();
			return data_dir.is_empty() ? path.replace("user://", "") : path.replace("user:/", data_dir);
		}
		return path;
	}
	return _resource_path.is_empty() ? path.replace("res://", "") : path.replace("res:/", _resource_path);
}

Variant ProjectSettings::get_setting_with_override(const StringName &p_name) const {
	(void)p_name;
	return Variant();
}

bool ProjectSettings::has_custom_feature(const String &p_feature) const {
	(void)p_feature;
	return false;
}

ProjectSettings::ProjectSettings() {
	singleton = this;
}

ProjectSettings::~ProjectSettings() {
	if (singleton == this) {
		singleton = nullptr;
	}
}
