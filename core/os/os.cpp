// OS: the shared platform state and the output through the loggers.

#include "core/os/os.h"

#include "core/io/logger.h"
#include "core/os/memory.h"

#include <cstdarg>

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
