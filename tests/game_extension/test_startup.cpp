// Start-up of the library: the entry point, the interface lookup, the
// refusals of old runtimes and the extension initialization record.

#include "library_fixture.h"

#include "zentharo_fast_init.h"

#include <velmor_cpp/binding_init_object.h>
#include <velmor_cpp/core/interface_state.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace velmor_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

void *const LIBRARY_HANDLE = reinterpret_cast<void *>(uintptr_t(0x5a5a0000));

// The record as the runtime hands it over: uninitialised storage.
VLExtensionInitialization garbage_record() {
	VLExtensionInitialization record;
	std::memset(static_cast<void *>(&record), 0xab, sizeof(record));
	return record;
}

bool is_garbage(const VLExtensionInitialization &p_record) {
	VLExtensionInitialization garbage = garbage_record();
	return std::memcmp(&p_record, &garbage, sizeof(p_record)) == 0;
}

// Names of the library's interface pointers that are currently null.
std::vector<std::string> unloaded_pointers() {
	std::vector<std::string> names;
#define VELMOR_TEST_COLLECT(m_name, m_type) \
	if (velmor::internal::m_name == nullptr) { \
		names.push_back(#m_name); \
	}
	VLEXTENSION_INTERFACE_FUNCTIONS(VELMOR_TEST_COLLECT)
#undef VELMOR_TEST_COLLECT
	return names;
}

using StartupTest = HarnessTest;

TEST_F(StartupTest, LoadsEveryFunctionInOrderAndFillsTheRecord) {
	VLExtensionInitialization record = garbage_record();

	ASSERT_TRUE(zentharo_fast_init(&InterfaceHarness::get_proc_address, LIBRARY_HANDLE, &record));

	EXPECT_EQ(LIBRARY_FUNCTION_NAMES.size(), 161u);
	EXPECT_THAT(harness.lookups(), ElementsAreArray(LIBRARY_FUNCTION_NAMES));
	EXPECT_TRUE(unloaded_pointers().empty());
	EXPECT_TRUE(harness.reports().empty());

	EXPECT_EQ(record.minimum_initialization_level, INITIALIZATION_LEVEL_SCENE);
	EXPECT_EQ(record.initialize, &velmor::binding_initialize_level);
	EXPECT_EQ(record.deinitialize, &velmor::binding_deinitialize_level);
	ASSERT_NE(record.userdata, nullptr);
	const velmor::BindingInitData *data = static_cast<const velmor::BindingInitData *>(record.userdata);
	EXPECT_EQ(data->minimum_initialization_level, INITIALIZATION_LEVEL_SCENE);
	EXPECT_EQ(data->initializer, &game_level_initializer);
	EXPECT_EQ(data->terminator, &game_level_terminator);
	EXPECT_EQ(data->main_loop_callbacks.startup_func, nullptr);
	EXPECT_EQ(data->main_loop_callbacks.shutdown_func, nullptr);
	EXPECT_EQ(data->main_loop_callbacks.frame_func, nullptr);

	EXPECT_TRUE(velmor::internal::interface_loaded);
	EXPECT_EQ(velmor::internal::library, LIBRARY_HANDLE);
	EXPECT_EQ(velmor::internal::token, LIBRARY_HANDLE);
	EXPECT_EQ(velmor::internal::get_proc_address, &InterfaceHarness::get_proc_address);
}

TEST_F(StartupTest, SecondEntryCallRefillsTheRecordWithoutLookingAnythingUp) {
	VLExtensionInitialization first = garbage_record();
	ASSERT_TRUE(zentharo_fast_init(&InterfaceHarness::get_proc_address, LIBRARY_HANDLE, &first));
	harness.clear_records();

	VLExtensionInitialization second = garbage_record();
	ASSERT_TRUE(zentharo_fast_init(&InterfaceHarness::get_proc_address, LIBRARY_HANDLE, &second));

	EXPECT_TRUE(harness.lookups().empty());
	EXPECT_TRUE(harness.reports().empty());
	EXPECT_EQ(second.minimum_initialization_level, first.minimum_initialization_level);
	EXPECT_EQ(second.initialize, first.initialize);
	EXPECT_EQ(second.deinitialize, first.deinitialize);
	ASSERT_NE(second.userdata, nullptr);
	EXPECT_EQ(static_cast<velmor::BindingInitData *>(second.userdata)->initializer, &game_level_initializer);
}

// The function table of the 4.0 interface: version 4.0 first, its error
// printer 48 bytes in.
struct OldInterfaceTable {
	uint32_t major = 4;
	uint32_t minor = 0;
	void *other_entries[5] = {};
	VLExtensionInterfacePrintError print_error = nullptr;
};
static_assert(offsetof(OldInterfaceTable, print_error) == 48);

std::vector<Report> old_table_reports;

void old_table_print_error(const char *p_description, const char *p_function, const char *p_file, int32_t p_line, VLExtensionBool p_editor_notify) {
	Report report;
	report.description = p_description;
	report.function = p_function;
	report.file = p_file;
	report.line = p_line;
	report.editor_notify = p_editor_notify != 0;
	old_table_reports.push_back(report);
}

TEST_F(StartupTest, OldInterfaceTableIsRefusedThroughItsOwnErrorPrinter) {
	alignas(8) OldInterfaceTable table;
	table.print_error = old_table_print_error;
	old_table_reports.clear();
	VLExtensionInitialization record = garbage_record();

	EXPECT_FALSE(zentharo_fast_init(reinterpret_cast<VLExtensionInterfaceGetProcAddress>(&table), LIBRARY_HANDLE, &record));

	ASSERT_EQ(old_table_reports.size(), 1u);
	EXPECT_EQ(old_table_reports[0].description, "Cannot load a VLExtension built for Velmor 4.1+ in Velmor 4.0.");
	EXPECT_EQ(old_table_reports[0].function, "init");
	EXPECT_FALSE(old_table_reports[0].editor_notify);
	EXPECT_TRUE(harness.lookups().empty());
	EXPECT_TRUE(is_garbage(record));
	EXPECT_FALSE(velmor::internal::interface_loaded);
}

TEST_F(StartupTest, MissingErrorPrinterIsReportedOnStandardOutput) {
	harness.remove_function("print_error");
	VLExtensionInitialization record = garbage_record();

	::testing::internal::CaptureStdout();
	const bool loaded = zentharo_fast_init(&InterfaceHarness::get_proc_address, LIBRARY_HANDLE, &record);
	const std::string output = ::testing::internal::GetCapturedStdout();

	EXPECT_FALSE(loaded);
	EXPECT_EQ(output, "ERROR: Unable to load VLExtension interface function print_error().\n");
	EXPECT_THAT(harness.lookups(), ElementsAre("print_error"));
	EXPECT_TRUE(is_garbage(record));
}

TEST_F(StartupTest, NullLookupFunctionIsRefusedLikeAMissingErrorPrinter) {
	VLExtensionInitialization record = garbage_record();

	::testing::internal::CaptureStdout();
	const bool loaded = zentharo_fast_init(nullptr, LIBRARY_HANDLE, &record);
	const std::string output = ::testing::internal::GetCapturedStdout();

	EXPECT_FALSE(loaded);
	EXPECT_EQ(output, "ERROR: Unable to load VLExtension interface function print_error().\n");
	EXPECT_TRUE(is_garbage(record));
}

TEST_F(StartupTest, RuntimeVersionDecidesWhetherTheLibraryLoads) {
	struct Case {
		uint32_t major, minor, patch;
		bool loads;
		const char *message;
	};
	const Case cases[] = {
		{ 4, 4, 9, false, "Cannot load a VLExtension built for Velmor 4.5.0 using an older version of Velmor (4.4.9)." },
		{ 3, 9, 9, false, "Cannot load a VLExtension built for Velmor 4.5.0 using an older version of Velmor (3.9.9)." },
		{ 4, 0, 0, false, "Cannot load a VLExtension built for Velmor 4.5.0 using an older version of Velmor (4.0.0)." },
		{ 4, 5, 0, true, nullptr },
		{ 4, 6, 1, true, nullptr },
		{ 4, 7, 1, true, nullptr },
		{ 5, 0, 0, true, nullptr },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor) + "." + std::to_string(c.patch));
		reset_library_state();
		harness.clear_records();
		harness.set_version(c.major, c.minor, c.patch);
		VLExtensionInitialization record = garbage_record();

		EXPECT_EQ(zentharo_fast_init(&InterfaceHarness::get_proc_address, LIBRARY_HANDLE, &record), c.loads);

		if (c.loads) {
			EXPECT_TRUE(harness.reports().empty());
			EXPECT_EQ(record.initialize, &velmor::binding_initialize_level);
		} else {
			ASSERT_EQ(harness.reports().size(), 1u);
			EXPECT_EQ(harness.reports()[0].description, c.message);
			EXPECT_EQ(harness.reports()[0].function, "init");
			EXPECT_FALSE(harness.reports()[0].editor_notify);
			EXPECT_THAT(harness.lookups(), ElementsAre("print_error", "get_velmor_version2"));
			EXPECT_TRUE(is_garbage(record));
		}
	}
}

