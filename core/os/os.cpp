// OS: the shared platform state and the output through the loggers.

#include "core/os/os.h"

#include "core/config/engine.h"
#include "core/config/project_settings.h"
#include "core/io/dir_access.h"
#include "core/io/logger.h"
#include "core/os/memory.h"
#include "core/os/midi_driver.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <thread>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

OS *OS::_singleton = nullptr;

void OS::print(const char *p_format, ...) {
	if (!_stdout_enabled) {
		return;
	}
	va_list argp;
	va_start(argp, p_format);
	if (_logger) {
		_logger->log_formatted(p_format, argp, false);
	}
	va_end(argp);
}

void OS::print_rich(const char *p_format, ...) {
	if (!_stdout_enabled) {
		return;
	}
	va_list argp;
	va_start(argp, p_format);
	if (_logger) {
		_logger->log_formatted(p_format, argp, false);
	}
	va_end(argp);
}

void OS::printerr(const char *p_format, ...) {
	if (!_stderr_enabled) {
		return;
	}
	va_list argp;
	va_start(argp, p_format);
	if (_logger) {
		_logger->log_formatted(p_format, argp, true);
	}
	va_end(argp);
}

void OS::print_error(const char *p_function, const char *p_file, int p_line, const char *p_code, const char *p_rationale, bool p_editor_notify, ErrorHandlerType p_type) {
	if (!_stderr_enabled) {
		return;
	}
	if (_logger) {
		_logger->log_error(p_function, p_file, p_line, p_code, p_rationale, p_editor_notify, p_type);
	}
}

void OS::add_logger(Logger *p_logger) {
	if (!_logger) {
		Logger *loggers[] = { p_logger };
		_logger = memnew(CompositeLogger(loggers, 1));
	} else {
		_logger->add_logger(p_logger);
	}
}

void OS::set_logger(CompositeLogger *p_logger) {
	_set_logger(p_logger);
}

void OS::_set_logger(CompositeLogger *p_logger) {
	if (_logger) {
		memdelete(_logger);
	}
	_logger = p_logger;
}

OS::OS() {
	_singleton = this;
	Logger *loggers[] = { memnew(StdLogger) };
	_set_logger(memnew(CompositeLogger(loggers, 1)));
}

OS::~OS() {
	if (_logger) {
		memdelete(_logger);
	}
	_singleton = nullptr;
}

double OS::get_unix_time() const {
	return 0.0;
}

uint64_t OS::get_ticks_usec() const {
	return 0;
}

OS::DateTime OS::get_datetime(bool p_utc) const {
	(void)p_utc;
	return DateTime();
}

OS::TimeZoneInfo OS::get_time_zone_info() const {
	return TimeZoneInfo();
}

void OS::delay_usec(uint32_t p_usec) const {
	std::this_thread::sleep_for(std::chrono::microseconds(p_usec));
}

String OS::get_temp_dir() const {
	return ".";
}

String OS::get_user_data_dir() const {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	if (settings == nullptr) {
		return _user_data_dir_from(String(), false, String());
	}
	// A setting that is not there names nothing (rather than "<null>").
	const auto text_of = [settings](const char *p_name) {
		const Variant value = settings->get_setting_with_override(p_name);
		return value.get_type() == Variant::NIL ? String() : String(value);
	};
	return _user_data_dir_from(text_of("application/config/name"),
			settings->get_setting_with_override("application/config/use_custom_user_dir").booleanize(),
			text_of("application/config/custom_user_dir_name"));
}

Error OS::get_entropy(uint8_t *r_buffer, int p_bytes) {
	(void)r_buffer;
	(void)p_bytes;
	return ERR_UNAVAILABLE;
}

String OS::multibyte_to_string(const String &p_encoding, const Vector<uint8_t> &p_array) const {
	(void)p_encoding;
	(void)p_array;
	return String();
}

Vector<uint8_t> OS::string_to_multibyte(const String &p_encoding, const String &p_string) const {
	(void)p_encoding;
	(void)p_string;
	return Vector<uint8_t>();
}

void OS::set_command_line(const char *p_execpath, const List<String> &p_args, const List<String> &p_user_args) {
	_execpath = String::from_utf8(p_execpath);
	_cmdline = p_args;
	_user_args = p_user_args;
}

bool OS::has_platform_feature(const String &p_feature) const {
	(void)p_feature;
	return false;
}

String OS::read_string_from_stdin(int64_t p_buffer_size) {
	(void)p_buffer_size;
	return String();
}

