#include <velmor_cpp/core/interface_state.h>

namespace velmor {

namespace internal {

#define VELMOR_DEFINE_INTERFACE_POINTER(m_name, m_type) m_type m_name = nullptr;
VLEXTENSION_INTERFACE_FUNCTIONS(VELMOR_DEFINE_INTERFACE_POINTER)
#undef VELMOR_DEFINE_INTERFACE_POINTER

VLExtensionInterfaceGetProcAddress get_proc_address = nullptr;
VLExtensionClassLibraryPtr library = nullptr;
void *token = nullptr;

bool interface_loaded = false;
int32_t current_level = 0;
int32_t level_init_count[4] = {};

} // namespace internal

} // namespace velmor
