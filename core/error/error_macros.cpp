// The central error printer and the list of error handlers.

#include "core/error/error_macros.h"

#include "core/os/mutex.h"
#include "core/os/os.h"
#include "core/string/print_string.h"
#include "core/string/ustring.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

static ErrorHandlerRecord *error_handler_list = nullptr;

// Set while this thread is inside the error printer: an error raised by a
// logger or a handler is then printed directly instead of recursing.
static thread_local bool error_printing = false;

const char *error_handler_type_string(ErrorHandlerType p_type) {
	switch (static_cast<uint32_t>(p_type)) {
		case ERROR_TYPE_ERROR:
			return "ERROR";
		case ERROR_TYPE_WARNING:
			return "WARNING";
		case ERROR_TYPE_SCRIPT:
			return "SCRIPT ERROR";
		case ERROR_TYPE_SHADER:
			return "SHADER ERROR";
		default:
			return "UNKNOWN ERROR";
	}
}

void add_error_handler(ErrorHandlerRecord *p_handler) {
	// Registering the same record twice must not link it twice (the list
	// would then loop through its own next field).
	remove_error_handler(p_handler);

	global_lock();
	p_handler->next = error_handler_list;
	error_handler_list = p_handler;
	global_unlock();
}

void remove_error_handler(const ErrorHandlerRecord *p_handler) {
	global_lock();

	ErrorHandlerRecord *prev = nullptr;
	ErrorHandlerRecord *l = error_handler_list;

	while (l) {
		if (l == p_handler) {
			if (prev) {
				prev->next = l->next;
			} else {
				error_handler_list = l->next;
			}
			break;
		}
		prev = l;
		l = l->next;
	}

	global_unlock();
}

static void _print_to_stderr(const char *p_function, const char *p_file, int p_line, const char *p_shown, ErrorHandlerType p_type) {
	fprintf(stderr, "%s: %s\n", error_handler_type_string(p_type), p_shown);
	if (p_function && p_file) {
		fprintf(stderr, "   at: %s (%s:%i)\n", p_function, p_file, p_line);
	}
}

void err_print_error_full(const char *p_function, const char *p_file, int p_line, const char *p_error, const char *p_message, bool p_editor_notify, ErrorHandlerType p_type) {
	if (p_error == nullptr) {
		p_error = "";
	}
	if (p_message == nullptr) {
		p_message = "";
	}
	const char *shown = (*p_message != '\0') ? p_message : p_error;

	if (!logging_ready) {
		_print_to_stderr(p_function, p_file, p_line, shown, p_type);
		return;
	}

	if (error_printing) {
		fprintf(stderr, "While attempting to print an error, another error was printed:\n");
		_print_to_stderr(p_function, p_file, p_line, shown, p_type);
		return;
	}

	error_printing = true;

	OS *os = OS::get_singleton();
	if (os) {
		// Script back-traces join the report once script languages exist;
		// with none registered there is nothing to capture.
		os->print_error(p_function, p_file, p_line, p_error, p_message, p_editor_notify, p_type);
	} else {
		_print_to_stderr(p_function, p_file, p_line, shown, p_type);
	}

	global_lock();
	ErrorHandlerRecord *l = error_handler_list;
	while (l) {
		l->errfunc(l->userdata, p_function, p_file, p_line, p_error, p_message, p_editor_notify, p_type);
		l = l->next;
	}
	global_unlock();

	error_printing = false;
}

void err_print_error(const char *p_function, const char *p_file, int p_line, const char *p_error, bool p_editor_notify, ErrorHandlerType p_type) {
	err_print_error_full(p_function, p_file, p_line, p_error, "", p_editor_notify, p_type);
}

void err_print_error(const char *p_function, const char *p_file, int p_line, const char *p_error, const char *p_message, bool p_editor_notify, ErrorHandlerType p_type) {
	err_print_error_full(p_function, p_file, p_line, p_error, p_message, p_editor_notify, p_type);
}

void err_print_error(const char *p_function, const char *p_file, int p_line, const String &p_error, bool p_editor_notify, ErrorHandlerType p_type) {
	err_print_error_full(p_function, p_file, p_line, p_error.utf8().get_data(), "", p_editor_notify, p_type);
}

void err_print_error(const char *p_function, const char *p_file, int p_line, const char *p_error, const String &p_message, bool p_editor_notify, ErrorHandlerType p_type) {
	err_print_error_full(p_function, p_file, p_line, p_error, p_message.utf8().get_data(), p_editor_notify, p_type);
}

void err_print_error(const char *p_function, const char *p_file, int p_line, const String &p_error, const String &p_message, bool p_editor_notify, ErrorHandlerType p_type) {
	err_print_error_full(p_function, p_file, p_line, p_error.utf8().get_data(), p_message.utf8().get_data(), p_editor_notify, p_type);
}

void err_print_index_error(const char *p_function, const char *p_file, int p_line, int64_t p_index, int64_t p_size, const char *p_index_str, const char *p_size_str, const char *p_message, bool p_editor_notify, bool p_fatal) {
	static const char *format = "%sIndex %s = %" PRId64 " is out of bounds (%s = %" PRId64 ").";
	const char *fatal = p_fatal ? "FATAL: " : "";

	char stack_buf[256];
	char *buf = stack_buf;
	int len = snprintf(stack_buf, sizeof(stack_buf), format, fatal, p_index_str, p_index, p_size_str, p_size);
	if (len >= int(sizeof(stack_buf))) {
		// Long source expressions: build the text on the system heap, so a
		// failed allocation cannot recurse into the error printer.
		buf = static_cast<char *>(malloc(size_t(len) + 1));
		if (buf) {
			snprintf(buf, size_t(len) + 1, format, fatal, p_index_str, p_index, p_size_str, p_size);
		} else {
			buf = stack_buf; // Truncated, but still printed.
		}
	}

	err_print_error_full(p_function, p_file, p_line, buf, p_message, p_editor_notify, ERROR_TYPE_ERROR);

	if (buf != stack_buf) {
		free(buf);
	}
}

void err_print_index_error(const char *p_function, const char *p_file, int p_line, int64_t p_index, int64_t p_size, const char *p_index_str, const char *p_size_str, const String &p_message, bool p_editor_notify, bool p_fatal) {
	err_print_index_error(p_function, p_file, p_line, p_index, p_size, p_index_str, p_size_str, p_message.utf8().get_data(), p_editor_notify, p_fatal);
}

void err_print_error_message(const String &p_text, ErrorHandlerType p_type) {
	// Kept alive until the end of the call: handlers get a pointer into it.
	CharString text = p_text.utf8();
	const char *type_text = error_handler_type_string(p_type);

	if (!logging_ready) {
		fprintf(stderr, "%s: %s\n", type_text, text.get_data());
		return;
	}
	if (error_printing) {
		fprintf(stderr, "While attempting to print an error, another error was printed:\n");
		fprintf(stderr, "%s: %s\n", type_text, text.get_data());
		return;
	}

	error_printing = true;

	OS *os = OS::get_singleton();
	if (os) {
		os->printerr("%s: %s\n", type_text, text.get_data());
	} else {
		fprintf(stderr, "%s: %s\n", type_text, text.get_data());
	}

	global_lock();
	ErrorHandlerRecord *l = error_handler_list;
	while (l) {
		l->errfunc(l->userdata, "", "", 0, text.get_data(), "", false, p_type);
		l = l->next;
	}
	global_unlock();

	error_printing = false;
}

void err_flush_stdout() {
	fflush(stdout);
}
