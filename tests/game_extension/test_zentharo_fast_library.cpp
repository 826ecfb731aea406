// The built library as the runtime meets it: a file that exports one
// symbol, loaded with the platform's loader, started through its entry
// point against the harness.

#include "interface_harness.h"
#include "library_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace velmor_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

TEST(ZentharoFastLibraryFileTest, ExportsOnlyTheEntryPoint) {
	const std::vector<unsigned char> file = read_file(built_library_path());
	ASSERT_FALSE(file.empty()) << built_library_path();

#ifdef _WIN32
	const ExportTable exports = read_pe_exports(file);
#else
	const ExportTable exports = read_elf_exports(file);
#endif

	ASSERT_TRUE(exports.valid) << exports.error;
	EXPECT_THAT(exports.names, ElementsAre("zentharo_fast_init"));
	EXPECT_EQ(exports.function_count, 1u);
}

class ZentharoFastLibraryTest : public ::testing::Test {
protected:
	InterfaceHarness harness;
	LoadedLibrary library;
	VLExtensionInitializationFunction entry = nullptr;
	VLExtensionInitialization record = {};
	void *const handle = reinterpret_cast<void *>(uintptr_t(0x1000));

	// Each test maps the library afresh, so each starts with the library's
	// state as the runtime's loader leaves it.
	void SetUp() override {
		ASSERT_TRUE(library.open(built_library_path())) << built_library_path() << ": " << library.last_error();
		entry = reinterpret_cast<VLExtensionInitializationFunction>(library.symbol("zentharo_fast_init"));
		ASSERT_NE(entry, nullptr);
		std::memset(static_cast<void *>(&record), 0xab, sizeof(record));
	}

	bool record_untouched() const {
		VLExtensionInitialization garbage;
		std::memset(static_cast<void *>(&garbage), 0xab, sizeof(garbage));
		return std::memcmp(&record, &garbage, sizeof(record)) == 0;
	}
};

TEST_F(ZentharoFastLibraryTest, StartsAndAnswersTheLevelCallbacks) {
	ASSERT_TRUE(entry(&InterfaceHarness::get_proc_address, handle, &record));

	EXPECT_THAT(harness.lookups(), ElementsAreArray(LIBRARY_FUNCTION_NAMES));
	EXPECT_EQ(record.minimum_initialization_level, INITIALIZATION_LEVEL_SCENE);
	ASSERT_NE(record.userdata, nullptr);
	ASSERT_NE(record.initialize, nullptr);
	ASSERT_NE(record.deinitialize, nullptr);

	// The runtime raises the library through core, servers and scene, and
	// lowers it again.
	for (int32_t level = INITIALIZATION_LEVEL_CORE; level <= INITIALIZATION_LEVEL_SCENE; level++) {
		record.initialize(record.userdata, level);
	}
	for (int32_t level = INITIALIZATION_LEVEL_SCENE; level >= INITIALIZATION_LEVEL_CORE; level--) {
		record.deinitialize(record.userdata, level);
	}
	record.initialize(record.userdata, 4);

	ASSERT_EQ(harness.reports().size(), 1u);
	EXPECT_EQ(harness.reports()[0].description, "Condition \"static_cast<ModuleInitializationLevel>(p_level) >= MODULE_INITIALIZATION_LEVEL_MAX\" is true.");
	EXPECT_EQ(harness.reports()[0].function, "initialize_level");
	EXPECT_TRUE(harness.unserved().empty());

	// A second entry call only hands out the callbacks again.
	harness.clear_records();
	VLExtensionInitialization again = {};
	ASSERT_TRUE(entry(&InterfaceHarness::get_proc_address, handle, &again));
	EXPECT_TRUE(harness.lookups().empty());
	EXPECT_EQ(again.initialize, record.initialize);
	EXPECT_EQ(again.deinitialize, record.deinitialize);
	EXPECT_EQ(again.minimum_initialization_level, INITIALIZATION_LEVEL_SCENE);
}

TEST_F(ZentharoFastLibraryTest, RefusesAnOlderRuntime) {
	harness.set_version(4, 4, 9);

	EXPECT_FALSE(entry(&InterfaceHarness::get_proc_address, handle, &record));

	ASSERT_EQ(harness.reports().size(), 1u);
	EXPECT_EQ(harness.reports()[0].description, "Cannot load a VLExtension built for Velmor 4.5.0 using an older version of Velmor (4.4.9).");
	EXPECT_EQ(harness.reports()[0].function, "init");
	EXPECT_TRUE(record_untouched());
}

std::string old_table_message;

void old_table_print_error(const char *p_description, const char *p_function, const char *, int32_t, VLExtensionBool) {
	old_table_message = std::string(p_description) + " @" + p_function;
}

TEST_F(ZentharoFastLibraryTest, RefusesTheOldInterfaceTable) {
	struct alignas(8) OldInterfaceTable {
		uint32_t major = 4;
		uint32_t minor = 0;
		void *other_entries[5] = {};
		VLExtensionInterfacePrintError print_error = old_table_print_error;
	} table;
	old_table_message.clear();

	EXPECT_FALSE(entry(reinterpret_cast<VLExtensionInterfaceGetProcAddress>(&table), handle, &record));

	EXPECT_EQ(old_table_message, "Cannot load a VLExtension built for Velmor 4.1+ in Velmor 4.0. @init");
	EXPECT_TRUE(harness.lookups().empty());
	EXPECT_TRUE(record_untouched());
}

TEST_F(ZentharoFastLibraryTest, SaysOnStandardOutputThatPrintingIsUnavailable) {
	harness.remove_function("print_error");

	::testing::internal::CaptureStdout();
	const bool started = entry(&InterfaceHarness::get_proc_address, handle, &record);
	const std::string output = ::testing::internal::GetCapturedStdout();

	EXPECT_FALSE(started);
	EXPECT_EQ(output, "ERROR: Unable to load VLExtension interface function print_error().\n");
	EXPECT_THAT(harness.lookups(), ElementsAre("print_error"));
	EXPECT_TRUE(record_untouched());
}

TEST_F(ZentharoFastLibraryTest, NamesTheMissingInterfaceFunction) {
	harness.remove_function("register_main_loop_callbacks");

	EXPECT_FALSE(entry(&InterfaceHarness::get_proc_address, handle, &record));

	ASSERT_FALSE(harness.reports().empty());
	EXPECT_EQ(harness.reports().back().description, "Unable to load VLExtension interface function register_main_loop_callbacks()");
	EXPECT_EQ(harness.lookups().size(), LIBRARY_FUNCTION_NAMES.size());
	EXPECT_TRUE(record_untouched());
}

} // namespace
} // namespace velmor_test
