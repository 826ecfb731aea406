#include "core/string/print_string.h"

#include "core/error/error_macros.h"
#include "core/os/mutex.h"
#include "core/os/os.h"
#include "core/string/ustring.h"

#include <cstdio>

bool print_line_enabled = true;
bool print_error_enabled = true;
bool logging_ready = false;

static PrintHandlerList *print_handler_list = nullptr;

// Set while this thread is inside a print function: a print raised by a
// logger or a handler is then written directly instead of recursing.
static thread_local bool printing_in_progress = false;

void add_print_handler(PrintHandlerList *p_handler) {
	global_lock();
	p_handler->next = print_handler_list;
	print_handler_list = p_handler;
	global_unlock();
}

void remove_print_handler(const PrintHandlerList *p_handler) {
	global_lock();

	PrintHandlerList *prev = nullptr;
	PrintHandlerList *l = print_handler_list;

	while (l) {
		if (l == p_handler) {
			if (prev) {
				prev->next = l->next;
			} else {
				print_handler_list = l->next;
			}
			break;
		}
		prev = l;
		l = l->next;
	}

	global_unlock();

	ERR_FAIL_NULL(l);
}

bool is_print_verbose_enabled() {
	// Containers ask this from static initialisation and from tools that run
	// without a platform layer: no OS means no verbose output, not a crash.
	const OS *os = OS::get_singleton();
	return os != nullptr && os->is_stdout_verbose();
}

static void _print_fallback(FILE *p_stream, const CharString &p_text) {
	fprintf(p_stream, "While attempting to print an error, another error was printed:\n");
	fprintf(p_stream, "%s\n", p_text.get_data());
}

static void _print_line_or_error(const String &p_string, bool p_error) {
	if (!(p_error ? print_error_enabled : print_line_enabled)) {
		return;
	}

	const CharString text = p_string.utf8();

	if (!logging_ready) {
		// Before the loggers exist (and after they are gone) both kinds go
		// to standard output.
		fprintf(stdout, "%s\n", text.get_data());
		return;
	}

	if (printing_in_progress) {
		_print_fallback(p_error ? stderr : stdout, text);
		return;
	}

	printing_in_progress = true;

	OS *os = OS::get_singleton();
	if (os == nullptr) {
		fprintf(p_error ? stderr : stdout, "%s\n", text.get_data());
	} else if (p_error) {
		os->printerr("%s\n", text.get_data());
	} else {
		os->print("%s\n", text.get_data());
	}

	global_lock();
	PrintHandlerList *l = print_handler_list;
	while (l) {
		l->printfunc(l->userdata, p_string, p_error, false);
		l = l->next;
	}
	global_unlock();

	printing_in_progress = false;
}

void print_line(const String &p_string) {
	_print_line_or_error(p_string, false);
}

void print_error(const String &p_string) {
	_print_line_or_error(p_string, true);
}

void print_raw(const String &p_string) {
	const CharString text = p_string.utf8();

	if (!logging_ready) {
		fprintf(stdout, "%s\n", text.get_data());
		return;
	}

	if (printing_in_progress) {
		_print_fallback(stderr, text);
		return;
	}

	printing_in_progress = true;
	OS *os = OS::get_singleton();
	if (os == nullptr) {
		fprintf(stdout, "%s", text.get_data());
	} else {
		os->print("%s", text.get_data());
	}
	printing_in_progress = false;
}
