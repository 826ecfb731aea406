#include "value_fixture.h"

namespace velmor_test {

VariantCallCounts variant_call_counts;

namespace {

void counting_destroy(VLExtensionVariantPtr p_self) {
	variant_call_counts.destroy++;
	engine_function<VLExtensionInterfaceVariantDestroy>("variant_destroy")(p_self);
}

void counting_new_nil(VLExtensionUninitializedVariantPtr r_dest) {
	variant_call_counts.new_nil++;
	engine_function<VLExtensionInterfaceVariantNewNil>("variant_new_nil")(r_dest);
}

void counting_evaluate(VLExtensionVariantOperator p_op, VLExtensionConstVariantPtr p_a, VLExtensionConstVariantPtr p_b, VLExtensionUninitializedVariantPtr r_return, VLExtensionBool *r_valid) {
	variant_call_counts.evaluate++;
	engine_function<VLExtensionInterfaceVariantEvaluate>("variant_evaluate")(p_op, p_a, p_b, r_return, r_valid);
}

} // namespace

void ValueTest::SetUp() {
	HarnessTest::SetUp();
	harness.set_function("variant_destroy", counting_destroy);
	harness.set_function("variant_new_nil", counting_new_nil);
	harness.set_function("variant_evaluate", counting_evaluate);
	ASSERT_TRUE(load_interface(this));
	harness.clear_records();
	harness.set_start_up_blocks();
	variant_call_counts = VariantCallCounts();
}

std::vector<Report> ValueTest::library_reports() const {
	return library_reports_of(harness);
}

std::vector<Report> ValueTest::engine_reports() const {
	std::vector<Report> reports;
	for (const Report &report : harness.reports()) {
		if (report.from_engine) {
			reports.push_back(report);
		}
	}
	return reports;
}

std::string text(const velmor::String &p_string) {
	return p_string.utf8().get_data();
}

} // namespace velmor_test
