#pragma once

#include "core/config/project_settings.h"
#include "core/io/dir_access.h"
#include "core/io/file_access.h"
#include "core/os/time.h"
#include "core/object/object_test_utils.h"

#ifdef _WIN32
#include "drivers/windows/dir_access_windows.h"
#include "drivers/windows/file_access_windows.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include "drivers/unix/dir_access_unix.h"
#include "drivers/unix/file_access_unix.h"
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The platform's file and directory kinds, as start-up registers them.
#ifdef _WIN32
typedef FileAccessWindows PlatformFileAccess;
typedef DirAccessWindows PlatformDirAccess;
#else
typedef FileAccessUnix PlatformFileAccess;
typedef DirAccessUnix PlatformDirAccess;
#endif

inline void register_platform_file_kinds() {
	FileAccess::make_default<PlatformFileAccess>(FileAccess::ACCESS_RESOURCES);
	FileAccess::make_default<PlatformFileAccess>(FileAccess::ACCESS_USERDATA);
	FileAccess::make_default<PlatformFileAccess>(FileAccess::ACCESS_FILESYSTEM);
	DirAccess::make_default<PlatformDirAccess>(DirAccess::ACCESS_RESOURCES);
	DirAccess::make_default<PlatformDirAccess>(DirAccess::ACCESS_USERDATA);
	DirAccess::make_default<PlatformDirAccess>(DirAccess::ACCESS_FILESYSTEM);
#ifdef _WIN32
	FileAccessWindows::initialize();
#endif
}

