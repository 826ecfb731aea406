#include <velmor_cpp/core/error_macros.h>

#include <velmor_cpp/core/interface_state.h>
#include <velmor_cpp/variant/string.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace velmor {

namespace {

// Before start-up has fetched the runtime's printers (or when start-up
// failed) a report still has to go somewhere: it is written to standard
// output in the runtime's own two-line shape instead of calling through a
// null pointer.
void print_unloaded(const char *p_error, const char *p_message, const char *p_function, const char *p_file, int p_line, bool p_is_warning) {
	const char *text = (p_message != nullptr && p_message[0] != '\0') ? p_message : p_error;
	std::fprintf(stdout, "%s: %s\n   at: %s (%s:%i)\n", p_is_warning ? "WARNING" : "ERROR", text, p_function, p_file, p_line);
	std::fflush(stdout);
}

} // namespace

void err_print_error(const char *p_function, const char *p_file, int p_line, const char *p_error, bool p_editor_notify, bool p_is_warning) {
	if (p_is_warning) {
		if (internal::print_warning == nullptr) {
			print_unloaded(p_error, nullptr, p_function, p_file, p_line, true);
			return;
		}
		internal::print_warning(p_error, p_function, p_file, p_line, p_editor_notify);
	} else {
		if (internal::print_error == nullptr) {
			print_unloaded(p_error, nullptr, p_function, p_file, p_line, false);
			return;
		}
		internal::print_error(p_error, p_function, p_file, p_line, p_editor_notify);
	}
}

void err_print_error(const char *p_function, const char *p_file, int p_line, const char *p_error, const char *p_message, bool p_editor_notify, bool p_is_warning) {
	if (p_is_warning) {
		if (internal::print_warning_with_message == nullptr) {
			print_unloaded(p_error, p_message, p_function, p_file, p_line, true);
			return;
		}
		internal::print_warning_with_message(p_error, p_message, p_function, p_file, p_line, p_editor_notify);
	} else {
		if (internal::print_error_with_message == nullptr) {
			print_unloaded(p_error, p_message, p_function, p_file, p_line, false);
			return;
		}
		internal::print_error_with_message(p_error, p_message, p_function, p_file, p_line, p_editor_notify);
	}
}

void err_print_index_error(const char *p_function, const char *p_file, int p_line, int64_t p_index, int64_t p_size, const char *p_index_str, const char *p_size_str, const char *p_message, bool p_editor_notify, bool p_fatal) {
	// A stack buffer: a report must not depend on the allocator, which may be
	// the very thing that failed.
	char text[1024];
	std::snprintf(text, sizeof(text), "%sIndex %s = %" PRId64 " is out of bounds (%s = %" PRId64 ").", p_fatal ? "FATAL: " : "", p_index_str, p_index, p_size_str, p_size);
	err_print_error(p_function, p_file, p_line, text, p_message != nullptr ? p_message : "", p_editor_notify, false);
}

void err_print_error(const char *p_function, const char *p_file, int p_line, const String &p_error, bool p_editor_notify, bool p_is_warning) {
	err_print_error(p_function, p_file, p_line, p_error.utf8().get_data(), p_editor_notify, p_is_warning);
}

void err_print_error(const char *p_function, const char *p_file, int p_line, const String &p_error, const char *p_message, bool p_editor_notify, bool p_is_warning) {
	err_print_error(p_function, p_file, p_line, p_error.utf8().get_data(), p_message, p_editor_notify, p_is_warning);
}

void err_print_error(const char *p_function, const char *p_file, int p_line, const char *p_error, const String &p_message, bool p_editor_notify, bool p_is_warning) {
	err_print_error(p_function, p_file, p_line, p_error, p_message.utf8().get_data(), p_editor_notify, p_is_warning);
}

void err_print_error(const char *p_function, const char *p_file, int p_line, const String &p_error, const String &p_message, bool p_editor_notify, bool p_is_warning) {
	err_print_error(p_function, p_file, p_line, p_error.utf8().get_data(), p_message.utf8().get_data(), p_editor_notify, p_is_warning);
}

void err_print_index_error(const char *p_function, const char *p_file, int p_line, int64_t p_index, int64_t p_size, const char *p_index_str, const char *p_size_str, const String &p_message, bool p_editor_notify, bool p_fatal) {
	err_print_index_error(p_function, p_file, p_line, p_index, p_size, p_index_str, p_size_str, p_message.utf8().get_data(), p_editor_notify, p_fatal);
}

void err_flush_stdout() {
	std::fflush(stdout);
}

void err_stop_process() {
	err_flush_stdout();
	__builtin_trap();
}

} // namespace velmor
