#pragma once

// OS: the platform layer's shared base, and where the process's output goes.

#include "core/error/error_macros.h"
#include "core/string/ustring.h"

class Logger;
class CompositeLogger;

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

	// Code-page conversions. Only platforms with code pages convert; the base
	// knows no encodings and gives empty results.
	virtual String multibyte_to_string(const String &p_encoding, const Vector<uint8_t> &p_array) const;
	virtual Vector<uint8_t> string_to_multibyte(const String &p_encoding, const String &p_string) const;

	OS();
	virtual ~OS();
	OS(const OS &) = delete;
	OS &operator=(const OS &) = delete;
};
