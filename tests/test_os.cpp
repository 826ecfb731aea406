#include "test_os.h"

#include "core/string/print_string.h"

LoggingReadyScope::LoggingReadyScope() {
	previous = logging_ready;
	logging_ready = true;
}

LoggingReadyScope::~LoggingReadyScope() {
	logging_ready = previous;
}
