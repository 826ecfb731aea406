#pragma once

// OS: the platform layer's shared base, and where the process's output goes.

#include "core/error/error_macros.h"
#include "core/math/rect2.h"
#include "core/string/ustring.h"
#include "core/templates/list.h"

class Logger;
class CompositeLogger;
class Dictionary;
class MainLoop;

// Base of the platform layer: one object per process, created by the
// program's entry before anything else and reached through get_singleton().
// It holds the state every platform shares and feeds the loggers.
//
// Ownership: the program's entry makes the one platform object (a subclass)
// before anything else and frees it last; get_singleton() answers null
// outside that span. The OS owns its loggers.
// Threads: printing and error reports may come from any thread and are not
// serialised; loggers, the enable flags and the verbosity are set during
// start-up, before other threads print.
class OS {
	static OS *_singleton;

	bool _verbose_stdout = false;
	bool _debug_stdout = false;
	bool _stdout_enabled = true;
	bool _stderr_enabled = true;

	CompositeLogger *_logger = nullptr;

protected:
	void _set_logger(CompositeLogger *p_logger);

public:
	static OS *get_singleton() { return _singleton; }

	// Formatted text to the loggers as normal output, while standard output
	// is enabled.
	void print(const char *p_format, ...) __attribute__((format(printf, 2, 3)));
	void print_rich(const char *p_format, ...) __attribute__((format(printf, 2, 3)));
	// Formatted text to the loggers as error output, while standard error is
	// enabled.
	void printerr(const char *p_format, ...) __attribute__((format(printf, 2, 3)));
	// A reported error, to the loggers' error entry, while standard error is
	// enabled.
	void print_error(const char *p_function, const char *p_file, int p_line, const char *p_code, const char *p_rationale, bool p_editor_notify = false, ErrorHandlerType p_type = ERROR_TYPE_ERROR);

	// Appends to the composite logger (creating one if there is none).
	void add_logger(Logger *p_logger);
	// Replaces the composite logger, deleting the old one with its loggers.
	void set_logger(CompositeLogger *p_logger);

	bool is_stdout_verbose() const { return _verbose_stdout; }
	void set_stdout_verbose(bool p_enabled) { _verbose_stdout = p_enabled; }
	bool is_stdout_debug_enabled() const { return _debug_stdout; }
	void set_stdout_debug_enabled(bool p_enabled) { _debug_stdout = p_enabled; }

	bool is_stdout_enabled() const { return _stdout_enabled; }
	bool is_stderr_enabled() const { return _stderr_enabled; }
	void set_stdout_enabled(bool p_enabled) { _stdout_enabled = p_enabled; }
	void set_stderr_enabled(bool p_enabled) { _stderr_enabled = p_enabled; }

	// Clocks. The base has no clock: platforms supply both, and the base
	// answers 0.
	// Seconds since the Unix epoch.
	virtual double get_unix_time() const;
	// Microseconds since start-up.
	virtual uint64_t get_ticks_usec() const;

	// Fills the buffer with cryptographically strong random bytes. Only
	// platforms have a source: the base answers ERR_UNAVAILABLE.
	virtual Error get_entropy(uint8_t *r_buffer, int p_bytes);

	// A calendar reading of the system clock.
	struct DateTime {
		int64_t year = 0;
		int32_t month = 0; // 1 (January) to 12.
		uint8_t day = 0;
		uint8_t weekday = 0; // 0 (Sunday) to 6.
		uint8_t hour = 0;
		uint8_t minute = 0;
		uint8_t second = 0;
		bool dst = false;
	};
	// Local time, or UTC. The base has no clock and answers an all-zero
	// reading.
	virtual DateTime get_datetime(bool p_utc = false) const;
	struct TimeZoneInfo {
		int bias = 0; // Minutes to add to UTC to get local time.
		String name;
	};
	// The base knows no time zone: bias 0, no name.
	virtual TimeZoneInfo get_time_zone_info() const;
	// Sleeps at least the given microseconds.
	virtual void delay_usec(uint32_t p_usec) const;

	// Folders. The base knows no temporary folder and answers ".".
	virtual String get_temp_dir() const;
	// The folder "user://" stands for, named from the project's settings
	// "application/config/name", "application/config/use_custom_user_dir"
	// and "application/config/custom_user_dir_name".
	virtual String get_user_data_dir() const;

	// Code-page conversions. Only platforms with code pages convert; the base
	// knows no encodings and gives empty results.
	virtual String multibyte_to_string(const String &p_encoding, const Vector<uint8_t> &p_array) const;
	virtual Vector<uint8_t> string_to_multibyte(const String &p_encoding, const String &p_string) const;

