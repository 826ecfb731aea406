#pragma once

// One math operation as a plain function of floats, so that the engine
// core's math and the library's, which cannot share a translation unit, can
// be run on the same inputs and compared bit for bit.

#include <vector>

namespace velmor_test {

struct MathOperation {
	const char *name;
	int inputs;
	int outputs;
	// Reads p_inputs[0 .. inputs), writes r_outputs[0 .. outputs).
	void (*run)(const float *p_inputs, float *r_outputs);
};

// The engine core's operations (engine_math_operations.cpp).
const std::vector<MathOperation> &engine_math_operations();

} // namespace velmor_test