#ifdef _WIN32
// Wine stands in for Windows in the test runs. A few system functions it
// leaves out (the list of a file's named streams, case-only renames of
// folders) are checked on Windows itself only.
inline bool running_under_wine() {
	const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
	return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
#endif

inline std::string text(const String &p_string) {
	return std::string(p_string.utf8().get_data());
}

// An OS with the clocks and folders the file layer asks for. The clock can
// be stopped so that generated names are known in advance.
class FileTestOS : public TestOS {
public:
	String temp_dir = ".";
	String user_data_dir;
	bool clock_stopped = false;
	uint64_t stopped_ticks = 1234567;

	uint64_t get_ticks_usec() const override {
		if (clock_stopped) {
			return stopped_ticks;
		}
		return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
	}
	DateTime get_datetime(bool p_utc) const override {
		DateTime dt;
		if (clock_stopped) {
			dt.year = 2024;
			dt.month = 5;
			dt.day = 6;
			dt.hour = 7;
			dt.minute = 8;
			dt.second = 9;
			return dt;
		}
		const std::time_t now = std::time(nullptr);
		std::tm tm = {};
#ifdef _WIN32
		p_utc ? gmtime_s(&tm, &now) : localtime_s(&tm, &now);
#else
		p_utc ? gmtime_r(&now, &tm) : localtime_r(&now, &tm);
#endif
		dt.year = tm.tm_year + 1900;
		dt.month = tm.tm_mon + 1;
		dt.day = uint8_t(tm.tm_mday);
		dt.weekday = uint8_t(tm.tm_wday);
		dt.hour = uint8_t(tm.tm_hour);
		dt.minute = uint8_t(tm.tm_min);
		dt.second = uint8_t(tm.tm_sec);
		return dt;
	}
	String get_temp_dir() const override { return temp_dir; }
	String get_user_data_dir() const override { return user_data_dir; }

	// Where the running executable's pack section would start.
	uint64_t embedded_pack_offset = 0;
	uint64_t get_embedded_pack_offset() const override { return embedded_pack_offset; }
};

// Project settings whose resource folder a test chooses.
class TestProjectSettings : public ProjectSettings {
public:
	void set_resource_path(const String &p_path) { _resource_path = p_path; }
};

// Each test gets a fresh object table, the platform's file kinds, an OS
// with clocks, the Time object, its own empty temporary folder (the OS's
// temporary folder too) and a capture of the reports. The folder is
// removed afterwards.
class FileTest : public testing::Test {
	ObjectDBTestAccess::State _saved_objects;

protected:
	FileTestOS *os = nullptr;
	Time *time = nullptr;
	ReportCapture *reports = nullptr;
	std::filesystem::path root;
	// The same folder in the engine's form (forward slashes).
	String dir;

	void SetUp() override {
		object_test_setup();
		_saved_objects = ObjectDBTestAccess::take();
		register_platform_file_kinds();

		static int serial = 0;
		root = std::filesystem::temp_directory_path() / ("velmor-io-" + std::to_string(uint64_t(std::chrono::steady_clock::now().time_since_epoch().count())) + "-" + std::to_string(serial++));
		std::filesystem::create_directories(root);
		dir = String::from_utf8(reinterpret_cast<const char *>(root.generic_u8string().c_str()));

		os = new FileTestOS;
		os->temp_dir = dir;
		time = memnew(Time);
		reports = new ReportCapture;
	}

	void TearDown() override {
		delete reports;
		memdelete(time);
		delete os;
		std::error_code ec;
		std::filesystem::permissions(root, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
		std::filesystem::remove_all(root, ec);
		ObjectDBTestAccess::restore(_saved_objects);
	}

	// A path inside the test's folder.
	String path(const char *p_name) const { return dir.path_join(String::from_utf8(p_name)); }
	std::filesystem::path native(const char *p_name) const { return root / std::filesystem::u8path(p_name); }

	void write_bytes(const char *p_name, const std::string &p_bytes) const {
		std::ofstream out(native(p_name), std::ios::binary);
		out.write(p_bytes.data(), std::streamsize(p_bytes.size()));
	}
	std::string read_bytes(const char *p_name) const {
		std::ifstream in(native(p_name), std::ios::binary);
		return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	}
	bool native_exists(const char *p_name) const { return std::filesystem::exists(native(p_name)); }

	// Reports since the last call, then forgets them.
	std::vector<std::string> take_errors() {
		std::vector<std::string> errors = reports->errors;
		reports->errors.clear();
		reports->conditions.clear();
		return errors;
	}
	std::vector<std::string> take_conditions() {
		std::vector<std::string> conditions = reports->conditions;
		reports->conditions.clear();
		reports->errors.clear();
		return conditions;
	}
};

// True when one of the reports holds the text.
inline bool has_report(const std::vector<std::string> &p_reports, const std::string &p_text) {
	for (const std::string &r : p_reports) {
		if (r.find(p_text) != std::string::npos) {
			return true;
		}
	}
	return false;
}

// A generated name: the prefix, at least p_min_digits decimal digits (the
// date and time stamp and the tick count), then the suffix.
inline bool is_stamped_name(const std::string &p_name, const std::string &p_prefix, const std::string &p_suffix, size_t p_min_digits = 15) {
	if (p_name.size() < p_prefix.size() + p_suffix.size() + p_min_digits || p_name.compare(0, p_prefix.size(), p_prefix) != 0 || p_name.compare(p_name.size() - p_suffix.size(), p_suffix.size(), p_suffix) != 0) {
		return false;
	}
	for (size_t i = p_prefix.size(); i < p_name.size() - p_suffix.size(); i++) {
		if (p_name[i] < '0' || p_name[i] > '9') {
			return false;
		}
	}
	return true;
}

inline std::string bytes_of(const Vector<uint8_t> &p_bytes) {
	return std::string(reinterpret_cast<const char *>(p_bytes.ptr()), size_t(p_bytes.size()));
}

inline Vector<uint8_t> vector_of(const std::string &p_bytes) {
	Vector<uint8_t> v;
	v.resize(int64_t(p_bytes.size()));
	for (size_t i = 0; i < p_bytes.size(); i++) {
		v.ptrw()[i] = uint8_t(p_bytes[i]);
	}
	return v;
}