TEST_F(StartupTest, FirstMissingFunctionIsNamedAndStopsStartUp) {
	for (const char *missing : { "get_velmor_version2", "mem_alloc", "variant_destroy", "classdb_get_method_bind", "register_main_loop_callbacks" }) {
		SCOPED_TRACE(missing);
		reset_library_state();
		InterfaceHarness local;
		local.remove_function(missing);
		VLExtensionInitialization record = garbage_record();

		EXPECT_FALSE(zentharo_fast_init(&InterfaceHarness::get_proc_address, LIBRARY_HANDLE, &record));

		// Lookups run in order up to the missing function and stop there.
		const auto end = std::find(LIBRARY_FUNCTION_NAMES.begin(), LIBRARY_FUNCTION_NAMES.end(), missing);
		ASSERT_NE(end, LIBRARY_FUNCTION_NAMES.end());
		EXPECT_THAT(local.lookups(), ElementsAreArray(LIBRARY_FUNCTION_NAMES.begin(), end + 1));

		// The runtime's own report of the unknown name, then the library's.
		ASSERT_EQ(local.reports().size(), 2u);
		EXPECT_EQ(local.reports()[1].description, std::string("Unable to load VLExtension interface function ") + missing + "()");
		EXPECT_EQ(local.reports()[1].function, "init");
		EXPECT_FALSE(local.reports()[1].with_message);
		EXPECT_FALSE(local.reports()[1].editor_notify);

		EXPECT_TRUE(is_garbage(record));
		EXPECT_FALSE(velmor::internal::interface_loaded);
	}
}

