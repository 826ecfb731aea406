#pragma once

// The error reports: the ERR_* and CRASH_* guards, VL_INVARIANT and the
// central printer.

#include "core/error/error_list.h"

#include <cstdint>

class String;

// Failures inside the engine are reported, not thrown. A guard checks a
// condition, a parameter or an index; when it fails it prints one error
// through the central printer below (with the function, source file and
// line) and makes the function return a fallback value. The fatal forms
// print and then stop the process at once with a trap.

// The kinds of report. The value reaches loggers and handlers unchanged;
// any value outside this list prints as "UNKNOWN ERROR".
enum ErrorHandlerType : int32_t {
	ERROR_TYPE_ERROR = 0,
	ERROR_TYPE_WARNING = 1,
	ERROR_TYPE_SCRIPT = 2,
	ERROR_TYPE_SHADER = 3,
};

// The label printed before the text: "ERROR", "WARNING", "SCRIPT ERROR",
// "SHADER ERROR" or "UNKNOWN ERROR".
const char *error_handler_type_string(ErrorHandlerType p_type);

typedef void (*ErrorHandlerFunc)(void *p_userdata, const char *p_function, const char *p_file, int p_line, const char *p_error, const char *p_message, bool p_editor_notify, ErrorHandlerType p_type);

// Owned by whoever registers it; the list links it in place, so the record
// must stay alive until it is removed again.
//
// Threads: handlers are called on the reporting thread, under the global
// lock; registering and removing may run on any thread.
struct ErrorHandlerRecord {
	ErrorHandlerFunc errfunc = nullptr;
	void *userdata = nullptr;
	ErrorHandlerRecord *next = nullptr;
};

void add_error_handler(ErrorHandlerRecord *p_handler);
void remove_error_handler(const ErrorHandlerRecord *p_handler);

// The central printer. A null or empty message leaves the error text as the
// shown text; otherwise the message is shown and loggers and handlers get both.
void err_print_error_full(const char *p_function, const char *p_file, int p_line, const char *p_error, const char *p_message, bool p_editor_notify, ErrorHandlerType p_type);

void err_print_error(const char *p_function, const char *p_file, int p_line, const char *p_error, bool p_editor_notify = false, ErrorHandlerType p_type = ERROR_TYPE_ERROR);
void err_print_error(const char *p_function, const char *p_file, int p_line, const char *p_error, const char *p_message, bool p_editor_notify = false, ErrorHandlerType p_type = ERROR_TYPE_ERROR);
// The same with String texts, passed on as UTF-8.
void err_print_error(const char *p_function, const char *p_file, int p_line, const String &p_error, bool p_editor_notify = false, ErrorHandlerType p_type = ERROR_TYPE_ERROR);
void err_print_error(const char *p_function, const char *p_file, int p_line, const char *p_error, const String &p_message, bool p_editor_notify = false, ErrorHandlerType p_type = ERROR_TYPE_ERROR);
void err_print_error(const char *p_function, const char *p_file, int p_line, const String &p_error, const String &p_message, bool p_editor_notify = false, ErrorHandlerType p_type = ERROR_TYPE_ERROR);

// "Index <index text> = <index> is out of bounds (<size text> = <size>).",
// with "FATAL: " in front for the fatal form.
void err_print_index_error(const char *p_function, const char *p_file, int p_line, int64_t p_index, int64_t p_size, const char *p_index_str, const char *p_size_str, const char *p_message = "", bool p_editor_notify = false, bool p_fatal = false);

void err_print_index_error(const char *p_function, const char *p_file, int p_line, int64_t p_index, int64_t p_size, const char *p_index_str, const char *p_size_str, const String &p_message, bool p_editor_notify = false, bool p_fatal = false);

// Short form without a source location: "<LABEL>: <text>" to the error
// output, then every handler with empty function and file and line 0.
void err_print_error_message(const String &p_text, ErrorHandlerType p_type = ERROR_TYPE_ERROR);

void err_flush_stdout();

#define FUNCTION_STR __FUNCTION__

#define _VLSTR(m_x) #m_x
#define _VLMKSTR(m_x) _VLSTR(m_x)

// A trap: the process ends with an illegal-instruction fault; no destructor,
// exit handler or shut-down code runs.
#define GENERATE_TRAP() __builtin_trap()

