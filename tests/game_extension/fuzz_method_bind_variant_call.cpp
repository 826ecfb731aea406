// libFuzzer target: the Variant-call entry of the 66 game signatures with a
// fuzzed value count and fuzzed value types. Built by the VELMOR_FUZZ
// configuration of this folder (clang, -fsanitize=fuzzer).

#include "interface_harness.h"
#include "library_fixture.h"
#include "variant_call_fuzzing.h"

#include <velmor_cpp/binding_init_object.h>

#include <cstdio>
#include <cstdlib>

namespace {

velmor_test::VariantCallFuzzContext *fuzz_context() {
	static velmor_test::InterfaceHarness *harness = nullptr;
	static velmor_test::VariantCallFuzzContext context;
	if (harness == nullptr) {
		harness = new velmor_test::InterfaceHarness();
		velmor_test::reset_library_state();
		if (!velmor_test::load_interface(harness)) {
			std::fputs("the library did not load\n", stderr);
			std::abort();
		}
		for (int32_t level : { INITIALIZATION_LEVEL_CORE, INITIALIZATION_LEVEL_SERVERS, INITIALIZATION_LEVEL_SCENE }) {
			velmor::binding_initialize_level(nullptr, level);
		}
		context = velmor_test::make_variant_call_fuzz_context();
	}
	return &context;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (!velmor_test::run_variant_call_input(*fuzz_context(), p_data, p_size)) {
		std::fputs("a Variant call broke the argument-count rule\n", stderr);
		std::abort();
	}
	return 0;
}