Vector<uint8_t> OS::read_buffer_from_stdin(int64_t p_buffer_size) {
	(void)p_buffer_size;
	return Vector<uint8_t>();
}

Vector<String> OS::get_connected_midi_inputs() {
	if (MIDIDriver::get_singleton()) {
		return MIDIDriver::get_singleton()->get_connected_inputs();
	}
	Vector<String> list;
	ERR_FAIL_V_MSG(list, vformat("MIDI input isn't supported on %s.", get_name()));
}

void OS::open_midi_inputs() {
	if (MIDIDriver::get_singleton()) {
		MIDIDriver::get_singleton()->open();
	} else {
		ERR_PRINT(vformat("MIDI input isn't supported on %s.", get_name()));
	}
}

void OS::close_midi_inputs() {
	if (MIDIDriver::get_singleton()) {
		MIDIDriver::get_singleton()->close();
	} else {
		ERR_PRINT(vformat("MIDI input isn't supported on %s.", get_name()));
	}
}

Rect2 OS::fit_boot_image_rect(const Vector2 &p_window_size, const Vector2 &p_image_size) const {
	Rect2 rect;
	if (p_window_size.x > p_window_size.y) {
		rect.size = Vector2(p_image_size.x * p_window_size.y / p_image_size.y, p_window_size.y);
		rect.position = Vector2((p_window_size.x - rect.size.x) / 2, 0);
	} else {
		rect.size = Vector2(p_window_size.x, p_image_size.y * p_window_size.x / p_image_size.x);
		rect.position = Vector2(0, (p_window_size.y - rect.size.y) / 2);
	}
	return rect;
}

void OS::alert(const String &p_alert, const String &p_title) {
	fprintf(stderr, "%s: %s\n", p_title.utf8().get_data(), p_alert.utf8().get_data());
}

Error OS::open_dynamic_library(const String &p_path, void *&r_library_handle, const LibraryOpenOptions *p_options) {
	(void)p_path;
	(void)r_library_handle;
	(void)p_options;
	return ERR_UNAVAILABLE;
}

Error OS::close_dynamic_library(void *p_library_handle) {
	(void)p_library_handle;
	return ERR_UNAVAILABLE;
}

Error OS::get_dynamic_library_symbol_handle(void *p_library_handle, const String &p_name, void *&r_symbol_handle, bool p_optional) {
	(void)p_library_handle;
	(void)p_name;
	(void)r_symbol_handle;
	(void)p_optional;
	return ERR_UNAVAILABLE;
}

String OS::get_system_font_path(const String &p_font_name, int p_weight, int p_stretch, bool p_italic) const {
	(void)p_font_name;
	(void)p_weight;
	(void)p_stretch;
	(void)p_italic;
	return String();
}

Vector<String> OS::get_system_font_path_for_text(const String &p_font_name, const String &p_text, const String &p_locale, const String &p_script, int p_weight, int p_stretch, bool p_italic) const {
	(void)p_font_name;
	(void)p_text;
	(void)p_locale;
	(void)p_script;
	(void)p_weight;
	(void)p_stretch;
	(void)p_italic;
	return Vector<String>();
}

Error OS::execute(const String &p_path, const List<String> &p_arguments, String *r_pipe, int *r_exitcode, bool p_read_stderr, bool p_open_console) {
	(void)p_path;
	(void)p_arguments;
	(void)r_pipe;
	(void)r_exitcode;
	(void)p_read_stderr;
	(void)p_open_console;
	return ERR_UNAVAILABLE;
}

Dictionary OS::execute_with_pipe(const String &p_path, const List<String> &p_arguments, bool p_blocking) {
	(void)p_path;
	(void)p_arguments;
	(void)p_blocking;
	return Dictionary();
}

Error OS::create_process(const String &p_path, const List<String> &p_arguments, ProcessID *r_child_id, bool p_open_console) {
	(void)p_path;
	(void)p_arguments;
	(void)r_child_id;
	(void)p_open_console;
	return ERR_UNAVAILABLE;
}

Error OS::create_instance(const List<String> &p_arguments, ProcessID *r_child_id) {
	return create_process(get_executable_path(), p_arguments, r_child_id);
}

Error OS::open_with_program(const String &p_program_path, const List<String> &p_paths) {
	return create_process(p_program_path, p_paths);
}

Error OS::kill(const ProcessID &p_pid) {
	(void)p_pid;
	return ERR_UNAVAILABLE;
}

bool OS::is_process_running(const ProcessID &p_pid) const {
	(void)p_pid;
	return false;
}