// Guards that make a function return (optionally a value).

#define ERR_FAIL_INDEX(m_index, m_size)                                                                                  \
	if ((m_index) < 0 || (m_index) >= (m_size)) [[unlikely]] {                                                           \
		err_print_index_error(FUNCTION_STR, __FILE__, __LINE__, (int64_t)(m_index), (int64_t)(m_size), #m_index, #m_size); \
		return;                                                                                                          \
	} else                                                                                                               \
		((void)0)

#define ERR_FAIL_INDEX_MSG(m_index, m_size, m_msg)                                                                              \
	if ((m_index) < 0 || (m_index) >= (m_size)) [[unlikely]] {                                                                  \
		err_print_index_error(FUNCTION_STR, __FILE__, __LINE__, (int64_t)(m_index), (int64_t)(m_size), #m_index, #m_size, m_msg); \
		return;                                                                                                                 \
	} else                                                                                                                      \
		((void)0)

#define ERR_FAIL_INDEX_V(m_index, m_size, m_retval)                                                                      \
	if ((m_index) < 0 || (m_index) >= (m_size)) [[unlikely]] {                                                           \
		err_print_index_error(FUNCTION_STR, __FILE__, __LINE__, (int64_t)(m_index), (int64_t)(m_size), #m_index, #m_size); \
		return m_retval;                                                                                                 \
	} else                                                                                                               \
		((void)0)

#define ERR_FAIL_INDEX_V_MSG(m_index, m_size, m_retval, m_msg)                                                                  \
	if ((m_index) < 0 || (m_index) >= (m_size)) [[unlikely]] {                                                                  \
		err_print_index_error(FUNCTION_STR, __FILE__, __LINE__, (int64_t)(m_index), (int64_t)(m_size), #m_index, #m_size, m_msg); \
		return m_retval;                                                                                                        \
	} else                                                                                                                      \
		((void)0)

// For unsigned indices, where "below zero" cannot happen.
#define ERR_FAIL_UNSIGNED_INDEX(m_index, m_size)                                                                         \
	if ((m_index) >= (m_size)) [[unlikely]] {                                                                            \
		err_print_index_error(FUNCTION_STR, __FILE__, __LINE__, (int64_t)(m_index), (int64_t)(m_size), #m_index, #m_size); \
		return;                                                                                                          \
	} else                                                                                                               \
		((void)0)

#define ERR_FAIL_UNSIGNED_INDEX_V(m_index, m_size, m_retval)                                                             \
	if ((m_index) >= (m_size)) [[unlikely]] {                                                                            \
		err_print_index_error(FUNCTION_STR, __FILE__, __LINE__, (int64_t)(m_index), (int64_t)(m_size), #m_index, #m_size); \
		return m_retval;                                                                                                 \
	} else                                                                                                               \
		((void)0)

#define ERR_FAIL_NULL(m_param)                                                                            \
	if ((m_param) == nullptr) [[unlikely]] {                                                              \
		err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Parameter \"" _VLSTR(m_param) "\" is null."); \
		return;                                                                                           \
	} else                                                                                                \
		((void)0)

#define ERR_FAIL_NULL_MSG(m_param, m_msg)                                                                        \
	if ((m_param) == nullptr) [[unlikely]] {                                                                     \
		err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Parameter \"" _VLSTR(m_param) "\" is null.", m_msg); \
		return;                                                                                                  \
	} else                                                                                                       \
		((void)0)

#define ERR_FAIL_NULL_V(m_param, m_retval)                                                                \
	if ((m_param) == nullptr) [[unlikely]] {                                                              \
		err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Parameter \"" _VLSTR(m_param) "\" is null."); \
		return m_retval;                                                                                  \
	} else                                                                                                \
		((void)0)

#define ERR_FAIL_NULL_V_MSG(m_param, m_retval, m_msg)                                                            \
	if ((m_param) == nullptr) [[unlikely]] {                                                                     \
		err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Parameter \"" _VLSTR(m_param) "\" is null.", m_msg); \
		return m_retval;                                                                                         \
	} else                                                                                                       \
		((void)0)

#define ERR_FAIL_COND(m_cond)                                                                             \
	if (m_cond) [[unlikely]] {                                                                            \
		err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"" _VLSTR(m_cond) "\" is true."); \
		return;                                                                                           \
	} else                                                                                                \
		((void)0)

#define ERR_FAIL_COND_MSG(m_cond, m_msg)                                                                         \
	if (m_cond) [[unlikely]] {                                                                                   \
		err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"" _VLSTR(m_cond) "\" is true.", m_msg); \
		return;                                                                                                  \
	} else                                                                                                       \
		((void)0)

