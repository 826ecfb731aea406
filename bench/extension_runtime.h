#pragma once

// A runtime for benchmarking the extension library inside this process: the
// library starts up against a lookup function whose value functions are the
// engine core's own (tests/game_extension/engine_values.h), whose object and
// class-database functions are served by the core's objects
// (tests/game_extension/engine_classes.h), whose memory is the process heap
// and whose printers write to standard error. Every other interface
// function is a stub the benchmarks never reach.

// Starts the engine core's tables and the library once; false when the
// library refused to start.
bool ensure_extension_library();
