#pragma once

#include <cstdint>

// The engine's own version. Files that record the version of the engine
// that wrote them (packs among them) carry these numbers, and readers refuse
// files from a newer engine than this one.
inline constexpr uint32_t VELMOR_VERSION_MAJOR = 4;
inline constexpr uint32_t VELMOR_VERSION_MINOR = 7;
inline constexpr uint32_t VELMOR_VERSION_PATCH = 1;
