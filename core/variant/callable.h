#pragma once

#include <cstdint>

// A value naming a method of an object or a custom callable object.
//
// For now it only carries the outcome record of dynamic calls, which every
// caller and callee of a dynamic call shares.
class Callable {
public:
	// The outcome of one dynamic call. The callee fills it and changes it
	// only to report a failure.
	struct CallError {
		enum Error : int32_t {
			CALL_OK,
			CALL_ERROR_INVALID_METHOD,
			// `argument` is the index of the argument, `expected` the type
			// code it should have had.
			CALL_ERROR_INVALID_ARGUMENT,
			// `expected` is the number of arguments the method takes.
			CALL_ERROR_TOO_MANY_ARGUMENTS,
			CALL_ERROR_TOO_FEW_ARGUMENTS,
			CALL_ERROR_INSTANCE_IS_NULL,
			CALL_ERROR_METHOD_NOT_CONST,
		};
		Error error = Error::CALL_OK;
		int32_t argument = 0;
		int32_t expected = 0;
	};
};

static_assert(sizeof(Callable::CallError) == 12);