	// ---- The rest of the platform interface ----
	// Operations without a platform answer get honest defaults here: fixed
	// answers for queries a platform may not support, and nothing done for
	// requests it cannot carry out. The platform layer overrides them.

	enum StdHandleType {
		STD_HANDLE_INVALID,
		STD_HANDLE_CONSOLE,
		STD_HANDLE_FILE,
		STD_HANDLE_PIPE,
		STD_HANDLE_UNKNOWN,
	};

	enum SystemDir {
		SYSTEM_DIR_DESKTOP,
		SYSTEM_DIR_DCIM,
		SYSTEM_DIR_DOCUMENTS,
		SYSTEM_DIR_DOWNLOADS,
		SYSTEM_DIR_MOVIES,
		SYSTEM_DIR_MUSIC,
		SYSTEM_DIR_PICTURES,
		SYSTEM_DIR_RINGTONES,
	};

	enum PreferredTextureFormat {
		PREFERRED_TEXTURE_FORMAT_S3TC_BPTC,
		PREFERRED_TEXTURE_FORMAT_ETC2_ASTC,
	};

	enum PlatformString {
		PLATFORM_STRING_OPEN_IN_FILE_MANAGER,
		PLATFORM_STRING_SHOW_IN_FILE_MANAGER,
	};

	typedef int64_t ProcessID;
	typedef bool (*HasServerFeatureCallback)(const String &p_feature);
	// What a caller asks of a library it opens; the platform layer defines
	// the record.
	struct LibraryOpenOptions;

	virtual void initialize() {}
	virtual void initialize_extras() {}
	// The platform keeps the main loop; the base has none.
	virtual void set_main_loop(MainLoop *p_main_loop) { (void)p_main_loop; }
	virtual void delete_main_loop() {}
	virtual void finalize() {}
	virtual void finalize_platform() {}

	// The executable path (UTF-8) and the command-line arguments, before
	// and after "--".
	virtual void set_command_line(const char *p_execpath, const List<String> &p_args, const List<String> &p_user_args);
	virtual bool has_platform_feature(const String &p_feature) const;
	virtual Vector<String> get_video_adapter_driver_info() const { return Vector<String>(); }
	virtual bool prefers_power_saving_gpu() const { return false; }
	virtual String read_string_from_stdin(int64_t p_buffer_size);
	virtual Vector<uint8_t> read_buffer_from_stdin(int64_t p_buffer_size);
	virtual StdHandleType get_stdin_type() const { return STD_HANDLE_UNKNOWN; }
	virtual StdHandleType get_stdout_type() const { return STD_HANDLE_UNKNOWN; }
	virtual StdHandleType get_stderr_type() const { return STD_HANDLE_UNKNOWN; }
	virtual String get_system_ca_certificates() { return String(); }

	// Forwarded to the MIDI driver; without one they report that MIDI input
	// is not supported.
	virtual Vector<String> get_connected_midi_inputs();
	virtual void open_midi_inputs();
	virtual void close_midi_inputs();

	// Where to draw the boot image to fill the window's height (landscape
	// windows) or width.
	virtual Rect2 fit_boot_image_rect(const Vector2 &p_window_size, const Vector2 &p_image_size) const;
	// "<title>: <text>" on standard error.
	virtual void alert(const String &p_alert, const String &p_title = "ALERT!");

	virtual Error open_dynamic_library(const String &p_path, void *&r_library_handle, const LibraryOpenOptions *p_options = nullptr);
	virtual Error close_dynamic_library(void *p_library_handle);
	virtual Error get_dynamic_library_symbol_handle(void *p_library_handle, const String &p_name, void *&r_symbol_handle, bool p_optional = false);

	virtual void set_low_processor_usage_mode(bool p_enabled) { _low_processor_usage_mode = p_enabled; }
	virtual bool is_in_low_processor_usage_mode() const { return _low_processor_usage_mode; }
	virtual void set_low_processor_usage_mode_sleep_usec(int p_usec) { _low_processor_usage_mode_sleep_usec = p_usec; }
	virtual int get_low_processor_usage_mode_sleep_usec() const { return _low_processor_usage_mode_sleep_usec; }