int OS::get_process_exit_code(const ProcessID &p_pid) const {
	(void)p_pid;
	return -1;
}

Error OS::shell_open(const String &p_uri) {
	(void)p_uri;
	return ERR_UNAVAILABLE;
}

Error OS::shell_show_in_file_manager(String p_path, bool p_open_folder) {
	(void)p_open_folder;
	p_path = p_path.trim_prefix("file://");
	if (!DirAccess::dir_exists_absolute(p_path)) {
		p_path = p_path.get_base_dir();
	}
	return shell_open(String("file://") + p_path);
}

Error OS::set_current_dir(const String &p_dir) {
	(void)p_dir;
	return ERR_CANT_OPEN;
}

bool OS::has_environment(const String &p_var) const {
	(void)p_var;
	return false;
}

String OS::get_environment(const String &p_var) const {
	(void)p_var;
	return String();
}

void OS::set_environment(const String &p_var, const String &p_value) const {
	(void)p_var;
	(void)p_value;
}

void OS::unset_environment(const String &p_var) const {
	(void)p_var;
}

int64_t OS::_dynamic_frame_delay(bool p_can_draw) const {
	int64_t delay = (is_in_low_processor_usage_mode() || !p_can_draw) ? get_low_processor_usage_mode_sleep_usec() : 0;
	const Engine *engine = Engine::get_singleton();
	const int32_t max_fps = engine ? engine->get_max_fps() : 0;
	if (max_fps > 0) {
		const int64_t frame_time = 1000000 / max_fps;
		if (frame_time > delay) {
			delay = frame_time;
		}
	}
	return delay;
}

void OS::add_frame_delay(bool p_can_draw, bool p_wake_for_events) {
	// The base always sleeps; a platform that can wait for its events
	// instead does so with get_frame_delay.
	(void)p_wake_for_events;
	const Engine *engine = Engine::get_singleton();
	const uint64_t fixed_delay = engine ? uint64_t(engine->get_frame_delay()) * 1000 : 0;
	if (fixed_delay > 0) {
		delay_usec(uint32_t(fixed_delay < UINT32_MAX ? fixed_delay : UINT32_MAX));
	}

	const int64_t dynamic_delay = _dynamic_frame_delay(p_can_draw);
	if (dynamic_delay <= 0) {
		return;
	}
	const uint64_t delay = uint64_t(dynamic_delay);
	_target_ticks += delay;
	uint64_t now = get_ticks_usec();
	if (now < _target_ticks) {
		const uint64_t wait = _target_ticks - now;
		delay_usec(uint32_t(wait < UINT32_MAX ? wait : UINT32_MAX));
	}
	// Never more than one delay away from now: a slow frame does not earn
	// the following ones a shorter sleep, nor a long pause a burst.
	now = get_ticks_usec();
	const uint64_t lowest = now > delay ? now - delay : 0;
	const uint64_t highest = now + delay;
	if (_target_ticks < lowest) {
		_target_ticks = lowest;
	} else if (_target_ticks > highest) {
		_target_ticks = highest;
	}
}

uint64_t OS::get_frame_delay(bool p_can_draw) const {
	const Engine *engine = Engine::get_singleton();
	const uint64_t fixed_delay = engine ? uint64_t(engine->get_frame_delay()) * 1000 : 0;
	const int64_t dynamic_delay = _dynamic_frame_delay(p_can_draw);
	return fixed_delay + uint64_t(dynamic_delay > 0 ? dynamic_delay : 0);
}

uint64_t OS::get_static_memory_usage() const {
	return Memory::get_usage();
}

uint64_t OS::get_static_memory_peak_usage() const {
	return Memory::get_peak_usage();
}

Dictionary OS::get_memory_info() const {
	Dictionary meminfo;
	meminfo["physical"] = -1;
	meminfo["free"] = -1;
	meminfo["available"] = -1;
	meminfo["stack"] = -1;
	return meminfo;
}

String OS::get_user_data_dir_for(const String &p_user_dir) const {
	(void)p_user_dir;
	return ".";
}

String OS::get_resource_dir() const {
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings ? settings->get_resource_path() : String();
}

String OS::get_system_dir(SystemDir p_dir, bool p_shared_storage) const {
	(void)p_dir;
	(void)p_shared_storage;
	return ".";
}

Error OS::move_to_trash(const String &p_path) {
	(void)p_path;
	return FAILED;
}

