#pragma once

#include "core/os/os.h"

// A concrete OS for tests: the base class's shared state and defaults, with
// nothing platform-specific behind it.
class TestOS : public OS {
public:
	TestOS() {}
	~TestOS() override {}
};

// Marks logging as ready for the lifetime of the object (start-up does this
// right after the platform layer is initialised).
class LoggingReadyScope {
	bool previous;

public:
	LoggingReadyScope();
	~LoggingReadyScope();
};
