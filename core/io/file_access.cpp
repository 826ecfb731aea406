#include "core/io/file_access.h"

#include "core/config/project_settings.h"
#include "core/io/dir_access.h"
#include "core/io/file_access_compressed.h"
#include "core/io/file_access_encrypted.h"
#include "core/io/pack_registry.h"
#include "core/io/resource_uid.h"
#include "core/os/os.h"

FileAccess::CreateFunc FileAccess::create_func[ACCESS_MAX] = {};
bool FileAccess::save_and_swap = false;
thread_local Error FileAccess::last_file_open_error = OK;

// The script-facing methods are bound with the class registration.
void FileAccess::_bind_methods() {
}

FileAccess::CreateFunc FileAccess::get_create_func(AccessType p_access) {
	ERR_FAIL_INDEX_V(p_access, ACCESS_MAX, nullptr);
	return create_func[p_access];
}

Ref<FileAccess> FileAccess::create(AccessType p_access) {
	ERR_FAIL_INDEX_V(p_access, ACCESS_MAX, Ref<FileAccess>());
	ERR_FAIL_NULL_V(create_func[p_access], Ref<FileAccess>());

	Ref<FileAccess> ret = create_func[p_access]();
	ret->_set_access_type(p_access);
	return ret;
}

Ref<FileAccess> FileAccess::create_for_path(const String &p_path) {
	if (p_path.begins_with("res://") || p_path.begins_with("uid://")) {
		return create(ACCESS_RESOURCES);
	}
	if (p_path.begins_with("user://")) {
		return create(ACCESS_USERDATA);
	}
	if (p_path.begins_with("pipe://")) {
		return create(ACCESS_PIPE);
	}
	return create(ACCESS_FILESYSTEM);
}

// The packs answer only plain reads, and only while a registry is in use.
static PackRegistry *_active_pack_registry() {
	PackRegistry *packs = PackRegistry::get_singleton();
	return (packs && !packs->is_disabled()) ? packs : nullptr;
}

Ref<FileAccess> FileAccess::open(const String &p_path, int p_mode_flags, Error *r_error) {
	Ref<FileAccess> ret;
	PackRegistry *packs = _active_pack_registry();
	if (packs && !(p_mode_flags & WRITE) && !(p_mode_flags & SKIP_PACK)) {
		// A packed file that fails to open is not replaced by a file on
		// disk: the caller learns why it failed.
		Error err = OK;
		ret = packs->try_open_path(p_path, &err);
		if (ret.is_valid() || err != OK) {
			if (r_error) {
				*r_error = err;
			}
			if (err != OK) {
				ret.unref();
			}
			return ret;
		}
	}

	ret = create_for_path(p_path);
	if (ret.is_null()) {
		// The factory's own report says why; there is nothing to open.
		if (r_error) {
			*r_error = ERR_CANT_CREATE;
		}
		return ret;
	}
	const Error err = ret->open_internal(p_path, p_mode_flags & ~SKIP_PACK);
	if (r_error) {
		*r_error = err;
	}
	if (err != OK) {
		ret.unref();
	}
	return ret;
}

bool FileAccess::exists(const String &p_name) {
	PackRegistry *packs = _active_pack_registry();
	if (packs && packs->has_path(p_name)) {
		return true;
	}
	Ref<FileAccess> f = create_for_path(p_name);
	return f.is_valid() && f->file_exists(p_name);
}

String FileAccess::fix_path(const String &p_path) const {
	String r_path = p_path.replace_char(U'\\', U'/');

	switch (_access_type) {
		case ACCESS_RESOURCES: {
			const ProjectSettings *settings = ProjectSettings::get_singleton();
			if (!settings) {
				return r_path;
			}
			if (r_path.begins_with("uid://")) {
				const ResourceUID *uids = ResourceUID::get_singleton();
				const ResourceUID::ID uid = uids ? uids->text_to_id(r_path) : ResourceUID::INVALID_ID;
				if (uid != ResourceUID::INVALID_ID && uids->has_id(uid)) {
					r_path = uids->get_id_path(uid);
				} else {
					r_path = String();
				}
			}
			if (r_path.begins_with("res://")) {
				const String resource_path = settings->get_resource_path();
				if (!resource_path.is_empty()) {
					return r_path.replace("res:/", resource_path);
				}
				return r_path.replace("res://", "");
			}
		} break;
		case ACCESS_USERDATA: {
			if (r_path.begins_with("user://")) {
				const String data_dir = OS::get_singleton() ? OS::get_singleton()->get_user_data_dir() : String();
				if (!data_dir.is_empty()) {
					return r_path.replace("user:/", data_dir);
				}
				return r_path.replace("user://", "");
			}
		} break;
		default:
			break;
	}
	return r_path;
}

