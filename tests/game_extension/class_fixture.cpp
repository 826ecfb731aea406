#include "class_fixture.h"

#include <velmor_cpp/binding_init_object.h>
#include <velmor_cpp/core/interface_state.h>

#include <gtest/gtest.h>

namespace velmor_test {

ProbeRecord probe_record;

void ClassTest::SetUp() {
	LoadedLibraryTest::SetUp();
	velmor::binding_initialize_level(nullptr, INITIALIZATION_LEVEL_CORE);
	velmor::binding_initialize_level(nullptr, INITIALIZATION_LEVEL_SERVERS);
	velmor::binding_initialize_level(nullptr, INITIALIZATION_LEVEL_SCENE);
	velmor::ClassDB::register_class<Probe>();
	probe_record = ProbeRecord();
	harness.clear_records();
}

void ClassTest::TearDown() {
	probe_record = ProbeRecord();
	LoadedLibraryTest::TearDown();
}

void *ClassTest::make_probe(void **r_instance) {
	void *object = new_engine_object("Probe");
	if (r_instance != nullptr) {
		*r_instance = extension_instance(object);
	}
	return object;
}

velmor::Variant ClassTest::call(const std::string &p_class, const std::string &p_method, void *p_instance, const std::vector<velmor::Variant> &p_arguments, VLExtensionCallError &r_error, int64_t p_count) {
	const MethodCopy *method = extension_class(p_class)->method(p_method);
	std::vector<VLExtensionConstVariantPtr> pointers;
	for (const velmor::Variant &argument : p_arguments) {
		pointers.push_back(argument._native_ptr());
	}
	velmor::Variant result;
	method->call(method->userdata, p_instance, pointers.data(), p_count >= 0 ? p_count : int64_t(pointers.size()), result._native_ptr(), &r_error);
	return result;
}

velmor::Variant ClassTest::call(const std::string &p_method, void *p_instance, const std::vector<velmor::Variant> &p_arguments) {
	VLExtensionCallError error = {};
	velmor::Variant result = call("Probe", p_method, p_instance, p_arguments, error);
	EXPECT_EQ(error.error, uint32_t(VLEXTENSION_CALL_OK)) << p_method;
	return result;
}

void ClassTest::ptrcall(const std::string &p_method, void *p_instance, const std::vector<const void *> &p_arguments, void *r_result) {
	const MethodCopy *method = extension_class("Probe")->method(p_method);
	method->ptrcall(method->userdata, p_instance, p_arguments.data(), r_result);
}

std::vector<Report> ClassTest::library_reports() const {
	return library_reports_of(harness);
}

} // namespace velmor_test