	virtual Vector<String> get_system_fonts() const { return Vector<String>(); }
	virtual String get_system_font_path(const String &p_font_name, int p_weight = 400, int p_stretch = 100, bool p_italic = false) const;
	virtual Vector<String> get_system_font_path_for_text(const String &p_font_name, const String &p_text, const String &p_locale = String(), const String &p_script = String(), int p_weight = 400, int p_stretch = 100, bool p_italic = false) const;
	virtual String get_executable_path() const { return _execpath; }

	// Child processes. The base starts none.
	virtual Error execute(const String &p_path, const List<String> &p_arguments, String *r_pipe = nullptr, int *r_exitcode = nullptr, bool p_read_stderr = false, bool p_open_console = false);
	virtual Dictionary execute_with_pipe(const String &p_path, const List<String> &p_arguments, bool p_blocking = true);
	virtual Error create_process(const String &p_path, const List<String> &p_arguments, ProcessID *r_child_id = nullptr, bool p_open_console = false);
	// Another instance of this program, through create_process.
	virtual Error create_instance(const List<String> &p_arguments, ProcessID *r_child_id = nullptr);
	// The program with the paths as its arguments, through create_process.
	virtual Error open_with_program(const String &p_program_path, const List<String> &p_paths);
	virtual Error kill(const ProcessID &p_pid);
	virtual int get_process_id() const { return -1; }
	virtual bool is_process_running(const ProcessID &p_pid) const;
	virtual int get_process_exit_code(const ProcessID &p_pid) const;

	virtual Error shell_open(const String &p_uri);
	// Opens the folder of the path (the path itself when it is a folder)
	// through shell_open.
	virtual Error shell_show_in_file_manager(String p_path, bool p_open_folder = true);
	virtual Error set_current_dir(const String &p_dir);
	virtual String get_current_dir() const { return "."; }
	virtual bool has_environment(const String &p_var) const;
	virtual String get_environment(const String &p_var) const;
	virtual void set_environment(const String &p_var, const String &p_value) const;
	virtual void unset_environment(const String &p_var) const;

	// The platform's name ("Windows"); the base has none.
	virtual String get_name() const { return String(); }
	virtual String get_platform_id() const { return get_name().to_lower(); }
	virtual String get_distribution_name() const { return String(); }
	virtual String get_version() const { return String(); }
	virtual String get_version_alias() const { return get_version(); }
	virtual List<String> get_cmdline_args() const { return _cmdline; }
	virtual List<String> get_cmdline_user_args() const { return _user_args; }
	virtual List<String> get_cmdline_extra_args() const { return List<String>(); }
	virtual String get_model_name() const { return "GenericDevice"; }
	virtual MainLoop *get_main_loop() const { return nullptr; }
	// Called between class registrations at start-up.
	virtual void yield_time_slice() {}

	// Frame pacing: sleeps by the engine's frame delay and frame-rate limit
	// (and the low-processor-usage sleep) at the end of a frame.
	virtual void add_frame_delay(bool p_can_draw, bool p_wake_for_events);
	// The microseconds add_frame_delay would ask for, without sleeping.
	virtual uint64_t get_frame_delay(bool p_can_draw) const;

	virtual bool is_userfs_persistent() const { return true; }
	virtual void disable_crash_handler() {}
	virtual bool is_crash_handler_disabled() const { return false; }
	virtual void install_console_break_handler() {}
	virtual uint64_t get_static_memory_usage() const;
	virtual uint64_t get_static_memory_peak_usage() const;
	// "physical", "free", "available" and "stack" in bytes; -1 for what the
	// platform does not know.
	virtual Dictionary get_memory_info() const;
	virtual String get_locale() const { return "en"; }
	// Where a pack appended to the executable starts; 0: none.
	virtual uint64_t get_embedded_pack_offset() const { return 0; }

	// Folders.
	virtual String get_engine_dir_name() const { return "velmor"; }
	virtual String get_data_dir() const { return "."; }
	virtual String get_config_dir() const { return "."; }
	virtual String get_cache_dir() const { return "."; }
	virtual String get_bundle_icon_path() const { return String(); }
	// The user data folder of a named folder.
	virtual String get_user_data_dir_for(const String &p_user_dir) const;
	// The project's folder, as project loading located it.
	virtual String get_resource_dir() const;
	virtual String get_system_dir(SystemDir p_dir, bool p_shared_storage = true) const;
	virtual String expand_home_path(const String &p_path) const { return p_path; }
	virtual Error move_to_trash(const String &p_path);