int OS::get_processor_count() const {
	static const int count = [] {
#ifdef _WIN32
		SYSTEM_INFO info;
		GetNativeSystemInfo(&info);
		return int(info.dwNumberOfProcessors);
#else
		const unsigned int threads = std::thread::hardware_concurrency();
		return threads > 0 ? int(threads) : 1;
#endif
	}();
	return count;
}

bool OS::request_permission(const String &p_name) {
	(void)p_name;
	return true;
}

void OS::begin_timing(const String &p_context, const String &p_label) {
	(void)p_context;
	(void)p_label;
}

void OS::end_timing(const String &p_context, const String &p_label) {
	(void)p_context;
	(void)p_label;
}

String OS::get_platform_string(PlatformString p_string) {
	switch (p_string) {
		case PLATFORM_STRING_OPEN_IN_FILE_MANAGER:
			return "Open in File Manager";
		case PLATFORM_STRING_SHOW_IN_FILE_MANAGER:
			return "Show in File Manager";
	}
	ERR_FAIL_V_MSG("", vformat("Couldn't find a string for platform string: %d.", int64_t(p_string)));
}

bool OS::has_feature(const String &p_feature) {
	if (p_feature == get_platform_id()) {
		return true;
	}
	if (p_feature == "movie") {
		return _writing_movie;
	}
	// What this program is: an exported, optimised, single-precision,
	// 64-bit x86 build with threads.
	static const char *const builtin_features[] = { "template", "template_release", "release", "single", "64", "x86_64", "x86", "threads" };
	for (const char *feature : builtin_features) {
		if (p_feature == feature) {
			return true;
		}
	}
	if (p_feature == "nothreads") {
		return false;
	}
	if (has_platform_feature(p_feature)) {
		return true;
	}
	if (_has_server_feature_callback && _has_server_feature_callback(p_feature)) {
		return true;
	}
	// The project's custom feature tags decide last.
	const ProjectSettings *settings = ProjectSettings::get_singleton();
	return settings != nullptr && settings->has_custom_feature(p_feature);
}

String OS::get_locale_language() const {
	return get_locale().left(3).remove_char('_');
}

String OS::make_safe_dir_name(const String &p_name, bool p_allow_paths) const {
	static const char *const always_invalid[] = { ":", "*", "?", "\"", "<", ">", "|" };
	String safe;
	Vector<String> invalid;
	for (const char *text : always_invalid) {
		invalid.push_back(text);
	}
	if (p_allow_paths) {
		invalid.push_back("..");
		safe = p_name.replace("\\", "/").replace("//", "/").strip_edges();
	} else {
		invalid.push_back("/");
		invalid.push_back("\\");
		safe = p_name.strip_edges();
		if (safe == ".") {
			safe = "dot";
		} else if (safe == "..") {
			safe = "twodots";
		}
	}
	for (int64_t i = 0; i < invalid.size(); i++) {
		safe = safe.replace(invalid[i], "-");
	}
	return safe.rstrip(".");
}

String OS::_user_data_dir_from(const String &p_app_name, bool p_use_custom_dir, const String &p_custom_dir_name) const {
	const String appname = make_safe_dir_name(p_app_name);
	if (appname.is_empty()) {
		return get_user_data_dir_for(get_engine_dir_name().path_join("app_userdata").path_join("[unnamed project]"));
	}
	if (p_use_custom_dir) {
		String custom_dir = make_safe_dir_name(p_custom_dir_name, true);
		if (custom_dir.is_empty()) {
			custom_dir = appname;
		}
		return get_user_data_dir_for(custom_dir);
	}
	return get_user_data_dir_for(get_engine_dir_name().path_join("app_userdata").path_join(appname));
}

void OS::ensure_user_data_dir() {
	const String dd = get_user_data_dir();
	if (DirAccess::can_change_into(dd)) {
		return;
	}
	Ref<DirAccess> da = DirAccess::create(DirAccess::ACCESS_FILESYSTEM);
	ERR_FAIL_COND(da.is_null());
	const Error err = da->make_dir_recursive(dd);
	ERR_FAIL_COND_MSG(err != OK, vformat("Error attempting to create data dir: %s.", dd));
}

void OS::remove_recovery_lock() {
	// A missing file is not an error.
	DirAccess::remove_absolute(get_user_data_dir().path_join(".recovery_mode_lock"));
}

void OS::set_restart_on_exit(bool p_restart, const List<String> &p_restart_arguments) {
	_restart_on_exit = p_restart;
	_restart_commandline = p_restart_arguments;
}
