#pragma once

// Error reporting of the library: every failed check is handed to the
// runtime's error and warning output with the reporting function's name, the
// source file and the line. Only fatal checks stop the process.

#include <cstdint>

namespace velmor {

class String;

void err_print_error(const char *p_function, const char *p_file, int p_line, const char *p_error, bool p_editor_notify = false, bool p_is_warning = false);
void err_print_error(const char *p_function, const char *p_file, int p_line, const char *p_error, const char *p_message, bool p_editor_notify = false, bool p_is_warning = false);
void err_print_index_error(const char *p_function, const char *p_file, int p_line, int64_t p_index, int64_t p_size, const char *p_index_str, const char *p_size_str, const char *p_message = "", bool p_editor_notify = false, bool p_fatal = false);
// The same with texts given as Strings: they reach the runtime as UTF-8.
void err_print_error(const char *p_function, const char *p_file, int p_line, const String &p_error, bool p_editor_notify = false, bool p_is_warning = false);
void err_print_error(const char *p_function, const char *p_file, int p_line, const String &p_error, const char *p_message, bool p_editor_notify = false, bool p_is_warning = false);
void err_print_error(const char *p_function, const char *p_file, int p_line, const char *p_error, const String &p_message, bool p_editor_notify = false, bool p_is_warning = false);
void err_print_error(const char *p_function, const char *p_file, int p_line, const String &p_error, const String &p_message, bool p_editor_notify = false, bool p_is_warning = false);
void err_print_index_error(const char *p_function, const char *p_file, int p_line, int64_t p_index, int64_t p_size, const char *p_index_str, const char *p_size_str, const String &p_message, bool p_editor_notify = false, bool p_fatal = false);
void err_flush_stdout();

// The end of every fatal check: flushes standard output and terminates the
// process abnormally, without unwinding.
[[noreturn]] void err_stop_process();

} // namespace velmor

#define VELMOR_ERR_STR(m_x) #m_x

// A null that must not be null: reports and returns m_retval.
#define ERR_FAIL_NULL_V(m_param, m_retval) \
	if (m_param == nullptr) [[unlikely]] { \
		::velmor::err_print_error(__FUNCTION__, __FILE__, __LINE__, "Parameter \"" VELMOR_ERR_STR(m_param) "\" is null."); \
		return m_retval; \
	} else \
		((void)0)

// A failed check in a function that returns a value.
#define ERR_FAIL_COND_V(m_cond, m_retval) \
	if (m_cond) [[unlikely]] { \
		::velmor::err_print_error(__FUNCTION__, __FILE__, __LINE__, "Condition \"" VELMOR_ERR_STR(m_cond) "\" is true. Returning: " VELMOR_ERR_STR(m_retval)); \
		return m_retval; \
	} else \
		((void)0)

// A failed check in a function that returns nothing.
#define ERR_FAIL_COND(m_cond) \
	if (m_cond) [[unlikely]] { \
		::velmor::err_print_error(__FUNCTION__, __FILE__, __LINE__, "Condition \"" VELMOR_ERR_STR(m_cond) "\" is true."); \
		return; \
	} else \
		((void)0)
