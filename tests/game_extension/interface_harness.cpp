#include "interface_harness.h"

#include "engine_classes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <type_traits>
#include <utility>

namespace velmor_test {

namespace {

enum LibraryFunctionIndex {
#define VELMOR_TEST_INDEX(m_name, m_type) INDEX_##m_name,
	VLEXTENSION_INTERFACE_FUNCTIONS(VELMOR_TEST_INDEX)
#undef VELMOR_TEST_INDEX
	LIBRARY_FUNCTION_COUNT,
};

const char *const library_function_names[] = {
#define VELMOR_TEST_NAME(m_name, m_type) #m_name,
	VLEXTENSION_INTERFACE_FUNCTIONS(VELMOR_TEST_NAME)
#undef VELMOR_TEST_NAME
};

const char *const never_loaded_function_names[] = {
	"get_velmor_version",
	"mem_alloc2",
	"mem_realloc2",
	"mem_free2",
	"variant_get_type_by_name",
	"string_name_new_with_utf8_chars",
	"string_name_new_with_utf8_chars_and_len",
	"array_ref",
	"script_instance_create",
	"script_instance_create2",
	"callable_custom_create",
	"classdb_construct_object",
	"classdb_construct_object3",
	"classdb_register_extension_class",
	"classdb_register_extension_class2",
	"classdb_register_extension_class3",
	"classdb_register_extension_class4",
	"classdb_register_extension_class6",
};

constexpr size_t NEVER_LOADED_COUNT = sizeof(never_loaded_function_names) / sizeof(never_loaded_function_names[0]);

// An entry of the exact type of the interface function: it fails the test
// and returns a zero value.
template <size_t I, typename F>
struct UnservedFunction;

template <size_t I, typename R, typename... A>
struct UnservedFunction<I, R (*)(A...)> {
	static R call(A...) {
		InterfaceHarness::report_unserved(library_function_names[I]);
		if constexpr (!std::is_void_v<R>) {
			return R{};
		}
	}
};

// The functions the library never loads get an entry without arguments.
template <size_t I>
void unserved_never_loaded() {
	InterfaceHarness::report_unserved(never_loaded_function_names[I]);
}

template <size_t... I>
void add_never_loaded(std::map<std::string, VLExtensionInterfaceFunctionPtr> &r_functions, std::index_sequence<I...>) {
	((r_functions[never_loaded_function_names[I]] = &unserved_never_loaded<I>), ...);
}

} // namespace

const std::vector<std::string> LIBRARY_FUNCTION_NAMES(std::begin(library_function_names), std::end(library_function_names));
const std::vector<std::string> NEVER_LOADED_FUNCTION_NAMES(std::begin(never_loaded_function_names), std::end(never_loaded_function_names));

InterfaceHarness *InterfaceHarness::current_harness = nullptr;

InterfaceHarness::InterfaceHarness() {
#define VELMOR_TEST_ENTRY(m_name, m_type) functions[#m_name] = reinterpret_cast<VLExtensionInterfaceFunctionPtr>(&UnservedFunction<INDEX_##m_name, m_type>::call);
	VLEXTENSION_INTERFACE_FUNCTIONS(VELMOR_TEST_ENTRY)
#undef VELMOR_TEST_ENTRY
	add_never_loaded(functions, std::make_index_sequence<NEVER_LOADED_COUNT>());

	set_function("mem_alloc", &InterfaceHarness::mem_alloc);
	set_function("mem_realloc", &InterfaceHarness::mem_realloc);
	set_function("mem_free", &InterfaceHarness::mem_free);
	set_function("print_error", &InterfaceHarness::print_error);
	set_function("print_error_with_message", &InterfaceHarness::print_error_with_message);
	set_function("print_warning", &InterfaceHarness::print_warning);
	set_function("print_warning_with_message", &InterfaceHarness::print_warning_with_message);
	set_function("print_script_error", &InterfaceHarness::print_script_error);
	set_function("print_script_error_with_message", &InterfaceHarness::print_script_error_with_message);
	set_function("get_velmor_version2", &InterfaceHarness::get_velmor_version2);

	ensure_engine_core();
	for (const std::string &name : engine_value_function_names()) {
		functions[name] = engine_value_function(name.c_str());
	}
	for (const std::string &name : engine_class_function_names()) {
		functions[name] = engine_class_function(name.c_str());
	}

	set_version(4, 7, 1);
	previous_harness = current_harness;
	current_harness = this;
	clear_engine_records();
	set_engine_report_hook(&InterfaceHarness::record_engine_report);
}

InterfaceHarness::~InterfaceHarness() {
	const EngineRecords &engine = engine_records();
	for (const std::string &name : engine.unserved_builtin_calls) {
		ADD_FAILURE() << "The library called the built-in method '" << name << "', which this test does not serve.";
	}
	for (const std::string &name : engine.signature_mismatches) {
		ADD_FAILURE() << "The library fetched '" << name << "' under a hash that its signature does not give.";
	}
	// Engine objects outlive no harness; the library fixture has destroyed
	// those the library's instances needed.
	destroy_engine_objects();
	clear_engine_class_records();
	for (void *block : live) {
		std::free(block);
	}
	if (current_harness == this) {
		current_harness = previous_harness;
	}
	clear_engine_records();
	if (current_harness == nullptr) {
		set_engine_report_hook(nullptr);
	}
}

InterfaceHarness &InterfaceHarness::current() {
	if (current_harness == nullptr) {
		std::fputs("The library reached the interface while no harness was installed.\n", stderr);
		std::abort();
	}
	return *current_harness;
}

VLExtensionInterfaceFunctionPtr InterfaceHarness::get_proc_address(const char *p_name) {
	InterfaceHarness &harness = current();
	harness.lookup_log.push_back(p_name);
	auto found = harness.functions.find(p_name);
	if (found == harness.functions.end()) {
		char text[256];
		std::snprintf(text, sizeof(text), "Attempt to get non-existent interface function: '%s'.", p_name);
		record_report("ERROR", text, "", "get_interface_function", "core/extension/vlextension.cpp", 0, false, false);
		return nullptr;
	}
	return found->second;
}

void InterfaceHarness::report_unserved(const char *p_name) {
	current().unserved_calls.push_back(p_name);
	ADD_FAILURE() << "The library called the interface function '" << p_name << "', which this test does not serve.";
}

void InterfaceHarness::remove_function(const std::string &p_name) {
	functions.erase(p_name);
}

void InterfaceHarness::set_version(uint32_t p_major, uint32_t p_minor, uint32_t p_patch) {
	version.major = p_major;
	version.minor = p_minor;
	version.patch = p_patch;
	version.hex = (p_major << 16) | (p_minor << 8) | p_patch;
	version.status = "stable";
	version.build = "tm3w";
	version.hash = "0000000000000000000000000000000000000000";
	version.timestamp = 0;
	version.string = "Velmor Engine (test harness)";
}

void InterfaceHarness::clear_records() {
	lookup_log.clear();
	report_log.clear();
	allocator_log.clear();
	unserved_calls.clear();
	engine_records().builtin_method_fetches.clear();
	object_calls().clear();
}

void InterfaceHarness::record_engine_report(const char *p_kind, const char *p_description, const char *p_message, const char *p_function, const char *p_file, int32_t p_line) {
	if (current_harness == nullptr) {
		return;
	}
	record_report(p_kind, p_description, p_message, p_function, p_file, p_line, false, p_message[0] != '\0');
	current().report_log.back().from_engine = true;
}

void InterfaceHarness::record_report(const char *p_kind, const char *p_description, const char *p_message, const char *p_function, const char *p_file, int32_t p_line, VLExtensionBool p_editor_notify, bool p_with_message) {
	Report report;
	report.kind = p_kind;
	report.description = p_description;
	report.message = p_message;
	report.function = p_function;
	report.file = p_file;
	report.line = p_line;
	report.editor_notify = p_editor_notify != 0;
	report.with_message = p_with_message;
	current().report_log.push_back(report);

	// The runtime's two-line shape, on standard error, so that a test of a
	// fatal check can see the report of the process that stopped.
	std::fprintf(stderr, "%s: %s\n   at: %s (%s:%i)\n", p_kind, (p_message[0] != '\0') ? p_message : p_description, p_function, p_file, p_line);
	if (p_message[0] != '\0') {
		std::fprintf(stderr, "   (%s)\n", p_description);
	}
	std::fflush(stderr);
}

void *InterfaceHarness::mem_alloc(size_t p_bytes) {
	InterfaceHarness &harness = current();
	void *block = nullptr;
	if (harness.allocations_to_fail > 0) {
		harness.allocations_to_fail--;
		record_report("ERROR", "Parameter \"mem\" is null.", "", "alloc_static", "core/os/memory.cpp", 0, false, false);
	} else {
		block = std::malloc(p_bytes == 0 ? 1 : p_bytes);
		harness.live.insert(block);
	}
	harness.allocator_log.push_back({ AllocatorCall::ALLOC, nullptr, p_bytes, block });
	return block;
}

void *InterfaceHarness::mem_realloc(void *p_ptr, size_t p_bytes) {
	InterfaceHarness &harness = current();
	if (p_ptr != nullptr && harness.live.count(p_ptr) == 0) {
		ADD_FAILURE() << "The library reallocated a block that the runtime's allocator does not hold.";
	}
	void *block = nullptr;
	if (harness.allocations_to_fail > 0) {
		harness.allocations_to_fail--;
		if (p_bytes > 0) {
			record_report("ERROR", "Condition \"mem == nullptr && p_bytes > 0\" is true. Returning: nullptr", "", "realloc_static", "core/os/memory.cpp", 0, false, false);
		}
	} else {
		block = std::realloc(p_ptr, p_bytes == 0 ? 1 : p_bytes);
		if (block != nullptr) {
			harness.live.erase(p_ptr);
			harness.live.insert(block);
		}
	}
	harness.allocator_log.push_back({ AllocatorCall::REALLOC, p_ptr, p_bytes, block });
	return block;
}

void InterfaceHarness::mem_free(void *p_ptr) {
	InterfaceHarness &harness = current();
	harness.allocator_log.push_back({ AllocatorCall::FREE, p_ptr, 0, nullptr });
	if (p_ptr == nullptr) {
		record_report("ERROR", "Parameter \"p_ptr\" is null.", "", "free_static", "core/os/memory.cpp", 0, false, false);
		return;
	}
	if (harness.live.erase(p_ptr) == 0) {
		ADD_FAILURE() << "The library freed a block that the runtime's allocator does not hold.";
		return;
	}
	std::free(p_ptr);
}

void InterfaceHarness::print_error(const char *p_description, const char *p_function, const char *p_file, int32_t p_line, VLExtensionBool p_editor_notify) {
	record_report("ERROR", p_description, "", p_function, p_file, p_line, p_editor_notify, false);
}

void InterfaceHarness::print_error_with_message(const char *p_description, const char *p_message, const char *p_function, const char *p_file, int32_t p_line, VLExtensionBool p_editor_notify) {
	record_report("ERROR", p_description, p_message, p_function, p_file, p_line, p_editor_notify, true);
}

void InterfaceHarness::print_warning(const char *p_description, const char *p_function, const char *p_file, int32_t p_line, VLExtensionBool p_editor_notify) {
	record_report("WARNING", p_description, "", p_function, p_file, p_line, p_editor_notify, false);
}

void InterfaceHarness::print_warning_with_message(const char *p_description, const char *p_message, const char *p_function, const char *p_file, int32_t p_line, VLExtensionBool p_editor_notify) {
	record_report("WARNING", p_description, p_message, p_function, p_file, p_line, p_editor_notify, true);
}

void InterfaceHarness::print_script_error(const char *p_description, const char *p_function, const char *p_file, int32_t p_line, VLExtensionBool p_editor_notify) {
	record_report("SCRIPT ERROR", p_description, "", p_function, p_file, p_line, p_editor_notify, false);
}

void InterfaceHarness::print_script_error_with_message(const char *p_description, const char *p_message, const char *p_function, const char *p_file, int32_t p_line, VLExtensionBool p_editor_notify) {
	record_report("SCRIPT ERROR", p_description, p_message, p_function, p_file, p_line, p_editor_notify, true);
}

void InterfaceHarness::get_velmor_version2(VLExtensionVersionRecord2 *r_version) {
	*r_version = current().version;
}

} // namespace velmor_test