	virtual int get_exit_code() const { return _exit_code; }
	virtual void set_exit_code(int p_code) { _exit_code = p_code; }
	// The system's processor count, read once.
	virtual int get_processor_count() const;
	virtual String get_processor_name() const { return String(); }
	virtual int get_default_thread_pool_size() const { return get_processor_count(); }
	virtual String get_unique_id() const { return String(); }
	virtual bool is_sandboxed() const { return false; }
	virtual bool request_permission(const String &p_name);
	virtual bool request_permissions() { return true; }
	virtual Vector<String> get_granted_permissions() const { return Vector<String>(); }
	virtual void revoke_granted_permissions() {}

	// Start-up and shut-down timing hooks; nothing is measured.
	virtual void begin_timing(const String &p_context, const String &p_label);
	virtual void end_timing(const String &p_context, const String &p_label);
	virtual void dump_timings() {}

	virtual PreferredTextureFormat get_preferred_texture_format() const { return PREFERRED_TEXTURE_FORMAT_S3TC_BPTC; }
	// The platform's name for a user-interface text; the base's texts speak
	// of a "File Manager".
	virtual String get_platform_string(PlatformString p_string);

	uint64_t get_ticks_msec() const { return get_ticks_usec() / 1000; }
	// The built-in feature tags of this program, then the platform's and
	// the servers' features, then the project's custom tags.
	bool has_feature(const String &p_feature);
	// The language part of the locale ("en_US" gives "en", "fil_PH" "fil").
	String get_locale_language() const;
	// The name cleaned for use as a folder name; with p_allow_paths it may
	// keep "/" separators.
	String make_safe_dir_name(const String &p_name, bool p_allow_paths = false) const;
	// Creates the user data folder with its parents unless it exists. The
	// start-up calls it once the project's settings are loaded.
	void ensure_user_data_dir();
	// Deletes ".recovery_mode_lock" in the user data folder, if present.
	void remove_recovery_lock();

	void set_delta_smoothing(bool p_enabled) { _delta_smoothing_enabled = p_enabled; }
	bool is_delta_smoothing_enabled() const { return _delta_smoothing_enabled; }
	void set_restart_on_exit(bool p_restart, const List<String> &p_restart_arguments);
	bool is_restart_on_exit_set() const { return _restart_on_exit; }
	List<String> get_restart_on_exit_arguments() const { return _restart_commandline; }
	void set_use_benchmark(bool p_use_benchmark) { _use_benchmark = p_use_benchmark; }
	bool is_use_benchmark_set() const { return _use_benchmark; }
	void set_benchmark_file(const String &p_benchmark_file) { _benchmark_file = p_benchmark_file; }
	String get_benchmark_file() const { return _benchmark_file; }
	void set_has_server_feature_callback(HasServerFeatureCallback p_callback) { _has_server_feature_callback = p_callback; }
	void set_current_rendering_driver_name(const String &p_driver_name) { _current_rendering_driver_name = p_driver_name; }
	String get_current_rendering_driver_name() const { return _current_rendering_driver_name; }
	void set_current_rendering_method(const String &p_name) { _current_rendering_method = p_name; }
	String get_current_rendering_method() const { return _current_rendering_method; }
	// The Control key is the command modifier on this platform.
	bool command_is_meta() const { return false; }

private:
	// Written by the start-up from the command line and the project
	// settings.
	friend class Main;
	friend class OSTestAccess;

	String _execpath;
	List<String> _cmdline;
	List<String> _user_args;
	bool _low_processor_usage_mode = false;
	int _low_processor_usage_mode_sleep_usec = 10000;
	bool _delta_smoothing_enabled = false;
	int _exit_code = 0;
	bool _allow_hidpi = false;
	bool _allow_layered = false;
	bool _writing_movie = false;
	bool _embedded_in_window = false;
	bool _restart_on_exit = false;
	List<String> _restart_commandline;
	String _current_rendering_driver_name;
	String _current_rendering_method;
	bool _use_benchmark = false;
	String _benchmark_file;
	HasServerFeatureCallback _has_server_feature_callback = nullptr;
	bool _separate_thread_rendering = false;

	// The end of the next frame, in get_ticks_usec time.
	static inline uint64_t _target_ticks = 0;

	// The frame delay asked for by the low-processor-usage mode and the
	// frame-rate limit.
	int64_t _dynamic_frame_delay(bool p_can_draw) const;
	// The user data folder rule, from the three settings' values.
	String _user_data_dir_from(const String &p_app_name, bool p_use_custom_dir, const String &p_custom_dir_name) const;

public:
	OS();
	virtual ~OS();
	OS(const OS &) = delete;
	OS &operator=(const OS &) = delete;
};
