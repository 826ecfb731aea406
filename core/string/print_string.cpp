#include "core/string/print_string.h"

#include "core/error/error_macros.h"
#include "core/os/mutex.h"
#include "core/os/os.h"

bool print_line_enabled = true;
bool print_error_enabled = true;
bool logging_ready = false;

static PrintHandlerList *print_handler_list = nullptr;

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
