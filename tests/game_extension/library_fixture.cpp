#include "library_fixture.h"

#include <velmor_cpp/binding_init_object.h>
#include <velmor_cpp/core/interface_state.h>

namespace velmor_test {

namespace {

void ignore_level(velmor::ModuleInitializationLevel) {}

} // namespace

void reset_library_state() {
	using namespace velmor::internal;
#define VELMOR_TEST_RESET(m_name, m_type) m_name = nullptr;
	VLEXTENSION_INTERFACE_FUNCTIONS(VELMOR_TEST_RESET)
#undef VELMOR_TEST_RESET
	get_proc_address = nullptr;
	library = nullptr;
	token = nullptr;
	interface_loaded = false;
	current_level = 0;
	for (int32_t &count : level_init_count) {
		count = 0;
	}
}

bool load_interface(void *p_library) {
	VLExtensionInitialization initialization = {};
	velmor::BindingInitObject init_object(&InterfaceHarness::get_proc_address, p_library, &initialization);
	init_object.set_initializer(ignore_level);
	return init_object.init();
}

} // namespace velmor_test
