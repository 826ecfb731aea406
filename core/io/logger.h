#pragma once

// Logger, StdLogger and CompositeLogger: where printed text and errors go.

#include "core/error/error_macros.h"

#include <cstdarg>

// Every printed line and every reported error passes through a chain of
// loggers owned by the OS singleton.
//
// Ownership: made with memnew and handed to the OS (add_logger,
// set_logger), whose CompositeLogger owns and frees them.
// Threads: a logger is called on whichever thread prints, with no lock of
// its own.
class Logger {
protected:
	bool should_log(bool p_err);

	static bool _flush_stdout_on_print;

public:
	static void set_flush_stdout_on_print(bool value);

	virtual void log_formatted(const char *p_format, va_list p_list, bool p_err) = 0;
	// "<LABEL>: <details>" then "   at: <function> (<file>:<line>)"; the
	// details are the rationale when it is present and not empty, else the code.
	virtual void log_error(const char *p_function, const char *p_file, int p_line, const char *p_code, const char *p_rationale, bool p_editor_notify = false, ErrorHandlerType p_type = ERROR_TYPE_ERROR);

	void log_printf(const char *p_format, ...) __attribute__((format(printf, 2, 3)));
	void log_printf_error(const char *p_format, ...) __attribute__((format(printf, 2, 3)));

	virtual ~Logger() {}
};

// Normal output to standard output, errors to standard error.
class StdLogger : public Logger {
public:
	void log_formatted(const char *p_format, va_list p_list, bool p_err) override;
	virtual ~StdLogger() {}
};

// Passes every message on to the loggers it holds, in order, and owns them.
class CompositeLogger : public Logger {
	Logger **_loggers = nullptr;
	int _logger_count = 0;

public:
	CompositeLogger(Logger *const *p_loggers, int p_count);
	~CompositeLogger() override;

	void log_formatted(const char *p_format, va_list p_list, bool p_err) override;
	void log_error(const char *p_function, const char *p_file, int p_line, const char *p_code, const char *p_rationale, bool p_editor_notify = false, ErrorHandlerType p_type = ERROR_TYPE_ERROR) override;

	void add_logger(Logger *p_logger);
	int get_logger_count() const { return _logger_count; }
};
