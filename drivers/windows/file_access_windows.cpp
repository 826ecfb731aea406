#include "drivers/windows/file_access_windows.h"

#include "core/os/os.h"
#include "core/string/print_string.h"
#include "drivers/windows/windows_paths.h"

#include <cerrno>
#include <share.h>

HashSet<String> FileAccessWindows::reserved_names;

namespace {

// A query path without a final backslash (a root like "\" keeps it).
String _query_path(const String &p_native_path) {
	if (p_native_path.length() > 1 && p_native_path.ends_with("\\")) {
		return p_native_path.substr(0, p_native_path.length() - 1);
	}
	return p_native_path;
}

// 100-nanosecond ticks since 1601 as Unix seconds; 0 before 1970.
uint64_t _unix_seconds(const FILETIME &p_time) {
	const uint64_t ticks = (uint64_t(p_time.dwHighDateTime) << 32) | p_time.dwLowDateTime;
	if (ticks < 116444736000000000ULL) {
		return 0;
	}
	return ticks / 10000000ULL - 11644473600ULL;
}

} // namespace

// ---- Class-wide state ----

void FileAccessWindows::initialize() {
	static const char *const names[] = {
		"con", "prn", "aux", "nul",
		"com0", "com1", "com2", "com3", "com4", "com5", "com6", "com7", "com8", "com9",
		"lpt0", "lpt1", "lpt2", "lpt3", "lpt4", "lpt5", "lpt6", "lpt7", "lpt8", "lpt9"
	};
	for (const char *name : names) {
		reserved_names.insert(name);
	}
	// The ports with a superscript digit one, two or three.
	for (const char32_t digit : { U'\u00B9', U'\u00B2', U'\u00B3' }) {
		reserved_names.insert(String("com") + digit);
		reserved_names.insert(String("lpt") + digit);
	}

	_setmaxstdio(8192);
	if (is_print_verbose_enabled()) {
		print_line(vformat("Maximum number of file handles: %d", _getmaxstdio()));
	}
}

void FileAccessWindows::finalize() {
	reserved_names.clear();
}

bool FileAccessWindows::is_reserved_path(const String &p_path) {
	String file = p_path.get_file().to_lower();
	if (!file.is_empty() && (file.ends_with(".") || file.ends_with(" "))) {
		return true;
	}
	const int dot = file.find_char(U'.');
	if (dot != -1) {
		file = file.substr(0, dot);
	}
	return reserved_names.has(file);
}

Error FileAccessWindows::create_numbered_temp(const String &p_native_path, String &r_temp_path) {
	uint64_t counter = OS::get_singleton() ? OS::get_singleton()->get_ticks_usec() : 0;
	for (;; counter++) {
		const String candidate = p_native_path + itos(int64_t(counter)) + ".tmp";
		const HANDLE handle = CreateFileW(WIDE(candidate), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
		if (handle != INVALID_HANDLE_VALUE) {
			CloseHandle(handle);
			r_temp_path = candidate;
			return OK;
		}
		const DWORD error = GetLastError();
		if (error != ERROR_FILE_EXISTS && error != ERROR_SHARING_VIOLATION) {
			return FAILED;
		}
	}
}

FileAccessWindows::~FileAccessWindows() {
	_close();
}

// ---- Paths ----

String FileAccessWindows::fix_path(const String &p_path) const {
	String path = FileAccess::fix_path(p_path);
	if (path.is_relative_path()) {
		path = native_to_engine_path(current_directory_native()).path_join(path);
	}
	path = path.simplify_path().replace_char(U'/', U'\\');
	if (!path.is_network_share_path() && !path.begins_with("\\\\?\\")) {
		path = "\\\\?\\" + path;
	}
	return path;
}

String FileAccessWindows::get_path() const {
	return _source_path;
}

String FileAccessWindows::get_path_absolute() const {
	return native_to_engine_path(_native_path);
}

// ---- Opening and closing ----

Error FileAccessWindows::open_internal(const String &p_path, int p_mode_flags) {
	if (is_reserved_path(p_path)) {
		return ERR_INVALID_PARAMETER;
	}

	_close();

	_source_path = p_path;
	_native_path = fix_path(p_path);

	const wchar_t *mode;
	switch (p_mode_flags) {
		case READ:
			mode = L"rb";
			break;
		case WRITE:
			mode = L"wb";
			break;
		case READ_WRITE:
			mode = L"rb+";
			break;
		case WRITE_READ:
			mode = L"wb+";
			break;
		default:
			return ERR_INVALID_PARAMETER;
	}

	// A bare drive or a directory is no file.
	if (_native_path.ends_with(":\\") || _native_path.ends_with(":")) {
		return ERR_FILE_CANT_OPEN;
	}
	const DWORD attributes = GetFileAttributesW(WIDE(_native_path));
	if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
		return ERR_FILE_CANT_OPEN;
	}

	const bool swap = is_save_and_swap_enabled();
	if (swap && p_mode_flags == WRITE) {
		// The target is only replaced at close, so that a crash while
		// writing leaves the old content in place.
		String temp_path;
		if (create_numbered_temp(_native_path, temp_path) != OK) {
			_last_status = ERR_FILE_CANT_WRITE;
			return FAILED;
		}
		_swap_target = _native_path;
		_native_path = temp_path;
	}

	const int share = !swap ? _SH_DENYNO : (p_mode_flags == READ ? _SH_DENYWR : _SH_DENYRW);
	FILE *f = _wfsopen(WIDE(_native_path), mode, share);
	if (!f) {
		_last_status = errno == ENOENT ? ERR_FILE_NOT_FOUND : ERR_FILE_CANT_OPEN;
		// A temporary file that could not be opened is of no use: nothing
		// may be swapped in at a later close.
		if (!_swap_target.is_empty()) {
			DeleteFileW(WIDE(_native_path));
			_swap_target = String();
		}
		return _last_status;
	}
	_stream_opened(f, p_mode_flags);
	return OK;
}

