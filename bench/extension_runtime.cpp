#include "extension_runtime.h"

#include "bench_support.h"
#include "core/object/class_db.h"
#include "tests/game_extension/engine_classes.h"
#include "tests/game_extension/engine_values.h"

#include <velmor_cpp/binding_init_object.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void *heap_alloc(size_t p_bytes) {
	return std::malloc(p_bytes == 0 ? 1 : p_bytes);
}

void *heap_realloc(void *p_block, size_t p_bytes) {
	return std::realloc(p_block, p_bytes == 0 ? 1 : p_bytes);
}

void heap_free(void *p_block) {
	std::free(p_block);
}

void print_report(const char *p_description, const char *p_function, const char *p_file, int32_t p_line, VLExtensionBool) {
	std::fprintf(stderr, "ERROR: %s\n   at: %s (%s:%i)\n", p_description, p_function, p_file, p_line);
}

void print_report_with_message(const char *p_description, const char *p_message, const char *p_function, const char *p_file, int32_t p_line, VLExtensionBool p_notify) {
	print_report(p_message[0] != '\0' ? p_message : p_description, p_function, p_file, p_line, p_notify);
}

void runtime_version(VLExtensionVersionRecord2 *r_version) {
	*r_version = VLExtensionVersionRecord2();
	r_version->major = 4;
	r_version->minor = 7;
	r_version->patch = 1;
}

void unused_function() {
	std::fputs("A benchmark reached an interface function it does not serve.\n", stderr);
	std::abort();
}

template <typename F>
VLExtensionInterfaceFunctionPtr entry(F p_function) {
	return reinterpret_cast<VLExtensionInterfaceFunctionPtr>(p_function);
}

VLExtensionInterfaceFunctionPtr lookup(const char *p_name) {
	const struct {
		const char *name;
		VLExtensionInterfaceFunctionPtr function;
	} own[] = {
		{ "mem_alloc", entry(heap_alloc) },
		{ "mem_realloc", entry(heap_realloc) },
		{ "mem_free", entry(heap_free) },
		{ "print_error", entry(print_report) },
		{ "print_warning", entry(print_report) },
		{ "print_script_error", entry(print_report) },
		{ "print_error_with_message", entry(print_report_with_message) },
		{ "print_warning_with_message", entry(print_report_with_message) },
		{ "print_script_error_with_message", entry(print_report_with_message) },
		{ "get_velmor_version2", entry(runtime_version) },
	};
	for (const auto &function : own) {
		if (std::strcmp(function.name, p_name) == 0) {
			return function.function;
		}
	}
	const VLExtensionInterfaceFunctionPtr value_function = velmor_test::engine_value_function(p_name);
	if (value_function != nullptr) {
		return value_function;
	}
	const VLExtensionInterfaceFunctionPtr class_function = velmor_test::engine_class_function(p_name);
	return class_function != nullptr ? class_function : unused_function;
}

void ignore_level(velmor::ModuleInitializationLevel) {}

} // namespace

bool ensure_extension_library() {
	static const bool started = [] {
		ensure_bench_setup();
		velmor_test::ensure_engine_core(false);
		// The engine classes the objects are made of register with the
		// class database, which owns their binds: it shuts down at exit as
		// the engine's does, before the name table.
		std::atexit([] { ClassDB::cleanup(); });
		VLExtensionInitialization initialization = {};
		velmor::BindingInitObject init_object(lookup, nullptr, &initialization);
		init_object.set_initializer(ignore_level);
		return init_object.init();
	}();
	return started;
}
