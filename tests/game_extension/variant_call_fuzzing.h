#pragma once

// The fuzzed Variant call of the 66 game signatures: an input picks one of
// the signatures, a value count from 0 to 20 and, for every value, its type
// and contents. A call with fewer values than the method needs must be
// refused with call error 4 and the needed count, without reaching the
// bound function; any other call must succeed and reach it once.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmor_test {

struct MethodCopy;

struct VariantCallFuzzContext {
	void *instance = nullptr;
	std::vector<const MethodCopy *> methods;
	std::vector<int32_t> argument_counts;
	// Engine objects the values may hold: a texture, a node, a resource.
	void *objects[3] = {};
};

// Registers SignatureProbe, binds every signature and makes one instance
// and the objects; the library must be loaded at the scene level.
VariantCallFuzzContext make_variant_call_fuzz_context();

// Runs one input; false when the call broke the rule above.
bool run_variant_call_input(const VariantCallFuzzContext &p_context, const uint8_t *p_data, size_t p_size);

} // namespace velmor_test
