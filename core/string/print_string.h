#pragma once

// Printing state shared by the print functions and the error printer.

class String;

// Plain process-wide switches, written only during start-up (and by the
// engine's print settings) and read without synchronisation.
extern bool print_line_enabled;
extern bool print_error_enabled;
// Set by start-up right after the platform layer is initialised, cleared at
// the start of shut-down. While clear, text goes straight to the standard
// streams and reaches no logger or handler.
extern bool logging_ready;

typedef void (*PrintHandlerFunc)(void *p_userdata, const String &p_string, bool p_error, bool p_rich);

// Owned by whoever registers it (it lives inside the registering object).
struct PrintHandlerList {
	PrintHandlerFunc printfunc = nullptr;
	void *userdata = nullptr;
	PrintHandlerList *next = nullptr;
};

void add_print_handler(PrintHandlerList *p_handler);
void remove_print_handler(const PrintHandlerList *p_handler);

// One line of normal output: to the OS layer's loggers, then to every print
// handler (newest first). Silent while print_line_enabled is off.
void print_line(const String &p_string);
// One line of error output, the same way; silent while print_error_enabled
// is off.
void print_error(const String &p_string);
// Normal output without a line break, to the loggers only.
void print_raw(const String &p_string);

// Whether verbose output is on, as the OS layer reports it.
bool is_print_verbose_enabled();