TEST_F(StartupTest, PointersFetchedBeforeTheMissingOneStayStored) {
	harness.remove_function("register_main_loop_callbacks");
	VLExtensionInitialization record = garbage_record();

	EXPECT_FALSE(zentharo_fast_init(&InterfaceHarness::get_proc_address, LIBRARY_HANDLE, &record));

	EXPECT_THAT(unloaded_pointers(), ElementsAre("register_main_loop_callbacks"));
	EXPECT_TRUE(is_garbage(record));
}

TEST_F(StartupTest, EntryWithoutInitializerIsRefusedBeforeAnyLookup) {
	VLExtensionInitialization record = garbage_record();
	velmor::BindingInitObject init_object(&InterfaceHarness::get_proc_address, LIBRARY_HANDLE, &record);

	// The runtime's printers are not known yet: the report goes to standard
	// output in the runtime's shape.
	::testing::internal::CaptureStdout();
	const bool loaded = init_object.init();
	const std::string output = ::testing::internal::GetCapturedStdout();

	EXPECT_FALSE(loaded);
	EXPECT_THAT(output, ::testing::StartsWith("ERROR: Initialization callback must be defined.\n   at: init (src/binding_init_object.cpp:"));
	EXPECT_TRUE(harness.lookups().empty());
	EXPECT_TRUE(is_garbage(record));
}

TEST_F(StartupTest, EntryWithoutInitializerAfterLoadingReportsThroughTheRuntime) {
	ASSERT_TRUE(load_interface(LIBRARY_HANDLE));
	harness.clear_records();
	VLExtensionInitialization record = garbage_record();
	velmor::BindingInitObject init_object(&InterfaceHarness::get_proc_address, LIBRARY_HANDLE, &record);

	EXPECT_FALSE(init_object.init());

	ASSERT_EQ(harness.reports().size(), 1u);
	const Report &report = harness.reports()[0];
	EXPECT_EQ(report.description, "Method/function failed. Returning: false");
	EXPECT_EQ(report.message, "Initialization callback must be defined.");
	EXPECT_EQ(report.function, "init");
	EXPECT_EQ(report.file, "src/binding_init_object.cpp");
	EXPECT_TRUE(report.with_message);
	EXPECT_TRUE(is_garbage(record));
}

TEST_F(StartupTest, InitObjectSettersWriteTheirFieldsOnly) {
	VLExtensionInitialization record = garbage_record();
	velmor::BindingInitObject init_object(&InterfaceHarness::get_proc_address, LIBRARY_HANDLE, &record);
	const velmor::BindingInitData *data = init_object.get_init_data();
	ASSERT_NE(data, nullptr);
	EXPECT_EQ(data->minimum_initialization_level, 0);
	EXPECT_EQ(data->initializer, nullptr);
	EXPECT_EQ(data->terminator, nullptr);

	init_object.set_minimum_level(velmor::MODULE_INITIALIZATION_LEVEL_SERVERS);
	init_object.set_initializer(game_level_initializer);
	init_object.set_terminator(game_level_terminator);

	EXPECT_EQ(data->minimum_initialization_level, INITIALIZATION_LEVEL_SERVERS);
	EXPECT_EQ(data->initializer, &game_level_initializer);
	EXPECT_EQ(data->terminator, &game_level_terminator);
	EXPECT_EQ(data->main_loop_callbacks.startup_func, nullptr);

	ASSERT_TRUE(init_object.init());
	EXPECT_EQ(record.minimum_initialization_level, INITIALIZATION_LEVEL_SERVERS);
	EXPECT_EQ(record.userdata, data);
}

} // namespace
} // namespace velmor_test
