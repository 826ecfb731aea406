#pragma once

#include "core/os/os.h"

#include <random>

// A concrete OS for tests: the base class's shared state and defaults, with
// nothing platform-specific behind it except an entropy source (the
// standard library's random device) for the crypto layer.
class TestOS : public OS {
public:
	Error get_entropy(uint8_t *r_buffer, int p_bytes) override {
		std::random_device device;
		for (int i = 0; i < p_bytes; i++) {
			r_buffer[i] = uint8_t(device());
		}
		return OK;
	}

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
