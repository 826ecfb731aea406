#pragma once

// The value-type functions of the runtime's interface table, served by the
// engine core itself: strings, names, paths, arrays, dictionaries, packed
// arrays and variants are the core's own types, reached through thin
// adapters with the interface's calling conventions. Tests and benchmarks
// link the core beside the library; the library still only sees function
// pointers.
//
// Built-in methods are looked up in the list of expected signatures that the
// engine's registrations must match: a name or hash that is not on it is
// refused as the runtime refuses it (a report and null). The few methods the
// tests and benchmarks call are served by the core's own operations; every
// other one answers a function that records the call as unserved.
//
// This file includes no header of the library and no test framework.
//
// Process-wide state; one thread. ensure_engine_core() starts the core's
// operator and destructor tables (and, unless the caller already did, the
// name table) once and stops them at exit.

#include <velmor_cpp/core/vlextension_interface.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velmor_test {

void ensure_engine_core(bool p_set_up_names = true);

// The function the engine core serves under the interface name, or null.
VLExtensionInterfaceFunctionPtr engine_value_function(const char *p_name);
// Every name engine_value_function serves.
const std::vector<std::string> &engine_value_function_names();

// One call of variant_get_ptr_builtin_method, in call order.
struct BuiltinMethodFetch {
	uint32_t type = 0;
	std::string name;
	uint32_t hash = 0;
	// On the list of expected signatures with this hash.
	bool expected = false;
	// Answered by one of the core's operations (not a recording stub).
	bool served = false;
};

// What the engine side saw since the last clear_engine_records().
struct EngineRecords {
	std::vector<BuiltinMethodFetch> builtin_method_fetches;
	// Built-in methods that were called but are not served, by name.
	std::vector<std::string> unserved_builtin_calls;
	// Served methods whose own signature hashes differently from the hash
	// the library asked with (a fault of the library's table).
	std::vector<std::string> signature_mismatches;
};

EngineRecords &engine_records();
void clear_engine_records();

// Makes variant_get_ptr_builtin_method answer null for the method, as a
// runtime that lacks it (or has it under another signature) does; cleared
// by clear_engine_records().
void withhold_builtin_method(uint32_t p_type, const std::string &p_name);

// Receives every report the engine core makes while it serves the library:
// kind ("ERROR" or "WARNING"), description, message, function, file, line.
typedef void (*EngineReportHook)(const char *p_kind, const char *p_description, const char *p_message, const char *p_function, const char *p_file, int32_t p_line);
void set_engine_report_hook(EngineReportHook p_hook);

} // namespace velmor_test