#define ERR_FAIL_COND_V(m_cond, m_retval)                                                                                             \
	if (m_cond) [[unlikely]] {                                                                                                        \
		err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"" _VLSTR(m_cond) "\" is true. Returning: " _VLSTR(m_retval)); \
		return m_retval;                                                                                                              \
	} else                                                                                                                            \
		((void)0)

#define ERR_FAIL_COND_V_MSG(m_cond, m_retval, m_msg)                                                                                         \
	if (m_cond) [[unlikely]] {                                                                                                               \
		err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"" _VLSTR(m_cond) "\" is true. Returning: " _VLSTR(m_retval), m_msg); \
		return m_retval;                                                                                                                     \
	} else                                                                                                                                   \
		((void)0)

// Guards inside loops.

#define ERR_CONTINUE(m_cond)                                                                                         \
	if (m_cond) [[unlikely]] {                                                                                       \
		err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"" _VLSTR(m_cond) "\" is true. Continuing."); \
		continue;                                                                                                    \
	} else                                                                                                           \
		((void)0)

#define ERR_CONTINUE_MSG(m_cond, m_msg)                                                                                     \
	if (m_cond) [[unlikely]] {                                                                                              \
		err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"" _VLSTR(m_cond) "\" is true. Continuing.", m_msg); \
		continue;                                                                                                           \
	} else                                                                                                                  \
		((void)0)

#define ERR_BREAK(m_cond)                                                                                          \
	if (m_cond) [[unlikely]] {                                                                                     \
		err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"" _VLSTR(m_cond) "\" is true. Breaking."); \
		break;                                                                                                     \
	} else                                                                                                         \
		((void)0)

#define ERR_BREAK_MSG(m_cond, m_msg)                                                                                      \
	if (m_cond) [[unlikely]] {                                                                                            \
		err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Condition \"" _VLSTR(m_cond) "\" is true. Breaking.", m_msg); \
		break;                                                                                                            \
	} else                                                                                                                \
		((void)0)

// Plain failures.

