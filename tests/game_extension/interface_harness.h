#pragma once

// A stand-in for the runtime's interface table. Functions are served by name
// through get_proc_address, as the runtime's lookup function serves them.
// Memory, printing and the version query are real; the value-type functions
// are served by the engine core's own types (engine_values.h), the object
// and class-database functions by its objects (engine_classes.h); every
// other entry fails the test that reaches it, naming the function. The harness
// records the order of the lookups, every report (the library's and the
// engine core's), every allocator call and every built-in method fetch.

#include "engine_values.h"

#include <velmor_cpp/core/vlextension_interface.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace velmor_test {

// The 161 functions the library loads, in the order it is expected to look
// them up.
extern const std::vector<std::string> LIBRARY_FUNCTION_NAMES;
// The further functions the runtime serves but the library never loads.
extern const std::vector<std::string> NEVER_LOADED_FUNCTION_NAMES;

struct Report {
	std::string kind; // "ERROR", "WARNING" or "SCRIPT ERROR"
	// Made by the engine core while serving a value function, not passed on
	// by the library.
	bool from_engine = false;
	std::string description;
	std::string message;
	std::string function;
	std::string file;
	int32_t line = 0;
	bool editor_notify = false;
	bool with_message = false; // reported through a *_with_message function
};

struct AllocatorCall {
	enum Kind {
		ALLOC,
		REALLOC,
		FREE,
	};
	Kind kind;
	void *block; // the block passed in (null for ALLOC)
	size_t bytes;
	void *result;
};

class InterfaceHarness {
	static InterfaceHarness *current_harness;
	// Harnesses nest: the one made last serves until it is destroyed.
	InterfaceHarness *previous_harness = nullptr;

	std::map<std::string, VLExtensionInterfaceFunctionPtr> functions;
	std::vector<std::string> lookup_log;
	std::vector<Report> report_log;
	std::vector<AllocatorCall> allocator_log;
	std::vector<std::string> unserved_calls;
	std::set<void *> live;
	std::set<void *> start_up_blocks;
	int allocations_to_fail = 0;
	VLExtensionVersionRecord2 version = {};

	static void record_report(const char *p_kind, const char *p_description, const char *p_message, const char *p_function, const char *p_file, int32_t p_line, VLExtensionBool p_editor_notify, bool p_with_message);
	static void record_engine_report(const char *p_kind, const char *p_description, const char *p_message, const char *p_function, const char *p_file, int32_t p_line);

	static void *mem_alloc(size_t p_bytes);
	static void *mem_realloc(void *p_ptr, size_t p_bytes);
	static void mem_free(void *p_ptr);
	static void print_error(const char *p_description, const char *p_function, const char *p_file, int32_t p_line, VLExtensionBool p_editor_notify);
	static void print_error_with_message(const char *p_description, const char *p_message, const char *p_function, const char *p_file, int32_t p_line, VLExtensionBool p_editor_notify);
	static void print_warning(const char *p_description, const char *p_function, const char *p_file, int32_t p_line, VLExtensionBool p_editor_notify);
	static void print_warning_with_message(const char *p_description, const char *p_message, const char *p_function, const char *p_file, int32_t p_line, VLExtensionBool p_editor_notify);
	static void print_script_error(const char *p_description, const char *p_function, const char *p_file, int32_t p_line, VLExtensionBool p_editor_notify);
	static void print_script_error_with_message(const char *p_description, const char *p_message, const char *p_function, const char *p_file, int32_t p_line, VLExtensionBool p_editor_notify);
	static void get_velmor_version2(VLExtensionVersionRecord2 *r_version);

public:
	InterfaceHarness();
	~InterfaceHarness();
	InterfaceHarness(const InterfaceHarness &) = delete;
	InterfaceHarness &operator=(const InterfaceHarness &) = delete;

	static InterfaceHarness &current();
	// The lookup function handed to the library.
	static VLExtensionInterfaceFunctionPtr get_proc_address(const char *p_name);
	// Called by every entry the harness does not serve.
	static void report_unserved(const char *p_name);

	// The function is no longer served: its lookup yields null.
	void remove_function(const std::string &p_name);
	// Serves p_function under the name instead of the current entry.
	template <typename F>
	void set_function(const std::string &p_name, F p_function) {
		functions[p_name] = reinterpret_cast<VLExtensionInterfaceFunctionPtr>(p_function);
	}
	void set_version(uint32_t p_major, uint32_t p_minor, uint32_t p_patch);
	// The next p_count calls of mem_alloc or mem_realloc fail.
	void fail_allocations(int p_count) { allocations_to_fail = p_count; }

	const std::vector<std::string> &lookups() const { return lookup_log; }
	const std::vector<Report> &reports() const { return report_log; }
	const std::vector<AllocatorCall> &allocator_calls() const { return allocator_log; }
	const std::vector<std::string> &unserved() const { return unserved_calls; }
	// Every variant_get_ptr_builtin_method call, in order.
	const std::vector<BuiltinMethodFetch> &builtin_method_fetches() const { return engine_records().builtin_method_fetches; }
	// Blocks held now and not counted by live_blocks(): what start-up keeps
	// for the library's lifetime (the class registry's binding table).
	void set_start_up_blocks() { start_up_blocks = live; }
	size_t live_blocks() const {
		size_t count = 0;
		for (void *block : live) {
			count += start_up_blocks.count(block) == 0 ? 1 : 0;
		}
		return count;
	}
	bool is_live(void *p_block) const { return live.count(p_block) != 0; }
	void clear_records();
};

} // namespace velmor_test
