#include "core/io/resource_uid.h"

ResourceUID *ResourceUID::singleton = nullptr;

ResourceUID::ID ResourceUID::text_to_id(const String &p_text) const {
	if (!p_text.begins_with("uid://") || p_text == "uid://<invalid>") {
		return INVALID_ID;
	}
	uint64_t id = 0;
	for (int i = 6; i < p_text.length(); i++) {
		const char32_t c = p_text[i];
		id *= 34;
		if (c >= U'a' && c <= U'z') {
			id += c - U'a';
		} else if (c >= U'0' && c <= U'9') {
			id += c - U'0' + 25;
		} else {
			return INVALID_ID;
		}
	}
	return ID(id & 0x7FFFFFFFFFFFFFFFULL);
}

bool ResourceUID::has_id(ID p_id) const {
	(void)p_id;
	return false;
}

String ResourceUID::get_id_path(ID p_id) const {
	ERR_FAIL_COND_V_MSG(p_id == INVALID_ID, String(), "Invalid UID.");
	return String();
}

String ResourceUID::uid_to_path(const String &p_uid) {
	ERR_FAIL_NULL_V(singleton, String());
	return singleton->get_id_path(singleton->text_to_id(p_uid));
}

String ResourceUID::ensure_path(const String &p_path) {
	return p_path.begins_with("uid://") ? uid_to_path(p_path) : p_path;
}

ResourceUID::ResourceUID() {
	ERR_FAIL_COND(singleton != nullptr);
	singleton = this;
}

ResourceUID::~ResourceUID() {
	if (singleton == this) {
		singleton = nullptr;
	}
}
