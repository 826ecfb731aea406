#pragma once

#include "core/object/object.h"
#include "core/string/ustring.h"

// The store of the project's settings and the mapping of the project's
// virtual paths. One object per process, reached through get_singleton();
// null until start-up makes it.
//
// So far it holds only what the file layer needs: the folder that "res://"
// stands for (empty until a project is located) and the turning of virtual
// paths into operating-system paths. The settings themselves, project
// loading and the script-facing methods arrive with the rest of the class.
//
// Made once with memnew by start-up and freed with memdelete at shut-down.
// Threads: read from any thread once the project is loaded.
class ProjectSettings : public Object {
	VLCLASS(ProjectSettings, Object);

	static ProjectSettings *singleton;

protected:
	// The absolute folder "res://" stands for; project loading sets it.
	String _resource_path;

public:
	static ProjectSettings *get_singleton() { return singleton; }

	String get_resource_path() const { return _resource_path; }
	// The value of a setting, preferring its variant for this platform's
	// feature tags. The store has no settings yet: every read gives nil.
	Variant get_setting_with_override(const StringName &p_name) const;
	// Whether the project's custom feature tags hold the tag; none yet.
	bool has_custom_feature(const String &p_feature) const;
	// "res://", "uid://" and "user://" paths as operating-system paths;
	// every other path unchanged.
	String globalize_path(const String &p_path) const;

	ProjectSettings();
	~ProjectSettings() override;
};
