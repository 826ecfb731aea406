#include "drivers/windows/dir_access_windows.h"

#include "core/os/memory.h"
#include "core/os/mutex.h"
#include "drivers/windows/file_access_windows.h"
#include "drivers/windows/windows_paths.h"

#include <cstring>

#ifndef SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
#define SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE 0x2
#endif

struct DirAccessWindows::FindState {
	HANDLE find_handle = INVALID_HANDLE_VALUE;
	WIN32_FIND_DATAW find_data = {};
};

namespace {

// Holds the process-wide lock for the life of the guard.
class GlobalLockGuard {
public:
	GlobalLockGuard() { global_lock(); }
	~GlobalLockGuard() { global_unlock(); }
	GlobalLockGuard(const GlobalLockGuard &) = delete;
	GlobalLockGuard &operator=(const GlobalLockGuard &) = delete;
};

// A handle for querying a path (directories included); invalid on failure.
HANDLE _open_for_query(const String &p_native_path, DWORD p_access) {
	return CreateFileW(WIDE(p_native_path), p_access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

} // namespace

DirAccessWindows::DirAccessWindows() {
	_find_state = memnew(FindState);
	_working_dir = current_directory_native();
	change_dir(".");
}

DirAccessWindows::~DirAccessWindows() {
	list_dir_end();
	memdelete(_find_state);
}

// ---- Paths ----

String DirAccessWindows::resolve_path(const String &p_path) const {
	String path = DirAccess::resolve_path(p_path.trim_prefix("\\\\?\\").replace_char(U'\\', U'/'));
	if (path.ends_with(":")) {
		path += "/";
	}
	if (path.is_relative_path()) {
		path = native_to_engine_path(_working_dir).path_join(path);
	}
	path = path.simplify_path().replace_char(U'/', U'\\');
	if (!path.is_network_share_path() && !path.begins_with("\\\\?\\")) {
		path = "\\\\?\\" + path;
	}
	return path;
}

// ---- Listing ----

Error DirAccessWindows::list_dir_begin() {
	_entry_is_dir = false;
	_entry_is_hidden = false;
	list_dir_end();
	_find_state->find_handle = FindFirstFileExW(WIDE(_working_dir + "\\*"), FindExInfoStandard, &_find_state->find_data, FindExSearchNameMatch, nullptr, 0);
	return _find_state->find_handle == INVALID_HANDLE_VALUE ? ERR_CANT_OPEN : OK;
}

// The entry waiting in the search is returned and the next one fetched;
// after the last one the search closes by itself.
String DirAccessWindows::next_entry() {
	if (_find_state->find_handle == INVALID_HANDLE_VALUE) {
		return String();
	}
	const WIN32_FIND_DATAW &data = _find_state->find_data;
	_entry_is_dir = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
	_entry_is_hidden = data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN;
	const String name = from_wide(data.cFileName);
	if (!FindNextFileW(_find_state->find_handle, &_find_state->find_data)) {
		FindClose(_find_state->find_handle);
		_find_state->find_handle = INVALID_HANDLE_VALUE;
	}
	return name;
}

bool DirAccessWindows::current_is_dir() const {
	return _entry_is_dir;
}

bool DirAccessWindows::current_entry_is_hidden() const {
	return _entry_is_hidden;
}

void DirAccessWindows::list_dir_end() {
	if (_find_state->find_handle != INVALID_HANDLE_VALUE) {
		FindClose(_find_state->find_handle);
		_find_state->find_handle = INVALID_HANDLE_VALUE;
	}
}

// ---- Drives ----

void DirAccessWindows::_fill_drive_list() {
	if (!_drive_list.is_empty()) {
		return;
	}
	const DWORD mask = GetLogicalDrives();
	for (int i = 0; i < 26; i++) {
		if (!(mask & (1u << i))) {
			continue;
		}
		DriveEntry entry;
		entry.name = String(char32_t(U'A' + i)) + ":";
		WCHAR label[4096];
		if (GetVolumeInformationW(WIDE(entry.name + "\\"), label, 4096, nullptr, nullptr, nullptr, nullptr, 0)) {
			entry.label = from_wide(label);
		}
		_drive_list.push_back(entry);
	}
}

int DirAccessWindows::drive_count() {
	_fill_drive_list();
	return int(_drive_list.size());
}

String DirAccessWindows::drive_name(int p_drive) {
	_fill_drive_list();
	if (p_drive < 0 || p_drive >= int(_drive_list.size())) {
		return String();
	}
	return _drive_list[p_drive].name;
}

String DirAccessWindows::drive_label(int p_drive) {
	_fill_drive_list();
	if (p_drive < 0 || p_drive >= int(_drive_list.size())) {
		return String();
	}
	return _drive_list[p_drive].label;
}

// ---- Moving and creating ----

// The system resolves the move: the process's current directory is set to
// the working directory, then to the new path, and put back afterwards.
Error DirAccessWindows::change_dir(const String &p_dir) {
	const String native_dir = resolve_path(p_dir);
	GlobalLockGuard lock;

	const String previous = current_directory_native();
	SetCurrentDirectoryW(WIDE(_working_dir));
	bool worked = SetCurrentDirectoryW(WIDE(native_dir));

	// Accessors of "res://" and "user://" never leave their root.
	const String base = root_directory();
	if (worked && !base.is_empty() && !native_to_engine_path(current_directory_native()).begins_with(base)) {
		worked = false;
	}
	if (worked) {
		_working_dir = current_directory_native();
	}
	SetCurrentDirectoryW(WIDE(previous));
	return worked ? OK : ERR_INVALID_PARAMETER;
}

String DirAccessWindows::get_current_dir(bool p_include_drive) const {
	const String cdir = native_to_engine_path(_working_dir);
	const String base = root_directory();
	if (!base.is_empty()) {
		return root_prefix() + cdir.replace_first(base, "").trim_prefix("/");
	}
	if (p_include_drive) {
		return cdir;
	}
	if (root_prefix().is_empty()) {
		const int pos = cdir.find(":");
		if (pos != -1) {
			return cdir.substr(pos + 1);
		}
	}
	return cdir;
}

// A folder without write access answers "already exists" too, as the
// system does for a drive root.
Error DirAccessWindows::make_dir(const String &p_dir) {
	GlobalLockGuard lock;
	if (FileAccessWindows::is_reserved_path(p_dir)) {
		return ERR_INVALID_PARAMETER;
	}
	if (CreateDirectoryW(WIDE(resolve_path(p_dir)), nullptr)) {
		return OK;
	}
	const DWORD error = GetLastError();
	return (error == ERROR_ALREADY_EXISTS || error == ERROR_ACCESS_DENIED) ? ERR_ALREADY_EXISTS : ERR_CANT_CREATE;
}

bool DirAccessWindows::file_exists(const String &p_file) {
	GlobalLockGuard lock;
	const DWORD attributes = GetFileAttributesW(WIDE(resolve_path(p_file)));
	return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirAccessWindows::dir_exists(const String &p_dir) {
	GlobalLockGuard lock;
	const DWORD attributes = GetFileAttributesW(WIDE(resolve_path(p_dir)));
	return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

uint64_t DirAccessWindows::get_space_left() {
	String path = resolve_path(_working_dir);
	if (!path.ends_with("\\")) {
		path += "\\";
	}
	ULARGE_INTEGER free_bytes = {};
	if (!GetDiskFreeSpaceExW(WIDE(path), &free_bytes, nullptr, nullptr)) {
		return 0;
	}
	return free_bytes.QuadPart;
}

Error DirAccessWindows::rename(const String &p_from, const String &p_to) {
	const String from = resolve_path(p_from);
	const String to = resolve_path(p_to);

	if (from.to_lower() == to.to_lower()) {
		if (!dir_exists(p_from)) {
			// A change of letter case only: the system would take the file
			// as its own target, so it goes through a temporary name.
			String temp_path;
			if (FileAccessWindows::create_numbered_temp(from, temp_path) != OK) {
				return FAILED;
			}
			if (!ReplaceFileW(WIDE(temp_path), WIDE(from), nullptr, 0, nullptr, nullptr)) {
				DeleteFileW(WIDE(temp_path));
				return FAILED;
			}
			return MoveFileW(WIDE(temp_path), WIDE(to)) ? OK : FAILED;
		}
	} else if (file_exists(p_to) && remove(p_to) != OK) {
		return FAILED;
	}
	return MoveFileW(WIDE(from), WIDE(to)) ? OK : FAILED;
}

Error DirAccessWindows::remove(const String &p_name) {
	const String path = resolve_path(p_name);
	const DWORD attributes = GetFileAttributesW(WIDE(path));
	if (attributes == INVALID_FILE_ATTRIBUTES) {
		return FAILED;
	}
	const BOOL ok = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryW(WIDE(path)) : DeleteFileW(WIDE(path));
	return ok ? OK : FAILED;
}

// ---- Links ----

bool DirAccessWindows::is_link(const String &p_file) {
	const DWORD attributes = GetFileAttributesW(WIDE(resolve_path(p_file)));
	return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// The final path the entry resolves to; the native path itself when it
// cannot be resolved.
String DirAccessWindows::read_link(const String &p_file) {
	const String path = resolve_path(p_file);
	const HANDLE handle = CreateFileW(WIDE(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
	if (handle == INVALID_HANDLE_VALUE) {
		return path;
	}
	const DWORD len = GetFinalPathNameByHandleW(handle, nullptr, 0, 0);
	if (len == 0) {
		CloseHandle(handle);
		return path;
	}
	Vector<wchar_t> buffer;
	buffer.resize(len + 1);
	const DWORD written = GetFinalPathNameByHandleW(handle, buffer.ptrw(), len + 1, 0);
	CloseHandle(handle);
	return native_to_engine_path(from_wide(buffer.ptr(), int(written)));
}

// A source whose attributes cannot be read reads as having every bit set,
// so a link to nothing is made as a directory link.
Error DirAccessWindows::create_link(const String &p_source, const String &p_target) {
	const String source = resolve_path(p_source);
	const String target = resolve_path(p_target);
	const DWORD attributes = GetFileAttributesW(WIDE(source));
	DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
	if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
		flags |= SYMBOLIC_LINK_FLAG_DIRECTORY;
	}
	return CreateSymbolicLinkW(WIDE(target), WIDE(source), flags) ? OK : FAILED;
}

// ---- File-system questions ----

String DirAccessWindows::get_filesystem_type() const {
	const String path = _working_dir.trim_prefix("\\\\?\\");
	if (path.is_network_share_path()) {
		return "Network Share";
	}
	const int unit_end = path.find(":");
	ERR_FAIL_COND_V(unit_end == -1, String());
	const String unit = path.substr(0, unit_end + 1) + "\\";

	WCHAR volume_name[100];
	WCHAR file_system_name[10];
	DWORD serial = 0;
	DWORD max_component_length = 0;
	DWORD flags = 0;
	if (GetVolumeInformationW(WIDE(unit), volume_name, 100, &serial, &max_component_length, &flags, file_system_name, 10)) {
		return from_wide(file_system_name).to_upper();
	}
	ERR_FAIL_V("");
}

namespace {

// The case-sensitivity query of the native layer, looked up at run time.
struct CaseIoStatusBlock {
	union {
		LONG status;
		PVOID pointer;
	};
	ULONG_PTR information;
};
typedef LONG(WINAPI *QueryInformationFileFunc)(HANDLE, CaseIoStatusBlock *, PVOID, ULONG, int);
constexpr int FILE_CASE_SENSITIVE_INFORMATION_CLASS = 71;
constexpr ULONG FILE_CS_FLAG_CASE_SENSITIVE_DIR = 0x1;

} // namespace

bool DirAccessWindows::is_case_sensitive(const String &p_path) const {
	const HANDLE handle = _open_for_query(resolve_path(p_path), 0);
	if (handle == INVALID_HANDLE_VALUE) {
		return false;
	}
	bool sensitive = false;
	const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
	const QueryInformationFileFunc query = ntdll ? reinterpret_cast<QueryInformationFileFunc>(reinterpret_cast<void *>(GetProcAddress(ntdll, "NtQueryInformationFile"))) : nullptr;
	if (query) {
		CaseIoStatusBlock status = {};
		ULONG flags = 0;
		if (query(handle, &status, &flags, sizeof(flags), FILE_CASE_SENSITIVE_INFORMATION_CLASS) >= 0) {
			sensitive = flags & FILE_CS_FLAG_CASE_SENSITIVE_DIR;
		}
	}
	CloseHandle(handle);
	return sensitive;
}

// Two paths name one file when the volume and the 128-bit file identifier
// agree; when either cannot be asked, the paths are compared as text.
bool DirAccessWindows::is_equivalent(const String &p_path_a, const String &p_path_b) const {
	FILE_ID_INFO ids[2] = {};
	const String paths[2] = { resolve_path(p_path_a), resolve_path(p_path_b) };
	for (int i = 0; i < 2; i++) {
		const HANDLE handle = _open_for_query(paths[i], FILE_READ_ATTRIBUTES);
		if (handle == INVALID_HANDLE_VALUE) {
			return DirAccess::is_equivalent(p_path_a, p_path_b);
		}
		const BOOL ok = GetFileInformationByHandleEx(handle, FileIdInfo, &ids[i], sizeof(FILE_ID_INFO));
		CloseHandle(handle);
		if (!ok) {
			return DirAccess::is_equivalent(p_path_a, p_path_b);
		}
	}
	return ids[0].VolumeSerialNumber == ids[1].VolumeSerialNumber && memcmp(&ids[0].FileId, &ids[1].FileId, sizeof(FILE_ID_128)) == 0;
}