void FileAccess::_set_access_type(AccessType p_access) {
	_access_type = p_access;
}

Error FileAccess::reopen(const String &p_path, int p_mode_flags) {
	return open_internal(p_path, p_mode_flags);
}

PackedByteArray FileAccess::_get_extended_attribute(const String &p_file, const String &p_attribute_name) {
	(void)p_file;
	(void)p_attribute_name;
	return PackedByteArray();
}

Error FileAccess::_set_extended_attribute(const String &p_file, const String &p_attribute_name, const PackedByteArray &p_data) {
	(void)p_file;
	(void)p_attribute_name;
	(void)p_data;
	return ERR_UNAVAILABLE;
}

Error FileAccess::_remove_extended_attribute(const String &p_file, const String &p_attribute_name) {
	(void)p_file;
	(void)p_attribute_name;
	return ERR_UNAVAILABLE;
}

PackedStringArray FileAccess::_get_extended_attributes_list(const String &p_file) {
	(void)p_file;
	return PackedStringArray();
}

Ref<FileAccess> FileAccess::open_compressed(const String &p_path, int p_mode_flags, CompressionMode p_compress_mode) {
	Ref<FileAccessCompressed> fac;
	fac.instantiate();
	fac->setup_format("VCPF", Compression::Mode(p_compress_mode), 4096);
	last_file_open_error = fac->open_internal(p_path, p_mode_flags);
	if (last_file_open_error != OK) {
		return Ref<FileAccess>();
	}
	return fac;
}

namespace {

// The set-up that open_encrypted and open_encrypted_with_pass share: the
// base file first, then the encryption layer over it; WRITE_ENCRYPT only
// for exactly WRITE, every other mode reads.
template <typename Setup>
Ref<FileAccess> open_encrypted_over(const String &p_path, int p_mode_flags, Error &r_error, Setup p_setup) {
	Ref<FileAccess> f = FileAccess::open(p_path, p_mode_flags, &r_error);
	if (f.is_null()) {
		return f;
	}
	Ref<FileAccessEncrypted> fae;
	fae.instantiate();
	r_error = p_setup(fae, f, p_mode_flags == FileAccess::WRITE ? FileAccessEncrypted::MODE_WRITE_ENCRYPT : FileAccessEncrypted::MODE_READ_DECRYPT);
	if (r_error != OK) {
		return Ref<FileAccess>();
	}
	return fae;
}

} // namespace

Ref<FileAccess> FileAccess::open_encrypted(const String &p_path, int p_mode_flags, const Vector<uint8_t> &p_key, const Vector<uint8_t> &p_iv) {
	// A key or vector of the wrong size is refused before anything is
	// opened, so that a write never empties the file it would have
	// encrypted.
	if (p_key.size() != 32 || (!p_iv.is_empty() && p_iv.size() != 16)) {
		last_file_open_error = ERR_INVALID_PARAMETER;
		ERR_FAIL_COND_V(p_key.size() != 32, Ref<FileAccess>());
		ERR_FAIL_COND_V(p_iv.size() != 16, Ref<FileAccess>());
	}
	return open_encrypted_over(p_path, p_mode_flags, last_file_open_error, [&](Ref<FileAccessEncrypted> &p_fae, const Ref<FileAccess> &p_base, FileAccessEncrypted::Mode p_mode) {
		return p_fae->open_and_parse(p_base, p_key, p_mode, true, p_iv);
	});
}

Ref<FileAccess> FileAccess::open_encrypted_with_pass(const String &p_path, int p_mode_flags, const String &p_pass) {
	return open_encrypted_over(p_path, p_mode_flags, last_file_open_error, [&](Ref<FileAccessEncrypted> &p_fae, const Ref<FileAccess> &p_base, FileAccessEncrypted::Mode p_mode) {
		return p_fae->open_and_parse_password(p_base, p_pass, p_mode);
	});
}

Error FileAccess::get_open_error() {
	return last_file_open_error;
}

FileAccess::~FileAccess() {
	// The file kind's destructor has closed the file by now.
	if (_is_temp_file && !_temp_keep_after_use && exists(_temp_path)) {
		DirAccess::remove_absolute(_temp_path);
	}
}
