#pragma once

// The engine core's description of a row of the engine-class signature
// list: result, arguments with their class names, default values made as
// the engine's own values, and flags. Its signature hash is the engine's
// own computation, apart from the generator's.
//
// Includes no header of the library.

#include "tools/method_signatures/expected_class_methods.gen.h"

#include "core/object/method_info.h"
#include "core/variant/variant.h"

namespace velmor_test {

// The default value of a row as the engine's value.
Variant expected_default_value(const class_method_signatures::ExpectedDefault &p_default);

MethodInfo expected_method_info(const class_method_signatures::ExpectedClassMethod &p_method);

// The row of (class, method), or null.
const class_method_signatures::ExpectedClassMethod *expected_class_method(const char *p_class, const char *p_method);

} // namespace velmor_test