#define ERR_FAIL()                                                                     \
	if (true) {                                                                        \
		err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Method/function failed."); \
		return;                                                                        \
	} else                                                                             \
		((void)0)

#define ERR_FAIL_MSG(m_msg)                                                                   \
	if (true) {                                                                               \
		err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Method/function failed.", m_msg); \
		return;                                                                               \
	} else                                                                                    \
		((void)0)

#define ERR_FAIL_V(m_retval)                                                                                          \
	if (true) {                                                                                                       \
		err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Method/function failed. Returning: " _VLSTR(m_retval)); \
		return m_retval;                                                                                              \
	} else                                                                                                            \
		((void)0)

#define ERR_FAIL_V_MSG(m_retval, m_msg)                                                                                      \
	if (true) {                                                                                                              \
		err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Method/function failed. Returning: " _VLSTR(m_retval), m_msg); \
		return m_retval;                                                                                                     \
	} else                                                                                                                   \
		((void)0)

// Printed errors and warnings: execution goes on.

#define ERR_PRINT(m_msg) \
	err_print_error(FUNCTION_STR, __FILE__, __LINE__, m_msg)

#define ERR_PRINT_ED(m_msg) \
	err_print_error(FUNCTION_STR, __FILE__, __LINE__, m_msg, true)

#define WARN_PRINT(m_msg) \
	err_print_error(FUNCTION_STR, __FILE__, __LINE__, m_msg, false, ERROR_TYPE_WARNING)

#define WARN_PRINT_ED(m_msg) \
	err_print_error(FUNCTION_STR, __FILE__, __LINE__, m_msg, true, ERROR_TYPE_WARNING)

// Fatal stops: print, flush standard output, trap.

#define CRASH_BAD_INDEX(m_index, m_size)                                                                                                    \
	if ((m_index) < 0 || (m_index) >= (m_size)) [[unlikely]] {                                                                              \
		err_print_index_error(FUNCTION_STR, __FILE__, __LINE__, (int64_t)(m_index), (int64_t)(m_size), #m_index, #m_size, "", false, true); \
		err_flush_stdout();                                                                                                                 \
		GENERATE_TRAP();                                                                                                                    \
	} else                                                                                                                                  \
		((void)0)

#define CRASH_BAD_INDEX_MSG(m_index, m_size, m_msg)                                                                                          \
	if ((m_index) < 0 || (m_index) >= (m_size)) [[unlikely]] {                                                                               \
		err_print_index_error(FUNCTION_STR, __FILE__, __LINE__, (int64_t)(m_index), (int64_t)(m_size), #m_index, #m_size, m_msg, false, true); \
		err_flush_stdout();                                                                                                                  \
		GENERATE_TRAP();                                                                                                                     \
	} else                                                                                                                                   \
		((void)0)

#define CRASH_BAD_UNSIGNED_INDEX(m_index, m_size)                                                                                           \
	if ((m_index) >= (m_size)) [[unlikely]] {                                                                                               \
		err_print_index_error(FUNCTION_STR, __FILE__, __LINE__, (int64_t)(m_index), (int64_t)(m_size), #m_index, #m_size, "", false, true); \
		err_flush_stdout();                                                                                                                 \
		GENERATE_TRAP();                                                                                                                    \
	} else                                                                                                                                  \
		((void)0)

#define CRASH_COND(m_cond)                                                                                       \
	if (m_cond) [[unlikely]] {                                                                                   \
		err_print_error(FUNCTION_STR, __FILE__, __LINE__, "FATAL: Condition \"" _VLSTR(m_cond) "\" is true."); \
		err_flush_stdout();                                                                                      \
		GENERATE_TRAP();                                                                                         \
	} else                                                                                                       \
		((void)0)

#define CRASH_COND_MSG(m_cond, m_msg)                                                                                   \
	if (m_cond) [[unlikely]] {                                                                                          \
		err_print_error(FUNCTION_STR, __FILE__, __LINE__, "FATAL: Condition \"" _VLSTR(m_cond) "\" is true.", m_msg); \
		err_flush_stdout();                                                                                             \
		GENERATE_TRAP();                                                                                                \
	} else                                                                                                              \
		((void)0)

#define CRASH_NOW()                                                                           \
	if (true) {                                                                               \
		err_print_error(FUNCTION_STR, __FILE__, __LINE__, "FATAL: Method/function failed."); \
		err_flush_stdout();                                                                   \
		GENERATE_TRAP();                                                                      \
	} else                                                                                    \
		((void)0)

#define CRASH_NOW_MSG(m_msg)                                                                         \
	if (true) {                                                                                      \
		err_print_error(FUNCTION_STR, __FILE__, __LINE__, "FATAL: Method/function failed.", m_msg); \
		err_flush_stdout();                                                                          \
		GENERATE_TRAP();                                                                             \
	} else                                                                                           \
		((void)0)

// Checks of the engine's own invariants, the other kind of check: a guard
// above catches a caller's mistake and stays on in release; a VL_INVARIANT
// catches ours. On when the build defines VL_INVARIANTS_ENABLED (the
// VELMOR_INVARIANTS build option: test builds of both platforms and
// fuzzers), compiled out of the release product. A breach means the
// structure is already damaged, so it prints "FATAL: Invariant ... is
// broken." and stops like the fatal forms above.
#ifdef VL_INVARIANTS_ENABLED
#define VL_INVARIANT(m_cond)                                                                                    \
	if (!(m_cond)) [[unlikely]] {                                                                               \
		err_print_error(FUNCTION_STR, __FILE__, __LINE__, "FATAL: Invariant \"" _VLSTR(m_cond) "\" is broken."); \
		err_flush_stdout();                                                                                     \
		GENERATE_TRAP();                                                                                        \
	} else                                                                                                      \
		((void)0)
#else
// Not evaluated: nothing runs, yet names used only by checks count as used.
#define VL_INVARIANT(m_cond) ((void)sizeof(!(m_cond)))
#endif
