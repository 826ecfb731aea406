// The loggers: filtering, standard output and error, and passing on.

#include "core/io/logger.h"

#include "core/os/memory.h"
#include "core/string/print_string.h"

#include <cstdio>

bool Logger::_flush_stdout_on_print = true;

void Logger::set_flush_stdout_on_print(bool value) {
	_flush_stdout_on_print = value;
}

bool Logger::should_log(bool p_err) {
	return p_err ? print_error_enabled : print_line_enabled;
}

void Logger::log_error(const char *p_function, const char *p_file, int p_line, const char *p_code, const char *p_rationale, bool p_editor_notify, ErrorHandlerType p_type) {
	(void)p_editor_notify; // Does not change what a log shows.
	if (!should_log(true)) {
		return;
	}

	const char *err_type = error_handler_type_string(p_type);
	const char *err_details = (p_rationale && *p_rationale) ? p_rationale : p_code;

	log_printf_error("%s: %s\n", err_type, err_details);
	log_printf_error("   at: %s (%s:%i)\n", p_function, p_file, p_line);
}

void Logger::log_printf(const char *p_format, ...) {
	if (!should_log(false)) {
		return;
	}
	va_list argp;
	va_start(argp, p_format);
	log_formatted(p_format, argp, false);
	va_end(argp);
}

void Logger::log_printf_error(const char *p_format, ...) {
	if (!should_log(true)) {
		return;
	}
	va_list argp;
	va_start(argp, p_format);
	log_formatted(p_format, argp, true);
	va_end(argp);
}

void StdLogger::log_formatted(const char *p_format, va_list p_list, bool p_err) {
	if (!should_log(p_err)) {
		return;
	}
	if (p_err) {
		vfprintf(stderr, p_format, p_list);
	} else {
		vprintf(p_format, p_list);
		if (_flush_stdout_on_print) {
			fflush(stdout);
		}
	}
}

CompositeLogger::CompositeLogger(Logger *const *p_loggers, int p_count) {
	for (int i = 0; i < p_count; i++) {
		add_logger(p_loggers[i]);
	}
}

CompositeLogger::~CompositeLogger() {
	for (int i = 0; i < _logger_count; i++) {
		memdelete(_loggers[i]);
	}
	if (_loggers) {
		Memory::free_static(_loggers);
	}
}

void CompositeLogger::log_formatted(const char *p_format, va_list p_list, bool p_err) {
	if (!should_log(p_err)) {
		return;
	}
	// Re-read the count each step: a logger added while a message is being
	// passed on receives it too.
	for (int i = 0; i < _logger_count; ++i) {
		va_list list_copy;
		va_copy(list_copy, p_list);
		_loggers[i]->log_formatted(p_format, list_copy, p_err);
		va_end(list_copy);
	}
}

void CompositeLogger::log_error(const char *p_function, const char *p_file, int p_line, const char *p_code, const char *p_rationale, bool p_editor_notify, ErrorHandlerType p_type) {
	if (!should_log(true)) {
		return;
	}
	for (int i = 0; i < _logger_count; ++i) {
		_loggers[i]->log_error(p_function, p_file, p_line, p_code, p_rationale, p_editor_notify, p_type);
	}
}

void CompositeLogger::add_logger(Logger *p_logger) {
	Logger **grown = static_cast<Logger **>(Memory::realloc_static(_loggers, sizeof(Logger *) * (_logger_count + 1)));
	ERR_FAIL_NULL(grown);
	_loggers = grown;
	_loggers[_logger_count++] = p_logger;
}
