#pragma once

// Process-wide state written by start-up and read by every other part of the
// binding layer: one pointer per interface function, named after it, plus
// the library's identity and its initialization bookkeeping.

#include <velmor_cpp/core/vlextension_interface.h>

#include <cstdint>

namespace velmor {

namespace internal {

#define VELMOR_DECLARE_INTERFACE_POINTER(m_name, m_type) extern m_type m_name;
VLEXTENSION_INTERFACE_FUNCTIONS(VELMOR_DECLARE_INTERFACE_POINTER)
#undef VELMOR_DECLARE_INTERFACE_POINTER

extern VLExtensionInterfaceGetProcAddress get_proc_address;
// The library handle: passed to every library-scoped interface call.
extern VLExtensionClassLibraryPtr library;
// The same handle, as the key of this library's instance bindings.
extern void *token;

extern bool interface_loaded;
// The level last passed to either level callback.
extern int32_t current_level;
// Initialize calls minus deinitialize calls, one counter per level.
extern int32_t level_init_count[4];

} // namespace internal

} // namespace velmor
