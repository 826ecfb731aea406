#pragma once

#include "core/object/object.h"
#include "core/string/ustring.h"

// The table of resource identifiers: 64-bit numbers that name resource
// files wherever they lie, written as "uid://" texts. One object per
// process, reached through get_singleton(); null until start-up makes it.
//
// So far it holds the text form and the lookups the file layer needs; the
// table itself (adding identifiers, the cache file) arrives with the
// resource subsystem, so no identifier is known yet and every lookup of a
// valid one finds nothing.
//
// Made once with memnew by the core type registration and freed with
// memdelete at shut-down. Threads: any thread may call it.
class ResourceUID : public Object {
	VLCLASS(ResourceUID, Object);

	static ResourceUID *singleton;

public:
	typedef int64_t ID;
	static constexpr ID INVALID_ID = -1;

	static ResourceUID *get_singleton() { return singleton; }

	// The number written after "uid://" in base 34 ("a" to "y", then "0"
	// to "8"); INVALID_ID for any other text and for "uid://<invalid>".
	ID text_to_id(const String &p_text) const;
	bool has_id(ID p_id) const;
	// The registered path; empty for an unknown identifier, and reported
	// for INVALID_ID.
	String get_id_path(ID p_id) const;

	// get_id_path of the identifier a "uid://" text names.
	static String uid_to_path(const String &p_uid);
	// uid_to_path of a "uid://" text; any other path unchanged.
	static String ensure_path(const String &p_path);

	ResourceUID();
	~ResourceUID() override;
};
