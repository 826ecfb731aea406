#pragma once

namespace velmor {

// The runtime's error codes, as the library returns them.
enum Error {
	OK = 0,
	ERR_OUT_OF_MEMORY = 6,
	ERR_INVALID_DATA = 30,
	ERR_INVALID_PARAMETER = 31,
	ERR_METHOD_NOT_FOUND = 37,
	ERR_PARSE_ERROR = 43,
};

} // namespace velmor
