#include "library_fixture.h"

#include "engine_classes.h"

#include <velmor_cpp/binding_init_object.h>
#include <velmor_cpp/classes/class_db_singleton.h>
#include <velmor_cpp/core/class_db.h>
#include <velmor_cpp/core/interface_state.h>
#include <velmor_cpp/core/method_bind.h>

#include <new>
#include <vector>

namespace velmor_test {

namespace {

void ignore_level(velmor::ModuleInitializationLevel) {}

} // namespace

namespace {

// Start-up runs the engine-class registrations once and empties their
// queue; every load of a test queues them again.
std::vector<void (*)()> &engine_class_registrations() {
	static std::vector<void (*)()> registrations;
	return registrations;
}

template <typename T>
void remake(T &r_value) {
	r_value.~T();
	new (&r_value) T();
}

// The registry's tables release their storage through the interface, so
// they are emptied while it is still there.
void reset_class_registry() {
	using velmor::ClassDB;
	for (auto &entry : ClassDB::classes) {
		for (auto &method : entry.value.method_map) {
			velmor::memdelete(method.value);
		}
	}
	remake(ClassDB::classes);
	remake(ClassDB::binding_callbacks);
	remake(ClassDB::singleton_objects);
	ClassDB::registration_order.reset();
	velmor::ClassDBSingleton::singleton = nullptr;
}

} // namespace

void reset_library_state() {
	using namespace velmor::internal;
	if (engine_class_registrations().empty()) {
		engine_class_registrations() = velmor::ClassDB::engine_class_registrations();
	}
	if (interface_loaded) {
		destroy_engine_objects();
		reset_class_registry();
	}
	velmor::ClassDB::engine_class_registrations() = engine_class_registrations();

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

std::vector<Report> library_reports_of(const InterfaceHarness &p_harness) {
	std::vector<Report> reports;
	for (const Report &report : p_harness.reports()) {
		if (!report.from_engine) {
			reports.push_back(report);
		}
	}
	return reports;
}

bool load_interface(void *p_library) {
	VLExtensionInitialization initialization = {};
	velmor::BindingInitObject init_object(&InterfaceHarness::get_proc_address, p_library, &initialization);
	init_object.set_initializer(ignore_level);
	return init_object.init();
}

} // namespace velmor_test