void FileAccessWindows::_close() {
	if (!_f) {
		return;
	}
	_close_stream();

	if (_swap_target.is_empty()) {
		return;
	}
	// The target may be held open for a moment by another program (a
	// virus scanner, an indexer): the swap is tried for about a second.
	bool rename_error = true;
	for (int attempt = 0; attempt < 1000 && rename_error; attempt++) {
		if (ReplaceFileW(WIDE(_swap_target), WIDE(_native_path), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr)) {
			rename_error = false;
		} else if (MoveFileW(WIDE(_native_path), WIDE(_swap_target))) {
			// The target did not exist yet.
			rename_error = false;
		} else if (OS::get_singleton()) {
			OS::get_singleton()->delay_usec(1000);
		}
	}
	_swap_target = String();
	ERR_FAIL_COND_MSG(rename_error, "Safe save failed. This may be a permissions problem, but also may happen because you are running a paranoid antivirus. If this is the case, please switch to Windows Defender or disable the 'safe save' option in editor settings. This makes it work, but increases the risk of file corruption in a crash.");
}

void FileAccessWindows::close() {
	_close();
}

// ---- Per-path queries ----

bool FileAccessWindows::file_exists(const String &p_name) {
	if (is_reserved_path(p_name)) {
		return false;
	}
	const DWORD attributes = GetFileAttributesW(WIDE(fix_path(p_name)));
	return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The last write or access time (or, when that is zero, the creation
// time) of a file or directory, as Unix seconds; false when it can't be
// read.
static bool _file_time(const String &p_native_path, bool p_access, uint64_t &r_seconds) {
	const HANDLE handle = CreateFileW(WIDE(_query_path(p_native_path)), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
	if (handle == INVALID_HANDLE_VALUE) {
		return false;
	}
	FILETIME created = {};
	FILETIME other = {};
	const BOOL ok = p_access ? GetFileTime(handle, &created, &other, nullptr) : GetFileTime(handle, &created, nullptr, &other);
	CloseHandle(handle);
	if (!ok) {
		return false;
	}
	const FILETIME &used = (other.dwLowDateTime || other.dwHighDateTime) ? other : created;
	r_seconds = _unix_seconds(used);
	return r_seconds != 0;
}

uint64_t FileAccessWindows::_get_modified_time(const String &p_file) {
	if (is_reserved_path(p_file)) {
		return 0;
	}
	uint64_t seconds = 0;
	return _file_time(fix_path(p_file), false, seconds) ? seconds : 0;
}

uint64_t FileAccessWindows::_get_access_time(const String &p_file) {
	if (is_reserved_path(p_file)) {
		return 0;
	}
	uint64_t seconds = 0;
	if (!_file_time(fix_path(p_file), true, seconds)) {
		ERR_FAIL_V_MSG(0, "Failed to get access time for: " + p_file);
	}
	return seconds;
}

int64_t FileAccessWindows::_get_size(const String &p_file) {
	if (is_reserved_path(p_file)) {
		return 0;
	}
	const String path = _query_path(fix_path(p_file));
	const DWORD attributes = GetFileAttributesW(WIDE(path));
	const HANDLE handle = CreateFileW(WIDE(path), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
	LARGE_INTEGER size = {};
	bool ok = false;
	if (handle != INVALID_HANDLE_VALUE) {
		ok = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) && GetFileSizeEx(handle, &size);
		CloseHandle(handle);
	}
	if (!ok) {
		ERR_FAIL_V_MSG(-1, "Failed to get size for: " + p_file);
	}
	return int64_t(size.QuadPart);
}

uint32_t FileAccessWindows::_get_unix_permissions(const String &p_file) {
	(void)p_file;
	return 0;
}

Error FileAccessWindows::_set_unix_permissions(const String &p_file, uint32_t p_permissions) {
	(void)p_file;
	(void)p_permissions;
	return ERR_UNAVAILABLE;
}

// The attribute helpers read and write one bit of a path's attributes.
static bool _get_attribute_bit(const String &p_file, const String &p_native_path, DWORD p_bit) {
	const DWORD attrib = GetFileAttributesW(WIDE(p_native_path));
	ERR_FAIL_COND_V_MSG(attrib == ((DWORD)-1), false, "Failed to get attributes for: " + p_file);
	return attrib & p_bit;
}

static Error _set_attribute_bit(const String &p_file, const String &p_native_path, DWORD p_bit, bool p_set) {
	DWORD attrib = GetFileAttributesW(WIDE(p_native_path));
	ERR_FAIL_COND_V_MSG(attrib == ((DWORD)-1), FAILED, "Failed to get attributes for: " + p_file);
	attrib = p_set ? (attrib | p_bit) : (attrib & ~p_bit);
	const BOOL ok = SetFileAttributesW(WIDE(p_native_path), attrib);
	ERR_FAIL_COND_V_MSG(!ok, FAILED, "Failed to set attributes for: " + p_file);
	return OK;
}

bool FileAccessWindows::_get_hidden_attribute(const String &p_file) {
	return _get_attribute_bit(p_file, fix_path(p_file), FILE_ATTRIBUTE_HIDDEN);
}

Error FileAccessWindows::_set_hidden_attribute(const String &p_file, bool p_hidden) {
	return _set_attribute_bit(p_file, fix_path(p_file), FILE_ATTRIBUTE_HIDDEN, p_hidden);
}

bool FileAccessWindows::_get_read_only_attribute(const String &p_file) {
	return _get_attribute_bit(p_file, fix_path(p_file), FILE_ATTRIBUTE_READONLY);
}

Error FileAccessWindows::_set_read_only_attribute(const String &p_file, bool p_ro) {
	return _set_attribute_bit(p_file, fix_path(p_file), FILE_ATTRIBUTE_READONLY, p_ro);
}

// ---- Named data streams as extended attributes ----

PackedByteArray FileAccessWindows::_get_extended_attribute(const String &p_file, const String &p_attribute_name) {
	ERR_FAIL_COND_V(p_attribute_name.is_empty(), PackedByteArray());
	PackedByteArray data;
	const HANDLE handle = CreateFileW(WIDE(fix_path(p_file) + ":" + p_attribute_name), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
	if (handle == INVALID_HANDLE_VALUE) {
		return data;
	}
	int64_t total = 0;
	for (;;) {
		if (data.resize(total + 4096) != OK) {
			break;
		}
		DWORD read = 0;
		if (!ReadFile(handle, data.ptrw() + total, 4096, &read, nullptr) || read == 0) {
			break;
		}
		total += read;
	}
	data.resize(total);
	CloseHandle(handle);
	return data;
}

Error FileAccessWindows::_set_extended_attribute(const String &p_file, const String &p_attribute_name, const PackedByteArray &p_data) {
	ERR_FAIL_COND_V(p_attribute_name.is_empty(), FAILED);
	const HANDLE handle = CreateFileW(WIDE(fix_path(p_file) + ":" + p_attribute_name), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
	if (handle == INVALID_HANDLE_VALUE) {
		return FAILED;
	}
	bool ok = true;
	DWORD written = 0;
	if (!p_data.is_empty()) {
		ok = WriteFile(handle, p_data.ptr(), DWORD(p_data.size()), &written, nullptr);
	}
	CloseHandle(handle);
	ERR_FAIL_COND_V_MSG(!ok || written != p_data.size(), FAILED, "Failed to set extended attributes for: " + p_file);
	return OK;
}

Error FileAccessWindows::_remove_extended_attribute(const String &p_file, const String &p_attribute_name) {
	ERR_FAIL_COND_V(p_attribute_name.is_empty(), FAILED);
	return DeleteFileW(WIDE(fix_path(p_file) + ":" + p_attribute_name)) ? OK : FAILED;
}

// The stream records are walked from the first until one that has no
// successor; the unnamed main stream is left out.
PackedStringArray FileAccessWindows::_get_extended_attributes_list(const String &p_file) {
	PackedStringArray names;
	const HANDLE handle = CreateFileW(WIDE(fix_path(p_file)), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
	if (handle == INVALID_HANDLE_VALUE) {
		return names;
	}
	static constexpr DWORD BUFFER_SIZE = 65536;
	uint8_t *buffer = static_cast<uint8_t *>(Memory::calloc_static(BUFFER_SIZE));
	if (!buffer) {
		CloseHandle(handle);
		return names;
	}
	const bool ok = GetFileInformationByHandleEx(handle, FileStreamInfo, buffer, BUFFER_SIZE);
	CloseHandle(handle);
	if (ok) {
		DWORD offset = 0;
		for (;;) {
			const FILE_STREAM_INFO *info = reinterpret_cast<const FILE_STREAM_INFO *>(buffer + offset);
			const String name = from_wide(info->StreamName, int(info->StreamNameLength / sizeof(WCHAR)));
			if (name.ends_with(":$DATA")) {
				const String stripped = name.trim_prefix(":").trim_suffix(":$DATA");
				if (!stripped.is_empty()) {
					names.push_back(stripped);
				}
			}
			if (info->NextEntryOffset == 0 || offset + info->NextEntryOffset >= BUFFER_SIZE) {
				break;
			}
			offset += info->NextEntryOffset;
		}
	}
	Memory::free_static(buffer);
	return names;
}
